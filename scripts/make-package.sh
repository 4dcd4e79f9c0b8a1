#!/usr/bin/env bash
# Builds the Debian package of the launcher from a build folder: the launcher (and, in a demo
# build, its demo site and game), the desktop entry, icons and AppStream metainfo.
#   scripts/make-package.sh BUILD_DIR OUT_DIR [--quick] [--test-build]
# --quick (for tests) skips the lint tools and compresses lightly; --test-build (for the
# package's own test) packs a test build, which is refused otherwise.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "$1" && pwd)
quick=
allow_test_build=
for option in "${@:3}"; do
    case $option in
        --quick) quick=--quick ;;
        --test-build) allow_test_build=yes ;;
        *) echo "make-package: unknown option $option" >&2; exit 2 ;;
    esac
done

cache() { sed -n "s/^$1:[A-Z]*=//p" "$build/CMakeCache.txt"; }
# What kind of build it is, as its configuration decided it: the scripts never decide again.
demo=$(cache MORVATHEN_DEMO_BUILD)
if [ -z "$demo" ]; then
    echo "make-package: $build does not say whether it is a demo build; configure it again" >&2
    exit 1
fi
if [ "$(cache MORVATHEN_TEST_BUILD)" = ON ] && [ -z "$allow_test_build" ]; then
    echo "make-package: $build is a test build (MORVATHEN_TEST_BUILD=ON): it reads its site from" \
        "the environment and may carry sanitizers; package a build configured without it" >&2
    exit 1
fi
out=$(mkdir -p "$2" && cd "$2" && pwd)
site=$(cache MORVATHEN_SITE)
# Where the project publishes docs/screenshots (the demo site serves them at the default).
screenshots=$(cache MORVATHEN_SCREENSHOTS_URL)
screenshots=${screenshots:-$site/launcher/screenshots}
screenshots=${screenshots%/}
version=$(sed -n 's/^project(morvathen VERSION \([0-9.]*\).*/\1/p' "$here/CMakeLists.txt")
# The application identifier: the site's domain reversed plus "launcher".
host=${site#*://}; host=${host%%/*}; host=${host%%:*}
app_id=$(echo "$host" | tr '.' '\n' | tac | paste -sd. -).launcher
arch=$(dpkg --print-architecture)
name=morvathen-launcher

stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
root=$stage/root
install -d "$root/DEBIAN" "$root/usr/bin" "$root/usr/share/applications" \
    "$root/usr/share/metainfo" "$root/usr/share/icons/hicolor/scalable/apps" \
    "$root/usr/share/doc/$name" "$root/usr/share/man/man1"

install -m 755 "$build/bin/morvathen" "$root/usr/bin/morvathen"
# The operator's tool, which writes and checks a site's documents.
install -m 755 "$build/bin/morvathen-publish" "$root/usr/bin/morvathen-publish"
# A folder that was a demo build before still holds its demo programs: only a demo build ships them.
if [ "$demo" = ON ]; then
    install -d "$root/usr/lib/morvathen"
    for helper in morvathen-demo-site morvathen-demo-game; do
        install -m 755 "$build/bin/$helper" "$root/usr/lib/morvathen/$helper"
    done
fi
programs=("$root/usr/bin")
[ "$demo" = ON ] && programs+=("$root/usr/lib")
find "${programs[@]}" -type f -perm -u+x -exec strip --strip-unneeded \
    --remove-section=.comment --remove-section=.note {} +
# The site the demo site serves, as the build published it.
if [ "$demo" = ON ]; then
    cp -r "$build/bin/demo-site" "$root/usr/lib/morvathen/demo-site"
    find "$root/usr/lib/morvathen/demo-site" -type f -exec chmod 644 {} +
fi

subst() {
    sed -e "s|@APP_ID@|$app_id|g" -e "s|@SITE@|$site|g" -e "s|@VERSION@|$version|g" \
        -e "s|@SCREENSHOTS@|$screenshots|g" \
        "$1"
}
subst "$here/packaging/linux/launcher.desktop.in" > "$root/usr/share/applications/$app_id.desktop"
subst "$here/packaging/linux/launcher.metainfo.xml.in" > "$root/usr/share/metainfo/$app_id.metainfo.xml"
chmod 644 "$root/usr/share/applications/$app_id.desktop" "$root/usr/share/metainfo/$app_id.metainfo.xml"

install -m 644 "$here/ui/art/logo.svg" "$root/usr/share/icons/hicolor/scalable/apps/$app_id.svg"
for size in 16 24 32 48 64 128 256 512; do
    dir=$root/usr/share/icons/hicolor/${size}x${size}/apps
    install -d "$dir"
    # The small sizes have their own drawing: the crest's fine lines blur away below 48 pixels.
    art=$here/ui/art/logo.svg
    [ "$size" -le 32 ] && art=$here/ui/art/logo-small.svg
    rsvg-convert -w "$size" -h "$size" "$art" -o "$dir/$app_id.png"
    chmod 644 "$dir/$app_id.png"
done

subst "$here/packaging/linux/morvathen.1" | gzip -9n > "$root/usr/share/man/man1/morvathen.1.gz"
chmod 644 "$root/usr/share/man/man1/morvathen.1.gz"

cat > "$root/usr/share/doc/$name/copyright" <<COPYRIGHT
Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: $name
Source: $site/

Files: *
Copyright: 2026 The Morvathen team
License: proprietary
 All rights reserved by the Morvathen team.
COPYRIGHT
printf '%s (%s) unstable; urgency=medium\n\n  * Release %s.\n\n -- The Morvathen team <launcher@%s>  Sun, 13 Dec 2026 12:00:00 +0000\n' \
    "$name" "$version" "$version" "$host" | gzip -9n > "$root/usr/share/doc/$name/changelog.gz"
chmod 644 "$root/usr/share/doc/$name/copyright" "$root/usr/share/doc/$name/changelog.gz"

# The libraries the programs link, as Debian dependencies.
mkdir -p "$stage/debian"
printf 'Source: %s\n\nPackage: %s\nArchitecture: any\n' "$name" "$name" > "$stage/debian/control"
depends=$(cd "$stage" && dpkg-shlibdeps -O -e root/usr/bin/morvathen -e root/usr/bin/morvathen-publish \
    $(find root/usr/lib -type f -perm -u+x 2>/dev/null) 2>/dev/null | sed -n 's/^shlibs:Depends=//p')
size=$(du -sk "$root/usr" | cut -f1)
cat > "$root/DEBIAN/control" <<CONTROL
Package: $name
Version: $version
Architecture: $arch
Maintainer: The Morvathen team <launcher@$host>
Installed-Size: $size
Depends: $depends, ca-certificates, gnome-keyring | kwalletmanager | keepassxc
Recommends: wine, fonts-noto-cjk
Section: misc
Priority: optional
Homepage: $site/
Description: launcher of the Morvathen World of Warcraft 3.3.5a server
 Finds the game, keeps the server's patch archives in step with the chosen
 realm, signs the player in, starts the game through Wine and watches it,
 and manages the Duskglass graphics mod.
CONTROL
find "$root" -type d -exec chmod 755 {} +

deb=$out/${name}_${version}_${arch}.deb
if [ "$quick" = "--quick" ]; then
    dpkg-deb -Zgzip -z1 --root-owner-group --build "$root" "$deb" >/dev/null
else
    dpkg-deb --root-owner-group --build "$root" "$deb" >/dev/null
fi
echo "$deb"

if [ "$quick" != "--quick" ]; then
    desktop-file-validate "$root/usr/share/applications/$app_id.desktop"
    appstreamcli validate --no-net --explain "$root/usr/share/metainfo/$app_id.metainfo.xml"
    lintian --fail-on error "$deb"
fi
