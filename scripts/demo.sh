#!/usr/bin/env bash
# Builds the module files and the panel host, and only those, then flies
# both panels' flights: the demo panel (KVX and the attitude director) into
# out/demo/ and the helicopter panel (the 22 gauges of QR410_Instruments)
# into out/heli/. Each folder gets its frames (PNGs compressed as hard as
# zlib can), a contact sheet and the flight as an animated WebP. The demo
# flight is drawn at 4 frames a second; the helicopter's, whose frames take
# six times the bytes and whose flight is three times as long, at one a
# second (94 MB in all, where 4 a second would take about 350 MB). Installs
# only what building and drawing need (deps.sh --demo).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh --demo
# The tests are not configured here, so that GoogleTest need not be
# installed; scripts/test.sh turns them on again in the same folder.
cmake -S . -B build -DGAUGES_TESTS=OFF
cmake --build build -j "$(nproc)" --target panelhost KVX qlm_attdir QR410_Instruments

# fly PANEL TITLE FPS SHEET_EVERY: the panel's flight into out/PANEL/, and
# a line for the summary at the end
summary=()
fly() {
    local frames size
    build/bin/panelhost render "panels/$1/panel.cfg" --gauges build/gauges --flight "panels/$1/flight.txt" \
        --out "out/$1" --fps "$3" --sheet "$4" --animation "out/$1/flight.webp" --small-files
    frames=$(find "out/$1" -maxdepth 1 -name 'window*.png' | wc -l)
    size=$(du -sb "out/$1" | awk '{ printf "%.0f", $1 / 1e6 }') # MB of 10^6 bytes
    summary+=("$2 panel: out/$1/ holds $frames frames at $3 a second, contact_sheet.png (every $4th frame, $(
        awk "BEGIN { print $4 / $3 }") s apart) and flight.webp (the flight as an animation); $size MB in all")
}
fly demo Demo 4 15
fly heli Helicopter 1 10
printf '%s\n' "${summary[@]}"
