#!/usr/bin/env bash
# The real window under Xvfb with an accessibility bus: the first run is gone through by the
# page's test hook, then window_accessibility.py reads the window as a screen reader does.
#   tests/shell/window-accessibility.sh BUILD_FOLDER
set -euo pipefail
cd "$(dirname "$0")/../.."
. scripts/lib/launcher.sh
build=$(realpath "${1:-build/asan}")

work=$(mktemp -d)
cleanup() {
    stop_group "${session_pid:-}"
    stop_group "${site_pid:-}"
    stop_group "${xvfb_pid:-}"
    rm -rf "$work"
}
trap cleanup EXIT

display=:$((500 + RANDOM % 400))
setsid Xvfb "$display" -screen 0 1200x760x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
start_local_site "$work/site.out" || { echo "window accessibility: no local site" >&2; exit 1; }

home="$work/home"
mkdir -p "$home"
chmod 700 "$home"
make_client "$home"
# The first run with its proposed choices, without the enhanced graphics (the site has none).
script='(async () => {
  const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
  while (!document.querySelector(".rail")) {
    const modSwitch = document.querySelector(".onboarding [role=switch][aria-checked=true]");
    if (modSwitch) modSwitch.click();
    const next = document.querySelector(".onboarding-buttons .btn-play");
    if (next && !next.disabled && !document.querySelector(".onboarding .spinner")) next.click();
    await sleep(700);
  }
})();'

export DISPLAY=$display MORVATHEN_TEST_SCRIPT=$script MORVATHEN_SITE=$site MORVATHEN_CA_FILE=$ca \
    ASAN_OPTIONS=detect_leaks=0 LANGUAGE=en LANG=C.UTF-8 NO_AT_BRIDGE=0
# The launcher and the reader share one session bus, where the accessibility bus is found.
setsid tests/support/with-keyring.sh sh -c '
    env HOME="$1" XDG_CONFIG_HOME="$1/config" XDG_STATE_HOME="$1/state" XDG_RUNTIME_DIR="$1" \
        "$2" >"$3/launcher.out" 2>&1 &
    /usr/bin/python3 tests/shell/window_accessibility.py $!
    status=$?
    kill $! 2>/dev/null
    exit $status' sh "$home" "$build/bin/morvathen" "$work" \
    > >(tee "$work/reader.out") 2>&1 &
session_pid=$!
status=0
wait "$session_pid" || status=$?
session_pid=
[ "$status" -eq 0 ] || { echo "--- the launcher's output:" >&2; tail -n 30 "$work/launcher.out" >&2 || true; }
exit "$status"
