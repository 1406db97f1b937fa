// Inserting items at any index without undo, and wrapping an insertion into a text item.

#include "document/fmxQXInsertItems.h"
#include "support/DocBuilder.h"

#include "document/fmxCQXData.h"
#include "framework/drawing/fwBitmap.h"
#include "graphics/fmxQXGraphicsFM.h"
#include "items/fmxQXItem.Pictures.h"
#include "items/fmxQXItem.Tab.h"
#include "items/fmxQXItem.Text.h"
#include "style/fmxQXStyle.TextStyles.h"

#include <gtest/gtest.h>

#include <tuple>

namespace folian {
namespace {

using testing::CheckpointChain;
using testing::Describe;
using testing::DocBuilder;
using testing::MakeTestDocument;

// The description of a document ends with its checkpoint count, so the expected list needs that
// line too. Lines({"x"}) gives "x" and "checkpoints 0"; a test with a bookmark passes its own
// tail.
std::vector<std::string> Lines(std::initializer_list<std::string> items, const std::string& tail = "checkpoints 0")
{
    std::vector<std::string> lines(items);
    lines.push_back(tail);
    return lines;
}

/// Inserts a tab at caret offset `pos` of text item `itemNo` the way callers do.
void InsertTab(TCustomQXData* data, int itemNo, int pos, bool moveCheckpoint)
{
    // The state links the three steps. The Before call splits or clears the text item and records
    // where the insertion goes, the item is then inserted at state.ItemNo, not at the original
    // index, and the After call finishes with the same state.
    TQXInsertInTextItemState state;
    QXBeforeInsertInTextItem(data, itemNo, pos, state, moveCheckpoint);
    auto tab = fw::Make<TQXTabItemInfo>(data);
    // The new item takes its paragraph from the state: -1 continues the line, while a paragraph
    // number starts a paragraph there.
    tab->ParaNo = state.ParaNo;
    TQXUnicodeString name;
    QXInsertItem(data, state.ItemNo, name, std::move(tab));
    QXAfterInsertInTextItem(data, state);
}

TEST(InsertItems, StringsAndIndexChecks)
{
    auto doc = MakeTestDocument();
    QXInsertStringW(doc.get(), 0, u"b", 0, -1, {}); // first item: paragraph 0, starts the line
    QXInsertStringW(doc.get(), 1, u"c", -1, -1, u"t"); // continues; a negative style is stored as it is
    QXInsertString(doc.get(), 0, u"a", 1, 2, {});
    // In a described line, P marks the start of a paragraph, L a new line within it and - an item
    // continuing the line. The paragraph number follows, then the class, the style number and the
    // text. "a" was inserted last but at index 0, so it pushed the others down.
    EXPECT_EQ(Describe(*doc),
        Lines({"P2 TQXTextItemInfo 1 \"a\"", "P0 TQXTextItemInfo 0 \"b\"", "-0 TQXTextItemInfo -1 \"c\" tag=t"}));
    try {
        // With three items, index 3 would still be valid as an append. 4 is the first index past
        // that.
        QXInsertStringW(doc.get(), 4, u"x", 0, 0, {});
        ADD_FAILURE() << "no error";
    } catch (const EFolianError& e) {
        EXPECT_EQ(TQXUnicodeString(e.Message()), u"Invalid item index for insertion");
    }
    EXPECT_THROW(QXInsertStringA(doc.get(), -1, "x", 0, 0, {}), EFolianError);
    // Neither refused insertion may leave an item behind.
    EXPECT_EQ(doc->GetItemCount(), 3);

    // An ANSI string is converted by the charset of the style it is inserted with. Byte 0xE0 in
    // style 3, with charset 204, becomes U+0430, while "A" in style 4, with charset 2, must not
    // stay "A".
    doc->Style->TextStyles()->Items(3)->Charset = 204;
    doc->Style->TextStyles()->Items(4)->Charset = 2;
    QXInsertStringA(doc.get(), 3, "\xE0", 3, 0, {});
    QXInsertStringA(doc.get(), 4, "A", 4, 0, {});
    EXPECT_EQ(doc->GetItemTextW(3), u"\x0430");
    EXPECT_EQ(doc->GetItemTextW(4), QXConvertAnsiStringToItemText("A", 0, true));
    EXPECT_NE(doc->GetItemTextW(4), u"A");
}

TEST(InsertItems, SplittingText)
{
    auto doc = MakeTestDocument();
    DocBuilder(*doc).Para().Text(u"abcde", 2).Tag(u"t").Item(fw::Make<TQXTabItemInfo>(doc.get()));
    // Offsets are caret positions counted from 1. In "abcde", 1 lies before the first character
    // and 6 after the last, so there is nothing to cut: the call succeeds and the item count stays
    // 2. The tab is no text item and gives false.
    EXPECT_TRUE(QXSplitTextItem(doc.get(), 0, 1));
    EXPECT_TRUE(QXSplitTextItem(doc.get(), 0, 6));
    EXPECT_FALSE(QXSplitTextItem(doc.get(), 1, 1));
    EXPECT_EQ(doc->GetItemCount(), 2);
    // Offset 3 lies before "c", giving "ab" and "cde". Both parts keep style 2 and the tag, and
    // the second continues the line.
    EXPECT_TRUE(QXSplitTextItem(doc.get(), 0, 3));
    EXPECT_EQ(Describe(*doc),
        Lines(
            {"P0 TQXTextItemInfo 2 \"ab\" tag=t", "-0 TQXTextItemInfo 2 \"cde\" tag=t", "-0 TQXTabItemInfo -12 \"\""}));
}

TEST(InsertItems, InsertingIntoTextItems)
{
    // Inside the text: the item is split and the insertion continues the line.
    auto doc = MakeTestDocument();
    DocBuilder(*doc).Para(1).Text(u"abcde");
    InsertTab(doc.get(), 0, 3, true);
    EXPECT_EQ(Describe(*doc),
        Lines({"P1 TQXTextItemInfo 0 \"ab\"", "-1 TQXTabItemInfo -12 \"\"", "-1 TQXTextItemInfo 0 \"cde\""}));

    // Before the first character of a paragraph start: the insertion takes over the start and bookmark.
    auto start = MakeTestDocument();
    DocBuilder(*start).Para().Text(u"x").Para(3).Text(u"abc").Checkpoint(u"cp");
    // The page break belongs to the start of the paragraph, so it has to move to the tab together
    // with that start.
    start->GetItem(1)->SetPageBreakBefore(true);
    InsertTab(start.get(), 1, 1, true);
    EXPECT_EQ(Describe(*start),
        Lines({"P0 TQXTextItemInfo 0 \"x\"", "P3 TQXTabItemInfo -12 \"\" cp=cp", "-3 TQXTextItemInfo 0 \"abc\""},
            "checkpoints 1"));
    EXPECT_TRUE(start->GetItem(1)->GetPageBreakBefore());
    EXPECT_FALSE(start->GetItem(2)->GetPageBreakBefore());
    // A checkpoint is shown as its name and the index of its item. The chain has to agree with the
    // item that now holds the bookmark.
    EXPECT_EQ(CheckpointChain(*start), (std::vector<std::string>{"cp@1"}));

    // Without moving the checkpoint it stays on the text.
    auto kept = MakeTestDocument();
    DocBuilder(*kept).Para().Text(u"abc").Checkpoint(u"cp");
    InsertTab(kept.get(), 0, 1, false);
    EXPECT_EQ(
        Describe(*kept), Lines({"P0 TQXTabItemInfo -12 \"\"", "-0 TQXTextItemInfo 0 \"abc\" cp=cp"}, "checkpoints 1"));

    // An empty text item is replaced, its line start, line break and bookmark going to the insertion.
    auto empty = MakeTestDocument();
    DocBuilder(*empty).Para(2).Text(u"x").Line().Text(u"").Checkpoint(u"cp").Text(u"y");
    // The empty text is removed and the tab takes its index, so there are still three items and
    // "y" goes on in the same line.
    InsertTab(empty.get(), 1, 1, true);
    EXPECT_EQ(Describe(*empty),
        Lines({"P2 TQXTextItemInfo 0 \"x\"", "L2 TQXTabItemInfo -12 \"\" cp=cp", "-2 TQXTextItemInfo 0 \"y\""},
            "checkpoints 1"));
    EXPECT_EQ(CheckpointChain(*empty), (std::vector<std::string>{"cp@1"}));
}

TEST(InsertItems, StateOfAnInsertion)
{
    auto doc = MakeTestDocument();
    DocBuilder(*doc).Para(4).Text(u"link", 4).Tag(u"t");
    doc->GetItem(0)->Hint = u"h";
    TQXInsertInTextItemState state;
    // Offset 5 is the end of the four characters, so the insertion goes to index 1 after the item.
    // ParaNo is -1 because it continues the line, and RealParaNo still gives the actual paragraph,
    // 4.
    QXBeforeInsertInTextItem(doc.get(), 0, 5, state, true);
    EXPECT_TRUE(state.Hyperlink); // style 4 is a hyperlink style
    EXPECT_EQ(state.Tag, u"t");
    EXPECT_EQ(state.Hint, u"h");
    EXPECT_EQ(state.ParaNo, -1);
    EXPECT_EQ(state.RealParaNo, 4);
    EXPECT_EQ(state.ItemNo, 1);
    EXPECT_FALSE(state.EmptyString);
}

TEST(InsertItems, Pictures)
{
    auto doc = MakeTestDocument();
    DocBuilder(*doc).Para(1).Text(u"a").Para(2).Text(u"b");
    auto picture = [](int width, int height) {
        return fw::Make<TQXRasterGraphicFM>(std::make_unique<fw::TBitmap>(width, height));
    };
    // Paragraph -1 continues the paragraph of "a", although the item is inserted just before the
    // start of paragraph 2.
    QXInsertGraphic(doc.get(), 1, picture(8, 6), false, -1, qxvaMiddle, u"t", 30, 20);
    QXInsertGraphic(doc.get(), 0, picture(4, 4), true, 3, qxvaBaseline, {}, 0, 0);
    EXPECT_EQ(Describe(*doc),
        Lines({
            "P3 TQXHotGraphicItemInfo -10 \"\"",
            "P1 TQXTextItemInfo 0 \"a\"",
            "-1 TQXGraphicItemInfo -3 \"\" tag=t",
            "P2 TQXTextItemInfo 0 \"b\"",
        }));
    // The picture went in at index 1, and the later insertion at index 0 moved it to 2.
    auto* item = static_cast<TQXGraphicItemInfo*>(doc->GetItem(2));
    // The size given on insertion is kept on the item as 30 by 20; the picture itself is not
    // rescaled and is still 8 pixels wide.
    EXPECT_EQ(std::tuple(item->ImageWidth, item->ImageHeight, item->VAlign, item->GetImage()->Width()),
        std::tuple(30, 20, qxvaMiddle, 8));
    try {
        QXInsertGraphic(doc.get(), 5, picture(4, 4), false, 0, qxvaBaseline, {}, 0, 0);
        ADD_FAILURE() << "no error";
    } catch (const EFolianError& e) {
        auto m = e.Message();
        EXPECT_EQ(std::string(m.begin(), m.end()), "Invalid item index for insertion");
    }
    EXPECT_EQ(doc->GetItemCount(), 4);
}

} // namespace
} // namespace folian
