#!/usr/bin/env bash
# Installs what cross-building Velmorin for 64-bit Windows needs, and only
# what is missing, so a second run costs nothing:
#
#   scripts/install-deps-windows.sh qt     building Qt for Windows from Debian's source
#   scripts/install-deps-windows.sh [test] that, and the program, its tests under Wine,
#                                          the installer, the zip and their checks
#
# Every package is Debian's own; Qt for Windows is built from Debian's
# qt6-base source package by scripts/build-qt-windows.sh. None of the Linux
# test set is needed.
set -euo pipefail
# shellcheck source=lib.sh
. "$(dirname "$0")/lib.sh"

profile=${1:-test}

qt_packages=(
    g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix  # the cross compilers (posix threads)
    binutils-mingw-w64-x86-64                 # windres, objdump, strip for Windows
    qt6-base-dev-tools                        # moc, rcc, uic and the host tools Qt's build runs
    dpkg-dev                                  # dpkg-source, dpkg-architecture
    cmake ninja-build
)
test_packages=(
    make
    googletest                                # GoogleTest's source, built with the cross compiler
    librsvg2-bin icoutils                     # the SVG icon rendered into the .exe's .ico
    wine64 xvfb xauth                         # runs the tests, the installer and the program
    x11-utils                                 # the install check: xwininfo finds the window
    fonts-liberation fonts-dejavu-core        # fonts for the offscreen platform under Wine
    nsis                                      # the installer (CPack's NSIS generator)
    python3                                   # the reproducibility check lists the zips' members
)

case $profile in
qt) packages=("${qt_packages[@]}") ;;
test) packages=("${qt_packages[@]}" "${test_packages[@]}") ;;
*)
    echo "usage: $0 [qt|test]" >&2
    exit 2
    ;;
esac
install_missing "${packages[@]}"
