// Selecting with the mouse by characters, words, paragraphs and whole lines, clicks on wrapped hyperlinks,
// and the queries about words, lines, hyperlink and checkpoint positions, driven with real input events.

#include "ViewerFixture.h"

#include "foundation/fmxQXStr.h"
#include "items/fmxQXItem.h"
#include "support/MessagePump.h"

#include <tuple>

namespace folian::testing {
namespace {

constexpr int JumpStyle = 4; // "Jump 1" of a new style sheet

using Bounds = std::tuple<int, int, int, int>;

class SelectingTest : public ViewerTest {
protected:
    // The size is fixed because line breaks, and with them the points the mouse is sent to, depend
    // on the width.
    SelectingTest()
    {
        Viewer->SetStyle(Style.get());
        Viewer->SetBounds(0, 0, 300, 200);
    }

    TFolianQXData& Data() { return *Viewer->QXData(); }

    /// The client point of an item position, halfway down its line.
    fw::TPointF At(int itemNo, int offs)
    {
        float x = 0, top = 0, bottom = 0;
        Data().GetCoordsOf(itemNo, offs, x, top, bottom);
        return Viewer->DocumentToClient({x, (top + bottom) / 2});
    }

    // Gives start item, start offset, end item and end offset; text offsets count from 1. With
    // `normalize` false the anchor comes first and the caret last, so a backward drag shows its
    // direction.
    Bounds Selection(bool normalize = true)
    {
        int s = -1, so = 0, e = -1, eo = 0;
        Data().GetSelectionBoundsEx(s, so, e, eo, normalize);
        return {s, so, e, eo};
    }
};

TEST_F(SelectingTest, ClickOnAWrappedHyperlinkJumpsOnceWithItsOneNumber)
{
    // Narrow enough to break the hyperlink over at least three lines.
    Viewer->SetBounds(0, 0, 140, 300);
    Viewer->SetFirstJumpNo(10);
    Viewer->AddNL(u"Go to ", 0, 0);
    Viewer->Add(u"a hyperlink whose words wrap over three lines here", JumpStyle);
    Viewer->AddNL(u"other", JumpStyle, 0);
    Viewer->Format();
    // A wrapped item has one draw record for each piece; this collects the records of item 1, the
    // first hyperlink.
    std::vector<int> records;
    for (int d = 0; d < Data().DrawItems.Count(); ++d)
        if (Data().DrawItems[d]->ItemNo == 1)
            records.push_back(d);
    ASSERT_GE(records.size(), 3u);
    std::vector<int> jumps;
    Viewer->OnJump = [&](fw::TObject*, int id) { jumps.push_back(id); };

    // The click goes to a middle piece, neither the first nor the last, where a number given to
    // each piece instead of each link would show.
    const TQXDrawLineInfo& middle = *Data().DrawItems[records[1]];
    const fw::TPointF onLink = Viewer->DocumentToClient({middle.Left + 4, middle.Top + middle.Height / 2});
    Driver.MoveTo(onLink);
    Driver.Click(onLink);
    EXPECT_TRUE(jumps.empty()) << "the jump waits until the click has returned";
    // Runs what the click has put off, including the jump; the single entry below shows that it
    // came once.
    PumpUntilIdle(Host);
    EXPECT_EQ(jumps, std::vector<int>{10});

    EXPECT_EQ(Viewer->GetJumpPointItemNo(10), 1);
    // The second link gets the next number although the first one takes up several records.
    EXPECT_EQ(Viewer->GetJumpPointItemNo(11), 2);
    EXPECT_EQ(Viewer->GetJumpPointY(11), Data().DrawItems[Data().GetItem(2)->DrawItemNo]->Top);
    // Only 10 and 11 are in use; an unknown number answers -1 here, and null with item -1 from
    // GetJumpPointLocation below.
    EXPECT_EQ(Viewer->GetJumpPointY(12), -1);
    TCustomQXFormattedData* where = nullptr;
    int itemNo = 0;
    Viewer->GetJumpPointLocation(11, where, itemNo);
    EXPECT_EQ(where, &Data());
    EXPECT_EQ(itemNo, 2);
    Viewer->GetJumpPointLocation(3, where, itemNo);
    EXPECT_EQ(where, nullptr);
    EXPECT_EQ(itemNo, -1);

    // Renumbering after deleting paragraphs starts again at the host's first number.
    Viewer->DeleteParas(0, 0);
    EXPECT_EQ(Viewer->FirstJumpNo(), 10);
    EXPECT_EQ(Viewer->GetJumpPointItemNo(10), 0);
}

TEST_F(SelectingTest, WordModeSnapsToWholeWordsOnceThePointerLeavesTheFirstWord)
{
    ASSERT_EQ(Style->SelectionMode(), qxsmWord);
    Viewer->AddNL(u"alpha beta gamma delta", 0, 0); // beta 7..11, gamma 12..17
    Viewer->Format();
    // The press lands inside "beta", one character behind its start at 7.
    Driver.MouseDown(At(0, 8));
    Driver.MoveTo(At(0, 10), {fw::ssLeft});
    EXPECT_EQ(Selection(), Bounds(0, 8, 0, 10)) << "inside the first word the selection is by characters";
    // Offset 14 lies inside "gamma": the start goes back from 8 to 7 and the end goes on to 17.
    Driver.MoveTo(At(0, 14), {fw::ssLeft});
    EXPECT_EQ(Selection(), Bounds(0, 7, 0, 17)) << "both words whole";
    Driver.MoveTo(At(0, 13), {fw::ssLeft});
    EXPECT_EQ(Selection(), Bounds(0, 7, 0, 13)) << "moving back inside the end word frees its end";
    Driver.MoveTo(At(0, 9), {fw::ssLeft});
    EXPECT_EQ(Selection(), Bounds(0, 8, 0, 9)) << "back in the first word the selection starts at the press again";
    // Since the pointer has been back in the first word, the start stays at the press, 8, and only
    // the end snaps, to 23 behind "delta".
    Driver.MoveTo(At(0, 20), {fw::ssLeft});
    Driver.MouseUp(At(0, 20));
    EXPECT_EQ(Selection(), Bounds(0, 8, 0, 23));

    // Backwards the start word is kept whole from its end.
    Viewer->Deselect();
    // Time passes so that the next press does not count as part of a double click with the last
    // one.
    Host.Advance(1000);
    Driver.MouseDown(At(0, 14));
    Driver.MoveTo(At(0, 8), {fw::ssLeft});
    Driver.MouseUp(At(0, 8));
    // The anchor is the end of "gamma" and the caret the start of "beta", so both words are
    // covered from right to left.
    EXPECT_EQ(Selection(false), Bounds(0, 17, 0, 7));

    Style->SetSelectionMode(qxsmChar);
    Viewer->Deselect();
    Host.Advance(1000);
    // By characters the same kind of drag keeps the exact offsets of press and release.
    Driver.Drag(At(0, 8), At(0, 14));
    EXPECT_EQ(Selection(), Bounds(0, 8, 0, 14));
}

TEST_F(SelectingTest, ParagraphModeTakesWholeParagraphsOnceTwoAreInvolved)
{
    Style->SetSelectionMode(qxsmParagraph);
    Viewer->AddNL(u"first paragraph", 0, 0);
    Viewer->AddNL(u"second one", 0, 0);
    Viewer->Format();
    Driver.MouseDown(At(0, 3));
    // Within one paragraph the selection stays by characters.
    Driver.MoveTo(At(0, 8), {fw::ssLeft});
    EXPECT_EQ(Selection(), Bounds(0, 3, 0, 8));
    Driver.MoveTo(At(1, 3), {fw::ssLeft});
    // "second one" has ten characters, so the end of the whole paragraph is offset 11.
    EXPECT_EQ(Selection(), Bounds(0, 1, 1, 11));
    Driver.MoveTo(At(0, 5), {fw::ssLeft});
    Driver.MouseUp(At(0, 5));
    // Back in the first paragraph, the selection runs from the press at 3 again, not from the
    // paragraph's start.
    EXPECT_EQ(Selection(), Bounds(0, 3, 0, 5));
}

TEST_F(SelectingTest, APressInTheMarginSelectsWholeLines)
{
    Viewer->AddNL(u"Line one", 0, 0);
    Viewer->AddNL(u"Line two", 0, 0);
    Viewer->AddNL(u"Line three", 0, 0);
    Viewer->Format();
    // A point two units from the left edge, at the height of the given item's line.
    const auto margin = [&](int itemNo) { return fw::TPointF{2, At(itemNo, 1).Y}; };
    Driver.MouseDown(margin(1));
    EXPECT_EQ(Selection(), Bounds(1, 1, 1, 9));
    // The pointer may leave the margin while dragging; the press decided that whole lines are
    // selected.
    Driver.MoveTo(At(2, 3), {fw::ssLeft});
    EXPECT_EQ(Selection(), Bounds(1, 1, 2, 11)) << "dragging down adds whole lines";
    Driver.MoveTo(At(0, 3), {fw::ssLeft});
    EXPECT_EQ(Selection(), Bounds(0, 1, 1, 9)) << "dragging up keeps the line of the press";
    Driver.MouseUp(At(0, 3));
    EXPECT_EQ(Selection(), Bounds(0, 1, 1, 9));
    // Line selection ends with the button's release; a flag left set would make the next drag
    // select lines too.
    EXPECT_FALSE(Data().State.Has(qxstLineSelection));
    Host.Advance(1000);
    Driver.Click(margin(1));
    EXPECT_EQ(Selection(), Bounds(1, 1, 1, 9)) << "a press in the margin inside the selection starts no drag";

    // The margin's cursor shows over it; a style sheet may switch the margin off.
    Style->SetLineSelectCursor(fw::crHandPoint);
    Driver.MoveTo(margin(2));
    EXPECT_EQ(Viewer->Cursor(), fw::crHandPoint);
    // Right to left, the margin is on the right.
    Viewer->SetBiDiMode(qxbdRightToLeft);
    Viewer->Format();
    const float y = At(0, 1).Y;
    EXPECT_FALSE(Data().IsAboveLineSelectMargin(2, y));
    // Two units from the right edge are in the margin, twenty are already outside it, and the left
    // edge no longer counts.
    EXPECT_TRUE(Data().IsAboveLineSelectMargin(Data().GetWidth() - 2, y));
    EXPECT_FALSE(Data().IsAboveLineSelectMargin(Data().GetWidth() - 20, y));

    // The cursor value -1 switches the margin off, so a click there is an ordinary click and
    // selects nothing.
    Style->SetLineSelectCursor(-1);
    EXPECT_FALSE(Data().IsAboveLineSelectMargin(Data().GetWidth() - 2, y));
    // Back to left to right, so that the click below falls where the margin was at first.
    Viewer->SetBiDiMode(qxbdUnspecified);
    Viewer->Format();
    Host.Advance(1000);
    Driver.Click(margin(2));
    EXPECT_FALSE(Viewer->SelectionExists());
}

TEST_F(SelectingTest, LinesInParagraphModeBecomeWholeParagraphsAcrossTwo)
{
    Style->SetSelectionMode(qxsmParagraph);
    Viewer->SetBounds(0, 0, 140, 300);
    Viewer->AddNL(u"a first paragraph that wraps over lines", 0, 0);
    Viewer->AddNL(u"second", 0, 0);
    Viewer->Format();
    TFolianQXData& data = Data();
    // Records 0 and 1 must both belong to the first paragraph, since the press goes to record 1.
    ASSERT_GT(data.GetItem(1)->DrawItemNo, 1) << "the first paragraph wraps";
    const TQXDrawLineInfo& secondLine = *data.DrawItems[1];
    const fw::TPointF press = Viewer->DocumentToClient({2, secondLine.Top + secondLine.Height / 2});
    Driver.MouseDown(press);
    int s = -1, so = 0, e = -1, eo = 0;
    // Gives draw records, not items, and takes both records before both offsets, unlike
    // GetSelectionBoundsEx.
    data.GetSelBounds(s, e, so, eo, true);
    EXPECT_EQ(std::tuple(s, e), std::tuple(1, 1)) << "one line of the paragraph";
    Driver.MoveTo(At(1, 3), {fw::ssLeft});
    Driver.MouseUp(At(1, 3));
    // The press selected only the second line; reaching another paragraph widens the start to that
    // paragraph's beginning and the end to behind "second".
    EXPECT_EQ(Selection(), Bounds(0, 1, 1, 7));
}

TEST_F(SelectingTest, WordBoundsStopAtDelimiters)
{
    Viewer->AddNL(u"one, two  three", 0, 0);
    Viewer->Format();
    TFolianQXData& data = Data();
    struct Case {
        int Offs;
        bool Inside;
        int W1, W2;
    };
    // The words lie at 1 to 4, 6 to 9 and 11 to 16. An offset on a word's border, such as 4, 6 or
    // 9, is not inside it; only offsets between two of its letters are.
    const Case cases[]
        = {{2, true, 1, 4}, {7, true, 6, 9}, {6, false, 0, 0}, {4, false, 0, 0}, {9, false, 0, 0}, {13, true, 11, 16}};
    for (const Case& c : cases) {
        EXPECT_EQ(data.InsideWord(0, c.Offs), c.Inside) << c.Offs;
        // GetWordBounds is asked only for offsets that lie inside a word.
        if (!c.Inside)
            continue;
        int w1 = 0, w2 = 0;
        data.GetWordBounds(0, c.Offs, w1, w2);
        EXPECT_EQ(std::tuple(w1, w2), std::tuple(c.W1, c.W2)) << c.Offs;
    }
}

TEST_F(SelectingTest, WordsLinesAndPositionsAtAPoint)
{
    Viewer->AddNL(u"alpha beta gamma", 0, 0);
    Viewer->AddNL(u"second paragraph", 0, 0);
    Viewer->Format();
    // Offset 8 lies inside "beta", which runs from 7 to 11; all the queries below use this one
    // point.
    const fw::TPointF inBeta = At(0, 8);
    EXPECT_EQ(Viewer->GetWordAtW(inBeta.X, inBeta.Y), u"beta");
    EXPECT_EQ(Viewer->GetWordAtA(inBeta.X, inBeta.Y), "beta");
    TCustomQXFormattedData* where = nullptr;
    int itemNo = -1;
    TQXUnicodeString word;
    Viewer->GetWordAt(inBeta.X, inBeta.Y, where, itemNo, word);
    EXPECT_EQ(where, &Data());
    EXPECT_EQ(itemNo, 0);

    ASSERT_TRUE(Viewer->SelectWordAt(inBeta.X, inBeta.Y));
    EXPECT_EQ(Selection(), Bounds(0, 7, 0, 11));
    EXPECT_TRUE(Data().Item_InsideSelection(0, 9, false));
    // Offset 7 is the selection's border: it counts as inside only when the last argument is true.
    EXPECT_FALSE(Data().Item_InsideSelection(0, 7, false));
    EXPECT_TRUE(Data().Item_InsideSelection(0, 7, true));
    EXPECT_FALSE(Data().Item_InsideSelection(1, 1, true));
    const fw::TRectF r = Viewer->GetSelectionRect();
    EXPECT_GT(r.Right - r.Left, 0);
    EXPECT_GT(r.Bottom, inBeta.Y);

    // Any offset of the line will do; from 4 the whole line of item 1 is taken, 1 to 17.
    Data().SelectLine(1, 4);
    EXPECT_EQ(Selection(), Bounds(1, 1, 1, 17));
    Viewer->SetAllowSelection(false);
    // With selecting switched off the call answers false instead of selecting the word.
    EXPECT_FALSE(Viewer->SelectWordAt(inBeta.X, inBeta.Y));
}

TEST_F(SelectingTest, AnItemHoldingTheMouseKeepsItUntilItReleasesIt)
{
    Viewer->AddNL(u"first", 0, 0);
    Viewer->AddNL(u"second", 0, 0);
    Viewer->Format();
    TCustomQXItemInfo* first = Data().GetItem(0);
    TCustomQXItemInfo* second = Data().GetItem(1);
    float left = -1, top = -1;
    // Capturing also returns the item's place in the document, which is the corner of its first
    // draw record.
    Data().SetMouseCapture(first, left, top);
    EXPECT_EQ(left, Data().DrawItems[0]->Left);
    EXPECT_EQ(top, Data().DrawItems[0]->Top);
    Driver.MoveTo(At(1, 2));
    EXPECT_EQ(Data().Pointer().LastDIMovedAbove, 0) << "the captured item's record stays the hot one";
    // A release by an item that does not hold the mouse changes nothing.
    Data().ReleaseMouseCapture(second);
    Driver.MoveTo(At(1, 3));
    EXPECT_EQ(Data().Pointer().LastDIMovedAbove, 0) << "only the holder releases";
    Data().ReleaseMouseCapture(first);
    Driver.MoveTo(At(1, 2));
    EXPECT_EQ(Data().Pointer().LastDIMovedAbove, 1);

    // Captures again and sets a focused item, to show that a new layout drops both.
    Data().SetMouseCapture(first, left, top);
    Data().FocusedItemNo = 1;
    Viewer->Format();
    Driver.MoveTo(At(1, 3));
    EXPECT_EQ(Data().Pointer().LastDIMovedAbove, 1) << "formatting forgets the capture";
    EXPECT_EQ(Data().FocusedItemNo, -1);
}

TEST_F(SelectingTest, TheEndOfARecordAndTheStartOfTheNextOnItsLineSelectNothing)
{
    Viewer->AddNL(u"ab", 0, 0);
    // Another text style, so "cd" is an item of its own on the same line as "ab".
    Viewer->Add(u"cd", 1);
    Viewer->AddNL(u"ef", 0, 0);
    Viewer->Format();
    ASSERT_FALSE(Data().DrawItems[1]->FromNewLine);
    // Offset 3 is behind "ab" and offset 1 of the next item is before "cd": two positions with no
    // character between them.
    Data().SetSelectionBounds(0, 3, 1, 1);
    EXPECT_FALSE(Data().SelectionExists(false, false));
    EXPECT_EQ(Selection(), Bounds(0, 3, 1, 1)) << "kept without reset";
    EXPECT_FALSE(Data().SelectionExists(true, false));
    EXPECT_EQ(Selection(), Bounds(-1, 0, -1, 0)) << "removed with reset";
    Data().SetSelectionBounds(1, 3, 2, 1);
    EXPECT_TRUE(Data().SelectionExists(true, false)) << "a line break lies between them";
    // From offset 2 the "b" lies between the two ends, so this is a real selection.
    Data().SetSelectionBounds(0, 2, 1, 1);
    EXPECT_TRUE(Data().SelectionExists(true, false));
}

TEST_F(SelectingTest, ARegisteredOutlineFollowsTheMouse)
{
    Viewer->AddNL(u"first", 0, 0);
    Viewer->AddNL(u"second", 0, 0);
    Viewer->Format();
    std::vector<fw::TPointF> drawn;
    const TQXXorDrawingEvent outline = [&](fw::TObject*, fw::TShiftState, TQXCoord x, TQXCoord y, TQXFMXCanvas&, bool) {
        drawn.push_back({x, y});
    };
    // The same handler object is passed again to UnAssignXorDrawing below, which takes the outline
    // off.
    Data().AssignXorDrawing(outline, nullptr);
    for (fw::TPointF p : {At(0, 2), At(1, 3)}) {
        Driver.MoveTo(p);
        EXPECT_EQ(Data().Pointer().MouseX, p.X);
        EXPECT_EQ(Data().Pointer().MouseY, p.Y);
        EXPECT_TRUE(Data().Pointer().XorImageDrawn) << "drawn again where the mouse is";
    }
    // At least one call for each of the two moves; the exact number is left open.
    EXPECT_GE(drawn.size(), 2u);
    Data().UnAssignXorDrawing(outline, nullptr);
    EXPECT_FALSE(Data().Pointer().XorImageDrawn);
}

TEST_F(SelectingTest, CheckpointPositionsNeedAFormattedDocument)
{
    Viewer->AddNL(u"first", 0, 0);
    Viewer->AddNamedCheckpoint(u"here");
    Viewer->AddNL(u"second", 0, 0);
    TCheckpointData checkpoint = Viewer->FindCheckpointByName(u"here");
    ASSERT_NE(checkpoint, nullptr);
    // Returns the text of the viewer's exception, or an empty string when the call goes through.
    const auto messageOf = [&](TCheckpointData cp) {
        try {
            Viewer->GetCheckpointYEx(cp);
        } catch (const EFolianError& error) {
            return std::string(error.what());
        }
        return std::string();
    };
    EXPECT_EQ(messageOf(checkpoint), "TFolian must be formatted for this operation");
    // The document is still unformatted here, so the null check comes before the check for a
    // layout.
    EXPECT_EQ(messageOf(nullptr), "Parameter can't be NIL");
    Viewer->Format();
    float x = -1, y = -1;
    Viewer->GetCheckpointXY(checkpoint, x, y);
    // A checkpoint belongs to the item added after it, so its position is that of "second".
    const TQXDrawLineInfo& second = *Data().DrawItems[Data().GetItem(1)->DrawItemNo];
    EXPECT_EQ(x, second.Left);
    EXPECT_EQ(y, second.Top);
    EXPECT_EQ(Viewer->GetCheckpointY(0), second.Top);

    // No item follows this checkpoint, so it waits in NotAddedCP, and its position is the left
    // edge at the bottom of the document.
    Viewer->AddNamedCheckpoint(u"pending");
    ASSERT_NE(Data().NotAddedCP, nullptr);
    Viewer->GetCheckpointXY(Data().NotAddedCP, x, y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, Data().DocumentHeight);
}

TEST_F(SelectingTest, ItemsHeldOutsideTheListStandWhereTheyAreAfterALineIsAddedAbove)
{
    // A checkpoint and the item that captured the mouse keep their item; the lines below a paragraph that
    // grows move, and their items are numbered anew, as a full layout gives them.
    Viewer->AddNL(u"first", 0, 0);
    Viewer->AddNamedCheckpoint(u"here");
    Viewer->AddNL(u"second", 0, 0);
    Viewer->AddNL(u"third", 0, 0);
    Viewer->AddNL(u"fourth", 0, 0);
    Viewer->Format();
    TCheckpointData checkpoint = Viewer->FindCheckpointByName(u"here");
    TCustomQXItemInfo* third = Data().GetItem(2);
    std::u16string longText;
    // Two hundred characters do not fit one line at this width, so the first paragraph grows and
    // pushes the others down.
    for (int i = 0; i < 40; ++i)
        longText += u"word ";
    Data().SetItemTextW(0, longText);
    // Lays out only the first paragraph; the ones below are moved, not laid out again.
    Data().FormatParas(0, 0, 0, false);

    float cpX = -1, cpY = -1, capturedX = -1, capturedY = -1;
    Viewer->GetCheckpointXY(checkpoint, cpX, cpY);
    // The capture serves just to read the item's position, so it is released at once.
    Data().SetMouseCapture(third, capturedX, capturedY);
    Data().ReleaseMouseCapture(third);
    // A full layout gives the positions that the partial one has to match.
    Viewer->Format();
    float x = -1, y = -1;
    Viewer->GetCheckpointXY(checkpoint, x, y);
    EXPECT_EQ(cpX, x);
    EXPECT_FLOAT_EQ(cpY, y);
    Data().SetMouseCapture(third, x, y);
    Data().ReleaseMouseCapture(third);
    EXPECT_EQ(capturedX, x);
    EXPECT_FLOAT_EQ(capturedY, y);
}

} // namespace
} // namespace folian::testing
