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

# A command's time and peak memory (largest resident set among the processes it ran), measured
# the same way for every contender. With --then-hash, `sha256sum` of the output follows in the
# timed span, as a player checking a download by hand would run it.
timed() {
    python3 - "$@" <<'PY'
import resource, subprocess, sys, time
args = sys.argv[1:]
hash_after = args[0] == "--then-hash"
if hash_after:
    args = args[1:]
start = time.monotonic()
subprocess.run(args, check=True, stdout=subprocess.DEVNULL if not hash_after else None)
if hash_after:
    subprocess.run(["sha256sum", args[args.index("-o") + 1]], check=True, stdout=subprocess.DEVNULL)
took = time.monotonic() - start
print(f"{took:.6f} {resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss}")
PY
}
median_of() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
: >"$work/curl.times"; : >"$work/curl-hash.times"; : >"$work/ours.times"
curl_cmd=(curl -sS --cacert "$work/cert.pem" -o "$work/curl.out" "$url")
for round in $(seq "$runs"); do
    # In turn, each after a sync, so that none pays for another's written-back pages; the order
    # turns every round.
    for contender in curl curl-hash ours; do
        sync
        case $contender in
            curl) timed "${curl_cmd[@]}" >>"$work/curl.times" ;;
            curl-hash) timed --then-hash "${curl_cmd[@]}" >>"$work/curl-hash.times" ;;
            ours)
                mkdir -p "$work/dl"
                "$download_bench" "$url" "$work/cert.pem" "$size" "$expected" "$work/dl/archive.bin" \
                    >>"$work/ours.times"
                ;;
        esac
        rm -rf "$work/curl.out" "$work/dl"
    done
done
curl_s=$(cut -d' ' -f1 "$work/curl.times" | median_of)
curl_hash_s=$(cut -d' ' -f1 "$work/curl-hash.times" | median_of)
ours_s=$(cut -d' ' -f1 "$work/ours.times" | median_of)
peak() { cut -d' ' -f2 "$1" | sort -n | tail -n1; }
printf '%-32s %10s %10s %14s\n' "(median of $runs)" "seconds" "MiB/s" "peak RSS KiB"
printf '%-32s %10s %10s %14s\n' "curl -o file" "$curl_s" "$(mib_s "$curl_s" 1024)" "$(peak "$work/curl.times")"
printf '%-32s %10s %10s %14s\n' "curl -o file, then sha256sum" "$curl_hash_s" "$(mib_s "$curl_hash_s" 1024)" \
    "$(peak "$work/curl-hash.times")"
printf '%-32s %10s %10s %14s\n' "launcher download engine" "$ours_s" "$(mib_s "$ours_s" 1024)" "$(peak "$work/ours.times")"
printf 'throughput launcher / (curl + sha256sum): %s (goal >= 1.1); launcher / curl alone: %s\n' \
    "$(ratio "$curl_hash_s" "$ours_s")" "$(ratio "$curl_s" "$ours_s")"

if grep -q '^MORVATHEN_TEST_BUILD:BOOL=ON' "$build/CMakeCache.txt" 2>/dev/null &&
    ! grep -q '^MORVATHEN_SANITIZE:BOOL=ON' "$build/CMakeCache.txt"; then
    echo
    echo "== the window against a bare web view =="
    bench/window_compare.sh "$build" "${WINDOW_RUNS:-5}"
else
    echo
    echo "(window figures: a test build without sanitizers is needed, see bench/window_compare.sh)"
fi
echo "load average at the end: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) processors"
