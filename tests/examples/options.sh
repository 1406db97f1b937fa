#!/usr/bin/env bash
# Every program answers --help with its usage and --version with its name and the library's version, both
# on standard output and with status 0, and neither needs a display.
# options.sh VERSION PROGRAM...
set -u
version=$1
shift
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
fail() { echo "FAILED: $*"; failed=1; }

for program in "$@"; do
    name=$(basename "$program")
    for option in --help -h; do
        env -u DISPLAY -u WAYLAND_DISPLAY "$program" "$option" >"$work/out" 2>"$work/err"
        status=$?
        [ $status -eq 0 ] || fail "$name $option exited $status"
        grep -q "^usage: $name" "$work/out" || fail "$name $option printed: $(cat "$work/out")"
        [ ! -s "$work/err" ] || fail "$name $option wrote to standard error: $(cat "$work/err")"
    done
    env -u DISPLAY -u WAYLAND_DISPLAY "$program" --version >"$work/out" 2>"$work/err"
    status=$?
    [ $status -eq 0 ] || fail "$name --version exited $status"
    [ "$(cat "$work/out")" = "$name $version" ] || fail "$name --version printed: $(cat "$work/out")"
done
exit $failed
