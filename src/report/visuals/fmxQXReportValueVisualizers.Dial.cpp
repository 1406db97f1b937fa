// The round diagrams: the gauge's half-circle dial and the progress pie.

#include "report/visuals/fmxQXReportValueVisualizers.h"

#include "foundation/fmxQXFuncs.h"
#include "framework/core/fwStrUtils.h"
#include "graphics/fmxQXGrIn.h"
#include "style/fmxQXStyle.h"

#include <algorithm>
#include <array>

namespace tabulon::visuals {

using namespace folian;

// --- Gauge

TQXReportGaugeVisualizer::TQXReportGaugeVisualizer(fw::TCollection* collection)
    : TQXReportCustomValueVisualizer(collection)
{
    // A gauge starts with a fixed range of 0 to 100, where the base class gathers both ends from
    // the generated values. The flags have to go off with it, or the first values processed could
    // move the ends.
    MinValue = 0;
    MaxValue = 100;
    AutoMinValue = false;
    AutoMaxValue = false;
}

void TQXReportGaugeVisualizer::Publish(fw::Properties<TQXReportGaugeVisualizer>& table)
{
    using T = TQXReportGaugeVisualizer;
    // Published but not stored; DefineProperties writes these fields as classic colours.
    table.Add("GreenAreaAlphaColor", &T::GreenAreaColor).Stored(false);
    table.Add("YellowAreaAlphaColor", &T::YellowAreaColor).Stored(false);
    table.Add("RedAreaAlphaColor", &T::RedAreaColor).Stored(false);
    table.Add("MiddleAlphaColor", &T::MiddleColor).Stored(false);
    // Listed again because the defaults differ from the base's, which are true; they have to match
    // the constructor.
    table.Add("AutoMinValue", &T::AutoMinValue).Default(false);
    table.Add("AutoMaxValue", &T::AutoMaxValue).Default(false);
    // There is no percentage for green: GetAngles gives it whatever red and yellow leave.
    table.Add("RedAreaPercent", &T::RedAreaPercent).Default(33);
    table.Add("YellowAreaPercent", &T::YellowAreaPercent).Default(33);
    table.Add("RedLowValues", &T::RedLowValues).Default(false);
    table.Add("SingleColorMode", &T::SingleColorMode).Default(false);
    table.Add("MaxSize", &T::MaxSize).Default(0);
}

void TQXReportGaugeVisualizer::DefineProperties(fw::TFiler& filer)
{
    TQXReportCustomValueVisualizer::DefineProperties(filer);
    DefineColorProperties(filer,
        {{"GreenAreaColor", &GreenAreaColor, 0xFF89C541}, {"YellowAreaColor", &YellowAreaColor, 0xFFF8CF39},
            {"RedAreaColor", &RedAreaColor, 0xFFD93033}, {"MiddleColor", &MiddleColor, 0xFFFFFFFF}});
}

void TQXReportGaugeVisualizer::Assign(const fw::TPersistent* source)
{
    if (const auto* v = dynamic_cast<const TQXReportGaugeVisualizer*>(source)) {
        YellowAreaPercent = v->YellowAreaPercent;
        RedAreaPercent = v->RedAreaPercent;
        GreenAreaColor = v->GreenAreaColor;
        YellowAreaColor = v->YellowAreaColor;
        RedAreaColor = v->RedAreaColor;
        MiddleColor = v->MiddleColor;
        RedLowValues = v->RedLowValues;
        SingleColorMode = v->SingleColorMode;
        MaxSize = v->MaxSize;
    }
    TQXReportCustomValueVisualizer::Assign(source);
}

void TQXReportGaugeVisualizer::ConvertToDifferentUnits(TQXStyle& style, TQXStyleUnits oldUnits, TQXStyleUnits newUnits)
{
    TQXReportCustomValueVisualizer::ConvertToDifferentUnits(style, oldUnits, newUnits);
    MaxSize = style.GetAsDifferentUnitsEx(MaxSize, oldUnits, newUnits);
}

// Splits the half circle into three sweeps in degrees that add up to 180, at 1.8 degrees a
// percent. The default 33 and 33 give 59.4, 59.4 and 61.2 for green.
void TQXReportGaugeVisualizer::GetAngles(double& redAngle, double& yellowAngle, double& greenAngle) const
{
    int r = std::clamp(RedAreaPercent, 0, 100);
    int y = std::clamp(YellowAreaPercent, 0, 100);
    // Shares above 100 in total are scaled down in proportion: 80 and 40 become 67 and 33, and
    // green gets nothing. Taking yellow as the remainder, not rounding it too, keeps the sum at
    // exactly 100 so that green cannot turn negative.
    if (r + y > 100) {
        r = fw::Round(r * 100.0 / (r + y));
        y = 100 - r;
    }
    redAngle = r * 1.8;
    yellowAngle = y * 1.8;
    greenAngle = 180 - redAngle - yellowAngle;
}

fw::TSizeF TQXReportGaugeVisualizer::GetContentSize(
    const fw::TSizeF& minCellSize, TQXStyle& style, int pixelsPerInch) const
{
    const auto px = [&](TQXStyleLength v) { return style.GetAsPixels(v, float(pixelsPerInch), 1.0f); };
    float width = std::max(1.0f, std::min(minCellSize.Width, minCellSize.Height));
    // The dial shows just the upper half of its circle, plus a pixel for the base line: a 100 by
    // 60 cell gives 60 by 31.
    float height = width / 2 + 1;
    if (MaxSize > 0) {
        width = std::min(width, px(MaxSize) + 2 * px(HMargin));
        height = std::min(height, px(MaxSize) + 2 * px(VMargin));
    }
    return {width, height};
}

void TQXReportGaugeVisualizer::DisplayValue(const TQXVisualizerTarget& target, const fw::Variant& value)
{
    // The sample needle position for modes without a value, two thirds of the half circle.
    double valueAngle = 120;
    if (target.DrawingMode == qxrdmValue) {
        const auto r = GetMMV(value, false, true);
        if (!r)
            return;
        valueAngle = (r->V - r->MinV) * 180 / (r->MaxV - r->MinV);
    }
    const float hm = VisualizerX(target, HMargin);
    const float vm = VisualizerY(target, VMargin);
    const fw::TSizeF figure = VisualizerFigureSize(target, *this, MaxSize, 100);
    const float w = figure.Width;
    const float h = figure.Height;
    // Alignment works with the visible half height. The box is then extended to the full height,
    // because the pie and arc calls take the bounds of the whole ellipse.
    fw::TRectF box = GetVisualizerRect(target.Rect, w, h / 2, hm, vm);
    box.Bottom = box.Top + h;

    TQXVisualizerDrawing drawing(target);
    if (!drawing)
        return;
    TQXGraphicInterface& gi = drawing.GI();
    TQXFMXCanvas* canvas = drawing.Canvas();
    drawing.NoPen();
    // The track under the whole dial; the part that the value does not reach keeps this colour.
    drawing.SetBrush(Color);
    if (Color != 0)
        gi.Pie(canvas, box.Left, box.Top, box.Right, box.Bottom, 180, 180);

    if (target.DrawingMode != qxrdmDesign) {
        double red = 0;
        double yellow = 0;
        double green = 0;
        GetAngles(red, yellow, green);
        struct Sector {
            double Start;
            double Sweep;
            fw::TAlphaColor Color;
        };
        // Sectors are listed from the low end of the scale, so RedLowValues only reverses which
        // colour comes first. Starts are relative to the left end of the dial, to which 180 is
        // added when painting.
        const std::array<Sector, 3> sectors = RedLowValues
            ? std::array<Sector, 3>{Sector{0, red, RedAreaColor}, Sector{red, yellow, YellowAreaColor},
                Sector{red + yellow, green, GreenAreaColor}}
            : std::array<Sector, 3>{Sector{0, green, GreenAreaColor}, Sector{green, yellow, YellowAreaColor},
                Sector{green + yellow, red, RedAreaColor}};
        // The value's angle is used up sector by sector. At 90 degrees with the default shares,
        // green takes its 61.2, yellow the remaining 28.8, and red is skipped.
        double remaining = valueAngle;
        for (const Sector& s : sectors) {
            const double a = std::min(remaining, s.Sweep);
            if (a < 1e-8)
                continue;
            // In single colour mode a sector that the value passes by more than about a degree is
            // not painted, and the one where the value ends paints the whole arc from the left. At
            // 90 degrees that is one yellow arc of 61.2 + 28.8.
            if (SingleColorMode) {
                if (remaining - a > 1.00000001) {
                    // The continue bypasses the subtraction at the end of the loop, so it is done
                    // here.
                    remaining -= a;
                    continue;
                }
                drawing.SetBrush(s.Color);
                gi.Pie(canvas, box.Left, box.Top, box.Right, box.Bottom, 180, s.Start + a);
            } else {
                drawing.SetBrush(s.Color);
                gi.Pie(canvas, box.Left, box.Top, box.Right, box.Bottom, 180 + s.Start, a);
            }
            remaining -= a;
        }
    }

    const float qw = w / 4;
    const float qh = h / 4;
    // Half the dial's size around the same centre. Painted over the sectors, it turns them into a
    // ring, so it has to follow them.
    const fw::TRectF inner{box.Left + qw, box.Top + qh, box.Right - qw, box.Bottom - qh};
    if (MiddleColor != 0) {
        drawing.SetBrush(MiddleColor);
        gi.Pie(canvas, inner.Left, inner.Top, inner.Right, inner.Bottom, 180, 180);
    }
    if (LineColor != 0 || target.DrawingMode == qxrdmDesign) {
        const float width = target.PSaD ? QX_YToDevice(1.0f, *target.PSaD) : 1.0f;
        gi.SetPen(canvas, LineColor != 0 ? LineColor : 0xFFC0C0C0, width, qxpsSolid);
        gi.SetBrush(canvas, 0, 0);
        gi.Arc(canvas, box.Left, box.Top, box.Right, box.Bottom, 180, 180);
        // The centre line of the full box, which is the base of the visible half.
        const float y = box.Top + 2 * qh;
        // Without a middle the base line runs straight across; with one it is drawn in two pieces
        // that leave the opening free.
        if (MiddleColor == 0) {
            gi.Line(canvas, box.Left, y, box.Right, y);
        } else {
            gi.Arc(canvas, inner.Left, inner.Top, inner.Right, inner.Bottom, 180, 180);
            gi.Line(canvas, box.Left, y, box.Left + qw, y);
            gi.Line(canvas, box.Right - qw, y, box.Right, y);
        }
    }
}

// --- Pie

void TQXReportPieVisualizer::Publish(fw::Properties<TQXReportPieVisualizer>& table)
{
    using T = TQXReportPieVisualizer;
    table.Add("LineAlphaColor", &T::LineColor).Stored(false);
    // LineWidth and Gap are style lengths, and a PartsCount of 0 leaves the angle continuous.
    table.Add("LineWidth", &T::LineWidth).Default(1);
    table.Add("Gap", &T::Gap).Default(2);
    table.Add("Gradient", &T::Gradient).Default(false);
    table.Add("MaxSize", &T::MaxSize).Default(0);
    table.Add("PartsCount", &T::PartsCount).Default(0);
}

void TQXReportPieVisualizer::Assign(const fw::TPersistent* source)
{
    if (const auto* v = dynamic_cast<const TQXReportPieVisualizer*>(source)) {
        LineWidth = v->LineWidth;
        Gradient = v->Gradient;
        Gap = v->Gap;
        MaxSize = v->MaxSize;
        PartsCount = v->PartsCount;
    }
    TQXReportCustomValueVisualizer::Assign(source);
}

// PartsCount is a count, not a length, so it is not converted.
void TQXReportPieVisualizer::ConvertToDifferentUnits(TQXStyle& style, TQXStyleUnits oldUnits, TQXStyleUnits newUnits)
{
    TQXReportCustomValueVisualizer::ConvertToDifferentUnits(style, oldUnits, newUnits);
    LineWidth = style.GetAsDifferentUnitsEx(LineWidth, oldUnits, newUnits);
    Gap = style.GetAsDifferentUnitsEx(Gap, oldUnits, newUnits);
    MaxSize = style.GetAsDifferentUnitsEx(MaxSize, oldUnits, newUnits);
}

fw::TSizeF TQXReportPieVisualizer::GetContentSize(
    const fw::TSizeF& minCellSize, TQXStyle& style, int pixelsPerInch) const
{
    return VisualizerSquareContentSize(minCellSize, style, pixelsPerInch, *this, MaxSize);
}

// Sets up one of two separate passes: the wedge has a fill and no pen, the outline a pen and no
// fill. Design mode leaves the wedge unfilled.
void TQXReportPieVisualizer::SetPenAndBrush(
    const TQXVisualizerDrawing& drawing, bool outline, const TQXVisualizerTarget& target) const
{
    const bool design = target.DrawingMode == qxrdmDesign;
    if (outline && (LineColor != 0 || design)) {
        // Design mode gives a line width of 0 one standard pixel, so that the figure can still be
        // seen.
        const float width = LineWidth == 0 && design ? target.Style->StandardPixelsToPixels(1, target.PixelsPerInch)
                                                     : VisualizerY(target, LineWidth);
        drawing.GI().SetPen(drawing.Canvas(), LineColor != 0 ? LineColor : 0xFFC0C0C0, width, qxpsInsideFrame);
    } else {
        drawing.NoPen();
    }
    // Black replaces a missing colour, since a wedge without a fill or pen would show nothing.
    if (!outline && !design)
        drawing.SetBrush(Color != 0 ? Color : 0xFF000000);
    else
        drawing.SetBrush(0);
}

void TQXReportPieVisualizer::DisplayValue(const TQXVisualizerTarget& target, const fw::Variant& value)
{
    double angle = 250;
    if (target.DrawingMode == qxrdmValue) {
        const auto r = GetMMV(value, false, true);
        if (!r)
            return;
        angle = (r->V - r->MinV) * 360 / (r->MaxV - r->MinV);
    }
    const float hm = VisualizerX(target, HMargin);
    const float vm = VisualizerY(target, VMargin);
    const fw::TSizeF figure = VisualizerFigureSize(target, *this, MaxSize, 100);
    const float w = figure.Width;
    const float h = figure.Height;
    const fw::TRectF box = GetVisualizerRect(target.Rect, w, h, hm, vm);
    // Snaps the angle to whole parts: with 4 parts, 100 degrees becomes 90, and 40 degrees becomes
    // 0 and draws no wedge.
    if (PartsCount > 0) {
        const double step = 360.0 / PartsCount;
        angle = fw::Round(angle / step) * step;
    }

    TQXVisualizerDrawing drawing(target);
    if (!drawing)
        return;
    TQXGraphicInterface& gi = drawing.GI();
    TQXFMXCanvas* canvas = drawing.Canvas();
    SetPenAndBrush(drawing, false, target);
    const float gx = VisualizerX(target, Gap);
    const float gy = VisualizerY(target, Gap);
    // The gap separates the wedge from the outline on each side.
    const fw::TRectF inner{box.Left + gx, box.Top + gy, box.Right - gx, box.Bottom - gy};
    // Replaces the brush that SetPenAndBrush has just set, with the same black in place of a
    // missing colour.
    if (Gradient && target.DrawingMode != qxrdmDesign)
        drawing.SetGradientBrush(inner, Color != 0 ? Color : 0xFF000000);
    // The wedge starts at the top, at -90 degrees. A zero angle or a gap that uses up the figure
    // leaves it out, while the outline below is still drawn.
    if (angle > 0 && inner.Right > inner.Left && inner.Bottom > inner.Top)
        gi.Pie(canvas, inner.Left, inner.Top, inner.Right, inner.Bottom, -90, angle);
    // This pass changes the pen and brush, so it comes after the wedge; its empty brush keeps the
    // ellipse from covering it.
    if ((LineColor != 0 && LineWidth > 0) || target.DrawingMode == qxrdmDesign) {
        SetPenAndBrush(drawing, true, target);
        gi.Ellipse(canvas, box.Left, box.Top, box.Right, box.Bottom);
    }
}

} // namespace tabulon::visuals
