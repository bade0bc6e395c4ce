#!/usr/bin/env bash
# Fuzzes the readers of outside input with libFuzzer under AddressSanitizer
# and UndefinedBehaviorSanitizer: the kvx.dat reader (seeds in
# tests/kvx/fuzz_seeds), the DIB decoder of the host (seeds: the committed
# bitmaps), the panel configuration and flight script readers (seeds in
# tests/panelhost/panel/fuzz_seeds and the demo), the probe script reader (seeds in
# tests/panelhost/core/fuzz_seeds) and serve's HTTP request reader with the JSON
# of its bodies (seeds in tests/panelhost/serve/fuzz_seeds). The seeds are copied, so
# they stay as committed. Prints how many inputs each harness ran; fails on any finding.
#   scripts/fuzz.sh [SECONDS_EACH [HARNESSES_AT_ONCE]]
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh --fuzz

seconds="${1:-45}"
at_once="${2:-1}"
dir=build-fuzz
harnesses=(fuzz_reporting_file fuzz_dib fuzz_panel_config fuzz_flight_script fuzz_probe_script fuzz_request_reader)
# The build instruments the readers themselves for coverage and the
# sanitizers too (cmake/sanitizers.cmake).
CC=clang CXX=clang++ cmake -S . -B "$dir" -DGAUGES_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$dir" -j "$(nproc)" --target "${harnesses[@]}"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export ASAN_OPTIONS="halt_on_error=1:abort_on_error=1:detect_leaks=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"

# fuzz NAME HARNESS MAX_LEN SEED...: runs one harness; its log and its
# findings stay in $work/NAME.
fuzz() {
    local name=$1 harness=$2 max_len=$3
    shift 3
    mkdir -p "$work/$name/corpus" "$work/$name/artifacts"
    cp "$@" "$work/$name/corpus/"
    local status=0
    "$harness" -max_total_time="$seconds" -max_len="$max_len" -timeout=10 -print_final_stats=1 \
        -artifact_prefix="$work/$name/artifacts/" "$work/$name/corpus" >"$work/$name/log" 2>&1 || status=$?
    local runs
    runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$work/$name/log" | grep -o '[0-9]*$' || echo "?")
    if [ "$status" -ne 0 ] || [ -n "$(ls -A "$work/$name/artifacts")" ]; then
        echo "fuzz: $name failed after $runs inputs; the inputs that broke it:" >&2
        tail -40 "$work/$name/log" >&2
        for f in "$work/$name/artifacts"/*; do
            [ -e "$f" ] || continue
            echo "--- $f" >&2
            od -c "$f" | head -20 >&2
        done
        return 1
    fi
    echo "fuzz: $name: $runs inputs in ${seconds} s, no finding"
}

running=()
run() {
    fuzz "$@" &
    running+=($!)
    if [ "${#running[@]}" -ge "$at_once" ]; then
        wait "${running[0]}" || failed=1
        running=("${running[@]:1}")
    fi
}
failed=0
run kvx_dat "$dir/tests/kvx/fuzz_reporting_file" 8192 tests/kvx/fuzz_seeds/*
run dib "$dir/tests/panelhost/draw/fuzz_dib" 65536 resources/kvx/*.bmp resources/fixture/*.bmp
run panel_cfg "$dir/tests/panelhost/panel/fuzz_panel_config" 8192 tests/panelhost/panel/fuzz_seeds/panel/* panels/demo/panel.cfg
run flight "$dir/tests/panelhost/panel/fuzz_flight_script" 8192 tests/panelhost/panel/fuzz_seeds/flight/* panels/demo/flight.txt
run probe_script "$dir/tests/panelhost/core/fuzz_probe_script" 8192 tests/panelhost/core/fuzz_seeds/*
run http_request "$dir/tests/panelhost/serve/fuzz_request_reader" 65536 tests/panelhost/serve/fuzz_seeds/*
for job in "${running[@]}"; do wait "$job" || failed=1; done
exit "$failed"
