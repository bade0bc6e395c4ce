#!/usr/bin/env bash
# Builds everything and runs every test; scripts/deps.sh installs what the
# tests need beside the demo's packages (GoogleTest, Google Benchmark,
# chromium, Node and npm).
#   scripts/test.sh              the normal build, in build/
#   scripts/test.sh --sanitize   AddressSanitizer and UndefinedBehaviorSanitizer, in build-sanitize/
#   scripts/test.sh --thread     ThreadSanitizer, in build-thread/: the tests whose code runs on several
#                                threads (the crew that draws a frame's gauges, the bitmaps, fonts and kept
#                                surfaces it shares, the frame encoders, renders with many jobs)
#   scripts/test.sh --windows    the 32-bit Windows module files and their tests under wine, in build-win/,
#                                and the simmer's download, build-win/QR410-panel-gauges-<version>-win32.zip
set -euo pipefail
cd "$(dirname "$0")/.."

dir=build
flags=()
selection=() # which tests run (-R) or do not (-E); every one where it is empty
linux_targets=()
package=0
case "${1:-}" in
--sanitize)
    bash scripts/deps.sh
    dir=build-sanitize
    flags=(-DGAUGES_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug)
    export ASAN_OPTIONS="halt_on_error=1:abort_on_error=1:detect_leaks=1"
    export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
    # The page's browser test and the helicopter panel's whole flight run in
    # the normal build; under the sanitizers the same code runs in the serve
    # tests, the probe tests and the sweep of extreme values.
    selection=(-E '^(serve_browser_test|HeliPanel\.)')
    ;;
--thread)
    bash scripts/deps.sh
    dir=build-thread
    flags=(-DGAUGES_SANITIZE_THREAD=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo)
    export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:suppressions=$PWD/cmake/thread_sanitizer.supp"
    selection=(-R '^(task_crew|kept_surfaces|frame_writer|render_frames)\.|several_threads')
    ;;
--windows)
    bash scripts/deps.sh --windows
    dir=build-win
    flags=(-DCMAKE_TOOLCHAIN_FILE=cmake/i686-windows.cmake)
    # The simmer's download is built too; its test draws the zip's panel
    # folders with the Linux panelhost and module files (tests/package),
    # built first, in build/.
    linux_targets=(panelhost KVX qlm_attdir QR410_Instruments)
    package=1
    ;;
*)
    bash scripts/deps.sh
    # The benchmark suite is built (not run) with the tests, so that it
    # keeps building; scripts/bench.sh runs it. The tests are turned on
    # again where scripts/demo.sh left them off in the same folder.
    flags=(-DGAUGES_TESTS=ON -DGAUGES_BENCH=ON)
    ;;
esac
jobs=$(nproc)
if [ ${#linux_targets[@]} -gt 0 ]; then
    cmake -S . -B build
    cmake --build build -j "$jobs" --target "${linux_targets[@]}"
fi
cmake -S . -B "$dir" "${flags[@]}"
cmake --build "$dir" -j "$jobs"
if [ "$package" -eq 1 ]; then
    cmake --build "$dir" --target package
fi
ctest --test-dir "$dir" --output-on-failure -j "$jobs" "${selection[@]}"
