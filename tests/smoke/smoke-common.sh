# What the smoke tests share, sourced once $out is set (the folder to keep
# the screenshots and logs in, or empty): their work folder, the ending of
# the display server and the viewer they started (server_pid, app_pid, by
# their ids only), and a failure that shows the logs. A script adds its own
# lines to a failure by defining fail_more.
app_pid="" server_pid=""
smoke_cleanup() {
    [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null
    [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null
    wait 2>/dev/null
    if [ -z "$out" ]; then rm -rf "$work"; fi
}
# smoke_begin PREFIX: makes $work ($out, else a temporary PREFIX-XXXXXX).
smoke_begin() {
    if [ -n "$out" ]; then
        mkdir -p "$out" && work=$(cd "$out" && pwd) || exit 1
    else
        work=$(mktemp -d "${TMPDIR:-/tmp}/$1-XXXXXX") || exit 1
    fi
    trap smoke_cleanup EXIT
}
fail() {
    echo "FAIL: $*"
    [ -f "${log:-}" ] && sed 's/^/  log: /' "$log"
    [ -f "${err:-}" ] && sed 's/^/  stderr: /' "$err"
    if declare -F fail_more >/dev/null; then fail_more; fi
    exit 1
}
# smoke_ended WHAT: waits up to 30 s for the viewer to end after WHAT, which
# must be with status 0 and through an exit command.
smoke_ended() {
    local status=""
    for _ in $(seq 300); do
        if ! kill -0 "$app_pid" 2>/dev/null; then
            wait "$app_pid"
            status=$?
            app_pid=""
            break
        fi
        sleep 0.1
    done
    [ -n "$status" ] || fail "the viewer did not end after $1"
    [ "$status" -eq 0 ] || fail "the viewer ended with status $status"
    grep -qx 'exit' "$log" || fail "the program did not go through an exit command"
}
