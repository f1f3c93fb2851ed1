# Shared by run.sh, test.sh and the other scripts: installs what is missing and configures.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

# Debian packages the build, the tests and the window need.
PACKAGES=(
    build-essential cmake ninja-build pkg-config
    qt6-base-dev qt6-base-dev-tools qt6-svg-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    libboost-dev libeigen3-dev zlib1g-dev
    libfparser-dev  # engine_bench measures the engine beside fparser
    fonts-dejavu-core
    time  # /usr/bin/time: limits_bench reads the memory of curvimetry-cli runs with it
)

# What scripts/screenshots.sh needs besides: a virtual display, a typist and a camera.
SCREENSHOT_PACKAGES=(xvfb xdotool imagemagick)

as_root() {
    if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

install_packages() {
    local missing=()
    for p in "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    if [ "${#missing[@]}" -gt 0 ]; then
        echo "Installing: ${missing[*]}"
        as_root env DEBIAN_FRONTEND=noninteractive apt-get update -qq
        as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
    fi
}

# configure BUILD_DIR BUILD_TYPE [extra cmake args...]
configure() {
    local dir="$1" type="$2"
    shift 2
    cmake -S "$ROOT" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE="$type" "$@"
}

jobs() { nproc 2>/dev/null || echo 2; }
