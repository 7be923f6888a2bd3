#!/usr/bin/env bash
# Builds the Debian package of the current commit twice and requires the two
# to be the same bytes, as Debian's reproducible builds do:
#
#   scripts/reproducible-check.sh [--arm64 | --windows]
#
# The two builds differ in what must not matter: the folder of the sources
# and of the build (at different depths), the time of the build (one after
# the other), the umask (022 and 077), the locale and the time zone. On a
# difference, scripts/compare-debs.sh names the files that differ, and the
# check fails. It then shows that the comparison can fail: the first build
# packaged again under another SOURCE_DATE_EPOCH must differ.
#
# --arm64 checks the arm64 package of the cross build instead (the tools of
# scripts/install-deps.sh arm64). --windows checks the Windows installer and
# zip instead (scripts/build-windows-package.sh), byte for byte; there the
# zip packaged again under another SOURCE_DATE_EPOCH must differ. WERROR and
# JOBS go to the builds.
set -euo pipefail
# shellcheck source=lib.sh
. "$(dirname "$0")/lib.sh"

cmake_args=()
windows=false
case ${1:-} in
"") ;;
--windows) windows=true ;;
--arm64)
    export DEB_HOST_ARCH=arm64
    # Relative: CMake finds it in each clone's sources.
    cmake_args=(-DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake)
    ;;
*)
    echo "usage: $0 [--arm64 | --windows]" >&2
    exit 2
    ;;
esac
cd "$(dirname "$0")/.."

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Two clones of the commit: nothing uncommitted takes part, as in a release.
first=$work/a/velmorin
second=$work/second-place/further/down/src
git clone -q --no-hardlinks . "$first"
git clone -q --no-hardlinks . "$second"
epoch=$(git log -1 --format=%ct)

# The members of two zips with their times, modes and checksums, side by side.
compare_zips() {
    local listing='import sys, zipfile
for i in zipfile.ZipFile(sys.argv[1]).infolist():
    print(i.filename, i.date_time, oct(i.external_attr >> 16), i.CRC, i.file_size)'
    diff <(python3 -c "$listing" "$1") <(python3 -c "$listing" "$2") || true
}

if $windows; then
    echo "== First build: $first/build-windows-package, umask 022, C.UTF-8, UTC"
    (cd "$first" && umask 022 && env LC_ALL=C.UTF-8 TZ=UTC \
        scripts/build-windows-package.sh build-windows-package)
    echo "== Second build: $work/b/out, umask 077, POSIX locale, UTC+14"
    (cd "$second" && umask 077 && env LC_ALL=POSIX TZ=Pacific/Kiritimati \
        scripts/build-windows-package.sh "$work/b/out")
    # The one file of a kind a build wrote.
    windows_file() {
        local files=("$1"/Velmorin-*-win64."$2")
        if [ ${#files[@]} -ne 1 ] || [ ! -f "${files[0]}" ]; then
            fail "no .$2 in $1"
        fi
        echo "${files[0]}"
    }
    for kind in exe zip; do
        built_first=$(windows_file "$first/build-windows-package" "$kind")
        built_second=$(windows_file "$work/b/out" "$kind")
        if ! cmp "$built_first" "$built_second"; then
            [ "$kind" != zip ] || compare_zips "$built_first" "$built_second"
            fail "the two builds of $(git rev-parse --short HEAD) differ: $(basename "$built_first")"
        fi
        echo "the same bytes: $(basename "$built_first") ($(sha256sum <"$built_first" | cut -c1-16)...)"
    done
    echo "== The comparison must see a difference: the first build's zip packaged a day later"
    (cd "$first/build-windows-package" &&
        SOURCE_DATE_EPOCH=$((epoch + 86400)) cpack -G ZIP -B "$work/later" >/dev/null)
    later=$(windows_file "$work/later" zip)
    ! cmp -s "$built_first" "$later" || fail "a zip with other times compared as identical"
    echo "reproducible-check: passed: the Windows installer and zip are the same from both builds"
    exit 0
fi

echo "== First build: $first/build-package, umask 022, C.UTF-8, UTC"
(cd "$first" && umask 022 && env LC_ALL=C.UTF-8 TZ=UTC scripts/build-package.sh build-package "${cmake_args[@]}")
echo "== Second build: $work/b/out, umask 077, POSIX locale, UTC+14"
(cd "$second" && umask 077 && env LC_ALL=POSIX TZ=Pacific/Kiritimati \
    scripts/build-package.sh "$work/b/out" "${cmake_args[@]}")

one=$(one_deb "$first/build-package")
two=$(one_deb "$work/b/out")
scripts/compare-debs.sh "$one" "$two" ||
    fail "the two builds of $(git rev-parse --short HEAD) differ (see above)"

echo "== The comparison must see a difference: the first build packaged a day later"
mkdir -p "$work/later"
(cd "$first/build-package" && SOURCE_DATE_EPOCH=$((epoch + 86400)) cpack -B "$work/later" >/dev/null)
later=$(one_deb "$work/later")
if scripts/compare-debs.sh "$one" "$later"; then
    fail "a package with other times compared as identical"
fi
echo "reproducible-check: passed: $(basename "$one") is the same from both builds"
