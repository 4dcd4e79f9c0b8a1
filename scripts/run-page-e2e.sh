#!/usr/bin/env bash
# Drives the real page in Debian's Chromium against the real back end: the test build's host
# serves the page and the commands on loopback.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/asan}

home=$(mktemp -d)
out=$(mktemp)
cleanup() {
    [ -n "${host_pid:-}" ] && kill "$host_pid" 2>/dev/null && wait "$host_pid" 2>/dev/null
    rm -rf "$home" "$out"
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

# A site that refuses connections at once: the page then runs offline on the built-in feed.
HOME=$home XDG_CONFIG_HOME=$home/config XDG_STATE_HOME=$home/state XDG_RUNTIME_DIR=$home \
    MORVATHEN_SITE=https://127.0.0.1:9 ASAN_OPTIONS=detect_leaks=0 \
    "$build/bin/morvathen-host" --serve 0 >"$out" 2>&1 &
host_pid=$!
for _ in $(seq 100); do
    url=$(sed -n 's/^{"serving":"\(.*\)"}$/\1/p' "$out" | head -n 1)
    [ -n "$url" ] && break
    sleep 0.1
done
[ -n "${url:-}" ] || { echo "page e2e: the host did not start serving" >&2; cat "$out" >&2; exit 1; }

(cd ui && MORVATHEN_PAGE_URL=$url npm run --silent e2e)
