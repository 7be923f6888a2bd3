#!/usr/bin/env bash
# Starts the built program on the Wayland compositor that
# tests/ui/run-on-wayland.sh started (sway, which draws the windows' frames
# itself), waits until sway shows its window, and checks what the program
# has loaded by then and what it printed:
#
#   run-on-wayland.sh check-wayland-start.sh PROGRAM
#
# The program draws with Qt's raster engine and asks Qt for no OpenGL
# client-buffer integration: no OpenGL driver of Mesa's may be mapped (the
# driver, LLVM, GBM, Mesa's EGL), and nothing may be printed. A
# QT_WAYLAND_CLIENT_BUFFER_INTEGRATION set from outside is the user's
# choice and stays: with wayland-egl Qt 6.4 maps Mesa's EGL, where the
# system has it, which also shows the check sees a driver where there is
# one.
set -uo pipefail

program=$1
work=$(mktemp -d)
pid=""
cleanup() {
    [ -z "$pid" ] || kill "$pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
failures=0
fail() {
    printf 'FAIL: %s\n' "$*"
    failures=$((failures + 1))
}

# sway's IPC socket is in its runtime folder, beside the Wayland socket.
ipc=""
for socket in "$(dirname "${WAYLAND_DISPLAY:?}")"/sway-ipc.*.sock; do
    [ ! -S "$socket" ] || ipc=$socket
done
[ -n "$ipc" ] || {
    echo "FAIL: no sway IPC socket beside $WAYLAND_DISPLAY"
    exit 1
}

# The OpenGL driver libraries of Mesa: the DRI or Gallium driver, LLVM that
# compiles its shaders, GBM, and Mesa's vendor library behind libEGL.
driver_pattern='/(libLLVM[^/]*|[^/]*_dri\.so|libgallium[^/]*|libgbm\.so[^/]*|libEGL_mesa\.so[^/]*)$'

# shown NAME [VARIABLE=VALUE...]: starts the program with these variables,
# waits (bounded) until sway shows its window, then keeps the libraries it
# has mapped in $work/maps and what it printed in $work/err, and ends it.
# Returns 1 where the window never showed.
shown() {
    local name=$1 tries=300
    shift
    # A UTF-8 locale, or Qt 6.8 says it switched to one.
    env LC_ALL=C.UTF-8 "$@" "$program" >"$work/out" 2>"$work/err" &
    pid=$!
    until swaymsg -s "$ipc" -t get_tree -r 2>/dev/null | grep -Eq "\"pid\": ${pid}[,}]"; do
        if ! kill -0 "$pid" 2>/dev/null || [ "$tries" -eq 0 ]; then
            fail "$name: no window shown: $(cat "$work/err")"
            pid=""
            return 1
        fi
        tries=$((tries - 1))
        sleep 0.1
    done
    awk '$6 ~ /^\// { print $6 }' "/proc/$pid/maps" | sort -u >"$work/maps"
    kill "$pid"
    wait "$pid" 2>/dev/null
    pid=""
}

if shown "as started"; then
    grep -q '/libqwayland-generic\.so$' "$work/maps" ||
        fail "as started: Qt's Wayland plugin is not mapped: not on Wayland"
    drivers=$(grep -E "$driver_pattern" "$work/maps")
    [ -z "$drivers" ] || fail "as started: an OpenGL driver is mapped: $drivers"
    [ ! -s "$work/err" ] || fail "as started: printed: $(cat "$work/err")"
fi

# Qt 6.4 brings its integration up as the first window is shown; later
# releases only when something asks for OpenGL, which this window never does.
qt_version=$(qtpaths6 --qt-version 2>/dev/null || echo unknown)
if ! ldconfig -p | grep -q 'libEGL_mesa\.so\.0 '; then
    echo "skipped the user's wayland-egl: no Mesa EGL here (Debian: libegl-mesa0)"
elif [[ $qt_version != 6.[0-4].* ]]; then
    echo "skipped the user's wayland-egl: Qt $qt_version loads it only for OpenGL"
elif shown "with QT_WAYLAND_CLIENT_BUFFER_INTEGRATION=wayland-egl" \
    QT_WAYLAND_CLIENT_BUFFER_INTEGRATION=wayland-egl; then
    grep -Eq "$driver_pattern" "$work/maps" ||
        fail "with wayland-egl set by the user, no OpenGL driver is mapped"
fi

if [ "$failures" -ne 0 ]; then
    printf '%d check(s) failed\n' "$failures"
    exit 1
fi
echo "the window showed on Wayland with no OpenGL driver mapped, and printed nothing"
