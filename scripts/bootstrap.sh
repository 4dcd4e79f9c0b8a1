#!/usr/bin/env bash
# Installs what the build, the tests and the launcher need. Idempotent: when everything is
# present it only checks and returns within a second or two.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(
    build-essential cmake ninja-build ccache pkg-config clang-format clang-19 libclang-rt-19-dev
    nlohmann-json3-dev libcurl4-openssl-dev libssl-dev openssl libzip-dev libasio-dev
    libwebkit2gtk-4.1-dev libgtk-3-dev libsecret-1-dev libxtst-dev libx11-dev
    libsodium-dev libbrotli-dev brotli minisign
    libgtest-dev libgmock-dev googletest libcpp-httplib-dev
    xvfb xauth x11-utils gnome-keyring dbus libglib2.0-bin
    chromium imagemagick zip unzip
    # The page's own fonts cover Latin alone: Cyrillic, Chinese and Korean come from the system's.
    fonts-dejavu-core fonts-noto-cjk
    # The window's accessibility tree as screen readers see it, for its check under Xvfb.
    at-spi2-core gir1.2-atspi-2.0 python3-gi
    # Windows programs: mingw-w64 (posix threads for the Windows build) and the 64-bit Wine alone;
    # with wine32 the build machines' wine fails at once with "Exec format error", for they cannot
    # run 32-bit programs.
    g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64 wine wine64
    # The Windows build's libraries, cross-built from Debian's source packages
    # (scripts/windows-deps.sh); zlib comes built.
    libz-mingw-w64-dev autoconf automake libtool
    # The Debian package and its checks.
    desktop-file-utils appstream lintian librsvg2-bin dpkg-dev
    # The benchmarks: downloads against curl, timings and peak memory, the process tree's memory.
    curl python3 procps
    # The crash-state check records each scenario's file-system calls; a host that stops
    # answering in a test shows where its threads wait.
    strace gdb
    # The system's certificates, which the launcher trusts.
    ca-certificates
)
# The page's tools: any node 18+ with npm serves; Debian's when none is installed.
command -v node >/dev/null && command -v npm >/dev/null || packages+=(nodejs npm)

# The source packages the Windows build's libraries come from: a deb-src twin of each of the
# system's Debian sources (the same release), written once.
sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
src_list=/etc/apt/sources.list.d/morvathen-deb-src
added_sources=0
if [ ! -f "$src_list.sources" ] && [ ! -f "$src_list.list" ] \
    && ! grep -rqs '^Types:.*deb-src\|^deb-src ' /etc/apt/sources.list /etc/apt/sources.list.d/; then
    echo "bootstrap: adding Debian's source packages to apt's sources"
    for f in /etc/apt/sources.list.d/*.sources; do
        [ -f "$f" ] && grep -q '^URIs:.*debian' "$f" && sed 's/^Types: deb$/Types: deb-src/' "$f" && echo
    done | "${sudo_cmd[@]}" tee "$src_list.sources" >/dev/null
    one_line=$(sed -n 's/^deb \(.*debian.*\)/deb-src \1/p' /etc/apt/sources.list 2>/dev/null || true)
    [ -z "$one_line" ] || echo "$one_line" | "${sudo_cmd[@]}" tee "$src_list.list" >/dev/null
    added_sources=1
fi

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]} + added_sources)); then
    "${sudo_cmd[@]}" apt-get update -qq
fi
if ((${#missing[@]})); then
    echo "bootstrap: installing ${missing[*]}"
    DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" \
        || { echo "bootstrap: could not install: ${missing[*]}" >&2; exit 1; }
fi

# The page's npm dependencies, only when the lock file changed since the last install.
if [ -f ui/package-lock.json ]; then
    stamp=ui/node_modules/.bootstrap-stamp
    if [ ! -f "$stamp" ] || ! cmp -s ui/package-lock.json "$stamp"; then
        (cd ui && npm ci --no-audit --no-fund --loglevel=error)
        cp ui/package-lock.json "$stamp"
    fi
fi
