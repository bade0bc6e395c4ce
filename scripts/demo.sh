#!/usr/bin/env bash
# Builds the modules and the panel host, then flies both panels' flights:
# the demo panel (KVX and the attitude director) into out/demo/ and the
# helicopter panel (the 22 gauges of QR410_Instruments) into out/heli/,
# each with a contact sheet.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake -S . -B build
cmake --build build -j "$(nproc)"
build/bin/panelhost render panels/demo/panel.cfg --gauges build/gauges --flight panels/demo/flight.txt \
    --out out/demo --sheet 15
build/bin/panelhost render panels/heli/panel.cfg --gauges build/gauges --flight panels/heli/flight.txt \
    --out out/heli --sheet 40
echo "Demo panel: frames in out/demo/; out/demo/contact_sheet.png shows every 15th (3.75 s apart)"
echo "Helicopter panel: frames in out/heli/; out/heli/contact_sheet.png shows every 40th (10 s apart)"
