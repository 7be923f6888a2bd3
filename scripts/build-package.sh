#!/usr/bin/env bash
# Builds Velmorin's Debian package, the same bytes from the same commit
# whatever the build folder, the time, the umask, the locale and the time
# zone:
#
#   scripts/build-package.sh [BUILD_DIR] [CMAKE_ARGS...]   (default: build-package)
#
# writes BUILD_DIR/velmorin_<version>-<release>_<arch>.deb. Every time that
# goes into the package is SOURCE_DATE_EPOCH, taken from the commit's date
# when it is not set: CPack's archive members, and the times Qt's resource
# compiler records for the built-in icon pictures. Only the program and what
# the package installs are built (no tests). Further arguments go to CMake:
# the arm64 package passes its toolchain file. WERROR=ON treats warnings as
# errors, JOBS sets the parallel jobs.
set -euo pipefail
# shellcheck source=lib.sh
. "$(dirname "$0")/lib.sh"

build=${1:-build-package}
shift || true
build=$(realpath -m "$build")
cd "$(dirname "$0")/.."

reproducible_environment

# A folder last built for another commit starts afresh: the resource
# compiler's output holds the time it was built under, and ninja would not
# rebuild it for a change of time alone.
stamp=$build/velmorin-source-date-epoch
if [ -f "$build/CMakeCache.txt" ] && [ "$(cat "$stamp" 2>/dev/null)" != "$SOURCE_DATE_EPOCH" ]; then
    echo "build-package: $build was built for another time; starting it afresh"
    rm -rf "$build"
fi
mkdir -p "$build"
echo "$SOURCE_DATE_EPOCH" >"$stamp"

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DVELMORIN_WERROR="${WERROR:-OFF}" -DVELMORIN_BUILD_TESTS=OFF -DVELMORIN_BUILD_BENCH=OFF \
    -DVELMORIN_REPRODUCIBLE=ON "$@"
cmake --build "$build" -j "${JOBS:-$(nproc)}"
rm -f "$build"/velmorin_*.deb "$build"/velmorin_*.deb.sha256
(cd "$build" && cpack)
deb=$(one_deb "$build")
echo "build-package: $deb (SOURCE_DATE_EPOCH=$SOURCE_DATE_EPOCH)"
