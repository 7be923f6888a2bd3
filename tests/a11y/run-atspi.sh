#!/usr/bin/env bash
# Runs atspi_check.py against a built Velmorin the way a screen reader meets
# it: a real X server (Xvfb, on a display it picks itself), a private D-Bus
# session with the accessibility bus of at-spi2-core, and the program on the
# xcb platform with Qt's accessibility bridge switched on.
#
#   tests/a11y/run-atspi.sh PATH/TO/velmorin
#   tests/ui/run-on-wayland.sh tests/a11y/run-atspi.sh PATH/TO/velmorin
#
# Run on a Wayland compositor as the second line does (QT_QPA_PLATFORM=wayland
# and WAYLAND_DISPLAY set), it starts no X server and the program runs on
# Qt's Wayland platform there instead.
#
# Exits 77 (a skip for CTest) when a tool it needs is missing: Debian's xvfb
# (not on Wayland), dbus (dbus-run-session), at-spi2-core and python3-pyatspi.
set -euo pipefail
# shellcheck source=../../scripts/lib.sh
. "$(dirname "$0")/../../scripts/lib.sh"

[ $# -eq 1 ] || {
    echo "usage: $0 PATH/TO/velmorin" >&2
    exit 2
}
program=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)
# Debian's interpreter, where python3-pyatspi lives, whatever python3 comes
# first on the PATH.
python=/usr/bin/python3
platform=xcb
if [ "${QT_QPA_PLATFORM:-}" = wayland ] && [ -n "${WAYLAND_DISPLAY:-}" ]; then
    platform=wayland
fi

skip() {
    echo "AT-SPI check skipped: $*" >&2
    exit 77
}
[ $platform = wayland ] || command -v Xvfb >/dev/null || skip "no Xvfb (Debian: xvfb)"
command -v dbus-run-session >/dev/null || skip "no dbus-run-session (Debian: dbus)"
launcher=""
for candidate in /usr/libexec/at-spi-bus-launcher /usr/lib/at-spi2-core/at-spi-bus-launcher; do
    [ -x "$candidate" ] && launcher=$candidate && break
done
[ -n "$launcher" ] || skip "no at-spi-bus-launcher (Debian: at-spi2-core)"
if [ ! -x "$python" ] || ! "$python" -c "import pyatspi" 2>/dev/null; then
    skip "no pyatspi for $python (Debian: python3-pyatspi)"
fi
[ -x "$program" ] || {
    echo "run-atspi: $program is not an executable" >&2
    exit 2
}

work=$(mktemp -d)
trap 'stop_xvfb; rm -rf "$work"' EXIT

if [ $platform = xcb ]; then
    # The accessibility bus launcher connects to the X server only for a
    # moment; start_xvfb's -noreset keeps that from refusing the program.
    start_xvfb "$work"
    export DISPLAY=$xvfb_display
    echo "X display $DISPLAY"
else
    echo "Wayland display $WAYLAND_DISPLAY"
fi

# A runtime folder of this run's own keeps Qt and D-Bus away from the user's.
mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR="$work/runtime"
unset DBUS_SESSION_BUS_ADDRESS AT_SPI_BUS_ADDRESS

# The program keeps no setting and writes no file: it gets a home and XDG
# folders of its own, empty, which must still be empty once the check has
# used and closed it. Only the program: the bus and the check keep theirs.
home=$work/home
mkdir "$home"
# shellcheck disable=SC2016 # "$@" is the wrapper's own.
printf '#!/bin/bash\nexec env HOME=%q XDG_CONFIG_HOME=%q XDG_DATA_HOME=%q XDG_STATE_HOME=%q XDG_CACHE_HOME=%q %q "$@"\n' \
    "$home" "$home/.config" "$home/.local/share" "$home/.local/state" "$home/.cache" "$program" \
    >"$work/velmorin"
chmod +x "$work/velmorin"

# The launcher starts the accessibility bus and its registry at once rather
# than on the first request; the session, and everything in it, ends with
# the check. timeout bounds the whole run should a bus call hang.
# shellcheck disable=SC2016 # the inner script reads its own arguments.
timeout --kill-after=10 120 dbus-run-session -- bash -c '
    "$1" --launch-immediately &
    launcher=$!
    status=0
    "$2" "$3" --platform="$4" "$5" || status=$?
    kill "$launcher" && wait "$launcher"
    exit "$status"
' run-atspi "$launcher" "$python" "$here/atspi_check.py" "$platform" "$work/velmorin"

written=$(find "$home" -mindepth 1)
if [ -n "$written" ]; then
    printf 'run-atspi: the program wrote, where it must keep nothing:\n%s\n' "$written" >&2
    exit 1
fi
echo "no file written in the program's home or XDG folders"
