// Breaking text into lines: the loop that cuts a text item into one piece per screen line, how far a word
// runs on across item boundaries, and whether the rest of such a word still fits on the current line.
//
// The loop keeps a cursor into the item's text and hands the measurer no more than about twice what the
// rest of the line can hold (for plain text, little more than the line that it fills), so a long item
// costs its length once, not once per line.

#include "formatting/fmxCQXFData.h"

#include "formatting/fmxQXFit.h"
#include "foundation/fmxQXCoordFuncs.h"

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

#include <algorithm>
#include <cstdint>
#include <optional>
#include <utility>

namespace folian {

namespace {

constexpr char16_t SoftHyphen = u'\u00AD';
/// How far a measured prefix may run on to end after a blank; longer words are cut where the bound falls.
constexpr int MaxWordLookahead = 64;

bool IsSpace(char16_t c)
{
    return c == u' ';
}

/// Printable ASCII only: its prefix widths grow with the prefix, whatever layout measures them.
bool IsPlainText(fw::UnicodeView s)
{
    return std::all_of(s.begin(), s.end(), [](char16_t c) { return c >= 0x20 && c < 0x7F; });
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

/// The text of a run as `QX_ReturnProcessedString` shows it when no hyphen is added or removed: `text`
/// itself where that changes nothing, which is nearly always, else the changed copy kept in `storage`.
fw::UnicodeView ShownText(
    fw::UnicodeView text, const TFontInfo& textStyle, bool showSpecialChars, bool symbolFont, TQXUnicodeString& storage)
{
    const bool unchanged = symbolFont
        || (!textStyle.StyleEx.Has(qxfsAllCaps)
            && std::none_of(text.begin(), text.end(), [](char16_t c) { return c == SoftHyphen || c == u'\u2011'; }));
    if (unchanged)
        return text;
    storage = QX_ReturnProcessedString(text, textStyle, false, showSpecialChars, false, symbolFont);
    return storage;
}

} // namespace

void TCustomQXFormattedData::GetWrapPlaceAfterItem(int& itemNo, int& offs)
{
    const int count = GetItemCount();
    offs = GetOffsAfterItem(itemNo);

    // The last non-space character before the end of the item, over the text items of the same line. A
    // hidden item that starts a line starts it for the items shown after it, so the walks stop there too.
    char16_t lastChar = 0;
    TQXLineBreakClass lastClass = qxu_lb_AL;
    bool spacesSeen = false;
    bool nonSpaceSeen = false;
    if (GetItem(itemNo)->StyleNo >= 0) {
        for (int i = itemNo; i >= 0; --i) {
            if (!IsHidden(i)) {
                if (GetItem(i)->StyleNo < 0)
                    break;
                const TQXUnicodeString& text = GetItem(i)->ItemText;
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
        }
    }

    int candidateItem = itemNo;
    int candidateOffs = offs;
    bool nonTextSeen = GetItem(itemNo)->StyleNo < 0;
    int prevVisible = itemNo;
    for (int j = itemNo + 1; j < count && !IsFromNewLine(j); ++j) {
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
        const TQXUnicodeString& text = GetItem(j)->ItemText;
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

void TCustomQXFormattedData::GetWrapPlaceAfterItemInPass(TQXFormatParams& params, int& itemNo, int& offs)
{
    // The walk from an item passes the later items of its word without finding a break, so each of them
    // would find the same place.
    if (params.WrapPlaceFrom >= 0 && itemNo >= params.WrapPlaceFrom
        && (itemNo == params.WrapPlaceFrom || itemNo < params.WrapPlaceItemNo)) {
        itemNo = params.WrapPlaceItemNo;
        offs = params.WrapPlaceOffs;
        return;
    }
    params.WrapPlaceFrom = itemNo;
    GetWrapPlaceAfterItem(itemNo, offs);
    params.WrapPlaceItemNo = itemNo;
    params.WrapPlaceOffs = offs;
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
    GetWrapPlaceAfterItemInPass(params, wrapItem, wrapOffs);
    if (wrapItem > state.ItemNo && wrapOffs <= GetOffsBeforeItem(wrapItem)) {
        wrapItem = GetPrevNonHiddenItemNo(wrapItem);
        wrapOffs = GetOffsAfterItem(wrapItem);
    }
    TCustomQXItemInfo& current = *GetItem(state.ItemNo);
    if (wrapItem == state.ItemNo && current.StyleNo >= 0 && !params.IsSymbolFont) {
        const TQXUnicodeString& text = current.ItemText;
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
            const TFontInfo& textStyle = *style->TextStyles()->Items(styleNo);
            fw::UnicodeView text = item.ItemText;
            if (j == wrapItem)
                text = text.substr(0, std::size_t(std::clamp(wrapOffs - 1, 0, int(text.size()))));
            const bool hyphenAtEnd = j == wrapItem && !text.empty() && text.back() == SoftHyphen;
            const TQXUnicodeString shown = QX_ReturnProcessedString(
                text, textStyle, hyphenAtEnd, CanShowSpecialCharacters(), false, textStyle.IsSymbolCharset());
            const bool rtl = state.Para->BiDiMode == qxbdRightToLeft;
            const int cacheKey = styleNo * 2 + (rtl ? 1 : 0);
            std::optional<float> width = params.WidthCache.Find(cacheKey, shown);
            if (!width) {
                if (styleNo != params.LastTextStyle) {
                    DoApplyFontWhileFormatting(params, *state.Sad, styleNo, state.Para->BiDiMode);
                    styleChanged = true;
                }
                width = gi.TextWidth(params.FormatCanvas, shown, rtl, false);
                params.WidthCache.Add(cacheKey, shown, *width);
            }
            rest -= *width;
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
    if (wrapItem == state.ItemNo && (current.StyleNo < 0 || current.ItemText.empty()))
        return rest >= 0;
    return true;
}

bool TCustomQXFormattedData::AllowSplitBefore(TQXFormatLineState& state)
{
    const int itemNo = state.ItemNo;
    if (GetQXStyle()->LineWrapMode() != qxWrapNormal || itemNo == 0 || state.StartsLine)
        return true;
    const int prev = GetPrevNonHiddenItemNo(itemNo);
    if (prev < 0 || GetItem(prev)->StyleNo < 0)
        return true;
    int wrapItem = prev;
    int wrapOffs = 0;
    GetWrapPlaceAfterItemInPass(*state.Params, wrapItem, wrapOffs);
    return (wrapItem == prev && wrapOffs == GetOffsAfterItem(prev)) || (wrapItem == itemNo && wrapOffs <= 1);
}

void TCustomQXFormattedData::AddTextDrawItem(TQXFormatLineState& state, int offs, int length, float width, bool newLine)
{
    TQXFormatParams& params = *state.Params;
    TCustomQXItemInfo& item = *state.Item;
    const TQXFontInfoCacheItem& entry = *params.FontInfoCache->Items(state.TextStyleNo);
    const bool exact = state.Para->LineSpacingType == qxlsLineHeightExact;
    const bool atLeast = state.Para->LineSpacingType == qxlsLineHeightAtLeast;
    const float ascent = params.TextMetric.tmAscent + params.VerticalOffs;
    const float descent = params.TextMetric.tmDescent - params.VerticalOffs;

    auto owned = GetStandardDrawLineInfoClass(item, *state.Para).Create();
    TQXDrawLineInfo& dli = *owned;
    dli.ItemNo = state.ItemNo;
    dli.Offs = offs;
    if (newLine) {
        dli.FromNewLine = true;
        dli.FromNewPara = offs <= 1 && state.StartsLine;
        dli.FloatingAboveUsed = params.MovedDownBecauseOfFloating || params.FloatingDrawItems;
        params.X = 0;
        params.prevabove = ascent;
        if (exact || (atLeast && params.prevabove < params.LineHeightAbove)) {
            params.prevabove = params.LineHeightAbove;
            state.Y = params.baseline + params.prevdesc + params.prevabove - ascent;
        }
        params.baseline += params.prevdesc + params.prevabove;
    } else {
        AdjustLineHeight(state, ascent);
        state.Y = params.baseline - ascent;
        dli.FromNewLine = false;
        if (params.LastDrawItem > 0)
            dli.FloatingAboveUsed = DrawItems[params.LastDrawItem - 1]->FloatingAboveUsed;
    }
    dli.Left = params.LineStartX + params.X;
    dli.Top = state.Y;
    dli.Width = width;
    dli.Height = entry.EmptyLineHeight;
    dli.DrawOffsY = entry.DrawOffsetY;
    dli.TextLength = length;
    params.TextLength += length;
    const bool firstOfItem = params.LastDrawItem == 0 || DrawItems[params.LastDrawItem - 1]->ItemNo != state.ItemNo;
    if (firstOfItem && !ShareItems())
        item.DrawItemNo = params.LastDrawItem;
    DrawItems.Insert(params.LastDrawItem, std::move(owned));
    params.LastDrawItem += 1;
    if (newLine || params.prevdesc < descent)
        params.prevdesc = descent;
    if (exact || (atLeast && params.prevdesc < params.LineHeightBelow))
        params.prevdesc = params.LineHeightBelow;
    params.X += width;
}

namespace {

/// A character cluster is never cut: `length` units from `text` widened to the end of the cluster it ends in.
int AdjustMaxFit(fw::UnicodeView text, int length)
{
    const char16_t* start = text.data();
    int widened = 0;
    while (widened < length)
        widened = int(QXU_NextChar(start + widened) - start);
    return std::min(widened, int(text.size()));
}

/// Trailing spaces of `text` plus one: how much a retry takes off the rest; 1 when that is all of it.
int GetLengthDecrement(fw::UnicodeView text)
{
    const int n = int(text.size()) - TrimmedLength(text) + 1;
    return n > int(text.size()) ? 1 : n;
}

} // namespace

void TCustomQXFormattedData::FormatTextItem(TQXFormatLineState& state, const TQXUnicodeString& origText)
{
    TQXFormatParams& params = *state.Params;
    const TQXScreenAndDevice& sad = *state.Sad;
    TQXStyle* style = GetQXStyle();
    TQXGraphicInterface& gi = style->GetGraphicInterface();
    const int itemNo = state.ItemNo;
    const int styleNo = state.TextStyleNo;
    const TFontInfo& textStyle = *style->TextStyles()->Items(styleNo);
    TQXUnicodeString changed;
    const fw::UnicodeView processed
        = ShownText(origText, textStyle, CanShowSpecialCharacters(), params.IsSymbolFont, changed);
    const TQXLineWrapMode wrapMode = style->LineWrapMode();
    const bool noWrapPara = state.Para->Options.Has(qxpaoNoWrap);
    const bool mayWrap = !noWrapPara && params.AllowWordWrap;
    const bool trim = GetFlags().Has(qxflTrim);
    const bool afterMarker = [&] {
        const int prev = GetPrevNonHiddenItemNo(itemNo);
        return prev >= 0 && GetItem(prev)->StyleNo == qxikListMarker;
    }();
    int lastInSection = -1; // asked once, when first needed
    auto isLastInSection = [&] {
        if (lastInSection < 0)
            lastInSection = IsLastParaSectionItemEx(itemNo) ? 1 : 0;
        return lastInSection == 1;
    };
    // The layout the last fit was measured on, over the text from `layoutPos`; a piece cut from the same
    // place at a space is measured on it again (a piece cut inside a word may be shaped differently alone).
    TQXTextDrawInfo layout;
    int layoutPos = -1;
    auto measure = [&](int from, int length) {
        const char16_t* text = processed.data() + from;
        const std::size_t end = std::size_t(from) + std::size_t(length);
        const bool atSpace
            = length > 0 && (IsSpace(processed[end - 1]) || end >= processed.size() || IsSpace(processed[end]));
        const float w = layout && from == layoutPos && length <= int(layout->Text().size()) && atSpace
            ? gi.TextSize(params.FormatCanvas, text, length, state.RightToLeft, false, layout).Width
            : gi.TextWidth(params.FormatCanvas, fw::UnicodeView(text, std::size_t(length)), state.RightToLeft, false);
        return QXConvertFromFormatCanvas(w, params.UseFormatCanvas);
    };
    auto endsWithSoftHyphen = [&](int from, int length) {
        return length > 0 && !params.IsSymbolFont && processed[std::size_t(from + length - 1)] == SoftHyphen;
    };

    // The characters of the rest that fit into `space`, and their width (-1: not measured).
    auto maxFitW = [&](int pos, int rest, float space, float& width) {
        int length = rest;
        if (mayWrap && params.MaxLength > 0 && params.MaxLength - params.TextLength < length)
            length = std::max(0, params.MaxLength - params.TextLength);
        const fw::UnicodeView text = processed.substr(std::size_t(pos), std::size_t(length));
        const TQXFontInfoCacheItem& entry = *params.FontInfoCache->Items(styleNo);
        const float spaceFC = QXConvertToFormatCanvas(space, params.UseFormatCanvas);
        const float average = std::max(1.f, entry.AverageCharWidth);
        bool engine = FolianStringFormatMethod == qxsfmEngine;
        if (FolianStringFormatMethod == qxsfmAuto)
            engine = gi.PreferMaxFit(
                params.FormatCanvas, state.RightToLeft, params.UseFormatCanvas, length, CoordToInt(spaceFC / average));
        width = -1;
        if (!mayWrap || length == 0)
            return length;
        if (engine) {
            int fit = 0;
            fw::TSizeF size;
            gi.MaxFit(params.FormatCanvas, text.data(), length, spaceFC, state.RightToLeft, false, fit, size);
            if (!params.IsSymbolFont) {
                if (fit > 0 && text[std::size_t(fit - 1)] == SoftHyphen
                    && QXLessCoords(spaceFC, size.Width + entry.HyphenWidthFC))
                    --fit;
                if (fit > 0 && fit < length && text[std::size_t(fit)] == SoftHyphen)
                    --fit;
            }
            return AdjustMaxFit(text, std::max(fit, 0));
        }
        // One layout over a bounded prefix, grown only when a longer prefix is asked for. The prefix ends
        // after a blank where one comes soon: a word cut in two would be shaped, and kept by the text
        // engine, as a unit of its own at every line and every width.
        auto endAfterBlank = [&](int bound) {
            for (const int limit = std::min(length, bound + MaxWordLookahead);
                 bound < limit && text[std::size_t(bound) - 1] != u' ';)
                ++bound;
            return bound;
        };
        const int wideBound = endAfterBlank(static_cast<int>(std::min<std::int64_t>(
            length, std::max<std::int64_t>(10, 2 * std::int64_t(CoordToInt(spaceFC / average))))));
        TQXFitRequest request;
        request.Text = text;
        request.Space = spaceFC;
        request.AverageCharWidth = average;
        request.HyphenWidth = entry.HyphenWidthFC;
        request.SymbolFont = params.IsSymbolFont;
        // Plain text is measured over little more than the line it fills; other text over twice the room.
        request.Monotone = !state.RightToLeft && IsPlainText(text.substr(0, std::size_t(wideBound)));
        if (request.Monotone && params.FitUnitWidth > 0)
            request.AverageCharWidth = params.FitUnitWidth;
        int bound = request.Monotone ? endAfterBlank(QXFitFirstProbe(request)) : wideBound;
        gi.TextDone(params.FormatCanvas, layout);
        layout = gi.TextInit(params.FormatCanvas, text.data(), bound, state.RightToLeft, false, 0, 0);
        layoutPos = pos;
        const TQXFitResult fit = QXMaxFitPrefix(request, [&](int k) {
            if (request.Monotone && k > bound) {
                bound = endAfterBlank(std::max(k, std::min(length, bound + bound / 4)));
                gi.TextDone(params.FormatCanvas, layout);
                layout = gi.TextInit(params.FormatCanvas, text.data(), bound, state.RightToLeft, false, 0, 0);
            }
            // Plain text holds none of the invisible characters whose widths a measure takes out.
            const bool plain = request.Monotone && k <= wideBound;
            return gi.TextSize(params.FormatCanvas, text.data(), k, state.RightToLeft, plain, layout).Width;
        });
        if (request.Monotone && fit.Length < length && fit.Length >= 16)
            params.FitUnitWidth = fit.Width / float(fit.Length);
        // The record is as wide as its text; the hyphen a soft hyphen shows at a wrap is added when the line
        // is wrapped after it.
        float w = fit.Width;
        if (endsWithSoftHyphen(pos, fit.Length))
            w -= entry.HyphenWidthFC;
        width = fit.Length > 0 ? QXConvertFromFormatCanvas(w, params.UseFormatCanvas) : 0.f;
        return fit.Length;
    };

    // A space eaten at the end of the item before is behind us; the cursor below never skips it again.
    params.SpaceEaten = false;
    int pos = 0;
    int rest = int(origText.size());
    bool newline = state.StartsLine;
    bool atStart = true;
    bool firstAttempt = true;
    TQXLineReuse* reuse = params.LineReuse && params.LineReuse->ItemNo == itemNo ? params.LineReuse : nullptr;
    if (reuse && reuse->ResumeOffs > 1 && reuse->ResumeOffs <= rest) {
        // Taken up at the start of a wrapped line, which the lines above do not reach into.
        pos = std::exchange(reuse->ResumeOffs, 0) - 1;
        rest -= pos;
        newline = true;
        atStart = false;
        params.IsParaSectionStart = false;
        params.SpaceEaten = true; // the record begins where the line begins
    }
    while (rest > 0) {
        if (newline && firstAttempt) {
            OnStartNewLine(state, !params.IsParaSectionStart);
            if (params.LastTextStyle != styleNo)
                DoApplyFontWhileFormatting(params, sad, styleNo, state.Para->BiDiMode);
            params.X = 0;
            if (trim && !params.SpaceEaten && !params.IsParaSectionStart && rest > 1
                && IsSpace(origText[std::size_t(pos)])) {
                ++pos;
                --rest;
            }
            params.SpaceEaten = false;
            if (reuse && pos > 0 && TakeOldLines(state, pos + 1))
                break;
        }
        params.CanBeFloatingAtTheBeginning = false;
        const float space = std::max(0.f, params.LineWidth - params.X);
        const fw::UnicodeView restText = fw::UnicodeView(origText).substr(std::size_t(pos), std::size_t(rest));

        int lmax = 0;
        float width = -1;
        bool lengthDecremented = false;
        if (params.MaxLength > 0 && params.TextLength >= params.MaxLength && mayWrap) {
            lmax = 0;
        } else if (firstAttempt) {
            lmax = maxFitW(pos, rest, space, width);
        } else {
            lmax = rest - GetLengthDecrement(restText);
            lengthDecremented = lmax < rest;
            if (params.MaxLength > 0 && mayWrap && lmax > params.MaxLength - params.TextLength) {
                lmax = std::max(0, params.MaxLength - params.TextLength);
                lengthDecremented = true;
            }
        }
        const int lmax2 = lmax;

        if (lmax == 0) {
            if (newline || (afterMarker && atStart)) {
                // A line holds at least one character cluster.
                if (!(!firstAttempt && lengthDecremented)) {
                    lmax = AdjustMaxFit(restText, 1);
                    width = -1;
                }
            } else {
                params.X = 0;
                params.IsParaSectionStart = false;
                newline = true;
                firstAttempt = true;
                continue;
            }
        }

        bool eaten = false;
        if (lmax < rest && wrapMode != qxWrapAnywhere && mayWrap) {
            const bool atLast = lmax + 1 == rest;
            const bool skipSpaces = !firstAttempt || (atLast && isLastInSection());
            const char16_t* found = QXFindLineBreak(restText.data(), lmax, atLast, skipSpaces);
            int p = found ? int(found - restText.data()) : -1;
            if (p < 0 && trim && !lengthDecremented && (lmax + 1 < rest || !isLastInSection())
                && IsSpace(restText[std::size_t(lmax)]))
                p = lmax;
            if (p < 0) {
                if (!newline && !(afterMarker && atStart) && AllowSplitBefore(state)) {
                    params.IsParaSectionStart = false;
                    newline = true;
                    firstAttempt = true;
                    params.SpaceEaten = false;
                    continue;
                }
                if (lengthDecremented)
                    lmax = rest;
            } else if (!trim || !IsSpace(restText[std::size_t(p)]) || p == 0) {
                lmax = p + 1;
            } else {
                lmax = p;
                eaten = true;
                params.SpaceEaten = true;
            }
            if (lmax != lmax2)
                width = -1;
        }

        if (wrapMode == qxWrapNormal && firstAttempt && lmax > 0 && mayWrap
            && (lmax == rest || (eaten && lmax == rest - 1))) {
            if (width < 0)
                width = measure(pos, lmax);
            if (!NextItemsCanBePlacedOnThisLine(state, width)) {
                // The word runs on into the next items and does not fit: break inside this item.
                firstAttempt = false;
                params.SpaceEaten = false;
                continue;
            }
        }

        if (lmax == 0 && newline)
            lmax = AdjustMaxFit(restText, 1);
        const int offs = pos + 1;
        const int advance = lmax + (eaten ? 1 : 0);
        pos += advance;
        rest -= advance;
        firstAttempt = true;
        if (lmax == 0) {
            newline = true;
            continue;
        }
        if (width < 0 || noWrapPara || !params.AllowWordWrap)
            width = measure(offs - 1, lmax);
        AddTextDrawItem(state, offs, lmax, width, newline);
        params.SpaceEaten = eaten;
        newline = true;
        params.IsParaSectionStart = false;
        atStart = false;
    }
    gi.TextDone(params.FormatCanvas, layout);
}

} // namespace folian
