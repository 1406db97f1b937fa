// Picture items: construction, the picture and its thumbnail, copying, capabilities, extra properties and
// sizes.

#include "items/fmxQXItem.Pictures.h"

#include "document/fmxCQXData.h"
#include "document/fmxQXDataRootPropsEx.h"
#include "formatting/fmxCQXFData.h"
#include "foundation/fmxQXCoordFuncs.h"
#include "foundation/fmxQXFuncs.h"
#include "graphics/fmxQXGrCache.h"
#include "graphics/fmxQXGrHandler.h"
#include "style/fmxQXStyle.h"

#include <array>

namespace folian {

namespace {

// A null result is handed on to the holder as it is, both at construction and when the item is
// inserted.
TQXGraphicCache* GraphicCacheOf(TCustomQXData* qxData)
{
    TQXDataRootProperties* root = qxData ? qxData->GetRootProperties() : nullptr;
    return root ? root->GetGraphicCache() : nullptr;
}

} // namespace

// --- Life

TQXGraphicItemInfo::TQXGraphicItemInfo(TCustomQXData* qxData)
    : TQXRectItemInfo(qxData), FGraphicHolder(fw::Make<TQXGraphicHolder>(GraphicCacheOf(qxData)))
{
    // SaveQXF writes this number as the record's kind.
    StyleNo = qxikPicture;
}

TQXGraphicItemInfo::TQXGraphicItemInfo(TCustomQXData* qxData, fw::Owned<TQXGraphicFM> image, TQXVAlign vAlign)
    : TQXGraphicItemInfo(qxData)
{
    // The delegated constructor has already made the holder, which takes over the picture here.
    FGraphicHolder->SetGraphic(std::move(image));
    VAlign = vAlign;
}

TQXGraphicItemInfo::~TQXGraphicItemInfo() = default;

void TQXGraphicItemInfo::Dispose()
{
    // The item leaves the cache's list before its parts go, so the cache does not keep a pointer
    // to a disposed item. The holder is null afterwards, and methods that read the picture or its
    // size can no longer be called.
    if (TQXThumbnailCache* cache = FThumbnailCache.Get())
        cache->RemoveThumbnail(this);
    FGraphicHolder.reset();
    FImageCopy.reset();
    FAnimator.reset();
    TQXRectItemInfo::Dispose();
}

// --- The picture

TQXGraphicFM* TQXGraphicItemInfo::GetImage() const
{
    return FGraphicHolder->Graphic();
}

// Takes ownership of the picture and ends sharing. The thumbnail and the animator derive from the
// picture, so they are renewed last, when the new one is in place.
void TQXGraphicItemInfo::SetImage(fw::Owned<TQXGraphicFM> image, TCustomQXData* qxData)
{
    if (image && image.get() == FGraphicHolder->GetGraphicAsIs()) {
        // The held picture handed over again: the holder stays its one owner.
        FGraphicHolder->SetGraphic(std::move(image));
        return;
    }
    // A shared picture belongs to someone else, so it is let go while the flag still says so. With
    // the flag cleared first, the holder would count it as its own.
    if (FGraphicHolder->Shared())
        FGraphicHolder->SetGraphic(static_cast<TQXGraphicFM*>(nullptr));
    FGraphicHolder->SetShared(false);
    FGraphicHolder->SetGraphic(std::move(image));
    FreeThumbnail(qxData);
    UpdateAnimator(qxData);
}

void TQXGraphicItemInfo::SetSharedImage(TQXGraphicFM* image, TCustomQXData* qxData)
{
    // Handing over the held picture changes nothing, not even the shared flag: a picture the item
    // owns stays owned.
    if (image && image == FGraphicHolder->GetGraphicAsIs())
        return;
    // The reverse order of SetImage: the old picture is dropped first, then the flag is set, and
    // only then does the foreign picture go in. The caller keeps ownership and must keep it alive
    // while the item shows it.
    FGraphicHolder->SetGraphic(fw::Owned<TQXGraphicFM>());
    FGraphicHolder->SetShared(true);
    FGraphicHolder->SetGraphic(image);
    FreeThumbnail(qxData);
    UpdateAnimator(qxData);
}

void TQXGraphicItemInfo::SetSmoothScaling(bool value, TCustomQXData* qxData)
{
    if (value == FSmoothScaling)
        return;
    FSmoothScaling = value;
    // The smoothing setting decides whether a thumbnail is used at all, so the old one is dropped
    // on a change.
    FreeThumbnail(qxData);
    UpdateAnimator(qxData);
}

bool TQXGraphicItemInfo::GetShared() const
{
    return FGraphicHolder->Shared();
}

void TQXGraphicItemInfo::SetShared(bool value)
{
    FGraphicHolder->SetShared(value);
}

void TQXGraphicItemInfo::DoFreeThumbnail()
{
    // Copy and flag are cleared together. The cache's list is not touched here.
    FImageCopy.reset();
    FHasThumbnail = false;
}

bool TQXGraphicItemInfo::HasThumbnail()
{
    // Both are needed, since a copy can be held without being a thumbnail.
    return FImageCopy && FHasThumbnail;
}

// --- Capabilities, copying and document events

bool TQXGraphicItemInfo::GetBoolValue(TQXItemBoolProperty prop) const
{
    switch (prop) {
    case qxbpValid:
        return !FGraphicHolder->IsEmpty();
    case qxbpDrawingChangesFont:
    case qxbpSavesHintToHTML:
        return true;
    case qxbpResizable:
        // Needs a picture, the item's own permission and, when it is animated, the animator's
        // consent.
        return !FGraphicHolder->IsEmpty() && FResizable && (!FAnimator || AnimatorIsResizable());
    case qxbpResizeHandlesOutside:
        return FAnimator != nullptr;
    default:
        return TQXRectItemInfo::GetBoolValue(prop);
    }
}

bool TQXGraphicItemInfo::GetBoolValueEx(TQXItemBoolPropertyEx prop, TQXStyle* style) const
{
    switch (prop) {
    case qxbpDisplayActiveState:
    case qxbpPrintToBMPIfNoMetafiles:
        return true;
    // Answered here so that the base class's answer does not count.
    case qxbpPrintToBMP:
        return false;
    default:
        return TQXRectItemInfo::GetBoolValueEx(prop, style);
    }
}

void TQXGraphicItemInfo::Assign(const fw::TPersistent* source)
{
    // A source of another type gives just its base part. Self-assignment has to be kept out,
    // because the copy is reset below before it is read from the source.
    if (auto* item = dynamic_cast<const TQXGraphicItemInfo*>(source); item && item != this) {
        Alt = item->Alt;
        FResizable = item->FResizable;
        ImageFileName = item->ImageFileName;
        ImageWidth = item->ImageWidth;
        ImageHeight = item->ImageHeight;
        NoHTMLImageSize = item->NoHTMLImageSize;
        // The interval is the picture's own timing: a copy keeps it, only a running animation stays behind.
        Interval = item->Interval;
        FImageCopy.reset();
        FGraphicHolder->Assign(item->FGraphicHolder.get());
        if (item->FImageCopy) {
            fw::Owned<TQXGraphicFM> clone = QXGraphicHandler().Clone(item->FImageCopy.get());
            // The clone comes back as a general picture, while the field holds raster ones. A
            // clone of another type is discarded, and the flag below then becomes false. The
            // copied thumbnail is not listed in a cache here; Paint does that when it draws the
            // item.
            if (dynamic_cast<TQXRasterGraphicFM*>(clone.get()))
                FImageCopy.reset(static_cast<TQXRasterGraphicFM*>(clone.release()));
        }
        FHasThumbnail = item->FHasThumbnail && FImageCopy;
        FSmoothScaling = item->FSmoothScaling;
    }
    TQXRectItemInfo::Assign(source);
}

void TQXGraphicItemInfo::Inserting(TCustomQXData* qxData, TQXUnicodeString& text, bool safe)
{
    TQXRectItemInfo::Inserting(qxData, text, safe);
    // The item may have been made for another document, so its holder moves to the cache of the
    // one it enters. With null data it stays where it is.
    if (qxData)
        FGraphicHolder->ChangeCache(GraphicCacheOf(qxData));
}

// --- Extra properties

bool TQXGraphicItemInfo::SetExtraIntProperty(TQXExtraItemProperty prop, int value)
{
    // The shared state lives in the holder and has no field to point at, so it is handled ahead of
    // the table.
    if (prop == qxepShared) {
        FGraphicHolder->SetShared(value != 0);
        return true;
    }
    for (const IntField& field : IntFields())
        if (field.Prop == prop) {
            // An entry has exactly one of its two pointers set. Numbers are stored as given,
            // without a range check; flags take any nonzero value as true, so 5 reads back as 1.
            if (field.Int)
                *field.Int = value;
            else
                *field.Flag = value != 0;
            return true;
        }
    return TQXRectItemInfo::SetExtraIntProperty(prop, value);
}

bool TQXGraphicItemInfo::GetExtraIntProperty(TQXExtraItemProperty prop, int& value) const
{
    if (prop == qxepShared) {
        value = FGraphicHolder->Shared() ? 1 : 0;
        return true;
    }
    // The table hands out writable pointers and so cannot be built from a const item; here they
    // are just read.
    for (const IntField& field : const_cast<TQXGraphicItemInfo*>(this)->IntFields())
        if (field.Prop == prop) {
            value = field.Int ? *field.Int : (*field.Flag ? 1 : 0);
            return true;
        }
    return TQXRectItemInfo::GetExtraIntProperty(prop, value);
}

// Serves both the setter and the getter, so a property added here works in both directions. The
// pointers lead into this item, so the table is built per call and must not outlive it. Writing to
// a file needs its own entry in SaveQXFExtraProperties.
std::array<TQXGraphicItemInfo::IntField, 7> TQXGraphicItemInfo::IntFields()
{
    return {{
        {qxepImageWidth, &ImageWidth, nullptr},
        {qxepImageHeight, &ImageHeight, nullptr},
        {qxepMinHeightOnPage, &FMinHeightOnPage, nullptr},
        {qxepResizable, nullptr, &FResizable},
        {qxepNoHTMLImageSize, nullptr, &NoHTMLImageSize},
        {qxepAnimationInterval, &Interval, nullptr},
        {qxepSmoothScaling, nullptr, &FSmoothScaling},
    }};
}

bool TQXGraphicItemInfo::SetExtraStrProperty(TQXExtraItemStrProperty prop, const TQXUnicodeString& value)
{
    switch (prop) {
    case qxespAlt:
        Alt = value;
        return true;
    case qxespImageFileName:
        ImageFileName = value;
        return true;
    default:
        // Names not handled here go to the base class, whose result tells whether the property is
        // known.
        return TQXRectItemInfo::SetExtraStrProperty(prop, value);
    }
}

bool TQXGraphicItemInfo::GetExtraStrProperty(TQXExtraItemStrProperty prop, TQXUnicodeString& value) const
{
    switch (prop) {
    case qxespAlt:
        value = Alt;
        return true;
    case qxespImageFileName:
        value = ImageFileName;
        return true;
    default:
        return TQXRectItemInfo::GetExtraStrProperty(prop, value);
    }
}

void TQXGraphicItemInfo::ConvertToDifferentUnits(
    TQXStyle* style, TQXStyleUnits oldUnits, TQXStyleUnits newUnits, bool recursive)
{
    TQXRectItemInfo::ConvertToDifferentUnits(style, oldUnits, newUnits, recursive);
    if (style) {
        // Requested sizes are kept in the style's units, so they must change with them. Without a
        // style they stay as they are.
        ImageWidth = style->GetAsDifferentUnitsEx(ImageWidth, oldUnits, newUnits);
        ImageHeight = style->GetAsDifferentUnitsEx(ImageHeight, oldUnits, newUnits);
    }
}

// --- Sizes

float TQXGraphicItemInfo::ImageSize(TQXStyle* style, float pixelsPerInch, float minNonZero, bool width) const
{
    int requested = width ? ImageWidth : ImageHeight;
    // Zero or less means no requested size, and the picture's own pixels are scaled to the
    // resolution. Without a style both kinds pass unscaled: a 120-wide picture gives 120, or 50
    // when ImageWidth is 50.
    if (requested <= 0) {
        int own = width ? FGraphicHolder->Width() : FGraphicHolder->Height();
        return style ? style->StandardPixelsToPixels(own, pixelsPerInch) : static_cast<float>(own);
    }
    return style ? style->GetAsPixels(requested, pixelsPerInch, minNonZero) : static_cast<float>(requested);
}

float TQXGraphicItemInfo::ImageSizeEx(
    TQXStyle* style, const TQXScreenAndDevice* sad, float pixelsPerInch, bool width) const
{
    int requested = width ? ImageWidth : ImageHeight;
    if (requested <= 0) {
        auto own = static_cast<float>(width ? FGraphicHolder->Width() : FGraphicHolder->Height());
        // With a target device the own size is converted by its horizontal or vertical scale, as
        // the two may differ; this needs no style.
        if (sad)
            return width ? QX_XToDevice(own, *sad) : QX_YToDevice(own, *sad);
        return style ? style->StandardPixelsToPixels(static_cast<int>(own), pixelsPerInch) : own;
    }
    if (!style)
        return static_cast<float>(requested);
    // The minimum is fixed at 1 here, so a requested size does not follow the caller's line width
    // as it does in ImageSize.
    return width ? style->GetAsDevicePixelsX(requested, sad, pixelsPerInch, 1, false)
                 : style->GetAsDevicePixelsY(requested, sad, pixelsPerInch, 1, false);
}

int TQXGraphicItemInfo::GetImageWidth(TQXStyle* style, int pixelsPerInch)
{
    // The picture alone, without its border, as a whole number; Paint lays out its rectangle with
    // this.
    return CoordToInt(ImageSize(style, static_cast<float>(pixelsPerInch), 1, true));
}

int TQXGraphicItemInfo::GetImageHeight(TQXStyle* style, int pixelsPerInch)
{
    return CoordToInt(ImageSize(style, static_cast<float>(pixelsPerInch), 1, false));
}

int TQXGraphicItemInfo::GetImageWidthEx(TQXStyle* style, const TQXScreenAndDevice* sad, int pixelsPerInch)
{
    return CoordToInt(ImageSizeEx(style, sad, static_cast<float>(pixelsPerInch), true));
}

int TQXGraphicItemInfo::GetImageHeightEx(TQXStyle* style, const TQXScreenAndDevice* sad, int pixelsPerInch)
{
    return CoordToInt(ImageSizeEx(style, sad, static_cast<float>(pixelsPerInch), false));
}

float TQXGraphicItemInfo::GetWidth(TQXStyle* style, float pixelsPerInch, float minLineWidth)
{
    float border = style ? style->GetAsPixels(GetBorderWidth(), pixelsPerInch, minLineWidth) : 0;
    // The border lies on both sides: an image of 200 with a border of 5 takes 210. GetHeight and
    // the device versions add it the same way.
    return ImageSize(style, pixelsPerInch, minLineWidth, true) + 2 * border;
}

float TQXGraphicItemInfo::GetHeight(TQXStyle* style, float pixelsPerInch, float minLineWidth)
{
    float border = style ? style->GetAsPixels(GetBorderHeight(), pixelsPerInch, minLineWidth) : 0;
    return ImageSize(style, pixelsPerInch, minLineWidth, false) + 2 * border;
}

float TQXGraphicItemInfo::GetWidthEx(
    TQXStyle* style, const TQXScreenAndDevice* sad, float pixelsPerInch, float minLineWidth)
{
    float border = style ? style->GetAsDevicePixelsX(GetBorderWidth(), sad, pixelsPerInch, minLineWidth, false) : 0;
    // minLineWidth affects just the border here; the image part has its own minimum.
    return ImageSizeEx(style, sad, pixelsPerInch, true) + 2 * border;
}

float TQXGraphicItemInfo::GetHeightEx(
    TQXStyle* style, const TQXScreenAndDevice* sad, float pixelsPerInch, float minLineWidth)
{
    float border = style ? style->GetAsDevicePixelsY(GetBorderHeight(), sad, pixelsPerInch, minLineWidth, false) : 0;
    return ImageSizeEx(style, sad, pixelsPerInch, false) + 2 * border;
}

float TQXGraphicItemInfo::GetMinWidth(const TQXScreenAndDevice* sad, TQXFMXCanvas* canvas, TCustomQXData* qxData)
{
    TQXStyle* style = qxData ? qxData->GetQXStyle() : nullptr;
    // Without a style there is nothing to convert with, so 96 pixels per inch and a line width of
    // 1 stand in. In both cases the minimum is the full width, border included.
    if (!style)
        return GetWidthEx(nullptr, sad, 96, 1);
    TQXDataRootProperties* root = qxData->GetRootProperties();
    return GetWidthEx(style, sad, root ? root->GetRealDocumentPixelsPerInch() : 96,
        style->GetGraphicInterface().MinLineWidth(canvas));
}

// --- Hyperlinked pictures

TQXHotGraphicItemInfo::TQXHotGraphicItemInfo(TCustomQXData* qxData) : TQXGraphicItemInfo(qxData)
{
    // The base constructor has set the plain picture's kind, so this has to come after it.
    StyleNo = qxikHotPicture;
}

TQXHotGraphicItemInfo::TQXHotGraphicItemInfo(TCustomQXData* qxData, fw::Owned<TQXGraphicFM> image, TQXVAlign vAlign)
    : TQXGraphicItemInfo(qxData, std::move(image), vAlign)
{
    StyleNo = qxikHotPicture;
}

bool TQXHotGraphicItemInfo::GetBoolValueEx(TQXItemBoolPropertyEx prop, TQXStyle* style) const
{
    // Adds three abilities to the plain picture's; other properties get the answer they have
    // there.
    return prop == qxbpJump || prop == qxbpAllowsFocus || prop == qxbpXORFocus
        || TQXGraphicItemInfo::GetBoolValueEx(prop, style);
}

void TQXHotGraphicItemInfo::Execute(TCustomQXData* qxData)
{
    // The type is checked before the cast, and data that is not formatted ignores the call. JumpID
    // counts from the document's first jump number: 3 with a first number of 100 runs jump 103.
    if (qxData && qxData->InheritsFrom(TCustomQXFormattedData::StaticClass()))
        static_cast<TCustomQXFormattedData*>(qxData)->DoJump(JumpID + qxData->FFirstJumpNo);
}

} // namespace folian
