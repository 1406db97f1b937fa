#pragma once

// Cell diagrams: small pictures of a cell's value drawn into its background (a bar, a gauge, a pie,
// shapes whose size, colour or count follows the value, signal bars). The report table owns one
// collection of them; cells name an item by id, and every cell of one item draws at the scale of the
// smallest such cell, which the table passes in as `minCellSize`.
//
// Each diagram draws the value in value mode, and a value-independent sample in design mode (for
// templates, outlined where the diagram says so) and in icon mode (filled). Lengths are style-sheet
// lengths, turned into device pixels when drawn.

#include "report/visuals/fmxQXReportShapes.h"
#include "report/visuals/fmxQXReportValueVisualizerBase.h"

#include "foundation/fmxQXStyleTypes.h"
#include "framework/core/fwEnum.h"
#include "framework/drawing/fwGeometry.h"
#include "tables/fmxQXTableTypes.h"

#include <memory>
#include <optional>

namespace fw {
class TBitmap;
class TCanvas;
} // namespace fw
namespace folian {
class TQXFMXCanvas;
class TQXGraphicInterface;
class TQXStyle;
class TQXSVGPathCollection;
} // namespace folian

namespace tabulon::visuals {

FW_ENUM(TQXReportDrawingMode, std::uint8_t, qxrdmValue, qxrdmDesign, qxrdmIcon)
FW_ENUM(TQXReportBarDirection, std::uint8_t, qxrbdRight, qxrbdLeft, qxrbdUp, qxrbdDown)

/// Where and how a diagram is drawn; the same for every diagram kind.
struct TQXVisualizerTarget {
    fw::TCanvas* Canvas = nullptr;
    fw::TRectF Rect; ///< the cell's background rectangle, in canvas coordinates
    const folian::TQXSVGPathCollection* SVGPathCollection = nullptr; ///< the document's named paths
    fw::TSizeF MinCellSize; ///< the smallest cell of this visualizer
    folian::TQXStyle* Style = nullptr;
    bool Printing = false;
    bool Preview = false;
    const folian::TQXScreenAndDevice* PSaD = nullptr; ///< for an output device; else `PixelsPerInch`
    float PixelsPerInch = 96;
    TQXReportDrawingMode DrawingMode = qxrdmValue;
    bool InPaintMethod = false; ///< the canvas is already inside a paint scene
};

/// The range of a visualizer as numbers and the value clamped into it.
struct TQXVisualizerRange {
    double MinV = 0;
    double MaxV = 0;
    double V = 0;
};

/// A diagram kind. Made in two phases (`fw::Make`), as the colour defaults come from virtual members.
class TQXReportCustomValueVisualizer : public TQXReportCustomValueVisualizerBase {
    FW_CLASS(TQXReportCustomValueVisualizer, TQXReportCustomValueVisualizerBase)

public:
    using TQXReportCustomValueVisualizerBase::TQXReportCustomValueVisualizerBase;
    static void Publish(fw::Properties<TQXReportCustomValueVisualizer>& table);

    fw::TAlphaColor Color = 0; ///< main fill; 0 = none
    fw::TAlphaColor LineColor = 0; ///< outline; 0 = none
    folian::TQXStyleLength VMargin = 0;
    folian::TQXStyleLength HMargin = 0;
    folian::TQXCellHAlign HAlign = folian::qxcCenter;
    folian::TQXCellVAlign2 VAlign = folian::qxcMiddle;

    virtual fw::TAlphaColor GetDefaultColorValue() const { return 0xFF638EC6; }
    virtual fw::TAlphaColor GetDefaultLineColorValue() const { return 0xFF000000; }
    /// The size of a picture of the diagram, in pixels at `pixelsPerInch`; here the cell size.
    virtual fw::TSizeF GetContentSize(const fw::TSizeF& minCellSize, folian::TQXStyle& style, int pixelsPerInch) const;
    /// Whether drawing needs the document's SVG paths.
    virtual bool NeedsSVGPath() const { return false; }
    /// Draws the diagram of `value`; nothing when the value or the range is unusable or the diagram is
    /// empty. Nothing raises out of it but the graphic layer's own faults.
    virtual void DisplayValue(const TQXVisualizerTarget& target, const fw::Variant& value) = 0;
    /// Converts the margins; each kind converts its own lengths too.
    virtual void ConvertToDifferentUnits(
        folian::TQXStyle& style, folian::TQXStyleUnits oldUnits, folian::TQXStyleUnits newUnits);

    /// A picture of the diagram at its content size, drawn as in a cell; the caller owns it.
    std::unique_ptr<fw::TBitmap> MakeBitmap(const folian::TQXSVGPathCollection* svgPaths, const fw::TSizeF& minCellSize,
        const fw::Variant& value, folian::TQXStyle& style, int pixelsPerInch);
    /// The range and the value clamped into it; nothing when an end or the value is empty, or, with
    /// `requireRange`, when the range is empty. `nonNegativeMin` raises a negative minimum to 0.
    std::optional<TQXVisualizerRange> GetMMV(const fw::Variant& value, bool nonNegativeMin, bool requireRange) const;
    /// A diagram of the size placed inside `r` by the alignment and margins.
    fw::TRectF GetVisualizerRect(const fw::TRectF& r, float width, float height, float hMargin, float vMargin) const;

    void Assign(const fw::TPersistent* source) override;
    /// A new drawing interface from the style sheets' factory. Drawing reuses one per thread.
    static fw::Owned<folian::TQXGraphicInterface> CreateGraphicInterface();

protected:
    void Init() override;
    /// The base's properties, then "Color", "LineColor" and their opacities; kinds append their own.
    void DefineProperties(fw::TFiler& filer) override;
};

using TQXReportCustomValueVisualizerClass = fw::ClassRef<TQXReportCustomValueVisualizer>;

/// The diagrams of a report table. Items are of the diagram kinds and stream with their class names.
class TQXReportValueVisualizers : public TQXReportCustomValueVisualizerCollection {
    FW_CLASS(TQXReportValueVisualizers, TQXReportCustomValueVisualizerCollection)

public:
    explicit TQXReportValueVisualizers(fw::TPersistent* owner = nullptr)
        : TQXReportCustomValueVisualizerCollection(fw::ClassOf<TQXReportCustomValueVisualizer>(), owner)
    {
    }

    TQXReportCustomValueVisualizer* Items(int index) const
    {
        return fw::ItemAs<TQXReportCustomValueVisualizer>(*this, index);
    }
    /// Moves a visualizer made elsewhere into the collection.
    TQXReportCustomValueVisualizer* Add(fw::Owned<TQXReportCustomValueVisualizer> visualizer);
    /// Makes a visualizer of the kind and appends it.
    template <class T> T* Add() { return static_cast<T*>(TCollection::Add(fw::ClassOf<T>())); }
};

/// The base of the diagrams that draw report shapes.
class TQXReportCustomShapeVisualizer : public TQXReportCustomValueVisualizer {
    FW_CLASS(TQXReportCustomShapeVisualizer, TQXReportCustomValueVisualizer)

public:
    using TQXReportCustomValueVisualizer::TQXReportCustomValueVisualizer;
    static void Publish(fw::Properties<TQXReportCustomShapeVisualizer>& table);

    bool Gradient = true; ///< shapes get a vertical gradient
    bool LineUsesFillColor = true; ///< the outline takes the fill colour
    int ShapeScaleX = 100; ///< width of a shape in percent of its height

    TQXReportShapeProperties* ShapeProperties() const { return FShapeProperties.get(); }
    /// Copies the given parameters into the owned object.
    void SetShapeProperties(const TQXReportShapeProperties* value);

    bool NeedsSVGPath() const override { return FShapeProperties->Shape() == qxrshCustom; }
    /// The path text and view box of a custom shape found in the collection; empty and null otherwise.
    void GetSVGPathProperties(const folian::TQXSVGPathCollection* svgPaths, fw::UnicodeString& path,
        const folian::TQXIntegerRect*& viewBox) const;

    void Assign(const fw::TPersistent* source) override;

private:
    fw::Owned<TQXReportShapeProperties> FShapeProperties = fw::Make<TQXReportShapeProperties>();
};

// --- Shared by the diagram kinds

/// One drawing pass of a diagram: the style's graphic interface on the target's canvas, ended on scope
/// exit (also when drawing raises). Converts lengths to device pixels.
class TQXVisualizerDrawing {
public:
    explicit TQXVisualizerDrawing(const TQXVisualizerTarget& target);
    ~TQXVisualizerDrawing();
    TQXVisualizerDrawing(const TQXVisualizerDrawing&) = delete;
    TQXVisualizerDrawing& operator=(const TQXVisualizerDrawing&) = delete;

    /// False when the canvas could not be opened: draw nothing.
    explicit operator bool() const { return FCanvas != nullptr; }
    folian::TQXGraphicInterface& GI() const { return *FGI; }
    folian::TQXFMXCanvas* Canvas() const { return FCanvas.get(); }

    /// Pen of one pen-width unit, or none for colour 0.
    void SetPen(fw::TAlphaColor color, folian::TQXPenStyle style = folian::qxpsInsideFrame) const;
    void NoPen() const;
    /// An opaque brush, or no fill for colour 0.
    void SetBrush(fw::TAlphaColor color) const;
    /// The outline and fill of a diagram's part: the outline, when there is one or in design mode, taken
    /// from the fill (darker without a gradient) when `lineUsesFillColor`, silver when it has no colour;
    /// the fill opaque, none in design mode.
    void SetLineAndFill(fw::TAlphaColor line, fw::TAlphaColor fill, bool gradient, bool lineUsesFillColor,
        TQXReportDrawingMode mode) const;
    /// The vertical gradient of the diagrams: `color` made twice as light at the top, `color` at the bottom.
    void SetGradientBrush(const fw::TRectF& box, fw::TAlphaColor color) const;

private:
    const TQXVisualizerTarget& FTarget;
    folian::TQXGraphicInterface* FGI = nullptr;
    fw::Owned<folian::TQXFMXCanvas> FCanvas;
};

/// Lengths of a drawing in device pixels (minimum magnitude 1 for non-zero lengths).
float VisualizerX(const TQXVisualizerTarget& target, folian::TQXStyleLength value);
float VisualizerY(const TQXVisualizerTarget& target, folian::TQXStyleLength value);
/// One pen-width unit.
float VisualizerPenWidth(const TQXVisualizerTarget& target);
/// The size of a diagram of one figure: the smallest cell less the margins (at least 1), at most
/// `maxSize` (0: no limit), then the largest box of `proportion` (width in percent of height) in it.
fw::TSizeF VisualizerFigureSize(const TQXVisualizerTarget& target, const TQXReportCustomValueVisualizer& v,
    folian::TQXStyleLength maxSize, int proportion);
/// The picture size of a square diagram: the cell's smaller side, at most `maxSize` plus the margins.
fw::TSizeF VisualizerSquareContentSize(const fw::TSizeF& minCellSize, folian::TQXStyle& style, int pixelsPerInch,
    const TQXReportCustomValueVisualizer& v, folian::TQXStyleLength maxSize);

// --- The diagram kinds

FW_ENUM(TQXReportSimpleShape, std::uint8_t, qxrsshCircle, qxrsshSquare)

/// One circle or square whose area grows linearly with the value, from the area of `MinSize` at the
/// minimum to the largest shape that fits the cell (or `MaxSize`) at the maximum.
class TQXReportAreaSizeVisualizer : public TQXReportCustomValueVisualizer {
    FW_CLASS(TQXReportAreaSizeVisualizer, TQXReportCustomValueVisualizer)

public:
    using TQXReportCustomValueVisualizer::TQXReportCustomValueVisualizer;
    static void Publish(fw::Properties<TQXReportAreaSizeVisualizer>& table);

    folian::TQXStyleLength MinSize = 0; ///< side or diameter at the minimum
    folian::TQXStyleLength MaxSize = 0; ///< limit of the side at the maximum; 0 = none
    TQXReportSimpleShape Shape = qxrsshCircle;
    bool Gradient = false;

    fw::TSizeF GetContentSize(const fw::TSizeF& minCellSize, folian::TQXStyle& style, int pixelsPerInch) const override;
    void DisplayValue(const TQXVisualizerTarget& target, const fw::Variant& value) override;
    void ConvertToDifferentUnits(
        folian::TQXStyle& style, folian::TQXStyleUnits oldUnits, folian::TQXStyleUnits newUnits) override;
    void Assign(const fw::TPersistent* source) override;
};

/// Where the axis of a bar sits: where zero falls in the range, in the middle of a symmetric range, or
/// nowhere (negative values grow from the start like positive ones, in the negative colours).
FW_ENUM(TQXReportBarAxisPosition, std::uint8_t, qxrbapAuto, qxrbapMiddle, qxrbapSide)

/// A data bar whose length follows the value.
class TQXReportBarVisualizer : public TQXReportCustomValueVisualizer {
    FW_CLASS(TQXReportBarVisualizer, TQXReportCustomValueVisualizer)

public:
    using TQXReportCustomValueVisualizer::TQXReportCustomValueVisualizer;
    static void Publish(fw::Properties<TQXReportBarVisualizer>& table);

    fw::TAlphaColor NegativeColor = 0xFFFF0000; ///< fill of negative values; 0 = `Color`
    fw::TAlphaColor NegativeLineColor = 0; ///< outline of negative values; 0 = `LineColor`
    fw::TAlphaColor AxisColor = 0xFF000000; ///< 0 = no axis
    fw::TAlphaColor BackgroundColor = 0; ///< fill of the whole bar area; 0 = none
    folian::TQXStyleLength MaxWidth = 0; ///< limit of the thickness; 0 = none
    TQXReportBarDirection BarDirection = qxrbdRight;
    TQXReportBarAxisPosition AxisPosition = qxrbapAuto;
    bool Gradient = false; ///< from the bar colour at the axis to a lighter one at the tip
    bool FitWidth = true; ///< the thickness follows the cell's own size
    folian::TQXOpacity BackgroundOpacity = 50000;
    folian::TQXStyleLength MaxLength = 0; ///< limit of the length; 0 = none
    bool LineUsesFillColor = true; ///< the outline is derived from the fill

    fw::TSizeF GetContentSize(const fw::TSizeF& minCellSize, folian::TQXStyle& style, int pixelsPerInch) const override;
    void DisplayValue(const TQXVisualizerTarget& target, const fw::Variant& value) override;
    void ConvertToDifferentUnits(
        folian::TQXStyle& style, folian::TQXStyleUnits oldUnits, folian::TQXStyleUnits newUnits) override;
    void Assign(const fw::TPersistent* source) override;

    void SetPenAndBrush(
        const TQXVisualizerDrawing& drawing, bool background, bool negative, TQXReportDrawingMode mode) const;
    /// The bar colour and its lighter tip colour, in the order of the bar's direction.
    void GetGradientColors(fw::TAlphaColor& color1, fw::TAlphaColor& color2, bool negative) const;

protected:
    void DefineProperties(fw::TFiler& filer) override;
};

/// A half-circle dial of a green, a yellow and a red sector, filled as far as the value reaches. Its
/// range is fixed (0 to 100) unless set otherwise.
class TQXReportGaugeVisualizer : public TQXReportCustomValueVisualizer {
    FW_CLASS(TQXReportGaugeVisualizer, TQXReportCustomValueVisualizer)

public:
    explicit TQXReportGaugeVisualizer(fw::TCollection* collection);
    static void Publish(fw::Properties<TQXReportGaugeVisualizer>& table);

    int YellowAreaPercent = 33;
    int RedAreaPercent = 33;
    fw::TAlphaColor GreenAreaColor = 0xFF89C541;
    fw::TAlphaColor YellowAreaColor = 0xFFF8CF39;
    fw::TAlphaColor RedAreaColor = 0xFFD93033;
    fw::TAlphaColor MiddleColor = 0xFFFFFFFF; ///< fill of the inner half-disc; 0 = none
    bool RedLowValues = false; ///< the red sector at the low end
    bool SingleColorMode = false; ///< the filled arc in the colour of the sector where the value ends
    folian::TQXStyleLength MaxSize = 0; ///< limit of width and height; 0 = none

    fw::TAlphaColor GetDefaultColorValue() const override { return 0xFFFFFFFF; }
    fw::TSizeF GetContentSize(const fw::TSizeF& minCellSize, folian::TQXStyle& style, int pixelsPerInch) const override;
    void DisplayValue(const TQXVisualizerTarget& target, const fw::Variant& value) override;
    void ConvertToDifferentUnits(
        folian::TQXStyle& style, folian::TQXStyleUnits oldUnits, folian::TQXStyleUnits newUnits) override;
    void Assign(const fw::TPersistent* source) override;
    /// The sectors' sweeps in degrees; together 180.
    void GetAngles(double& redAngle, double& yellowAngle, double& greenAngle) const;

protected:
    void DefineProperties(fw::TFiler& filer) override;
};

/// A progress pie: a sector from 12 o'clock, clockwise, inside an outline circle.
class TQXReportPieVisualizer : public TQXReportCustomValueVisualizer {
    FW_CLASS(TQXReportPieVisualizer, TQXReportCustomValueVisualizer)

public:
    using TQXReportCustomValueVisualizer::TQXReportCustomValueVisualizer;
    static void Publish(fw::Properties<TQXReportPieVisualizer>& table);

    folian::TQXStyleLength LineWidth = 1; ///< of the outline circle; 0 = none
    bool Gradient = false;
    folian::TQXStyleLength Gap = 2; ///< between the outline circle and the sector
    folian::TQXStyleLength MaxSize = 0; ///< limit of the diameter; 0 = none
    int PartsCount = 0; ///< above 0 the angle snaps to multiples of 360 / PartsCount

    fw::TAlphaColor GetDefaultLineColorValue() const override { return 0xFF638EC6; }
    fw::TSizeF GetContentSize(const fw::TSizeF& minCellSize, folian::TQXStyle& style, int pixelsPerInch) const override;
    void DisplayValue(const TQXVisualizerTarget& target, const fw::Variant& value) override;
    void ConvertToDifferentUnits(
        folian::TQXStyle& style, folian::TQXStyleUnits oldUnits, folian::TQXStyleUnits newUnits) override;
    void Assign(const fw::TPersistent* source) override;
    void SetPenAndBrush(const TQXVisualizerDrawing& drawing, bool outline, const TQXVisualizerTarget& target) const;
};

/// A threshold of a coloured shape: from `Value` on, the shape takes `Color` and turns by `DeltaAngle`.
class TQXConditionalShapePropertiesItem : public fw::TCollectionItem {
    FW_CLASS(TQXConditionalShapePropertiesItem, fw::TCollectionItem)

public:
    using fw::TCollectionItem::TCollectionItem;
    static void Publish(fw::Properties<TQXConditionalShapePropertiesItem>& table);

    fw::TAlphaColor Color = 0xFFFFFFFF;
    fw::Variant Value; ///< the threshold, a value or a percentage of the range
    double DeltaAngle = 0; ///< degrees added to the shape's start angle

    void Assign(const fw::TPersistent* source) override;

protected:
    /// "Color" and "ColorOpacity".
    void DefineProperties(fw::TFiler& filer) override;

private:
    bool StoreDeltaAngle() const;
};

/// The thresholds of a coloured shape, expected in ascending order.
class TQXConditionalShapePropertiesCollection : public fw::TCollection {
    FW_CLASS(TQXConditionalShapePropertiesCollection, fw::TCollection)

public:
    TQXConditionalShapePropertiesCollection() : fw::TCollection(fw::ClassOf<TQXConditionalShapePropertiesItem>()) { }

    TQXConditionalShapePropertiesItem* Add()
    {
        return static_cast<TQXConditionalShapePropertiesItem*>(TCollection::Add());
    }
    TQXConditionalShapePropertiesItem* Items(int index) const
    {
        return fw::ItemAs<TQXConditionalShapePropertiesItem>(*this, index);
    }
    /// The first item whose value equals `value` as floating-point fields compare (within 1e-8), or -1.
    int FindByValue(const fw::Variant& value) const;
    /// Puts the items in ascending order of their values.
    void Sort();
};

/// One report shape whose colour and rotation follow the last threshold the value reaches.
class TQXReportColoredShapeVisualizer : public TQXReportCustomShapeVisualizer {
    FW_CLASS(TQXReportColoredShapeVisualizer, TQXReportCustomShapeVisualizer)

public:
    using TQXReportCustomShapeVisualizer::TQXReportCustomShapeVisualizer;
    static void Publish(fw::Properties<TQXReportColoredShapeVisualizer>& table);

    bool AbsoluteValues = false; ///< thresholds are values rather than percentages of the range
    folian::TQXStyleLength MaxSize = 0; ///< limit of the shape's width and height; 0 = none

    TQXConditionalShapePropertiesCollection* ConditionalShapeProperties() const { return FConditional.get(); }
    /// Copies the items of `value` into the owned collection.
    void SetConditionalShapeProperties(const TQXConditionalShapePropertiesCollection* value);

    /// The fill colour and angle for a clamped value of the range.
    void GetColorAndAngle(const TQXVisualizerRange& range, fw::TAlphaColor& color, double& angle) const;

    fw::TSizeF GetContentSize(const fw::TSizeF& minCellSize, folian::TQXStyle& style, int pixelsPerInch) const override;
    void DisplayValue(const TQXVisualizerTarget& target, const fw::Variant& value) override;
    void ConvertToDifferentUnits(
        folian::TQXStyle& style, folian::TQXStyleUnits oldUnits, folian::TQXStyleUnits newUnits) override;
    void Assign(const fw::TPersistent* source) override;

private:
    fw::Owned<TQXConditionalShapePropertiesCollection> FConditional
        = fw::Make<TQXConditionalShapePropertiesCollection>();
};

/// A grid of equal shapes, as many drawn filled as the value says, the rest empty or left out.
class TQXReportShapeRepeaterVisualizer : public TQXReportCustomShapeVisualizer {
    FW_CLASS(TQXReportShapeRepeaterVisualizer, TQXReportCustomShapeVisualizer)

public:
    using TQXReportCustomShapeVisualizer::TQXReportCustomShapeVisualizer;
    static void Publish(fw::Properties<TQXReportShapeRepeaterVisualizer>& table);

    int RowCount = 1;
    int ColCount = 5;
    TQXReportBarDirection Direction = qxrbdRight; ///< the order in which shapes fill
    folian::TQXStyleLength Spacing = 1;
    folian::TQXStyleLength MaxShapeSize = 0; ///< limit of one shape's width and height; 0 = none
    fw::TAlphaColor ColorEmpty = 0xFFC0C0C0;
    fw::TAlphaColor LineColorEmpty = 0xFF000000;
    fw::TAlphaColor BackgroundColor = 0;
    folian::TQXStyleLength Padding = 1; ///< between the background box's edge and the grid
    folian::TQXOpacity OpacityEmpty = 50000;
    folian::TQXOpacity BackgroundOpacity = 100000;

    /// The most shapes drawn, whatever the stored counts say.
    static constexpr std::int64_t MaxShapeCount = 10000;

    /// The grid cell of the i-th shape of `count`.
    void GetCell(int i, int count, int& row, int& column) const;

    fw::TAlphaColor GetDefaultColorValue() const override { return 0xFFF8CF39; }
    fw::TSizeF GetContentSize(const fw::TSizeF& minCellSize, folian::TQXStyle& style, int pixelsPerInch) const override;
    void DisplayValue(const TQXVisualizerTarget& target, const fw::Variant& value) override;
    void ConvertToDifferentUnits(
        folian::TQXStyle& style, folian::TQXStyleUnits oldUnits, folian::TQXStyleUnits newUnits) override;
    void Assign(const fw::TPersistent* source) override;

protected:
    void DefineProperties(fw::TFiler& filer) override;
};

FW_ENUM(TQXReportSignalStrengthStyle, std::uint8_t, qxrsssBars, qxrsssWedges)

/// Rising parts like a signal indicator, bars or slices of one wedge, as many filled as the value says.
class TQXReportSignalStrengthVisualizer : public TQXReportCustomValueVisualizer {
    FW_CLASS(TQXReportSignalStrengthVisualizer, TQXReportCustomValueVisualizer)

public:
    using TQXReportCustomValueVisualizer::TQXReportCustomValueVisualizer;
    static void Publish(fw::Properties<TQXReportSignalStrengthVisualizer>& table);

    int PartsCount = 4;
    bool Gradient = true;
    folian::TQXStyleLength Spacing = 1;
    folian::TQXStyleLength MaxSize = 0; ///< limit of width and height; 0 = none
    fw::TAlphaColor LineColorEmpty = 0xFFC0C0C0;
    fw::TAlphaColor ColorEmpty = 0;
    bool LineUsesFillColor = true;
    TQXReportSignalStrengthStyle DisplayStyle = qxrsssWedges;
    folian::TQXOpacity OpacityEmpty = 50000;

    fw::TSizeF GetContentSize(const fw::TSizeF& minCellSize, folian::TQXStyle& style, int pixelsPerInch) const override;
    void DisplayValue(const TQXVisualizerTarget& target, const fw::Variant& value) override;
    void ConvertToDifferentUnits(
        folian::TQXStyle& style, folian::TQXStyleUnits oldUnits, folian::TQXStyleUnits newUnits) override;
    void Assign(const fw::TPersistent* source) override;

protected:
    void DefineProperties(fw::TFiler& filer) override;
};

/// Registers the diagram kinds for streaming by class name, once however often it is called.
void QXReportVisualizersStartup();

} // namespace tabulon::visuals
