#!/usr/bin/env bash
# Downloads from a far site over an emulated link (tests/support/link/emulated_link.py): the
# launcher's engine beside `aria2c -x16 -s16` and `curl`, each on the same link in one run,
# reported as ratios. Needs root (network namespaces, TUN).
#   bench/far_link.sh <build folder>
set -euo pipefail
build=${1:?usage: far_link.sh <build folder>}
here=$(cd "$(dirname "$0")" && pwd)
ours="$build/bin/morvathen-bench-download"
[ -x "$ours" ] || { echo "missing $ours: build $build first" >&2; exit 1; }
command -v aria2c >/dev/null || { echo "aria2c missing: run scripts/bootstrap.sh" >&2; exit 1; }
work=$(mktemp -d)
link_pid=""
site_pid=""
finish() {
    [ -n "$site_pid" ] && kill "$site_pid" 2>/dev/null
    [ -n "$link_pid" ] && kill "$link_pid" 2>/dev/null
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap finish EXIT

openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=10.200.0.2 \
    -addext subjectAltName=IP:10.200.0.2 -keyout "$work/key.pem" -out "$work/cert.pem" 2>/dev/null
mkdir -p "$work/files"

# Starts a link of the given shape and the site behind it; sets client_ns.
up() {
    local delay=$1 loss=$2 rate=$3
    mkfifo "$work/link.in"
    python3 "$here/../tests/support/link/emulated_link.py" --delay-ms "$delay" --loss "$loss" \
        --rate-mbit "$rate" <"$work/link.in" >"$work/link.out" 2>"$work/link.err" &
    link_pid=$!
    exec 7>"$work/link.in"
    for _ in $(seq 100); do [ -s "$work/link.out" ] && break; sleep 0.1; done
    read -r _ pid cfd sfd _ server <"$work/link.out"
    client_ns=/proc/$pid/fd/$cfd
    : >"$work/site.log"
    nsenter --net="/proc/$pid/fd/$sfd" python3 "$here/far_site.py" "$server" 8443 "$work/files" \
        "$work/cert.pem" "$work/key.pem" >"$work/site.log" 2>&1 &
    site_pid=$!
    for _ in $(seq 100); do grep -q ready "$work/site.log" 2>/dev/null && break; sleep 0.1; done
}
down() {
    kill "$site_pid" 2>/dev/null || true
    exec 7>&-
    wait "$link_pid" 2>/dev/null || true
    rm -f "$work/link.in" "$work/link.out"
    site_pid=""
    link_pid=""
}

# Seconds a command takes inside the client's namespace.
timed() {
    local start end
    start=$(date +%s.%N)
    nsenter --net="$client_ns" "$@" >/dev/null 2>>"$work/errors"
    end=$(date +%s.%N)
    awk -v a="$start" -v b="$end" 'BEGIN { printf "%.2f", b - a }'
}
connections() { grep -c '^connection' "$work/site.log" || true; }
mbit() { awk -v s="$1" -v b="$2" 'BEGIN { printf "%.2f", b * 8 / s / 1e6 }'; }

# One case: the file's size in MiB, the link, and an optional limit in bytes a second.
run_case() {
    local name=$1 mib=$2 delay=$3 loss=$4 rate=$5 limit=${6:-0}
    local file="$work/files/archive.bin" url="https://10.200.0.2:8443/archive.bin"
    head -c "$((mib * 1024 * 1024))" /dev/urandom >"$file"
    local size sha
    size=$(stat -c %s "$file")
    sha=$(sha256sum "$file" | cut -d' ' -f1)
    up "$delay" "$loss" "$rate"
    local aria_limit=() curl_limit=()
    if [ "$limit" != 0 ]; then
        aria_limit=(--max-overall-download-limit="$limit")
        curl_limit=(--limit-rate "$limit")
    fi
    local before t_ours t_aria t_curl c_ours c_aria
    before=$(connections)
    t_ours=$(timed "$ours" "$url" "$work/cert.pem" "$size" "$sha" "$work/ours/archive.bin" "$limit")
    c_ours=$(( $(connections) - before ))
    rm -rf "$work/ours"
    before=$(connections)
    t_aria=$(timed aria2c -q -x16 -s16 -k1M --ca-certificate="$work/cert.pem" "${aria_limit[@]}" \
        --allow-overwrite=true -d "$work/aria" -o archive.bin "$url")
    c_aria=$(( $(connections) - before ))
    rm -rf "$work/aria"
    t_curl=$(timed curl -sS --cacert "$work/cert.pem" "${curl_limit[@]}" -o "$work/curl.bin" "$url")
    rm -f "$work/curl.bin"
    down
    printf '%-34s %8s %8s %8s   %5s %5s   %6s %6s %6s' "$name" \
        "$(mbit "$t_ours" "$size")" "$(mbit "$t_aria" "$size")" "$(mbit "$t_curl" "$size")" \
        "$c_ours" "$c_aria" \
        "$(awk -v a="$t_aria" -v o="$t_ours" 'BEGIN { printf "%.2f", a / o }')" \
        "$(awk -v a="$t_curl" -v o="$t_ours" 'BEGIN { printf "%.2f", a / o }')" \
        "$(awk -v l="$limit" -v r="$rate" -v s="$t_ours" -v b="$size" \
            'BEGIN { line = (l != 0 ? l * 8 : r * 1e6); printf "%.2f", b * 8 / s / line }')"
    echo
}

printf '%-34s %8s %8s %8s   %5s %5s   %6s %6s %6s\n' "Mbit/s (connections)" ours aria2c curl \
    c.ours c.aria ours/a ours/c of-line
scale=${FAR_LINK_MIB_SCALE:-1}
run_case "200 ms, 1 % loss, 40 Mbit/s" $((24 / scale)) 100 0.01 40
run_case "100 ms, no loss, 40 Mbit/s" $((32 / scale)) 50 0 40
run_case "200 ms, no loss, limit 1 MB/s" $((8 / scale)) 100 0 40 1000000
if [ -s "$work/errors" ]; then
    echo "errors:"
    cat "$work/errors"
fi
