#!/usr/bin/env bash
# Builds the libFuzzer targets with clang in their own build folder and runs
# each for a bounded time, starting from its seed corpus in tests/fuzz/corpus.
#
#   scripts/fuzz.sh              every target, 60 s each
#   scripts/fuzz.sh 600          every target, 10 minutes each
#   scripts/fuzz.sh 60 float int only the targets named
#   FUZZ_RUNS=10000000 scripts/fuzz.sh 0 version
#                                ten million executions of a target instead of
#                                a time (with 0 s: no time limit)
#
# New inputs that reach new code are kept in $FUZZ_DIR/corpus/<target> (the
# seed corpus in the repository is only read). An input that breaks a
# property or trips a sanitizer is written to $FUZZ_DIR/crashes/ and the
# script fails; replay it with  $FUZZ_DIR/tests/fuzz/fuzz_<target> <file>.
# The last line of each run gives its executions.
set -euo pipefail
# shellcheck source=lib.sh
. "$(dirname "$0")/lib.sh"
cd "$(dirname "$0")/.."

seconds="${1:-60}"
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(float int fixed general caption version)

FUZZ_DIR="${FUZZ_DIR:-build-fuzz}"
JOBS="${JOBS:-$(nproc)}"
# Inputs long enough for the floating-point conversion's longest texts (more
# than 12,000 significant digits).
declare -A max_len=([float]=16384 [version]=8192)

cmake -S . -B "$FUZZ_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_COMPILER=clang++ -DVELMORIN_FUZZ=ON -DVELMORIN_BUILD_BENCH=OFF >/dev/null
cmake --build "$FUZZ_DIR" -j "$JOBS" --target "${targets[@]/#/fuzz_}"

sanitizer_options
mkdir -p "$FUZZ_DIR/crashes"
for target in "${targets[@]}"; do
    corpus="$FUZZ_DIR/corpus/$target"
    mkdir -p "$corpus"
    log="$FUZZ_DIR/fuzz_$target.log"
    echo "== fuzz_$target for ${seconds} s${FUZZ_RUNS:+, at most $FUZZ_RUNS executions}"
    if ! "$FUZZ_DIR/tests/fuzz/fuzz_$target" "$corpus" "tests/fuzz/corpus/$target" \
        -max_total_time="$seconds" -runs="${FUZZ_RUNS:--1}" \
        -max_len="${max_len[$target]:-4096}" -timeout=10 \
        -rss_limit_mb=4096 -print_final_stats=1 \
        -artifact_prefix="$FUZZ_DIR/crashes/$target-" >"$log" 2>&1; then
        tail -n 40 "$log"
        fail "fuzz_$target FAILED: see $log and $FUZZ_DIR/crashes/"
    fi
    grep -E '^stat::number_of_executed_units|^stat::peak_rss_mb|^#[0-9]+.*DONE' "$log" || true
done
