// The Enter key: paragraphs and lines split at every kind of caret position, the styles of the new
// paragraph, list markers carried on, and the refusals of protection.

#include "EditingFixture.h"
#include "items/fmxQXMarker.h"
#include "style/fmxQXStyle.ListStyles.h"

#include <gtest/gtest.h>

#include <vector>

namespace folian::testing {
namespace {

class EnterTest : public EditingTest {
protected:
    EnterTest()
    {
        Style->TextStyles()->Items(3)->Protection = {qxprParaStartProtect};
        Style->ParaStyles()->Items(3)->Options = {qxpaoDoNotWantReturns};
    }

    static std::function<void(TQXEditQXData&)> Enter(bool shift, bool expected)
    {
        return [shift, expected](TQXEditQXData& d) { EXPECT_EQ(d.OnEnterPress_(shift, false), expected); };
    }
};

TEST_F(EnterTest, EnterStartsAParagraphAndShiftEnterALine)
{
    const EditCase enter[] = {
        {u"ab|cd", u"ab\n|cd"},
        {u"ab|", u"ab\n|"},
        {u"|ab", u"\n|ab"},
        {u"ab\n|", u"ab\n\n|"},
        {u"ab|#cd", u"ab\n|#cd"},
        {u"ab#|cd", u"ab#\n|cd"},
        {u"ab\rcd|", u"ab\rcd\n|"},
        // The empty line begins a paragraph, whose second line is then the one at the caret.
        {u"ab\r|cd", u"ab\n\r|cd"},
        // The checkpoint at the start of the paragraph stays with the empty line before it.
        {u"@|ab", u"@\n|ab"},
        // The next paragraph style; a read-only paragraph is continued by style 0, at its ends only.
        {u"{2}ab|", u"{2}ab\n{3}|"},
        {u"{1}ab|", u"{1}ab\n|"},
        {u"{1}|ab", u"\n{1}|ab"},
        // A line that continues a full-width item's paragraph: the empty line goes before that item, on a
        // screen line above the caret's.
        {u"a\n=\u00B7<4>|\n=", u"a\n\n=<4>|\n="},
        {u"=\u00B7<4>|\nb", u"\n=<4>|\nb"},
        // At the end of the full-width item the empty line goes after the items that continue its paragraph.
        {u"a\n=|\u00B7<4>\n=", u"a\n=<4>\n|\n="},
    };
    for (const auto& c : enter)
        ExpectEdit(*Editor, c, Enter(false, true));

    const EditCase shiftEnter[] = {
        {u"ab|cd", u"ab\r|cd"},
        {u"ab|", u"ab\r|"},
        {u"|ab", u"\r|ab"},
        {u"ab#|cd", u"ab#\r|cd"},
    };
    for (const auto& c : shiftEnter)
        ExpectEdit(*Editor, c, Enter(true, true));
}

// Hidden text next to the caret's line goes with it: the empty line comes after hidden text that follows the
// line and before hidden text that precedes it, also where that text begins or ends another paragraph.
TEST_F(EnterTest, HiddenTextNextToTheLineGoesWithIt)
{
    Style->TextStyles()->Add()->Options = {qxteoHidden};
    const EditCase cases[] = {
        {u"a|\n<6>h\nb", u"a\n<6>h\n|\nb"},
        {u"a\n<6>h\n|b", u"a\n\n<6>h\n|b"},
        {u"<6>h\n|ab", u"\n<6>h\n|ab"},
        {u"ab<6>h\n|cd", u"ab\n\n<6>h\n|cd"},
        // What the next paragraph shows after its hidden start goes on in the new line.
        {u"a|\n<6>t2#\nab", u"a\n<6>t2\n|#\nab"},
    };
    for (const auto& c : cases)
        ExpectEdit(*Editor, c, Enter(false, true));
}

TEST_F(EnterTest, ProtectionRefusesEnter)
{
    const EditCase refused[] = {
        {u"{1}a|b", u"{1}a|b"},
        {u"<1>a|b", u"<1>a|b"},
        {u"<2>ab|<2>cd", u"<2>ab|<2>cd"},
        {u"ab|<3>cd", u"ab|<3>cd"},
        {u"{3}ab|", u"{3}ab|"},
        {u"{3}a|b", u"{3}a|b"},
    };
    for (const auto& c : refused)
        ExpectEdit(*Editor, c, Enter(false, false));
    for (const char16_t* shiftRefused : {u"{1}ab|", u"{3}a|b"})
        ExpectEdit(*Editor, {shiftRefused, shiftRefused}, Enter(true, false));
}

TEST_F(EnterTest, TheNewTextStyleIsTheNextOneOnlyForTheStyleAtTheCaret)
{
    Style->TextStyles()->Items(4)->NextStyleNo = 5;
    LoadEditText(*Editor, u"<4>ab|");
    Data().SetCurTextStyleNo(4);
    ASSERT_TRUE(Data().OnEnterPress_(false, false));
    EXPECT_EQ(Data().CurTextStyleNo(), 5);

    LoadEditText(*Editor, u"<4>ab|");
    Data().SetCurTextStyleNo(2);
    ASSERT_TRUE(Data().OnEnterPress_(false, false));
    EXPECT_EQ(Data().CurTextStyleNo(), 2);
    EXPECT_EQ(Data().GetItem(1)->StyleNo, 2);
}

class EnterInListsTest : public EnterTest {
protected:
    EnterInListsTest() { Style->ListStyles()->Add()->Levels()->Add()->ListType = qxlstDecimal; }

    /// One list item "abcd", the caret at `offs`.
    TQXMarkerItemInfo* ListItem(int offs)
    {
        LoadEditText(*Editor, u"abcd");
        Data().ApplyListStyle(0, 0, 1, false, false, qxplopChange);
        Data().UndoList->Clear();
        Data().PlaceCaretAtItem(1, offs);
        return static_cast<TQXMarkerItemInfo*>(Data().GetItem(0));
    }

    /// Per item: "M" for a marker, else the text, with "/" before a paragraph start.
    std::u16string Items()
    {
        std::u16string out;
        for (int i = 0; i < Data().GetItemCount(); ++i) {
            if (i > 0 && Data().IsParaStart(i))
                out += u'/';
            out += Data().GetItem(i)->StyleNo == qxikListMarker ? u"M" : Data().GetItemTextW(i);
        }
        return out;
    }

    void PressAndUndo(const char16_t* expected)
    {
        const std::u16string before = Items();
        ASSERT_TRUE(Data().OnEnterPress_(false, false));
        EXPECT_EQ(Items(), expected);
        EXPECT_EQ(Data().UndoList->Count(), 1);
        Editor->Undo();
        EXPECT_EQ(Items(), before);
        Editor->Redo();
        EXPECT_EQ(Items(), expected);
    }
};

TEST_F(EnterInListsTest, EnterCarriesTheMarkerOn)
{
    TQXMarkerItemInfo* marker = ListItem(5);
    PressAndUndo(u"Mabcd/M");
    EXPECT_EQ(Data().GetCurItemNo(), 3);

    ListItem(3);
    PressAndUndo(u"Mab/Mcd");
    EXPECT_EQ(Data().GetCurItemNo(), 3);

    // At the start, the empty line keeps the old marker and the text gets a copy.
    marker = ListItem(1);
    ASSERT_TRUE(Data().OnEnterPress_(false, false));
    EXPECT_EQ(Items(), u"M/Mabcd");
    EXPECT_EQ(Data().GetItem(0), marker);
    EXPECT_EQ(Data().GetCurItemNo(), 3);
}

// Undoing joins the text to the marker's line again, which the paragraph before the undo did not hold.
TEST_F(EnterInListsTest, ShiftEnterAfterTheMarkerIsUndoneOnItsLine)
{
    for (const char16_t* after : {u"", u"\nef", u"\r#\nef"}) {
        LoadEditText(*Editor, std::u16string(u"abcd") + after);
        Data().ApplyListStyle(0, 0, 1, false, false, qxplopChange);
        Data().PlaceCaretAtItem(1, 1);
        ASSERT_TRUE(Data().OnEnterPress_(true, false));
        ExpectLayoutAsFull(*Editor, "after the edit");
        Editor->Undo();
        ExpectLayoutAsFull(*Editor, "after undo");
    }
}

TEST_F(EnterInListsTest, TheReturnKeyContinuesTheList)
{
    ListItem(5);
    Editor->SetFocus();
    Driver.Press(fw::vk::Return);
    EXPECT_EQ(Items(), u"Mabcd/M");
    EXPECT_EQ(Editor->UndoAction(), qxutMiscTyping);
    EXPECT_TRUE(Editor->Modified());
    Driver.Press(fw::vk::Return);
    EXPECT_EQ(Items(), u"Mabcd//");
}

TEST_F(EnterInListsTest, EnterOnAnEmptyListItemTakesItOutOfTheListThenStartsALine)
{
    ListItem(5);
    ASSERT_TRUE(Data().OnEnterPress_(false, false));
    ASSERT_EQ(Items(), u"Mabcd/M");
    Data().UndoList->Clear();
    ASSERT_TRUE(Data().OnEnterPress_(false, false));
    EXPECT_EQ(Items(), u"Mabcd//");
    // Two steps: the marker's removal, and the new line.
    EXPECT_EQ(Data().UndoList->Count(), 2);
    Editor->Undo();
    EXPECT_EQ(Items(), u"Mabcd/");
    Editor->Undo();
    EXPECT_EQ(Items(), u"Mabcd/M");

    FolianEditEnterAllowsEmptyMarkeredLines = true;
    ASSERT_TRUE(Data().OnEnterPress_(false, false));
    FolianEditEnterAllowsEmptyMarkeredLines = false;
    EXPECT_EQ(Items(), u"Mabcd/M/M");
}

// A read-only paragraph is not continued by another: the empty line before it has style 0, and so has the
// old marker, which it takes over; the text keeps its style with its copy of the marker.
TEST_F(EnterInListsTest, TheLineBeforeAReadOnlyListItemTakesItsMarkerIntoItsStyle)
{
    ListItem(1);
    const auto paraNos = [&] {
        std::vector<int> numbers;
        for (int i = 0; i < Data().GetItemCount(); ++i)
            numbers.push_back(Data().GetItem(i)->ParaNo);
        return numbers;
    };
    Data().GetItem(0)->ParaNo = 1;
    Data().GetItem(1)->ParaNo = 1;
    Editor->Format();
    Data().PlaceCaretAtItem(1, 1);
    PressAndUndo(u"M/Mabcd");
    EXPECT_EQ(paraNos(), (std::vector<int>{0, 0, 1, 1}));
    Editor->Undo();
    EXPECT_EQ(paraNos(), (std::vector<int>{1, 1}));
}

TEST_F(EnterInListsTest, AnotherParagraphStyleGetsNoMarker)
{
    Style->ParaStyles()->Items(2)->NextParaNo = 0;
    ListItem(5);
    Data().GetItem(0)->ParaNo = 2;
    Data().GetItem(1)->ParaNo = 2;
    Editor->Format();
    Data().PlaceCaretAtItem(1, 5);
    ASSERT_TRUE(Data().OnEnterPress_(false, false));
    EXPECT_EQ(Items(), u"Mabcd/");
}

// With a table's cells selected and the selection of the document drawn over the table by Shift+Home, Enter
// adds a line before the table; the selection goes, rather than name the new line's records, where
// Backspace once deleted text that is not there.
TEST_F(EnterTest, EnterBesideSelectedCellsDropsTheSelectionOverThem)
{
    Editor->SetFocus();
    LoadEditText(*Editor, u"ab\n|#");
    auto& table = InsertTableOfTexts(*Editor, {{u"c", u"d"}});
    Editor->SetSelectionBounds(table.GetMyItemNo(), 1, table.GetMyItemNo(), 1);
    table.Select(0, 0, 0, 1);
    Driver.Press(fw::vk::Home, {fw::ssShift});
    ASSERT_NE(Data().PartialSelectedItem(), nullptr);
    ASSERT_TRUE(Data().SelectionExists(false, false));
    Driver.Press(fw::vk::Return);
    EXPECT_FALSE(Data().SelectionExists(false, false));
    Driver.Press(fw::vk::Back); // the selected cells, the whole table, go
    EXPECT_EQ(EditText(*Editor), u"ab\n\n|\n#");
    Editor->Undo();
    Editor->Undo();
    EXPECT_EQ(NotationOf(Data(), -1, 0), u"ab\n\u00ABc\u00A6d\u00BB\n#");
}

} // namespace
} // namespace folian::testing
