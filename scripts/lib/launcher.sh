# Sourced by the scripts that drive the launcher (its window or its host) from outside: one way
# to make a client for the first run, start the local HTTPS site of ui/e2e/site.ts and start the
# launcher with folders of its own. Run from the repository's root.

# make_client HOME: the smallest client the first run accepts, where its search looks
# (Downloads): a Wow.exe whose version block says 3.3.5.12340 and the archives the check reads.
make_client() {
    local client="$1/Downloads/World of Warcraft 3.3.5a"
    mkdir -p "$client/Data/enUS"
    {
        printf 'MZ'
        head -c 200 /dev/zero | tr '\0' '\220'
        printf '\275\004\357\376\000\000\001\000\003\000\003\000\064\060\005\000'
        head -c 48 /dev/zero
    } >"$client/Wow.exe"
    printf 'MPQ' >"$client/Data/lichking.MPQ"
    printf 'MPQ' >"$client/Data/enUS/locale-enUS.MPQ"
}

# start_local_site OUT: starts the local site (feed, manifest, mod release, news, account) in a
# process group of its own, writing to OUT; sets site_pid, site (its address) and ca (the
# certificate bundle to trust).
start_local_site() {
    local out=$1
    setsid sh -c 'cd ui && exec npx tsx e2e/site.ts' >"$out" 2>&1 &
    site_pid=$!
    site=
    for _ in $(seq 600); do
        site=$(sed -n 's/^{"site":"\([^"]*\)".*/\1/p' "$out" | head -n 1)
        [ -n "$site" ] && break
        sleep 0.1
    done
    if [ -z "$site" ]; then
        echo "the local site did not start:" >&2
        cat "$out" >&2
        return 1
    fi
    ca=$(sed -n 's/.*"ca":"\([^"]*\)".*/\1/p' "$out" | head -n 1)
}

# start_launcher OUT ERR HOME SITE CA PROGRAM [ARGUMENT...]: starts PROGRAM (the window or the
# host) with HOME and its configuration and state folders under HOME, in a process group of its
# own inside a private Secret Service, against SITE trusting CA. An empty SITE, in a demo build,
# starts the launcher's own demo site. Its standard output goes to OUT, its errors to ERR (empty:
# to OUT too), both opened by the background process, so that OUT may be a FIFO read afterwards.
# Sets launcher_pid. Variables set before the call (DISPLAY, MORVATHEN_TEST_SCRIPT...) reach it.
start_launcher() {
    local out=$1 err=$2 home=$3 site_url=$4 ca_file=$5
    shift 5
    (
        if [ -n "$err" ]; then exec >"$out" 2>"$err"; else exec >"$out" 2>&1; fi
        HOME=$home XDG_CONFIG_HOME=$home/config XDG_STATE_HOME=$home/state \
            MORVATHEN_SITE=$site_url MORVATHEN_CA_FILE=$ca_file ASAN_OPTIONS=detect_leaks=0 \
            exec setsid tests/support/with-keyring.sh env HOME="$home" XDG_RUNTIME_DIR="$home" "$@"
    ) &
    launcher_pid=$!
}

# stop_group PID: ends a process group started above and waits for its leader.
stop_group() {
    [ -n "${1:-}" ] || return 0
    kill -- "-$1" 2>/dev/null || true
    wait "$1" 2>/dev/null || true
}
