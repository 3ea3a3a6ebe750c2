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
