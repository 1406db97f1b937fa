// Breaking text into lines: how far a word runs on across item boundaries, and whether the rest of such a
// word still fits on the current line.

#include "formatting/fmxCQXFData.h"

#include "foundation/fmxQXLineBreak.h"
#include "foundation/fmxQXUni.h"
#include "graphics/fmxQXFontCache.h"
#include "graphics/fmxQXGrIn.h"
#include "items/fmxQXItem.Rect.h"
#include "items/fmxQXItem.h"
#include "items/fmxQXItemTypes.h"
#include "style/fmxQXStyle.ParaStyles.h"
#include "style/fmxQXStyle.TextStyles.h"
#include "style/fmxQXStyle.h"

namespace folian {

namespace {

constexpr char16_t SoftHyphen = u'\u00AD';

bool IsSpace(char16_t c)
{
    return c == u' ';
}

/// The number of units of `s` without its trailing spaces.
int TrimmedLength(fw::UnicodeView s)
{
    std::size_t n = s.size();
    while (n > 0 && IsSpace(s[n - 1]))
        --n;
    return int(n);
}

/// The class of unit `i` of `s`, with a surrogate pair taken whole.
TQXLineBreakClass ClassAt(fw::UnicodeView s, std::size_t i)
{
    const char16_t c = s[i];
    if (c >= 0xDC00 && c <= 0xDFFF) {
        if (i > 0 && s[i - 1] >= 0xD800 && s[i - 1] <= 0xDBFF)
            return QXGetCharLineBreakClass32(0x10000 + ((char32_t(s[i - 1]) - 0xD800) << 10) + (c - 0xDC00));
        return qxu_lb_AL;
    }
    return QXGetCharLineBreakClass(c);
}

} // namespace

void TCustomQXFormattedData::GetWrapPlaceAfterItem(int& itemNo, int& offs)
{
    const int count = GetItemCount();
    offs = GetOffsAfterItem(itemNo);

    // The last non-space character before the end of the item, over the text items of the same line.
    char16_t lastChar = 0;
    TQXLineBreakClass lastClass = qxu_lb_AL;
    bool spacesSeen = false;
    bool nonSpaceSeen = false;
    if (GetItem(itemNo)->StyleNo >= 0) {
        for (int i = itemNo; i >= 0 && !nonSpaceSeen;) {
            if (!IsHidden(i)) {
                if (GetItem(i)->StyleNo < 0)
                    break;
                const TQXUnicodeString text = GetItemText(i);
                const int trimmed = TrimmedLength(text);
                if (trimmed < int(text.size()))
                    spacesSeen = true;
                if (trimmed > 0) {
                    lastChar = text[std::size_t(trimmed - 1)];
                    lastClass = ClassAt(text, std::size_t(trimmed - 1));
                    nonSpaceSeen = true;
                    break;
                }
            }
            if (IsFromNewLine(i))
                break;
            i = GetPrevNonHiddenItemNo(i);
        }
    }

    int candidateItem = itemNo;
    int candidateOffs = offs;
    bool nonTextSeen = GetItem(itemNo)->StyleNo < 0;
    int prevVisible = itemNo;
    for (int j = itemNo + 1; j < count && (IsHidden(j) || !IsFromNewLine(j)); ++j) {
        if (IsHidden(j))
            continue;
        TCustomQXItemInfo& item = *GetItem(j);
        if (item.StyleNo < 0) {
            if (!item.GetBoolValue(qxbpKeepWithPrior))
                break;
            candidateItem = j;
            candidateOffs = 1;
            nonTextSeen = true;
            prevVisible = j;
            continue;
        }
        if (nonTextSeen || IsWideEmptyTextItem(j))
            break;
        const TQXUnicodeString text = GetItemText(j);
        const int trimmed = TrimmedLength(text);
        if (trimmed == 0) {
            if (!nonSpaceSeen) {
                itemNo = prevVisible;
                offs = GetOffsAfterItem(prevVisible);
                return;
            }
            spacesSeen = true;
            prevVisible = j;
            continue;
        }
        char16_t nextChar = lastChar;
        TQXLineBreakClass nextClass = lastClass;
        const int r = QXFindFirstLineBreak(text, lastChar, lastClass, spacesSeen, nextChar, nextClass);
        if (r < 0)
            break;
        if (r < trimmed) {
            itemNo = j;
            offs = r + 1;
            return;
        }
        candidateItem = j;
        candidateOffs = trimmed + 1;
        spacesSeen = trimmed < int(text.size());
        lastChar = nextChar;
        lastClass = nextClass;
        nonSpaceSeen = true;
        prevVisible = j;
    }
    itemNo = candidateItem;
    offs = candidateOffs;
}

bool TCustomQXFormattedData::NextItemsCanBePlacedOnThisLine(TQXFormatLineState& state, float curDrawItemWidth)
{
    TQXFormatParams& params = *state.Params;
    if (state.Para->Options.Has(qxpaoNoWrap))
        return true;
    TQXStyle* style = GetQXStyle();
    TQXGraphicInterface& gi = style->GetGraphicInterface();
    const float spaceTillEnd = std::max(0.f, params.LineWidth - params.X);
    float rest = QXConvertToFormatCanvas(spaceTillEnd - curDrawItemWidth, params.UseFormatCanvas);

    int wrapItem = state.ItemNo;
    int wrapOffs = 0;
    GetWrapPlaceAfterItem(wrapItem, wrapOffs);
    if (wrapItem > state.ItemNo && wrapOffs <= GetOffsBeforeItem(wrapItem)) {
        wrapItem = GetPrevNonHiddenItemNo(wrapItem);
        wrapOffs = GetOffsAfterItem(wrapItem);
    }
    TCustomQXItemInfo& current = *GetItem(state.ItemNo);
    if (wrapItem == state.ItemNo && current.StyleNo >= 0 && !params.IsSymbolFont) {
        const TQXUnicodeString text = GetItemText(state.ItemNo);
        if (!text.empty() && text.back() == SoftHyphen) {
            const int styleNo = GetActualStyle(&current);
            rest -= params.FontInfoCache->Items(styleNo)->HyphenWidthFC;
            if (rest < 0)
                return false;
        }
    }

    int chars = params.TextLength;
    bool styleChanged = false;
    for (int j = state.ItemNo + 1; j <= wrapItem; ++j) {
        if (IsHidden(j))
            continue;
        TCustomQXItemInfo& item = *GetItem(j);
        if (item.StyleNo < 0) {
            // Sized as it would be placed, through a record that is thrown away.
            auto* rect = dynamic_cast<TQXNonTextItemInfo*>(&item);
            auto dli = GetStandardDrawLineInfoClass(item, *state.Para).Create();
            float hShift = 0;
            float desc = 0;
            item.OnDocWidthChange(params.LineWidth, dli.get(), *state.Canvas, this, state.Sad, hShift, desc,
                GetDocWidthChangeState(params));
            float width = dli->Width;
            if (rect && !item.GetBoolValueEx(qxbpActualPrintSize, style))
                width = GetFlags().Has(qxflPrinting)
                    ? rect->GetWidthEx(style, state.Sad, params.PixelsPerInch, params.MinLineWidth)
                    : rect->GetWidth(style, params.PixelsPerInch, params.MinLineWidth);
            rest -= QXConvertToFormatCanvas(width, params.UseFormatCanvas);
            chars += 1;
        } else {
            const int styleNo = GetActualStyle(&item);
            if (styleNo != params.LastTextStyle) {
                DoApplyFontWhileFormatting(params, *state.Sad, styleNo, state.Para->BiDiMode);
                styleChanged = true;
            }
            const TFontInfo& textStyle = *style->TextStyles()->Items(styleNo);
            TQXUnicodeString text = GetItemText(j);
            if (j == wrapItem)
                text.resize(std::size_t(std::clamp(wrapOffs - 1, 0, int(text.size()))));
            const bool hyphenAtEnd = j == wrapItem && !text.empty() && text.back() == SoftHyphen;
            const TQXUnicodeString shown = QX_ReturnProcessedString(
                text, textStyle, hyphenAtEnd, CanShowSpecialCharacters(), false, params.IsSymbolFont);
            rest -= gi.TextWidth(params.FormatCanvas, shown, state.Para->BiDiMode == qxbdRightToLeft, false);
            chars += int(text.size());
        }
        if ((params.MaxLength > 0 && chars > params.MaxLength) || rest < 0) {
            if (styleChanged)
                ApplyFontWhileFormatting(params, *state.Sad, state.ItemNo, state.Para->BiDiMode);
            return false;
        }
    }
    if (styleChanged && current.StyleNo >= 0)
        ApplyFontWhileFormatting(params, *state.Sad, state.ItemNo, state.Para->BiDiMode);
    if (wrapItem == state.ItemNo && (current.StyleNo < 0 || GetItemText(state.ItemNo).empty()))
        return rest >= 0;
    return true;
}

} // namespace folian
