#pragma once

// Shared routines that draw or measure through the graphic interface, or handle pictures: outline
// metrics, shading, connector lines, picture comparison, turning a picture drawn rotated back upright,
// and drawing a picture on an output device.

#include "foundation/fmxQXFuncs.h"
#include "foundation/fmxQXStyleTypes.h"
#include "framework/core/fwObject.h"
#include "framework/drawing/fwGeometry.h"

#include <memory>

namespace fw {
class TTextLayout;
} // namespace fw

namespace folian {

class TQXFMXCanvas;
class TQXGraphicFM;
class TQXGraphicInterface;
class TQXRasterGraphicFM;
struct TQXFMXOutlineTextmetric;

/// The outline metrics of the canvas's current font, or of the layout's when one is given; null when the
/// interface has none. An underline of thickness 0 comes back as 1.
std::unique_ptr<TQXFMXOutlineTextmetric> QX_GetOutlineTextMetrics(
    TQXFMXCanvas* canvas, TQXGraphicInterface* gi, const fw::TTextLayout* layout = nullptr);

/// Fills the rectangle with the colour at half opacity.
void ShadeRectangle(TQXFMXCanvas* canvas, const fw::TRectF& rect, fw::TAlphaColor color, TQXGraphicInterface* gi);

/// One line in the current pen joining the two rectangles by their nearest vertical and horizontal edges.
void QXDrawLineBetweenRects(TQXCoord left1, TQXCoord top1, TQXCoord width1, TQXCoord height1, TQXCoord left2,
    TQXCoord top2, TQXCoord width2, TQXCoord height2, TQXFMXCanvas* canvas, TQXGraphicInterface* gi);

/// True when both are null, or both are pictures that their own test finds equal.
bool QXAreGraphicsEqual(const TQXGraphicFM* g1, const TQXGraphicFM* g2);

/// Hands an imported picture to the picture handler's after-import step.
void QX_AfterImportGraphicDefault(TQXGraphicFM* graphic);

/// Turns a raster picture that was drawn turned by `rotation` upright again and trims the margin of one
/// pixel that it carries on every side. Nothing for no rotation or no picture.
void QXRotateBitmapBackward(fw::Owned<TQXRasterGraphicFM>& bitmap, TQXDocRotation rotation, TQXGraphicInterface* gi);

/// Draws a raster picture at (x, y) on an output device. A width or height of 0 or less takes the
/// picture's own; with `sad` the size is converted from screen to device pixels. Stretched drawing when
/// `stretch`, else the printer's picture drawing; `highQuality` chooses smooth scaling. Raises
/// fw::EInvalidCast for a picture that is not raster; nothing for no picture.
void QX_PictureToDevice(TQXFMXCanvas* canvas, TQXCoord x, TQXCoord y, TQXCoord width, TQXCoord height,
    const TQXScreenAndDevice* sad, const TQXGraphicFM* graphic, bool stretch, TQXGraphicInterface* gi,
    bool highQuality);

} // namespace folian
