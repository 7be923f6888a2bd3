#!/usr/bin/env bash
# Builds Qt for 64-bit Windows from Debian's own qt6-base source package with
# MinGW-w64, once, into a cache folder that later runs reuse:
#
#   scripts/build-qt-windows.sh                 builds it if missing; prints its prefix last
#   scripts/build-qt-windows.sh --print-prefix  prints the prefix only (built or not)
#
# The cache folder is ${VELMORIN_CACHE:-~/.cache/velmorin}/qt-<version>-mingw-<hash>
# (~/.cache is $XDG_CACHE_HOME where that is set):
# the version is that of this machine's qt6-base-dev-tools, whose moc, rcc
# and uic the cross build runs, and the hash covers the configure options,
# the toolchain file with the host-Qt module it includes, and the cross
# compiler, so a change of any builds anew.
# The source comes from Debian's archive only, through a private apt
# configuration with a deb-src entry: the machine's apt sources stay as they
# are. Only what the program and its tests use is built: Core, Gui, Widgets,
# Test, the Windows platform plugin and styles, and the offscreen platform.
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
root=$PWD
toolchain=$root/cmake/mingw-w64-x86_64.cmake
jobs=${JOBS:-$(nproc)}

$print_only || scripts/install-deps.sh windows >&2

# The source package and version of the host tools: the cross-built Qt must
# be the same release, and a point release may drop an older source.
read -r source_package source_version < <(dpkg-query -W -f='${source:Package} ${source:Version}\n' \
    qt6-base-dev-tools)
upstream_version=${source_version%%[+-]*}

# Qt's features, each off unless the program, its tests or the packaging
# needs it. Why each one is off or on:
options=(
    -DCMAKE_BUILD_TYPE=Release
    -DBUILD_SHARED_LIBS=ON             # the program and the tests share one set of DLLs
    -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF
    -DQT_HOST_PATH=/usr                # moc, rcc, uic and the other host tools from Debian
    -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake
    # Modules the program does not use.
    -DFEATURE_network=OFF -DFEATURE_sql=OFF -DFEATURE_printsupport=OFF -DFEATURE_concurrent=OFF
    -DFEATURE_xml=OFF -DFEATURE_dbus=OFF
    # No OpenGL or Vulkan: Widgets draws in software.
    -DFEATURE_opengl=OFF -DINPUT_opengl=no -DFEATURE_vulkan=OFF
    # Debian's +dfsg source lacks Wintab (src/3rdparty/wintab).
    -DFEATURE_tabletevent=OFF
    # Linux desktop pieces, and image formats and compression the program does
    # not read (its icons are PNG).
    -DFEATURE_fontconfig=OFF -DFEATURE_glib=OFF -DFEATURE_icu=OFF -DFEATURE_jpeg=OFF
    -DFEATURE_gif=OFF -DFEATURE_zstd=OFF
    # Debian's patches turn pkg-config and androiddeployqt on in a cross build;
    # windeployqt and qmake are host tools, which Debian provides.
    -DFEATURE_pkg_config=OFF -DFEATURE_androiddeployqt=OFF -DFEATURE_windeployqt=OFF
    -DFEATURE_qmake=OFF
    # The Windows platform plugin of Qt 6.4 does not link without Direct2D's
    # DirectWrite font database; Direct2D 1.1 painting is not needed.
    -DFEATURE_direct2d=ON -DFEATURE_direct2d1_1=OFF
    # Freetype for the offscreen platform, which the widget tests run on.
    -DFEATURE_freetype=ON -DFEATURE_testlib=ON
    # Qt's bundled copies of its third-party libraries: there are no Windows
    # builds of the system ones.
    -DFEATURE_system_zlib=OFF -DFEATURE_system_pcre2=OFF -DFEATURE_system_doubleconversion=OFF
    -DFEATURE_system_freetype=OFF -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_png=OFF
    -DFEATURE_system_jpeg=OFF -DFEATURE_system_libb2=OFF -DFEATURE_system_textmarkdownreader=OFF
)

compiler_version=$(x86_64-w64-mingw32-g++-posix --version 2>/dev/null | head -n 1 || echo none)
hash=$( {
    printf '%s\n' "$source_version" "$compiler_version" "${options[@]}"
    cat "$toolchain" "$root/cmake/HostQt.cmake"
} | sha256sum | cut -c1-12)
cached_build "Qt for Windows $source_version" "qt-$upstream_version-mingw-$hash" "$print_only"
start=$(date +%s)
debian_source "$work" "" "$source_package=$source_version" src

echo "Configuring Qt $upstream_version for Windows (log: $work/build.log)" >&2
cmake -S "$work/src" -B "$work/build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_INSTALL_PREFIX="$prefix" "${options[@]}" >"$work/build.log" 2>&1 ||
    fail "configuring failed: $(tail -n 40 "$work/build.log")"
echo "Building Qt $upstream_version for Windows with $jobs jobs" >&2
{ cmake --build "$work/build" -j "$jobs" && cmake --install "$work/build"; } >>"$work/build.log" 2>&1 ||
    fail "building failed: $(tail -n 40 "$work/build.log")"
# Qt's licences and Debian's copyright file, which names the licence of
# every bundled third-party library: they travel with the DLLs.
mkdir -p "$prefix/licenses"
cp "$work/src/LICENSES/"*.txt "$prefix/licenses/"
cp "$work/src/debian/copyright" "$prefix/licenses/debian-copyright"
printf '%s\n' "$source_package $source_version" >"$prefix/licenses/SOURCE"

echo "Qt for Windows built in $(($(date +%s) - start)) s" >&2
touch "$prefix/.velmorin-complete"
rm -rf "$work"
echo "$prefix"
