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
    # Windows programs: mingw-w64 (posix threads for the Windows build) and the 64-bit Wine alone;
    # with wine32 the build machines' wine fails at once with "Exec format error", for they cannot
    # run 32-bit programs.
    g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64 wine wine64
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

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
    echo "bootstrap: installing ${missing[*]}"
    sudo_cmd=()
    [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
    "${sudo_cmd[@]}" apt-get update -qq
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
