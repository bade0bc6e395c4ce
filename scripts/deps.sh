#!/usr/bin/env bash
# Installs the Debian packages that the build, the tests and the demo need.
# Runs apt-get only when something is missing.
#   scripts/deps.sh            the native build, its tests and the demo
#   scripts/deps.sh --demo     only what building the module files and
#                              panelhost and drawing with them need
#                              (scripts/demo.sh): no test libraries, no
#                              browser, no Node
#   scripts/deps.sh --fuzz     also clang and its fuzzing runtime
#   scripts/deps.sh --format   also clang-format (scripts/format.sh)
#   scripts/deps.sh --bench    also what the benchmark runner needs beside
#                              Google Benchmark: python3 for its table
#   scripts/deps.sh --windows  also the 32-bit Windows cross compiler and wine,
#                              which runs its programs and tests (wine32 is an
#                              i386 package: the i386 architecture is added),
#                              and python3, which lays out the simmer's
#                              download and checks it and the module files
#                              (CPack zips it: no zip program is needed)
# Without --demo it then checks that the Node on the PATH is one that the
# browser test's playwright-core (tests/panelhost/serve/package-lock.json) runs on.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

# Building the module files and panelhost, and drawing: the demo's set.
packages=(
    build-essential cmake pkg-config
    libcairo2-dev libfreetype-dev libfontconfig-dev libwebp-dev
    fonts-dseg fonts-dejavu-core
    libdeflate-dev zlib1g-dev
)
with_tests=1
foreign_arch=""
case "${1:-}" in
--demo)
    with_tests=0
    ;;
--fuzz)
    packages+=(clang libclang-rt-dev)
    ;;
--bench)
    packages+=(python3 util-linux) # util-linux: taskset, for a run on one core
    ;;
--format)
    packages+=(clang-format)
    ;;
--windows)
    packages+=(g++-mingw-w64-i686-win32 binutils-mingw-w64-i686 wine wine32:i386 python3)
    foreign_arch=i386
    ;;
esac
if [ "$with_tests" -eq 1 ]; then
    # The tests, the benchmark suite that builds with them, and the browser
    # test of `panelhost serve`, which runs Debian's chromium under Node with
    # npm's playwright-core; a Node that came with its own npm needs no other.
    packages+=(git libgtest-dev libgmock-dev libbenchmark-dev chromium)
    command -v node >/dev/null 2>&1 || packages+=(nodejs)
    command -v npm >/dev/null 2>&1 || packages+=(npm)
fi

# The Node that the browser test runs on against the oldest that its
# playwright-core takes (its "engines" entry in the lock file, ">=N").
check_node() {
    local lock="$root/tests/panelhost/serve/package-lock.json" range have
    range=$(node -p 'require(process.argv[1]).packages["node_modules/playwright-core"].engines.node' "$lock")
    have=$(node -p 'process.versions.node')
    if [[ ! "$range" =~ ^\>=\ *([0-9]+) ]]; then
        echo "deps.sh: cannot read which Node playwright-core takes ('$range' in $lock)" >&2
        exit 1
    fi
    if [ "${have%%.*}" -lt "${BASH_REMATCH[1]}" ]; then
        echo "deps.sh: the browser test's playwright-core needs Node ${BASH_REMATCH[1]} or newer" \
            "(tests/panelhost/serve/package-lock.json), but $(command -v node) is Node $have." >&2
        echo "deps.sh: install a newer Node, or pin a playwright-core in tests/panelhost/serve/package.json" \
            "whose engines take Node ${have%%.*} and remake its lock there (npm install --package-lock-only)." >&2
        exit 1
    fi
}

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    sudo=""
    if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
    echo "Installing: ${missing[*]}"
    if [ -n "$foreign_arch" ] && ! dpkg --print-foreign-architectures | grep -qx "$foreign_arch"; then
        $sudo dpkg --add-architecture "$foreign_arch"
    fi
    $sudo apt-get update
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
fi
if [ "$with_tests" -eq 1 ]; then
    check_node
fi
