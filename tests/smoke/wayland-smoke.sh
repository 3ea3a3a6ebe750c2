#!/usr/bin/env bash
# The viewer on a real Wayland compositor: a bundled album starts natively
# (QT_QPA_PLATFORM=wayland) on Weston's headless back end with the pixman
# renderer, and shows the book, the picture viewer and the thumbnail browser
# in turn. Weston's screenshot of each must show the page the viewer drew and
# the toolbar's tabs over it: the right tab over the book and the browser,
# both over the viewer. Esc then ends the program with status 0.
#
#   wayland-smoke.sh VIEWER KFA ALBUM PROBE [OUT_FOLDER]
#
# Exits 77 (skipped) when Weston, its screenshot tool or Qt's Wayland plugin
# is missing. The screenshots (wayland-book.png, wayland-viewer.png,
# wayland-browser.png), the pages as drawn and the logs are left in
# OUT_FOLDER (default: a temporary folder, removed).
set -u
viewer=$1 kfa=$2 album=$3 probe=$4 out=${5:-}

for tool in weston weston-screenshooter; do
    if ! command -v "$tool" >/dev/null; then
        echo "skipped: $tool is not installed"
        exit 77
    fi
done
plugins=$(qtpaths6 --query QT_INSTALL_PLUGINS 2>/dev/null ||
    echo /usr/lib/x86_64-linux-gnu/qt6/plugins)
if ! ls "$plugins"/platforms/libqwayland-*.so >/dev/null 2>&1; then
    echo "skipped: Qt's Wayland plugin (qt6-wayland) is not installed"
    exit 77
fi

. "$(dirname "$0")/smoke-common.sh"
smoke_begin pagora-wayland
fail_more() {
    [ -f "$work/weston.log" ] && tail -n 20 "$work/weston.log" | sed 's/^/  weston: /'
}

run=$work/run
rm -rf "$run"
mkdir -p "$run/config" "$run/tmp" "$run/shots"
# The compositor's socket lives in a runtime folder of this run's own.
export XDG_RUNTIME_DIR=$run/xdg
mkdir -m 700 "$XDG_RUNTIME_DIR"
socket=pagora-smoke-$$
weston --backend=headless-backend.so --use-pixman --debug --socket="$socket" \
    --width=1024 --height=768 --idle-time=0 >"$work/weston.log" 2>&1 &
server_pid=$!
for _ in $(seq 100); do
    [ -S "$XDG_RUNTIME_DIR/$socket" ] && break
    kill -0 "$server_pid" 2>/dev/null || fail "Weston did not start"
    sleep 0.1
done
[ -S "$XDG_RUNTIME_DIR/$socket" ] || fail "Weston made no socket"
export WAYLAND_DISPLAY=$socket

"$kfa" bundle "$album" -o "$work/Smoke" --viewer "$viewer" >/dev/null || fail "kfa bundle"

# Under AddressSanitizer: what the Wayland client libraries keep or read is
# not judged here (the viewer's own leaks are, in the X and offscreen runs).
if [ -n "${ASAN_OPTIONS:-}" ]; then
    export ASAN_OPTIONS="$ASAN_OPTIONS:strict_string_checks=0:detect_leaks=0"
fi

log=$run/automation.log err=$run/viewer.err
env -u PAGORA_ANSWERS -u PAGORA_SNAPSHOT -u PAGORA_LANGUAGE -u DISPLAY -u QT_SCALE_FACTOR \
    QT_QPA_PLATFORM=wayland SDL_AUDIODRIVER=dummy PAGORA_OPENING=skip PAGORA_THEN=tour \
    XDG_CONFIG_HOME="$run/config" TMPDIR="$run/tmp" PAGORA_AUTOMATION="$log" \
    "$work/Smoke" >"$run/viewer.out" 2>"$err" &
app_pid=$!

# Each view: wait for the viewer to hold it, take Weston's screenshot until
# it shows the page with its tabs (the compositor may show a frame late),
# then let the next step through.
look() {  # VIEW right|both
    local view=$1 tabs=$2 shot=$work/wayland-$1.png
    for _ in $(seq 300); do
        grep -qx "tour $view" "$log" 2>/dev/null && break
        kill -0 "$app_pid" 2>/dev/null || fail "the viewer ended before showing the $view"
        sleep 0.1
    done
    grep -qx "tour $view" "$log" || fail "the viewer did not show the $view"
    local passed=""
    for _ in $(seq 20); do
        rm -f "$run/shots"/*.png
        (cd "$run/shots" && weston-screenshooter >/dev/null 2>&1) || fail "weston-screenshooter"
        mv "$run/shots"/*.png "$shot" 2>/dev/null || fail "no screenshot was written"
        if "$probe" --compare "$shot" "$tabs" 1 "$log.$view.png" >"$run/probe-$view.out" 2>&1; then
            passed=yes
            break
        fi
        sleep 0.2
    done
    [ -n "$passed" ] || fail "the $view on Wayland: $(cat "$run/probe-$view.out") (see $shot)"
    printf x >>"$log.next"
}
look book right
look viewer both
look browser right

smoke_ended "Esc"
echo "passed: book, picture viewer and browser with their tabs on Weston (Wayland), ended with status 0"
