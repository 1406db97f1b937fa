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

bool IsPlainChar(char16_t c)
{
    return c >= 0x20 && c < 0x7F;
}

/// The number of units of printable ASCII that `s` begins with. Layouts of several lines ask this of a
/// thousand units and more, so units are tested a block at a time without a branch each.
std::size_t PlainPrefixLength(fw::UnicodeView s)
{
    constexpr std::size_t Block = 64;
    std::size_t i = 0;
    for (; i + Block <= s.size(); i += Block) {
        unsigned other = 0;
        for (std::size_t j = i; j < i + Block; ++j)
            other |= unsigned(char16_t(s[j] - u' ') >= char16_t(0x7F - u' '));
        if (other != 0)
            break;
    }
    while (i < s.size() && IsPlainChar(s[i]))
        ++i;
    return i;
}

/// Printable ASCII only: its prefix widths grow with the prefix, whatever layout measures them.
bool IsPlainText(fw::UnicodeView s)
{
    return PlainPrefixLength(s) == s.size();
}

/// Units of plain text that a layout of several lines holds at least.
constexpr int WholeChunk = 1024;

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

/// Whether `s` holds a soft or a non-breaking hyphen. A pass asks this of a paragraph's whole text, so units
/// are tested a block at a time without a branch each, which the compiler does with vector compares.
bool HasShownHyphen(fw::UnicodeView s)
{
    const auto hyphens = [](const char16_t* p, std::size_t n) {
        unsigned found = 0;
        for (std::size_t j = 0; j < n; ++j)
            found |= unsigned(p[j] == SoftHyphen) | unsigned(p[j] == u'\u2011');
        return found != 0;
    };
    constexpr std::size_t Block = 128;
    std::size_t i = 0;
    for (; i + Block <= s.size(); i += Block)
        if (hyphens(s.data() + i, Block))
            return true;
    return hyphens(s.data() + i, s.size() - i);
}

/// The text of a run as `QX_ReturnProcessedString` shows it when no hyphen is added or removed: `text`
/// itself where that changes nothing, which is nearly always, else the changed copy kept in `storage`.
fw::UnicodeView ShownText(
    fw::UnicodeView text, const TFontInfo& textStyle, bool showSpecialChars, bool symbolFont, TQXUnicodeString& storage)
{
    const bool unchanged = symbolFont || (!textStyle.StyleEx.Has(qxfsAllCaps) && !HasShownHyphen(text));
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
            TQXUnicodeString changed;
            const fw::UnicodeView shown = hyphenAtEnd
                ? fw::UnicodeView(changed = QX_ReturnProcessedString(text, textStyle, true, CanShowSpecialCharacters(),
                                      false, textStyle.IsSymbolCharset()))
                : ShownText(text, textStyle, CanShowSpecialCharacters(), textStyle.IsSymbolCharset(), changed);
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

void TCustomQXFormattedData::AddTextDrawItem(
    TQXFormatLineState& state, const TQXFontInfoCacheItem& entry, int offs, int length, float width, bool newLine)
{
    TQXFormatParams& params = *state.Params;
    TCustomQXItemInfo& item = *state.Item;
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
    dli.LineBase = params.LineBase;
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
    // A U+0000 inside the text ends no cluster walk: it is stepped over as one unit.
    while (widened < length)
        widened = std::max(widened + 1, int(QXU_NextChar(start + widened) - start));
    return std::min(widened, int(text.size()));
}

/// Trailing spaces of `text` plus one: how much a retry takes off the rest; 1 when that is all of it.
int GetLengthDecrement(fw::UnicodeView text)
{
    const int n = int(text.size()) - TrimmedLength(text) + 1;
    return n > int(text.size()) ? 1 : n;
}

} // namespace

/// The state of breaking one text item into lines: the item's text as displayed, the layout of the last
/// fit, and where the walk through the text stands.
struct TCustomQXFormattedData::TQXTextWrap {
    TCustomQXFormattedData& Data;
    TQXFormatLineState& State;
    TQXFormatParams& Params;
    TQXGraphicInterface& Gi;
    const TQXUnicodeString& Text; ///< As stored.
    const fw::UnicodeView Processed; ///< As displayed, unit for unit; a view of `Text` where that shows as stored.
    const int StyleNo;
    const bool MayWrap;
    const bool Trim; ///< Spaces at a wrap are eaten.
    const bool AfterMarker; ///< The item follows a list marker.
    const TQXLineWrapMode WrapMode;
    /// The layout the last fit was measured on, over the text from `LayoutPos`; a piece cut from the same
    /// place at a space is measured on it again (a piece cut inside a word may be shaped differently alone).
    TQXTextDrawInfo Layout;
    int LayoutPos = -1;
    /// The length of the text that the last fit was measured on. While `LayoutIsPiece`, no layout was made
    /// of it: its widths were read from `Whole`.
    int LayoutBound = 0;
    bool LayoutIsPiece = false;
    /// A layout of the displayed units [WholePos, WholeEnd), printable ASCII only, that the widths of the
    /// lines within it are read from, so that plain text is cut into words and looked up once for many lines.
    TQXTextDrawInfo Whole;
    int WholePos = -1;
    int WholeEnd = -1;
    int Pos = 0; ///< The first unit not placed.
    int Rest = 0; ///< Units not placed.
    bool NewLine = false; ///< The next piece starts a line.
    bool AtStart = true; ///< Nothing of the item is placed yet.
    bool FirstAttempt = true; ///< Not a retry that takes the trailing spaces off.
    std::int8_t LastInSection = -1; ///< Asked once, when first needed.
    /// The font cache's entry of `StyleNo`, looked up at first use. The item's style is on the canvas
    /// whenever the wrap measures, so later look-ups would find the same entry and apply nothing.
    const TQXFontInfoCacheItem* FontEntry = nullptr;

    const TQXFontInfoCacheItem& Entry()
    {
        if (!FontEntry)
            FontEntry = Params.FontInfoCache->Items(StyleNo);
        return *FontEntry;
    }

    bool IsLastInSection()
    {
        if (LastInSection < 0)
            LastInSection = Data.IsLastParaSectionItemEx(State.ItemNo) ? 1 : 0;
        return LastInSection == 1;
    }
    bool EndsWithSoftHyphen(int from, int length) const
    {
        return length > 0 && !Params.IsSymbolFont && Processed[std::size_t(from + length - 1)] == SoftHyphen;
    }
    /// The width of `length` displayed units from `from`.
    float Measure(int from, int length);
    /// Makes `Whole` hold the displayed units [pos, pos + bound) when they are printable ASCII; false when it
    /// cannot.
    bool CoverByWhole(int pos, int bound);
    /// What `TextSize` gives for the first `length` units of the layout of `bound` displayed units from `pos`,
    /// read from `Whole`; nullopt when only that layout can tell. A width is given only where the units are
    /// those of `Whole`, printable ASCII, which holds none of the invisible characters whose widths a measure
    /// takes out: the piece is not searched for them.
    std::optional<float> PieceWidth(int pos, int bound, int length)
    {
        return Gi.TextPieceWidth(
            Params.FormatCanvas, Whole, pos - WholePos, bound, Processed.data() + pos, length, true);
    }
    /// The units of the rest from `pos` that fit into `space`, and their width (-1: not measured).
    int MaxFit(int pos, int rest, float space, float& width);
    /// The same by this library's search over measured prefixes of `text`, `spaceFC` in formatting-canvas units.
    int MaxFitByPrefixes(int pos, fw::UnicodeView text, int length, float spaceFC, float& width);
    /// Begins a new line; false when the old lines from here on are kept and the item is done.
    bool StartLine(TQXLineReuse* reuse);
    /// The units of `restText` that the current line takes before a break is looked for.
    int FitLength(fw::UnicodeView restText, float space, float& width, bool& lengthDecremented);
    /// Moves `lmax` (`fitted` before a line took at least one cluster) back to the last place where the line
    /// may break; `eaten` when the space there is dropped. False when the piece goes to the next line instead.
    bool FindBreak(fw::UnicodeView restText, int fitted, int& lmax, float& width, bool& eaten, bool lengthDecremented);
    /// The next attempt starts a new line.
    void GoToNewLine()
    {
        Params.IsParaSectionStart = false;
        NewLine = true;
        FirstAttempt = true;
    }
};

float TCustomQXFormattedData::TQXTextWrap::Measure(int from, int length)
{
    const char16_t* text = Processed.data() + from;
    const std::size_t end = std::size_t(from) + std::size_t(length);
    const bool atSpace
        = length > 0 && (IsSpace(Processed[end - 1]) || end >= Processed.size() || IsSpace(Processed[end]));
    if (LayoutIsPiece && from == LayoutPos && length <= LayoutBound && atSpace) {
        if (const std::optional<float> w = PieceWidth(from, LayoutBound, length))
            return QXConvertFromFormatCanvas(*w, Params.UseFormatCanvas);
        LayoutIsPiece = false;
        Layout = Gi.TextInit(Params.FormatCanvas, text, LayoutBound, State.RightToLeft, false, 0, 0);
    }
    const float w = Layout && from == LayoutPos && length <= int(Layout->Text().size()) && atSpace
        ? Gi.TextSize(Params.FormatCanvas, text, length, State.RightToLeft, false, Layout).Width
        : Gi.TextWidth(Params.FormatCanvas, fw::UnicodeView(text, std::size_t(length)), State.RightToLeft, false);
    return QXConvertFromFormatCanvas(w, Params.UseFormatCanvas);
}

bool TCustomQXFormattedData::TQXTextWrap::CoverByWhole(int pos, int bound)
{
    if (Whole && pos >= WholePos && pos + bound <= WholeEnd)
        return true;
    // Several lines' worth, so that a long paragraph is not held whole by a key that lays out a line of it.
    const int limit = int(std::min<std::int64_t>(std::int64_t(Processed.size()),
        std::int64_t(pos) + std::max<std::int64_t>(WholeChunk, 8 * std::int64_t(bound))));
    int end = pos + int(PlainPrefixLength(Processed.substr(std::size_t(pos), std::size_t(limit - pos))));
    if (end - pos < bound)
        return false;
    // Cut inside a word, the layout would shape and keep the part of it as a word of its own; it ends after
    // the last blank instead, where one still leaves the bound covered.
    if (end < int(Processed.size()) && !IsSpace(Processed[std::size_t(end)])) {
        int blank = end - 1;
        while (blank >= pos + bound - 1 && !IsSpace(Processed[std::size_t(blank)]))
            --blank;
        if (blank >= pos + bound - 1)
            end = blank + 1;
    }
    Gi.TextDone(Params.FormatCanvas, Whole);
    Whole = Gi.TextInit(Params.FormatCanvas, Processed.data() + pos, end - pos, State.RightToLeft, false, 0, 0);
    WholePos = pos;
    WholeEnd = end;
    return Whole != nullptr;
}

int TCustomQXFormattedData::TQXTextWrap::MaxFit(int pos, int rest, float space, float& width)
{
    int length = rest;
    if (MayWrap && Params.MaxLength > 0 && Params.MaxLength - Params.TextLength < length)
        length = std::max(0, Params.MaxLength - Params.TextLength);
    const fw::UnicodeView text = Processed.substr(std::size_t(pos), std::size_t(length));
    const TQXFontInfoCacheItem& entry = Entry();
    const float spaceFC = QXConvertToFormatCanvas(space, Params.UseFormatCanvas);
    const float average = std::max(1.f, entry.AverageCharWidth);
    bool engine = FolianStringFormatMethod == qxsfmEngine;
    if (FolianStringFormatMethod == qxsfmAuto)
        engine = Gi.PreferMaxFit(
            Params.FormatCanvas, State.RightToLeft, Params.UseFormatCanvas, length, CoordToInt(spaceFC / average));
    width = -1;
    if (!MayWrap || length == 0)
        return length;
    if (!engine)
        return MaxFitByPrefixes(pos, text, length, spaceFC, width);
    int fit = 0;
    fw::TSizeF size;
    Gi.MaxFit(Params.FormatCanvas, text.data(), length, spaceFC, State.RightToLeft, false, fit, size);
    if (!Params.IsSymbolFont) {
        if (fit > 0 && text[std::size_t(fit - 1)] == SoftHyphen
            && QXLessCoords(spaceFC, size.Width + entry.HyphenWidthFC))
            --fit;
        if (fit > 0 && fit < length && text[std::size_t(fit)] == SoftHyphen)
            --fit;
    }
    return AdjustMaxFit(text, std::max(fit, 0));
}

int TCustomQXFormattedData::TQXTextWrap::MaxFitByPrefixes(
    int pos, fw::UnicodeView text, int length, float spaceFC, float& width)
{
    const TQXFontInfoCacheItem& entry = Entry();
    const float average = std::max(1.f, entry.AverageCharWidth);
    // One layout over a bounded prefix, grown only when a longer prefix is asked for. The prefix ends
    // after a blank where one comes soon: a word cut in two would be shaped, and kept by the text
    // engine, as a unit of its own at every line and every width.
    auto endAfterBlank = [&](int bound) {
        for (const int limit = std::min(length, bound + MaxWordLookahead);
             bound < limit && text[std::size_t(bound) - 1] != u' ';)
            ++bound;
        return bound;
    };
    const int wideBound = endAfterBlank(static_cast<int>(
        std::min<std::int64_t>(length, std::max<std::int64_t>(10, 2 * std::int64_t(CoordToInt(spaceFC / average))))));
    TQXFitRequest request;
    request.Text = text;
    request.Space = spaceFC;
    request.AverageCharWidth = average;
    request.HyphenWidth = entry.HyphenWidthFC;
    request.SymbolFont = Params.IsSymbolFont;
    // Plain text is measured over little more than the line it fills; other text over twice the room.
    // Units that `Whole` covers were found printable ASCII when it was made.
    const bool coveredByWhole = Whole && pos >= WholePos && pos + wideBound <= WholeEnd;
    request.Monotone = !State.RightToLeft && (coveredByWhole || IsPlainText(text.substr(0, std::size_t(wideBound))));
    if (request.Monotone && Params.FitUnitWidth > 0)
        request.AverageCharWidth = Params.FitUnitWidth;
    int bound = request.Monotone ? endAfterBlank(QXFitFirstProbe(request)) : wideBound;
    Gi.TextDone(Params.FormatCanvas, Layout);
    LayoutPos = pos;
    // The widths of plain text are read from a layout of several lines while that gives what a layout of the
    // bounded prefix would.
    bool piece = request.Monotone && CoverByWhole(pos, bound);
    auto makeLayout = [&] {
        Gi.TextDone(Params.FormatCanvas, Layout);
        Layout = Gi.TextInit(Params.FormatCanvas, text.data(), bound, State.RightToLeft, false, 0, 0);
    };
    if (!piece)
        makeLayout();
    const TQXFitResult fit = QXMaxFitPrefix(request, [&](int k) {
        if (request.Monotone && k > bound) {
            bound = endAfterBlank(std::max(k, std::min(length, bound + bound / 4)));
            piece = piece && CoverByWhole(pos, bound);
            if (!piece)
                makeLayout();
        }
        // Plain text holds none of the invisible characters whose widths a measure takes out.
        const bool plain = request.Monotone && k <= wideBound;
        if (piece) {
            if (const std::optional<float> w = PieceWidth(pos, bound, k))
                return *w;
            piece = false;
            makeLayout();
        }
        return Gi.TextSize(Params.FormatCanvas, text.data(), k, State.RightToLeft, plain, Layout).Width;
    });
    LayoutBound = bound;
    LayoutIsPiece = piece;
    if (request.Monotone && fit.Length < length && fit.Length >= 16)
        Params.FitUnitWidth = fit.Width / float(fit.Length);
    // The record is as wide as its text; the hyphen a soft hyphen shows at a wrap is added when the line
    // is wrapped after it.
    float w = fit.Width;
    if (EndsWithSoftHyphen(pos, fit.Length))
        w -= entry.HyphenWidthFC;
    width = fit.Length > 0 ? QXConvertFromFormatCanvas(w, Params.UseFormatCanvas) : 0.f;
    return fit.Length;
}

bool TCustomQXFormattedData::TQXTextWrap::StartLine(TQXLineReuse* reuse)
{
    Data.OnStartNewLine(State, !Params.IsParaSectionStart);
    if (Params.LastTextStyle != StyleNo)
        Data.DoApplyFontWhileFormatting(Params, *State.Sad, StyleNo, State.Para->BiDiMode);
    Params.X = 0;
    if (Trim && !Params.SpaceEaten && !Params.IsParaSectionStart && Rest > 1 && IsSpace(Text[std::size_t(Pos)])) {
        ++Pos;
        --Rest;
    }
    Params.SpaceEaten = false;
    return !(reuse && Pos > 0 && Data.TakeOldLines(State, Pos + 1));
}

int TCustomQXFormattedData::TQXTextWrap::FitLength(
    fw::UnicodeView restText, float space, float& width, bool& lengthDecremented)
{
    if (Params.MaxLength > 0 && Params.TextLength >= Params.MaxLength && MayWrap)
        return 0;
    if (FirstAttempt)
        return MaxFit(Pos, Rest, space, width);
    int lmax = Rest - GetLengthDecrement(restText);
    lengthDecremented = lmax < Rest;
    if (Params.MaxLength > 0 && MayWrap && lmax > Params.MaxLength - Params.TextLength) {
        lmax = std::max(0, Params.MaxLength - Params.TextLength);
        lengthDecremented = true;
    }
    return lmax;
}

bool TCustomQXFormattedData::TQXTextWrap::FindBreak(
    fw::UnicodeView restText, int fitted, int& lmax, float& width, bool& eaten, bool lengthDecremented)
{
    const bool atLast = lmax + 1 == Rest;
    const bool skipSpaces = !FirstAttempt || (atLast && IsLastInSection());
    const char16_t* found = QXFindLineBreak(restText.data(), lmax, atLast, skipSpaces);
    int p = found ? int(found - restText.data()) : -1;
    if (p < 0 && Trim && !lengthDecremented && (lmax + 1 < Rest || !IsLastInSection())
        && IsSpace(restText[std::size_t(lmax)]))
        p = lmax;
    if (p < 0) {
        if (!NewLine && !(AfterMarker && AtStart) && Data.AllowSplitBefore(State)) {
            GoToNewLine();
            Params.SpaceEaten = false;
            return false;
        }
        if (lengthDecremented)
            lmax = Rest;
    } else if (!Trim || !IsSpace(restText[std::size_t(p)]) || p == 0) {
        lmax = p + 1;
    } else {
        lmax = p;
        eaten = true;
        Params.SpaceEaten = true;
    }
    if (lmax != fitted)
        width = -1;
    return true;
}

void TCustomQXFormattedData::FormatTextItem(TQXFormatLineState& state, const TQXUnicodeString& origText)
{
    TQXFormatParams& params = *state.Params;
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
    TQXTextWrap wrap{*this, state, params, gi, origText, processed, styleNo, mayWrap, trim, afterMarker, wrapMode};

    // A space eaten at the end of the item before is behind us; the cursor below never skips it again.
    params.SpaceEaten = false;
    wrap.Rest = int(origText.size());
    wrap.NewLine = state.StartsLine;
    TQXLineReuse* reuse = params.LineReuse && params.LineReuse->ItemNo == itemNo ? params.LineReuse : nullptr;
    if (reuse && reuse->ResumeOffs > 1 && reuse->ResumeOffs <= wrap.Rest) {
        // Taken up at the start of a wrapped line, which the lines above do not reach into.
        wrap.Pos = std::exchange(reuse->ResumeOffs, 0) - 1;
        wrap.Rest -= wrap.Pos;
        wrap.NewLine = true;
        wrap.AtStart = false;
        params.IsParaSectionStart = false;
        params.SpaceEaten = true; // the record begins where the line begins
    }
    while (wrap.Rest > 0) {
        if (wrap.NewLine && wrap.FirstAttempt && !wrap.StartLine(reuse))
            break;
        params.CanBeFloatingAtTheBeginning = false;
        const float space = std::max(0.f, params.LineWidth - params.X);
        const fw::UnicodeView restText
            = fw::UnicodeView(origText).substr(std::size_t(wrap.Pos), std::size_t(wrap.Rest));

        float width = -1;
        bool lengthDecremented = false;
        int lmax = wrap.FitLength(restText, space, width, lengthDecremented);
        const int fitted = lmax;
        if (lmax == 0) {
            if (!wrap.NewLine && !(afterMarker && wrap.AtStart)) {
                params.X = 0;
                wrap.GoToNewLine();
                continue;
            }
            // A line holds at least one character cluster.
            if (!(!wrap.FirstAttempt && lengthDecremented)) {
                lmax = AdjustMaxFit(restText, 1);
                width = -1;
            }
        }

        bool eaten = false;
        if (lmax < wrap.Rest && wrapMode != qxWrapAnywhere && mayWrap
            && !wrap.FindBreak(restText, fitted, lmax, width, eaten, lengthDecremented))
            continue;

        if (wrapMode == qxWrapNormal && wrap.FirstAttempt && lmax > 0 && mayWrap
            && (lmax == wrap.Rest || (eaten && lmax == wrap.Rest - 1))) {
            if (width < 0)
                width = wrap.Measure(wrap.Pos, lmax);
            if (!NextItemsCanBePlacedOnThisLine(state, width)) {
                // The word runs on into the next items and does not fit: break inside this item.
                wrap.FirstAttempt = false;
                params.SpaceEaten = false;
                continue;
            }
        }

        if (lmax == 0 && wrap.NewLine)
            lmax = AdjustMaxFit(restText, 1);
        const int offs = wrap.Pos + 1;
        const int advance = lmax + (eaten ? 1 : 0);
        wrap.Pos += advance;
        wrap.Rest -= advance;
        wrap.FirstAttempt = true;
        if (lmax == 0) {
            wrap.NewLine = true;
            continue;
        }
        if (width < 0 || noWrapPara || !params.AllowWordWrap)
            width = wrap.Measure(offs - 1, lmax);
        AddTextDrawItem(state, wrap.Entry(), offs, lmax, width, wrap.NewLine);
        params.SpaceEaten = eaten;
        wrap.NewLine = true;
        params.IsParaSectionStart = false;
        wrap.AtStart = false;
    }
    gi.TextDone(params.FormatCanvas, wrap.Layout);
    gi.TextDone(params.FormatCanvas, wrap.Whole);
}

} // namespace folian
