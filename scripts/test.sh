#!/usr/bin/env bash
# Installs what is missing, builds and runs every test through CTest.
#   --sanitize   build with AddressSanitizer and UndefinedBehaviorSanitizer and run the suite
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
SANITIZE=OFF
BUILD="$ROOT/build-test"
for arg in "$@"; do
    case "$arg" in
        --sanitize) SANITIZE=ON; BUILD="$ROOT/build-sanitize" ;;
        *) echo "usage: $0 [--sanitize]" >&2; exit 2 ;;
    esac
done
install_packages "${PACKAGES[@]}"
configure "$BUILD" RelWithDebInfo -DCURVIMETRY_SANITIZE="$SANITIZE" -DCURVIMETRY_BENCH=$([ "$SANITIZE" = ON ] && echo OFF || echo ON)
cmake --build "$BUILD" -j "$(jobs)"
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
ctest --test-dir "$BUILD" --output-on-failure -j "$(jobs)"
