#!/usr/bin/env bash
# Runs the Windows platform layer's tests under Wine: a fresh Wine prefix and home in a temporary
# folder, a private X server for the window tests. Arguments go to the test program (a test name
# prefix). Wine runs only 64-bit programs on these machines, so only the 64-bit loader is used.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${WINDOWS_BUILD:-build/windows}
program="$build/bin/morvathen-windows-tests.exe"
[ -f "$program" ] || { echo "run-windows-tests: $program is not built (make windows)" >&2; exit 1; }

wine=$(command -v wine64 || true)
[ -n "$wine" ] || [ ! -x /usr/lib/wine/wine64 ] || wine=/usr/lib/wine/wine64
[ -n "$wine" ] || { echo "run-windows-tests: no 64-bit Wine (Debian's wine64)" >&2; exit 1; }
wineserver=$(command -v wineserver || echo /usr/lib/wine/wineserver64)

scratch=$(mktemp -d)
export WINEPREFIX="$scratch/prefix" HOME="$scratch/home" XDG_CONFIG_HOME="$scratch/home/.config"
# No Mono or Gecko (nothing here needs them), no desktop menu entries, no debug chatter.
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
unset WAYLAND_DISPLAY
mkdir -p "$HOME"
cleanup() {
    WINEPREFIX="$scratch/prefix" "$wineserver" -k 2>/dev/null || true
    rm -rf "$scratch"
}
trap cleanup EXIT

# One X server for making the prefix and for the tests; the prefix's wineserver ends before it.
started=$(date +%s)
status=0
xvfb-run -a -s "-screen 0 1024x768x24" bash -c '
    wine=$1 wineserver=$2 started=$3 program=$4
    shift 4
    "$wine" wineboot --init >/dev/null 2>&1
    "$wineserver" -w
    echo "run-windows-tests: Wine prefix made in $(( $(date +%s) - started )) s"
    status=0
    "$wine" "$program" "$@" || status=$?
    "$wineserver" -k 2>/dev/null || true
    exit $status
' run-windows-tests "$wine" "$wineserver" "$started" "$program" "$@" || status=$?
echo "run-windows-tests: finished in $(( $(date +%s) - started )) s"
exit $status
