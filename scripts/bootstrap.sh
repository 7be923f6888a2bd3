#!/usr/bin/env bash
# The README's commands. Each installs the Debian packages it needs that are
# missing (make among them), then runs its make target:
#
#   scripts/bootstrap.sh run          only what building and running needs; builds the program alone, starts it
#   scripts/bootstrap.sh test         everything; builds everything, runs every test
#   scripts/bootstrap.sh test-arm64   everything, and the arm64 cross tools; the suite under qemu, the arm64 package
#   scripts/bootstrap.sh test-windows the Windows cross tools and Wine; Qt for Windows built once from
#                                     Debian's source, the suite under Wine
#   scripts/bootstrap.sh web          Debian 13's emscripten (in a Debian 13 root on Debian 12); GMP,
#                                     MPFR and Qt for WebAssembly built once from Debian's sources;
#                                     the site built and served on 127.0.0.1:$PORT (8080) until stopped
#   scripts/bootstrap.sh install      builds the Debian package and installs it with apt
#   scripts/bootstrap.sh uninstall    removes the installed package with apt
#
# Works on a bare Debian 12 or 13 (as root, or as a user with sudo), where
# make itself is not installed yet. Further arguments go to make.
set -euo pipefail
cd "$(dirname "$0")/.."

case ${1:-} in
run) profile=run target=run ;;
test) profile=test target=test ;;
test-arm64) profile=arm64 target=test-arm64 ;;
test-windows) profile=windows target=test-windows ;;
web)
    scripts/install-deps.sh web
    VELMORIN_DEPS_DONE=web make web "${@:2}"
    exec scripts/serve-site.py --port "${PORT:-8080}" build-web/site
    ;;
install) profile=package target=install-package ;;
uninstall)
    # Needs neither make nor a build.
    exec scripts/apt-install.sh --remove
    ;;
*)
    echo "usage: $0 run|test|test-arm64|test-windows|web|install|uninstall" >&2
    exit 2
    ;;
esac
shift

# Installed here, once: make's own deps targets see it done.
scripts/install-deps.sh "$profile"
VELMORIN_DEPS_DONE=$profile exec make "$target" "$@"
