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

namespace tabulon::visuals {

using namespace folian;

void TQXReportBarVisualizer::Publish(fw::Properties<TQXReportBarVisualizer>& table)
{
    using T = TQXReportBarVisualizer;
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

fw::TSizeF TQXReportBarVisualizer::GetContentSize(
    const fw::TSizeF& minCellSize, TQXStyle& style, int pixelsPerInch) const
{
    const auto px = [&](TQXStyleLength v) { return style.GetAsPixels(v, float(pixelsPerInch), 1.0f); };
    float width = std::max(1.0f, minCellSize.Width);
    float height = std::max(1.0f, minCellSize.Height);
    const bool horizontal = IsHorizontal(BarDirection);
    if (MaxWidth > 0) {
        if (horizontal)
            height = std::max(height, px(MaxWidth) + 2 * px(VMargin));
        else
            width = std::max(width, px(MaxWidth) + 2 * px(HMargin));
    }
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
    if (background) {
        drawing.NoPen();
        drawing.SetBrush(BackgroundColor);
        return;
    }
    const fw::TAlphaColor line = negative && NegativeLineColor != 0 ? NegativeLineColor : LineColor;
    const fw::TAlphaColor fill = negative && NegativeColor != 0 ? NegativeColor : Color;
    drawing.SetLineAndFill(line, fill, Gradient, LineUsesFillColor, mode);
}

void TQXReportBarVisualizer::GetGradientColors(fw::TAlphaColor& color1, fw::TAlphaColor& color2, bool negative) const
{
    color1 = negative && NegativeColor != 0 ? NegativeColor : Color;
    color2 = QX_ChangeColorLuminance(color1, 2.0f);
    if (AxisPosition == qxrbapSide)
        negative = false;
    const bool swap = negative ? (BarDirection == qxrbdRight || BarDirection == qxrbdDown)
                               : (BarDirection == qxrbdLeft || BarDirection == qxrbdUp);
    if (swap)
        std::swap(color1, color2);
}

void TQXReportBarVisualizer::DisplayValue(const TQXVisualizerTarget& target, const fw::Variant& value)
{
    TQXVisualizerRange range{.MinV = 0, .MaxV = 100, .V = 100};
    if (target.DrawingMode == qxrdmValue) {
        const auto r = GetMMV(value, false, true);
        if (!r)
            return;
        range = *r;
    }
    const double minV = range.MinV;
    const double maxV = range.MaxV;
    const double v = range.V;
    const bool showAxis = AxisColor != 0 && AxisPosition != qxrbapSide && minV < 0;
    const float hm = VisualizerX(target, HMargin);
    const float vm = VisualizerY(target, VMargin);
    const float mw = VisualizerY(target, MaxWidth);
    const float ml = VisualizerY(target, MaxLength);
    float w = std::max(1.0f, target.MinCellSize.Width - 2 * hm);
    float h = std::max(1.0f, target.MinCellSize.Height - 2 * vm);
    const bool horizontal = IsHorizontal(BarDirection);
    float len = 0;
    if (horizontal) {
        if (FitWidth)
            h = target.Rect.Bottom - target.Rect.Top - 2 * vm;
        len = target.MinCellSize.Width - 2 * hm;
        if (mw > 0 && mw < h)
            h = mw;
        if (ml > 0 && ml < w)
            w = ml;
    } else {
        if (FitWidth)
            w = target.Rect.Right - target.Rect.Left - 2 * hm;
        len = target.MinCellSize.Height - 2 * vm;
        if (mw > 0 && mw < w)
            w = mw;
        if (ml > 0 && ml < h)
            h = ml;
    }
    if (ml > 0 && ml < len)
        len = ml;
    if (AxisPosition != qxrbapSide)
        len -= 1;
    if (len <= 0)
        return;
    const fw::TRectF box = GetVisualizerRect(target.Rect, w, h, hm, vm);

    double from = v >= 0 ? 0 : v;
    double to = v >= 0 ? v : 0;
    double span = 0;
    double offset = 0;
    switch (AxisPosition) {
    case qxrbapMiddle:
        span = 2 * std::max(std::abs(minV), std::abs(maxV));
        offset = len / 2.0;
        break;
    case qxrbapSide:
        span = std::max(std::abs(minV), std::abs(maxV));
        from = 0;
        to = std::abs(v);
        break;
    default:
        if (minV > 0)
            span = maxV;
        else if (maxV > 0)
            span = maxV - minV;
        else
            span = -minV;
        if (minV < 0 && maxV >= 0)
            offset = std::abs(minV) * len / span;
        else if (maxV < 0)
            offset = len;
        break;
    }
    if (!(span > 0))
        return;
    const double scale = len / span;

    TQXVisualizerDrawing drawing(target);
    if (!drawing)
        return;
    TQXGraphicInterface& gi = drawing.GI();
    TQXFMXCanvas* canvas = drawing.Canvas();
    gi.SetPenAntiAliasing(canvas, 0);

    SetPenAndBrush(drawing, true, false, target.DrawingMode);
    if (BackgroundColor != 0) {
        if (BackgroundOpacity != 100000)
            gi.SetBrush(canvas, BackgroundColor, GetPhysicalOpacity(BackgroundOpacity));
        gi.Rectangle(canvas, box.Left, box.Top, box.Right, box.Bottom);
    }

    const bool negative = v < 0;
    SetPenAndBrush(drawing, false, negative, target.DrawingMode);
    const float barLen = float(fw::Trunc((to - from) * scale));
    const float off = float(offset);
    fw::TRectF bar = box;
    switch (BarDirection) {
    case qxrbdRight:
        bar.Left = box.Left + off;
        bar.Right = bar.Left + barLen;
        break;
    case qxrbdLeft:
        bar.Right = box.Right - off;
        bar.Left = bar.Right - barLen;
        break;
    case qxrbdUp:
        bar.Bottom = box.Bottom - off;
        bar.Top = bar.Bottom - barLen;
        break;
    case qxrbdDown:
        bar.Top = box.Top + off;
        bar.Bottom = bar.Top + barLen;
        break;
    }
    if (AxisPosition != qxrbapSide) {
        // Past the axis line in the growth direction, or back across it for negative values.
        const float shift = v >= 0 ? 1.0f : -barLen;
        switch (BarDirection) {
        case qxrbdRight:
            bar = bar.Offset(shift, 0);
            break;
        case qxrbdLeft:
            bar = bar.Offset(-shift, 0);
            break;
        case qxrbdUp:
            bar = bar.Offset(0, -shift);
            break;
        case qxrbdDown:
            bar = bar.Offset(0, shift);
            break;
        }
    }
    if (bar.Right > bar.Left && bar.Bottom > bar.Top) {
        if (!Gradient || target.DrawingMode == qxrdmDesign) {
            gi.Rectangle(canvas, bar.Left, bar.Top, bar.Right, bar.Bottom);
        } else {
            fw::TAlphaColor c1 = 0;
            fw::TAlphaColor c2 = 0;
            GetGradientColors(c1, c2, negative);
            gi.RectangleGradient(canvas, bar.Left, bar.Top, bar.Right, bar.Bottom, c1, c2, !horizontal);
        }
    }

    if (showAxis) {
        const float width = target.PSaD ? QX_YToDevice(1.0f, *target.PSaD) : 1.0f;
        gi.SetPen(canvas, AxisColor, width, qxpsDash);
        gi.SetBrush(canvas, 0, 0);
        switch (BarDirection) {
        case qxrbdRight:
            gi.Line(canvas, box.Left + off, box.Top - vm, box.Left + off, box.Bottom + vm);
            break;
        case qxrbdLeft:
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
}

} // namespace tabulon::visuals
