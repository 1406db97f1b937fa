// The diagrams drawn from report shapes: one shape coloured and turned by thresholds, and a grid of
// repeated shapes filled up to the value.

#include "report/visuals/fmxQXReportValueVisualizers.h"

#include "foundation/fmxQXColorFuncs.h"
#include "framework/core/fwStrUtils.h"
#include "framework/streaming/fwFiler.h"
#include "graphics/fmxQXGrIn.h"
#include "report/data/fmxQXReportDataProvider.h"
#include "style/fmxQXStyle.h"

#include <algorithm>
#include <cmath>
#include <compare>
#include <vector>

namespace tabulon::visuals {

using namespace folian;

// --- Thresholds

void TQXConditionalShapePropertiesItem::Publish(fw::Properties<TQXConditionalShapePropertiesItem>& table)
{
    using T = TQXConditionalShapePropertiesItem;
    // The same colour field goes through DefineProperties as "Color", so this entry is marked as
    // not stored. Storing both would put one colour into a stream twice.
    table.Add("AlphaColor", &T::Color).Stored(false);
    table.Add("Value", &T::Value);
    table.Add("DeltaAngle", &T::DeltaAngle).Stored(&T::StoreDeltaAngle);
}

// A turn within 1e-8 of zero counts as none, so a rounding remainder such as 1e-12 is not stored.
bool TQXConditionalShapePropertiesItem::StoreDeltaAngle() const
{
    return std::abs(DeltaAngle) > 1e-8;
}

void TQXConditionalShapePropertiesItem::DefineProperties(fw::TFiler& filer)
{
    fw::TCollectionItem::DefineProperties(filer);
    DefineColorProperties(filer, {{"Color", &Color, 0xFFFFFFFF}});
}

void TQXConditionalShapePropertiesItem::Assign(const fw::TPersistent* source)
{
    const auto* item = dynamic_cast<const TQXConditionalShapePropertiesItem*>(source);
    if (!item) {
        fw::TCollectionItem::Assign(source);
        return;
    }
    Color = item->Color;
    Value = item->Value;
    DeltaAngle = item->DeltaAngle;
}

// Values are compared as floating-point fields. The search runs from the front, so among
// duplicates the lowest index is returned; -1 means that no item matches.
int TQXConditionalShapePropertiesCollection::FindByValue(const fw::Variant& value) const
{
    for (int i = 0; i < Count(); ++i)
        if (TQXReportQueryProcessor::AreEqualVariants(qxrftFloat, Items(i)->Value, value, false))
            return i;
    return -1;
}

namespace {

/// A strict weak order of threshold values: empty values first, then numbers by their exact values
/// (NaN after them), then the rest as the floating-point field comparison orders them.
bool ThresholdLess(const fw::Variant& a, const fw::Variant& b)
{
    const auto rank = [](const fw::Variant& v) { return v.IsUnassignedOrNull() ? 0 : v.IsNumber() ? 1 : 2; };
    const int ra = rank(a);
    const int rb = rank(b);
    if (ra != rb)
        return ra < rb;
    if (ra == 0)
        return false;
    if (ra == 1) {
        const double x = TQXReportCustomValueVisualizerBase::GetFloat(a);
        const double y = TQXReportCustomValueVisualizerBase::GetFloat(b);
        // A number precedes NaN and two NaN values are equal. A bare x < y would make NaN equal to
        // both 1 and 2 although 1 is less than 2, which breaks the order the sort needs.
        if (std::isnan(x) || std::isnan(y))
            return !std::isnan(x) && std::isnan(y);
        return x < y;
    }
    return fw::Compare(a, b, false) == std::partial_ordering::less;
}

} // namespace

// GetColorAndAngle searches from the back and takes the first reached item, which is the highest
// threshold only in ascending order. Values of 50, empty and 10 become empty, 10 and 50.
void TQXConditionalShapePropertiesCollection::Sort()
{
    // The pointers are collected first because SetIndex rearranges the very collection that
    // Items(i) reads.
    std::vector<TQXConditionalShapePropertiesItem*> items;
    items.reserve(std::size_t(Count()));
    for (int i = 0; i < Count(); ++i)
        items.push_back(Items(i));
    // The sort is stable, so items with equal values keep their order, and with it the one that
    // wins in GetColorAndAngle.
    std::stable_sort(items.begin(), items.end(), [](const auto* a, const auto* b) {
        try {
            return ThresholdLess(a->Value, b->Value);
        } catch (const fw::Exception&) {
            return false;
        }
    });
    for (int i = 0; i < int(items.size()); ++i)
        items[std::size_t(i)]->SetIndex(i);
}

// --- Coloured shape

void TQXReportColoredShapeVisualizer::Publish(fw::Properties<TQXReportColoredShapeVisualizer>& table)
{
    using T = TQXReportColoredShapeVisualizer;
    table.Add("ConditionalShapeProperties", &T::ConditionalShapeProperties, &T::SetConditionalShapeProperties);
    table.Add("AbsoluteValues", &T::AbsoluteValues).Default(false);
    table.Add("MaxSize", &T::MaxSize).Default(0);
}

// The contents are copied into the collection already held, so FConditional itself is not replaced
// and the caller keeps its own object. Null leaves the thresholds as they are.
void TQXReportColoredShapeVisualizer::SetConditionalShapeProperties(
    const TQXConditionalShapePropertiesCollection* value)
{
    if (value)
        FConditional->Assign(value);
}

// The base Assign runs whether or not the source is of this class, so shared settings such as
// colours and margins are still taken from another kind of visualizer.
void TQXReportColoredShapeVisualizer::Assign(const fw::TPersistent* source)
{
    if (const auto* v = dynamic_cast<const TQXReportColoredShapeVisualizer*>(source)) {
        FConditional->Assign(v->ConditionalShapeProperties());
        AbsoluteValues = v->AbsoluteValues;
        MaxSize = v->MaxSize;
    }
    TQXReportCustomShapeVisualizer::Assign(source);
}

// MaxSize is a length, like the margins the base classes convert. Left out, its number would be
// read in the new unit and the cap would change size.
void TQXReportColoredShapeVisualizer::ConvertToDifferentUnits(
    TQXStyle& style, TQXStyleUnits oldUnits, TQXStyleUnits newUnits)
{
    TQXReportCustomShapeVisualizer::ConvertToDifferentUnits(style, oldUnits, newUnits);
    MaxSize = style.GetAsDifferentUnitsEx(MaxSize, oldUnits, newUnits);
}

// Starts from the plain colour and start angle and lets one reached threshold override them.
// Without AbsoluteValues the value becomes a percentage of the range: 45 in a range of 20 to 70
// gives 25 * 100 / 50 = 50. MaxV must lie above MinV, which DisplayValue ensures through GetMMV.
void TQXReportColoredShapeVisualizer::GetColorAndAngle(
    const TQXVisualizerRange& range, fw::TAlphaColor& color, double& angle) const
{
    color = Color;
    angle = ShapeProperties()->StartAngle();
    const fw::Variant measure
        = AbsoluteValues ? fw::Variant(range.V) : fw::Variant((range.V - range.MinV) * 100 / (range.MaxV - range.MinV));
    // With thresholds 0, 33 and 67 in ascending order, a measure of 50 passes over 67 and stops at
    // 33. The search ends there, so the turns of several thresholds do not add up.
    for (int i = FConditional->Count() - 1; i >= 0; --i) {
        const TQXConditionalShapePropertiesItem* item = FConditional->Items(i);
        // A threshold that cannot be compared with a number is not reached.
        bool reached = false;
        try {
            const auto order = fw::Compare(measure, item->Value);
            reached = !item->Value.IsUnassignedOrNull()
                && (order == std::partial_ordering::greater || order == std::partial_ordering::equivalent);
        } catch (const fw::Exception&) {
            reached = false;
        }
        if (reached) {
            color = item->Color;
            angle += item->DeltaAngle;
            return;
        }
    }
}

// MaxSize limits the figure and not the cell, so the margins are added to the cap: 20 pixels with
// margins of 2 allow up to 24. Zero or less means no cap.
fw::TSizeF TQXReportColoredShapeVisualizer::GetContentSize(
    const fw::TSizeF& minCellSize, TQXStyle& style, int pixelsPerInch) const
{
    const auto px = [&](TQXStyleLength v) { return style.GetAsPixels(v, float(pixelsPerInch), 1.0f); };
    float w = minCellSize.Width;
    float h = minCellSize.Height;
    if (MaxSize > 0) {
        w = std::min(w, px(MaxSize) + 2 * px(HMargin));
        h = std::min(h, px(MaxSize) + 2 * px(VMargin));
    }
    // The casts make copies, so the inputs keep their values while w and h receive the result.
    // ShapeScaleX is limited in passing because a const method cannot correct the field, as
    // DisplayValue does.
    QXEmbedSquare(float(w), float(h), w, h, std::max(1, ShapeScaleX), nullptr);
    return {w, h};
}

void TQXReportColoredShapeVisualizer::DisplayValue(const TQXVisualizerTarget& target, const fw::Variant& value)
{
    if (ShapeScaleX < 1)
        ShapeScaleX = 1;
    // Stays empty outside value mode, where the shape keeps its plain colour and start angle. In
    // value mode a missing value or an unusable range ends the call before anything is drawn.
    std::optional<TQXVisualizerRange> range;
    if (target.DrawingMode == qxrdmValue) {
        range = GetMMV(value, false, true);
        if (!range)
            return;
    }
    const float hm = VisualizerX(target, HMargin);
    const float vm = VisualizerY(target, VMargin);
    const fw::TSizeF figure = VisualizerFigureSize(target, *this, MaxSize, ShapeScaleX);
    const float w = figure.Width;
    const float h = figure.Height;
    const fw::TRectF box = GetVisualizerRect(target.Rect, w, h, hm, vm);

    TQXVisualizerDrawing drawing(target);
    if (!drawing)
        return;
    fw::TAlphaColor fill = Color;
    double angle = ShapeProperties()->StartAngle();
    if (range)
        GetColorAndAngle(*range, fill, angle);
    drawing.SetLineAndFill(LineColor, fill, Gradient, LineUsesFillColor, target.DrawingMode);
    // Replaces the solid brush just set, so it has to come after SetLineAndFill. A fill of 0 means
    // no fill, and design mode draws outlines only, so neither gets a gradient.
    if (Gradient && fill != 0 && target.DrawingMode != qxrdmDesign)
        drawing.SetGradientBrush(box, fill);
    fw::UnicodeString path;
    const TQXIntegerRect* viewBox = nullptr;
    GetSVGPathProperties(target.SVGPathCollection, path, viewBox);
    const TQXReportShapeProperties& shape = *ShapeProperties();
    DrawShape(drawing.GI(), drawing.Canvas(), shape.Shape(), box, shape.MiddlePercent(), shape.PointCount(), angle,
        shape.CustomFigure(path, viewBox));
}

// --- Shape repeater

void TQXReportShapeRepeaterVisualizer::Publish(fw::Properties<TQXReportShapeRepeaterVisualizer>& table)
{
    using T = TQXReportShapeRepeaterVisualizer;
    table.Add("AlphaColorEmpty", &T::ColorEmpty).Stored(false);
    table.Add("LineAlphaColorEmpty", &T::LineColorEmpty).Stored(false);
    table.Add("BackgroundAlphaColor", &T::BackgroundColor).Stored(false);
    table.Add("RowCount", &T::RowCount).Default(1);
    table.Add("ColCount", &T::ColCount).Default(5);
    table.Add("Direction", &T::Direction).Default(qxrbdRight);
    table.Add("Spacing", &T::Spacing).Default(1);
    table.Add("Padding", &T::Padding).Default(1);
    table.Add("MaxShapeSize", &T::MaxShapeSize).Default(0);
    table.Add("OpacityEmpty", &T::OpacityEmpty).Default(50000);
    table.Add("BackgroundOpacity", &T::BackgroundOpacity).Default(100000);
}

void TQXReportShapeRepeaterVisualizer::DefineProperties(fw::TFiler& filer)
{
    TQXReportCustomShapeVisualizer::DefineProperties(filer);
    // The background colour streams as "BackgroundColorEmpty", its opacity as "BackgroundColorOpacity".
    DefineColorProperties(filer,
        {{"ColorEmpty", &ColorEmpty, 0xFFC0C0C0}, {"LineColorEmpty", &LineColorEmpty, 0xFF000000},
            {"BackgroundColorEmpty", &BackgroundColor, 0, "BackgroundColorOpacity"}});
}

void TQXReportShapeRepeaterVisualizer::Assign(const fw::TPersistent* source)
{
    if (const auto* v = dynamic_cast<const TQXReportShapeRepeaterVisualizer*>(source)) {
        RowCount = v->RowCount;
        ColCount = v->ColCount;
        Direction = v->Direction;
        Spacing = v->Spacing;
        MaxShapeSize = v->MaxShapeSize;
        ColorEmpty = v->ColorEmpty;
        LineColorEmpty = v->LineColorEmpty;
        BackgroundColor = v->BackgroundColor;
        Padding = v->Padding;
        OpacityEmpty = v->OpacityEmpty;
        BackgroundOpacity = v->BackgroundOpacity;
    }
    TQXReportCustomShapeVisualizer::Assign(source);
}

void TQXReportShapeRepeaterVisualizer::ConvertToDifferentUnits(
    TQXStyle& style, TQXStyleUnits oldUnits, TQXStyleUnits newUnits)
{
    TQXReportCustomShapeVisualizer::ConvertToDifferentUnits(style, oldUnits, newUnits);
    Spacing = style.GetAsDifferentUnitsEx(Spacing, oldUnits, newUnits);
    Padding = style.GetAsDifferentUnitsEx(Padding, oldUnits, newUnits);
    MaxShapeSize = style.GetAsDifferentUnitsEx(MaxShapeSize, oldUnits, newUnits);
}

// Maps the i-th shape in filling order to its place. Left and Up count back from the end and so
// start at the bottom right; the others start at the top left. With 2 rows and 5 columns, i = 1
// gives row 0, column 1 for Right; row 1, column 3 for Left; row 0, column 4 for Up; row 1, column
// 0 for Down. Both counts serve as divisors and must be at least 1.
void TQXReportShapeRepeaterVisualizer::GetCell(int i, int count, int& row, int& column) const
{
    switch (Direction) {
    case qxrbdLeft:
        row = (count - i - 1) / ColCount;
        column = (count - i - 1) % ColCount;
        break;
    case qxrbdUp:
        row = (count - i - 1) % RowCount;
        column = (count - i - 1) / RowCount;
        break;
    case qxrbdDown:
        row = i % RowCount;
        column = i / RowCount;
        break;
    default:
        row = i / ColCount;
        column = i % ColCount;
        break;
    }
}

namespace {

/// Rows and columns from a stream, bounded so that their product is a count that can be drawn.
bool DrawableGrid(int rows, int cols)
{
    // The product is taken in 64 bits, since 100000 rows by 100000 columns would overflow an int
    // before the limit is tested.
    return rows >= 1 && cols >= 1 && std::int64_t(rows) * cols <= TQXReportShapeRepeaterVisualizer::MaxShapeCount;
}

} // namespace

fw::TSizeF TQXReportShapeRepeaterVisualizer::GetContentSize(
    const fw::TSizeF& minCellSize, TQXStyle& style, int pixelsPerInch) const
{
    if (!DrawableGrid(RowCount, ColCount))
        return {0, 0};
    const auto px = [&](TQXStyleLength v) { return style.GetAsPixels(v, float(pixelsPerInch), 1.0f); };
    const float sp = px(Spacing);
    const float hm = px(HMargin);
    const float vm = px(VMargin);
    // There is one gap fewer than there are columns: a width of 104 without margins, 5 columns and
    // a spacing of 1 leave (104 - 4) / 5 = 20 per shape. The lower limit keeps the size positive
    // when margins and gaps use up the cell.
    float sw = std::max(1.0f, (minCellSize.Width - 2 * hm - sp * float(ColCount - 1)) / float(ColCount));
    float sh = std::max(1.0f, (minCellSize.Height - 2 * vm - sp * float(RowCount - 1)) / float(RowCount));
    if (MaxShapeSize > 0) {
        sw = std::min(sw, px(MaxShapeSize));
        sh = std::min(sh, px(MaxShapeSize));
    }
    QXEmbedSquare(float(sw), float(sh), sw, sh, std::max(1, ShapeScaleX), nullptr);
    return {(sw + sp) * float(ColCount) - sp + 2 * hm, (sh + sp) * float(RowCount) - sp + 2 * vm};
}

void TQXReportShapeRepeaterVisualizer::DisplayValue(const TQXVisualizerTarget& target, const fw::Variant& value)
{
    if (!DrawableGrid(RowCount, ColCount))
        return;
    const int count = RowCount * ColCount;
    int filled = count / 2;
    if (target.DrawingMode == qxrdmValue) {
        const auto range = GetMMV(value, false, true);
        if (!range)
            return;
        // A value of 62 in a range of 0 to 100 with 5 shapes gives 3.1, so 3 are filled. GetMMV
        // keeps V within the limits, which keeps the result between 0 and count.
        filled = fw::Round((range->V - range->MinV) / (range->MaxV - range->MinV) * count);
    }
    const float hm = VisualizerX(target, HMargin);
    const float vm = VisualizerY(target, VMargin);
    const float spX = VisualizerX(target, Spacing);
    const float spY = VisualizerY(target, Spacing);
    const float padX = VisualizerX(target, Padding);
    const float padY = VisualizerY(target, Padding);
    // Padding lies inside the background box and margins outside it. Both reduce the room for
    // shapes, but only the padding is added back to totalW and totalH.
    float sw
        = std::max(1.0f, (target.MinCellSize.Width - 2 * (hm + padX) - spX * float(ColCount - 1)) / float(ColCount));
    float sh
        = std::max(1.0f, (target.MinCellSize.Height - 2 * (vm + padY) - spY * float(RowCount - 1)) / float(RowCount));
    if (MaxShapeSize > 0) {
        sw = std::min(sw, VisualizerX(target, MaxShapeSize));
        sh = std::min(sh, VisualizerY(target, MaxShapeSize));
    }
    QXEmbedSquare(float(sw), float(sh), sw, sh, std::max(1, ShapeScaleX), target.PSaD);
    const float totalW = (sw + spX) * float(ColCount) - spX + 2 * padX;
    const float totalH = (sh + spY) * float(RowCount) - spY + 2 * padY;
    const fw::TRectF box = GetVisualizerRect(target.Rect, totalW, totalH, hm, vm);

    TQXVisualizerDrawing drawing(target);
    if (!drawing)
        return;
    TQXGraphicInterface& gi = drawing.GI();
    TQXFMXCanvas* canvas = drawing.Canvas();
    const bool design = target.DrawingMode == qxrdmDesign;
    // Painted before the shapes so that they lie over it. It covers the padding too, and the
    // anti-aliasing setting is put back to 1 for the shapes.
    if (BackgroundColor != 0) {
        drawing.NoPen();
        gi.SetBrush(canvas, BackgroundColor,
            BackgroundOpacity != 100000 ? GetPhysicalOpacity(BackgroundOpacity) : std::uint8_t(255));
        gi.SetPenAntiAliasing(canvas, 0);
        gi.Rectangle(canvas, box.Left, box.Top, box.Right, box.Bottom);
        gi.SetPenAntiAliasing(canvas, 1);
    }
    drawing.SetLineAndFill(LineColor, Color, Gradient, LineUsesFillColor, target.DrawingMode);
    fw::TAlphaColor brush = design ? 0 : Color;
    std::uint8_t opacity = 255;
    fw::UnicodeString path;
    const TQXIntegerRect* viewBox = nullptr;
    GetSVGPathProperties(target.SVGPathCollection, path, viewBox);
    const TQXReportShapeProperties& shape = *ShapeProperties();
    const TQXSVGPathFigure* figure = shape.CustomFigure(path, viewBox);
    for (int i = 0; i < count; ++i) {
        // The change to the empty look happens once, at the first unfilled shape. With filled at 0
        // that is the first turn; with filled equal to count it does not come at all.
        if (i == filled) {
            drawing.SetLineAndFill(LineColorEmpty, ColorEmpty, Gradient, LineUsesFillColor, target.DrawingMode);
            brush = design ? 0 : ColorEmpty;
            const bool noPen = LineColorEmpty == 0 && !design;
            // Neither outline nor fill would show, so the remaining shapes can be skipped.
            if (noPen && brush == 0)
                break;
            // SetLineAndFill has left an opaque brush, so a solid fill is set again with the
            // reduced opacity. A gradient receives the opacity with each shape below.
            opacity = GetPhysicalOpacity(OpacityEmpty);
            if (!Gradient && !design)
                gi.SetBrush(canvas, brush, brush == 0 ? 0 : opacity);
        }
        int row = 0;
        int column = 0;
        GetCell(i, count, row, column);
        const float left = box.Left + padX + (sw + spX) * float(column);
        const float top = box.Top + padY + (sh + spY) * float(row);
        const fw::TRectF r{left, top, left + sw, top + sh};
        // The gradient brush is tied to a rectangle, so it is made anew for each shape. Filled
        // shapes run from light to the colour, empty ones from the colour to light.
        if (Gradient && brush != 0 && !design) {
            const fw::TAlphaColor light = QX_ChangeColorLuminance(brush, 2.0f);
            if (i < filled)
                gi.SetRectangleGradientBrush(
                    canvas, r.Left, r.Top, r.Right, r.Bottom, light, brush, true, opacity, opacity);
            else
                gi.SetRectangleGradientBrush(
                    canvas, r.Left, r.Top, r.Right, r.Bottom, brush, light, true, opacity, opacity);
        }
        DrawShape(gi, canvas, shape.Shape(), r, shape.MiddlePercent(), shape.PointCount(), shape.StartAngle(), figure);
    }
}

} // namespace tabulon::visuals
