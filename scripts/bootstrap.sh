#!/usr/bin/env bash
# The README's commands: installs make and every other Debian package the
# build needs that is missing, then runs `make run`, `make test` or
# `make test-arm64`. Works on a bare Debian 12 (as root, or as a user with
# sudo), where make itself is not installed yet.
#
#   scripts/bootstrap.sh run|test|test-arm64
set -euo pipefail

case ${1:-} in
run | test | test-arm64) target=$1 ;;
*)
    echo "usage: $0 run|test|test-arm64" >&2
    exit 2
    ;;
esac
shift

cd "$(dirname "$0")/.."
scripts/install-deps.sh
exec make "$target" "$@"
