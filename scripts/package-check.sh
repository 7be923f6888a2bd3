#!/usr/bin/env bash
# Builds Velmorin's Debian package and proves it the way a user meets it:
# the desktop entry and the AppStream metainfo pass Debian's validators, apt
# installs the package with the dependencies dpkg-shlibdeps computed, and the
# installed program starts. The package (and whatever apt pulled in for it)
# is removed again at the end, whether the checks pass or not.
#
#   scripts/package-check.sh [--fresh-root] [BUILD_DIR]      (default: build)
#
# This machine has the build's own packages, so apt finds most of the
# dependencies installed already. --fresh-root also installs the package
# into a minimal Debian root of this release, made with mmdebstrap from the
# archive, with apt and without recommended packages, and starts it there:
# that shows the Depends line alone is enough.
#
# Needs root or sudo, and Debian's desktop-file-utils, appstream, dpkg-dev,
# binutils and librsvg2-bin (scripts/install-deps.sh installs them); with
# --fresh-root also mmdebstrap and access to the Debian archive.
set -euo pipefail

fresh_root=false
build=build
for arg in "$@"; do
    case $arg in
    --fresh-root) fresh_root=true ;;
    -*)
        echo "usage: $0 [--fresh-root] [BUILD_DIR]" >&2
        exit 2
        ;;
    *) build=$arg ;;
    esac
done
# The build folder as given from where the script was called.
build=$(realpath -m "$build")
cd "$(dirname "$0")/.."
app_id=io.github.velmorin.Velmorin
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
apt_get() { $sudo env DEBIAN_FRONTEND=noninteractive apt-get "$@"; }

step() { printf '\n== %s\n' "$*"; }
fail() {
    printf 'package-check: %s\n' "$*" >&2
    exit 1
}

# Removing the package afterwards must not take away an installation the
# user made.
if dpkg-query -W -f='${Status}' velmorin 2>/dev/null | grep -q "install ok installed"; then
    fail "a velmorin package is installed already; remove it first (apt-get remove velmorin)"
fi

step "Building the package in $build"
if [ ! -f "$build/CMakeCache.txt" ]; then
    cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
cmake --build "$build" -j "$(nproc)"
rm -f "$build"/velmorin_*.deb "$build"/velmorin_*.deb.sha256
(cd "$build" && cpack)
debs=("$build"/velmorin_*.deb)
if [ ${#debs[@]} -ne 1 ] || [ ! -f "${debs[0]}" ]; then
    fail "expected one velmorin_*.deb in $build"
fi
deb=$(realpath "${debs[0]}")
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
echo "Depends: $depends"
# dpkg-shlibdeps must have found the Qt libraries the executable links.
grep -q "libqt6widgets6" <<<"$depends" || fail "the Depends line lacks the computed Qt libraries"

step "desktop-file-validate"
desktop-file-validate "$contents/usr/share/applications/$app_id.desktop"
echo "passed"

step "appstreamcli validate --no-net"
appstreamcli validate --no-net "$contents/usr/share/metainfo/$app_id.metainfo.xml"
# The whole tree too: the metainfo's launchable must name the desktop entry
# the package installs.
appstreamcli validate-tree --no-net "$contents"

step "Installing with apt"
installed_packages() {
    dpkg-query -W -f='${db:Status-Abbrev} ${Package}:${Architecture}\n' |
        awk '$1 == "ii" { print $2 }' | sort
}
before=$(installed_packages)
cleanup() {
    step "Removing the package again"
    # Also whatever apt installed for it, so the machine is left as it was.
    after=$(installed_packages)
    mapfile -t added < <(comm -13 <(echo "$before") <(echo "$after") | grep -v '^velmorin:')
    apt_get remove -y -q velmorin "${added[@]}"
    rm -rf "$contents"
}
trap cleanup EXIT
(cd "$(dirname "$deb")" && apt_get install -y -q "./$(basename "$deb")")

installed=/usr/bin/velmorin
[ -x "$installed" ] || fail "$installed is not installed"
dpkg -L velmorin

step "Version resource in the installed executable"
# The bytes in the installed file must be those the build embedded.
readelf -x .velmorin.version "$installed"
cmp -s <(readelf -x .velmorin.version "$installed") \
    <(readelf -x .velmorin.version "$build/app/velmorin") ||
    fail "the installed executable's version resource differs from the build's"

step "Starting $installed (offscreen)"
log=$contents/velmorin.log
QT_QPA_PLATFORM=offscreen "$installed" >"$log" 2>&1 &
pid=$!
sleep 2
if ! kill -0 "$pid" 2>/dev/null; then
    status=0
    wait "$pid" || status=$?
    cat "$log" >&2
    fail "the installed program ended within 2 s (exit status $status)"
fi
echo "running after 2 s (pid $pid)"
kill "$pid"
wait "$pid" 2>/dev/null || true
if [ -s "$log" ]; then
    echo "its output:"
    cat "$log"
fi

if $fresh_root; then
    # shellcheck source=/dev/null
    suite=$(. /etc/os-release && echo "${VERSION_CODENAME:-bookworm}")
    step "Installing into a fresh Debian $suite root"
    command -v mmdebstrap >/dev/null || fail "--fresh-root needs mmdebstrap"
    cat >"$contents/start-check.sh" <<'END'
QT_QPA_PLATFORM=offscreen /usr/bin/velmorin >/tmp/velmorin.log 2>&1 &
pid=$!
sleep 2
if kill -0 "$pid" 2>/dev/null; then
    echo "fresh root: /usr/bin/velmorin running after 2 s (pid $pid)"
    kill "$pid"
    exit 0
fi
cat /tmp/velmorin.log
echo "fresh root: /usr/bin/velmorin ended within 2 s"
exit 1
END
    # The root lives only while mmdebstrap runs its hooks (target /dev/null);
    # the hooks run with the root's /proc and /dev mounted.
    install_hook="chroot \"\$1\" env DEBIAN_FRONTEND=noninteractive"
    install_hook+=" apt-get install -y -q --no-install-recommends /tmp/$(basename "$deb")"
    # shellcheck disable=SC2016 # "$1" is the root, for mmdebstrap's hooks to expand.
    $sudo mmdebstrap --quiet --variant=apt \
        --customize-hook="copy-in $deb $contents/start-check.sh /tmp" \
        --customize-hook="$install_hook" \
        --customize-hook='chroot "$1" dpkg-query -W velmorin qt6-qpa-plugins' \
        --customize-hook='chroot "$1" sh /tmp/start-check.sh' \
        "$suite" /dev/null ||
        fail "installing and starting the package in a fresh $suite root failed"
fi

step "Package check passed"
