#!/bin/sh
# The program and the support tool answer --help and --version at once, on standard output, with
# status 0, and without a display (nothing may start the toolkit first); a wrong call of the tool
# gives its usage on standard error and status 64.
#   command_line_test.sh KORVANTA KORVANTA_TOOL VERSION
set -u
korvanta=$1
tool=$2
version=$3
failures=0
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# matches TEXT PATTERN: the whole text, its lines joined, matches; an empty pattern wants no text.
matches() {
    if [ -z "$2" ]; then
        [ -z "$1" ]
    else
        printf '%s' "$1" | tr '\n' '\001' | grep -Eqx -- "$2"
    fi
}

# check STATUS STDOUT-PATTERN STDERR-PATTERN COMMAND...: the patterns are extended regular
# expressions matched against the whole output ("" for output that must be empty).
check() {
    expected_status=$1 out_pattern=$2 err_pattern=$3
    shift 3
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$@" >"$work/out" 2>"$work/err"
    status=$?
    out=$(cat "$work/out")
    err=$(cat "$work/err")
    problem=""
    [ "$status" -eq "$expected_status" ] || problem="status $status, expected $expected_status"
    matches "$out" "$out_pattern" || problem="$problem; standard output: $out"
    matches "$err" "$err_pattern" || problem="$problem; standard error: $err"
    if [ -n "$problem" ]; then
        echo "FAIL: $*: $problem"
        failures=$((failures + 1))
    else
        echo "ok: $*"
    fi
}

v=$(printf '%s' "$version" | sed 's/\./\\./g')
check 0 "korvanta $v \([0-9]+\)" "" "$korvanta" --version
check 0 "usage: korvanta \[--data-dir DIR\].*--version.*" "" "$korvanta" --help
check 0 "usage: korvanta .*" "" "$korvanta" -h
# The value of --data-dir is a directory, even one named like an option.
check 0 "korvanta $v \([0-9]+\)" "" "$korvanta" --data-dir --help --version
check 0 "korvanta-tool $v \([0-9]+\)" "" "$tool" --version
check 0 "usage:.*korvanta-tool db check FILE.*--version.*" "" "$tool" --help
check 64 "" "usage:.*" "$tool"
check 64 "" "usage:.*" "$tool" --version extra
[ "$failures" -eq 0 ]
