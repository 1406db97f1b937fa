/*
 * Prepares a canvas for one text style before text is measured or drawn. `Apply` sets font style,
 * size and family, then hands over to `ApplyBiDiMode` for character spacing and reading direction.
 * `ApplyColor` picks the text and background colours from the draw state and colour mode, and both
 * choices end in `AdaptToOutput`. The results stay on the canvas, not in the style, so `Apply` has
 * to run before `ApplyColor`: it resets the font style to which the hover underline is added.
 */
#include "style/fmxQXStyle.h"

#include "foundation/fmxQXColorFuncs.h"
#include "foundation/fmxQXCoordFuncs.h"
#include "foundation/fmxQXFuncs.h"
#include "foundation/fmxQXSymbolStrFuncs.h"
#include "framework/controls/fwControl.h"
#include "graphics/fmxQXGrIn.h"

#include <cmath>

namespace folian {

namespace {

/// Theme text colour for black in theme mode, then dark mode: the last two steps of every colour choice.
fw::TAlphaColor AdaptToOutput(fw::TAlphaColor color, TQXColorMode colorMode, bool darkMode, fw::TControl* control)
{
    // Only fully opaque black is replaced. With a null control, or one without the interface, the
    // cast gives null and black stays.
    if (colorMode == qxcmFMXThemeColor && color == 0xFF000000)
        if (auto* themed = dynamic_cast<IQXFMXTextColor*>(control))
            color = themed->GetTextColorFromFMXStyle();
    return darkMode ? QX_InvertLuminance(color) : color;
}

} // namespace

void TCustomQXFontInfo::Apply(TQXFMXCanvas& canvas, TQXBiDiMode defBiDiMode, bool /*canUseCustomPPI*/,
    bool /*canUseFontQuality*/, const TQXExtraFontInfo* extraFontInfo, bool ignoreSubSuperScript, bool toFormatCanvas,
    bool useVerticalFont, const TQXScreenAndDevice* psad, TQXStyle& style, float pixelsPerInch)
{
    // A size from a damaged file (not positive, or not a number at all) is put right here, once.
    if (!(SizeDouble > 0) || !std::isfinite(SizeDouble))
        SizeDouble = 20;
    // The test above is written as `!(x > 0)` because every comparison with NaN is false; `x <= 0`
    // would let NaN through. Infinity needs the separate check.
    TQXGraphicInterface& gi = style.GetGraphicInterface();
    fw::TFont& font = *gi.GetFont(&canvas);
    if (font.Style() != Style)
        font.SetStyle(Style);

    // The formatting canvas has QXFORMATCANVASFACTOR units for each unit of the screen at 96 per inch,
    // the scale by which the painter and the selection code divide what it measured.
    double size = double(Size()) * 96 / 72;
    // For a `Size()` of 12, `size` starts at 16. With `psad` at 600 device and 96 screen pixels
    // per inch it becomes 16 * 600 / 96 = 100; without `psad`, at 144 pixels per inch and 96
    // units, it becomes 24.
    if (toFormatCanvas)
        size *= QXFORMATCANVASFACTOR;
    else if (psad) {
        // A screen resolution of zero or less leaves the size unscaled instead of dividing by it.
        if (psad->ppiyScreen > 0)
            size = size * psad->ppiyDevice / psad->ppiyScreen;
    } else
        size = size * pixelsPerInch / style.UnitsPixelsPerInch();
    font.SetSize(float(size));

    // Works on a copy, so the "@" that selects the vertical variant never gets into `FontName`; a
    // name that already has it is not given a second.
    TQXUnicodeString name = FontName;
    if (useVerticalFont && !name.empty() && name[0] != u'@')
        name.insert(name.begin(), u'@');
    if (!fw::SameText(font.Family(), name))
        font.SetFamily(name);

    // Must follow the scaling above: the default script size is derived from the size just set,
    // while a given `ScriptHeight` replaces it unscaled and so must already be in this canvas's
    // units.
    if (!ignoreSubSuperScript && SubSuperScriptType != qxsssNormal)
        font.SetSize(extraFontInfo ? extraFontInfo->ScriptHeight : QX_GetDefSubSuperScriptSize(font.Size()));

    ApplyBiDiMode(canvas, defBiDiMode, toFormatCanvas, psad, style, pixelsPerInch);
}

void TCustomQXFontInfo::ApplyBiDiMode(TQXFMXCanvas& canvas, TQXBiDiMode defBiDiMode, bool toFormatCanvas,
    const TQXScreenAndDevice* psad, TQXStyle& style, float pixelsPerInch) const
{
    TQXBiDiMode direction = BiDiMode == qxbdUnspecified ? defBiDiMode : BiDiMode;
    TQXGraphicInterface& gi = style.GetGraphicInterface();
    // Spacing is enlarged by the same factor as the font size in `Apply`, so that measured widths
    // stay in proportion. `psad` matters only off the formatting canvas.
    float extra = toFormatCanvas ? style.GetAsPixels(CharSpacing, pixelsPerInch, 0) * QXFORMATCANVASFACTOR
                                 : style.GetAsDevicePixelsX(CharSpacing, psad, pixelsPerInch, 0, false);
    gi.SetTextCharacterExtra(&canvas, extra);
    gi.SetTextAlign(
        &canvas, direction == qxbdRightToLeft ? TQXTextAlignOptions{qxtaoRTLReading} : TQXTextAlignOptions{qxtaoLeft});
}

void TCustomQXFontInfo::ApplyColor(TQXFMXCanvas& canvas, TQXStyle& style, TQXTextDrawStates drawState, bool printing,
    TQXColorMode colorMode, bool darkMode, fw::TControl* control) const
{
    ApplyTextColor(canvas, style, drawState, printing, colorMode, darkMode, control);
    ApplyBackColor(canvas, style, drawState, printing, colorMode, darkMode, control);
}

void TCustomQXFontInfo::ApplyTextColor(TQXFMXCanvas& canvas, TQXStyle& style, TQXTextDrawStates drawState,
    bool printing, TQXColorMode colorMode, bool darkMode, fw::TControl* control) const
{
    TQXGraphicInterface& gi = style.GetGraphicInterface();
    if (HoverEffects.Has(qxheUnderline) && drawState.Has(qxtsHover)) {
        // Left in place: the next Apply sets the font style anew.
        fw::TFont& font = *gi.GetFont(&canvas);
        font.SetStyle(font.Style() + fw::fsUnderline);
    }
    // A `DisabledFontColor` of 0 means that disabled text keeps its usual colours. Selection takes
    // precedence over the disabled colour, and printed text ignores it unless hovered.
    const bool disabled = drawState.Has(qxtstControlDisabled) && style.DisabledFontColor() != 0;
    fw::TAlphaColor color;
    if (drawState.Has(qxtsSelected))
        color = style.GetSelectionColor(drawState.Has(qxtsControlFocused), false);
    else if (drawState.Has(qxtsHover))
        color = disabled ? style.DisabledFontColor() : style.GetHoverColorByColor(HoverColor);
    else if (!printing)
        color = disabled ? style.DisabledFontColor() : Color;
    else
        switch (colorMode) {
        case qxcmPrinterColor:
            color = QX_GetPrnColor(Color);
            break;
        case qxcmGrayScale:
            color = QX_GetGray(QX_GetPrnColor(Color));
            break;
        case qxcmBlackAndWhite:
            // Without a background, only text whose printer colour is opaque white stays white;
            // all other text turns black. With one, `ApplyBackColor` makes the same luminance
            // comparison with the opposite outcome, so the two always contrast: background 200 and
            // text 50 give black on white, while equal values give white on black.
            if (BackColor == 0)
                color = QX_GetPrnColor(Color) == 0xFFFFFFFF ? 0xFFFFFFFF : 0xFF000000;
            else
                color = QX_GetLuminance(QX_GetPrnColor(BackColor)) > QX_GetLuminance(Color) ? 0xFF000000 : 0xFFFFFFFF;
            break;
        case qxcmBlackOnWhite:
            color = 0xFF000000;
            break;
        default:
            color = Color;
            break;
        }
    // A selection or hover colour of 0 means none is set, so the text falls back to its own
    // colour.
    if (color == 0)
        color = Color;
    gi.SetFontColor(&canvas, AdaptToOutput(color, colorMode, darkMode, control));
}

void TCustomQXFontInfo::ApplyBackColor(TQXFMXCanvas& canvas, TQXStyle& style, TQXTextDrawStates drawState,
    bool printing, TQXColorMode colorMode, bool darkMode, fw::TControl* control) const
{
    fw::TAlphaColor color;
    // Unlike the text colour, a 0 chosen here is kept, with no fallback to `BackColor`.
    if (drawState.Has(qxtsSelected))
        color = style.GetSelectionColor(drawState.Has(qxtsControlFocused), true);
    else if (drawState.Has(qxtsHover))
        color = HoverBackColor;
    else if (!printing || colorMode == qxcmColor)
        color = BackColor;
    else
        switch (colorMode) {
        case qxcmPrinterColor:
            color = QX_GetPrnColor(BackColor);
            break;
        case qxcmGrayScale:
            color = QX_GetGray(QX_GetPrnColor(BackColor));
            break;
        case qxcmBlackAndWhite:
            if (BackColor == 0)
                color = 0;
            else
                color = QX_GetLuminance(QX_GetPrnColor(BackColor)) > QX_GetLuminance(Color) ? 0xFFFFFFFF : 0xFF000000;
            break;
        // `qxcmBlackOnWhite` ends up here, so its black text prints without the style's
        // background.
        default:
            color = 0;
            break;
        }
    style.GetGraphicInterface().SetBrush(&canvas, AdaptToOutput(color, colorMode, darkMode, control), 255);
}

// Measures the font now on the canvas, so `Apply` must have run with `ignoreSubSuperScript`;
// otherwise the metrics would describe an already reduced font. Normal text yields 0.
float TCustomQXFontInfo::GetScriptHeight(TQXFMXCanvas& canvas, TQXGraphicInterface& graphicInterface) const
{
    if (SubSuperScriptType == qxsssNormal)
        return 0;
    if (auto otm = QX_GetOutlineTextMetrics(graphicInterface, &canvas)) {
        const fw::TPointF& size
            = SubSuperScriptType == qxsssSubscript ? otm->otmptSubscriptSize : otm->otmptSuperscriptSize;
        // The font's own script size counts only from a third of the text height upwards: with a
        // height of 30, a size of 8 is raised to 10.
        return std::max(size.Y, otm->otmTextMetrics.tmHeight / 3);
    }
    return DivFontSizes(double(graphicInterface.GetFont(&canvas)->Size()) * 192, 216);
}

bool TCustomQXFontInfo::IsSymbolCharset() const
{
    // Either sign is enough, so a known symbol font counts whatever its charset. `known` only
    // receives the lookup's result and is dropped.
    TQXKnownSymbolFont known;
    return Charset == 2 || QX_GetKnownSymbolFont(FontName, known);
}

} // namespace folian
