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

reproducible_configure "$build" "$@"
cmake --build "$build" -j "${JOBS:-$(nproc)}"
rm -f "$build"/velmorin_*.deb "$build"/velmorin_*.deb.sha256
(cd "$build" && cpack)
deb=$(one_deb "$build")
echo "build-package: $deb (SOURCE_DATE_EPOCH=$SOURCE_DATE_EPOCH)"
