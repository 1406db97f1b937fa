#!/usr/bin/env bash
# Runs folian-editor and folian-embed as a user would, on a display of their own (Xvfb): what they say
# without a display or with a file they cannot read, a new document under a name that is not there yet,
# and hidden text that survives opening and saving.
set -u
editor=$1
embed=$2
work=$(mktemp -d)
children=()
finish() {
    for pid in "${children[@]}"; do kill "$pid" 2>/dev/null; done
    rm -rf "$work"
}
trap finish EXIT
failed=0
fail() { echo "FAILED: $*"; failed=1; }

# Without a display: usage and help need none, the window does.
for program in "$editor" "$embed"; do
    name=$(basename "$program")
    "$program" --help >"$work/out" 2>&1 || fail "$name --help exited $?"
    grep -q "^usage: $name" "$work/out" || fail "$name --help printed: $(cat "$work/out")"
    env -u DISPLAY -u WAYLAND_DISPLAY "$program" "$work/x.rtf" 2>"$work/err"
    status=$?
    [ $status -eq 1 ] || fail "$name without a display exited $status"
    grep -q "no display" "$work/err" || fail "$name without a display said: $(cat "$work/err")"
done
"$embed" 2>"$work/err"
[ $? -eq 2 ] || fail "folian-embed without a file did not exit 2"
grep -q "^usage: folian-embed" "$work/err" || fail "folian-embed without a file said: $(cat "$work/err")"

if ! command -v Xvfb >/dev/null || ! command -v xdotool >/dev/null; then
    echo "Xvfb or xdotool is missing: the windows are not tried"
    exit $failed
fi
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 2>/dev/null &
children+=($!)
exec 3>&-
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(cat "$work/display")"

# Waits for the program's window, by its title, and gives it the keyboard.
window() {
    local id
    id=$(timeout 30 xdotool search --sync --name "^$1\$" | head -1)
    [ -n "$id" ] && timeout 10 xdotool windowfocus --sync "$id" >/dev/null 2>&1
    echo "$id"
}
# Waits up to 30 s for a process to end and gives its status.
ended() {
    local pid=$1
    for _ in $(seq 300); do
        kill -0 "$pid" 2>/dev/null || { wait "$pid"; return $?; }
        sleep 0.1
    done
    kill "$pid"
    return 124
}

# Files the editor cannot open: exit 1 and the reason.
: >"$work/empty.rtf"
printf '\000\001binary' >"$work/binary.txt"
printf '{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 cut {\\b off' >"$work/truncated.rtf"
mkdir "$work/folder.rtf" "$work/folder"
ln -s "$work/nowhere.rtf" "$work/dangling.rtf"
while read -r name words; do
    timeout 30 "$editor" "$work/$name" 2>"$work/err"
    status=$?
    [ $status -eq 1 ] || fail "folian-editor $name exited $status"
    grep -q "$name: $words" "$work/err" || fail "folian-editor $name: expected \"$words\", got: $(cat "$work/err")"
done <<'CASES'
empty.rtf is empty
binary.txt is a binary file
truncated.rtf the RTF is truncated
folder.rtf is a directory
folder is a directory
dangling.rtf no such file
CASES
timeout 30 "$editor" "$work/notes.doc" 2>"$work/err"
[ $? -eq 1 ] || fail "folian-editor notes.doc did not exit 1"
grep -q "not a .qxf, .rtf, .docx, .txt, .md, .html, .htm or .xhtml file" "$work/err" ||
    fail "folian-editor notes.doc said: $(cat "$work/err")"

# Opens FILE in the editor, types TEXT (when given), saves with Ctrl+S and quits with Ctrl+Q; false when
# the window does not come or the editor does not end well.
edit_and_save() {
    local name=$1 text=${2:-} pid id
    "$editor" "$work/$name" 2>"$work/err" &
    pid=$!
    children+=($pid)
    id=$(window "$name - Folian Editor")
    if [ -z "$id" ]; then
        fail "the editor's window for $name did not appear: $(cat "$work/err")"
        return 1
    fi
    [ -z "$text" ] || { xdotool type "$text"; sleep 0.5; }
    xdotool key ctrl+s
    sleep 0.5
    xdotool key ctrl+q
    ended $pid || { fail "folian-editor $name exited $?"; return 1; }
}

# Hidden text survives opening and saving.
printf '{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 This is hidden: {\\v secret}.\\par}' >"$work/hidden.rtf"
if edit_and_save hidden.rtf; then
    grep -q 'secret' "$work/hidden.rtf" || fail "saving lost the hidden word: $(cat "$work/hidden.rtf")"
    grep -Eq '\\v([^a-z0-9]|$)' "$work/hidden.rtf" || fail "saving unhid the word: $(cat "$work/hidden.rtf")"
fi

# Headers and footers of every kind survive opening and saving, with the page setup that says where each shows.
{
    printf '{\\rtf1\\ansi\\facingp\\titlepg{\\fonttbl{\\f0 Arial;}}\\f0\n'
    printf '{\\headerr\\pard HEADER TEXT\\par}{\\footerr\\pard FOOTER TEXT\\par}\n'
    printf '{\\headerl\\pard EVEN HEADER\\par}{\\footerl\\pard EVEN FOOTER\\par}\n'
    printf '{\\headerf\\pard FIRST HEADER\\par}{\\footerf\\pard FIRST FOOTER\\par}\n\\pard Body.\\par}'
} >"$work/headers.rtf"
if edit_and_save headers.rtf "More "; then
    for part in 'header' 'footer' 'headerl' 'footerl' 'headerf' 'footerf'; do
        grep -Eq "\\\\$part[^a-z]" "$work/headers.rtf" || fail "saving lost the $part: $(cat "$work/headers.rtf")"
    done
    for text in 'HEADER TEXT' 'FOOTER TEXT' 'EVEN HEADER' 'EVEN FOOTER' 'FIRST HEADER' 'FIRST FOOTER' 'More Body'; do
        grep -q "$text" "$work/headers.rtf" || fail "saving lost '$text': $(cat "$work/headers.rtf")"
    done
    grep -q '\\titlepg' "$work/headers.rtf" && grep -q '\\facingp' "$work/headers.rtf" ||
        fail "saving lost the title page or facing pages: $(cat "$work/headers.rtf")"
fi

# A name that is not there yet is a new document, saved under that name in the format that it names.
for name in new.rtf new.docx new.html; do
    if edit_and_save $name "Fresh words"; then
        case $name in
        *.docx) saved=$(unzip -p "$work/$name" word/document.xml 2>/dev/null) ;;
        *) saved=$(cat "$work/$name" 2>/dev/null) ;;
        esac
        grep -q 'Fresh words' <<<"$saved" || fail "$name was not saved with the typed words"
    fi
done

# A page opens; a page on the clipboard, as a browser offers it (text/html alone), pastes as one step.
printf '<html><body><p>Plain <b>bold</b> page</p><p>Second</p></body></html>' >"$work/page.html"
"$editor" "$work/page.html" 2>"$work/err" &
pid=$!
children+=($pid)
if [ -n "$(window "page.html - Folian Editor")" ]; then
    xdotool key ctrl+q
    ended $pid || fail "folian-editor page.html exited $?"
else
    fail "the editor's window for page.html did not appear: $(cat "$work/err")"
fi
# An XHTML page is saved as XHTML, which an XML parser takes, with what was typed into it.
printf '<?xml version="1.0"?>\n<html xmlns="http://www.w3.org/1999/xhtml"><body><p>Kept words</p></body></html>' \
    >"$work/page.xhtml"
if edit_and_save page.xhtml "Typed "; then
    python3 -c 'import sys, xml.dom.minidom; xml.dom.minidom.parse(sys.argv[1])' "$work/page.xhtml" &&
        grep -q 'Typed Kept words' "$work/page.xhtml" ||
        fail "page.xhtml was not saved as XHTML with the typed words: $(cat "$work/page.xhtml")"
fi
if command -v xclip >/dev/null; then
    timeout 60 xclip -selection clipboard -t text/html -i "$work/page.html" &
    children+=($!)
    "$editor" "$work/pasted.rtf" 2>"$work/err" &
    pid=$!
    children+=($pid)
    if [ -n "$(window "pasted.rtf - Folian Editor")" ]; then
        for key in ctrl+v ctrl+z ctrl+v ctrl+s ctrl+q; do
            xdotool key $key
            sleep 0.5
        done
        ended $pid || fail "folian-editor pasted.rtf exited $?"
        [ "$(grep -o Plain "$work/pasted.rtf" | wc -l)" = 1 ] && grep -q 'Second' "$work/pasted.rtf" &&
            grep -Eq '\\b([^a-z0-9]|$)' "$work/pasted.rtf" ||
            fail "the pasted page was not kept once, bold: $(cat "$work/pasted.rtf" 2>/dev/null)"
    else
        fail "the editor's window for pasted.rtf did not appear: $(cat "$work/err")"
    fi
fi

# folian-embed: a file it cannot read is said, and its window is named after the file.
timeout 30 "$embed" "$work/missing.rtf" 2>"$work/err"
[ $? -eq 1 ] || fail "folian-embed missing.rtf did not exit 1"
grep -q "missing.rtf" "$work/err" || fail "folian-embed missing.rtf said: $(cat "$work/err")"
"$embed" "$work/hidden.rtf" 2>"$work/err" &
pid=$!
children+=($pid)
[ -n "$(window "hidden.rtf")" ] || fail "folian-embed's window is not named hidden.rtf: $(cat "$work/err")"
kill $pid

exit $failed
