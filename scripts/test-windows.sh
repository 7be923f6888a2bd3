#!/usr/bin/env bash
# Cross-builds Velmorin for 64-bit Windows with MinGW-w64 and runs its whole
# test suite under Wine:
#
#   scripts/test-windows.sh [BUILD_DIR]       (default: build-windows)
#
# Installs what it needs first (scripts/install-deps.sh windows), and builds
# Qt for Windows from Debian's source once (scripts/build-qt-windows.sh; the
# first run takes 12 to 25 minutes on two idle cores, later ones reuse it).
# CTest starts each Windows program through Wine (the build's wine-run.sh,
# see cmake/Windows.cmake), in a Wine prefix of the build's own, with an X
# server of its own (Xvfb) for Wine. The program's protections are checked
# too (scripts/windows-hardening-check.sh). WERROR=ON treats warnings as
# errors, JOBS sets the parallel jobs of the build and of CTest.
set -euo pipefail
# shellcheck source=lib.sh
. "$(dirname "$0")/lib.sh"

build=${1:-build-windows}
build=$(realpath -m "$build")
cd "$(dirname "$0")/.."
jobs=${JOBS:-$(nproc)}

scripts/install-deps.sh windows
qt=$(scripts/build-qt-windows.sh | tail -n 1)

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/mingw-w64-x86_64.cmake" -DCMAKE_PREFIX_PATH="$qt" \
    -DVELMORIN_WERROR="${WERROR:-OFF}" -DVELMORIN_BUILD_BENCH=OFF
cmake --build "$build" -j "$jobs"
scripts/windows-hardening-check.sh "$build/app/velmorin.exe"

# One Wine server for the whole run, kept up between the tests: each test
# then starts only its own program, and Wine's desktop process, which the
# first program starts, stays on this run's X server. Ended with the run.
prefix=$build/wine-prefix
stop() {
    WINEPREFIX=$prefix /usr/lib/wine/wineserver -k 2>/dev/null || true
    stop_xvfb
}
trap stop EXIT
start_xvfb "$build"
export DISPLAY=$xvfb_display
mkdir -p "$prefix"
# A server left over from an interrupted run of this build would refuse -p.
WINEPREFIX=$prefix /usr/lib/wine/wineserver -k 2>/dev/null || true
WINEPREFIX=$prefix /usr/lib/wine/wineserver -p
"$build/wine-run.sh" --start
(cd "$build" && ctest --output-on-failure -j "$jobs")
