// The area size diagram: one circle or square whose area, not side, is linear in the value.

#include "report/visuals/fmxQXReportValueVisualizers.h"

#include "graphics/fmxQXGrIn.h"
#include "style/fmxQXStyle.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tabulon::visuals {

using namespace folian;

// Draws one circle or square in a cell, its area running linearly from that of the smallest shape
// to that of the largest that fits. The content size and the drawing both start from MinSize,
// MaxSize and the margins, so a change to how one treats them has to be matched in the other.
// Drawing turns the value into a fraction of its range, interpolates between the two areas, and
// takes a square root at the end to get back to lengths. Outside value mode the fraction is 1,
// which shows the largest shape.
void TQXReportAreaSizeVisualizer::Publish(fw::Properties<TQXReportAreaSizeVisualizer>& table)
{
    using T = TQXReportAreaSizeVisualizer;
    table.Add("MinSize", &T::MinSize).Default(0);
    table.Add("MaxSize", &T::MaxSize).Default(0);
    table.Add("Shape", &T::Shape).Default(qxrsshCircle);
    table.Add("Gradient", &T::Gradient).Default(false);
}

// A source of another class skips the block, but the base still gets to copy what it can.
void TQXReportAreaSizeVisualizer::Assign(const fw::TPersistent* source)
{
    if (const auto* v = dynamic_cast<const TQXReportAreaSizeVisualizer*>(source)) {
        MinSize = v->MinSize;
        MaxSize = v->MaxSize;
        Shape = v->Shape;
        Gradient = v->Gradient;
    }
    TQXReportCustomValueVisualizer::Assign(source);
}

// Lengths are plain numbers in the style's units, so a length field left out here would keep its
// old number under the new unit.
void TQXReportAreaSizeVisualizer::ConvertToDifferentUnits(
    TQXStyle& style, TQXStyleUnits oldUnits, TQXStyleUnits newUnits)
{
    TQXReportCustomValueVisualizer::ConvertToDifferentUnits(style, oldUnits, newUnits);
    MinSize = style.GetAsDifferentUnitsEx(MinSize, oldUnits, newUnits);
    MaxSize = style.GetAsDifferentUnitsEx(MaxSize, oldUnits, newUnits);
}

fw::TSizeF TQXReportAreaSizeVisualizer::GetContentSize(
    const fw::TSizeF& minCellSize, TQXStyle& style, int pixelsPerInch) const
{
    const auto px = [&](TQXStyleLength v) { return style.GetAsPixels(v, float(pixelsPerInch), 1.0f); };
    const float m = std::max(1.0f, std::min(minCellSize.Width, minCellSize.Height));
    const float minSize = px(MinSize);
    const float hm = px(HMargin);
    const float vm = px(VMargin);
    float width = std::max(m, minSize + 2 * hm);
    float height = std::max(m, minSize + 2 * vm);
    // A MaxSize of 0 means no limit. With a 100 by 40 cell, margins of 2 and a MaxSize of 20
    // pixels, both sides go from 40 down to 24.
    if (MaxSize > 0) {
        // Raising the limit to the smallest size keeps the cap from cutting into the room that
        // MinSize needs.
        const float maxSize = std::max(px(MaxSize), minSize);
        width = std::min(width, maxSize + 2 * hm);
        height = std::min(height, maxSize + 2 * vm);
    }
    return {width, height};
}

namespace {

// The circle case is the ellipse formula, since the two sides can differ in pixels when the device
// resolutions differ.
double ShapeArea(TQXReportSimpleShape shape, double w, double h)
{
    return shape == qxrsshSquare ? w * h : w * std::numbers::pi * h / 4;
}

} // namespace

void TQXReportAreaSizeVisualizer::DisplayValue(const TQXVisualizerTarget& target, const fw::Variant& value)
{
    double p = 1;
    if (target.DrawingMode == qxrdmValue) {
        const auto range = GetMMV(value, true, true);
        if (!range)
            return;
        p = (range->V - range->MinV) / (range->MaxV - range->MinV);
    }
    const float minX = VisualizerX(target, MinSize);
    const float minY = VisualizerY(target, MinSize);
    // A MaxSize below MinSize counts as MinSize.
    const float maxX = std::max(VisualizerX(target, MaxSize), minX);
    const float maxY = std::max(VisualizerY(target, MaxSize), minY);
    const float hm = VisualizerX(target, HMargin);
    const float vm = VisualizerY(target, VMargin);

    float w0 = 0;
    float h0 = 0;
    QXEmbedSquare(minX, minY, w0, h0, 100, target.PSaD);
    const double area0 = ShapeArea(Shape, w0, h0);
    // Margins wider than the cell still leave one pixel to work with.
    float w = std::max(1.0f, target.MinCellSize.Width - 2 * hm);
    float h = std::max(1.0f, target.MinCellSize.Height - 2 * vm);
    if (MaxSize > 0) {
        w = std::min(w, maxX);
        h = std::min(h, maxY);
    }
    // The casts pass temporaries, so the inputs stay intact while w and h are overwritten as
    // results.
    QXEmbedSquare(float(w), float(h), w, h, 100, target.PSaD);
    // When the cell has less room than the smallest shape needs, both areas become equal and the
    // shape no longer varies with the value.
    if (w < w0 || h < h0) {
        w = w0;
        h = h0;
    }
    // With circles of 10 and 30 pixels and p of 0.5, the areas 78.5 and 706.9 give 392.7, a
    // diameter of about 22.4 rather than 20.
    const double area = area0 + p * (ShapeArea(Shape, w, h) - area0);

    fw::TRectF box{target.Rect.Left + hm, target.Rect.Top + vm, target.Rect.Right - hm, target.Rect.Bottom - vm};
    // The box takes the width of the largest shape, not the current one, so shapes for different
    // values share a centre. Other alignments centre in the whole cell.
    if (HAlign == qxcLeft)
        box.Right = box.Left + w;
    else if (HAlign == qxcRight)
        box.Left = box.Right - w;
    if (VAlign == qxcTop)
        box.Bottom = box.Top + h;
    else if (VAlign == qxcBottom)
        box.Top = box.Bottom - h;
    if (box.Right <= box.Left || box.Bottom <= box.Top)
        return;
    const double cx = box.Left + (box.Right - box.Left) / 2.0;
    const double cy = box.Top + (box.Bottom - box.Top) / 2.0;
    // Horizontal pixels per vertical pixel, which makes the shape round or square on the device
    // and not just in pixels.
    const double aspect
        = target.PSaD && target.PSaD->ppiyDevice > 0 ? double(target.PSaD->ppixDevice) / target.PSaD->ppiyDevice : 1.0;

    TQXVisualizerDrawing drawing(target);
    if (!drawing)
        return;
    const bool design = target.DrawingMode == qxrdmDesign;
    // Design mode needs a visible outline, so grey stands in for a missing line colour.
    if (LineColor != 0 || design)
        drawing.SetPen(LineColor != 0 ? LineColor : 0xFFC0C0C0);
    else
        drawing.NoPen();
    drawing.SetBrush(design ? 0 : Color);
    drawing.GI().SetPenAntiAliasing(drawing.Canvas(), Shape == qxrsshCircle ? 1 : 0);

    // With rx = ry * aspect, a circle's area is pi * aspect * ry², and a square's is 4 * aspect *
    // ry²; each is solved for ry.
    const double ry
        = Shape == qxrsshCircle ? std::sqrt(area / (aspect * std::numbers::pi)) : std::sqrt(area / aspect) / 2;
    const double rx = ry * aspect;
    // The negated tests also stop on a NaN, which would pass a plain comparison with <= 0.
    if (!(rx > 0) || !(ry > 0))
        return;
    const fw::TRectF shape{float(cx - rx), float(cy - ry), float(cx + rx), float(cy + ry)};
    // This replaces the plain brush set above and needs the final bounds, so it has to come after
    // both.
    if (Gradient && !design && Color != 0)
        drawing.SetGradientBrush(shape, Color);
    if (Shape == qxrsshCircle)
        drawing.GI().Ellipse(drawing.Canvas(), shape.Left, shape.Top, shape.Right, shape.Bottom);
    else
        drawing.GI().Rectangle(drawing.Canvas(), shape.Left, shape.Top, shape.Right, shape.Bottom);
}

} // namespace tabulon::visuals
