// The loader core: what items a page gives and how they start, the content that is not added, the byte
// order mark, a reused loader, and insertion.

#include "HtmlLoaderFixture.h"

#include "document/fmxQXDocParams.h"

#include <gtest/gtest.h>

namespace folian {
namespace {

using testing::HtmlDoc;
using testing::Page;

// One page body and the line that HtmlDoc::Show() must give for it. ItemsAndHowTheyStart runs the
// whole table of these, so a new rule about items needs only a new row.
struct ItemsCase {
    const char* Html;
    // The notation: "|" parts paragraphs, "/" marks a line break, "*" a list marker, "-" a rule.
    // Brackets hold a table, "," parts cells, ";" parts rows and "^" is a place covered by a row
    // span. "[a,b;c,]" is two rows of two cells, the short second row filled up with an empty one.
    const char* Items;
};

// Head rows come first and foot rows last wherever the page puts them, so a tfoot before the tbody
// still gives "[b;f]". A table without rows gives no item, and row or cell tags outside a table
// leave just their text.
constexpr ItemsCase ItemsCases[] = {
    {"<p>a</p><p>b</p>", "a|b"},
    {"<p>a<br><br>b</p>", "a//b"},
    {"<p><br>a</p>", "/a"},
    {"a<b>b</b>c", "abc"},
    {"<div>a<div>b</div>c</div>", "a|b|c"},
    {"<p>x<wbr>y</p>", "x\u200By"},
    {"<pre>a\nb</pre>", "a|b"},
    {"<ul><li>a<li>b</ul>", "*a|*b"},
    {"<ul><li></li></ul>", "*"},
    {"<ol><li><p>a</p></li></ol>", "*a"},
    {"<hr>", "-"},
    {"<table><tr><td>a<td>b<tr><td>c</table>", "[a,b;c,]"},
    {"<table><tr><td rowspan=2>a<td>b<tr><td>c</table>", "[a,b;^,c]"},
    {"<table></table>x", "x"},
    {"<table><thead></thead><tr><td>a</table>", "[a]"},
    {"<table><tfoot><tr><td>f</tfoot><tbody><tr><td>b</tbody></table>", "[b;f]"},
    {"<table><tbody><tr><td>b</tbody><thead><tr><td>h</thead></table>", "[h;b]"},
    {"<td>a</td><td>b</td>", "ab"},
    {"<tr><td>a</td></tr>", "a"},
    {"<table><tr><td><table><tr><td>in</table></td><td>out</table>", "[[in],out]"},
};

TEST(HtmlLoader, ItemsAndHowTheyStart)
{
    for (const ItemsCase& c : ItemsCases) {
        // A new document for each case, so that items of one page cannot show up in the next.
        HtmlDoc doc;
        EXPECT_TRUE(doc.Load(Page(c.Html))) << c.Html;
        EXPECT_EQ(doc.Show(), c.Items) << c.Html;
    }
}

TEST(HtmlLoader, WhatIsNotContent)
{
    HtmlDoc doc;
    doc.Props->SetReadDocParameters(true);
    ASSERT_TRUE(doc.Load("<html><head><title>T</title></head><body><p>x</p></body></html>"));
    EXPECT_EQ(doc.Show(), "x");
    // The title goes to the document's parameters and not into its items.
    EXPECT_EQ(doc.Doc->RootProperties->GetDocParameters()->Title, u"T");

    HtmlDoc hidden;
    // The hidden list item must leave no marker either: the result is "ac", not "ac|*".
    ASSERT_TRUE(hidden.Load(Page("a<span style='display:none'>b</span>c<ul><li style='display:none'>x</ul>")));
    EXPECT_EQ(hidden.Show(), "ac");

    HtmlDoc kept;
    kept.Props->SetSkipHiddenText(false);
    ASSERT_TRUE(kept.Load(Page("a<span style='visibility:hidden'>b</span>")));
    EXPECT_EQ(kept.Show(), "ab");
    // Kept text is an item of its own after "a", with the hidden option set in its style.
    EXPECT_TRUE(kept.TextStyleOf(1).Options.Has(qxteoHidden));

    // A raw NUL is dropped, in a run and alone; a reference to it stands for the replacement character.
    using namespace std::string_view_literals;
    HtmlDoc nul;
    // The sv suffix carries the length; as a plain C string the page would end at its first NUL.
    // The paragraph holding just a NUL gives no item, hence one "|" and not two.
    ASSERT_TRUE(nul.Load(Page("a\0b<p>\0</p><p>&#0;</p>"sv)));
    EXPECT_EQ(nul.Show(), "ab|\xEF\xBF\xBD");

    // A tab of preformatted text becomes the style's number of blanks, also beside a NUL.
    for (const std::string_view page : {"<pre>a\tb</pre>"sv, "<pre>a\t\0b</pre>"sv}) {
        HtmlDoc tab;
        ASSERT_TRUE(tab.Load(Page(page)));
        // The count is asked of the style, so the test holds whatever the default is.
        EXPECT_EQ(tab.Show(), "a" + std::string(std::size_t(tab.Style().SpacesInTab()), ' ') + "b") << page;
    }
}

TEST(HtmlLoader, ByteOrderMarkAgainstTheCodePage)
{
    HtmlDoc doc;
    const std::string utf16Mark = "\xFF\xFE<p>x</p>";
    fw::TByteViewStream stream(utf16Mark);
    // A UTF-16 mark contradicts the UTF-8 that the caller names: the load is refused and the
    // document stays empty.
    EXPECT_FALSE(doc.Loader->LoadFromStream(stream, doc.Doc.get(), false, u"", false, fw::CP_UTF8));
    EXPECT_EQ(doc.Doc->GetItemCount(), 0);

    const std::string utf8Mark = "\xEF\xBB\xBF<p>\xC3\xA9</p>";
    fw::TByteViewStream second(utf8Mark);
    // The same loader and document take the next page after the refusal; its mark agrees with the
    // code page and is not shown as text.
    EXPECT_TRUE(doc.Loader->LoadFromStream(second, doc.Doc.get(), false, u"", false, fw::CP_UTF8));
    EXPECT_EQ(doc.Show(), "\xC3\xA9");
}

TEST(HtmlLoader, AReusedLoaderStartsClean)
{
    // An unfinished table and a trailing anchor must not reach the next load.
    HtmlDoc doc;
    doc.Load(Page("<a name=n></a><table><tr><td>cell"));
    // A second document, so that anything the loader carried over would appear here and not mix
    // with the first page's items.
    auto second = testing::MakeTestDocument();
    second->Flags = TQXFlags{qxflRoot};
    const std::string page = Page("<p>next</p>");
    fw::TByteViewStream stream(page);
    ASSERT_TRUE(doc.Loader->LoadFromStream(stream, second.get(), false, u"", false, 0));
    EXPECT_EQ(testing::ShowItems(*second), "next");
    // No checkpoint: the anchor "n" of the first page did not follow the loader.
    EXPECT_EQ(second->CPCount, 0);
    EXPECT_EQ(doc.Show(), "[cell]");
}

TEST(HtmlLoader, InsertsAtAnIndex)
{
    HtmlDoc doc;
    testing::DocBuilder(*doc.Doc).Para().Text(u"first").Para().Text(u"last");
    int index = 1;
    ASSERT_TRUE(doc.Insert(Page("<p>a</p><p>b</p>"), index));
    // The index still names the first inserted item; it does not move past the new ones.
    EXPECT_EQ(index, 1);
    EXPECT_EQ(doc.Show(), "first|a|b|last");
    // Two items went in, and the first is not counted.
    EXPECT_EQ(doc.Loader->NonFirstItemsAdded, 1);
}

TEST(HtmlLoader, StrictXhtmlCheckBySetting)
{
    struct Case {
        TQXXHTMLCheck Check;
        bool XhtmlExtension;
        bool Loads;
    };
    // No and Yes overrule the extension flag, each tried against the opposite flag; Auto follows
    // it.
    const Case cases[] = {
        {qxxhtmlcNo, true, true},
        {qxxhtmlcYes, false, false},
        {qxxhtmlcAuto, false, true},
        {qxxhtmlcAuto, true, false},
    };
    // The span is closed by an end tag of p, an error that strict reading refuses and lenient
    // reading passes over.
    const std::string page = "<?xml version=\"1.0\"?><html><body><span>x</p></body></html>";
    for (const Case& c : cases) {
        HtmlDoc doc;
        doc.Props->SetXHTMLCheck(c.Check);
        fw::TByteViewStream stream(page);
        EXPECT_EQ(doc.Loader->LoadFromStream(stream, doc.Doc.get(), false, u"", c.XhtmlExtension, 0), c.Loads)
            << int(c.Check) << c.XhtmlExtension;
    }
}

TEST(HtmlLoader, ReportsProgressOfLongPages)
{
    HtmlDoc doc;
    std::vector<TQXProgressStage> stages;
    doc.Doc->Events.OnProgress = [&](fw::TObject*, TQXLongOperation operation, TQXProgressStage stage, int) {
        EXPECT_EQ(operation, qxloHTMLRead);
        stages.push_back(stage);
    };
    std::string body;
    // Well over the 20480 bytes up to which the reader reports no progress.
    while (body.size() < 40000)
        body += "<p>some text of a long page</p>";
    ASSERT_TRUE(doc.Load(Page(body)));
    // An assertion that stops the test, since front() and back() need a filled vector.
    ASSERT_GE(stages.size(), 2u);
    EXPECT_EQ(stages.front(), qxpstgStarting);
    EXPECT_EQ(stages.back(), qxpstgEnding);
}

TEST(HtmlLoader, AHostThatFreesTheLoaderEndsTheLoad)
{
    HtmlDoc doc;
    int calls = 0;
    doc.Doc->Events.OnReadHyperlink = [&](fw::TObject*, const TQXUnicodeString&, const TQXUnicodeString&, TQXLoadFormat,
                                          int&, TQXTag&, TQXUnicodeString&) {
        ++calls;
        doc.Loader.reset();
    };
    const std::string page = Page("<table><tr><td><a href='u'>x</a><a href='v'>y</a></table><p>after</p>");
    fw::TByteViewStream stream(page);
    // Taken before the load because the handler empties doc.Loader; it dangles once the call
    // returns.
    TQXHTMLLoader* loader = doc.Loader.get();
    EXPECT_FALSE(loader->LoadFromStream(stream, doc.Doc.get(), false, u"", false, 0));
    // The page has two links, so a single call shows that reading stopped at the first.
    EXPECT_EQ(calls, 1);
    // The table was still being read, so none of it had reached the document.
    EXPECT_EQ(doc.Doc->GetItemCount(), 0);
}

// The tables being read when the document goes are freed without reaching it.
TEST(HtmlLoader, AHostThatFreesTheDocumentInATableEndsTheLoad)
{
    HtmlDoc doc;
    int calls = 0;
    doc.Doc->Events.OnReadHyperlink = [&](fw::TObject*, const TQXUnicodeString&, const TQXUnicodeString&, TQXLoadFormat,
                                          int&, TQXTag&, TQXUnicodeString&) {
        ++calls;
        doc.Doc.reset();
    };
    // Two tables are open, one inside the other, when the handler runs.
    const std::string page = Page("<table><tr><td><table><tr><td><a href='u'>x</a><a href='v'>y</a></table></table>");
    fw::TByteViewStream stream(page);
    EXPECT_FALSE(doc.Loader->LoadFromStream(stream, doc.Doc.get(), false, u"", false, 0));
    EXPECT_EQ(calls, 1);
}

TEST(HtmlLoader, DamagedPagesLoadWhatTheyCan)
{
    const char* pages[] = {
        "<table><td><table><tr></table></td>",
        "<ul><li><table><tr><td><li>x</table>y",
        "</td></tr></table></ul></li></p></div>",
        "<table><tr><td rowspan=3 colspan=3>a<td>b<tr><td colspan=5>c<tr><td rowspan=0>d</table>",
        "<table><caption>c</caption><colgroup><col width=50><col span=1000000></colgroup><tr><td>x</table>",
        "<table><tr><td><p style='border:1px solid;margin:3px'>a</table><p>b",
        "<p style='margin:1e30px;padding:-1e30px;line-height:1e30;text-indent:-1e30px'>x",
        "<img src='data:image/png;base64,AAAA'><img src=''><img>",
        "<hr style='height:1e20px;border-width:1e20px'>",
        "<svg><svg></svg><math><math>",
        "<body><body><p>a</body><body>b",
        "<ol><li>a</ol><li>b<dd><dt>c",
        "<a href='%'>x</a><a href='%zz+'>y</a><a name=''>z</a>",
        "<table><tbody></tbody><tfoot></tfoot><thead><tr></thead><tr><td>x</table>",
        "<div style='display:none'><table><tr><td>x</table><ul><li>y</ul><hr><img src=''></div>",
    };
    for (const char* body : pages) {
        HtmlDoc doc;
        doc.Doc->RootProperties->UseStyleTemplates = true;
        // The result is left unchecked: what counts is the state of the items that were added.
        doc.Load(Page(body));
        for (int i = 0; i < doc.Doc->GetItemCount(); ++i)
            EXPECT_GE(doc.Doc->GetItem(i)->ParaNo, 0) << body;
        // A bound far above what these small pages hold, to catch spans such as 1000000 turning
        // into items.
        EXPECT_LE(doc.Doc->GetItemCount(), 64) << body;
    }
    std::string deep;
    // 3000 rounds of four tags leave 12000 elements open; the load must report failure and not
    // exhaust the stack.
    for (int i = 0; i < 3000; ++i)
        deep += "<ul><li><b><div>";
    HtmlDoc doc;
    EXPECT_FALSE(doc.Load(Page(deep)));
}

} // namespace
} // namespace folian
