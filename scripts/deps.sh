#!/usr/bin/env bash
# Installs the Debian packages that the build, the tests and the demo need.
# Runs apt-get only when something is missing.
#   scripts/deps.sh            the native build, its tests and the demo
#   scripts/deps.sh --fuzz     also clang and its fuzzing runtime
#   scripts/deps.sh --format   also clang-format (scripts/format.sh)
#   scripts/deps.sh --bench    also what the benchmark runner needs beside
#                              Google Benchmark: python3 for its table
#   scripts/deps.sh --windows  also the 32-bit Windows cross compiler and wine,
#                              which runs its programs and tests (wine32 is an
#                              i386 package: the i386 architecture is added)
set -euo pipefail

packages=(
    build-essential cmake pkg-config git
    libgtest-dev libgmock-dev libbenchmark-dev
    libcairo2-dev libfreetype-dev libfontconfig-dev libwebp-dev
    fonts-dseg fonts-dejavu-core
    chromium
)
# The browser test of `panelhost serve` runs under Node with npm's
# playwright-core; a Node that came with its own npm needs no other.
command -v node >/dev/null 2>&1 || packages+=(nodejs)
command -v npm >/dev/null 2>&1 || packages+=(npm)
foreign_arch=""
case "${1:-}" in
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

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
echo "Installing: ${missing[*]}"
if [ -n "$foreign_arch" ] && ! dpkg --print-foreign-architectures | grep -qx "$foreign_arch"; then
    $sudo dpkg --add-architecture "$foreign_arch"
fi
$sudo apt-get update
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
