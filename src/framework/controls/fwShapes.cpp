/*
 * Paints the rectangle and line shapes from their public brush fields. Opacity goes into each
 * drawing call and the brushes are copied to the canvas as they are.
 */
#include "framework/controls/fwShapes.h"

namespace fw {

TShape::TShape(TComponent* owner) : TControl(owner), Fill(bkSolid, claWhite), Stroke(bkSolid, claBlack, 1) { }

TRectF TShape::ShapeRect() const
{
    // A stroke straddles its path, so the inset keeps it inside the control: 4 thick on a control
    // 100 wide, the path runs from 2 to 98.
    float half = Stroke.Kind == bkNone ? 0 : Stroke.Thickness / 2;
    return LocalRect().Inflate(-half, -half);
}

void TRectangle::Paint(TCanvas& canvas, const TRectF&)
{
    TRectF rect = ShapeRect();
    if (Fill.Kind != bkNone) {
        canvas.Fill() = Fill;
        canvas.FillRect(rect, XRadius, YRadius, Corners, Opacity);
    }
    if (Stroke.Kind != bkNone && Stroke.Thickness > 0) {
        canvas.Stroke() = Stroke;
        canvas.DrawRect(rect, XRadius, YRadius, Corners, Opacity);
    }
}

void TLine::Paint(TCanvas& canvas, const TRectF&)
{
    if (Stroke.Kind == bkNone || Stroke.Thickness <= 0)
        return;
    // Shifts a top or left line inwards so that its full thickness shows.
    const float half = Stroke.Thickness / 2;
    const TRectF rect = LocalRect();
    canvas.Stroke() = Stroke;
    switch (LineType) {
    case ltTop:
        canvas.DrawLine({rect.Left, rect.Top + half}, {rect.Right, rect.Top + half}, Opacity);
        break;
    case ltLeft:
        canvas.DrawLine({rect.Left + half, rect.Top}, {rect.Left + half, rect.Bottom}, Opacity);
        break;
    case ltDiagonal:
        canvas.DrawLine({rect.Left, rect.Top}, {rect.Right, rect.Bottom}, Opacity);
        break;
    }
}

} // namespace fw
