#!/usr/bin/env bash
# The window's figures: time from process start to the first paint of the page's frame, idle
# memory (RSS and PSS) of the launcher and its WebKit processes, size of the stripped executable.
# Needs a test build (its hook reports the paint) without sanitizers:
#   cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMORVATHEN_TEST_BUILD=ON
#   cmake --build build/bench --target morvathen && bench/shell_window.sh build/bench/bin/morvathen
set -euo pipefail
launcher=$(realpath "${1:?usage: shell_window.sh <morvathen binary> [runs]}")
runs=${2:-5}
idle_seconds=${IDLE_SECONDS:-10}

work=$(mktemp -d)
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 2>/dev/null &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; rm -rf "$work"' EXIT
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
display=":$(head -n1 "$work/display")"

# Reported once the title bar exists and two frames have been drawn after it.
script='(async () => {
  while (!document.querySelector(".titlebar")) await new Promise((r) => setTimeout(r, 5));
  await new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r)));
  window.webkit.messageHandlers.test.postMessage({ painted: true });
})();'

descendants() {
    local pid=$1
    echo "$pid"
    for child in $(ps -o pid= --ppid "$pid"); do descendants "$child"; done
}

memory_kb() {  # RSS and PSS summed over the launcher and every process below it
    local rss=0 pss=0
    for pid in $(descendants "$1"); do
        [ -r "/proc/$pid/smaps_rollup" ] || continue
        local one_rss one_pss
        one_rss=$(awk '/^Rss:/ {print $2}' "/proc/$pid/smaps_rollup")
        one_pss=$(awk '/^Pss:/ {print $2}' "/proc/$pid/smaps_rollup")
        echo "  $(cat "/proc/$pid/comm"): RSS $((one_rss / 1024)) MiB, PSS $((one_pss / 1024)) MiB" >&2
        rss=$((rss + one_rss))
        pss=$((pss + one_pss))
    done
    echo "$rss $pss"
}

for run in $(seq "$runs"); do
    # One home for every run: the first start fills the font and shader caches (a cold start),
    # the others show an ordinary start.
    home="$work/home"
    mkdir -p "$home/runtime" && chmod 700 "$home/runtime"
    start=$(date +%s%N)
    env -i PATH="$PATH" HOME="$home" ${WEBKIT_DISABLE_DMABUF_RENDERER:+WEBKIT_DISABLE_DMABUF_RENDERER=$WEBKIT_DISABLE_DMABUF_RENDERER} XDG_RUNTIME_DIR="$home/runtime" DISPLAY="$display" \
        MORVATHEN_SITE=https://127.0.0.1:9 MORVATHEN_TEST_SCRIPT="$script" \
        "$launcher" >"$work/out-$run" 2>/dev/null &
    pid=$!
    # Polled with shell builtins only: a process per poll would slow the launcher it measures.
    until [[ -e "$work/out-$run" && $(<"$work/out-$run") == *'"painted"'* ]]; do sleep 0.01; done
    painted=$(( ($(date +%s%N) - start) / 1000000 ))
    if [ "$run" -eq "$runs" ]; then
        sleep "$idle_seconds"
        read -r rss pss < <(memory_kb "$pid")
        processes=$(descendants "$pid" | wc -l)
    fi
    kill -- "$pid"
    wait "$pid" 2>/dev/null || true
    loaded=$(sed -n 's/.*"loaded".*"ms":\([0-9]*\).*/\1/p' "$work/out-$run")
    echo "run $run: first paint of the frame ${painted} ms after start (page loaded at ${loaded} ms)"
done
echo "idle after ${idle_seconds} s: ${processes} processes, RSS $((rss / 1024)) MiB, PSS $((pss / 1024)) MiB"
stripped="$work/morvathen.stripped"
strip -o "$stripped" "$launcher"
echo "stripped executable: $(( $(stat -c %s "$stripped") / 1024 )) KiB"
