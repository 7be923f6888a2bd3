#!/usr/bin/env bash
# The part of scripts/fresh-root-check.sh that runs inside the fresh root, as
# root with a login's bare environment; the README's commands are in
# /tmp/commands, the commit in /tmp/velmorin.bundle:
#
#   fresh-root-inner.sh root|user full|install yes|no WERROR CI
#
# The arguments are fresh-root-check.sh's options: whose the commands run as,
# whether the test command runs in full or only installs and configures,
# whether the package is checked, WERROR for the builds and CI for the tests.
set -euo pipefail
# shellcheck source=lib.sh
. "$(dirname "$0")/lib.sh"
script_name="fresh root"

mode=$1 test_mode=$2 package_check=$3 werror=$4 ci=$5
mapfile -t commands </tmp/commands
if [ "$mode" = user ]; then
    # sudo, as an administrator would have installed it for the user.
    apt_get update -qq
    apt_get install -y -qq --no-install-recommends sudo >/dev/null
    useradd --create-home --shell /bin/bash builder
    echo 'builder ALL=(ALL) NOPASSWD: ALL' >/etc/sudoers.d/builder
    home=/home/builder
    as=(runuser -u builder -- env -i "HOME=$home" USER=builder LOGNAME=builder PATH=/usr/local/bin:/usr/bin:/bin)
else
    home=/root
    as=(env -i "HOME=$home" USER=root LOGNAME=root PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin)
fi
as+=(WERROR="$werror" CI="$ci")
for tool in make c++ g++ cmake sudo; do
    if [ "$mode" = user ] && [ $tool = sudo ]; then continue; fi
    if command -v $tool >/dev/null; then
        fail "$tool is installed already; this root is not bare"
    fi
done
"${as[@]}" git -c advice.detachedHead=false clone -q /tmp/velmorin.bundle "$home/velmorin"
checkout=$home/velmorin
program=$checkout/build/app/velmorin
# in_checkout COMMAND: a line of shell run in the clone as the user.
in_checkout() { "${as[@]}" bash -c "cd '$checkout' && $1"; }

bare=$(installed_packages | wc -l)

# The first command: it installs, builds, then starts the program and
# returns only when the window is closed. It passes once the program has
# been running for 3 s; it is then ended. All of it within an hour.
log=/tmp/run.log
start=$(date +%s)
timeout 3600 "${as[@]}" QT_QPA_PLATFORM=offscreen bash -c "cd '$checkout' && ${commands[0]}" \
    >$log 2>&1 &
run_pid=$!
up=""
while [ -z "$up" ] && kill -0 $run_pid 2>/dev/null; do
    for p in /proc/[0-9]*; do
        if [ "$(readlink "$p/exe" 2>/dev/null)" = "$program" ]; then
            up=${p#/proc/}
            break
        fi
    done
    [ -n "$up" ] || sleep 1
done
started=$(date +%s)
if [ -n "$up" ] && ! alive_after 3 "$up"; then
    up=""
fi
wait $run_pid || true
if [ -z "$up" ]; then
    cat $log
    fail "'${commands[0]}' did not bring the program up (see above)"
fi
tail -n 5 $log
echo "fresh root: '${commands[0]}' brought the window up after $((started - start)) s"
# What the first command installed, for the record.
echo "fresh root: it installed $(($(installed_packages | wc -l) - bare)) packages" \
    "(the bare root had $bare)"

start=$(date +%s)
if [ "$test_mode" = install ]; then
    in_checkout "scripts/install-deps.sh test"
    echo "fresh root: the test command's packages installed in $(($(date +%s) - start)) s"
    # Configuring with everything on finds each tool and library the tests
    # need, or says which part it leaves out.
    configured=$(in_checkout "cmake -S . -B build-configure -G Ninja \
        -DVELMORIN_BUILD_TESTS=ON -DVELMORIN_BUILD_BENCH=ON 2>&1") || {
        echo "$configured"
        fail "configuring the test build failed"
    }
    # The parts registered only where what they need is installed: the
    # benchmarks, and the check through AT-SPI.
    if grep 'skipped: needs' <<<"$configured" ||
        ! (cd "$checkout/build-configure" && ctest -N -R '^a11y\.atspi$' --no-tests=error >/dev/null); then
        fail "the test build would leave a part out (see above)"
    fi
    echo "fresh root: the test build configures with every part"
else
    in_checkout "${commands[1]}"
    echo "fresh root: '${commands[1]}' passed in $(($(date +%s) - start)) s"
fi

if [ "$package_check" = yes ]; then
    start=$(date +%s)
    in_checkout "scripts/package-check.sh"
    echo "fresh root: the package check passed in $(($(date +%s) - start)) s"

    # The README's install command: the program on the PATH and in the
    # application menu; then its uninstall command takes both away.
    start=$(date +%s)
    in_checkout "${commands[2]}"
    "${as[@]}" bash -c 'command -v velmorin' || fail "'${commands[2]}' put no velmorin on the PATH"
    menu_entry=/usr/share/applications/io.github.velmorin.Velmorin.desktop
    [ -f $menu_entry ] || fail "'${commands[2]}' installed no $menu_entry"
    in_checkout "${commands[3]}"
    if "${as[@]}" bash -c 'command -v velmorin' || [ -e $menu_entry ]; then
        fail "'${commands[3]}' left the program installed"
    fi
    echo "fresh root: '${commands[2]}' and '${commands[3]}' passed in $(($(date +%s) - start)) s"
fi
