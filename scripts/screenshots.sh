#!/usr/bin/env bash
# Remakes the pictures of the README (docs/screenshots/*.png) from the real window: starts the
# program on a virtual display in an empty folder, types and clicks through the three pages as a
# user would, and photographs the window, a graph and the F1 notation reference; the picture of
# a plot made by curvimetry-cli comes from the command line itself.
#
#   ./scripts/screenshots.sh            build in build-release, as run.sh does
#   BUILD=build ./scripts/screenshots.sh
#
# Clicks go to positions inside the window (tabs, the page buttons), measured on its fixed
# layout; if the window's layout changes, check the pictures and the positions below.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
install_packages "${PACKAGES[@]}" "${SCREENSHOT_PACKAGES[@]}"

BUILD="${BUILD:-$ROOT/build-release}"
if [ ! -f "$BUILD/CMakeCache.txt" ]; then
    configure "$BUILD" Release -DCURVIMETRY_TESTS=OFF -DCURVIMETRY_BENCH=OFF
fi
cmake --build "$BUILD" -j "$(jobs)" --target curvimetry curvimetry-cli

OUT="$ROOT/docs/screenshots"
mkdir -p "$OUT"
WORK="$(mktemp -d)"
DISPLAY_NUMBER="${SCREENSHOT_DISPLAY:-:97}"
XVFB_PID=""
APP_PID=""
cleanup() {
    [ -n "$APP_PID" ] && kill "$APP_PID" 2>/dev/null || true
    [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null || true
    rm -rf "$WORK"
}
trap cleanup EXIT

Xvfb "$DISPLAY_NUMBER" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
XVFB_PID=$!
export DISPLAY="$DISPLAY_NUMBER"
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done

# The window's own look, whatever the desktop of the person who runs this.
export QT_QPA_PLATFORMTHEME="" QT_STYLE_OVERRIDE=Fusion
(cd "$WORK" && exec "$BUILD/bin/curvimetry") &
APP_PID=$!

WINDOW=""
for _ in $(seq 100); do
    WINDOW="$(xdotool search --onlyvisible --name '^Curvimetry$' 2>/dev/null | tail -1 || true)"
    [ -n "$WINDOW" ] && break
    sleep 0.1
done
[ -n "$WINDOW" ] || { echo "screenshots.sh: the window did not show" >&2; exit 1; }
sleep 1  # the splash goes, the window settles

# Positions inside the window, in pixels from its top left corner.
CALCULATOR_TAB="63 22"
GRAPHING_TAB="165 22"
INPUT_LINE="331 56"
FIRST_SLOT="59 422"   # "solve" on the solver page, "function" on the graphing page
LAST_SLOT="604 422"   # "graph" on the solver and graphing pages
THETA_KEY="751 127"   # the key pad's "Θ-var"
PICTURE_POINT="420 190"  # a point on the graph picture, right of the y axis

click() {  # click X Y
    xdotool mousemove --window "$WINDOW" $1 $2 click 1
    sleep 0.4
}
typeline() {  # typeline TEXT: types TEXT and presses Enter
    xdotool type --delay 40 -- "$1"
    xdotool key Return
    sleep 0.3
}
shoot() {  # shoot NAME [WINDOW]
    sleep 0.6
    import -window "${2:-$WINDOW}" "$OUT/$1.png"
    echo "screenshots.sh: $OUT/$1.png"
}

xdotool windowfocus --sync "$WINDOW" 2>/dev/null || true

# Solver page (the start page): the ideal gas law solved for T.
click $INPUT_LINE
typeline 'p*V=n*R*T'
typeline '101325'
typeline '0.0224'
typeline '1'
typeline '8.314'
click $FIRST_SLOT
shoot solver

# Calculator page: powers, percent, an implicit product, a solve and an answer reused.
click $CALCULATOR_TAB
typeline "'Powers group from the left"
typeline '2^3^2'
typeline '50+5%'
typeline '2sin30+√16'
typeline 'x²=2'
typeline '*2'
shoot calculator

# Graphing page: its equation list, then the graph.
click $GRAPHING_TAB
typeline 'y=x^2/4-3, -4<x<4'
typeline "y=±√(36-x²)   'a circle, two halves"
# Θ through its key pad button: a typed Θ does not reach the window on every keyboard map.
xdotool type --delay 40 'r='
click $THETA_KEY
typeline '/72'
typeline 'y=3sin(40x)'
shoot graphing
click $LAST_SLOT
sleep 3
shoot graph

# Exploring a graph: points of interest marked (P) and a curve traced (T, then Right).
click $FIRST_SLOT
xdotool key ctrl+a BackSpace
typeline 'y=x^2-4'
typeline 'y=x'
xdotool type --delay 40 'y=4-x'
click $LAST_SLOT
sleep 1
xdotool mousemove --window "$WINDOW" $PICTURE_POINT
sleep 0.3
xdotool key p
xdotool key t Right Right Right Right
shoot explore

# The graph as an instrument: an area typed into its dialog (Shift+A), shaded above and below
# the axis, and the tangent (L) at a traced point.
xdotool key Escape p
click $FIRST_SLOT
xdotool key ctrl+a BackSpace
xdotool type --delay 40 'y=x^3/8-x'
click $LAST_SLOT
sleep 1
xdotool key shift+a
sleep 0.8
xdotool type --delay 40 -- '-3.5'
xdotool key Tab ctrl+a
xdotool type --delay 40 '3'
xdotool key Return
sleep 0.5
xdotool mousemove --window "$WINDOW" 270 207  # on the curve near x=-2
sleep 0.3
xdotool key t l
shoot instruments

# The notation reference, on F1, filtered as a user looking up powers would.
xdotool key F1
sleep 1
REFERENCE="$(xdotool search --onlyvisible --name '^Curvimetry Notation$' | tail -1)"
xdotool type --delay 40 'power'
shoot notation "$REFERENCE"

# A plot from the command line.
printf 'y=x^2/4-3\ny=3sin(40x)\nr=Θ/72\n' |
    "$BUILD/bin/curvimetry-cli" plot --labels --out "$OUT/cli-plot.png"
echo "screenshots.sh: $OUT/cli-plot.png"
