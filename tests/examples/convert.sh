#!/usr/bin/env bash
# Runs folian-convert as a user would: text to the native format and back, to PNG and PDF, and the failures.
set -u
convert=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
fail() { echo "FAILED: $*"; failed=1; }
expect() { # status, then the arguments
    local want=$1
    shift
    "$convert" "$@" 2>"$work/err"
    local got=$?
    [ "$got" -eq "$want" ] || fail "folian-convert $* exited $got, expected $want"
    if [ "$want" -eq 1 ] && [ "$(wc -l <"$work/err")" -ne 1 ]; then fail "folian-convert $*: not one line: $(cat "$work/err")"; fi
}

printf 'First paragraph.\nSecond paragraph, \xc3\xa9t\xc3\xa9 \xe2\x80\x94 done.\n' >"$work/in.txt"

# Round trip through the native format keeps the text.
expect 0 "$work/in.txt" "$work/doc.qxf"
expect 0 "$work/doc.qxf" "$work/out.txt"
[ "$(tr -d '\r' <"$work/out.txt")" = "$(cat "$work/in.txt")" ] || fail "round trip changed the text: $(cat "$work/out.txt")"
expect 0 "$work/doc.qxf" "$work/again.qxf"
cmp -s "$work/doc.qxf" "$work/again.qxf" || fail "the native format did not survive a second pass"

# Through RTF and back, and RTF written by hand, read as a user would give it.
expect 0 "$work/in.txt" "$work/doc.rtf"
[ "$(head -c 6 "$work/doc.rtf")" = '{\rtf1' ] || fail "doc.rtf does not begin as RTF: $(head -c 20 "$work/doc.rtf")"
expect 0 "$work/doc.rtf" "$work/from-rtf.txt"
[ "$(tr -d '\r' <"$work/from-rtf.txt")" = "$(cat "$work/in.txt")" ] || fail "RTF changed the text: $(cat "$work/from-rtf.txt")"
printf '{\\rtf1\\ansi\\ansicpg1252{\\fonttbl{\\f0 Arial;}}\\f0 caf\\'"'"'e9 {\\b bold}\\par \\u8364?}' >"$work/hand.rtf"
expect 0 "$work/hand.rtf" "$work/hand.txt"
[ "$(tr -d '\r' <"$work/hand.txt")" = "$(printf 'caf\xc3\xa9 bold\n\xe2\x82\xac')" ] || fail "hand.rtf read as: $(cat "$work/hand.txt")"
expect 0 "$work/hand.rtf" "$work/hand.png"

# Markdown out: paragraphs apart, bold marked, in UTF-8; the empty last line of the text is a paragraph.
expect 0 "$work/in.txt" "$work/doc.md"
[ "$(tr -d '\r' <"$work/doc.md")" = "$(printf 'First paragraph.\n\nSecond paragraph, \xc3\xa9t\xc3\xa9 \xe2\x80\x94 done.\n\n&nbsp;')" ] ||
    fail "doc.md holds: $(cat "$work/doc.md")"
expect 0 "$work/hand.rtf" "$work/hand.md"
[ "$(tr -d '\r' <"$work/hand.md")" = "$(printf 'caf\xc3\xa9 **bold**\n\n\xe2\x82\xac')" ] || fail "hand.md holds: $(cat "$work/hand.md")"

# A DOCX package is a ZIP archive whose first entry is the settings part.
expect 0 "$work/hand.rtf" "$work/hand.docx"
[ "$(head -c 2 "$work/hand.docx")" = 'PK' ] || fail "hand.docx is no package: $(head -c 20 "$work/hand.docx" | od -c | head -1)"
grep -a -q 'word/settings.xml' "$work/hand.docx" || fail "hand.docx has no settings part"
# A table needs nothing of the program: the library knows its class from the start.
printf '{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\trowd\\cellx2000\\cellx4000\\intbl one\\cell two\\cell\\row\\pard after\\par}' >"$work/table.rtf"
expect 0 "$work/table.rtf" "$work/table.qxf"
expect 0 "$work/table.qxf" "$work/table-again.rtf"
grep -q 'trowd' "$work/table-again.rtf" || fail "the table was lost on the way: $(cat "$work/table-again.rtf")"
printf '{\\rtf1 an open group' >"$work/bad.rtf"
expect 1 "$work/bad.rtf" "$work/bad.txt"

# A web page in its own encoding, with its title kept out of the text; .htm and .xhtml are pages too, and
# a page named XHTML must be well-formed.
printf '<html><head><meta charset="windows-1251"><title>T</title></head><body><p>\xcf\xf0\xe8\xe2\xe5\xf2 &amp; <b>AT&T &copy;</b></p><p>two</p></body></html>' >"$work/page.html"
expect 0 "$work/page.html" "$work/page.txt"
[ "$(tr -d '\r' <"$work/page.txt")" = "$(printf '\xd0\x9f\xd1\x80\xd0\xb8\xd0\xb2\xd0\xb5\xd1\x82 & AT&T \xc2\xa9\ntwo')" ] ||
    fail "page.html read as: $(cat "$work/page.txt")"
cp "$work/page.html" "$work/page.htm"
expect 0 "$work/page.htm" "$work/page.rtf"
grep -q '\\b' "$work/page.rtf" || fail "page.htm lost its bold: $(cat "$work/page.rtf")"
printf '<?xml version="1.0"?><html xmlns="http://www.w3.org/1999/xhtml"><body><p>one</p><p>two</b></p></body></html>' >"$work/bad.xhtml"
expect 1 "$work/bad.xhtml" "$work/bad-page.txt"
grep -q 'well-formed XHTML' "$work/err" || fail "bad.xhtml said: $(cat "$work/err")"
printf '<p>%s' "$(printf '<div>%.0s' $(seq 1 2000))" >"$work/deep.html"
expect 1 "$work/deep.html" "$work/deep.txt"
grep -q 'nested too deeply' "$work/err" || fail "deep.html said: $(cat "$work/err")"
expect 0 "$work/in.txt" "$work/out.html"
grep -q "<html" "$work/out.html" || fail "out.html is no page: $(cat "$work/out.html")"
# A page named .xhtml is written as XHTML, which an XML parser takes, and reads back.
expect 0 "$work/page.html" "$work/page-out.xhtml"
python3 -c 'import sys, xml.dom.minidom; xml.dom.minidom.parse(sys.argv[1])' "$work/page-out.xhtml" ||
    fail "page-out.xhtml is not well-formed: $(cat "$work/page-out.xhtml")"
expect 0 "$work/page-out.xhtml" "$work/page-back.txt"
cmp -s "$work/page.txt" "$work/page-back.txt" || fail "page-out.xhtml read back as: $(cat "$work/page-back.txt")"

# Hidden text is part of the document: RTF to RTF, and through the native format, keeps it hidden.
printf '{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 This is hidden: {\\v secret}.\\par}' >"$work/hidden.rtf"
expect 0 "$work/hidden.rtf" "$work/hidden-out.rtf"
expect 0 "$work/hidden.rtf" "$work/hidden.qxf"
expect 0 "$work/hidden.qxf" "$work/hidden-again.rtf"
for out in hidden-out.rtf hidden-again.rtf; do
    grep -q 'secret' "$work/$out" || fail "$out lost the hidden word: $(cat "$work/$out")"
    grep -Eq '\\v([^a-z0-9]|$)' "$work/$out" || fail "$out does not mark the word hidden: $(cat "$work/$out")"
done
# A page keeps it too: the hidden span is read, not skipped.
expect 0 "$work/hidden.rtf" "$work/hidden.html"
expect 0 "$work/hidden.html" "$work/hidden-page.txt"
grep -q 'hidden: secret' "$work/hidden-page.txt" || fail "hidden.html read back as: $(cat "$work/hidden-page.txt")"

# An empty document is an empty document in every format, and opens again.
: >"$work/empty.txt"
for kind in qxf rtf docx html md; do
    expect 0 "$work/empty.txt" "$work/empty.$kind"
    expect 0 "$work/empty.$kind" "$work/empty-$kind.txt"
done

# Printed, an empty document is one blank page.
expect 0 "$work/empty.txt" "$work/empty.pdf"
pdfinfo "$work/empty.pdf" | grep -q '^Pages: *1$' || fail "empty.pdf: $(pdfinfo "$work/empty.pdf" 2>&1)"

# A picture of the document, 800 wide, as PNG.
expect 0 "$work/in.txt" "$work/doc.png"
[ "$(head -c 8 "$work/doc.png" | od -An -tx1 | tr -d ' \n')" = "89504e470d0a1a0a" ] || fail "doc.png is no PNG"
[ "$(od -An -tu1 -j16 -N4 "$work/doc.png" | awk '{print $1*16777216+$2*65536+$3*256+$4}')" = 800 ] ||
    fail "doc.png is not 800 wide"

# Pages as PDF: A4 by default, the page size of the document's parameters when it has them, every page
# rendered, every word printed, a long document on several pages and a table's cells on them.
expect 0 "$work/in.txt" "$work/doc.pdf"
[ "$(head -c 5 "$work/doc.pdf")" = "%PDF-" ] || fail "doc.pdf is no PDF"
pdfinfo "$work/doc.pdf" | grep -q '^Page size: *595.* x 841.* pts' || fail "doc.pdf is not A4: $(pdfinfo "$work/doc.pdf")"
pdftotext -enc UTF-8 "$work/doc.pdf" - | tr -s ' \n' ' ' | grep -q "$(printf 'Second paragraph, \xc3\xa9t\xc3\xa9 \xe2\x80\x94 done.')" ||
    fail "doc.pdf holds: $(pdftotext "$work/doc.pdf" -)"
{
    printf '{\\rtf1\\ansi\\paperw12240\\paperh15840\\margl1440\\margr1440{\\fonttbl{\\f0 Arial;}}\\f0\n'
    for i in $(seq 1 150); do printf 'Paragraph number %d of a long letter.\\par\n' "$i"; done
    printf '\\trowd\\cellx3000\\cellx6000\n'
    for i in $(seq 1 80); do printf '\\intbl row%dleft\\cell row%dright\\cell\\row\n' "$i" "$i"; done
    printf '\\pard last\\par}'
} >"$work/long.rtf"
expect 0 "$work/long.rtf" "$work/long.pdf"
pages=$(pdfinfo "$work/long.pdf" | awk '/^Pages:/ {print $2}')
[ "${pages:-0}" -ge 4 ] || fail "long.pdf has ${pages:-no} pages"
pdfinfo "$work/long.pdf" | grep -q '^Page size: *612 x 792 pts' || fail "long.pdf is not Letter: $(pdfinfo "$work/long.pdf")"
# A landscape document prints across its paper.
printf '{\\rtf1\\ansi\\paperw15840\\paperh12240\\landscape{\\fonttbl{\\f0 Arial;}}\\f0 across\\par}' >"$work/wide.rtf"
expect 0 "$work/wide.rtf" "$work/wide.pdf"
pdfinfo "$work/wide.pdf" | grep -q '^Page size: *792 x 612 pts' || fail "wide.pdf is not Letter across: $(pdfinfo "$work/wide.pdf")"
pdftoppm -r 20 -png "$work/long.pdf" "$work/long-page" || fail "long.pdf does not render"
[ "$(ls "$work"/long-page*.png | wc -l)" -eq "${pages:-0}" ] || fail "not every page of long.pdf rendered"
pdftotext "$work/long.pdf" "$work/long-pdf.txt"
for word in 'number 150' row1left row80right last; do
    grep -q "$word" "$work/long-pdf.txt" || fail "long.pdf lost '$word'"
done

# A page: the text in paragraphs, markup escaped.
printf '{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 a<b & c\\par}' >"$work/markup.rtf"
expect 0 "$work/markup.rtf" "$work/markup.html"
head -1 "$work/markup.html" | grep -q '^<!DOCTYPE html' || fail "markup.html starts: $(head -1 "$work/markup.html")"
grep -q 'a&lt;b &amp; c' "$work/markup.html" || fail "markup.html holds: $(cat "$work/markup.html")"
expect 0 "$work/in.txt" "$work/doc.html"
grep -q '</body></html>' "$work/doc.html" || fail "doc.html is not a whole page"

# An IN of a name that tells nothing is told by its content; a file of no format that is read fails.
cp "$work/hand.rtf" "$work/hand.doc"
cp "$work/page.html" "$work/page"
cp "$work/hand.docx" "$work/hand.zip"
cp "$work/doc.qxf" "$work/doc.dat"
cp "$work/in.txt" "$work/notes.text"
while read -r name words; do
    expect 0 "$work/$name" "$work/$name-out.txt"
    grep -q "$words" "$work/$name-out.txt" || fail "$name read as: $(cat "$work/$name-out.txt")"
done <<'CASES'
hand.doc caf.* bold
page ^two
hand.zip caf.* bold
doc.dat ^First paragraph
notes.text ^Second paragraph
CASES
grep -q 'rtf' "$work/hand.doc-out.txt" && fail "hand.doc was read as text: $(cat "$work/hand.doc-out.txt")"
printf '\000\001\002\003 no document' >"$work/binary.dat"
expect 1 "$work/binary.dat" "$work/binary-out.txt"
grep -q 'binary.dat: is in no format that can be read' "$work/err" || fail "binary.dat said: $(cat "$work/err")"
# A file that begins as RTF or QXF is of that format: when its reader refuses it, it is damaged, not text.
printf '{\\rtf1 cut {\\b off' >"$work/cut.doc"
printf '{\\rtf1 cut {\\b off' | iconv -f UTF-8 -t UTF-16LE >"$work/cut16.doc"
head -c 200 "$work/doc.qxf" >"$work/cut.dat"
while read -r name words; do
    expect 1 "$work/$name" "$work/$name-out.txt"
    grep -q "$name: $words" "$work/err" || fail "$name said: $(cat "$work/err")"
    [ ! -e "$work/$name-out.txt" ] || fail "$name was converted: $(cat "$work/$name-out.txt")"
done <<'CASES'
cut.doc the RTF is truncated
cut16.doc the RTF is truncated
cut.dat is not a QXF document
CASES

# Wrong usage: 2, and no output. --help is no error.
"$convert" --help >"$work/help" 2>&1 || fail "--help exited $?"
grep -q '^usage: folian-convert IN OUT' "$work/help" || fail "--help printed: $(cat "$work/help")"
expect 2
expect 2 "$work/in.txt"
expect 2 "$work/in.txt" "$work/out.doc"
expect 2 "$work/doc.pdf" "$work/x.txt"
expect 2 "$work/doc.png" "$work/x.txt"
[ ! -e "$work/x.txt" ] || fail "wrong usage wrote x.txt"

# An output that is the input, by any name, is refused before anything is written.
cp "$work/hidden.rtf" "$work/self.rtf"
ln -s "$work/self.rtf" "$work/self-link.rtf"
ln "$work/self.rtf" "$work/self-hard.rtf"
mkdir "$work/sub"
cd "$work"
for out in self.rtf ./self.rtf sub/../self.rtf self-link.rtf self-hard.rtf; do
    expect 2 self.rtf "$out"
    grep -q 'is the input file' "$work/err" || fail "self.rtf to $out said: $(cat "$work/err")"
    cmp -s "$work/hidden.rtf" "$work/self.rtf" || fail "converting self.rtf to $out changed it"
done
cd "$OLDPWD"

# Failures say what went wrong, in one line.
: >"$work/empty.rtf"
printf 'PK\003\004\000\000binary' >"$work/binary.txt"
printf '\000\001{\\rtf1 x}' >"$work/binary.rtf"
printf '{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 cut {\\b off' >"$work/truncated.rtf"
mkdir "$work/folder.rtf" "$work/folder"
while read -r name words; do
    expect 1 "$work/$name" "$work/never.txt"
    grep -q "$name: $words" "$work/err" || fail "$name: expected \"$words\", got: $(cat "$work/err")"
done <<'CASES'
missing.rtf no such file
empty.rtf is empty
binary.txt is a binary file
binary.rtf is a binary file
truncated.rtf the RTF is truncated
folder.rtf is a directory
folder is a directory
CASES
[ ! -e "$work/never.txt" ] || fail "a failure wrote never.txt"
: >"$work/empty.txt"
expect 0 "$work/empty.txt" "$work/empty.qxf"
# The empty document is an empty native file, which reads back as itself.
expect 0 "$work/empty.qxf" "$work/empty-again.txt"
[ ! -s "$work/empty-again.txt" ] || fail "empty.qxf read as: $(cat "$work/empty-again.txt")"

# Failures: 1, a one-line message, and an existing OUT untouched, with no temporary left behind.
echo keep >"$work/kept.txt"
expect 1 "$work/missing.txt" "$work/kept.txt"
printf 'not a document' >"$work/bad.qxf"
expect 1 "$work/bad.qxf" "$work/kept.txt"
expect 1 "$work/in.txt" "$work/no-such-dir/out.txt"
grep -q "no-such-dir/out.txt: the folder .*no-such-dir does not exist" "$work/err" || fail "no-such-dir said: $(cat "$work/err")"
expect 1 "$work/in.txt" "$work/kept.txt/out.txt"
grep -q "kept.txt/out.txt: .*kept.txt is not a folder" "$work/err" || fail "kept.txt/out.txt said: $(cat "$work/err")"
[ "$(cat "$work/kept.txt")" = keep ] || fail "a failure changed kept.txt"
[ -z "$(ls -A "$work" | grep '^\.folian-convert')" ] || fail "a temporary file was left behind"

# An OUT that leads to a device is written in place: a full disk is a failure in every format, and the
# device stays what it was.
# A failure names OUT and its cause, and the pictures that a page or Markdown file wrote beside it go.
png=iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAIAAACQd1PeAAAADElEQVR4nGP4z8AAAAMBAQDJ/pLvAAAAAElFTkSuQmCC
printf '<p>one <img src="data:image/png;base64,%s"> two <img src="data:image/png;base64,%s"></p>' "$png" "$png" >"$work/pictures.html"
if [ -c /dev/full ]; then
    mkdir "$work/devices"
    for ext in qxf rtf txt html md docx png pdf; do
        ln -sf /dev/full "$work/devices/full.$ext"
        expect 1 "$work/pictures.html" "$work/devices/full.$ext"
        grep -q "devices/full.$ext: .*No space left on device" "$work/err" || fail "full.$ext said: $(cat "$work/err")"
        [ -c /dev/full ] && [ -L "$work/devices/full.$ext" ] || fail "writing full.$ext replaced the device or its link"
    done
    [ -z "$(ls -A "$work/devices" | grep -v '^full\.')" ] || fail "a failure left files beside full.*: $(ls -A "$work/devices")"
fi
# A file larger than the system allows: the message names OUT, not the temporary file written in its place.
mkdir "$work/limited"
for ext in qxf rtf txt html md docx png pdf; do
    (trap '' XFSZ; ulimit -f 2; "$convert" "$work/long.rtf" "$work/limited/big.$ext" 2>"$work/err")
    [ $? -eq 1 ] || fail "big.$ext beyond the file size limit did not fail"
    grep -q "limited/big.$ext: .*limited/big.$ext.*File too large" "$work/err" || fail "big.$ext said: $(cat "$work/err")"
done
[ -z "$(ls -A "$work/limited")" ] || fail "a failure left files behind: $(ls -A "$work/limited")"
# An OUT that cannot take the place of the file written beside it, a folder here: the pictures written beside
# it go too.
mkdir -p "$work/taken/page.html" "$work/taken/notes.md"
for out in page.html notes.md; do
    expect 1 "$work/pictures.html" "$work/taken/$out"
    grep -q "taken/$out: Is a directory" "$work/err" || fail "a folder as $out said: $(cat "$work/err")"
done
[ "$(ls -A "$work/taken" | tr '\n' ' ')" = "notes.md page.html " ] || fail "a failure left files beside a folder: $(ls -A "$work/taken")"

# Replacing a file keeps its permissions.
chmod 640 "$work/kept.txt"
expect 0 "$work/in.txt" "$work/kept.txt"
[ "$(stat -c %a "$work/kept.txt")" = 640 ] || fail "replacing kept.txt changed its permissions"

exit $failed
