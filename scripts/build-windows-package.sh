#!/usr/bin/env bash
# Builds what a Windows user downloads, the same bytes from the same commit
# whatever the build folder, the time, the umask, the locale and the time
# zone:
#
#   scripts/build-windows-package.sh [BUILD_DIR]   (default: build-windows-package)
#
# writes BUILD_DIR/Velmorin-<version>-win64.exe (the installer) and
# BUILD_DIR/Velmorin-<version>-win64.zip (the portable folder). Qt for
# Windows comes from scripts/build-qt-windows.sh (built once, then reused).
# Every time that goes into them is SOURCE_DATE_EPOCH, taken from the
# commit's date when it is not set: the zip's members, the times Qt's
# resource compiler records, and the PE header time of each .exe and .dll,
# which strip writes (the linker writes none); the installer keeps no file
# times. Only the program is built (no tests).
# WERROR=ON treats warnings as errors, JOBS sets the parallel jobs.
set -euo pipefail
# shellcheck source=lib.sh
. "$(dirname "$0")/lib.sh"

build=${1:-build-windows-package}
build=$(realpath -m "$build")
cd "$(dirname "$0")/.."

reproducible_environment

scripts/install-deps.sh windows
qt=$(scripts/build-qt-windows.sh | tail -n 1)

# The toolchain file by its relative path, which CMake finds in any clone.
reproducible_configure "$build" -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
    -DCMAKE_PREFIX_PATH="$qt"
cmake --build "$build" -j "${JOBS:-$(nproc)}"
rm -f "$build"/Velmorin-*-win64.*
(cd "$build" && cpack)
for kind in exe zip; do
    files=("$build"/Velmorin-*-win64."$kind")
    if [ ${#files[@]} -ne 1 ] || [ ! -f "${files[0]}" ]; then
        fail "expected one Velmorin-*-win64.$kind in $build"
    fi
    echo "build-windows-package: $(realpath "${files[0]}") ($(du -k "${files[0]}" | cut -f1) KiB)"
done
echo "build-windows-package: SOURCE_DATE_EPOCH=$SOURCE_DATE_EPOCH"
