#!/usr/bin/env bash
# Installs the Debian packages that one of the README's commands needs, and
# only those that are missing, so a second run costs nothing:
#
#   scripts/install-deps.sh run       building and starting the program
#   scripts/install-deps.sh package   that, and building its Debian package
#   scripts/install-deps.sh [test]    everything: tests, benchmarks, fuzzing, the package checks
#   scripts/install-deps.sh arm64     everything, and cross-building for arm64 with its tests under qemu
#   scripts/install-deps.sh windows   run, and cross-building for 64-bit Windows: Qt for Windows from
#                                     Debian's source, the tests under Wine, the installer and the zip
#   scripts/install-deps.sh web       run, and building for the browser: GMP, MPFR and Qt for
#                                     WebAssembly from Debian's sources, the tests under node and
#                                     headless Chromium; on Debian 12 only what makes a Debian 13
#                                     root for that and serves the site
#
# Each of the first four sets holds the ones above it; windows and web hold
# run only, since those builds need none of the Linux test set. Every name
# is one that Debian 12 and Debian 13 both carry, for amd64 and arm64 alike:
# no package is named by a version number that one release lacks (clang's
# runtimes and llvm-symbolizer come through the unversioned names, which
# pull in each release's own LLVM).
#
# Installed once per run: whoever installed a set (scripts/bootstrap.sh, CI)
# says so in VELMORIN_DEPS_DONE, and a call for that set or one it holds
# (the Makefile's deps targets) then returns at once.
set -euo pipefail
# shellcheck source=lib.sh
. "$(dirname "$0")/lib.sh"

profile=${1:-test}

# Building the program and starting it.
run_packages=(
    make cmake ninja-build g++
    qt6-base-dev libgl-dev                    # Qt 6 Widgets (Gui's CMake files want GL headers)
    libwayland-dev                            # asks a Wayland compositor whether it draws the frames
    librsvg2-bin                              # renders the PNG icons from the SVG at build time
    dpkg-dev                                  # the build's hardening flags (dpkg-buildflags)
    fonts-liberation                          # metric-compatible stand-ins for the window's fonts
)
# Where long double is not the x87 type (arm64), calc emulates it with MPFR.
case $(dpkg --print-architecture) in
amd64 | i386) ;;
*) run_packages+=(libmpfr-dev libgmp-dev) ;;
esac
# Building the Debian package: cpack's dpkg-shlibdeps (dpkg-dev) finds the
# executable with file; the metainfo is written for the release's AppStream.
package_packages=(file appstream)
test_packages=(
    libgtest-dev libbenchmark-dev             # tests and benchmarks
    libmpfr-dev                               # extended arithmetic emulated (VELMORIN_SOFT_EXTENDED)
    xvfb xauth                                # screenshots and checks on a real X server
    libxcb1-dev                               # the X11 icon test and the start-up benchmark read the X server
    locales-all                               # a decimal-comma C locale for the number reader's test
    binutils                                  # readelf, to look at the embedded version resource
    desktop-file-utils                        # validator for the desktop entry (appstream: the metainfo)
    lintian devscripts                        # the package check: lintian, hardening-check
    x11-utils                                 # the package check: xwininfo, xprop (the window's icon)
    twm xdotool imagemagick                   # make screenshots: a plain window manager, clicks and keys, captures
    at-spi2-core python3-pyatspi dbus-daemon  # AT-SPI check: accessibility bus, client, dbus-run-session
    sway qt6-wayland                          # the window tests on Wayland: a headless compositor, Qt's plugin
    weston                                    # make bench: start-up on Wayland (bench/startup.py)
    mmdebstrap                                # the fresh-root checks
    clang libclang-rt-dev llvm                # libFuzzer, its sanitizer runtimes, llvm-symbolizer
    clang-format shellcheck                   # CI's format and script checks
)
# Cross-building for arm64 and running its tests under qemu-user: the cross
# compiler and qemu for this machine, and the arm64 development packages
# through Debian's multiarch. The arm64 packages share their versions with
# this machine's own, so apt may bring installed packages up to the
# release's current versions; it removes none. Qt's code generators (moc,
# uic, rcc) run from this machine's qt6-base-dev-tools (the run set).
arm64_packages=(
    g++-aarch64-linux-gnu                     # the cross compiler and binutils
    qemu-user-static                          # runs the arm64 tests and the version generator
    qt6-base-dev:arm64 libgl-dev:arm64        # Qt 6 Widgets (Gui's CMake files want GL); its
                                              # libqt6gui6 holds the offscreen and xcb platforms
    libwayland-dev:arm64                      # asks a Wayland compositor whether it draws the frames
    qt6-wayland:arm64                         # Qt's Wayland plugin: the command line's check reads its
                                              # reasons for a Wayland display it cannot open
    libxcb1-dev:arm64                         # the X11 icon test
    libgtest-dev:arm64                        # tests
    libmpfr-dev:arm64 libgmp-dev:arm64        # extended arithmetic where long double is not x87
)
# Cross-building for 64-bit Windows with MinGW-w64 and running the result
# under Wine, which Debian carries for amd64 only. Qt for Windows is built
# from Debian's qt6-base source by scripts/build-qt-windows.sh, with the host
# tools and CMake files of the run set's qt6-base-dev (Qt6HostInfo among
# them).
windows_packages=(
    g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix  # the cross compilers (posix threads)
    binutils-mingw-w64-x86-64                 # windres, objdump, strip for Windows
    googletest                                # GoogleTest's source, built with the cross compiler
    icoutils                                  # the SVG icon rendered into the .exe's .ico
    wine64 xvfb xauth                         # runs the tests, the installer and the program
    x11-utils x11-apps xdotool xclip          # the install check: the window found, used and read
    fonts-dejavu-core                         # fonts for the offscreen platform under Wine
    nsis                                      # the installer (CPack's NSIS generator)
    python3                                   # the reproducibility check lists the zips' members
)
# Building for the browser with Debian 13's emscripten (Debian 12's is older
# than Qt 6.8 needs), GMP and MPFR from their sources, and running the tests.
web_packages=(
    emscripten                                # the compiler (clang) and emscripten's system libraries
    autoconf automake libtool m4              # GMP's build files made again, as Debian's build does
    nodejs                                    # runs the tests without Qt (CTest's emulator)
    googletest                                # GoogleTest's source, built for WebAssembly
    chromium-headless-shell                   # runs the window tests and the page's checks
    python3                                   # serves the site (its http.server), drives Chromium
)

# parent SET: the set whose packages SET holds besides its own (none for run).
parent() {
    case $1 in
    package | windows | web) echo run ;;
    test) echo package ;;
    arm64) echo test ;;
    esac
}
# holds A B: set A includes every package of set B.
holds() {
    local each=$1
    while [ -n "$each" ]; do
        [ "$each" = "$2" ] && return 0
        each=$(parent "$each")
    done
    return 1
}
case $profile in
run | package | test | arm64 | windows | web) ;;
*)
    echo "usage: $0 [run|package|test|arm64|windows|web]" >&2
    exit 2
    ;;
esac
if holds "${VELMORIN_DEPS_DONE:-}" "$profile"; then
    exit 0
fi
if [ "$profile" = windows ] && [ "$(dpkg --print-architecture)" != amd64 ]; then
    fail "the Windows build runs its tests under Wine, which Debian has for amd64 only"
fi
if [ "$profile" = web ] && [ "$(debian_release)" = bookworm ]; then
    # Debian 12: the build runs in a Debian 13 root (scripts/debian13-root.sh),
    # which gets the web set there; here only what makes the root and serves
    # the site.
    install_missing make mmdebstrap python3
    exit 0
fi

# The set's own packages and those of the sets it holds.
packages=()
each=$profile
while [ -n "$each" ]; do
    case $each in
    run) packages+=("${run_packages[@]}") ;;
    package) packages+=("${package_packages[@]}") ;;
    test) packages+=("${test_packages[@]}") ;;
    arm64) packages+=("${arm64_packages[@]}") ;;
    windows) packages+=("${windows_packages[@]}") ;;
    web) packages+=("${web_packages[@]}") ;;
    esac
    each=$(parent "$each")
done
if [ "$profile" = arm64 ]; then
    if ! grep -qx arm64 <<<"$(dpkg --print-foreign-architectures)"; then
        echo "Adding the arm64 architecture to dpkg"
        as_root dpkg --add-architecture arm64
    fi
fi
install_missing "${packages[@]}"
