#!/usr/bin/env bash
# Runs folian-report as a user would: the example's folder to a PDF and a native file, and the PDF's text
# holds every record, the total the header shows and the footer.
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

# Wrong usage: 2; a folder without the script: 1 and one line.
"$report" "$folder" 2>/dev/null
[ $? -eq 2 ] || fail "wrong usage did not exit 2"
"$report" "$work" "$work/x.pdf" "$work/x.qxf" 2>"$work/err"
[ $? -eq 1 ] || fail "a folder without orders.sql did not exit 1"
[ "$(grep -c '^folian-report:' "$work/err")" -eq 1 ] || fail "the failure said: $(cat "$work/err")"
exit $failed
