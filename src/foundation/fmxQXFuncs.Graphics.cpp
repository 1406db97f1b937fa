// These routines draw and measure through the graphic interface and make pictures through the picture
// handler, so this foundation file includes graphics headers: the callers of the shared routines find them
// beside the other conversions, while nothing in the graphics layer includes this file.

#include "foundation/fmxQXFuncs.Graphics.h"

#include "foundation/fmxQXCoordFuncs.h"
#include "framework/core/fwException.h"
#include "graphics/fmxQXCanvasFM.h"
#include "graphics/fmxQXGrHandler.h"
#include "graphics/fmxQXGrIn.h"
#include "graphics/fmxQXGraphicsFM.h"

#include <algorithm>
#include <cmath>

namespace folian {

std::unique_ptr<TQXFMXOutlineTextmetric> QX_GetOutlineTextMetrics(
    TQXFMXCanvas* canvas, TQXGraphicInterface* gi, const fw::TTextLayout* layout)
{
    if (gi->GetOutlineTextMetrics(canvas, 0, nullptr, layout) == 0)
        return nullptr;
    auto otm = std::make_unique<TQXFMXOutlineTextmetric>();
    gi->GetOutlineTextMetrics(canvas, std::uint32_t(sizeof(TQXFMXOutlineTextmetric)), otm.get(), layout);
    if (otm->otmsUnderscoreSize == 0)
        otm->otmsUnderscoreSize = 1;
    return otm;
}

void ShadeRectangle(TQXFMXCanvas* canvas, const fw::TRectF& rect, fw::TAlphaColor color, TQXGraphicInterface* gi)
{
    gi->FillRectAlpha(canvas, rect, color, 128);
}

namespace {

/// Of the edges a1, a1 + size1 and a2, a2 + size2, the pair that lies closest; the first of equals wins.
std::pair<TQXCoord, TQXCoord> NearestEdges(TQXCoord a1, TQXCoord size1, TQXCoord a2, TQXCoord size2)
{
    const std::pair<TQXCoord, TQXCoord> candidates[]
        = {{a1, a2}, {a1 + size1, a2}, {a1, a2 + size2}, {a1 + size1, a2 + size2}};
    auto best = candidates[0];
    for (const auto& c : candidates)
        if (std::abs(c.first - c.second) < std::abs(best.first - best.second))
            best = c;
    return best;
}

} // namespace

void QXDrawLineBetweenRects(TQXCoord left1, TQXCoord top1, TQXCoord width1, TQXCoord height1, TQXCoord left2,
    TQXCoord top2, TQXCoord width2, TQXCoord height2, TQXFMXCanvas* canvas, TQXGraphicInterface* gi)
{
    const auto [x1, x2] = NearestEdges(left1, width1, left2, width2);
    const auto [y1, y2] = NearestEdges(top1, height1, top2, height2);
    gi->Line(canvas, x1, y1, x2, y2);
}

bool QXAreGraphicsEqual(const TQXGraphicFM* g1, const TQXGraphicFM* g2)
{
    if (!g1 || !g2)
        return !g1 && !g2;
    return g1->Equals(g2);
}

void QX_AfterImportGraphicDefault(TQXGraphicFM* graphic)
{
    QXGraphicHandler().AfterImportGraphic(graphic);
}

namespace {

TQXDocRotation BackwardRotation(TQXDocRotation rotation)
{
    switch (rotation) {
    case qxrot90:
        return qxrot270;
    case qxrot270:
        return qxrot90;
    default:
        return rotation;
    }
}

/// An empty raster picture of the handler's class for bitmaps, of the given size.
fw::Owned<TQXRasterGraphicFM> NewRasterGraphic(int width, int height)
{
    fw::Owned<TQXGraphicFM> made = QXGraphicHandler().CreateGraphicByType(qxgtBitmap);
    fw::Owned<TQXRasterGraphicFM> raster;
    if (dynamic_cast<TQXRasterGraphicFM*>(made.get()))
        raster.reset(static_cast<TQXRasterGraphicFM*>(made.release()));
    else
        raster = fw::Make<TQXRasterGraphicFM>();
    raster->SetWidth(width);
    raster->SetHeight(height);
    return raster;
}

} // namespace

void QXRotateBitmapBackward(fw::Owned<TQXRasterGraphicFM>& bitmap, TQXDocRotation rotation, TQXGraphicInterface* gi)
{
    if (rotation == qxrotNone || !bitmap)
        return;
    const TQXDocRotation backward = BackwardRotation(rotation);
    const int oldWidth = bitmap->Width();
    const int oldHeight = bitmap->Height();
    const bool quarter = backward != qxrot180;
    // A picture too small to carry its margin comes back empty.
    const int width = std::max((quarter ? oldHeight : oldWidth) - 2, 0);
    const int height = std::max((quarter ? oldWidth : oldHeight) - 2, 0);
    fw::Owned<TQXRasterGraphicFM> turned = NewRasterGraphic(width, height);

    if (width > 0 && height > 0) {
        const int n = backward == qxrot90 ? width : height;
        fw::TMatrix m;
        QXFillRotationMatrix(m, backward, 0, 0, oldWidth, n, n, backward == qxrot270 ? qxveraTop : qxveraBottom);
        fw::Owned<TQXFMXCanvas> qx = gi->InitDrawing(&turned->Canvas(), false);
        auto done = [&] {
            gi->SetGraphicsMode(qx.get(), false);
            gi->DoneDrawing(std::move(qx), false);
        };
        try {
            gi->SetGraphicsMode(qx.get(), true);
            gi->SetWorldTransform(qx.get(), m);
            gi->DrawGraphic(qx.get(), backward == qxrot180 ? 1 : -1, -1, bitmap.get(), false);
        } catch (...) {
            done();
            throw;
        }
        done();
    }
    bitmap = std::move(turned);
}

void QX_PictureToDevice(TQXFMXCanvas* canvas, TQXCoord x, TQXCoord y, TQXCoord width, TQXCoord height,
    const TQXScreenAndDevice* sad, const TQXGraphicFM* graphic, bool stretch, TQXGraphicInterface* gi, bool highQuality)
{
    if (!graphic)
        return;
    if (!dynamic_cast<const TQXRasterGraphicFM*>(graphic))
        fw::RaiseInvalidCast(graphic->ClassName(), TQXRasterGraphicFM::StaticClass()->Name);
    if (!QXIsPositiveCoord(width))
        width = TQXCoord(graphic->Width());
    if (!QXIsPositiveCoord(height))
        height = TQXCoord(graphic->Height());
    if (sad) {
        width = QX_XToDevice(width, *sad);
        height = QX_YToDevice(height, *sad);
    }
    // Framework bitmaps are not bound to a kind of canvas: every canvas draws them as they are, so the
    // picture never needs a copy made for the target.
    const fw::TRectF r{x, y, x + width, y + height};
    if (stretch)
        gi->StretchDrawBitmap(canvas, r, graphic, highQuality);
    else
        gi->PrintBitmap(canvas, r, graphic, highQuality);
}

} // namespace folian
