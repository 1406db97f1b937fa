#pragma once

// The thumbnail maker: small copies of pictures that are drawn much smaller than their size.

#include "graphics/fmxQXGraphicsFM.h"

#include "framework/streaming/fwPersistent.h"

#include <memory>

namespace fw {
class TBitmap;
} // namespace fw

namespace folian {

class TQXThumbnailMaker : public fw::TPersistent {
    FW_CLASS(TQXThumbnailMaker, fw::TPersistent)

public:
    static void Publish(fw::Properties<TQXThumbnailMaker>& table);

    /// The largest side of a thumbnail, in pixels.
    int MaxThumbnailSize = 3000;

    /// Whether thumbnails may be made of the picture: always.
    virtual bool IsAllowedFor(const TQXGraphicFM* graphic) const;
    /// Scales the size down so that its larger side is `MaxThumbnailSize` at most; no side becomes 0.
    virtual void AdjustThumbnailSize(int& width, int& height) const;
    /// The picture drawn at that size (within `MaxThumbnailSize`), or null when no thumbnail is needed:
    /// the size is not positive or is the picture's own, the picture is empty, or both picture and size
    /// exceed the maximum and the size would enlarge the picture.
    virtual std::unique_ptr<fw::TBitmap> MakeThumbnail(const TQXGraphicFM& graphic, int width, int height) const;
};

/// The thumbnail maker, made on first use.
TQXThumbnailMaker& QXThumbnailMaker();
/// Frees the thumbnail maker at shut-down.
void QXFinalizeThumbnailMaker();

} // namespace folian
