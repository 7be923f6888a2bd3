#!/usr/bin/env bash
# Builds Velmorin's Debian package and proves it the way a user meets it:
# the desktop entry and the AppStream metainfo pass Debian's validators, the
# Depends line names the packages of the Qt libraries and of the X11 platform
# plugin and the Recommends line the Wayland one's, apt installs the package
# with them, and the installed program starts. The package (and whatever apt
# pulled in for it) is removed again at the end, whether the checks pass or
# not. Debian's own checks run too: lintian on the package, hardening-check
# on the built and the installed program, and the installed program's window
# must carry its icon on an X server.
#
#   scripts/package-check.sh [--fresh-root[=SUITE,...]] [BUILD_DIR]   (default: build-package)
#
# The package is built by scripts/build-package.sh in BUILD_DIR. This
# machine has the build's own packages, so apt finds most of the
# dependencies installed already. --fresh-root also installs the package
# into a minimal Debian root of this release (or of each SUITE named:
# bookworm,trixie shows that a package built on Debian 12 installs and starts
# on 13 too), made with mmdebstrap from the archive, with apt and without
# recommended packages, and starts it there: that shows the Depends line
# alone is enough; there, without the Wayland plugin, a Wayland display
# gets the program's one line.
#
# Needs root or sudo, and Debian's desktop-file-utils, appstream, dpkg-dev,
# binutils, librsvg2-bin, lintian, devscripts, xvfb and x11-utils
# (scripts/install-deps.sh installs them); with --fresh-root also mmdebstrap
# and access to the Debian archive.
set -euo pipefail
# shellcheck source=lib.sh
. "$(dirname "$0")/lib.sh"

fresh_root=false
suites=""
build="build-package"
for arg in "$@"; do
    case $arg in
    --fresh-root) fresh_root=true ;;
    --fresh-root=*)
        fresh_root=true
        suites=${arg#--fresh-root=}
        ;;
    -*)
        echo "usage: $0 [--fresh-root[=SUITE,...]] [BUILD_DIR]" >&2
        exit 2
        ;;
    *) build=$arg ;;
    esac
done
# The build folder as given from where the script was called.
build=$(realpath -m "$build")
cd "$(dirname "$0")/.."
app_id=io.github.velmorin.Velmorin

step() { printf '\n== %s\n' "$*"; }

# hardened PROGRAM: every protection that Debian's hardening-check can find.
hardened() { scripts/hardening-check.sh "$1" || fail "hardening-check: $1 lacks a protection"; }

# Removing the package afterwards must not take away an installation the
# user made.
if is_installed velmorin; then
    fail "a velmorin package is installed already; remove it first (apt-get remove velmorin)"
fi

step "Building the package in $build"
scripts/build-package.sh "$build"
deb=$(one_deb "$build")
echo "Package: $deb"

step "Contents"
contents=$(mktemp -d)
trap 'rm -rf "$contents"' EXIT
dpkg-deb -x "$deb" "$contents"
expected=(
    usr/bin/velmorin
    "usr/share/applications/$app_id.desktop"
    "usr/share/metainfo/$app_id.metainfo.xml"
    "usr/share/icons/hicolor/scalable/apps/$app_id.svg"
    usr/share/doc/velmorin/copyright
    usr/share/doc/velmorin/changelog.gz
    usr/share/doc/velmorin/changelog.Debian.gz
    usr/share/man/man1/velmorin.1.gz
)
for size in 48 64 128 256; do
    expected+=("usr/share/icons/hicolor/${size}x${size}/apps/$app_id.png")
done
for f in "${expected[@]}"; do
    [ -f "$contents/$f" ] || fail "the package lacks /$f"
    echo "/$f"
done
for size in 48 64 128 256; do
    file "$contents/usr/share/icons/hicolor/${size}x${size}/apps/$app_id.png" |
        grep -q "PNG image data, $size x $size," || fail "the ${size}x${size} icon is not $size px"
done
depends=$(dpkg-deb -f "$deb" Depends)
recommends=$(dpkg-deb -f "$deb" Recommends)
echo "Depends: $depends"
echo "Recommends: $recommends"
# names PACKAGE LINE: whether a Depends or Recommends line names the package.
names() { grep -qE "(^|, |\| )$1( |,|$)" <<<"$2"; }
# dpkg-shlibdeps must have found the Qt libraries the executable links, by the
# names of the packages that hold them on this release (Debian 13's Qt Core
# carries the t64 suffix).
for library in libQt6Core libQt6Gui libQt6Widgets; do
    path=$(ldd "$build/app/velmorin" | awk -v lib="$library" 'index($1, lib) == 1 { print $3 }')
    holder=$(dpkg -S "$(readlink -f "$path")" 2>/dev/null | cut -d: -f1)
    [ -n "$holder" ] || fail "no installed package holds $library, which the program links"
    names "$holder" "$depends" || fail "the Depends line lacks $holder, which holds $library here"
    echo "$library comes from $holder, which Depends names"
done
# Qt's platform plugins, which no link shows: the X11 (xcb) and offscreen
# ones must come with a package the Depends line names (Qt's GUI library's);
# the Wayland one, which only a Wayland desktop needs, is recommended.
for plugin in xcb:libqxcb.so offscreen:libqoffscreen.so; do
    holders=$(dpkg -S "*/qt6/plugins/platforms/${plugin#*:}" 2>/dev/null | cut -d: -f1 | sort -u)
    [ -n "$holders" ] || fail "no installed package holds Qt's ${plugin%%:*} platform plugin"
    for holder in $holders; do
        names "$holder" "$depends" ||
            fail "the Depends line lacks $holder, which holds Qt's ${plugin%%:*} platform plugin here"
        echo "Qt's ${plugin%%:*} platform plugin comes from $holder, which Depends names"
    done
done
names qt6-wayland "$recommends" ||
    fail "the Recommends line lacks qt6-wayland, which holds Qt's Wayland platform plugin"
if names qt6-wayland "$depends"; then
    fail "the Depends line names qt6-wayland, which a desktop on X11 alone does not need"
fi
echo "Qt's Wayland platform plugin comes from qt6-wayland, which Recommends names"

step "lintian --pedantic"
lintian_check "$deb"
overrides=$contents/usr/share/lintian/overrides/velmorin
if [ -f "$overrides" ]; then
    echo "passed, with these overrides:"
    cat "$overrides"
else
    echo "passed, with no override"
fi

step "hardening-check $build/app/velmorin"
hardened "$build/app/velmorin"
if [ "$(dpkg-deb -f "$deb" Architecture)" = amd64 ]; then
    # Code built with -fcf-protection starts each function with a landing pad.
    first=$(objdump -d --no-show-raw-insn --disassemble=main "$build/app/velmorin" |
        awk '/<main>:/ { getline; print }')
    grep -q endbr64 <<<"$first" || fail "main does not start with endbr64: built without -fcf-protection"
    echo "main starts with endbr64: built with -fcf-protection"
fi
# "Stack clash protection: unknown" says that no function of the program has
# a frame large enough to need probes, so none can be found. That every
# compile unit of the program's own was built with the protection is read
# from the options GCC records in the debug information.
producers=$(readelf --debug-dump=info "$build/app/velmorin" | grep -o 'DW_AT_producer.*GNU C++.*' | sort -u)
[ -n "$producers" ] || fail "no compile unit of the program's own in its debug information"
if grep -v -- '-fstack-clash-protection' <<<"$producers"; then
    fail "a compile unit above was built without -fstack-clash-protection"
fi
echo "every compile unit was built with -fstack-clash-protection"

step "desktop-file-validate"
desktop-file-validate "$contents/usr/share/applications/$app_id.desktop"
echo "passed"

step "appstreamcli validate --pedantic --no-net"
# Two findings are accepted: the upper case in the id, which is the desktop
# entry's and the icon's name too and so stays, and the missing homepage,
# which the project does not have yet (AppStream 1.0 warns of it, and so
# fails the validation). Anything else fails.
validated() {
    local report status=0 unexpected
    report=$(appstreamcli "$@" 2>&1) || status=$?
    echo "$report"
    unexpected=$(grep -E '^[[:space:]]*[EWIP]: ' <<<"$report" |
        grep -vE ': (cid-contains-uppercase-letter|url-homepage-missing)( |$)' || true)
    [ -z "$unexpected" ] || fail "appstreamcli $1 found more than the accepted findings: $unexpected"
    if [ $status -ne 0 ] && ! grep -qE '^[[:space:]]*W: .*: url-homepage-missing' <<<"$report"; then
        fail "appstreamcli $1 failed (exit status $status)"
    fi
}
validated validate --pedantic --no-net "$contents/usr/share/metainfo/$app_id.metainfo.xml"
# The whole tree too: the metainfo's launchable must name the desktop entry
# the package installs.
validated validate-tree --pedantic --no-net "$contents"

step "Installing with apt"
before=$(installed_packages)
# The processes the checks start are ended whatever happens.
pid=""
cleanup() {
    [ -z "$pid" ] || kill "$pid" 2>/dev/null || true
    stop_xvfb
    step "Removing the package again"
    # Also whatever apt installed for it, so the machine is left as it was.
    after=$(installed_packages)
    mapfile -t added < <(comm -13 <(echo "$before") <(echo "$after") | grep -v '^velmorin:')
    apt_get remove -y -q velmorin "${added[@]}"
    rm -rf "$contents"
}
trap cleanup EXIT
# With recommended packages, as apt installs by default (the fresh roots
# CI runs this in turn them off): the Wayland platform plugin comes too.
(cd "$(dirname "$deb")" &&
    apt_get install -y -q -o APT::Install-Recommends=true "./$(basename "$deb")")
is_installed qt6-wayland || fail "apt did not install qt6-wayland, which the package recommends"
dpkg -S "*/qt6/plugins/platforms/libqwayland-generic.so" | grep -q '^qt6-wayland:' ||
    fail "qt6-wayland does not hold Qt's Wayland platform plugin (libqwayland-generic.so)"

installed=/usr/bin/velmorin
[ -x "$installed" ] || fail "$installed is not installed"
dpkg -L velmorin

step "hardening-check $installed"
hardened "$installed"

step "Version resource in the installed executable"
# The bytes in the installed file must be those the build embedded.
readelf -x .velmorin.version "$installed"
cmp -s <(readelf -x .velmorin.version "$installed") \
    <(readelf -x .velmorin.version "$build/app/velmorin") ||
    fail "the installed executable's version resource differs from the build's"

step "Starting $installed (offscreen)"
log=$contents/velmorin.log
QT_QPA_PLATFORM=offscreen still_running 2 "$log" "$installed"

step "The window's icon on an X server"
# Window managers that do not look the desktop entry up show the icon the
# window carries itself, in _NET_WM_ICON.
start_xvfb "$contents"
display=$xvfb_display
# On X, whatever platform the caller chose for the other checks (CI runs
# them offscreen).
QT_QPA_PLATFORM=xcb DISPLAY=$display "$installed" >"$log" 2>&1 &
pid=$!
# The top-level window, by its class (the program's leader window has the
# bare title too), and its icon once it is set: at most 10 s.
window=""
icons=""
for _ in $(seq 50); do
    window=$(xwininfo -display "$display" -root -tree |
        awk '/\("velmorin" "Velmorin"\)/ && !found { print $1; found = 1 }')
    if [ -n "$window" ]; then
        # -len: the four sizes take some 350 kB, more than xprop reads by default.
        icons=$(xprop -display "$display" -len 4000000 -id "$window" _NET_WM_ICON |
            grep -o 'Icon ([0-9]* x [0-9]*)' || true)
        # The program writes one size at a time, the largest first.
        grep -qx 'Icon (48 x 48)' <<<"$icons" && break
    fi
    sleep 0.2
done
[ -n "$window" ] || fail "no Velmorin window on display $display within 10 s: $(cat "$log")"
kill "$pid"
wait "$pid" 2>/dev/null || true
pid=""
stop_xvfb
echo "window $window, _NET_WM_ICON:"
echo "$icons"
for size in 48 64 128 256; do
    grep -qx "Icon ($size x $size)" <<<"$icons" || fail "_NET_WM_ICON lacks the $size x $size icon"
done

if $fresh_root; then
    [ -n "$suites" ] || suites=$(debian_release)
    # In the root, apt as a user runs it (with recommended packages, which
    # mmdebstrap's root turns off) would bring the Wayland platform plugin
    # with the package. Installed with only what its Depends line names, the
    # program starts; on a Wayland display it says in one line that Qt found
    # no plugin for it, and ends with status 1.
    in_root=$(
        printf 'deb=/tmp/%q\n' "$(basename "$deb")"
        cat <<'END'
plan=$(apt_get install -s -o APT::Install-Recommends=true "$deb")
grep -q '^Inst qt6-wayland ' <<<"$plan" || fail "apt would not install qt6-wayland with the package"
apt_get install -y -q --no-install-recommends "$deb"
dpkg-query -W velmorin libqt6gui6
! is_installed qt6-wayland || fail "qt6-wayland was installed without recommended packages"
QT_QPA_PLATFORM=offscreen still_running 2 /tmp/velmorin.log /usr/bin/velmorin
status=0
WAYLAND_DISPLAY=wayland-0 XDG_RUNTIME_DIR=/tmp /usr/bin/velmorin 2>/tmp/velmorin.err || status=$?
cat /tmp/velmorin.err
# The README's table of lines gives this one and what to do about it.
line='velmorin: cannot open the window on WAYLAND_DISPLAY=wayland-0: Could not find the Qt platform plugin "wayland" in ""'
if [ "$status" -ne 1 ] || [ "$(wc -l </tmp/velmorin.err)" -ne 1 ] ||
    ! grep -qF "$line" /tmp/velmorin.err; then
    fail "on Wayland without its plugin: status $status, not the one line the README gives"
fi
END
    )
    for suite in ${suites//,/ }; do
        step "Installing into a fresh Debian $suite root"
        fresh_root "$suite" apt "" "$in_root" "$deb" ||
            fail "installing and starting the package in a fresh $suite root failed"
    done
fi

step "Package check passed"
