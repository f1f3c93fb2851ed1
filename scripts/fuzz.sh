#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a set time, one after another.
#   scripts/fuzz.sh [SECONDS_PER_TARGET] [TARGET...]
# Findings (crash-*, timeout-*, oom-*) are written to build-fuzz/findings/<target>/, the whole
# output of each target to build-fuzz/findings/<target>.log. Every target runs even when an
# earlier one finds something; the script fails at the end when any of them did.
#
# A timeout means one input took a second or more. On a busy machine a process can wait that
# long for a processor, so a timeout is run again on its own: one that does not come back is a
# stall of the machine, moved to build-fuzz/stalls/<target>/, and fuzzing goes on for the time
# that is left.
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

# Whether a timeout input is slow again when run alone (three tries, one second each).
reproduces() {
    local bin="$1" unit="$2"
    for _ in 1 2 3; do
        "$bin" -timeout=1 "$unit" >/dev/null 2>&1 || return 0
    done
    return 1
}

failed=()
for t in "${targets[@]}"; do
    bin="$BUILD/bin/$t"
    seeds="$ROOT/tests/fuzz/seeds/${t#fuzz_}"
    corpus="$BUILD/corpus/$t"
    findings="$BUILD/findings/$t"
    stalls="$BUILD/stalls/$t"
    log="$BUILD/findings/$t.log"
    mkdir -p "$corpus" "$findings" "$stalls"
    : >"$log"
    echo "== $t for ${SECONDS_PER_TARGET}s (log: $log)"
    end=$((SECONDS + SECONDS_PER_TARGET))
    executions=0
    while [ "$SECONDS" -lt "$end" ]; do
        rc=0
        "$bin" -max_total_time=$((end - SECONDS)) -timeout=1 -max_len=32767 \
            -artifact_prefix="$findings/" -print_final_stats=1 "$corpus" \
            $([ -d "$seeds" ] && echo "$seeds") >"$log.run" 2>&1 || rc=$?
        cat "$log.run" >>"$log"
        runs=$(grep '^stat::number_of_executed_units' "$log.run" | awk '{print $2}' || true)
        executions=$((executions + ${runs:-0}))
        [ "$rc" -eq 0 ] && break
        unit=$(ls -t "$findings"/timeout-* 2>/dev/null | head -n 1 || true)
        if [ -n "$unit" ] && ! reproduces "$bin" "$unit"; then
            echo "   stall, not reproduced alone: $(basename "$unit")"
            mv "$unit" "$stalls/"
            continue
        fi
        failed+=("$t")
        grep -E '^(==[0-9]+==ERROR|SUMMARY|artifact_prefix)' "$log.run" || true
        break
    done
    rm -f "$log.run"
    echo "   executions: $executions; corpus: $(ls "$corpus" | wc -l) inputs"
done
if [ "${#failed[@]}" -gt 0 ]; then
    echo "fuzz.sh: findings in: ${failed[*]}" >&2
    exit 1
fi
