#!/usr/bin/env bash
# Takes a screenshot of the first run and of every view, in English and in French, in the real
# WebKitGTK window under Xvfb, against the local HTTPS site of ui/e2e/site.ts.
#   scripts/take-screenshots.sh [build folder] [output folder]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/asan}
outdir=$(realpath -m "${2:-$build/screenshots}")
mkdir -p "$outdir"

work=$(mktemp -d)
cleanup() {
    for pid in ${window_pid:-} ${site_pid:-} ${xvfb_pid:-}; do
        kill -- "-$pid" 2>/dev/null || kill "$pid" 2>/dev/null || true
    done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

display=:$((90 + RANDOM % 400))
setsid Xvfb "$display" -screen 0 1200x760x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!

setsid sh -c 'cd ui && exec npx tsx e2e/site.ts' >"$work/site.out" 2>&1 &
site_pid=$!
site=
for _ in $(seq 600); do
    site=$(sed -n 's/^{"site":"\([^"]*\)".*/\1/p' "$work/site.out" | head -n 1)
    [ -n "$site" ] && break
    sleep 0.1
done
[ -n "$site" ] || { echo "screenshots: the local site did not start" >&2; cat "$work/site.out" >&2; exit 1; }
ca=$(sed -n 's/.*"ca":"\([^"]*\)".*/\1/p' "$work/site.out" | head -n 1)

# The smallest client the first run accepts, where its search looks.
make_client() {
    local client="$1/Downloads/World of Warcraft 3.3.5a"
    mkdir -p "$client/Data/enUS"
    {
        printf 'MZ'
        head -c 200 /dev/zero | tr '\0' '\220'
        printf '\275\004\357\376\000\000\001\000\003\000\003\000\064\060\005\000'
        head -c 48 /dev/zero
    } >"$client/Wow.exe"
    printf 'MPQ' >"$client/Data/lichking.MPQ"
    printf 'MPQ' >"$client/Data/enUS/locale-enUS.MPQ"
}

for language in en fr; do
    home="$work/home-$language"
    mkdir -p "$home"
    chmod 700 "$home"
    make_client "$home"
    script=$(sed "s/__LANGUAGE__/$language/" ui/e2e/screenshots.js)
    fifo="$work/window-$language"
    mkfifo "$fifo"
    DISPLAY=$display HOME=$home XDG_CONFIG_HOME=$home/config XDG_STATE_HOME=$home/state \
        MORVATHEN_SITE=$site MORVATHEN_CA_FILE=$ca MORVATHEN_TEST_SCRIPT=$script \
        ASAN_OPTIONS=detect_leaks=0 LANGUAGE=en LANG=C.UTF-8 \
        setsid tests/support/with-keyring.sh env HOME="$home" XDG_RUNTIME_DIR="$home" \
        "$build/bin/morvathen" >"$fifo" 2>"$work/window-$language.log" &
    window_pid=$!
    taken=0
    while IFS= read -r -t 300 line; do
        case "$line" in
        *'"shot":'*)
            name=$(sed -n 's/.*"shot":"\([^"]*\)".*/\1/p' <<<"$line")
            import -display "$display" -window root "$outdir/$language-$name.png"
            taken=$((taken + 1))
            ;;
        *'"failed":'*)
            echo "screenshots ($language): $line" >&2
            break
            ;;
        *'"done":'*) break ;;
        esac
    done <"$fifo"
    kill -- "-$window_pid" 2>/dev/null || true
    wait "$window_pid" 2>/dev/null || true
    window_pid=
    echo "$language: $taken screenshots in $outdir"
done
