// The data bar: a rectangle whose length is proportional to the value, with an optional background box,
// negative colours and a dashed axis where the range crosses zero.

#include "report/visuals/fmxQXReportValueVisualizers.h"

#include "foundation/fmxQXColorFuncs.h"
#include "foundation/fmxQXFuncs.h"
#include "framework/core/fwStrUtils.h"
#include "graphics/fmxQXGrIn.h"
#include "style/fmxQXStyle.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace tabulon::visuals {

using namespace folian;

// Draws a bar that starts at the zero point of the value range and grows in one of four
// directions, with an optional box behind it and a dashed axis over it. Drawing first measures the
// box, then converts the range into an axis offset and a bar length along the growth direction,
// and then turns these into a rectangle. Until that last step the direction matters just as
// horizontal or vertical, so the range arithmetic is written once. Background, bar and axis are
// painted in that order because each may cover the one before.
void TQXReportBarVisualizer::Publish(fw::Properties<TQXReportBarVisualizer>& table)
{
    using T = TQXReportBarVisualizer;
    // The alpha colours are published but not stored; DefineProperties writes the same fields in
    // the classic form with a separate alpha byte.
    table.Add("NegativeAlphaColor", &T::NegativeColor).Stored(false);
    table.Add("NegativeAlphaLineColor", &T::NegativeLineColor).Stored(false);
    table.Add("AxisAlphaColor", &T::AxisColor).Stored(false);
    table.Add("BackgroundAlphaColor", &T::BackgroundColor).Stored(false);
    table.Add("BackgroundOpacity", &T::BackgroundOpacity).Default(50000);
    table.Add("BarDirection", &T::BarDirection).Default(qxrbdRight);
    table.Add("MaxWidth", &T::MaxWidth).Default(0);
    table.Add("MaxLength", &T::MaxLength).Default(0);
    table.Add("AxisPosition", &T::AxisPosition).Default(qxrbapAuto);
    table.Add("LineUsesFillColor", &T::LineUsesFillColor).Default(true);
    table.Add("Gradient", &T::Gradient).Default(false);
    table.Add("FitWidth", &T::FitWidth).Default(true);
}

// The defaults listed here decide whether a colour is written, so they have to agree with the
// values that a new item starts with. The alpha byte of BackgroundColor goes under
// BackgroundColorOpacity, a different name from the published BackgroundOpacity.
void TQXReportBarVisualizer::DefineProperties(fw::TFiler& filer)
{
    TQXReportCustomValueVisualizer::DefineProperties(filer);
    DefineColorProperties(filer,
        {{"NegativeColor", &NegativeColor, 0xFFFF0000}, {"NegativeLineColor", &NegativeLineColor, 0},
            {"AxisColor", &AxisColor, 0xFF000000}, {"BackgroundColor", &BackgroundColor, 0}});
}

void TQXReportBarVisualizer::Assign(const fw::TPersistent* source)
{
    if (const auto* v = dynamic_cast<const TQXReportBarVisualizer*>(source)) {
        NegativeColor = v->NegativeColor;
        NegativeLineColor = v->NegativeLineColor;
        AxisColor = v->AxisColor;
        BackgroundColor = v->BackgroundColor;
        MaxWidth = v->MaxWidth;
        BarDirection = v->BarDirection;
        AxisPosition = v->AxisPosition;
        Gradient = v->Gradient;
        FitWidth = v->FitWidth;
        BackgroundOpacity = v->BackgroundOpacity;
        MaxLength = v->MaxLength;
        LineUsesFillColor = v->LineUsesFillColor;
    }
    TQXReportCustomValueVisualizer::Assign(source);
}

// MaxWidth and MaxLength are the lengths that this class adds; BackgroundOpacity is a ratio and
// stays as it is.
void TQXReportBarVisualizer::ConvertToDifferentUnits(TQXStyle& style, TQXStyleUnits oldUnits, TQXStyleUnits newUnits)
{
    TQXReportCustomValueVisualizer::ConvertToDifferentUnits(style, oldUnits, newUnits);
    MaxWidth = style.GetAsDifferentUnitsEx(MaxWidth, oldUnits, newUnits);
    MaxLength = style.GetAsDifferentUnitsEx(MaxLength, oldUnits, newUnits);
}

namespace {

bool IsHorizontal(TQXReportBarDirection d)
{
    return d == qxrbdRight || d == qxrbdLeft;
}

} // namespace

// Grows the minimum cell size where the bar's limits ask for more, and does not shrink it.
fw::TSizeF TQXReportBarVisualizer::GetContentSize(
    const fw::TSizeF& minCellSize, TQXStyle& style, int pixelsPerInch) const
{
    const auto px = [&](TQXStyleLength v) { return style.GetAsPixels(v, float(pixelsPerInch), 1.0f); };
    float width = std::max(1.0f, minCellSize.Width);
    float height = std::max(1.0f, minCellSize.Height);
    const bool horizontal = IsHorizontal(BarDirection);
    // MaxWidth is the bar's thickness, so it acts on the height of a horizontal bar. A 60 by 20
    // cell with a MaxWidth of 30 pixels and vertical margins of 2 becomes 60 by 34.
    if (MaxWidth > 0) {
        if (horizontal)
            height = std::max(height, px(MaxWidth) + 2 * px(VMargin));
        else
            width = std::max(width, px(MaxWidth) + 2 * px(HMargin));
    }
    // MaxLength runs along the bar and so acts on the other side.
    if (MaxLength > 0) {
        if (horizontal)
            width = std::max(width, px(MaxLength) + 2 * px(HMargin));
        else
            height = std::max(height, px(MaxLength) + 2 * px(VMargin));
    }
    return {width, height};
}

void TQXReportBarVisualizer::SetPenAndBrush(
    const TQXVisualizerDrawing& drawing, bool background, bool negative, TQXReportDrawingMode mode) const
{
    // The background has no outline and ignores the sign and the drawing mode.
    if (background) {
        drawing.NoPen();
        drawing.SetBrush(BackgroundColor);
        return;
    }
    // A negative colour of 0 means none was chosen, and the ordinary colour serves for both signs.
    const fw::TAlphaColor line = negative && NegativeLineColor != 0 ? NegativeLineColor : LineColor;
    const fw::TAlphaColor fill = negative && NegativeColor != 0 ? NegativeColor : Color;
    drawing.SetLineAndFill(line, fill, Gradient, LineUsesFillColor, mode);
}

// Gives the two gradient colours in the order in which the rectangle takes them, swapped so that
// the base colour keeps the same end relative to the axis whichever way the bar runs.
void TQXReportBarVisualizer::GetGradientColors(fw::TAlphaColor& color1, fw::TAlphaColor& color2, bool negative) const
{
    color1 = negative && NegativeColor != 0 ? NegativeColor : Color;
    color2 = QX_ChangeColorLuminance(color1, 2.0f);
    // With the axis at the side, negative bars grow the same way as positive ones. The sign is
    // dropped after the base colour was picked, so the bar keeps its negative colour.
    if (AxisPosition == qxrbapSide)
        negative = false;
    // A negative bar runs against BarDirection, so the directions that need the swap are the
    // opposite ones.
    const bool swap = negative ? (BarDirection == qxrbdRight || BarDirection == qxrbdDown)
                               : (BarDirection == qxrbdLeft || BarDirection == qxrbdUp);
    if (swap)
        std::swap(color1, color2);
}

namespace {

/// Where the bar may stand, in pixels: the box that the background fills, and the length that the range
/// covers along the bar's direction.
struct TBarBox {
    fw::TRectF Box;
    // Taken from the minimum cell size and not from Box, and one pixel shorter when room is kept
    // for an axis line.
    float Len = 0;
    // The margins are kept because the axis line extends over them.
    float HMargin = 0;
    float VMargin = 0;
};

/// Where the bar begins and ends along its direction, in pixels from the box's start edge.
struct TBarSpan {
    float Offset = 0; ///< of the axis, where a bar of value 0 begins
    float Length = 0;
};

/// Null when no bar fits.
std::optional<TBarBox> MeasureBarBox(const TQXReportBarVisualizer& bar, const TQXVisualizerTarget& target)
{
    TBarBox result;
    const float hm = result.HMargin = VisualizerX(target, bar.HMargin);
    const float vm = result.VMargin = VisualizerY(target, bar.VMargin);
    const float mw = VisualizerY(target, bar.MaxWidth);
    const float ml = VisualizerY(target, bar.MaxLength);
    float w = std::max(1.0f, target.MinCellSize.Width - 2 * hm);
    float h = std::max(1.0f, target.MinCellSize.Height - 2 * vm);
    float len = 0;
    if (IsHorizontal(bar.BarDirection)) {
        // FitWidth takes the thickness from the actual cell rectangle; MaxWidth can still reduce
        // it below.
        if (bar.FitWidth)
            h = target.Rect.Bottom - target.Rect.Top - 2 * vm;
        // The length comes from the minimum cell size, so cells that share that size draw to one
        // scale even where a cell is stretched. Unlike w it has no lower bound, and margins that
        // use it up lead to the null result below.
        len = target.MinCellSize.Width - 2 * hm;
        if (mw > 0 && mw < h)
            h = mw;
        if (ml > 0 && ml < w)
            w = ml;
    } else {
        if (bar.FitWidth)
            w = target.Rect.Right - target.Rect.Left - 2 * hm;
        len = target.MinCellSize.Height - 2 * vm;
        if (mw > 0 && mw < w)
            w = mw;
        if (ml > 0 && ml < h)
            h = ml;
    }
    if (ml > 0 && ml < len)
        len = ml;
    // Keeps one pixel for the axis line, by which BarRect moves forward bars. A minimum width of
    // 100 with margins of 2 gives 96, and then 95.
    if (bar.AxisPosition != qxrbapSide)
        len -= 1;
    if (len <= 0)
        return std::nullopt;
    result.Box = bar.GetVisualizerRect(target.Rect, w, h, hm, vm);
    result.Len = len;
    return result;
}

/// Null for a range of no extent.
std::optional<TBarSpan> MeasureBarSpan(
    TQXReportBarAxisPosition axisPosition, const TQXVisualizerRange& range, float len)
{
    const double minV = range.MinV;
    const double maxV = range.MaxV;
    const double v = range.V;
    // The bar covers the values between zero and v, ordered so that its length does not come out
    // negative.
    double from = v >= 0 ? 0 : v;
    double to = v >= 0 ? v : 0;
    double span = 0;
    double offset = 0;
    switch (axisPosition) {
    // Both halves use the scale of the end farther from zero. For a range of -20 to 80 the span is
    // 160, so a value of 80 fills one half and -20 a quarter of the other.
    case qxrbapMiddle:
        span = 2 * std::max(std::abs(minV), std::abs(maxV));
        offset = len / 2.0;
        break;
    // Bars show the size of the value without its sign, so -20 and 20 are equally long and both
    // start at the edge.
    case qxrbapSide:
        span = std::max(std::abs(minV), std::abs(maxV));
        from = 0;
        to = std::abs(v);
        break;
    default:
        // The range is extended to include zero, so a range of 50 to 100 has a span of 100 and the
        // value 50 fills half the length.
        if (minV > 0)
            span = maxV;
        else if (maxV > 0)
            span = maxV - minV;
        else
            span = -minV;
        // For a range of -20 to 80 and a length of 100, the axis lies at 20, and a value of -10
        // gives a bar of 10 pixels. A wholly negative range puts the axis at the far end.
        if (minV < 0 && maxV >= 0)
            offset = std::abs(minV) * len / span;
        else if (maxV < 0)
            offset = len;
        break;
    }
    // A range where both ends are zero has no scale; the negated test also catches a NaN.
    if (!(span > 0))
        return std::nullopt;
    const double scale = len / span;
    // Truncating to whole pixels means that a value worth less than one pixel gives a length of 0,
    // for which no bar is drawn.
    return TBarSpan{.Offset = float(offset), .Length = float(fw::Trunc((to - from) * scale))};
}

/// The bar's rectangle in `box`; unless the axis is at the side, past the axis line (`forward`: in the growth
/// direction) or back across it.
fw::TRectF BarRect(const TQXReportBarVisualizer& bar, const fw::TRectF& box, const TBarSpan& span, bool forward)
{
    const float barLen = span.Length;
    const float off = span.Offset;
    fw::TRectF rect = box;
    // First places the bar as if it began at the axis and ran forward; the shift further down
    // corrects for the axis line and for negative values.
    switch (bar.BarDirection) {
    case qxrbdRight:
        rect.Left = box.Left + off;
        rect.Right = rect.Left + barLen;
        break;
    case qxrbdLeft:
        rect.Right = box.Right - off;
        rect.Left = rect.Right - barLen;
        break;
    case qxrbdUp:
        rect.Bottom = box.Bottom - off;
        rect.Top = rect.Bottom - barLen;
        break;
    case qxrbdDown:
        rect.Top = box.Top + off;
        rect.Bottom = rect.Top + barLen;
        break;
    }
    if (bar.AxisPosition == qxrbapSide)
        return rect;
    // A forward bar moves one pixel past the axis line, and a negative one moves back by its own
    // length to end at the axis. With an offset of 20 and a length of 10, that gives 21 to 31, or
    // 10 to 20.
    const float shift = forward ? 1.0f : -barLen;
    switch (bar.BarDirection) {
    case qxrbdRight:
        // Left and up negate the shift because their growth runs towards smaller coordinates.
        return rect.Offset(shift, 0);
    case qxrbdLeft:
        return rect.Offset(-shift, 0);
    case qxrbdUp:
        return rect.Offset(0, -shift);
    case qxrbdDown:
        return rect.Offset(0, shift);
    }
    return rect;
}

/// The dashed axis across the box, reaching into the margins.
void DrawBarAxis(const TQXReportBarVisualizer& bar, const TQXVisualizerTarget& target, TQXVisualizerDrawing& drawing,
    const TBarBox& place, float off)
{
    TQXGraphicInterface& gi = drawing.GI();
    TQXFMXCanvas* canvas = drawing.Canvas();
    const fw::TRectF& box = place.Box;
    const float hm = place.HMargin;
    const float vm = place.VMargin;
    const float width = target.PSaD ? QX_YToDevice(1.0f, *target.PSaD) : 1.0f;
    gi.SetPen(canvas, bar.AxisColor, width, qxpsDash);
    gi.SetBrush(canvas, 0, 0);
    switch (bar.BarDirection) {
    case qxrbdRight:
        gi.Line(canvas, box.Left + off, box.Top - vm, box.Left + off, box.Bottom + vm);
        break;
    case qxrbdLeft:
        // Measured from the right edge, the axis pixel lies before the offset, hence the extra 1;
        // it is the pixel that the shift in BarRect leaves free. The upward case does the same
        // from the bottom.
        gi.Line(canvas, box.Right - off - 1, box.Top - vm, box.Right - off - 1, box.Bottom + vm);
        break;
    case qxrbdUp:
        gi.Line(canvas, box.Left - hm, box.Bottom - off - 1, box.Right + hm, box.Bottom - off - 1);
        break;
    case qxrbdDown:
        gi.Line(canvas, box.Left - hm, box.Top + off, box.Right + hm, box.Top + off);
        break;
    }
}

} // namespace

void TQXReportBarVisualizer::DisplayValue(const TQXVisualizerTarget& target, const fw::Variant& value)
{
    // The sample for modes without a value: a full bar on a range of 0 to 100.
    TQXVisualizerRange range{.MinV = 0, .MaxV = 100, .V = 100};
    if (target.DrawingMode == qxrdmValue) {
        const auto r = GetMMV(value, false, true);
        if (!r)
            return;
        range = *r;
    }
    // Both measurements come before any painting, so a cell where no bar can be scaled gets no
    // background either.
    const auto place = MeasureBarBox(*this, target);
    if (!place)
        return;
    const auto span = MeasureBarSpan(AxisPosition, range, place->Len);
    if (!span)
        return;

    TQXVisualizerDrawing drawing(target);
    if (!drawing)
        return;
    TQXGraphicInterface& gi = drawing.GI();
    TQXFMXCanvas* canvas = drawing.Canvas();
    gi.SetPenAntiAliasing(canvas, 0);

    const fw::TRectF& box = place->Box;
    SetPenAndBrush(drawing, true, false, target.DrawingMode);
    if (BackgroundColor != 0) {
        // 100000 is full opacity, for which the brush already set will do.
        if (BackgroundOpacity != 100000)
            gi.SetBrush(canvas, BackgroundColor, GetPhysicalOpacity(BackgroundOpacity));
        gi.Rectangle(canvas, box.Left, box.Top, box.Right, box.Bottom);
    }

    const bool negative = range.V < 0;
    SetPenAndBrush(drawing, false, negative, target.DrawingMode);
    // Zero counts as forward, in line with the test for negative colours above.
    const fw::TRectF bar = BarRect(*this, box, *span, range.V >= 0);
    // A length truncated to 0 leaves the background and axis without a bar.
    if (bar.Right > bar.Left && bar.Bottom > bar.Top) {
        if (!Gradient || target.DrawingMode == qxrdmDesign) {
            gi.Rectangle(canvas, bar.Left, bar.Top, bar.Right, bar.Bottom);
        } else {
            fw::TAlphaColor c1 = 0;
            fw::TAlphaColor c2 = 0;
            GetGradientColors(c1, c2, negative);
            gi.RectangleGradient(canvas, bar.Left, bar.Top, bar.Right, bar.Bottom, c1, c2, !IsHorizontal(BarDirection));
        }
    }

    // A range that starts at zero or above gets no axis line, even in the middle position, where
    // its bars still begin halfway along.
    if (AxisColor != 0 && AxisPosition != qxrbapSide && range.MinV < 0)
        DrawBarAxis(*this, target, drawing, *place, span->Offset);
}

} // namespace tabulon::visuals
