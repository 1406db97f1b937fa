/*
 * Applies text and paragraph styles to a canvas, paints text, backgrounds and selections with
 * them, and finds the next tab stop. Most drawing steps first raise a host event whose `doDefault`
 * argument can suppress the built-in work, which is then left to the style item concerned.
 * `ItemNo`, `QXData` and `OffsetInItem` carry to the handlers what their arguments lack. Measuring
 * uses the font that is in the canvas, so a style must be applied before its underline height is
 * asked for or its selected text is drawn.
 */
#include "style/fmxQXStyle.h"

#include "foundation/fmxQXColorFuncs.h"
#include "foundation/fmxQXCoordFuncs.h"
#include "graphics/fmxQXCanvasFM.h"

#include <optional>

namespace folian {

// Gives no value when the graphic interface reports 0, so callers must test the result before
// reading any metric.
std::optional<TQXFMXOutlineTextmetric> QX_GetOutlineTextMetrics(
    TQXGraphicInterface& graphicInterface, TQXFMXCanvas* canvas)
{
    TQXFMXOutlineTextmetric otm;
    if (graphicInterface.GetOutlineTextMetrics(canvas, sizeof(otm), &otm, nullptr) == 0)
        return std::nullopt;
    // A font that reports no underline thickness is given 1, so that the heights derived from it
    // still leave room for a line.
    if (otm.otmsUnderscoreSize == 0)
        otm.otmsUnderscoreSize = 1;
    return otm;
}

// --- Applying styles

void TQXStyle::ApplyStyle(TQXFMXCanvas& canvas, int styleNo, TQXBiDiMode defBiDiMode, bool canUseCustomPPI,
    bool canUseFontQuality, const TQXExtraFontInfo* extraFontInfo, bool ignoreSubSuperScript, bool toFormatCanvas,
    bool useVerticalFont, const TQXScreenAndDevice* psad, float pixelsPerInch)
{
    bool doDefault = true;
    if (OnApplyStyle)
        OnApplyStyle(this, &canvas, styleNo, const_cast<TQXScreenAndDevice*>(psad), doDefault);
    // A handler that takes over also suppresses `OnAfterApplyStyle`, which follows only the
    // built-in application.
    if (!doDefault)
        return;
    FTextStyles->Items(styleNo)->Apply(canvas, defBiDiMode, canUseCustomPPI, canUseFontQuality, extraFontInfo,
        ignoreSubSuperScript, toFormatCanvas, useVerticalFont, psad, *this, pixelsPerInch);
    if (OnAfterApplyStyle)
        OnAfterApplyStyle(this, &canvas, styleNo);
}

// Returns true when the caller should apply the colours itself, which is also the result without a
// handler. `applyTo` tells the handler which parts the caller is about to set.
bool TQXStyle::RaiseApplyStyleColor(TQXFMXCanvas& canvas, int styleNo, TQXTextDrawStates drawState,
    TQXColoredParts applyTo, bool printing, TQXColorMode colorMode, bool darkMode)
{
    bool doDefault = true;
    if (OnApplyStyleColor)
        OnApplyStyleColor(this, &canvas, styleNo, drawState, applyTo, printing, colorMode, darkMode, doDefault);
    return doDefault;
}

void TQXStyle::ApplyStyleColor(TQXFMXCanvas& canvas, int styleNo, TQXTextDrawStates drawState, bool printing,
    TQXColorMode colorMode, bool darkMode, fw::TControl* control)
{
    if (!RaiseApplyStyleColor(canvas, styleNo, drawState, {qxcpBack, qxcpText}, printing, colorMode, darkMode))
        return;
    // A translucent selection is painted over text drawn in its normal colours.
    if (SelOpacity() < 100000)
        drawState.Exclude(qxtsSelected);
    // `drawState` is this method's own copy, so removing `qxtsSelected` does not reach the caller,
    // and the handler above has still seen the state as it was passed.
    FTextStyles->Items(styleNo)->ApplyColor(canvas, *this, drawState, printing, colorMode, darkMode, control);
}

void TQXStyle::ApplyStyleBackColor(TQXFMXCanvas& canvas, int styleNo, TQXTextDrawStates drawState, bool printing,
    TQXColorMode colorMode, bool darkMode, fw::TControl* control)
{
    if (RaiseApplyStyleColor(canvas, styleNo, drawState, {qxcpBack}, printing, colorMode, darkMode))
        FTextStyles->Items(styleNo)->ApplyBackColor(canvas, *this, drawState, printing, colorMode, darkMode, control);
}

void TQXStyle::ApplyStyleTextColor(TQXFMXCanvas& canvas, int styleNo, TQXTextDrawStates drawState, bool printing,
    TQXColorMode colorMode, bool darkMode, fw::TControl* control)
{
    if (RaiseApplyStyleColor(canvas, styleNo, drawState, {qxcpText}, printing, colorMode, darkMode))
        FTextStyles->Items(styleNo)->ApplyTextColor(canvas, *this, drawState, printing, colorMode, darkMode, control);
}

// --- Text and its background

void TQXStyle::DrawStyleText(const TQXUnicodeString& s, TQXFMXCanvas& canvas, int itemNo, int offsetInItem, int styleNo,
    fw::TPersistent* qxData, float spaceAtLeft, float left, float top, float width, float height, float drawOffsY,
    float textWidth, int spaceCount, TQXTextDrawStates drawState, bool printing, bool previewCorrection,
    bool forMetafile, TQXColorMode colorMode, bool darkMode, TQXBiDiMode defBiDiMode, TQXFMXCanvas* refCanvas,
    int leftNoExpIndex, int rightNoExpIndex, const TQXScreenAndDevice* psad, fw::TControl* control)
{
    bool doDefault = true;
    if (OnDrawStyleText) {
        // The event has no arguments for these, so the handler reads them from the style object.
        // They are set only when a handler exists and are not reset afterwards, so they mean
        // something only while it runs.
        ItemNo = itemNo;
        QXData = qxData;
        OffsetInItem = offsetInItem;
        OnDrawStyleText(this, s, &canvas, styleNo, spaceAtLeft, left, top, width, height, drawOffsY, textWidth,
            spaceCount, drawState, printing, previewCorrection, forMetafile, colorMode, darkMode, defBiDiMode,
            refCanvas, leftNoExpIndex, rightNoExpIndex, const_cast<TQXScreenAndDevice*>(psad), doDefault);
    }
    if (doDefault)
        FTextStyles->Items(styleNo)->Draw(s, canvas, styleNo, spaceAtLeft, left, top, width, height, drawOffsY,
            textWidth, spaceCount, *this, drawState, printing, previewCorrection, forMetafile, colorMode, darkMode,
            defBiDiMode, refCanvas, GetGraphicInterface(), leftNoExpIndex, rightNoExpIndex, psad, control);
}

namespace {

bool IsThickUnderline(TQXUnderlineType type)
{
    switch (type) {
    case qxutThick:
    case qxutThickDotted:
    case qxutThickDashed:
    case qxutThickLongDashed:
    case qxutThickDashDotted:
    case qxutThickDashDotDotted:
        return true;
    default:
        return false;
    }
}

} // namespace

// The distance from the top of the text to the lower edge of its underline.
// `DrawSelectedStyleText` uses it to extend the selection when the underline reaches below the
// row.
float TQXStyle::GetHeightWithUnderline(TQXFMXCanvas& canvas, int styleNo)
{
    const TFontInfo& style = *FTextStyles->Items(styleNo);
    if (!style.Style.Has(fw::fsUnderline)
        && (IsThickUnderline(style.UnderlineType) || style.UnderlineType == qxutDouble))
        return 0;
    std::optional<TQXFMXOutlineTextmetric> otm = QX_GetOutlineTextMetrics(GetGraphicInterface(), &canvas);
    // The caller takes the larger of this and the row height, so 0 leaves the row height in force.
    if (!otm)
        return 0;
    // The position is negative below the baseline, so subtracting it moves the edge down. Size 2
    // at position -1 gives 3; with an ascent of 12 a plain underline ends at 15.
    float height = otm->otmsUnderscoreSize - otm->otmsUnderscorePosition;
    if (otm->otmfsSelection & 0x80)
        height += otm->otmAscent + otm->otmLineGap;
    else
        height += otm->otmTextMetrics.tmAscent;
    // A thick line adds one more thickness, and a double line adds its gap and second line. In the
    // example above, with size 2, thick ends at 12 + 3 + 2 = 17 and double at 12 + 3 + 4 - 1 = 18.
    if (IsThickUnderline(style.UnderlineType))
        height += otm->otmsUnderscoreSize;
    else if (style.UnderlineType == qxutDouble)
        height += 2 * otm->otmsUnderscoreSize - otm->otmsUnderscoreSize / 2;
    return height;
}

void TQXStyle::DrawSelectedStyleText(const TQXUnicodeString& s, TQXFMXCanvas& canvas, int itemNo, int offsetInItem,
    int styleNo, fw::TPersistent* qxData, float spaceAtLeft, float left, float top, float width, float height,
    float drawOffsY, float textWidth, int spaceCount, TQXTextDrawStates drawState, bool printing,
    bool previewCorrection, bool forMetafile, TQXColorMode colorMode, bool darkMode, TQXBiDiMode defBiDiMode,
    TQXFMXCanvas* refCanvas, int index1, int index2, int leftNoExpIndex, int rightNoExpIndex, fw::TControl* control,
    bool selectionColorApplied)
{
    TQXGraphicInterface& gi = GetGraphicInterface();
    const TFontInfo& style = *FTextStyles->Items(styleNo);
    bool biDi = defBiDiMode != qxbdUnspecified || style.BiDiMode != qxbdUnspecified;
    bool ignoreSpecialChars = style.IsSymbolCharset();
    // A reference canvas that is the target itself needs no conversion.
    bool toFormatCanvas = refCanvas && refCanvas != &canvas;
    // Coordinates for the range calls must be converted exactly when the canvas transform is
    // scaled below; doing one without the other would misplace the selection.
    auto f = [&](float v) { return QXConvertToFormatCanvas(v, toFormatCanvas); };
    float l = f(left);
    float t = f(top);
    float r = l + f(width);
    float tl = l + f(spaceAtLeft);
    float h = f(height);
    float one = f(1);
    TQXFMXCanvas* ref = refCanvas ? refCanvas : &canvas;

    TQXCanvasStoreTransformParams transform;
    TQXCanvasStoreFontParams font;
    if (toFormatCanvas) {
        gi.ScaleCanvasTransform(&canvas, transform, QXFORMATCANVASFACTOR);
        // The range is measured with the font of the reference canvas, so that its edges fall
        // where the text was laid out. Without a separate canvas, preview correction measures the
        // text anew instead, and that width replaces the one passed in for everything below.
        gi.CopyCanvasFont(refCanvas, &canvas, font);
    } else if (previewCorrection)
        textWidth = gi.TextWidth(&canvas, s, biDi, ignoreSpecialChars);
    // Undoes the font copy and the scaling on every way out, exceptions included. It holds
    // references to the two stores, so it must be declared after them in order to be destroyed
    // first.
    struct Restore {
        TQXGraphicInterface& Gi;
        TQXFMXCanvas& Canvas;
        bool Active;
        const TQXCanvasStoreTransformParams& Transform;
        const TQXCanvasStoreFontParams& Font;
        ~Restore()
        {
            // In the reverse order of the setup: the font first, then the transform. When nothing
            // was set up, nothing is undone.
            if (Active) {
                Gi.FinalizeCopyCanvasFont(&Canvas, Font);
                Gi.RestoreCanvasTransform(&Canvas, Transform);
            }
        }
    } restore{gi, canvas, toFormatCanvas, transform, font};

    // The room left after the leading space and the text, handed on together with `spaceCount`. A
    // width of 120 with 10 at the left and 90 of text leaves 20 before conversion.
    float extra = f(width - spaceAtLeft - textWidth);
    float underline = GetHeightWithUnderline(*ref, styleNo);
    const char16_t* str = s.data();
    int length = int(s.size());
    // An opaque selection redraws the whole text clipped to the selected range, so that glyphs cut
    // by its edge keep their shape. A translucent one only fills the range with the selection
    // colour, and so relies on the text having been drawn before.
    if (SelOpacity() >= 100000) {
        TQXRegionSaveStates saved;
        gi.SaveMultiClippingRegions(&canvas, saved);
        try {
            if (selectionColorApplied)
                drawState.Include(qxtsSelected);
            // The indices arrive counted from 1 and are passed on from 0. The clip reaches one
            // unit above and below the row, or down to the underline if that is lower: with `t` =
            // 10, `h` = 20, `one` = 1 and an underline height of 24 it spans 9 to 34. When the
            // call returns false, nothing is drawn.
            if (gi.ApplyTextRangeRegion(&canvas, refCanvas, str, length, spaceCount, extra, biDi, ignoreSpecialChars,
                    index1 - 1, index2 - 1, l, tl, t - one, r, t + std::max(h + one, underline), leftNoExpIndex,
                    rightNoExpIndex, saved))
                DrawStyleText(s, canvas, itemNo, offsetInItem, styleNo, qxData, spaceAtLeft, left, top, width, height,
                    drawOffsY, textWidth, spaceCount, drawState, printing, previewCorrection, forMetafile, colorMode,
                    darkMode, defBiDiMode, refCanvas, leftNoExpIndex, rightNoExpIndex, nullptr, control);
        } catch (...) {
            // Without this a failing draw, which may come from a host handler, would leave the
            // canvas clipped to the selection.
            gi.RestoreMultiClippingRegions(&canvas, saved);
            throw;
        }
        gi.RestoreMultiClippingRegions(&canvas, saved);
    } else
        gi.FillTextRangeRegion(&canvas, refCanvas, str, length, spaceCount, extra, biDi, ignoreSpecialChars, index1 - 1,
            index2 - 1, l, tl, t, r, t + std::max(h, underline), leftNoExpIndex, rightNoExpIndex,
            GetSelectionColor(drawState.Has(qxtsControlFocused), true), GetPhysicalOpacity(SelOpacity()));
}

void TQXStyle::DrawTextBack(TQXFMXCanvas& canvas, int itemNo, int styleNo, fw::TPersistent* qxData, float left,
    float top, float width, float height, TQXTextDrawStates drawState, bool printing, TQXColorMode colorMode,
    bool darkMode, fw::TControl* control)
{
    bool doDefault = true;
    if (OnDrawTextBack) {
        ItemNo = itemNo;
        QXData = qxData;
        OnDrawTextBack(this, &canvas, styleNo, left, top, width, height, drawState, doDefault);
    }
    // Simple backgrounds are always painted: the handler only adds to them.
    if (!doDefault && TextBackgroundKind() != qxtbkSimple)
        return;
    // This must come before the visibility test, because it sets the brush that the test looks at.
    // If an `OnApplyStyleColor` handler takes over, the fill uses the brush as that handler leaves
    // it.
    ApplyStyleBackColor(canvas, styleNo, drawState, printing, colorMode, darkMode, control);
    TQXGraphicInterface& gi = GetGraphicInterface();
    if (gi.IsBrushVisible(&canvas))
        gi.FillRect(&canvas, QXCoordBounds(left, top, width, height));
}

void TQXStyle::DrawParaBack(TQXFMXCanvas& canvas, int paraNo, const fw::TRectF& rect, bool printing,
    TQXColorMode colorMode, bool darkMode, bool useOpacity, fw::TControl* control)
{
    bool doDefault = true;
    if (OnDrawParaBack)
        OnDrawParaBack(this, &canvas, paraNo, rect, doDefault);
    // Unlike `DrawTextBack`, the handler can suppress any paragraph background, simple ones
    // included.
    if (doDefault)
        FParaStyles->Items(paraNo)->Background()->Draw(
            rect, canvas, printing, colorMode, darkMode, GetGraphicInterface(), useOpacity, control);
}

// --- Hover, selection and grid

bool TQXStyle::StyleHoverSensitive(int styleNo)
{
    const TFontInfo& style = *FTextStyles->Items(styleNo);
    // `GetHoverColor` falls back to the common hover colour, so when that is set each text style
    // counts as sensitive until the handler says otherwise.
    bool sensitive = GetHoverColor(styleNo) != 0 || style.HoverBackColor != style.BackColor
        || style.HoverUnderlineColor != 0 || !style.HoverEffects.IsEmpty();
    if (OnStyleHoverSensitive)
        OnStyleHoverSensitive(this, styleNo, sensitive);
    // The handler has the last word and can turn the result either way.
    return sensitive;
}

fw::TAlphaColor TQXStyle::GetHoverColor(int styleNo) const
{
    return GetHoverColorByColor(FTextStyles->Items(styleNo)->HoverColor);
}

fw::TAlphaColor TQXStyle::GetHoverColorByColor(fw::TAlphaColor color) const
{
    // 0 means that the style has no hover colour of its own.
    return color != 0 ? color : HoverColor();
}

fw::TAlphaColor TQXStyle::GetSelectionColor(bool focused, bool background) const
{
    if (focused)
        return background ? SelColor() : SelTextColor();
    return background ? InactiveSelColor() : InactiveSelTextColor();
}

void TQXStyle::GetGridAttributes(bool editing, fw::TAlphaColor& gridColor, TQXPenStyle& gridStyle) const
{
    gridColor = editing ? GridColor() : GridReadOnlyColor();
    gridStyle = editing ? GridStyle() : GridReadOnlyStyle();
}

// --- Tab positions

void TQXStyle::GetNextTab(int paraNo, float x, const TQXScreenAndDevice& sad, float& position, TQXUnicodeString& leader,
    TQXTabAlign& align, TQXBiDiMode defBiDiMode, float leftIndent, float rightIndent, float leftMargin) const
{
    const TParaInfo& para = *FParaStyles->Items(paraNo);
    // Cleared first, because only a tab of the paragraph brings a leader and an alignment; the
    // indent and the default stops are plain left-aligned stops.
    leader.clear();
    align = qxtaLeft;
    // A direction given by the caller overrides the paragraph's own.
    TQXBiDiMode mode = defBiDiMode != qxbdUnspecified ? defBiDiMode : para.BiDiMode;
    bool rightToLeft = mode == qxbdRightToLeft;
    // In a right-to-left paragraph positions are measured from the start side, where the right indent is.
    float d = x - leftMargin;
    float indent = leftIndent;
    if (rightToLeft) {
        // Shifts x to the other indent, and the last step of the method takes the same amount off
        // again. With indents of 10 left and 30 right, margin 5 and x = 45, d becomes 40 + 20 =
        // 60.
        d += rightIndent - leftIndent;
        indent = rightIndent;
    }
    const TQXTabInfos& tabs = *para.Tabs();
    bool found = false;
    float lastStop = 0;
    // The first stop beyond d wins, which relies on the tabs being in ascending order.
    for (int i = 0; i < tabs.Count() && !found; ++i) {
        const TQXTabInfo& tab = *tabs.Items(i);
        float p = GetAsDevicePixelsX(tab.Position(), sad, 0, false);
        lastStop = p;
        // With d = 10, an indent of 40 and a tab at 100, the answer is the indent. An indent
        // exactly at the tab does not count here, so the tab keeps its leader and alignment.
        if (indent > d && indent < p) {
            // The indent works as a stop before this one.
            position = indent + leftMargin;
            found = true;
        } else if (d < p) {
            position = p + leftMargin;
            leader = tab.Leader;
            align = tab.Align;
            found = true;
        }
    }
    if (!found) {
        // No tab lies beyond d, but the indent may still do so, as in a hanging first line without
        // tabs.
        if (QXLessCoords(d, indent) && (tabs.Count() == 0 || QXLessCoords(lastStop, indent)))
            position = indent + leftMargin;
        else {
            // Default stops stand on a grid of `DefTabWidth` from the margin: the next multiple after d.
            float w = GetAsDevicePixelsX(DefTabWidth(), sad, 0, false);
            // Keeps the division below from dividing by zero when the default width is 0 or rounds
            // to nothing.
            if (w <= 0)
                w = 1;
            // The result lies strictly after d, so a tab always advances: with `w` = 48, both d =
            // 48 and d = 60 give 96, and d = -10 gives 0, the margin itself.
            position = (std::floor(d / w) + 1) * w + leftMargin;
        }
    }
    // Continuing the right-to-left example, 96 + 5 = 101 becomes 101 - 30 + 10 = 81, back on the
    // scale of x.
    if (rightToLeft)
        position = position - rightIndent + leftIndent;
}

} // namespace folian
