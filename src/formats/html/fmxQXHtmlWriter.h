#pragma once

// What both HTML writers share: the output of one document call with its encoding, the host's extra
// markup, progress, the header and footer of a root document and the sections after the content.
//
// Files of this unit:
//   fmxQXHtmlWriter.h             `HTMLDocOutput` and the steps both writers take
//     fmxQXHtmlWriter.cpp         the shared steps, the file savers
//     fmxQXHtmlWriter.Css.cpp     the writer with CSS (`SaveHTMLToStreamEx`)
//     fmxQXHtmlWriter.Simple.cpp  the simplified writer (`SaveHTMLToStream`)
//     fmxQXHtmlWriter.Parts.cpp   head, checkpoint anchors, notes, background, picture files
//     fmxQXHtmlWriter.Text.cpp    text, hyperlinks, the host's paragraph markup, item ids
//
// Literal markup is 8-bit; document text is escaped for its context (element text, attribute value, CSS
// string, URL) and converted to the output encoding. What hosts supply goes out as it stands.

#include "formats/html/fmxQXHtmlSaving.h"

#include "document/fmxCQXData.h"
#include "foundation/fmxQXStyleTypes.h"
#include "foundation/fmxQXTypes.h"
#include "framework/core/fwStream.h"

namespace folian {

class TQXDataRootEvents;
class TQXListLevel;
class TQXMarkerItemInfo;
class TQXStyle;

/// The header and footer written around a root document, or null.
struct HTMLHeaderFooter {
    TCustomQXData* Header = nullptr;
    TCustomQXData* Footer = nullptr;
};

/// One document call of a writer: its stream, context and style sheet.
struct HTMLDocOutput {
    TCustomQXData& doc;
    fw::TStream& stream;
    TQXHTMLSavingData& data;
    TQXStyle& style;
    bool css = true; ///< The writer with CSS (for the host's events).

    void Write(fw::ByteView s) { stream.WriteBytes(s); }
    void Line(fw::ByteView s)
    {
        Write(s);
        Write("\r\n");
    }
    /// Text that is already markup, converted to the output encoding.
    TQXAnsiString Convert(fw::UnicodeView s) const;
    /// Text escaped for an attribute value (and for element text), converted.
    TQXAnsiString Escaped(fw::UnicodeView s) const;
    /// The host's markup for `area`; a blank goes before it in the attribute areas.
    void Extra(TQXHTMLSaveArea area);
    /// The host's markup before (`start`) or after a paragraph.
    void ParaCode(int itemNo, bool start);
    /// Writes the list tags from the marker at `listMarkerNo` (-1: none) to `marker` at `i` and the host's
    /// paragraph markup, and makes `i` the open list item. The marker is fetched again after the hook.
    TQXMarkerItemInfo* StartListItem(int i, TQXMarkerItemInfo* marker, int& listMarkerNo);
    /// Closes every open list of the marker at `listMarkerNo` and forgets it.
    void CloseLists(int& listMarkerNo);
    /// ` value=N` for an "li" that restarts the numbering, or begins its list at a counter other than 1.
    TQXAnsiString ListValueAttribute(const TQXListLevel& level, const TQXMarkerItemInfo& marker) const;
    /// The XML declaration of an XHTML page, with the charset in upper case.
    void XmlDeclaration();
    /// The host's last markup and the end of the page.
    void Closing()
    {
        Extra(qx_thms_End);
        Line("</body></html>");
    }
    /// The header, what `body` writes and the footer, with a separator line between them; the writer with
    /// CSS writes the header and footer with inline CSS.
    template <class Body> void Content(const HTMLHeaderFooter& hf, fw::TAlphaColor color, Body body);
};

/// Reports progress of the outermost document, and its end also when an exception passes.
class HTMLProgress {
public:
    HTMLProgress(TCustomQXData& doc, const TQXHTMLSavingData& data);
    ~HTMLProgress();
    HTMLProgress(const HTMLProgress&) = delete;
    HTMLProgress& operator=(const HTMLProgress&) = delete;
    void Step(int done);

private:
    TCustomQXData& FDoc;
    bool FActive = false;
    int FProgress = 0;
    int FMax = 0;
};

HTMLHeaderFooter QXFindHTMLHeaderFooter(TCustomQXData& doc, const TQXHTMLSavingData& data);

/// Writes a header, footer or note document nested in this one; its failure raises, so that the export
/// fails. `inlineStyles` switches to inline CSS for it.
void QXSaveNestedHTML(TCustomQXData& nested, fw::TStream& stream, fw::TAlphaColor color, TQXHTMLSavingData& data,
    bool inlineStyles, bool simplified);

/// Writes what `part` asks for of a document: the opening, the content, the closing, after the writer's
/// `Prepare`. Any exception ends the call with false and the context's indent and level as they were.
template <class Writer> bool QXWriteHTMLParts(Writer& w, TQXHTMLSavingPart part)
{
    const TQXAnsiString indent = w.data.Indent;
    const int level = w.data.Level;
    try {
        w.Prepare();
        if (part == qxhtmlspComplete || part == qxhtmlspFirst)
            w.Opening();
        if (part == qxhtmlspComplete || part == qxhtmlspMiddle)
            w.Content();
        if (part == qxhtmlspComplete || part == qxhtmlspLast)
            w.Closing();
        return true;
    } catch (...) {
        w.data.Indent = indent;
        w.data.Level = level;
        return false;
    }
}

/// The frame of both writers: the document's preparations, no style sheet giving false with nothing
/// written, then the parts.
template <class Writer>
bool QXSaveHTMLDocument(TCustomQXData& doc, fw::TStream& stream, fw::TAlphaColor color,
    TQXBackgroundProperties* background, TQXHTMLSavingData& data, TQXHTMLSavingPart part, bool css)
{
    doc.DoBeforeSaving();
    TQXStyle* style = doc.GetQXStyle();
    if (!style)
        return false;
    Writer w{{doc, stream, data, *style, css}};
    w.color = color;
    w.background = background;
    data.CurrentFileColor = color;
    return QXWriteHTMLParts(w, part);
}

/// Finds the header and footer, and at the outermost level resolves the text styles of them and of the
/// document.
HTMLHeaderFooter QXPrepareHTMLDocument(TCustomQXData& doc, const TQXHTMLSavingData& data);

template <class Body> void HTMLDocOutput::Content(const HTMLHeaderFooter& hf, fw::TAlphaColor color, Body body)
{
    const TQXAnsiString separator = "<br clear=\"all\"" + data.GetEndingSlash() + ">";
    if (hf.Header) {
        QXSaveNestedHTML(*hf.Header, stream, color, data, css, !css);
        Line(separator);
    }
    body();
    if (hf.Footer) {
        Line(separator);
        QXSaveNestedHTML(*hf.Footer, stream, color, data, css, !css);
    }
}

/// The trailing checkpoint's anchor and the footnotes, endnotes and sidenotes.
void QXSaveHTMLTrailer(HTMLDocOutput& out, fw::TAlphaColor color, int& cpIndex);

/// True for a link address that a browser would run as script or open as a page made by the address
/// itself: "javascript:", "vbscript:", and "data:" other than PNG, GIF, JPEG and WebP pictures. The scheme
/// is read as browsers read it: in any case, after leading blanks and control characters, with tabs and
/// line ends inside it dropped.
bool QXIsScriptURL(fw::UnicodeView url);

/// An item's "br" clear value for the simplified writer (` clear="all"`), and the CSS declarations.
TQXAnsiString QXHTMLClearAttribute(const TCustomQXItemInfo& item);
TQXAnsiString QXHTMLClearCSS(const TCustomQXItemInfo& item);
/// "break-before: always;" and the clear declaration, blank-separated.
TQXAnsiString QXHTMLPageBreakAndClearCSS(const TCustomQXItemInfo& item);

} // namespace folian
