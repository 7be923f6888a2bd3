#!/usr/bin/env bash
# Pictures of the real window for the README: builds the program when it is
# not built, starts it on an X server of its own (Xvfb) under a plain window
# manager (twm), sets the README's example as a user would, with the pointer
# and the keyboard (xdotool), and writes both pages as PNGs:
#
#   scripts/screenshots.sh [BUILD_DIR] [OUT_DIR]   (default: build, docs)
#
#   OUT_DIR/screenshot-speeds.png   HSS Aluminum chosen, diameter 1: 1200 and 3200 rpm
#   OUT_DIR/screenshot-feeds.png    the feed page that choice filled in
#
# The window's text is in Liberation Sans and Mono, the fonts the package
# asks for, and in no other: fontconfig is pointed at fonts-liberation's
# folder alone, so other fonts installed on the machine change nothing.
# Numbers are written in the C locale (decimal point). Each picture must have
# the window's size. Needs Debian's xvfb, twm, xdotool, x11-utils,
# imagemagick and fonts-liberation (scripts/install-deps.sh test).
set -euo pipefail
# shellcheck source=lib.sh
. "$(dirname "$0")/lib.sh"

build=$(realpath -m "${1:-build}")
out=$(realpath -m "${2:-docs}")
cd "$(dirname "$0")/.."

for tool in Xvfb twm xdotool xwininfo import identify; do
    command -v "$tool" >/dev/null || fail "$tool is missing (scripts/install-deps.sh test installs it)"
done

# The program alone, configured as `make run` configures a new build folder.
if [ ! -f "$build/CMakeCache.txt" ]; then
    cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DVELMORIN_BUILD_TESTS=OFF -DVELMORIN_BUILD_BENCH=OFF
fi
cmake --build "$build" --target velmorin
program=$build/app/velmorin

work=$(mktemp -d)
# The window manager and the program; the X server is stop_xvfb's.
started=()
cleanup() {
    if [ ${#started[@]} -gt 0 ]; then
        kill "${started[@]}" 2>/dev/null || true
        wait "${started[@]}" 2>/dev/null || true
    fi
    stop_xvfb
    rm -rf "$work"
}
trap cleanup EXIT

# Only the package's fonts, with a font cache of this run's own.
is_installed fonts-liberation || fail "fonts-liberation is not installed"
fonts=$(dpkg -L fonts-liberation | grep -m1 -E '/Liberation[^/]*\.ttf$' || true)
[ -n "$fonts" ] || fail "fonts-liberation holds no Liberation font"
cat >"$work/fonts.conf" <<END
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <dir>$(dirname "$fonts")</dir>
  <cachedir>$work/fontconfig</cachedir>
</fontconfig>
END

start_xvfb "$work"
export DISPLAY=$xvfb_display

# twm, told to put each window where the program asks (the program centres
# its window) rather than to wait for the user to place it.
cat >"$work/twmrc" <<'END'
RandomPlacement
UsePPosition "on"
NoGrabServer
END
twm -f "$work/twmrc" >"$work/twm.log" 2>&1 &
started+=("$!")

env -i PATH="$PATH" HOME="$work" DISPLAY="$DISPLAY" LC_ALL=C.UTF-8 QT_QPA_PLATFORM=xcb \
    FONTCONFIG_FILE="$work/fonts.conf" XDG_RUNTIME_DIR="$work" \
    "$program" >"$work/velmorin.log" 2>&1 &
started+=("$!")

# The program's main window, by its class (its leader window, never mapped,
# has the class too).
window=$(timeout 20 xdotool search --sync --onlyvisible --class Velmorin | head -n1) ||
    fail "no Velmorin window within 20 s: $(cat "$work/velmorin.log")"
read -r width height < <(xwininfo -id "$window" |
    awk '/^ *Width:/ { w = $2 } /^ *Height:/ { h = $2 } END { print w, h }')
# The size as the X server has it, which every picture must have (CI reads
# this line).
echo "window size: $width x $height"

# capture FILE: the window as it is now, without the window manager's frame.
# No time stamps in the file: the same window gives the same bytes.
capture() {
    import -window "$window" -define png:exclude-chunks=date,time "$1"
    local size
    size=$(identify -format '%w %h' "$1")
    [ "$size" = "$width $height" ] || fail "$1 is $size, the window $width $height"
}
# settle: lets the program answer the events sent so far and paint.
settle() { sleep 1; }

settle
capture "$work/start.png"

# Aluminum, the first item of the HSS group: the group stands at (3, 59) on
# the page, the page below the tab strip, and each of its eight items takes
# an eighth of its height below the caption.
xdotool mousemove --window "$window" 24 104 click 1
settle
mkdir -p "$out"
capture "$out/screenshot-speeds.png"
# A click that missed the item would leave the window as it was.
if cmp -s "$work/start.png" "$out/screenshot-speeds.png"; then
    fail "the window did not change: the click missed HSS Aluminum"
fi

# To the feed page as from the keyboard; the choice above filled it in.
xdotool key --clearmodifiers ctrl+Tab
settle
capture "$out/screenshot-feeds.png"
if cmp -s "$out/screenshot-speeds.png" "$out/screenshot-feeds.png"; then
    fail "the window did not change: Ctrl+Tab did not open the feed page"
fi

echo "wrote $out/screenshot-speeds.png and $out/screenshot-feeds.png"
