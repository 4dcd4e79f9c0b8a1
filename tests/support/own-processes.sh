#!/usr/bin/env bash
# Runs a test in a process namespace of its own, whose /proc lists only the test's processes:
# the game watcher counts any `Wow.exe` while no game folder is set, so a test must not see the
# games of the tests that run beside it. Whatever the test leaves running ends with it. Where
# no namespace can be made (neither root nor user namespaces) the test runs as it is.
set -u
if [[ ${1:-} == --as-init ]]; then
    shift
    # Process 1 of the namespace: it adopts and reaps whatever loses its parent, where the
    # test would leave zombies that still carry a game's name. Its own end ends the rest.
    "$@" &
    test_pid=$!
    trap 'kill -TERM "$test_pid" 2>/dev/null' TERM INT HUP
    while true; do
        wait "$test_pid"
        status=$?
        kill -0 "$test_pid" 2>/dev/null || exit "$status"
    done
fi
if [[ -z ${MORVATHEN_OWN_PROCESSES:-} ]]; then
    export MORVATHEN_OWN_PROCESSES=1
    for options in "" "--user --map-root-user"; do
        # shellcheck disable=SC2086
        if unshare $options --pid --fork --mount-proc true 2>/dev/null; then
            # shellcheck disable=SC2086
            exec unshare $options --pid --fork --mount-proc --kill-child "$0" --as-init "$@"
        fi
    done
    echo "own-processes.sh: no process namespace here, the test sees every process" >&2
fi
exec "$@"
