/*
 * Paints a background on a canvas: a colour fill, then a picture that can be sized, aligned,
 * offset and repeated. The picture comes from `FPicture` when there is one, otherwise from
 * `FGraphicHolder`. `Draw` and `Print` share one chain: `GetSingleImageSize` gives the tile size,
 * `GetMainImagePosition` its start, `MakeTileAxis` the layout of each axis, and `Tiles` walks the
 * columns and rows. `Draw` may replace the picture with a scaled copy kept in `FImageCopy`, with
 * `FHasThumbnail` marking that copy as a thumbnail. `Print` lays out in screen pixels and converts
 * the result to device units. A change of picture must remove the cache entry before it clears the
 * thumbnail state, because the removal depends on that flag.
 */
#include "graphics/fmxQXBack.h"

#include "foundation/fmxQXColorFuncs.h"
#include "foundation/fmxQXCoordFuncs.h"
#include "foundation/fmxQXFuncs.Graphics.h"
#include "foundation/fmxQXFuncs.h"
#include "graphics/fmxQXGrCache.h"
#include "graphics/fmxQXGrHandler.h"
#include "graphics/fmxQXGrIn.h"
#include "graphics/fmxQXGraphicsFM.h"
#include "graphics/fmxQXThumbCache.h"
#include "graphics/fmxQXThumbMaker.h"
#include "style/fmxQXStyle.h"

#include "framework/core/fwScopeGuard.h"
#include "framework/core/fwStrUtils.h"
#include "framework/drawing/fwBitmap.h"
#include "framework/drawing/fwCanvas.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <optional>

namespace folian {

// --- The picture

TQXGraphicFM* TQXBackgroundProperties::GetImage() const
{
    if (FPicture)
        return FPicture->Graphic();
    if (FGraphicHolder)
        return FGraphicHolder->Graphic();
    return nullptr;
}

// Compares by pointer, not by content, and null is never held. Both `AssignImage` overloads use it
// to turn assigning the current graphic into a no-op.
bool TQXBackgroundProperties::HoldsImage(const TQXGraphicFM* image) const
{
    if (!image)
        return false;
    if (FPicture)
        return FPicture->Graphic() == image;
    return FGraphicHolder && FGraphicHolder->GetGraphicAsIs() == image;
}

// Does nothing once `FHasThumbnail` is cleared, so it has to run before `FreeThumbnail` or
// `FreeImage`.
void TQXBackgroundProperties::DeleteThumbnailFromCache(IQXBackgroundDocument* document, fw::TObject* backgroundOwner)
{
    if (!FHasThumbnail || !backgroundOwner || !document)
        return;
    if (TQXThumbnailCache* cache = document->GetThumbnailCache())
        cache->RemoveThumbnail(backgroundOwner);
}

// Leaves `image` with the caller: the holder receives a clone. Null clears the picture.
void TQXBackgroundProperties::AssignImage(
    const TQXGraphicFM* image, IQXBackgroundDocument* document, fw::TObject* backgroundOwner)
{
    if ((!image && IsEmptyImage()) || HoldsImage(image))
        return;
    DeleteThumbnailFromCache(document, backgroundOwner);
    if (FPicture) {
        // The thumbnail shows the old picture.
        FreeThumbnail();
        FPicture->SetGraphic(image);
        return;
    }
    // The old holder goes too, so the new one is created with the graphic cache of the document
    // passed in, or with none when there is no document.
    FreeImage();
    if (image) {
        FGraphicHolder = fw::Make<TQXGraphicHolder>(document ? document->GetGraphicCache() : nullptr);
        FGraphicHolder->SetGraphic(QXGraphicHandler().Clone(image));
    }
}

void TQXBackgroundProperties::AssignImage(
    fw::Owned<TQXGraphicFM> image, IQXBackgroundDocument* document, fw::TObject* backgroundOwner)
{
    if (!image && IsEmptyImage())
        return;
    // If the `Owned` kept the pointer, its destructor would delete the graphic that is still in
    // use here.
    if (HoldsImage(image.get())) {
        (void)image.release(); // already ours
        return;
    }
    DeleteThumbnailFromCache(document, backgroundOwner);
    FreeThumbnail();
    if (FPicture) {
        // `SetGraphic` gets a plain pointer while `image` keeps ownership, so the graphic passed
        // in is destroyed once the call is over.
        FPicture->SetGraphic(image.get());
        return;
    }
    if (!image) {
        FGraphicHolder.reset();
        return;
    }
    if (FGraphicHolder) {
        // An existing holder is kept and only its graphic is exchanged, unlike in the overload
        // that clones.
        FGraphicHolder->ReplaceGraphic(std::move(image));
        return;
    }
    FGraphicHolder = fw::Make<TQXGraphicHolder>(document ? document->GetGraphicCache() : nullptr);
    FGraphicHolder->SetGraphic(std::move(image));
}

// `FPicture` itself stays and only loses its graphic. The document's thumbnail cache is not
// touched, and since the flag is cleared here, a cache entry has to be removed beforehand.
void TQXBackgroundProperties::FreeImage()
{
    FGraphicHolder.reset();
    FreeThumbnail();
    if (FPicture)
        FPicture->SetGraphic(nullptr);
}

bool TQXBackgroundProperties::IsEmptyImage() const
{
    if (FPicture)
        return !FPicture->Graphic() || FPicture->Graphic()->Empty();
    return !FGraphicHolder || FGraphicHolder->IsEmpty();
}

int TQXBackgroundProperties::GetOriginalImageWidth() const
{
    if (FPicture)
        return FPicture->Graphic() ? FPicture->Graphic()->Width() : 0;
    return FGraphicHolder ? FGraphicHolder->Width() : 0;
}

int TQXBackgroundProperties::GetOriginalImageHeight() const
{
    if (FPicture)
        return FPicture->Graphic() ? FPicture->Graphic()->Height() : 0;
    return FGraphicHolder ? FGraphicHolder->Height() : 0;
}

bool TQXBackgroundProperties::IsVisible() const
{
    return FVisible && !IsEmptyImage();
}

// Any mode other than repeat on both axes can leave parts of the area uncovered, even with an
// opaque picture.
bool TQXBackgroundProperties::IsSemitransparentImagePlacement() const
{
    return FHorizontalRepeat != qxbrpRepeat || FVerticalRepeat != qxbrpRepeat;
}

// `Draw` relies on this to decide whether the colour must be painted below the picture. An opaque
// picture repeated on both axes hides the colour.
bool TQXBackgroundProperties::IsSemitransparent() const
{
    return !IsEmptyImage() && (QXGraphicHandler().IsTransparent(GetImage()) || IsSemitransparentImagePlacement());
}

// With `qxbatOwner` the picture is laid out in the owner's rectangle alone (see `PrepareCoords`),
// so it does not move with the content, and shifting the pixels already on screen would displace
// it.
bool TQXBackgroundProperties::ScrollRequiresFullRedraw() const
{
    return FVisible && FAttachment == qxbatOwner && !IsEmptyImage();
}

// --- Sizes and positions

namespace {

// Percentages are held in thousandths of a percent: 25000 of an area of 800 is 25000 * 800 /
// 100000 = 200.
constexpr double FullPercent = 100000;

/// In 64 bits: the value comes from files.
int PercentOf(std::int64_t value, float areaSize)
{
    return fw::Round(double(value) * areaSize / FullPercent);
}

} // namespace

// The sign of `value` selects the unit: negative is a percentage of the area, otherwise it is a
// length in the style's units. For example, -50000 on an area of 600 gives 300.
int TQXBackgroundProperties::GetSizeFromValueX(
    TQXStyle& style, const TQXScreenAndDevice* psad, float pixelsPerInch, int value, float areaSize) const
{
    // Widening before the negation matters, as the smallest `int` has no positive counterpart in
    // 32 bits.
    if (value < 0)
        return PercentOf(-std::int64_t(value), areaSize);
    return fw::Round(style.GetAsDevicePixelsX(value, psad, pixelsPerInch, 0, false));
}

int TQXBackgroundProperties::GetSizeFromValueY(
    TQXStyle& style, const TQXScreenAndDevice* psad, float pixelsPerInch, int value, float areaSize) const
{
    if (value < 0)
        return PercentOf(-std::int64_t(value), areaSize);
    return fw::Round(style.GetAsDevicePixelsY(value, psad, pixelsPerInch, 0, false));
}

// Here the unit comes from `kind`, which leaves the sign free for direction: -10000 as a
// percentage of 500 gives -50.
int TQXBackgroundProperties::GetSizeFromValueX(TQXStyle& style, const TQXScreenAndDevice* psad, float pixelsPerInch,
    int value, TQXDualSignedLengthKind kind, float areaSize) const
{
    if (kind == qxdslkPercent)
        return PercentOf(value, areaSize);
    return fw::Round(style.GetAsDevicePixelsX(value, psad, pixelsPerInch, 0, false));
}

int TQXBackgroundProperties::GetSizeFromValueY(TQXStyle& style, const TQXScreenAndDevice* psad, float pixelsPerInch,
    int value, TQXDualSignedLengthKind kind, float areaSize) const
{
    if (kind == qxdslkPercent)
        return PercentOf(value, areaSize);
    return fw::Round(style.GetAsDevicePixelsY(value, psad, pixelsPerInch, 0, false));
}

// Leaves `width` and `height` untouched when the area or the scaled picture is empty, so callers
// must set them to 0 first and test them afterwards.
void TQXBackgroundProperties::GetSingleImageSize(TQXStyle& style, const TQXScreenAndDevice* psad, float pixelsPerInch,
    float scaleX, float scaleY, float areaWidth, float areaHeight, int& width, int& height) const
{
    int picWidth = fw::Round(
        double(scaleX) * style.StandardPixelsToDevicePixelsX(GetOriginalImageWidth(), psad, pixelsPerInch, 0));
    int picHeight = fw::Round(
        double(scaleY) * style.StandardPixelsToDevicePixelsY(GetOriginalImageHeight(), psad, pixelsPerInch, 0));
    if (areaWidth <= 0 || areaHeight <= 0 || picWidth < 1 || picHeight < 1)
        return;
    if (FHorizontalSizeKind == qxbszAuto && FVerticalSizeKind == qxbszAuto) {
        width = picWidth;
        height = picHeight;
        return;
    }
    // The horizontal kind decides for both axes here. A 200 x 100 picture in a 400 x 400 area has
    // the ratios 2 and 4: contain takes 2 and gives 400 x 200, cover takes 4 and gives 800 x 400.
    if (FHorizontalSizeKind == qxbszContain || FHorizontalSizeKind == qxbszCover) {
        double ratioX = double(areaWidth) / picWidth;
        double ratioY = double(areaHeight) / picHeight;
        double ratio = FHorizontalSizeKind == qxbszContain ? std::min(ratioX, ratioY) : std::max(ratioX, ratioY);
        width = fw::Round(picWidth * ratio);
        height = fw::Round(picHeight * ratio);
        return;
    }
    // An automatic axis gets 0 for now and is derived below from the other one, so both explicit
    // values have to be known first. Two automatic axes have already returned.
    width
        = FHorizontalSizeKind == qxbszValue ? GetSizeFromValueX(style, psad, pixelsPerInch, FImageWidth, areaWidth) : 0;
    height
        = FVerticalSizeKind == qxbszValue ? GetSizeFromValueY(style, psad, pixelsPerInch, FImageHeight, areaHeight) : 0;
    // Keeps the proportions: a 200 x 100 picture with an explicit height of 50 gets the width 200
    // * 50 / 100 = 100.
    if (FHorizontalSizeKind == qxbszAuto)
        width = fw::Round(double(picWidth) * height / picHeight);
    if (FVerticalSizeKind == qxbszAuto)
        height = fw::Round(double(picHeight) * width / picWidth);
}

namespace {

/// The start of the tile of one axis before repeating: 0 start, 1 centre, 2 end.
float AlignedStart(int alignment, float areaSize, int imgSize)
{
    // The result is negative when the image is larger than the area: an image of 300 centred in
    // 200 starts at -50, so equal parts stick out on both sides.
    switch (alignment) {
    case 1:
        return (areaSize - float(imgSize)) / 2;
    case 2:
        return areaSize - float(imgSize);
    default:
        return 0;
    }
}

/// A repeated axis starts with the tile at or before the area's edge.
float RepeatStart(TQXBackgroundRepeat repeat, float start, int imgSize)
{
    switch (repeat) {
    case qxbrpRepeat: {
        // With tiles of 50, a start of 130 leaves 30 and becomes -20, a start of -70 leaves -20
        // and stays there, and 100 becomes 0. `imgSize` must not be 0, which the caller checks.
        int first = fw::Round(start) % imgSize; // the remainder has the sign of the dividend
        return float(first > 0 ? first - imgSize : first);
    }
    // Spaced tiles begin at the edge whatever the alignment and offset are; `MakeTileAxis` spreads
    // them from there.
    case qxbrpSpace:
        return 0;
    case qxbrpNoRepeat:
        break;
    }
    return start;
}

} // namespace

void TQXBackgroundProperties::GetMainImagePosition(TQXStyle& style, const TQXScreenAndDevice* psad, float pixelsPerInch,
    float areaWidth, float areaHeight, int imgWidth, int imgHeight, float& left, float& top) const
{
    // The casts need both alignment enumerations to number their members in the order that
    // `AlignedStart` expects.
    left = AlignedStart(int(FHorizontalAlignment), areaWidth, imgWidth);
    top = AlignedStart(int(FVerticalAlignment), areaHeight, imgHeight);
    // An offset is measured inwards from the aligned edge and ignored for centred pictures. An
    // image of 100 aligned right in 400 starts at 300; an offset of 20 moves it to 280.
    if (FHorizontalOffset != 0 && FHorizontalAlignment != qxbhaCenter) {
        int size = GetSizeFromValueX(style, psad, pixelsPerInch, FHorizontalOffset, FHorizontalOffsetKind, areaWidth);
        left += FHorizontalAlignment == qxbhaLeft ? float(size) : -float(size);
    }
    if (FVerticalOffset != 0 && FVerticalAlignment != qxbvaCenter) {
        int size = GetSizeFromValueY(style, psad, pixelsPerInch, FVerticalOffset, FVerticalOffsetKind, areaHeight);
        top += FVerticalAlignment == qxbvaTop ? float(size) : -float(size);
    }
    // The repeat step divides by the tile size, so an empty tile must not reach it.
    if (imgWidth >= 1)
        left = RepeatStart(FHorizontalRepeat, left, imgWidth);
    if (imgHeight >= 1)
        top = RepeatStart(FVerticalRepeat, top, imgHeight);
}

namespace {

/// How the tiles of one axis are laid out: `Count` tiles (or without end for -1) of `Size`, starting at
/// `Origin`, `Step` apart.
struct TileAxis {
    // Double precision keeps tile positions exact far from the origin, where a float would lose
    // fractions of a pixel.
    double Origin = 0;
    // Zero for a lone tile. An endless axis needs a positive step, or `ForEachTile` would never
    // get to the clip's end.
    double Step = 0;
    int Size = 0;
    std::int64_t Count = 1;
};

// `size` must be at least 1, both for the division and for a positive step.
TileAxis MakeTileAxis(TQXBackgroundRepeat repeat, double origin, int size, float areaSize)
{
    TileAxis axis{origin, 0, size, 1};
    if (repeat == qxbrpRepeat) {
        axis.Step = size;
        axis.Count = -1;
    } else if (repeat == qxbrpSpace) {
        // Only whole tiles count. An area of 350 with tiles of 100 holds 3, the step is (350 -
        // 100) / 2 = 125, and the tiles start at 0, 125 and 250, the last one ending at the far
        // edge. With fewer than two, the single tile at the origin remains.
        std::int64_t count = fw::Round64(areaSize) / size;
        if (count >= 2) {
            axis.Count = count;
            axis.Step = (double(areaSize) - size) / double(count - 1);
        }
    }
    return axis;
}

/// Calls `draw` with the start of every tile that reaches into [clipStart, clipEnd). The first tile is
/// computed, not counted from the origin, so that a far scrolled area costs what is visible.
template <class F> void ForEachTile(const TileAxis& axis, double clipStart, double clipEnd, F&& draw)
{
    // Multiplying instead of adding the step repeatedly keeps rounding errors from piling up.
    auto startOf = [&](std::int64_t i) { return axis.Origin + double(i) * axis.Step; };
    // The tolerance means that a tile which just touches the clip's start still counts as reaching
    // it.
    auto skipped = [&](std::int64_t i) { return startOf(i) + axis.Size < clipStart - QXCoordTolerance; };
    // With a NaN bound, `start >= clipEnd` would never hold and an endless axis would loop for
    // ever.
    if (!std::isfinite(axis.Origin) || !std::isfinite(clipStart) || !std::isfinite(clipEnd))
        return; // no end to count to
    std::int64_t i = 0;
    if (axis.Step > 0) {
        // With tiles of 100 from origin 0 and a clip from 1050, this is about 9.5, so counting
        // begins at 9. Tile 9 ends at 1000 and is skipped; tile 10 is the first one drawn.
        double first = std::floor((clipStart - QXCoordTolerance - axis.Size - axis.Origin) / axis.Step);
        // Converting a double beyond the 64-bit range is undefined, hence the cap.
        if (first > 0)
            i = first < 4e18 ? std::int64_t(first) : std::int64_t(4e18);
        // When the clip lies past the last tile, `i` becomes `Count` and nothing is drawn.
        if (axis.Count >= 0)
            i = std::min(i, axis.Count);
        // Goes back if rounding put the estimate too far, so that no visible tile is lost.
        while (i > 0 && !skipped(i - 1))
            --i;
    }
    // Starts grow with `i`, so the first tile at or beyond `clipEnd` ends the loop, while a
    // skipped one does not, as later tiles may still reach in.
    for (; axis.Count < 0 || i < axis.Count; ++i) {
        double start = startOf(i);
        if (start >= clipEnd)
            break;
        if (!skipped(i))
            draw(float(start));
    }
}

} // namespace

// --- Drawing

namespace {

/// The tiles of one drawing: the picture, its tile size, how the tiles of each axis are laid out, and the
/// band they must reach into.
struct Tiles {
    TQXFMXCanvas& Canvas;
    TQXGraphicInterface& Gi;
    // Not owned. It may point to the picture, the thumbnail or a raster copy local to the caller,
    // and must stay alive until `Draw` returns.
    const TQXGraphicFM* Graphic = nullptr;
    int Width = 0;
    int Height = 0;
    TileAxis Columns;
    TileAxis Rows;
    fw::TRectF Bounds; ///< Tiles wholly outside are skipped; the loops end at its far edges.
    bool IsBitmap = false; ///< A thumbnail made for this size, drawn without scaling.
    bool PrintSimulation = false;
    bool Printing = false; ///< On a printer or preview page.
    bool Preview = false;

    void Draw() const
    {
        ForEachTile(Columns, Bounds.Left, Bounds.Right, [&](float x) { DrawGraphicColumn(x); });
    }
    void DrawGraphicColumn(float x) const
    {
        ForEachTile(Rows, Bounds.Top, Bounds.Bottom, [&](float y) { DrawGraphic(x, y); });
    }
    void DrawGraphic(float x, float y) const
    {
        if (Printing) {
            // Only the position is aligned to pixels here; the tile keeps its computed size,
            // already in device units.
            fw::TPointF p = Gi.AlignPointToPixel(&Canvas, {x, y});
            QX_PictureToDevice(&Canvas, p.X, p.Y, float(Width), float(Height), nullptr, Graphic, Preview, &Gi, true);
            return;
        }
        fw::TRectF tile = QXCoordBounds(x, y, float(Width), float(Height));
        fw::TRectF aligned = Gi.AlignRectToPixel(&Canvas, tile);
        // The size is compared after alignment, because snapping the edges can change it. Equal
        // sizes allow drawing without scaling.
        bool ownSize
            = QXEqualCoords(aligned.Width(), Graphic->Width()) && QXEqualCoords(aligned.Height(), Graphic->Height());
        // Thumbnails are passed with the unaligned position or rectangle, unlike the pictures
        // drawn below.
        if (IsBitmap) {
            if (ownSize)
                Gi.DrawBitmap(&Canvas, x, y, Graphic, true);
            else
                Gi.StretchDrawBitmap(&Canvas, tile, Graphic, true);
            return;
        }
        // Catching per tile lets the remaining tiles go ahead. The printing and bitmap branches
        // above pass their exceptions on.
        try {
            if (PrintSimulation)
                QX_PictureToDevice(&Canvas, aligned.Left, aligned.Top, aligned.Width(), aligned.Height(), nullptr,
                    Graphic, true, &Gi, true);
            else if (ownSize)
                Gi.DrawGraphic(&Canvas, aligned.Left, aligned.Top, Graphic, true);
            else
                Gi.StretchDrawGraphic(&Canvas, aligned, Graphic, true);
        } catch (const std::exception&) {
            // A picture that fails to draw leaves its tile empty.
        }
    }
};

} // namespace

// With `qxbatOwner` the layout area is the owner's rectangle, otherwise its union with the
// content. The result reports on `area` alone: an empty `clip` still gives true.
bool TQXBackgroundProperties::PrepareCoords(const fw::TRectF& clipRect, const fw::TRectF& ownerRect,
    const fw::TRectF& contentRect, fw::TRectF& area, fw::TRectF& clip) const
{
    area = FAttachment == qxbatOwner ? ownerRect : ownerRect.Union(contentRect);
    clip = clipRect.Intersect(area);
    return !QXIsZeroCoord(area.Width()) && !QXIsZeroCoord(area.Height());
}

// Thumbnails serve only canvases that cannot scale images quickly. The pointer returned is not
// owned and ends with the next change of the picture or thumbnail.
const TQXGraphicFM* TQXBackgroundProperties::GetGraphic(TQXFMXCanvas& canvas, TQXGraphicInterface& graphicInterface,
    IQXBackgroundDocument* document, fw::TObject* backgroundOwner, bool allowThumbnails, TQXStyle& style,
    float pixelsPerInch, int imgWidth, int imgHeight)
{
    if (allowThumbnails && !graphicInterface.FastImageScaling(&canvas)) {
        UpdateThumbnail(document, backgroundOwner, imgWidth, imgHeight, style, pixelsPerInch);
        if (FImageCopy)
            return FImageCopy.get();
    }
    return GetImage();
}

void TQXBackgroundProperties::FillWithColor(TQXFMXCanvas& canvas, TQXGraphicInterface& graphicInterface,
    const fw::TRectF& rect, fw::TAlphaColor color, TQXOpacity opacity)
{
    graphicInterface.FillRectAlpha(&canvas, rect, color, GetPhysicalOpacity(opacity));
}

// Size, position and graphic are settled before anything is painted, because the colour fill
// depends on whether there will be tiles.
void TQXBackgroundProperties::Draw(TQXFMXCanvas& canvas, const fw::TRectF& clipRect, const fw::TRectF& ownerRect,
    const fw::TRectF& contentRect, fw::TAlphaColor color, TQXOpacity opacity, bool clipping, bool printSimulation,
    TQXGraphicInterface& graphicInterface, IQXBackgroundDocument* document, fw::TObject* backgroundOwner,
    bool allowThumbnails, TQXStyle& style, float pixelsPerInch, float scaleX, float scaleY)
{
    fw::TRectF area;
    fw::TRectF clip;
    if (!PrepareCoords(clipRect, ownerRect, contentRect, area, clip))
        return;
    const float areaWidth = area.Width();
    const float areaHeight = area.Height();

    Tiles tiles{canvas, graphicInterface};
    float imgLeft = 0;
    float imgTop = 0;
    if (FVisible && !IsEmptyImage()) {
        GetSingleImageSize(
            style, nullptr, pixelsPerInch, scaleX, scaleY, areaWidth, areaHeight, tiles.Width, tiles.Height);
        if (tiles.Width >= 1 && tiles.Height >= 1) {
            GetMainImagePosition(
                style, nullptr, pixelsPerInch, areaWidth, areaHeight, tiles.Width, tiles.Height, imgLeft, imgTop);
            // This can create, replace or free the thumbnail, so `FHasThumbnail` may only be read
            // for this drawing after the call.
            tiles.Graphic = GetGraphic(canvas, graphicInterface, document, backgroundOwner, allowThumbnails, style,
                pixelsPerInch, tiles.Width, tiles.Height);
        }
    }
    const bool hasTiles = tiles.Graphic && tiles.Width >= 1 && tiles.Height >= 1;

    std::optional<fw::TCanvasSaveState> saved;
    if (clipping) {
        saved = graphicInterface.SaveCanvasState(&canvas);
        graphicInterface.IntersectClipRect(&canvas, clip.Left, clip.Top, clip.Right, clip.Bottom);
    }
    // Covers the early return below as well as exceptions; without `clipping` there is no saved
    // state and nothing happens.
    fw::ScopeGuard restore([&] {
        if (saved)
            graphicInterface.RestoreCanvasState(&canvas, *saved);
    });

    // A colour of 0 means no fill. The fill is skipped when an opaque, fully repeated picture will
    // cover it, but `!hasTiles` is still needed for a picture that is hidden or has no size.
    if (color != 0 && opacity > 0 && (IsSemitransparent() || !hasTiles))
        FillWithColor(canvas, graphicInterface, clip, color, opacity);
    if (!hasTiles)
        return;

    const TQXGraphicHandler& handler = QXGraphicHandler();
    // Print simulation has to be excluded here, since `DrawGraphic` tests `IsBitmap` first and
    // would never reach the simulated path.
    tiles.IsBitmap = FHasThumbnail && dynamic_cast<const TQXRasterGraphicFM*>(tiles.Graphic)
        && !handler.IsTransparent(tiles.Graphic) && !printSimulation;
    tiles.PrintSimulation = printSimulation;
    // The printing path draws raster pictures only.
    fw::Owned<TQXRasterGraphicFM> rasterCopy;
    if (printSimulation && !dynamic_cast<const TQXRasterGraphicFM*>(tiles.Graphic)) {
        // The copy belongs to this function and outlives `tiles.Draw()`, which reads it through a
        // plain pointer.
        rasterCopy = handler.ToBitmap(tiles.Graphic, 0, false);
        tiles.Graphic = rasterCopy.get();
    }
    // The image position is relative to the area; adding the area's corner turns it into canvas
    // coordinates.
    tiles.Columns = MakeTileAxis(FHorizontalRepeat, double(area.Left) + imgLeft, tiles.Width, areaWidth);
    tiles.Rows = MakeTileAxis(FVerticalRepeat, double(area.Top) + imgTop, tiles.Height, areaHeight);
    // Without `clipping` this only leaves out tiles wholly outside; those crossing the edge are
    // painted in full.
    tiles.Bounds = clip;
    tiles.Draw();
}

// A thumbnail is passed over because it was made for a size on screen; an `FImageCopy` that is not
// a thumbnail comes first. When `temporaryHolder` is set on return, the caller must hand
// `wasActive` back through `FinalizeGetGraphicTemporary` once it is done with the graphic.
const TQXGraphicFM* TQXBackgroundProperties::GetSourceGraphic(TQXGraphicHolder*& temporaryHolder, bool& wasActive) const
{
    temporaryHolder = nullptr;
    wasActive = true;
    if (FImageCopy && !FHasThumbnail)
        return FImageCopy.get();
    if (FPicture)
        return FPicture->Graphic();
    if (FGraphicHolder) {
        temporaryHolder = FGraphicHolder.get();
        return FGraphicHolder->GetGraphicTemporary(wasActive);
    }
    return nullptr;
}

void TQXBackgroundProperties::DrawColoredBackground(TQXFMXCanvas& canvas, TQXGraphicInterface& graphicInterface,
    const fw::TRectF& rect, fw::TAlphaColor color, TQXOpacity opacity)
{
    graphicInterface.FillRectAlpha(&canvas, rect, color, GetPhysicalOpacity(opacity));
}

// `parentRect` determines the size and alignment of the picture, while `rect` gives the origin,
// the colour fill and the clip.
void TQXBackgroundProperties::Print(TQXFMXCanvas& canvas, const fw::TRectF& rect, const fw::TRectF& parentRect,
    const TQXScreenAndDevice& sad, fw::TAlphaColor color, TQXOpacity opacity, bool preview,
    IQXBackgroundDocument& printingDocument, TQXGraphicInterface& graphicInterface)
{
    fw::TCanvasSaveState saved = graphicInterface.SaveCanvasState(&canvas);
    fw::ScopeGuard restore([&] { graphicInterface.RestoreCanvasState(&canvas, saved); });

    TQXGraphicHolder* temporaryHolder = nullptr;
    bool wasActive = true;
    const TQXGraphicFM* source = GetSourceGraphic(temporaryHolder, wasActive);
    // Set up before the early returns so that each of them gives the temporary graphic back.
    // Guards run in reverse order, so this happens before the canvas state is restored.
    fw::ScopeGuard release([&] {
        if (temporaryHolder)
            temporaryHolder->FinalizeGetGraphicTemporary(wasActive);
    });

    float areaWidth = parentRect.Width();
    float areaHeight = parentRect.Height();
    float screenWidth = QX_XToScreen(areaWidth, sad);
    float screenHeight = QX_YToScreen(areaHeight, sad);

    // Filled before the picture is checked, so a background without a picture still prints its
    // colour. Unlike `Draw`, it does not ask whether the picture would cover the fill.
    if (color != 0 && opacity != 0)
        DrawColoredBackground(canvas, graphicInterface, rect, color, opacity);

    TQXStyle* style = printingDocument.GetQXStyle();
    if (!source || source->Empty() || !FVisible || !style)
        return;
    int width = 0;
    int height = 0;
    float screenPpi = float(sad.ppiyScreen);
    GetSingleImageSize(*style, nullptr, screenPpi, 1, 1, screenWidth, screenHeight, width, height);
    if (width == 0 || height == 0)
        return;
    float left = 0;
    float top = 0;
    GetMainImagePosition(*style, nullptr, screenPpi, screenWidth, screenHeight, width, height, left, top);
    Tiles tiles{canvas, graphicInterface};
    tiles.Printing = true;
    tiles.Preview = preview;
    // A small tile could round to 0 in device units, which would divide by zero or give a zero
    // step in `MakeTileAxis`.
    tiles.Width = std::max(fw::Round(QX_XToDevice(float(width), sad)), 1);
    tiles.Height = std::max(fw::Round(QX_YToDevice(float(height), sad)), 1);
    // The offset is converted first and then added to `rect`, which is already in device units.
    double originX = double(QX_XToDevice(left, sad)) + rect.Left;
    double originY = double(QX_YToDevice(top, sad)) + rect.Top;
    graphicInterface.IntersectClipRect(&canvas, rect.Left, rect.Top, rect.Right, rect.Bottom);

    fw::Owned<TQXRasterGraphicFM> rasterCopy;
    if (!dynamic_cast<const TQXRasterGraphicFM*>(source)) {
        rasterCopy = QXGraphicHandler().ToBitmap(source, 0, false);
        source = rasterCopy.get();
    }
    tiles.Graphic = source;
    // The area sizes here are the device ones, not the screen ones used for the layout above,
    // because they must match the unit of the tile size.
    tiles.Columns = MakeTileAxis(FHorizontalRepeat, originX, tiles.Width, areaWidth);
    tiles.Rows = MakeTileAxis(FVerticalRepeat, originY, tiles.Height, areaHeight);
    tiles.Bounds = rect;
    tiles.Draw();
}

// --- Thumbnails

bool TQXBackgroundProperties::SupportsThumbnails() const
{
    // For `FPicture` the thumbnail maker is asked directly; a holder answers for its own graphic.
    if (FPicture)
        return FPicture->Graphic() && QXThumbnailMaker().IsAllowedFor(FPicture->Graphic());
    return FGraphicHolder && FGraphicHolder->SupportsThumbnails();
}

bool TQXBackgroundProperties::NeedsNewThumbnail(IQXBackgroundDocument* document, int width, int height) const
{
    // No document, no cache or a `MaxCount` of 0 turns off the making of thumbnails.
    TQXThumbnailCache* cache = document ? document->GetThumbnailCache() : nullptr;
    if (!cache || cache->MaxCount == 0)
        return false;
    if (width == GetOriginalImageWidth() && height == GetOriginalImageHeight())
        return false;
    if (!FImageCopy)
        return true;
    // A copy that is not a thumbnail must not be overwritten by one.
    if (!FHasThumbnail)
        return false;
    // The existing copy has the adjusted size, so comparing it with the raw request could rebuild
    // the thumbnail at every drawing.
    QXThumbnailMaker().AdjustThumbnailSize(width, height);
    return width != FImageCopy->Width() || height != FImageCopy->Height();
}

void TQXBackgroundProperties::UpdateThumbnail(IQXBackgroundDocument* document, fw::TObject* backgroundOwner,
    int imgWidth, int imgHeight, TQXStyle& /*style*/, float /*pixelsPerInch*/)
{
    if (!FVisible || IsEmptyImage() || !SupportsThumbnails() || imgWidth < 1 || imgHeight < 1)
        return;
    int width = imgWidth;
    int height = imgHeight;
    // The thumbnail is made for the zoomed size: a tile 200 wide at a zoom of 1.5 needs 300
    // pixels.
    if (document) {
        float zoom = document->GetPageLayoutZoom();
        width = fw::Round(double(width) * zoom);
        height = fw::Round(double(height) * zoom);
    }
    if (NeedsNewThumbnail(document, width, height)) {
        const TQXGraphicFM* image = GetImage();
        std::unique_ptr<fw::TBitmap> bitmap = image ? QXThumbnailMaker().MakeThumbnail(*image, width, height) : nullptr;
        FImageCopy.reset();
        if (bitmap)
            FImageCopy = fw::Make<TQXRasterGraphicFM>(std::move(bitmap));
        // If no bitmap could be made, the flag is false and `GetGraphic` falls back to the full
        // picture.
        FHasThumbnail = FImageCopy != nullptr;
    }
    TQXThumbnailCache* cache = document ? document->GetThumbnailCache() : nullptr;
    bool ownSize = width == GetOriginalImageWidth() && height == GetOriginalImageHeight();
    // At its own size the picture needs no scaling, so an earlier thumbnail is dropped. The entry
    // is removed from the cache directly, as `DeleteThumbnailFromCache` would do nothing once the
    // flag is cleared. In the other case the owner is registered again at each update.
    if (FHasThumbnail && (IsEmptyImage() || !FVisible || ownSize)) {
        FreeThumbnail();
        if (cache && backgroundOwner)
            cache->RemoveThumbnail(backgroundOwner);
    } else if (FHasThumbnail && cache && backgroundOwner)
        cache->AddThumbnail(backgroundOwner);
}

// Copy and flag are cleared together, since the thumbnail checks read them as a pair. The
// document's cache keeps its entry.
void TQXBackgroundProperties::FreeThumbnail()
{
    FImageCopy.reset();
    FHasThumbnail = false;
}

} // namespace folian
