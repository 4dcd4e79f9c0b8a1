#!/usr/bin/env bash
# The launcher's window against the bare reference window (bare_window.cpp), started in turn
# under one Xvfb: time from process start to the first paint of the title bar, and PSS of the
# process tree once idle. Each program's first start fills its font and shader caches and is
# not counted; the figures are medians of the starts after it. Then where the launcher's memory
# is (each process of its last start) and the size of its stripped executable.
# Needs a test build (its hook reports the paint) without sanitizers:
#   cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMORVATHEN_TEST_BUILD=ON
#   ninja -C build/bench morvathen morvathen-bench-bare-window
# Usage: window_compare.sh BUILD_DIR [RUNS]    (IDLE_SECONDS, default 10)
set -euo pipefail
build=$(realpath "${1:?usage: window_compare.sh BUILD_DIR [RUNS]}")
runs=${2:-5}
idle_seconds=${IDLE_SECONDS:-10}
launcher="$build/bin/morvathen"
bare="$build/bin/morvathen-bench-bare-window"
for program in "$launcher" "$bare"; do
    [ -x "$program" ] || { echo "missing $program: build it first (see the top of $0)" >&2; exit 1; }
done

work=$(mktemp -d)
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 2>/dev/null &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; rm -rf "$work"' EXIT
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
display=":$(head -n1 "$work/display")"

# The launcher reports once its title bar exists and two frames have been drawn after it.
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

# PSS summed over the process and every process below it; each process's RSS and PSS go to the
# file named by the second argument.
pss_kb() {
    local pss=0 one_pss one_rss
    : >"$2"
    for pid in $(descendants "$1"); do
        [ -r "/proc/$pid/smaps_rollup" ] || continue
        one_pss=$(awk '/^Pss:/ {print $2}' "/proc/$pid/smaps_rollup")
        one_rss=$(awk '/^Rss:/ {print $2}' "/proc/$pid/smaps_rollup")
        printf '  %-24s RSS %4d MiB, PSS %4d MiB\n' "$(cat "/proc/$pid/comm")" \
            $((one_rss / 1024)) $((one_pss / 1024)) >>"$2"
        pss=$((pss + one_pss))
    done
    echo "$pss"
}

# One start: prints "<ms to first paint> <idle PSS in KiB>".
measure() {
    local name=$1 program=$2 out="$work/out-$1"
    local home="$work/home-$name"
    mkdir -p "$home/runtime" && chmod 700 "$home/runtime"
    : >"$out"
    local start pid painted
    start=$(date +%s%N)
    env -i PATH="$PATH" HOME="$home" XDG_RUNTIME_DIR="$home/runtime" DISPLAY="$display" \
        ${WEBKIT_DISABLE_DMABUF_RENDERER:+WEBKIT_DISABLE_DMABUF_RENDERER=$WEBKIT_DISABLE_DMABUF_RENDERER} \
        MORVATHEN_SITE=https://127.0.0.1:9 MORVATHEN_TEST_SCRIPT="$script" \
        "$program" >"$out" 2>/dev/null &
    pid=$!
    # Polled with shell builtins only: a process per poll would slow the program it measures.
    local waited=0
    until [[ $(<"$out") == *'"painted"'* ]]; do
        sleep 0.01
        waited=$((waited + 1))
        if [ "$waited" -gt 6000 ]; then
            echo "$name did not paint within 60 s; it printed: $(<"$out")" >&2
            kill -- "$pid" 2>/dev/null
            exit 1
        fi
    done
    painted=$(( ($(date +%s%N) - start) / 1000000 ))
    sleep "$idle_seconds"
    local pss
    pss=$(pss_kb "$pid" "$work/processes-$name")
    kill -- "$pid"
    wait "$pid" 2>/dev/null || true
    echo "$painted $pss"
}

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

read -r lp lm < <(measure launcher "$launcher")
read -r bp bm < <(measure bare "$bare")
printf 'cold starts (not counted): launcher %d ms %d MiB PSS | bare %d ms %d MiB PSS\n' \
    "$lp" $((lm / 1024)) "$bp" $((bm / 1024))
: >"$work/launcher.txt"
: >"$work/bare.txt"
for run in $(seq "$runs"); do
    # Alternate which goes first, so that neither always follows the other's exit.
    if (( run % 2 )); then
        read -r lp lm < <(measure launcher "$launcher")
        read -r bp bm < <(measure bare "$bare")
    else
        read -r bp bm < <(measure bare "$bare")
        read -r lp lm < <(measure launcher "$launcher")
    fi
    echo "$lp $lm" >>"$work/launcher.txt"
    echo "$bp $bm" >>"$work/bare.txt"
    echo "$lp $bp" | awk '{ printf "%.3f\n", $1 / $2 }' >>"$work/paint-ratio.txt"
    echo "$lm $bm" | awk '{ printf "%.3f\n", $1 / $2 }' >>"$work/pss-ratio.txt"
    printf 'start %d: launcher %5d ms %4d MiB PSS | bare %5d ms %4d MiB PSS\n' \
        "$run" "$lp" $((lm / 1024)) "$bp" $((bm / 1024))
done
lp=$(cut -d' ' -f1 "$work/launcher.txt" | median)
bp=$(cut -d' ' -f1 "$work/bare.txt" | median)
lm=$(cut -d' ' -f2 "$work/launcher.txt" | median)
bm=$(cut -d' ' -f2 "$work/bare.txt" | median)
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) processors"
printf 'first paint (median of %d): launcher %s ms, bare %s ms; ratio %s (median of pairs %s, goal <= 1.25)\n' \
    "$runs" "$lp" "$bp" "$(awk -v a="$lp" -v b="$bp" 'BEGIN { printf "%.2f", a / b }')" \
    "$(median <"$work/paint-ratio.txt")"
printf 'idle PSS after %d s (median): launcher %d MiB, bare %d MiB; ratio %s (median of pairs %s, goal <= 1.3)\n' \
    "$idle_seconds" $((${lm%.*} / 1024)) $((${bm%.*} / 1024)) \
    "$(awk -v a="$lm" -v b="$bm" 'BEGIN { printf "%.2f", a / b }')" "$(median <"$work/pss-ratio.txt")"
echo "the launcher's processes after its last start:"
cat "$work/processes-launcher"
strip -o "$work/morvathen.stripped" "$launcher"
echo "stripped executable: $(($(stat -c %s "$work/morvathen.stripped") / 1024)) KiB"
