#!/usr/bin/env bash
# Runs a test on a real X server of its own: Xvfb on a display it picks
# itself, the test on Qt's xcb platform.
#
#   tests/ui/run-on-xvfb.sh COMMAND [ARGUMENT]...
#
# Exits 77 (a skip for CTest) where Xvfb is missing (Debian: xvfb).
set -euo pipefail
# shellcheck source=../../scripts/lib.sh
. "$(dirname "$0")/../../scripts/lib.sh"

[ $# -ge 1 ] || {
    echo "usage: $0 COMMAND [ARGUMENT]..." >&2
    exit 2
}
command -v Xvfb >/dev/null || {
    echo "skipped: no Xvfb (Debian: xvfb)" >&2
    exit 77
}

work=$(mktemp -d)
trap 'stop_xvfb; rm -rf "$work"' EXIT
start_xvfb "$work"
status=0
DISPLAY=$xvfb_display QT_QPA_PLATFORM=xcb "$@" || status=$?
exit "$status"
