#!/bin/sh
# Runs a command with no session bus at all, so that no Secret Service can answer.
set -eu
unset DISPLAY WAYLAND_DISPLAY
export DBUS_SESSION_BUS_ADDRESS="unix:path=/nonexistent/morvathen-no-bus"
export MORVATHEN_TEST_SECRET_SERVICE=none
exec "$@"
