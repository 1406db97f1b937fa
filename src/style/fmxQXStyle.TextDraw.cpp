/*
 * Draws one piece of text in a text style: first the glyphs, then the marks for spaces, the
 * background of the space at its left, and last the underline and overline. TFontInfo::Draw
 * collects its arguments in a PieceDrawer and chooses between plain output and PrintText, which
 * places glyphs at explicit positions. With a reference canvas, glyphs are measured there and
 * drawn under a transform scaled by QXFORMATCANVASFACTOR, so lengths must be converted between the
 * two units. Scope guards undo the temporary changes to font, transform and text colour, but the
 * brush ends up cleared.
 */
#include "style/fmxQXStyle.h"

#include "foundation/fmxQXCoordFuncs.h"
#include "foundation/fmxQXFuncs.h"
#include "framework/core/fwScopeGuard.h"
#include "graphics/fmxQXGrIn.h"

#include <algorithm>

namespace folian {

// --- Underlines

namespace {

struct UnderlinePattern {
    TQXLineStyle Style;
    float Period; ///< At 96 pixels per inch.
    bool Thick; ///< Drawn twice as wide.
};

// The ordinal of the underline type is the index into this table, so the rows must follow the
// order of the enumeration. The assertion below catches a wrong count, not a wrong order.
constexpr UnderlinePattern underlinePatterns[] = {
    {qxlsNormal, 0, false}, // normal
    {qxlsNormal, 0, true}, // thick
    {qxlsNormal, 0, false}, // double: two normal lines
    {qxlsDotted, 4, false}, // dotted
    {qxlsDotted, 4, true}, // thick dotted
    {qxlsDashed, 12, false}, // dashed
    {qxlsDashed, 12, true}, // thick dashed
    {qxlsDashed, 24, false}, // long dashed
    {qxlsDashed, 24, true}, // thick long dashed
    {qxlsDashDotted, 14, false}, // dash-dotted
    {qxlsDashDotted, 14, true}, // thick dash-dotted
    {qxlsDashDotDotted, 16, false}, // dash-dot-dotted
    {qxlsDashDotDotted, 16, true}, // thick dash-dot-dotted
};
static_assert(std::size(underlinePatterns) == std::size_t(fw::EnumCount<TQXUnderlineType>()));

const UnderlinePattern* PatternOf(TQXUnderlineType underlineType)
{
    // The cast turns a negative value into a huge one, so a single comparison rejects values
    // outside the table at both ends.
    return std::size_t(underlineType) < std::size(underlinePatterns) ? &underlinePatterns[underlineType] : nullptr;
}

} // namespace

void ConvertUnderlineToQXLine(TQXUnderlineType underlineType, TQXLineStyle& lineStyle, float& periodLength)
{
    // For a type outside the table both outputs stay as they were, so the caller has to set them
    // first, as QXDrawUnderline does.
    if (const UnderlinePattern* pattern = PatternOf(underlineType)) {
        lineStyle = pattern->Style;
        periodLength = pattern->Period;
    }
}

namespace {

/// Device pixels per unit of the canvas.
float CanvasScale(TQXFMXCanvas& canvas, TQXGraphicInterface& gi)
{
    const fw::TCanvas* c = gi.GetCanvas(&canvas);
    // A missing canvas or a scale of zero or less counts as 1, which keeps the division in
    // QXDrawUnderline defined.
    return c && c->Scale() > 0 ? c->Scale() : 1;
}

/// A normal line that fills the rectangle's height, along its vertical centre.
void DrawLineInRect(TQXFMXCanvas& canvas, TQXGraphicInterface& gi, fw::TAlphaColor color, TQXLineStyle lineStyle,
    float period, const fw::TRectF& r)
{
    QXDrawCustomHLine(
        &canvas, color, lineStyle, r.Bottom - r.Top, r.Left, r.Right, (r.Top + r.Bottom) / 2, period, &gi);
}

} // namespace

void QXDrawUnderline(TQXFMXCanvas& canvas, TQXUnderlineType underlineType, fw::TAlphaColor color, float left,
    float right, float y, float baseLineWidth, TQXGraphicInterface& graphicInterface)
{
    if (QXEqualCoords(left, right))
        return;
    float w = QXIsZeroCoord(baseLineWidth) ? 1 : baseLineWidth;
    if (const UnderlinePattern* pattern = PatternOf(underlineType); pattern && pattern->Thick)
        w *= 2;
    // The size of one device pixel in canvas units: 0.5 at a scale of 2.
    const float pixel = 1 / CanvasScale(canvas, graphicInterface);
    if (underlineType != qxutDouble) {
        TQXLineStyle lineStyle = qxlsNormal;
        float period = 0;
        ConvertUnderlineToQXLine(underlineType, lineStyle, period);
        // Half a device pixel moves the line's centre from a pixel's edge to its middle. With y
        // 10, width 1 and scale 1, the rectangle given to the alignment runs from 10 to 11.
        y += 0.5f * pixel;
        fw::TRectF r = graphicInterface.AlignRectToPixel(&canvas, {left, y - w / 2, right, y + w / 2});
        // Alignment can squeeze a thin line to nothing; it keeps one device pixel.
        if (r.Bottom - r.Top < pixel)
            r.Bottom = r.Top + pixel;
        DrawLineInRect(canvas, graphicInterface, color, lineStyle, period, r);
        return;
    }
    // Two thin lines, each at least one device pixel high. A line that alignment leaves thinner grows
    // away from the other one, so that the gap between them never closes.
    auto line = [&](const fw::TRectF& unaligned, bool upper) {
        fw::TRectF r = graphicInterface.AlignRectToPixel(&canvas, unaligned);
        if (r.Bottom - r.Top < pixel) {
            if (upper)
                r.Top = r.Bottom - pixel;
            else
                r.Bottom = r.Top + pixel;
        }
        DrawLineInRect(canvas, graphicInterface, color, qxlsNormal, 0, r);
    };
    // With y 10, w 2 and scale 1, the upper line covers 8 to 9 before alignment. The lower one,
    // after the shift of y, covers 11.3 to 12.3.
    line({left, y - w, right, y - w / 2}, true);
    y += 0.3f * pixel;
    line({left, y + w / 2, right, y + w}, false);
}

void QXDrawHiddenUnderline(TQXFMXCanvas& canvas, fw::TAlphaColor color, float left, float right, float y,
    TQXGraphicInterface& graphicInterface)
{
    QXDrawCustomHLine(&canvas, color, qxlsHidden, 1, left, right, y, 3, &graphicInterface);
}

// --- Drawing a piece of text

namespace {

/// One call of `TFontInfo::Draw`: its arguments and what the steps share.
struct PieceDrawer {
    // The references point to arguments of Draw, so the object must not outlive that call.
    const TFontInfo& Style;
    const TQXUnicodeString& S;
    TQXFMXCanvas& Canvas;
    TQXFMXCanvas* RefCanvas; ///< Null when the text was formatted on the canvas itself.
    TQXStyle& Sheet;
    TQXGraphicInterface& GI;
    // All in units of the drawing canvas. Width includes SpaceAtLeft; Y is where the text is
    // drawn, Top less the drawing offset, while Top and Height describe the box.
    float SpaceAtLeft, Left, Top, Width, Height, Y;
    float TextWidth; ///< Re-measured for a print preview.
    int SpaceCount;
    TQXTextDrawStates DrawState;
    bool Printing, PreviewCorrection, ForMetafile;
    TQXBiDiMode DefBiDiMode;
    int LeftNoExpIndex, RightNoExpIndex;

    const char16_t* Text() const { return S.c_str(); }
    int Length() const { return int(S.size()); }
    bool BiDi() const { return DefBiDiMode != qxbdUnspecified; }
    // Converts lengths of the drawing canvas to those of the formatting canvas; 1 when the two are
    // the same.
    float Factor() const { return RefCanvas ? float(QXFORMATCANVASFACTOR) : 1; }

    /// Draws the text at explicit glyph positions; false when plain output should draw it instead.
    bool PrintText();
    /// Marks for spaces and non-breaking spaces.
    void DrawDots();
    /// The underline (or the mark of hidden text) and the overline.
    void DrawLines(bool customUnderline);
    fw::TAlphaColor UnderlineColor();
};

// Gets the glyph positions, from the reference canvas if there is one, and then draws with them.
// It returns false for empty text, and for a preview in which text without counted spaces already
// fills its box; Draw then uses plain output.
bool PieceDrawer::PrintText()
{
    if (S.empty())
        return false;
    const bool ignoreSpecialChars = Style.IsSymbolCharset();
    std::unique_ptr<TCustomQXGlyphDXData> data;
    float extraSpace = 0;
    if (RefCanvas) {
        TQXCanvasStoreFontParams saved;
        GI.CopyCanvasFont(&Canvas, RefCanvas, saved);
        // The reference canvas has the drawing canvas's font only while it measures. The guard
        // ends with this block, before anything is drawn.
        fw::ScopeGuard restoreFont([&] { GI.FinalizeCopyCanvasFont(RefCanvas, saved); });
        // What is left of the box, in formatting units. Unlike in the other branch it may be
        // negative, when the text is wider than its box.
        extraSpace = (Width - SpaceAtLeft - TextWidth) * Factor();
        data = GI.GetGlyphDX(RefCanvas, Text(), Length(), SpaceCount, extraSpace,
            BiDi() || PaginexTextDrawAlwaysUseGlyphs, ignoreSpecialChars, true, false, LeftNoExpIndex, RightNoExpIndex);
    } else {
        if (PreviewCorrection) {
            TQXTextDrawInfo info;
            // The width has to be measured on this canvas before the extra space is derived from
            // it, since the width passed in may differ.
            TextWidth = GI.TextSize(&Canvas, Text(), Length(), BiDi(), ignoreSpecialChars, info).Width;
            GI.TextDone(&Canvas, info);
        }
        extraSpace = std::max(Width - SpaceAtLeft - TextWidth, 0.0f);
        data = GI.GetGlyphDX(&Canvas, Text(), Length(), SpaceCount, extraSpace, BiDi(), ignoreSpecialChars, true, false,
            LeftNoExpIndex, RightNoExpIndex);
        float lTextWidth = TextWidth;
        // Here the extra space goes to the text's spaces, so the text counts as filling the box
        // and nothing remains to be spread over the glyphs.
        if (extraSpace > 0 && (SpaceCount > 0 || SpaceCount == -100))
            lTextWidth = Width - SpaceAtLeft;
        if (PreviewCorrection) {
            if (QXEqualCoords(lTextWidth, Width - SpaceAtLeft) && SpaceCount == 0)
                return false;
            // Spreads the remaining difference over the glyphs. With 100 available and 103
            // measured, the extra space is 0 and -3 is distributed, which pulls the text back into
            // its box. A position array shorter than the text is left alone.
            if (int(data->PDX.size()) >= Length())
                TQXGraphicInterface::DistributeSpacingToDX(Text(), Length(), data->PDX.data(),
                    Width - SpaceAtLeft - lTextWidth, LeftNoExpIndex, RightNoExpIndex, data->POrder);
        }
    }
    if (!RefCanvas) {
        GI.TextOutWithDX(&Canvas, Left + SpaceAtLeft, Y, TextWidth, Height, Text(), Length(), SpaceCount, extraSpace,
            ForMetafile, data.get());
        return true;
    }
    // The glyphs were measured in formatting-canvas units: the canvas draws in those for the call. The
    // justification space goes with them, so that justified text stays justified.
    const float f = Factor();
    TQXCanvasStoreTransformParams transform;
    GI.ScaleCanvasTransform(&Canvas, transform, QXFORMATCANVASFACTOR);
    fw::ScopeGuard restoreTransform([&] { GI.RestoreCanvasTransform(&Canvas, transform); });
    // Positions and sizes are scaled here, but extraSpace already was when it was computed.
    GI.TextOutWithDX(&Canvas, (Left + SpaceAtLeft) * f, Y * f, TextWidth * f, Height * f, Text(), Length(), SpaceCount,
        extraSpace, ForMetafile, data.get());
    return true;
}

void PieceDrawer::DrawDots()
{
    // Output printed without a reference canvas shows no marks.
    if ((Printing && !RefCanvas) || S.empty())
        return;
    TQXFMXCanvas& measuring = RefCanvas ? *RefCanvas : Canvas;
    const float f = Factor();
    TQXCanvasStoreFontParams savedFont;
    TQXCanvasStoreTransformParams transform;
    if (RefCanvas) {
        GI.CopyCanvasFont(&Canvas, RefCanvas, savedFont);
        GI.ScaleCanvasTransform(&Canvas, transform, QXFORMATCANVASFACTOR);
    }
    fw::ScopeGuard restore([&] {
        if (RefCanvas) {
            GI.FinalizeCopyCanvasFont(RefCanvas, savedFont);
            GI.RestoreCanvasTransform(&Canvas, transform);
        }
    });
    // Selected text keeps the selection's text colour.
    const fw::TAlphaColor savedColor = GI.GetFontColor(&Canvas);
    // A special-character colour of 0 means that the marks take the text's own colour.
    const bool recolor = !DrawState.Has(qxtsSelected) && Sheet.SpecialCharactersColor() != 0;
    if (recolor)
        GI.SetFontColor(&Canvas, Sheet.SpecialCharactersColor());
    fw::ScopeGuard restoreColor([&] {
        if (recolor)
            GI.SetFontColor(&Canvas, savedColor);
    });

    const bool ignoreSpecialChars = Style.IsSymbolCharset();
    const auto data = GI.GetGlyphDX(&measuring, Text(), Length(), SpaceCount, (Width - TextWidth - SpaceAtLeft) * f,
        BiDi(), ignoreSpecialChars, false, true, LeftNoExpIndex, RightNoExpIndex);
    // The loop below indexes both arrays by character, so no marks are drawn unless the arrays
    // cover the whole text.
    if (int(data->PXL.size()) < Length() || int(data->PXR.size()) < Length())
        return;
    struct Mark {
        char16_t Char;
        TQXSpecialCharacter Kind;
        char16_t Glyph;
        float Width = -1; ///< Measured on first use.
    };
    Mark marks[] = {{u' ', qxscSpace, u'\u00B7'}, {u'\u00A0', qxscNBSP, u'\u00B0'}};
    const float x0 = (Left + SpaceAtLeft) * f;
    for (int i = 0; i < Length(); ++i) {
        const std::size_t at = std::size_t(i);
        // A character with a negative left position gets no mark.
        if (data->PXL[at] < 0)
            continue;
        for (Mark& m : marks) {
            if (S[at] != m.Char || !QXVisibleSpecialCharacters.Has(m.Kind))
                continue;
            if (m.Width < 0)
                m.Width = GI.TextWidth(&measuring, fw::UnicodeView(&m.Glyph, 1), false, false);
            const float l = x0 + data->PXL[at];
            const float r = x0 + data->PXR[at];
            const fw::TAlphaColor brush = GI.GetBrushColor(&Canvas);
            // A transparent brush keeps the mark's output from painting a background over the
            // text; the colour is put back after each mark.
            GI.SetBrush(&Canvas, 0, 255);
            // Centres the mark in the space. A space from 10 to 16 and a mark 2 wide put it at 12.
            GI.TextOut(&Canvas, l + (r - l - m.Width) / 2, Y * f, 0, 0, &m.Glyph, 1, false, nullptr);
            GI.SetBrush(&Canvas, brush, 255);
        }
    }
}

// Selection comes first, then the hover colour, then the style's own underline colour. A colour of
// 0 counts as not set, and the last resort is the current text colour.
fw::TAlphaColor PieceDrawer::UnderlineColor()
{
    if (DrawState.Has(qxtsSelected))
        return GI.GetFontColor(&Canvas);
    if (DrawState.Has(qxtsHover) && Style.HoverUnderlineColor != 0)
        return Style.HoverUnderlineColor;
    return Style.UnderlineColor != 0 ? Style.UnderlineColor : GI.GetFontColor(&Canvas);
}

void PieceDrawer::DrawLines(bool customUnderline)
{
    const bool overline = Style.StyleEx.Has(qxfsOverline);
    if (!customUnderline && !overline)
        return;
    const bool hidden = Style.Options.Has(qxteoHidden);
    const float right = Left + Width;
    // The font may have no such metrics. The width then follows from the font size and the
    // position from the bottom of the box.
    const std::optional<TQXFMXOutlineTextmetric> otm = QX_GetOutlineTextMetrics(GI, &Canvas);
    const float defaultWidth = QXGetDefaultUnderlineWidth(GI.GetFont(&Canvas)->Size());
    // Metrics of a canvas with the formatting font are in formatting-canvas units.
    const float lineWidth = otm ? QXConvertFromFormatCanvas(otm->otmsUnderscoreSize, RefCanvas) : defaultWidth;
    if (customUnderline) {
        float y;
        if (otm) {
            // The distance from the top of the text to the centre of the underline. With size 1,
            // position -2 (below the baseline) and ascent 12 from the text metrics, it is 0.5 + 2
            // + 12 = 14.5. When the tested bit is set, the other ascent and the line gap are used.
            float offs = otm->otmsUnderscoreSize / 2 - otm->otmsUnderscorePosition;
            offs += (otm->otmfsSelection & 0x80) ? otm->otmAscent + otm->otmLineGap : otm->otmTextMetrics.tmAscent;
            // Counted from Top and not from Y, so the drawing offset of the text does not move its
            // underline.
            y = Top + QXConvertFromFormatCanvas(offs, RefCanvas);
        } else
            y = Top + Height - defaultWidth / 2;
        // The mark of hidden text replaces the underline when a style has both.
        if (hidden)
            QXDrawHiddenUnderline(Canvas, GI.GetFontColor(&Canvas), Left, right, y, GI);
        else
            QXDrawUnderline(Canvas, Style.UnderlineType, UnderlineColor(), Left, right, y, lineWidth, GI);
    }
    // Centred half its width above Top, so before alignment it lies just outside the box. It takes
    // the text colour and ignores the style's underline type and colours.
    if (overline)
        QXDrawUnderline(Canvas, qxutNormal, GI.GetFontColor(&Canvas), Left, right, Top - lineWidth / 2, lineWidth, GI);
}

} // namespace

void TFontInfo::Draw(const TQXUnicodeString& s, TQXFMXCanvas& canvas, int thisStyleNo, float spaceAtLeft, float left,
    float top, float width, float height, float drawOffsY, float textWidth, int spaceCount, TQXStyle& style,
    TQXTextDrawStates drawState, bool printing, bool previewCorrection, bool forMetafile, TQXColorMode colorMode,
    bool darkMode, TQXBiDiMode defBiDiMode, TQXFMXCanvas* refCanvas, TQXGraphicInterface& graphicInterface,
    int leftNoExpIndex, int rightNoExpIndex, const TQXScreenAndDevice* /*psad*/, fw::TControl* control)
{
    // Formatting on the drawing canvas itself needs no conversion of units. This and the choice of
    // direction below must come before the PieceDrawer, which copies both values.
    if (refCanvas && (refCanvas == &canvas || graphicInterface.SameCanvas(refCanvas, &canvas)))
        refCanvas = nullptr;
    if (BiDiMode != qxbdUnspecified)
        defBiDiMode = BiDiMode;
    PieceDrawer d{*this, s, canvas, refCanvas, style, graphicInterface, spaceAtLeft, left, top, width, height,
        top - drawOffsY, textWidth, spaceCount, drawState, printing, previewCorrection, forMetafile, defBiDiMode,
        leftNoExpIndex, rightNoExpIndex};

    // The underline is always drawn by hand, across the whole box; the font must not draw its own.
    fw::TFont& font = *graphicInterface.GetFont(&canvas);
    const bool fontUnderlined = font.Style().Has(fw::fsUnderline);
    // Hidden text takes this path too, even without an underline, to get its mark.
    const bool customUnderline = fontUnderlined || Options.Has(qxteoHidden);
    if (fontUnderlined)
        font.SetStyle(font.Style() - fw::fsUnderline);
    // The font belongs to the canvas, so its underline has to return on every way out, though only
    // after DrawLines has run.
    fw::ScopeGuard underlineAgain([&] {
        if (fontUnderlined)
            font.SetStyle(font.Style() + fw::fsUnderline);
    });

    const float extra = style.GetGraphicInterface().GetTextCharacterExtra(&canvas);
    // Plain output will do when no glyph needs a position of its own. A spaceCount of 3 with text
    // 80 wide in a box of 100 needs PrintText, but not if the text is 100 wide. Empty text with a
    // positive width is excluded as well, because its background still has to be filled below.
    const bool simple = !printing && !refCanvas && (!s.empty() || width <= 0)
        && ((spaceCount <= 0 && spaceCount != -100) || textWidth == width)
        && (extra == 0 || graphicInterface.DoesTextOutSupportSpacing(int(s.size()), d.BiDi()));
    bool textDone = false;
    if (!simple) {
        // Fills the whole box first and then clears the brush, so that the glyph output does not
        // paint the background again.
        if (!refCanvas && graphicInterface.IsBrushVisible(&canvas)) {
            graphicInterface.SetPen(&canvas, 0, 0, qxpsClear);
            graphicInterface.FillRect(&canvas, QXCoordBounds(left, top, width, height));
            graphicInterface.SetBrush(&canvas, 0, 255);
        }
        textDone = d.PrintText();
    }
    // Also reached when PrintText declined. It may have measured the text anew by then, hence
    // d.TextWidth and not the argument.
    if (!textDone)
        style.GetGraphicInterface().TextOut(
            &canvas, left + spaceAtLeft, d.Y, d.TextWidth, height, s.c_str(), int(s.size()), forMetafile, nullptr);
    if (drawState.Has(qxtsSpecialCharacters)
        && (QXVisibleSpecialCharacters.Has(qxscSpace) || QXVisibleSpecialCharacters.Has(qxscNBSP)))
        d.DrawDots();
    if (spaceAtLeft != 0 && (!printing || refCanvas)) {
        // In an empty selected piece the space at the left gets the colours of unselected text, so
        // they are applied before the fill.
        if (drawState.Has(qxtsSelected) && s.empty())
            style.ApplyStyleColor(
                canvas, thisStyleNo, drawState - qxtsSelected, printing, colorMode, darkMode, control);
        // If the box was filled above, the brush is clear by now and the space is not painted
        // twice, unless the colours were just applied again.
        if (graphicInterface.IsBrushVisible(&canvas))
            graphicInterface.FillRect(&canvas, QXCoordBounds(left, top, spaceAtLeft, height));
    }
    // Unlike the font's underline, the brush is not restored: it is still transparent when the
    // method returns.
    graphicInterface.SetBrush(&canvas, 0, 255);
    d.DrawLines(customUnderline);
}

} // namespace folian
