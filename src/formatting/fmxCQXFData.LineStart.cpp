// Starting a screen line: the indents of the new line, paragraph spacing, the line height of at-least and
// exact spacing, lines narrowed around floating boxes, the placing of the boxes themselves, and the
// resolving of right, centre and decimal tabs once the text after them is known.

#include "formatting/fmxCQXFData.h"

#include "document/fmxQXDataRootPropsEx.h"
#include "formatting/fmxQXItemCast.h"
#include "foundation/fmxQXCoordFuncs.h"
#include "foundation/fmxQXStrFuncs.h"
#include "foundation/fmxQXUni.h"
#include "graphics/fmxQXFontCache.h"
#include "graphics/fmxQXGrIn.h"
#include "items/fmxQXItem.Rect.h"
#include "items/fmxQXItem.h"
#include "items/fmxQXItemTypes.h"
#include "items/fmxQXMarker.h"
#include "style/fmxQXStyle.ListStyles.h"
#include "style/fmxQXStyle.ParaStyles.h"
#include "style/fmxQXStyle.TextStyles.h"
#include "style/fmxQXStyle.h"

#include <vector>

namespace folian {

// Opens each screen line, and turns items and paragraph settings into the coordinates that the
// rest of a formatting pass works from. OnStartNewLine first closes the line above (trailing
// space, pending tab, final height), then takes the indents from GetIndents, adds paragraph
// spacing, and hands the line to AdjustLineWidthForFloating, which fits it between the boxes
// placed so far. FormatAddFloating places those boxes and records them in lists kept in the
// params. The same params carry the last aligned tab until UpdateLastTab can shift the text after
// it. The order matters: a line must be closed before its indents and baseline are replaced by
// those of the next one.
void TCustomQXFormattedData::FormatAddFloating(
    TQXFormatParams& params, const TQXScreenAndDevice& sad, int drawItemNo, float& y)
{
    if (!params.FloatingDrawItems)
        params.FloatingDrawItems = fw::Make<TQXFloatingDrawItems>();
    auto* dli = static_cast<TQXFloatingDrawLineInfo*>(DrawItems[drawItemNo]);
    auto& item = static_cast<TQXRectItemInfo&>(*GetItem(dli->ItemNo));
    TQXStyle* style = GetQXStyle();
    dli->FloatTop = y;
    dli->FloatType = item.VAlign == qxvaRight ? qxdifRight : qxdifLeft;
    if (GetFlags().Has(qxflPrinting)) {
        dli->FloatWidth = item.GetWidthEx(style, &sad, params.PixelsPerInch, params.MinLineWidth);
        dli->FloatHeight = item.GetHeightEx(style, &sad, params.PixelsPerInch, params.MinLineWidth);
    } else {
        dli->FloatWidth = item.GetWidth(style, params.PixelsPerInch, params.MinLineWidth);
        dli->FloatHeight = item.GetHeight(style, params.PixelsPerInch, params.MinLineWidth);
    }
    // The gap starts as the whole text width, taken from the unadjusted edges, because the current
    // line may already be narrowed by earlier boxes. AdjustLineSize then changes top, left and gap
    // in place.
    dli->FloatLeft = params.UnadjustedLeftIndent;
    float gapWidth = params.UnadjustedRightSide - params.UnadjustedLeftIndent;
    // An item with a page break before it is treated as clearing both sides, just as
    // AdjustLineWidthForFloating does for text lines.
    const bool clearLeft = item.ItemOptions.Has(qxioClearLeft) || item.ItemOptions.Has(qxioPageBreakBefore);
    const bool clearRight = item.ItemOptions.Has(qxioClearRight) || item.ItemOptions.Has(qxioPageBreakBefore);
    params.FloatingDrawItems->AdjustLineSize(params.UnadjustedLeftIndent, dli->FloatWidth, params.UnadjustedRightSide,
        dli->FloatTop, dli->FloatLeft, gapWidth, false, clearLeft, clearRight,
        params.FloatingDrawItemsInThisParaSection.get());
    // The search may have moved the box down, so the caller's y has to follow it.
    y = dli->FloatTop;
    // FloatLeft is now the left edge of the gap that was found. For a right-hand box, a gap of 300
    // starting at 50 and a box 80 wide give 50 + 300 - 80 = 270.
    if (dli->FloatType == qxdifRight)
        dli->FloatLeft += gapWidth - dli->FloatWidth;
    // Added after its place is settled; otherwise the box would be asked to avoid itself. The
    // second list holds the boxes of the current paragraph section and is dropped by
    // OnStartNewLine when a new section begins.
    params.FloatingDrawItems->Add(dli);
    if (!params.FloatingDrawItemsInThisParaSection)
        params.FloatingDrawItemsInThisParaSection = fw::Make<TQXFloatingDrawItems>();
    params.FloatingDrawItemsInThisParaSection->Add(dli);
}

namespace {

/// The marker that starts the paragraph of `firstParaItemNo`, or null.
TQXMarkerItemInfo* ParagraphMarker(TCustomQXFormattedData& data, int firstParaItemNo)
{
    if (firstParaItemNo < 0 || firstParaItemNo >= data.GetItemCount())
        return nullptr;
    return QXItemCast<TQXMarkerItemInfo>(data.GetItem(firstParaItemNo));
}

/// The list level of the paragraph that begins with `firstParaItemNo`: that of its marker, or, for the first
/// visible paragraph of a part whose list continues from before, the level that the part names; else null.
TQXListLevel* ParagraphListLevel(TCustomQXFormattedData& data, int firstParaItemNo)
{
    if (TQXMarkerItemInfo* marker = ParagraphMarker(data, firstParaItemNo))
        return marker->GetLevelInfo(data.GetQXStyle());
    int listNo = -1;
    int level = -1;
    if (data.State.Has(qxstFirstParaAborted) && firstParaItemNo == data.GetFirstNonHiddenItemNo()
        && data.GetFirstItemMarker(listNo, level))
        return QXGetLevelInfo(data.GetQXStyle(), listNo, level);
    return nullptr;
}

} // namespace

// Returns the indents in style units, not pixels; the callers convert them. firstParaItemNo is
// both input and output: a negative value is looked up here and handed back, so later lines of the
// same paragraph can skip the search. A list level takes precedence over the paragraph's own
// indent on the reading-start side.
void TCustomQXFormattedData::GetIndents(
    int itemNo, bool isParaSectionStart, int& firstParaItemNo, int& leftIndent, int& rightIndent, int& firstIndent)
{
    if (firstParaItemNo < 0)
        firstParaItemNo = GetFirstParaItemEx(itemNo);
    TQXStyle* style = GetQXStyle();
    const TCustomQXParaInfo& para = *style->ParaStyles()->Items(GetItemPara(firstParaItemNo));
    const bool rtl = para.BiDiMode == qxbdRightToLeft;
    // The list indent goes on the reading start; the paragraph's own indent stays on the other side.
    auto setList = [&](TQXStyleLength listIndent) {
        leftIndent = rtl ? para.LeftIndent : listIndent;
        rightIndent = rtl ? listIndent : para.RightIndent;
    };
    firstIndent = 0;
    // The first visible paragraph here continues one that began before this part, so its first
    // line is laid out as a continuation: no first-line indent and no marker indent.
    if (State.Has(qxstFirstParaAborted) && firstParaItemNo == GetFirstNonHiddenItemNo())
        isParaSectionStart = false;
    TQXMarkerItemInfo* marker = ParagraphMarker(*this, firstParaItemNo);
    TQXListLevel* level = marker ? marker->GetLevelInfo(style) : nullptr;
    if (isParaSectionStart) {
        // Asked only here: a continuation line would walk back over the whole section for nothing.
        const bool paraStart = !GetItem(GetFirstParaSectionItemEx(itemNo))->ItemOptions.Has(qxioBR);
        // The line with the marker starts at the marker's indent. A section begun by a line break
        // inside the same paragraph has no marker and lines up with the text at LeftIndent
        // instead.
        if (level) {
            setList(paraStart ? level->MarkerIndent : level->LeftIndent);
        } else {
            // The first-line indent is returned separately from leftIndent, since it shortens one
            // line and not the section. Full-width items and sections after a line break go
            // without it.
            if (!GetItem(itemNo)->GetBoolValue(qxbpFullWidth) && paraStart)
                firstIndent = para.FirstIndent;
            leftIndent = para.LeftIndent;
            rightIndent = para.RightIndent;
        }
    } else if (level) {
        setList(level->LeftIndent);
    } else {
        int listNo = -1;
        int levelNo = -1;
        TQXListLevel* continued = nullptr;
        // A continued list paragraph has no marker item here to ask, so the level comes from
        // GetFirstItemMarker; without this its text would fall back to the plain paragraph
        // indents.
        if (State.Has(qxstFirstParaAborted) && firstParaItemNo == GetFirstNonHiddenItemNo()
            && GetFirstItemMarker(listNo, levelNo))
            continued = QXGetLevelInfo(style, listNo, levelNo);
        if (continued) {
            setList(continued->LeftIndent);
        } else {
            leftIndent = para.LeftIndent;
            rightIndent = para.RightIndent;
        }
    }
    // The event gets the final say, after list and paragraph indents are chosen. It works on
    // coordinates, so its results are rounded back to whole style units; firstIndent is not
    // offered to it.
    if (auto* events = GetRootEvents()) {
        TQXCoord left = TQXCoord(leftIndent);
        TQXCoord right = TQXCoord(rightIndent);
        events->AdjustIndentsOnFormatting(this, itemNo, left, right);
        leftIndent = fw::Round(left);
        rightIndent = fw::Round(right);
    }
}

TQXListLevel* TCustomQXFormattedData::GetListLevelForItem(int itemNo)
{
    return ParagraphListLevel(*this, GetFirstParaItemEx(itemNo));
}

// Gives the width in device pixels that indents and marker take from a section, for the
// minimal-width calculations. The wrapping calculation passes false for evenNegativeFirstIndent,
// because the later lines still need the full indent; the no-wrap one passes true, because its
// single line really gains from a hanging indent.
float TCustomQXFormattedData::GetMaxIndent(int itemNo, int& firstParaItemNo, const TQXScreenAndDevice* sad,
    TQXFMXCanvas* qxCanvas, bool evenNegativeFirstIndent)
{
    if (firstParaItemNo < 0)
        firstParaItemNo = GetFirstParaItemEx(itemNo);
    TQXStyle* style = GetQXStyle();
    const float ppi = GetPixelsPerInch();
    const float minLine = qxCanvas ? style->GetGraphicInterface().MinLineWidth(qxCanvas) : 1.f;
    auto px = [&](TQXStyleLength v) { return style->GetAsDevicePixelsX(v, sad, ppi, minLine, false); };
    const TCustomQXParaInfo& para = *style->ParaStyles()->Items(GetItemPara(firstParaItemNo));
    // The paragraph is known: walking back to its start again for each section would make a long
    // paragraph cost the square of its sections.
    TQXListLevel* level = ParagraphListLevel(*this, firstParaItemNo);
    if (!level) {
        float result = px(para.LeftIndent) + px(para.RightIndent);
        // With indents of 40 and 10 and a first-line indent of -20, the result is 50 when
        // negatives are ignored and 30 when they count.
        if ((para.FirstIndent > 0 || evenNegativeFirstIndent) && !GetItem(itemNo)->GetBoolValue(qxbpFullWidth))
            result += px(para.FirstIndent);
        return result;
    }
    float result = px(level->LeftIndent);
    if (level->FirstIndent > 0 || evenNegativeFirstIndent)
        result += px(level->FirstIndent);
    if (TQXMarkerItemInfo* marker = ParagraphMarker(*this, firstParaItemNo)) {
        // The share of the marker's width that lies after its anchor depends on its alignment: all
        // of it, half or none. The larger of two ends wins. With LeftIndent 36, FirstIndent 0,
        // MarkerIndent 18 and a centred marker 12 wide, that is max(36 + 6, 18 + 12) = 42.
        const float w = marker->GetMinWidth(sad, qxCanvas, this);
        float counted = w;
        if (level->MarkerAlignment == qxmaRight)
            counted = 0;
        else if (level->MarkerAlignment == qxmaCenter)
            counted = w / 2;
        result = std::max(result + counted, px(level->MarkerIndent) + w);
    }
    // The list indent has replaced the paragraph indent on the reading-start side, so just the
    // opposite one is added, matching setList in GetIndents.
    result += para.BiDiMode == qxbdRightToLeft ? px(para.LeftIndent) : px(para.RightIndent);
    return result;
}

// Moves the text after a right, centre or decimal tab to its stop by widening the tab. It has to
// wait until that text is placed, because the shift depends on where the text ends or where its
// decimal separator lies.
void TCustomQXFormattedData::UpdateLastTab(TQXFormatParams& params, const TQXScreenAndDevice& sad)
{
    const int tabNo = params.LastTabDrawItemNo;
    if (tabNo < 0)
        return;
    // Cleared before the remaining exits, so the same tab cannot be shifted a second time.
    params.LastTabDrawItemNo = -1;
    const int lastNo = params.LastDrawItem - 1;
    // A tab with no text after it passes this test with tabNo equal to lastNo; its own right edge
    // then serves as the end of the text.
    if (tabNo > lastNo || lastNo >= DrawItems.Count())
        return;
    TQXDrawLineInfo& tab = *DrawItems[tabNo];
    const TQXDrawLineInfo& last = *DrawItems[lastNo];
    // A stop beyond the end of the line is pulled back to that end.
    const float stop = std::min(params.LastTabPosition, params.LineStartX + params.LineWidth);
    const float lastRight = last.Left + last.Width;
    float extra = 0;
    switch (params.LastTabAlign) {
    case qxtaRight:
        extra = stop - lastRight;
        break;
    case qxtaCenter:
        // Puts the middle of the text on the stop. With the stop at 200, the tab ending at 100 and
        // the text ending at 140, the shift is (200 + 100 - 140) / 2 = 80, and the text runs from
        // 180 to 220.
        extra = (stop + (stop - tab.Left - tab.Width) - lastRight) / 2;
        break;
    case qxtaDecimal: {
        int d = -1;
        int o = 0;
        // The left edge of the separator goes to the stop, so digits before it end there. Text
        // without a separator is aligned as for a right tab.
        if (FindDecimalSeparator(tabNo, lastNo, d, o))
            extra = stop
                - (DrawItems[d]->Left + DrawItems[d]->GetSpaceAtLeft() + GetDItemLengthToOffs(d, o, sad, params));
        else
            extra = stop - lastRight;
        break;
    }
    default:
        break;
    }
    // Text that already reaches past its place stays put; a tab is never narrowed here.
    if (extra <= 0)
        return;
    tab.Width += extra;
    for (int i = tabNo + 1; i <= lastNo; ++i)
        DrawItems[i]->Left += extra;
    // The running pen position moves with the text, or the next piece would be placed over the
    // shifted one.
    params.X += extra;
}

// Finds the first comma or full stop that is the system's decimal separator or directly follows a
// digit. offs is one-based: in "12.50" the point has index 2 and offs becomes 3. The outputs are
// left untouched when false is returned.
bool TCustomQXFormattedData::FindDecimalSeparator(int firstDItemNo, int lastDItemNo, int& dItemNo, int& offs)
{
    const char16_t separator = QXFormatSettings().DecimalSeparator;
    TQXStyle* style = GetQXStyle();
    char16_t prev = 0;
    for (int i = firstDItemNo; i <= lastDItemNo; ++i) {
        TCustomQXItemInfo& item = *GetItem(DrawItems[i]->ItemNo);
        if (item.StyleNo < 0) {
            // An object or a symbol-font piece breaks a number, so a digit before it does not
            // count. Between ordinary text pieces prev is kept, so a number split by a style
            // change is still recognised.
            prev = 0;
            continue;
        }
        if (style->TextStyles()->Items(GetActualStyle(&item))->IsSymbolCharset()) {
            prev = 0;
            continue;
        }
        const TQXUnicodeString piece = DrawItems.GetString(i, *Items());
        for (std::size_t k = 0; k < piece.size(); ++k) {
            const char16_t c = piece[k];
            if ((c == u',' || c == u'.') && (c == separator || (prev >= u'0' && prev <= u'9'))) {
                dItemNo = i;
                offs = int(k) + 1;
                return true;
            }
            prev = c;
        }
    }
    return false;
}

// Returns the distance from the start of a piece's text to the left edge of the character at the
// one-based offs, in document units rather than those of the formatting canvas. The space at the
// left of the piece is not included; UpdateLastTab adds it.
float TCustomQXFormattedData::GetDItemLengthToOffs(
    int dItemNo, int offs, const TQXScreenAndDevice& sad, TQXFormatParams& params)
{
    TQXDrawLineInfo& dli = *DrawItems[dItemNo];
    TCustomQXItemInfo& item = *GetItem(dli.ItemNo);
    TQXStyle* style = GetQXStyle();
    const TCustomQXParaInfo& para = *style->ParaStyles()->Items(GetItemParaEx(dli.ItemNo));
    ApplyFontWhileFormatting(params, sad, dli.ItemNo, para.BiDiMode);
    const TFontInfo& textStyle = *style->TextStyles()->Items(GetActualStyle(&item));
    const TQXUnicodeString piece = QX_ReturnProcessedString(DrawItems.GetString(dItemNo, *Items()), textStyle, false,
        CanShowSpecialCharacters(), false, params.IsSymbolFont);
    const int length = int(piece.size());
    std::vector<float> positions(std::size_t(length) + 2, 0.f);
    // Whatever width remains beyond the text and its left space is extra room from justification,
    // which GetCaretPositions needs to spread over the spaces.
    const float justify
        = QXConvertToFormatCanvas(dli.Width - dli.GetSpaceAtLeft() - dli.GetTextWidth(), params.UseFormatCanvas);
    const bool rtl = textStyle.BiDiMode == qxbdRightToLeft
        || (textStyle.BiDiMode == qxbdUnspecified && para.BiDiMode == qxbdRightToLeft);
    style->GetGraphicInterface().GetCaretPositions(params.FormatCanvas, piece.data(), length, dli.GetSpaceCount(),
        justify, rtl, params.IsSymbolFont, positions.data(), dli.GetLeftNoExpandIndex() - 1,
        dli.GetRightNoExpandIndex() - 1);
    // For offs 3 this reads positions[2], the caret before the third character. The clamp keeps
    // the index within the length + 2 entries allocated above.
    const int index = std::clamp(offs - 1, 0, length + 1);
    return QXConvertFromFormatCanvas(positions[std::size_t(index)], params.UseFormatCanvas);
}

void TCustomQXFormattedData::EndWrappedLine(TQXFormatLineState& state)
{
    TQXFormatParams& params = *state.Params;
    const TQXScreenAndDevice& sad = *state.Sad;
    TQXStyle* style = GetQXStyle();
    TQXGraphicInterface& gi = style->GetGraphicInterface();
    const int lastNo = params.LastDrawItem - 1;
    TQXDrawLineInfo& last = *DrawItems[lastNo];
    TCustomQXItemInfo& lastItem = *GetItem(last.ItemNo);
    const bool text = lastItem.StyleNo >= 0 && last.TextLength > 0;
    // Offs is one-based and ItemText zero-based: a piece with Offs 1 and TextLength 6 ends at
    // index 5.
    auto pieceEnd = [&] { return lastItem.ItemText[std::size_t(last.Offs + last.TextLength - 2)]; };
    // The space at the end of a wrapped line takes no room.
    if (!params.SpaceEaten && text && pieceEnd() == u' ') {
        // A piece that is nothing but the space is removed when the same item has an earlier piece
        // before it on this line. Otherwise the record stays, possibly with length zero, so that
        // the line or the item keeps its record.
        if (last.TextLength == 1 && lastNo > 0 && DrawItems[lastNo - 1]->ItemNo == last.ItemNo && !last.FromNewLine) {
            DrawItems.Delete(lastNo);
            params.LastDrawItem -= 1;
        } else {
            last.TextLength -= 1;
            const int styleNo = GetActualStyle(&lastItem);
            const TFontInfo& textStyle = *style->TextStyles()->Items(styleNo);
            const TCustomQXParaInfo& para = *style->ParaStyles()->Items(GetItemParaEx(last.ItemNo));
            DoApplyFontWhileFormatting(params, sad, styleNo, para.BiDiMode);
            const TQXUnicodeString piece = QX_ReturnProcessedString(DrawItems.GetString(lastNo, *Items()), textStyle,
                false, CanShowSpecialCharacters(), false, params.IsSymbolFont);
            const bool rtl = textStyle.BiDiMode == qxbdRightToLeft
                || (textStyle.BiDiMode == qxbdUnspecified && para.BiDiMode == qxbdRightToLeft);
            // Measured again as a whole instead of subtracting a space's width.
            last.Width = QXConvertFromFormatCanvas(
                gi.TextWidth(params.FormatCanvas, piece, rtl, false), params.UseFormatCanvas);
            // Measuring may have switched the canvas to the ended line's font; the style the
            // caller is working in is put back.
            if (state.TextStyleNo >= 0 && state.TextStyleNo != styleNo)
                DoApplyFontWhileFormatting(params, sad, state.TextStyleNo, state.Para->BiDiMode);
        }
        params.SpaceEaten = true;
    }
    // A soft hyphen at a wrapped end shows as a hyphen, unless soft hyphens are shown as marks anyway.
    const bool hyphensShown = CanShowSpecialCharacters() && QXVisibleSpecialCharacters.Has(qxscSoftHyphen);
    // Looked up afresh, because the last record may just have been deleted; the length test below
    // also covers a piece that was reduced to nothing.
    TQXDrawLineInfo& end = *DrawItems[params.LastDrawItem - 1];
    TCustomQXItemInfo& endItem = *GetItem(end.ItemNo);
    if (!hyphensShown && endItem.StyleNo >= 0 && end.TextLength > 0
        && endItem.ItemText[std::size_t(end.Offs + end.TextLength - 2)] == u'\u00AD') {
        const int styleNo = GetActualStyle(&endItem);
        TQXFontInfoCacheItem* entry
            = styleNo < params.FontInfoCache->Count() ? params.FontInfoCache->ItemsAsIs(styleNo) : nullptr;
        if (!entry) {
            entry = params.FontInfoCache->Items(styleNo);
            params.LastTextStyle = -1;
        }
        if (!entry->IsSymbolFont)
            end.Width += entry->HyphenWidth;
    }
}

// Called both for a wrap within a section (wrapping is true) and for the start of a new section.
// It leaves the indents, LineStartX, LineWidth, LineStartY and the baseline ready for the first
// item of the line.
void TCustomQXFormattedData::OnStartNewLine(TQXFormatLineState& state, bool wrapping)
{
    TQXFormatParams& params = *state.Params;
    const TQXScreenAndDevice& sad = *state.Sad;
    TQXStyle* style = GetQXStyle();
    const int itemNo = state.ItemNo;

    // A pass that starts inside a paragraph has no line of its own to end: the one above is finished.
    if (wrapping && params.LastDrawItem > 0 && !params.DontFSL)
        EndWrappedLine(state);

    // Comes after the trailing space is trimmed, so a right-aligned tab does not leave a gap for
    // it, and before the line is finished with its final positions.
    UpdateLastTab(params, sad);
    FinishScreenLine(sad, params.IsParaSectionStart, state.ExtraSpaceBelowLine, params, *state.Canvas);

    int l = 0;
    int r = 0;
    int f = 0;
    GetIndents(itemNo, params.IsParaSectionStart, params.FirstParaItemNo, l, r, f);
    if (params.FirstParaItemNo < 0)
        params.FirstParaItemNo = GetFirstParaItemEx(itemNo);
    auto pxX = [&](TQXStyleLength v) {
        return style->GetAsDevicePixelsX(v, &sad, params.PixelsPerInch, params.MinLineWidth, false);
    };
    auto pxY = [&](TQXStyleLength v) {
        return style->GetAsDevicePixelsY(v, &sad, params.PixelsPerInch, params.MinLineWidth, false);
    };
    params.LeftIndent = pxX(l);
    params.RightIndent = pxX(r);
    params.FirstIndent = pxX(f);

    // Space between paragraphs is the previous one's space after plus this one's space before. A
    // section begun by a line break gets neither. Both go into prevdesc, the distance from the
    // baseline above to the top of this line.
    if (params.IsParaSectionStart && IsParaStartEx(itemNo)) {
        if (const int prev = GetPrevNonHiddenItemNo(itemNo); prev >= 0)
            params.prevdesc += pxY(style->ParaStyles()->Items(GetItemParaEx(prev))->SpaceAfter());
        params.prevdesc += pxY(state.Para->SpaceBefore());
    }
    params.baseline += state.ExtraSpaceBelowLine;
    params.LineBase = params.baseline;
    // With a baseline of 100, 2 of extra space and a prevdesc of 5 + 6 + 4, the baseline becomes
    // 102 and the line starts at 117.
    state.Y = params.baseline + params.prevdesc;

    const bool wraps = !state.Para->Options.Has(qxpaoNoWrap) && params.AllowWordWrap;
    // Lines that do not wrap are measured against the whole document width, others against the
    // text width.
    params.LineWidth = (wraps ? TextWidth : DocumentWidth) - (params.LeftIndent + params.RightIndent);
    // Kept apart from LeftIndent and LineWidth, which boxes may narrow: both new boxes and later
    // searches for a gap start from these full edges.
    params.UnadjustedLeftIndent = params.LeftMargin + params.LeftIndent;
    params.UnadjustedRightSide = params.UnadjustedLeftIndent + params.LineWidth;
    if (!wrapping)
        params.FloatingDrawItemsInThisParaSection.reset();
    AdjustLineWidthForFloating(state);

    // Read after the adjustment for boxes, which may have moved the line down.
    params.LineStartY = state.Y;
    params.TextLength = 0;
    params.LineHasFloating = false;
    params.LineHasPlaceholders = false;
    params.NeedRecalcY = false;
    if (state.Para->LineSpacingType == qxlsLineHeightExact || state.Para->LineSpacingType == qxlsLineHeightAtLeast) {
        // A line box is never less than 4 pixels; four fifths of it lie above the baseline.
        const float h = std::max(4.f, pxY(state.Para->LineSpacing));
        params.LineHeightAbove = float(fw::Round(h * 0.8f));
        // Taken as the remainder, so both parts add up to h despite the rounding: 4 pixels split
        // into 3 and 1.
        params.LineHeightBelow = h - params.LineHeightAbove;
    }
    params.CanBeFloatingAtTheBeginning = true;
}

// Narrows the new line to the gap between floating boxes, or moves it below them when its minimal
// width does not fit. The closing steps for the first-line indent and LineStartX run with or
// without boxes.
void TCustomQXFormattedData::AdjustLineWidthForFloating(TQXFormatLineState& state)
{
    TQXFormatParams& params = *state.Params;
    if (!params.FloatingDrawItems || params.FloatingDrawItems->Count() == 0) {
        params.MovedDownBecauseOfFloating = false;
    } else {
        const float oldY = state.Y;
        TCustomQXItemInfo& item = *state.Item;
        const bool pageBreak = item.ItemOptions.Has(qxioPageBreakBefore);
        // AdjustLineSize works in positions that include the left margin, while LeftIndent is
        // relative to it; the margin is added for the call and taken off again below.
        params.LeftIndent += params.LeftMargin;
        params.FloatingDrawItems->AdjustLineSize(params.UnadjustedLeftIndent,
            CalculateMinLineWidth(state.ItemNo, state.Sad, state.Canvas), params.UnadjustedRightSide, state.Y,
            params.LeftIndent, params.LineWidth, true, item.ItemOptions.Has(qxioClearLeft) || pageBreak,
            item.ItemOptions.Has(qxioClearRight) || pageBreak, params.FloatingDrawItemsInThisParaSection.get());
        // Working out the minimal width can apply other fonts to the canvas, so the remembered
        // style no longer describes it.
        params.LastTextStyle = -1;
        params.LeftIndent -= params.LeftMargin;
        // The baseline moves down by as much as the line did, or later lines would be placed from
        // the old height.
        params.baseline += state.Y - oldY;
        params.MovedDownBecauseOfFloating = !QXIsZeroCoord(state.Y - oldY);
    }
    // Taken off last, so the gap is searched with the full line width; a negative first-line
    // indent widens the line and starts it further left.
    params.LineWidth -= params.FirstIndent;
    params.LineStartX = params.LeftMargin + params.LeftIndent + params.FirstIndent;
}

} // namespace folian
