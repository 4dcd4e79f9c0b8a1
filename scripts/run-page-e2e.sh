#!/usr/bin/env bash
# Drives the real page in Debian's Chromium against the real back end: the test build's host
# serves the page and the commands on loopback.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/asan}

home=$(mktemp -d)
out=$(mktemp)
site_out=$(mktemp)
cleanup() {
    [ -n "${host_pid:-}" ] && kill -- "-$host_pid" 2>/dev/null && wait "$host_pid" 2>/dev/null || true
    [ -n "${site_pid:-}" ] && kill -- "-$site_pid" 2>/dev/null && wait "$site_pid" 2>/dev/null || true
    rm -rf "$home" "$out" "$site_out"
    return 0
}
trap cleanup EXIT

# A client where the search looks (Downloads), so that the onboarding finds it: the smallest
# Wow.exe whose version block says 3.3.5.12340, and the archives the check looks for.
client="$home/Downloads/World of Warcraft 3.3.5a"
mkdir -p "$client/Data/enUS"
{
    printf 'MZ'
    head -c 200 /dev/zero | tr '\0' '\220'
    printf '\275\004\357\376\000\000\001\000\003\000\003\000\064\060\005\000'
    head -c 48 /dev/zero
} >"$client/Wow.exe"
printf 'MPQ' >"$client/Data/lichking.MPQ"
printf 'MPQ' >"$client/Data/enUS/locale-enUS.MPQ"
# A place the player marked in the game, as the mod writes it, for the walk's report.
printf '[spot 1]\r\nsaved = 2026-12-19 21:04:09\r\nmap = 571\r\ngame time = 21:04 (server)\r\nweather = clear\r\n' \
    >"$client/MistShade-spots.txt"

# Starts the host on a free port with the given site and certificate bundle, in a process
# group of its own with a private Secret Service for the account's token; sets $url.
serve() {
    : >"$out"
    HOME=$home XDG_CONFIG_HOME=$home/config XDG_STATE_HOME=$home/state \
        MORVATHEN_SITE=$1 MORVATHEN_CA_FILE=${2:-} ASAN_OPTIONS=detect_leaks=0 \
        setsid tests/support/with-keyring.sh env HOME="$home" XDG_RUNTIME_DIR="$home" \
        "$build/bin/morvathen-host" --serve 0 >"$out" 2>&1 &
    host_pid=$!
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
    kill -- "-$host_pid" 2>/dev/null && wait "$host_pid" 2>/dev/null || true
    host_pid=
    rm -rf "$home/config" "$home/state"
}

# A site that refuses connections at once: the page then runs offline on the built-in feed.
serve https://127.0.0.1:9
(cd ui && MORVATHEN_PAGE_URL=$url npm run --silent e2e)
stop_host

# The local HTTPS site of e2e/site.ts (feed, manifest, mod release, news, account), and every
# view walked against it.
setsid sh -c 'cd ui && exec npx tsx e2e/site.ts' >"$site_out" 2>&1 &
site_pid=$!
site=
for _ in $(seq 600); do
    site=$(sed -n 's/^{"site":"\([^"]*\)".*/\1/p' "$site_out" | head -n 1)
    [ -n "$site" ] && break
    sleep 0.1
done
[ -n "$site" ] || { echo "page e2e: the local site did not start" >&2; cat "$site_out" >&2; exit 1; }
ca=$(sed -n 's/.*"ca":"\([^"]*\)".*/\1/p' "$site_out" | head -n 1)
serve "$site" "$ca"
(cd ui && MORVATHEN_PAGE_URL=$url MORVATHEN_SITE_URL=$site MORVATHEN_SITE_CA=$ca npx tsx e2e/walk.e2e.ts)
