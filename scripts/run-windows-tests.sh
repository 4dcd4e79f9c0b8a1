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
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
unset DISPLAY WAYLAND_DISPLAY
mkdir -p "$HOME"
cleanup() {
    "$wineserver" -k 2>/dev/null || true
    rm -rf "$scratch"
}
trap cleanup EXIT

started=$(date +%s)
# Making the prefix is most of the time; no Mono or Gecko, which nothing here needs.
xvfb-run -a -s "-screen 0 1024x768x24" "$wine" wineboot --init >/dev/null 2>&1
"$wineserver" -w
echo "run-windows-tests: Wine prefix ready in $(( $(date +%s) - started )) s"
status=0
xvfb-run -a -s "-screen 0 1024x768x24" "$wine" "$program" "$@" || status=$?
"$wineserver" -w
echo "run-windows-tests: finished in $(( $(date +%s) - started )) s"
exit $status
