#!/usr/bin/env bash
# Headers and footers through folian-convert, as a user would see them: an RTF and a DOCX document with a
# header and a footer that carries the page number, printed to PDF directly and after a pass through RTF, DOCX
# and QXF, show both on every page, with the right number; a first page and even pages of their own show theirs.
# A page holds the header before the text and the footer after it.
set -u
convert=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
fail() { echo "FAILED: $*"; failed=1; }

body() {
    for i in $(seq 1 "$1"); do printf 'Body paragraph %d of a letter that runs over several pages.\\par\n' "$i"; done
}
page='{\field{\*\fldinst PAGE}{\fldrslt 1}}'

# The normal kind alone; a title page with its own; even pages with their own.
{
    printf '{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\n{\\header\\pard HEADER TEXT\\par}\n'
    printf '{\\footer\\pard FOOTER TEXT page %s\\par}\n\\pard ' "$page"
    body 130
    printf '}'
} >"$work/plain.rtf"
{
    printf '{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\titlepg\n{\\header\\pard HEADER TEXT\\par}\n'
    printf '{\\footer\\pard FOOTER TEXT page %s\\par}\n{\\headerf\\pard FIRST HEADER\\par}\n' "$page"
    printf '{\\footerf\\pard FIRST FOOTER page %s\\par}\n\\pard ' "$page"
    body 130
    printf '}'
} >"$work/first.rtf"
{
    printf '{\\rtf1\\ansi\\facingp{\\fonttbl{\\f0 Arial;}}\\f0\n{\\headerr\\pard HEADER TEXT\\par}\n'
    printf '{\\footerr\\pard FOOTER TEXT page %s\\par}\n{\\headerl\\pard EVEN HEADER\\par}\n' "$page"
    printf '{\\footerl\\pard EVEN FOOTER page %s\\par}\n\\pard ' "$page"
    body 130
    printf '}'
} >"$work/even.rtf"

# The same three as DOCX packages, written by hand.
python3 - "$work" <<'PY'
import sys, zipfile
work = sys.argv[1]
W = 'xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main" ' \
    'xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"'
REL = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
def part(root, text, page):
    field = '<w:fldSimple w:instr=" PAGE "><w:r><w:t>1</w:t></w:r></w:fldSimple>' if page else ''
    return ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?><w:%s %s><w:p><w:r><w:t xml:space="preserve">%s'
            '</w:t></w:r>%s</w:p></w:%s>' % (root, W, text, field, root))
def package(name, parts, title=False, even=False):
    refs = ''.join('<w:%sReference w:type="%s" r:id="rId%d"/>' % (kind, type_, i)
                   for i, (kind, type_, _, _) in enumerate(parts, 1))
    paras = ''.join('<w:p><w:r><w:t>Body paragraph %d of a letter that runs over several pages.</w:t></w:r></w:p>'
                    % i for i in range(1, 131))
    document = ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?><w:document %s><w:body>%s<w:sectPr>%s'
                '<w:pgSz w:w="11906" w:h="16838"/><w:pgMar w:top="1440" w:right="1440" w:bottom="1440" w:left="1440" '
                'w:header="720" w:footer="720"/>%s</w:sectPr></w:body></w:document>'
                % (W, paras, refs, '<w:titlePg/>' if title else ''))
    rels = ''.join('<Relationship Id="rId%d" Type="%s%s" Target="%s%d.xml"/>' % (i, REL, kind, kind, i)
                   for i, (kind, _, _, _) in enumerate(parts, 1))
    rels += '<Relationship Id="rIdSet" Type="%ssettings" Target="settings.xml"/>' % REL
    types = ''.join('<Override PartName="/word/%s%d.xml" ContentType="application/vnd.openxmlformats-officedocument.'
                    'wordprocessingml.%s+xml"/>' % (kind, i, kind) for i, (kind, _, _, _) in enumerate(parts, 1))
    with zipfile.ZipFile('%s/%s.docx' % (work, name), 'w') as z:
        z.writestr('[Content_Types].xml', '<?xml version="1.0" encoding="UTF-8"?><Types xmlns="http://schemas.'
                   'openxmlformats.org/package/2006/content-types"><Default Extension="rels" ContentType="application/'
                   'vnd.openxmlformats-package.relationships+xml"/><Default Extension="xml" ContentType="application/'
                   'xml"/><Override PartName="/word/document.xml" ContentType="application/vnd.openxmlformats-'
                   'officedocument.wordprocessingml.document.main+xml"/>%s</Types>' % types)
        z.writestr('_rels/.rels', '<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="http://schemas.'
                   'openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="%sofficeDocument" '
                   'Target="word/document.xml"/></Relationships>' % REL)
        z.writestr('word/document.xml', document)
        z.writestr('word/_rels/document.xml.rels', '<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="'
                   'http://schemas.openxmlformats.org/package/2006/relationships">%s</Relationships>' % rels)
        z.writestr('word/settings.xml', '<?xml version="1.0" encoding="UTF-8"?><w:settings %s>%s</w:settings>'
                   % (W, '<w:evenAndOddHeaders/>' if even else ''))
        for i, (kind, _, text, page) in enumerate(parts, 1):
            z.writestr('word/%s%d.xml' % (kind, i), part('hdr' if kind == 'header' else 'ftr', text, page))
normal = [('header', 'default', 'HEADER TEXT', False), ('footer', 'default', 'FOOTER TEXT page ', True)]
package('plain', normal)
package('first', normal + [('header', 'first', 'FIRST HEADER', False), ('footer', 'first', 'FIRST FOOTER page ', True)],
        title=True)
package('even', normal + [('header', 'even', 'EVEN HEADER', False), ('footer', 'even', 'EVEN FOOTER page ', True)],
        even=True)
PY

# Checks every page of a PDF: the header of its kind above the body, the footer of its kind with the
# page's number below it.
check() { # pdf, variant
    local pdf=$1 variant=$2 pages n header footer text
    pages=$(pdfinfo "$pdf" 2>/dev/null | awk '/^Pages:/ {print $2}')
    [ "${pages:-0}" -ge 3 ] || { fail "$pdf has ${pages:-no} pages"; return; }
    for n in $(seq 1 "$pages"); do
        header='HEADER TEXT'
        footer='FOOTER TEXT page'
        if [ "$variant" = first ] && [ "$n" -eq 1 ]; then
            header='FIRST HEADER'
            footer='FIRST FOOTER page'
        elif [ "$variant" = even ] && [ $((n % 2)) -eq 0 ]; then
            header='EVEN HEADER'
            footer='EVEN FOOTER page'
        fi
        text=$(pdftotext -f "$n" -l "$n" -layout "$pdf" - | tr -d '\f' | sed 's/^ *//; s/ *$//' | grep -v '^$')
        [ "$(echo "$text" | head -1)" = "$header" ] ||
            fail "$pdf page $n begins with '$(echo "$text" | head -1)', not '$header'"
        [ "$(echo "$text" | tail -1)" = "$footer $n" ] ||
            fail "$pdf page $n ends with '$(echo "$text" | tail -1)', not '$footer $n'"
        [ "$(echo "$text" | grep -c 'HEADER\|FOOTER')" -eq 2 ] || fail "$pdf page $n shows other headers: $text"
        echo "$text" | grep -q '^Body paragraph' || fail "$pdf page $n has no body"
    done
}

run() { # in, out
    "$convert" "$1" "$2" 2>"$work/err" || fail "folian-convert $(basename "$1") $(basename "$2"): $(cat "$work/err")"
}

for variant in plain first even; do
    for from in rtf docx; do
        in=$work/$variant.$from
        run "$in" "$work/$variant-$from.pdf"
        check "$work/$variant-$from.pdf" "$variant"
        # Written again as RTF, DOCX and QXF, the document keeps them, every kind and where each shows.
        for through in rtf docx qxf; do
            run "$in" "$work/$variant-$from.$through"
            run "$work/$variant-$from.$through" "$work/$variant-$from-$through.pdf"
            check "$work/$variant-$from-$through.pdf" "$variant"
        done
        # A page has no pages: it shows the first page's header and footer, or the normal ones, around the text,
        # and no other kind.
        html=$work/$variant-$from.html
        run "$in" "$html"
        if [ "$variant" = first ]; then
            header='FIRST HEADER' footer='FIRST FOOTER page' other='HEADER TEXT\|FOOTER TEXT\|EVEN'
        else
            header='HEADER TEXT' footer='FOOTER TEXT page' other='FIRST\|EVEN'
        fi
        at() { grep -bo "$1" "$html" | sed -n "$2" | cut -d: -f1; }
        h=$(at "$header" 1p) b=$(at 'Body paragraph' 1p) f=$(at "$footer" '$p')
        [ -n "$h" ] && [ -n "$b" ] && [ -n "$f" ] && [ "$h" -lt "$b" ] && [ "$b" -lt "$f" ] ||
            fail "$variant-$from.html does not show '$header' before its text and '$footer' after it"
        ! grep -q "$other" "$html" || fail "$variant-$from.html shows another kind of header or footer"
    done
done
pdftoppm -r 30 -png -f 1 -l 2 "$work/even-docx-rtf.pdf" "$work/even" || fail "even-docx-rtf.pdf does not render"

exit $failed
