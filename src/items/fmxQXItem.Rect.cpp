// Non-text and full-line items: sizes on the device, deletion protection and hiding, thumbnails, and the
// colour in which non-text items draw.

#include "items/fmxQXItem.Rect.h"

#include "document/fmxCQXData.h"
#include "document/fmxQXDataRootPropsEx.h"
#include "formatting/fmxCQXFData.h"
#include "formatting/fmxDLines.h"
#include "foundation/fmxQXColorFuncs.h"
#include "foundation/fmxQXFMisc.h"
#include "foundation/fmxQXFuncs.h"
#include "foundation/fmxQXStrFuncs.h"
#include "graphics/fmxQXGrIn.h"
#include "graphics/fmxQXThumbCache.h"
#include "style/fmxQXStyle.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace folian {

// --- Drawing colour

fw::TAlphaColor QXGetItemDrawingColor(TCustomQXData* qxData, fw::TAlphaColor color, bool themeTextColor)
{
    // Without a document there is no theme, dark mode or host to consult, so the colour comes back
    // as given.
    if (!qxData)
        return color;
    TQXDataRootProperties* root = qxData->GetRootProperties();
    bool darkMode = root && root->DarkMode;
    // A host takes precedence: it resolves the colour by its own control and colour mode, with the
    // dark-mode flag passed along, and neither the theme substitution nor the plain inversion
    // below runs.
    if (IQXPaginexInterface* host = qxData->GetPaginexInterface())
        return QX_GetColor(host->GetControl(), color, host->GetColorMode(), darkMode);
    // Only fully opaque black counts as the default text colour. Another value, even
    // half-transparent black 0x80000000, keeps its own colour. The substitution comes before the
    // inversion, so dark mode inverts the theme's text colour too.
    if (themeTextColor && root && root->UseThemes && color == 0xFF000000)
        color = root->TextColor;
    return darkMode ? QX_InvertLuminance(color) : color;
}

// --- Non-text items

float TQXNonTextItemInfo::GetHeightEx(
    TQXStyle* style, const TQXScreenAndDevice* sad, float pixelsPerInch, float minLineWidth)
{
    // Measures in document pixels first and then scales the result to the device. Without `sad`
    // the pixel value itself is the answer. A class that overrides only GetHeight gets a matching
    // device height from here.
    float height = GetHeight(style, pixelsPerInch, minLineWidth);
    return sad ? QX_YToDevice(height, *sad) : height;
}

float TQXNonTextItemInfo::GetWidthEx(
    TQXStyle* style, const TQXScreenAndDevice* sad, float pixelsPerInch, float minLineWidth)
{
    float width = GetWidth(style, pixelsPerInch, minLineWidth);
    return sad ? QX_XToDevice(width, *sad) : width;
}

// The descent is a vertical distance, so it scales with the Y factor like the height does. Using
// the X factor would shift the baseline on devices whose two resolutions differ.
float TQXNonTextItemInfo::GetDescendEx(
    TQXStyle* style, const TQXScreenAndDevice* sad, float pixelsPerInch, float minLineWidth)
{
    float descend = GetDescend(style, pixelsPerInch, minLineWidth);
    return sad ? QX_YToDevice(descend, *sad) : descend;
}

// Takes the item off the document's thumbnail cache before dropping the thumbnail, so that the
// cache does not go on listing an item that has none. With a null `qxData`, or a document without
// a cache, only the item's own copy is freed.
void TQXNonTextItemInfo::FreeThumbnail(TCustomQXData* qxData)
{
    if (!HasThumbnail())
        return;
    if (TQXDataRootProperties* root = qxData ? qxData->GetRootProperties() : nullptr)
        if (TQXThumbnailCache* cache = root->GetThumbnailCache())
            cache->RemoveThumbnail(this);
    DoFreeThumbnail();
}

// A source of an unrelated class leaves both flags as they are, but it still reaches the base
// Assign, which decides what to do with it.
void TQXNonTextItemInfo::Assign(const fw::TPersistent* source)
{
    if (auto* item = dynamic_cast<const TQXNonTextItemInfo*>(source)) {
        DeleteProtect = item->DeleteProtect;
        Hidden = item->Hidden;
    }
    TCustomQXItemInfo::Assign(source);
}

// Handles the two flags kept here and passes other properties down to the base class. Any non-zero
// value switches a flag on, so 2 reads back as 1 from GetExtraIntProperty.
bool TQXNonTextItemInfo::SetExtraIntProperty(TQXExtraItemProperty prop, int value)
{
    switch (prop) {
    case qxepDeleteProtect:
        DeleteProtect = value != 0;
        return true;
    case qxepHidden:
        Hidden = value != 0;
        return true;
    default:
        return TCustomQXItemInfo::SetExtraIntProperty(prop, value);
    }
}

bool TQXNonTextItemInfo::GetExtraIntProperty(TQXExtraItemProperty prop, int& value) const
{
    switch (prop) {
    case qxepDeleteProtect:
        value = DeleteProtect ? 1 : 0;
        return true;
    case qxepHidden:
        value = Hidden ? 1 : 0;
        return true;
    default:
        return TCustomQXItemInfo::GetExtraIntProperty(prop, value);
    }
}

// Must count exactly the lines that SaveQXFExtraProperties writes: a flag adds one line when set
// and none when clear. Change the conditions in both methods together.
int TQXNonTextItemInfo::GetQXFExtraPropertyCount()
{
    return TCustomQXItemInfo::GetQXFExtraPropertyCount() + (DeleteProtect ? 1 : 0) + (Hidden ? 1 : 0);
}

void TQXNonTextItemInfo::SaveQXFExtraProperties(fw::TStream& stream)
{
    TCustomQXItemInfo::SaveQXFExtraProperties(stream);
    if (DeleteProtect)
        WriteQXFExtraIntPropertyStr(stream, qxepDeleteProtect, 1);
    if (Hidden)
        WriteQXFExtraIntPropertyStr(stream, qxepHidden, 1);
}

// --- Full-line items

bool TQXFullLineItemInfo::GetBoolValue(TQXItemBoolProperty prop) const
{
    // The full width is answered here and the remaining capabilities come from the base class.
    return prop == qxbpFullWidth || TQXNonTextItemInfo::GetBoolValue(prop);
}

// --- The inline box model

namespace {

constexpr fw::TAlphaColor OpaqueBlack = 0xFF000000;

// Colours hold alpha in the top byte: 0x80FF0000 gives 0x80, that is 128.
std::uint8_t AlphaOf(fw::TAlphaColor color)
{
    return static_cast<std::uint8_t>(color >> 24);
}

// Replaces the alpha byte and keeps the other three: 0x00FF0000 with 128 becomes 0x80FF0000. Only
// the low byte of `alpha` counts, so 256 acts as 0.
fw::TAlphaColor WithAlpha(fw::TAlphaColor color, int alpha)
{
    return (color & 0x00FFFFFF) | (static_cast<fw::TAlphaColor>(alpha & 0xFF) << 24);
}

/// A vertical alignment from a number: the low byte, and the baseline for a value that names no alignment.
TQXVAlign VAlignFrom(int value)
{
    // Masking comes first, so 0x0102 is looked up as 2. ReadQXFHeaderTail below differs in that it
    // looks up the whole number.
    return fw::EnumFromOrdinal<TQXVAlign>(value & 0xFF).value_or(qxvaBaseline);
}

TQXStyleLength NotNegative(int value)
{
    return value < 0 ? 0 : value;
}

/// The sum of spacings and a border, which a file may set near the limit of int each: it saturates there.
TQXStyleLength BoxSum(TQXStyleLength a, TQXStyleLength b, TQXStyleLength c)
{
    // The first operand is widened before the addition, so the whole sum runs in 64 bits. With
    // 2147483647, 1 and 0 it reaches 2147483648 and is clamped back to 2147483647 instead of
    // overflowing.
    std::int64_t sum = std::int64_t{a} + b + c;
    return static_cast<TQXStyleLength>(std::clamp<std::int64_t>(
        sum, std::numeric_limits<TQXStyleLength>::min(), std::numeric_limits<TQXStyleLength>::max()));
}

} // namespace

bool TQXRectItemInfo::GetBoolValue(TQXItemBoolProperty prop) const
{
    // Floating is not stored separately but follows from the alignment: left and right float, the
    // others stay in the line.
    if (prop == qxbpFloating)
        return VAlign == qxvaLeft || VAlign == qxvaRight;
    return TQXSimpleRectItemInfo::GetBoolValue(prop);
}

// The box on one side only, in style units; callers double it for the full width. Spacing 1,
// border 2 and outer spacing 3 give 6.
TQXStyleLength TQXRectItemInfo::GetBorderWidth() const
{
    return BoxSum(Spacing, BorderWidth, OuterHSpacing);
}

// The vertical counterpart: it differs from GetBorderWidth only in taking the outer vertical
// spacing.
TQXStyleLength TQXRectItemInfo::GetBorderHeight() const
{
    return BoxSum(Spacing, BorderWidth, OuterVSpacing);
}

TQXStyleLength TQXRectItemInfo::GetPadding() const
{
    return Spacing;
}

void TQXRectItemInfo::Paint(float x, float y, TQXFMXCanvas& canvas, TQXItemDrawStates state, TQXDrawLineInfo* dli,
    TCustomQXFormattedData* qxData, bool /*forMetafile*/, bool /*noMetafiles*/)
{
    PaintDef(x, y, canvas, state, dli, qxData, true);
}

// Paints from back to front: background, border, the frame of the current item, then the underline
// of hidden items. The size comes from the drawing record, not from a new measurement, so the
// painting matches the layout. Without a style or a record nothing is drawn. Derived classes can
// pass false for `paintBackground` to leave the fill out.
void TQXRectItemInfo::PaintDef(float x, float y, TQXFMXCanvas& canvas, TQXItemDrawStates state, TQXDrawLineInfo* dli,
    TCustomQXFormattedData* qxData, bool paintBackground)
{
    TQXStyle* style = qxData ? qxData->GetQXStyle() : nullptr;
    if (!style || !dli)
        return;
    TQXGraphicInterface& gi = style->GetGraphicInterface();
    TQXDataRootProperties* root = qxData->GetRootProperties();
    float pixelsPerInch = root ? root->GetRealDocumentPixelsPerInch() : 96;
    float minLineWidth = gi.MinLineWidth(&canvas);
    float width = dli->GetObjectWidth();
    float height = dli->GetObjectHeight();
    float hs = style->GetAsPixels(OuterHSpacing, pixelsPerInch, minLineWidth);
    float vs = style->GetAsPixels(OuterVSpacing, pixelsPerInch, minLineWidth);

    if (paintBackground) {
        fw::TAlphaColor color = BackgroundColor;
        float grow = 0;
        // Only a fully opaque selection (100000) takes the place of the item's own background
        // here. With a lower opacity the item keeps its own colour at this step.
        if (state.Has(qxidsSelected) && style->SelOpacity() == 100000) {
            fw::TAlphaColor selection = style->GetSelectionColor(state.Has(qxidsControlFocused), true);
            // A selection colour of 0 means none, so the item's background and its normal size
            // remain.
            if (selection != 0) {
                color = selection;
                grow = 1;
            }
        }
        if (color != 0) {
            // The fill stays inside the outer spacing. With x = 10, width = 50 and hs = 4 it spans
            // 14 to 56; a selected item grows by one on each side, to 13 and 57.
            gi.SetBrush(&canvas, QXGetItemDrawingColor(qxData, color), 255);
            gi.FillRect(&canvas,
                gi.AlignRectToPixel(
                    &canvas, {x + hs - grow, y + vs - grow, x + width - hs + grow, y + height - vs + grow}));
        }
    }
    // The border needs both a width and a colour other than 0. Its frame runs along the inner edge
    // of the outer spacing, the same rectangle as an unselected background.
    if (BorderWidth > 0 && BorderColor != 0) {
        gi.SetPen(&canvas, QXGetItemDrawingColor(qxData, BorderColor),
            style->GetAsPixels(BorderWidth, pixelsPerInch, minLineWidth), qxpsInsideFrame);
        // The brush is cleared to zero opacity because Rectangle would otherwise fill with the
        // brush left from the background.
        gi.SetBrush(&canvas, 0, 0);
        fw::TRectF frame = gi.AlignRectToPixel(&canvas, {x + hs, y + vs, x + width - hs, y + height - vs});
        gi.Rectangle(&canvas, frame.Left, frame.Top, frame.Right, frame.Bottom);
    }
    // This frame lies one unit outside the whole item, outer spacing included, so it does not
    // cover the item's own border. A colour of 0 turns it off.
    fw::TAlphaColor currentColor = style->GetColorProperty(qxscpCurrentItemColor);
    if (state.Has(qxidsCurrent) && currentColor != 0) {
        gi.SetPen(&canvas, QXGetItemDrawingColor(qxData, currentColor), 1, qxpsSolid);
        gi.SetBrush(&canvas, 0, 0);
        fw::TRectF frame = gi.AlignRectToPixel(&canvas, {x - 1, y - 1, x + width + 1, y + height + 1});
        gi.Rectangle(&canvas, frame.Left, frame.Top, frame.Right, frame.Bottom);
    }
    // Spans the item's full width just below it, in the colour of the first text style, since the
    // item has no text colour of its own.
    if (Hidden)
        QXDrawHiddenUnderline(canvas, QXGetItemDrawingColor(qxData, style->TextStyles()->Items(0)->Color), x, x + width,
            gi.AlignToPixelVertically(&canvas, y + height + 1), gi);
}

// The alignment travels in the record's header as its ordinal, which is why RectLines has no entry
// for it. ReadQXFHeaderTail reads it back.
TQXRawByteString TQXRectItemInfo::SaveQXFHeaderTail(TCustomQXData* /*qxData*/)
{
    return QXIntToStrA(static_cast<int>(VAlign));
}

bool TQXRectItemInfo::ReadQXFHeaderTail(
    const char*& p, TCustomQXData* /*qxData*/, bool /*utf8Strings*/, bool& /*assStyleNameUsed*/)
{
    // An absent tail is valid and means the baseline. Only a tail that is present but does not
    // read as an integer fails the record.
    if (QXFAtLineEnd(p)) {
        VAlign = qxvaBaseline;
        return true;
    }
    int value = 0;
    if (!QXFReadIntegerA(p, value))
        return false;
    // A number that names no alignment gives the baseline.
    VAlign = fw::EnumFromOrdinal<TQXVAlign>(value).value_or(qxvaBaseline);
    return true;
}

namespace {

/// The extra-property lines of the box model, in writing order, each with when it is written.
struct RectLine {
    TQXExtraItemProperty Prop;
    // False when the value equals the one that is left out of the file.
    bool Written;
    int Value;
};

// One table serves both the count and the writing, so the two cannot disagree. A colour and its
// alpha go out as separate entries: a background of 0x80FF0000 gives a colour line and an opacity
// line of 128. The opacity entries come after the colours because setting a colour through
// SetExtraIntProperty replaces its alpha as well. Spacing is left out at 1, not at 0, so a spacing
// of 0 is written.
std::array<RectLine, 10> RectLines(const TQXRectItemInfo& item)
{
    return {{
        {qxepVShift, item.VShift != 0, item.VShift},
        {qxepVShiftAbs, item.VShiftAbs, 1},
        {qxepSpacing, item.Spacing != 1, item.Spacing},
        {qxepBorderWidth, item.BorderWidth != 0, item.BorderWidth},
        {qxepBorderColor, item.BorderColor != OpaqueBlack, static_cast<int>(QX_QXColorToTColor(item.BorderColor))},
        {qxepColor, item.BackgroundColor != 0, static_cast<int>(QX_QXColorToTColor(item.BackgroundColor))},
        {qxepOuterHSpacing, item.OuterHSpacing != 0, item.OuterHSpacing},
        {qxepOuterVSpacing, item.OuterVSpacing != 0, item.OuterVSpacing},
        {qxepBorderColorOpacity, item.BorderColor != 0 && AlphaOf(item.BorderColor) != 255, AlphaOf(item.BorderColor)},
        {qxepColorOpacity, item.BackgroundColor != 0 && AlphaOf(item.BackgroundColor) != 255,
            AlphaOf(item.BackgroundColor)},
    }};
}

} // namespace

int TQXRectItemInfo::GetQXFExtraPropertyCount()
{
    int count = TQXSimpleRectItemInfo::GetQXFExtraPropertyCount();
    for (const RectLine& line : RectLines(*this))
        count += line.Written ? 1 : 0;
    return count;
}

// The base class's lines come first, then the table's in its order. A new property of the box
// model belongs in RectLines, where the count picks it up too.
void TQXRectItemInfo::SaveQXFExtraProperties(fw::TStream& stream)
{
    TQXSimpleRectItemInfo::SaveQXFExtraProperties(stream);
    for (const RectLine& line : RectLines(*this))
        if (line.Written)
            WriteQXFExtraIntPropertyStr(stream, line.Prop, line.Value);
}

// Copies the whole box when the source has one; another kind of item hands over only what the base
// classes take from it.
void TQXRectItemInfo::Assign(const fw::TPersistent* source)
{
    if (auto* item = dynamic_cast<const TQXRectItemInfo*>(source)) {
        FMinHeightOnPage = item->FMinHeightOnPage;
        VAlign = item->VAlign;
        VShift = item->VShift;
        VShiftAbs = item->VShiftAbs;
        Spacing = item->Spacing;
        BorderWidth = item->BorderWidth;
        OuterHSpacing = item->OuterHSpacing;
        OuterVSpacing = item->OuterVSpacing;
        BackgroundColor = item->BackgroundColor;
        BorderColor = item->BorderColor;
    }
    TQXSimpleRectItemInfo::Assign(source);
}

// Spacings and the border width are raised to 0 when negative, so the box cannot shrink below its
// content. The vertical shift keeps its sign, as an item may move either way.
bool TQXRectItemInfo::SetExtraIntProperty(TQXExtraItemProperty prop, int value)
{
    switch (prop) {
    case qxepVShift:
        VShift = value;
        return true;
    case qxepVShiftAbs:
        VShiftAbs = value != 0;
        return true;
    case qxepSpacing:
        Spacing = NotNegative(value);
        return true;
    case qxepBorderWidth:
        BorderWidth = NotNegative(value);
        return true;
    case qxepColor:
        // The integer is taken bit for bit as a colour with its alpha: -16777216 is 0xFF000000,
        // opaque black.
        BackgroundColor = static_cast<fw::TAlphaColor>(value);
        return true;
    case qxepBorderColor:
        BorderColor = static_cast<fw::TAlphaColor>(value);
        return true;
    case qxepOuterHSpacing:
        OuterHSpacing = NotNegative(value);
        return true;
    case qxepOuterVSpacing:
        OuterVSpacing = NotNegative(value);
        return true;
    case qxepVAlign:
        VAlign = VAlignFrom(value);
        return true;
    case qxepColorOpacity:
        // Touches only the alpha byte, so it must follow the setting of the colour, which would
        // overwrite it.
        BackgroundColor = WithAlpha(BackgroundColor, value);
        return true;
    case qxepBorderColorOpacity:
        BorderColor = WithAlpha(BorderColor, value);
        return true;
    default:
        return TQXSimpleRectItemInfo::SetExtraIntProperty(prop, value);
    }
}

bool TQXRectItemInfo::GetExtraIntProperty(TQXExtraItemProperty prop, int& value) const
{
    switch (prop) {
    case qxepVShift:
        value = VShift;
        return true;
    case qxepVShiftAbs:
        value = VShiftAbs ? 1 : 0;
        return true;
    case qxepSpacing:
        value = Spacing;
        return true;
    case qxepBorderWidth:
        value = BorderWidth;
        return true;
    case qxepColor:
        // The inverse of the cast in SetExtraIntProperty. A colour with alpha of 128 or more comes
        // back as a negative number.
        value = static_cast<int>(BackgroundColor);
        return true;
    case qxepBorderColor:
        value = static_cast<int>(BorderColor);
        return true;
    case qxepOuterHSpacing:
        value = OuterHSpacing;
        return true;
    case qxepOuterVSpacing:
        value = OuterVSpacing;
        return true;
    case qxepVAlign:
        value = VAlign;
        return true;
    case qxepColorOpacity:
        value = AlphaOf(BackgroundColor);
        return true;
    case qxepBorderColorOpacity:
        value = AlphaOf(BorderColor);
        return true;
    default:
        return TQXSimpleRectItemInfo::GetExtraIntProperty(prop, value);
    }
}

// Rescales the stored lengths in place, so calling it twice for one change of units would convert
// them twice. Without a style there is no converter and the numbers stay.
void TQXRectItemInfo::ConvertToDifferentUnits(
    TQXStyle* style, TQXStyleUnits oldUnits, TQXStyleUnits newUnits, bool recursive)
{
    if (style) {
        for (TQXStyleLength* length : {&Spacing, &BorderWidth, &OuterHSpacing, &OuterVSpacing})
            *length = style->GetAsDifferentUnitsEx(*length, oldUnits, newUnits);
        // The shift is a length in style units only when it is absolute; otherwise its number does
        // not depend on the units and is kept.
        if (VShiftAbs)
            VShift = style->GetAsDifferentUnitsEx(VShift, oldUnits, newUnits);
    }
    TQXSimpleRectItemInfo::ConvertToDifferentUnits(style, oldUnits, newUnits, recursive);
}

// --- Rectangles of a defined size

float TQXDefinedRectItemInfo::GetWidth(TQXStyle* style, float pixelsPerInch, float minLineWidth)
{
    // Content plus the box on both sides. Content 100 with spacing 1, border 2 and outer spacing 3
    // has 6 on each side and makes 112 when a unit is one pixel.
    if (!style)
        return 0;
    return style->GetAsPixels(ContentWidth, pixelsPerInch, minLineWidth)
        + 2 * style->GetAsPixels(GetBorderWidth(), pixelsPerInch, minLineWidth);
}

float TQXDefinedRectItemInfo::GetHeight(TQXStyle* style, float pixelsPerInch, float minLineWidth)
{
    if (!style)
        return 0;
    return style->GetAsPixels(ContentHeight, pixelsPerInch, minLineWidth)
        + 2 * style->GetAsPixels(GetBorderHeight(), pixelsPerInch, minLineWidth);
}

// Converts from style units straight to device pixels, unlike the inherited version, which scales
// the finished pixel width.
float TQXDefinedRectItemInfo::GetWidthEx(
    TQXStyle* style, const TQXScreenAndDevice* sad, float pixelsPerInch, float minLineWidth)
{
    if (!style)
        return 0;
    return style->GetAsDevicePixelsX(ContentWidth, sad, pixelsPerInch, minLineWidth, false)
        + 2 * style->GetAsDevicePixelsX(GetBorderWidth(), sad, pixelsPerInch, minLineWidth, false);
}

float TQXDefinedRectItemInfo::GetHeightEx(
    TQXStyle* style, const TQXScreenAndDevice* sad, float pixelsPerInch, float minLineWidth)
{
    if (!style)
        return 0;
    return style->GetAsDevicePixelsY(ContentHeight, sad, pixelsPerInch, minLineWidth, false)
        + 2 * style->GetAsDevicePixelsY(GetBorderHeight(), sad, pixelsPerInch, minLineWidth, false);
}

// The content cannot wrap or shrink, so the minimum is the full width on the device. The base
// class answers when there is no style to convert with.
float TQXDefinedRectItemInfo::GetMinWidth(const TQXScreenAndDevice* sad, TQXFMXCanvas* canvas, TCustomQXData* qxData)
{
    TQXStyle* style = qxData ? qxData->GetQXStyle() : nullptr;
    if (!style)
        return TQXRectItemInfo::GetMinWidth(sad, canvas, qxData);
    TQXDataRootProperties* root = qxData->GetRootProperties();
    return GetWidthEx(style, sad, root ? root->GetRealDocumentPixelsPerInch() : 96,
        style->GetGraphicInterface().MinLineWidth(canvas));
}

int TQXDefinedRectItemInfo::GetQXFExtraPropertyCount()
{
    // Both sizes are written unconditionally, even when 0, hence a fixed 2 that must stay in step
    // with SaveQXFExtraProperties.
    return TQXRectItemInfo::GetQXFExtraPropertyCount() + 2;
}

void TQXDefinedRectItemInfo::SaveQXFExtraProperties(fw::TStream& stream)
{
    TQXRectItemInfo::SaveQXFExtraProperties(stream);
    WriteQXFExtraIntPropertyStr(stream, qxepImageWidth, ContentWidth);
    WriteQXFExtraIntPropertyStr(stream, qxepImageHeight, ContentHeight);
}

// The base class converts the box and this step the content, so both end up in the same units.
void TQXDefinedRectItemInfo::ConvertToDifferentUnits(
    TQXStyle* style, TQXStyleUnits oldUnits, TQXStyleUnits newUnits, bool recursive)
{
    TQXRectItemInfo::ConvertToDifferentUnits(style, oldUnits, newUnits, recursive);
    if (style) {
        ContentWidth = style->GetAsDifferentUnitsEx(ContentWidth, oldUnits, newUnits);
        ContentHeight = style->GetAsDifferentUnitsEx(ContentHeight, oldUnits, newUnits);
    }
}

void TQXDefinedRectItemInfo::Assign(const fw::TPersistent* source)
{
    if (auto* item = dynamic_cast<const TQXDefinedRectItemInfo*>(source)) {
        ContentWidth = item->ContentWidth;
        ContentHeight = item->ContentHeight;
    }
    TQXRectItemInfo::Assign(source);
}

bool TQXDefinedRectItemInfo::SetExtraIntProperty(TQXExtraItemProperty prop, int value)
{
    switch (prop) {
    // The content size goes by the image size properties, the same ones that
    // SaveQXFExtraProperties writes.
    case qxepImageWidth:
        ContentWidth = value;
        return true;
    case qxepImageHeight:
        ContentHeight = value;
        return true;
    default:
        return TQXRectItemInfo::SetExtraIntProperty(prop, value);
    }
}

bool TQXDefinedRectItemInfo::GetExtraIntProperty(TQXExtraItemProperty prop, int& value) const
{
    switch (prop) {
    case qxepImageWidth:
        value = ContentWidth;
        return true;
    case qxepImageHeight:
        value = ContentHeight;
        return true;
    default:
        return TQXRectItemInfo::GetExtraIntProperty(prop, value);
    }
}

// --- Text drawn by items

int QXGetTextStyleForDrawing(TCustomQXItemInfo& item, int associated, TCustomQXData* qxData)
{
    // Turns an item's associated style into a usable index. Without a style sheet nothing can be
    // looked up, so the default marker becomes 0 and another number passes unchanged.
    TQXStyle* style = qxData ? qxData->GetQXStyle() : nullptr;
    if (!style)
        return associated == QXDefaultTextStyleNo ? 0 : associated;
    int styleNo = associated;
    // An item without a style of its own follows its paragraph. A paragraph that names no default
    // has a negative number there, which is raised to 0: -1 gives style 0. The item's ParaNo must
    // already be a valid paragraph style.
    if (styleNo == QXDefaultTextStyleNo)
        styleNo = std::max(style->ParaStyles()->Items(item.ParaNo)->DefStyleNo, 0);
    if (styleNo >= 0) {
        int adjusted = qxData->GetStyleFromStyleTemplate(styleNo, item.ParaNo);
        // Drawing may change the item here: an explicit style that the template replaces is
        // reported back for it. An item on the default marker is left alone, so it keeps following
        // its paragraph.
        if (adjusted != styleNo && associated != QXDefaultTextStyleNo)
            qxData->ModifyStyleNoByTemplate(&item, adjusted);
        styleNo = adjusted;
    }
    return styleNo;
}

// Carries over the three states that text drawing shares with items. Others, such as qxidsCurrent,
// are dropped, since PaintDef shows that one as a frame.
TQXTextDrawStates QXTextDrawStatesOf(TQXItemDrawStates state)
{
    TQXTextDrawStates textState;
    if (state.Has(qxidsSelected))
        textState += qxtsSelected;
    if (state.Has(qxidsHover))
        textState += qxtsHover;
    if (state.Has(qxidsControlFocused))
        textState += qxtsControlFocused;
    return textState;
}

} // namespace folian
