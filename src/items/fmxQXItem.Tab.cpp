// The tab item: its text style, size, drawing with leader, underline and arrow, its native-format record
// and its block of the formatting cache.

#include "items/fmxQXItem.Tab.h"

#include "document/fmxCQXData.h"
#include "document/fmxQXDataRootPropsEx.h"
#include "document/fmxQXFMisc.Items.h"
#include "formatting/fmxCQXFData.h"
#include "formatting/fmxDLines.h"
#include "foundation/fmxQXColorFuncs.h"
#include "foundation/fmxQXFMisc.h"
#include "foundation/fmxQXFuncs.h"
#include "foundation/fmxQXStrFuncs.h"
#include "framework/core/fwScopeGuard.h"
#include "framework/core/fwStream.h"
#include "graphics/fmxQXCanvasFM.h"
#include "graphics/fmxQXGrIn.h"
#include "style/fmxQXFMisc.Styles.h"
#include "style/fmxQXStyle.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

namespace folian {

namespace {

// Document resolution used for sizing and drawing. Without root properties it falls back to 96,
// the usual screen value, so callers need no null check and never pass on zero from a missing
// root.
float RealPixelsPerInch(TCustomQXData& qxData)
{
    TQXDataRootProperties* root = qxData.GetRootProperties();
    return root ? root->GetRealDocumentPixelsPerInch() : 96;
}

bool CanUseCustomPPI(TCustomQXData& qxData)
{
    return qxData.GetFlags().Has(qxflCanUseCustomPPI);
}

/// The tab arrow in `rect`: a shaft across the middle and a head at its end, pointing left for
/// right-to-left text.
void DrawTabArrow(TQXFMXCanvas& canvas, TQXStyle& style, TQXGraphicInterface& gi, const fw::TRectF& rect,
    fw::TAlphaColor color, bool rtl, const TQXScreenAndDevice* psad, float pixelsPerInch)
{
    // One standard pixel in device units along each axis, held to at least 1 so that the shaft and
    // the pen do not vanish at low resolutions. The other arrow measures are multiples of these.
    float px = std::max(style.GetAsDevicePixelsX(style.StandardPixelsToUnits(1), psad, pixelsPerInch, 1, false), 1.0f);
    float py = std::max(style.GetAsDevicePixelsY(style.StandardPixelsToUnits(1), psad, pixelsPerInch, 1, false), 1.0f);
    // The length follows the tab between 5 and 10 pixels. With px = 1, a tab 30 wide gets an arrow
    // of 10 in its middle; a tab 3 wide still gets 5, so the arrow then reaches 1 past the box on
    // both sides.
    float length = std::clamp(rect.Width(), 5 * px, 10 * px);
    float centerX = (rect.Left + rect.Right) / 2;
    float centerY = (rect.Top + rect.Bottom) / 2;
    fw::TRectF shaft{centerX - length / 2, centerY - py / 2, centerX + length / 2, centerY + py / 2};
    // Alignment must come before the head is worked out: the tip and the middle line are read from
    // the aligned shaft, so that the head meets the shaft as it is drawn.
    shaft = gi.AlignRectToPixel(&canvas, shaft);
    gi.FillColorRect(&canvas, shaft, color);

    float middle = (shaft.Top + shaft.Bottom) / 2;
    float tipX = rtl ? shaft.Left : shaft.Right;
    // The head runs back from the tip into the shaft. With px = 1 and the tip at x = 20, the two
    // strokes end at x = 17 for left-to-right text and at x = 23 for right-to-left.
    float backX = rtl ? tipX + 3 * px : tipX - 3 * px;
    gi.SetPen(&canvas, color, py, qxpsSolid);
    gi.Line(&canvas, tipX, middle, backX, middle - 3 * px);
    gi.Line(&canvas, tipX, middle, backX, middle + 3 * px);
}

} // namespace

// --- Life and capabilities

TQXTabItemInfo::TQXTabItemInfo(TCustomQXData* qxData) : TQXSimpleRectItemInfo(qxData)
{
    // The item's kind. For a tab StyleNo does not hold a text style as it does for a text run;
    // that number lives in FTextStyleNo.
    StyleNo = qxikTab;
}

bool TQXTabItemInfo::GetBoolValue(TQXItemBoolProperty prop) const
{
    switch (prop) {
    case qxbpDrawingChangesFont:
    case qxbpAlwaysInText:
    case qxbpSwitchToAssStyleNo:
        return true;
    default:
        return TQXSimpleRectItemInfo::GetBoolValue(prop);
    }
}

bool TQXTabItemInfo::GetBoolValueEx(TQXItemBoolPropertyEx prop, TQXStyle* style) const
{
    switch (prop) {
    case qxbpPrintToBMP:
        return false;
    case qxbpJump:
        // A tab is a hyperlink when its text style is one. The actual number is looked up first,
        // because FTextStyleNo may stand for the paragraph's default and is then no index into the
        // list. Without a style sheet the answer is false.
        return style && style->TextStyles()->Items(GetActualTextStyleNo(*style))->Jump;
    case qxbpActualPrintSize:
        return true;
    default:
        return TQXSimpleRectItemInfo::GetBoolValueEx(prop, style);
    }
}

int TQXTabItemInfo::GetTextStyleForDrawing(TCustomQXData* qxData)
{
    return QXGetTextStyleForDrawing(*this, FTextStyleNo, qxData);
}

// --- Size and drawing

void TQXTabItemInfo::OnDocWidthChange(float /*docWidth*/, TQXDrawLineInfo* dli, TQXFMXCanvas& canvas,
    TCustomQXData* qxData, const TQXScreenAndDevice* sad, float& hShift, float& desc, TQXDocWidthChangeStates state)
{
    // Both results are set before the first exit, so a caller gets zeros, not stale values, when
    // there is no document or style sheet.
    hShift = 0;
    desc = 0;
    TQXStyle* style = qxData ? qxData->GetQXStyle() : nullptr;
    if (!style)
        return;
    bool toFormatCanvas = state.Has(qxdwcsUseFormatCanvas);
    // The font must be on the canvas before it is measured: GetTextMetrics reports on the font
    // currently selected. The format-canvas flag given here has to match the one in the
    // conversions below, or height and descent would come out in the wrong scale.
    style->ApplyStyle(canvas, GetTextStyleForDrawing(qxData), qxbdUnspecified, CanUseCustomPPI(*qxData), true, nullptr,
        false, toFormatCanvas, qxData->UseVerticalFonts(), sad, RealPixelsPerInch(*qxData));
    TQXFMXTextMetric metrics;
    style->GetGraphicInterface().GetTextMetrics(&canvas, metrics, nullptr);
    desc = QXConvertFromFormatCanvas(metrics.tmDescent, toFormatCanvas);
    if (dli) {
        dli->Height = QXConvertFromFormatCanvas(metrics.tmHeight, toFormatCanvas);
        // The width is left at zero because it depends on the position of the tab in its line,
        // which is not known here. Formatting supplies it from the next tab stop.
        dli->Width = 0;
    }
}

void TQXTabItemInfo::Paint(float x, float y, TQXFMXCanvas& canvas, TQXItemDrawStates state, TQXDrawLineInfo* dli,
    TCustomQXFormattedData* qxData, bool forMetafile, bool /*noMetafiles*/)
{
    if (!qxData)
        return;
    const TQXTextDrawStates textState = QXTextDrawStatesOf(state);
    TQXDataRootProperties* root = qxData->GetRootProperties();
    // The colour mode comes from the document's theme setting, but a host that shows the document
    // as pages has the last word when there is one.
    TQXColorMode colorMode = root && root->UseThemes ? qxcmFMXThemeColor : qxcmColor;
    if (IQXPaginexInterface* host = qxData->GetPaginexInterface())
        colorMode = host->GetColorMode();
    // Screen drawing: the printing flag is false and no device is passed, so sizes are worked out
    // from the document's own resolution.
    DrawTab(canvas, x, y, dli, qxData, textState, state.Has(qxidsCanUseCustomPPI), state.Has(qxidsRTL),
        state.Has(qxidsShowSpecialCharacters), false, forMetafile, colorMode, root && root->DarkMode, nullptr);
}

void TQXTabItemInfo::DrawTab(TQXFMXCanvas& canvas, float x, float y, TQXDrawLineInfo* dli, TCustomQXData* qxData,
    TQXTextDrawStates textDrawState, bool canUseCustomPPI, bool rtl, bool specialChars, bool printing,
    bool supportsMetafile, TQXColorMode colorMode, bool darkMode, const TQXScreenAndDevice* psad)
{
    TQXStyle* style = qxData ? qxData->GetQXStyle() : nullptr;
    // The line info supplies the width and height of everything drawn below, so nothing can be
    // drawn without it.
    if (!style || !dli)
        return;
    TQXGraphicInterface& gi = style->GetGraphicInterface();
    fw::TControl* control = qxData->GetParentControl();
    float pixelsPerInch = RealPixelsPerInch(*qxData);
    bool verticalFont = qxData->UseVerticalFonts();
    int styleNo = GetTextStyleForDrawing(qxData);
    const TFontInfo& textStyle = *style->TextStyles()->Items(styleNo);
    auto applyFont = [&] {
        style->ApplyStyle(canvas, styleNo, qxbdUnspecified, canUseCustomPPI, true, nullptr, false, false, verticalFont,
            psad, pixelsPerInch);
    };
    // Colours are applied before the background fill, which uses the brush they leave on the
    // canvas. The font colour set here is also read back later for the underline, the overline and
    // the arrow.
    style->ApplyStyleColor(canvas, styleNo, textDrawState, printing, colorMode, darkMode, control);
    applyFont();
    const fw::TRectF box{x, y, x + dli->Width, y + dli->Height};
    gi.FillRect(&canvas, box);

    // A hidden tab gets a line even if its text style has no underline; further down Hidden also
    // selects the special hidden mark in place of the style's underline type.
    bool underline = textStyle.Style.Has(fw::fsUnderline) || Hidden;
    bool overline = textStyle.StyleEx.Has(qxfsOverline);
    if (underline || overline) {
        std::optional<TQXFMXOutlineTextmetric> metrics = QX_GetOutlineTextMetrics(gi, &canvas);
        // Outline metrics may be missing for a font. The thickness then comes from the font size,
        // and the line is placed relative to the bottom of the box instead of the baseline.
        float thickness = metrics ? metrics->otmsUnderscoreSize : QXGetDefaultUnderlineWidth(textStyle.Size());
        if (underline) {
            // A selected or hidden tab keeps the current font colour. Otherwise the order is text
            // colour, then underline colour, then hover underline colour while hovered; a colour
            // of 0 means not set and leaves the earlier choice. The result is then adapted to the
            // colour mode and dark mode.
            fw::TAlphaColor color = gi.GetFontColor(&canvas);
            if (!textDrawState.Has(qxtsSelected) && !Hidden) {
                color = textStyle.Color;
                if (textStyle.UnderlineColor != 0)
                    color = textStyle.UnderlineColor;
                if (textDrawState.Has(qxtsHover) && textStyle.HoverUnderlineColor != 0)
                    color = textStyle.HoverUnderlineColor;
                color = QX_GetColor(control, color, colorMode, darkMode);
            }
            // Measured from the baseline at y + ascent. With y = 10, ascent 12, underscore
            // position -2 and thickness 1 this gives 10 + 2 + 12 + 0.5 = 24.5. Without metrics and
            // with a height of 16 it is 10 + 16 - 0.5 = 25.5.
            float lineY = metrics ? y - metrics->otmsUnderscorePosition + metrics->otmAscent + thickness / 2
                                  : y + dli->Height - thickness / 2;
            if (Hidden)
                QXDrawHiddenUnderline(canvas, color, x - 1, x + dli->Width + 1, lineY, gi);
            else
                QXDrawUnderline(
                    canvas, textStyle.UnderlineType, color, x - 1, x + dli->Width + 1, lineY, thickness, gi);
        }
        if (overline)
            QXDrawUnderline(
                canvas, qxutNormal, gi.GetFontColor(&canvas), x, x + dli->Width, y - thickness / 2, thickness, gi);
    }

    if (!Leader.empty()) {
        // The font is applied again so that the leader does not depend on what the underline
        // drawing left on the canvas.
        applyFont();
        TQXTextAlignOptions oldAlign = gi.GetTextAlign(&canvas);
        gi.SetTextAlign(&canvas, {qxtaoLeft});
        // The caller's alignment is put back on leaving this block, also when drawing throws. Left
        // alignment is needed because DrawStringWithWidth passes the left edge of the text.
        fw::ScopeGuard restoreAlign([&] { gi.SetTextAlign(&canvas, oldAlign); });
        DrawStringWithWidth(Leader, canvas, x, y, dli->Width, dli->Height, gi, supportsMetafile);
    }

    if (specialChars && QXVisibleSpecialCharacters.Has(qxscTab)) {
        fw::TAlphaColor arrowColor = style->GetColorProperty(qxscpSpecialCharactersColor);
        // The arrow takes the font colour when the tab is selected or the style sheet sets no
        // colour for special characters. Only a colour from the style sheet goes through the
        // colour mode conversion here.
        if (textDrawState.Has(qxtsSelected) || arrowColor == 0)
            arrowColor = gi.GetFontColor(&canvas);
        else
            arrowColor = QX_GetColor(control, arrowColor, colorMode, darkMode);
        DrawTabArrow(canvas, *style, gi, box, arrowColor, rtl, psad, pixelsPerInch);
    }
}

void DrawStringWithWidth(const TQXUnicodeString& s, TQXFMXCanvas& canvas, float x, float y, float width,
    float /*height*/, TQXGraphicInterface& graphicInterface, bool supportsMetafile)
{
    float w = graphicInterface.TextWidth(&canvas, s, false, false);
    // A string without width cannot fill anything, and dividing by it below would fail.
    if (w <= 0)
        return;
    // One repetition is kept free at each end. With a width of 50 and a repetition of 4 the room
    // is 42, the estimate 10 repetitions, or 40 if the text measures as expected, and drawing
    // starts at x + 4.
    float room = width - 2 * w;
    if (room <= 0)
        return;
    // Start from the estimate and correct it by measuring the repeated text itself, which may be narrower
    // or wider than n times one repetition.
    auto repeated = [&](int n) {
        TQXUnicodeString text;
        text.reserve(s.size() * static_cast<std::size_t>(std::max(n, 0)));
        for (int i = 0; i < n; ++i)
            text += s;
        return text;
    };
    int n = fw::Trunc(std::floor(room / w));
    TQXUnicodeString text = repeated(n);
    float fitted = graphicInterface.TextWidth(&canvas, text, false, false);
    // Too long: repetitions are dropped until the text fits, down to none. Too short: they are
    // added while at least one more should fit. In the example above, 40 is not below 42 - 4, so
    // ten stay.
    if (fitted > room)
        while (n > 0 && fitted > room) {
            text = repeated(--n);
            fitted = graphicInterface.TextWidth(&canvas, text, false, false);
        }
    else
        while (fitted < room - w) {
            text = repeated(++n);
            fitted = graphicInterface.TextWidth(&canvas, text, false, false);
        }
    if (text.empty())
        return;
    graphicInterface.TextOut(
        &canvas, x + w, y, 0, 0, text.c_str(), static_cast<int>(text.size()), supportsMetafile, nullptr);
}

// --- Native format

TQXRawByteString TQXTabItemInfo::SaveQXFHeaderTail(TCustomQXData* qxData)
{
    TQXStyle* style = qxData ? qxData->GetQXStyle() : nullptr;
    // Without a style sheet there are no names to look up, so the plain number is written;
    // ReadQXFHeaderTail reads a number in the same case.
    if (!style)
        return QXIntToStrA(FTextStyleNo);
    TQXDataRootProperties* root = qxData->GetRootProperties();
    bool useStyleNames = root && root->QXFOptions.Has(qxfoUseStyleNames);
    return QXFSaveText(*style, useStyleNames, FTextStyleNo);
}

bool TQXTabItemInfo::ReadQXFHeaderTail(const char*& p, TCustomQXData* qxData, bool utf8Strings, bool& assStyleNameUsed)
{
    if (QXFAtLineEnd(p))
        return true;
    TQXStyle* style = qxData ? qxData->GetQXStyle() : nullptr;
    if (!style) {
        int styleNo = 0;
        if (!QXFReadIntegerA(p, styleNo))
            return false;
        FTextStyleNo = styleNo;
        return true;
    }
    bool nameUsed = false;
    // Reading goes into a local copy, so a malformed tail leaves the item's text style as it was.
    int styleNo = FTextStyleNo;
    if (!QXFReadTextStyle(*style, p, styleNo, utf8Strings, nameUsed))
        return false;
    FTextStyleNo = styleNo;
    // The flag is set but never cleared here, because the caller may already have set it for
    // another style name.
    if (nameUsed)
        assStyleNameUsed = true;
    return true;
}

void TQXTabItemInfo::SaveQXF(fw::TStream& stream, TCustomQXData* qxData, int /*itemNo*/, int aParaNo,
    const TQXUnicodeString& /*name*/, TQXMultiDrawItemPart* /*part*/, bool forceSameAsPrev,
    const TQXScreenAndDevice* /*sad*/)
{
    // The record holds the extra-property lines of the hint, protection and hiding when any is set, so that
    // a hidden tab reloads hidden; a plain tab stays a single header line.
    QXFWriteItemHeader(stream, *this, qxData, aParaNo,
        {.Kind = qxikTab, .LineCount = GetQXFExtraPropertyCount(), .OptionsSameAsPrev = forceSameAsPrev},
        SaveQXFHeaderTail(qxData));
    SaveQXFExtraProperties(stream);
}

// --- Formatting cache

void TQXTabItemInfo::SaveFormattingToStream(fw::TStream& stream, TQXDrawLineInfo* /*dli*/)
{
    // Field by field, little-endian.
    std::array<std::uint8_t, 9> head{};
    auto put32 = [&](std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            head[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
    };
    // The block starts with -1 in bytes 0 to 3, then the alignment in byte 4 and the leader length
    // in bytes 5 to 8. A leader of "." gives a length of 1 and the bytes 2E 00 after the head, 11
    // bytes in all.
    put32(0, 0xFFFFFFFFu);
    head[4] = static_cast<std::uint8_t>(Align);
    put32(5, static_cast<std::uint32_t>(Leader.size()));
    stream.WriteBuffer(head.data(), head.size());
    for (char16_t unit : Leader) {
        std::uint8_t bytes[2] = {static_cast<std::uint8_t>(unit & 0xFF), static_cast<std::uint8_t>(unit >> 8)};
        stream.WriteBuffer(bytes, 2);
    }
}

void TQXTabItemInfo::LoadFormattingFromStream(fw::TStream& stream)
{
    // Reading starts at the alignment byte, not at the -1. The order and sizes must stay in step
    // with SaveFormattingToStream.
    std::uint8_t align = 0;
    stream.ReadBuffer(&align, 1);
    std::uint8_t lengthBytes[4] = {};
    stream.ReadBuffer(lengthBytes, 4);
    std::int32_t length = static_cast<std::int32_t>(
        lengthBytes[0] | lengthBytes[1] << 8 | lengthBytes[2] << 16 | static_cast<std::uint32_t>(lengthBytes[3]) << 24);
    // A length is held against the bytes that remain before anything is allocated.
    if (length < 0 || static_cast<std::int64_t>(length) * 2 > stream.Size() - stream.Position())
        throw fw::EReadError("Invalid tab block in the formatting stream");
    // An unknown alignment value becomes left alignment instead of an error.
    Align = fw::EnumFromOrdinal<TQXTabAlign>(align).value_or(qxtaLeft);
    TQXUnicodeString leader(static_cast<std::size_t>(length), u'\0');
    for (char16_t& unit : leader) {
        std::uint8_t bytes[2] = {};
        stream.ReadBuffer(bytes, 2);
        unit = static_cast<char16_t>(bytes[0] | bytes[1] << 8);
    }
    // The leader is replaced once it has been read in full, so a failed read does not leave half
    // of it in the item.
    Leader = std::move(leader);
}

} // namespace folian
