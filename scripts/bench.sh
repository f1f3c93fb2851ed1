#!/usr/bin/env bash
# Installs what is missing (Google Benchmark, and the two parsers the engine is compared with),
# builds the benchmarks in release mode and runs every one of them.
#   any arguments are passed to each benchmark program (e.g. --benchmark_filter=EvaluateAt)
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
install_packages build-essential cmake ninja-build pkg-config libbenchmark-dev \
    libfparser-dev libmuparser-dev
BUILD="$ROOT/build-bench"
configure "$BUILD" Release -DCURVIMETRY_GUI=OFF -DCURVIMETRY_TESTS=OFF -DCURVIMETRY_BENCH=ON
cmake --build "$BUILD" -j "$(jobs)"
status=0
for program in "$BUILD"/bin/*_bench; do
    [ -x "$program" ] || continue
    echo "== $(basename "$program")"
    "$program" "$@" || status=1
done
exit "$status"
