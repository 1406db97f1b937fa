#include "formats/html/fmxQXHtmlTypes.Properties.h"

#include "foundation/fmxQXStrFuncs.h"

#include <algorithm>
#include <array>
#include <unordered_map>
#include <vector>

namespace folian {

namespace {

using S = TQXHTMLStylesInfo;
using T = TQXHTMLStyleTables;

// A plain field: copied by value, reset to zero (the first member of an enumeration, an empty text).
#define QX_FIELD(Name, Inherited)                                                                                      \
    T::Published                                                                                                       \
    {                                                                                                                  \
        u"" #Name, Inherited, [](S& t, const S& s) { t.Name = s.Name; }, [](S& t) { t.Name = {}; }                     \
    }
// A value object: copied by assignment, reset to its own initial value.
#define QX_VALUE(Name, Inherited)                                                                                      \
    T::Published                                                                                                       \
    {                                                                                                                  \
        u"" #Name, Inherited, [](S& t, const S& s) { t.Name.Assign(s.Name); }, [](S& t) { t.Name.SetInitial(); }       \
    }
// An indexed value object of one of the three arrays.
#define QX_INDEXED(Name, Array, Index, Inherited)                                                                      \
    T::Published                                                                                                       \
    {                                                                                                                  \
        u"" #Name, Inherited, [](S& t, const S& s) { t.Array[Index].Assign(s.Array[Index]); },                         \
            [](S& t) { t.Array[Index].SetInitial(); }                                                                  \
    }

const std::array<T::Published, fw::EnumCount<TQXHTMLStyleProperty>()> published = {{
    QX_FIELD(FontFamilies, true),
    QX_VALUE(FontSize, true),
    QX_FIELD(FontStretch, true),
    QX_FIELD(FontStyle, true),
    QX_FIELD(FontVariant, true),
    QX_FIELD(FontWeight, true),
    QX_FIELD(TextAlign, true),
    QX_FIELD(TextAlignLast, true),
    QX_FIELD(TextJustify, true),
    QX_FIELD(TextDecorationLines, false),
    QX_FIELD(TextDecorationStyle, false),
    QX_INDEXED(TextDecorationThickness, SizesA, qxhtmlseTextDecorationThickness, false),
    QX_INDEXED(TextDecorationColor, Colors, qxhtmlceTextDecoration, true),
    QX_INDEXED(TextIndent, Sizes, qxhtmlseTextIndent, true),
    QX_FIELD(TextTransform, true),
    QX_INDEXED(LetterSpacing, Sizes, qxhtmlseLetterSpacing, true),
    QX_INDEXED(LineHeight, Sizes, qxhtmlseLineHeight, true),
    QX_FIELD(ListStyleImageUrl, true),
    QX_FIELD(ListStylePosition, true),
    QX_FIELD(ListStyleType, true),
    QX_FIELD(ListStyleText, true),
    QX_INDEXED(MarginLeft, SizesA, qxhtmlseMarginLeft, false),
    QX_INDEXED(MarginTop, SizesA, qxhtmlseMarginTop, false),
    QX_INDEXED(MarginRight, SizesA, qxhtmlseMarginRight, false),
    QX_INDEXED(MarginBottom, SizesA, qxhtmlseMarginBottom, false),
    QX_INDEXED(PaddingLeft, Sizes, qxhtmlsePaddingLeft, false),
    QX_INDEXED(PaddingTop, Sizes, qxhtmlsePaddingTop, false),
    QX_INDEXED(PaddingRight, Sizes, qxhtmlsePaddingRight, false),
    QX_INDEXED(PaddingBottom, Sizes, qxhtmlsePaddingBottom, false),
    QX_FIELD(Position, false),
    QX_INDEXED(Left, SizesA, qxhtmlseLeft, false),
    QX_INDEXED(Right, SizesA, qxhtmlseRight, false),
    QX_INDEXED(Top, SizesA, qxhtmlseTop, false),
    QX_INDEXED(Bottom, SizesA, qxhtmlseBottom, false),
    QX_INDEXED(Width, SizesA, qxhtmlseWidth, false),
    QX_INDEXED(Height, SizesA, qxhtmlseHeight, false),
    QX_INDEXED(MinWidth, SizesA, qxhtmlseMinWidth, false),
    QX_INDEXED(MinHeight, SizesA, qxhtmlseMinHeight, false),
    QX_INDEXED(MaxWidth, SizesA, qxhtmlseMaxWidth, false),
    QX_INDEXED(MaxHeight, SizesA, qxhtmlseMaxHeight, false),
    QX_FIELD(BackgroundAttachment, false),
    QX_FIELD(BackgroundClip, false),
    QX_INDEXED(BackgroundColor, Colors, qxhtmlceBackground, false),
    QX_FIELD(BackgroundImageUrl, false),
    QX_FIELD(BackgroundOrigin, false),
    QX_INDEXED(BackgroundHPosition, Sizes, qxhtmlseBackgroundHPosition, false),
    QX_INDEXED(BackgroundVPosition, Sizes, qxhtmlseBackgroundVPosition, false),
    QX_FIELD(BackgroundHAlignment, false),
    QX_FIELD(BackgroundVAlignment, false),
    QX_VALUE(BackgroundHSize, false),
    QX_VALUE(BackgroundVSize, false),
    QX_FIELD(BackgroundRepeatX, false),
    QX_FIELD(BackgroundRepeatY, false),
    QX_INDEXED(BorderBottomColor, Colors, qxhtmlceBorderBottom, false),
    QX_FIELD(BorderBottomStyle, false),
    QX_INDEXED(BorderBottomWidth, Sizes, qxhtmlseBorderBottomWidth, false),
    QX_INDEXED(BorderLeftColor, Colors, qxhtmlceBorderLeft, false),
    QX_FIELD(BorderLeftStyle, false),
    QX_INDEXED(BorderLeftWidth, Sizes, qxhtmlseBorderLeftWidth, false),
    QX_INDEXED(BorderTopColor, Colors, qxhtmlceBorderTop, false),
    QX_FIELD(BorderTopStyle, false),
    QX_INDEXED(BorderTopWidth, Sizes, qxhtmlseBorderTopWidth, false),
    QX_INDEXED(BorderRightColor, Colors, qxhtmlceBorderRight, false),
    QX_FIELD(BorderRightStyle, false),
    QX_INDEXED(BorderRightWidth, Sizes, qxhtmlseBorderRightWidth, false),
    QX_FIELD(BorderCollapse, false),
    QX_INDEXED(BorderHSpacing, Sizes, qxhtmlseBorderHSpacing, true),
    QX_INDEXED(BorderVSpacing, Sizes, qxhtmlseBorderVSpacing, true),
    QX_FIELD(BreakInside, false),
    QX_FIELD(BreakBefore, false),
    QX_FIELD(BreakAfter, false),
    QX_FIELD(TableLayout, false),
    QX_FIELD(ImageRendering, false),
    QX_FIELD(MathStyle, true),
    QX_FIELD(Clear, false),
    QX_FIELD(Color, true),
    QX_FIELD(IsDefaultColor, true),
    QX_FIELD(Float, false),
    QX_FIELD(VerticalAlign, false),
    QX_INDEXED(VerticalAlignValue, Sizes, qxhtmlseVerticalAlignValue, false),
    QX_FIELD(Direction, true),
    QX_FIELD(Visibility, true),
    QX_FIELD(Display, false),
    QX_FIELD(WhiteSpace, true),
}};

#undef QX_FIELD
#undef QX_VALUE
#undef QX_INDEXED

using L = T::PropertyList;

} // namespace

std::vector<T::SetProc> TQXHTMLStyleTables::MakeSetProcs()
{
    std::vector<T::SetProc> procs = {
        {u"all", nullptr, &S::InitValues, {}},
        {u"font", &S::SetFont, &S::SetFontDef,
            L{qxhspFontFamilies, qxhspFontSize, qxhspFontStretch, qxhspFontStyle, qxhspFontVariant, qxhspFontWeight}},
        {u"font-family", &S::SetFontFamily, &S::SetFontFamiliesDef, L{qxhspFontFamilies}},
        {u"font-size", &S::SetFontSizeValue, nullptr, L{qxhspFontSize}},
        {u"font-stretch", &S::SetFontStretchValue, nullptr, L{qxhspFontStretch}},
        {u"font-style", &S::SetFontStyleValue, nullptr, L{qxhspFontStyle}},
        {u"font-variant", &S::SetFontVariantValue, nullptr, L{qxhspFontVariant}},
        {u"font-variant-caps", &S::SetFontVariantValue, nullptr, L{qxhspFontVariant}},
        {u"font-weight", &S::SetFontWeightValue, &S::SetFontWeightDef, L{qxhspFontWeight}},
        {u"text-align", &S::SetTextAlignValue, nullptr, L{qxhspTextAlign}},
        {u"text-align-last", &S::SetTextAlignLastValue, nullptr, L{qxhspTextAlignLast}},
        {u"text-justify", &S::SetTextJustifyValue, nullptr, L{qxhspTextJustify}},
        {u"text-decoration-line", &S::SetTextDecorationLine, &S::SetTextDecorationLinesDef,
            L{qxhspTextDecorationLines}},
        {u"text-decoration-style", &S::SetTextDecorationStyleValue, nullptr, L{qxhspTextDecorationStyle}},
        {u"text-decoration-thickness", &S::SetTextDecorationThicknessValue, nullptr, L{qxhspTextDecorationThickness}},
        {u"text-decoration-color", &S::SetTextDecorationColorValue, nullptr, L{qxhspTextDecorationColor}},
        {u"text-decoration", &S::SetTextDecoration, &S::SetTextDecorationDef,
            L{qxhspTextDecorationLines, qxhspTextDecorationStyle, qxhspTextDecorationThickness,
                qxhspTextDecorationColor}},
        {u"text-indent", &S::SetTextIndentValue, nullptr, L{qxhspTextIndent}},
        {u"text-transform", &S::SetTextTransformValue, nullptr, L{qxhspTextTransform}},
        {u"line-height", &S::SetLineHeightValue, &S::SetLineHeightDef, L{qxhspLineHeight}},
        {u"letter-spacing", &S::SetLetterSpacingValue, nullptr, L{qxhspLetterSpacing}},
        {u"list-style", &S::SetListStyle, &S::SetListStyleDef,
            L{qxhspListStyleImageUrl, qxhspListStylePosition, qxhspListStyleType, qxhspListStyleText}},
        {u"list-style-image", &S::SetListStyleImage, &S::SetListStyleImageDef, L{qxhspListStyleImageUrl}},
        {u"list-style-position", &S::SetListStylePositionValue, nullptr, L{qxhspListStylePosition}},
        {u"list-style-type", &S::SetListStyleTypeValue, &S::SetListStyleTypeDef,
            L{qxhspListStyleType, qxhspListStyleText}},
        {u"margin", &S::SetMargin, &S::SetMarginDef,
            L{qxhspMarginLeft, qxhspMarginTop, qxhspMarginRight, qxhspMarginBottom}},
        {u"margin-left", &S::SetMarginSide<qxhtmlseMarginLeft>, &S::SetMarginLeftDef, L{qxhspMarginLeft}},
        {u"margin-top", &S::SetMarginSide<qxhtmlseMarginTop>, &S::SetMarginTopDef, L{qxhspMarginTop}},
        {u"margin-right", &S::SetMarginSide<qxhtmlseMarginRight>, &S::SetMarginRightDef, L{qxhspMarginRight}},
        {u"margin-bottom", &S::SetMarginSide<qxhtmlseMarginBottom>, &S::SetMarginBottomDef, L{qxhspMarginBottom}},
        {u"padding", &S::SetPadding, &S::SetPaddingDef,
            L{qxhspPaddingLeft, qxhspPaddingTop, qxhspPaddingRight, qxhspPaddingBottom}},
        {u"padding-left", &S::SetPaddingSide<qxhtmlsePaddingLeft>, nullptr, L{qxhspPaddingLeft}},
        {u"padding-top", &S::SetPaddingSide<qxhtmlsePaddingTop>, nullptr, L{qxhspPaddingTop}},
        {u"padding-right", &S::SetPaddingSide<qxhtmlsePaddingRight>, nullptr, L{qxhspPaddingRight}},
        {u"padding-bottom", &S::SetPaddingSide<qxhtmlsePaddingBottom>, nullptr, L{qxhspPaddingBottom}},
        {u"position", &S::SetPositionValue, nullptr, L{qxhspPosition}},
        {u"left", &S::SetSizeWithAutoValue<qxhtmlseLeft>, nullptr, L{qxhspLeft}},
        {u"top", &S::SetSizeWithAutoValue<qxhtmlseTop>, nullptr, L{qxhspTop}},
        {u"right", &S::SetSizeWithAutoValue<qxhtmlseRight>, nullptr, L{qxhspRight}},
        {u"bottom", &S::SetSizeWithAutoValue<qxhtmlseBottom>, nullptr, L{qxhspBottom}},
        {u"width", &S::SetSizeWithAutoValue<qxhtmlseWidth>, nullptr, L{qxhspWidth}},
        {u"height", &S::SetSizeWithAutoValue<qxhtmlseHeight>, nullptr, L{qxhspHeight}},
        {u"min-width", &S::SetSizeWithAutoValue<qxhtmlseMinWidth>, nullptr, L{qxhspMinWidth}},
        {u"min-height", &S::SetSizeWithAutoValue<qxhtmlseMinHeight>, nullptr, L{qxhspMinHeight}},
        {u"max-width", &S::SetSizeWithNoneValue<qxhtmlseMaxWidth>, nullptr, L{qxhspMaxWidth}},
        {u"max-height", &S::SetSizeWithNoneValue<qxhtmlseMaxHeight>, nullptr, L{qxhspMaxHeight}},
        {u"background", &S::SetBackground, &S::SetBackgroundDef,
            L{qxhspBackgroundAttachment, qxhspBackgroundClip, qxhspBackgroundColor, qxhspBackgroundImageUrl,
                qxhspBackgroundOrigin, qxhspBackgroundHPosition, qxhspBackgroundVPosition, qxhspBackgroundHSize,
                qxhspBackgroundVSize, qxhspBackgroundHAlignment, qxhspBackgroundVAlignment, qxhspBackgroundRepeatX,
                qxhspBackgroundRepeatY}},
        {u"background-attachment", &S::SetBackgroundAttachmentValue, nullptr, L{qxhspBackgroundAttachment}},
        {u"background-clip", &S::SetBackgroundClipValue, &S::SetBackgroundClipDef, L{qxhspBackgroundClip}},
        {u"background-color", &S::SetBackgroundColorValue, &S::SetBackgroundColorDef, L{qxhspBackgroundColor}},
        {u"background-image", &S::SetBackgroundImage, &S::SetBackgroundImageDef, L{qxhspBackgroundImageUrl}},
        {u"background-origin", &S::SetBackgroundOriginValue, &S::SetBackgroundOriginDef, L{qxhspBackgroundOrigin}},
        {u"background-position", &S::SetBackgroundPosition, &S::SetBackgroundPositionDef,
            L{qxhspBackgroundHPosition, qxhspBackgroundVPosition, qxhspBackgroundHAlignment,
                qxhspBackgroundVAlignment}},
        {u"background-position-x", &S::SetBackgroundHPosition, &S::SetBackgroundHPositionDef,
            L{qxhspBackgroundHPosition, qxhspBackgroundHAlignment}},
        {u"background-position-y", &S::SetBackgroundVPosition, &S::SetBackgroundVPositionDef,
            L{qxhspBackgroundVPosition, qxhspBackgroundVAlignment}},
        {u"background-size", &S::SetBackgroundSize, &S::SetBackgroundSizeDef,
            L{qxhspBackgroundHSize, qxhspBackgroundVSize}},
        {u"background-repeat", &S::SetBackgroundRepeat, nullptr, L{qxhspBackgroundRepeatX, qxhspBackgroundRepeatY}},
        {u"border", &S::SetBorder, &S::SetBorderDef,
            L{qxhspBorderLeftColor, qxhspBorderLeftStyle, qxhspBorderLeftWidth, qxhspBorderTopColor,
                qxhspBorderTopStyle, qxhspBorderTopWidth, qxhspBorderRightColor, qxhspBorderRightStyle,
                qxhspBorderRightWidth, qxhspBorderBottomColor, qxhspBorderBottomStyle, qxhspBorderBottomWidth,
                qxhspBorderHSpacing, qxhspBorderVSpacing, qxhspBorderCollapse}},
        {u"border-left", &S::SetBorderLeft, &S::SetBorderLeftDef,
            L{qxhspBorderLeftColor, qxhspBorderLeftStyle, qxhspBorderLeftWidth}},
        {u"border-top", &S::SetBorderTop, &S::SetBorderTopDef,
            L{qxhspBorderTopColor, qxhspBorderTopStyle, qxhspBorderTopWidth}},
        {u"border-right", &S::SetBorderRight, &S::SetBorderRightDef,
            L{qxhspBorderRightColor, qxhspBorderRightStyle, qxhspBorderRightWidth}},
        {u"border-bottom", &S::SetBorderBottom, &S::SetBorderBottomDef,
            L{qxhspBorderBottomColor, qxhspBorderBottomStyle, qxhspBorderBottomWidth}},
        {u"border-color", &S::SetBorderColor, nullptr,
            L{qxhspBorderLeftColor, qxhspBorderTopColor, qxhspBorderRightColor, qxhspBorderBottomColor}},
        {u"border-style", &S::SetBorderStyle, nullptr,
            L{qxhspBorderLeftStyle, qxhspBorderTopStyle, qxhspBorderRightStyle, qxhspBorderBottomStyle}},
        {u"border-width", &S::SetBorderWidth, &S::SetBorderWidthDef,
            L{qxhspBorderLeftWidth, qxhspBorderTopWidth, qxhspBorderRightWidth, qxhspBorderBottomWidth}},
        {u"border-spacing", &S::SetBorderSpacing, nullptr, L{qxhspBorderHSpacing, qxhspBorderVSpacing}},
        {u"border-collapse", &S::SetBorderCollapseValue, nullptr, L{qxhspBorderCollapse}},
        {u"border-left-color", &S::SetBorderSideColor<qxhtmlceBorderLeft>, nullptr, L{qxhspBorderLeftColor}},
        {u"border-left-style", &S::SetBorderLeftStyleValue, nullptr, L{qxhspBorderLeftStyle}},
        {u"border-left-width", &S::SetBorderSideWidth<qxhtmlseBorderLeftWidth>, &S::SetBorderLeftWidthDef,
            L{qxhspBorderLeftWidth}},
        {u"border-top-color", &S::SetBorderSideColor<qxhtmlceBorderTop>, nullptr, L{qxhspBorderTopColor}},
        {u"border-top-style", &S::SetBorderTopStyleValue, nullptr, L{qxhspBorderTopStyle}},
        {u"border-top-width", &S::SetBorderSideWidth<qxhtmlseBorderTopWidth>, &S::SetBorderTopWidthDef,
            L{qxhspBorderTopWidth}},
        {u"border-right-color", &S::SetBorderSideColor<qxhtmlceBorderRight>, nullptr, L{qxhspBorderRightColor}},
        {u"border-right-style", &S::SetBorderRightStyleValue, nullptr, L{qxhspBorderRightStyle}},
        {u"border-right-width", &S::SetBorderSideWidth<qxhtmlseBorderRightWidth>, &S::SetBorderRightWidthDef,
            L{qxhspBorderRightWidth}},
        {u"border-bottom-color", &S::SetBorderSideColor<qxhtmlceBorderBottom>, nullptr, L{qxhspBorderBottomColor}},
        {u"border-bottom-style", &S::SetBorderBottomStyleValue, nullptr, L{qxhspBorderBottomStyle}},
        {u"border-bottom-width", &S::SetBorderSideWidth<qxhtmlseBorderBottomWidth>, &S::SetBorderBottomWidthDef,
            L{qxhspBorderBottomWidth}},
        {u"table-layout", &S::SetTableLayoutValue, nullptr, L{qxhspTableLayout}},
        {u"image-rendering", &S::SetImageRenderingValue, nullptr, L{qxhspImageRendering}},
        {u"math-style", &S::SetMathStyleValue, nullptr, L{qxhspMathStyle}},
        {u"clear", &S::SetClearValue, nullptr, L{qxhspClear}},
        {u"color", &S::SetColorValue, &S::SetColorDef, L{qxhspColor}},
        {u"float", &S::SetFloatValue, nullptr, L{qxhspFloat}},
        {u"vertical-align", &S::SetVerticalAlignValue, nullptr, L{qxhspVerticalAlign, qxhspVerticalAlignValue}},
        {u"direction", &S::SetDirectionValue, nullptr, L{qxhspDirection}},
        {u"visibility", &S::SetVisibilityValue, nullptr, L{qxhspVisibility}},
        {u"display", &S::SetDisplayValue, nullptr, L{qxhspDisplay}},
        {u"white-space", &S::SetWhiteSpaceValue, nullptr, L{qxhspWhiteSpace}},
        {u"break-before", &S::SetBreakBeforeValue, nullptr, L{qxhspBreakBefore}},
        {u"page-break-before", &S::SetBreakBeforeValue, nullptr, L{qxhspBreakBefore}},
        {u"break-after", &S::SetBreakAfterValue, nullptr, L{qxhspBreakAfter}},
        {u"page-break-after", &S::SetBreakAfterValue, nullptr, L{qxhspBreakAfter}},
        {u"break-inside", &S::SetBreakInsideValue, nullptr, L{qxhspBreakInside}},
        {u"page-break-inside", &S::SetBreakInsideValue, nullptr, L{qxhspBreakInside}},
    };
    std::sort(procs.begin(), procs.end(), [](const T::SetProc& a, const T::SetProc& b) { return a.Name < b.Name; });
    return procs;
}

const std::array<T::Published, fw::EnumCount<TQXHTMLStyleProperty>()>& TQXHTMLStyleTables::PublishedProperties()
{
    return published;
}

std::span<const T::SetProc> TQXHTMLStyleTables::SetProcs()
{
    static const std::vector<SetProc> procs = MakeSetProcs();
    return procs;
}

fw::UnicodeView QXHTMLStylePropertyName(TQXHTMLStyleProperty property)
{
    return published[property].Name;
}

bool QXHTMLStylePropertyIsInherited(TQXHTMLStyleProperty property)
{
    return published[property].Inherited;
}

bool GetPropInfo(fw::UnicodeView name, TQXHTMLStyleProperty& property)
{
    for (std::size_t i = 0; i < published.size(); ++i)
        if (QXCompareTextsW(published[i].Name, name) == 0) {
            property = static_cast<TQXHTMLStyleProperty>(i);
            return true;
        }
    return false;
}

int TQXHTMLStylesInfo::FindSetProc(fw::UnicodeView name) const
{
    auto procs = TQXHTMLStyleTables::SetProcs();
    // The names are ASCII: a short ASCII name is lowered in place, any other the full way.
    std::array<char16_t, 32> buffer{};
    TQXUnicodeString lowered;
    fw::UnicodeView key;
    if (name.size() <= buffer.size() && std::all_of(name.begin(), name.end(), [](char16_t c) { return c < 0x80; })) {
        std::transform(name.begin(), name.end(), buffer.begin(),
            [](char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c + (u'a' - u'A')) : c; });
        key = fw::UnicodeView(buffer.data(), name.size());
    } else {
        lowered = QXLowerCaseW(name);
        key = lowered;
    }
    // Every declaration that reaches an element asks: hashed, not halved. The first of equal names wins.
    static const std::unordered_map<fw::UnicodeView, int> index = [procs] {
        std::unordered_map<fw::UnicodeView, int> map;
        map.reserve(procs.size());
        for (std::size_t i = 0; i < procs.size(); ++i)
            map.try_emplace(procs[i].Name, static_cast<int>(i));
        return map;
    }();
    const auto found = index.find(key);
    return found == index.end() ? -1 : found->second;
}

} // namespace folian
