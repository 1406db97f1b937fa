#pragma once

// Shape controls: a rectangle filled and outlined with the canvas's brushes. The viewer's drop caret and the
// dashed frame of a drag are such rectangles.

#include "framework/controls/fwControl.h"
#include "framework/drawing/fwCanvas.h"

namespace fw {

class TShape : public TControl {
    FW_CLASS(TShape, TControl)

public:
    explicit TShape(TComponent* owner = nullptr);

    /// Brushes used when painting; a change shows at the next paint (call Repaint).
    TBrush Fill;
    TStrokeBrush Stroke;
    /// Applied to fill and outline, 0 to 1.
    float Opacity = 1;

protected:
    /// The rectangle that the outline runs along: the control inset by half the stroke.
    TRectF ShapeRect() const;
};

class TRectangle : public TShape {
    FW_CLASS(TRectangle, TShape)

public:
    explicit TRectangle(TComponent* owner = nullptr) : TShape(owner) { }
    float XRadius = 0;
    float YRadius = 0;
    TCorners Corners = AllCorners;

protected:
    void Paint(TCanvas& canvas, const TRectF& area) override;
};

} // namespace fw
