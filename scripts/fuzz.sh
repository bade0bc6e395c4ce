#!/usr/bin/env bash
# Fuzzes the readers of outside input with libFuzzer under AddressSanitizer
# and UndefinedBehaviorSanitizer: the kvx.dat reader (seeds in
# tests/kvx/fuzz_seeds) and the DIB decoder of the host (seeds: the committed
# bitmaps). The seeds are copied, so they stay as committed. Fails on any
# finding.
#   scripts/fuzz.sh [SECONDS_EACH]
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh --fuzz

seconds="${1:-45}"
dir=build-fuzz
# The build instruments the readers themselves for coverage and the
# sanitizers too (cmake/sanitizers.cmake).
CC=clang CXX=clang++ cmake -S . -B "$dir" -DGAUGES_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$dir" -j "$(nproc)" --target fuzz_reporting_file fuzz_dib

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export ASAN_OPTIONS="halt_on_error=1:abort_on_error=1:detect_leaks=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"

# fuzz NAME HARNESS MAX_LEN SEED...
fuzz() {
    local name=$1 harness=$2 max_len=$3
    shift 3
    mkdir -p "$work/$name/corpus" "$work/$name/artifacts"
    cp "$@" "$work/$name/corpus/"
    local status=0
    "$harness" -max_total_time="$seconds" -max_len="$max_len" -timeout=10 \
        -artifact_prefix="$work/$name/artifacts/" "$work/$name/corpus" || status=$?
    if [ "$status" -ne 0 ] || [ -n "$(ls -A "$work/$name/artifacts")" ]; then
        echo "fuzz: $name failed; the inputs that broke it:" >&2
        for f in "$work/$name/artifacts"/*; do
            [ -e "$f" ] || continue
            echo "--- $f" >&2
            od -c "$f" | head -20 >&2
        done
        exit 1
    fi
    echo "fuzz: $name: no finding in ${seconds} s"
}

fuzz kvx_dat "$dir/tests/kvx/fuzz_reporting_file" 8192 tests/kvx/fuzz_seeds/*
fuzz dib "$dir/tests/render/fuzz_dib" 65536 resources/kvx/*.bmp resources/fixture/*.bmp
