#!/usr/bin/env bash
# Builds the modules and the panel host, then flies the demo flight against
# the demo panel and writes its frames to out/.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake -S . -B build
cmake --build build -j "$(nproc)"
mkdir -p out
build/bin/panelhost render panels/demo/panel.cfg --gauges build/gauges --flight panels/demo/flight.txt --out out --sheet 15
echo "Frames written to out/; out/contact_sheet.png shows every 15th"
