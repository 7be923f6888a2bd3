#!/usr/bin/env bash
# Builds what the browser build links, once, into a cache folder that later
# runs reuse: GMP and MPFR (calc's extended arithmetic, emulated there) and Qt
# (Core, Gui, Widgets, Test, static; and OpenGL, which Qt's browser platform
# includes) for WebAssembly with Debian's emscripten:
#
#   scripts/build-qt-web.sh                 builds it if missing; prints its prefix last
#   scripts/build-qt-web.sh --print-prefix  prints the prefix only (built or not)
#
# Runs on Debian 13 (scripts/bootstrap.sh web makes a Debian 13 root where
# the machine is Debian 12, whose emscripten is older than Qt needs). The
# cache folder is ${VELMORIN_CACHE:-~/.cache/velmorin}/qt-<version>-wasm-<hash>
# (~/.cache is $XDG_CACHE_HOME where that is set): the version is that of this
# machine's qt6-base-dev-tools, whose moc, rcc and uic the build runs, and
# the hash covers the sources' versions, the options and emscripten's
# version, so a change of any builds anew.
# The sources come from Debian's archive only: qt6-base of the host tools'
# release, GMP and MPFR of Debian 12, the releases the build was first made
# with (their wasm configure steps are known there).
#
# JOBS sets the build's parallel jobs (default: all cores).
set -euo pipefail
# shellcheck source=lib.sh
. "$(dirname "$0")/lib.sh"

print_only=false
case ${1:-} in
--print-prefix) print_only=true ;;
"") ;;
*)
    echo "usage: $0 [--print-prefix]" >&2
    exit 2
    ;;
esac

cd "$(dirname "$0")/.."
jobs=${JOBS:-$(nproc)}

$print_only || scripts/install-deps.sh web >&2

read -r source_package source_version < <(dpkg-query -W -f='${source:Package} ${source:Version}\n' \
    qt6-base-dev-tools)
upstream_version=${source_version%%[+-]*}
emscripten_version=$(dpkg-query -W -f='${Version}' emscripten)
multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)

# Qt's features, each off unless the program, its tests or the page needs it.
options=(
    -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF
    -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF
    -DQT_QMAKE_TARGET_MKSPEC=wasm-emscripten
    -DQT_HOST_PATH=/usr                # moc, rcc, uic and the other host tools from Debian
    -DQT_HOST_PATH_CMAKE_DIR="/usr/lib/$multiarch/cmake"
    # Exceptions on: the program's handlers throw, and one dispatch point
    # catches (emscripten's JavaScript-based exceptions; Debian's emscripten
    # carries no system libraries for WebAssembly's own).
    -DCMAKE_CXX_FLAGS=-fexceptions
    # Modules the program does not use.
    -DFEATURE_network=OFF -DFEATURE_sql=OFF -DFEATURE_printsupport=OFF -DFEATURE_concurrent=OFF
    -DFEATURE_xml=OFF -DFEATURE_dbus=OFF
    # One thread: a threaded build needs the page served cross-origin isolated.
    -DFEATURE_thread=OFF
    # Image formats and compression the program does not read (its icons are PNG).
    -DFEATURE_jpeg=OFF -DFEATURE_gif=OFF -DFEATURE_zstd=OFF -DFEATURE_icu=OFF
    # Debian's patches turn pkg-config and androiddeployqt on in a cross
    # build; qmake is a host tool, which Debian provides.
    -DFEATURE_pkg_config=OFF -DFEATURE_androiddeployqt=OFF -DFEATURE_qmake=OFF
    -DFEATURE_testlib=ON
    # Qt's bundled copies of its third-party libraries: there are no wasm
    # builds of the system ones.
    -DFEATURE_system_zlib=OFF -DFEATURE_system_pcre2=OFF -DFEATURE_system_doubleconversion=OFF
    -DFEATURE_system_freetype=OFF -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_png=OFF
    -DFEATURE_system_libb2=OFF -DFEATURE_system_textmarkdownreader=OFF
)
gmp_options=(--host=none --disable-assembly --disable-shared --enable-static)
mpfr_options=(--host=wasm32-unknown-emscripten --disable-shared --enable-static)

hash=$( {
    printf '%s\n' "$source_version" "$emscripten_version" "${options[@]}" "${gmp_options[@]}" \
        "${mpfr_options[@]}"
} | sha256sum | cut -c1-12)
cached_build "GMP, MPFR and Qt for WebAssembly $source_version" "qt-$upstream_version-wasm-$hash" \
    "$print_only"
start=$(date +%s)
log=$work/build.log

# Qt's toolchain looks for emscripten as emsdk lays it out: $EMSDK/.emscripten
# naming the root, and emcc and the CMake platform file below it. Debian keeps
# emscripten in /usr/share/emscripten; links lay it out as Qt expects.
export EMSDK=$prefix/emsdk
mkdir -p "$EMSDK/upstream"
ln -sfn /usr/share/emscripten "$EMSDK/upstream/emscripten"
# shellcheck disable=SC2016 # Python, as emsdk writes it.
printf '%s\n' "EMSCRIPTEN_ROOT = emsdk_path + '/upstream/emscripten'" >"$EMSDK/.emscripten"

debian_source "$work" bookworm gmp gmp
debian_source "$work" bookworm mpfr4 mpfr
debian_source "$work" "" "$source_package=$source_version" qt

# GMP: its +dfsg source lacks the manual, so its build files are made again
# without it, as Debian's own build does.
echo "Building GMP for WebAssembly (log: $log)" >&2
(
    cd "$work/gmp"
    autoreconf -i -f
    emconfigure ./configure --prefix="$prefix" "${gmp_options[@]}" CFLAGS=-O2
    emmake make -j "$jobs"
    emmake make install
) >>"$log" 2>&1 || fail "building GMP failed: $(tail -n 40 "$log")"
echo "Building MPFR for WebAssembly" >&2
(
    cd "$work/mpfr"
    emconfigure ./configure --prefix="$prefix" "${mpfr_options[@]}" --with-gmp="$prefix" CFLAGS=-O2
    emmake make -j "$jobs"
    emmake make install
) >>"$log" 2>&1 || fail "building MPFR failed: $(tail -n 40 "$log")"

echo "Configuring Qt $upstream_version for WebAssembly" >&2
cmake -S "$work/qt" -B "$work/build" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$EMSDK/upstream/emscripten/cmake/Modules/Platform/Emscripten.cmake" \
    -DCMAKE_INSTALL_PREFIX="$prefix" "${options[@]}" >>"$log" 2>&1 ||
    fail "configuring Qt failed: $(tail -n 40 "$log")"
echo "Building Qt $upstream_version for WebAssembly with $jobs jobs" >&2
{ cmake --build "$work/build" -j "$jobs" && cmake --install "$work/build"; } >>"$log" 2>&1 ||
    fail "building Qt failed: $(tail -n 40 "$log")"
# The licences, and Debian's copyright files, which name the licence of
# every bundled third-party library: they travel with the site.
mkdir -p "$prefix/licenses"
cp "$work/qt/LICENSES/"*.txt "$prefix/licenses/"
cp "$work/qt/debian/copyright" "$prefix/licenses/qt6-base-copyright"
cp "$work/gmp/debian/copyright" "$prefix/licenses/gmp-copyright"
cp "$work/mpfr/debian/copyright" "$prefix/licenses/mpfr-copyright"

echo "GMP, MPFR and Qt for WebAssembly built in $(($(date +%s) - start)) s" >&2
touch "$prefix/.velmorin-complete"
rm -rf "$work"
echo "$prefix"
