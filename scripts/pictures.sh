#!/usr/bin/env bash
# Remakes the pictures that the README shows, in docs/: one frame of the
# demo panel's flight, the same with --overlay, and two of the helicopter
# panel's, the latter scaled down to keep the files small.
#   docs/demo_panel.png          the demo flight at 9 s: banked left, pitched
#                                up, SIERRA selected
#   docs/demo_overlay.png        the same frame with the gauge boxes and click
#                                areas drawn over it
#   docs/heli_panel_day.png      the helicopter flight at 61 s: climbing right
#                                turn, ADF tuned, VOR FROM
#   docs/heli_panel_night.png    the helicopter flight at 150 s: panel lights on,
#                                over the outer marker on the ILS
#   docs/serve_edit_mode.png     the page of `serve --edit` on the demo panel:
#                                the boxes shown, the attitude director dragged
#                                (scripts/edit_mode_picture.mjs, in Debian's
#                                chromium through the browser test's playwright-core)
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake -S . -B build
cmake --build build -j "$(nproc)"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fps=4 # frame N is at N / 4 seconds
build/bin/panelhost render panels/demo/panel.cfg --gauges build/gauges --flight panels/demo/flight.txt \
    --out "$work/demo" --fps "$fps" >/dev/null
build/bin/panelhost render panels/demo/panel.cfg --gauges build/gauges --flight panels/demo/flight.txt \
    --out "$work/overlay" --fps "$fps" --overlay >/dev/null
build/bin/panelhost render panels/heli/panel.cfg --gauges build/gauges --flight panels/heli/flight.txt \
    --out "$work/heli" --fps "$fps" >/dev/null

mkdir -p docs
cp "$work/demo/window00_0036.png" docs/demo_panel.png
cp "$work/overlay/window00_0036.png" docs/demo_overlay.png
build/bin/thumbnail "$work/heli/window00_0244.png" docs/heli_panel_day.png 720
build/bin/thumbnail "$work/heli/window00_0600.png" docs/heli_panel_night.png 720

# The edit mode's page: playwright-core as the browser test pins it.
mkdir -p "$work/node"
cp tests/panelhost/serve/package.json tests/panelhost/serve/package-lock.json scripts/edit_mode_picture.mjs "$work/node/"
(cd "$work/node" && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error)
node "$work/node/edit_mode_picture.mjs" "$PWD/build/bin/panelhost" "$PWD/build/gauges" "$PWD/panels/demo" \
    "$(command -v chromium)" "$work/edit.png"
build/bin/thumbnail "$work/edit.png" docs/serve_edit_mode.png 900
ls -l docs/demo_panel.png docs/demo_overlay.png docs/heli_panel_day.png docs/heli_panel_night.png docs/serve_edit_mode.png
