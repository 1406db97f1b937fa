#pragma once

// The report's catalogue of figures: 26 parametric shapes and one drawn from SVG path data, the
// parameters that every owner of a shape keeps, and the routine that draws a shape into a rectangle with
// the pen and brush the caller has set up. Shape items, shape controls and the value visualizers draw
// through here; the unit keeps no state.

#include "foundation/fmxQXClasses.h"
#include "foundation/fmxQXStyleTypes.h"
#include "foundation/fmxQXTypes.h"
#include "framework/core/fwEnum.h"
#include "framework/drawing/fwGeometry.h"
#include "framework/streaming/fwPersistent.h"
#include "graphics/fmxQXSVGPath.h"

#include <cstdint>

namespace folian {
class TQXFMXCanvas;
class TQXGraphicInterface;
} // namespace folian

namespace tabulon::visuals {

/// The shape kinds. The ordinals are stored in files.
FW_ENUM(TQXReportShape, std::uint8_t,
    qxrshCircle, ///< an ellipse filling the rectangle
    qxrshPolygon, ///< a regular polygon of `PointCount` corners
    qxrshStar, ///< a star of `PointCount` points
    qxrshRoughGear, ///< a gear of `PointCount` square teeth
    qxrshBluntPointStar, ///< a star of `PointCount` flat-topped points
    qxrshArrow1, ///< an arrow with a wide triangular head
    qxrshArrow2, ///< an arrow with a right-angled head
    qxrshRing, ///< an ellipse with an elliptic hole
    qxrshPolygonInCircle, ///< an ellipse with a polygonal hole
    qxrshStarInCircle, ///< an ellipse with a star-shaped hole
    qxrshStarInPolygon, ///< a polygon with a star-shaped hole
    qxrshSquare, ///< a rectangle filling the rectangle
    qxrshStopRect, ///< a disc with a bar-shaped hole
    qxrshNo, ///< a ring crossed by a bar
    qxrshCheck, ///< a check mark
    qxrshEmoticonSmile, qxrshEmoticonLaugh, qxrshEmoticonStraight, qxrshEmoticonSad, qxrshEmoticonShout,
    qxrshEmoticonWink,
    qxrshFlag, ///< a flag on a pole; `PointCount` chooses pennant, rectangle or swallowtail
    qxrshMan1, ///< head and downward triangle
    qxrshWoman1, ///< head and upward triangle
    qxrshMan2, ///< head, body with shoulders, legs
    qxrshWoman2, ///< head, dress, legs
    qxrshCustom ///< a figure from SVG path data
)

/// The parameters of a shape. Values are stored as given; `DrawShape` clamps what it draws. Every setter
/// that changes a value calls `PropChanged`, which owners override to react (a control repaints).
class TQXReportShapeProperties : public fw::TPersistent {
    FW_CLASS(TQXReportShapeProperties, fw::TPersistent)

public:
    static void Publish(fw::Properties<TQXReportShapeProperties>& table);

    TQXReportShape Shape() const { return FShape; }
    void SetShape(TQXReportShape value);
    /// Corners of polygons, points of stars, teeth of the gear, outline points of the flag.
    int PointCount() const { return FPointCount; }
    void SetPointCount(int value);
    /// Size of the inner figure in percent of the outer one (inner radius, hole, mouth, flag height...).
    int MiddlePercent() const { return FMiddlePercent; }
    void SetMiddlePercent(int value);
    /// Rotation in degrees, clockwise; 0 points up.
    double StartAngle() const { return FStartAngle; }
    void SetStartAngle(double value);
    /// The name of an SVG path in the document's path collection, for `qxrshCustom`.
    const fw::UnicodeString& CustomShapeName() const { return FCustomShapeName; }
    void SetCustomShapeName(const fw::UnicodeString& value);

    /// Copies the parameters of another shape parameter object through the setters, so that each changed
    /// value is announced once; anything else is refused as by `fw::TPersistent`.
    void Assign(const fw::TPersistent* source) override;

    /// The figure of the custom shape's path data, read once for as long as the data and view box stay
    /// the same; null without data or view box.
    const folian::TQXSVGPathFigure* CustomFigure(
        fw::UnicodeView svgPathData, const folian::TQXIntegerRect* viewBox) const;

protected:
    /// Called after a setter changed a value; nothing here.
    virtual void PropChanged() { }

private:
    bool IsStartAngleStored() const;
    bool IsCustomShapeNameStored() const { return !FCustomShapeName.empty(); }

    int FMiddlePercent = 50;
    int FPointCount = 5;
    double FStartAngle = 0;
    TQXReportShape FShape = qxrshCircle;
    fw::UnicodeString FCustomShapeName;
    mutable folian::TQXSVGPathFigureCache FCustomFigure;
};

/// Draws `shape` inside `rect` with the canvas's current pen and brush: filled with the brush, outlined
/// with the pen. `middlePercent` is clamped to 0..100 for drawing; `startAngle` is in degrees, clockwise,
/// 0 pointing up. `customFigure` serves `qxrshCustom` only: without it an ellipse is drawn. Figures made of
/// several parts are filled even-odd, so an inner part is a hole. The graphic interface's coordinate
/// correction is off while the shape is drawn and on again afterwards.
void DrawShape(folian::TQXGraphicInterface& graphicInterface, folian::TQXFMXCanvas* canvas, TQXReportShape shape,
    const fw::TRectF& rect, int middlePercent, int pointCount, double startAngle,
    const folian::TQXSVGPathFigure* customFigure);
/// The same with the custom figure given as SVG path data and its view box, read for this call: without
/// either, the custom shape is an ellipse.
void DrawShape(folian::TQXGraphicInterface& graphicInterface, folian::TQXFMXCanvas* canvas, TQXReportShape shape,
    const fw::TRectF& rect, int middlePercent, int pointCount, double startAngle, fw::UnicodeView svgPathData,
    const folian::TQXIntegerRect* viewBox);

/// The largest box of `proportion` (width to height in percent, 100 = square; below 1 counts as 1) that
/// fits into width × height, in physical size on a device whose horizontal and vertical resolutions may
/// differ (`sad` null: square pixels). The side that is computed is rounded to whole pixels.
void QXEmbedSquare(float width, float height, float& newWidth, float& newHeight, int proportion,
    const folian::TQXScreenAndDevice* sad);
/// The same fit, centred in `rect`.
void QXEmbedSquare(const fw::TRectF& rect, fw::TRectF& newRect, int proportion, const folian::TQXScreenAndDevice* sad);

} // namespace tabulon::visuals
