#!/usr/bin/env bash
# Fuzzes the kvx.dat reader for about a minute with libFuzzer under
# AddressSanitizer and UndefinedBehaviorSanitizer, starting from the seed
# files in tests/kvx/fuzz_seeds (copied, so the seeds stay as committed).
# Fails on any finding.
#   scripts/fuzz.sh [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh --fuzz

seconds="${1:-60}"
dir=build-fuzz
# The reader itself is instrumented for coverage and the sanitizers too.
CC=clang CXX=clang++ cmake -S . -B "$dir" -DGAUGES_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link,address,undefined,float-cast-overflow"
cmake --build "$dir" -j "$(nproc)" --target fuzz_reporting_file

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/corpus" "$work/artifacts"
cp tests/kvx/fuzz_seeds/* "$work/corpus/"

export ASAN_OPTIONS="halt_on_error=1:abort_on_error=1:detect_leaks=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
status=0
"$dir/tests/kvx/fuzz_reporting_file" -max_total_time="$seconds" -max_len=8192 -timeout=10 \
    -artifact_prefix="$work/artifacts/" "$work/corpus" || status=$?
if [ "$status" -ne 0 ] || [ -n "$(ls -A "$work/artifacts")" ]; then
    echo "fuzz: the kvx.dat reader failed; the inputs that broke it:" >&2
    for f in "$work/artifacts"/*; do
        [ -e "$f" ] || continue
        echo "--- $f" >&2
        od -c "$f" | head -20 >&2
    done
    exit 1
fi
echo "fuzz: no finding in ${seconds} s"
