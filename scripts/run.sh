#!/usr/bin/env bash
# Installs what is missing, builds in release mode and starts the program.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
install_packages "${PACKAGES[@]}"
BUILD="$ROOT/build-release"
configure "$BUILD" Release -DCURVIMETRY_TESTS=OFF -DCURVIMETRY_BENCH=OFF
cmake --build "$BUILD" -j "$(jobs)"
if [ -x "$BUILD/bin/curvimetry" ]; then
    # The window needs the user's desktop session; nothing here starts a display of its own.
    if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
        echo "run.sh: no display (neither DISPLAY nor WAYLAND_DISPLAY is set)." >&2
        echo "Start it from a desktop session, or use $BUILD/bin/curvimetry-cli in a terminal." >&2
        exit 1
    fi
    exec "$BUILD/bin/curvimetry" "$@"
else
    exec "$BUILD/bin/curvimetry-cli" "$@"
fi
