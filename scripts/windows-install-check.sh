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
#   its window and is still running a few seconds later;
# - each TEST.exe given (a Qt Test program of the same build, with the test
#   functions named after it, or all) runs from the installed folder, so that
#   it loads the installed DLLs and plugins, on the Windows platform plugin:
#   the window's numbers and the version read through the Windows version
#   functions are checked there;
# - the uninstaller takes all of it away again.
#
# Needs wine64, Xvfb and xwininfo (Debian: wine64, xvfb, x11-utils).
set -euo pipefail
# shellcheck source=lib.sh
. "$(dirname "$0")/lib.sh"

if [ $# -lt 1 ] || [ ! -f "$1" ]; then
    echo "usage: $0 INSTALLER.exe [TEST.exe[:FUNCTION,...]...]" >&2
    exit 2
fi
installer=$(realpath "$1")
shift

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
    "$wine" "$folder/$name" -platform windows "${functions[@]}" ||
        fail "$name failed in the installed folder"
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
