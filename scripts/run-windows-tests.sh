#!/usr/bin/env bash
# Runs the Windows build's tests under Wine: a fresh Wine prefix and home in a temporary folder, a
# private X server for the window tests, and the loopback HTTPS site of the transfer tests, run on
# this side from the test build. Arguments go to the test program (a test name prefix). Wine runs
# only 64-bit programs on these machines, so only the 64-bit loader is used.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${WINDOWS_BUILD:-build/windows}
program="$build/bin/morvathen-windows-tests.exe"
[ -f "$program" ] || { echo "run-windows-tests: $program is not built (make windows)" >&2; exit 1; }
site_program="${TEST_BUILD:-build/asan}/bin/morvathen-windows-test-site"
[ -x "$site_program" ] || { echo "run-windows-tests: $site_program is not built (make test-windows)" >&2; exit 1; }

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
site_pid=
cleanup() {
    WINEPREFIX="$scratch/prefix" "$wineserver" -k 2>/dev/null || true
    if [ -n "$site_pid" ]; then
        kill "$site_pid" 2>/dev/null || true
        wait "$site_pid" 2>/dev/null || true
    fi
    rm -rf "$scratch"
}
trap cleanup EXIT

# The site prints its address and CA file once it serves; Wine sees this side's files on Z:.
"$site_program" >"$scratch/site" 2>"$scratch/site.log" &
site_pid=$!
for _ in $(seq 600); do
    grep -q '^ca ' "$scratch/site" 2>/dev/null && break
    kill -0 "$site_pid" 2>/dev/null || break
    sleep 0.1
done
grep -q '^ca ' "$scratch/site" 2>/dev/null || {
    echo "run-windows-tests: the test site did not start:" >&2
    cat "$scratch/site" "$scratch/site.log" >&2
    exit 1
}
ca_file=$(sed -n 's/^ca //p' "$scratch/site")
# libcurl's Schannel check against a named bundle matches host names, not addresses: the site's
# certificate also names localhost.
site=$(sed -n 's/^site //p' "$scratch/site")
export MORVATHEN_TEST_SITE=${site/127.0.0.1/localhost}
export MORVATHEN_CA_FILE="Z:${ca_file//\//\\}"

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
