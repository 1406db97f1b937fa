#include "formats/html/fmxQXHtmlTypes.h"

#include "foundation/fmxQXStrFuncs.h"
#include "framework/core/fwStrUtils.h"

#include <array>
#include <cstdint>
#include <optional>
#include <utility>

namespace folian {

namespace {

constexpr fw::UnicodeView Blanks = u" \t\r\n";

/// The parts of a value split at blanks; parenthesised parts (rgb(0, 0, 0), url(...)) stay whole.
std::vector<TQXUnicodeString> SplitAtBlanks(fw::UnicodeView value)
{
    std::vector<TQXUnicodeString> parts;
    QXCSSSplit(value, Blanks, u"(", parts);
    return parts;
}

TQXUnicodeString Join(const std::vector<TQXUnicodeString>& parts, std::size_t from, std::size_t to)
{
    TQXUnicodeString result;
    for (std::size_t i = from; i < to; ++i) {
        if (i > from)
            result += u' ';
        result += parts[i];
    }
    return result;
}

/// The kinds of the parts of a background position.
enum PositionKind : std::uint8_t { pkHorizontal, pkCenter, pkVertical, pkOffset };

PositionKind KindOf(fw::UnicodeView part)
{
    if (part == u"left" || part == u"right")
        return pkHorizontal;
    if (part == u"center")
        return pkCenter;
    if (part == u"top" || part == u"bottom")
        return pkVertical;
    return pkOffset;
}

/// The last value that a box shorthand accepted, with what it gave each side (left, top, right, bottom).
/// Every paragraph or cell of a page tends to set the same sides again: such a value is read once.
template <class Side> struct KeptSides {
    TQXUnicodeString Text;
    std::array<Side, 4> Sides{};
};

/// Gives the sides what `last` kept for `value`, or else reads `value` with `read` and, when `keep` allows,
/// keeps what `get` finds on the sides afterwards. `put` stores exactly what `read` stored.
template <class Side, class Read, class Get, class Put>
bool SetSidesKept(
    std::optional<KeptSides<Side>>& last, fw::UnicodeView value, bool keep, Read&& read, Get&& get, Put&& put)
{
    if (last && last->Text == value) {
        for (std::size_t i = 0; i < 4; ++i)
            put(i, last->Sides[i]);
        return true;
    }
    if (!read())
        return false;
    if (keep) {
        last.emplace();
        last->Text = value;
        for (std::size_t i = 0; i < 4; ++i)
            last->Sides[i] = get(i);
    }
    return true;
}

using KeptLength = std::pair<double, TQXHTMLUnit>;

/// `SetSidesKept` for sides that are lengths: `sides` index `sizes`.
template <class Sizes, class Side, class Read>
bool SetLengthsKept(std::optional<KeptSides<KeptLength>>& last, fw::UnicodeView value, bool keep, Sizes& sizes,
    const std::array<Side, 4>& sides, Read&& read)
{
    return SetSidesKept(
        last, value, keep, read,
        [&](std::size_t i) {
            return KeptLength{sizes[sides[i]].Value(), sizes[sides[i]].Units()};
        },
        [&](std::size_t i, const KeptLength& side) { sizes[sides[i]].SetValue(side.first, side.second); });
}

} // namespace

// Box shorthands

bool TQXHTMLStylesInfo::SetBoxSides(fw::UnicodeView value, bool (TQXHTMLStylesInfo::*const setters[4])(fw::UnicodeView))
{
    auto parts = SplitAtBlanks(value);
    std::array<std::size_t, 4> pick{}; // left, top, right, bottom
    switch (parts.size()) {
    case 1:
        pick = {0, 0, 0, 0};
        break;
    case 2:
        pick = {1, 0, 1, 0};
        break;
    case 3:
        pick = {1, 0, 1, 2};
        break;
    case 4:
        pick = {3, 0, 1, 2};
        break;
    default:
        return false;
    }
    for (std::size_t side = 0; side < 4; ++side)
        if (!(this->*setters[side])(parts[pick[side]]))
            return false;
    return true;
}

bool TQXHTMLStylesInfo::SetMargin(fw::UnicodeView value)
{
    static bool (TQXHTMLStylesInfo::*const setters[4])(fw::UnicodeView)
        = {&TQXHTMLStylesInfo::SetMarginSide<qxhtmlseMarginLeft>, &TQXHTMLStylesInfo::SetMarginSide<qxhtmlseMarginTop>,
            &TQXHTMLStylesInfo::SetMarginSide<qxhtmlseMarginRight>,
            &TQXHTMLStylesInfo::SetMarginSide<qxhtmlseMarginBottom>};
    static constexpr std::array<TQXHTMLSizeAEnum, 4> sides{
        qxhtmlseMarginLeft, qxhtmlseMarginTop, qxhtmlseMarginRight, qxhtmlseMarginBottom};
    // An "auto" side keeps the number it had, so a value with one is read each time.
    thread_local std::optional<KeptSides<KeptLength>> last;
    return SetLengthsKept(last, value, value.find_first_of(u"aA") == fw::UnicodeView::npos, SizesA, sides,
        [&] { return SetBoxSides(value, setters); });
}

bool TQXHTMLStylesInfo::SetPadding(fw::UnicodeView value)
{
    static bool (TQXHTMLStylesInfo::*const setters[4])(fw::UnicodeView) = {
        &TQXHTMLStylesInfo::SetPaddingSide<qxhtmlsePaddingLeft>, &TQXHTMLStylesInfo::SetPaddingSide<qxhtmlsePaddingTop>,
        &TQXHTMLStylesInfo::SetPaddingSide<qxhtmlsePaddingRight>,
        &TQXHTMLStylesInfo::SetPaddingSide<qxhtmlsePaddingBottom>};
    static constexpr std::array<TQXHTMLSizeEnum, 4> sides{
        qxhtmlsePaddingLeft, qxhtmlsePaddingTop, qxhtmlsePaddingRight, qxhtmlsePaddingBottom};
    thread_local std::optional<KeptSides<KeptLength>> last;
    return SetLengthsKept(last, value, true, Sizes, sides, [&] { return SetBoxSides(value, setters); });
}

bool TQXHTMLStylesInfo::SetBorderColor(fw::UnicodeView value)
{
    static bool (TQXHTMLStylesInfo::*const setters[4])(fw::UnicodeView)
        = {&TQXHTMLStylesInfo::SetBorderSideColor<qxhtmlceBorderLeft>,
            &TQXHTMLStylesInfo::SetBorderSideColor<qxhtmlceBorderTop>,
            &TQXHTMLStylesInfo::SetBorderSideColor<qxhtmlceBorderRight>,
            &TQXHTMLStylesInfo::SetBorderSideColor<qxhtmlceBorderBottom>};
    return SetBoxSides(value, setters);
}

bool TQXHTMLStylesInfo::SetBorderStyle(fw::UnicodeView value)
{
    static bool (TQXHTMLStylesInfo::*const setters[4])(fw::UnicodeView)
        = {&TQXHTMLStylesInfo::SetBorderLeftStyleValue, &TQXHTMLStylesInfo::SetBorderTopStyleValue,
            &TQXHTMLStylesInfo::SetBorderRightStyleValue, &TQXHTMLStylesInfo::SetBorderBottomStyleValue};
    static constexpr std::array<TQXHTMLBorderStyle TQXHTMLStylesInfo::*, 4> sides{&TQXHTMLStylesInfo::BorderLeftStyle,
        &TQXHTMLStylesInfo::BorderTopStyle, &TQXHTMLStylesInfo::BorderRightStyle,
        &TQXHTMLStylesInfo::BorderBottomStyle};
    thread_local std::optional<KeptSides<TQXHTMLBorderStyle>> last;
    return SetSidesKept(
        last, value, true, [&] { return SetBoxSides(value, setters); }, [&](std::size_t i) { return this->*sides[i]; },
        [&](std::size_t i, TQXHTMLBorderStyle side) { this->*sides[i] = side; });
}

bool TQXHTMLStylesInfo::SetBorderWidth(fw::UnicodeView value)
{
    static bool (TQXHTMLStylesInfo::*const setters[4])(fw::UnicodeView)
        = {&TQXHTMLStylesInfo::SetBorderSideWidth<qxhtmlseBorderLeftWidth>,
            &TQXHTMLStylesInfo::SetBorderSideWidth<qxhtmlseBorderTopWidth>,
            &TQXHTMLStylesInfo::SetBorderSideWidth<qxhtmlseBorderRightWidth>,
            &TQXHTMLStylesInfo::SetBorderSideWidth<qxhtmlseBorderBottomWidth>};
    static constexpr std::array<TQXHTMLSizeEnum, 4> sides{
        qxhtmlseBorderLeftWidth, qxhtmlseBorderTopWidth, qxhtmlseBorderRightWidth, qxhtmlseBorderBottomWidth};
    thread_local std::optional<KeptSides<KeptLength>> last;
    return SetLengthsKept(last, value, true, Sizes, sides, [&] { return SetBoxSides(value, setters); });
}

void TQXHTMLStylesInfo::SetMarginDef()
{
    for (auto side : {qxhtmlseMarginLeft, qxhtmlseMarginTop, qxhtmlseMarginRight, qxhtmlseMarginBottom})
        SizesA[side].SetZero();
}

void TQXHTMLStylesInfo::SetPaddingDef()
{
    for (auto side : {qxhtmlsePaddingLeft, qxhtmlsePaddingTop, qxhtmlsePaddingRight, qxhtmlsePaddingBottom})
        Sizes[side].SetZero();
}

void TQXHTMLStylesInfo::SetBorderWidthDef()
{
    for (auto side :
        {qxhtmlseBorderLeftWidth, qxhtmlseBorderTopWidth, qxhtmlseBorderRightWidth, qxhtmlseBorderBottomWidth})
        Sizes[side].SetValue(2, htmluPX);
}

// Border sides

bool TQXHTMLStylesInfo::ExtractBorderSide(
    fw::UnicodeView text, TQXHTMLSize& width, TQXHTMLColor& color, TQXHTMLBorderStyle& style)
{
    auto parts = SplitAtBlanks(text);
    if (parts.empty() || parts.size() > 3)
        return false;
    TQXHTMLSize newWidth;
    newWidth.SetValue(2, htmluPX);
    TQXHTMLColor newColor;
    newColor.SetInitial();
    TQXHTMLBorderStyle newStyle = htmlbsNone;
    for (const auto& part : parts)
        if (!ExtractBorderStyle(part, newStyle) && !ExtractBorderWidth(part, newWidth) && !ExtractColor(part, newColor))
            return false;
    width.Assign(newWidth);
    color.Assign(newColor);
    style = newStyle;
    return true;
}

bool TQXHTMLStylesInfo::SetBorderSide(
    fw::UnicodeView value, TQXHTMLSizeEnum width, TQXHTMLColorEnum color, TQXHTMLBorderStyle& style)
{
    return ExtractBorderSide(value, Sizes[width], Colors[color], style);
}

bool TQXHTMLStylesInfo::SetBorderLeft(fw::UnicodeView value)
{
    return SetBorderSide(value, qxhtmlseBorderLeftWidth, qxhtmlceBorderLeft, BorderLeftStyle);
}

bool TQXHTMLStylesInfo::SetBorderTop(fw::UnicodeView value)
{
    return SetBorderSide(value, qxhtmlseBorderTopWidth, qxhtmlceBorderTop, BorderTopStyle);
}

bool TQXHTMLStylesInfo::SetBorderRight(fw::UnicodeView value)
{
    return SetBorderSide(value, qxhtmlseBorderRightWidth, qxhtmlceBorderRight, BorderRightStyle);
}

bool TQXHTMLStylesInfo::SetBorderBottom(fw::UnicodeView value)
{
    return SetBorderSide(value, qxhtmlseBorderBottomWidth, qxhtmlceBorderBottom, BorderBottomStyle);
}

bool TQXHTMLStylesInfo::SetBorder(fw::UnicodeView value)
{
    if (!SetBorderLeft(value))
        return false;
    for (auto side : {qxhtmlseBorderTopWidth, qxhtmlseBorderRightWidth, qxhtmlseBorderBottomWidth})
        Sizes[side].Assign(BorderLeftWidth());
    for (auto side : {qxhtmlceBorderTop, qxhtmlceBorderRight, qxhtmlceBorderBottom})
        Colors[side].Assign(BorderLeftColor());
    BorderTopStyle = BorderRightStyle = BorderBottomStyle = BorderLeftStyle;
    return true;
}

void TQXHTMLStylesInfo::SetBorderLeftDef()
{
    BorderLeftWidth().SetValue(2, htmluPX);
    BorderLeftColor().SetInitial();
    BorderLeftStyle = htmlbsNone;
}

void TQXHTMLStylesInfo::SetBorderTopDef()
{
    BorderTopWidth().SetValue(2, htmluPX);
    BorderTopColor().SetInitial();
    BorderTopStyle = htmlbsNone;
}

void TQXHTMLStylesInfo::SetBorderRightDef()
{
    BorderRightWidth().SetValue(2, htmluPX);
    BorderRightColor().SetInitial();
    BorderRightStyle = htmlbsNone;
}

void TQXHTMLStylesInfo::SetBorderBottomDef()
{
    BorderBottomWidth().SetValue(2, htmluPX);
    BorderBottomColor().SetInitial();
    BorderBottomStyle = htmlbsNone;
}

void TQXHTMLStylesInfo::SetBorderDef()
{
    SetBorderLeftDef();
    SetBorderTopDef();
    SetBorderRightDef();
    SetBorderBottomDef();
}

bool TQXHTMLStylesInfo::SetBorderSpacing(fw::UnicodeView value)
{
    auto parts = SplitAtBlanks(value);
    if (parts.size() == 1) {
        TQXHTMLSize size;
        if (!ExtractSize(parts[0], size, false))
            return false;
        BorderHSpacing().Assign(size);
        BorderVSpacing().Assign(size);
        return true;
    }
    if (parts.size() == 2)
        return ExtractSize(parts[0], BorderHSpacing(), false) && ExtractSize(parts[1], BorderVSpacing(), false);
    return false;
}

// Font, list style, text decoration

bool TQXHTMLStylesInfo::SetFontSizeWithLineHeight(fw::UnicodeView value)
{
    auto slash = value.find(u'/');
    if (slash == fw::UnicodeView::npos)
        return SetFontSizeValue(value);
    auto size = value.substr(0, slash);
    auto height = value.substr(slash + 1);
    if (size.empty() || height.empty() || !SetFontSizeValue(size))
        return false;
    return SetLineHeightValue(height);
}

bool TQXHTMLStylesInfo::SetFont(fw::UnicodeView value)
{
    auto trimmed = fw::Trim(value);
    if (trimmed.empty())
        return false;
    static constexpr std::array<fw::UnicodeView, 6> systemFonts
        = {u"caption", u"icon", u"menu", u"message-box", u"small-caption", u"status-bar"};
    if (ContainsStringW(systemFonts, trimmed)) {
        SetFontDef();
        FontFamilies = {u"system-ui"};
        return true;
    }
    bool accepted = false;
    int pos = 1;
    for (;;) {
        while (std::size_t(pos) <= value.size() && IsCSSBlank(value[std::size_t(pos - 1)]))
            ++pos;
        int start = pos;
        auto word = NextWord(value, pos);
        if (word.empty())
            break;
        if (SetFontStyleValue(word) || SetFontVariantValue(word) || SetFontWeightValue(word)
            || SetFontSizeWithLineHeight(word) || SetFontStretchValue(word)) {
            accepted = true;
            continue;
        }
        auto rest = fw::Trim(value.substr(std::size_t(start - 1)));
        if (!rest.empty())
            accepted = SetFontFamily(rest) || accepted;
        break;
    }
    return accepted;
}

void TQXHTMLStylesInfo::SetFontDef()
{
    FontFamilies.clear();
    FontSize.SetInitial();
    FontStretch = htmlfstNormal;
    FontStyle = htmlfsNormal;
    FontVariant = htmlfvNormal;
    FontWeight = 400;
}

bool TQXHTMLStylesInfo::SetListStyle(fw::UnicodeView value)
{
    TQXUnicodeString text(value);
    TQXUnicodeString basePath;
    ExtractBasePathFromValue(text, basePath);
    bool accepted = false;
    for (const auto& part : SplitAtBlanks(text))
        if (SetListStyleTypeValue(part) || SetListStylePositionValue(part) || DoSetListStyleImage(part, basePath))
            accepted = true;
    return accepted;
}

void TQXHTMLStylesInfo::SetListStyleDef()
{
    ListStyleImageUrl.clear();
    ListStylePosition = htmllspOutside;
    ListStyleType = htmllstDisc;
    ListStyleText.clear();
}

bool TQXHTMLStylesInfo::SetTextDecoration(fw::UnicodeView value)
{
    bool accepted = false;
    for (const auto& part : SplitAtBlanks(QXLowerCaseW(value))) {
        if (part == u"none") {
            TextDecorationLines = {};
            accepted = true;
        } else if (SetTextDecorationLine(part) || SetTextDecorationStyleValue(part)
            || SetTextDecorationThicknessValue(part) || SetTextDecorationColorValue(part))
            accepted = true;
    }
    return accepted;
}

void TQXHTMLStylesInfo::SetTextDecorationDef()
{
    TextDecorationLines = {};
    TextDecorationThickness().SetInitial();
    TextDecorationColor().SetInitial();
    TextDecorationStyle = htmltdSolid;
}

// Background position

bool TQXHTMLStylesInfo::ExtractBackgroundHPosition(fw::UnicodeView value)
{
    if (SetKeywordAlignment(value, true))
        return true;
    return ExtractSize(value, BackgroundHPosition(), false);
}

bool TQXHTMLStylesInfo::ExtractBackgroundVPosition(fw::UnicodeView value)
{
    if (SetKeywordAlignment(value, false))
        return true;
    return ExtractSize(value, BackgroundVPosition(), false);
}

bool TQXHTMLStylesInfo::SetKeywordAlignment(fw::UnicodeView value, bool horizontal)
{
    auto lower = QXLowerCaseW(value);
    if (horizontal) {
        if (lower == u"left")
            BackgroundHAlignment = htmlhbalLeft;
        else if (lower == u"center")
            BackgroundHAlignment = htmlhbalCenter;
        else if (lower == u"right")
            BackgroundHAlignment = htmlhbalRight;
        else
            return false;
    } else {
        if (lower == u"top")
            BackgroundVAlignment = htmlvbalTop;
        else if (lower == u"center")
            BackgroundVAlignment = htmlvbalCenter;
        else if (lower == u"bottom")
            BackgroundVAlignment = htmlvbalBottom;
        else
            return false;
    }
    return true;
}

bool TQXHTMLStylesInfo::IsBackgroundPositionKeyword(fw::UnicodeView value)
{
    static constexpr std::array<fw::UnicodeView, 5> keywords = {u"left", u"center", u"right", u"top", u"bottom"};
    if (ContainsStringW(keywords, value))
        return true;
    TQXHTMLSize scratch;
    return ExtractSize(value, scratch, false);
}

bool TQXHTMLStylesInfo::SetBackgroundPosition(fw::UnicodeView value)
{
    auto parts = SplitAtBlanks(GetBeforeComma(QXLowerCaseW(value)));
    if (parts.empty() || parts.size() > 4)
        return false;
    SetBackgroundPositionDef();
    auto offset = [&](const TQXUnicodeString& part, bool horizontal) {
        return ExtractSize(part, horizontal ? BackgroundHPosition() : BackgroundVPosition(), false);
    };
    switch (parts.size()) {
    case 1: {
        auto kind = KindOf(parts[0]);
        if (kind == pkCenter) {
            BackgroundHAlignment = htmlhbalCenter;
            BackgroundVAlignment = htmlvbalCenter;
            return true;
        }
        if (kind == pkHorizontal) {
            SetKeywordAlignment(parts[0], true);
            BackgroundVAlignment = htmlvbalCenter;
            return true;
        }
        if (kind == pkVertical) {
            SetKeywordAlignment(parts[0], false);
            BackgroundHAlignment = htmlhbalCenter;
            return true;
        }
        BackgroundVAlignment = htmlvbalCenter;
        return ExtractBackgroundHPosition(parts[0]);
    }
    case 2: {
        auto a = KindOf(parts[0]);
        auto b = KindOf(parts[1]);
        if (a == pkHorizontal)
            return SetKeywordAlignment(parts[0], true) && ExtractBackgroundVPosition(parts[1]);
        if (b == pkHorizontal)
            return SetKeywordAlignment(parts[1], true) && ExtractBackgroundVPosition(parts[0]);
        if (a == pkVertical)
            return SetKeywordAlignment(parts[0], false) && ExtractBackgroundHPosition(parts[1]);
        if (b == pkVertical)
            return SetKeywordAlignment(parts[1], false) && ExtractBackgroundHPosition(parts[0]);
        return ExtractBackgroundHPosition(parts[0]) && ExtractBackgroundVPosition(parts[1]);
    }
    case 3: {
        auto k1 = KindOf(parts[0]);
        auto k2 = KindOf(parts[1]);
        auto k3 = KindOf(parts[2]);
        if (k1 == pkOffset || k2 == pkCenter || k2 == k1 || k3 == k1 || k3 == k2)
            return false;
        if (k1 == pkHorizontal && k2 == pkVertical && k3 == pkOffset)
            return SetKeywordAlignment(parts[0], true) && SetKeywordAlignment(parts[1], false)
                && offset(parts[2], false);
        if (k1 == pkHorizontal && k2 == pkOffset)
            return SetKeywordAlignment(parts[0], true) && offset(parts[1], true)
                && SetKeywordAlignment(parts[2], false);
        if (k1 == pkCenter && k2 == pkHorizontal && k3 == pkOffset) {
            BackgroundVAlignment = htmlvbalCenter;
            return SetKeywordAlignment(parts[1], true) && offset(parts[2], true);
        }
        if (k1 == pkCenter && k2 == pkVertical && k3 == pkOffset) {
            BackgroundHAlignment = htmlhbalCenter;
            return SetKeywordAlignment(parts[1], false) && offset(parts[2], false);
        }
        if (k1 == pkVertical && k2 == pkHorizontal && k3 == pkOffset)
            return SetKeywordAlignment(parts[0], false) && SetKeywordAlignment(parts[1], true)
                && offset(parts[2], true);
        if (k1 == pkVertical && k2 == pkOffset)
            return SetKeywordAlignment(parts[0], false) && offset(parts[1], false)
                && SetKeywordAlignment(parts[2], true);
        return false;
    }
    default: {
        auto k1 = KindOf(parts[0]);
        auto k3 = KindOf(parts[2]);
        bool keywords = (k1 == pkHorizontal && k3 == pkVertical) || (k1 == pkVertical && k3 == pkHorizontal);
        if (!keywords || KindOf(parts[1]) != pkOffset || KindOf(parts[3]) != pkOffset)
            return false;
        bool firstHorizontal = k1 == pkHorizontal;
        return SetKeywordAlignment(parts[0], firstHorizontal) && offset(parts[1], firstHorizontal)
            && SetKeywordAlignment(parts[2], !firstHorizontal) && offset(parts[3], !firstHorizontal);
    }
    }
}

bool TQXHTMLStylesInfo::SetBackgroundHPosition(fw::UnicodeView value)
{
    auto parts = SplitAtBlanks(GetBeforeComma(QXLowerCaseW(value)));
    if (parts.empty() || parts.size() >= 3)
        return false;
    SetBackgroundHPositionDef();
    for (const auto& part : parts)
        if (!ExtractBackgroundHPosition(part))
            return false;
    return true;
}

bool TQXHTMLStylesInfo::SetBackgroundVPosition(fw::UnicodeView value)
{
    auto parts = SplitAtBlanks(GetBeforeComma(QXLowerCaseW(value)));
    if (parts.empty() || parts.size() >= 3)
        return false;
    SetBackgroundVPositionDef();
    for (const auto& part : parts)
        if (!ExtractBackgroundVPosition(part))
            return false;
    return true;
}

void TQXHTMLStylesInfo::SetBackgroundPositionDef()
{
    SetBackgroundHPositionDef();
    SetBackgroundVPositionDef();
}

void TQXHTMLStylesInfo::SetBackgroundHPositionDef()
{
    BackgroundHPosition().SetBeginPos();
    BackgroundHAlignment = htmlhbalLeft;
}

void TQXHTMLStylesInfo::SetBackgroundVPositionDef()
{
    BackgroundVPosition().SetBeginPos();
    BackgroundVAlignment = htmlvbalTop;
}

// Background size and repetition

bool TQXHTMLStylesInfo::ExtractBackgroundSize_Single(fw::UnicodeView value, TQXHTMLBackgroundSize& size)
{
    if (QXCompareTextsW(value, u"auto") == 0) {
        size.SetPredefinedSize(htmlbksAuto);
        return true;
    }
    if (!ExtractSize(value, size, false))
        return false;
    size.SetPredefinedSize(htmlbksNone);
    return true;
}

bool TQXHTMLStylesInfo::IsBackgroundSizeKeyword_Single(fw::UnicodeView value)
{
    TQXHTMLBackgroundSize scratch;
    return ExtractBackgroundSize_Single(value, scratch);
}

bool TQXHTMLStylesInfo::SetBackgroundSize(fw::UnicodeView value)
{
    auto layer = GetBeforeComma(QXLowerCaseW(value));
    if (layer == u"cover" || layer == u"contain") {
        auto size = layer == u"cover" ? htmlbksCover : htmlbksContain;
        BackgroundHSize.SetPredefinedSize(size);
        BackgroundVSize.SetPredefinedSize(size);
        return true;
    }
    auto parts = SplitAtBlanks(layer);
    if (parts.size() == 1) {
        if (!ExtractBackgroundSize_Single(parts[0], BackgroundHSize))
            return false;
        BackgroundVSize.SetPredefinedSize(htmlbksAuto);
        return true;
    }
    if (parts.size() == 2)
        return ExtractBackgroundSize_Single(parts[0], BackgroundHSize)
            && ExtractBackgroundSize_Single(parts[1], BackgroundVSize);
    return false;
}

void TQXHTMLStylesInfo::SetBackgroundSizeDef()
{
    BackgroundHSize.SetInitial();
    BackgroundVSize.SetInitial();
}

bool TQXHTMLStylesInfo::SetBackgroundRepeat_OneSide(fw::UnicodeView value, TQXHTMLRepeat& repeat)
{
    static constexpr std::array<fw::UnicodeView, 4> names = {u"repeat", u"no-repeat", u"space", u"round"};
    static constexpr std::array<TQXHTMLRepeat, 4> values = {htmlrRepeat, htmlrNoRepeat, htmlrSpace, htmlrRound};
    int index = StringIndexW(names, value);
    if (index < 0)
        return false;
    repeat = values[std::size_t(index)];
    return true;
}

bool TQXHTMLStylesInfo::IsBackgroundRepeatKeyword(fw::UnicodeView value)
{
    static constexpr std::array<fw::UnicodeView, 6> keywords
        = {u"repeat", u"no-repeat", u"repeat-x", u"repeat-y", u"round", u"space"};
    return ContainsStringW(keywords, value);
}

bool TQXHTMLStylesInfo::SetBackgroundRepeat(fw::UnicodeView value)
{
    auto layer = GetBeforeComma(QXLowerCaseW(value));
    struct Single {
        fw::UnicodeView Name;
        TQXHTMLRepeat X;
        TQXHTMLRepeat Y;
    };
    static constexpr std::array<Single, 6> singles
        = {{{u"repeat", htmlrRepeat, htmlrRepeat}, {u"no-repeat", htmlrNoRepeat, htmlrNoRepeat},
            {u"repeat-x", htmlrRepeat, htmlrNoRepeat}, {u"repeat-y", htmlrNoRepeat, htmlrRepeat},
            {u"round", htmlrRound, htmlrRound}, {u"space", htmlrSpace, htmlrSpace}}};
    for (const auto& single : singles)
        if (layer == single.Name) {
            BackgroundRepeatX = single.X;
            BackgroundRepeatY = single.Y;
            return true;
        }
    auto parts = SplitAtBlanks(layer);
    if (parts.size() != 2)
        return false;
    return SetBackgroundRepeat_OneSide(parts[0], BackgroundRepeatX)
        && SetBackgroundRepeat_OneSide(parts[1], BackgroundRepeatY);
}

// The background shorthand

namespace {

/// Joins the last repeat keyword (from the second token on) with a repeat keyword just before it.
void MergeRepeatTokens(std::vector<TQXUnicodeString>& tokens, bool (*isRepeat)(fw::UnicodeView))
{
    for (std::size_t i = tokens.size(); i-- > 1;) {
        if (!isRepeat(tokens[i]))
            continue;
        if (isRepeat(tokens[i - 1])) {
            tokens[i - 1] = Join(tokens, i - 1, i + 1);
            tokens.erase(tokens.begin() + static_cast<std::ptrdiff_t>(i));
        }
        return;
    }
}

} // namespace

bool TQXHTMLStylesInfo::SetBackground(fw::UnicodeView value)
{
    TQXUnicodeString text(value);
    TQXUnicodeString basePath;
    ExtractBasePathFromValue(text, basePath);
    std::vector<TQXUnicodeString> layers;
    QXCSSSplit(text, u",", u"(", layers);
    if (layers.empty())
        return false;
    std::vector<TQXUnicodeString> parts;
    QXCSSSplit(layers[0], u"/", u"(", parts);
    if (parts.empty() || parts.size() > 2)
        return false;
    SetBackgroundDef();

    auto tokens = SplitAtBlanks(parts[0]);
    bool hasSize = parts.size() == 2;
    // The tokens of a position (up to four) are read as one.
    for (std::size_t last = tokens.size(); last-- > 0;) {
        if (!IsBackgroundPositionKeyword(tokens[last]))
            continue;
        if (!hasSize || last + 1 == tokens.size()) {
            std::size_t first = last;
            while (first > 0 && IsBackgroundPositionKeyword(tokens[first - 1]))
                --first;
            if (first < last) {
                tokens[first] = Join(tokens, first, last + 1);
                tokens.erase(tokens.begin() + static_cast<std::ptrdiff_t>(first) + 1,
                    tokens.begin() + static_cast<std::ptrdiff_t>(last) + 1);
            }
        }
        break;
    }
    MergeRepeatTokens(tokens, &IsBackgroundRepeatKeyword);

    auto offer = [&](const TQXUnicodeString& token, bool size) {
        return SetBackgroundAttachmentValue(token) || SetBackgroundClipValue(token) || SetBackgroundColorValue(token)
            || DoSetBackgroundImage(token, basePath) || SetBackgroundOriginValue(token) || SetBackgroundRepeat(token)
            || (size ? SetBackgroundSize(token) : SetBackgroundPosition(token));
    };
    bool accepted = true;
    for (const auto& token : tokens)
        if (!offer(token, false)) {
            accepted = false;
            break;
        }

    if (hasSize) {
        auto sizeTokens = SplitAtBlanks(parts[1]);
        bool ok = !sizeTokens.empty();
        if (ok && sizeTokens[0] != u"cover" && sizeTokens[0] != u"contain") {
            ok = IsBackgroundSizeKeyword_Single(sizeTokens[0]);
            if (ok && sizeTokens.size() > 1 && IsBackgroundSizeKeyword_Single(sizeTokens[1])) {
                sizeTokens[0] = Join(sizeTokens, 0, 2);
                sizeTokens.erase(sizeTokens.begin() + 1);
            }
        }
        if (ok) {
            MergeRepeatTokens(sizeTokens, &IsBackgroundRepeatKeyword);
            for (const auto& token : sizeTokens)
                if (!offer(token, true)) {
                    accepted = false;
                    break;
                }
        }
    }
    return accepted;
}

void TQXHTMLStylesInfo::SetBackgroundDef()
{
    BackgroundAttachment = htmlbaScroll;
    BackgroundClip = htmlbcBorderBox;
    BackgroundColor().SetColor(0);
    BackgroundImageUrl.clear();
    BackgroundOrigin = htmlbcPaddingBox;
    BackgroundHPosition().SetBeginPos();
    BackgroundVPosition().SetBeginPos();
    BackgroundRepeatX = htmlrRepeat;
    BackgroundRepeatY = htmlrRepeat;
    BackgroundHSize.SetInitial();
    BackgroundVSize.SetInitial();
}

} // namespace folian
