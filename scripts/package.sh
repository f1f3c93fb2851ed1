#!/usr/bin/env bash
# Builds the Debian package curvimetry_<version>_<arch>.deb into the project folder, then checks
# what it holds: both programs and the command-line tool's picture module, the desktop entry,
# metainfo, MIME type, icon, the compressed manual pages, changelog and copyright, with the
# desktop entry and the metainfo validated and the package passing lintian.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
install_packages "${PACKAGES[@]}" dpkg-dev file desktop-file-utils appstream lintian
BUILD="$ROOT/build-package"
configure "$BUILD" Release -DCURVIMETRY_TESTS=OFF -DCURVIMETRY_BENCH=OFF -DCMAKE_INSTALL_PREFIX=/usr
cmake --build "$BUILD" -j "$(jobs)"
rm -f "$BUILD"/curvimetry_*.deb
(cd "$BUILD" && cpack -G DEB)
deb=$(ls "$BUILD"/curvimetry_*.deb)

multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
expected=(
    ./usr/bin/curvimetry
    ./usr/bin/curvimetry-cli
    "./usr/lib/$multiarch/curvimetry/curvimetry-paint.so"
    ./usr/share/applications/org.curvimetry.Curvimetry.desktop
    ./usr/share/metainfo/org.curvimetry.Curvimetry.metainfo.xml
    ./usr/share/mime/packages/org.curvimetry.Curvimetry.xml
    ./usr/share/icons/hicolor/scalable/apps/org.curvimetry.Curvimetry.svg
    ./usr/share/man/man1/curvimetry.1.gz
    ./usr/share/man/man1/curvimetry-cli.1.gz
    ./usr/share/doc/curvimetry/changelog.gz
    ./usr/share/doc/curvimetry/copyright
)
contents=$(dpkg-deb -c "$deb" | awk '{print $6}')
missing=0
for f in "${expected[@]}"; do
    grep -qxF "$f" <<<"$contents" || { echo "package.sh: $f is missing from $(basename "$deb")" >&2; missing=1; }
done
[ "$missing" -eq 0 ]
desktop-file-validate "$ROOT/data/org.curvimetry.Curvimetry.desktop"
appstreamcli validate --no-net "$ROOT/data/org.curvimetry.Curvimetry.metainfo.xml"
dpkg-deb -f "$deb" Package Version Architecture Depends
# Debian's own checks of a binary package: no error and no warning passes.
lintian --fail-on error,warning "$deb"

cp "$deb" "$ROOT"/
ls "$ROOT"/curvimetry_*.deb
