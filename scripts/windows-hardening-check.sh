#!/usr/bin/env bash
# Checks that a Windows executable carries the protections the build asks
# for (cmake/Hardening.cmake), as hardening-check does for the Linux program:
#
#   scripts/windows-hardening-check.sh PROGRAM.exe
#
# - ASLR: relocatable (DYNAMIC_BASE) with 64-bit high-entropy addresses
#   (HIGH_ENTROPY_VA);
# - DEP: data not executable (NX_COMPAT);
# - the stack protector: the program calls __stack_chk_fail from libssp-0.dll;
# - no build time in the PE header (the linker's --no-insert-timestamp).
#
# Needs x86_64-w64-mingw32-objdump (Debian: binutils-mingw-w64-x86-64).
set -euo pipefail
# shellcheck source=lib.sh
. "$(dirname "$0")/lib.sh"

if [ $# -ne 1 ] || [ ! -f "$1" ]; then
    echo "usage: $0 PROGRAM.exe" >&2
    exit 2
fi
headers=$(x86_64-w64-mingw32-objdump -p "$1")
for flag in DYNAMIC_BASE HIGH_ENTROPY_VA NX_COMPAT; do
    grep -qw "$flag" <<<"$headers" || fail "$1: no $flag in DllCharacteristics"
done
# The imports of libssp-0.dll, from its "DLL Name:" line to the next blank line.
ssp=$(awk '/DLL Name: libssp-0.dll/ { on = 1 } on && /^$/ { on = 0 } on' <<<"$headers")
grep -qw __stack_chk_fail <<<"$ssp" || fail "$1: no stack protector (__stack_chk_fail from libssp-0.dll)"
grep -q 'Time/Date[[:space:]]*Thu Jan  1 00:00:00 1970' <<<"$headers" ||
    fail "$1: a build time in the PE header: $(grep 'Time/Date' <<<"$headers")"
echo "windows-hardening-check: $(basename "$1"): ASLR (high entropy), DEP, stack protector; no time stamp"
