// The signal strength diagram: rising bars, or slices of one right-angled wedge.

#include "report/visuals/fmxQXReportValueVisualizers.h"

#include "foundation/fmxQXColorFuncs.h"
#include "framework/core/fwStrUtils.h"
#include "graphics/fmxQXGrIn.h"
#include "style/fmxQXStyle.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace tabulon::visuals {

using namespace folian;

void TQXReportSignalStrengthVisualizer::Publish(fw::Properties<TQXReportSignalStrengthVisualizer>& table)
{
    using T = TQXReportSignalStrengthVisualizer;
    table.Add("AlphaColorEmpty", &T::ColorEmpty).Stored(false);
    table.Add("LineAlphaColorEmpty", &T::LineColorEmpty).Stored(false);
    table.Add("Spacing", &T::Spacing).Default(1);
    table.Add("MaxSize", &T::MaxSize).Default(0);
    table.Add("PartsCount", &T::PartsCount).Default(4);
    table.Add("Gradient", &T::Gradient).Default(true);
    table.Add("LineUsesFillColor", &T::LineUsesFillColor).Default(true);
    table.Add("DisplayStyle", &T::DisplayStyle).Default(qxrsssWedges);
    table.Add("OpacityEmpty", &T::OpacityEmpty).Default(50000);
}

void TQXReportSignalStrengthVisualizer::DefineProperties(fw::TFiler& filer)
{
    TQXReportCustomValueVisualizer::DefineProperties(filer);
    DefineColorProperties(filer, {{"ColorEmpty", &ColorEmpty, 0}, {"LineColorEmpty", &LineColorEmpty, 0xFFC0C0C0}});
}

void TQXReportSignalStrengthVisualizer::Assign(const fw::TPersistent* source)
{
    if (const auto* v = dynamic_cast<const TQXReportSignalStrengthVisualizer*>(source)) {
        PartsCount = v->PartsCount;
        Gradient = v->Gradient;
        Spacing = v->Spacing;
        MaxSize = v->MaxSize;
        LineColorEmpty = v->LineColorEmpty;
        ColorEmpty = v->ColorEmpty;
        LineUsesFillColor = v->LineUsesFillColor;
        DisplayStyle = v->DisplayStyle;
        OpacityEmpty = v->OpacityEmpty;
    }
    TQXReportCustomValueVisualizer::Assign(source);
}

// Spacing and MaxSize are lengths and are converted along with the margins, which the base class
// handles. PartsCount is a number of parts and OpacityEmpty a degree, so they stay as they are.
void TQXReportSignalStrengthVisualizer::ConvertToDifferentUnits(
    TQXStyle& style, TQXStyleUnits oldUnits, TQXStyleUnits newUnits)
{
    TQXReportCustomValueVisualizer::ConvertToDifferentUnits(style, oldUnits, newUnits);
    Spacing = style.GetAsDifferentUnitsEx(Spacing, oldUnits, newUnits);
    MaxSize = style.GetAsDifferentUnitsEx(MaxSize, oldUnits, newUnits);
}

fw::TSizeF TQXReportSignalStrengthVisualizer::GetContentSize(
    const fw::TSizeF& minCellSize, TQXStyle& style, int pixelsPerInch) const
{
    return VisualizerSquareContentSize(minCellSize, style, pixelsPerInch, *this, MaxSize);
}

void TQXReportSignalStrengthVisualizer::DisplayValue(const TQXVisualizerTarget& target, const fw::Variant& value)
{
    // A count from a stream is bounded by what can be drawn: a part is at least a pixel wide.
    if (PartsCount < 1 || PartsCount > 100000)
        return;
    // Outside value mode half of the parts are shown as filled. In value mode, 7 in a range of 0
    // to 10 with 4 parts gives 2.8, so 3 are filled.
    int filled = PartsCount / 2;
    if (target.DrawingMode == qxrdmValue) {
        const auto range = GetMMV(value, false, true);
        if (!range)
            return;
        filled = fw::Round(PartsCount * (range->V - range->MinV) / (range->MaxV - range->MinV));
    }
    const float hm = VisualizerX(target, HMargin);
    const float vm = VisualizerY(target, VMargin);
    const float sp = VisualizerX(target, Spacing);
    const fw::TSizeF figure = VisualizerFigureSize(target, *this, MaxSize, 100);
    float w = figure.Width;
    const float h = figure.Height;
    // Parts get a whole width: 100 with 4 parts and a spacing of 1 gives 97 / 4 = 24.25, cut to
    // 24. The total is then recomputed as 25 * 4 - 1 = 99, before GetVisualizerRect aligns the
    // diagram by it.
    const float partW = std::trunc((w - sp * float(PartsCount - 1)) / float(PartsCount));
    if (partW < 1)
        return;
    w = (partW + sp) * float(PartsCount) - sp;
    fw::TRectF box = GetVisualizerRect(target.Rect, w, h, hm, vm);

    TQXVisualizerDrawing drawing(target);
    if (!drawing)
        return;
    TQXGraphicInterface& gi = drawing.GI();
    TQXFMXCanvas* canvas = drawing.Canvas();
    box = gi.AlignRectToPixel(canvas, box);
    const bool design = target.DrawingMode == qxrdmDesign;
    // Sets the look of filled or empty parts and returns the pen width that inset must allow for,
    // 0 when no line is drawn. Design mode has a line even with colour 0, as SetLineAndFill
    // supplies one.
    const auto setPenAndBrush = [&](bool empty) {
        const fw::TAlphaColor line = empty ? LineColorEmpty : LineColor;
        const fw::TAlphaColor fill = empty ? ColorEmpty : Color;
        drawing.SetLineAndFill(line, fill, Gradient, LineUsesFillColor, target.DrawingMode);
        return line != 0 || design ? VisualizerPenWidth(target) : 0.0f;
    };
    float penWidth = setPenAndBrush(false);
    fw::TAlphaColor brush = design ? 0 : Color;
    std::uint8_t opacity = 255;
    if (DisplayStyle == qxrsssBars)
        gi.SetPenAntiAliasing(canvas, 0);

    // The wedge rises from the bottom left to the top right of the box.
    const auto inset = [&](const fw::TRectF& r) {
        const fw::TPointF a = gi.AlignPointToPixel(canvas, {r.Left, r.Top});
        const fw::TPointF b = gi.AlignPointToPixel(canvas, {r.Right, r.Bottom});
        // Half the pen width comes off each side, so the outline stays within the part. penWidth
        // is captured by reference, so empty parts use the width set for them.
        const float d = penWidth / 2;
        return fw::TRectF{a.X + d, a.Y + d, b.X - d, b.Y - d};
    };
    float right = box.Left;
    for (int i = 0; i < PartsCount; ++i) {
        // Reached once, at the first empty part, and not at all when filled equals PartsCount.
        // Without line and fill the rest would be invisible, so the loop then ends.
        if (i == filled) {
            penWidth = setPenAndBrush(true);
            brush = design ? 0 : ColorEmpty;
            if (penWidth == 0 && brush == 0 && !design)
                break;
            opacity = GetPhysicalOpacity(OpacityEmpty);
            // SetLineAndFill left an opaque brush. This applies OpacityEmpty to solid fills, while
            // gradients receive it with each part.
            if (!Gradient || design)
                gi.SetBrush(canvas, brush, brush == 0 ? 0 : opacity);
        }
        const float x = i == 0 ? box.Left : right + sp;
        // The height grows evenly: 40 with 4 parts gives 10, 20, 30 and 40. For wedges it only
        // shapes the gradient rectangle, since their outline follows rise.
        const float partH = h * float(i + 1) / float(PartsCount);
        fw::TRectF part{x, box.Bottom - partH, x + partW, box.Bottom};
        right = part.Right;
        if (Gradient && brush != 0 && !design)
            gi.SetRectangleGradientBrush(canvas, part.Left, part.Top, part.Right, part.Bottom,
                QX_ChangeColorLuminance(brush, 2.0f), brush, true, opacity, opacity);
        if (DisplayStyle == qxrsssBars) {
            const fw::TPointF a = gi.AlignPointToPixel(canvas, {part.Left, part.Top});
            const fw::TPointF b = gi.AlignPointToPixel(canvas, {part.Right, part.Bottom});
            // The next bar is placed from the aligned edge that was drawn, not from the computed
            // one.
            right = b.X;
            gi.Rectangle(canvas, a.X, a.Y, b.X, b.Y);
            continue;
        }
        const fw::TRectF wb = inset(box);
        const fw::TRectF p = inset(part);
        // A wedge without width has no slope: nothing to draw.
        if (!(wb.Right - wb.Left > 0))
            break;
        // The height of the slope at px, measured from the bottom: in a wedge 100 wide and 50
        // high, a point 25 from the left gives 12.5. The slope spans the whole box, so the tops of
        // the parts lie on one line.
        const auto rise = [&](float px) { return (wb.Bottom - wb.Top) * (px - wb.Left) / (wb.Right - wb.Left); };
        // The slope has no height at the left edge of the first part, so that side shrinks to a
        // point and three corners are enough.
        if (i == 0) {
            const std::array<fw::TPointF, 3> points{
                fw::TPointF{p.Left, p.Bottom}, {p.Right, p.Bottom - rise(p.Right)}, {p.Right, p.Bottom}};
            gi.Polygon(canvas, points);
        } else {
            const std::array<fw::TPointF, 4> points{fw::TPointF{p.Left, p.Bottom}, {p.Left, p.Bottom - rise(p.Left)},
                {p.Right, p.Bottom - rise(p.Right)}, {p.Right, p.Bottom}};
            gi.Polygon(canvas, points);
        }
    }
}

} // namespace tabulon::visuals
