// Bullets and hotspots: images of a host's image list in the text, their sizes, painting and native
// format.

#include "items/fmxQXItem.Pictures.h"

#include "document/fmxCQXData.h"
#include "document/fmxQXDataRootPropsEx.h"
#include "document/fmxQXFMisc.Items.h"
#include "formatting/fmxCQXFData.h"
#include "formatting/fmxDLines.h"
#include "foundation/fmxQXFMisc.h"
#include "foundation/fmxQXStrFuncs.h"
#include "framework/core/fwStrUtils.h"
#include "graphics/fmxQXGrIn.h"
#include "style/fmxQXStyle.h"

namespace folian {

namespace {

// Shows images of a host's image list in the text as bullets, and adds hotspots, which can show
// another image on hover and raise a jump. Size questions end in DoGetImageSize, which turns the
// stored units into pixels; the width and height methods add the border on both sides, and
// painting takes it off again from the space the draw line gives. Saving writes a header, the name
// line and then property lines, whose number must match the count in the header. Loading gets the
// list from the host by its tag before it reads the image indexes, because they are checked
// against that list.
constexpr int DefaultBulletSize = 16;

float RealPixelsPerInch(TCustomQXData* qxData)
{
    // An item can stand outside a document, or in one without root properties; 96 serves for both.
    TQXDataRootProperties* root = qxData ? qxData->GetRootProperties() : nullptr;
    return root ? root->GetRealDocumentPixelsPerInch() : 96;
}

void RaiseJump(const TCustomQXItemInfo& item, TCustomQXData* qxData)
{
    // The class is checked at run time before the cast, so a null document or one that is not
    // formatted raises nothing. FFirstJumpNo is the document's offset: JumpID 3 in a document
    // whose first number is 100 is reported as 103.
    if (qxData && qxData->InheritsFrom(TCustomQXFormattedData::StaticClass()))
        static_cast<TCustomQXFormattedData*>(qxData)->DoJump(item.JumpID + qxData->FFirstJumpNo);
}

} // namespace

// --- Life and copying

TQXBulletItemInfo::TQXBulletItemInfo(TCustomQXData* qxData) : TQXRectItemInfo(qxData)
{
    // A hotspot overwrites this once its bullet part has been built.
    StyleNo = qxikBullet;
}

// The sizes are in the style's units, as DoGetImageSize converts them; zero or less asks for the
// default size.
TQXBulletItemInfo::TQXBulletItemInfo(
    TCustomQXData* qxData, int imageIndex, fw::TImageList* imageList, TQXVAlign vAlign, int imageWidth, int imageHeight)
    : TQXBulletItemInfo(qxData)
{
    ImageIndex = imageIndex;
    FImageList = imageList;
    VAlign = vAlign;
    ImageWidth = imageWidth;
    ImageHeight = imageHeight;
}

void TQXBulletItemInfo::Assign(const fw::TPersistent* source)
{
    // A hotspot passes this cast too, so a bullet can take its list and image from one. A source
    // of an unrelated class leaves these fields alone and goes to the base.
    if (auto* item = dynamic_cast<const TQXBulletItemInfo*>(source)) {
        // The copy refers to the same list; no images are duplicated.
        FImageList = item->FImageList;
        ImageIndex = item->ImageIndex;
        NoHTMLImageSize = item->NoHTMLImageSize;
        ImageWidth = item->ImageWidth;
        ImageHeight = item->ImageHeight;
        // The alternative text describes the image, so a copy keeps it.
        Alt = item->Alt;
    }
    TQXRectItemInfo::Assign(source);
}

// --- Capabilities

bool TQXBulletItemInfo::GetBoolValue(TQXItemBoolProperty prop) const
{
    switch (prop) {
    case qxbpValid:
        // Validity follows the presence of the list and does not look at the image index.
        return FImageList.Get() != nullptr;
    case qxbpSavesHintToHTML:
        return true;
    default:
        return TQXRectItemInfo::GetBoolValue(prop);
    }
}

bool TQXBulletItemInfo::GetBoolValueEx(TQXItemBoolPropertyEx prop, TQXStyle* style) const
{
    switch (prop) {
    case qxbpDisplayActiveState:
    case qxbpImageSizeInDocDPI:
        return true;
    case qxbpPrintToBMP:
        return false;
    default:
        return TQXRectItemInfo::GetBoolValueEx(prop, style);
    }
}

// --- Extra properties

bool TQXBulletItemInfo::SetExtraIntProperty(TQXExtraItemProperty prop, int value)
{
    switch (prop) {
    case qxepImageWidth:
        ImageWidth = value;
        return true;
    case qxepImageHeight:
        ImageHeight = value;
        return true;
    case qxepNoHTMLImageSize:
        // Every non-zero value turns the flag on, and it reads back as 1: 5 goes in, 1 comes out.
        NoHTMLImageSize = value != 0;
        return true;
    default:
        return TQXRectItemInfo::SetExtraIntProperty(prop, value);
    }
}

bool TQXBulletItemInfo::GetExtraIntProperty(TQXExtraItemProperty prop, int& value) const
{
    switch (prop) {
    case qxepImageWidth:
        value = ImageWidth;
        return true;
    case qxepImageHeight:
        value = ImageHeight;
        return true;
    case qxepNoHTMLImageSize:
        value = NoHTMLImageSize ? 1 : 0;
        return true;
    default:
        return TQXRectItemInfo::GetExtraIntProperty(prop, value);
    }
}

bool TQXBulletItemInfo::SetExtraIntPropertyEx(int prop, int value)
{
    // The number 200 selects the image index here. TQXHotspotItemInfo takes 201 for the hover
    // image and sends the rest on to this method.
    if (prop != 200)
        return TQXRectItemInfo::SetExtraIntPropertyEx(prop, value);
    ImageIndex = value;
    return true;
}

bool TQXBulletItemInfo::GetExtraIntPropertyEx(int prop, int& value) const
{
    if (prop != 200)
        return TQXRectItemInfo::GetExtraIntPropertyEx(prop, value);
    value = ImageIndex;
    return true;
}

bool TQXBulletItemInfo::SetExtraStrProperty(TQXExtraItemStrProperty prop, const TQXUnicodeString& value)
{
    if (prop != qxespAlt)
        return TQXRectItemInfo::SetExtraStrProperty(prop, value);
    Alt = value;
    return true;
}

bool TQXBulletItemInfo::GetExtraStrProperty(TQXExtraItemStrProperty prop, TQXUnicodeString& value) const
{
    if (prop != qxespAlt)
        return TQXRectItemInfo::GetExtraStrProperty(prop, value);
    value = Alt;
    return true;
}

void TQXBulletItemInfo::ConvertToDifferentUnits(
    TQXStyle* style, TQXStyleUnits oldUnits, TQXStyleUnits newUnits, bool recursive)
{
    TQXRectItemInfo::ConvertToDifferentUnits(style, oldUnits, newUnits, recursive);
    // The image size is kept in style units, so it has to change together with the style's units
    // or the image would come out at another size. Without a style it stays as it is.
    if (style) {
        ImageWidth = style->GetAsDifferentUnitsEx(ImageWidth, oldUnits, newUnits);
        ImageHeight = style->GetAsDifferentUnitsEx(ImageHeight, oldUnits, newUnits);
    }
}

// --- Sizes

void TQXBulletItemInfo::DoGetImageSize(
    int& width, int& height, TQXStyle* style, float pixelsPerInch, const TQXScreenAndDevice* sad) const
{
    // Without a style the stored numbers are taken as pixels.
    width = style ? fw::Round(style->GetAsDevicePixelsX(ImageWidth, sad, pixelsPerInch, 1, false)) : ImageWidth;
    height = style ? fw::Round(style->GetAsDevicePixelsY(ImageHeight, sad, pixelsPerInch, 1, false)) : ImageHeight;
    // Each side falls back by itself: without a style, a stored 24 by 0 gives 24 by 16.
    if (width <= 0)
        width = DefaultBulletSize;
    if (height <= 0)
        height = DefaultBulletSize;
    if (!style)
        return;
    auto w = static_cast<float>(width);
    auto h = static_cast<float>(height);
    // The wanted size goes in through w and h and is read back from them, so the graphic interface
    // has the last word for this list, image and resolution. Without a style this step is skipped
    // and the size above stands.
    style->GetGraphicInterface().GetImageListSize(FImageList.Get(), ImageIndex, pixelsPerInch, w, h);
    width = fw::Round(w);
    height = fw::Round(h);
}

int TQXBulletItemInfo::GetImageWidth(TQXStyle* style, int pixelsPerInch)
{
    int w = 0;
    int h = 0;
    // No device is passed, so the conversion has just pixelsPerInch to go by.
    DoGetImageSize(w, h, style, static_cast<float>(pixelsPerInch), nullptr);
    return w;
}

int TQXBulletItemInfo::GetImageHeight(TQXStyle* style, int pixelsPerInch)
{
    int w = 0;
    int h = 0;
    DoGetImageSize(w, h, style, static_cast<float>(pixelsPerInch), nullptr);
    return h;
}

int TQXBulletItemInfo::GetImageWidthEx(TQXStyle* style, const TQXScreenAndDevice* /*sad*/, int pixelsPerInch)
{
    // The device makes no difference to this answer, which is the image without its border.
    return GetImageWidth(style, pixelsPerInch);
}

int TQXBulletItemInfo::GetImageHeightEx(TQXStyle* style, const TQXScreenAndDevice* /*sad*/, int pixelsPerInch)
{
    return GetImageHeight(style, pixelsPerInch);
}

float TQXBulletItemInfo::GetWidth(TQXStyle* style, float pixelsPerInch, float minLineWidth)
{
    int w = 0;
    int h = 0;
    DoGetImageSize(w, h, style, pixelsPerInch, nullptr);
    // The border is in style units and cannot be converted without a style, so it then counts as
    // 0. An image 16 pixels wide with a border of 3 gives 22.
    float border = style ? style->GetAsPixels(GetBorderWidth(), pixelsPerInch, minLineWidth) : 0;
    return static_cast<float>(w) + 2 * border;
}

float TQXBulletItemInfo::GetHeight(TQXStyle* style, float pixelsPerInch, float minLineWidth)
{
    int w = 0;
    int h = 0;
    DoGetImageSize(w, h, style, pixelsPerInch, nullptr);
    // Counts the top and bottom border, which Paint takes off again from the object height.
    float border = style ? style->GetAsPixels(GetBorderHeight(), pixelsPerInch, minLineWidth) : 0;
    return static_cast<float>(h) + 2 * border;
}

float TQXBulletItemInfo::GetWidthEx(
    TQXStyle* style, const TQXScreenAndDevice* sad, float pixelsPerInch, float minLineWidth)
{
    if (!style)
        return GetWidth(style, pixelsPerInch, minLineWidth);
    int w = 0;
    int h = 0;
    // The image is measured at the style's own resolution and then carried through units to the
    // device, so the image list is asked about the layout's resolution and not the device's. The
    // border goes from units to the device directly.
    DoGetImageSize(w, h, style, static_cast<float>(style->UnitsPixelsPerInch()), nullptr);
    return style->GetAsDevicePixelsX(style->StandardPixelsToUnits(w), sad, pixelsPerInch, 1, false)
        + 2 * style->GetAsDevicePixelsX(GetBorderWidth(), sad, pixelsPerInch, minLineWidth, false);
}

float TQXBulletItemInfo::GetHeightEx(
    TQXStyle* style, const TQXScreenAndDevice* sad, float pixelsPerInch, float minLineWidth)
{
    if (!style)
        return GetHeight(style, pixelsPerInch, minLineWidth);
    int w = 0;
    int h = 0;
    // Measured as in GetWidthEx, but scaled with the device's vertical conversion.
    DoGetImageSize(w, h, style, static_cast<float>(style->UnitsPixelsPerInch()), nullptr);
    return style->GetAsDevicePixelsY(style->StandardPixelsToUnits(h), sad, pixelsPerInch, 1, false)
        + 2 * style->GetAsDevicePixelsY(GetBorderHeight(), sad, pixelsPerInch, minLineWidth, false);
}

float TQXBulletItemInfo::GetMinWidth(const TQXScreenAndDevice* sad, TQXFMXCanvas* canvas, TCustomQXData* qxData)
{
    TQXStyle* style = qxData ? qxData->GetQXStyle() : nullptr;
    // Without a style the call ends in GetWidth with no border: the stored width as pixels, or 16
    // when that is zero or less.
    if (!style)
        return GetWidthEx(nullptr, sad, 96, 1);
    return GetWidthEx(style, sad, RealPixelsPerInch(qxData), style->GetGraphicInterface().MinLineWidth(canvas));
}

// --- Painting

void TQXBulletItemInfo::Paint(float x, float y, TQXFMXCanvas& canvas, TQXItemDrawStates state, TQXDrawLineInfo* dli,
    TCustomQXFormattedData* qxData, bool forMetafile, bool noMetafiles)
{
    TQXStyle* style = qxData ? qxData->GetQXStyle() : nullptr;
    // The size comes from the draw line, and the border, colours and graphic interface from the
    // style, so neither can be missing.
    if (!style || !dli)
        return;
    // The base draws first, so the image lies over whatever it paints.
    TQXRectItemInfo::Paint(x, y, canvas, state, dli, qxData, forMetafile, noMetafiles);
    TQXGraphicInterface& gi = style->GetGraphicInterface();
    float pixelsPerInch = RealPixelsPerInch(qxData);
    float minLineWidth = gi.MinLineWidth(&canvas);

    fw::TAlphaColor selection = 0;
    // The colour stays 0 unless the item is selected and the selection opacity is above this
    // limit. Which selection colour is used depends on whether the control has the focus.
    if (state.Has(qxidsSelected) && style->SelOpacity() > 99999)
        selection = QXGetItemDrawingColor(qxData, style->GetSelectionColor(state.Has(qxidsControlFocused), true));
    float bw = style->GetAsPixels(GetBorderWidth(), pixelsPerInch, minLineWidth);
    float bh = style->GetAsPixels(GetBorderHeight(), pixelsPerInch, minLineWidth);
    // Aligns the corner alone, not the size. With x at 10 and a border of 3 the image starts at 13
    // before alignment, and an object width of 22 leaves it 16, the reverse of the sum in
    // GetWidth.
    fw::TPointF at = gi.AlignPointToPixel(&canvas, {x + bw, y + bh});
    gi.DrawImageList(&canvas, FImageList.Get(), GetImageIndex(state.Has(qxidsHover)), at.X, at.Y,
        dli->GetObjectWidth() - 2 * bw, dli->GetObjectHeight() - 2 * bh, static_cast<std::int32_t>(selection),
        pixelsPerInch);
}

// --- Native format

TQXRawByteString TQXBulletItemInfo::SaveQXFHeaderTail(TCustomQXData* /*qxData*/)
{
    // Without a list the tag field says "no list"; the host hands no list for it.
    fw::TImageList* list = FImageList.Get();
    // The list's tag comes before the image index, for example 7 3, and ReadQXFHeaderTail takes
    // them in that order. The tag is what the host gets on loading to find the list again.
    TQXRawByteString tail = QXIntToStrA(list ? list->Tag : 0);
    tail += ' ';
    tail += QXIntToStrA(ImageIndex);
    return tail;
}

// Reads an index at p and checks it against FImageList, so the list must be set before the call.
// With 4 images, 3 passes, while 4 fails or becomes 0, depending on the document's options.
bool TQXBulletItemInfo::ReadImageIndex(const char*& p, TCustomQXData* qxData, int& index) const
{
    if (!QXFReadIntegerA(p, index))
        return false;
    fw::TImageList* list = FImageList.Get();
    // Without a list there is no count to compare with, and the index is kept as read.
    if (!list || index < list->Count())
        return true;
    TQXDataRootProperties* root = qxData ? qxData->GetRootProperties() : nullptr;
    if (!root)
        return false;
    // Recorded before the option is looked at, so the warning stands even when the index is then
    // refused.
    root->QXFWarnings.Include(qxfwConvLargeImageIdx);
    if (!root->QXFOptions.Has(qxfoConvLargeImageIdxToZero))
        return false;
    index = 0;
    return true;
}

bool TQXBulletItemInfo::ReadQXFHeaderTail(
    const char*& p, TCustomQXData* qxData, bool /*utf8Strings*/, bool& /*assStyleNameUsed*/)
{
    int listTag = 0;
    if (!QXFReadIntegerA(p, listTag))
        return false;
    TQXDataRootEvents* events = qxData ? qxData->GetRootEvents() : nullptr;
    // With no document to ask, the item loads without a list. Its index is still read, which
    // leaves p where a hotspot looks for its further number.
    FImageList = events ? events->QXFImageListNeeded(listTag) : nullptr;
    return ReadImageIndex(p, qxData, ImageIndex);
}

int TQXBulletItemInfo::GetQXFExtraPropertyCount()
{
    // Must agree with what SaveQXFExtraProperties writes, because the sum goes into the saved
    // header. The fixed 2 are width and height; with an alternative text and NoHTMLImageSize off,
    // the result is the base's count plus 3.
    return TQXRectItemInfo::GetQXFExtraPropertyCount() + 2 + (NoHTMLImageSize ? 1 : 0) + (Alt.empty() ? 0 : 1);
}

void TQXBulletItemInfo::SaveQXFExtraProperties(fw::TStream& stream)
{
    TQXRectItemInfo::SaveQXFExtraProperties(stream);
    // The optional lines are written under the same conditions as they are counted; a change to
    // one needs the same change to the other.
    if (NoHTMLImageSize)
        WriteQXFExtraIntPropertyStr(stream, qxepNoHTMLImageSize, 1);
    WriteQXFExtraIntPropertyStr(stream, qxepImageWidth, ImageWidth);
    WriteQXFExtraIntPropertyStr(stream, qxepImageHeight, ImageHeight);
    if (!Alt.empty())
        WriteQXFExtraStrPropertyStr(stream, qxespAlt, Alt);
}

void TQXBulletItemInfo::SaveQXF(fw::TStream& stream, TCustomQXData* qxData, int /*itemNo*/, int aParaNo,
    const TQXUnicodeString& name, TQXMultiDrawItemPart* /*part*/, bool forceSameAsPrev,
    const TQXScreenAndDevice* /*sad*/)
{
    // Hotspots write "valign" too, so that their alignment survives a reload.
    bool writeVAlign = VAlign != qxvaBaseline;
    // The line count is the name, the alignment if written, and the extra properties. With an
    // alignment, an alternative text, NoHTMLImageSize off and 2 lines from the base that makes 1 +
    // 1 + 5 = 7. The kind is taken from StyleNo, so a hotspot is saved under its own.
    QXFWriteItemHeader(stream, *this, qxData, aParaNo,
        {.Kind = StyleNo,
            .LineCount = 1 + (writeVAlign ? 1 : 0) + GetQXFExtraPropertyCount(),
            .ParaSameAsPrev = forceSameAsPrev,
            .OptionsSameAsPrev = forceSameAsPrev},
        SaveQXFHeaderTail(qxData));
    QXFWriteLine(stream, UnicodeStringToQXFString(name));
    if (writeVAlign)
        WriteQXFExtraIntPropertyStr(stream, qxepVAlign, VAlign);
    SaveQXFExtraProperties(stream);
}

bool TQXBulletItemInfo::ReadQXFLine(fw::ByteView s, TCustomQXData* qxData, int& readType, int lineNo, int lineCount,
    TQXUnicodeString& name, TQXFReadMode& readMode, TQXFReadState& readState, bool utf8Strings, bool utf8Complete,
    bool& assStyleNameUsed, int pixelsPerInch)
{
    // Lines after the name are properties, which the base reads.
    if (lineNo != 0)
        return TQXRectItemInfo::ReadQXFLine(s, qxData, readType, lineNo, lineCount, name, readMode, readState,
            utf8Strings, utf8Complete, assStyleNameUsed, pixelsPerInch);
    TQXStyle* style = qxData ? qxData->GetQXStyle() : nullptr;
    // Without a style, 0 is passed as the code page.
    name = QXFStringToUnicodeString(s, utf8Strings, style ? style->DefCodePage() : 0);
    return true;
}

// --- Hotspots

TQXHotspotItemInfo::TQXHotspotItemInfo(TCustomQXData* qxData) : TQXBulletItemInfo(qxData)
{
    StyleNo = qxikHotspot;
}

TQXHotspotItemInfo::TQXHotspotItemInfo(TCustomQXData* qxData, int imageIndex, int hotImageIndex,
    fw::TImageList* imageList, TQXVAlign vAlign, int imageWidth, int imageHeight)
    : TQXBulletItemInfo(qxData, imageIndex, imageList, vAlign, imageWidth, imageHeight)
{
    // The bullet constructor has just set its own kind, and the shorter hotspot constructor does
    // not run here, so the kind is set again.
    StyleNo = qxikHotspot;
    HotImageIndex = hotImageIndex;
}

bool TQXHotspotItemInfo::GetBoolValueEx(TQXItemBoolPropertyEx prop, TQXStyle* style) const
{
    switch (prop) {
    case qxbpJump:
    case qxbpAllowsFocus:
    case qxbpXORFocus:
        return true;
    case qxbpHotColdJump:
        // With equal indexes hovering changes nothing in the image, so no separate hot state is
        // reported.
        return ImageIndex != HotImageIndex;
    default:
        return TQXBulletItemInfo::GetBoolValueEx(prop, style);
    }
}

void TQXHotspotItemInfo::Assign(const fw::TPersistent* source)
{
    // A plain bullet has no hover image to give; HotImageIndex then keeps its value while the base
    // copies the rest.
    if (auto* item = dynamic_cast<const TQXHotspotItemInfo*>(source))
        HotImageIndex = item->HotImageIndex;
    TQXBulletItemInfo::Assign(source);
}

bool TQXHotspotItemInfo::SetExtraIntPropertyEx(int prop, int value)
{
    if (prop != 201)
        return TQXBulletItemInfo::SetExtraIntPropertyEx(prop, value);
    HotImageIndex = value;
    return true;
}

bool TQXHotspotItemInfo::GetExtraIntPropertyEx(int prop, int& value) const
{
    if (prop != 201)
        return TQXBulletItemInfo::GetExtraIntPropertyEx(prop, value);
    value = HotImageIndex;
    return true;
}

TQXRawByteString TQXHotspotItemInfo::SaveQXFHeaderTail(TCustomQXData* qxData)
{
    // The bullet's part stays in front because its reader runs first on loading. The hover index
    // follows as a third number, as in 7 3 4.
    TQXRawByteString tail = TQXBulletItemInfo::SaveQXFHeaderTail(qxData);
    tail += ' ';
    tail += QXIntToStrA(HotImageIndex);
    return tail;
}

bool TQXHotspotItemInfo::ReadQXFHeaderTail(
    const char*& p, TCustomQXData* qxData, bool utf8Strings, bool& assStyleNameUsed)
{
    // Also sets the list, which the check of the hover index below relies on.
    if (!TQXBulletItemInfo::ReadQXFHeaderTail(p, qxData, utf8Strings, assStyleNameUsed))
        return false;
    // A header with two numbers is accepted: 7 3 gives 3 for both images. If the first index was
    // turned into 0, the hover index becomes 0 too.
    if (QXFAtLineEnd(p)) {
        HotImageIndex = ImageIndex;
        return true;
    }
    // Checked by itself, so the hover index may be turned into 0 while the first one stays as
    // saved.
    return ReadImageIndex(p, qxData, HotImageIndex);
}

void TQXHotspotItemInfo::Execute(TCustomQXData* qxData)
{
    // Has an effect only in a formatted document, which RaiseJump checks.
    RaiseJump(*this, qxData);
}

} // namespace folian
