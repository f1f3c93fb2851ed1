#!/usr/bin/env bash
# Builds the Debian package curvimetry_<version>_<arch>.deb into the project folder.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
install_packages "${PACKAGES[@]}" dpkg-dev file
BUILD="$ROOT/build-package"
configure "$BUILD" Release -DCURVIMETRY_TESTS=OFF -DCURVIMETRY_BENCH=OFF -DCMAKE_INSTALL_PREFIX=/usr
cmake --build "$BUILD" -j "$(jobs)"
(cd "$BUILD" && cpack -G DEB)
cp "$BUILD"/curvimetry_*.deb "$ROOT"/
ls "$ROOT"/curvimetry_*.deb
