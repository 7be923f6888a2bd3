#!/usr/bin/env bash
# Debian's hardening-check on each PROGRAM, which must show every protection
# the compiler and linker can give it:
#
#   scripts/hardening-check.sh PROGRAM...
#
# Two lines are out of any program's reach here and are not required.
# "Control flow integrity" needs every object linked to be marked for it,
# and the C start files of Debian 12 and 13 (crt1.o, crti.o of libc6-dev)
# are not, so no program linked there gets the mark (nor does /usr/bin/ls);
# scripts/package-check.sh checks instead that the compiler instrumented the
# program's own code. "Branch Protection", which Debian 13's hardening-check
# adds, is out of reach for the same reason (its /usr/bin/ls reads "no" as
# well); Debian 12's knows neither the line nor the option that waives it.
set -euo pipefail

options=(--nocfprotection)
# (The whole help first: grep -q would stop reading, and pipefail fail the test.)
help=$(hardening-check --help 2>&1 || true)
if grep -q -- --nobranchprotection <<<"$help"; then
    options+=(--nobranchprotection)
fi
status=0
for program in "$@"; do
    report=$(hardening-check "${options[@]}" "$program") || status=1
    echo "$report"
    # A waived line ends in "(ignored)"; any other "no" fails.
    if grep -v '(ignored)$' <<<"$report" | grep -q ': no'; then
        status=1
    fi
done
[ $status -eq 0 ] || echo "hardening-check: a program lacks a protection" >&2
exit $status
