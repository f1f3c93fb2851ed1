#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a set time.
#   scripts/fuzz.sh [SECONDS_PER_TARGET] [TARGET...]
# Findings (crash-*, timeout-*) are written to build-fuzz/findings/<target>/.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
SECONDS_PER_TARGET="${1:-60}"
shift || true
install_packages "${PACKAGES[@]}" clang libclang-rt-14-dev
BUILD="$ROOT/build-fuzz"
CXX=clang++ CC=clang configure "$BUILD" RelWithDebInfo -DCURVIMETRY_FUZZ=ON -DCURVIMETRY_GUI=OFF \
    -DCURVIMETRY_TESTS=OFF -DCURVIMETRY_BENCH=OFF
targets=("$@")
if [ "${#targets[@]}" -eq 0 ]; then
    mapfile -t targets < <(cd "$ROOT/tests/fuzz" && ls fuzz_*.cpp | sed 's/\.cpp$//')
fi
cmake --build "$BUILD" -j "$(jobs)" --target "${targets[@]}"
for t in "${targets[@]}"; do
    seeds="$ROOT/tests/fuzz/seeds/${t#fuzz_}"
    corpus="$BUILD/corpus/$t"
    findings="$BUILD/findings/$t"
    mkdir -p "$corpus" "$findings"
    echo "== $t for ${SECONDS_PER_TARGET}s"
    "$BUILD/bin/$t" -max_total_time="$SECONDS_PER_TARGET" -timeout=1 -max_len=32767 \
        -artifact_prefix="$findings/" -print_final_stats=1 "$corpus" $([ -d "$seeds" ] && echo "$seeds") \
        2>&1 | tail -n 25
done
