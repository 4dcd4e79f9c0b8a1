#!/usr/bin/env bash
# Cross-builds the Windows build's libraries from Debian's own source packages, as static
# libraries for x86_64-w64-mingw32 (posix threads): libsodium, brotli, libzip and libcurl (Schannel,
# brotli and zlib, HTTP and HTTPS alone). zlib is Debian's libz-mingw-w64-dev. The result goes to
# a folder named for the source versions and this script, printed on standard output; a folder
# already complete is used as it is, so a second run with the same sources returns at once.
set -euo pipefail
cd "$(dirname "$0")/.."

root=${WINDOWS_DEPS_ROOT:-build/windows-deps}
host=x86_64-w64-mingw32
toolchain=$PWD/cmake/mingw-w64-x86_64.cmake
packages=(libsodium brotli libzip curl)
say() { echo "windows-deps: $*" >&2; }

mkdir -p "$root/sources"
root=$(cd "$root" && pwd)
sources=$root/sources

# The newest source version apt knows of; when the archive no longer serves it (a security
# update the mirror lacks), the release's own version. A version that could not be fetched is
# remembered, so that later runs do not ask again.
newest_version() {
    local newest="" version
    while read -r version; do
        if [ -z "$newest" ] || dpkg --compare-versions "$version" gt "$newest"; then
            newest=$version
        fi
    done < <(apt-cache showsrc "$1" 2>/dev/null | sed -n 's/^Version: //p')
    echo "$newest"
}
fetched_dsc() {
    (cd "$sources" && ls -1 "$1"_*.dsc 2>/dev/null) | while read -r dsc; do
        echo "${dsc#"$1"_}" | sed 's/\.dsc$//'
    done | sort -V | tail -1
}
fetch() {
    local name=$1 want
    want=$(newest_version "$name")
    [ -n "$want" ] || { say "apt knows no source package $name (is a deb-src line there? run scripts/bootstrap.sh)"; exit 1; }
    if [ -f "$sources/${name}_${want#*:}.dsc" ] || [ -f "$sources/${name}_${want#*:}.unavailable" ]; then
        return
    fi
    say "fetching the source of $name $want"
    if (cd "$sources" && apt-get source -qq --download-only "$name=$want" >/dev/null 2>"$name.fetch.log"); then
        return
    fi
    touch "$sources/${name}_${want#*:}.unavailable"
    [ -n "$(fetched_dsc "$name")" ] && return
    local release
    release=$(. /etc/os-release && echo "$VERSION_CODENAME")
    say "$name $want is not served; taking the one of $release"
    (cd "$sources" && apt-get source -qq --download-only "$name/$release" >/dev/null 2>"$name.fetch.log") \
        || { cat "$sources/$name.fetch.log" >&2; say "cannot fetch the source of $name"; exit 1; }
}

declare -A version
for name in "${packages[@]}"; do
    fetch "$name"
    version[$name]=$(fetched_dsc "$name")
done

key=$( {
    for name in "${packages[@]}"; do echo "$name ${version[$name]}"; done
    cat "$0" "$toolchain"
    dpkg-query -W -f='${Version}\n' libz-mingw-w64-dev g++-mingw-w64-x86-64-posix
} | sha256sum | cut -c1-16)
prefix=$root/$key
if [ -f "$prefix/complete" ]; then
    echo "$prefix"
    exit 0
fi

say "building ${packages[*]} into $prefix"
started=$(date +%s)
mkdir -p "$prefix/include" "$prefix/lib"
work=$root/work
# Each library leaves a mark once installed: a run stopped halfway goes on where it stopped.
built() { [ -f "$prefix/built-$1" ]; }
unpack() {
    local name=$1 ver=${version[$1]}
    rm -rf "${work:?}/$name" "$work/$name-build"
    mkdir -p "$work"
    (cd "$work" && dpkg-source -q -x "$sources/${name}_${ver}.dsc" "$name" >"$work/$name-unpack.log" 2>&1) \
        || { cat "$work/$name-unpack.log" >&2; say "cannot unpack $name"; exit 1; }
    echo "$work/$name"
}
logged() {
    local log=$1
    shift
    "$@" >"$log" 2>&1 || { tail -40 "$log" >&2; say "failed: $*"; exit 1; }
}
cross_cmake() {
    local source=$1 build=$2
    shift 2
    logged "$build.log" cmake -S "$source" -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
        -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF "$@"
}

# libsodium: the minimal build holds what the launcher uses (Ed25519 signatures, BLAKE2b).
build_sodium() {
    local src
    src=$(unpack libsodium)
    (cd "$src" && logged "$work/sodium-autogen.log" ./autogen.sh -s)
    (cd "$src" && logged "$work/sodium-configure.log" ./configure --host=$host --prefix="$prefix" \
        --enable-static --disable-shared --enable-minimal --disable-dependency-tracking \
        CC=$host-gcc-posix CFLAGS=-O2)
    logged "$work/sodium-make.log" make -C "$src" -j "$1" install-exec install-data
}

# brotli: its static libraries alone, under the names other builds look for.
build_brotli() {
    local src
    src=$(unpack brotli)
    cross_cmake "$src" "$work/brotli-build" -DBROTLI_DISABLE_TESTS=ON
    logged "$work/brotli-make.log" cmake --build "$work/brotli-build" -j "$1" \
        --target brotlicommon-static brotlidec-static brotlienc-static
    for part in common dec enc; do
        cp "$work/brotli-build/libbrotli$part-static.a" "$prefix/lib/libbrotli$part.a"
    done
    cp -r "$src/c/include/brotli" "$prefix/include/"
}

# libzip: reading and writing with deflate; no encryption, no other compression, no tools.
build_libzip() {
    local src
    src=$(unpack libzip)
    cross_cmake "$src" "$work/libzip-build" -DCMAKE_INSTALL_PREFIX="$prefix" \
        -DENABLE_COMMONCRYPTO=OFF -DENABLE_GNUTLS=OFF -DENABLE_MBEDTLS=OFF -DENABLE_OPENSSL=OFF \
        -DENABLE_WINDOWS_CRYPTO=OFF -DENABLE_BZIP2=OFF -DENABLE_LZMA=OFF \
        -DBUILD_TOOLS=OFF -DBUILD_REGRESS=OFF -DBUILD_EXAMPLES=OFF -DBUILD_DOC=OFF
    logged "$work/libzip-make.log" cmake --build "$work/libzip-build" -j "$1" --target install
}

# libcurl: HTTP and HTTPS through Schannel (Windows' TLS and certificate store), with proxies,
# brotli and gzip; every other protocol and the features the launcher does not use left out.
build_curl() {
    local src
    src=$(unpack curl)
    cross_cmake "$src" "$work/curl-build" -DCMAKE_INSTALL_PREFIX="$prefix" \
        -DBUILD_CURL_EXE=OFF -DBUILD_TESTING=OFF -DENABLE_MANUAL=OFF -DPICKY_COMPILER=OFF \
        -DCURL_USE_SCHANNEL=ON -DCURL_USE_OPENSSL=OFF \
        -DHTTP_ONLY=ON -DCURL_DISABLE_ALTSVC=ON -DCURL_DISABLE_COOKIES=ON -DCURL_DISABLE_DOH=ON \
        -DCURL_DISABLE_HSTS=ON -DCURL_DISABLE_MIME=ON -DCURL_DISABLE_NETRC=ON \
        -DCURL_DISABLE_GETOPTIONS=ON -DCURL_DISABLE_LIBCURL_OPTION=ON -DENABLE_UNIX_SOCKETS=OFF \
        -DUSE_LIBIDN2=OFF -DCURL_USE_LIBPSL=OFF -DCURL_USE_LIBSSH2=OFF -DCURL_ZLIB=ON \
        -DCURL_BROTLI=ON -DBROTLI_INCLUDE_DIR="$prefix/include" \
        -DBROTLICOMMON_LIBRARY="$prefix/lib/libbrotlicommon.a" \
        -DBROTLIDEC_LIBRARY="$prefix/lib/libbrotlidec.a"
    grep -Eq "Enabled features:.* SSL( |$)" "$work/curl-build.log" \
        && grep -Eq "Enabled features:.* brotli( |$)" "$work/curl-build.log" \
        || { tail -40 "$work/curl-build.log" >&2; say "curl was configured without TLS or brotli"; exit 1; }
    logged "$work/curl-make.log" cmake --build "$work/curl-build" -j "$1" --target install
    [ -f "$prefix/lib/libcurl.a" ] || { say "curl installed no libcurl.a"; exit 1; }
}

# Configure scripts run one check at a time: libsodium builds beside the other three, which
# follow one another (curl needs brotli), one compiler each.
build() {
    local name=$1
    built "$name" && return
    "build_$name" "$2"
    rm -rf "${work:?}/$name" "$work/$name-build"
    touch "$prefix/built-$name"
}
build sodium 1 &
sodium=$!
(build brotli 1 && build libzip 1 && build curl 1) || { wait "$sodium" || true; exit 1; }
wait "$sodium" || exit 1

{
    for name in "${packages[@]}"; do echo "$name ${version[$name]}"; done
    echo "zlib $(dpkg-query -W -f='${Version}' libz-mingw-w64-dev)"
} >"$prefix/versions"
rm -rf "$work"
touch "$prefix/complete"
say "built in $(($(date +%s) - started)) s"
echo "$prefix"
