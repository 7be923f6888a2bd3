#!/usr/bin/env bash
# Runs a test on a real Wayland compositor of its own: sway, headless, with
# a runtime folder and socket of this run's own (scripts/lib.sh,
# start_wayland), and the test on Qt's Wayland platform with a runtime folder
# of its own too.
#
#   tests/ui/run-on-wayland.sh [--platforms=DIR] COMMAND [ARGUMENT]...
#
# DIR is the folder of Qt's platform plugins the test loads its plugin from
# (CMake passes that of the Qt it builds with); without it, the one qtpaths6
# names. Exits 77 (a skip for CTest) where sway (Debian: sway) or Qt's
# Wayland plugin (Debian: qt6-wayland) is missing; where CI is true it fails
# instead, since CI installs both and a skip there would hide that the tests
# did not run.
set -euo pipefail
# shellcheck source=../../scripts/lib.sh
. "$(dirname "$0")/../../scripts/lib.sh"

platforms=""
case ${1:-} in
--platforms=?*)
    platforms=${1#--platforms=}
    shift
    ;;
esac
[ $# -ge 1 ] || {
    echo "usage: $0 [--platforms=DIR] COMMAND [ARGUMENT]..." >&2
    exit 2
}
skip() {
    [ "${CI:-}" != true ] || fail "$* (CI runs the tests on Wayland too)"
    echo "skipped: $*" >&2
    exit 77
}
command -v sway >/dev/null || skip "no sway (Debian: sway)"
if [ -z "$platforms" ]; then
    platforms=$(qtpaths6 --query QT_INSTALL_PLUGINS 2>/dev/null)/platforms ||
        skip "no qtpaths6 to find Qt's plugins with (Debian: qt6-base-dev-tools)"
fi
[ -e "$platforms/libqwayland-generic.so" ] ||
    skip "no Qt Wayland plugin in $platforms (Debian: qt6-wayland)"

work=$(mktemp -d)
trap 'stop_wayland; rm -rf "$work"' EXIT
start_wayland "$work"
mkdir -m 700 "$work/runtime"
status=0
# With DISPLAY unset nothing can fall back on an X server.
env -u DISPLAY XDG_RUNTIME_DIR="$work/runtime" WAYLAND_DISPLAY="$wayland_display" \
    QT_QPA_PLATFORM=wayland "$@" || status=$?
exit "$status"
