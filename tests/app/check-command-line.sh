#!/usr/bin/env bash
# Runs the built program with each kind of command line and checks what it
# prints and its exit status:
#
#   check-command-line.sh VERSION PROGRAM [ARGUMENT...]
#
# VERSION is the version the build embedded; PROGRAM with its ARGUMENTs
# starts the program (an emulator and the executable when cross-built).
set -uo pipefail

expected_version=$1
shift
program=("$@")
work=$(mktemp -d)
pid=""
xvfb_pid=""
cleanup() {
    [ -z "$pid" ] || kill "$pid" 2>/dev/null
    [ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
failures=0
fail() {
    printf 'FAIL: %s\n' "$*"
    failures=$((failures + 1))
}

# output FILE: what the program wrote there. A Windows program ends its
# lines with CR LF; the texts are compared without the CR.
output() {
    tr -d '\r' <"$1"
}

# run ARGUMENT...: the program with these arguments on the offscreen
# platform; sets status, out and err.
run() {
    status=0
    QT_QPA_PLATFORM=offscreen timeout 60 "${program[@]}" "$@" >"$work/out" 2>"$work/err" || status=$?
    out=$(output "$work/out")
    err=$(output "$work/err")
}

# expect NAME WANTED_STATUS: the status of the last run.
expect_status() {
    [ "$status" -eq "$2" ] || fail "$1: exit status $status, expected $2; stdout: $out; stderr: $err"
}

# expect_stream NAME STREAM WANTED: the last run wrote WANTED on STREAM (out
# or err) and, when that is standard error, nothing on standard output.
expect_stream() {
    if [ "$2" = out ]; then
        grep -qF -- "$3" <<<"$out" || fail "$1 printed '$out'"
    else
        [ -z "$out" ] || fail "$1: printed on standard output: $out"
        grep -qF -- "$3" <<<"$err" || fail "$1: no '$3' in: $err"
    fi
}

# --version and -v print the name and the version from the version resource.
for option in --version -v; do
    run "$option"
    expect_status "$option" 0
    [ "$out" = "Velmorin $expected_version" ] ||
        fail "$option printed '$out', expected 'Velmorin $expected_version'"
done

# Qt's own options are taken by the toolkit before the program looks: here
# -platform alone chooses the platform, which the program does not know.
status=0
env -u QT_QPA_PLATFORM -u DISPLAY -u WAYLAND_DISPLAY timeout 60 "${program[@]}" \
    -platform offscreen --version >"$work/out" 2>"$work/err" || status=$?
out=$(output "$work/out")
err=$(output "$work/err")
expect_status "-platform offscreen --version" 0
[ "$out" = "Velmorin $expected_version" ] ||
    fail "-platform offscreen --version printed '$out'"

# Where there is no display at all (a terminal over ssh, a build machine),
# --version and --help still answer, an unknown option is still the usage
# error, and a command line that asks for the window says in one line that
# there is no display to open it on, where Qt alone would abort. Windows
# always has its window system.
# Columns: arguments|exit status|stream|text it must hold.
no_display_cases="--version|0|out|Velmorin $expected_version
--help|0|out|Usage: 
--bogus|2|err|Unknown option 'bogus'.
|1|err|no display to open the window on"
[[ ${program[-1]} != *.exe ]] || no_display_cases=""
while IFS='|' read -r arguments wanted_status stream wanted; do
    [ -n "$wanted_status" ] || continue
    read -ra words <<<"$arguments"
    status=0
    env -u QT_QPA_PLATFORM -u DISPLAY -u WAYLAND_DISPLAY timeout 60 "${program[@]}" \
        "${words[@]}" >"$work/out" 2>"$work/err" || status=$?
    out=$(output "$work/out")
    err=$(output "$work/err")
    name="'$arguments' with no display"
    expect_status "$name" "$wanted_status"
    expect_stream "$name" "$stream" "$wanted"
    # Without an argument the one line is all: no usage, no message of Qt's.
    if [ -z "$arguments" ] &&
        { [ "$(wc -l <<<"$err")" -ne 1 ] || [[ $err != "$(basename "${program[-1]}"): "* ]]; }; then
        fail "$name: not one line naming the program: $err"
    fi
done <<<"$no_display_cases"

# Where a display is named but the window cannot open on it, Qt tries and
# gives up ("no Qt platform plugin could be initialized", an abort): the
# program says instead in one line which display it could not open and the
# reasons Qt gave, and exits with status 1. Lines a system library writes by
# itself may come before it (system_lines); nothing of Qt's fatal message,
# and no core. --version and --help still answer.
#
# The displays: an X display with no server (a closed session, a mistyped
# number), a TCP display with nothing listening (ssh -X forwarding gone), an
# X server of the check's own that refuses the program (started with -auth,
# the program without the cookie), a Wayland socket that is missing and one
# that no compositor listens on, and Qt without its Wayland and X11 plugins.
# To be without them, the check runs the program in a private mount
# namespace where Qt's folder of platform plugins
# (VELMORIN_QT_PLATFORM_PLUGINS, from the build) holds all but those two.
runtime=$work/runtime
mkdir -m 700 "$runtime"
: >"$runtime/not-a-socket"
# An X display number with no server, and a TCP one with nothing listening.
free_display=90
while [ -e "/tmp/.X11-unix/X$free_display" ]; do
    free_display=$((free_display + 1))
done
tcp_display=10
while (exec 3<>"/dev/tcp/127.0.0.1/$((6000 + tcp_display))") 2>/dev/null; do
    tcp_display=$((tcp_display + 1))
done
# An X server that refuses whoever lacks its cookie.
refusing_display=""
refusing_skipped=""
if ! command -v Xvfb >/dev/null || ! command -v xauth >/dev/null; then
    refusing_skipped="no Xvfb or xauth (Debian: xvfb, xauth)"
else
    # The server takes every cookie of its file, whatever display it names.
    xauth -q -f "$work/server.auth" add :0 . "$(od -An -N16 -tx1 /dev/urandom | tr -d ' \n')" 2>/dev/null
    : >"$work/client.auth"
    mkfifo "$work/xvfb.display"
    Xvfb -displayfd 3 -auth "$work/server.auth" -nolisten tcp 3>"$work/xvfb.display" \
        >"$work/xvfb.log" 2>&1 &
    xvfb_pid=$!
    read -r -t 30 refusing_display <"$work/xvfb.display" || true
    [ -n "$refusing_display" ] || refusing_skipped="Xvfb did not start: $(cat "$work/xvfb.log")"
fi
platforms=${VELMORIN_QT_PLATFORM_PLUGINS:-}
namespace=()
if [ -n "$platforms" ]; then
    for candidate in "unshare --mount" "unshare --map-root-user --mount"; do
        read -ra words <<<"$candidate"
        if "${words[@]}" true 2>/dev/null; then
            namespace=("${words[@]}")
            break
        fi
    done
    mkdir "$work/platforms"
    for plugin in "$platforms"/*; do
        case ${plugin##*/} in
        libqwayland* | libqxcb*) ;;
        *) cp "$plugin" "$work/platforms/" ;;
        esac
    done
fi
# without_plugins COMMAND...: the command where Qt finds no Wayland or X11
# platform plugin.
without_plugins() {
    # shellcheck disable=SC2016 # Expanded by the inner shell.
    "${namespace[@]}" sh -c 'mount --bind "$1" "$2" && shift 2 && exec "$@"' sh \
        "$work/platforms" "$platforms" "$@"
}
# The lines a system library writes to standard error by itself, before the
# program's: libX11's for a refused connection (and the empty line after
# it), libwayland's for a missing runtime folder.
system_lines() {
    grep -vxF -e 'Authorization required, but no authorization protocol specified' \
        -e 'error: XDG_RUNTIME_DIR is invalid or not set in the environment.' -e '' || true
}
# Columns: needs (plugins: without the Wayland and X11 plugins; refusing: the
# refusing X server)|environment|arguments|exit status|stream|text it must
# hold.
unusable_cases="|DISPLAY=:$free_display||1|err|cannot open the window on DISPLAY=:$free_display: could not connect to display :$free_display
|DISPLAY=localhost:$tcp_display.0||1|err|cannot open the window on DISPLAY=localhost:$tcp_display.0: could not connect to display localhost:$tcp_display.0
refusing|DISPLAY=:$refusing_display XAUTHORITY=$work/client.auth||1|err|cannot open the window on DISPLAY=:$refusing_display: could not connect to display :$refusing_display
|WAYLAND_DISPLAY=velmorin-none||1|err|cannot open the window on WAYLAND_DISPLAY=velmorin-none: Failed to create wl_display (No such file or directory)
|WAYLAND_DISPLAY=not-a-socket||1|err|cannot open the window on WAYLAND_DISPLAY=not-a-socket: Failed to create wl_display (Connection refused)
|WAYLAND_DISPLAY=not-a-socket DISPLAY=:$free_display||1|err|cannot open the window on WAYLAND_DISPLAY=not-a-socket and DISPLAY=:$free_display: 
|WAYLAND_DISPLAY=wayland-0 XDG_RUNTIME_DIR=||1|err|cannot open the window on WAYLAND_DISPLAY=wayland-0: 
|QT_QPA_PLATFORM=xcb DISPLAY=:$free_display||1|err|cannot open the window on DISPLAY=:$free_display: could not connect to display :$free_display
|DISPLAY=:$free_display|--version|0|out|Velmorin $expected_version
|WAYLAND_DISPLAY=velmorin-none|--help|0|out|Usage: 
|DISPLAY=:$free_display|--bogus|2|err|Unknown option 'bogus'.
plugins|WAYLAND_DISPLAY=velmorin-none||1|err|Could not find the Qt platform plugin \"wayland\"
plugins|DISPLAY=:$free_display||1|err|Could not find the Qt platform plugin \"xcb\"
plugins|DISPLAY=:$free_display|--version|0|out|Velmorin $expected_version"
[[ ${program[-1]} != *.exe ]] || unusable_cases=""
skipped=()
while IFS='|' read -r needs environment arguments wanted_status stream wanted; do
    [ -n "$wanted_status" ] || continue
    name="'$arguments' with $environment${needs:+ ($needs)}"
    command=(env -u QT_QPA_PLATFORM -u DISPLAY -u WAYLAND_DISPLAY "XDG_RUNTIME_DIR=$runtime")
    read -ra words <<<"$environment"
    command+=("${words[@]}" timeout 60 "${program[@]}")
    read -ra words <<<"$arguments"
    command+=("${words[@]}")
    case $needs in
    plugins)
        if [ ${#namespace[@]} -eq 0 ]; then
            skipped+=("$name: ${platforms:+no private mount namespace can be made here}${platforms:-the build named no folder of platform plugins}")
            continue
        fi
        command=(without_plugins "${command[@]}")
        ;;
    refusing)
        if [ -n "$refusing_skipped" ]; then
            skipped+=("$name: $refusing_skipped")
            continue
        fi
        ;;
    esac
    status=0
    (
        ulimit -c 0
        "${command[@]}"
    ) >"$work/out" 2>"$work/err" || status=$?
    out=$(output "$work/out")
    err=$(output "$work/err")
    expect_status "$name" "$wanted_status"
    expect_stream "$name" "$stream" "$wanted"
    [[ $err != *"Reinstall"* ]] || fail "$name: Qt's fatal message: $err"
    if [ "$wanted_status" -eq 1 ]; then
        own=$(system_lines <<<"$err")
        if [ "$(wc -l <<<"$own")" -ne 1 ] ||
            [[ $own != "$(basename "${program[-1]}"): cannot open the window"* ]]; then
            fail "$name: not one line naming the program: $err"
        fi
    fi
done <<<"$unusable_cases"
if [ -n "$xvfb_pid" ]; then
    kill "$xvfb_pid" 2>/dev/null
    wait "$xvfb_pid" 2>/dev/null
    xvfb_pid=""
fi
if [ ${#skipped[@]} -ne 0 ]; then
    printf 'skipped: %s\n' "${skipped[@]}"
fi

# --help and -h: the usage, the one-line description and both options.
for option in --help -h; do
    run "$option"
    expect_status "$option" 0
    for wanted in "Usage: " "Spindle speeds and feed rates for the milling machine and the lathe." \
        "--help" "--version"; do
        grep -qF -- "$wanted" <<<"$out" || fail "$option: no '$wanted' in: $out"
    done
done

# What the program does not know: an error naming it and the usage, on
# standard error only, and status 2.
while IFS='|' read -r arguments message; do
    read -ra words <<<"$arguments"
    run "${words[@]}"
    expect_status "$arguments" 2
    [ -z "$out" ] || fail "$arguments: printed on standard output: $out"
    grep -qF -- "$message" <<<"$err" || fail "$arguments: no '$message' in: $err"
    grep -qF -- "Usage: " <<<"$err" || fail "$arguments: no usage in: $err"
done <<'END'
--bogus|Unknown option 'bogus'.
-x|Unknown option 'x'.
--version --bogus|Unknown option 'bogus'.
notes.txt|Unexpected argument 'notes.txt'.
END

# No argument: the window starts and the program stays up until it is
# closed. A program that answered the command line instead ends at once.
# So it does with no display when Qt's -platform names one to use.
stays_up() {
    local name=$1
    shift
    "$@" >"$work/out" 2>"$work/err" &
    pid=$!
    sleep 3
    if kill -0 "$pid" 2>/dev/null; then
        kill "$pid"
        wait "$pid" 2>/dev/null
        [ ! -s "$work/out" ] || fail "$name: printed on standard output: $(cat "$work/out")"
    else
        status=0
        wait "$pid" || status=$?
        fail "$name: the program ended within 3 s (status $status): $(cat "$work/err")"
    fi
    pid=""
}
stays_up "no argument" env QT_QPA_PLATFORM=offscreen "${program[@]}"
if [[ ${program[-1]} != *.exe ]]; then
    stays_up "-platform offscreen with no display" \
        env -u QT_QPA_PLATFORM -u DISPLAY -u WAYLAND_DISPLAY "${program[@]}" -platform offscreen
    # The platform the user chose is Qt's to try, whatever display is named.
    stays_up "QT_QPA_PLATFORM=offscreen with WAYLAND_DISPLAY naming no socket" \
        env -u DISPLAY QT_QPA_PLATFORM=offscreen WAYLAND_DISPLAY=velmorin-none \
        "XDG_RUNTIME_DIR=$runtime" "${program[@]}"
    stays_up "-platform offscreen with WAYLAND_DISPLAY naming no socket" \
        env -u QT_QPA_PLATFORM -u DISPLAY WAYLAND_DISPLAY=velmorin-none \
        "XDG_RUNTIME_DIR=$runtime" "${program[@]}" -platform offscreen
fi

if [ "$failures" -ne 0 ]; then
    printf '%d check(s) failed\n' "$failures"
    exit 1
fi
echo "all command-line checks passed"
