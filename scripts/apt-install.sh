#!/usr/bin/env bash
# Installs a Velmorin package with apt, which brings in the libraries it
# depends on, or removes the installed one again:
#
#   scripts/apt-install.sh PACKAGE.deb
#   scripts/apt-install.sh --remove
#
# As root, or through sudo.
set -euo pipefail

sudo=""
if [ "$(id -u)" -ne 0 ]; then
    command -v sudo >/dev/null || {
        echo "apt-install: run this as root, or install sudo" >&2
        exit 1
    }
    sudo=sudo
fi
apt_get() { $sudo env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=900 "$@"; }

usage() {
    echo "usage: $0 PACKAGE.deb | --remove" >&2
    exit 2
}
[ $# -eq 1 ] || usage
case $1 in
--remove) apt_get remove -y velmorin ;;
-* | "") usage ;;
*)
    [ -f "$1" ] || {
        echo "apt-install: no package file $1" >&2
        exit 2
    }
    # apt takes a file only by a path with a slash in it.
    apt_get install -y "$(realpath "$1")"
    echo "Installed: $(command -v velmorin || echo /usr/bin/velmorin); Velmorin is in the application menu"
    ;;
esac
