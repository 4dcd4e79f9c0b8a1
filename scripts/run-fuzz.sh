#!/usr/bin/env bash
# Builds the fuzz targets (fuzz/, clang) and runs them on their seed corpora.
#   scripts/run-fuzz.sh [BUILD] [SECONDS]
# SECONDS per target and round (default 3, one round). SECONDS=0 runs round after round of
# ten minutes per target until stopped. New inputs go to BUILD/corpus, findings to
# BUILD/findings; a finding fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/fuzz}
seconds=${2:-3}
cxx=${FUZZ_CXX:-clang++-19}

cmake -S fuzz -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=None -DCMAKE_CXX_COMPILER="$cxx" >/dev/null
cmake --build "$build" -j "$(nproc)" >/dev/null
read -r -a targets < <(tr ";" " " < "$build/targets.txt") || true

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1}
mkdir -p "$build/findings"

run_one() {
    local target=$1 time=$2
    mkdir -p "$build/corpus/$target"
    # The first folder takes new inputs; the committed seeds are only read.
    "$build/fuzz_$target" -max_total_time="$time" -timeout=60 -rss_limit_mb=2048 \
        -artifact_prefix="$build/findings/$target-" -print_final_stats=1 \
        "$build/corpus/$target" "fuzz/corpus/$target" >"$build/$target.log" 2>&1
}

if [ "$seconds" = 0 ]; then
    while true; do
        for target in "${targets[@]}"; do
            echo "fuzz: $target for 600 s"
            run_one "$target" 600 || { tail -n 40 "$build/$target.log"; exit 1; }
        done
    done
fi

# Two at a time: the targets are single-threaded.
failed=0
pids=()
for target in "${targets[@]}"; do
    run_one "$target" "$seconds" &
    pids+=("$!:$target")
    if ((${#pids[@]} >= 2)); then
        for entry in "${pids[@]}"; do
            wait "${entry%%:*}" || { echo "fuzz: ${entry#*:} found a fault"; tail -n 40 "$build/${entry#*:}.log"; failed=1; }
        done
        pids=()
    fi
done
for entry in "${pids[@]}"; do
    wait "${entry%%:*}" || { echo "fuzz: ${entry#*:} found a fault"; tail -n 40 "$build/${entry#*:}.log"; failed=1; }
done
((failed == 0)) && echo "fuzz: ${#targets[@]} targets ran ${seconds} s each, nothing found"
exit "$failed"
