#!/usr/bin/env bash
# Runs folian-report as a user would: the example's folder to a PDF and a native file, and the PDF's text
# holds every record, the total the header shows and the footer; then changes the report in a copy of the
# folder, as the guide shows, and runs it again.
set -u
report=$1
folder=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
fail() { echo "FAILED: $*"; failed=1; }

"$report" "$folder" "$work/orders.pdf" "$work/orders.qxf" 2>"$work/err" || fail "folian-report exited $?: $(cat "$work/err")"
# (A sanitizer's summary may follow on stderr; the program's own lines begin with its name.)
! grep -q '^folian-report:' "$work/err" || fail "the template reported errors: $(cat "$work/err")"
[ "$(head -c 5 "$work/orders.pdf" 2>/dev/null)" = "%PDF-" ] || fail "orders.pdf is no PDF"
[ -s "$work/orders.qxf" ] || fail "orders.qxf is empty"
text=$(pdftotext -enc UTF-8 "$work/orders.pdf" - 2>/dev/null | tr -s ' \n' ' ')
for words in 'All orders together come to 733.40.' \
    'Order 1: Ann Archer takes 2 for 19.90, paid true, 39.8 in all.' \
    "Order 2: Bob O'Brien takes 1 for 5.50, paid false, 5.5 in all." \
    'Order 3: Cy Young takes 7 for 98.30, paid true, 688.1 in all.' \
    'End of the list.'; do
    case "$text" in
    *"$words"*) ;;
    *) fail "orders.pdf lacks \"$words\": $text" ;;
    esac
done
case "$text" in
*'{'* | *'$header'*) fail "orders.pdf holds template text: $text" ;;
esac

# A user changes the report in its folder and runs the same program: a column added to the database and a
# field for it in the template show on every order, a filter in the data query leaves orders out, and a field
# the records lack fails the run with its name.
user=$work/user
mkdir "$user"
cp "$folder"/orders.sql "$folder"/template.* "$user"
cat >>"$user/orders.sql" <<'SQL'
ALTER TABLE orders ADD COLUMN city TEXT;
UPDATE orders SET city = CASE id WHEN 1 THEN 'Oslo' WHEN 2 THEN 'Cork' ELSE 'Bern' END;
SQL
sed -i 's/\\{customer\\}/\\{customer\\} of \\{city\\}/' "$user/template.rtf"
# change to make; exit status; words the PDF holds; words it must not hold ("-" for none)
while IFS='|' read -r change status has hasnot; do
    case "$change" in
    filter) echo 'SELECT * FROM orders WHERE paid ORDER BY id' >"$user/template.query" ;;
    unknown) sed -i 's/\\{city\\}/\\{town\\}/' "$user/template.rtf" ;;
    esac
    "$report" "$user" "$work/user.pdf" "$work/user.qxf" 2>"$work/err"
    got=$?
    [ "$got" -eq "$status" ] || fail "$change: exit $got, not $status: $(cat "$work/err")"
    text=$(pdftotext -enc UTF-8 "$work/user.pdf" - 2>/dev/null | tr -s ' \n' ' ')
    case "$text" in *"$has"*) ;; *) fail "$change: the report lacks \"$has\": $text" ;; esac
    case "$hasnot" in -) ;; *) case "$text" in *"$hasnot"*) fail "$change: the report holds \"$hasnot\"" ;; esac ;; esac
done <<'CASES'
column|0|Order 2: Bob O'Brien of Cork takes 1|{
filter|0|come to 727.90. Order 1: Ann Archer of Oslo takes 2 for 19.90, paid true, 39.8 in all. Order 3: Cy Young of Bern|Bob
unknown|1|Ann Archer of {Unknown field “town”} takes|-
CASES
# The last run names the unknown field once per order, then fails.
[ "$(grep -c '^folian-report: Data field error: unknown field town$' "$work/err")" -eq 2 ] \
    || fail "the unknown field was told as: $(cat "$work/err")"
grep -q '^folian-report: the template has 2 errors' "$work/err" || fail "the failure said: $(cat "$work/err")"

# Wrong usage: 2; a folder without the script: 1 and one line.
"$report" "$folder" 2>/dev/null
[ $? -eq 2 ] || fail "wrong usage did not exit 2"
"$report" "$work" "$work/x.pdf" "$work/x.qxf" 2>"$work/err"
[ $? -eq 1 ] || fail "a folder without orders.sql did not exit 1"
[ "$(grep -c '^folian-report:' "$work/err")" -eq 1 ] || fail "the failure said: $(cat "$work/err")"
exit $failed
