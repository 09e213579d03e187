# Sourced by the scripts that start programs in the background.
#
# stop_programs PID...: ends each program (empty arguments are skipped) and waits for it, so that
# nothing a script started outlives it.
stop_programs() {
    local pid
    for pid in "$@"; do
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
}

# start_demo_site SERVER LOG [PORT]: starts the demo-site server SERVER on PORT of 127.0.0.1 (a
# free one when not given), serving resources/demo-site and logging to LOG, and sets `site_pid` and
# `site_root` (its "http://127.0.0.1:N"). The server says where it listens only once it is bound.
# Fails, with the log on stderr, as soon as the server ends without saying so (the port is taken),
# or if it has not said so within ten seconds.
start_demo_site() {
    local server=$1 log=$2 port=${3:-0}
    "$server" "$port" resources/demo-site >"$log" 2>&1 &
    site_pid=$!
    site_root=
    for _ in $(seq 100); do
        site_root=$(grep -o 'http://127\.0\.0\.1:[0-9]*' "$log" || true)
        [ -n "$site_root" ] && return 0
        kill -0 "$site_pid" 2>/dev/null || break
        sleep 0.1
    done
    echo "the demo site did not start:" >&2
    cat "$log" >&2
    return 1
}
