#!/usr/bin/env bash
# Installs the Windows installer as a user would, silently, under Wine on an
# X server of its own (Xvfb), in a fresh Wine prefix, and checks it:
#
#   scripts/windows-install-check.sh INSTALLER.exe [TEST.exe[:FUNCTION,...]...]
#
# - the installer needs no administrator rights and puts the program in the
#   user's own program folder, with the Start-menu entry, the uninstaller and
#   the entry in the list of installed programs (HKCU);
# - the installed velmorin.exe starts on Windows' own platform plugin, shows
#   its window with its icon and is still running a few seconds later;
# - used as a user would, with keys and clicks (xdotool): choosing high-speed
#   steel on aluminum at the first diameter, 1 inch, shows 1200 and 3200,
#   read back by selecting and copying each field (the clipboard reaches X11
#   through Wine); each click on the status line changes what the window
#   shows, and --version prints the version the status line appends, read
#   by the same reader from the installed program's version resource;
# - each TEST.exe given (a Qt Test program of the same build, with the test
#   functions named after it, or all) runs from the installed folder, so that
#   it loads the installed DLLs and plugins, on the Windows platform plugin:
#   the window's numbers and the version read through the Windows version
#   functions are checked there;
# - the uninstaller takes all of it away again.
#
# Needs wine64, Xvfb, xwininfo, xprop, xwd, xdotool and xclip (Debian:
# wine64, xvfb, x11-utils, x11-apps, xdotool, xclip).
set -euo pipefail
# shellcheck source=lib.sh
. "$(dirname "$0")/lib.sh"

if [ $# -lt 1 ] || [ ! -f "$1" ]; then
    echo "usage: $0 INSTALLER.exe [TEST.exe[:FUNCTION,...]...]" >&2
    exit 2
fi
installer=$(realpath "$1")
shift
# The version of the installer's name, Velmorin-<version>-win64.exe.
expected_version=$(basename "$installer" | sed -n 's/^Velmorin-\([0-9.]*\)-win64\.exe$/\1/p')
[ -n "$expected_version" ] || fail "no version in the installer's name: $(basename "$installer")"

work=$(mktemp -d)
program=""
cleanup() {
    [ -z "$program" ] || kill "$program" 2>/dev/null || true
    WINEPREFIX=$work/prefix /usr/lib/wine/wineserver -k 2>/dev/null || true
    stop_xvfb
    rm -rf "$work"
}
trap cleanup EXIT
start_xvfb "$work"
export DISPLAY=$xvfb_display

export WINEPREFIX=$work/prefix WINEDEBUG=-all
# The program is to show its window on Windows' own platform plugin, whatever
# the caller's Qt settings (CI runs on the offscreen platform).
unset QT_QPA_PLATFORM
# No Mono or Gecko downloads, and no menu entries on this machine for what
# is installed inside Wine.
export WINEDLLOVERRIDES='mscoree,mshtml=;winemenubuilder.exe=d'
wine=/usr/lib/wine/wine64
"$wine" wineboot --init >/dev/null 2>&1
user=$("$wine" cmd /c 'echo %USERNAME%' 2>/dev/null | tr -d '\r')
[ -n "$user" ] || fail "no user name inside Wine"
home=$WINEPREFIX/drive_c/users/$user
# The Qt the tests were built against (scripts/build-qt-windows.sh).
qt=$("$velmorin_root"/scripts/build-qt-windows.sh --print-prefix)
folder=$home/AppData/Local/Programs/Velmorin
shortcut="$home/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Velmorin.lnk"
key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Velmorin'

echo "== Installing $(basename "$installer") silently"
start=$(date +%s)
"$wine" "$installer" /S || fail "the installer failed"
"$(dirname "$wine")/wineserver" -w
echo "installed in $(($(date +%s) - start)) s"
for f in velmorin.exe Uninstall.exe Qt6Core.dll Qt6Gui.dll Qt6Widgets.dll platforms/qwindows.dll \
    styles/qwindowsvistastyle.dll libssp-0.dll licenses/Velmorin.txt; do
    [ -f "$folder/$f" ] || fail "not installed: $f (in $folder)"
done
[ -f "$shortcut" ] || fail "no Start-menu entry: $shortcut"
"$wine" reg query "$key" /v UninstallString >/dev/null 2>&1 ||
    fail "no entry in the list of installed programs ($key)"
# The per-machine places stay untouched: no administrator rights were used.
[ ! -e "$WINEPREFIX/drive_c/Program Files/Velmorin" ] || fail "installed for all users"
echo "installed for user $user: $(du -sh "$folder" | cut -f1) in AppData\\Local\\Programs\\Velmorin"

echo "== Starting the installed program"
"$wine" "$folder/velmorin.exe" >"$work/program.log" 2>&1 &
program=$!
title=""
for _ in $(seq 1 60); do
    title=$(xwininfo -root -tree 2>/dev/null | grep -o '"Velmorin - [^"]*"' | head -n 1 || true)
    [ -n "$title" ] && break
    kill -0 "$program" 2>/dev/null || break
    sleep 1
done
[ -n "$title" ] || fail "no window of the program appeared: $(cat "$work/program.log")"
echo "window: $title"
sleep 5
kill -0 "$program" 2>/dev/null || fail "the program ended: $(cat "$work/program.log")"
echo "still running 5 s after its window appeared"

window=$(xdotool search --name '^Velmorin - ' | head -n 1)
[ -n "$window" ] || fail "xdotool does not find the window"
# Wine puts the icon Qt gives the window on the X window, as the icon of
# each size it holds: width, height, then the pixels. The first must be
# drawn (not all transparent).
icon=$(xprop -id "$window" -notype 32c _NET_WM_ICON | sed -n 's/^_NET_WM_ICON = //p' |
    tr -d ' ' | tr ',' '\n' | awk 'NR == 1 { w = $1 } NR == 2 { h = $1 }
        NR > 2 && NR <= 2 + w * h && $1 != 0 { drawn++ }
        END { if (w > 0 && h > 0 && drawn > 0) printf "%d x %d, %d pixels drawn", w, h, drawn }')
[ -n "$icon" ] || fail "the window has no icon: $(xprop -id "$window" _NET_WM_ICON | head -c 200)"
echo "window icon: $icon (its first size)"

# key KEY...: each key to the window, as typed, a moment apart.
key() {
    xdotool key --window "$window" --delay 150 "$@"
    sleep 0.5
}
# copied: the text of the field with the focus, as a user copies it. The
# clipboard is emptied first; a busy machine may take a while to fill it.
copied() {
    local text=""
    printf '' | xclip -selection clipboard
    key ctrl+a ctrl+c
    for _ in $(seq 1 20); do
        text=$(xclip -o -selection clipboard 2>/dev/null || true)
        [ -z "$text" ] || break
        sleep 0.25
    done
    echo "$text"
}
# The focus starts on the page tabs: Tab to the high-speed-steel group, Space
# chooses its first material, aluminum; Tab past the carbide group and the
# diameter to the low speed, then the high speed.
xdotool windowfocus --sync "$window"
key Tab space Tab Tab Tab
low=$(copied)
key Tab
high=$(copied)
[ "$low $high" = "1200 3200" ] ||
    fail "high-speed steel on aluminum at 1 inch: '$low' and '$high', not 1200 and 3200"
echo "high-speed steel, aluminum, 1 inch: $low and $high"

# The status line, along the bottom of the window: each click appends the
# version, so each changes what the window shows. With the focus on the
# metric check box and the pointer already on the line, nothing else moves:
# the window is first left to settle until two pictures a second apart are
# the same.
key Tab
read -r width height < <(xwininfo -id "$window" | sed -n 's/^ *Width: //p; s/^ *Height: //p' |
    paste -s -d ' ')
xdotool mousemove --window "$window" 40 $((height - 6))
shot() { xwd -silent -id "$window" | sha256sum; }
# settled: the picture of the window once it stops changing, or nothing.
settled() {
    local last now
    last=$(shot)
    for _ in $(seq 1 10); do
        sleep 1
        now=$(shot)
        if [ "$now" = "$last" ]; then
            echo "$now"
            return
        fi
        last=$now
    done
}
before=$(settled)
[ -n "$before" ] || fail "the window keeps changing by itself; the status line cannot be checked"
for click in first second; do
    xdotool click 1
    after=$(settled)
    [ -n "$after" ] || fail "the window kept changing after the $click click on the status line"
    [ "$after" != "$before" ] ||
        fail "the $click click on the status line (${width} x ${height} window) changed nothing"
    before=$after
done
version=$("$wine" "$folder/velmorin.exe" --version 2>&1 | tr -d '\r')
[ "$version" = "Velmorin $expected_version" ] ||
    fail "velmorin.exe --version: '$version', not 'Velmorin $expected_version'"
echo "two clicks on the status line, each changed it; the installed program's version: $version"
kill "$program"
wait "$program" 2>/dev/null || true
program=""
"$(dirname "$wine")/wineserver" -w

for t in "$@"; do
    exe=${t%%:*}
    functions=()
    [ "$exe" = "$t" ] || IFS=, read -r -a functions <<<"${t#*:}"
    name=$(basename "$exe")
    echo "== $name ${functions[*]} from the installed folder, on the Windows platform plugin"
    # Qt Test's DLL, which the program does not ship, goes beside it too.
    cp "$exe" "$qt/bin/Qt6Test.dll" "$folder/"
    # Its report to a file: started from the installed folder, the test's
    # standard output does not reach this script under Wine.
    report=$work/${name%.exe}.txt
    status=0
    "$wine" "$folder/$name" -platform windows -o "Z:${report//\//\\},txt" "${functions[@]}" ||
        status=$?
    cat "$report" 2>/dev/null || true
    [ "$status" -eq 0 ] || fail "$name failed in the installed folder"
    # A test that ran nothing would pass too: at least one function besides
    # Qt Test's own two must have passed, and none failed.
    grep -Eq '^Totals: ([3-9]|[1-9][0-9]+) passed, 0 failed' "$report" ||
        fail "$name reported no passed test function in the installed folder"
    rm "$folder/$name" "$folder/Qt6Test.dll"
done

echo "== Uninstalling silently"
"$wine" "$folder/Uninstall.exe" /S || fail "the uninstaller failed"
# The uninstaller runs from a copy of itself, so that it can remove its own
# file: wait for every process of the prefix.
"$(dirname "$wine")/wineserver" -w
[ ! -e "$folder" ] || fail "left behind: $(find "$folder" | head -n 20)"
[ ! -e "$shortcut" ] || fail "the Start-menu entry was left behind"
! "$wine" reg query "$key" >/dev/null 2>&1 || fail "the uninstall entry was left behind"
echo "windows-install-check: passed"
