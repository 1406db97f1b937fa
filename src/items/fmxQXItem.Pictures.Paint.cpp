// Picture items on screen. A picture drawn much smaller than its size is drawn from a thumbnail of the
// needed device size, made once and kept while the document's thumbnail cache lists the item.

#include "items/fmxQXItem.Pictures.h"

#include "document/fmxCQXData.h"
#include "document/fmxQXDataRootPropsEx.h"
#include "formatting/fmxCQXFData.h"
#include "framework/core/fwStrUtils.h"
#include "framework/drawing/fwBitmap.h"
#include "framework/drawing/fwCanvas.h"
#include "graphics/fmxQXCanvasFM.h"
#include "graphics/fmxQXGrCache.h"
#include "graphics/fmxQXGrIn.h"
#include "graphics/fmxQXThumbCache.h"
#include "graphics/fmxQXThumbMaker.h"
#include "style/fmxQXStyle.h"

namespace folian {

namespace {

// Null when there is no data, no root properties or no cache. NeedsNewThumbnail then asks for no
// thumbnail, and Paint frees one that is still held.
TQXThumbnailCache* ThumbnailCacheOf(TCustomQXData* qxData)
{
    TQXDataRootProperties* root = qxData ? qxData->GetRootProperties() : nullptr;
    return root ? root->GetThumbnailCache() : nullptr;
}

} // namespace

// Sizes are in device pixels. The data and its style are used without a null check, so the caller
// has to ensure both, as Paint does by returning early.
bool TQXGraphicItemInfo::NeedsNewThumbnail(
    TQXFMXCanvas& canvas, TCustomQXFormattedData* qxData, int newWidth, int newHeight)
{
    if (!FSmoothScaling)
        return false;
    TQXStyle* style = qxData->GetQXStyle();
    if (style->GetGraphicInterface().FastImageScaling(&canvas))
        return false;
    TQXThumbnailCache* cache = ThumbnailCacheOf(qxData);
    if (!cache || cache->MaxCount == 0)
        return false;
    // At its own size the picture can be drawn directly, and a copy would gain nothing.
    if (newWidth == FGraphicHolder->Width() && newHeight == FGraphicHolder->Height())
        return false;
    if (!FImageCopy)
        return true;
    // A copy without the flag is not a thumbnail, so it must not be replaced by one.
    if (!FHasThumbnail)
        return false;
    // The kept copy is compared with the size as the maker adjusts it; comparing with the raw
    // request could find a difference on each repaint.
    QXThumbnailMaker().AdjustThumbnailSize(newWidth, newHeight);
    return FImageCopy->Width() != newWidth || FImageCopy->Height() != newHeight;
}

void TQXGraphicItemInfo::Paint(float x, float y, TQXFMXCanvas& canvas, TQXItemDrawStates state, TQXDrawLineInfo* dli,
    TCustomQXFormattedData* qxData, bool forMetafile, bool noMetafiles)
{
    TQXStyle* style = qxData ? qxData->GetQXStyle() : nullptr;
    if (!style)
        return;
    TQXGraphicInterface& gi = style->GetGraphicInterface();
    TQXDataRootProperties* root = qxData->GetRootProperties();
    float pixelsPerInch = root ? root->GetRealDocumentPixelsPerInch() : 96;
    TQXRectItemInfo::Paint(x, y, canvas, state, dli, qxData, forMetafile, noMetafiles);

    auto ppi = fw::Round(pixelsPerInch);
    int w = GetImageWidth(style, ppi);
    int h = GetImageHeight(style, ppi);
    float minLineWidth = gi.MinLineWidth(&canvas);
    // From here x and y are the picture's corner inside the border, moved to a device pixel; the
    // animation, the drawing and the event below all use them.
    x = gi.AlignToPixelHorizontally(&canvas, x + style->GetAsPixels(GetBorderWidth(), pixelsPerInch, minLineWidth));
    y = gi.AlignToPixelVertically(&canvas, y + style->GetAsPixels(GetBorderHeight(), pixelsPerInch, minLineWidth));
    if (FAnimator) {
        PaintAnimation(x, y, static_cast<float>(w), static_cast<float>(h), canvas, state, qxData);
        return;
    }

    // NeedsNewThumbnail answers false without smooth scaling, so an old copy would otherwise stay
    // and be drawn below.
    if (!FSmoothScaling)
        FreeThumbnail(qxData);
    bool useThumbnails
        = state.Has(qxidsUseWordPainters) && !state.Has(qxidsPrint) && FGraphicHolder->SupportsThumbnails();
    if (useThumbnails) {
        // A page-layout host shows the document at a scale of its own.
        IQXPaginexInterface* host = qxData->GetPaginexInterface();
        float scale = host ? host->GetScaleFactor() : (canvas.Canvas() ? canvas.Canvas()->Scale() : 1);
        // The thumbnail is made for device pixels: a width of 200 at scale 1.5 asks for 300.
        int nw = fw::Round(w * scale);
        int nh = fw::Round(h * scale);
        if (NeedsNewThumbnail(canvas, qxData, nw, nh)) {
            FImageCopy.reset();
            if (TQXGraphicFM* picture = FGraphicHolder->Graphic())
                if (std::unique_ptr<fw::TBitmap> thumb = QXThumbnailMaker().MakeThumbnail(*picture, nw, nh))
                    FImageCopy = fw::Make<TQXRasterGraphicFM>(std::move(thumb));
            // If the maker returns nothing, the flag is cleared with the copy gone, and the full
            // picture is drawn.
            FHasThumbnail = FImageCopy != nullptr;
        }
        if (HasThumbnail()) {
            TQXThumbnailCache* cache = ThumbnailCacheOf(qxData);
            // A copy may be left from an earlier scale. Once the needed size equals the picture's
            // own, or the cache is gone, it is released.
            if (cache && (nw != FGraphicHolder->Width() || nh != FGraphicHolder->Height())) {
                // The item is listed by one cache at a time: the one it last left would keep a stale entry.
                if (TQXThumbnailCache* previous = FThumbnailCache.Get(); previous && previous != cache)
                    previous->RemoveThumbnail(this);
                FThumbnailCache = cache;
                cache->AddThumbnail(this);
            } else
                FreeThumbnail(qxData);
        }
    }

    const TQXGraphicFM* picture = useThumbnails && FImageCopy ? FImageCopy.get() : FGraphicHolder->Graphic();
    if (picture) {
        // The comparison uses the unscaled size, so a thumbnail 200 wide made for a 400-wide
        // picture at scale 0.5 is stretched over the 400-wide rectangle.
        if (picture->Width() == w && picture->Height() == h)
            gi.DrawGraphic(&canvas, x, y, picture, FSmoothScaling);
        else
            gi.StretchDrawGraphic(&canvas, fw::TRectF{x, y, x + w, y + h}, picture, FSmoothScaling);
    }
    if (TQXDataRootEvents* events = qxData->GetRootEvents())
        events->AfterDrawImage(qxData, this, state, fw::TRectF{x, y, x + w, y + h}, &canvas);
}

} // namespace folian
