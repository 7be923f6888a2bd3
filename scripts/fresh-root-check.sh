#!/usr/bin/env bash
# Runs the README's two commands as a new user would on a bare Debian: a
# minimal root (mmdebstrap's minbase, the same set as debootstrap's, plus git
# to clone with) holds neither make nor a compiler nor sudo. The current
# commit is cloned into it, the first command (run) must install what it
# needs, build, and bring the window up (offscreen), and the second (test)
# must build and pass every test. Both commands are read from the top of
# README.md, so what is checked is what the README says. Each step's time is
# printed. What runs in the root is scripts/fresh-root-inner.sh.
#
#   scripts/fresh-root-check.sh [--suite=SUITE] [--user] [--test-install-only] [--package-check]
#
# --suite: the Debian release of the root (bookworm, trixie); this machine's
# by default.
# --user runs the commands as an ordinary user with sudo rights instead of
# as root (sudo is installed first, as an administrator would have done).
# --test-install-only runs of the test command only what a machine that
# already built and tested this commit would not show: that everything it
# needs installs on a bare root and that CMake then finds every tool and
# library (nothing is compiled).
# --package-check then builds the package in the root and checks it there
# (scripts/package-check.sh: lintian and appstreamcli of that release,
# hardening-check, installing with apt, starting, the window's icon), and
# runs the README's install command and its uninstall command.
# WERROR=ON in the environment treats warnings as errors in the root's builds,
# and CI=true reaches the commands there as well: the window's tests on
# Wayland then fail rather than skip should the root lack what they need.
# The root exists only while the check runs and is removed afterwards.
#
# Needs root or sudo, mmdebstrap, and access to the Debian archive.
set -euo pipefail
# shellcheck source=lib.sh
. "$(dirname "$0")/lib.sh"

mode=root
suite=""
test_mode=full
package_check=no
for arg in "$@"; do
    case $arg in
    --user) mode=user ;;
    --suite=?*) suite=${arg#--suite=} ;;
    --test-install-only) test_mode=install ;;
    --package-check) package_check=yes ;;
    *)
        echo "usage: $0 [--suite=SUITE] [--user] [--test-install-only] [--package-check]" >&2
        exit 2
        ;;
    esac
done
[ -n "$suite" ] || suite=$(debian_release)
cd "$(dirname "$0")/.."

# The first fenced block of the README: its lines run the program, run the
# tests, install the package and remove it. The comments after the commands
# are dropped.
# shellcheck disable=SC2016 # the backquotes are the fence, not a command.
mapfile -t commands < <(sed -n '/^```/,/^```/{/^```/d;s/[[:space:]]*#.*$//;p}' README.md | head -n 4)
if [ ${#commands[@]} -ne 4 ] || [[ ${commands[0]} != *run ]] || [[ ${commands[1]} != *test ]] ||
    [[ ${commands[2]} != *install ]] || [[ ${commands[3]} != *uninstall ]]; then
    fail "README.md does not start with the run, test, install and uninstall commands: ${commands[*]}"
fi
echo "run command:       ${commands[0]}"
echo "test command:      ${commands[1]}"
echo "install command:   ${commands[2]}"
echo "uninstall command: ${commands[3]}"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The commit as a clone sees it: nothing uncommitted comes along.
git bundle create -q "$work/velmorin.bundle" HEAD
git rev-parse HEAD
printf '%s\n' "${commands[@]}" >"$work/commands"

echo "Making a fresh Debian $suite root (minbase and git) and running the README's commands as $mode"
made=$(date +%s)
fresh_root "$suite" minbase git \
    "bash /tmp/fresh-root-inner.sh $mode $test_mode $package_check ${WERROR:-OFF} ${CI:-false}" \
    "$work/velmorin.bundle" "$work/commands" scripts/fresh-root-inner.sh ||
    fail "the README's commands failed in a fresh $suite root"
echo "fresh-root-check: passed on $suite in $(($(date +%s) - made)) s"
