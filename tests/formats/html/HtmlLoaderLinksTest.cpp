// Hyperlink targets and hints, ids and anchor names as checkpoints, document properties, and clipboard
// HTML with its header of offsets.

#include "HtmlLoaderFixture.h"

#include "document/fmxQXDocParams.h"
#include "viewer/ViewerFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace folian {
namespace {

using testing::CheckpointChain;
using testing::HtmlDoc;
using testing::Page;

// Loads small pages through HtmlDoc and checks what the loader makes of links, anchors, page
// properties and clipboard text. A link's target and title end up in the Tag and Hint of its item,
// and anchors in a chain of checkpoints written as name@item. The clipboard tests pass text with a
// header of offsets, built by ClipboardHtml, straight to the loader and also watch the index that
// it hands back. The last test loads into a real viewer, as the margins and colour of the body go
// there and not into an item. Several tests load the same page into an empty and a filled
// document, since only the first counts as a whole load.
TEST(HtmlLoaderLinks, TargetsAndHints)
{
    struct Case {
        const char* Href;
        const char* Target;
    };
    const Case cases[] = {
        {"u", "u"},
        {"/wiki/C++", "/wiki/C++"},
        {"mailto:a+b@x.org", "mailto:a+b@x.org"},
        {"http://x.org/s?q=a+b%21", "http://x.org/s?q=a b!"},
        {"a%20b.html", "a b.html"},
        {"#top", "#top"},
    };
    for (const Case& c : cases) {
        HtmlDoc doc;
        ASSERT_TRUE(doc.Load(Page("<a href='" + std::string(c.Href) + "'>x</a>"))) << c.Href;
        ASSERT_EQ(doc.Show(), "x") << c.Href;
        EXPECT_EQ(fw::UnicodeToUtf8(doc.Doc->GetItem(0)->Tag), c.Target) << c.Href;
    }

    HtmlDoc hint;
    // The ">" inside the quoted title must not end the tag; if it did, the rest of the attribute
    // would show up as text before the "x".
    ASSERT_TRUE(hint.Load(Page("<a href=\"u\" title=\"a>b\">x</a>")));
    EXPECT_EQ(hint.Show(), "x");
    EXPECT_EQ(hint.Doc->GetItem(0)->Hint, u"a>b");

    HtmlDoc encoded;
    // With this option the target stays as the page wrote it, so neither "%20" nor "+" is turned
    // into a space.
    encoded.Doc->Options.Include(qxoPercentEncodedURL);
    ASSERT_TRUE(encoded.Load(Page("<a href='a%20b+c'>x</a>")));
    EXPECT_EQ(encoded.Doc->GetItem(0)->Tag, u"a%20b+c");

    // Links resolve against the page's base, as pictures do.
    HtmlDoc based;
    ASSERT_TRUE(based.Load(Page("<a href='p.html'>x</a>", "<base href='http://x.org/d/'>")));
    EXPECT_EQ(based.Doc->GetItem(0)->Tag, u"http://x.org/d/p.html");
}

TEST(HtmlLoaderLinks, Checkpoints)
{
    HtmlDoc doc;
    // The numbers after "@" are item indexes: "a" is item 0, "b" item 1 and the table item 2. The
    // link has both an id and a name, and the name alone makes its checkpoint.
    ASSERT_TRUE(doc.Load(Page("<p id=first>a</p><a id=i name=n>b</a><table id=t><tr><td>c</table>")));
    EXPECT_EQ(CheckpointChain(*doc.Doc), (std::vector<std::string>{"first@0", "n@1", "t@2"}));

    HtmlDoc names;
    // Turning ids off drops "first" but leaves anchors with a name, so "n" still marks item 1.
    names.Props->SetIDAsCheckpoints(false);
    ASSERT_TRUE(names.Load(Page("<p id=first>a</p><a name=n>b</a>")));
    EXPECT_EQ(CheckpointChain(*names.Doc), (std::vector<std::string>{"n@1"}));
}

TEST(HtmlLoaderLinks, DocumentProperties)
{
    // The title element fills Title, and the meta names Author and description fill Author and
    // Comments; the different case of the two names does not matter.
    const std::string page = "<html><head><title>T</title><meta name='Author' content='A'>"
                             "<meta name='description' content='D'></head><body>x</body></html>";
    HtmlDoc doc;
    doc.Props->SetReadDocParameters(true);
    ASSERT_TRUE(doc.Load(page));
    TQXDocParameters& params = *doc.Doc->RootProperties->GetDocParameters();
    EXPECT_EQ(params.Title, u"T");
    EXPECT_EQ(params.Author, u"A");
    EXPECT_EQ(params.Comments, u"D");

    // Inserting into content reads none of them.
    HtmlDoc inserted;
    inserted.Props->SetReadDocParameters(true);
    // The text put in beforehand is what turns the same Load call into an insertion.
    testing::DocBuilder(*inserted.Doc).Para().Text(u"old");
    ASSERT_TRUE(inserted.Load(page));
    EXPECT_EQ(inserted.Doc->RootProperties->GetDocParameters()->Title, u"");
}

/// Clipboard HTML with a header whose offsets are computed for the page; "StartHTML" or "EndHTML" is -1
/// where `withStart` or `withEnd` is false.
std::string ClipboardHtml(const std::string& html, bool withStart = true, bool withEnd = true)
{
    // The offsets start as ten zeros, so that filling them in later does not change the length of
    // the header or move the page behind it.
    const std::string header = "Version:0.9\r\nStartHTML:0000000000\r\nEndHTML:0000000000\r\n"
                               "StartFragment:0000000000\r\nEndFragment:0000000000\r\n"
                               "SourceURL:file:///C:/docs/page.html\r\n";
    std::string text = header + html;
    // Overwrites the ten digits after a key, padded with zeros on the left. The header is 142
    // bytes long, so StartHTML becomes "0000000142". The search finds the header's own key first,
    // because the header stands before the page.
    auto put = [&](const std::string& key, std::size_t value) {
        const std::size_t at = text.find(key) + key.size();
        const std::string digits = std::to_string(value);
        text.replace(at, 10, std::string(10 - digits.size(), '0') + digits);
    };
    put("StartHTML:", header.size());
    put("EndHTML:", text.size());
    // The opening comment is 20 characters long, so the fragment starts right behind it and ends
    // where the closing comment begins. The page passed in must hold both comments, or the
    // searches find no position to count from.
    put("StartFragment:", text.find("<!--StartFragment-->") + 20);
    put("EndFragment:", text.find("<!--EndFragment-->"));
    // This comes after the offsets are filled in, and the spaces after -1 keep the replaced piece
    // at its old length, so the remaining offsets still fit the text.
    if (!withStart)
        text.replace(text.find("StartHTML:"), 20, "StartHTML:-1        ");
    if (!withEnd)
        text.replace(text.find("EndHTML:"), 18, "EndHTML:-1        ");
    return text;
}

TEST(HtmlLoaderLinks, ClipboardHtmlInsertsTheFragment)
{
    // The rule for bold text stands in the head, outside the fragment, and "before" and "after"
    // stand outside it in the body.
    const std::string html = "<html><head><style>b{color:red}</style></head><body>before"
                             "<!--StartFragment--><p>in <b>bold</b></p><!--EndFragment-->after</body></html>";
    // Whichever of the page's offsets is missing, the fragment's give its bounds and only it is inserted.
    for (const auto& [withStart, withEnd] : {std::pair{true, true}, {false, false}, {false, true}, {true, false}}) {
        SCOPED_TRACE(std::to_string(withStart) + std::to_string(withEnd));
        HtmlDoc doc;
        int index = 0;
        ASSERT_TRUE(
            doc.Loader->InsertFromClipboardStringEd(ClipboardHtml(html, withStart, withEnd), doc.Doc.get(), index));
        EXPECT_EQ(doc.Show(), "in bold");
        EXPECT_EQ(index, 0);
        // The colour is checked where StartHTML is given, since the style sheet lies between that
        // offset and the fragment; item 1 is the bold run.
        if (withStart) {
            EXPECT_EQ(doc.TextStyleOf(1).Color, 0xFFFF0000u);
        }
    }

    // Relative links resolve against the folder of the source, a drive letter first.
    HtmlDoc linked;
    int start = 0;
    const std::string link = "<html><body><!--StartFragment--><a href='p.html'>x</a><!--EndFragment--></body></html>";
    ASSERT_TRUE(linked.Loader->InsertFromClipboardStringEd(ClipboardHtml(link), linked.Doc.get(), start));
    EXPECT_EQ(linked.Doc->GetItem(0)->Tag, u"C:/docs/p.html");

    // A fragment that ends inside a table keeps the table and its text.
    HtmlDoc table;
    int index = 0;
    // The closing table tag comes after the end of the fragment, so the loader has to finish the
    // open cell, row and table itself.
    const std::string cut = "<html><body><!--StartFragment--><table><tr><td>a<td>b<!--EndFragment--></table></body>"
                            "</html>";
    ASSERT_TRUE(table.Loader->InsertFromClipboardStringEd(ClipboardHtml(cut), table.Doc.get(), index));
    EXPECT_EQ(table.Show(), "[a,b]");
}

TEST(HtmlLoaderLinks, ClipboardHtmlWithABadHeader)
{
    // In turn: no header at all, an end before the start, an end far beyond the text, and a
    // missing StartHTML with no fragment offsets to fall back on.
    const char* texts[] = {
        "<html><body>x</body></html>",
        "Version:0.9\r\nStartHTML:40\r\nEndHTML:20\r\n<html><body>x</body></html>",
        "Version:0.9\r\nStartHTML:40\r\nEndHTML:100000\r\n<html><body>x</body></html>",
        "Version:0.9\r\nEndHTML:60\r\n<html><body>x</body></html>",
    };
    for (const char* text : texts) {
        HtmlDoc doc;
        int index = 0;
        EXPECT_FALSE(doc.Loader->InsertFromClipboardStringEd(text, doc.Doc.get(), index)) << text;
        EXPECT_EQ(doc.Doc->GetItemCount(), 0) << text;
        // The caller learns that nothing was inserted.
        EXPECT_EQ(index, -1) << text;
    }
}

class HtmlLoaderBody : public testing::ViewerTest { };

TEST_F(HtmlLoaderBody, MarginsAndColourGoToTheViewerOnWholeLoads)
{
    // The viewer needs its style sheet before the load, because the loader writes straight into
    // the viewer's own document.
    Viewer->SetStyle(Style.get());
    auto props = fw::Make<TQXHTMLReaderProperties>();
    auto loader = fw::Make<TQXHTMLLoader>(props.get());
    const std::string page = "<html><body style='margin:12px;padding:3px;background-color:#102030'>x</body></html>";
    fw::TByteViewStream stream(page);
    ASSERT_TRUE(loader->LoadFromStream(stream, Viewer->QXData(), false, u"", false, 0));
    // Margin and padding of the body add up to one viewer margin: 12 + 3 = 15.
    EXPECT_EQ(Viewer->LeftMargin, 15);
    EXPECT_EQ(Viewer->BottomMargin, 15);
    EXPECT_EQ(Viewer->Color(), 0xFF102030u);

    // Inserting into content leaves them.
    Viewer->LeftMargin = 5;
    // A second stream over the same page leaves the "x" already in the document as the reason for
    // the different result: the margin stays 5 and does not go back to 15.
    fw::TByteViewStream again(page);
    ASSERT_TRUE(loader->LoadFromStream(again, Viewer->QXData(), false, u"", false, 0));
    EXPECT_EQ(Viewer->LeftMargin, 5);
}

} // namespace
} // namespace folian
