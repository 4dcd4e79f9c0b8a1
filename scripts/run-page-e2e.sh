#!/usr/bin/env bash
# Drives the real page in Debian's Chromium against the real back end: the test build's host
# serves the page and the commands on loopback.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/lib/launcher.sh
build=${1:-build/asan}

home=$(mktemp -d)
out=$(mktemp)
site_out=$(mktemp)
cleanup() {
    stop_group "${launcher_pid:-}"
    stop_group "${site_pid:-}"
    # A stopped host's last writes may still land in its home: once more after they did.
    rm -rf "$home" "$out" "$site_out" 2>/dev/null || { sleep 1; rm -rf "$home" "$out" "$site_out" || true; }
    return 0
}
trap cleanup EXIT

# A client where the search looks, so that the onboarding finds it.
make_client "$home"
# A place the player marked in the game, as the mod writes it, for the walk's report.
printf '[spot 1]\r\nsaved = 2026-12-19 21:04:09\r\nmap = 571\r\ngame time = 21:04 (server)\r\nweather = clear\r\n' \
    >"$home/Downloads/World of Warcraft 3.3.5a/MistShade-spots.txt"

# Starts the host on a free port against the given site and certificate bundle; sets $url.
serve() {
    : >"$out"
    start_launcher "$out" "" "$home" "$1" "${2:-}" "$build/bin/morvathen-host" --serve 0
    url=
    for _ in $(seq 300); do
        url=$(sed -n 's/^{"serving":"\(.*\)"}$/\1/p' "$out" | head -n 1)
        [ -n "$url" ] && return 0
        sleep 0.1
    done
    echo "page e2e: the host did not start serving" >&2
    cat "$out" >&2
    exit 1
}

stop_host() {
    stop_group "$launcher_pid"
    launcher_pid=
    rm -rf "$home/config" "$home/state"
}

# A site that refuses connections at once: the page then runs offline on the built-in feed.
serve https://127.0.0.1:9
(cd ui && MORVATHEN_PAGE_URL=$url npm run --silent e2e)
stop_host

# The local HTTPS site of e2e/site.ts and every view walked against it.
start_local_site "$site_out" || { echo "page e2e: no local site" >&2; exit 1; }
serve "$site" "$ca"
(cd ui && MORVATHEN_PAGE_URL=$url MORVATHEN_SITE_URL=$site MORVATHEN_SITE_CA=$ca npx tsx e2e/walk.e2e.ts)
stop_host

# The first run and every view again, in the pseudo-locale: every text must fit.
serve "$site" "$ca"
(cd ui && MORVATHEN_PAGE_URL=$url npx tsx e2e/pseudo.e2e.ts)
stop_host

# Without a site the test build plays the demo: its site serves a real mod package, and its game
# program stands in for the mod's setup tool. The enhanced graphics walked there.
serve "" ""
(cd ui && MORVATHEN_PAGE_URL=$url npx tsx e2e/mod.e2e.ts)
