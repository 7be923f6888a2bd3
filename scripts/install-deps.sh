#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing Velmorin
# need, and only those that are missing, so a second run costs nothing.
set -euo pipefail

packages=(
  make cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-base-dev-tools libgl-dev   # Qt 6 Widgets (Gui's CMake files want GL headers)
  libgtest-dev libbenchmark-dev                # tests and benchmarks
  libmpfr-dev                                  # extended arithmetic emulated (VELMORIN_SOFT_EXTENDED)
  libxcb1-dev                                  # the start-up benchmark's map watcher
  fonts-liberation                             # metric-compatible stand-ins for the window's fonts
  xvfb xauth                                   # screenshots and checks on a real X server
  binutils                                     # readelf, to look at the embedded version resource
  desktop-file-utils appstream                 # validators for the desktop entry and the metainfo
  librsvg2-bin                                 # renders the PNG icons from the SVG at build time
  dpkg-dev file                                # cpack's dpkg-shlibdeps and the build's hardening flags; icon sizes
  lintian devscripts                           # the package check: lintian, hardening-check
  x11-utils                                    # the package check: xwininfo, xprop (the window's icon)
  at-spi2-core python3-pyatspi dbus-daemon     # AT-SPI check: accessibility bus, client, dbus-run-session
  mmdebstrap                                   # package-check.sh --fresh-root
  clang libclang-rt-14-dev llvm-14             # libFuzzer, its sanitizer runtimes, llvm-symbolizer
)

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
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
