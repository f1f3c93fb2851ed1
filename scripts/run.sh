#!/usr/bin/env bash
# Installs what is missing, builds in release mode and starts the program.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
install_packages "${PACKAGES[@]}"
BUILD="$ROOT/build-release"
configure "$BUILD" Release -DCURVIMETRY_TESTS=OFF -DCURVIMETRY_BENCH=OFF
cmake --build "$BUILD" -j "$(jobs)"
if [ -x "$BUILD/bin/curvimetry" ]; then
    exec "$BUILD/bin/curvimetry" "$@"
else
    exec "$BUILD/bin/curvimetry-cli" "$@"
fi
