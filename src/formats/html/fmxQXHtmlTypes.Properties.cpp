/*
 * Ties the style object to two lookup tables, one of its published properties and one of CSS
 * declaration names, and copies styles property by property. A single macro list of properties is
 * expanded twice: into a table of name, inheritance flag, copy and reset functions indexed by the
 * property enumeration, and into the straight-line copy in CopyValues. The CSS names have their
 * own table, sorted once on first use, whose rows hold member functions of the style object and
 * the properties they affect. FindSetProc turns a CSS name into a position in that sorted table,
 * so its result is meaningful together with SetProcs and not with the published table.
 */
#include "formats/html/fmxQXHtmlTypes.Properties.h"

#include "foundation/fmxQXStrFuncs.h"

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

namespace folian {

namespace {

using S = TQXHTMLStylesInfo;
using T = TQXHTMLStyleTables;

// Every published property once, in declaration order: a plain field (copied by value, reset to zero: the
// first member of an enumeration, an empty text), a value object (reset to its own initial value) or an
// indexed value object of one of the three arrays. Value objects are copied whole, by assignment between
// objects of one type.
#define QX_STYLE_PROPERTIES(FIELD, VALUE, INDEXED)                                                                     \
    FIELD(FontFamilies, true)                                                                                          \
    VALUE(FontSize, true)                                                                                              \
    FIELD(FontStretch, true)                                                                                           \
    FIELD(FontStyle, true)                                                                                             \
    FIELD(FontVariant, true)                                                                                           \
    FIELD(FontWeight, true)                                                                                            \
    FIELD(TextAlign, true)                                                                                             \
    FIELD(TextAlignLast, true)                                                                                         \
    FIELD(TextJustify, true)                                                                                           \
    FIELD(TextDecorationLines, false)                                                                                  \
    FIELD(TextDecorationStyle, false)                                                                                  \
    INDEXED(TextDecorationThickness, SizesA, qxhtmlseTextDecorationThickness, false)                                   \
    INDEXED(TextDecorationColor, Colors, qxhtmlceTextDecoration, true)                                                 \
    INDEXED(TextIndent, Sizes, qxhtmlseTextIndent, true)                                                               \
    FIELD(TextTransform, true)                                                                                         \
    INDEXED(LetterSpacing, Sizes, qxhtmlseLetterSpacing, true)                                                         \
    INDEXED(LineHeight, Sizes, qxhtmlseLineHeight, true)                                                               \
    FIELD(ListStyleImageUrl, true)                                                                                     \
    FIELD(ListStylePosition, true)                                                                                     \
    FIELD(ListStyleType, true)                                                                                         \
    FIELD(ListStyleText, true)                                                                                         \
    INDEXED(MarginLeft, SizesA, qxhtmlseMarginLeft, false)                                                             \
    INDEXED(MarginTop, SizesA, qxhtmlseMarginTop, false)                                                               \
    INDEXED(MarginRight, SizesA, qxhtmlseMarginRight, false)                                                           \
    INDEXED(MarginBottom, SizesA, qxhtmlseMarginBottom, false)                                                         \
    INDEXED(PaddingLeft, Sizes, qxhtmlsePaddingLeft, false)                                                            \
    INDEXED(PaddingTop, Sizes, qxhtmlsePaddingTop, false)                                                              \
    INDEXED(PaddingRight, Sizes, qxhtmlsePaddingRight, false)                                                          \
    INDEXED(PaddingBottom, Sizes, qxhtmlsePaddingBottom, false)                                                        \
    FIELD(Position, false)                                                                                             \
    INDEXED(Left, SizesA, qxhtmlseLeft, false)                                                                         \
    INDEXED(Right, SizesA, qxhtmlseRight, false)                                                                       \
    INDEXED(Top, SizesA, qxhtmlseTop, false)                                                                           \
    INDEXED(Bottom, SizesA, qxhtmlseBottom, false)                                                                     \
    INDEXED(Width, SizesA, qxhtmlseWidth, false)                                                                       \
    INDEXED(Height, SizesA, qxhtmlseHeight, false)                                                                     \
    INDEXED(MinWidth, SizesA, qxhtmlseMinWidth, false)                                                                 \
    INDEXED(MinHeight, SizesA, qxhtmlseMinHeight, false)                                                               \
    INDEXED(MaxWidth, SizesA, qxhtmlseMaxWidth, false)                                                                 \
    INDEXED(MaxHeight, SizesA, qxhtmlseMaxHeight, false)                                                               \
    FIELD(BackgroundAttachment, false)                                                                                 \
    FIELD(BackgroundClip, false)                                                                                       \
    INDEXED(BackgroundColor, Colors, qxhtmlceBackground, false)                                                        \
    FIELD(BackgroundImageUrl, false)                                                                                   \
    FIELD(BackgroundOrigin, false)                                                                                     \
    INDEXED(BackgroundHPosition, Sizes, qxhtmlseBackgroundHPosition, false)                                            \
    INDEXED(BackgroundVPosition, Sizes, qxhtmlseBackgroundVPosition, false)                                            \
    FIELD(BackgroundHAlignment, false)                                                                                 \
    FIELD(BackgroundVAlignment, false)                                                                                 \
    VALUE(BackgroundHSize, false)                                                                                      \
    VALUE(BackgroundVSize, false)                                                                                      \
    FIELD(BackgroundRepeatX, false)                                                                                    \
    FIELD(BackgroundRepeatY, false)                                                                                    \
    INDEXED(BorderBottomColor, Colors, qxhtmlceBorderBottom, false)                                                    \
    FIELD(BorderBottomStyle, false)                                                                                    \
    INDEXED(BorderBottomWidth, Sizes, qxhtmlseBorderBottomWidth, false)                                                \
    INDEXED(BorderLeftColor, Colors, qxhtmlceBorderLeft, false)                                                        \
    FIELD(BorderLeftStyle, false)                                                                                      \
    INDEXED(BorderLeftWidth, Sizes, qxhtmlseBorderLeftWidth, false)                                                    \
    INDEXED(BorderTopColor, Colors, qxhtmlceBorderTop, false)                                                          \
    FIELD(BorderTopStyle, false)                                                                                       \
    INDEXED(BorderTopWidth, Sizes, qxhtmlseBorderTopWidth, false)                                                      \
    INDEXED(BorderRightColor, Colors, qxhtmlceBorderRight, false)                                                      \
    FIELD(BorderRightStyle, false)                                                                                     \
    INDEXED(BorderRightWidth, Sizes, qxhtmlseBorderRightWidth, false)                                                  \
    FIELD(BorderCollapse, false)                                                                                       \
    INDEXED(BorderHSpacing, Sizes, qxhtmlseBorderHSpacing, true)                                                       \
    INDEXED(BorderVSpacing, Sizes, qxhtmlseBorderVSpacing, true)                                                       \
    FIELD(BreakInside, false)                                                                                          \
    FIELD(BreakBefore, false)                                                                                          \
    FIELD(BreakAfter, false)                                                                                           \
    FIELD(TableLayout, false)                                                                                          \
    FIELD(ImageRendering, false)                                                                                       \
    FIELD(MathStyle, true)                                                                                             \
    FIELD(Clear, false)                                                                                                \
    FIELD(Color, true)                                                                                                 \
    FIELD(IsDefaultColor, true)                                                                                        \
    FIELD(Float, false)                                                                                                \
    FIELD(VerticalAlign, false)                                                                                        \
    INDEXED(VerticalAlignValue, Sizes, qxhtmlseVerticalAlignValue, false)                                              \
    FIELD(Direction, true)                                                                                             \
    FIELD(Visibility, true)                                                                                            \
    FIELD(Display, false)                                                                                              \
    FIELD(WhiteSpace, true)

// The empty u"" literal in front of the stringised name makes the joined literal UTF-16, so
// FIELD(FontStretch, true) gives u"FontStretch". The lambdas capture nothing and work on whatever
// objects they are handed, so one row serves all style objects. The trailing comma lets the rows
// follow one another directly inside the array initialiser.
#define QX_PUBLISHED_FIELD(Name, Inherited)                                                                            \
    T::Published{u"" #Name, Inherited, [](S& t, const S& s) { t.Name = s.Name; }, [](S& t) { t.Name = {}; }},
// Differs from the plain field in the reset alone: the object restores its own starting state
// through SetInitial, which need not be the same as a value-initialised one. A property whose type
// has SetInitial belongs here, since the FIELD form would assign an empty value instead.
#define QX_PUBLISHED_VALUE(Name, Inherited)                                                                            \
    T::Published{u"" #Name, Inherited, [](S& t, const S& s) { t.Name = s.Name; }, [](S& t) { t.Name.SetInitial(); }},
// Name serves as text here and need not be a member of the style object; the value lives in the
// array slot. For example, MarginLeft is read and written as SizesA[qxhtmlseMarginLeft], while
// PaddingLeft is Sizes[qxhtmlsePaddingLeft]. The array given in the row must therefore be the one
// the setters use for that index, or copying and resetting would touch a different slot.
#define QX_PUBLISHED_INDEXED(Name, Array, Index, Inherited)                                                            \
    T::Published{u"" #Name, Inherited, [](S& t, const S& s) { t.Array[Index] = s.Array[Index]; },                      \
        [](S& t) { t.Array[Index].SetInitial(); }},

// The position of a row is the numeric value of its enumerator, and the lookups below index and
// cast on that basis. The macro list must keep the order of TQXHTMLStyleProperty: swapping two
// rows still compiles but gives both properties the other's name, flag and functions. The array
// bound rejects surplus rows at compile time, but a missing row shifts those after it and is not
// rejected by the bound, so an enumerator and its row have to be added together at the same place.
const std::array<T::Published, fw::EnumCount<TQXHTMLStyleProperty>()> published
    = {{QX_STYLE_PROPERTIES(QX_PUBLISHED_FIELD, QX_PUBLISHED_VALUE, QX_PUBLISHED_INDEXED)}};

#undef QX_PUBLISHED_FIELD
#undef QX_PUBLISHED_VALUE
#undef QX_PUBLISHED_INDEXED

using L = T::PropertyList;

} // namespace

// Builds the rows that connect a CSS name with the style object. A row holds the name, the member
// function that takes the declared value, an optional member function that restores the default,
// and the properties the declaration covers. Shorthands list the properties of their parts: margin
// names four sides, margin-left just one. The result is returned by value and kept by SetProcs,
// which is what gives row positions a lasting meaning.
std::vector<T::SetProc> TQXHTMLStyleTables::MakeSetProcs()
{
    // Both function slots can be null, so a user of a row has to test before calling. The row for
    // all has no value setter and an empty property list, because InitValues works on the object
    // as a whole; many longhands such as font-size have no default function and rely on their
    // property list to say what they cover. Aliases are separate rows with the same setter and
    // list, as with page-break-before and break-before. Sides that differ just by index share one
    // template, for instance SetMarginSide. The rows may be written in whatever order reads best,
    // since they are sorted afterwards.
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
    // Sorting fixes the row numbers that FindSetProc hands out: all becomes 0, background 1 and
    // background-attachment 2, a shorter name coming before the longer ones it begins. A new name
    // can thus shift the numbers of the rows behind it, so a row number should not be stored or
    // hard-coded. std::sort gives no promise about the order of equal names, which has no effect
    // as long as the names in the list are distinct.
    std::sort(procs.begin(), procs.end(), [](const T::SetProc& a, const T::SetProc& b) { return a.Name < b.Name; });
    return procs;
}

// Gives other code the table itself, so that it can walk the properties or call a row's copy and
// reset functions. Index it with a TQXHTMLStyleProperty value; row numbers from FindSetProc belong
// to the other table.
const std::array<T::Published, fw::EnumCount<TQXHTMLStyleProperty>()>& TQXHTMLStyleTables::PublishedProperties()
{
    // Returned by reference to the constant namespace-level array, so nothing is copied and the
    // caller owns nothing.
    return published;
}

// Fills the target from two sources, choosing by the inheritance flag of the property: Color comes
// from inheritedFrom, Position from othersFrom. Passing one object as both sources makes a plain
// copy of the listed properties. Members without a row in the macro list are left as they were in
// the target, so new state that must follow a style from element to element needs a row.
void TQXHTMLStyleTables::CopyValues(S& target, const S& inheritedFrom, const S& othersFrom)
{
    // Written out rather than walked through the table: this runs for every element.
#define QX_COPY(Name, Inherited) target.Name = (Inherited) ? inheritedFrom.Name : othersFrom.Name;
// The arrays cannot be copied as a block, because one array can mix both kinds: Sizes holds
// TextIndent, which is inherited, next to PaddingLeft, which is not. The flag is a literal true or
// false in the row, so the choice is a constant in the expanded statement and needs no table
// lookup at run time.
#define QX_COPY_INDEXED(Name, Array, Index, Inherited)                                                                 \
    target.Array[Index] = (Inherited) ? inheritedFrom.Array[Index] : othersFrom.Array[Index];
    // Plain fields and value objects share one copy macro, since both are copied by assignment;
    // their difference matters for resetting alone. An expanded statement reads and writes the
    // same property in its source and target, so the order of the rows has no influence on the
    // result here, unlike in the published table.
    QX_STYLE_PROPERTIES(QX_COPY, QX_COPY, QX_COPY_INDEXED)
#undef QX_COPY
#undef QX_COPY_INDEXED
}

// The span looks into a vector that lives until static objects are destroyed, so callers may hold
// on to it during normal running without owning it. Its row order does not change after the first
// call, which lets an index from FindSetProc be used on a span obtained separately.
std::span<const T::SetProc> TQXHTMLStyleTables::SetProcs()
{
    // Built on the first call and reused afterwards. The language guarantees that a local static
    // is initialised once even when several threads arrive together, so no extra lock is needed
    // for building the table.
    static const std::vector<SetProc> procs = MakeSetProcs();
    return procs;
}

// Gives the name in the spelling of the macro list, such as FontSize, and not the CSS spelling
// font-size. GetPropInfo is the way back from such a name to the enumerator.
fw::UnicodeView QXHTMLStylePropertyName(TQXHTMLStyleProperty property)
{
    // The subscript is unchecked: the value must be a real enumerator below the table size. A
    // count or an invalid marker cast to the type would read outside the array.
    return published[property].Name;
}

// Reads the same flag that CopyValues uses, as both come from one macro row. A change to the flag
// in the list therefore alters the answer here and the source of the copy together.
bool QXHTMLStylePropertyIsInherited(TQXHTMLStyleProperty property)
{
    return published[property].Inherited;
}

// Searches for a published name such as MarginLeft and reports through the return value whether it
// was found. CSS names with hyphens belong to FindSetProc, which searches a different table and
// yields a different kind of number.
bool GetPropInfo(fw::UnicodeView name, TQXHTMLStyleProperty& property)
{
    // A straight walk, so the cost grows with the number of properties. It suits occasional
    // lookups, in contrast to the hashed search for CSS names further down.
    for (std::size_t i = 0; i < published.size(); ++i)
        if (QXCompareTextsW(published[i].Name, name) == 0) {
            // The cast is valid because rows stand in enumerator order: a match in row 0 is
            // FontFamilies, in row 1 FontSize.
            property = static_cast<TQXHTMLStyleProperty>(i);
            return true;
        }
    // The output argument has not been written on this path, so it still holds what the caller put
    // there and must not be taken as a result.
    return false;
}

// Returns the position of a CSS name in the sorted rows of SetProcs, or -1 for a name that has no
// row. The case of ASCII letters does not matter, because the name is brought to lower case before
// the search; the table names are written in lower case to match. Surrounding blanks are not
// removed, so the name has to arrive trimmed.
int TQXHTMLStylesInfo::FindSetProc(fw::UnicodeView name) const
{
    auto procs = TQXHTMLStyleTables::SetProcs();
    // Names nearly always come in lower-case ASCII, which is its own key.
    std::optional<TQXLowerCaseKey> lowered;
    // The key starts as a view of the caller's text and is redirected just when lowering is
    // needed. Since the optional is declared outside the if block, the lowered text stays alive
    // until the lookup is done; declared inside, it would leave the key pointing at destroyed
    // storage.
    fw::UnicodeView key = name;
    // Digits, hyphens and lower-case letters pass without conversion, so font-size is searched as
    // it stands, while Font-Size is first turned into font-size. A character from 0x80 upwards
    // also takes the conversion path, because this quick range test covers ASCII capitals alone
    // and cannot judge its case. An empty name triggers nothing and goes on to the search
    // unchanged.
    if (std::any_of(name.begin(), name.end(), [](char16_t c) { return c >= 0x80 || (c >= u'A' && c <= u'Z'); })) {
        lowered.emplace(name);
        key = lowered->View();
    }
    // Every declaration that reaches an element asks: hashed, not halved. The first of equal names wins.
    static const auto index = [procs] {
        // Filled inside the initialiser of a local static, hence once, on the first call. The
        // stored numbers stay right because the rows they refer to are themselves static and are
        // not reordered later.
        TQXNameTable<int, 256> table;
        // Runs backwards so that a lower position overwrites a higher one: were rows 3 and 4 to
        // share a name, 4 would be stored first and then replaced by 3. The test comes before the
        // decrement, which keeps the unsigned counter from wrapping inside the loop body: with 96
        // rows it takes the values 95 down to 0, and with none the body is skipped.
        for (std::size_t i = procs.size(); i-- > 0;)
            table.Entry(procs[i].Name) = static_cast<int>(i);
        return table;
    }();
    const int* found = index.Find(key);
    // Position 0 is a valid hit, the row for all, so callers must compare the result with -1 or
    // test for a negative number and not treat zero as a miss.
    return found ? *found : -1;
}

} // namespace folian
