// Computed CSS values as the style sheet's lengths, colours and background settings. Every other part of
// the loader converts through these, so that one rule holds for paragraphs, cells, pictures and lists.

#include "formats/html/fmxQXHtmlLoader.Internal.h"

#include "foundation/fmxQXColorFuncs.h"
#include "graphics/fmxQXBack.h"
#include "style/fmxQXDefReadProps.h"
#include "style/fmxQXStyle.h"

#include <algorithm>
#include <array>

namespace folian {

namespace {

// These greys stand in for the sides of groove, ridge, inset and outset borders whose colour
// follows the text. SideColor returns them as they are, so DarkSideLuminance is not applied on top
// of them.
constexpr fw::TAlphaColor LightGray = 0xFFD3D3D3;
constexpr fw::TAlphaColor DarkGray = 0xFFA9A9A9;
constexpr fw::TAlphaColor WhiteSmoke = 0xFFF5F5F5;
// Darkens the shadowed side of an inset or outset border that has a colour of its own. SideColor
// and UpdateBorderData must use the same factor, or a cell's own border and the table's statistics
// would disagree about one colour.
constexpr float DarkSideLuminance = 0.66f;

// The base of rem lengths, in half points. Without a default properties object it is 24, that is
// 12 points, so 1.5rem becomes 1.5 * 24 / 2 = 18 points.
double DefaultFontSizeHalfPt()
{
    return QXDefaultLoadProperties != nullptr ? QXDefaultLoadProperties->DefaultFontSizeDouble() : 24.0;
}

struct SideInfo {
    TQXHTMLBorderStyle Style;
    TQXHTMLColorEnum Color;
    TQXHTMLSizeEnum Width;
    bool TopLeft;
};

// Gathers what differs between the sides, so that the loops over Sides need no switch of their
// own. The bottom side leaves the switch and takes the final return, which also gives the function
// a result for a value outside the enumeration.
SideInfo Side(const TQXHTMLStylesInfo& style, TQXSide side)
{
    switch (side) {
    case qxsdLeft:
        return {style.BorderLeftStyle, qxhtmlceBorderLeft, qxhtmlseBorderLeftWidth, true};
    case qxsdTop:
        return {style.BorderTopStyle, qxhtmlceBorderTop, qxhtmlseBorderTopWidth, true};
    case qxsdRight:
        return {style.BorderRightStyle, qxhtmlceBorderRight, qxhtmlseBorderRightWidth, false};
    case qxsdBottom:
        break;
    }
    return {style.BorderBottomStyle, qxhtmlceBorderBottom, qxhtmlseBorderBottomWidth, false};
}

// The order matters to the results: GetBorder settles a tie between colours in favour of the
// earlier side, and GetBorderColors lets a later side replace an earlier one.
constexpr std::array<TQXSide, 4> Sides = {qxsdLeft, qxsdTop, qxsdRight, qxsdBottom};

/// The dark sides of inset (top-left) and outset (bottom-right) borders.
bool IsDarkSide(TQXHTMLBorderStyle style, bool topLeft)
{
    return (style == htmlbsInset && topLeft) || (style == htmlbsOutset && !topLeft);
}

bool IsThreeD(TQXHTMLBorderStyle style)
{
    return style == htmlbsGroove || style == htmlbsRidge || style == htmlbsInset || style == htmlbsOutset;
}

/// The colour that a side is drawn in as one line.
fw::TAlphaColor SideColor(const TQXHTMLStylesInfo& style, const SideInfo& side)
{
    // The test asks whether the side follows the text colour, not what the colour resolves to: a
    // border given the same colour explicitly is treated as coloured and goes through the
    // luminance step below instead of taking a grey.
    const TQXHTMLColor& color = style.GetColorProp(side.Color);
    if (color.UseCurrentColor()) {
        if (side.Style == htmlbsGroove || side.Style == htmlbsRidge)
            return LightGray;
        if (side.Style == htmlbsInset || side.Style == htmlbsOutset)
            return IsDarkSide(side.Style, side.TopLeft) ? DarkGray : WhiteSmoke;
        return style.GetActualNonMainColor(side.Color);
    }
    // With an explicit colour only the dark sides of inset and outset change. Groove and ridge
    // keep the colour on all four sides, since one flat line cannot show their two tones.
    const fw::TAlphaColor resolved = style.GetActualNonMainColor(side.Color);
    return IsDarkSide(side.Style, side.TopLeft) ? QX_ChangeColorLuminance(resolved, DarkSideLuminance) : resolved;
}

bool SideIsDrawn(const TQXHTMLStylesInfo& style, const SideInfo& side)
{
    // Width plays no part here; BorderSideCounts adds the conversion and its callers decide what a
    // zero width means.
    return side.Style != htmlbsNone && side.Style != htmlbsHidden && !style.IsTransparentColor(side.Color);
}

} // namespace

// On false `result` is left untouched, so a caller either sets it beforehand or reads it only
// after true. The font size matters to em and ex alone; every other unit ignores it.
bool ConvertAbsSizeToQXSUnits(
    const TQXHTMLSize& size, double fontSizeHalfPt, const TQXStyle& qxStyle, TQXStyleLength& result)
{
    double value = size.Value();
    TQXUnits units = qxuPixels;
    switch (size.Units()) {
    // A bare number counts as pixels.
    case htmluNone:
    case htmluPX:
        break;
    case htmluEM:
        // The font size comes in half points, hence the division by 2: 1.5em at 24 half points is
        // 18 points.
        value = value * fontSizeHalfPt / 2;
        units = qxuPoints;
        break;
    case htmluEX:
        // An ex is taken as half an em whatever the font: 2ex at 24 half points is 12 points.
        value = value * fontSizeHalfPt / 4;
        units = qxuPoints;
        break;
    case htmluPT:
        units = qxuPoints;
        break;
    case htmluPC:
        units = qxuPicas;
        break;
    case htmluIN:
        units = qxuInches;
        break;
    case htmluCM:
        units = qxuCentimeters;
        break;
    case htmluMM:
        units = qxuMillimeters;
        break;
    case htmluREM:
        value = value * DefaultFontSizeHalfPt() / 2;
        units = qxuPoints;
        break;
    case htmluQ:
        // A Q is a quarter of a millimetre, so 40Q becomes 10 mm.
        value /= 4;
        units = qxuMillimeters;
        break;
    case htmluCH:
    case htmluPercent:
    case htmluLH:
    case htmluRLH:
    case htmluViewport:
        return false;
    }
    // Zero is zero in every unit; most lengths a run asks for (letter spacing, say) are.
    result = value == 0 ? 0 : qxStyle.HTMLQXUnitsToUnits(value, units);
    return true;
}

// Each branch answers in half points, so callers can pass the result on as `fontSizeHalfPt`
// whatever the precision. The negative arguments agree in that unit too: -1 point doubled is the
// -2 passed for half points.
double GetFontSizeDouble(const TQXHTMLStylesInfo& style, TQXFontSizePrecision precision)
{
    switch (precision) {
    case qxfpPoints:
        return style.GetFontSizePt(-1) * 2.0;
    case qxfpHalfPoints:
        return style.GetFontSizeHalfPt(-2);
    case qxfpMax:
        break;
    }
    return style.GetFontSize(-1) * 2;
}

TQXStyleLength GetPaddingSide(
    const TQXHTMLStylesInfo& style, TQXHTMLSizeEnum side, double fontSizeHalfPt, const TQXStyle& qxStyle)
{
    TQXStyleLength value = 0;
    if (!ConvertAbsSizeToQXSUnits(style.GetSizeProp(side), fontSizeHalfPt, qxStyle, value))
        return 0;
    // std::max deduces one type from both arguments, so this compiles only while TQXStyleLength is
    // int.
    return std::max(value, 0);
}

TQXHTMLBox GetPadding(const TQXHTMLStylesInfo& style, double fontSizeHalfPt, const TQXStyle& qxStyle)
{
    auto side = [&](TQXHTMLSizeEnum index) { return GetPaddingSide(style, index, fontSizeHalfPt, qxStyle); };
    return {
        side(qxhtmlsePaddingLeft), side(qxhtmlsePaddingTop), side(qxhtmlsePaddingRight), side(qxhtmlsePaddingBottom)};
}

TQXStyleLength GetMarginSide(
    const TQXHTMLStylesInfo& style, TQXHTMLSizeAEnum side, double fontSizeHalfPt, const TQXStyle& qxStyle)
{
    const TQXHTMLSizeWithAuto& size = style.GetSizeAProp(side);
    TQXStyleLength value = 0;
    // Auto is tested first because the conversion sees only the number and unit of the size and
    // would not know of it.
    if (size.Auto() || !ConvertAbsSizeToQXSUnits(size, fontSizeHalfPt, qxStyle, value))
        return 0;
    return value;
}

TQXHTMLBox GetMargins(const TQXHTMLStylesInfo& style, double fontSizeHalfPt, const TQXStyle& qxStyle)
{
    auto side = [&](TQXHTMLSizeAEnum index) { return GetMarginSide(style, index, fontSizeHalfPt, qxStyle); };
    return {side(qxhtmlseMarginLeft), side(qxhtmlseMarginTop), side(qxhtmlseMarginRight), side(qxhtmlseMarginBottom)};
}

TQXHTMLBox GetMarginsPlusPadding(const TQXHTMLStylesInfo& style, double fontSizeHalfPt, const TQXStyle& qxStyle)
{
    // The sides are added after each part has followed its own rule, so a negative margin can
    // outweigh the padding: a margin of -10 with a padding of 4 gives -6. A percentage on either
    // part simply adds 0.
    const TQXHTMLBox margins = GetMargins(style, fontSizeHalfPt, qxStyle);
    const TQXHTMLBox padding = GetPadding(style, fontSizeHalfPt, qxStyle);
    return {margins.Left + padding.Left, margins.Top + padding.Top, margins.Right + padding.Right,
        margins.Bottom + padding.Bottom};
}

// `width` is written only when the side is drawn and its width converts. A width of zero still
// returns true: GetBorder and GetBorderColors drop such a side themselves, while UpdateBorderData
// counts it.
bool BorderSideCounts(
    const TQXHTMLStylesInfo& style, TQXSide side, double fontSizeHalfPt, const TQXStyle& qxStyle, TQXStyleLength& width)
{
    const SideInfo info = Side(style, side);
    return SideIsDrawn(style, info)
        && ConvertAbsSizeToQXSUnits(style.GetSizeProp(info.Width), fontSizeHalfPt, qxStyle, width);
}

TQXHTMLLineBorder GetBorder(const TQXHTMLStylesInfo& style, double fontSizeHalfPt, const TQXStyle& qxStyle)
{
    // The sum is 64 bits wide, so that four large widths cannot overflow before the division.
    std::int64_t total = 0;
    int count = 0;
    TQXHTMLColorCounts colors;
    for (const TQXSide side : Sides) {
        TQXStyleLength width = 0;
        if (!BorderSideCounts(style, side, fontSizeHalfPt, qxStyle, width) || width <= 0)
            continue;
        total += width;
        ++count;
        colors.Add(SideColor(style, Side(style, side)));
    }
    // Returning here also keeps the division below from dividing by zero.
    if (count == 0)
        return {0, style.Color};
    // The average is over the counted sides, not over four, and is cut to a whole number: widths
    // 1, 2 and 2 give 5 / 3 = 1.
    return {static_cast<TQXStyleLength>(total / count), colors.MostFrequent()};
}

TQXHTMLBorderColors GetBorderColors(const TQXHTMLStylesInfo& style, double fontSizeHalfPt, const TQXStyle& qxStyle)
{
    TQXHTMLBorderColors result;
    for (const TQXSide side : Sides) {
        TQXStyleLength width = 0;
        if (!BorderSideCounts(style, side, fontSizeHalfPt, qxStyle, width) || width <= 0)
            continue;
        // Two sides share each corner and the later one wins: top replaces left, bottom replaces
        // right. If the top does not count, the colour of the left stays.
        const SideInfo info = Side(style, side);
        (info.TopLeft ? result.TopLeft : result.BottomRight) = SideColor(style, info);
    }
    return result;
}

void TQXHTMLColorCounts::Add(fw::TAlphaColor color)
{
    // A linear search is enough for the few colours of a border, and it keeps the order of first
    // appearance that MostFrequent relies on for ties.
    const auto found = std::find(Colors.begin(), Colors.end(), color);
    if (found != Colors.end()) {
        ++Counts[static_cast<std::size_t>(found - Colors.begin())];
        return;
    }
    // Colors and Counts are parallel and must grow together, since an index into one is used in
    // the other.
    Colors.push_back(color);
    Counts.push_back(1);
}

fw::TAlphaColor TQXHTMLColorCounts::MostFrequent() const
{
    if (Colors.empty())
        return 0xFF000000;
    std::size_t best = 0;
    // The strict comparison keeps the first colour on a tie: counts 2, 3, 3 choose index 1.
    for (std::size_t i = 1; i < Counts.size(); ++i)
        if (Counts[i] > Counts[best])
            best = i;
    return Colors[best];
}

// Adds one cell's sides to the running totals of the table; nothing is reset here, so the caller
// starts each table with fresh statistics.
void UpdateBorderData(
    TQXHTMLBorderStats& stats, const TQXHTMLStylesInfo& style, double fontSizeHalfPt, const TQXStyle& qxStyle)
{
    for (const TQXSide side : Sides) {
        TQXStyleLength width = 0;
        if (!BorderSideCounts(style, side, fontSizeHalfPt, qxStyle, width))
            continue;
        stats.TotalWidth += width;
        ++stats.SideCount;
        const SideInfo info = Side(style, side);
        // A three-dimensional side that follows the text colour is recorded as 0 rather than as
        // one of the greys. A cell with four such inset sides adds 4 to InsetCount and two zeros
        // to each corner; groove and ridge add the zeros but raise neither count.
        fw::TAlphaColor color = 0;
        if (style.GetColorProp(info.Color).UseCurrentColor()) {
            if (IsThreeD(info.Style)) {
                if (info.Style == htmlbsInset)
                    ++stats.InsetCount;
                else if (info.Style == htmlbsOutset)
                    ++stats.OutsetCount;
            } else
                color = style.GetActualNonMainColor(info.Color);
        } else {
            // A side with its own colour leaves InsetCount and OutsetCount alone, even when its
            // style is inset or outset; the style shows only in the darkened colour.
            color = style.GetActualNonMainColor(info.Color);
            if (IsDarkSide(info.Style, info.TopLeft))
                color = QX_ChangeColorLuminance(color, DarkSideLuminance);
        }
        (info.TopLeft ? stats.TopLeft : stats.BottomRight).Add(color);
    }
}

bool HasBackgroundProperties(const TQXHTMLStylesInfo& style)
{
    // Only the number of an offset is compared, so 0% and 0px are both the default. The attachment
    // is not looked at, so a fixed background alone does not make this true.
    return style.BackgroundHAlignment != htmlhbalLeft || style.BackgroundVAlignment != htmlvbalTop
        || style.GetSizeProp(qxhtmlseBackgroundHPosition).Value() != 0
        || style.GetSizeProp(qxhtmlseBackgroundVPosition).Value() != 0
        || style.BackgroundHSize.PredefinedSize() != htmlbksAuto
        || style.BackgroundVSize.PredefinedSize() != htmlbksAuto || style.BackgroundRepeatX != htmlrRepeat
        || style.BackgroundRepeatY != htmlrRepeat;
}

namespace {

void AssignOffset(const TQXHTMLSize& position, double fontSizeHalfPt, const TQXStyle& qxStyle,
    TQXDualSignedLengthKind& kind, int& value)
{
    TQXStyleLength length = 0;
    // Both outputs are reset first because the caller reuses one pair of variables for both axes.
    // An offset in a unit that does not convert thus ends as an absolute 0, not as the value of
    // the other axis.
    kind = qxdslkAbsolute;
    value = 0;
    if (position.Units() == htmluPercent) {
        kind = qxdslkPercent;
        // Percentages are kept in thousandths, so 12.5% becomes 12500.
        value = fw::Round(position.Value() * 1000);
    } else if (ConvertAbsSizeToQXSUnits(position, fontSizeHalfPt, qxStyle, length))
        value = length;
}

void AssignImageSize(const TQXHTMLBackgroundSize& size, double fontSizeHalfPt, const TQXStyle& qxStyle,
    TQXBackgroundSize& kind, int& value)
{
    // As with the offsets, the defaults come first: a size in a unit that does not convert, such
    // as a viewport unit, stays automatic.
    kind = qxbszAuto;
    value = TQXBackgroundProperties::DefaultImageSize;
    switch (size.PredefinedSize()) {
    case htmlbksAuto:
        return;
    case htmlbksContain:
        kind = qxbszContain;
        return;
    case htmlbksCover:
        kind = qxbszCover;
        return;
    case htmlbksNone:
        break;
    }
    TQXStyleLength length = 0;
    if (size.Units() == htmluPercent) {
        kind = qxbszValue;
        // Both forms of an explicit size share one kind, and the sign tells them apart: 50% is
        // stored as -50000, while a converted length keeps its own sign.
        value = -fw::Round(size.Value() * 1000);
    } else if (ConvertAbsSizeToQXSUnits(size, fontSizeHalfPt, qxStyle, length)) {
        kind = qxbszValue;
        value = length;
    }
}

TQXBackgroundRepeat RepeatOf(TQXHTMLRepeat repeat)
{
    switch (repeat) {
    case htmlrNoRepeat:
        return qxbrpNoRepeat;
    // CSS round would rescale the image to fit a whole number of times; here it is treated as
    // space, which leaves the image size alone.
    case htmlrSpace:
    case htmlrRound:
        return qxbrpSpace;
    case htmlrRepeat:
        break;
    }
    return qxbrpRepeat;
}

} // namespace

void AssignBackgroundProperties(const TQXHTMLStylesInfo& style, TQXBackgroundProperties& props, double fontSizeHalfPt,
    const TQXStyle& qxStyle, bool documentBackground)
{
    // Only the background of the document can be attached to the content, and only when it is not
    // fixed; for paragraphs, cells and the like the CSS attachment has no effect.
    props.SetAttachment(documentBackground && style.BackgroundAttachment != htmlbaFixed ? qxbatContent : qxbatOwner);
    props.SetHorizontalAlignment(style.BackgroundHAlignment == htmlhbalCenter ? qxbhaCenter
            : style.BackgroundHAlignment == htmlhbalRight                     ? qxbhaRight
                                                                              : qxbhaLeft);
    props.SetVerticalAlignment(style.BackgroundVAlignment == htmlvbalCenter ? qxbvaCenter
            : style.BackgroundVAlignment == htmlvbalBottom                  ? qxbvaBottom
                                                                            : qxbvaTop);
    TQXDualSignedLengthKind offsetKind = qxdslkAbsolute;
    int value = 0;
    AssignOffset(style.GetSizeProp(qxhtmlseBackgroundHPosition), fontSizeHalfPt, qxStyle, offsetKind, value);
    props.SetHorizontalOffsetKind(offsetKind);
    props.SetHorizontalOffset(value);
    AssignOffset(style.GetSizeProp(qxhtmlseBackgroundVPosition), fontSizeHalfPt, qxStyle, offsetKind, value);
    props.SetVerticalOffsetKind(offsetKind);
    props.SetVerticalOffset(value);
    TQXBackgroundSize sizeKind = qxbszAuto;
    AssignImageSize(style.BackgroundHSize, fontSizeHalfPt, qxStyle, sizeKind, value);
    props.SetHorizontalSizeKind(sizeKind);
    props.SetImageWidth(value);
    AssignImageSize(style.BackgroundVSize, fontSizeHalfPt, qxStyle, sizeKind, value);
    props.SetVerticalSizeKind(sizeKind);
    props.SetImageHeight(value);
    props.SetHorizontalRepeat(RepeatOf(style.BackgroundRepeatX));
    props.SetVerticalRepeat(RepeatOf(style.BackgroundRepeatY));
}

} // namespace folian
