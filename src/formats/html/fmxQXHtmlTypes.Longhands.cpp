/*
 * Turns the text of single CSS properties into the typed fields of one style, and puts the initial
 * values back. Each setter takes one property's value, tries it against a keyword table or hands
 * it to one of the shared size, colour, URL or border parsers, and returns whether the value was
 * accepted. A few keywords are relative to the parent style; they are resolved at once through
 * `FParent` and the outcome is stored, so the parent's own fields must be final before a child's
 * are set. The methods ending in `Def` take no text and cannot fail. The per-side setters are
 * templates over an array index and are instantiated here.
 */
#include "formats/html/fmxQXHtmlTypes.h"

#include "foundation/fmxQXFileFuncs.h"
#include "foundation/fmxQXHtmlLoadFuncs.h"
#include "foundation/fmxQXStrFuncs.h"
#include "framework/core/fwStrUtils.h"

#include <algorithm>
#include <initializer_list>
#include <utility>

namespace folian {

namespace {

/// Whether `text` is `keyword` without regard to case.
bool SameKeyword(fw::UnicodeView text, fw::UnicodeView keyword)
{
    // The keyword is passed as a list of one, made from the address of the parameter, so index 0
    // is the only possible hit and any other result means that the text differs.
    return StringIndexW({&keyword, 1}, text) == 0;
}

/// Sets `target` to the value paired with the keyword that `text` equals without regard to case.
template <class E>
bool SetKeyword(fw::UnicodeView text, std::initializer_list<std::pair<fw::UnicodeView, E>> keywords, E& target)
{
    // The first pair that matches wins, and several keywords may carry the same value. Without a
    // match `target` is not touched, so a setter that returns this result directly keeps its
    // former value when the keyword is unknown.
    for (const auto& [name, value] : keywords)
        if (SameKeyword(text, name)) {
            target = value;
            return true;
        }
    return false;
}

/// Whether `text` in lower case starts with `prefix`, which is in lower-case ASCII. A start of ASCII is lowered
/// here letter by letter; any other goes through the full case mapping.
bool LowerStartsWith(fw::UnicodeView text, fw::UnicodeView prefix)
{
    // `substr` clamps to the length of the text, so a text shorter than the prefix gives a short
    // `start` instead of an exception.
    const fw::UnicodeView start = text.substr(0, prefix.size());
    // Lowering by hand is right only for ASCII. A character outside it can have an ASCII
    // lower-case form, as the Kelvin sign has "k", so such a start needs the real case mapping.
    if (std::any_of(start.begin(), start.end(), [](char16_t c) { return c >= 0x80; }))
        return QXLowerCaseW(text).starts_with(prefix);
    // The size test has to come first: `std::equal` gets no end for `prefix` and relies on both
    // ranges being equally long. "obl" against "oblique" stops here with false.
    return start.size() == prefix.size()
        && std::equal(start.begin(), start.end(), prefix.begin(), [](char16_t c, char16_t p) {
               // Only A to Z are shifted, by the distance of 32 between the cases; the prefix is
               // taken as it stands, so an upper-case letter in it would never match.
               return (c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + (u'a' - u'A')) : c) == p;
           });
}

/// Resolves an image URL against the sheet's folder; the mark after it says that the folder was used.
TQXUnicodeString ResolveImageUrl(const TQXUnicodeString& url, fw::UnicodeView basePath)
{
    // With no URL there is nothing to resolve, and with no folder the URL is kept as written,
    // without the mark.
    if (url.empty() || basePath.empty())
        return url;
    auto full = QXGetFullPath(url, basePath);
    // The mark is added only if resolving changed the text. A URL that comes back the same did not
    // depend on the folder and must not claim that it did.
    if (full != url)
        full += QXCSSBasePathMark;
    return full;
}

} // namespace

// Font

bool TQXHTMLStylesInfo::SetFontFamily(fw::UnicodeView value)
{
    // Keeps the order of the names, which in CSS is the order of preference, and strips the quotes
    // from each. The former list is replaced, not extended, and the result is true whatever the
    // names are.
    std::vector<TQXUnicodeString> entries;
    QXCSSSplit(value, u",", u"", entries);
    FontFamilies.clear();
    for (const auto& entry : entries)
        FontFamilies.push_back(QXCSSUnquote(entry));
    return true;
}

bool TQXHTMLStylesInfo::SetFontSizeValue(fw::UnicodeView value)
{
    return ExtractFontSize(value, FontSize);
}

bool TQXHTMLStylesInfo::SetFontStretchValue(fw::UnicodeView value)
{
    // Only the nine keywords are known; a percentage such as "75%" gives false and leaves
    // `FontStretch` alone.
    return SetKeyword<TQXHTMLFontStretch>(value,
        {{u"ultra-condensed", htmlfstUltraCondensed}, {u"extra-condensed", htmlfstExtraCondensed},
            {u"condensed", htmlfstCondensed}, {u"semi-condensed", htmlfstSemiCondensed}, {u"normal", htmlfstNormal},
            {u"semi-expanded", htmlfstSemiExpanded}, {u"expanded", htmlfstExpanded},
            {u"extra-expanded", htmlfstExtraExpanded}, {u"ultra-expanded", htmlfstUltraExpanded}},
        FontStretch);
}

bool TQXHTMLStylesInfo::SetFontStyleValue(fw::UnicodeView value)
{
    // Tested as a prefix because CSS allows an angle after the keyword: "oblique 14deg" is stored
    // as plain oblique and the angle is dropped.
    if (LowerStartsWith(value, u"oblique")) {
        FontStyle = htmlfsOblique;
        return true;
    }
    return SetKeyword<TQXHTMLFontStyle>(value, {{u"normal", htmlfsNormal}, {u"italic", htmlfsItalic}}, FontStyle);
}

bool TQXHTMLStylesInfo::SetFontVariantValue(fw::UnicodeView value)
{
    // "none" means the same as "normal" here. The variants that map to `htmlfvOther` are accepted,
    // so the declaration counts as valid, but which of them was given is not kept.
    return SetKeyword<TQXHTMLFontVariant>(value,
        {{u"normal", htmlfvNormal}, {u"none", htmlfvNormal}, {u"small-caps", htmlfvSmallCaps},
            {u"all-small-caps", htmlfvAllSmallCaps}, {u"petite-caps", htmlfvOther}, {u"all-petite-caps", htmlfvOther},
            {u"unicase", htmlfvOther}, {u"titling-caps", htmlfvOther}},
        FontVariant);
}

// Stores a number for every form of the property: the absolute keywords become 700 and 400, the
// relative ones are worked out from the parent, and anything else has to be an integer.
bool TQXHTMLStylesInfo::SetFontWeightValue(fw::UnicodeView value)
{
    if (SameKeyword(value, u"bold")) {
        FontWeight = 700;
        return true;
    }
    if (SameKeyword(value, u"normal")) {
        FontWeight = 400;
        return true;
    }
    // The relative keywords start from the parent's weight, not from the value this style holds
    // now; a style without a parent starts from the normal weight.
    int start = FParent != nullptr ? FParent->FontWeight : 400;
    if (SameKeyword(value, u"bolder")) {
        // Goes up to the next step of 400, 700, 900 and 1000. A parent of 400 gives 700, since 400
        // is not below 400 but is below 700; a parent of 300 gives 400.
        FontWeight = start < 400 ? 400 : start < 700 ? 700 : start < 900 ? 900 : 1000;
        return true;
    }
    if (SameKeyword(value, u"lighter")) {
        // Goes down in the same way through 700, 400 and 100: a parent of 900 gives 700, one of
        // 700 gives 400 and one of 400 gives 100. A weight of 100 or less stays as it is.
        FontWeight = start > 700 ? 700 : start > 400 ? 400 : start > 100 ? 100 : start;
        return true;
    }
    // Any whole number from 1 to 1000 is accepted, not just the hundreds, so 450 is stored as 450.
    // A text that is no integer, or is out of range, is refused before the field is written.
    auto number = fw::TryStrToInt(value);
    if (!number || *number < 1 || *number > 1000)
        return false;
    FontWeight = *number;
    return true;
}

// Text

bool TQXHTMLStylesInfo::SetTextAlignValue(fw::UnicodeView value)
{
    // "match-parent" takes the parent's alignment but fixes "start" and "end" to a side by the
    // parent's direction, because this style may run the other way. A parent that is right-to-left
    // with "start" gives right, also when this style is left-to-right.
    if (SameKeyword(value, u"match-parent")) {
        if (FParent == nullptr) {
            TextAlign = htmltaStart;
            return true;
        }
        // Sides, centring and justification are copied unchanged; only the two values that depend
        // on the direction are translated below.
        TextAlign = FParent->TextAlign;
        bool rtl = FParent->Direction == htmldRTL;
        if (TextAlign == htmltaStart)
            TextAlign = rtl ? htmltaRight : htmltaLeft;
        else if (TextAlign == htmltaEnd)
            TextAlign = rtl ? htmltaLeft : htmltaRight;
        return true;
    }
    // The "-webkit-" keywords get values of their own instead of being folded into left, right,
    // center and justify, so later code can tell the two groups apart.
    return SetKeyword<TQXHTMLTextAlign>(value,
        {{u"center", htmltaCenter}, {u"justify", htmltaJustify}, {u"justify-all", htmltaJustifyAll},
            {u"left", htmltaLeft}, {u"right", htmltaRight}, {u"start", htmltaStart}, {u"end", htmltaEnd},
            {u"-webkit-left", htmltaAttrLeft}, {u"-webkit-right", htmltaAttrRight},
            {u"-webkit-center", htmltaAttrCenter}, {u"-webkit-justify", htmltaAttrJustify}},
        TextAlign);
}

bool TQXHTMLStylesInfo::SetTextAlignLastValue(fw::UnicodeView value)
{
    return SetKeyword<TQXHTMLTextAlignLast>(value,
        {{u"center", htmltalCenter}, {u"justify", htmltalJustify}, {u"left", htmltalLeft}, {u"right", htmltalRight},
            {u"start", htmltalStart}, {u"end", htmltalEnd}, {u"auto", htmltalAuto}},
        TextAlignLast);
}

bool TQXHTMLStylesInfo::SetTextJustifyValue(fw::UnicodeView value)
{
    // "distribute" is taken as another name for "inter-character".
    return SetKeyword<TQXHTMLTextJustify>(value,
        {{u"inter-word", htmltjInterWord}, {u"inter-character", htmltjInterCharacter},
            {u"distribute", htmltjInterCharacter}, {u"auto", htmltjAuto}, {u"none", htmltjNone}},
        TextJustify);
}

bool TQXHTMLStylesInfo::SetTextDecorationLine(fw::UnicodeView value)
{
    // "none" is valid only as the whole value. Inside a list, as in "none underline", it is not
    // among the known words and the value is refused.
    if (SameKeyword(value, u"none")) {
        TextDecorationLines = {};
        return true;
    }
    // `NextWord` moves `pos` past the word it returns, and an empty word marks the end of the
    // value.
    int pos = 1;
    for (auto word = NextWord(value, pos); !word.empty(); word = NextWord(value, pos)) {
        // The starting value is only a placeholder: either `SetKeyword` overwrites it or the
        // method returns before it is used.
        TQXHTMLTextDecorationLine line = htmltdBlink;
        if (!SetKeyword<TQXHTMLTextDecorationLine>(word,
                {{u"blink", htmltdBlink}, {u"line-through", htmltdLineThrough}, {u"overline", htmltdOverline},
                    {u"underline", htmltdUnderline}},
                line))
            return false;
        TextDecorationLines.Include(line);
    }
    return true;
}

bool TQXHTMLStylesInfo::SetTextDecorationStyleValue(fw::UnicodeView value)
{
    return SetKeyword<TQXHTMLTextDecorationStyle>(value,
        {{u"solid", htmltdSolid}, {u"double", htmltdDouble}, {u"dotted", htmltdDotted}, {u"dashed", htmltdDashed},
            {u"wavy", htmltdWavy}},
        TextDecorationStyle);
}

bool TQXHTMLStylesInfo::SetTextDecorationThicknessValue(fw::UnicodeView value)
{
    // The font's own thickness is not looked up; "from-font" is stored as automatic.
    if (SameKeyword(value, u"from-font")) {
        TextDecorationThickness().SetAuto(true);
        return true;
    }
    return ExtractSizeWithAuto(value, TextDecorationThickness());
}

bool TQXHTMLStylesInfo::SetTextDecorationColorValue(fw::UnicodeView value)
{
    return ExtractColor(value, TextDecorationColor());
}

bool TQXHTMLStylesInfo::SetTextIndentValue(fw::UnicodeView value)
{
    return ExtractSize(value, TextIndent(), false);
}

bool TQXHTMLStylesInfo::SetTextTransformValue(fw::UnicodeView value)
{
    return SetKeyword<TQXHTMLTextTransform>(value,
        {{u"none", htmlttNone}, {u"capitalize", htmlttCapitalize}, {u"lowercase", htmlttLowerCase},
            {u"uppercase", htmlttUpperCase}},
        TextTransform);
}

// Brings "normal" and plain numbers to a percentage, so that a line height does not have to be
// kept as a number without a unit.
bool TQXHTMLStylesInfo::SetLineHeightValue(fw::UnicodeView value)
{
    if (SameKeyword(value, u"normal")) {
        LineHeight().SetValue(120, htmluPercent);
        return true;
    }
    // Parsed into a local size, so a refused value leaves the current line height untouched.
    TQXHTMLSize size;
    if (!ExtractSize(value, size, true))
        return false;
    // A number without a unit is a multiple of the font size: "1.5" becomes 150 percent. Values
    // with a unit are assigned as parsed.
    if (size.Units() == htmluNone)
        size.SetValue(size.Value() * 100, htmluPercent);
    LineHeight().Assign(size);
    return true;
}

bool TQXHTMLStylesInfo::SetLetterSpacingValue(fw::UnicodeView value)
{
    // "normal" means no extra space, which is stored as zero and not as a state of its own.
    if (SameKeyword(value, u"normal")) {
        LetterSpacing().SetZero();
        return true;
    }
    return ExtractSize(value, LetterSpacing(), false);
}

// Lists

bool TQXHTMLStylesInfo::DoSetListStyleImage(fw::UnicodeView value, fw::UnicodeView basePath)
{
    // The field is written only after a URL was found, so a refused value keeps the former
    // picture.
    TQXUnicodeString url;
    if (!ExtractUrl(value, url))
        return false;
    ListStyleImageUrl = ResolveImageUrl(url, basePath);
    return true;
}

bool TQXHTMLStylesInfo::SetListStyleImage(fw::UnicodeView value)
{
    // A copy is needed because the base folder travels inside the value and
    // `ExtractBasePathFromValue` works on the text itself; what is left in `text` is parsed as the
    // URL.
    TQXUnicodeString text(value);
    TQXUnicodeString basePath;
    ExtractBasePathFromValue(text, basePath);
    return DoSetListStyleImage(text, basePath);
}

bool TQXHTMLStylesInfo::SetListStylePositionValue(fw::UnicodeView value)
{
    return SetKeyword<TQXHTMLListStylePosition>(
        value, {{u"inside", htmllspInside}, {u"outside", htmllspOutside}}, ListStylePosition);
}

bool TQXHTMLStylesInfo::SetListStyleTypeValue(fw::UnicodeView value)
{
    // The "alpha" and "latin" names are synonyms and share a value. A counter style outside the
    // table falls through to the string test and, unless quoted, is refused with both fields kept.
    if (SetKeyword<TQXHTMLListStyleType>(value,
            {{u"none", htmllstNone}, {u"circle", htmllstCircle}, {u"disc", htmllstDisc}, {u"square", htmllstSquare},
                {u"decimal", htmllstDecimal}, {u"decimal-leading-zero", htmllstDecimalLeadingZero},
                {u"lower-roman", htmllstLowerRoman}, {u"upper-roman", htmllstUpperRoman},
                {u"lower-greek", htmllstLowerGreek}, {u"lower-latin", htmllstLowerLatin},
                {u"lower-alpha", htmllstLowerLatin}, {u"upper-latin", htmllstUpperLatin},
                {u"upper-alpha", htmllstUpperLatin}},
            ListStyleType)) {
        // The text belongs to the string type only; without clearing it, a style changed from a
        // quoted marker to "disc" would still carry the old text.
        ListStyleText.clear();
        return true;
    }
    // The size test keeps a lone quote from counting as both the opening and the closing one. A
    // quoted value of four characters gives the two in the middle, and a pair of quotes with
    // nothing between gives the string type with an empty text.
    if (value.size() > 1 && IsCSSQuote(value.front()) && value.back() == value.front()) {
        ListStyleType = htmllstString;
        ListStyleText = value.substr(1, value.size() - 2);
        return true;
    }
    return false;
}

// Box

template <TQXHTMLSizeAEnum side> bool TQXHTMLStylesInfo::SetMarginSide(fw::UnicodeView value)
{
    // Margins live in `SizesA`, the sizes that may be automatic, and paddings in `Sizes`. The two
    // arrays have different index enums, so a padding index given to a margin setter does not
    // compile.
    return ExtractSizeWithAuto(value, SizesA[side]);
}

template <TQXHTMLSizeEnum side> bool TQXHTMLStylesInfo::SetPaddingSide(fw::UnicodeView value)
{
    return ExtractSize(value, Sizes[side], false);
}

template <TQXHTMLSizeAEnum index> bool TQXHTMLStylesInfo::SetSizeWithAutoValue(fw::UnicodeView value)
{
    return ExtractSizeWithAuto(value, SizesA[index]);
}

template <TQXHTMLSizeAEnum index> bool TQXHTMLStylesInfo::SetSizeWithNoneValue(fw::UnicodeView value)
{
    // The maximum sizes use "none" for "no limit" where the other sizes have "auto", so they need
    // a parser of their own although they share the array.
    return ExtractSizeWithNone(value, SizesA[index]);
}

// The template bodies are in this .cpp only, so code elsewhere can link just to the instances
// listed here. A setter for a further side or size needs its own line.
template bool TQXHTMLStylesInfo::SetMarginSide<qxhtmlseMarginLeft>(fw::UnicodeView);
template bool TQXHTMLStylesInfo::SetMarginSide<qxhtmlseMarginTop>(fw::UnicodeView);
template bool TQXHTMLStylesInfo::SetMarginSide<qxhtmlseMarginRight>(fw::UnicodeView);
template bool TQXHTMLStylesInfo::SetMarginSide<qxhtmlseMarginBottom>(fw::UnicodeView);
template bool TQXHTMLStylesInfo::SetPaddingSide<qxhtmlsePaddingLeft>(fw::UnicodeView);
template bool TQXHTMLStylesInfo::SetPaddingSide<qxhtmlsePaddingTop>(fw::UnicodeView);
template bool TQXHTMLStylesInfo::SetPaddingSide<qxhtmlsePaddingRight>(fw::UnicodeView);
template bool TQXHTMLStylesInfo::SetPaddingSide<qxhtmlsePaddingBottom>(fw::UnicodeView);
template bool TQXHTMLStylesInfo::SetSizeWithAutoValue<qxhtmlseLeft>(fw::UnicodeView);
template bool TQXHTMLStylesInfo::SetSizeWithAutoValue<qxhtmlseTop>(fw::UnicodeView);
template bool TQXHTMLStylesInfo::SetSizeWithAutoValue<qxhtmlseRight>(fw::UnicodeView);
template bool TQXHTMLStylesInfo::SetSizeWithAutoValue<qxhtmlseBottom>(fw::UnicodeView);
template bool TQXHTMLStylesInfo::SetSizeWithAutoValue<qxhtmlseWidth>(fw::UnicodeView);
template bool TQXHTMLStylesInfo::SetSizeWithAutoValue<qxhtmlseHeight>(fw::UnicodeView);
template bool TQXHTMLStylesInfo::SetSizeWithAutoValue<qxhtmlseMinWidth>(fw::UnicodeView);
template bool TQXHTMLStylesInfo::SetSizeWithAutoValue<qxhtmlseMinHeight>(fw::UnicodeView);
template bool TQXHTMLStylesInfo::SetSizeWithNoneValue<qxhtmlseMaxWidth>(fw::UnicodeView);
template bool TQXHTMLStylesInfo::SetSizeWithNoneValue<qxhtmlseMaxHeight>(fw::UnicodeView);

bool TQXHTMLStylesInfo::SetPositionValue(fw::UnicodeView value)
{
    return SetKeyword<TQXHTMLPosition>(value,
        {{u"static", htmlpStatic}, {u"absolute", htmlpAbsolute}, {u"fixed", htmlpFixed}, {u"relative", htmlpRelative},
            {u"sticky", htmlpSticky}},
        Position);
}

// Background

bool TQXHTMLStylesInfo::SetBackgroundAttachmentValue(fw::UnicodeView value)
{
    return SetKeyword<TQXHTMLBackgroundAttachment>(
        value, {{u"scroll", htmlbaScroll}, {u"fixed", htmlbaFixed}, {u"local", htmlbaLocal}}, BackgroundAttachment);
}

bool TQXHTMLStylesInfo::SetBackgroundClipValue(fw::UnicodeView value)
{
    // "text" is valid for clipping only; `SetBackgroundOriginValue` uses the same enum but leaves
    // it out of its table.
    return SetKeyword<TQXHTMLBackgroundClip>(value,
        {{u"border-box", htmlbcBorderBox}, {u"padding-box", htmlbcPaddingBox}, {u"content-box", htmlbcContentBox},
            {u"text", htmlbcText}},
        BackgroundClip);
}

bool TQXHTMLStylesInfo::SetBackgroundColorValue(fw::UnicodeView value)
{
    return ExtractColor(value, BackgroundColor());
}

bool TQXHTMLStylesInfo::DoSetBackgroundImage(fw::UnicodeView value, fw::UnicodeView basePath)
{
    TQXUnicodeString text(value);
    // A comma may separate background layers or stand inside the parentheses of a URL, as in a
    // data URL, hence the "(" given to the split. Without a comma there is one layer at most and
    // the split is spared.
    if (text.find(u',') != TQXUnicodeString::npos) {
        std::vector<TQXUnicodeString> layers;
        QXCSSSplit(value, u",", u"(", layers);
        // Only the first layer is used, which in CSS is the topmost. The test for an empty list
        // keeps `layers[0]` from being read when the split yields nothing.
        text = layers.empty() ? TQXUnicodeString() : layers[0];
    }
    TQXUnicodeString url;
    if (!ExtractUrl(text, url))
        return false;
    BackgroundImageUrl = ResolveImageUrl(url, basePath);
    return true;
}

bool TQXHTMLStylesInfo::SetBackgroundImage(fw::UnicodeView value)
{
    TQXUnicodeString text(value);
    TQXUnicodeString basePath;
    ExtractBasePathFromValue(text, basePath);
    return DoSetBackgroundImage(text, basePath);
}

bool TQXHTMLStylesInfo::SetBackgroundOriginValue(fw::UnicodeView value)
{
    // Of a list with one origin per layer only the first counts, in line with the single picture
    // kept by `DoSetBackgroundImage`: "content-box, border-box" gives the content box.
    return SetKeyword<TQXHTMLBackgroundClip>(GetBeforeComma(value),
        {{u"border-box", htmlbcBorderBox}, {u"padding-box", htmlbcPaddingBox}, {u"content-box", htmlbcContentBox}},
        BackgroundOrigin);
}

// Borders

bool TQXHTMLStylesInfo::SetBorderCollapseValue(fw::UnicodeView value)
{
    return SetKeyword<TQXHTMLBorderCollapse>(
        value, {{u"separate", htmlbcSeparate}, {u"collapse", htmlbcCollapse}}, BorderCollapse);
}

template <TQXHTMLColorEnum side> bool TQXHTMLStylesInfo::SetBorderSideColor(fw::UnicodeView value)
{
    return ExtractColor(value, Colors[side]);
}

template <TQXHTMLSizeEnum side> bool TQXHTMLStylesInfo::SetBorderSideWidth(fw::UnicodeView value)
{
    return ExtractBorderWidth(value, Sizes[side]);
}

// As with the margins, other code can link only to the sides instantiated here.
template bool TQXHTMLStylesInfo::SetBorderSideColor<qxhtmlceBorderLeft>(fw::UnicodeView);
template bool TQXHTMLStylesInfo::SetBorderSideColor<qxhtmlceBorderTop>(fw::UnicodeView);
template bool TQXHTMLStylesInfo::SetBorderSideColor<qxhtmlceBorderRight>(fw::UnicodeView);
template bool TQXHTMLStylesInfo::SetBorderSideColor<qxhtmlceBorderBottom>(fw::UnicodeView);
template bool TQXHTMLStylesInfo::SetBorderSideWidth<qxhtmlseBorderLeftWidth>(fw::UnicodeView);
template bool TQXHTMLStylesInfo::SetBorderSideWidth<qxhtmlseBorderTopWidth>(fw::UnicodeView);
template bool TQXHTMLStylesInfo::SetBorderSideWidth<qxhtmlseBorderRightWidth>(fw::UnicodeView);
template bool TQXHTMLStylesInfo::SetBorderSideWidth<qxhtmlseBorderBottomWidth>(fw::UnicodeView);

// The border styles are four separate fields, not an array like the widths and colours, so each
// side has a method of its own instead of a template.
bool TQXHTMLStylesInfo::SetBorderLeftStyleValue(fw::UnicodeView value)
{
    return ExtractBorderStyle(value, BorderLeftStyle);
}

bool TQXHTMLStylesInfo::SetBorderTopStyleValue(fw::UnicodeView value)
{
    return ExtractBorderStyle(value, BorderTopStyle);
}

bool TQXHTMLStylesInfo::SetBorderRightStyleValue(fw::UnicodeView value)
{
    return ExtractBorderStyle(value, BorderRightStyle);
}

bool TQXHTMLStylesInfo::SetBorderBottomStyleValue(fw::UnicodeView value)
{
    return ExtractBorderStyle(value, BorderBottomStyle);
}

// Other properties

bool TQXHTMLStylesInfo::SetTableLayoutValue(fw::UnicodeView value)
{
    return SetKeyword<TQXHTMLTableLayout>(value, {{u"auto", htmltlAuto}, {u"fixed", htmltlFixed}}, TableLayout);
}

bool TQXHTMLStylesInfo::SetImageRenderingValue(fw::UnicodeView value)
{
    return SetKeyword<TQXHTMLImageRendering>(value,
        {{u"auto", htmlirAuto}, {u"crisp-edges", htmlirCrispEdges}, {u"pixelated", htmlirPixelated}}, ImageRendering);
}

bool TQXHTMLStylesInfo::SetMathStyleValue(fw::UnicodeView value)
{
    return SetKeyword<TQXHTMLMathStyle>(value, {{u"compact", htmlmsCompact}, {u"normal", htmlmsNormal}}, MathStyle);
}

bool TQXHTMLStylesInfo::SetClearValue(fw::UnicodeView value)
{
    return SetKeyword<TQXHTMLClear>(
        value, {{u"none", htmlcNone}, {u"left", htmlcLeft}, {u"right", htmlcRight}, {u"both", htmlcBoth}}, Clear);
}

bool TQXHTMLStylesInfo::SetFloatValue(fw::UnicodeView value)
{
    return SetKeyword<TQXHTMLFloat>(value, {{u"none", htmlfNone}, {u"left", htmlfLeft}, {u"right", htmlfRight}}, Float);
}

bool TQXHTMLStylesInfo::SetColorValue(fw::UnicodeView value)
{
    // On the colour property itself "currentcolor" cannot refer to this style's own colour, so it
    // means the parent's, or opaque black when there is no parent.
    if (SameKeyword(value, u"currentcolor")) {
        Color = FParent != nullptr ? FParent->Color : 0xFF000000;
        IsDefaultColor = true;
        return true;
    }
    IsDefaultColor = false;
    std::uint32_t color = 0;
    std::uint8_t alpha = 255;
    if (!QX_GetHtmlColorAEx(value, color, alpha))
        return false;
    Color = color;
    return true;
}

bool TQXHTMLStylesInfo::SetVerticalAlignValue(fw::UnicodeView value)
{
    // Keywords are tried first; only a text that is none of them is parsed as a size.
    if (SetKeyword<TQXHTMLVerticalAlign>(value,
            {{u"baseline", htmlvaBaseline}, {u"bottom", htmlvaBottom}, {u"middle", htmlvaMiddle}, {u"sub", htmlvaSub},
                {u"super", htmlvaSuper}, {u"text-bottom", htmlvaTextBottom}, {u"text-top", htmlvaTextTop},
                {u"top", htmlvaTop}, {u"-webkit-baseline-middle", htmlvaBaselineMiddle}},
            VerticalAlign))
        return true;
    if (!ExtractSize(value, VerticalAlignValue(), false))
        return false;
    // Set only after the size was parsed, so `htmlvaValue` is not stored without a size to go with
    // it. A refused value leaves the former keyword in force.
    VerticalAlign = htmlvaValue;
    return true;
}

bool TQXHTMLStylesInfo::SetDirectionValue(fw::UnicodeView value)
{
    return SetKeyword<TQXHTMLDirection>(value, {{u"ltr", htmldLTR}, {u"rtl", htmldRTL}}, Direction);
}

bool TQXHTMLStylesInfo::SetVisibilityValue(fw::UnicodeView value)
{
    return SetKeyword<TQXHTMLVisibility>(
        value, {{u"visible", htmlvVisible}, {u"hidden", htmlvHidden}, {u"collapse", htmlvCollapse}}, Visibility);
}

bool TQXHTMLStylesInfo::SetDisplayValue(fw::UnicodeView value)
{
    // Only hidden or not hidden is kept: "block", "inline" and any other text all become
    // `htmldOther`, so this setter does not refuse a value.
    Display = SameKeyword(value, u"none") ? htmldNone : htmldOther;
    return true;
}

bool TQXHTMLStylesInfo::SetWhiteSpaceValue(fw::UnicodeView value)
{
    return SetKeyword<TQXHTMLWhiteSpace>(value,
        {{u"normal", htmlwsNormal}, {u"nowrap", htmlwsNoWrap}, {u"pre", htmlwsPre}, {u"pre-line", htmlwsPreLine},
            {u"pre-wrap", htmlwsPreWrap}, {u"break-spaces", htmlwsBreakSpaces}},
        WhiteSpace);
}

bool TQXHTMLStylesInfo::SetBreakBeforeValue(fw::UnicodeView value)
{
    return ExtractBreakBeforeOrAfter(value, BreakBefore);
}

bool TQXHTMLStylesInfo::SetBreakAfterValue(fw::UnicodeView value)
{
    return ExtractBreakBeforeOrAfter(value, BreakAfter);
}

bool TQXHTMLStylesInfo::SetBreakInsideValue(fw::UnicodeView value)
{
    // "avoid-page" is stored as plain "avoid"; the difference between the two is not kept.
    return SetKeyword<TQXHTMLBreakInside>(
        value, {{u"auto", htmlbiAuto}, {u"avoid", htmlbiAvoid}, {u"avoid-page", htmlbiAvoid}}, BreakInside);
}

// Initial values

void TQXHTMLStylesInfo::SetFontFamiliesDef()
{
    // An empty list stands for "no family chosen"; no default font name is put in.
    FontFamilies.clear();
}

void TQXHTMLStylesInfo::SetFontWeightDef()
{
    FontWeight = 400;
}

void TQXHTMLStylesInfo::SetTextDecorationLinesDef()
{
    TextDecorationLines = {};
}

void TQXHTMLStylesInfo::SetLineHeightDef()
{
    // The same 120 percent that `SetLineHeightValue` stores for "normal"; the two have to be
    // changed together.
    LineHeight().SetValue(120, htmluPercent);
}

void TQXHTMLStylesInfo::SetListStyleImageDef()
{
    ListStyleImageUrl.clear();
}

void TQXHTMLStylesInfo::SetListStyleTypeDef()
{
    ListStyleType = htmllstDisc;
    // The text goes with the type, as in `SetListStyleTypeValue`, so a former quoted marker leaves
    // nothing behind.
    ListStyleText.clear();
}

void TQXHTMLStylesInfo::SetMarginLeftDef()
{
    // The initial margin is zero and not "auto", although the field can hold both.
    MarginLeft().SetZero();
}

void TQXHTMLStylesInfo::SetMarginTopDef()
{
    MarginTop().SetZero();
}

void TQXHTMLStylesInfo::SetMarginRightDef()
{
    MarginRight().SetZero();
}

void TQXHTMLStylesInfo::SetMarginBottomDef()
{
    MarginBottom().SetZero();
}

void TQXHTMLStylesInfo::SetBackgroundClipDef()
{
    BackgroundClip = htmlbcBorderBox;
}

void TQXHTMLStylesInfo::SetBackgroundColorDef()
{
    // The top byte of a colour is its alpha, so 0 is fully transparent, unlike 0xFF000000, which
    // is opaque black.
    BackgroundColor().SetColor(0);
}

void TQXHTMLStylesInfo::SetBackgroundImageDef()
{
    BackgroundImageUrl.clear();
}

void TQXHTMLStylesInfo::SetBackgroundOriginDef()
{
    // The initial origin is the padding box while the initial clip is the border box: in CSS a
    // picture is placed from inside the border but painted beneath it too.
    BackgroundOrigin = htmlbcPaddingBox;
}

void TQXHTMLStylesInfo::SetBorderLeftWidthDef()
{
    // The initial width is 2 pixels and not zero. In CSS it is the border style "none" that keeps
    // such a border from showing, so resetting the width alone does not remove a border.
    BorderLeftWidth().SetValue(2, htmluPX);
}

void TQXHTMLStylesInfo::SetBorderTopWidthDef()
{
    BorderTopWidth().SetValue(2, htmluPX);
}

void TQXHTMLStylesInfo::SetBorderRightWidthDef()
{
    BorderRightWidth().SetValue(2, htmluPX);
}

void TQXHTMLStylesInfo::SetBorderBottomWidthDef()
{
    BorderBottomWidth().SetValue(2, htmluPX);
}

void TQXHTMLStylesInfo::SetColorDef()
{
    Color = 0xFF000000;
    // The flag tells this black from a black that was asked for, since `SetColorValue` clears it
    // for an explicit colour; the colour and the flag have to be reset together.
    IsDefaultColor = true;
}

} // namespace folian
