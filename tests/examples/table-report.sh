#!/usr/bin/env bash
# Runs folian-table-report as a user would: the example's folder to a PDF, an HTML file and a native file;
# the PDF's text holds the column headings, every invoice line and every sales cell, with the totals. Then
# changes the data queries in a copy of the folder and runs it again.
set -u
report=$1
folder=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
fail() { echo "FAILED: $*"; failed=1; }

"$report" "$folder" "$work/sales.pdf" "$work/sales.html" "$work/sales.qxf" 2>"$work/err" \
    || fail "folian-table-report exited $?: $(cat "$work/err")"
! grep -q '^folian-table-report:' "$work/err" || fail "the template reported errors: $(cat "$work/err")"
[ "$(head -c 5 "$work/sales.pdf" 2>/dev/null)" = "%PDF-" ] || fail "sales.pdf is no PDF"
[ -s "$work/sales.qxf" ] || fail "sales.qxf is empty"
grep -q '<table' "$work/sales.html" 2>/dev/null || fail "sales.html holds no table"
# Every cell of both tables has its grid line.
[ "$(grep -o '<td[^>]*border-style: solid' "$work/sales.html" | wc -l)" -eq "$(grep -o '<td' "$work/sales.html" | wc -l)" ] \
    || fail "sales.html has cells without a grid"
text=$(pdftotext -layout -enc UTF-8 "$work/sales.pdf" - 2>/dev/null | tr -s ' \n' ' ')
for words in 'Invoices Invoice Customer and item Quantity Amount 101 Ann Archer' 'Chairs 4 100.00' 'Desk 1 180.00' \
    'Lamp 2 25.00' "102 Bob O'Brien Shelf 3 120.00" '103 Cy Young Bench 1 95.00' 'Rug 2 120.00' \
    'Region Month 1 Month 2 Month 3 Total' 'East 100 200 300 600' 'North 80 - 120 200' 'West - 75 125 200' \
    'All regions 180 275 545 1000'; do
    case "$text" in
    *"$words"*) ;;
    *) fail "sales.pdf lacks \"$words\": $text" ;;
    esac
done
case "$text" in
*'{'*) fail "sales.pdf holds template text: $text" ;;
esac

# The queries stand in the folder: a filter there leaves an invoice out, and a query that no longer gives a
# field the template shows fails the run with the field's name.
user=$work/user
mkdir "$user"
cp "$folder"/sales.sql "$folder"/*.query "$user"
# query file; its new text; exit status; words the PDF holds; words it must not hold
while IFS='|' read -r file query status has hasnot; do
    echo "$query" >"$user/$file"
    "$report" "$user" "$work/user.pdf" "$work/user.html" "$work/user.qxf" 2>"$work/err"
    got=$?
    [ "$got" -eq "$status" ] || fail "$query: exit $got, not $status: $(cat "$work/err")"
    text=$(pdftotext -layout -enc UTF-8 "$work/user.pdf" - 2>/dev/null | tr -s ' \n' ' ')
    case "$text" in *"$has"*) ;; *) fail "$query: the report lacks \"$has\": $text" ;; esac
    case "$text" in *"$hasnot"*) fail "$query: the report holds \"$hasnot\"" ;; esac
    cp "$folder/$file" "$user/$file"
done <<'CASES'
invoices.query|SELECT id, customer FROM invoices WHERE id <> 102 ORDER BY id|0|Lamp 2 25.00 103 Cy Young|Shelf
sales.query|SELECT region, month, SUM(amount) AS amount FROM sales WHERE month > 1 GROUP BY region, month|0|Region Month 2 Month 3 Total East 200 300 500|Month 1
invoices.query|SELECT id FROM invoices ORDER BY id|1|101 {Unknown field “customer”}|Ann Archer
CASES
grep -q '^folian-table-report: Data field error: unknown field customer$' "$work/err" \
    || fail "the unknown field was told as: $(cat "$work/err")"

"$report" "$folder" 2>/dev/null
[ $? -eq 2 ] || fail "wrong usage did not exit 2"
exit $failed
