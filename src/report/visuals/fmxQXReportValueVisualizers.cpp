/*
 * Gives the report's value diagrams their common ground: reading a value against its limits,
 * placing a figure in a cell, and holding a canvas for the time of one drawing. MakeBitmap asks
 * GetContentSize for the picture size and then has DisplayValue paint into a new bitmap. A
 * diagram's DisplayValue can take its clamped value from GetMMV, its sizes from the Visualizer
 * functions and its box from GetVisualizerRect, and then open a TQXVisualizerDrawing, which must
 * be tested before use. Drawings on one thread share a single graphics interface. A startup
 * function registers the classes with the framework.
 */
#include "report/visuals/fmxQXReportValueVisualizers.h"

#include "foundation/fmxQXColorFuncs.h"
#include "foundation/fmxQXCoordFuncs.h"
#include "foundation/fmxQXFuncs.h"
#include "framework/drawing/fwBitmap.h"
#include "framework/streaming/fwFiler.h"
#include "graphics/fmxQXGrIn.h"
#include "graphics/fmxQXSVGPath.h"
#include "style/fmxQXStyle.Storage.h"
#include "style/fmxQXStyle.h"

#include <algorithm>
#include <cmath>

namespace tabulon::visuals {

using namespace folian;

// --- The visualizer

void TQXReportCustomValueVisualizer::Publish(fw::Properties<TQXReportCustomValueVisualizer>& table)
{
    using T = TQXReportCustomValueVisualizer;
    table.Add("AlphaColor", &T::Color).Stored(false);
    table.Add("LineAlphaColor", &T::LineColor).Stored(false);
    table.Add("VMargin", &T::VMargin).Default(0);
    table.Add("HMargin", &T::HMargin).Default(0);
    table.Add("VAlign", &T::VAlign).Default(qxcMiddle);
    table.Add("HAlign", &T::HAlign).Default(qxcCenter);
}

// Init and DefineProperties take the colours from the same two functions, so a new object starts
// with the values that the stream entries name.
void TQXReportCustomValueVisualizer::Init()
{
    TQXReportCustomValueVisualizerBase::Init();
    Color = GetDefaultColorValue();
    LineColor = GetDefaultLineColorValue();
}

void TQXReportCustomValueVisualizer::DefineProperties(fw::TFiler& filer)
{
    TQXReportCustomValueVisualizerBase::DefineProperties(filer);
    DefineColorProperties(
        filer, {{"Color", &Color, GetDefaultColorValue()}, {"LineColor", &LineColor, GetDefaultLineColorValue()}});
}

void TQXReportCustomValueVisualizer::Assign(const fw::TPersistent* source)
{
    if (const auto* v = dynamic_cast<const TQXReportCustomValueVisualizer*>(source)) {
        Color = v->Color;
        LineColor = v->LineColor;
        VMargin = v->VMargin;
        HMargin = v->HMargin;
        VAlign = v->VAlign;
        HAlign = v->HAlign;
    }
    TQXReportCustomValueVisualizerBase::Assign(source);
}

fw::TSizeF TQXReportCustomValueVisualizer::GetContentSize(
    const fw::TSizeF& minCellSize, TQXStyle& /*style*/, int /*pixelsPerInch*/) const
{
    return minCellSize;
}

void TQXReportCustomValueVisualizer::ConvertToDifferentUnits(
    TQXStyle& style, TQXStyleUnits oldUnits, TQXStyleUnits newUnits)
{
    VMargin = style.GetAsDifferentUnitsEx(VMargin, oldUnits, newUnits);
    HMargin = style.GetAsDifferentUnitsEx(HMargin, oldUnits, newUnits);
}

// Returns the limits with the value moved inside them: with limits 0 and 10, 12 becomes 10, while
// -3 and NaN become 0. The result is empty when the value or a limit is missing. With requireRange
// the limits must also be more than 1e-8 apart, so callers can divide by MaxV - MinV.
std::optional<TQXVisualizerRange> TQXReportCustomValueVisualizer::GetMMV(
    const fw::Variant& value, bool nonNegativeMin, bool requireRange) const
{
    if (MinValue.IsUnassignedOrNull() || MaxValue.IsUnassignedOrNull() || value.IsUnassignedOrNull())
        return std::nullopt;
    TQXVisualizerRange r{.MinV = GetFloat(MinValue), .MaxV = GetFloat(MaxValue)};
    if (nonNegativeMin && r.MinV < 0)
        r.MinV = 0;
    // Written as a negated greater-than so that a NaN limit, for which the comparison is false, is
    // refused too. It follows the raising of the minimum to 0, so with nonNegativeMin limits of -5
    // and -1 are refused as well.
    if (requireRange && !(r.MaxV - r.MinV > 1e-8))
        return std::nullopt;
    r.V = GetFloat(value);
    if (std::isnan(r.V) || r.V < r.MinV)
        r.V = r.MinV;
    if (r.V > r.MaxV)
        r.V = r.MaxV;
    return r;
}

fw::TRectF TQXReportCustomValueVisualizer::GetVisualizerRect(
    const fw::TRectF& r, float width, float height, float hMargin, float vMargin) const
{
    fw::TRectF box = r;
    // One axis: the side's start and end, the size, the margin, and whether the diagram sits at the
    // start, the end or the middle.
    const auto place = [](float& start, float& end, float size, float margin, int where) {
        if (where == 0) {
            start += margin;
            end = start + size;
        } else if (where == 2) {
            end -= margin;
            start = end - size;
        } else {
            // The margin plays no part in the middle position. Half the free space is cut to a
            // whole number: a size of 31 between 0 and 100 starts at 34 and ends at 65.
            start += std::trunc((end - start - size) / 2);
            end = start + size;
        }
    };
    place(box.Left, box.Right, width, hMargin, HAlign == qxcLeft ? 0 : HAlign == qxcRight ? 2 : 1);
    place(box.Top, box.Bottom, height, vMargin, VAlign == qxcTop ? 0 : VAlign == qxcBottom ? 2 : 1);
    return box;
}

fw::Owned<TQXGraphicInterface> TQXReportCustomValueVisualizer::CreateGraphicInterface()
{
    return QXGraphicInterfaceFactory().CreateDrawingGraphicInterface();
}

std::unique_ptr<fw::TBitmap> TQXReportCustomValueVisualizer::MakeBitmap(const TQXSVGPathCollection* svgPaths,
    const fw::TSizeF& minCellSize, const fw::Variant& value, TQXStyle& style, int pixelsPerInch)
{
    const fw::TSizeF size = GetContentSize(minCellSize, style, pixelsPerInch);
    // A picture is never larger than this on a side, whatever sizes a stream holds.
    constexpr int MaxSide = 16384;
    // A bitmap side is at least one pixel, so an empty size becomes 1. Only the bitmap is clamped;
    // the rectangle passed below keeps the full size, so a larger diagram is cut off and not
    // scaled down.
    const int width = std::clamp(CoordToInt(size.Width), 1, MaxSide);
    const int height = std::clamp(CoordToInt(size.Height), 1, MaxSide);
    auto bitmap = std::make_unique<fw::TBitmap>(width, height);
    DisplayValue({.Canvas = &bitmap->Canvas(),
                     .Rect = fw::TRectF(0, 0, size.Width, size.Height),
                     .SVGPathCollection = svgPaths,
                     .MinCellSize = minCellSize,
                     .Style = &style,
                     .PixelsPerInch = float(pixelsPerInch),
                     .DrawingMode = qxrdmValue},
        value);
    return bitmap;
}

// --- The collection

TQXReportCustomValueVisualizer* TQXReportValueVisualizers::Add(fw::Owned<TQXReportCustomValueVisualizer> visualizer)
{
    // The collection takes over the visualizer, so the returned pointer must not be deleted by the
    // caller.
    return static_cast<TQXReportCustomValueVisualizer*>(AddItem(std::move(visualizer)));
}

// --- Shape visualizers

void TQXReportCustomShapeVisualizer::Publish(fw::Properties<TQXReportCustomShapeVisualizer>& table)
{
    using T = TQXReportCustomShapeVisualizer;
    table.Add("ShapeProperties", &T::ShapeProperties, &T::SetShapeProperties);
    table.Add("Gradient", &T::Gradient).Default(true);
    table.Add("LineUsesFillColor", &T::LineUsesFillColor).Default(true);
    table.Add("ShapeScaleX", &T::ShapeScaleX).Default(100);
}

void TQXReportCustomShapeVisualizer::SetShapeProperties(const TQXReportShapeProperties* value)
{
    if (value)
        FShapeProperties->Assign(value);
}

// Both results are cleared first, so a shape that is not custom, a missing collection or an
// unknown name leaves path empty and viewBox null. viewBox comes from the collection's item as a
// bare pointer and should not be kept beyond the drawing.
void TQXReportCustomShapeVisualizer::GetSVGPathProperties(
    const TQXSVGPathCollection* svgPaths, fw::UnicodeString& path, const TQXIntegerRect*& viewBox) const
{
    path.clear();
    viewBox = nullptr;
    if (FShapeProperties->Shape() != qxrshCustom || !svgPaths)
        return;
    if (const TQXSVGPathCollectionItem* item = svgPaths->FindItem(FShapeProperties->CustomShapeName())) {
        path = item->Path;
        viewBox = item->ViewBox();
    }
}

void TQXReportCustomShapeVisualizer::Assign(const fw::TPersistent* source)
{
    if (const auto* v = dynamic_cast<const TQXReportCustomShapeVisualizer*>(source)) {
        FShapeProperties->Assign(v->ShapeProperties());
        Gradient = v->Gradient;
        LineUsesFillColor = v->LineUsesFillColor;
        ShapeScaleX = v->ShapeScaleX;
    }
    TQXReportCustomValueVisualizer::Assign(source);
}

// --- Drawing

namespace {

TQXGraphicInterface& SharedInterface()
{
    // Made once per thread rather than per cell and paint.
    thread_local fw::Owned<TQXGraphicInterface> gi = TQXReportCustomValueVisualizer::CreateGraphicInterface();
    return *gi;
}

} // namespace

// InitDrawing may yield no canvas, which is why the destructor checks for one and callers test the
// object before drawing. The destructor gives the canvas back with the same InPaintMethod, also
// when a caller returns early.
TQXVisualizerDrawing::TQXVisualizerDrawing(const TQXVisualizerTarget& target) : FTarget(target), FGI(&SharedInterface())
{
    FCanvas = FGI->InitDrawing(target.Canvas, target.InPaintMethod);
}

TQXVisualizerDrawing::~TQXVisualizerDrawing()
{
    if (FCanvas)
        FGI->DoneDrawing(std::move(FCanvas), FTarget.InPaintMethod);
}

void TQXVisualizerDrawing::SetPen(fw::TAlphaColor color, TQXPenStyle style) const
{
    if (color == 0)
        NoPen();
    else
        FGI->SetPen(FCanvas.get(), color, VisualizerPenWidth(FTarget), style);
}

void TQXVisualizerDrawing::NoPen() const
{
    FGI->SetPen(FCanvas.get(), 0, 0, qxpsClear);
}

void TQXVisualizerDrawing::SetBrush(fw::TAlphaColor color) const
{
    FGI->SetBrush(FCanvas.get(), color, color == 0 ? 0 : 255);
}

// A line colour of 0 means no line, and outside design mode this wins over lineUsesFillColor. A
// line that follows the fill takes its exact colour under a gradient and the fill at luminance
// factor 0.5 otherwise. Design mode has an outline in any case, grey when no colour is given, and
// no fill.
void TQXVisualizerDrawing::SetLineAndFill(
    fw::TAlphaColor line, fw::TAlphaColor fill, bool gradient, bool lineUsesFillColor, TQXReportDrawingMode mode) const
{
    if (line != 0 || mode == qxrdmDesign) {
        if (lineUsesFillColor && fill != 0)
            line = gradient ? fill : QX_ChangeColorLuminance(fill, 0.5f);
        else if (line == 0)
            line = 0xFFC0C0C0;
        SetPen(line);
    } else {
        NoPen();
    }
    SetBrush(mode == qxrdmDesign ? 0 : fill);
}

void TQXVisualizerDrawing::SetGradientBrush(const fw::TRectF& box, fw::TAlphaColor color) const
{
    FGI->SetRectangleGradientBrush(FCanvas.get(), box.Left, box.Top, box.Right, box.Bottom,
        QX_ChangeColorLuminance(color, 2.0f), color, true, 255, 255);
}

// Each axis has its own conversion, so horizontal margins and gaps go through this function and
// vertical ones through VisualizerY.
float VisualizerX(const TQXVisualizerTarget& target, TQXStyleLength value)
{
    return target.Style->GetAsDevicePixelsX(value, target.PSaD, target.PixelsPerInch, 1.0f, false);
}

float VisualizerY(const TQXVisualizerTarget& target, TQXStyleLength value)
{
    return target.Style->GetAsDevicePixelsY(value, target.PSaD, target.PixelsPerInch, 1.0f, false);
}

// The margins come off first, then the cap applies, and the proportion is fitted last, within the
// capped size. A width of 100 with margins of 2 gives 96, and a maxSize of 50 pixels brings it to
// 50. Zero means no cap.
fw::TSizeF VisualizerFigureSize(
    const TQXVisualizerTarget& target, const TQXReportCustomValueVisualizer& v, TQXStyleLength maxSize, int proportion)
{
    float w = std::max(1.0f, target.MinCellSize.Width - 2 * VisualizerX(target, v.HMargin));
    float h = std::max(1.0f, target.MinCellSize.Height - 2 * VisualizerY(target, v.VMargin));
    if (maxSize > 0) {
        w = std::min(w, VisualizerX(target, maxSize));
        h = std::min(h, VisualizerY(target, maxSize));
    }
    QXEmbedSquare(float(w), float(h), w, h, proportion, target.PSaD);
    return {w, h};
}

// A cell of 80 by 30 gives 30 by 30. A cap of 20 pixels with margins of 1 gives 22 by 22, since
// this size includes the margins, unlike that of VisualizerFigureSize.
fw::TSizeF VisualizerSquareContentSize(const fw::TSizeF& minCellSize, TQXStyle& style, int pixelsPerInch,
    const TQXReportCustomValueVisualizer& v, TQXStyleLength maxSize)
{
    const auto px = [&](TQXStyleLength len) { return style.GetAsPixels(len, float(pixelsPerInch), 1.0f); };
    const float m = std::max(1.0f, std::min(minCellSize.Width, minCellSize.Height));
    if (maxSize > 0)
        return {std::min(m, px(maxSize) + 2 * px(v.HMargin)), std::min(m, px(maxSize) + 2 * px(v.VMargin))};
    return {m, m};
}

float VisualizerPenWidth(const TQXVisualizerTarget& target)
{
    if (target.PSaD)
        return QX_YToDevice(1.0f, *target.PSaD);
    return target.Style->StandardPixelsToPixels(1, target.PixelsPerInch);
}

} // namespace tabulon::visuals

namespace tabulon::visuals {

void QXReportVisualizersStartup()
{
    // The initializer of a local static runs once, even when several threads arrive together, so
    // repeated calls do not register twice. A new visualizer class needs its own line in this
    // list.
    static const bool registered = [] {
        fw::RegisterClass<TQXReportAreaSizeVisualizer>();
        fw::RegisterClass<TQXReportBarVisualizer>();
        fw::RegisterClass<TQXReportGaugeVisualizer>();
        fw::RegisterClass<TQXReportPieVisualizer>();
        fw::RegisterClass<TQXReportColoredShapeVisualizer>();
        fw::RegisterClass<TQXReportShapeRepeaterVisualizer>();
        fw::RegisterClass<TQXReportSignalStrengthVisualizer>();
        fw::RegisterClass<TQXConditionalShapePropertiesItem>();
        return true;
    }();
    (void)registered;
}

} // namespace tabulon::visuals
