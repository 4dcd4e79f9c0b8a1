#!/usr/bin/env bash
# Takes screenshots in the real WebKitGTK window under Xvfb.
#   [LANGUAGES="en fr ..."] scripts/take-screenshots.sh [build folder] [output folder]
# the first run and every view in each of the page's languages (all of them unless LANGUAGES
# names some), against the local HTTPS site of ui/e2e/site.ts;
#   scripts/take-screenshots.sh --demo [build folder] [output folder]
# the demo played through the page (ui/e2e/demo-screenshots.js) against a demo build's own demo
# site, with the demo game over the launcher in the last one (the README's pictures:
# docs/screenshots).
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/lib/launcher.sh
demo=
if [ "${1:-}" = "--demo" ]; then
    demo=1
    shift
fi
build=${1:-build/asan}
outdir=$(realpath -m "${2:-$build/screenshots}")
mkdir -p "$outdir"

work=$(mktemp -d)
# The demo game runs in a session of its own, as a real one outlives the launcher: its log
# names its pid.
game_log() {
    echo "$work/home-demo/config/example.morvathen.demo.launcher/wine-prefix/drive_c/Morvathen Demo/Logs/demo-game.log"
}
stop_demo_game() {
    local pid
    pid=$(sed -n 's/.*started: pid \([0-9]*\).*/\1/p' "$(game_log)" 2>/dev/null | tail -n 1) || true
    [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
}
cleanup() {
    stop_demo_game
    stop_group "${launcher_pid:-}"
    stop_group "${site_pid:-}"
    stop_group "${xvfb_pid:-}"
    rm -rf "$work"
}
trap cleanup EXIT

display=:$((90 + RANDOM % 400))
size=1200x760
[ -n "$demo" ] && size=1280x800
setsid Xvfb "$display" -screen 0 "${size}x24" -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!

if [ -n "$demo" ]; then
    languages=demo
    site=
    ca=
else
    # Every language that has a catalogue, English first.
    languages=${LANGUAGES:-en $(cd ui/src/i18n/locales && ls *.json | sed 's/\.json$//' | grep -vx en | tr '\n' ' ')}
    start_local_site "$work/site.out" || { echo "screenshots: no local site" >&2; exit 1; }
fi

for language in $languages; do
    home="$work/home-$language"
    mkdir -p "$home"
    chmod 700 "$home"
    if [ -n "$demo" ]; then
        script=$(cat ui/e2e/demo-screenshots.js)
        prefix=demo-
    else
        make_client "$home"
        script=$(sed "s/__LANGUAGE__/$language/" ui/e2e/screenshots.js)
        prefix=$language-
    fi
    fifo="$work/window-$language"
    mkfifo "$fifo"
    DISPLAY=$display MORVATHEN_TEST_SCRIPT=$script LANGUAGE=en LANG=C.UTF-8 \
        start_launcher "$fifo" "$work/window-$language.log" "$home" "$site" "$ca" \
        "$build/bin/morvathen"
    taken=0
    while IFS= read -r -t 300 line; do
        case "$line" in
        *'"shot":'*)
            name=$(sed -n 's/.*"shot":"\([^"]*\)".*/\1/p' <<<"$line")
            # The demo game's log says when the demo site confirmed the ticket.
            if [ "$name" = game ]; then
                for _ in $(seq 600); do
                    grep -qs 'ticket ' "$(game_log)" && break
                    sleep 0.1
                done
                sleep 2
            fi
            import -display "$display" -window root "$outdir/$prefix$name.png"
            # The launcher's window alone, but for the game over it.
            if [ -n "$demo" ] && [ "$name" != game ]; then
                convert "$outdir/$prefix$name.png" -trim +repage "$outdir/$prefix$name.png"
            fi
            taken=$((taken + 1))
            ;;
        *'"failed":'*)
            echo "screenshots ($language): $line" >&2
            break
            ;;
        *'"done":'*) break ;;
        esac
    done <"$fifo"
    stop_group "$launcher_pid"
    launcher_pid=
    stop_demo_game
    echo "$language: $taken screenshots in $outdir"
done
