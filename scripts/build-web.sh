#!/usr/bin/env bash
# Builds Velmorin for the browser (WebAssembly) on Debian 13, and its site:
#
#   scripts/build-web.sh [--test] [BUILD_DIR]     (default: build-web)
#   scripts/build-web.sh --qt-only                 only what the build needs, Qt included
#
# The site (page, loader, module, manifest, service worker, icons) goes
# into BUILD_DIR/site. On Debian 12 the build runs in a Debian 13 root
# (scripts/debian13-root.sh). Installs what it needs first (scripts/install-deps.sh
# web), and builds GMP, MPFR and Qt for WebAssembly from Debian's sources
# once (scripts/build-qt-web.sh). --test runs the browser build's tests too
# (CTest, the names starting "web."); --qt-only stops once Qt is there (CI
# builds it beside its other steps). WERROR=ON treats warnings as errors,
# JOBS sets the parallel jobs of the build and of CTest.
set -euo pipefail
# shellcheck source=lib.sh
. "$(dirname "$0")/lib.sh"

arguments=("$@")
run_tests=false
qt_only=false
case ${1:-} in
--test) run_tests=true && shift ;;
--qt-only) qt_only=true && shift ;;
esac
build=${1:-build-web}
cd "$(dirname "$0")/.."
if [ "$(debian_release)" = bookworm ]; then
    # Debian 12's emscripten is older than Qt 6.8 needs: the same build in a
    # Debian 13 root, which sees this checkout at the same path.
    scripts/install-deps.sh web
    exec scripts/debian13-root.sh scripts/build-web.sh "${arguments[@]}"
fi
build=$(realpath -m "$build")
jobs=${JOBS:-$(nproc)}

scripts/install-deps.sh web
qt=$(scripts/build-qt-web.sh | tail -n 1)
if $qt_only; then
    exit 0
fi
# Qt's toolchain file finds emscripten where the Qt build laid it out.
export EMSDK=$qt/emsdk

# Debian's Qt CMake files leave the plugins' packages out unless asked
# (QT_SKIP_AUTO_PLUGIN_INCLUSION): a static Qt must link its browser
# platform plugin into the module.
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$qt/lib/cmake/Qt6/qt.toolchain.cmake" -DQT_SKIP_AUTO_PLUGIN_INCLUSION=OFF \
    -DVELMORIN_WERROR="${WERROR:-OFF}" -DVELMORIN_BUILD_BENCH=OFF \
    -DVELMORIN_BUILD_TESTS="$($run_tests && echo ON || echo OFF)"
cmake --build "$build" -j "$jobs"
echo "The site: $build/site"
if $run_tests; then
    (cd "$build" && ctest --output-on-failure -j "$jobs")
fi
