#!/usr/bin/env bash
# Compares two Debian packages byte for byte and, where they differ, names
# what differs: the archive members, the entries of each tarball (mode,
# owner, size, time) and the files whose contents differ, with diffoscope's
# report of them where diffoscope is installed.
#
#   scripts/compare-debs.sh A.deb B.deb
#
# Exits 0 when the two are identical, 1 when they differ.
set -euo pipefail

[ $# -eq 2 ] || {
    echo "usage: $0 A.deb B.deb" >&2
    exit 2
}
a=$(realpath "$1")
b=$(realpath "$2")
if cmp -s "$a" "$b"; then
    echo "compare-debs: identical ($(sha256sum "$a" | cut -d' ' -f1))"
    exit 0
fi
echo "compare-debs: $a and $b differ"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for side in a b; do
    mkdir -p "$work/$side/ar"
    (cd "$work/$side/ar" && ar x "${!side}")
    ar tv "${!side}" | sed 's/^/  /' >"$work/$side.ar"
done
if ! diff -u "$work/a.ar" "$work/b.ar" >"$work/ar.diff"; then
    echo "The ar members differ:"
    cat "$work/ar.diff"
fi
for member in $(cd "$work/a/ar" && ls); do
    [ -f "$work/b/ar/$member" ] || continue
    cmp -s "$work/a/ar/$member" "$work/b/ar/$member" && continue
    echo "$member differs"
    case $member in
    *.tar.*) ;;
    *) continue ;;
    esac
    for side in a b; do
        mkdir -p "$work/$side/$member.d"
        tar -xf "$work/$side/ar/$member" -C "$work/$side/$member.d"
        # Numeric owners and full times: what a user's tar would show.
        tar --numeric-owner --full-time -tvf "$work/$side/ar/$member" >"$work/$side.$member.list"
    done
    if ! diff -u "$work/a.$member.list" "$work/b.$member.list"; then
        echo "  (the entries of $member above differ: order, mode, owner, size or time)"
    fi
    (cd "$work/a/$member.d" && find . -type f | sort) | while read -r f; do
        if ! cmp -s "$work/a/$member.d/$f" "$work/b/$member.d/$f"; then
            echo "  contents differ: ${f#./}"
            { cmp -l "$work/a/$member.d/$f" "$work/b/$member.d/$f" 2>/dev/null || true; } | wc -l |
                sed 's/^/    bytes that differ: /'
        fi
    done
done
if command -v diffoscope >/dev/null; then
    diffoscope --text - "$a" "$b" || true
fi
exit 1
