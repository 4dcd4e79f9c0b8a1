#!/usr/bin/env bash
# Benchmarks the launcher's file hashing against `openssl dgst -sha256` on a 1 GiB file, and the
# status snapshot on a game folder holding two 512 MiB archives. Argument: the build folder.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
runs=${BENCH_RUNS:-3}
hash_bench="$build/bin/morvathen-bench-hash"
status_bench="$build/bin/morvathen-bench-status"
for program in "$hash_bench" "$status_bench"; do
    [ -x "$program" ] || { echo "missing $program: build $build first" >&2; exit 1; }
done

work=$(mktemp -d "${TMPDIR:-/tmp}/morvathen-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT

echo "making files in $work"
big="$work/archive-1GiB.bin"
head -c 1073741824 /dev/urandom >"$big"
game="$work/game"
mkdir -p "$game/Data/enUS" "$work/data"
# The client's marker files; a Wow.exe without a version block passes the check.
printf 'MZ' >"$game/Wow.exe"
printf 'MPQ' >"$game/Data/lichking.MPQ"
printf 'MPQ' >"$game/Data/enUS/locale-enUS.MPQ"
split -b 536870912 -d -a 1 "$big" "$work/half-"
mv "$work/half-0" "$game/Data/patch-Y.MPQ"
mv "$work/half-1" "$game/Data/patch-Z.MPQ"

# Best of $runs, in seconds, with the page cache warm (every file was just written).
best_of() {
    local best="" start end took
    for _ in $(seq "$runs"); do
        start=$(date +%s%N)
        "$@" >/dev/null
        end=$(date +%s%N)
        took=$(( end - start ))
        if [ -z "$best" ] || [ "$took" -lt "$best" ]; then best=$took; fi
    done
    awk -v ns="$best" 'BEGIN { printf "%.6f", ns / 1e9 }'
}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", a / b }'; }
mib_s() { awk -v s="$1" -v mib="$2" 'BEGIN { printf "%.0f", mib / s }'; }

openssl_s=$(best_of openssl dgst -sha256 "$big")
expected=$(openssl dgst -sha256 -r "$big" | cut -d' ' -f1)

echo
echo "== SHA-256 of a 1 GiB file (best of $runs) =="
printf '%-28s %10s %10s %12s\n' "" "seconds" "MiB/s" "vs openssl"
printf '%-28s %10s %10s %12s\n' "openssl dgst -sha256" "$openssl_s" "$(mib_s "$openssl_s" 1024)" "1.000"
for block in 0 8192 65536; do
    read -r seconds digest < <("$hash_bench" "$big" "$block" "$runs")
    [ "$digest" = "$expected" ] || { echo "digest mismatch with block $block" >&2; exit 1; }
    label="launcher, ${block}-byte blocks"
    [ "$block" = 0 ] && label="launcher (sha256_file_hex)"
    # Throughput ratio: openssl's time over ours (1.0 means as fast as openssl).
    printf '%-28s %10s %10s %12s\n' "$label" "$seconds" "$(mib_s "$seconds" 1024)" "$(ratio "$openssl_s" "$seconds")"
done

echo
echo "== status snapshot, game folder with two 512 MiB archives (best of $runs) =="
read -r status_s pending < <("$status_bench" "$game" "$work/data" patch-Y.MPQ patch-Z.MPQ --runs "$runs")
openssl_two_s=$(best_of openssl dgst -sha256 "$game/Data/patch-Y.MPQ" "$game/Data/patch-Z.MPQ")
printf 'status build: %s s (%s); openssl over both archives: %s s; ratio openssl/status: %s\n' \
    "$status_s" "$pending" "$openssl_two_s" "$(ratio "$openssl_two_s" "$status_s")"
