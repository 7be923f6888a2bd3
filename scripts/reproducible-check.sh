#!/usr/bin/env bash
# Builds the Debian package of the current commit twice and requires the two
# to be the same bytes, as Debian's reproducible builds do:
#
#   scripts/reproducible-check.sh [--arm64]
#
# The two builds differ in what must not matter: the folder of the sources
# and of the build (at different depths), the time of the build (one after
# the other), the umask (022 and 077), the locale and the time zone. On a
# difference, scripts/compare-debs.sh names the files that differ, and the
# check fails. It then shows that the comparison can fail: the first build
# packaged again under another SOURCE_DATE_EPOCH must differ.
#
# --arm64 checks the arm64 package of the cross build instead (the tools of
# scripts/install-deps.sh arm64). WERROR and JOBS go to the builds.
set -euo pipefail
# shellcheck source=lib.sh
. "$(dirname "$0")/lib.sh"

cmake_args=()
case ${1:-} in
"") ;;
--arm64)
    export DEB_HOST_ARCH=arm64
    # Relative: CMake finds it in each clone's sources.
    cmake_args=(-DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake)
    ;;
*)
    echo "usage: $0 [--arm64]" >&2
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
