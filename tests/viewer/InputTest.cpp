// The viewer driven with real input events on the headless host: hyperlinks, selecting with the mouse,
// triple clicks and autoscroll.

#include "ViewerFixture.h"

#include "foundation/fmxQXMessages.h"
#include "items/fmxQXItem.h"
#include "support/MessagePump.h"
#include "tables/fmxQXTable.h"

#include <cstdlib>

namespace folian::testing {
namespace {

// Sends mouse and keyboard input to a formatted viewer and reads the effects from selection
// bounds, the scroll position, focus, event records and rendered pixels. Jumps, triple-click
// selection and posted messages are deferred, so their results are checked after PumpUntilIdle has
// run the queue. Host.Advance moves the host's clock, which decides whether presses belong
// together and makes autoscroll step. Formatting comes before the input because item coordinates
// exist only after layout.
constexpr int JumpStyle = 4; // "Jump 1" of a new style sheet

class ViewerInputTest : public ViewerTest {
protected:
    ViewerInputTest()
    {
        Viewer->SetStyle(Style.get());
        Viewer->SetBounds(0, 0, 300, 200);
    }
};

TEST_F(ViewerInputTest, ClickOnHyperlinkJumpsAfterTheClickReturned)
{
    ASSERT_TRUE(Style->TextStyles()->Items(JumpStyle)->Jump);
    Viewer->AddNL(u"plain words ", 0, 0);
    Viewer->Add(u"the link", JumpStyle);
    Viewer->Format();
    std::vector<int> jumps;
    std::vector<int> hovered;
    Viewer->OnJump = [&](fw::TObject*, int id) { jumps.push_back(id); };
    Viewer->OnQXMouseMove = [&](fw::TObject*, int id) { hovered.push_back(id); };

    float left = 0, top = 0;
    ASSERT_TRUE(Viewer->GetItemClientCoords(1, left, top));
    const fw::TPointF onLink{left + 10, top + 5};
    Driver.MoveTo(onLink);
    // The id counts hyperlinks, not items: the link is item 1 but has id 0. Leaving it reports -1.
    EXPECT_EQ(hovered, std::vector<int>{0});
    Driver.Click(onLink);
    EXPECT_TRUE(jumps.empty()) << "the jump waits for the message queue";
    PumpUntilIdle(Host);
    EXPECT_EQ(jumps, std::vector<int>{0});

    // Thirty units left of the link is still on the line, over the plain words.
    Driver.MoveTo({left - 30, top + 5});
    EXPECT_EQ(hovered, (std::vector<int>{0, -1}));
    Driver.Click({left - 30, top + 5});
    PumpUntilIdle(Host);
    EXPECT_EQ(jumps.size(), 1u) << "plain text does not jump";
}

TEST_F(ViewerInputTest, DraggingSelectsAndClickingCollapses)
{
    Viewer->AddNL(u"Some words to select with the mouse", 0, 0);
    Viewer->Format();
    int selects = 0;
    Viewer->OnSelect = [&](fw::TObject*) { ++selects; };
    // The drag starts at the left edge of the text, so the selection begins at offset 1, before
    // the first character.
    Driver.Drag({6, 12}, {150, 12});
    TFolianQXData& data = *Viewer->QXData();
    EXPECT_TRUE(data.SelectionExists(false, false));
    EXPECT_GT(selects, 0);
    int s = -1, so = 0, e = -1, eo = 0;
    data.GetSelectionBoundsEx(s, so, e, eo, true);
    EXPECT_EQ(s, 0);
    EXPECT_EQ(so, 1);
    EXPECT_GT(eo, 5);

    // Without the pause the click could count as a continuation of the drag's press.
    Host.Advance(1000);
    // This point is below the only line, within the view but away from the selected text.
    Driver.Click({250, 150});
    EXPECT_FALSE(data.SelectionExists(false, false));
}

TEST_F(ViewerInputTest, ThirdPressSoonAfterDoubleClickIsATripleClick)
{
    Viewer->AddNL(u"Some words", 0, 0);
    Viewer->Format();
    int presses = 0;
    Viewer->OnQXMouseDown = [&](fw::TObject*, fw::TMouseButton, fw::TShiftState, int, float, float) { ++presses; };
    Driver.DoubleClick({20, 12});
    // The count is taken here so that the test does not depend on how many presses a double click
    // reports.
    const int afterDouble = presses;
    // A press 100 ms later still joins the double click; after the further 1000 ms below, a press
    // counts as a new one.
    Host.Advance(100);
    Driver.Click({20, 12});
    EXPECT_EQ(presses, afterDouble) << "the third press does not reach the document";
    Host.Advance(1000);
    Driver.Click({20, 12});
    EXPECT_EQ(presses, afterDouble + 1);
}

TEST_F(ViewerInputTest, DoubleClickSelectsTheWordTripleTheParagraph)
{
    Viewer->AddNL(u"alpha beta gamma", 0, 0);
    Viewer->Add(u" delta", 1);
    Viewer->AddNL(u"next paragraph", 0, 0);
    Viewer->Format();
    TFolianQXData& data = *Viewer->QXData();
    float left = 0, top = 0;
    ASSERT_TRUE(Viewer->GetItemClientCoords(0, left, top));
    // The item has 16 characters and "beta" covers the seventh to the tenth, so half the width
    // falls inside it, allowing for letters of unequal width.
    const float x = left + Viewer->QXData()->DrawItems[0]->Width * 8 / 16; // inside "beta"
    Driver.DoubleClick({x, top + 5});
    int s = -1, so = 0, e = -1, eo = 0;
    data.GetSelectionBoundsEx(s, so, e, eo, true);
    // Offsets count from 1 and substr from 0, hence so - 1. For "beta" the bounds are 7 and 11,
    // giving substr(6, 4).
    EXPECT_EQ(data.GetItemText(s).substr(so - 1, eo - so), u"beta");

    Host.Advance(100);
    Driver.Click({x, top + 5});
    PumpUntilIdle(Host);
    data.GetSelectionBoundsEx(s, so, e, eo, true);
    EXPECT_EQ(s, 0);
    EXPECT_EQ(so, 1);
    // " delta" was added to the same paragraph, so the selection runs through item 1 and stops
    // before item 2, which starts a new one.
    EXPECT_EQ(e, 1);
    EXPECT_EQ(eo, data.GetOffsAfterItem(1));
}

TEST_F(ViewerInputTest, PostedSelectAllSelectsTheWholeDocument)
{
    Viewer->AddNL(u"first", 0, 0);
    Viewer->AddNL(u"second", 0, 0);
    Viewer->Format();
    QXPostMessage(Viewer, QXWM_SELECTALL, 0, 0, false);
    EXPECT_FALSE(Viewer->SelectionExists());
    PumpUntilIdle(Host);
    int s = -1, so = 0, e = -1, eo = 0;
    Viewer->QXData()->GetSelectionBoundsEx(s, so, e, eo, true);
    EXPECT_EQ(s, 0);
    EXPECT_EQ(so, 1);
    EXPECT_EQ(e, 1);
    // The offset after the six letters of "second" is 7.
    EXPECT_EQ(eo, 7);
    Viewer->Deselect();
    EXPECT_FALSE(Viewer->SelectionExists());
}

TEST_F(ViewerInputTest, TabWithoutFocusableItemsGoesToTheNextControl)
{
    Viewer->AddNL(u"nothing to focus", 0, 0);
    Viewer->Format();
    auto* other = Form->AddChild(fw::Make<TFolian>());
    other->SetBounds(0, 250, 100, 40);
    Viewer->SetFocus();
    ASSERT_TRUE(Viewer->IsFocused());
    Driver.Press(fw::vk::Tab);
    EXPECT_TRUE(other->IsFocused());

    // With Ctrl+Tab navigation, plain Tab is the form's and moves on as well; Ctrl+Tab is the document's.
    Viewer->SetTabNavigation(qxtnCtrlTab);
    // The first Tab moved the focus away, so it has to be brought back before the second key.
    Viewer->SetFocus();
    Driver.Press(fw::vk::Tab, {fw::ssCtrl});
    EXPECT_TRUE(other->IsFocused());
}

TEST_F(ViewerInputTest, TabToALinkFramesItsText)
{
    Viewer->AddNL(u"plain words ", 0, 0);
    Viewer->Add(u"the link", JumpStyle);
    Viewer->Format();
    Viewer->SetFocus();
    // Taken after the viewer got the focus, so that the focus frame is the only difference between
    // the two pictures.
    const fw::TBitmap before = Render();
    Driver.Press(fw::vk::Tab);
    ASSERT_EQ(Viewer->QXData()->FocusedItemNo, 1);
    const fw::TBitmap after = Render();

    float left = 0, top = 0;
    ASSERT_TRUE(Viewer->GetItemClientCoords(1, left, top));
    const TQXDrawLineInfo& drawn = *Viewer->QXData()->DrawItems[Viewer->GetItem(1)->DrawItemNo];
    // The frame runs one pixel outside the item. With left 10 and width 40 the item covers 10 to
    // 49, x0 is 9 and x1 is 50.
    const int x0 = fw::Round(left) - 1, y0 = fw::Round(top) - 1;
    const int x1 = x0 + fw::Round(drawn.Width) + 1, y1 = y0 + fw::Round(drawn.Height) + 1;
    int framed = 0, elsewhere = 0;
    for (int y = 0; y < after.Height(); ++y)
        for (int x = 0; x < after.Width(); ++x) {
            if (after.Pixel(x, y) == before.Pixel(x, y))
                continue;
            // One pixel of tolerance on each side absorbs the rounding of fractional coordinates.
            const bool onFrame = (std::abs(y - y0) <= 1 || std::abs(y - y1) <= 1) && x >= x0 - 1 && x <= x1 + 1;
            const bool onSide = (std::abs(x - x0) <= 1 || std::abs(x - x1) <= 1) && y >= y0 - 1 && y <= y1 + 1;
            ++(onFrame || onSide ? framed : elsewhere);
        }
    EXPECT_GT(framed, 20) << "a dotted frame one pixel outside the link";
    EXPECT_EQ(elsewhere, 0);
}

TEST_F(ViewerInputTest, ClickingALinkInACellGivesTheFocusToIt)
{
    Viewer->AddNL(u"before", 0, 0);
    auto owned = fw::Make<TQXTableItemInfo>(2, 2, Viewer->QXData());
    // AddItem takes the ownership below, so a plain pointer is kept for the checks.
    TQXTableItemInfo* table = owned.get();
    TQXTableCellData* cell = table->GetCells(1, 0);
    cell->Clear();
    cell->AddNL(u"in a cell", JumpStyle, 0);
    Viewer->AddItem(u"", std::move(owned));
    Viewer->Format();

    float x = 0, y = 0;
    // Draw items are placed relative to their cell, so the cell's origin has to be added to get
    // the click point.
    cell->GetOriginEx(x, y);
    const TQXDrawLineInfo& drawn = *cell->DrawItems[0];
    Driver.Click({x + drawn.Left + 5, y + drawn.Top + drawn.Height / 2});
    PumpUntilIdle(Host);
    EXPECT_EQ(Viewer->QXData()->TopLevelFocusedQXData(), cell);
    EXPECT_EQ(Viewer->QXData()->TopLevelFocusedItemNo(), 0);
    EXPECT_EQ(Viewer->QXData()->FocusedItemNo, 1) << "the root holds the table";
    EXPECT_EQ(table->FocusedCellRow(), 1);
    EXPECT_EQ(table->FocusedCellCol(), 0);
}

TEST_F(ViewerInputTest, HoldingTheButtonAboveTheViewScrollsUp)
{
    for (int i = 0; i < 100; ++i)
        Viewer->AddNL(u"Line of text", 0, 0);
    Viewer->Format();
    Viewer->SetVScrollPos(500);
    ASSERT_EQ(Viewer->GetVPos(), 500);
    Driver.MouseDown({50, 50});
    TFolianQXData& data = *Viewer->QXData();
    int s = -1, so = 0, firstEnd = -1, eo = 0;
    Driver.MoveTo({50, -30}, {fw::ssLeft});
    // With false as the last argument the end is the one that follows the pointer, so it may lie
    // before the start. It is noted here, before the timer scrolls.
    data.GetSelectionBoundsEx(s, so, firstEnd, eo, false);
    Host.Advance(100);
    // The step grows with the distance from the view: 30 units above it scrolls 10, and 5 units
    // above it scrolls 1, from 490 to 489.
    EXPECT_EQ(Viewer->GetVPos(), 490);
    int end = -1;
    data.GetSelectionBoundsEx(s, so, end, eo, false);
    EXPECT_LT(end, firstEnd) << "the selection follows the content that scrolled under the pointer";
    Driver.MoveTo({50, -5}, {fw::ssLeft});
    Host.Advance(100);
    EXPECT_EQ(Viewer->GetVPos(), 489);
    Driver.MouseUp({50, -5});
    Host.Advance(300);
    EXPECT_EQ(Viewer->GetVPos(), 489) << "the release stops autoscroll";

    // This switch is global, so it is turned on again before the test ends; left off, it would
    // stop autoscroll in later tests.
    FolianLMouseScroll = false;
    Driver.MouseDown({50, 50});
    Driver.MoveTo({50, -30}, {fw::ssLeft});
    Host.Advance(300);
    Driver.MouseUp({50, -30});
    FolianLMouseScroll = true;
    EXPECT_EQ(Viewer->GetVPos(), 489);
}

} // namespace
} // namespace folian::testing
