#!/usr/bin/env bash
# Benchmarks the launcher's file hashing against `openssl dgst -sha256` on a 1 GiB file, the
# status snapshot on a game folder holding four 512 MiB archives (2 GiB) with no digest cache and
# warm, the download engine against curl, and (with a test build, see bench/window_compare.sh)
# the window against a bare web view. Argument: the build folder.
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
cp "$game/Data/patch-Y.MPQ" "$game/Data/patch-W.MPQ"
cp "$game/Data/patch-Z.MPQ" "$game/Data/patch-X.MPQ"
# The digest cache keeps no digest of a file changed in the last few seconds.
sleep 4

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
echo "== status, game folder with four 512 MiB archives (2 GiB), page cache warm =="
read -r cold_s warm_s pending < <("$status_bench" "$game" "$work/data" patch-W.MPQ patch-X.MPQ \
    patch-Y.MPQ patch-Z.MPQ --runs "$(( runs < 5 ? 5 : runs ))")
openssl_all_s=$(best_of openssl dgst -sha256 "$game"/Data/patch-?.MPQ)
printf 'cold (no digest cache): %s s (%s); openssl over the four archives: %s s; ratio openssl/cold: %s\n' \
    "$cold_s" "$pending" "$openssl_all_s" "$(ratio "$openssl_all_s" "$cold_s")"
printf 'warm (nothing changed, median): %s ms (goal <= 20 ms)\n' \
    "$(awk -v s="$warm_s" 'BEGIN { printf "%.2f", s * 1000 }')"

echo
echo "== download of the 1 GiB file from a loopback HTTPS server, hashing included =="
download_bench="$build/bin/morvathen-bench-download"
[ -x "$download_bench" ] || { echo "missing $download_bench: build $build first" >&2; exit 1; }
openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1 \
    -addext subjectAltName=IP:127.0.0.1 -keyout "$work/key.pem" -out "$work/cert.pem" 2>/dev/null
port=$(( 20000 + RANDOM % 20000 ))
(cd "$work" && exec openssl s_server -quiet -accept "127.0.0.1:$port" -cert cert.pem -key key.pem -WWW) \
    >/dev/null 2>&1 &
server=$!
trap 'kill $server 2>/dev/null; rm -rf "$work"' EXIT
sleep 1
url="https://127.0.0.1:$port/$(basename "$big")"
size=$(stat -c %s "$big")

# curl's time and peak memory, measured the same way as ours (peak resident set of the process).
curl_run() {
    python3 - "$work/curl.out" "$url" "$work/cert.pem" <<'PY'
import resource, subprocess, sys, time
start = time.monotonic()
subprocess.run(["curl", "-sS", "--cacert", sys.argv[3], "-o", sys.argv[1], sys.argv[2]], check=True)
took = time.monotonic() - start
print(f"{took:.6f} {resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss}")
PY
}
best_curl="" best_ours="" curl_kib="" ours_kib=""
for _ in $(seq "$runs"); do
    # Each run starts with no written-back work pending, so neither pays for the other's writes.
    sync
    read -r seconds kib < <(curl_run)
    if [ -z "$best_curl" ] || awk -v a="$seconds" -v b="$best_curl" 'BEGIN { exit !(a < b) }'; then
        best_curl=$seconds curl_kib=$kib
    fi
    rm -f "$work/curl.out"
    mkdir -p "$work/dl"
    sync
    read -r seconds kib < <("$download_bench" "$url" "$work/cert.pem" "$size" "$expected" "$work/dl/archive.bin")
    if [ -z "$best_ours" ] || awk -v a="$seconds" -v b="$best_ours" 'BEGIN { exit !(a < b) }'; then
        best_ours=$seconds ours_kib=$kib
    fi
    rm -rf "$work/dl"
done
printf '%-28s %10s %10s %14s\n' "" "seconds" "MiB/s" "peak RSS KiB"
printf '%-28s %10s %10s %14s\n' "curl -o file" "$best_curl" "$(mib_s "$best_curl" 1024)" "$curl_kib"
printf '%-28s %10s %10s %14s\n' "launcher download engine" "$best_ours" "$(mib_s "$best_ours" 1024)" "$ours_kib"
printf 'throughput ratio launcher/curl: %s\n' "$(ratio "$best_curl" "$best_ours")"
