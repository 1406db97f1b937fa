// Painting text records with and without the selection, applying text styles only when they change, the
// visible forms of paragraph marks and line breaks, and the marks of word painters.

#include "formatting/fmxCQXFData.h"

#include "foundation/fmxQXSymbolStrFuncs.h"
#include "foundation/fmxQXUni.h"
#include "framework/core/fwScopeGuard.h"
#include "framework/drawing/fwFont.h"
#include "graphics/fmxQXGrIn.h"
#include "items/fmxQXItem.h"
#include "style/fmxQXDefReadProps.h"
#include "style/fmxQXStyle.h"

#include <algorithm>
#include <cstdint>
#include <memory>

namespace folian {

namespace {

// The marks of special characters. Line-break arrows and heading levels are drawn with their own code
// points, which the fallback fonts hold.
constexpr char16_t ParagraphSign = u'\u00B6';
// This arrow has two roles in DrawParaMark: it marks a line break under the standard mark setting
// and a paragraph end under the other one.
constexpr char16_t ReturnArrow = u'\u21B5';
constexpr char16_t DownArrow = u'\u2193';
/// The first of the negative circled digits; a heading level n is drawn as this + n - 1.
constexpr char16_t FirstCircledDigit = u'\u2776';
/// A family that holds the arrows and circled digits.
constexpr fw::UnicodeView SignFontFamily = u"DejaVu Sans";

// Both ends of the range count: with a first index of 4 and a last of 6, records 4, 5 and 6 are
// highlighted. A negative first index means that no jump is under the pointer.
bool InHighlightedJump(const TCustomQXFormattedData& data, int i)
{
    const TCustomQXFormattedData::TQXPointerState& pointer = data.PointerState();
    return data.State.Has(qxstDrawHover) && pointer.LastJumpDIMovedAboveFirst >= 0
        && i >= pointer.LastJumpDIMovedAboveFirst && i <= pointer.LastJumpDIMovedAboveLast;
}

} // namespace

// Applies a text style lazily by comparing the request with what the pass remembers of the
// painting canvas. Code that alters the canvas font behind this method must therefore set
// `LastDrawnStyleNo` to -1, or the next text piece keeps the altered font. A negative `styleNo` or
// `paraNo` is looked up from the item.
void TCustomQXFormattedData::DoApplyTextStyle(
    TQXPaintPassState& pass, int itemNo, int styleNo, int paraNo, bool toFormatCanvas)
{
    const bool separateFormatCanvas = pass.FormatQXCanvas != pass.QXCanvas;
    // When both canvases are the same object, the request becomes an ordinary painting request, so
    // the remembered style stays true for it.
    toFormatCanvas = toFormatCanvas && separateFormatCanvas;
    if (styleNo < 0)
        styleNo = GetActualStyle(GetItem(itemNo));
    if (paraNo < 0)
        paraNo = GetItemParaEx(itemNo);
    const TQXBiDiMode defBiDi = GetParaBiDiMode(paraNo);
    auto& canvas = toFormatCanvas ? *pass.FormatQXCanvas : *pass.QXCanvas;
    auto& style = *pass.LQXStyle;
    // The remembered values describe the painting canvas alone, so a separate formatting canvas
    // gets the style applied on each request. A hover change also forces a full application;
    // `LastDrawnHoverNow` catches up in DrawText, not here.
    if (styleNo != pass.LastDrawnStyleNo || pass.HoverNow != pass.LastDrawnHoverNow || toFormatCanvas) {
        style.ApplyStyle(canvas, styleNo, defBiDi, true, !(pass.InplaceOnMainCanvas && pass.PrintMode), nullptr, false,
            separateFormatCanvas, UseVerticalFonts(), nullptr, pass.PixelsPerInch);
        // Recording a style that went to the formatting canvas would make the next painting
        // request skip a style its canvas never received.
        if (!toFormatCanvas)
            pass.LastDrawnStyleNo = styleNo;
    } else if (defBiDi != pass.LastUsedTextDefBiDiMode)
        style.TextStyles()->Items(styleNo)->ApplyBiDiMode(
            *pass.QXCanvas, defBiDi, separateFormatCanvas, nullptr, style, pass.PixelsPerInch);
    if (!toFormatCanvas)
        pass.LastUsedTextDefBiDiMode = defBiDi;
}

// Draws the record once in full, then, if the selection covers just part of it, draws the selected
// range a second time on top. The special-character mark comes last because it changes the font.
void TCustomQXFormattedData::DrawTextItem(TQXPaintPassState& pass, int i, int paraNo)
{
    auto* dli = DrawItems[i];
    const int itemNo = dli->ItemNo;
    const int styleNo = GetActualStyle(GetItem(itemNo));
    // Must be set before DoApplyTextStyle, which compares it with the hover state of the last
    // drawn piece.
    pass.HoverNow = InHighlightedJump(*this, i);
    DoApplyTextStyle(pass, itemNo, styleNo, paraNo, false);
    // DrawText and DrawParaMark read the direction from the pass, so it has to be stored before
    // either is called.
    pass.BiDiMode = GetItemBiDiMode(itemNo);
    const auto& textStyle = *pass.LQXStyle->TextStyles()->Items(styleNo);
    const bool symbolFont = IsSymbolCharset(itemNo);
    const TQXUnicodeString text = DrawItems.GetString(i, *Items());
    const bool hyphenAtEnd = IsDrawItemLastOnWrappedLine(i);
    const TQXUnicodeString s
        = QX_ReturnProcessedString(text, textStyle, hyphenAtEnd, pass.ShowSpecialCharacters, true, symbolFont);

    // With a semitransparent selection the shortcut is not taken, and the choice falls to the
    // selection bounds below.
    const bool completely = State.Has(qxstCompletelySelected) && !pass.SemitransparentSelection;
    enum : std::uint8_t { unselected, whole, partly } choice = partly;
    // The order of the tests matters: printing suppresses the selection even if the document is
    // completely selected, and a negative `StartNo`, meaning no selection, is ruled out before the
    // bounds are compared.
    if (pass.PrintMode)
        choice = unselected;
    else if (completely)
        choice = whole;
    else if (pass.StartNo < 0 || i < pass.StartNo || i > pass.EndNo)
        choice = unselected;
    else if ((pass.StartNo < i || GetOffsBeforeDrawItem(i) >= pass.StartOffs)
        && (pass.EndNo > i || pass.EndOffs >= GetOffsAfterDrawItem(i)))
        choice = whole;

    // The two -1 indexes tell DrawText to draw the whole string. A partly selected record is drawn
    // unselected here.
    DrawText(
        pass, dli->Left, GetDItemTop(pass, i), dli->Width, 1, i, styleNo, s, true, true, choice == whole, true, -1, -1);
    if (choice == partly) {
        // Indexes are 1-based and inclusive, while `EndOffs` lies one past the last selected
        // character. In a record of 10 characters, a selection from offset 3 to 7 gives 3 and 6;
        // if the selection ends in a later record, the last index is 10. An end offset of 1 gives
        // 0, and nothing is drawn.
        int index1 = i == pass.StartNo && pass.StartOffs > 1 ? pass.StartOffs : 1;
        int index2 = i == pass.EndNo && pass.EndOffs <= dli->TextLength ? pass.EndOffs - 1 : dli->TextLength;
        if (index2 >= index1) {
            // The processing call takes an exclusive end and adjusts the bounds to the processed
            // string, where characters may have been dropped. Hence the conversion back and the
            // second emptiness test.
            int to = index2 + 1;
            const TQXUnicodeString sel = QX_ReturnProcessedStringEx(
                text, textStyle, hyphenAtEnd, pass.ShowSpecialCharacters, true, symbolFont, index1, to);
            index2 = to - 1;
            if (index2 >= index1)
                DrawText(pass, dli->Left, GetDItemTop(pass, i), dli->Width, 1, i, styleNo, sel, true, true, true, true,
                    index1, index2);
        }
    }
    if (pass.ShowSpecialCharacters && QXVisibleSpecialCharacters.Has(qxscParagraph))
        DrawParaMark(pass, i, paraNo, true);
}

// Draws one piece of a record: first the state flags and colours, then an opaque line-selection
// background, then the text, and finally a semitransparent overlay if one is due. An `index1`
// below 1 means all of `s`; otherwise `index1` to `index2` is the 1-based, inclusive part to draw.
// The style must already be on the canvas.
void TCustomQXFormattedData::DrawText(TQXPaintPassState& pass, float x, float y, float w, int offs, int dItemNo,
    int styleNo, const TQXUnicodeString& s, bool isStart, bool isEnd, bool selected, bool sbAdded, int index1,
    int index2)
{
    auto& style = *pass.LQXStyle;
    auto& gi = *pass.GraphicInterface;
    auto* dli = DrawItems[dItemNo];
    const int itemNo = dli->ItemNo;
    TQXTextDrawStates drawState = pass.DefaultTextDrawState;
    if (selected)
        drawState.Include(qxtsSelected);
    if (pass.HoverNow)
        drawState.Include(qxtsHover);
    pass.LastDrawnHoverNow = pass.HoverNow;
    // The start and end flags are worked out just for a custom drawing handler. For an item of 12
    // characters split into records of 5 and 7, the first has `Offs` 1 and gets the item start;
    // the second has `Offs` 6, and 6 + 7 - 1 = 12 gives it the item end.
    if (style.OnDrawStyleText) {
        if (isStart) {
            drawState.Include(qxtsDrawItemStart);
            if (dli->Offs == 1)
                drawState.Include(qxtsItemStart);
        }
        if (isEnd) {
            drawState.Include(qxtsDrawItemEnd);
            if (dli->Offs + dli->TextLength - 1 == static_cast<int>(GetItemTextW(itemNo).size()))
                drawState.Include(qxtsItemEnd);
        }
    }
    style.QXData = this;
    style.ItemNo = itemNo;
    // Selected text takes the full colours even with such backgrounds, because the selection fill
    // below uses the brush that ApplyStyleColor sets.
    if (style.TextBackgroundKind() != qxtbkSimple && !selected) {
        // The backgrounds were painted before the text.
        style.ApplyStyleTextColor(
            *pass.QXCanvas, styleNo, drawState, false, pass.LColorMode, pass.LDarkMode, pass.LControl);
        gi.SetBrush(pass.QXCanvas, 0, 255);
    } else
        style.ApplyStyleColor(
            *pass.QXCanvas, styleNo, drawState, false, pass.LColorMode, pass.LDarkMode, pass.LControl);

    // A piece that starts the record keeps the space at its left inside its width; a later piece
    // begins after it. With `x` 10, a space of 4 and a width of 50 that includes it, a starting
    // piece stays at 10 with 50, and a later one moves to 14 with 46, so both end at 60.
    float spaceAtLeft = 0;
    if (isStart) {
        spaceAtLeft = dli->GetSpaceAtLeft();
        if (!sbAdded)
            w += spaceAtLeft;
    } else {
        x += dli->GetSpaceAtLeft();
        if (sbAdded)
            w -= dli->GetSpaceAtLeft();
    }

    // The text as drawn: `s`, copied only when a ghost space goes after it.
    TQXUnicodeString withGhostSpace;
    const bool completely = State.Has(qxstCompletelySelected);
    if (pass.ShowSpecialCharacters) {
        drawState.Include(qxtsSpecialCharacters);
        // The ghost space is left out where a selection ends in this record, since it lies beyond
        // the selected characters. A complete selection keeps it.
        if (isEnd && FolianShowGhostSpaces && IsSpaceBetweenDrawItems(dItemNo)
            && !(selected && !completely && dItemNo == pass.EndNo))
            withGhostSpace = s + u' ';
    }
    const TQXUnicodeString& piece = withGhostSpace.empty() ? s : withGhostSpace;

    const bool lines = style.SelectionStyle() == qxssLines;
    // `band` spans the height of the screen line and the width of the piece; `own` spans the
    // record itself. Line selection uses the first so that records of different heights on a line
    // are shaded evenly.
    const fw::TRectF band(
        x - pass.XShift, pass.LineTopY - pass.yshift, x - pass.XShift + w, pass.LineBottomY - pass.yshift);
    const fw::TRectF own(x - pass.XShift, y - pass.yshift, x - pass.XShift + dli->Width, y - pass.yshift + dli->Height);
    const bool symbolFont = IsSymbolCharset(itemNo);
    const bool biDi = pass.BiDiMode != qxbdUnspecified;
    // An opaque background has to go down before the text, or it would cover it. A semitransparent
    // one is left to the drawing step below.
    if (selected && lines && w > 0 && !pass.SemitransparentSelection) {
        if (index1 < 1)
            gi.FillRect(pass.QXCanvas, band);
        else {
            const bool useFormatCanvas = pass.FormatQXCanvas != pass.QXCanvas;
            const auto f = [&](float v) { return QXConvertToFormatCanvas(v, useFormatCanvas); };
            TQXCanvasStoreTransformParams transform;
            TQXCanvasStoreFontParams font;
            // Glyph positions are measured in formatting-canvas units, so the painting canvas
            // borrows that font and a scaled transform while the clip region is built. The lambda
            // `f` brings the rectangle into the same units.
            if (useFormatCanvas) {
                gi.CopyCanvasFont(pass.FormatQXCanvas, pass.QXCanvas, font);
                gi.ScaleCanvasTransform(pass.QXCanvas, transform, QXFORMATCANVASFACTOR);
            }
            TQXRegionSaveStates saved;
            gi.SaveMultiClippingRegions(pass.QXCanvas, saved);
            // Undoes the setup in reverse order when this block ends, also on an exception. The
            // text below must be drawn with the original clipping, transform and font.
            fw::ScopeGuard restore([&] {
                gi.RestoreMultiClippingRegions(pass.QXCanvas, saved);
                if (useFormatCanvas) {
                    gi.RestoreCanvasTransform(pass.QXCanvas, transform);
                    gi.FinalizeCopyCanvasFont(pass.QXCanvas, font);
                }
            });
            const fw::TRectF r(f(band.Left), f(band.Top), f(band.Right), f(band.Bottom));
            // The region call narrows clipping to the glyphs of the range, so filling the whole
            // band colours just those. It takes zero-based indexes: characters 3 to 6 are passed
            // as 2 and 5. If it reports failure, nothing is filled.
            if (gi.ApplyTextRangeRegion(pass.QXCanvas, pass.FormatQXCanvas, piece.data(),
                    static_cast<int>(piece.size()), dli->GetSpaceCount(), f(w - dli->GetTextWidth()), biDi, symbolFont,
                    index1 - 1, index2 - 1, r.Left, r.Left + f(spaceAtLeft), r.Top, r.Right, r.Bottom,
                    dli->GetLeftNoExpandIndex() - 1, dli->GetRightNoExpandIndex() - 1, saved))
                gi.FillRect(pass.QXCanvas, r);
        }
        // Clears the selection colour from the brush so that drawing the text does not fill its
        // background again.
        gi.SetBrush(pass.QXCanvas, 0, 255);
    }

    const int offsetInItem = offs + dli->Offs - 1;
    if (index1 < 1) {
        style.DrawStyleText(piece, *pass.QXCanvas, itemNo, offsetInItem, styleNo, this, spaceAtLeft, x - pass.XShift,
            y - pass.yshift, w, dli->Height, dli->DrawOffsY, dli->GetTextWidth(), dli->GetSpaceCount(), drawState,
            pass.InplaceOnMainCanvas, pass.InplaceOnMainCanvas, pass.ForMetafile, pass.LColorMode, pass.LDarkMode,
            pass.BiDiMode, pass.FormatQXCanvas, dli->GetLeftNoExpandIndex() - 1, dli->GetRightNoExpandIndex() - 1,
            nullptr, pass.LControl);
        // The overlay goes over the finished text and tints it. It is skipped for a completely
        // selected document, as is the partial drawing in the other branch.
        if (selected && pass.SemitransparentSelection && !completely)
            gi.FillRectAlpha(
                pass.QXCanvas, lines ? band : own, pass.SelectionFillColor, pass.SelectionFillPhysicalOpacity);
    } else if (!(completely && pass.SemitransparentSelection)) {
        // A semitransparent line selection needs the full line height here because no background
        // was filled earlier; in the other cases the record's own rectangle is enough.
        const fw::TRectF r = lines && pass.SemitransparentSelection ? band : own;
        style.DrawSelectedStyleText(piece, *pass.QXCanvas, itemNo, offsetInItem, styleNo, this, spaceAtLeft, r.Left,
            r.Top, r.Width(), r.Height(), dli->DrawOffsY, dli->GetTextWidth(), dli->GetSpaceCount(), drawState,
            pass.InplaceOnMainCanvas, pass.InplaceOnMainCanvas, pass.ForMetafile, pass.LColorMode, pass.LDarkMode,
            pass.BiDiMode, pass.FormatQXCanvas, index1, index2, dli->GetLeftNoExpandIndex() - 1,
            dli->GetRightNoExpandIndex() - 1, pass.LControl, selected);
    }
}

// Draws the sign for a paragraph end or line break, after the record or before it as `after` says.
// It returns without drawing inside a wrapped item or between items on one line. It may change the
// canvas font, and resets `LastDrawnStyleNo` when it does.
void TCustomQXFormattedData::DrawParaMark(TQXPaintPassState& pass, int drawItemNo, int paraNo, bool after)
{
    const int count = DrawItems.Count();
    auto* dli = DrawItems[drawItemNo];
    const int itemNo = dli->ItemNo;
    const bool last = drawItemNo == count - 1;
    if (after) {
        // The last record gets a mark without further tests, and testing for it first also keeps
        // the access to the next record in range.
        if (!last) {
            const int nextItemNo = DrawItems[drawItemNo + 1]->ItemNo;
            if (nextItemNo == itemNo || !IsFromNewLineEx(nextItemNo))
                return;
        }
    } else if ((drawItemNo > 0 && DrawItems[drawItemNo - 1]->ItemNo == itemNo) || !IsFromNewLineEx(itemNo))
        return;

    auto& style = *pass.LQXStyle;
    auto& gi = *pass.GraphicInterface;
    auto* canvas = pass.QXCanvas;
    // With no remembered style the item's own is used, raised to 0 if negative, because the value
    // serves as a text style index below.
    if (pass.LastDrawnStyleNo < 0)
        pass.LastDrawnStyleNo = std::max(GetActualStyle(GetItem(itemNo)), 0);
    pass.LastUsedTextDefBiDiMode = GetParaBiDiMode(paraNo);
    style.ApplyStyle(*canvas, pass.LastDrawnStyleNo, pass.LastUsedTextDefBiDiMode, true, true, nullptr, false, false,
        UseVerticalFonts(), nullptr, pass.PixelsPerInch);
    style.QXData = this;
    // The mark belongs to no item, so the item number that DrawText may have left in the style is
    // replaced.
    style.ItemNo = -1;
    if (style.TextBackgroundKind() != qxtbkSimple) {
        style.ApplyStyleTextColor(
            *canvas, pass.LastDrawnStyleNo, {}, false, pass.LColorMode, pass.LDarkMode, pass.LControl);
        gi.SetBrush(canvas, 0, 255);
    } else
        style.ApplyStyleColor(
            *canvas, pass.LastDrawnStyleNo, {}, false, pass.LColorMode, pass.LDarkMode, pass.LControl);
    // The style was applied here without the separate-canvas setting that DoApplyTextStyle passes,
    // so the next text piece must apply its own again.
    if (pass.FormatQXCanvas != pass.QXCanvas)
        pass.LastDrawnStyleNo = -1;
    if (const auto color = style.GetColorProperty(qxscpSpecialCharactersColor); color != 0)
        gi.SetFontColor(canvas, GetActualColor(color));
    if (auto* font = gi.GetFont(canvas)) {
        TQXKnownSymbolFont known;
        // A symbol font maps these code points to other pictures, so the mark is drawn in the
        // default bullet font.
        if (QX_GetKnownSymbolFont(font->Family(), known)) {
            font->SetFamily(QXDefaultLoadProperties->DefaultBulletFontName());
            pass.LastDrawnStyleNo = -1;
        }
        // Keeps the mark legible beside small text: size 8 becomes 12, while 14 stays.
        if (font->Size() < 12) {
            font->SetSize(12);
            pass.LastDrawnStyleNo = -1;
        }
    }

    // Tells a new paragraph from a mere line break. For a mark after the record, the next item
    // decides, and the end of the document counts as a paragraph end.
    const bool paraBreak = after ? last || IsParaStartEx(DrawItems[drawItemNo + 1]->ItemNo) : IsParaStartEx(itemNo);
    char16_t glyph;
    if (paraBreak)
        glyph = QXParagraphMarks == qxpmStandard ? ParagraphSign : ReturnArrow;
    else
        glyph = QXParagraphMarks == qxpmStandard ? ReturnArrow : DownArrow;
    if (glyph != ParagraphSign) {
        if (auto* font = gi.GetFont(canvas))
            font->SetFamily(SignFontFamily);
        pass.LastDrawnStyleNo = -1;
    }

    TQXTextDrawInfo info = gi.TextInit(canvas, &glyph, 1, false, false, 0, 0);
    const fw::TSizeF sz = gi.TextSize(canvas, &glyph, 1, false, false, info);
    const bool rtl = pass.BiDiMode == qxbdRightToLeft;
    // The sign goes outside the record, on the side that the reading direction calls for. For a
    // record at 100 with width 50 and a sign 8 wide, `x` is 150 on the right or 92 on the left,
    // before the shift to canvas coordinates.
    float x = (after && !rtl) || (!after && rtl) ? dli->Left + dli->Width : dli->Left - sz.Width;
    x -= pass.XShift;
    // Aligns the bottom of the sign with the bottom of the record, whatever their heights.
    const float y = GetDItemTop(pass, drawItemNo) + dli->Height - pass.yshift - sz.Height;
    gi.TextOut(canvas, x, y, 0, 0, &glyph, 1, pass.ForMetafile, info.get());
    gi.TextDone(canvas, info);
    if (QXVisibleSpecialCharacters.Has(qxscParagraphAttrs))
        DrawParaAttrs(
            pass, x, y, y, sz, *style.ParaStyles()->Items(paraNo), paraBreak, pass.BiDiMode, after, drawItemNo);
}

// Adds small signs around a mark already drawn: a triangle for an explicit paragraph direction, a
// square for the keep-together options, a circled digit for a heading level, and vertical lines
// for the clear options. Colours come from the font left on the canvas by DrawParaMark.
void TCustomQXFormattedData::DrawParaAttrs(TQXPaintPassState& pass, float left, float top, float textY, fw::TSizeF sz,
    const TCustomQXParaInfo& paraStyle, bool paraBreak, TQXBiDiMode biDiMode, bool after, int drawItemNo)
{
    auto& gi = *pass.GraphicInterface;
    auto* canvas = pass.QXCanvas;
    bool penSet = false;
    // Sets brush and pen on first use, so a paragraph without such attributes leaves the canvas
    // untouched.
    const auto setPen = [&] {
        if (penSet)
            return;
        penSet = true;
        const auto color = gi.GetFontColor(canvas);
        gi.SetBrush(canvas, color, 255);
        gi.SetPen(canvas, color, 1, qxpsSolid);
    };
    // The small signs scale with the mark: a height of 20 gives a side of 8.
    const float len = sz.Height * 2 / 5;
    float curLeft = left;
    float curTop = top;
    const bool rtl = biDiMode == qxbdRightToLeft;
    if (paraBreak) {
        bool signDrawn = false;
        if (paraStyle.BiDiMode != qxbdUnspecified) {
            setPen();
            const float midY = top + len / 2;
            if (paraStyle.BiDiMode == qxbdRightToLeft) {
                const float sideX = curLeft - 2;
                const fw::TPointF points[] = {{sideX, top}, {sideX, top + len}, {sideX - len / 2, midY}};
                gi.Polygon(canvas, points);
                curLeft = sideX - len / 2;
            } else {
                const float sideX = left + sz.Width + 2;
                const fw::TPointF points[] = {{sideX, top}, {sideX, top + len}, {sideX + len / 2, midY}};
                gi.Polygon(canvas, points);
                curLeft = sideX;
            }
            // A square that follows is placed below the triangle, with a gap of 2.
            curTop = top + len + 2;
            signDrawn = true;
        } else
            curLeft = left + sz.Width + 2;
        const bool heading = paraStyle.IsHeading(9);
        if (!heading
            && (paraStyle.Options.Has(qxpaoKeepLinesTogether) || paraStyle.Options.Has(qxpaoKeepWithNext)
                || paraStyle.Options.Has(qxpaoWidowOrphanControl))) {
            setPen();
            gi.Rectangle(canvas, curLeft, curTop, curLeft + len, curTop + len);
            signDrawn = true;
        }
        if (heading) {
            if (auto* font = gi.GetFont(canvas)) {
                font->SetFamily(SignFontFamily);
                font->SetStyle({});
            }
            // The digits are consecutive code points, so level 3 gives U+2776 + 2 = U+2778.
            const char16_t digit = static_cast<char16_t>(FirstCircledDigit + paraStyle.OutlineLevel - 1);
            TQXTextDrawInfo info = gi.TextInit(canvas, &digit, 1, false, false, 0, 0);
            const fw::TSizeF digitSize = gi.TextSize(canvas, &digit, 1, false, false, info);
            float x;
            // The digit goes on the side of the mark away from the text. If a triangle was drawn,
            // it moves out by a further `len`.
            if ((after && rtl) || (!after && !rtl))
                x = left - digitSize.Width - (signDrawn ? len : 0);
            else
                x = left + sz.Width + (signDrawn ? len : 0);
            // The triangle may have left the brush filled with the font colour, which must not
            // become the digit's background.
            gi.SetBrush(canvas, 0, 255);
            gi.TextOut(canvas, x, textY, 0, 0, &digit, 1, pass.ForMetafile, info.get());
            gi.TextDone(canvas, info);
            pass.LastDrawnStyleNo = -1;
        }
    }

    // The clear options belong to the item that begins the new line, so a mark after a record
    // looks at the next item; after the last record there is none.
    TCustomQXItemInfo* item = nullptr;
    if (after) {
        if (drawItemNo + 1 < DrawItems.Count())
            item = GetItem(DrawItems[drawItemNo + 1]->ItemNo);
    } else
        item = GetItem(DrawItems[drawItemNo]->ItemNo);
    if (item && (item->ItemOptions.Has(qxioClearLeft) || item->ItemOptions.Has(qxioClearRight))) {
        const auto color = gi.GetFontColor(canvas);
        gi.SetPen(canvas, color, 1, qxpsSolid);
        if (item->ItemOptions.Has(qxioClearLeft))
            gi.Line(canvas, left, top, left, top + sz.Height);
        if (item->ItemOptions.Has(qxioClearRight))
            gi.Line(canvas, left + sz.Width, top, left + sz.Width, top + sz.Height);
    }
}

namespace {

/// The glyph edges of a record's text, measured once for all the ranges asked of it.
struct TMeasuredRecord {
    TQXUnicodeString Text; ///< The record's text as shown.
    std::unique_ptr<TCustomQXGlyphDXData> Glyphs;
    bool HyphenAtEnd = false; ///< What `Text` was made with.
    /// `Text` keeps every offset of the record's text (nothing was dropped), so that a range needs no mapping.
    bool SameOffsets = false;
};

/// `GetSubItemCoordRanges`, for the record's text `recordText`.
bool SubItemCoordRanges(TCustomQXFormattedData& data, TQXPaintPassState& pass, int dItemNo,
    const TQXUnicodeString& recordText, int startOffs, int endOffs, int styleNo, TQXDrawLineInfo& dItem,
    TQXCoordRangeRecord& coords, TMeasuredRecord& measured)
{
    // Converts item offsets to 1-based record offsets and clamps them to the record. With `Offs`
    // 11 and 10 characters, the range 13 to 25 becomes 3 to 10.
    int a = std::max(startOffs + 1 - dItem.Offs, 1);
    int b = std::min(endOffs - dItem.Offs + 1, dItem.TextLength);
    const bool hyphenAtEnd = a >= data.GetOffsAfterDrawItem(dItemNo) && data.IsDrawItemLastOnWrappedLine(dItemNo);
    // The text is processed once for a record; only where that dropped units are the range's offsets mapped
    // through it again.
    if (!measured.Glyphs || !measured.SameOffsets || measured.HyphenAtEnd != hyphenAtEnd) {
        const auto& textStyle = *pass.LQXStyle->TextStyles()->Items(styleNo);
        const bool symbolFont = data.IsSymbolCharset(dItem.ItemNo);
        int to = b + 1;
        TQXUnicodeString s = QX_ReturnProcessedStringEx(
            recordText, textStyle, hyphenAtEnd, pass.ShowSpecialCharacters, true, symbolFont, a, to);
        b = to - 1;
        if (s.empty())
            return false;
        // The string can come out the same for another range, and then the measured glyph edges
        // are kept. Measuring relies on the formatting canvas already holding the style of this
        // record.
        if (!measured.Glyphs || s != measured.Text) {
            const bool useFormatCanvas = pass.FormatQXCanvas != pass.QXCanvas;
            measured.Glyphs
                = pass.GraphicInterface->GetGlyphDX(pass.FormatQXCanvas, s.data(), static_cast<int>(s.size()),
                    dItem.GetSpaceCount(), QXConvertToFormatCanvas(dItem.Width - dItem.GetTextWidth(), useFormatCanvas),
                    data.GetItemBiDiMode(dItem.ItemNo) != qxbdUnspecified, symbolFont, false, true,
                    dItem.GetLeftNoExpandIndex() - 1, dItem.GetRightNoExpandIndex() - 1);
            measured.Text = std::move(s);
        }
        measured.HyphenAtEnd = hyphenAtEnd;
        // Equal lengths are taken to mean that nothing was dropped, which lets later ranges index
        // the glyphs directly.
        measured.SameOffsets = measured.Text.size() == recordText.size();
    }
    TQXGraphicInterface::DoGetTextRangeCoords(a - 1, b - 1, *measured.Glyphs, coords, true);
    return true;
}

} // namespace

// Serves a single range with a fresh measurement. Both offsets are inclusive and count within the
// item. The result is in formatting-canvas units from the start of the text, so it must be
// converted and shifted before painting.
bool TCustomQXFormattedData::GetSubItemCoordRanges(TQXPaintPassState& pass, int dItemNo, int startOffs, int endOffs,
    int styleNo, TQXDrawLineInfo& dItem, TQXCoordRangeRecord& coords)
{
    TMeasuredRecord measured;
    return SubItemCoordRanges(*this, pass, dItemNo, DrawItems.GetString(dItemNo, *Items()), startOffs, endOffs, styleNo,
        dItem, coords, measured);
}

void TCustomQXFormattedData::DrawWordPainters(TQXPaintPassState& pass)
{
    pass.LastDrawnStyleNo = -1;
    int paraNo = pass.FirstParaNo;
    const bool useFormatCanvas = pass.FormatQXCanvas != pass.QXCanvas;
    for (int i = pass.FirstDLine; i <= pass.LastDLine; ++i) {
        auto* dli = DrawItems[i];
        // Runs before the range test because the paragraph number is carried from record to
        // record; skipping it for early records would lose a change.
        if (i > pass.FirstDLine)
            paraNo = GetItemParaEx2(dli->ItemNo, paraNo);
        if (i < pass.MinDItemNo)
            continue;
        // Ends the whole loop, not just this record: under the strict bottom rule, the first
        // record that does not fit completely stops the marks.
        if (i > pass.MaxDItemNo
            || (pass.UseClipRect && pass.StrictBottom && dli->Top + dli->Height > pass.ShiftedClipRect.Bottom))
            break;
        auto* item = GetItem(dli->ItemNo);
        if (!item->WordPaintList || item->StyleNo < 0)
            continue;
        // SubItemCoordRanges measures on the formatting canvas, so the style has to be there
        // before the painters are visited.
        DoApplyTextStyle(pass, dli->ItemNo, -1, paraNo, true);
        const int styleNo = GetActualStyle(item);
        const float top = GetDItemTop(pass, i) - pass.yshift;
        const float shift = dli->Left + dli->GetSpaceAtLeft() - pass.XShift;
        const auto& painters = *item->WordPaintList;
        // The painters over one record share its measured text: a line of many marks is measured once.
        TMeasuredRecord measured;
        TQXUnicodeString recordText;
        for (int j = 0; j < painters.Count(); ++j) {
            auto* painter = painters.Get(j);
            if (!painter->GetVisibility().Has(qxwpvNormal))
                continue;
            // Skips painters that do not overlap the record. For offsets 11 to 20, a mark starting
            // at 21 is skipped, and so is one at 5 of length 6, which ends at 10; with length 7 it
            // reaches 11 and is drawn.
            if (painter->StartOffs >= dli->Offs + dli->TextLength || painter->StartOffs + painter->Length <= dli->Offs)
                continue;
            if (!measured.Glyphs)
                recordText = DrawItems.GetString(i, *Items());
            TQXCoordRangeRecord coords;
            if (!SubItemCoordRanges(*this, pass, i, recordText, painter->StartOffs,
                    painter->StartOffs + painter->Length - 1, styleNo, *dli, coords, measured))
                continue;
            // One mark can cover several separate stretches, as in text of mixed direction, so the
            // painter is called once for each with the same index.
            for (const TQXCoordRangeRecord* range = &coords; range; range = range->PNext.get()) {
                const float l = QXConvertFromFormatCanvas(range->Left, useFormatCanvas) + shift;
                const float r = QXConvertFromFormatCanvas(range->Right, useFormatCanvas) + shift;
                painter->Draw(*pass.QXCanvas, dli, this, fw::TRectF(l, top, r, top + dli->Height), j);
            }
        }
    }
}

} // namespace folian
