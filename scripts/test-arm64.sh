#!/usr/bin/env bash
# Cross-builds Velmorin for arm64 and runs its whole test suite under
# qemu-user, then builds the arm64 Debian package (in BUILD_DIR-package):
#
#   scripts/test-arm64.sh [BUILD_DIR]       (default: build-arm64)
#
# Needs what `scripts/install-deps.sh arm64` installs (`make test-arm64` and
# `scripts/bootstrap.sh test-arm64` install it first). qemu is called
# explicitly through CMake's CMAKE_CROSSCOMPILING_EMULATOR (see
# cmake/aarch64-linux-gnu.cmake), so the machine need not register it with
# binfmt_misc. WERROR=ON treats warnings as errors, JOBS sets the parallel
# jobs of the build and of CTest.
set -euo pipefail
# shellcheck source=lib.sh
. "$(dirname "$0")/lib.sh"

build=${1:-build-arm64}
build=$(realpath -m "$build")
cd "$(dirname "$0")/.."
jobs=${JOBS:-$(nproc)}
toolchain=$PWD/cmake/aarch64-linux-gnu.cmake
# Debian's tools (dpkg-buildflags, dpkg-shlibdeps) answer for the architecture
# the build is for, not the one it runs on.
export DEB_HOST_ARCH=arm64

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DVELMORIN_WERROR="${WERROR:-OFF}" -DVELMORIN_BUILD_BENCH=OFF
cmake --build "$build" -j "$jobs"
(cd "$build" && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$jobs")

# The package, built as the amd64 one is (scripts/build-package.sh: the same
# bytes from any folder), with its Depends computed by dpkg-shlibdeps from
# the arm64 libraries the executable links.
scripts/build-package.sh "$build-package" -DCMAKE_TOOLCHAIN_FILE="$toolchain"
deb=$(one_deb "$build-package" arm64)
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
grep -q "libqt6widgets6" <<<"$depends" || fail "the Depends line lacks the computed Qt libraries"

# Held to the same checks as the amd64 package: lintian, with the same
# overrides, and every hardening protection present in the packaged program.
lintian_check "$deb"
contents=$(mktemp -d)
trap 'rm -rf "$contents"' EXIT
dpkg-deb -x "$deb" "$contents"
scripts/hardening-check.sh "$contents/usr/bin/velmorin"
