#!/usr/bin/env bash
# Where the launcher's start goes: one cold start (fills the font and shader caches), then
# RUNS traced starts under Xvfb, each step with its milliseconds since the process started.
# Needs a test build without sanitizers (see window_compare.sh).
# Usage: start_trace.sh BUILD_DIR [RUNS]
set -euo pipefail
launcher="$(realpath "${1:?usage: start_trace.sh BUILD_DIR [RUNS]}")/bin/morvathen"
runs=${2:-3}
here=$(dirname "$(realpath "$0")")
work=$(mktemp -d)
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 2>/dev/null &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; rm -rf "$work"' EXIT
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
display=":$(head -n1 "$work/display")"
mkdir -p "$work/home/runtime" && chmod 700 "$work/home/runtime"

for run in $(seq 0 "$runs"); do
    out="$work/out-$run"
    : >"$out"
    env -i PATH="$PATH" HOME="$work/home" XDG_RUNTIME_DIR="$work/home/runtime" DISPLAY="$display" \
        MORVATHEN_SITE=https://127.0.0.1:9 MORVATHEN_TEST_START_SCRIPT="$(cat "$here/start_trace.js")" \
        "$launcher" >"$out" 2>/dev/null &
    pid=$!
    for _ in $(seq 3000); do
        [[ $(<"$out") == *'title bar painted'* ]] && break
        sleep 0.01
    done
    sleep 0.5
    kill -- "$pid"
    wait "$pid" 2>/dev/null || true
    [ "$run" -eq 0 ] && continue
    echo "start $run:"
    sed -n 's/.*"trace":"\([^"]*\)".*"ms":\([0-9]*\).*/\2 \1/p' "$out" | sort -n -s -k1,1 |
        awk '{ ms = $1; $1 = ""; printf "  %6d ms %s\n", ms, $0 }'
done
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) processors"
