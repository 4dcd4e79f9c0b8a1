#!/bin/sh
# Runs a command with Wine ready: a Wine prefix made once in a temporary folder (its path in
# MORVATHEN_TEST_WINEPREFIX; the command's own environment names no prefix) and an X display of
# its own. Exits 77 (skipped) when Wine is not installed.
set -eu
if ! command -v wine >/dev/null 2>&1; then
    echo "wine is not installed: the Wine suite is skipped"
    exit 77
fi
tmp=$(mktemp -d)
export MORVATHEN_TEST_WINEPREFIX="$tmp/prefix"
cleanup() {
    WINEPREFIX="$MORVATHEN_TEST_WINEPREFIX" wineserver -k 2>/dev/null || true
    rm -rf "$tmp"
}
trap cleanup EXIT
# -a picks a free display number; the prefix is made on it (wineboot may open windows), then a
# persistent wineserver keeps later starts from setting the prefix's services up again.
xvfb-run -a -s "-screen 0 1024x768x24" sh -c '
    started=$(date +%s)
    WINEPREFIX="$MORVATHEN_TEST_WINEPREFIX" WINEDEBUG=-all \
        WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree,mshtml=" \
        wine wineboot --init >"$MORVATHEN_TEST_WINEPREFIX.log" 2>&1 \
        || { echo "wineboot failed:"; cat "$MORVATHEN_TEST_WINEPREFIX.log"; exit 1; }
    WINEPREFIX="$MORVATHEN_TEST_WINEPREFIX" wineserver -w
    WINEPREFIX="$MORVATHEN_TEST_WINEPREFIX" wineserver -p
    echo "Wine prefix made in $(( $(date +%s) - started )) s"
    "$@"' sh "$@"
