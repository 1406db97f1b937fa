/*
 * Places, paints and drags the two touch handles of a selection, and lets the root properties hide
 * them or ask whether one is being dragged. `CalculatePositions` turns the stored ends into
 * offsets, which `Draw` and, through `Centre`, the hit test both add, so a handle is found where
 * it is seen. A drag runs `StartDrag`, any number of `MoveTo` calls, then `EndDrag`; the start
 * point and the dragged end are kept between them. The document is a weak reference, so methods
 * that need it fetch and test it first.
 */
#include "viewer/fmxQXSelHandles.h"

#include "document/fmxQXDataRootPropsEx.h"
#include "formatting/fmxCQXFData.h"
#include "foundation/fmxQXColorFuncs.h"
#include "graphics/fmxQXGrIn.h"
#include "style/fmxQXStyle.h"
#include "viewer/fmxFolian.h"
#include "viewer/fmxQXFMXSelHandles.h"

#include <array>
#include <cmath>

namespace folian {
namespace {

// Ordered by item, then by offset within it: {2, 9} comes before {3, 0}. `MoveTo` relies on this
// to notice that the dragged end has passed the other one.
struct TItemPos {
    int ItemNo = -1;
    int Offs = 0;
    friend bool operator==(const TItemPos&, const TItemPos&) = default;
    friend auto operator<=>(const TItemPos&, const TItemPos&) = default;
};

// Null when the root document's parent control is not such a viewer; callers test for it.
TCustomFolian* ViewerOf(TCustomQXFormattedData& qxData)
{
    return dynamic_cast<TCustomFolian*>(qxData.GetAbsoluteRootData()->GetParentControl());
}

} // namespace

// ---- Owned by the root properties ----

void TQXSelectionHandlesDeleter::operator()(TQXSelectionHandles* handles) const noexcept
{
    fw::detail::Disposer()(handles);
}

void TQXSelectionHandlesDeleter::operator()(TQXFMXSelectionHandles* handles) const noexcept
{
    fw::detail::Disposer()(handles);
}

void TQXDataRootProperties::HideSelectionHandles()
{
    // These handles are only hidden and stay allocated, while those below are destroyed, along
    // with the state of a drag in progress.
    if (FMXSelectionHandles)
        FMXSelectionHandles->Hide();
    SelectionHandles.reset();
}

bool TQXDataRootProperties::IsDraggingSelectionHandles() const
{
    return (FMXSelectionHandles && FMXSelectionHandles->IsDragging())
        || (SelectionHandles && SelectionHandles->Dragging());
}

// ---- Geometry ----

float TQXSelectionHandles::SizeUnit(float base) const
{
    TCustomQXFormattedData* data = QXData.Get();
    if (!data)
        return base;
    float m = 1;
    // A zoom of zero or less is ignored, which also avoids dividing by it. For a base of 19, zoom
    // 2 at 96 dpi gives 9.5, and 192 dpi without a host gives 38.
    if (IQXPaginexInterface* host = data->GetPaginexInterface(); host && host->GetZoomFactor() > 0)
        m = 1 / host->GetZoomFactor();
    const TQXDataRootProperties* props = data->GetAbsoluteRootData()->GetRootProperties();
    const float r = props ? props->GetRealDocumentPixelsPerInch() : 96;
    return m * base * r / 96;
}

void TQXSelectionHandles::CalculatePositions()
{
    // Cleared first, so that shifts from an earlier layout do not survive when the ends move apart
    // or the style uses another shape.
    Offset1 = {};
    Offset2 = {};
    TCustomQXFormattedData* data = QXData.Get();
    TQXStyle* style = data ? data->GetQXStyle() : nullptr;
    if (!style || style->SelectionHandleKind() != qxshkCircle)
        return;
    const float b = SizeUnit(21);
    const float dx = std::fabs(X1 - X2);
    if (std::fabs(Bottom1 - Bottom2) <= 3 && dx < b + 3) {
        // Spreads the circles until they are b + 3 apart. With b = 21 and ends at 100 and 110, d
        // is 7 and the circles move to 93 and 117. If the start lies to the right of the end, the
        // sign flips so that they still part.
        float d = (b - dx + 3) / 2;
        if (X1 > X2)
            d = -d;
        Offset1.Width = -d;
        Offset2.Width = d;
    }
}

fw::TPointF TQXSelectionHandles::Centre(bool start) const
{
    // The handle hangs below the line, so its centre is half its size under the bottom.
    const float s = SizeUnit(19);
    if (start)
        return {X1 + Offset1.Width - 1, Bottom1 + s / 2};
    return {X2 + Offset2.Width + 1, Bottom2 + s / 2};
}

bool TQXSelectionHandles::GetHandleAt(float x, float y, bool& upperBound) const
{
    // The touch radius is the full size, twice that of the drawn circle, so the two areas can
    // overlap. A point inside both goes to the nearer centre, and a tie goes to the end handle.
    // `upperBound` is left untouched when nothing is hit.
    const float s = SizeUnit(19);
    const fw::TPointF c1 = Centre(true);
    const fw::TPointF c2 = Centre(false);
    const float d1 = std::hypot(x - c1.X, y - c1.Y);
    const float d2 = std::hypot(x - c2.X, y - c2.Y);
    if (d1 <= s) {
        upperBound = d2 > d1;
        return true;
    }
    if (d2 <= s) {
        upperBound = false;
        return true;
    }
    return false;
}

// ---- Painting ----

void TQXSelectionHandles::Draw(
    TQXFMXCanvas& qxCanvas, float xOffs, float yOffs, TQXStyle& style, bool draw1, bool draw2)
{
    TQXGraphicInterface& gi = style.GetGraphicInterface();
    const float s = SizeUnit(19);
    // The bare scale factor, so the pen grows with the handle.
    const float m = SizeUnit(96) / 96;
    fw::TAlphaColor selColor = style.SelColor();
    if (selColor == 0)
        selColor = 0xFF0078FF;
    gi.SetPen(&qxCanvas, QX_ChangeColorLuminance(selColor, 0.65f), 2 * m, qxpsInsideFrame);
    gi.SetBrush(&qxCanvas, style.SelTextColor(), 135);
    auto drawOne = [&](float x, float bottom, fw::TSizeF offset, bool start) {
        x += offset.Width - xOffs;
        bottom += offset.Height - yOffs;
        if (style.SelectionHandleKind() == qxshkCircle) {
            gi.Ellipse(&qxCanvas, x - s / 2, bottom, x + s / 2, bottom + s);
            return;
        }
        // The wedge points up at the selection end and spreads away from the text. For a start
        // handle at (100, 50) with s = 20 the corners are (100, 50), (100, 70), (90, 70) and (90,
        // 60).
        const float side = start ? -s / 2 : s / 2;
        const std::array<fw::TPointF, 4> points{
            fw::TPointF{x, bottom}, {x, bottom + s}, {x + side, bottom + s}, {x + side, bottom + s / 2}};
        gi.Polygon(&qxCanvas, points);
    };
    if (draw1)
        drawOne(X1, Bottom1, Offset1, true);
    if (draw2)
        drawOne(X2, Bottom2, Offset2, false);
}

// ---- Dragging ----

void TQXSelectionHandles::StartDrag(float x, float y, bool upperBound)
{
    FDragging = true;
    FStartPoint = {x, y};
    FDraggingUpperBound = upperBound;
    // Comes last because it places the loupe by `FDraggingUpperBound`.
    BeginSelection();
}

bool TQXSelectionHandles::MoveTo(float x, float y)
{
    TCustomQXFormattedData* data = QXData.Get();
    if (!data)
        return false;
    const fw::TPointF before = FDraggingUpperBound ? fw::TPointF{X1, Bottom1} : fw::TPointF{X2, Bottom2};
    // Moves the end by the finger's travel, not to the finger itself, which rests on the handle
    // below the text. The 2 lifts the point off the line's bottom edge into the line.
    const float tx = before.X - FStartPoint.X + x;
    const float ty = before.Y - FStartPoint.Y + y - 2;
    int drawItemNo = -1, drawOffs = 0;
    data->FindDrawItemForSel(tx, ty, drawItemNo, drawOffs, false, false, true, false);
    if (drawItemNo < 0)
        return false;
    TItemPos pos;
    data->DrawItem2Item(drawItemNo, drawOffs, pos.ItemNo, pos.Offs);
    TItemPos start, end;
    data->GetSelectionBoundsEx(start.ItemNo, start.Offs, end.ItemNo, end.Offs, true);
    if (start.ItemNo < 0)
        return false;
    bool changed = false;
    if (FDraggingUpperBound) {
        changed = pos != start;
        start = pos;
        // After a crossing the drag goes on with the other end: a start dragged to offset 12 past
        // an end at 10 of the same item becomes the end. Equal positions do not switch ends.
        FDraggingUpperBound = pos <= end;
    } else {
        changed = pos != end;
        end = pos;
        FDraggingUpperBound = pos < start;
    }
    // Changing the selection may free these handles, so no member may be touched afterwards until
    // this reference is checked.
    fw::Weak<TQXSelectionHandles> self(this);
    if (changed) {
        data->SetSelectionBounds(start.ItemNo, start.Offs, end.ItemNo, end.Offs);
        if (!self)
            return true;
        const fw::TPointF after = FDraggingUpperBound ? fw::TPointF{X1, Bottom1} : fw::TPointF{X2, Bottom2};
        // Shifts the start point by as much as the anchor moved, so the same finger position still
        // gives the same target and the drag does not drift.
        FStartPoint.X += after.X - before.X;
        FStartPoint.Y += after.Y - before.Y;
    }
    if (TCustomFolian* viewer = ViewerOf(*data))
        viewer->SetLoupeAtSelection(FDraggingUpperBound, fw::lmRectangle);
    return changed;
}

void TQXSelectionHandles::EndDrag()
{
    FDragging = false;
    EndSelection();
}

void TQXSelectionHandles::BeginSelection()
{
    if (TCustomQXFormattedData* data = QXData.Get())
        if (TCustomFolian* viewer = ViewerOf(*data)) {
            QXTouchSelectionChange(viewer, true);
            viewer->SetLoupeAtSelection(FDraggingUpperBound, fw::lmRectangle);
        }
}

void TQXSelectionHandles::EndSelection()
{
    if (TCustomQXFormattedData* data = QXData.Get())
        if (TCustomFolian* viewer = ViewerOf(*data)) {
            QXTouchSelectionChange(viewer, false);
            viewer->HideLoupe();
        }
}

} // namespace folian
