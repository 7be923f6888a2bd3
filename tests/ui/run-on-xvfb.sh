#!/usr/bin/env bash
# Runs a test on a real X server of its own: Xvfb on a display it picks
# itself, the test on Qt's xcb platform.
#
#   tests/ui/run-on-xvfb.sh COMMAND [ARGUMENT]...
#
# Exits 77 (a skip for CTest) where Xvfb is missing (Debian: xvfb).
set -euo pipefail

[ $# -ge 1 ] || {
    echo "usage: $0 COMMAND [ARGUMENT]..." >&2
    exit 2
}
command -v Xvfb >/dev/null || {
    echo "skipped: no Xvfb (Debian: xvfb)" >&2
    exit 77
}

work=$(mktemp -d)
xvfb=""
cleanup() {
    [ -z "$xvfb" ] || { kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null; } || true
    rm -rf "$work"
}
trap cleanup EXIT

# Xvfb writes the display it took to the pipe once it accepts clients.
mkfifo "$work/display"
Xvfb -displayfd 3 -nolisten tcp -screen 0 1024x768x24 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb=$!
display=""
read -r -t 30 display <"$work/display" || true
[ -n "$display" ] || {
    echo "Xvfb did not start: $(cat "$work/xvfb.log")" >&2
    exit 1
}

status=0
DISPLAY=:$display QT_QPA_PLATFORM=xcb "$@" || status=$?
exit "$status"
