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
    if [ "$stream" = out ]; then
        grep -qF -- "$wanted" <<<"$out" || fail "$name printed '$out'"
    else
        [ -z "$out" ] || fail "$name: printed on standard output: $out"
        grep -qF -- "$wanted" <<<"$err" || fail "$name: no '$wanted' in: $err"
    fi
    # Without an argument the one line is all: no usage, no message of Qt's.
    if [ -z "$arguments" ] &&
        { [ "$(wc -l <<<"$err")" -ne 1 ] || [[ $err != "$(basename "${program[-1]}"): "* ]]; }; then
        fail "$name: not one line naming the program: $err"
    fi
done <<<"$no_display_cases"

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
[[ ${program[-1]} == *.exe ]] ||
    stays_up "-platform offscreen with no display" \
        env -u QT_QPA_PLATFORM -u DISPLAY -u WAYLAND_DISPLAY "${program[@]}" -platform offscreen

if [ "$failures" -ne 0 ]; then
    printf '%d check(s) failed\n' "$failures"
    exit 1
fi
echo "all command-line checks passed"
