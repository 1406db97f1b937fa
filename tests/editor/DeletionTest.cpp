// Deleting the selection: what stays at the start, paragraphs joined, lines emptied, and the refusals of
// protection, read-only paragraphs and the host.

#include "EditingFixture.h"
#include "framework/drawing/fwBitmap.h"
#include "graphics/fmxQXGraphicsFM.h"
#include "style/fmxQXStyle.ListStyles.h"
#include "support/DocBuilder.h"
#include "viewer/fmxQXDragDropCaret.h"

#include <gtest/gtest.h>

#include <string>

namespace folian::testing {
namespace {

class DeletionTest : public EditingTest {
protected:
    /// The selection of `before` may not go: the answer is false, and items and lists stay as they were.
    void ExpectRefused(const char16_t* before)
    {
        SCOPED_TRACE(std::string(before, before + std::char_traits<char16_t>::length(before)));
        LoadEditText(*Editor, before);
        const auto items = Describe(Data());
        EXPECT_FALSE(Data().DeleteSelection_(false));
        EXPECT_EQ(Describe(Data()), items);
        EXPECT_EQ(Data().UndoList->Count(), 0);
        EXPECT_FALSE(Editor->Modified());
    }
};

void DeleteIt(TQXEditQXData& d)
{
    EXPECT_TRUE(d.DeleteSelection_(false));
}

TEST_F(DeletionTest, TheSelectionGoesAndTheRestJoins)
{
    const EditCase cases[] = {
        {u"a[bc]d", u"a|d"},
        {u"a]bc[d", u"a|d"},
        {u"ab[c\nde]f", u"ab|f"},
        {u"ab\n[cd\nef]\ngh", u"ab\n|\ngh"},
        {u"[ab]\ncd", u"|\ncd"},
        {u"ab[#]cd", u"ab|cd"},
        {u"[#]ab", u"|ab"},
        {u"ab[\ncd]", u"ab|"},
        {u"a[b\rc]d", u"a|d"},
        {u"ab\r[cd]", u"ab\r|"},
        // Undo puts the picture back on the line of the text before it.
        {u"ab[#\n]\ncd", u"ab|\ncd"},
        // An item that continues its line goes whole, and the caret stays at the end of the item before.
        {u"<3>ab<0>[cd]", u"<3>ab|"},
        {u"x\n[=]\ny", u"x\n|\ny"},
        // The joined paragraph keeps the style of the caret's item.
        {u"{2}ab[c\n{3}de]f", u"{2}ab|f"},
        {u"{2}[ab\n{3}cd]ef", u"{3}|ef"},
    };
    for (const auto& c : cases)
        ExpectEdit(*Editor, c, [](TQXEditQXData& d) { DeleteIt(d); });
}

// Deleting the last item that shows leaves hidden text only, which gets a line to type in; undo takes it away.
// The caret's paragraph style after a selection reaching into another paragraph is deleted is that of the joined
// paragraph: items inserted next (a tab among text, a picture) take it, and the paragraph keeps one style.
TEST_F(DeletionTest, WhatIsInsertedOverTheSelectionTakesTheStyleOfTheJoinedParagraph)
{
    const std::u16string texts[] = {u"{3}a[b\n{2}cd]", u"{3}a[b\n{2}c]d", u"{2}x\n{3}a[b\ncd\n{2}e]f"};
    for (const std::u16string& text : texts) {
        SCOPED_TRACE(::testing::PrintToString(text));
        Editor->SetFocus();
        LoadEditText(*Editor, text);
        Editor->InsertText(u"x\ty", false);
        Editor->InsertPicture(u"p", fw::Make<TQXRasterGraphicFM>(fw::TBitmap(2, 2)), qxvaBaseline, 0, 0);
        auto& d = Data();
        const int caretItemNo = d.GetCurItemNo();
        for (int i = d.GetFirstParaItem(caretItemNo); i <= d.GetLastParaItem(caretItemNo); ++i)
            EXPECT_EQ(d.GetItem(i)->ParaNo, 3) << "item " << i << " of " << ::testing::PrintToString(Describe(d));
    }
}

// A picture put over a selection of every item that shows, with hidden text left after it in a paragraph of
// another style: what the deletion leaves of the first paragraph and the hidden text's share one style.
TEST_F(DeletionTest, APictureOverAllThatShowsLeavesEachParagraphOneStyle)
{
    Style->TextStyles()->Add()->Options = {qxteoHidden};
    const std::u16string texts[] = {u"{3}[ab\n{2}cd]<6>h", u"{3}[ab\n{2}#]<6>h"};
    for (const std::u16string& text : texts) {
        SCOPED_TRACE(::testing::PrintToString(text));
        Editor->SetFocus();
        LoadEditText(*Editor, text);
        EXPECT_TRUE(Editor->InsertPicture(u"p", fw::Make<TQXRasterGraphicFM>(fw::TBitmap(2, 2)), qxvaBaseline, 0, 0));
        auto& d = Data();
        for (int i = 1; i < d.GetItemCount(); ++i) {
            if (d.IsParaStart(i))
                continue;
            EXPECT_EQ(d.GetItem(i)->ParaNo, d.GetItem(i - 1)->ParaNo)
                << "item " << i << " of " << ::testing::PrintToString(Describe(d));
        }
    }
}

TEST_F(DeletionTest, TheLineGivenToHiddenTextIsPartOfTheDeletion)
{
    Style->TextStyles()->Add()->Options = {qxteoHidden};
    const EditCase cases[] = {
        {u"<6>ab\n[#]", u"<6>ab\n|"},
        {u"<6>ab\n[#]<6>cd", u"<6>ab\n<6>cd\n|"},
        // Undo puts the first paragraph back while the rest of the last still continues a line, and the
        // hidden paragraph after it: that rest ends with the style it had.
        {u"{2}[mn\n<6>op]·qr", u"|qr"},
        {u"ab\n{2}[mn\n<6>op]·qr\nst", u"ab\n|qr\nst"},
        // The joined paragraph takes the caret item's style although the caret shows in the paragraph before.
        {u"x\n<6>gh\r[#\n{3}s#]<6>y", u"x|\n{3}<6>gh\r<6>y"},
    };
    for (const auto& c : cases)
        ExpectEdit(*Editor, c, [](TQXEditQXData& d) { DeleteIt(d); });
}

TEST_F(DeletionTest, ProtectionRefusesAndLeavesNoStep)
{
    const char16_t* refused[] = {
        // Delete-protected text covered completely; modify-protected text covered partly.
        u"a<3>[bc]<0>d",
        u"<1>a[bc]d",
        // A selection that ends inside a read-only paragraph, or starts inside one.
        u"a[b\n{1}c]d",
        u"{1}a[b\n{0}c]d",
        // Joining would take a persistent checkpoint off its paragraph start.
        u"a[b\n!c]d",
    };
    for (const char16_t* before : refused)
        ExpectRefused(before);

    Editor->OnDeleting = [](fw::TObject*, bool& canDelete) { canDelete = false; };
    ExpectRefused(u"a[bc]d");
}

TEST_F(DeletionTest, ModifyProtectedTextGoesWholeWhenAskedTo)
{
    Editor->SetEditorOptions(Editor->EditorOptions() + qxoFastDeleteProtectedText);
    ExpectEdit(*Editor, {u"ab<1>c[de]<0>fg", u"ab|fg"}, [](TQXEditQXData& d) { DeleteIt(d); });
}

TEST_F(DeletionTest, AWideItemSelectedAloneIsEmptied)
{
    ExpectEdit(*Editor, {u"x\n<4>[ab]\ny", u"x\n<4>|\ny"}, [](TQXEditQXData& d) { DeleteIt(d); });
}

TEST_F(DeletionTest, AnEmptiedLineKeepsItsParagraphFlagsAndPersistentCheckpoint)
{
    ExpectEdit(*Editor, {u"ab\n![cd]", u"ab\n!|"}, [](TQXEditQXData& d) { DeleteIt(d); });
    ExpectEdit(*Editor, {u"ab\n{2}[cd]", u"ab\n{2}|"}, [](TQXEditQXData& d) { DeleteIt(d); });

    for (const char16_t* before : {u"ab\n[cd]", u"ab\n[#]cd"}) {
        LoadEditText(*Editor, before);
        Data().GetItem(1)->SetPageBreakBefore(true);
        Data().GetItem(1)->SetClearLeft(true);
        ASSERT_TRUE(Data().DeleteSelection_(false));
        EXPECT_TRUE(Data().GetItem(1)->GetPageBreakBefore());
        EXPECT_TRUE(Data().GetItem(1)->GetClearLeft());
        Editor->Undo();
        EXPECT_TRUE(Data().GetItem(1)->GetPageBreakBefore());
    }
}

TEST_F(DeletionTest, TheRemainingTextKeepsTheDeletedEndItemsTag)
{
    LoadEditText(*Editor, u"[ab]\ncd");
    Data().GetItem(0)->Tag = u"t";
    Data().SetCurTextStyleNo(0);
    ASSERT_TRUE(Data().DeleteSelection_(false));
    EXPECT_EQ(Data().GetItem(0)->Tag, u"t");
    EXPECT_TRUE(Data().GetItem(0)->ItemText.empty());
}

TEST_F(DeletionTest, ADeletionIsOneStepAndReportsAChange)
{
    LoadEditText(*Editor, u"ab[c\nde]f");
    int changes = 0;
    Editor->OnChange = [&](fw::TObject*) { ++changes; };
    ASSERT_TRUE(Data().DeleteSelection_(false));
    EXPECT_EQ(Data().UndoList->Count(), 1);
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(Editor->Modified());
}

TEST_F(DeletionTest, ADropCaretAfterTheSelectionFollowsTheItems)
{
    struct Case {
        const char16_t* before;
        int itemNo, offs; ///< The drop position before the deletion.
        int newItemNo, newOffs;
    };
    const Case cases[] = {
        {u"a[b\nc]d\nef", 2, 2, 1, 2},
        {u"a[bc]de", 0, 5, 0, 3},
        {u"a[b\nc]de", 1, 3, 0, 3},
    };
    for (const auto& c : cases) {
        LoadEditText(*Editor, c.before);
        Data().CreateDragDropCaretInfo();
        TQXDragDropCaretInfo* drop = Data().GetDragDropCaretInfo();
        ASSERT_NE(drop, nullptr);
        drop->QXData = &Data();
        drop->ItemNo = c.itemNo;
        drop->ItemOffs = c.offs;
        EXPECT_TRUE(Data().DeleteSelection_(false));
        EXPECT_EQ(drop->ItemNo, c.newItemNo);
        EXPECT_EQ(drop->ItemOffs, c.newOffs);
        Data().ReleaseDragDropCaretInfo();
    }

    // Dropping into the selection itself deletes nothing.
    LoadEditText(*Editor, u"a[bc]d");
    Data().CreateDragDropCaretInfo();
    Data().GetDragDropCaretInfo()->QXData = &Data();
    Data().GetDragDropCaretInfo()->ItemNo = 0;
    Data().GetDragDropCaretInfo()->ItemOffs = 3;
    EXPECT_FALSE(Data().DeleteSelection_(false));
    EXPECT_EQ(Data().GetItemTextW(0), u"abcd");
    Data().ReleaseDragDropCaretInfo();
}

TEST_F(DeletionTest, TheLineOfAListMarkerKeepsAnEmptyItem)
{
    Style->ListStyles()->Add()->Levels()->Add()->ListType = qxlstBullet;
    LoadEditText(*Editor, u"abcd");
    Data().ApplyListStyle(0, 0, 1, false, false, qxplopChange);
    ASSERT_EQ(Data().GetItem(0)->StyleNo, qxikListMarker);
    Data().SetSelectionBounds(1, 1, 1, 5);
    ASSERT_TRUE(Data().DeleteSelection_(false));
    ASSERT_EQ(Data().GetItemCount(), 2);
    EXPECT_EQ(Data().GetItem(0)->StyleNo, qxikListMarker);
    EXPECT_TRUE(Data().GetItem(1)->ItemText.empty());
    EXPECT_TRUE(Data().GetItem(1)->GetSameAsPrev());
    EXPECT_EQ(Data().GetCurItemNo(), 1);

    // Up to the start of a break, which cannot go onto the marker's line.
    LoadEditText(*Editor, u"ab\n=");
    Data().SetSelectionBounds(0, 1, 0, 1);
    Data().ApplyListStyle(0, 0, 1, false, false, qxplopChange);
    Data().SetSelectionBounds(1, 1, 2, 0);
    ASSERT_TRUE(Data().DeleteSelection_(false));
    ASSERT_EQ(Data().GetItemCount(), 3);
    EXPECT_TRUE(Data().GetItem(1)->ItemText.empty());
    EXPECT_TRUE(Data().GetItem(1)->GetSameAsPrev());
    EXPECT_EQ(Data().GetItem(2)->StyleNo, qxikBreak);
    Editor->Undo();
    EXPECT_EQ(Data().GetItemTextW(1), u"ab");
}

} // namespace
} // namespace folian::testing
