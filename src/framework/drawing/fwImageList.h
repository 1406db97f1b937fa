#pragma once

// A list of images, each kept as bitmaps of several sizes, drawn in the size that suits the place.

#include "framework/core/fwObject.h"
#include "framework/drawing/fwBitmap.h"
#include "framework/drawing/fwGeometry.h"

#include <optional>
#include <vector>

namespace fw {

class TCanvas;

/// Documents that show its images only link to it (`fw::Weak`), so a list may go before they do.
class TImageList : public TObject {
    FW_CLASS(TImageList, TObject)

public:
    /// Left to the application; documents name an image list by it.
    int Tag = 0;

    /// Adds an image with one size; returns its index.
    int Add(TBitmap bitmap);
    /// Adds a size to an image; a size it already has is replaced. Raises `EListError` for a bad index.
    void AddSize(int index, TBitmap bitmap);
    /// Raises `EListError` for a bad index.
    void Delete(int index);
    void Clear() { FImages.clear(); }

    int Count() const { return int(FImages.size()); }
    /// The sizes of an image, smallest first; empty for a bad index.
    std::vector<TSizeF> Sizes(int index) const;
    /// The bitmap of an image that suits a place of `size` device pixels: the smallest that is at least
    /// as large on both sides, else the largest. Null for a bad index or an image without sizes.
    const TBitmap* BitmapFor(int index, TSizeF size) const;
    /// The largest size, keeping the image's proportions, that fits `size`: an image's own size when one
    /// fits, else its largest size scaled down. Empty for a bad index.
    std::optional<TSizeF> BestSize(int index, TSizeF size) const;
    /// Draws the image in its best size centred in `rect`, from the bitmap that suits the canvas scale.
    /// Nothing for a bad index.
    void Draw(TCanvas& canvas, const TRectF& rect, int index, float opacity = 1) const;

private:
    std::vector<std::vector<TBitmap>> FImages; ///< Each image's bitmaps, smallest first.
};

} // namespace fw
