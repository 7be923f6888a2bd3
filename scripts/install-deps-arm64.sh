#!/usr/bin/env bash
# Installs what cross-building Velmorin for arm64 and running its tests under
# qemu-user need, and only what is missing, so a second run costs nothing:
# the cross compiler and qemu for this machine, and the arm64 development
# packages through Debian's multiarch (dpkg --add-architecture arm64). The
# arm64 packages share their versions with this machine's own, so apt may
# bring installed packages up to the release's current versions; it removes
# none. Qt's code generators (moc, uic, rcc) run from this machine's
# qt6-base-dev-tools, which scripts/install-deps.sh installs.
set -euo pipefail
# shellcheck source=lib.sh
. "$(dirname "$0")/lib.sh"

host_packages=(
    g++-aarch64-linux-gnu                     # the cross compiler and binutils
    qemu-user-static                          # runs the arm64 tests and the version generator
    dpkg-dev                                  # dpkg-shlibdeps for the arm64 package's Depends
)
arm64_packages=(
    qt6-base-dev:arm64 libgl-dev:arm64        # Qt 6 Widgets (Gui's CMake files want GL)
    libxcb1-dev:arm64                         # the window icon on X11
    qt6-qpa-plugins:arm64                     # offscreen and xcb platforms for the tests
    libgtest-dev:arm64                        # tests
    libmpfr-dev:arm64 libgmp-dev:arm64        # extended arithmetic where long double is not x87
)

if ! grep -qx arm64 <<<"$(dpkg --print-foreign-architectures)"; then
    echo "Adding the arm64 architecture to dpkg"
    as_root dpkg --add-architecture arm64
fi
# With the architecture just added, its packages are all missing: the
# install below reads the package lists again.
install_missing "${host_packages[@]}" "${arm64_packages[@]}"
