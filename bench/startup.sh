#!/usr/bin/env bash
# Start-up time and memory of the window against a bare Qt window, under a private Xvfb.
#   bench/startup.sh [BUILD_DIR]      (default: build; needs bin/curvimetry and bin/bare_window)
# For each program: the time from process start until its window is mapped (median of 5 runs)
# and the resident memory high-water mark (VmHWM) once the window is up, median of the same runs.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="$(cd "${1:-$ROOT/build}" && pwd)"
RUNS=5
for p in curvimetry bare_window; do
    [ -x "$BUILD/bin/$p" ] || { echo "missing $BUILD/bin/$p (build targets curvimetry and bare_window)" >&2; exit 2; }
done
command -v Xvfb >/dev/null && command -v xwininfo >/dev/null || {
    echo "needs Xvfb and xwininfo (packages xvfb, x11-utils)" >&2; exit 2; }

# A display number nobody uses.
DISPLAY_NUMBER=90
while [ -e "/tmp/.X11-unix/X$DISPLAY_NUMBER" ] || [ -e "/tmp/.X$DISPLAY_NUMBER-lock" ]; do
    DISPLAY_NUMBER=$((DISPLAY_NUMBER + 1))
done
Xvfb ":$DISPLAY_NUMBER" -screen 0 1280x1024x24 -nolisten tcp -noreset >/dev/null 2>&1 &
XVFB_PID=$!
WORK="$(mktemp -d)"
cleanup() {
    kill "$XVFB_PID" 2>/dev/null || true
    rm -rf "$WORK"
}
trap cleanup EXIT
export DISPLAY=":$DISPLAY_NUMBER"
for _ in $(seq 100); do xwininfo -root >/dev/null 2>&1 && break; sleep 0.05; done
unset QT_QPA_PLATFORM

now_ns() { date +%s%N; }

# mapped TITLE: whether the top-level window of that title (the one with a class; Qt also makes a
# hidden 1x1 leader window named after the program) is on screen.
mapped() {
    local id
    id=$(xwininfo -root -tree 2>/dev/null | awk -v t="\"$1\": (\"" 'index($0, t) {print $1; exit}')
    [ -n "$id" ] && xwininfo -id "$id" 2>/dev/null | grep -q "IsViewable"
}

# measure PROGRAM TITLE -> prints "milliseconds kilobytes"
measure() {
    local program="$1" title="$2" start end pid hwm
    start=$(now_ns)
    (cd "$WORK" && exec "$program") >"$WORK/out.log" 2>&1 &
    pid=$!
    until mapped "$title"; do
        kill -0 "$pid" 2>/dev/null || { echo "$program ended before showing its window:" >&2; cat "$WORK/out.log" >&2; exit 1; }
        sleep 0.002
    done
    end=$(now_ns)
    sleep 0.5  # let the first paint finish before reading the high-water mark
    hwm=$(awk '/VmHWM/ {print $2}' "/proc/$pid/status")
    kill "$pid"
    wait "$pid" 2>/dev/null || true
    echo "$(( (end - start) / 1000000 )) $hwm"
}

median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }

report() {
    local name="$1" program="$2" title="$3" times=() mems=() r
    measure "$program" "$title" >/dev/null  # warm the file cache
    for _ in $(seq "$RUNS"); do
        r=$(measure "$program" "$title")
        times+=("${r% *}")
        mems+=("${r#* }")
    done
    local t m
    t=$(printf '%s\n' "${times[@]}" | median)
    m=$(printf '%s\n' "${mems[@]}" | median)
    printf '%-12s %6s ms to mapped window   %7s kB resident (VmHWM)   runs: %s ms\n' \
        "$name" "$t" "$m" "${times[*]}"
    echo "$t $m" >"$WORK/$name.result"
}

report curvimetry "$BUILD/bin/curvimetry" "Curvimetry"
report bare "$BUILD/bin/bare_window" "Bare window"
read -r ct cm <"$WORK/curvimetry.result"
read -r bt bm <"$WORK/bare.result"
awk -v ct="$ct" -v bt="$bt" -v cm="$cm" -v bm="$bm" 'BEGIN {
    printf "ratio        time %.2fx   memory %.2fx   (goal: at most 1.5x on both)\n", ct / bt, cm / bm }'
