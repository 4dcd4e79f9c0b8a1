#!/bin/sh
# Runs a command against a real Secret Service of its own: a private session bus with an
# unlocked, empty gnome-keyring whose files live in a temporary home that is removed afterwards.
set -eu
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
export HOME="$tmp/home" XDG_DATA_HOME="$tmp/data" XDG_RUNTIME_DIR="$tmp/run"
mkdir -p "$HOME" "$XDG_DATA_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
unset DBUS_SESSION_BUS_ADDRESS
export MORVATHEN_TEST_SECRET_SERVICE=keyring
# The keyring's password is empty but must end with a newline.
dbus-run-session -- sh -c '
    eval "$(echo "" | gnome-keyring-daemon --unlock --components=secrets)"
    "$@"' sh "$@"
