#!/usr/bin/env bash
# Builds the benchmark suite (bench/: Release, -DGAUGES_BENCH=ON, in
# build-bench/), runs every figure in one run and prints each figure beside
# its floor (scripts/bench_table.py). The run's JSON is kept in
# build-bench/bench.json, what the program printed in build-bench/bench.log.
#   scripts/bench.sh                     every figure, on every CPU
#   scripts/bench.sh --cpus 3            on CPU 3 alone (taskset -c 3): one core
#   scripts/bench.sh -- --benchmark_filter=png      any option of Google Benchmark after --
set -euo pipefail
cd "$(dirname "$0")/.."

cpus=""
while [ $# -gt 0 ]; do
    case "$1" in
    --cpus)
        cpus="$2"
        shift 2
        ;;
    --)
        shift
        break
        ;;
    *)
        echo "usage: scripts/bench.sh [--cpus LIST] [-- BENCHMARK_OPTIONS...]" >&2
        exit 2
        ;;
    esac
done

bash scripts/deps.sh --bench
dir=build-bench
cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Release -DGAUGES_BENCH=ON -DGAUGES_TESTS=OFF
cmake --build "$dir" -j "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
run=("$dir/bin/panel_bench" --benchmark_out="$dir/bench.json" --benchmark_out_format=json "$@")
if [ -n "$cpus" ]; then run=(taskset -c "$cpus" "${run[@]}"); fi
"${run[@]}" > "$dir/bench.log"
python3 scripts/bench_table.py "$dir/bench.json"
