#!/usr/bin/env bash
# Installs a Velmorin package with apt, which brings in the libraries it
# depends on, or removes the installed one again:
#
#   scripts/apt-install.sh PACKAGE.deb
#   scripts/apt-install.sh --remove
#
# As root, or through sudo.
set -euo pipefail
# shellcheck source=lib.sh
. "$(dirname "$0")/lib.sh"

usage() {
    echo "usage: $0 PACKAGE.deb | --remove" >&2
    exit 2
}
[ $# -eq 1 ] || usage
case $1 in
--remove) apt_get remove -y velmorin ;;
-* | "") usage ;;
*)
    [ -f "$1" ] || fail "no package file $1"
    # apt takes a file only by a path with a slash in it.
    apt_get install -y "$(realpath "$1")"
    echo "Installed: $(command -v velmorin || echo /usr/bin/velmorin); Velmorin is in the application menu"
    ;;
esac
