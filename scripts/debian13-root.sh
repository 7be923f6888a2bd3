#!/usr/bin/env bash
# Runs a command in a Debian 13 root kept in the cache, for the browser build
# where this machine is Debian 12 (its emscripten is older than Qt 6.8 needs):
#
#   scripts/debian13-root.sh COMMAND [ARGUMENT...]
#
# The root is made once with mmdebstrap (minbase and ca-certificates) in
# ${VELMORIN_CACHE:-~/.cache/velmorin}/debian-13-root, and kept: what the
# command installs and builds there (emscripten, Qt for WebAssembly) stays
# for the next run. The repository is seen at the same path inside, so the
# command's output lands in this checkout; the command runs as root there,
# and what it wrote is given back to the caller's user afterwards.
#
# Needs root or sudo, mmdebstrap, and access to the Debian archive.
set -euo pipefail
# shellcheck source=lib.sh
. "$(dirname "$0")/lib.sh"

[ $# -gt 0 ] || {
    echo "usage: $0 COMMAND [ARGUMENT...]" >&2
    exit 2
}
cd "$(dirname "$0")/.."
repo=$PWD
cache=${VELMORIN_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/velmorin}
root=$cache/debian-13-root

if [ ! -f "$root/.velmorin-complete" ]; then
    command -v mmdebstrap >/dev/null || fail "the Debian 13 root needs mmdebstrap (Debian: mmdebstrap)"
    echo "Making a Debian 13 root in $root"
    as_root rm -rf "$root"
    mkdir -p "$cache"
    as_root mmdebstrap --quiet --variant=minbase --include=ca-certificates trixie "$root"
    as_root touch "$root/.velmorin-complete"
fi

# The mounts live as long as this script; a private mount namespace ends
# them with it, whatever way it ends.
# shellcheck disable=SC2016 # Expanded by the inner shell.
as_root unshare --mount --propagation private env -i \
    PATH=/usr/sbin:/usr/bin:/sbin:/bin root="$root" repo="$repo" \
    CI="${CI:-}" WERROR="${WERROR:-}" JOBS="${JOBS:-}" bash -euo pipefail -c '
    mount -t proc proc "$root/proc"
    mount --rbind /dev "$root/dev"
    mount -t tmpfs tmpfs "$root/tmp"
    mkdir -p "$root$repo"
    mount --bind "$repo" "$root$repo"
    cp -L /etc/resolv.conf "$root/etc/resolv.conf"
    exec chroot "$root" env -i HOME=/root LC_ALL=C.UTF-8 \
        PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
        CI="${CI:-}" WERROR="${WERROR:-}" JOBS="${JOBS:-}" \
        bash -c "cd \"\$0\" && exec \"\$@\"" "$repo" "$@"' bash "$@" ||
    status=$?
if [ "$(id -u)" -ne 0 ]; then
    as_root chown -R "$(id -u):$(id -g)" "$repo"/build-web* 2>/dev/null || true
fi
exit "${status:-0}"
