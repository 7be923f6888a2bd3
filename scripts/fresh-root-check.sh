#!/usr/bin/env bash
# Runs the README's two commands as a new user would on a bare Debian: a
# minimal root (mmdebstrap's minbase, the same set as debootstrap's, plus git
# to clone with) holds neither make nor a compiler nor sudo. The current
# commit is cloned into it, the first command (run) must install what it
# needs, build, and bring the window up (offscreen), and the second (test)
# must build and pass every test. Both commands are read from the top of
# README.md, so what is checked is what the README says. Each step's time is
# printed.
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
# WERROR=ON in the environment treats warnings as errors in the root's builds.
# The root exists only while the check runs and is removed afterwards.
#
# Needs root or sudo, mmdebstrap, and access to the Debian archive.
set -euo pipefail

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
if [ -z "$suite" ]; then
    # shellcheck source=/dev/null
    suite=$(. /etc/os-release && echo "${VERSION_CODENAME:-bookworm}")
fi
cd "$(dirname "$0")/.."
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
fail() {
    printf 'fresh-root-check: %s\n' "$*" >&2
    exit 1
}
command -v mmdebstrap >/dev/null || fail "needs mmdebstrap"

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
chmod -R a+rX "$work"

# What runs inside the root, as root, with a login's bare environment.
cat >"$work/inside.sh" <<'END'
set -euo pipefail
mode=$1 test_mode=$2 package_check=$3 werror=$4
mapfile -t commands </tmp/commands
path=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin
if [ "$mode" = user ]; then
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends sudo >/dev/null
    useradd --create-home --shell /bin/bash builder
    echo 'builder ALL=(ALL) NOPASSWD: ALL' >/etc/sudoers.d/builder
    home=/home/builder
    as=(runuser -u builder -- env -i HOME=$home USER=builder LOGNAME=builder PATH=/usr/local/bin:/usr/bin:/bin)
else
    home=/root
    as=(env -i HOME=$home USER=root LOGNAME=root PATH=$path)
fi
as+=(WERROR="$werror")
for tool in make c++ g++ cmake sudo; do
    if [ "$mode" = user ] && [ $tool = sudo ]; then continue; fi
    if command -v $tool >/dev/null; then
        echo "fresh root: $tool is installed already; this root is not bare" >&2
        exit 1
    fi
done
"${as[@]}" git -c advice.detachedHead=false clone -q /tmp/velmorin.bundle "$home/velmorin"
checkout=$home/velmorin
program=$checkout/build/app/velmorin

installed_count() { dpkg-query -W -f='${db:Status-Abbrev}\n' | grep -c '^ii'; }
bare=$(installed_count)

# The first command: it installs, builds, then starts the program and
# returns only when the window is closed. It passes once the program has
# been running for 3 s; it is then ended. All of it within an hour.
log=/tmp/run.log
start=$(date +%s)
timeout 3600 "${as[@]}" QT_QPA_PLATFORM=offscreen bash -c "cd '$checkout' && ${commands[0]}" \
    >$log 2>&1 &
run_pid=$!
up=""
while kill -0 $run_pid 2>/dev/null; do
    for p in /proc/[0-9]*; do
        if [ "$(readlink "$p/exe" 2>/dev/null)" = "$program" ]; then
            up=${p#/proc/}
            break
        fi
    done
    [ -n "$up" ] && break
    sleep 1
done
started=$(date +%s)
if [ -n "$up" ]; then
    sleep 3
    if kill -0 "$up" 2>/dev/null; then
        kill "$up"
    else
        up=""
    fi
fi
wait $run_pid || true
if [ -z "$up" ]; then
    cat $log
    echo "fresh root: '${commands[0]}' did not bring the program up (see above)" >&2
    exit 1
fi
tail -n 5 $log
echo "fresh root: '${commands[0]}' brought the window up after $((started - start)) s"
# What the first command installed, for the record.
echo "fresh root: it installed $(($(installed_count) - bare)) packages" \
    "(the bare root had $bare)"

start=$(date +%s)
if [ "$test_mode" = install ]; then
    "${as[@]}" bash -c "cd '$checkout' && scripts/install-deps.sh test"
    echo "fresh root: the test command's packages installed in $(($(date +%s) - start)) s"
    # Configuring with everything on finds each tool and library the tests
    # need, or says which part it leaves out.
    configured=$("${as[@]}" bash -c "cd '$checkout' && cmake -S . -B build-configure -G Ninja \
        -DVELMORIN_BUILD_TESTS=ON -DVELMORIN_BUILD_BENCH=ON 2>&1") || {
        echo "$configured"
        echo "fresh root: configuring the test build failed" >&2
        exit 1
    }
    # The parts registered only where what they need is installed: the
    # benchmarks, and the check through AT-SPI.
    if grep 'skipped: needs' <<<"$configured" ||
        ! (cd "$checkout/build-configure" && ctest -N -R '^a11y\.atspi$' --no-tests=error >/dev/null); then
        echo "fresh root: the test build would leave a part out (see above)" >&2
        exit 1
    fi
    echo "fresh root: the test build configures with every part"
else
    "${as[@]}" bash -c "cd '$checkout' && ${commands[1]}"
    echo "fresh root: '${commands[1]}' passed in $(($(date +%s) - start)) s"
fi

if [ "$package_check" = yes ]; then
    start=$(date +%s)
    "${as[@]}" bash -c "cd '$checkout' && scripts/package-check.sh"
    echo "fresh root: the package check passed in $(($(date +%s) - start)) s"

    # The README's install command: the program on the PATH and in the
    # application menu; then its uninstall command takes both away.
    start=$(date +%s)
    "${as[@]}" bash -c "cd '$checkout' && ${commands[2]}"
    "${as[@]}" bash -c 'command -v velmorin' ||
        { echo "fresh root: '${commands[2]}' put no velmorin on the PATH" >&2; exit 1; }
    menu_entry=/usr/share/applications/io.github.velmorin.Velmorin.desktop
    [ -f $menu_entry ] || { echo "fresh root: '${commands[2]}' installed no $menu_entry" >&2; exit 1; }
    "${as[@]}" bash -c "cd '$checkout' && ${commands[3]}"
    if "${as[@]}" bash -c 'command -v velmorin' || [ -e $menu_entry ]; then
        echo "fresh root: '${commands[3]}' left the program installed" >&2
        exit 1
    fi
    echo "fresh root: '${commands[2]}' and '${commands[3]}' passed in $(($(date +%s) - start)) s"
fi
END

echo "Making a fresh Debian $suite root (minbase and git) and running the README's commands as $mode"
made=$(date +%s)
# The root lives only while mmdebstrap runs its hooks (target /dev/null);
# the hooks run with the root's /proc and /dev mounted, and mmdebstrap
# unmounts and removes everything when they end, or fail.
# shellcheck disable=SC2016 # "$1" is the root, for mmdebstrap's hooks to expand.
$sudo mmdebstrap --quiet --variant=minbase --include=git \
    --customize-hook="copy-in $work/velmorin.bundle $work/commands $work/inside.sh /tmp" \
    --customize-hook='echo "fresh root: made in $(($(date +%s) - '"$made"')) s"' \
    --customize-hook='chroot "$1" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin bash /tmp/inside.sh '"$mode $test_mode $package_check ${WERROR:-OFF}" \
    "$suite" /dev/null ||
    fail "the README's commands failed in a fresh $suite root"
echo "fresh-root-check: passed on $suite in $(($(date +%s) - made)) s"
