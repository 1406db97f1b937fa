#pragma once

// Shape controls: a rectangle filled and outlined with the canvas's brushes, and a line. The viewer's drop
// caret and the dashed frame of a drag are such rectangles; a dragged table rule is such a line.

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

FW_ENUM(TLineType, std::uint8_t, ltDiagonal, ltTop, ltLeft)

/// A line drawn with the stroke: from corner to corner, or along the control's top or left edge.
class TLine : public TShape {
    FW_CLASS(TLine, TShape)

public:
    explicit TLine(TComponent* owner = nullptr) : TShape(owner) { }
    TLineType LineType = ltDiagonal;

protected:
    void Paint(TCanvas& canvas, const TRectF& area) override;
};

} // namespace fw
