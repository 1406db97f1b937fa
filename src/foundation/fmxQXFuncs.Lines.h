#pragma once

// Patterned lines for underlines, item borders and focus rectangles, drawn through the graphic interface.
// A pattern scales with the line width, or follows a period given at 96 pixels per inch. When the pattern
// is exactly what a pen style draws, the line is one stroke of that pen; otherwise it is built from filled
// pieces in the line colour.

#include "framework/core/fwEnum.h"
#include "framework/drawing/fwGeometry.h"

#include <cstdint>

namespace folian {

class TQXFMXCanvas;
class TQXGraphicInterface;

enum TQXLineStyle : std::uint8_t {
    qxlsNormal,
    qxlsRoundDotted,
    qxlsDotted,
    qxlsDashed,
    qxlsDashDotted,
    qxlsDashDotDotted,
    qxlsHidden
};
FW_ENUM_NAMES(
    TQXLineStyle, qxlsNormal, qxlsRoundDotted, qxlsDotted, qxlsDashed, qxlsDashDotted, qxlsDashDotDotted, qxlsHidden)

/// A horizontal line from `left` to `right` centred on `y`. `period` 0 derives the pattern from the width.
void QXDrawCustomHLine(TQXFMXCanvas* canvas, fw::TAlphaColor color, TQXLineStyle lineStyle, float width, float left,
    float right, float y, float period, TQXGraphicInterface* gi);
/// The same vertically, from `top` to `bottom` at `x`.
void QXDrawCustomVLine(TQXFMXCanvas* canvas, fw::TAlphaColor color, TQXLineStyle lineStyle, float width, float x,
    float top, float bottom, float period, TQXGraphicInterface* gi);
/// Four lines just inside the rectangle: at its top and left edges and one unit inside its bottom and right.
void QXDrawCustomRect(TQXFMXCanvas* canvas, fw::TAlphaColor color, TQXLineStyle lineStyle, float width,
    const fw::TRectF& rect, float period, TQXGraphicInterface* gi);
/// A rectangle of one-pixel squares at every second pixel.
void QXDrawFocusRect(TQXFMXCanvas* canvas, fw::TAlphaColor color, const fw::TRectF& rect, TQXGraphicInterface* gi);

} // namespace folian
