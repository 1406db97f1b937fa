#!/usr/bin/env bash
# Runs folian-table-report as a user would: the example's folder to a PDF, an HTML file and a native file;
# the PDF's text holds every invoice line and every sales cell, with the totals.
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
text=$(pdftotext -layout -enc UTF-8 "$work/sales.pdf" - 2>/dev/null | tr -s ' \n' ' ')
for words in 'Invoice 101 Ann Archer' 'Chairs 4 100.00' 'Desk 1 180.00' 'Lamp 2 25.00' \
    "Invoice 102 Bob O'Brien" 'Shelf 3 120.00' 'Invoice 103 Cy Young' 'Bench 1 95.00' 'Rug 2 120.00' \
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

"$report" "$folder" 2>/dev/null
[ $? -eq 2 ] || fail "wrong usage did not exit 2"
exit $failed
