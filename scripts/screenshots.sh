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

# Wide enough for the table of values beside the window.
Xvfb "$DISPLAY_NUMBER" -screen 0 1600x1024x24 -nolisten tcp >/dev/null 2>&1 &
XVFB_PID=$!
export DISPLAY="$DISPLAY_NUMBER"
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done

# The window's own look, whatever the desktop of the person who runs this: its style, and its
# options (QSettings) in a folder of its own, so a colour per curve or a grid chosen by the
# person who runs this does not show in the pictures.
export QT_QPA_PLATFORMTHEME="" QT_STYLE_OVERRIDE=Fusion
export XDG_CONFIG_HOME="$WORK/config"

start_window() {  # start_window FOLDER: the program started in FOLDER, its window in $WINDOW
    (cd "$1" && exec "$BUILD/bin/curvimetry") &
    APP_PID=$!
    WINDOW=""
    for _ in $(seq 100); do
        WINDOW="$(xdotool search --all --onlyvisible --pid "$APP_PID" --name '^Curvimetry$' 2>/dev/null | tail -1 || true)"
        [ -n "$WINDOW" ] && break
        sleep 0.1
    done
    [ -n "$WINDOW" ] || { echo "screenshots.sh: the window did not show" >&2; exit 1; }
    sleep 1  # the splash goes, the window settles
}
start_window "$WORK"

# Positions inside the window, in pixels from its top left corner.
CALCULATOR_TAB="63 22"
GRAPHING_TAB="165 22"
SOLVER_TAB="255 22"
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
shoot_with_dialog() {  # shoot_with_dialog NAME: the window as the screen shows it, a dialog over it
    sleep 0.6
    local X Y WIDTH HEIGHT SCREEN
    eval "$(xdotool getwindowgeometry --shell "$WINDOW" | grep -v '^WINDOW=')"
    import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$OUT/$1.png"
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

# The table of values (V) beside the graph, its start and step typed, following a trace; the
# picture of both windows side by side.
click $FIRST_SLOT
xdotool key ctrl+a BackSpace
typeline 'y=x^2/4-3'
typeline 'y=√(x+2)'
xdotool type --delay 40 'y=1/x, x<5'
click $LAST_SLOT
sleep 1
xdotool mousemove --window "$WINDOW" 120 150
sleep 0.3
xdotool key t v
sleep 1
TABLE="$(xdotool search --onlyvisible --name '^Table of values$' | tail -1)"
xdotool mousemove --window "$TABLE" 200 20 click 1 key ctrl+a
xdotool type --delay 40 -- '-3'
xdotool mousemove --window "$TABLE" 200 48 click 1 key ctrl+a
xdotool type --delay 40 -- '0.5'
# Back to the picture, its points of interest hidden, for the trace.
xdotool windowfocus "$WINDOW" 2>/dev/null || true
xdotool mousemove --window "$WINDOW" 120 150
xdotool key p t shift+Right shift+Right shift+Right
sleep 0.6
import -window "$WINDOW" "$WORK/main.png"
import -window "$TABLE" "$WORK/table.png"
convert "$WORK/main.png" -size 8x8 xc:'#e6e6e6' "$WORK/table.png" -background '#e6e6e6' \
    -gravity north +append "$OUT/table.png"
echo "screenshots.sh: $OUT/table.png"
xdotool key Escape
xdotool windowunmap "$TABLE"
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

# Every root (Ctrl+R) of t^3-3t=c with c=2 on the solver page, after the page's graph of it: the
# list between -3.1 and 3.3, then the graph with the roots marked (the points of interest of the
# last picture hidden first).
xdotool key Escape p
click $SOLVER_TAB
click $INPUT_LINE
xdotool key Up Up Up Up Up Up
typeline 't^3-3t=c'
xdotool key Down
typeline '2'
xdotool key Up
click $LAST_SLOT
sleep 1
click $SOLVER_TAB
click $INPUT_LINE
xdotool key ctrl+r
sleep 0.8
xdotool key ctrl+a
xdotool type --delay 40 -- '-3.1'
xdotool key Tab ctrl+a
xdotool type --delay 40 '3.3'
xdotool key Return
sleep 1
shoot_with_dialog roots
xdotool key Escape
click $GRAPHING_TAB
shoot rootmarks

# The notation reference, on F1, filtered as a user looking up powers would.
xdotool key F1
sleep 1
REFERENCE="$(xdotool search --onlyvisible --name '^Curvimetry Notation$' | tail -1)"
xdotool type --delay 40 'power'
shoot notation "$REFERENCE"

# The graph's looks: the program started again with a colour per curve, its legend and the
# grid chosen, as the picture's menu leaves them, and the graph of the tour widened to equal
# scale with E, so the circle is round.
kill "$APP_PID" 2>/dev/null || true
wait "$APP_PID" 2>/dev/null || true
mkdir -p "$WORK/looks" "$XDG_CONFIG_HOME/Curvimetry"
printf '[graph]\ncolourPerCurve=true\ngrid=true\nlegend=true\n' >"$XDG_CONFIG_HOME/Curvimetry/Curvimetry.conf"
start_window "$WORK/looks"
xdotool windowfocus --sync "$WINDOW" 2>/dev/null || true
click $GRAPHING_TAB
click $INPUT_LINE
typeline 'y=x^2/4-3, -4<x<4'
typeline "y=±√(36-x²)   'a circle, two halves"
xdotool type --delay 40 'r='
click $THETA_KEY
typeline '/72'
xdotool type --delay 40 'y=3sin(40x)'
click $LAST_SLOT
sleep 2
xdotool mousemove --window "$WINDOW" $PICTURE_POINT
xdotool key e
sleep 2
shoot looks

# A plot from the command line.
printf 'y=x^2/4-3\ny=3sin(40x)\nr=Θ/72\n' |
    "$BUILD/bin/curvimetry-cli" plot --labels --out "$OUT/cli-plot.png"
echo "screenshots.sh: $OUT/cli-plot.png"
