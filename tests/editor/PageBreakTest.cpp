// A page break at the caret: Enter first where the caret is not at a paragraph start, the flag on the
// paragraph's first item or its list marker, one undo step, and nothing at all where Enter is refused.

#include "EditingFixture.h"
#include "items/fmxQXMarker.h"
#include "style/fmxQXStyle.ListStyles.h"

#include <gtest/gtest.h>

#include <string>

namespace folian::testing {
namespace {

class PageBreakTest : public EditingTest {
protected:
    /// The document in the notation, with "^" where a paragraph has a page break.
    std::u16string Breaks()
    {
        std::u16string out;
        auto& d = Data();
        for (int i = 0; i < d.GetItemCount(); ++i)
            if (d.IsParaStart(i))
                out += d.GetItem(i)->GetPageBreakBefore() ? u'^' : u'.';
        return out;
    }

    void InsertAndUndo(const char16_t* before, const char16_t* after, const char16_t* breaks)
    {
        SCOPED_TRACE(std::string(before, before + std::char_traits<char16_t>::length(before)));
        LoadEditText(*Editor, before);
        const std::u16string breaksBefore = Breaks();
        Data().InsertPageBreak();
        EXPECT_EQ(EditText(*Editor), after);
        EXPECT_EQ(Breaks(), breaks);
        EXPECT_EQ(Data().UndoList->Count(), 1);
        Editor->Undo();
        EXPECT_EQ(Breaks(), breaksBefore);
        Editor->Redo();
        EXPECT_EQ(Breaks(), breaks);
    }
};

TEST_F(PageBreakTest, TheBreakGoesOnTheParagraphThatBeginsAtTheCaret)
{
    InsertAndUndo(u"ab|cd", u"ab\n|cd", u".^");
    InsertAndUndo(u"ab\n|cd", u"ab\n|cd", u".^");
    InsertAndUndo(u"ab\r|cd", u"ab\n|cd", u".^");
    InsertAndUndo(u"ab|", u"ab\n|", u".^");
    // The first paragraph of the document gets an empty one before it.
    InsertAndUndo(u"|ab", u"\n|ab", u".^");
}

// The empty paragraph that Enter puts before a read-only one takes the current paragraph style, and the
// lines after it go with it.
TEST_F(PageBreakTest, TheLinesAfterANewParagraphTakeItsStyle)
{
    ExpectEdit(*Editor, {u"{1}|\r{1}ab\r{1}cd\nef", u"{1}\n|\rab\rcd\nef"}, [](TQXEditQXData& d) {
        d.SetCurParaStyleNo(0);
        d.InsertPageBreak();
    });
}

TEST_F(PageBreakTest, AParagraphWithABreakGetsAnEmptyOneWithASecondBreak)
{
    LoadEditText(*Editor, u"ab\n|cd");
    Data().GetItem(1)->SetPageBreakBefore(true);
    Data().InsertPageBreak();
    EXPECT_EQ(EditText(*Editor), u"ab\n\n|cd");
    EXPECT_EQ(Breaks(), u".^^");
}

TEST_F(PageBreakTest, AListItemCarriesTheBreakOnItsMarker)
{
    Style->ListStyles()->Add()->Levels()->Add()->ListType = qxlstBullet;
    LoadEditText(*Editor, u"ab\ncd");
    Data().SetSelectionBounds(1, 1, 1, 1);
    Data().ApplyListStyle(0, 0, 1, false, false, qxplopChange);
    Data().PlaceCaretAtItem(2, 1);
    Data().InsertPageBreak();
    ASSERT_EQ(Data().GetItem(1)->StyleNo, qxikListMarker);
    EXPECT_TRUE(Data().GetItem(1)->GetPageBreakBefore());
    EXPECT_FALSE(Data().GetItem(2)->GetPageBreakBefore());
}

TEST_F(PageBreakTest, NothingHappensWhereEnterIsRefused)
{
    for (const char16_t* before : {u"{1}a|b", u"<1>a|b"}) {
        LoadEditText(*Editor, before);
        int changes = 0;
        Editor->OnChange = [&](fw::TObject*) { ++changes; };
        Data().InsertPageBreak();
        EXPECT_EQ(EditText(*Editor), before);
        EXPECT_EQ(Breaks(), u".");
        EXPECT_EQ(Data().UndoList->Count(), 0);
        EXPECT_EQ(changes, 0);
        EXPECT_EQ(Data().UndoList->GroupModeCount, 0) << "a refusal leaves undo grouping as it was";
    }
}

// A break at the start of a later line of a list paragraph makes that line begin a paragraph: the lines after it
// go with it and take the indent of their paragraph style instead of the list's, as a full format lays them out,
// and join the list paragraph again on undo.
TEST_F(PageBreakTest, TheLinesAfterABreakInAListParagraphLeaveTheList)
{
    TQXListInfo* list = Style->ListStyles()->Add();
    list->Levels()->Add()->ListType = qxlstBullet;
    list->Levels()->Items(0)->LeftIndent = 40;
    struct Case {
        const char16_t* text;
        int caretItemNo; ///< after the list is applied; the caret stands at the item's start
    };
    const Case cases[] = {
        {u"l1\r\r\r", 2},
        {u"l1\r\r\r", 3},
        {u"l1\rab\rcd\nef", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(std::u16string(c.text)) + " at " + std::to_string(c.caretItemNo));
        LoadEditText(*Editor, c.text);
        Editor->SelectAll();
        Editor->ApplyListStyle(0, 0, 1, false, false);
        Editor->Reformat();
        Data().PlaceCaretAtItem(c.caretItemNo, 1);
        Data().InsertPageBreak();
        ExpectLayoutAsFull(*Editor, "after the break");
        Editor->Undo();
        ExpectLayoutAsFull(*Editor, "after undo");
        Editor->Redo();
        ExpectLayoutAsFull(*Editor, "after redo");
    }
}

} // namespace
} // namespace folian::testing
