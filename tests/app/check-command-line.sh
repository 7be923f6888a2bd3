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
cleanup() {
    [ -z "$pid" ] || kill "$pid" 2>/dev/null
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

# Where a display is named but the window cannot open on it, Qt alone would
# abort after trying its plugins: the program says in one line what is
# missing (the compositor WAYLAND_DISPLAY names, or Qt's plugin for the
# display), and --version and --help still answer. To be without a plugin,
# the check runs the program in a private mount namespace where Qt's folder
# of platform plugins (VELMORIN_QT_PLATFORM_PLUGINS, from the build) holds
# all but the Wayland and X11 ones; QT_PLUGIN_PATH and
# QT_QPA_PLATFORM_PLUGIN_PATH only add folders to Qt's own.
# An X11 plugin in a folder of Qt's -platformpluginpath or
# QT_QPA_PLATFORM_PLUGIN_PATH is there for the program too: it leaves the
# display to Qt, which here finds no X server and aborts.
# Columns: hidden plugins (yes: Wayland and X11)|environment|arguments|
# exit status|stream|text it must hold.
runtime=$work/runtime
mkdir -m 700 "$runtime"
: >"$runtime/not-a-socket"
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
    mkdir "$work/platforms" "$work/renamed"
    for plugin in "$platforms"/*; do
        case ${plugin##*/} in
        libqwayland* | libqxcb*) ;;
        *) cp "$plugin" "$work/platforms/" ;;
        esac
    done
    # The X11 plugin under a name of its own, where the program finds it by
    # what the plugin says it is, as Qt does.
    [ ! -f "$platforms/libqxcb.so" ] || cp "$platforms/libqxcb.so" "$work/renamed/libother.so"
fi
# without_plugins COMMAND...: the command where Qt finds no Wayland or X11
# platform plugin.
without_plugins() {
    # shellcheck disable=SC2016 # Expanded by the inner shell.
    "${namespace[@]}" sh -c 'mount --bind "$1" "$2" && shift 2 && exec "$@"' sh \
        "$work/platforms" "$platforms" "$@"
}
unreachable_cases="|WAYLAND_DISPLAY=velmorin-none||1|err|no Wayland compositor answers on WAYLAND_DISPLAY's socket $runtime/velmorin-none (No such file or directory)
|WAYLAND_DISPLAY=$work/velmorin-none||1|err|socket $work/velmorin-none (No such file or directory)
|WAYLAND_DISPLAY=not-a-socket||1|err|socket $runtime/not-a-socket (Connection refused)
|WAYLAND_DISPLAY=wayland-0 XDG_RUNTIME_DIR=||1|err|WAYLAND_DISPLAY names the socket wayland-0, but XDG_RUNTIME_DIR, its folder, is not set
|WAYLAND_DISPLAY=velmorin-none|--version|0|out|Velmorin $expected_version
|WAYLAND_DISPLAY=velmorin-none|--help|0|out|Usage: 
yes|WAYLAND_DISPLAY=velmorin-none||1|err|Qt's Wayland platform plugin is not installed (install qt6-wayland, or where an X server runs, start with DISPLAY set and QT_QPA_PLATFORM=xcb)
yes|DISPLAY=:99||1|err|Qt's X11 platform plugin is not installed (install libqt6gui6)
yes|DISPLAY=:99 WAYLAND_DISPLAY=velmorin-none||1|err|Qt's Wayland platform plugin is not installed (install qt6-wayland); Qt's X11 platform plugin is not installed
yes|DISPLAY=:99|--version|0|out|Velmorin $expected_version
yes|DISPLAY=:99 QT_QPA_PLATFORM_PLUGIN_PATH=$work/renamed||134|err|could not connect to display :99
yes|DISPLAY=:99|-platformpluginpath $work/renamed|134|err|could not connect to display :99"
[[ ${program[-1]} != *.exe ]] || unreachable_cases=""
hidden_skipped=false
while IFS='|' read -r hidden environment arguments wanted_status stream wanted; do
    [ -n "$wanted_status" ] || continue
    name="'$arguments' with $environment${hidden:+, without the Wayland and X11 plugins}"
    command=(env -u QT_QPA_PLATFORM -u DISPLAY -u WAYLAND_DISPLAY "XDG_RUNTIME_DIR=$runtime")
    read -ra words <<<"$environment"
    command+=("${words[@]}" timeout 60 "${program[@]}")
    read -ra words <<<"$arguments"
    command+=("${words[@]}")
    if [ -n "$hidden" ]; then
        if [ ${#namespace[@]} -eq 0 ]; then
            hidden_skipped=true
            continue
        fi
        command=(without_plugins "${command[@]}")
    fi
    status=0
    (
        ulimit -c 0
        "${command[@]}"
    ) >"$work/out" 2>"$work/err" || status=$?
    out=$(output "$work/out")
    err=$(output "$work/err")
    expect_status "$name" "$wanted_status"
    expect_stream "$name" "$stream" "$wanted"
    if [ "$stream" = err ]; then
        if [ "$wanted_status" -ne 1 ]; then
            [[ $err != *"cannot open the window"* ]] || fail "$name: the program's line: $err"
        elif [ "$(wc -l <<<"$err")" -ne 1 ] ||
            [[ $err != "$(basename "${program[-1]}"): cannot open the window: "* ]]; then
            fail "$name: not one line naming the program: $err"
        fi
    fi
done <<<"$unreachable_cases"
if $hidden_skipped; then
    if [ -z "$platforms" ]; then
        why="the build named no folder of platform plugins"
    else
        why="no private mount namespace can be made here"
    fi
    echo "skipped the cases without the Wayland and X11 plugins: $why"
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
