/*
 * Saves small documents as HTML and checks the page text for fragments, their number and their
 * order. A typical test builds a document with DocBuilder, adjusts styles, events or root
 * properties, and calls SaveHtml, where a boolean chooses between the writer with CSS and the
 * simplified one. TQXHTMLSavingData carries the options into a save and its state out again, so
 * tests of failing saves read it back to see that nesting, indentation and CSS mode were restored.
 * Headers and footers are separate documents owned by the test and are detached before they are
 * destroyed. The first tests exercise the settings classes without writing a page.
 */
#include "formats/html/HtmlWriterFixture.h"

#include "document/fmxQXDocParams.h"
#include "document/fmxQXNote.h"
#include "formats/html/fmxQXHtmlSaveProps.h"
#include "formats/html/fmxQXHtmlWriter.h"
#include "items/fmxQXItem.Break.h"
#include "items/fmxQXItem.Label.h"
#include "items/fmxQXItem.Tab.h"
#include "items/fmxQXMarker.h"
#include "style/fmxQXStyle.Templates.h"
#include "style/fmxQXStyle.h"
#include "tables/fmxQXTable.Cell.h"
#include "tables/fmxQXTable.h"

#include "framework/core/fwStrUtils.h"
#include "framework/streaming/fwFiler.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace folian {
namespace {

using testing::CountOf;
using testing::DocBuilder;
using testing::MakeTestDocument;
using testing::NotesDocument;
using testing::SaveHtml;

// The page argument is evaluated again when the check fails, to print it. If it is a call that
// saves, the failure message comes from a second save, so a stored string is the better argument
// where saving changes state.
#define EXPECT_HAS(page, text) EXPECT_NE((page).find(text), std::string::npos) << (page)
#define EXPECT_LACKS(page, text) EXPECT_EQ((page).find(text), std::string::npos) << (page)

// --- Settings and context

class CountingSaveProperties : public TQXHTMLSaveProperties {
public:
    using TQXHTMLSaveProperties::TQXHTMLSaveProperties;
    // Counts the notifications, which lets the test tell a setter that changed something from one
    // that was given the value it already had.
    int Changes = 0;

protected:
    void Changed() override { ++Changes; }
};

TEST(HtmlSaveProperties, DefaultsAndWhatSettersReport)
{
    // The constructor's flag makes inline pictures the default, so the image options start with
    // that option instead of empty.
    CountingSaveProperties inlinePreferred(true);
    EXPECT_EQ(inlinePreferred.ImageOptions(), TQXHTMLSaveImageOptions{qxhtmlsioInlineImages});
    EXPECT_EQ(inlinePreferred.ImagesPrefix(), u"img");
    EXPECT_TRUE(inlinePreferred.UseCheckpointNames());
    // Both calls repeat the current values, so neither may report a change.
    inlinePreferred.SetImagesPrefix(u"img");
    inlinePreferred.SetImageOptions({qxhtmlsioInlineImages});
    EXPECT_EQ(inlinePreferred.Changes, 0);
    // Two real changes follow, and the count has to be exactly 2.
    inlinePreferred.SetImageOptions({});
    inlinePreferred.SetCheckpointsPrefix(u"mark");
    EXPECT_EQ(inlinePreferred.Changes, 2);

    TQXHTMLSaveProperties copy;
    copy.Assign(&inlinePreferred);
    EXPECT_TRUE(copy.PreferInlineImages());
    EXPECT_EQ(copy.CheckpointsPrefix(), u"mark");
    // The empty set is copied as it is. The preference for inline pictures was copied too, but it
    // must not bring its default option back.
    EXPECT_TRUE(copy.ImageOptions().IsEmpty());
}

TEST(HtmlSavingData, LegacyOptionsSetEveryFieldTheyName)
{
    TQXHTMLSavingData data;
    // This option is not among those assigned below and must be gone afterwards: the assignment
    // replaces the image options and does not add to them.
    data.ImageOptions = {qxhtmlsioSuppressLinkUnderline};
    data.HTMLSavingType = qxhtmlstSimplified;
    data.AssignHTMLOptions({qxsoImageSizes, qxsoInlineCSS, qxsoXHTML, qxsoMarkersAsText, qxsoNoDefCSSStyle});
    EXPECT_EQ(data.ImageOptions, TQXHTMLSaveImageOptions{qxhtmlsioImageSizes});
    EXPECT_EQ(data.CSSOptions, TQXHTMLCSSSaveOptions{qxcsssoNoDefCSSStyle});
    EXPECT_EQ(data.CSSSavingType, qxcssstInline);
    EXPECT_EQ(data.HTMLVersion, qxhtmlvXHTML);
    EXPECT_EQ(data.ListMarkerSavingType, qxhtmlmstAsText);
    EXPECT_EQ(data.Encoding, qxhtmleANSI); // no qxsoUTF8
    EXPECT_EQ(data.HTMLSavingType, qxhtmlstSimplified); // not an option
    EXPECT_FALSE(data.UseCheckpointNames);

    // The data is in XHTML mode by now, which requires a value for every attribute and quotes
    // around it. Hence noshade="noshade" and "5" with its quotes.
    EXPECT_EQ(data.GetNoValueAttribute("noshade"), "noshade=\"noshade\"");
    EXPECT_EQ(data.GetIntAttrVal(5), "\"5\"");
    // A value equal to the default, here 3 and 3, gives no attribute. Otherwise the text begins
    // with a blank, so results can be appended straight after a tag name, as the colour below
    // shows.
    EXPECT_EQ(TQXHTMLSavingData::AddIntAttribute("width", 3, 3), "");
    EXPECT_EQ(TQXHTMLSavingData::AddColorAttribute("color", 0), "");
    EXPECT_EQ(TQXHTMLSavingData::AddColorAttribute("color", 0xFFFF0000), " color=\"#ff0000\"");
    data.Indent.clear();
    // Closing a level that was never opened must leave the indentation empty and not cut into an
    // empty string.
    data.DecIndent();
    EXPECT_EQ(data.Indent, "");
    // An encoding given by name takes precedence over the enumerated one, so koi8-r is reported
    // although UTF-8 is set.
    data.EncodingStr = u"koi8-r";
    data.Encoding = qxhtmleUTF8;
    auto doc = MakeTestDocument();
    EXPECT_EQ(data.GetHTMLEncoding(*doc->Style), "koi8-r");
}

// --- The writer with CSS

TEST(HtmlWriter, EmptyDocumentWritesThePageFrame)
{
    auto doc = MakeTestDocument();
    auto page = SaveHtml(*doc);
    ASSERT_TRUE(page.Ok);
    const std::string& s = page.Text;
    // Searching backwards from position 0 can only match at the very start, so this tests that the
    // page begins with the text.
    EXPECT_EQ(
        s.rfind("<!DOCTYPE html PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">\r\n<html>\r\n<head>\r\n", 0), 0u)
        << s;
    EXPECT_HAS(s, "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">\r\n<title></title>\r\n");
    EXPECT_HAS(
        s, "<meta http-equiv=\"Content-Style-Type\" content=\"text/css\">\r\n<style type=\"text/css\">\r\nbody {\r\n");
    EXPECT_HAS(s, " margin: 0px 0px 0px 0px;\r\n background-color: transparent;\r\n}\r\n");
    // The rule of text style 0 is present although the document has no text at all.
    EXPECT_HAS(s, "span.qxts0");
    EXPECT_HAS(s, "</style>\r\n</head>\r\n<body>\r\n");
    // The closing text is 16 characters long: 7 for each of the two tags and 2 for the line end.
    EXPECT_EQ(s.substr(s.size() - 16), "</body></html>\r\n");
}

// A linked sheet takes over the rules of the text and paragraph styles, so qxts0 is absent. The
// body rule and the extra styles still need a style element, and it comes after the link, so these
// rules win over equally specific ones in the linked sheet.
TEST(HtmlWriter, AnExternalSheetReplacesTheSheetsRulesButNotTheBodyOrExtraStyles)
{
    auto doc = MakeTestDocument();
    DocBuilder(*doc).Para().Text(u"x");
    TQXHTMLSavingData data;
    data.HTMLVersion = qxhtmlvXHTML;
    data.ExternalCSSFileName = u"site.css";
    data.ExtraStyles = u"p.extra { color: red }";
    std::string s = SaveHtml(*doc, data).Text;
    EXPECT_HAS(s,
        "<meta http-equiv=\"Content-Style-Type\" content=\"text/css\" />\r\n"
        "<link href=\"site.css\" rel=\"stylesheet\" />\r\n<style type=\"text/css\">\r\nbody {\r\n");
    EXPECT_HAS(s, "}\r\np.extra { color: red }\r\n</style>\r\n");
    EXPECT_LACKS(s, "qxts0");

    // With inline CSS no rules remain to be listed. The link is still written, but the style
    // element disappears entirely.
    TQXHTMLSavingData inlined;
    inlined.CSSSavingType = qxcssstInline;
    inlined.ExternalCSSFileName = u"site.css";
    s = SaveHtml(*doc, inlined).Text;
    EXPECT_HAS(s, "<link href=\"site.css\" rel=\"stylesheet\">\r\n</head>");
    EXPECT_LACKS(s, "<style");
}

TEST(HtmlWriter, ParagraphsOfTheDefaultStyleAndWithAClass)
{
    auto doc = MakeTestDocument();
    // The third paragraph has no text and must come out with a break inside, because browsers give
    // an empty p element no height.
    DocBuilder(*doc).Para().Text(u"one").Para().Text(u"two").Para().Text(u"");
    auto page = SaveHtml(*doc);
    EXPECT_HAS(page.Text, "<p>one</p>\r\n<p>two</p>\r\n<p><br></p>\r\n");

    TQXHTMLSavingData data;
    // Normally the default paragraph and text styles are left unnamed in the body. This option
    // makes them appear as the classes qxps0 and qxts0, with a span even around plain text.
    data.CSSOptions = {qxcsssoNoDefCSSStyle};
    auto classed = SaveHtml(*doc, data);
    EXPECT_HAS(classed.Text, "<p class=\"qxps0\"><span class=\"qxts0\">one</span></p>");

    TQXHTMLSavingData inlineData;
    inlineData.CSSSavingType = qxcssstInline;
    auto inlined = SaveHtml(*doc, inlineData);
    EXPECT_HAS(inlined.Text, "<body style=\"margin: 0px 0px 0px 0px; background-color: transparent;\">");
    EXPECT_HAS(inlined.Text, "<span style=\"");
    EXPECT_LACKS(inlined.Text, "class=");
}

TEST(HtmlWriter, StylesThatTemplatesGiveTextHaveTheirRules)
{
    auto doc = MakeTestDocument();
    TQXStyle& style = *doc->Style;
    const std::pair<const char16_t*, TQXStyleTemplateKind> templates[]
        = {{u"Heading", qxstkPara}, {u"Body", qxstkParaText}, {u"Emph", qxstkText}};
    for (auto [name, kind] : templates) {
        TQXStyleTemplate* t = style.StyleTemplates()->Add();
        t->SetName(name);
        t->SetKind(kind);
    }
    // Paragraph style 1 is linked to the Heading template. Together with text style 3 this gives
    // the text a combination that none of the existing text styles describes.
    style.ParaStyles()->Items(1)->StyleTemplateId = style.StyleTemplates()->Items(0)->GetId();
    doc->RootProperties->UseStyleTemplates = true;
    DocBuilder(*doc).Para(1).Text(u"head", 3);
    const int added = style.TextStyles()->Count();
    std::string s = SaveHtml(*doc).Text;
    // Saving itself adds a text style for that combination, and its index is the former count. The
    // sheet must list it: if the rules were collected before the style was added, the span would
    // name a class without a rule.
    ASSERT_EQ(style.TextStyles()->Count(), added + 1);
    EXPECT_HAS(s, fw::Format("span.qxts%d", added));
    EXPECT_HAS(s, fw::Format("<span class=\"qxts%d\">head</span>", added));
}

TEST(HtmlWriter, EncodingsOfThePage)
{
    auto doc = MakeTestDocument();
    DocBuilder(*doc).Para().Text(u"caf\u00E9 \u0436");
    // Charset 0 selects the Western code page, which is where charset=Windows-1252 in the header
    // comes from.
    doc->Style->TextStyles()->Items(0)->Charset = 0;
    TQXHTMLSavingData ansi;
    ansi.Encoding = qxhtmleANSI;
    ansi.Title = u"\u00E9t\u00E9";
    std::string s = SaveHtml(*doc, ansi).Text;
    EXPECT_HAS(s, "charset=Windows-1252\">");
    // The title is written as code page bytes, é being E9, while the body uses numeric references:
    // é is 233 and ж is 1078, the latter having no place in this code page.
    EXPECT_HAS(s, "<title>\xE9t\xE9</title>");
    EXPECT_HAS(s, "<p>caf&#233; &#1078;</p>");

    TQXHTMLSavingData utf8;
    utf8.HTMLVersion = qxhtmlvXHTML;
    s = SaveHtml(*doc, utf8).Text;
    EXPECT_EQ(s.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 "
                      "Transitional//EN\" \"http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd\">\r\n"
                      "<html xmlns=\"http://www.w3.org/1999/xhtml\">",
                  0),
        0u)
        << s;
    // In UTF-8 no references are needed: é takes the bytes C3 A9 and ж the bytes D0 B6.
    EXPECT_HAS(s, "<p>caf\xC3\xA9 \xD0\xB6</p>");
}

TEST(HtmlWriter, DirectionMarksBetweenRunsOfOtherDirections)
{
    auto doc = MakeTestDocument();
    TQXStyle& style = *doc->Style;
    // The styles are given opposite directions, so the first paragraph runs right to left, left to
    // right, right to left, with two changes of direction in it.
    style.TextStyles()->Items(1)->BiDiMode = qxbdRightToLeft;
    style.TextStyles()->Items(2)->BiDiMode = qxbdLeftToRight;
    DocBuilder(*doc)
        .Para()
        .Text(u"\u05E9\u05DC\u05D5\u05DD", 1)
        .Text(u"abc", 2)
        .Text(u"\u05D0", 1)
        .Para()
        .Text(u"\u05D1", 1);
    std::string s = SaveHtml(*doc).Text;
    // The mark stands between two runs and has the direction of the run that follows: &lrm; before
    // abc and &rlm; after it.
    EXPECT_HAS(s, "</span>&lrm;<span class=\"qxts2\">abc</span>&rlm;<span class=\"qxts1\">");
    // Not after the last run of a paragraph.
    EXPECT_EQ(CountOf(s, "&lrm;") + CountOf(s, "&rlm;"), 2) << s;
}

TEST(HtmlWriter, PartsWrittenInTurnGiveTheWholePage)
{
    auto doc = MakeTestDocument();
    DocBuilder(*doc).Para().Text(u"a").Checkpoint(u"").Para().Text(u"b");
    TQXHTMLSavingData whole;
    std::string complete = SaveHtml(*doc, whole).Text;
    // The same data object serves all three parts, because it carries what one part must know of
    // the previous ones. The complete page uses its own, so that neither save influences the
    // other.
    TQXHTMLSavingData data;
    std::string parts;
    for (TQXHTMLSavingPart part : {qxhtmlspFirst, qxhtmlspMiddle, qxhtmlspLast})
        parts += SaveHtml(*doc, data, false, part).Text;
    EXPECT_EQ(parts, complete);
}

TEST(HtmlWriter, HeadingsBreaksAndClearing)
{
    auto doc = MakeTestDocument();
    TParaInfo* heading = doc->Style->ParaStyles()->Add();
    // The outline level chooses the element, so level 2 gives h2, which still carries the class of
    // its paragraph style.
    heading->OutlineLevel = 2;
    int h = heading->Index();
    DocBuilder b(*doc);
    b.Para(h).Text(u"Title").Para().Text(u"x").Line().Text(u"y");
    // Clearing is set on the item that starts the new line, but in the page it appears on the
    // break in front of that item.
    b.Last()->SetClearRight(true);
    auto page = SaveHtml(*doc);
    EXPECT_HAS(page.Text, fw::Format("<h2 class=\"qxps%d\"><span class=\"qxts0\">Title</span></h2>", h));
    EXPECT_HAS(page.Text, "<p>x<br style=\"clear: right;\">y</p>");
}

TEST(HtmlWriter, ListsOpenAndCloseAroundTheirItems)
{
    auto doc = MakeTestDocument();
    TQXListInfo* list = doc->Style->ListStyles()->Add();
    list->Levels()->Add()->ListType = qxlstDecimal;
    list->Levels()->Add()->ListType = qxlstBullet;
    auto marker = [&](int level, int counter) {
        auto m = fw::Make<TQXMarkerItemInfo>(doc.get(), 0, level, 1, false);
        // The counter is set by hand since these markers are not numbered by the document here.
        // The 3 becomes value=3 on the first list item.
        m->Counter = counter;
        return m;
    };
    DocBuilder(*doc)
        .Para()
        .Item(marker(0, 3))
        .Text(u"first")
        .Para()
        .Item(marker(1, 1))
        .Text(u"inner")
        .Para()
        .Text(u"after");
    std::string s = SaveHtml(*doc).Text;
    // Both searches must end at the same place, which means that the first p element of the page
    // is the one after the list, and list items contain none.
    EXPECT_EQ(s.find("<p>"), s.find("<p>after"));
    // The nested list follows the closed item, as the levels are opened and closed one by one.
    EXPECT_HAS(s,
        "<ol class=\"list0\">\r\n <li value=3 class=\"noindent\">first</li>\r\n <ul class=\"list1\">\r\n"
        "  <li class=\"noindent\">inner</li>\r\n </ul>\r\n</ol>\r\n<p>after</p>");
    EXPECT_EQ(CountOf(s, "<li"), 2);

    TQXHTMLSavingData asText;
    asText.ListMarkerSavingType = qxhtmlmstAsText;
    doc->GetItem(0)->SetPageBreakBefore(true);
    // The marker and its text form one paragraph, so both get the new style number.
    doc->GetItem(0)->ParaNo = doc->GetItem(1)->ParaNo = 1;
    std::string text = SaveHtml(*doc, asText).Text;
    EXPECT_LACKS(text, "<li");
    EXPECT_HAS(text, "<p class=\"qxps1\" style=\"break-before: always; ");
    // With markers as text the page uses no list elements and declares the strict document type,
    // whereas the empty page above, with the default marker setting, declares the transitional
    // one.
    EXPECT_HAS(text, "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01//EN\" \"http://www.w3.org/TR/html4/strict.dtd\">");
}

// A native document may hold a marker at a level that its list lacks; it is drawn at the list's last level.
TEST(HtmlWriter, AMarkerPastItsListsLevelsStandsAtTheLastLevel)
{
    auto doc = MakeTestDocument();
    TQXListInfo* list = doc->Style->ListStyles()->Add();
    list->Levels()->Add()->ListType = qxlstDecimal;
    list->Levels()->Add()->ListType = qxlstBullet;
    // The list has levels 0 and 1 only. Levels 7 and 100000 must both be treated as level 1, or
    // the writer would open a list element for each level in between or read beyond the list.
    auto marker = [&](int level) { return fw::Make<TQXMarkerItemInfo>(doc.get(), 0, level, 1, false); };
    DocBuilder(*doc)
        .Para()
        .Item(marker(0))
        .Text(u"one")
        .Para()
        .Item(marker(7))
        .Text(u"deep")
        .Para()
        .Item(marker(100000))
        .Text(u"deeper")
        .Para()
        .Item(marker(0))
        .Text(u"two");
    for (bool simplified : {false, true}) {
        SCOPED_TRACE(simplified ? "simplified" : "normal");
        std::string s = SaveHtml(*doc, simplified).Text;
        // All three deeper or equal steps fit into one outer and one inner list: the two deep
        // markers share the ul, and the last marker returns to the ol. Four markers give four
        // items.
        EXPECT_EQ(CountOf(s, "<ol"), 1) << s;
        EXPECT_EQ(CountOf(s, "</ol>"), 1);
        EXPECT_EQ(CountOf(s, "<ul"), 1);
        EXPECT_EQ(CountOf(s, "</ul>"), 1);
        EXPECT_EQ(CountOf(s, "<li"), 4);
    }
}

TEST(HtmlWriter, CheckpointsAreNumberedOrNamedAndEscaped)
{
    auto doc = MakeTestDocument();
    // The checkpoints have no name, a name with markup characters, and no name again, to show both
    // kinds side by side.
    DocBuilder(*doc).Para().Text(u"a").Checkpoint(u"").Text(u"b").Checkpoint(u"q\"<>&'").Text(u"c").Checkpoint(u"");
    TQXHTMLSavingData data;
    data.UseCheckpointNames = true;
    data.CheckpointsPrefix = u"cp";
    data.Title = u"T\"<>&'";
    std::string s = SaveHtml(*doc, data).Text;
    EXPECT_HAS(s, "<a name=\"cp0\"></a>a");
    EXPECT_HAS(s, "<a name=\"q&quot;&lt;&gt;&amp;&apos;\"></a>b");
    // The number counts every checkpoint, named ones included, so the third one is cp2 and not
    // cp1.
    EXPECT_HAS(s, "<a name=\"cp2\"></a>c");
    EXPECT_HAS(s, "<title>T&quot;&lt;&gt;&amp;&apos;</title>");
}

TEST(HtmlWriter, HyperlinkTargetsStayInsideTheirAttribute)
{
    auto doc = MakeTestDocument();
    // Text style 4 makes this text a link, and the item's tag supplies its target.
    DocBuilder(*doc).Para().Text(u"go", 4).Tag(u"a.html?x=\"<>&y");
    for (bool simplified : {false, true}) {
        std::string s = SaveHtml(*doc, simplified).Text;
        EXPECT_HAS(s, "href=\"a.html?x=");
        // An unescaped quote would end the attribute and the less-than sign after it would start
        // new markup.
        EXPECT_LACKS(s, "x=\"<");
        EXPECT_HAS(s, simplified ? "<u>go</u></font></a>" : ">go</a>");
    }
    // Without target and extras there is no link.
    doc->Events.OnWriteHyperlink = [](fw::TObject*, int, TCustomQXData*, int, TQXSaveFormat, TQXUnicodeString& target,
                                       TQXUnicodeString& extras) {
        target.clear();
        extras.clear();
    };
    // The search for <a covers the whole page, so the text must be written without any anchor once
    // both strings are empty.
    EXPECT_LACKS(SaveHtml(*doc).Text, "<a");
}

TEST(HtmlWriter, HostHooksAtTheirPlaces)
{
    auto doc = MakeTestDocument();
    DocBuilder(*doc).Para().Text(u"a<b").Para().Text(u"c");
    doc->Events.OnSaveHTMLExtra = [](fw::TObject*, TQXHTMLSaveArea area, bool css, TQXUnicodeString& code) {
        EXPECT_TRUE(css);
        // The code written is the number of the area itself, so the page shows where each of the
        // five areas lies.
        code = fw::Format(u"<!--%d-->", int(area));
    };
    std::vector<std::string> paraCalls;
    doc->Events.OnSaveParaToHTML = [&](fw::TObject*, TCustomQXData*, int itemNo, bool start, bool, TQXUnicodeString&) {
        // A plus sign records the start of a paragraph and a minus sign its end, together with the
        // item number passed.
        paraCalls.push_back((start ? "+" : "-") + std::to_string(itemNo));
    };
    doc->Events.OnSaveItemToFile = [](fw::TObject*, const TQXUnicodeString&, TCustomQXData*, int itemNo, TQXSaveFormat,
                                       TQXUnicodeString& text, bool& doDefault) {
        if (itemNo == 1) {
            // The handler's text goes into the page unescaped, unlike the text of item 0, which
            // has its less-than sign converted.
            text = u"<i>raw</i>";
            doDefault = false;
        }
    };
    std::string s = SaveHtml(*doc).Text;
    EXPECT_HAS(s, "<html <!--0-->>");
    EXPECT_HAS(s, "<!--1--></head>");
    EXPECT_HAS(s, "<body <!--2-->>\r\n<!--3-->");
    EXPECT_HAS(s, "<!--4--></body></html>");
    EXPECT_HAS(s, "<p>a&lt;b</p>");
    EXPECT_HAS(s, "<p><i>raw</i></p>");
    // The closing call receives the number after the paragraph's last item. The paragraph made of
    // item 0 gives +0 and -1, the one made of item 1 gives +1 and -2.
    EXPECT_EQ(paraCalls, (std::vector<std::string>{"+0", "-1", "+1", "-2"}));
}

// A document without a style, which the writer can't render. It serves both as a document of its
// own and as a header that fails within a good document.
struct NoSheet : testing::TestData {
    TQXStyle* GetQXStyle() override { return nullptr; }
};

TEST(HtmlWriter, FailuresAreReported)
{
    auto doc = MakeTestDocument();
    DocBuilder(*doc).Para().Text(u"a");
    auto noSheet = fw::Make<NoSheet>();
    TQXHTMLSavingData data;
    auto page = SaveHtml(*noSheet, data);
    EXPECT_FALSE(page.Ok);
    // The failure is found before anything is written, so the stream stays empty and no partial
    // page results.
    EXPECT_EQ(page.Text, "");

    // A header that cannot be written fails the page, and the nesting is undone.
    DocBuilder(*noSheet).Para().Text(u"head");
    doc->RootProperties->SetHeader(noSheet.get(), qxhftNormal);
    for (bool simplified : {false, true}) {
        TQXHTMLSavingData withHeader;
        withHeader.SaveHeaderAndFooter = true;
        auto failed = SaveHtml(*doc, withHeader, simplified);
        EXPECT_FALSE(failed.Ok);
        // A header is written one level deeper and with inline CSS. Both settings live in the
        // caller's data and must be put back even when the header fails, since the same data may
        // be used again.
        EXPECT_EQ(withHeader.Level, 0);
        EXPECT_EQ(withHeader.CSSSavingType, qxcssstStyleSheet);
    }
    // The header is detached while it still exists, because noSheet is destroyed before doc.
    doc->RootProperties->SetHeader(nullptr, qxhftNormal);

    // This device accepts being opened but fails each write, so the error arises in the stream and
    // not in the document. Both writers have to turn it into a false result.
    fw::TFileStream full("/dev/full", fw::fmOpenWrite);
    TQXHTMLSavingData d1, d2;
    EXPECT_FALSE(doc->SaveHTMLToStreamEx(full, 0, nullptr, d1, qxhtmlspComplete));
    EXPECT_FALSE(doc->SaveHTMLToStream(full, 0, nullptr, d2, qxhtmlspComplete));
    EXPECT_EQ(d1.Level, 0);
}

// An item that throws when it is written, used to make a note or a table cell fail in the middle
// of a page. The tests give it a StyleNo that marks it as something other than text.
class FailingItem : public TCustomQXItemInfo {
    FW_CLASS(FailingItem, TCustomQXItemInfo)

public:
    using TCustomQXItemInfo::TCustomQXItemInfo;
    void SaveToHTML(fw::TStream&, TCustomQXData*, int, const TQXUnicodeString&, TQXHTMLSavingData&) override
    {
        throw std::runtime_error("cannot write");
    }
};

TEST(HtmlWriter, FootnotesFollowTheTextAfterOneSeparator)
{
    auto doc = fw::Make<NotesDocument>();
    DocBuilder(*doc).Para().Text(u"body");
    for (const char16_t* text : {u"first note", u"second note"}) {
        auto note = QXCreateNoteEx(fw::ClassOf<TQXFootnoteItemInfo>(), doc.get(), 0, 1, false);
        note->Document()->AddNL(text, 0, 0);
        // The note stays in the paragraph of the item before it, as a reference mark does.
        note->SetSameAsPrev(true);
        TQXUnicodeString name;
        doc->AddItem(name, std::move(note));
    }
    for (bool simplified : {false, true}) {
        std::string s = SaveHtml(*doc, simplified).Text;
        // Two notes share a single separator. The comparisons below then fix the order: anchor 0,
        // first text, anchor 1, second text.
        EXPECT_EQ(CountOf(s, "<hr "), 1) << s;
        EXPECT_HAS(s, simplified ? "color=\"#c0c0c0\"" : "style= \"color: #c0c0c0; border-width: 0px\"");
        EXPECT_LT(s.find("<a name=\"_footnote0\"></a>"), s.find("first note"));
        EXPECT_LT(s.find("first note"), s.find("<a name=\"_footnote1\"></a>"));
        EXPECT_LT(s.find("<a name=\"_footnote1\"></a>"), s.find("second note"));
        if (!simplified) {
            EXPECT_HAS(s, "<p style=\""); // notes are written with inline CSS
        }
    }

    // A note that cannot be written fails the page.
    auto note = QXCreateNoteEx(fw::ClassOf<TQXEndnoteItemInfo>(), doc.get(), 0, 1, false);
    TQXUnicodeString name;
    auto failing = fw::Make<FailingItem>(note->Document());
    failing->StyleNo = qxikBreak;
    // The failing item sits in the note's own document, so the exception has to pass from the
    // nested save through to the outer one.
    note->Document()->AddItem(name, std::move(failing));
    note->SetSameAsPrev(true);
    doc->AddItem(name, std::move(note));
    TQXHTMLSavingData data;
    EXPECT_FALSE(SaveHtml(*doc, data).Ok);
    EXPECT_EQ(data.Level, 0);
    // Notes switch to inline CSS for their text, and this must be undone although writing the note
    // was cut short.
    EXPECT_EQ(data.CSSSavingType, qxcssstStyleSheet);
}

// --- Tables

/// A table of `rows` × `cols` whose cells hold "r,c", shaped by `prepare` before the document takes it.
TQXTableItemInfo* AddTable(
    TCustomQXData& doc, int rows, int cols, const std::function<void(TQXTableItemInfo&)>& prepare = {})
{
    auto table = fw::Make<TQXTableItemInfo>(rows, cols, &doc);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            TQXTableCellData* cell = table->GetCells(r, c);
            // Whatever a new cell contains is removed first, so that the added text is its entire
            // content.
            cell->Clear();
            auto text = std::to_string(r) + "," + std::to_string(c);
            cell->AddNL(TQXUnicodeString(text.begin(), text.end()), 0, 0);
        }
    // The table is shaped before the document receives it, while it is still owned here. An empty
    // function means that no shaping is wanted.
    if (prepare)
        prepare(*table);
    // The pointer is taken before ownership moves to the document. The caller may use it as long
    // as the document keeps the table.
    TQXTableItemInfo* result = table.get();
    TQXUnicodeString name;
    doc.AddItem(name, std::move(table));
    return result;
}

TEST(HtmlTableWriter, AttributesOrDeclarationsByMode)
{
    using Setup = std::function<void(TQXTableItemInfo&)>;
    // Each case names texts that must occur and texts that must not. A case that leaves out the
    // last list simply has nothing to exclude.
    struct Case {
        const char* name;
        Setup setup;
        bool simplified;
        std::vector<std::string> has;
        std::vector<std::string> lacks;
    };
    // A negative width stands for a percentage, so -50 is expected as 50%. Most settings come in
    // pairs, since the CSS writer uses declarations where the simplified writer uses attributes.
    const Case cases[] = {
        {"automatic width with CSS", {}, false, {"<table style=\"border-width: 0px;", "border-spacing: "},
            {"<table width", "cellpadding", "cellspacing", "<table border"}},
        {"percent width", [](TQXTableItemInfo& t) { t.SetBestWidth(-50); }, false, {"<table width=\"50%\" style="}},
        {"percent width, simplified", [](TQXTableItemInfo& t) { t.SetBestWidth(-50); }, true,
            {"<table width=\"50%\" cellpadding="}},
        {"simplified without cell borders", {}, true, {" cellpadding=\"", " cellspacing=\""},
            {" border=", "<table style", "vertical-align"}},
        {"simplified with cell borders", [](TQXTableItemInfo& t) { t.SetCellBorderWidth(1); }, true,
            {"<table border=\"1\" cellpadding=\""}},
        {"collapsing borders",
            [](TQXTableItemInfo& t) {
                // Negative spacing makes neighbouring borders overlap. In CSS this becomes
                // collapsed borders without any border-spacing, while the simplified writer puts
                // the negative number into the attribute.
                t.SetCellHSpacing(-2);
                t.SetCellVSpacing(-2);
            },
            false, {"border-collapse: collapse;"}, {"border-spacing"}},
        {"collapsing borders, simplified",
            [](TQXTableItemInfo& t) {
                t.SetCellHSpacing(-2);
                t.SetCellVSpacing(-2);
            },
            true, {" cellspacing=\"-"}, {"border-collapse"}},
        {"raised coloured outer border with a hidden side",
            [](TQXTableItemInfo& t) {
                t.SetBorderWidth(2);
                t.SetBorderStyle(qxtbRaisedColor);
                // A raised border uses the light colour for the top and left sides and the other
                // for the right and bottom. CSS lists the sides as top, right, bottom, left, which
                // gives green, red, red, green.
                t.SetColor(qxtcBorderColor, 0xFFFF0000);
                t.SetColor(qxtcBorderLightColor, 0xFF00FF00);
                // The second value belongs to the top side, so only border-top is switched off and
                // border-left must not be.
                t.SetTableVisibleBorders(true, false, true, true);
            },
            false, {"border-color: #00ff00 #ff0000 #ff0000 #00ff00; border-style: solid;", "border-top: none;"},
            {"border-width: 0px;", "border-left: none;"}},
        {"cell of half the width", [](TQXTableItemInfo& t) { t.SetCellBestWidth(-50, 0, 0); }, false, {"width: 50%;"},
            {"<td width"}},
        {"cell of half the width, simplified", [](TQXTableItemInfo& t) { t.SetCellBestWidth(-50, 0, 0); }, true,
            {"<td width=\"50%\">"}, {"width: 50%"}},
        {"rows without alignment",
            [](TQXTableItemInfo& t) {
                // With the default alignment in both rows, tr has neither an attribute nor a
                // style.
                t.SetRowVAlign(qxcVDefault, 0);
                t.SetRowVAlign(qxcVDefault, 1);
            },
            false, {"<tr>"}, {"valign", "vertical-align"}},
        {"row and cell alignment, simplified",
            [](TQXTableItemInfo& t) {
                t.SetRowVAlign(qxcMiddle, 0);
                t.SetCellVAlign(qxcBottom, 1, 0);
            },
            true, {"<tr valign=\"middle\">", "<td valign=\"bottom\">"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto doc = MakeTestDocument();
        AddTable(*doc, 2, 2, c.setup);
        std::string s = SaveHtml(*doc, c.simplified).Text;
        for (const std::string& text : c.has)
            EXPECT_HAS(s, text);
        for (const std::string& text : c.lacks)
            EXPECT_LACKS(s, text);
        // The text of the last cell and equal numbers of opening and closing tags show that the
        // table was written to its end in every mode.
        EXPECT_HAS(s, "1,1");
        EXPECT_EQ(CountOf(s, "<td"), 4);
        EXPECT_EQ(CountOf(s, "</td>"), 4);
    }
}

TEST(HtmlTableWriter, TableColourIsNotRepeatedOnItsCells)
{
    auto doc = MakeTestDocument();
    AddTable(*doc, 2, 2, [](TQXTableItemInfo& t) {
        t.SetColor(qxtcColor, 0xFF00FF00);
        // One cell has its own colour. The other three must stay silent, as the table's colour
        // already shows through them, so green is expected once and blue once.
        t.SetCellColor(0xFF0000FF, 1, 1);
    });
    std::string simple = SaveHtml(*doc, true).Text;
    EXPECT_EQ(CountOf(simple, "bgcolor=\"#00ff00\""), 1) << simple;
    EXPECT_HAS(simple, "<td bgcolor=\"#0000ff\">");
    std::string css = SaveHtml(*doc).Text;
    EXPECT_EQ(CountOf(css, "background-color: #00ff00;"), 1) << css;
    EXPECT_EQ(CountOf(css, "background-color: #0000ff;"), 1) << css;
}

TEST(HtmlTableWriter, MergedAndEmptyCells)
{
    auto doc = MakeTestDocument();
    AddTable(*doc, 2, 2, [](TQXTableItemInfo& t) {
        // Merging the upper two cells leaves one cell in the first row and two in the second,
        // three td elements in all.
        t.SpanCell(0, 0, 1, 2);
        t.GetCells(1, 1)->Clear();
        // An empty text remains in the cell, and it must be written as a break so that the cell
        // has content.
        t.GetCells(1, 1)->AddNL(u"", 0, 0);
    });
    for (bool xhtml : {false, true}) {
        TQXHTMLSavingData data;
        data.HTMLVersion = xhtml ? qxhtmlvXHTML : qxhtmlvHTML;
        std::string s = SaveHtml(*doc, data).Text;
        // A table in paragraph style 0 stands in no paragraph or div of its own.
        EXPECT_HAS(s, "<body>\r\n<table");
        EXPECT_EQ(CountOf(s, "<td"), 3) << s;
        const auto merged = s.find("<td colspan=\"2\"");
        ASSERT_NE(merged, std::string::npos) << s;
        EXPECT_LT(merged, s.find("</tr>"));
        // The text from the first row's end onwards holds two cells, so the merged one stands
        // alone in its row.
        EXPECT_EQ(CountOf(s.substr(s.find("</tr>")), "<td"), 2) << s;
        EXPECT_HAS(s, xhtml ? "   <br />\r\n  </td>" : "   <br>\r\n  </td>");
        EXPECT_EQ(data.Level, 0);
        EXPECT_EQ(data.Indent, "");
    }
    // In another paragraph style the table stands in a div that carries the style's class.
    doc->GetItem(0)->ParaNo = 1;
    std::string s = SaveHtml(*doc).Text;
    EXPECT_HAS(s, "<body>\r\n<div class=\"qxps1\">\r\n<table");
    EXPECT_HAS(s, "</table>\r\n</div>\r\n");
}

TEST(HtmlWriter, ScriptAddressesAreNotWrittenAsLinks)
{
    struct Case {
        const char16_t* target;
        bool script;
    };
    // The scheme is recognised regardless of case, after leading blanks or control characters, and
    // with tabs or line breaks inside, since browsers ignore these too. Data addresses pass only
    // for the listed image types, compared as a whole, so image/pngx is refused. The word further
    // along in an address, or without its colon, does not count.
    const Case cases[] = {
        {u"javascript:alert(1)", true},
        {u"JavaScript:alert(1)", true},
        {u" \x01\tjava\tscr\nipt:alert(1)", true},
        {u"vbscript:msgbox", true},
        {u"data:text/html,<script>alert(1)</script>", true},
        {u"data:image/svg+xml,<svg onload=alert(1)>", true},
        {u"DATA:image/png;base64,AAAA", false},
        {u"data:image/gif,x", false},
        {u"data:image/jpeg;base64,AAAA", false},
        {u"data:image/webp;base64,AAAA", false},
        {u"data:image/pngx,x", true},
        {u"http://example.com/javascript:x", false},
        {u"javascript-guide.html", false},
        {u"#top", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(QXIsScriptURL(c.target), c.script) << fw::UnicodeToUtf8(c.target);

    // Text links and links in table cells, by both writers: the text stays, nothing runs.
    auto doc = MakeTestDocument();
    DocBuilder(*doc).Para().Text(u"bad", 4).Tag(u"javascript:alert(1)").Para().Text(u"ok", 4).Tag(u"a.html");
    AddTable(*doc, 1, 1, [](TQXTableItemInfo& t) {
        TQXTableCellData* cell = t.GetCells(0, 0);
        cell->Clear();
        cell->AddNL(u"cell", 4, 0);
        // The leading blank and the mixed case check that the same rule applies to links in cells.
        cell->GetItem(0)->Tag = u" VBScript:msgbox";
    });
    for (bool simplified : {false, true}) {
        std::string s = SaveHtml(*doc, simplified).Text;
        EXPECT_LACKS(s, "script:");
        EXPECT_HAS(s, "bad");
        EXPECT_HAS(s, "cell");
        EXPECT_HAS(s, "href=\"a.html\"");
        // Of the three links only the one to a.html may leave an anchor, though the text of the
        // others is still there.
        EXPECT_EQ(CountOf(s, "<a"), 1) << s;
    }

    // A Markdown link keeps its text when the page is written.
    auto markdown = MakeTestDocument();
    markdown->Flags = TQXFlags{qxflRoot};
    const std::string_view source = "[x](javascript:alert(1)) [y](<data:text/html,<b>>)";
    fw::TByteViewStream stream(source);
    ASSERT_TRUE(markdown->LoadMarkdownFromStream(stream, TQXUnicodeString()));
    // Loading keeps the target unchanged in the tag. It is the writing of the page that leaves the
    // link out.
    ASSERT_EQ(markdown->GetItem(0)->Tag, u"javascript:alert(1)");
    std::string s = SaveHtml(*markdown).Text;
    EXPECT_LACKS(s, "href");
    EXPECT_HAS(s, "x");
}

TEST(HtmlTableWriter, CellsWithTheirOwnBorderColours)
{
    auto doc = MakeTestDocument();
    AddTable(*doc, 2, 2, [](TQXTableItemInfo& t) {
        t.SetCellBorderWidth(1);
        t.SetCellBorderStyle(qxtbColor);
        // This colour applies to all cells except the one that gets its own below, hence three red
        // cells and one blue in both writers.
        t.SetColor(qxtcCellBorderColor, 0xFFFF0000);
        t.SetCellBorderColor(0xFF0000FF, 0, 1);
    });
    std::string css = SaveHtml(*doc).Text;
    EXPECT_EQ(CountOf(css, "border-color: #ff0000; border-style: solid;"), 3) << css;
    EXPECT_EQ(CountOf(css, "border-color: #0000ff; border-style: solid;"), 1) << css;
    EXPECT_HAS(css, "border-width : ");
    std::string simple = SaveHtml(*doc, true).Text;
    EXPECT_EQ(CountOf(simple, "<td bordercolor=\"#ff0000\">"), 3) << simple;
    EXPECT_EQ(CountOf(simple, "<td bordercolor=\"#0000ff\">"), 1) << simple;
}

TEST(HtmlTableWriter, ACellThatCannotBeWrittenFailsThePage)
{
    for (bool simplified : {false, true}) {
        auto doc = MakeTestDocument();
        AddTable(*doc, 1, 2, [](TQXTableItemInfo& t) {
            // The second cell fails, so the table, the row and the first cell are already open or
            // written. The level and the indentation must return to their start from that depth.
            TQXTableCellData* cell = t.GetCells(0, 1);
            auto failing = fw::Make<FailingItem>(cell);
            failing->StyleNo = qxikBreak;
            TQXUnicodeString name;
            cell->AddItem(name, std::move(failing));
        });
        TQXHTMLSavingData data;
        EXPECT_FALSE(SaveHtml(*doc, data, simplified).Ok);
        EXPECT_EQ(data.Level, 0);
        EXPECT_EQ(data.Indent, "");
    }
}

// --- The simplified writer

TEST(HtmlSimplifiedWriter, FontTagsAndParagraphAttributes)
{
    auto doc = MakeTestDocument();
    TFontInfo* red = doc->Style->TextStyles()->Add();
    // In the simplified page a size becomes one of the few steps of the font element, and 28 is
    // expected as size=4.
    red->SizeDouble = 28;
    red->Color = 0xFFFF0000;
    red->Style = {fw::fsBold};
    TFontInfo* named = doc->Style->TextStyles()->Add();
    named->FontName = u"A\"<b";
    TParaInfo* centred = doc->Style->ParaStyles()->Add();
    centred->Alignment = qxaCenter;
    DocBuilder(*doc)
        .Para()
        .Text(u"plain ")
        .Text(u"loud", red->Index())
        .Para(centred->Index())
        .Text(u"mid")
        .Text(u"face", named->Index());
    std::string s = SaveHtml(*doc, true).Text;
    EXPECT_EQ(s.rfind("<html>\r\n<head>\r\n", 0), 0u) << s;
    EXPECT_HAS(s, "<body leftmargin=0 topmargin=0 rightmargin=0 bottommargin=0>");
    // A font element holds only what differs from the base font, which is declared once for the
    // page. The plain text therefore has none, and the text below with another font name gets just
    // the face.
    EXPECT_HAS(s, "<p>plain <font size=4 color=\"#ff0000\"><b>loud</b></font></p>");
    EXPECT_HAS(s, "<p align=\"center\">mid<font face=\"A&quot;&lt;b\">face</font></p>");
    EXPECT_HAS(s, "<font size=2 color=\"#000000\" face=\"Arial\">");
}

TEST(HtmlSimplifiedWriter, ACentredListParagraphPutsADivAroundItsItem)
{
    auto doc = MakeTestDocument();
    doc->Style->ListStyles()->Add()->Levels()->Add()->ListType = qxlstDecimal;
    TParaInfo* centred = doc->Style->ParaStyles()->Add();
    centred->Alignment = qxaCenter;
    // The marker restarts the numbering at 4, which is why its list item carries value=4 while the
    // first one has no value.
    auto restart = fw::Make<TQXMarkerItemInfo>(doc.get(), 0, 0, 4, true);
    restart->Counter = 4;
    DocBuilder(*doc)
        .Para(centred->Index())
        .Item(fw::Make<TQXMarkerItemInfo>(doc.get(), 0, 0, 1, false))
        .Text(u"a")
        .Para()
        .Item(std::move(restart))
        .Text(u"b");
    std::string s = SaveHtml(*doc, true).Text;
    // The alignment goes into a div around the item and inside the list, and it is closed before
    // the next item, which is not centred.
    EXPECT_HAS(s, "<ol>\r\n <div align=\"center\">\r\n <li>a</li>\r\n </div>\r\n <li value=4>b</li>\r\n</ol>");
}

TEST(HtmlSimplifiedWriter, XhtmlWithoutDocumentTypeUsesNumericReferences)
{
    auto doc = MakeTestDocument();
    // Two blanks in a row and the tab both need non-breaking spaces, since browsers merge ordinary
    // ones.
    DocBuilder(*doc).Para().Text(u"a  b").Item(fw::Make<TQXTabItemInfo>(doc.get())).Text(u"c");
    TQXHTMLSavingData data;
    data.HTMLVersion = qxhtmlvXHTML;
    data.HTMLSavingType = qxhtmlstSimplified;
    std::string s = SaveHtml(*doc, data, true).Text;
    EXPECT_EQ(s.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<html>", 0), 0u) << s;
    // XML itself knows only five named entities, and nbsp is not one of them. This page has no
    // document type to define it, so the number 160 is used.
    EXPECT_LACKS(s, "&nbsp;");
    EXPECT_HAS(s, "&#160;");
    EXPECT_HAS(s, "leftmargin=\"0\"");
}

TEST(HtmlSimplifiedWriter, BreaksAndFooterSeparator)
{
    auto doc = MakeTestDocument();
    DocBuilder(*doc).Para().Item(fw::Make<TQXBreakItemInfo>(doc.get(), 1, qxbsLine, 0xFF00FF00)).Para().Text(u"x");
    auto footer = MakeTestDocument();
    DocBuilder(*footer).Para().Text(u"foot");
    doc->RootProperties->SetFooter(footer.get(), qxhftNormal);
    TQXHTMLSavingData data;
    data.SaveHeaderAndFooter = true;
    std::string s = SaveHtml(*doc, data, true).Text;
    EXPECT_HAS(s, "<hr noshade size=1 color=\"#00ff00\">\r\n");
    // The break that clears floating content separates the footer from the body. The comparisons
    // below place it after the x of the body and before the footer's text.
    EXPECT_HAS(s, "<br clear=\"all\">\r\n");
    EXPECT_LT(s.find("<br clear=\"all\">"), s.find("foot"));
    EXPECT_LT(s.find(">x<"), s.find("<br clear=\"all\">"));
    doc->RootProperties->SetFooter(nullptr, qxhftNormal);
}

TEST(HtmlWriter, ATitlePageWritesTheFirstPageHeader)
{
    auto doc = MakeTestDocument();
    DocBuilder(*doc).Para().Text(u"body");
    auto normal = MakeTestDocument();
    DocBuilder(*normal).Para().Text(u"every page");
    auto first = MakeTestDocument();
    DocBuilder(*first).Para().Text(u"first page");
    doc->RootProperties->SetHeader(normal.get(), qxhftNormal);
    doc->RootProperties->SetHeader(first.get(), qxhftFirstPage);
    TQXHTMLSavingData data;
    data.SaveHeaderAndFooter = true;
    EXPECT_HAS(SaveHtml(*doc, data).Text, "every page");
    // Only this switch decides between the two headers. Until it is set, the first-page header is
    // ignored although it exists.
    doc->RootProperties->GetDocParameters()->TitlePage = true;
    for (bool simplified : {false, true}) {
        TQXHTMLSavingData again;
        again.SaveHeaderAndFooter = true;
        std::string s = SaveHtml(*doc, again, simplified).Text;
        EXPECT_LT(s.find("first page"), s.find(">body<")) << s;
        // The page shows one header, so the first-page header replaces the normal one and is not
        // added to it.
        EXPECT_LACKS(s, "every page");
    }
    doc->RootProperties->SetHeader(nullptr, qxhftNormal);
    doc->RootProperties->SetHeader(nullptr, qxhftFirstPage);
}

TEST(HtmlWriter, HostSwitchesForParagraphElementsAndIndents)
{
    struct Restore {
        // The switches are global and would affect every later test in the process. Restoring them
        // in a destructor also works when the test is left early.
        ~Restore()
        {
            FolianSaveDivInHTMLEx = false;
            FolianSavePInHTML = true;
            QXHTMLIndentString = " ";
            QXCSSIndentString = " ";
        }
    } restore;
    auto doc = MakeTestDocument();
    doc->Style->ListStyles()->Add()->Levels()->Add()->ListType = qxlstDecimal;
    DocBuilder(*doc)
        .Para()
        .Text(u"one")
        .Para()
        .Item(fw::Make<TQXMarkerItemInfo>(doc.get(), 0, 0, 1, false))
        .Text(u"item");
    // The four switches are changed together, so both writers must produce div instead of p, and
    // each kind of indentation can be recognised by its number of tabs.
    FolianSaveDivInHTMLEx = true;
    FolianSavePInHTML = false;
    QXHTMLIndentString = "\t";
    QXCSSIndentString = "\t\t";
    for (bool simplified : {false, true}) {
        SCOPED_TRACE(simplified ? "simplified" : "with CSS");
        std::string s = SaveHtml(*doc, simplified).Text;
        EXPECT_HAS(s, "<div>one</div>");
        EXPECT_HAS(s, "\r\n\t<li");
        EXPECT_LACKS(s, "<p>");
        // The simplified page has no body rule, so the CSS indentation is only visible with the
        // other writer.
        if (!simplified) {
            EXPECT_HAS(s, "body {\r\n\t\tmargin: ");
        }
    }
}

TEST(HtmlWriter, HeaderAndFooterAreWrittenWithInlineCssAndTheirListsShareClasses)
{
    auto doc = MakeTestDocument();
    DocBuilder(*doc).Para().Text(u"body");
    auto header = MakeTestDocument();
    header->Style->ListStyles()->Add()->Levels()->Add()->ListType = qxlstDecimal;
    // A colour of its own lets the header's text style be found in the page as an inline
    // declaration.
    header->Style->TextStyles()->Items(1)->Color = 0xFF123456;
    DocBuilder(*header).Para().Item(fw::Make<TQXMarkerItemInfo>(header.get(), 0, 0, 1, false)).Text(u"head", 1);
    doc->RootProperties->SetHeader(header.get(), qxhftNormal);
    TQXHTMLSavingData data;
    data.SaveHeaderAndFooter = true;
    std::string s = SaveHtml(*doc, data).Text;
    EXPECT_HAS(s, "<ol class=\"list0\">");
    EXPECT_HAS(s, "\r\n.list0 {text-indent: ");
    EXPECT_HAS(s, "><span style=\"font-size: 10pt; ");
    EXPECT_HAS(s, "color: #123456;");
    // The search starts at the body, because the sheet in the head does contain such class names
    // in its rules.
    EXPECT_LACKS(s.substr(s.find("<body")), "class=\"qxts");
    // A level that the body uses too keeps the body's class.
    doc->Style->ListStyles()->Add()->Levels()->Add()->ListType = qxlstDecimal;
    DocBuilder(*doc).Para().Item(fw::Make<TQXMarkerItemInfo>(doc.get(), 0, 0, 1, false)).Text(u"item");
    TQXHTMLSavingData again;
    again.SaveHeaderAndFooter = true;
    s = SaveHtml(*doc, again).Text;
    EXPECT_EQ(CountOf(s, "<ol class=\"list0\">"), 2) << s;
    EXPECT_EQ(CountOf(s, ".list0 {"), 1) << s;
    EXPECT_LACKS(s, ".list1");
    // A level of the header's own gets the next class, with its rule after the body's.
    header->Style->ListStyles()->Items(0)->Levels()->Items(0)->ListType = qxlstLowerRoman;
    TQXHTMLSavingData third;
    third.SaveHeaderAndFooter = true;
    s = SaveHtml(*doc, third).Text;
    EXPECT_HAS(s, "<ol class=\"list1\">");
    EXPECT_HAS(s, "li.noindent { margin-left: 0; padding-left: 0; }\r\n.list1 {");
    EXPECT_HAS(s, "list-style-type: lower-roman;}");
    doc->RootProperties->SetHeader(nullptr, qxhftNormal);
}

TEST(HtmlWriter, ProgressOfTheOutermostDocumentOnly)
{
    auto doc = MakeTestDocument();
    auto header = MakeTestDocument();
    DocBuilder body(*doc), head(*header);
    // With 1500 paragraphs each, body and header are both large enough to report every percent if
    // they were allowed to.
    for (int i = 0; i < 1500; ++i) {
        body.Para().Text(u"body");
        head.Para().Text(u"head");
    }
    doc->RootProperties->SetHeader(header.get(), qxhftNormal);
    std::vector<std::pair<TQXProgressStage, int>> reports;
    auto record = [&](fw::TObject*, TQXLongOperation operation, TQXProgressStage stage, int percent) {
        EXPECT_EQ(operation, qxloHTMLWrite);
        reports.emplace_back(stage, percent);
    };
    doc->Events.OnProgress = record;
    // The header gets the same recorder, so any report it made during the save would be counted
    // with the others.
    header->Events.OnProgress = record;
    for (bool simplified : {false, true}) {
        SCOPED_TRACE(simplified ? "simplified" : "with CSS");
        reports.clear();
        TQXHTMLSavingData data;
        data.SaveHeaderAndFooter = true;
        ASSERT_TRUE(SaveHtml(*doc, data, simplified).Ok);
        // One report at the start, one for each of the 100 percent steps and one at the end give
        // 102. Reports from the header would raise the number.
        ASSERT_EQ(reports.size(), 102u);
        EXPECT_EQ(reports.front(), std::make_pair(qxpstgStarting, 0));
        EXPECT_EQ(reports[reports.size() - 2], std::make_pair(qxpstgRunning, 100));
        EXPECT_EQ(reports.back(), std::make_pair(qxpstgEnding, 0));
    }
    doc->RootProperties->SetHeader(nullptr, qxhftNormal);
}

} // namespace
} // namespace folian
