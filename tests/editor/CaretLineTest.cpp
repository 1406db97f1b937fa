// The caret positions of a line: where they stand in left-to-right, right-to-left and justified lines, whole
// characters only, list markers, and the caret rectangle.

#include "CaretFixture.h"

#include "style/fmxQXStyle.ListStyles.h"

#include <gtest/gtest.h>

namespace folian::testing {
namespace {

// Every caret position of the first line lies where a click puts the caret, and the positions run across the
// line in the direction of its text.
TEST_F(CaretTest, PositionsOfALineAreWhereClicksPutTheCaret)
{
    struct Case {
        const char* name;
        TQXAlignment alignment;
        TQXBiDiMode biDiMode;
        const char16_t* text;
        float width;
    };
    const Case cases[] = {
        {"left to right", qxaLeft, qxbdUnspecified, u"Caret places of a line", 500},
        {"right to left", qxaLeft, qxbdRightToLeft,
            u"\u05E9\u05DC\u05D5\u05DD \u05E2\u05D5\u05DC\u05DD \u05D8\u05D5\u05D1", 500},
        {"justified", qxaJustify, qxbdUnspecified, u"one two three four five six seven eight nine ten eleven", 200},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (&c != cases)
            Editor = Form->AddChild(fw::Make<TFolianEdit>());
        LoadParas({c.text}, AddParaStyle(c.alignment, c.biDiMode), c.width);
        PutCaret(0, 1);
        auto& data = Data();
        ASSERT_GE(data.CharEnds.Count(), 3);
        const auto* record = data.DrawItems[0];
        const float y = record->Top + record->Height / 2;
        for (int i = 0; i < data.CharEnds.Count(); ++i) {
            const auto* pos = data.CharEnds.Items(i);
            EXPECT_EQ(pos->DrawItemNo, 0);
            EXPECT_EQ(pos->Offset, i + 1);
            int no = -1, offs = 0;
            data.FindDrawItemForSel(pos->X, y, no, offs, false, false, true, false);
            EXPECT_EQ(no, 0) << "position " << i;
            EXPECT_EQ(offs, pos->Offset) << "position " << i;
            if (i > 0) {
                const float step = pos->X - data.CharEnds.Items(i - 1)->X;
                EXPECT_TRUE(c.biDiMode == qxbdRightToLeft ? step < 0 : step > 0) << "position " << i;
            }
        }
        const float first = data.CharEnds.Items(0)->X;
        const float last = data.CharEnds.Items(data.CharEnds.Count() - 1)->X;
        if (c.alignment == qxaJustify) {
            // The wrapped line is stretched from edge to edge of its record.
            EXPECT_GT(data.DrawItems.Count(), 1);
            EXPECT_NEAR(first, record->Left, 0.5f);
            EXPECT_NEAR(last, record->Left + record->Width, 1.5f);
        }
    }
}

// In a right-to-left line the position after a non-text item stands at its left edge.
TEST_F(CaretTest, RightToLeftItemsAreLeftOnTheirLeftEdge)
{
    Editor->SetBounds(0, 0, 500, 400);
    Editor->SetStyle(Style.get());
    const int paraNo = AddParaStyle(qxaRight, qxbdRightToLeft);
    Editor->AddNL(u"\u05D0\u05D1", 0, paraNo);
    Editor->AddTab(0, -1);
    Editor->Add(u"\u05D2\u05D3", 0);
    Editor->Format();
    PutCaret(0, 1);
    auto& data = Data();
    ASSERT_EQ(data.DrawItems.Count(), 3);
    const auto* tab = data.DrawItems[1];
    ASSERT_GT(tab->Width, 1);
    int found = 0;
    for (int i = 0; i < data.CharEnds.Count(); ++i) {
        const auto* pos = data.CharEnds.Items(i);
        if (pos->DrawItemNo == 1) {
            EXPECT_EQ(pos->Offset, 1);
            EXPECT_FLOAT_EQ(pos->X, tab->Left);
            ++found;
        }
    }
    EXPECT_EQ(found, 1);
}

// Surrogate pairs and letters with combining marks are never split, and a wanted offset inside one puts the
// caret before it.
TEST_F(CaretTest, PositionsStandBetweenWholeCharacters)
{
    LoadParas({u"e\u0301x\U0001F600y"});
    PutCaret(0, 1);
    EXPECT_EQ(LineOffsets(), (std::vector<int>{1, 3, 4, 6, 7}));
    auto& data = Data();
    for (auto [wanted, expected] : {std::pair{2, 1}, {5, 4}, {6, 6}, {7, 7}}) {
        data.CaretDrawItemNo = 0;
        data.OnChangeCaretLine(wanted - 2);
        EXPECT_EQ(data.GetOffsetInCurItem(), expected) << "wanted " << wanted;
    }
}

class ListCaretTest : public CaretTest {
protected:
    int AddBulletList()
    {
        TQXListInfo* list = Style->ListStyles()->Add();
        list->Levels()->Add()->ListType = qxlstBullet;
        return Style->ListStyles()->Count() - 1;
    }
};

// A line that starts with a list marker has no position on it: the caret stands after it.
TEST_F(ListCaretTest, ListMarkerTakesNoCaretPosition)
{
    Editor->SetStyle(Style.get());
    const int listNo = AddBulletList();
    Editor->AddNL(u"first", 0, 0);
    Editor->AddNL(u"item", 0, 0);
    Data().SetListMarkerInfo(1, listNo, 0, 1, 0, false);
    Editor->Format();
    ASSERT_EQ(Data().GetItem(1)->StyleNo, qxikListMarker);
    PutCaret(2, 3);
    Press(Home);
    EXPECT_EQ(Caret(), (Position{2, 1}));
    EXPECT_EQ(LineOffsets(), (std::vector<int>{1, 2, 3, 4, 5}));
    // Left from there goes to the end of the line above, over the marker.
    Press(Left);
    EXPECT_EQ(Caret(), (Position{0, 6}));
    Press(Right);
    EXPECT_EQ(Caret(), (Position{2, 1}));
}

// A position on a marker moves forward from the document's first item, when asked or from after the marker,
// and back to the end of the item before otherwise.
TEST_F(ListCaretTest, PositionsMoveOffMarkers)
{
    Editor->SetStyle(Style.get());
    const int listNo = AddBulletList();
    Editor->AddNL(u"ab", 0, 0);
    Editor->AddNL(u"cd", 0, 0);
    Data().SetListMarkerInfo(1, listNo, 0, 1, 0, false);
    Data().SetListMarkerInfo(0, listNo, 0, 1, 0, false);
    Editor->Format();
    ASSERT_EQ(Data().GetItemCount(), 4); // marker, "ab", marker, "cd"
    struct Case {
        Position from;
        bool forward;
        Position to;
    };
    const Case cases[] = {
        {{2, 0}, false, {1, 3}}, {{2, 1}, false, {3, 1}}, {{2, 0}, true, {3, 1}}, {{0, 0}, false, {1, 1}},
        {{1, 2}, false, {1, 2}}, // not on a marker
    };
    for (const auto& c : cases) {
        auto [itemNo, offs] = c.from;
        Data().AdjustMarkerPos(itemNo, offs, c.forward);
        EXPECT_EQ((Position{itemNo, offs}), c.to) << c.from.first << ":" << c.from.second << " " << c.forward;
    }
}

// A document that ends in a bare list marker gets a text item to type in after it; the caret never steps
// past the last draw item.
TEST_F(ListCaretTest, BareMarkerAtTheEndGetsALineToTypeIn)
{
    Editor->SetStyle(Style.get());
    const int listNo = AddBulletList();
    Editor->AddNL(u"text", 0, 0);
    Data().SetListMarkerInfo(-1, listNo, 0, 1, 0, false);
    Editor->Format();
    auto& data = Data();
    ASSERT_EQ(data.GetItemCount(), 3);
    EXPECT_EQ(data.GetItem(1)->StyleNo, qxikListMarker);
    EXPECT_GE(data.GetItem(2)->StyleNo, 0);
    EXPECT_TRUE(data.GetItem(2)->GetSameAsPrev());
    Press(End, false, true);
    EXPECT_EQ(Caret(), (Position{2, 1}));
    EXPECT_TRUE(Press(Right));
    EXPECT_EQ(Caret(), (Position{2, 1}));
    EXPECT_TRUE(Press(Down));
    EXPECT_EQ(Caret(), (Position{2, 1}));
}

// The caret rectangle: a thin caret at the position, or as wide as the next character.
TEST_F(CaretTest, CaretRectangleFollowsTheSettings)
{
    LoadParas({u"Wide"});
    Editor->SetFocus();
    PutCaret(0, 1);
    auto& data = Data();
    ASSERT_TRUE(data.CaretIsValid());
    const float x = data.CharEnds.Items(0)->X;
    const float nextX = data.CharEnds.Items(1)->X;
    fw::TRectF r;
    const int savedWidth = FolianEditCaretWidth;
    FolianEditCaretWidth = 3;
    data.CalculateCaretRect(x, 0, 20, r);
    EXPECT_FLOAT_EQ(r.Width(), 3);
    EXPECT_FLOAT_EQ(r.Left, x - data.GetHOffs());
    FolianEditCaretWidthMode = qxcwmCharacter;
    data.CalculateCaretRect(x, 0, 20, r);
    EXPECT_NEAR(r.Width(), nextX - x, 0.01f);
    // At the end of the line there is no next character: a thin caret again.
    data.CaretOffs = data.CharEnds.Count() - 1;
    data.CalculateCaretRect(data.CharEnds.Items(data.CaretOffs)->X, 0, 20, r);
    EXPECT_FLOAT_EQ(r.Width(), 3);
    FolianEditCaretWidthMode = qxcwmDefault;
    FolianEditCaretWidth = savedWidth;

    data.CaretOffs = 0;
    data.ChangeCaret(false, false, false, false);
    const auto* caret = Editor->Caret();
    EXPECT_TRUE(caret->Visible());
    EXPECT_FLOAT_EQ(caret->Size().Height, data.DrawItems[0]->Height + 2);
}

} // namespace
} // namespace folian::testing
