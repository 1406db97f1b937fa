/*
 * Decides whether a scaled copy of a picture is worth making, draws it into a new bitmap, and
 * holds the shared maker. MakeThumbnail judges the size as requested and limits it only afterwards
 * through the virtual AdjustThumbnailSize, so descendants can change that step alone.
 */
#include "graphics/fmxQXThumbMaker.h"

#include "framework/core/fwStrUtils.h"
#include "framework/drawing/fwBitmap.h"
#include "framework/drawing/fwCanvas.h"
#include "framework/streaming/fwProperties.h"

#include <algorithm>

namespace folian {

namespace {

fw::Owned<TQXThumbnailMaker> GMaker;

} // namespace

void TQXThumbnailMaker::Publish(fw::Properties<TQXThumbnailMaker>& table)
{
    table.Add("MaxThumbnailSize", &TQXThumbnailMaker::MaxThumbnailSize).Default(3000);
}

bool TQXThumbnailMaker::IsAllowedFor(const TQXGraphicFM*) const
{
    return true;
}

void TQXThumbnailMaker::AdjustThumbnailSize(int& width, int& height) const
{
    int largest = std::max(width, height);
    if (largest <= MaxThumbnailSize)
        return;
    // Both sides use the ratio to the larger one, taken before either changes: with a limit of
    // 3000, 6000 x 1500 becomes 3000 x 750, while the short side of 9000 x 1 rounds to 0 and is
    // raised to 1.
    auto scale = [&](int side) { return std::max(fw::Round(double(side) / largest * MaxThumbnailSize), 1); };
    width = scale(width);
    height = scale(height);
}

std::unique_ptr<fw::TBitmap> TQXThumbnailMaker::MakeThumbnail(const TQXGraphicFM& graphic, int width, int height) const
{
    if (!IsAllowedFor(&graphic))
        return nullptr;
    int pictureWidth = graphic.Width();
    int pictureHeight = graphic.Height();
    if (pictureWidth + pictureHeight == 0 || width <= 0 || height <= 0)
        return nullptr;
    if (width == pictureWidth && height == pictureHeight)
        return nullptr;
    bool largePicture = pictureWidth > MaxThumbnailSize || pictureHeight > MaxThumbnailSize;
    bool largeSize = width > MaxThumbnailSize || height > MaxThumbnailSize;
    // With a limit of 3000, a 4000 x 2000 picture asked for at 5000 x 2500 gets no thumbnail.
    if (largePicture && largeSize && width > pictureWidth && height > pictureHeight)
        return nullptr;
    AdjustThumbnailSize(width, height);
    auto bitmap = std::make_unique<fw::TBitmap>(width, height);
    auto& canvas = bitmap->Canvas();
    if (canvas.BeginScene()) {
        graphic.Draw(canvas, {0, 0, float(width), float(height)}, 1, false);
        canvas.EndScene();
    }
    return bitmap;
}

TQXThumbnailMaker& QXThumbnailMaker()
{
    if (!GMaker)
        GMaker = fw::Make<TQXThumbnailMaker>();
    return *GMaker;
}

void QXFinalizeThumbnailMaker()
{
    GMaker.reset();
}

} // namespace folian
