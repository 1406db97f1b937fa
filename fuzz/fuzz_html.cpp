// A web page from bytes to pixels. An input that starts like a page ("<") is loaded into a viewer as a
// stream; any other input names its reading by its first byte, and the rest is the page: a stream into a
// viewer with the settings that take the other branch of most loader decisions, clipboard HTML with its
// header inserted at the caret of an editor (undone and redone), or a stream inserted there. What loads is
// formatted at a fixed width, painted, printed, saved as RTF, DOCX and in the native format, and written as
// pages by both writers; the saved RTF and each page must load again. Damaged or hostile pages may load part
// or nothing, but must neither crash, leak, hang nor grow without bound.

#include "FuzzEntry.h"
#include "FuzzPrinting.h"
#include "FuzzViewer.h"

#include "formats/html/fmxQXHtmlReadProps.h"

#include "framework/core/fwStream.h"

#include <string>
#include <vector>

namespace {

using namespace folian;
using fuzz::Window;

enum Reading : unsigned char { AsPage, AsPageWithOptions, AsClipboard, AsInsertedPage };

struct Choice {
    Reading How = AsPage;
    fw::ByteView Page;
};

Choice Choose(fw::ByteView data)
{
    if (data.empty() || data.starts_with("<"))
        return {AsPage, data};
    return {Reading(static_cast<unsigned char>(data[0]) % 4), data.substr(1)};
}

/// Settings that take the other branch of most loader decisions.
void ChangeReading(TCustomFolian& viewer)
{
    TQXHTMLReaderProperties* properties = viewer.HTMLReadProperties();
    properties->SetReadDocParameters(true);
    properties->SetReadBackground(false);
    properties->SetFontSizePrecision(qxfpMax);
    properties->SetSkipHiddenText(false);
    properties->SetBasePathLinks(false);
    properties->SetEnforceListLevels(false);
    properties->SetIDAsCheckpoints(false);
    properties->SetXHTMLCheck(qxxhtmlcYes);
    viewer.SetUseStyleTemplates(true);
}

/// Inserts the page at the caret of an editor, undoes and redoes the step, and answers the RTF of what is there.
fw::RawByteString Insert(Reading how, fw::ByteView page)
{
    return fuzz::InsertAndSave([&](TFolianEdit& editor) {
        if (how == AsClipboard) {
            editor.InsertHTMLFromClipboardStringEd(page);
        } else {
            fw::TByteViewStream stream(page);
            editor.InsertHTMLFromStreamEd(stream, {}, 0);
        }
    });
}

fw::RawByteString Load(Reading how, fw::ByteView page)
{
    Window window;
    if (how == AsPageWithOptions)
        ChangeReading(*window.Viewer);
    fw::RawByteString rtf;
    fuzz::Tolerate([&] {
        // A damaged page answers false and keeps what was read: that is shown and saved as well.
        fw::TByteViewStream stream(page);
        window.Viewer->LoadHTMLFromStream(stream, {}, 0);
        window.FormatAndPaint();
        rtf = fuzz::PrintAndSave(*window.Viewer);
    });
    return rtf;
}

void Run(fw::ByteView data)
{
    const Choice choice = Choose(data);
    const bool inserting = choice.How == AsClipboard || choice.How == AsInsertedPage;
    const fw::RawByteString rtf = inserting ? Insert(choice.How, choice.Page) : Load(choice.How, choice.Page);
    if (!rtf.empty())
        fuzz::ReadRTFBack(rtf);
}

std::vector<fw::RawByteString> Seeds()
{
    const std::string styled = "<html><head><title>Seed</title><meta name=author content=Folian>"
                               "<style>p,#x{color:red} .c{color:blue} li:nth-child(2n+1){font-weight:bold}"
                               " td{border:1px solid rgb(0, 0, 0);padding:2px}</style></head>"
                               "<body style=\"margin:10px\"><h1 id=top>Title</h1>"
                               "<p id=x class=c>AT&T &copy; &amp;lt; <a href=\"/wiki/C++\" title=\"a>b\">link</a></p>"
                               "<ol start=5><li>one<li value=10>two<ul><li>inner</ul></ol>"
                               "<table border=1><thead><tr><th>h</th></tr></thead><tfoot><tr><td>f</td></tr>"
                               "</tfoot><tbody><tr><td rowspan=2>a<td>b<tr><td>c</table>"
                               "<hr style=\"border:3px double red\"><q>a<b>b</b>c</q><br><font size=+2>big</font>"
                               "</body></html>";
    // Clipboard HTML as Windows gives it: the header's offsets count the bytes of the whole text.
    const std::string copied = "Version:0.9\r\nStartHTML:0000000145\r\nEndHTML:0000000338\r\n"
                               "StartFragment:0000000236\r\nEndFragment:0000000288\r\n"
                               "SourceURL:file:///C:/pages/copied.html\r\n"
                               "<html><head><style>.w{font-style:italic}</style></head><body><p>outside"
                               "<!--StartFragment--><p class=w>copied <b>bold</b></p><table><tr><td>cell"
                               "<!--EndFragment--></td></tr></table></body></html>";
    return {
        styled,
        "\x01" + styled,
        "\x02" + copied,
        "\x03<p style=\"font-size:2em\"><span style=\"font-size:inherit\">x</span></p><div>y",
        "<?xml version=\"1.0\"?><html xmlns=\"http://www.w3.org/1999/xhtml\"><head><meta charset=\"windows-1251\"/>"
        "</head><body><p>\xcf\xf0\xe8\xe2\xe5\xf2</p><svg viewBox=\"0 0 10 20\" width=\"40\">"
        "<rect width=\"10\" height=\"20\"/></svg></body></html>",
    };
}

const fuzz::Entry entry("html", Run, Seeds);

} // namespace
