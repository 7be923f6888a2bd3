# shellcheck shell=bash
# What the scripts and the test runners share, each written once. Sourced,
# not run:
#
#   . "$(dirname "$0")/lib.sh"
#
# It defines functions and velmorin_root and changes nothing else, so a
# script keeps its own options (set -euo pipefail) and its own folder. It needs only bash,
# coreutils and dpkg, so it serves inside a fresh minimal root too.

# The repository's top folder, for the paths below that name its files.
velmorin_root=$(CDPATH='' cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# fail MESSAGE...: prints the message after the script's name and exits 1. A
# script that is not named for what it does sets script_name.
fail() {
    printf '%s: %s\n' "${script_name:-$(basename "$0" .sh)}" "$*" >&2
    exit 1
}

# as_root COMMAND...: runs the command as root, through sudo for a user.
as_root() {
    if [ "$(id -u)" -eq 0 ]; then
        "$@"
    elif command -v sudo >/dev/null; then
        sudo "$@"
    else
        fail "run this as root, or install sudo"
    fi
}

# apt_get ARGUMENT...: apt-get as root, asking nothing, and waiting up to 15
# minutes for another apt run on the machine to end rather than failing.
apt_get() {
    as_root env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=900 "$@"
}

# installed_packages: every installed package as NAME:ARCH, sorted.
installed_packages() {
    dpkg-query -W -f='${db:Status-Abbrev} ${Package}:${Architecture}\n' |
        awk '$1 == "ii" { print $2 }' | sort
}

# is_installed PACKAGE: whether dpkg has the package installed, NAME:ARCH
# for that architecture and NAME for this machine's (or all). With a
# second architecture added, dpkg-query lists a name once for each.
is_installed() {
    local name=${1%%:*} arch=${1#*:} found
    [ "$arch" != "$1" ] || arch=$(dpkg --print-architecture)
    found=$(dpkg-query -W -f='${Architecture} ${db:Status-Abbrev}\n' "$name" 2>/dev/null) || return 1
    grep -qE "^($arch|all) ii" <<<"$found"
}

# install_missing PACKAGE...: installs those of the packages (as
# is_installed names them) that are missing, without their recommended
# packages; with none missing it costs one query of dpkg.
install_missing() {
    local native package missing=()
    local -A installed=()
    native=$(dpkg --print-architecture)
    for package in $(installed_packages); do
        installed[$package]=1
        # Architecture: all answers for any.
        [ "${package##*:}" != all ] || installed[${package%:all}:$native]=1
    done
    for package in "$@"; do
        [ "$package" != "${package%%:*}" ] || package+=:$native
        [ -n "${installed[$package]:-}" ] || missing+=("${package%:"$native"}")
    done
    [ ${#missing[@]} -gt 0 ] || return 0
    echo "Installing: ${missing[*]}"
    apt_get update -qq
    apt_get install -y -qq --no-install-recommends "${missing[@]}"
}

# debian_release: the codename of this machine's Debian release (bookworm,
# trixie).
debian_release() {
    # shellcheck source=/dev/null
    (. /etc/os-release && echo "${VERSION_CODENAME:-bookworm}")
}

# one_deb FOLDER [ARCH]: prints the path of the one velmorin package (of
# ARCH, if given) in FOLDER; fails when there is none or more than one.
one_deb() {
    local debs=("$1"/velmorin_*.deb)
    [ -z "${2:-}" ] || debs=("$1"/velmorin_*_"$2".deb)
    if [ ${#debs[@]} -ne 1 ] || [ ! -f "${debs[0]}" ]; then
        fail "expected one velmorin_*${2:+_$2}.deb in $1"
    fi
    realpath "${debs[0]}"
}

# lintian_check PACKAGE.deb: Debian's lintian, which must find no tag of any
# level; one that does not apply is overridden in the package, with its
# reason (resources/debian/velmorin.lintian-overrides).
lintian_check() {
    lintian --pedantic --display-info --fail-on error,warning,info,pedantic "$1" ||
        fail "lintian found problems in $1"
}

# alive_after SECONDS PID: waits, then ends the process and succeeds if it is
# still running; fails if it ended by itself.
alive_after() {
    sleep "$1"
    kill -0 "$2" 2>/dev/null || return 1
    kill "$2" 2>/dev/null || true
}

# still_running SECONDS LOG COMMAND...: starts the command with its output in
# LOG and requires it to be running after SECONDS; it is then ended. If it
# ended before, its output and exit status are shown and the script fails.
still_running() {
    local seconds=$1 log=$2 pid status=0
    shift 2
    "$@" >"$log" 2>&1 &
    pid=$!
    if ! alive_after "$seconds" "$pid"; then
        wait "$pid" || status=$?
        cat "$log" >&2
        fail "$1 ended within $seconds s (exit status $status)"
    fi
    wait "$pid" 2>/dev/null || true
    echo "$1 was running after $seconds s (pid $pid)"
    if [ -s "$log" ]; then
        echo "its output:"
        cat "$log"
    fi
}

# start_xvfb FOLDER: a private X server on a display it picks itself, which
# writes its number to a pipe in FOLDER once it accepts clients; sets
# xvfb_display (":N") and xvfb_pid. stop_xvfb ends it.
#
# -noreset: by default Xvfb resets whenever its last client leaves, and a
# client that connects during the reset is refused now and then ("could not
# connect to display"). Clients that connect only for a moment make that
# happen: the accessibility bus launcher, which sets a property on the root
# window, or xwininfo and xprop before the program is up. A private server
# has nothing to gain from the reset.
start_xvfb() {
    local folder=$1 display=""
    rm -f "$folder/xvfb.display"
    mkfifo "$folder/xvfb.display"
    Xvfb -displayfd 3 -nolisten tcp -noreset -screen 0 1280x1024x24 \
        3>"$folder/xvfb.display" >"$folder/xvfb.log" 2>&1 &
    # shellcheck disable=SC2034 # read by the caller.
    xvfb_pid=$!
    # An Xvfb that cannot start closes the pipe: the read ends at once.
    read -r -t 30 display <"$folder/xvfb.display" || true
    [ -n "$display" ] || fail "Xvfb did not start: $(cat "$folder/xvfb.log")"
    # shellcheck disable=SC2034 # read by the caller.
    xvfb_display=:$display
}

# stop_xvfb: ends the server start_xvfb started, if any; for an EXIT trap.
stop_xvfb() {
    if [ -n "${xvfb_pid:-}" ]; then
        kill "$xvfb_pid" 2>/dev/null || true
        wait "$xvfb_pid" 2>/dev/null || true
        xvfb_pid=""
    fi
}

# start_wayland FOLDER: a private Wayland compositor: sway on wlroots'
# headless backend, drawing with pixman (no GPU), with its runtime folder and
# socket in FOLDER, a new empty folder. Once it serves clients (within 30 s)
# sets wayland_display, the socket's full path (for WAYLAND_DISPLAY), and
# wayland_pid; stop_wayland ends it.
#
# sway, not weston: weston's headless backend has no input seat, and a
# compositor activates a window (gives it the keys) only for a seat, so
# there no window ever becomes active, and Qt has no clipboard without a
# seat either; sway always has its seat, even with no input device. Every
# window floats, as on a stacking desktop (GNOME, labwc): tiled, windows
# would be stretched over the whole screen. sway refuses to run as root:
# root runs it as nobody, who owns its runtime folder, and still reaches its
# socket.
start_wayland() {
    local folder=$1 runtime=$1/compositor tries=300 socket as=()
    mkdir -m 700 "$runtime"
    # sway runs the exec once its output is there, right before it starts
    # serving its clients.
    printf '%s\n' 'xwayland disable' 'for_window [app_id=".*"] floating enable' \
        "exec touch '$runtime/ready'" >"$folder/sway.conf"
    if [ "$(id -u)" -eq 0 ]; then
        chmod 711 "$folder"
        chmod 644 "$folder/sway.conf"
        chown 65534:65534 "$runtime"
        as=(setpriv --reuid=65534 --regid=65534 --clear-groups)
    fi
    env -i PATH=/usr/bin:/bin HOME="$runtime" XDG_RUNTIME_DIR="$runtime" \
        WLR_BACKENDS=headless WLR_RENDERER=pixman \
        "${as[@]}" sway --config "$folder/sway.conf" >"$folder/sway.log" 2>&1 &
    wayland_pid=$!
    while [ ! -e "$runtime/ready" ]; do
        if ! kill -0 "$wayland_pid" 2>/dev/null || [ "$tries" -eq 0 ]; then
            stop_wayland
            fail "sway did not start: $(cat "$folder/sway.log")"
        fi
        tries=$((tries - 1))
        sleep 0.1
    done
    wayland_display=""
    for socket in "$runtime"/wayland-*; do
        [ ! -S "$socket" ] || wayland_display=$socket
    done
    [ -n "$wayland_display" ] || fail "sway opened no socket in $runtime"
}

# stop_wayland: ends the compositor start_wayland started, if any; for an
# EXIT trap.
stop_wayland() {
    if [ -n "${wayland_pid:-}" ]; then
        kill "$wayland_pid" 2>/dev/null || true
        wait "$wayland_pid" 2>/dev/null || true
        wayland_pid=""
    fi
}

# fresh_root SUITE VARIANT PACKAGES COMMAND [FILE...]: makes a minimal root of
# Debian SUITE with mmdebstrap and runs COMMAND (bash) in it as root, with a
# bare environment and this file sourced; the FILEs and this file are in the
# root's /tmp, readable by any user. VARIANT is mmdebstrap's: minbase is
# debootstrap's set, apt only apt and the Essential packages. PACKAGES
# (comma separated, or "") are added to it. The root lives only while
# mmdebstrap runs its hooks (target /dev/null): the hooks run with the
# root's /proc and /dev mounted, and mmdebstrap unmounts and removes
# everything when they end, or fail.
fresh_root() {
    local suite=$1 variant=$2 packages=$3 command=$4 work files made status=0
    shift 4
    command -v mmdebstrap >/dev/null || fail "a fresh root needs mmdebstrap (Debian: mmdebstrap)"
    work=$(mktemp -d)
    cp "$velmorin_root/scripts/lib.sh" "$@" "$work/"
    printf 'set -euo pipefail\nscript_name="fresh root"\n. /tmp/lib.sh\n%s\n' "$command" \
        >"$work/fresh-root-command.sh"
    chmod -R a+rX "$work"
    files=("$work"/*)
    made=$(date +%s)
    # shellcheck disable=SC2016 # "$1" is the root, for mmdebstrap's hooks to expand.
    as_root mmdebstrap --quiet --variant="$variant" ${packages:+--include="$packages"} \
        --customize-hook="copy-in ${files[*]} /tmp" \
        --customize-hook='echo "fresh root: made in $(($(date +%s) - '"$made"')) s"' \
        --customize-hook='chroot "$1" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin bash /tmp/fresh-root-command.sh' \
        "$suite" /dev/null || status=$?
    rm -rf "$work"
    return $status
}

# cached_build WHAT NAME PRINT_ONLY: where a build kept in the cache lives,
# ${VELMORIN_CACHE:-~/.cache/velmorin}/NAME (~/.cache is $XDG_CACHE_HOME
# where that is set), set in prefix, and its work folder in work. Prints the
# prefix and ends the script where only that is asked for (PRINT_ONLY true)
# or where a complete build (marked by prefix/.velmorin-complete, which the
# build writes last) is there already; otherwise clears both for a new one.
cached_build() {
    local what=$1 name=$2 print_only=$3 cache
    cache=${VELMORIN_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/velmorin}
    prefix=$cache/$name
    work=$cache/$name.work
    if $print_only; then
        echo "$prefix"
        exit 0
    fi
    if [ -f "$prefix/.velmorin-complete" ]; then
        echo "$what: reusing $prefix" >&2
        echo "$prefix"
        exit 0
    fi
    rm -rf "$work" "$prefix"
    mkdir -p "$work" "$prefix"
}

# debian_source WORK SUITE PACKAGE[=VERSION] DEST: fetches a source package
# from Debian's archive into WORK and unpacks it into WORK/DEST, through a
# private apt configuration in WORK with a deb-src entry for each of the
# machine's Debian archive entries (the same URIs, components and keys): the
# machine's apt sources stay as they are. SUITE "" takes the machine's own
# suites; a suite name (bookworm) takes that release from the main archive.
debian_source() {
    local work=$1 suite=$2 package=$3 dest=$4 codename apt_dir f
    codename=$(debian_release)
    apt_dir=$work/apt-${suite:-own}
    mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$apt_dir/sources"
    {
        for f in /etc/apt/sources.list.d/*.sources; do
            [ -f "$f" ] || continue
            # deb822: the stanzas whose Types include deb and whose URIs are
            # Debian's; for another suite, those of the release's own suite.
            awk -v RS= -v ORS='\n\n' -v suite="$suite" -v own="$codename" '
                /(^|\n)Types:[^\n]*deb( |\n|$)/ && /(^|\n)URIs:[^\n]*debian/ {
                    gsub(/(^|\n)#[^\n]*/, "")
                    sub(/Types:[^\n]*/, "Types: deb-src")
                    if (suite != "") {
                        if (!match($0, "(^|\n)Suites:[^\n]*[ \t]" own "([ \t]|\n|$)") &&
                            !match($0, "(^|\n)Suites:[ \t]*" own "([ \t]|\n|$)")) next
                        sub(/Suites:[^\n]*/, "Suites: " suite)
                    }
                    print }' "$f"
        done
    } >"$apt_dir/sources/debian.sources"
    for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
        [ -f "$f" ] || continue
        if [ -z "$suite" ]; then
            sed -n 's/^[[:space:]]*deb[[:space:]]\(.*debian.*\)$/deb-src \1/p' "$f"
        else
            awk -v suite="$suite" -v own="$codename" '
                $1 == "deb" && /debian/ { for (i = 2; i <= NF; i++) if ($i !~ /^\[/ && $i !~ /=/) break
                    if ($(i + 1) == own) { $1 = "deb-src"; $(i + 1) = suite; print } }' "$f"
        fi
    done >"$apt_dir/sources/debian.list"
    grep -q . "$apt_dir/sources/debian.sources" "$apt_dir/sources/debian.list" ||
        fail "no Debian archive among this machine's apt sources"
    local apt_private=(
        -o Dir::Etc::SourceList=/dev/null -o "Dir::Etc::SourceParts=$apt_dir/sources"
        -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache"
        -o Dir::Cache::pkgcache= -o Dir::Cache::srcpkgcache=
        -o APT::Sandbox::User="$(id -un)"
    )
    echo "Fetching the source of $package${suite:+ from $suite} from Debian's archive" >&2
    [ -f "$apt_dir/updated" ] || { apt-get "${apt_private[@]}" -qq update >&2 && touch "$apt_dir/updated"; }
    mkdir -p "$work/$dest.fetch"
    (cd "$work/$dest.fetch" && apt-get "${apt_private[@]}" -qq source --download-only "$package" >&2)
    # dpkg-source cannot check the maintainer's signature without Debian's
    # keyring and says so; apt has checked every file against the archive's
    # signed index already.
    (cd "$work/$dest.fetch" && dpkg-source -x ./*.dsc "$work/$dest" >&2)
    rm -rf "$work/$dest.fetch"
}

# reproducible_environment: what a package build must not take from its
# caller: every time is SOURCE_DATE_EPOCH (the last commit's unless set),
# and the modes of the files written and the order and text of what the
# tools print do not follow the caller's umask, locale or time zone.
reproducible_environment() {
    if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
        SOURCE_DATE_EPOCH=$(git log -1 --format=%ct 2>/dev/null) ||
            fail "not a git checkout: set SOURCE_DATE_EPOCH to the release's time"
    fi
    export SOURCE_DATE_EPOCH
    umask 022
    export LC_ALL=C.UTF-8 TZ=UTC
    unset LANGUAGE
}

# reproducible_configure BUILD_DIR [CMAKE_ARGUMENT...]: configures a package
# build of the sources in the current folder (the top folder) in BUILD_DIR,
# after reproducible_environment: with Ninja, RelWithDebInfo, no tests or
# benchmarks and no build path compiled in (VELMORIN_REPRODUCIBLE);
# WERROR=ON treats warnings as errors. The further arguments go to CMake (a
# toolchain file, a prefix path). A folder last built under another
# SOURCE_DATE_EPOCH starts afresh: the resource compiler's output holds the
# time it was built under, and ninja would not rebuild it for a change of
# time alone.
reproducible_configure() {
    local build=$1 stamp=$1/velmorin-source-date-epoch
    shift
    if [ -f "$build/CMakeCache.txt" ] && [ "$(cat "$stamp" 2>/dev/null)" != "$SOURCE_DATE_EPOCH" ]; then
        echo "${script_name:-$(basename "$0" .sh)}: $build was built for another time; starting it afresh"
        rm -rf "$build"
    fi
    mkdir -p "$build"
    echo "$SOURCE_DATE_EPOCH" >"$stamp"
    cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DVELMORIN_WERROR="${WERROR:-OFF}" -DVELMORIN_BUILD_TESTS=OFF -DVELMORIN_BUILD_BENCH=OFF \
        -DVELMORIN_REPRODUCIBLE=ON "$@"
}

# sanitizer_options: exports the settings the sanitizer runs work under:
# leaks fail, and only the allocations of the toolkit and system libraries
# named in tests/lsan.supp are let through.
sanitizer_options() {
    export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
    export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
    export LSAN_OPTIONS="suppressions=$velmorin_root/tests/lsan.supp:print_suppressions=0"
}
