// Touch selection: the handles that the viewer draws itself where its style has no selection points (long tap,
// pan dragging, painting), and the framework selection points where it has them (placing, dragging, autoscroll,
// visibility).

#include "ViewerFixture.h"

#include "document/fmxQXDataRootPropsEx.h"
#include "formatting/fmxDLines.h"
#include "framework/controls/fwSelectionPoint.h"
#include "framework/controls/fwStyle.h"
#include "framework/core/fwPlatform.h"
#include "framework/core/fwPlatformProperties.h"
#include "framework/core/fwStrUtils.h"
#include "framework/drawing/fwBitmap.h"
#include "support/MessagePump.h"
#include "tables/fmxQXTable.h"
#include "viewer/fmxQXFMXSelHandles.h"
#include "viewer/fmxQXSelHandles.h"

namespace folian::testing {
namespace {

// Text offsets are caret places counted from 1, so offset 1 stands before the first letter and an
// end offset stands after the last selected one. "alpha" is 1..6, "beta" 7..11, "gamma" 12..17 and
// "delta" 18..23.
constexpr const char16_t* Words = u"alpha beta gamma delta";

// Holds an item number and a caret offset for each end, in the order that GetSelectionBoundsEx
// fills them. In a one-item document {0, 7, 0, 11} is the word "beta"; equal start and end mean a
// bare caret.
struct Selection {
    int Start = -1, StartOffs = 0, End = -1, EndOffs = 0;
    friend bool operator==(const Selection&, const Selection&) = default;
};

class TouchTest : public ViewerTest {
protected:
    // The document is left empty here. Each test or derived fixture adds its text and calls Format
    // before it asks for coordinates.
    TouchTest()
    {
        Viewer->SetStyle(Style.get());
        Viewer->SetBounds(0, 0, 300, 120);
    }

    // Reads the selection of the root document, so a selection made inside a table cell has to be
    // read from the cell. With normalize the earlier end comes first, even if the selection was
    // set backwards.
    Selection Selected(bool normalize = true) const
    {
        Selection s;
        Viewer->QXData()->GetSelectionBoundsEx(s.Start, s.StartOffs, s.End, s.EndOffs, normalize);
        return s;
    }

    /// A form point of a document point of the root document.
    fw::TPointF FormPoint(float x, float y) const { return Viewer->LocalToAbsolute(Viewer->DocumentToClient({x, y})); }

    /// Where the caret stands at an offset of the item, in form coordinates (x, middle of the line).
    fw::TPointF AtOffset(int offs, int itemNo = 0) const
    {
        float x = 0, top = 0, bottom = 0;
        Viewer->QXData()->GetCoordsOf(itemNo, offs, x, top, bottom);
        return FormPoint(x, (top + bottom) / 2);
    }

    TQXDataRootProperties& Props() const { return *Viewer->RootProperties(); }
};

/// A viewer whose style has no selection points, so that it draws its own handles.
class SelfDrawnHandlesTest : public TouchTest {
protected:
    // Copies the registered style by value and strips the points from the copy, which leaves
    // "memostyle" untouched for other tests. The copy must be registered before the viewer looks
    // it up by name.
    SelfDrawnHandlesTest()
    {
        fw::TStyleDescription style = *fw::FindStyle("memostyle");
        style.Name = "memowithoutpoints";
        std::erase_if(style.Resources, [](const fw::TStyleResource& r) { return r.Kind == fw::srkSelectionPoint; });
        fw::RegisterStyle(style);
        Viewer->SetStyleLookup("memowithoutpoints");
        Viewer->AddNL(Words, 0, 0);
        Viewer->Format();
    }
    // The style registry outlives a single test, so the name is removed again. The viewer belongs
    // to the base fixture and still exists at this moment.
    ~SelfDrawnHandlesTest() override { fw::UnregisterStyle("memowithoutpoints"); }

    // May be null, which is why tests assert it after a long tap and before they call
    // HandleCentre, which dereferences it.
    TQXSelectionHandles* Handles() const { return Props().SelectionHandles.get(); }

    /// The form point at the middle of a handle.
    fw::TPointF HandleCentre(bool start) const
    {
        // X1 and X2 are document coordinates of the selection ends. The centre lies half a handle
        // below the bottom of the line, shifted by the offset that pushes circles apart and by one
        // more unit outwards, so the start handle leans left and the end handle right.
        const TQXSelectionHandles& h = *Handles();
        const float s = h.SizeUnit(19);
        return start ? FormPoint(h.X1 + h.Offset1.Width - 1, h.Bottom1 + s / 2)
                     : FormPoint(h.X2 + h.Offset2.Width + 1, h.Bottom2 + s / 2);
    }
};

TEST_F(SelfDrawnHandlesTest, LongTapSelectsAWordAndShowsHandlesThatArePainted)
{
    Viewer->SetStyleLookup("memowithoutpoints");
    // Without points from the style the framework handles are not valid, and this is the condition
    // for the viewer to draw its own.
    ASSERT_FALSE(Viewer->QXData()->GetFMXSelectionHandles()->IsValid(false));
    Driver.LongTap(AtOffset(8)); // in "beta"
    EXPECT_EQ(Selected(), (Selection{0, 7, 0, 11}));
    ASSERT_TRUE(Handles());
    EXPECT_TRUE(Viewer->SelectionHandlesVisible());

    // The outline of each handle is drawn in a darkened selection colour in the square below its end.
    const fw::TBitmap bitmap = Render();
    // The scan covers the square of side s around the centre that HandleCentre computes, so size
    // and position come from the same numbers as the painting.
    const float s = Handles()->SizeUnit(19);
    for (const bool start : {true, false}) {
        const fw::TPointF c = HandleCentre(start);
        int outlined = 0;
        for (int y = int(c.Y - s / 2); y <= int(c.Y + s / 2); ++y)
            for (int x = int(c.X - s / 2); x <= int(c.X + s / 2); ++x) {
                const fw::TAlphaColor p = bitmap.Pixel(x, y);
                // Counts pixels whose blue exceeds their red by more than 40. White background and
                // black text have equal channels and add nothing, while a blue-tinted outline
                // does.
                outlined += (p & 0xFF) > ((p >> 16) & 0xFF) + 40;
            }
        // A small threshold is enough to prove that an outline is there without fixing its exact
        // shape.
        EXPECT_GT(outlined, 10) << "below the " << (start ? "start" : "end");
    }

    // A long tap on a handle keeps the selection.
    Driver.LongTap(HandleCentre(false));
    EXPECT_EQ(Selected(), (Selection{0, 7, 0, 11}));
}

TEST_F(SelfDrawnHandlesTest, PanningAHandleMovesItsEndAndSwapsRolesAcrossTheOther)
{
    Driver.LongTap(AtOffset(8));
    ASSERT_TRUE(Handles());
    int selects = 0;
    Viewer->OnSelect = [&](fw::TObject*) { ++selects; };

    const fw::TPointF end = HandleCentre(false);
    // The finger moves sideways only, at the height of the handle below the line. The end goes
    // from 11 to 17, just after "gamma", and the start stays at 7.
    Driver.Pan(end, {AtOffset(17).X, end.Y});
    EXPECT_EQ(Selected(), (Selection{0, 7, 0, 17}));
    EXPECT_FALSE(Handles()->Dragging());
    // Only the fact that OnSelect fires is checked, since the number of calls depends on how many
    // moves the pan is made of.
    EXPECT_GT(selects, 0);

    // The start handle dragged past the end continues as the end.
    const fw::TPointF start = HandleCentre(true);
    // The start at 7 is pulled past the end at 17. The end that was not touched becomes the new
    // start, and the dragged one finishes at 20.
    Driver.Pan(start, {AtOffset(20).X, start.Y});
    EXPECT_EQ(Selected(), (Selection{0, 17, 0, 20}));

    // Mouse presses do nothing while the handles are shown.
    Driver.Click(AtOffset(2));
    EXPECT_EQ(Selected(), (Selection{0, 17, 0, 20}));
}

// The padding moves the text and the handles alike; a pan that starts on a handle drags it to the character
// under the finger.
TEST_F(SelfDrawnHandlesTest, InAPaddedViewerAHandleIsHitAndDraggedToTheCharacterUnderTheFinger)
{
    Viewer->Padding = {30, 24, 0, 0};
    // The layout made by the fixture predates the padding, so the document is formatted again
    // before any point is computed.
    Viewer->Format();
    Driver.LongTap(AtOffset(8));
    ASSERT_TRUE(Handles());
    const fw::TPointF end = HandleCentre(false);
    Driver.Pan(end, {AtOffset(17).X, end.Y});
    EXPECT_EQ(Selected(), (Selection{0, 7, 0, 17}));
}

TEST_F(SelfDrawnHandlesTest, CirclesOnOneLineArePushedApart)
{
    Style->SetSelectionHandleKind(qxshkCircle);
    // A set of handles filled in by hand, so that the arithmetic of CalculatePositions can be
    // checked with chosen coordinates and without a long tap.
    TQXSelectionHandles handles;
    handles.QXData = Viewer->QXData();
    handles.X1 = 10;
    handles.X2 = 12;
    handles.Bottom1 = handles.Bottom2 = 30;
    handles.CalculatePositions();
    const float b = handles.SizeUnit(21);
    // The ends are 2 apart and the circles should keep a gap of 3, so b - 2 + 3 is missing and
    // each circle gives half of it. Afterwards the centres are 2 + (b + 1) = b + 3 apart.
    EXPECT_FLOAT_EQ(handles.Offset1.Width, -(b - 2 + 3) / 2);
    EXPECT_FLOAT_EQ(handles.Offset2.Width, (b - 2 + 3) / 2);

    // At a distance of exactly b + 3 nothing is missing. The zero also shows that
    // CalculatePositions replaces the offsets of the previous call instead of adding to them.
    handles.X2 = 10 + b + 3; // far enough apart
    handles.CalculatePositions();
    EXPECT_EQ(handles.Offset1.Width, 0);

    Style->SetSelectionHandleKind(qxshkWedge);
    // Back to the distance at which circles were moved, so that only the handle kind differs.
    handles.X2 = 12;
    handles.CalculatePositions();
    EXPECT_EQ(handles.Offset2.Width, 0) << "wedges never move";
}

TEST_F(SelfDrawnHandlesTest, HandlesShownOnRequestAndHitByTheNearerCentre)
{
    EXPECT_FALSE(Viewer->SelectionHandlesVisible());
    // The request alone shows the handles: no long tap has taken place and nothing is selected.
    Viewer->SetSelectionHandlesVisible(true);
    EXPECT_TRUE(Viewer->SelectionHandlesVisible()) << "even without a selection";
    Viewer->SetSelectionHandlesVisible(false);
    EXPECT_FALSE(Viewer->SelectionHandlesVisible());

    TQXSelectionHandles handles;
    handles.QXData = Viewer->QXData();
    handles.X1 = 50;
    handles.X2 = 60;
    handles.Bottom1 = handles.Bottom2 = 20;
    const float s = handles.SizeUnit(19);
    bool upper = false;
    // The handle centres are at 49 and 61, one unit outside X1 and X2, and half a handle below the
    // line. A point at a centre must go to that handle, even if the squares around the two
    // overlap. The flag tells which one was hit: true for the first, false for the second.
    EXPECT_TRUE(handles.GetHandleAt(49, 20 + s / 2, upper));
    EXPECT_TRUE(upper);
    EXPECT_TRUE(handles.GetHandleAt(61, 20 + s / 2, upper));
    EXPECT_FALSE(upper);
    // Only the return value counts for a miss, so the flag is not looked at.
    EXPECT_FALSE(handles.GetHandleAt(200, 20, upper));
}

// ---- Framework selection points ----

/// Posing as a touch platform, where the style gives the viewer selection points and the platform a loupe.
class SelectionPointsTest : public TouchTest {
protected:
    /// The words stand on the third line, so that the points above and below it are inside the control.
    static constexpr int W = 2;

    // The platform is posed before the style is looked up and the loupe created, because both
    // depend on it. The thirty lines at the end make the document taller than the 120 high viewer,
    // which the scrolling tests need.
    SelectionPointsTest()
    {
        Host.PoseAs(fw::pfAndroid);
        Viewer->SetStyleLookup("memostyle");
        Viewer->RootProperties()->LoupeService = fw::TLoupe::Create();
        Viewer->AddNL(u"first line", 0, 0);
        Viewer->AddNL(u"second line", 0, 0);
        Viewer->AddNL(Words, 0, 0);
        for (int i = 0; i < 30; ++i)
            Viewer->AddNL(u"more lines below", 0, 0);
        Viewer->Format();
    }

    // Dereferences without a check, so it is meant for a viewer that has its framework handles.
    // The first test below also asserts that they are valid.
    TQXFMXSelectionHandles& Points() const { return *Viewer->QXData()->GetFMXSelectionHandles(); }

    /// Presses a point, moves it to a form point and, unless `hold`, releases it.
    void DragPoint(fw::TSelectionPoint& point, fw::TPointF to, bool hold = false)
    {
        // The press lands one grip size in from the corner of the point on both axes, and the way
        // to the target is made in two moves. With `hold` the button stays down, so the state
        // during a drag can be examined; the caller then has to send the MouseUp.
        const fw::TPointF from = point.LocalToAbsolute({point.GripSize(), point.GripSize()});
        Driver.MouseDown(from);
        Driver.MoveTo({(from.X + to.X) / 2, (from.Y + to.Y) / 2});
        Driver.MoveTo(to);
        if (!hold)
            Driver.MouseUp(to);
    }
};

TEST_F(SelectionPointsTest, PointsStandAtTheEndsOfTheSelection)
{
    ASSERT_TRUE(Points().IsValid(false));
    // The points react to a selection made in code just as to one made by touch.
    Viewer->QXData()->SetSelectionBounds(W, 7, W, 11);
    fw::TSelectionPoint& left = *Points().LeftSelPt();
    fw::TSelectionPoint& right = *Points().RightSelPt();
    EXPECT_TRUE(left.Visible());
    EXPECT_TRUE(right.Visible());
    // The caret point has no place while there is a range with two ends.
    EXPECT_FALSE(Points().CaretPt()->Visible());
    float x = 0, top = 0, bottom = 0;
    Viewer->QXData()->GetCoordsOf(W, 7, x, top, bottom);
    // The left point stands two grip sizes above the top of its line and the right point two below
    // the bottom, so the grips do not cover the selected text.
    EXPECT_EQ(left.Point(), Viewer->DocumentToClient({x, top - 2 * left.GripSize()})) << "above the line";
    Viewer->QXData()->GetCoordsOf(W, 11, x, top, bottom);
    EXPECT_EQ(right.Point(), Viewer->DocumentToClient({x, bottom + 2 * right.GripSize()}));

    Viewer->QXData()->Deselect(nullptr, true);
    EXPECT_FALSE(left.Visible());
}

TEST_F(SelectionPointsTest, LeftPointBelowTheLineWhenThePlatformSaysSo)
{
    // The property is set only while the second viewer is made and its handles are created. It is
    // reset before the points are placed, and the handles still report true afterwards, so they
    // keep what they read at the start.
    fw::SetPlatformBoolProperty("TextEditor.ShouldPlaceLeftSelectionPointBelow", true);
    TFolian* other = Form->AddChild(fw::Make<TFolian>());
    ASSERT_TRUE(other->StyleSelectionPoint(qxsptLeft));
    ASSERT_TRUE(other->QXData()->GetFMXSelectionHandles());
    fw::ResetPlatformProperty("TextEditor.ShouldPlaceLeftSelectionPointBelow");
    other->SetStyle(Style.get());
    // Placed under the fixture's viewer, which ends at 120, so the two do not overlap on the form.
    other->SetBounds(0, 130, 300, 100);
    other->AddNL(Words, 0, 0);
    other->Format();
    other->QXData()->SetSelectionBounds(0, 7, 0, 11);
    TQXFMXSelectionHandles& points = *other->QXData()->GetFMXSelectionHandles();
    ASSERT_TRUE(points.ShouldPlaceLeftSelectionPointBelow());
    float x = 0, top = 0, bottom = 0;
    other->QXData()->GetCoordsOf(0, 7, x, top, bottom);
    // In this mode both points stand directly at the bottom of the line, without the distance of
    // two grip sizes.
    EXPECT_EQ(points.LeftSelPt()->Point(), other->DocumentToClient({x, bottom}));
    other->QXData()->GetCoordsOf(0, 11, x, top, bottom);
    EXPECT_EQ(points.RightSelPt()->Point(), other->DocumentToClient({x, bottom}));
}

// Not only scrolling moves the text under the points: a narrower viewer wraps "delta" onto a line of its own.
TEST_F(SelectionPointsTest, PointsFollowTheTextWhenTheViewerIsResized)
{
    // "delta" is the last word of the line and so the first to wrap when the width shrinks.
    Viewer->QXData()->SetSelectionBounds(W, 18, W, 23);
    fw::TSelectionPoint& right = *Points().RightSelPt();
    ASSERT_TRUE(right.Visible());
    const fw::TPointF before = right.Point();
    // No Format call follows: the change of width has to lay out the text again and move the
    // points by itself.
    Viewer->SetBounds(0, 0, 120, 120);
    float x = 0, top = 0, bottom = 0;
    Viewer->QXData()->GetCoordsOf(W, 23, x, top, bottom);
    const fw::TPointF expected = Viewer->DocumentToClient({x, bottom + 2 * right.GripSize()});
    // Guards the check below. If the word stayed on its line, an unmoved point would pass without
    // proving anything.
    ASSERT_NE(expected.Y, before.Y) << "the word moved to another line";
    EXPECT_EQ(right.Point(), expected);
}

TEST_F(SelectionPointsTest, DraggedAcrossTheOtherEndOneCharacterStaysSelected)
{
    // A backwards selection of "cde" in "alpha beta gamma delta" offsets 12..15 (end before start).
    Viewer->QXData()->SetSelectionBounds(W, 15, W, 12);
    fw::TSelectionPoint& left = *Points().LeftSelPt();
    // The left point aims at 21, beyond the right end at 15. It is stopped at 14, so the selection
    // neither becomes empty nor turns around, unlike with the handles that the viewer draws
    // itself.
    DragPoint(left, {AtOffset(21, W).X, left.LocalToAbsolute({left.GripSize(), left.GripSize()}).Y});
    EXPECT_EQ(Selected(), (Selection{W, 14, W, 15})) << "one character just before the right end";

    // The first drag changed the selection, so the same backwards one is set again for the other
    // direction.
    Viewer->QXData()->SetSelectionBounds(W, 15, W, 12);
    fw::TSelectionPoint& right = *Points().RightSelPt();
    // Here the right point aims at 2, before the left end at 12, and is stopped at 13.
    DragPoint(right, {AtOffset(2, W).X, right.LocalToAbsolute({right.GripSize(), right.GripSize()}).Y - 3});
    EXPECT_EQ(Selected(), (Selection{W, 12, W, 13})) << "one character just after the left end";
    EXPECT_FALSE(Points().IsDragging());
}

TEST_F(SelectionPointsTest, InAPaddedViewerAPointDraggedToACharacterSelectsUpToIt)
{
    Viewer->Padding = {30, 24, 0, 0};
    Viewer->Format();
    Viewer->QXData()->SetSelectionBounds(W, 7, W, 11);
    fw::TSelectionPoint& right = *Points().RightSelPt();
    DragPoint(right, {AtOffset(15, W).X, right.LocalToAbsolute({right.GripSize(), right.GripSize()}).Y - 3});
    EXPECT_EQ(Selected(), (Selection{W, 7, W, 15}));
    // The second drag starts from the result of the first: 7..15 becomes 2..15, so the end that is
    // not dragged keeps its place.
    fw::TSelectionPoint& left = *Points().LeftSelPt();
    DragPoint(left, {AtOffset(2, W).X, left.LocalToAbsolute({left.GripSize(), left.GripSize()}).Y});
    EXPECT_EQ(Selected(), (Selection{W, 2, W, 15}));
}

// In a cell the points take the cell's own coordinates, found once through the padding and the table.
TEST_F(SelectionPointsTest, InAPaddedViewerAPointDraggedInACellSelectsUpToTheCharacter)
{
    Viewer->Clear();
    Viewer->Padding = {30, 24, 0, 0};
    Viewer->AddNL(u"first line", 0, 0);
    auto owned = fw::Make<TQXTableItemInfo>(1, 1, Viewer->QXData());
    // The cell pointer is taken before the table is handed to the viewer. Only ownership moves, so
    // the pointer stays usable.
    TQXTableCellData* cell = owned->GetCells(0, 0);
    cell->Clear();
    cell->AddNL(Words, 0, 0);
    Viewer->AddItem(u"", std::move(owned));
    Viewer->Format();
    float x = 0, y = 0;
    cell->GetOriginEx(x, y);
    // A click inside the first line of the cell makes the cell the active document. The points
    // work on that top level data, so it is asserted before the selection is set.
    Driver.Click(Viewer->LocalToAbsolute({x + 5, y + cell->DrawItems[0]->Height / 2}));
    PumpUntilIdle(Host);
    ASSERT_EQ(Viewer->GetTopLevelQXData(), cell);
    cell->SetSelectionBounds(0, 7, 0, 11);
    Points().SetPositions(false);
    fw::TSelectionPoint& right = *Points().RightSelPt();
    ASSERT_TRUE(right.Visible());
    float cx = 0, top = 0, bottom = 0;
    // AtOffset asks the root document, so the target is worked out here: from the cell's
    // coordinates to those of the root, then to the viewer and to the form. Only its X is used for
    // the drag.
    cell->GetCoordsOf(0, 15, cx, top, bottom);
    cell->RotateCoordsFromDocToScreen(cx, top, qxtrbAbsRoot);
    const fw::TPointF to = Viewer->LocalToAbsolute(Viewer->DocumentToClient({cx, top}));
    DragPoint(right, {to.X, right.LocalToAbsolute({right.GripSize(), right.GripSize()}).Y - 3});
    // Selected() would read the root document, while this selection lives in the cell.
    int s = -1, so = 0, e = -1, eo = 0;
    cell->GetSelectionBoundsEx(s, so, e, eo, true);
    EXPECT_EQ((Selection{s, so, e, eo}), (Selection{0, 7, 0, 15}));
}

TEST_F(SelectionPointsTest, AutoscrollWaitsFiveTicksAndStopsInside)
{
    Viewer->QXData()->SetSelectionBounds(W, 7, W, 11);
    fw::TSelectionPoint& right = *Points().RightSelPt();
    const float viewerBottom = Viewer->LocalToAbsolute({0, Viewer->Height()}).Y;
    // The point is held 30 below the lower edge of the viewer, which is what starts the
    // autoscroll.
    DragPoint(right, {AtOffset(11, W).X, viewerBottom + 30}, true);
    // The sign is that of the text's movement: -10 moves the text up, so the scroll position grows
    // by 10 with each tick.
    EXPECT_EQ(Points().ScrollDY(), -10);
    EXPECT_TRUE(right.Visible()) << "a dragged point stays visible outside";
    const float before = Viewer->GetVPos();
    // Five ticks of 100 pass without movement, so briefly leaving the control does not scroll. The
    // sixth is the first to move the view.
    for (int tick = 0; tick < 5; ++tick)
        Host.Advance(100);
    EXPECT_EQ(Viewer->GetVPos(), before);
    Host.Advance(100);
    EXPECT_EQ(Viewer->GetVPos(), before + 10);
    Host.Advance(100);
    EXPECT_EQ(Viewer->GetVPos(), before + 20);

    // AtOffset is evaluated after the scrolling, so it gives the present place of the line, inside
    // the control.
    Driver.MoveTo(AtOffset(11, W));
    EXPECT_EQ(Points().ScrollDY(), 0);
    // The position is taken only after some more time has passed, then compared with a later one.
    // Any further scrolling would show as a difference.
    Host.Advance(300);
    const float stopped = Viewer->GetVPos();
    Host.Advance(300);
    EXPECT_EQ(Viewer->GetVPos(), stopped);
    Driver.MouseUp(AtOffset(11, W));
}

TEST_F(SelectionPointsTest, LoupeFollowsTheDraggedEnd)
{
    fw::TLoupe* loupe = Viewer->RootProperties()->LoupeService.get();
    ASSERT_TRUE(loupe) << "touch platforms have a loupe";
    Viewer->QXData()->SetSelectionBounds(W, 7, W, 11);
    fw::TSelectionPoint& right = *Points().RightSelPt();
    // Held, because the loupe is shown only while the drag lasts and is hidden by the MouseUp.
    DragPoint(right, {AtOffset(15, W).X, right.LocalToAbsolute({right.GripSize(), right.GripSize()}).Y - 3}, true);
    EXPECT_TRUE(loupe->Visible());
    EXPECT_EQ(loupe->Content(), Viewer);
    EXPECT_EQ(loupe->Mode(), fw::lmRectangle);
    EXPECT_NEAR(loupe->ZoomRegionCenter().X, AtOffset(15, W).X, 1);
    Driver.MouseUp(AtOffset(15, W));
    EXPECT_FALSE(loupe->Visible());

    Viewer->SetLoupeAt(40, 50, fw::lmCircle);
    EXPECT_EQ(loupe->Mode(), fw::lmCircle);
    EXPECT_EQ(loupe->ZoomRegionCenter(), Viewer->LocalToAbsolute({40, 50}));
    // The loupe is centred over the point and its lower edge touches it. With a width of 100 and a
    // height of 60, its corner would be at (-10, -10) in the viewer.
    EXPECT_EQ(loupe->Position(), Viewer->LocalToAbsolute({40 - loupe->Width() / 2, 50 - loupe->Height()}));
}

TEST_F(TouchTest, TapCollapsesTheSelectionWhereItLandsButNotDuringALongTap)
{
    Viewer->AddNL(Words, 0, 0);
    Viewer->Format();
    Viewer->QXData()->SetSelectionBounds(0, 1, 0, 5);
    // The state is set by hand to stand for a long tap in progress, during which DoTap must leave
    // the selection alone. The same tap then works once the state is gone.
    Viewer->QXData()->State.Include(qxstLongTap);
    Viewer->QXData()->DoTap(AtOffset(8));
    EXPECT_EQ(Selected(), (Selection{0, 1, 0, 5}));
    Viewer->QXData()->State.Exclude(qxstLongTap);
    Viewer->QXData()->DoTap(AtOffset(8));
    EXPECT_EQ(Selected(), (Selection{0, 8, 0, 8}));
    EXPECT_TRUE(Viewer->IsFocused());
}

// AtOffset gives the form point where the item is drawn, so in a scrolled view the tap must find the item
// below the scrolled-away lines, not the one drawn at that height before scrolling.
TEST_F(TouchTest, ATapInAScrolledViewCollapsesTheSelectionOnTheItemUnderTheFinger)
{
    for (int i = 0; i < 40; ++i)
        Viewer->AddNL(u"line " + fw::IntToStr(i), 0, 0);
    Viewer->Format();
    Viewer->SetVScrollPos(100000);
    // Makes sure that the view did scroll; otherwise the tap would find the right item even with
    // the scroll offset ignored.
    ASSERT_GT(Viewer->QXData()->GetVOffs(), 0);
    const int last = Viewer->QXData()->GetItemCount() - 1;
    // Of 40 items the last is 39, so item 37 is tapped. This lies near the end of the document,
    // far from what an unscrolled view shows.
    Viewer->QXData()->DoTap(AtOffset(3, last - 2));
    EXPECT_EQ(Selected(), (Selection{last - 2, 3, last - 2, 3}));
}

TEST_F(TouchTest, OnIOSATapGoesToTheFrameworkWithinThePaddingThenCollapsesTheSelection)
{
    Viewer->Padding = {10, 6, 0, 0};
    Viewer->AddNL(Words, 0, 0);
    Viewer->Format();
    const fw::TPointF at = AtOffset(8);
    const fw::TPointF local = Viewer->AbsoluteToLocal(at);
    struct Case {
        fw::TOSPlatform Platform;
        fw::TPointF Heard; ///< what OnTap receives
        Selection After;
    };
    // On iOS the handler gets the point less the padding of 10 and 6, and the caret then goes to
    // offset 8. On the other two it gets the plain local point and the selection stays.
    const Case cases[] = {
        {fw::pfIOS, {local.X - 10, local.Y - 6}, {0, 8, 0, 8}},
        {fw::pfLinux, local, {0, 1, 0, 5}},
        {fw::pfAndroid, local, {0, 1, 0, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.Platform));
        Host.PoseAs(c.Platform);
        // Set again for each case, since the iOS one collapses the selection.
        Viewer->QXData()->SetSelectionBounds(0, 1, 0, 5);
        std::vector<fw::TPointF> heard;
        Viewer->OnTap = [&](fw::TObject*, const fw::TPointF& p) {
            heard.push_back(p);
            EXPECT_EQ(Selected(), (Selection{0, 1, 0, 5})) << "the framework hears the tap first";
        };
        Driver.Tap(at);
        // Comparing the whole list also proves that the tap is reported exactly once.
        EXPECT_EQ(heard, (std::vector<fw::TPointF>{c.Heard}));
        EXPECT_EQ(Selected(), c.After);
    }
}

TEST_F(TouchTest, DesktopHasNoSelectionPointsAndNoLoupe)
{
    EXPECT_FALSE(Viewer->QXData()->GetFMXSelectionHandles()->IsValid(false));
    EXPECT_FALSE(Viewer->RootProperties()->LoupeService);
    // With no loupe these three calls have nothing to act on. There is no expectation after them:
    // they pass by returning.
    Viewer->SetLoupeAtSelection(true, fw::lmRectangle);
    Viewer->ShowLoupe();
    Viewer->HideLoupe();
}

TEST_F(TouchTest, DesktopStyleThatSuppliesPointsGetsThem)
{
    // The style holds nothing but the three points, so it is the style and not the platform that
    // decides whether the framework points are used.
    fw::TStyleDescription style{"memowithpoints", {}};
    for (const char* name : {"leftselectionpoint", "rightselectionpoint", "caretpoint"})
        style.Resources.push_back({name, fw::srkSelectionPoint, 0xFF1E90FF, 9.5f});
    fw::RegisterStyle(style);
    Viewer->SetStyleLookup("memowithpoints");
    EXPECT_TRUE(Viewer->QXData()->GetFMXSelectionHandles()->IsValid(false));
    EXPECT_TRUE(Viewer->QXData()->GetFMXSelectionHandles()->IsValid(true));
    // The viewer leaves the style before it is unregistered, and loses its points with the change.
    Viewer->SetStyleLookup("memostyle");
    EXPECT_FALSE(Viewer->QXData()->GetFMXSelectionHandles()->IsValid(false));
    fw::UnregisterStyle("memowithpoints");
}

TEST_F(SelectionPointsTest, PointOutsideTheControlIsHidden)
{
    Viewer->QXData()->SetSelectionBounds(W, 7, W, 11);
    EXPECT_TRUE(Points().LeftSelPt()->Visible());
    // The selection is untouched; scrolling alone decides that the left point is now outside, and
    // scrolling back shows it again.
    Viewer->SetVScrollPos(60);
    EXPECT_FALSE(Points().LeftSelPt()->Visible()) << "scrolled far above the control";
    Viewer->SetVScrollPos(0);
    EXPECT_TRUE(Points().LeftSelPt()->Visible());
}

} // namespace
} // namespace folian::testing
