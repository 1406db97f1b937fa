// Measuring a list marker, positioning it at the start of its paragraph, and drawing it on the screen and
// on an output device. Everything is driven by the marker's list level: its type, font, picture or image
// list, indents and alignment. Drawing changes the canvas font, alignment and spacing without restoring
// them.

#include "items/fmxQXMarker.h"

#include "document/fmxCQXData.h"
#include "document/fmxQXDataRootPropsEx.h"
#include "formatting/fmxCQXFData.h"
#include "formatting/fmxDLines.h"
#include "foundation/fmxQXColorFuncs.h"
#include "foundation/fmxQXFuncs.Graphics.h"
#include "framework/core/fwStrUtils.h"
#include "framework/drawing/fwBitmap.h"
#include "framework/drawing/fwImageList.h"
#include "graphics/fmxQXCanvasFM.h"
#include "graphics/fmxQXGrHandler.h"
#include "graphics/fmxQXGrIn.h"
#include "graphics/fmxQXGraphicsFM.h"
#include "style/fmxQXStyle.h"

#include <algorithm>
#include <climits>

namespace folian {

namespace {

// Both measuring and painting on the screen take their resolution from here, so a marker is drawn
// at the scale it was measured with. Data without root properties falls back to 96.
float RealPixelsPerInch(TCustomQXData& qxData)
{
    TQXDataRootProperties* root = qxData.GetRootProperties();
    return root ? root->GetRealDocumentPixelsPerInch() : 96;
}

/// Right to left by the paragraph's style, or by the document when the paragraph leaves it open.
bool ParagraphIsRTL(TCustomQXData& qxData, int paraNo)
{
    TQXBiDiMode mode = qxbdUnspecified;
    // A missing style or a paragraph number outside the sheet leaves the mode unspecified, so the
    // document's mode decides.
    if (TQXStyle* style = qxData.GetQXStyle(); style && paraNo >= 0 && paraNo < style->ParaStyles()->Count())
        mode = style->ParaStyles()->Items(paraNo)->BiDiMode;
    if (mode == qxbdUnspecified)
        mode = qxData.GetBiDiMode();
    // If the document leaves the mode unspecified as well, the paragraph counts as left to right.
    return mode == qxbdRightToLeft;
}

bool IsImageListType(TQXListType type)
{
    return type == qxlstImageList || type == qxlstImageListCounter;
}

// Gives null for a level without a picture, so callers must test the result before reading a size
// or drawing.
const TQXGraphicFM* PictureOf(const TQXListLevel& level)
{
    return level.HasPicture() ? level.PictureAsIs()->Graphic() : nullptr;
}

/// The text a level of a text type shows.
const TQXUnicodeString& MarkerText(const TQXListLevel& level, const TQXMarkerItemInfo& marker)
{
    // Only a Unicode bullet takes its text from the level. Every other text type shows the item's
    // own DisplayString, which therefore has to be current before the marker is measured or drawn.
    // The result is a reference into the level or the marker, not a copy.
    return level.ListType == qxlstUnicodeBullet ? level.FormatStringW : marker.DisplayString;
}

// CalcSize and DoPaint both set the font through this function. If one of them set it differently,
// the text would no longer fit the width reserved for it.
void ApplyLevelFont(TQXListLevel& level, TQXFMXCanvas& canvas, TQXStyle& style, TQXGraphicInterface& gi,
    const TQXScreenAndDevice* sad, float pixelsPerInch)
{
    level.Font()->ApplyToCanvas(canvas, gi, sad, pixelsPerInch, static_cast<float>(style.UnitsPixelsPerInch()));
    // Clears character spacing left on the canvas by earlier text, which would otherwise change
    // the marker's width.
    gi.SetTextCharacterExtra(&canvas, 0);
}

/// Draws a raster picture through the device path; other pictures are stretched by the interface.
void PictureToDevice(TQXFMXCanvas& canvas, const fw::TRectF& rect, const TQXGraphicFM& graphic, TQXGraphicInterface& gi)
{
    if (dynamic_cast<const TQXRasterGraphicFM*>(&graphic))
        QX_PictureToDevice(
            &canvas, rect.Left, rect.Top, rect.Width(), rect.Height(), nullptr, &graphic, true, &gi, true);
    else
        gi.StretchDrawGraphic(&canvas, rect, &graphic, true);
}

} // namespace

TQXJustifyDrawLineInfo& TQXMarkerItemInfo::CheckDItemType(TQXDrawLineInfo* dli)
{
    // The cast also gives null for a null pointer, so a missing record raises the same exception
    // as one of the wrong type.
    auto* justify = dynamic_cast<TQXJustifyDrawLineInfo*>(dli);
    if (!justify)
        throw EFolianError("Incorrect drawing item type for a marker");
    return *justify;
}

// --- Sizes

float TQXMarkerItemInfo::GetWidth(TQXStyle* /*style*/, float /*pixelsPerInch*/, float /*minLineWidth*/)
{
    // The width comes from the last layout that was not for printing. OnDocWidthChange stores it,
    // and nothing is measured here.
    return FWidth;
}

float TQXMarkerItemInfo::GetHeight(TQXStyle* /*style*/, float /*pixelsPerInch*/, float /*minLineWidth*/)
{
    return FHeight;
}

// For a counter list the image follows the number: with ImageIndex 4, Counter 1 gives image 4 and
// Counter 3 gives image 6. The result may lie outside the image list, so DoPaint checks it before
// drawing.
int TQXMarkerItemInfo::GetImageIndex(const TQXListLevel& level) const
{
    if (level.ListType != qxlstImageListCounter)
        return level.ImageIndex;
    // The sum is made in long long and then clamped, so extreme values cannot overflow int.
    return static_cast<int>(
        std::clamp<long long>(static_cast<long long>(level.ImageIndex) + Counter - 1, INT_MIN, INT_MAX));
}

// Each side is replaced on its own: 0 by 24 becomes 16 by 24. The 16 is in pixels of the target
// and is not scaled by resolution.
void TQXMarkerItemInfo::AdjustImageListSize(int& width, int& height)
{
    if (width <= 0)
        width = 16;
    if (height <= 0)
        height = 16;
}

// The level's lengths are converted to whole pixels and empty sides get their default. The graphic
// interface then has the last word on the size for this image, and its answer is rounded again. A
// null `sad` gives screen pixels.
void TQXMarkerItemInfo::GetImageListSize(const TQXStyle& style, const TQXScreenAndDevice* sad, float pixelsPerInch,
    const TQXListLevel& level, int& width, int& height) const
{
    width = fw::Round(style.GetAsDevicePixelsX(level.ImageWidth, sad, pixelsPerInch, 0, false));
    height = fw::Round(style.GetAsDevicePixelsY(level.ImageHeight, sad, pixelsPerInch, 0, false));
    AdjustImageListSize(width, height);
    float w = static_cast<float>(width);
    float h = static_cast<float>(height);
    style.GetGraphicInterface().GetImageListSize(level.ImageList.Get(), GetImageIndex(level), pixelsPerInch, w, h);
    width = fw::Round(w);
    height = fw::Round(h);
}

// Gives the screen size of a picture or image list marker in whole pixels. A missing level, a
// level without a picture and a text level all give an empty size, so text markers have to be
// measured by CalcSize.
fw::TSizeF TQXMarkerItemInfo::ImageSize(TQXStyle* style, float pixelsPerInch) const
{
    const TQXListLevel* level = GetLevelInfo(style);
    if (!level)
        return {};
    if (level->ListType == qxlstPicture) {
        const TQXGraphicFM* graphic = PictureOf(*level);
        if (!graphic)
            return {};
        return {static_cast<float>(fw::Round(style->StandardPixelsToPixels(graphic->Width(), pixelsPerInch))),
            static_cast<float>(fw::Round(style->StandardPixelsToPixels(graphic->Height(), pixelsPerInch)))};
    }
    if (!IsImageListType(level->ListType))
        return {};
    int width = 0;
    int height = 0;
    GetImageListSize(*style, nullptr, pixelsPerInch, *level, width, height);
    return {static_cast<float>(width), static_cast<float>(height)};
}

int TQXMarkerItemInfo::GetImageWidth(TQXStyle* style, int pixelsPerInch)
{
    return fw::Round(ImageSize(style, static_cast<float>(pixelsPerInch)).Width);
}

int TQXMarkerItemInfo::GetImageHeight(TQXStyle* style, int pixelsPerInch)
{
    return fw::Round(ImageSize(style, static_cast<float>(pixelsPerInch)).Height);
}

// --- Measuring and positioning

const TQXMarkerItemInfo::TKeptTextMeasure& TQXMarkerItemInfo::MeasureText(
    TQXFMXCanvas& canvas, TQXGraphicInterface& gi, const TQXUnicodeString& text)
{
    // One measurement is kept per marker, keyed by interface, font face, canvas and text. A change
    // in any of them forces a new measurement. Without a font there is no reliable key, so nothing
    // is reused.
    const fw::TFont* font = gi.GetFont(&canvas);
    const std::uint64_t face = font ? font->FaceId() : 0;
    const TQXCanvasMeasureKey canvasKey = TQXCanvasMeasureKey::Of(&canvas);
    TKeptTextMeasure& kept = FKeptText;
    if (font && kept.Interface == &gi && kept.Face == face && kept.Canvas == canvasKey && kept.Text == text)
        return kept;
    // Clearing first drops the old key, so an exception during measuring cannot leave half-updated
    // values that still match. It also resets DrawOffsY, which is set below only for outline
    // metrics.
    kept = {};
    TQXTextDrawInfo layout;
    const fw::TSizeF textSize = gi.TextSize(&canvas, text.c_str(), static_cast<int>(text.size()), false, false, layout);
    gi.TextDone(&canvas, layout);
    kept.Width = textSize.Width;
    kept.Height = textSize.Height;
    TQXFMXTextMetric metrics;
    gi.GetTextMetrics(&canvas, metrics, nullptr);
    kept.Descent = metrics.tmDescent;
    // Fonts that ask for their typographic metrics are measured by them.
    if (std::optional<TQXFMXOutlineTextmetric> outline = QX_GetOutlineTextMetrics(gi, &canvas);
        outline && (outline->otmfsSelection & 0x80) != 0) {
        // The outline descent is negative below the baseline. With ascent 900, descent -300 and
        // line gap 100, the height is 1300 and the kept descent 300. If tmAscent is 950, DrawOffsY
        // is 950 - 900 - 100 = -50, and DoPaint, which subtracts it, moves the text down by 50.
        kept.Height = outline->otmAscent - outline->otmDescent + outline->otmLineGap;
        kept.Descent = -outline->otmDescent;
        kept.DrawOffsY = metrics.tmAscent - outline->otmAscent - outline->otmLineGap;
    }
    if (font) {
        kept.Interface = &gi;
        kept.Canvas = canvasKey;
        kept.Face = face;
        kept.Text = text;
    }
    // The reference points to the marker's single kept measurement, which the next call may
    // overwrite, so the caller should copy what it needs at once.
    return kept;
}

// Measures the content first, then splits it around the marker position by alignment, and last
// widens the right part to the room given by the indents. It changes the canvas font and alignment
// for text levels but no layout field of the item; the caller stores the result.
TQXMarkerSize TQXMarkerItemInfo::CalcSize(
    TQXFMXCanvas* canvas, TCustomQXData& qxData, const TQXScreenAndDevice* sad, bool minWidthMode, bool rtl)
{
    TQXMarkerSize size;
    TQXStyle* style = qxData.GetQXStyle();
    // A null style also gives a null level, so the style needs no check of its own below.
    TQXListLevel* level = ListNo < 0 || Level < 0 ? nullptr : GetLevelInfo(style);
    if (!level)
        return size;
    TQXGraphicInterface& gi = style->GetGraphicInterface();
    float pixelsPerInch = RealPixelsPerInch(qxData);
    float minLineWidth = gi.MinLineWidth(canvas);

    float contentWidth = 0;
    float contentHeight = 0;
    switch (level->ListType) {
    case qxlstPicture:
        if (level->HasPicture()) {
            TQXGraphicFM* graphic = level->Picture()->Graphic();
            QXGraphicHandler().PrepareGraphic(graphic);
            if (sad) {
                contentWidth = style->StandardPixelsToDevicePixelsX(graphic->Width(), *sad, 0);
                contentHeight = style->StandardPixelsToDevicePixelsY(graphic->Height(), *sad, 0);
            } else {
                contentWidth = style->StandardPixelsToPixels(graphic->Width(), pixelsPerInch);
                contentHeight = style->StandardPixelsToPixels(graphic->Height(), pixelsPerInch);
            }
        }
        break;
    case qxlstImageList:
    case qxlstImageListCounter:
        if (level->ImageList) {
            int width = 0;
            int height = 0;
            GetImageListSize(*style, sad, pixelsPerInch, *level, width, height);
            contentWidth = static_cast<float>(width);
            contentHeight = static_cast<float>(height);
        }
        break;
    default: {
        // Text cannot be measured without a canvas. The content then counts as zero wide and only
        // the indents give the marker its width.
        if (!canvas)
            break;
        ApplyLevelFont(*level, *canvas, *style, gi, sad, pixelsPerInch);
        gi.SetTextAlign(canvas, {qxtaoLeft});
        const TKeptTextMeasure& text = MeasureText(*canvas, gi, MarkerText(*level, *this));
        contentWidth = text.Width;
        contentHeight = text.Height;
        size.Descent = text.Descent;
        size.DrawOffsY = text.DrawOffsY;
        break;
    }
    }
    size.Height = contentHeight;

    // The extents are the parts of the content to the left and right of the marker position. For
    // content 20 wide, left alignment gives 0 and 20, right alignment 20 and 0, and centering 10
    // and 10.
    float leftExtent = 0;
    float rightExtent = contentWidth;
    switch (level->MarkerAlignment) {
    case qxmaRight:
        leftExtent = contentWidth;
        rightExtent = 0;
        break;
    case qxmaCenter:
        rightExtent = contentWidth / 2;
        // Subtracting instead of halving again makes the two parts add up to the content width.
        leftExtent = contentWidth - rightExtent;
        break;
    default:
        break;
    }
    auto toPixels = [&](TQXStyleLength value) {
        return style->GetAsDevicePixelsX(value, sad, pixelsPerInch, minLineWidth, false);
    };
    // The distance from the marker position to where the first line's text begins. A first indent
    // of 0, a left indent of 48 and a marker indent of 24 leave 24 pixels. A negative result has
    // no effect, because it is only used through a maximum with the right extent.
    float indentRoom = toPixels(level->FirstIndent) + toPixels(level->LeftIndent) - toPixels(level->MarkerIndent);
    // The minimum width leaves out the part left of the marker position. Shift, offset and
    // overhang are not computed in this mode, so the caller must not use them.
    if (minWidthMode) {
        size.Width = std::max(rightExtent, indentRoom);
        return size;
    }
    rightExtent = std::max(rightExtent, indentRoom);
    // Take right-aligned content 20 wide with 24 of indent room: the extents are 20 and 24 and the
    // width is 44. Left to right gives Shift -20 and offset 0. Right to left gives Shift 20 and
    // offset 20 + 24 - 20 = 24, which puts the content at the right end of the box.
    if (rtl) {
        size.Shift = leftExtent;
        size.MarkerOffset = leftExtent + rightExtent - contentWidth;
    } else {
        size.Shift = -leftExtent;
        size.MarkerOffset = 0;
    }
    size.Width = leftExtent + rightExtent;
    size.Overhang = size.Shift;
    return size;
}

float TQXMarkerItemInfo::GetMinWidth(const TQXScreenAndDevice* sad, TQXFMXCanvas* canvas, TCustomQXData* qxData)
{
    if (!qxData)
        return 0;
    float width = CalcSize(canvas, *qxData, sad, true, ParagraphIsRTL(*qxData, ParaNo)).Width;
    if (sad && sad->ppixScreen > 0 && !GetBoolValueEx(qxbpActualPrintSize, qxData->GetQXStyle()))
        width = width * static_cast<float>(sad->ppixDevice) / static_cast<float>(sad->ppixScreen);
    return width;
}

void TQXMarkerItemInfo::OnDocWidthChange(float /*docWidth*/, TQXDrawLineInfo* dli, TQXFMXCanvas& canvas,
    TCustomQXData* qxData, const TQXScreenAndDevice* sad, float& hShift, float& desc, TQXDocWidthChangeStates state)
{
    // The record is checked before anything else, so a wrong one throws even when there is no
    // data. The output values are zeroed before the early return, so the caller never reads stale
    // ones.
    TQXJustifyDrawLineInfo& record = CheckDItemType(dli);
    hShift = 0;
    desc = 0;
    if (!qxData)
        return;
    TQXMarkerSize size = CalcSize(&canvas, *qxData, sad, false, ParagraphIsRTL(*qxData, ParaNo));
    record.Width = size.Width;
    record.Height = size.Height;
    // DrawOffsY and the marker offset are handed to DoPaint through this record. Layout therefore
    // has to run before painting, with the same record.
    record.DrawOffsY = size.DrawOffsY;
    record.SetMarkerOffset(size.MarkerOffset);
    hShift = size.Shift;
    desc = size.Descent;
    // A layout for printing leaves the screen layout's values alone.
    if (!state.Has(qxdwcsPrinting)) {
        FWidth = size.Width;
        FHeight = size.Height;
        FOverhang = size.Overhang;
    }
}

// --- Drawing

void TQXMarkerItemInfo::Paint(float x, float y, TQXFMXCanvas& canvas, TQXItemDrawStates state, TQXDrawLineInfo* dli,
    TCustomQXFormattedData* qxData, bool forMetafile, bool /*noMetafiles*/)
{
    if (!qxData)
        return;
    TQXDataRootProperties* root = qxData->GetRootProperties();
    TQXColorMode colorMode = root && root->UseThemes ? qxcmFMXThemeColor : qxcmColor;
    // A host's color mode overrides the one derived from the theme setting.
    if (IQXPaginexInterface* host = qxData->GetPaginexInterface())
        colorMode = host->GetColorMode();
    DoPaint(x, y, canvas, state, dli, *qxData, colorMode, root && root->DarkMode, RealPixelsPerInch(*qxData),
        ParagraphIsRTL(*qxData, ParaNo), false, forMetafile, nullptr);
}

bool TQXMarkerItemInfo::ParagraphIsRightToLeft(TCustomQXData& qxData) const
{
    return ParagraphIsRTL(qxData, ParaNo);
}

void TQXMarkerItemInfo::DoPaint(float x, float y, TQXFMXCanvas& canvas, TQXItemDrawStates state, TQXDrawLineInfo* dli,
    TCustomQXData& qxData, TQXColorMode colorMode, bool darkMode, float pixelsPerInch, bool rtl, bool printing,
    bool forMetafile, const TQXScreenAndDevice* sad)
{
    // A marker without a list or level draws nothing and returns before its record is checked.
    if (ListNo < 0 || Level < 0)
        return;
    TQXJustifyDrawLineInfo& record = CheckDItemType(dli);
    // The offset is 0 in left-to-right paragraphs. In right-to-left ones it moves the content past
    // the indent room.
    float left = x + record.GetMarkerOffset();
    float top = y;
    TQXStyle* style = qxData.GetQXStyle();
    TQXListLevel* level = GetLevelInfo(style);
    if (!level)
        return;
    TQXGraphicInterface& gi = style->GetGraphicInterface();
    // A device size from standard pixels: through style units, as every printed length.
    auto deviceX = [&](int standardPixels) {
        return style->GetAsDevicePixelsX(style->StandardPixelsToUnits(standardPixels), sad, pixelsPerInch, 0, false);
    };
    auto deviceY = [&](int standardPixels) {
        return style->GetAsDevicePixelsY(style->StandardPixelsToUnits(standardPixels), sad, pixelsPerInch, 0, false);
    };

    switch (level->ListType) {
    case qxlstPicture: {
        const TQXGraphicFM* graphic = PictureOf(*level);
        if (!graphic)
            return;
        if (printing) {
            fw::TRectF rect = gi.AlignRectToPixel(
                &canvas, {left, top, left + deviceX(graphic->Width()), top + deviceY(graphic->Height())});
            PictureToDevice(canvas, rect, *graphic, gi);
            return;
        }
        float width = style->StandardPixelsToPixels(graphic->Width(), pixelsPerInch);
        float height = style->StandardPixelsToPixels(graphic->Height(), pixelsPerInch);
        // A picture whose size is unchanged by scaling is drawn at its own size; any other is
        // stretched to the scaled rectangle.
        if (width == static_cast<float>(graphic->Width()) && height == static_cast<float>(graphic->Height()))
            gi.DrawGraphic(&canvas, gi.AlignToPixelHorizontally(&canvas, left), gi.AlignToPixelVertically(&canvas, top),
                graphic, true);
        else
            gi.StretchDrawGraphic(
                &canvas, gi.AlignRectToPixel(&canvas, {left, top, left + width, top + height}), graphic, true);
        return;
    }
    case qxlstImageList:
    case qxlstImageListCounter: {
        const fw::TImageList* images = level->ImageList.Get();
        int index = GetImageIndex(*level);
        // A counter can run past the last image: index 6 in a list of 5 draws nothing, although
        // CalcSize has still reserved room for it.
        if (!images || index < 0 || index >= images->Count())
            return;
        int width = 0;
        int height = 0;
        if (printing) {
            // For printing, the image is picked at the style's own resolution, and its size is
            // then converted through style units to device pixels. For example, 16 pixels at 96
            // per inch become 100 at 600 per inch.
            float unitsPixelsPerInch = static_cast<float>(style->UnitsPixelsPerInch());
            GetImageListSize(*style, nullptr, unitsPixelsPerInch, *level, width, height);
            const fw::TBitmap* bitmap
                = images->BitmapFor(index, {static_cast<float>(width), static_cast<float>(height)});
            if (!bitmap)
                return;
            float deviceWidth = style->GetAsDevicePixelsX(
                style->PixelsToUnits(static_cast<float>(width), unitsPixelsPerInch), sad, pixelsPerInch, 0, false);
            float deviceHeight = style->GetAsDevicePixelsY(
                style->PixelsToUnits(static_cast<float>(height), unitsPixelsPerInch), sad, pixelsPerInch, 0, false);
            // The bitmap is wrapped as a raster graphic so that PictureToDevice sends it through
            // the device path. The wrapper must live until that call returns.
            auto picture = fw::Make<TQXRasterGraphicFM>(*bitmap);
            PictureToDevice(canvas, gi.AlignRectToPixel(&canvas, {left, top, left + deviceWidth, top + deviceHeight}),
                *picture, gi);
            return;
        }
        GetImageListSize(*style, nullptr, pixelsPerInch, *level, width, height);
        gi.DrawImageList(&canvas, images, index, gi.AlignToPixelHorizontally(&canvas, left),
            gi.AlignToPixelVertically(&canvas, top), static_cast<float>(width), static_cast<float>(height), 0,
            pixelsPerInch);
        return;
    }
    default: {
        ApplyLevelFont(*level, canvas, *style, gi, sad, pixelsPerInch);
        fw::TAlphaColor color = QX_GetColor(qxData.GetParentControl(), level->Font()->Color, colorMode, darkMode);
        // A disabled color of 0 means that none is set, and the level's own color stays.
        if (state.Has(qxidsControlDisabled) && style->DisabledFontColor() != 0)
            color = style->DisabledFontColor();
        gi.SetFontColor(&canvas, color);
        TQXTextAlignOptions align{qxtaoLeft};
        // Only the reading order changes. The alignment stays left because `left` already includes
        // the right-to-left offset.
        if (rtl)
            align.Include(qxtaoRTLReading);
        gi.SetTextAlign(&canvas, align);
        const TQXUnicodeString& text = MarkerText(*level, *this);
        // No box is given, so the background stays as it is.
        gi.TextOut(&canvas, left, top - record.DrawOffsY, 0, 0, text.c_str(), static_cast<int>(text.size()),
            forMetafile, nullptr);
        return;
    }
    }
}

} // namespace folian
