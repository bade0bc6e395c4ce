#!/usr/bin/env bash
# The browser test of panelhost serve, as CTest runs it:
#   run_browser_test.sh WORK_DIR
# Installs playwright-core with npm ci from this folder's package-lock.json
# into WORK_DIR and runs browser_test.mjs there under Node, with Debian's
# chromium. The panel host gets a core of its own (core 0) where the
# machine has more than one; Node and the browser take the others.
# Anything missing fails the test with what to install.
set -euo pipefail
work=${1:?usage: run_browser_test.sh WORK_DIR}
here=$(cd "$(dirname "$0")" && pwd)

missing() { echo "serve browser test: $1 is missing; bash scripts/deps.sh installs it" >&2; exit 1; }
command -v node >/dev/null 2>&1 || missing "node (Debian package nodejs)"
command -v npm >/dev/null 2>&1 || missing "npm"
command -v taskset >/dev/null 2>&1 || missing "taskset (Debian package util-linux)"
chromium=""
if [ -x /usr/bin/chromium ]; then chromium=/usr/bin/chromium; else chromium=$(command -v chromium || true); fi
[ -n "$chromium" ] || missing "chromium"
for v in SERVE_TEST_PANELHOST SERVE_TEST_GAUGES SERVE_TEST_SOURCE; do
    [ -n "${!v:-}" ] || { echo "serve browser test: $v is not set (CTest sets it)" >&2; exit 1; }
done

mkdir -p "$work"
cp "$here/package.json" "$here/package-lock.json" "$here/browser_test.mjs" "$here/helicopter_panel.cfg" "$here/helicopter_flight.txt" "$work/"
cd "$work"
export PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1
npm ci --no-audit --no-fund --loglevel=error

export SERVE_TEST_CHROMIUM="$chromium"
cores=$(nproc)
if [ "$cores" -gt 1 ]; then
    export SERVE_TEST_PANEL_CORE=0
    exec taskset -c "1-$((cores - 1))" node browser_test.mjs
fi
export SERVE_TEST_PANEL_CORE=0 # one core: the panel shares it with the browser
exec node browser_test.mjs
