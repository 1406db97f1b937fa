// Appending items and text: paragraph adjustment, pending checkpoints, and splitting text into paragraphs,
// lines, tabs and page breaks.

#include "document/fmxCQXData.h"
#include "support/DocBuilder.h"

#include "items/fmxQXItem.Break.h"
#include "items/fmxQXItem.Tab.h"
#include "items/fmxQXItem.Text.h"
#include "style/fmxQXStyle.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace folian {
namespace {

using testing::CheckpointChain;
using testing::Describe;
using testing::MakeTestDocument;

std::vector<std::string> Lines(std::initializer_list<std::string> items, const std::string& tail = "checkpoints 0")
{
    std::vector<std::string> lines(items);
    lines.push_back(tail);
    return lines;
}

/// A stand-in for a list marker: a non-text item of the marker's kind.
class MarkerLike : public TCustomQXItemInfo {
    FW_CLASS(MarkerLike, TCustomQXItemInfo)

public:
    explicit MarkerLike(TCustomQXData* qxData) : TCustomQXItemInfo(qxData) { StyleNo = qxikListMarker; }
};

/// An item whose host notification fails.
class FailingItem : public TCustomQXItemInfo {
    FW_CLASS(FailingItem, TCustomQXItemInfo)

public:
    explicit FailingItem(TCustomQXData* qxData) : TCustomQXItemInfo(qxData) { StyleNo = -100; }
    void Inserting(TCustomQXData*, TQXUnicodeString&, bool) override { throw std::runtime_error("refused"); }
};

TEST(Adding, ItemsStartParagraphsLinesOrContinue)
{
    auto doc = MakeTestDocument();
    doc->AddNLW(u"first", 0, -1, {}, true); // an empty document: starts paragraph 0
    doc->AddNLW(u"same line", 1, -1, {}, true);
    doc->AddBreak(0, qxbsLine, 0, {});
    doc->AddNLW(u"after break", 0, -1, {}, true); // a break is full-width: a new paragraph
    doc->SetAddParagraphMode(false);
    doc->AddNLW(u"x", 0, 2, {}, false); // with the add mode off: a line of the same paragraph
    doc->SetAddParagraphMode(true);
    doc->AddNLW(u"a\tb", -1, 3, {}, true); // the paragraph default keeps its tab
    doc->AddNLW(u"a\tb", 0, -1, {}, true);
    EXPECT_EQ(Describe(*doc),
        Lines({
            "P0 TQXTextItemInfo 0 \"first\"",
            "-0 TQXTextItemInfo 1 \"same line\"",
            "P0 TQXBreakItemInfo -1 \"\"",
            "P0 TQXTextItemInfo 0 \"after break\"",
            "L2 TQXTextItemInfo 0 \"x\"",
            "P3 TQXTextItemInfo 2147483647 \"a\tb\"",
            "-3 TQXTextItemInfo 0 \"ab\"",
        }));
}

TEST(Adding, AfterAListMarkerAnEmptyItemKeepsItsLine)
{
    auto doc = MakeTestDocument();
    doc->AddItem({}, fw::Make<MarkerLike>(doc.get()));
    doc->AddNLW(u"text", 1, 3, {}, true);
    EXPECT_EQ(Describe(*doc),
        Lines({
            "P0 MarkerLike -11 \"\"",
            "-0 TQXTextItemInfo 0 \"\"",
            "P3 TQXTextItemInfo 1 \"text\"",
        }));
}

TEST(Adding, PendingCheckpointGoesToTheNextItem)
{
    auto doc = MakeTestDocument();
    doc->AddNLW(u"a", 0, 0, {}, true);
    doc->AddNamedCheckpoint(u"one");
    doc->AddNLW(u"b", 0, 0, {}, true);
    doc->AddNamedCheckpoint(u"two");
    doc->AddNamedCheckpoint(u"ignored"); // one is pending already
    doc->AddNLW(u"c", 0, -1, {}, true);
    // A copied item's own record becomes the pending request.
    auto copy = fw::Make<TQXTextItemInfo>(doc.get());
    copy->Checkpoint = fw::Make<TQXCPInfo>().release();
    copy->Checkpoint->Name = u"copied";
    doc->AddItem(u"d", std::move(copy));
    EXPECT_EQ(Describe(*doc),
        Lines(
            {
                "P0 TQXTextItemInfo 0 \"a\"",
                "P0 TQXTextItemInfo 0 \"b\" cp=one",
                "-0 TQXTextItemInfo 0 \"c\" cp=two",
                "P0 TQXTextItemInfo 0 \"d\" cp=copied",
            },
            "checkpoints 3"));
    EXPECT_EQ(CheckpointChain(*doc), (std::vector<std::string>{"one@1", "two@2", "copied@3"}));
    EXPECT_EQ(doc->GetItemCheckpoint(3)->ItemNo, 3);
}

TEST(Adding, SectionsBetweenNamedCheckpointsOfAddedItems)
{
    auto doc = MakeTestDocument();
    for (const char16_t* text : {u"0", u"1", u"2", u"3", u"4", u"5", u"6"}) {
        if (text[0] == u'2')
            doc->AddNamedCheckpoint(u"start");
        else if (text[0] == u'3')
            doc->AddCheckpointTag(u"unnamed"); // does not end the section
        else if (text[0] == u'5')
            doc->AddNamedCheckpoint(u"end");
        doc->AddNL(text, 0, 0);
    }
    doc->DeleteSection(u"start");
    EXPECT_EQ(Describe(*doc),
        Lines({"P0 TQXTextItemInfo 0 \"0\"", "P0 TQXTextItemInfo 0 \"1\"", "P0 TQXTextItemInfo 0 \"5\" cp=end",
                  "P0 TQXTextItemInfo 0 \"6\""},
            "checkpoints 1"));
}

TEST(Adding, AnItemThatFailsToEnterLeavesItsCheckpointPending)
{
    auto doc = MakeTestDocument();
    doc->AddNLW(u"a", 0, 0, {}, true);
    doc->AddNamedCheckpoint(u"kept");
    EXPECT_THROW(doc->AddItem({}, fw::Make<FailingItem>(doc.get())), std::runtime_error);
    doc->AddNLW(u"b", 0, 0, {}, true);
    EXPECT_EQ(
        Describe(*doc), Lines({"P0 TQXTextItemInfo 0 \"a\"", "P0 TQXTextItemInfo 0 \"b\" cp=kept"}, "checkpoints 1"));
    EXPECT_EQ(CheckpointChain(*doc), (std::vector<std::string>{"kept@1"}));
}

struct TextCase {
    const char16_t* text;
    int firstParaNo;
    bool singleParagraph;
    std::vector<std::string> expected;
};

TEST(Adding, TextSplitsIntoParagraphsAndLines)
{
    const TextCase cases[] = {
        {u"a\r\n\r\nb", 1, false,
            {"P1 TQXTextItemInfo 0 \"a\"", "P2 TQXTextItemInfo 0 \"\"", "P2 TQXTextItemInfo 0 \"b\""}},
        {u"a\n\rb\rc", 1, false,
            {"P1 TQXTextItemInfo 0 \"a\"", "P2 TQXTextItemInfo 0 \"b\"", "P2 TQXTextItemInfo 0 \"c\""}},
        {u"a\r\nb", 1, true, {"P1 TQXTextItemInfo 0 \"a\"", "L2 TQXTextItemInfo 0 \"b\""}},
        {u"a\vb\x2028"
         u"c",
            1, false, {"P1 TQXTextItemInfo 0 \"a\"", "L2 TQXTextItemInfo 0 \"b\"", "L2 TQXTextItemInfo 0 \"c\""}},
        {u"a\x2029"
         u"b",
            1, true, {"P1 TQXTextItemInfo 0 \"a\"", "P2 TQXTextItemInfo 0 \"b\""}},
        {u"a\r\n", 1, false, {"P1 TQXTextItemInfo 0 \"a\"", "P2 TQXTextItemInfo 0 \"\""}}, {u"", -1, false, {}},
        {u"", 0, false, {"P0 TQXTextItemInfo 0 \"\""}},
        {u"\xFEFF"
         u"ab",
            1, false, {"P1 TQXTextItemInfo 0 \"ab\""}},
        {u"\xFFFE\x6100\x6200", 1, false, {"P1 TQXTextItemInfo 0 \"ab\""}},
        {u"x", -1, false, {}}, // continues the line of an item added before (see below)
    };
    for (const auto& c : cases) {
        auto doc = MakeTestDocument();
        TQXUnicodeString text = c.text;
        if (text == u"x") {
            doc->AddNLW(u"w", 0, 0, {}, true);
            doc->AddTextNLW(text, 0, -1, 2, false);
            EXPECT_EQ(Describe(*doc), Lines({"P0 TQXTextItemInfo 0 \"w\"", "-0 TQXTextItemInfo 0 \"x\""}));
            continue;
        }
        doc->AddTextNLW(text, 0, c.firstParaNo, 2, c.singleParagraph);
        std::vector<std::string> expected = c.expected;
        expected.push_back("checkpoints 0");
        EXPECT_EQ(Describe(*doc), expected) << std::string(text.begin(), text.end());
        EXPECT_TRUE(doc->GetAddParagraphMode());
    }
}

TEST(Adding, TextKeepsNulAsQuestionMark)
{
    auto doc = MakeTestDocument();
    doc->AddTextNLW(TQXUnicodeString(u"a\0b", 3), 0, 0, 0);
    EXPECT_EQ(doc->GetItemTextW(0), u"a?b");
}

TEST(Adding, TabsBecomeTabItemsWhenTheSheetHasNoSpacesForThem)
{
    auto doc = MakeTestDocument();
    doc->AddTextNLW(u"a\tb", 3, 0, 0);
    EXPECT_EQ(Describe(*doc),
        Lines({
            "P0 TQXTextItemInfo 3 \"a\"",
            "-0 TQXTabItemInfo -12 \"\"",
            "-0 TQXTextItemInfo 3 \"b\"",
        }));
    EXPECT_EQ(doc->GetItem(1)->GetAssociatedTextStyleNo(), 3);

    auto spaced = MakeTestDocument();
    spaced->Style->SetSpacesInTab(2);
    spaced->AddTextNLW(u"a\tb", 0, 0, 0);
    EXPECT_EQ(Describe(*spaced), Lines({"P0 TQXTextItemInfo 0 \"a  b\""}));
}

TEST(Adding, FormFeedGivesThePageBreakToTheNextLine)
{
    auto doc = MakeTestDocument();
    doc->AddTextNLW(u"a\fb", 0, 0, 0);
    EXPECT_EQ(Describe(*doc), Lines({"P0 TQXTextItemInfo 0 \"a\"", "P0 TQXTextItemInfo 0 \"b\""}));
    EXPECT_FALSE(doc->GetPageBreaksBeforeItems(0));
    EXPECT_TRUE(doc->GetPageBreaksBeforeItems(1));

    // A tab right after the form feed starts the new page's line and takes the break; the text continues.
    auto tabbed = MakeTestDocument();
    tabbed->AddTextNLW(u"a\f\tb", 0, 0, 0);
    EXPECT_EQ(Describe(*tabbed),
        Lines({
            "P0 TQXTextItemInfo 0 \"a\"",
            "P0 TQXTabItemInfo -12 \"\"",
            "-0 TQXTextItemInfo 0 \"b\"",
        }));
    EXPECT_TRUE(tabbed->GetPageBreaksBeforeItems(1));
}

TEST(Adding, TabsAndBreaksOfTheirOwn)
{
    auto doc = MakeTestDocument();
    doc->AddTab(2, 1);
    doc->AddTab(QXDefaultTextStyleNo, -1);
    doc->AddBreakEx(3, qxbsDashed, 0xFF00FF00);
    EXPECT_EQ(Describe(*doc),
        Lines({
            "P1 TQXTabItemInfo -12 \"\"",
            "-1 TQXTabItemInfo -12 \"\"",
            "P0 TQXBreakItemInfo -1 \"\"",
        }));
    int width = 0;
    TQXBreakStyle style = qxbsLine;
    fw::TAlphaColor color = 0;
    TQXTag tag;
    doc->GetBreakInfo(2, width, style, color, tag);
    EXPECT_EQ(width, 3);
    EXPECT_EQ(style, qxbsDashed);
    EXPECT_EQ(color, 0xFF00FF00u);
    // Width 0 is one screen pixel in the sheet's units.
    doc->AddBreakTag(u"t");
    doc->GetBreakInfo(3, width, style, color, tag);
    EXPECT_EQ(width, doc->Style->StandardPixelsToUnits(1));
    EXPECT_EQ(tag, u"t");
}

TEST(Adding, EightBitTextUsesTheStyleCodePage)
{
    auto doc = MakeTestDocument();
    doc->Style->TextStyles()->Items(1)->Charset = 204; // Cyrillic: code page 1251
    doc->AddNLA("\xE0", 1, 0);
    doc->AddNLA("\xE0", 0, 0);
    doc->AddTextBlockNLA("\xE0\r\n\xE0", 0, 0, {}, 1251);
    EXPECT_EQ(doc->GetItemTextW(0), u"\x0430");
    EXPECT_EQ(doc->GetItemTextW(1), u"\x00E0");
    EXPECT_EQ(Describe(*doc)[2], "P0 TQXTextItemInfo 0 \"?\"");
    EXPECT_EQ(doc->GetItemTextW(3), u"\x0430");
    EXPECT_TRUE(doc->GetItem(3)->GetBR());
}

} // namespace
} // namespace folian
