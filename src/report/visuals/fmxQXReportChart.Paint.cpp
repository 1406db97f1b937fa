// The chart placeholder: its title and an icon of its chart type, drawn where the chart will stand.

#include "report/visuals/fmxQXReportChart.h"

#include "report/visuals/fmxQXReportShapes.h"

#include "document/fmxCQXData.h"
#include "document/fmxQXDataRootPropsEx.h"
#include "formatting/fmxCQXFData.h"
#include "formatting/fmxDLines.h"
#include "foundation/fmxQXColorFuncs.h"
#include "graphics/fmxQXCanvasFM.h"
#include "graphics/fmxQXGrIn.h"
#include "style/fmxQXDefReadProps.h"
#include "style/fmxQXStyle.h"

#include "framework/core/fwStrUtils.h"
#include "framework/drawing/fwFont.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace tabulon {

namespace {

/// Icon sizes below this many pixels on a side draw nothing.
constexpr float MinIconSide = 20;

/// Round half away from zero, as the icon geometry is given.
float R(double v)
{
    return static_cast<float>(std::round(v));
}

/// The corners of an icon's rectangle and its size.
struct TIconBox {
    // Y grows downwards, so a height is taken off Bottom: with Bottom and H both 100, Up(6) is 40
    // and Up(10) is the top edge.
    float Left, Top, Right, Bottom, W, H;

    explicit TIconBox(const fw::TRectF& r)
        : Left(r.Left), Top(r.Top), Right(r.Right), Bottom(r.Bottom), W(r.Width()), H(r.Height())
    {
    }
    /// From the bottom, a tenth of the height times `tenths`.
    float Up(double tenths) const { return Bottom - R(H * tenths / 10); }
};

void DrawAxes(folian::TQXGraphicInterface& gi, folian::TQXFMXCanvas* canvas, const TIconBox& b)
{
    // One stroke runs down the left side and along the bottom, so the two axes share their corner
    // point.
    const std::array<fw::TPointF, 3> axes = {{{b.Left, b.Top}, {b.Left, b.Bottom}, {b.Right, b.Bottom}}};
    gi.Polyline(canvas, axes);
}

} // namespace

// --- Icons

void TQXReportChartItemInfo::DrawIcon(TQXChartType chartType, folian::TQXGraphicInterface& graphicInterface,
    folian::TQXFMXCanvas* canvas, const fw::TRectF& rect)
{
    // Either side being short is enough to stop; a side of exactly 20 still draws. This also
    // catches the negative sizes that DoPaint's padding can leave.
    if (rect.Width() < MinIconSide || rect.Height() < MinIconSide)
        return;
    switch (chartType) {
    case qxctPie:
        DrawPieIcon(graphicInterface, canvas, rect);
        break;
    case qxctLine:
        DrawLineIcon(graphicInterface, canvas, rect);
        break;
    case qxctArea:
        DrawAreaIcon(graphicInterface, canvas, rect);
        break;
    case qxctPoints:
        DrawPointsIcon(graphicInterface, canvas, rect);
        break;
    default:
        // Bars, `qxctOther` and any ordinal without a case of its own end here, so a stored type
        // that is not known still gets an icon.
        DrawBarsIcon(graphicInterface, canvas, rect);
        break;
    }
}

void TQXReportChartItemInfo::DrawBarsIcon(
    folian::TQXGraphicInterface& gi, folian::TQXFMXCanvas* canvas, const fw::TRectF& rect)
{
    const TIconBox b(rect);
    // The baseline lies on the bottom edge, while the bars stand a tenth of the height above it.
    gi.Line(canvas, b.Left, b.Bottom, b.Right, b.Bottom);
    constexpr double heights[] = {6, 4, 10, 3, 8};
    const float barWidth = R(b.W * 0.8 / 5);
    // The gaps share what rounding left of the width: for W 100 a bar is 16 and a gap 5, so the
    // bars start at 0, 21, 42, 63 and 84 and the last ends at 100.
    const float gap = R((b.W - 5 * barWidth) / 4);
    const float base = b.Bottom - R(b.H * 0.1);
    for (int i = 0; i < 5; ++i) {
        const float x = b.Left + (barWidth + gap) * float(i);
        gi.Rectangle(canvas, x, b.Up(heights[i]), x + barWidth, base);
    }
}

void TQXReportChartItemInfo::DrawLineIcon(
    folian::TQXGraphicInterface& gi, folian::TQXFMXCanvas* canvas, const fw::TRectF& rect)
{
    const TIconBox b(rect);
    DrawAxes(gi, canvas, b);
    constexpr double heights[] = {2, 6, 4, 8, 6, 10};
    // A tenth of the width stays free at each end: for W 100, x0 is 10 and span 80, which puts the
    // six points at 10, 26, 42, 58, 74 and 90.
    const float x0 = b.Left + R(b.W * 0.1);
    const float span = b.W - R(b.W * 0.2);
    std::array<fw::TPointF, 6> points{};
    for (std::size_t i = 0; i < points.size(); ++i)
        points[i] = {x0 + R(span * double(i) / 5), b.Up(heights[i])};
    gi.Polyline(canvas, points);
}

void TQXReportChartItemInfo::DrawAreaIcon(
    folian::TQXGraphicInterface& gi, folian::TQXFMXCanvas* canvas, const fw::TRectF& rect)
{
    const TIconBox b(rect);
    constexpr double heights[] = {8, 6, 10, 7, 6};
    // Five points of the upper edge stand between two bottom corners, and the start is repeated at
    // the end because a polyline does not close itself.
    std::array<fw::TPointF, 8> outline{};
    outline[0] = {b.Left, b.Bottom};
    for (std::size_t i = 0; i < 5; ++i)
        outline[i + 1] = {b.Left + R(b.W * double(i) / 4), b.Up(heights[i])};
    // Reuses the rounded X of the last upper point, so the right side stays vertical when the
    // width is not a whole number.
    outline[6] = {outline[5].X, b.Bottom};
    outline[7] = {b.Left, b.Bottom};
    gi.Polyline(canvas, outline);
}

void TQXReportChartItemInfo::DrawPointsIcon(
    folian::TQXGraphicInterface& gi, folian::TQXFMXCanvas* canvas, const fw::TRectF& rect)
{
    const TIconBox b(rect);
    DrawAxes(gi, canvas, b);
    // Percentages of the height, not the tenths that `Up` takes, hence the division by 100 below.
    constexpr double heights[] = {20, 35, 50, 60, 70, 75, 80};
    // One hundredth of the shorter side, but at least a pixel: a 300 by 400 box gives 3, and a 40
    // by 40 box gives 1 instead of 0.
    const float radius = std::max(R(std::min(b.W, b.H) * 0.01), 1.0f);
    const float x0 = b.Left + R(b.W * 0.1);
    const float span = b.W - R(b.W * 0.2);
    for (int i = 0; i < 7; ++i) {
        const float cx = x0 + R(span * i / 6.0);
        const float cy = b.Bottom - R(b.H * heights[i] / 100);
        gi.Ellipse(canvas, cx - radius, cy - radius, cx + radius, cy + radius);
    }
}

void TQXReportChartItemInfo::DrawPieIcon(
    folian::TQXGraphicInterface& gi, folian::TQXFMXCanvas* canvas, const fw::TRectF& rect)
{
    const TIconBox b(rect);
    gi.Ellipse(canvas, b.Left, b.Top, b.Right, b.Bottom);
    const float cx = (b.Left + b.Right) / 2;
    const float cy = (b.Top + b.Bottom) / 2;
    // From the top through the centre to the right edge, which marks off the upper right quarter
    // as a slice.
    const std::array<fw::TPointF, 3> radii = {{{cx, b.Top}, {cx, cy}, {b.Right, cy}}};
    gi.Polyline(canvas, radii);
}

// --- The placeholder

void TQXReportChartItemInfo::DoPaint(fw::TRectF r, folian::TQXFMXCanvas& canvas, folian::TCustomQXData* qxData,
    const folian::TQXScreenAndDevice* sad, float pixelsPerInch, fw::TAlphaColor foreground, fw::TAlphaColor background)
{
    // Everything below needs the style for its unit conversions and graphics interface, so without
    // data or a style nothing is drawn.
    folian::TQXStyle* style = qxData ? qxData->GetQXStyle() : nullptr;
    if (!style)
        return;
    folian::TQXGraphicInterface& gi = style->GetGraphicInterface();
    const float paddingX = style->StandardPixelsToDevicePixelsX(10, sad, pixelsPerInch, 0);
    const float paddingY = style->StandardPixelsToDevicePixelsY(10, sad, pixelsPerInch, 0);

    // Zero means no background and must stay zero; any other colour gets its alpha bits filled in
    // so that it is opaque.
    gi.SetBrush(&canvas, background == 0 ? 0 : background | 0xFF000000u, 255);
    gi.SetFontColor(&canvas, foreground);
    if (fw::TFont* font = gi.GetFont(&canvas)) {
        const folian::TQXDefaultLoadProperties* defaults = folian::QXDefaultLoadProperties;
        if (defaults) {
            font->SetFamily(defaults->DefaultFontName());
            // The size is meant in pixels at 96 per inch, as the padding and the pen are; on paper it
            // scales to the device like them.
            const int size = fw::Round(defaults->DefaultProperties(folian::qxftH2).FontSizeDouble / 2.0);
            // A size of 16 stays 16 at 96 pixels per inch and becomes 100 at 600.
            font->SetSize(float(size) * pixelsPerInch / 96);
        }
    }

    // The clip is meant for the title alone; the state is restored before the icon is drawn.
    const fw::TCanvasSaveState saved = gi.SaveCanvasState(&canvas);
    gi.IntersectClipRect(&canvas, r.Left, r.Top, r.Right, r.Bottom);
    if (!ChartTitle.empty()) {
        const folian::TQXTextAlignOptions oldAlign = gi.GetTextAlign(&canvas);
        gi.SetTextAlign(&canvas, {folian::qxtaoTop, folian::qxtaoLeft});
        const float width = gi.TextWidth(&canvas, ChartTitle, false, false);
        const float height = gi.TextHeight(&canvas, ChartTitle, false, false);
        // A title that fits is centred: 80 wide in a box of 200 starts 60 in. A wider one starts
        // at the left edge, so its beginning stays visible and the clip cuts its end.
        const float left = width > r.Width() ? r.Left : r.Left + (r.Width() - width) / 2;
        const bool fill = background != 0;
        // The measured size is handed over only when there is a background; otherwise both extents
        // are zero.
        gi.TextOut(&canvas, left, r.Top, fill ? width : 0, fill ? height : 0, ChartTitle.c_str(),
            int(ChartTitle.size()), false, nullptr);
        gi.SetTextAlign(&canvas, oldAlign);
        // `r` is a copy, so it can shrink here; the icon gets only what the title leaves free.
        r.Top += height;
    }
    gi.RestoreCanvasState(&canvas, saved);

    // A title as tall as the box or taller leaves no room for an icon.
    if (r.Width() <= 0 || r.Height() <= 0)
        return;
    fw::TRectF square;
    visuals::QXEmbedSquare(r, square, 100, sad);
    // With a padding of 10, a square of 40 leaves 20 and still gets its icon, while one of 39
    // leaves 19 and `DrawIcon` draws nothing.
    square = {square.Left + paddingX, square.Top + paddingY, square.Right - paddingX, square.Bottom - paddingY};
    const float penWidth = std::max(style->StandardPixelsToDevicePixelsX(4, sad, pixelsPerInch, 0), 1.0f);
    gi.SetPen(&canvas, foreground, penWidth, folian::qxpsSolid);
    // Replaces the title's background brush, so that the icon's rectangles and ellipses are not
    // filled with that colour.
    gi.SetBrush(&canvas, 0, 0);
    DrawIcon(ChartIconType, gi, &canvas, square);
}

void TQXReportChartItemInfo::Paint(float x, float y, folian::TQXFMXCanvas& canvas, folian::TQXItemDrawStates state,
    folian::TQXDrawLineInfo* dli, folian::TCustomQXFormattedData* qxData, bool /*forMetafile*/, bool /*noMetafiles*/)
{
    // Comes first so that the placeholder lies on top, and runs even when the checks below end the
    // method.
    PaintDef(x, y, canvas, state, dli, qxData, true);
    folian::TQXStyle* style = qxData ? qxData->GetQXStyle() : nullptr;
    if (!style || !dli)
        return;
    folian::TQXGraphicInterface& gi = style->GetGraphicInterface();
    folian::TQXDataRootProperties* root = qxData->GetRootProperties();
    const float pixelsPerInch = root ? root->GetRealDocumentPixelsPerInch() : 96;
    const float minLineWidth = gi.MinLineWidth(&canvas);
    const float bw = style->GetAsPixels(GetBorderWidth(), pixelsPerInch, minLineWidth);
    const float bh = style->GetAsPixels(GetBorderHeight(), pixelsPerInch, minLineWidth);
    // The border comes off both sides: an object 200 wide with a border of 3 leaves a content box
    // of 194.
    const fw::TRectF r{x + bw, y + bh, x + dli->GetObjectWidth() - bw, y + dli->GetObjectHeight() - bh};

    fw::TAlphaColor foreground = folian::QXGetItemDrawingColor(qxData, 0xFF000000);
    fw::TAlphaColor background = 0;
    // Below this opacity a selected item keeps its normal colour and gets no background behind the
    // title.
    if (state.Has(folian::qxidsSelected) && style->SelOpacity() >= 100000) {
        const bool focused = state.Has(folian::qxidsControlFocused);
        foreground = style->GetSelectionColor(focused, false);
        background = style->GetSelectionColor(focused, true);
    }
    DoPaint(r, canvas, qxData, nullptr, pixelsPerInch, foreground, background);
}

void TQXReportChartItemInfo::Print(folian::TQXFMXCanvas& canvas, float x, float y, float /*x2*/, bool /*printing*/,
    bool /*preview*/, bool /*correction*/, const folian::TQXScreenAndDevice& sad, int /*part*/,
    folian::TQXColorMode colorMode, folian::TCustomQXFormattedData* qxData, int /*dItemNo*/, int /*pageNo*/,
    bool /*forMetafile*/)
{
    folian::TQXStyle* style = qxData ? qxData->GetQXStyle() : nullptr;
    if (!style)
        return;
    const float minLineWidth = style->GetGraphicInterface().MinLineWidth(&canvas);
    const float left = x + style->GetAsDevicePixelsX(GetBorderWidth(), sad, minLineWidth, false);
    const float top = y + style->GetAsDevicePixelsY(GetBorderHeight(), sad, minLineWidth, false);
    // The box is built from the content size, converted to device units, so no border has to be
    // subtracted at the far edges as in `Paint`.
    const fw::TRectF r{left, top, left + style->GetAsDevicePixelsX(ContentWidth, sad, minLineWidth, false),
        top + style->GetAsDevicePixelsY(ContentHeight, sad, minLineWidth, false)};
    const fw::TAlphaColor foreground = folian::QX_GetColor(qxData->GetParentControl(), 0xFF000000, colorMode, false);
    // The vertical device resolution scales the title's font, and the zero background leaves the
    // title without a fill.
    DoPaint(r, canvas, qxData, &sad, float(sad.ppiyDevice), foreground, 0);
}

} // namespace tabulon
