/*
 * Paints a round grip that the user drags, and reports press, movement and release through events.
 * The control is a square of twice FGripSize; Point and SetPoint convert between its top-left
 * position and its centre. A left press sets FPressed, without which MouseMove and MouseUp report
 * nothing.
 */
#include "framework/controls/fwSelectionPoint.h"

#include "framework/controls/fwStyle.h"
#include "framework/drawing/fwCanvas.h"

namespace fw {

TSelectionPoint::TSelectionPoint(TComponent* owner) : TControl(owner)
{
    CanFocus = false;
    TabStop = false;
    SetSize({2 * FGripSize, 2 * FGripSize});
}

void TSelectionPoint::SetGripSize(float size)
{
    // The centre is read while the old size still holds and put back afterwards, so resizing
    // leaves the point in place.
    TPointF point = Point();
    FGripSize = std::max(0.0f, size);
    SetSize({2 * FGripSize, 2 * FGripSize});
    SetPoint(point);
}

void TSelectionPoint::ApplyResource(const TStyleResource& resource)
{
    Color = resource.Color;
    if (resource.Size > 0)
        SetGripSize(resource.Size);
    Repaint();
}

TPointF TSelectionPoint::Point() const
{
    return Position() + TPointF{FGripSize, FGripSize};
}

void TSelectionPoint::SetPoint(TPointF point)
{
    SetPosition(point - TPointF{FGripSize, FGripSize});
}

void TSelectionPoint::MouseDown(TMouseButton button, TShiftState shift, float x, float y)
{
    Weak<TSelectionPoint> self(this);
    Inherited::MouseDown(button, shift, x, y);
    if (!self || button != mbLeft)
        return;
    FPressed = true;
    // With a grip size of 5, a press at x = 7 stores 2. A move to x = 10 at position 20 then
    // proposes 20 + 10 - 2 = 28, three beyond the old centre of 25.
    FGrabOffset = TPointF{x, y} - TPointF{FGripSize, FGripSize};
    TPointF p = Point();
    if (OnTrackPress)
        OnTrackPress(this, p.X, p.Y);
}

void TSelectionPoint::MouseMove(TShiftState shift, float x, float y)
{
    Weak<TSelectionPoint> self(this);
    Inherited::MouseMove(shift, x, y);
    if (!self || !FPressed)
        return;
    // Where the grip would go, keeping the place where the finger holds it.
    TPointF proposed = Position() + TPointF{x, y} - FGrabOffset;
    if (OnTrack)
        OnTrack(this, proposed.X, proposed.Y);
    if (self)
        SetPoint(proposed);
}

void TSelectionPoint::MouseUp(TMouseButton button, TShiftState shift, float x, float y)
{
    Weak<TSelectionPoint> self(this);
    Inherited::MouseUp(button, shift, x, y);
    if (!self || button != mbLeft || !FPressed)
        return;
    FPressed = false;
    TPointF p = Point();
    if (OnTrackRelease)
        OnTrackRelease(this, p.X, p.Y);
}

void TSelectionPoint::Paint(TCanvas& canvas, const TRectF&)
{
    canvas.Fill() = TBrush(bkSolid, Color);
    canvas.FillEllipse(LocalRect());
}

} // namespace fw
