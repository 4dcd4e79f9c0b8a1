#!/usr/bin/env bash
# Soaks the real window of a test build (ASan/UBSan) under Xvfb against its own demo site:
#   scripts/run-soak.sh [build folder]
# SOAK_MINUTES (default 5) long, the page (ui/e2e/soak.js) loops through page actions, commands,
# events from the back end's threads and their toasts, while this script freezes the demo site
# (SIGSTOP, then SIGCONT) and ends it (SIGKILL; the launcher starts it again). The window closes
# at the end with the site frozen and calls in flight. Fails when the launcher's process dies, a
# sanitizer reports, the page stops answering, the process does not end after the close or
# leaves the demo site behind. Logs are kept in BUILD/soak/ (SOAK_LOGS: elsewhere).
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/lib/launcher.sh
build=${1:-build/asan}
minutes=${SOAK_MINUTES:-5}
seconds=$(awk -v m="$minutes" 'BEGIN { printf "%d", m * 60 }')
# Rounds of the page come every few seconds; under the sanitizers the first one takes longest.
start_limit=${SOAK_START_LIMIT:-240}
stall_limit=${SOAK_STALL_LIMIT:-120}
close_limit=${SOAK_CLOSE_LIMIT:-60}
max_kills=${SOAK_SITE_KILLS:-3}
program=$build/bin/morvathen
if [ ! -x "$program" ]; then
    echo "soak: no $program (make test-build)" >&2
    exit 2
fi
if [ "$seconds" -lt 30 ]; then
    echo "soak: SOAK_MINUTES must be at least 0.5" >&2
    exit 2
fi

logs=${SOAK_LOGS:-$build/soak}
rm -rf "$logs"
mkdir -p "$logs"
work=$(mktemp -d)
site_frozen=
cleanup() {
    [ -n "$site_frozen" ] && kill -CONT "$site_frozen" 2>/dev/null
    stop_group "${launcher_pid:-}"
    stop_group "${xvfb_pid:-}"
    cp "$work"/*.log "$logs"/ 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

display=:$((90 + RANDOM % 400))
setsid Xvfb "$display" -screen 0 1280x800x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!

# The demo's folders, with the demo game already chosen: the page opens on its main layout.
home=$work/home
data=$home/config/example.morvathen.demo.launcher
mkdir -p "$data"
chmod 700 "$home"
printf '{"gameDir":"%s","language":"fr","duskglass":true}\n' \
    "$data/wine-prefix/drive_c/Morvathen Demo" >"$data/prefs.json"

script=$(sed "s/__SECONDS__/$seconds/" ui/e2e/soak.js)
out=$work/launcher.log
err=$work/launcher-errors.log
DISPLAY=$display MORVATHEN_TEST_SCRIPT=$script LANGUAGE=en LANG=C.UTF-8 \
    start_launcher "$out" "$err" "$home" "" "" "$program"

# The processes of the launcher's session: the window's and the demo site's.
session_pid() {
    ps -s "$launcher_pid" -o pid=,args= 2>/dev/null | awk -v pattern="$1" '$2 ~ pattern { print $1; exit }'
}
window_pid() { session_pid '/bin/morvathen$'; }
site_pid() { session_pid 'morvathen-demo-site$'; }

started=$(date +%s)
now() { date +%s; }
result=
fail() {
    result="FAIL: $*"
}
beats=0
last_beat=$started
frozen=0
killed=0
restarted=0
killed_site=
next_failure=$((started + 45))
thaw_at=0
window=
final_freeze=
closing=

while [ -z "$result" ]; do
    sleep 1
    t=$(now)
    if grep -qE 'ERROR: AddressSanitizer|runtime error:|SUMMARY: [A-Za-z]*Sanitizer|pas panic' "$err" 2>/dev/null; then
        fail "a sanitizer reported (see $logs/launcher-errors.log)"
        break
    fi
    if grep -q '"stuck":' "$out" 2>/dev/null; then
        fail "the page says: $(grep -m1 -o '"stuck":"[^"]*"' "$out")"
        break
    fi
    [ -z "$window" ] && window=$(window_pid)
    if grep -q '"done":' "$out" 2>/dev/null; then
        closing=${closing:-$t}
        if ! kill -0 "$launcher_pid" 2>/dev/null; then
            break
        fi
        if [ $((t - closing)) -gt "$close_limit" ]; then
            fail "the process did not end within ${close_limit} s of the close"
        fi
        continue
    fi
    if ! kill -0 "$launcher_pid" 2>/dev/null || { [ -n "$window" ] && ! kill -0 "$window" 2>/dev/null; }; then
        fail "the launcher's process died"
        break
    fi

    count=$(grep -c '"soak":' "$out" 2>/dev/null || true)
    if [ "${count:-0}" -gt "$beats" ]; then
        beats=$count
        last_beat=$t
    fi
    limit=$stall_limit
    [ "$beats" -eq 0 ] && limit=$start_limit
    if [ $((t - last_beat)) -gt "$limit" ]; then
        fail "the page stopped answering (no round for $((t - last_beat)) s)"
        break
    fi

    # The site's failures: frozen for a while, or ended (the launcher starts it again).
    if [ -n "$killed_site" ]; then
        site=$(site_pid)
        if [ -n "$site" ] && [ "$site" != "$killed_site" ]; then
            restarted=$((restarted + 1))
            killed_site=
        elif [ $((t - killed_at)) -gt 90 ]; then
            fail "the demo site was not started again within 90 s of its end"
            break
        fi
    fi
    if [ -n "$site_frozen" ] && [ "$thaw_at" -gt 0 ] && [ "$t" -ge "$thaw_at" ]; then
        kill -CONT "$site_frozen" 2>/dev/null || true
        site_frozen=
        thaw_at=0
    fi
    # The close comes with the site frozen.
    if [ -z "$final_freeze" ] && [ $((t - started)) -ge $((seconds - 15)) ] && [ "$beats" -gt 0 ]; then
        final_freeze=1
        [ -n "$site_frozen" ] && kill -CONT "$site_frozen" 2>/dev/null
        site_frozen=$(site_pid)
        thaw_at=0
        [ -n "$site_frozen" ] && kill -STOP "$site_frozen" && frozen=$((frozen + 1))
        continue
    fi
    if [ -z "$final_freeze" ] && [ -z "$site_frozen" ] && [ -z "$killed_site" ] && [ "$beats" -gt 0 ] &&
        [ "$t" -ge "$next_failure" ]; then
        site=$(site_pid)
        if [ -n "$site" ]; then
            if [ "$killed" -lt "$max_kills" ] && [ $((RANDOM % 3)) -eq 0 ]; then
                kill -KILL "$site" 2>/dev/null || true
                killed=$((killed + 1))
                killed_site=$site
                killed_at=$t
            else
                kill -STOP "$site" 2>/dev/null || true
                site_frozen=$site
                thaw_at=$((t + 8 + RANDOM % 15))
                frozen=$((frozen + 1))
            fi
        fi
        next_failure=$((t + 20 + RANDOM % 20))
    fi
done

# After the close: the launcher's own end, and no demo site left behind.
if [ -z "$result" ]; then
    status=0
    wait "$launcher_pid" || status=$?
    launcher_pid=
    if [ "$status" -ne 0 ]; then
        fail "the launcher ended with status $status after the close"
    elif [ -n "$site_frozen" ] && kill -0 "$site_frozen" 2>/dev/null; then
        fail "the frozen demo site outlived the launcher"
    elif grep -qE 'ERROR: AddressSanitizer|runtime error:|SUMMARY: [A-Za-z]*Sanitizer|pas panic' "$err" 2>/dev/null; then
        fail "a sanitizer reported (see $logs/launcher-errors.log)"
    else
        result=PASS
    fi
    site_frozen=
fi

counts=$(grep -o '"\(done\|soak\)":{[^}]*}' "$out" 2>/dev/null | tail -n 1 || true)
number() { sed -n "s/.*\"$1\":\([0-9]*\).*/\1/p" <<<"$counts"; }
elapsed=$(($(now) - started))
echo "soak: ${result}"
echo "soak: $((elapsed / 60))m$((elapsed % 60))s of ${minutes} min, $(number iteration) rounds," \
    "$(number commands) commands ($(number answered) answered), $(number emitted) events emitted," \
    "$(number events) reached the page, $(number clicks) clicks"
echo "soak: the demo site frozen $frozen times, ended $killed times (started again $restarted times)"
echo "soak: logs in $logs"
[ "$result" = PASS ]
