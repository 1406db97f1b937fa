#!/usr/bin/env bash
# Runs folian-sample as ./run does and as a user asking for help would: the picture is a PNG where it was
# asked for, and help or a wrong argument writes no file at all.
set -u
sample=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
fail() { echo "FAILED: $*"; failed=1; }

"$sample" "$work/sample.png" 2>"$work/err" || fail "folian-sample exited $?: $(cat "$work/err")"
[ "$(head -c 4 "$work/sample.png" 2>/dev/null | tail -c 3)" = "PNG" ] || fail "sample.png is no PNG"
"$sample" "$work/no-such-folder/sample.png" 2>"$work/err"
[ $? -eq 1 ] || fail "folian-sample into a missing folder did not exit 1"
grep -q '^folian-sample: ' "$work/err" || fail "folian-sample into a missing folder said: $(cat "$work/err")"

# Each in an empty folder of its own, so that a picture written under an argument's name would be seen.
n=0
while read -r status stream args; do
    [ "$args" = - ] && args=
    n=$((n + 1))
    mkdir "$work/$n"
    (cd "$work/$n" && exec "$sample" $args) >"$work/out" 2>"$work/err"
    got=$?
    [ $got -eq "$status" ] || fail "folian-sample $args exited $got"
    grep -q '^usage: folian-sample' "$work/$stream" || fail "folian-sample $args printed: $(cat "$work/out" "$work/err")"
    [ -z "$(ls -A "$work/$n")" ] || fail "folian-sample $args wrote $(ls -A "$work/$n")"
done <<'CASES'
0 out --help
0 out -h
2 err -
2 err --size
2 err a.png b.png
CASES
exit $failed
