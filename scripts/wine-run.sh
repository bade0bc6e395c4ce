#!/usr/bin/env bash
# Runs a Windows program of the 32-bit build under wine and returns its exit
# status: the emulator that CMake and CTest put before every such program.
#   scripts/wine-run.sh PROGRAM.exe [ARG...]
# The wine prefix is a 32-bit one of its own (GAUGES_WINEPREFIX, by default
# in the user's cache folder), made on first use; runs that start together
# wait for one another while it is made, and share one wine server. Wine's
# own messages are off.
set -euo pipefail

prefix="${GAUGES_WINEPREFIX:-${XDG_CACHE_HOME:-$HOME/.cache}/panel-gauges/wine32}"
export WINEPREFIX="$prefix"
export WINEARCH=win32
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=" # no .NET or browser engine offers on a new prefix

if [ ! -f "$prefix/system.reg" ]; then
    mkdir -p "$(dirname "$prefix")"
    (
        flock 9
        if [ ! -f "$prefix/system.reg" ]; then
            wineboot --init >/dev/null 2>&1
            wineserver --wait
        fi
    ) 9>"$prefix.lock"
fi

# No debugger for a program that faults: wine would start one (or offer its
# crash dialog) and keep the run waiting. panelhost.exe reports a module's
# fault itself; any other fault ends the program with its status.
if [ ! -f "$prefix/.no-debugger" ]; then
    (
        flock 9
        if [ ! -f "$prefix/.no-debugger" ]; then
            wine reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\AeDebug' /v Debugger /t REG_SZ /d '' /f \
                >/dev/null 2>&1
            wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null 2>&1
            touch "$prefix/.no-debugger"
        fi
    ) 9>"$prefix.lock"
fi

# One wine server for every program of a test run, kept for half a minute
# after the last one ends, so that programs that start together join it
# instead of each racing to start a server of its own (a refusal: one runs).
wineserver -p30 >/dev/null 2>&1 || true

exec wine "$@"
