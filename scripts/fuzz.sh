#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a set time, one after another.
#   scripts/fuzz.sh [SECONDS_PER_TARGET] [TARGET...]
# Findings (crash-*, timeout-*, slow-unit-*) are written to build-fuzz/findings/<target>/, the
# whole output of each run to build-fuzz/findings/<target>.log. Every target runs even when an
# earlier one finds something; the script fails at the end when any of them did.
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
failed=()
for t in "${targets[@]}"; do
    seeds="$ROOT/tests/fuzz/seeds/${t#fuzz_}"
    corpus="$BUILD/corpus/$t"
    findings="$BUILD/findings/$t"
    log="$BUILD/findings/$t.log"
    mkdir -p "$corpus" "$findings"
    echo "== $t for ${SECONDS_PER_TARGET}s (log: $log)"
    # -timeout=1: any single input that takes a second or more is a finding.
    if "$BUILD/bin/$t" -max_total_time="$SECONDS_PER_TARGET" -timeout=1 -max_len=32767 \
        -artifact_prefix="$findings/" -print_final_stats=1 "$corpus" \
        $([ -d "$seeds" ] && echo "$seeds") >"$log" 2>&1; then
        :
    else
        failed+=("$t")
    fi
    grep -E '^(Done|stat::number_of_executed_units|stat::new_units_added|stat::peak_rss_mb)' "$log" || true
    grep -E '^(==[0-9]+==ERROR|SUMMARY|artifact_prefix|Test unit written)' "$log" || true
done
if [ "${#failed[@]}" -gt 0 ]; then
    echo "fuzz.sh: findings in: ${failed[*]}" >&2
    exit 1
fi
