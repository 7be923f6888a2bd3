#!/usr/bin/env bash
# Installs what cross-building Velmorin for 64-bit Windows needs, and only
# what is missing, so a second run costs nothing:
#
#   scripts/install-deps-windows.sh qt     building Qt for Windows from Debian's source
#   scripts/install-deps-windows.sh [test] that, and the program, its tests under Wine,
#                                          the installer and the zip
#
# Every package is Debian's own; Qt for Windows is built from Debian's
# qt6-base source package by scripts/build-qt-windows.sh.
set -euo pipefail

profile=${1:-test}

qt_packages=(
  g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix  # the cross compilers (posix threads)
  binutils-mingw-w64-x86-64                # windres, objdump, strip for Windows
  qt6-base-dev-tools                       # moc, rcc, uic and the host tools Qt's build runs
  dpkg-dev                                 # dpkg-source, dpkg-architecture, dpkg-buildflags
  cmake ninja-build
)
test_packages=(
  make
  googletest                               # GoogleTest's source, built with the cross compiler
  wine64 xvfb xauth                        # runs the tests, the installer and the program
  librsvg2-bin icoutils                    # the SVG icon turned into the .exe's .ico
  nsis                                     # the installer (CPack's NSIS generator)
  fonts-liberation                         # fonts for the offscreen platform under Wine
)

case $profile in
qt) packages=("${qt_packages[@]}") ;;
test) packages=("${qt_packages[@]}" "${test_packages[@]}") ;;
*)
  echo "usage: $0 [qt|test]" >&2
  exit 2
  ;;
esac

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
if [ "$(id -u)" -ne 0 ]; then
  if ! command -v sudo >/dev/null; then
    echo "Missing: ${missing[*]}" >&2
    echo "Run this as root, or install sudo, to install them." >&2
    exit 1
  fi
  sudo="sudo"
fi
echo "Installing: ${missing[*]}"
# Waits for another apt run on the machine to end rather than failing.
apt_get() { $sudo env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=900 "$@"; }
apt_get update -qq
apt_get install -y -qq --no-install-recommends "${missing[@]}"
