/*
 * Shows draggable points at both ends of a viewer's selection, or one point at the caret, and
 * turns their movement into selection changes. Placement runs from the selection bounds through
 * document coordinates to the control; a drag runs the other way, from a probe position to an item
 * and offset, and then snaps the point to the place really selected. FPositioning marks moves made
 * by this class, so the track handlers ignore them, while FDragging keeps SetPositions away from a
 * point in use. The points are supplied from outside through the setters; placing them sets
 * FActive and Hide clears it.
 */
#include "viewer/fmxQXFMXSelHandles.h"

#include "foundation/fmxQXUni.h"
#include "framework/controls/fwSelectionPoint.h"
#include "framework/controls/fwTextInput.h"
#include "framework/core/fwPlatformProperties.h"
#include "items/fmxQXItem.h"
#include "viewer/fmxFolian.h"

namespace folian {
namespace {

// How far outside the control's rectangle a point may lie and still be shown, so one exactly at
// the edge does not vanish.
constexpr float VisibilityMargin = 5;
constexpr int ScrollStep = 10;
// Timer ticks that an axis waits at the edge before it scrolls, so that brushing the edge does not
// move the document.
constexpr int ScrollDelayTicks = 5;

/// The position one character after (`forward`) or before an item position, skipping a list marker.
void StepPosition(TCustomQXData& data, int& itemNo, int& offs, bool forward)
{
    const int count = data.GetItemCount();
    if (forward) {
        // At the end of an item the step goes to the start of the next one; at the end of the last
        // item the position stays unchanged.
        if (offs >= data.GetOffsAfterItem(itemNo)) {
            if (itemNo + 1 >= count)
                return;
            ++itemNo;
            if (data.GetItem(itemNo)->StyleNo == qxikListMarker && itemNo + 1 < count)
                ++itemNo;
            offs = data.GetOffsBeforeItem(itemNo);
            return;
        }
        const TQXUnicodeString& text = data.GetItem(itemNo)->ItemText;
        const bool pair = offs < static_cast<int>(text.size()) && QXU_IsHighSurrogate(text[offs - 1])
            && QXU_IsLowSurrogate(text[offs]);
        offs += pair ? 2 : 1;
        return;
    }
    if (offs <= data.GetOffsBeforeItem(itemNo)) {
        if (itemNo == 0)
            return;
        --itemNo;
        if (data.GetItem(itemNo)->StyleNo == qxikListMarker && itemNo > 0)
            --itemNo;
        offs = data.GetOffsAfterItem(itemNo);
        return;
    }
    // In text, offset 1 lies before the first character, so the unit just before the position is
    // text[offs - 2]. With a surrogate pair in text[0] and text[1], offset 3 steps back to 1 and
    // never lands between the halves.
    const TQXUnicodeString& text = data.GetItem(itemNo)->ItemText;
    const bool pair = offs >= 3 && QXU_IsLowSurrogate(text[offs - 2]) && QXU_IsHighSurrogate(text[offs - 3]);
    offs -= pair ? 2 : 1;
}

bool Before(int itemNo1, int offs1, int itemNo2, int offs2)
{
    // Document order: the item number decides, and the offset only within the same item. Equal
    // positions are not before each other.
    return itemNo1 < itemNo2 || (itemNo1 == itemNo2 && offs1 < offs2);
}

} // namespace

void QXTouchSelectionChange(TCustomFolian* viewer, bool begins)
{
    // Does nothing without a text service. Calls come in pairs, begin when a point is pressed and
    // end when it is released.
    fw::ITextInput* input = viewer ? viewer->TextInput() : nullptr;
    fw::TTextService* service = input ? input->GetTextService() : nullptr;
    if (!service)
        return;
    if (begins)
        service->BeginSelectionChange();
    else
        service->EndSelectionChange();
}

TQXFMXSelectionHandles::TQXFMXSelectionHandles(TCustomFolian* owner)
    : FOwner(owner)
    , FShouldPlaceLeftSelectionPointBelow(
          fw::PlatformBoolProperty("TextEditor.ShouldPlaceLeftSelectionPointBelow", false))
{
}

// ---- The points ----

void TQXFMXSelectionHandles::Hook(fw::TSelectionPoint* point, TQXSelPtKind kind)
{
    if (!point)
        return;
    using Handler = void (TQXFMXSelectionHandles::*)(fw::TObject*, float&, float&);
    // Indexed by the kind, so the order of the handlers has to follow the values of TQXSelPtKind.
    constexpr Handler moved[] = {
        &TQXFMXSelectionHandles::LeftMoved, &TQXFMXSelectionHandles::RightMoved, &TQXFMXSelectionHandles::CaretMoved};
    point->OnTrack = fw::TSelectionPointTrackEvent(this, moved[kind]);
    point->OnTrackPress = fw::TSelectionPointTrackEvent(this, &TQXFMXSelectionHandles::PointPressed);
    point->OnTrackRelease = fw::TSelectionPointTrackEvent(this, &TQXFMXSelectionHandles::PointReleased);
    // A new point stays hidden until PlacePoints has given it a position.
    point->SetVisible(false);
    point->Touch.InteractiveGestures = {fw::igPan};
    // PointPressed reads the kind back from here, as one handler serves all three points.
    point->Tag = kind;
    if (point->Parent() != FOwner)
        point->SetParent(FOwner);
}

void TQXFMXSelectionHandles::SetLeftSelPt(fw::TSelectionPoint* point)
{
    FLeftSelPt = point;
    Hook(point, qxsptLeft);
}

void TQXFMXSelectionHandles::SetRightSelPt(fw::TSelectionPoint* point)
{
    FRightSelPt = point;
    Hook(point, qxsptRight);
}

void TQXFMXSelectionHandles::SetCaretPt(fw::TSelectionPoint* point)
{
    FCaretPt = point;
    Hook(point, qxsptCaret);
}

void TQXFMXSelectionHandles::Clear()
{
    FLeftSelPt = nullptr;
    FRightSelPt = nullptr;
    FCaretPt = nullptr;
}

bool TQXFMXSelectionHandles::IsValid(bool caretMode) const
{
    // Caret mode needs only the caret point; selection mode needs both ends, as one alone could
    // not show a selection.
    if (caretMode)
        return FCaretPt.Get() != nullptr;
    return FLeftSelPt.Get() && FRightSelPt.Get();
}

bool TQXFMXSelectionHandles::IsVisible() const
{
    return (IsValid(false) && FLeftSelPt->Visible()) || (IsValid(true) && FCaretPt->Visible());
}

void TQXFMXSelectionHandles::SetCaretMoveMode(bool value)
{
    // Without a caret point the mode stays off, whatever is asked.
    FCaretMoveMode = value && IsValid(true);
}

fw::TSizeF TQXFMXSelectionHandles::GetSelPtSize() const
{
    if (fw::TSelectionPoint* point = FLeftSelPt.Get())
        return point->Size();
    if (fw::TSelectionPoint* point = FCaretPt.Get())
        return point->Size();
    return {};
}

// ---- Positions ----

TCustomQXFormattedData* TQXFMXSelectionHandles::TopLevelData() const
{
    return FOwner->GetTopLevelQXData();
}

fw::TPointF TQXFMXSelectionHandles::ToControl(TCustomQXFormattedData& data, float x, float y) const
{
    // The document may be nested or rotated, so the position is first brought to the root document
    // and only then to the control.
    data.RotateCoordsFromDocToScreen(x, y, qxtrbAbsRoot);
    return FOwner->DocumentToClient({x, y});
}

std::optional<fw::TPointF> TQXFMXSelectionHandles::EndPosition(TCustomQXFormattedData& data, bool left) const
{
    int s = -1, so = 0, e = -1, eo = 0;
    // The last argument asks for bounds in document order, so the left point gets the earlier end
    // even when the selection was made backwards.
    data.GetSelectionBoundsEx(s, so, e, eo, true);
    if ((left ? s : e) < 0)
        return std::nullopt;
    float x = 0, top = 0, bottom = 0;
    data.GetCoordsOf(left ? s : e, left ? so : eo, x, top, bottom);
    const fw::TSelectionPoint* point = left ? FLeftSelPt.Get() : FRightSelPt.Get();
    const float grip = point ? point->GripSize() : 0;
    // Both hang below the line where the platform says so; otherwise the left one stands above it.
    const float y = FShouldPlaceLeftSelectionPointBelow ? bottom : left ? top - 2 * grip : bottom + 2 * grip;
    return ToControl(data, x, y);
}

std::optional<fw::TPointF> TQXFMXSelectionHandles::CaretPosition(TCustomQXFormattedData& data) const
{
    int s = -1, so = 0, e = -1, eo = 0;
    // The caret sits at the first bound of the selection, and its point touches the bottom of that
    // line.
    data.GetSelectionBoundsEx(s, so, e, eo, false);
    if (s < 0)
        return std::nullopt;
    float x = 0, top = 0, bottom = 0;
    data.GetCoordsOf(s, so, x, top, bottom);
    return ToControl(data, x, bottom);
}

bool TQXFMXSelectionHandles::PositionsKnown(bool evenForEmptySelection) const
{
    if (!IsValid(false))
        return false;
    TCustomQXFormattedData* data = TopLevelData();
    if (!data)
        return false;
    // An empty selection normally has no points. The caller can ask for them anyway, and during a
    // drag they stay, since hiding them would end the drag.
    if (!evenForEmptySelection && !FDragging && !data->SelectionExists(false, false))
        return false;
    int s = -1, so = 0, e = -1, eo = 0;
    data->GetSelectionBoundsEx(s, so, e, eo, false);
    return s >= 0 && e >= 0;
}

bool TQXFMXSelectionHandles::ShouldBeVisible(const fw::TSelectionPoint& point, TQXSelPtKind kind) const
{
    // The dragged point is exempt from the mode and from the area test below, so scrolling it out
    // of view does not take it from under the finger.
    if (FDragging && FDragSelPtKind == kind)
        return true;
    // The caret point shows only in caret mode and the two end points only outside it; nothing
    // shows before the points have been placed.
    if ((kind == qxsptCaret) != FCaretMoveMode || !FActive)
        return false;
    return FOwner->LocalRect().Inflate(VisibilityMargin, VisibilityMargin).Contains(point.Point());
}

void TQXFMXSelectionHandles::UpdateVisibility()
{
    constexpr TQXSelPtKind kinds[] = {qxsptLeft, qxsptRight, qxsptCaret};
    fw::TSelectionPoint* points[] = {FLeftSelPt.Get(), FRightSelPt.Get(), FCaretPt.Get()};
    for (int i = 0; i < 3; ++i)
        if (points[i])
            points[i]->SetVisible(ShouldBeVisible(*points[i], kinds[i]));
}

void TQXFMXSelectionHandles::SetPositions(bool evenForEmptySelection)
{
    // Outside requests must not shift a point that is being dragged or placed; UpdatePositions is
    // the way to refresh during a drag.
    if (FPositioning || FDragging)
        return;
    PlacePoints(evenForEmptySelection);
}

void TQXFMXSelectionHandles::PlacePoints(bool evenForEmptySelection)
{
    TCustomQXFormattedData* data = TopLevelData();
    if (FCaretMoveMode) {
        const std::optional<fw::TPointF> caret = data && IsValid(true) ? CaretPosition(*data) : std::nullopt;
        if (!caret) {
            Hide();
            return;
        }
        // Guards against the point's own track event: CaretMoved returns at once while this is
        // set, so placing the point does not change the selection.
        FPositioning = true;
        FActive = true;
        FCaretPt->SetPoint(*caret);
        FPositioning = false;
        UpdateVisibility();
        FCaretPt->BringToFront();
        return;
    }
    // PositionsKnown also checks that there is a document, so data may be dereferenced after it.
    // The right end is asked for only if the left one was found, so testing the right one covers
    // both.
    const auto leftEnd = PositionsKnown(evenForEmptySelection) ? EndPosition(*data, true) : std::nullopt;
    const auto rightEnd = leftEnd ? EndPosition(*data, false) : std::nullopt;
    if (!rightEnd) {
        Hide();
        return;
    }
    int s = -1, so = 0, e = -1, eo = 0;
    data->GetSelectionBoundsEx(s, so, e, eo, false);
    // The bounds are read in the order the selection was made. From item 3 to item 1 the end lies
    // before the start, so the left point belongs to the end; MoveSelectionEnd relies on this
    // flag.
    FInvertedSelection = Before(e, eo, s, so);
    FPositioning = true;
    FActive = true;
    FLeftSelPt->SetPoint(*leftEnd);
    FRightSelPt->SetPoint(*rightEnd);
    FPositioning = false;
    UpdateVisibility();
    FLeftSelPt->BringToFront();
    FRightSelPt->BringToFront();
}

void TQXFMXSelectionHandles::UpdatePositions()
{
    // Only refreshes points that are already shown; it never brings them up. It also keeps out
    // while the document is being updated by an input method.
    if (!FActive)
        return;
    if (TFolianQXData* root = FOwner->QXData(); !root || root->State.Has(qxstUpdatingIME))
        return;
    // Also during a drag: the point under the finger stays shown, and keeps the mouse, wherever scrolling
    // takes the others.
    if (!FPositioning)
        PlacePoints(true);
}

void TQXFMXSelectionHandles::Hide()
{
    // Ends a drag as well: the scroll timer stops and the dragged point loses its exemption from
    // hiding. Only a later SetPositions can show the points again.
    StopAutoScroll();
    FActive = false;
    FDragging = false;
    for (fw::TSelectionPoint* point : {FLeftSelPt.Get(), FRightSelPt.Get(), FCaretPt.Get()})
        if (point)
            point->SetVisible(false);
}

// ---- Dragging ----

void TQXFMXSelectionHandles::PointPressed(fw::TObject* sender, float& /*x*/, float& /*y*/)
{
    auto* point = static_cast<fw::TSelectionPoint*>(sender);
    // Set before anything else can ask for visibility or placement, so the pressed point is
    // protected from the start.
    FDragging = true;
    FDragSelPtKind = static_cast<TQXSelPtKind>(point->Tag);
    const bool caret = FDragSelPtKind == qxsptCaret;
    SetLoupe(true, caret ? fw::lmCircle : fw::lmRectangle);
    // PointReleased makes the same test, so the mode must not change during a drag, or begin and
    // end would not match.
    if (!FCaretMoveMode)
        QXTouchSelectionChange(FOwner, true);
    FOwner->ShowLoupe();
}

void TQXFMXSelectionHandles::PointReleased(fw::TObject* /*sender*/, float& /*x*/, float& /*y*/)
{
    StopAutoScroll();
    // Cleared before the visibility update, so the released point is judged like the others and
    // disappears if it was left outside the control.
    FDragging = false;
    UpdateVisibility();
    if (!FCaretMoveMode)
        QXTouchSelectionChange(FOwner, false);
    FOwner->HideLoupe();
}

bool TQXFMXSelectionHandles::ResolveProbe(fw::TPointF probe, int& itemNo, int& offs) const
{
    TCustomQXFormattedData* data = TopLevelData();
    if (!data)
        return false;
    // The search works in the coordinates of the document that holds the selection, which need not
    // be the root.
    const fw::TPointF p = FOwner->ClientToDocumentOf(*data, probe);
    int drawItemNo = -1, drawOffs = 0;
    data->FindDrawItemForSel(p.X, p.Y, drawItemNo, drawOffs, false, false, true, false);
    // No item near the probe means failure, and the callers then leave the selection and the point
    // alone.
    if (drawItemNo < 0)
        return false;
    data->DrawItem2Item(drawItemNo, drawOffs, itemNo, offs);
    return itemNo >= 0;
}

void TQXFMXSelectionHandles::KeepPointAt(fw::TSelectionPoint& point, fw::TPointF at, float& x, float& y)
{
    FPositioning = true;
    point.SetPoint(at);
    FPositioning = false;
    // The track handlers receive these by reference, so writing them back hands the snapped place
    // to the point instead of the finger's.
    x = at.X;
    y = at.Y;
}

void TQXFMXSelectionHandles::MoveSelectionEnd(bool left, float& x, float& y)
{
    if (FPositioning)
        return;
    // Both ends share this method. The point's place is turned into a probe on the text line, the
    // probe into an item position, and the selection is changed only at the end that belongs to
    // this point.
    fw::TSelectionPoint* point = left ? FLeftSelPt.Get() : FRightSelPt.Get();
    TCustomQXFormattedData* data = TopLevelData();
    if (!point || !data)
        return;
    const float grip = point->GripSize();
    const fw::TPointF proposed{x, y};
    fw::TPointF probe = proposed;
    // Takes back the offset that EndPosition added: with a grip of 8, a left point at 84 probes at
    // 100, the top of its line. A point hanging below probes its own height higher.
    if (left)
        probe.Y += FShouldPlaceLeftSelectionPointBelow ? -point->Height() : 2 * grip;
    else
        probe.Y -= FShouldPlaceLeftSelectionPointBelow ? point->Height() : 2 * grip;
    int itemNo = -1, offs = 0;
    if (ResolveProbe(probe, itemNo, offs)) {
        int s = -1, so = 0, e = -1, eo = 0;
        data->GetSelectionBoundsEx(s, so, e, eo, false);
        // The moving end is the start, or the end of a backwards selection; the other end stays.
        const bool movesStart = left != FInvertedSelection;
        // The left point moves the start of a forward selection and the end of a backward one. The
        // "other" pair is the fixed end; the "low" pair is where the moving end stands now.
        const int otherNo = movesStart ? e : s;
        const int otherOffs = movesStart ? eo : so;
        const int lowNo = movesStart ? s : e;
        const int lowOffs = movesStart ? so : eo;
        // The left point stays before the right one's bound, the right after the left one's, with at least
        // one character between.
        if (left ? !Before(itemNo, offs, otherNo, otherOffs) : !Before(otherNo, otherOffs, itemNo, offs)) {
            // The point reached or passed the fixed end, so it is set one step short of it. With
            // the fixed end at offset 6, a left point dragged to offset 9 of the same text ends at
            // 5, and a right point dragged to 2 ends at 7. The ends thus never swap, which keeps
            // FInvertedSelection valid through the drag.
            itemNo = otherNo;
            offs = otherOffs;
            StepPosition(*data, itemNo, offs, !left);
        }
        // Small movements within one character change nothing and need no repaint.
        if (itemNo != lowNo || offs != lowOffs) {
            if (movesStart)
                data->SetSelectionBounds(itemNo, offs, e, eo);
            else
                data->SetSelectionBounds(s, so, itemNo, offs);
            FOwner->RepaintControl(true);
        }
        // Runs also when the selection did not change, so the point jumps back to the selected end
        // instead of floating with the finger.
        if (const std::optional<fw::TPointF> placed = EndPosition(*data, left))
            KeepPointAt(*point, *placed, x, y);
    }
    // Uses the place asked for, because x and y may by now hold the snapped one, which would hide
    // that the finger is at the edge.
    StartAutoScroll(proposed.X, proposed.Y);
    SetLoupe(left, fw::lmRectangle);
}

void TQXFMXSelectionHandles::LeftMoved(fw::TObject* /*sender*/, float& x, float& y)
{
    MoveSelectionEnd(true, x, y);
}

void TQXFMXSelectionHandles::RightMoved(fw::TObject* /*sender*/, float& x, float& y)
{
    MoveSelectionEnd(false, x, y);
}

void TQXFMXSelectionHandles::CaretMoved(fw::TObject* /*sender*/, float& x, float& y)
{
    if (FPositioning)
        return;
    fw::TSelectionPoint* point = FCaretPt.Get();
    TCustomQXFormattedData* data = TopLevelData();
    if (!point || !data)
        return;
    const fw::TPointF proposed{x, y};
    int itemNo = -1, offs = 0;
    // The point hangs below the caret, so the probe lies its own height higher, back on the line.
    if (ResolveProbe({x, y - point->Height()}, itemNo, offs)) {
        int s = -1, so = 0, e = -1, eo = 0;
        data->GetSelectionBoundsEx(s, so, e, eo, false);
        // Both bounds are compared, so a selection that merely starts here is still collapsed to a
        // caret.
        if (s != itemNo || so != offs || e != itemNo || eo != offs) {
            data->SetSelectionBounds(itemNo, offs, itemNo, offs);
            FOwner->RepaintControl(true);
        }
        if (const std::optional<fw::TPointF> placed = CaretPosition(*data))
            KeepPointAt(*point, *placed, x, y);
    }
    StartAutoScroll(proposed.X, proposed.Y);
    SetLoupe(true, fw::lmCircle);
}

void TQXFMXSelectionHandles::SetLoupe(bool leftSide, fw::TLoupeMode mode)
{
    FOwner->SetLoupeAtSelection(leftSide, mode);
}

// ---- Autoscroll ----

void TQXFMXSelectionHandles::StartAutoScroll(float x, float y)
{
    const fw::TRectF area = FOwner->LocalRect();
    // The step is subtracted from the scroll position later: at the left or top edge +10 scrolls
    // back by 10, at the opposite edge -10 scrolls forward. Strictly inside, an axis has step 0.
    const int dx = x <= area.Left ? ScrollStep : x >= area.Right ? -ScrollStep : 0;
    const int dy = y <= area.Top ? ScrollStep : y >= area.Bottom ? -ScrollStep : 0;
    // The wait starts only when an axis goes from resting to scrolling. Further movement at the
    // edge does not restart it, and the two axes wait separately.
    if (dx != 0 && FScrollDX == 0)
        FHScrollCountDown = ScrollDelayTicks;
    if (dy != 0 && FScrollDY == 0)
        FVScrollCountDown = ScrollDelayTicks;
    FScrollDX = dx;
    FScrollDY = dy;
    if (dx == 0 && dy == 0) {
        StopAutoScroll();
        return;
    }
    if (!FTimer) {
        FTimer = fw::Make<fw::TTimer>();
        FTimer->SetInterval(100);
        FTimer->OnTimer = fw::TNotifyEvent(this, &TQXFMXSelectionHandles::DoOnTimer);
    }
    FTimer->SetEnabled(true);
}

void TQXFMXSelectionHandles::StopAutoScroll()
{
    if (FTimer)
        FTimer->SetEnabled(false);
    // Zero steps also make the next StartAutoScroll begin with a full wait.
    FScrollDX = 0;
    FScrollDY = 0;
}

void TQXFMXSelectionHandles::DoOnTimer(fw::TObject* /*sender*/)
{
    int dx = FScrollDX;
    int dy = FScrollDY;
    // Only the local copy is zeroed, so the direction is kept while waiting. With a delay of 5,
    // five ticks pass without movement and the sixth scrolls.
    if (dx != 0 && FHScrollCountDown > 0) {
        --FHScrollCountDown;
        dx = 0;
    }
    if (dy != 0 && FVScrollCountDown > 0) {
        --FVScrollCountDown;
        dy = 0;
    }
    if (dx != 0)
        FOwner->SetHPos(FOwner->GetHPos() - static_cast<float>(dx));
    if (dy != 0)
        FOwner->SetVScrollPos(FOwner->GetVPos() - static_cast<float>(dy));
}

} // namespace folian
