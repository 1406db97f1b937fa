/*
 * Turns list levels into HTML list tags and into CSS, either inline or as numbered classes.
 * Bullets are first matched against tables of disc, circle and square characters; those that match
 * use the CSS keyword and others are written as quoted text. TQXListInfos::SaveCSSToStream runs
 * over the list styles and gathers distinct CSS texts in a TQXHTMLListCSSList. HTMLOpenTag later
 * builds the CSS of its level again and looks it up there by exact text, so the classes must be
 * gathered before the tags are written, from unchanged levels and with the same encoding.
 */
#include "style/fmxQXStyle.h"

#include "foundation/fmxQXCoordFuncs.h"
#include "foundation/fmxQXFuncs.h"
#include "foundation/fmxQXHtmlSave.h"
#include "foundation/fmxQXSymbolStrFuncs.h"
#include "framework/core/fwFormat.h"
#include "framework/core/fwList.h"
#include "framework/core/fwStrUtils.h"
#include "style/fmxQXDefReadProps.h"

#include <algorithm>
#include <array>
#include <span>

namespace folian {

namespace {

// --- Bullet shapes

struct BulletShape {
    // Compared with the marker character itself when the font is neither Symbol nor Wingdings. The
    // two byte lists below serve those fonts, and an empty list matches nothing.
    std::span<const char16_t> Unicode;
    std::span<const std::uint8_t> Symbol;
    std::span<const std::uint8_t> Wingdings;
};

constexpr std::array<char16_t, 7> discUnicode = {0x00B7, 0x2022, 0x2219, 0x25CF, 0x2B24, 0x2B2C, 0x2B2E};
constexpr std::array<std::uint8_t, 1> discSymbol = {0xB7};
constexpr std::array<std::uint8_t, 3> discWingdings = {0x6C, 0xAD, 0xAE};
// Plain letters o and O and the digit 0 count as circles too, so a level whose bullet text is "o"
// in an ordinary font is written as a circle.
constexpr std::array<char16_t, 10> circleUnicode
    = {u'o', u'O', u'0', 0x25EF, 0x25E6, 0x25CB, 0x2B2D, 0x2B2F, 0x2B55, 0x2B58};
constexpr std::array<std::uint8_t, 5> circleWingdings = {0x6D, 0xA1, 0xA2, 0xA3, 0xA6};
constexpr std::array<char16_t, 8> squareUnicode = {0x2B1B, 0x2B1D, 0x25A0, 0x25AA, 0x25AC, 0x25AE, 0x25FC, 0x25FE};
constexpr std::array<std::uint8_t, 2> squareWingdings = {0x6E, 0xA7};

constexpr BulletShape discShape{discUnicode, discSymbol, discWingdings};
// With no Symbol list, a marker in the Symbol font is never taken for a circle; the same holds for
// the square below.
constexpr BulletShape circleShape{circleUnicode, {}, circleWingdings};
constexpr BulletShape squareShape{squareUnicode, {}, squareWingdings};

template <class T, class V> bool Contains(std::span<const T> list, V value)
{
    return std::find(list.begin(), list.end(), value) != list.end();
}

// Tells whether the marker is a single character drawn as the given shape. Numbered levels have no
// bullet text and fail at once, as do empty texts and texts of two or more UTF-16 units.
bool IsShape(const TQXListLevel& level, const BulletShape& shape)
{
    const TQXUnicodeString* text = level.ListType == qxlstBullet ? &level.FormatString
        : level.ListType == qxlstUnicodeBullet                   ? &level.FormatStringW
                                                                 : nullptr;
    if (!text || text->size() != 1)
        return false;
    TQXUnicodeString family = level.FontName();
    bool wingdings = fw::SameText(family, u"Wingdings");
    // A symbol font draws its own glyph for a code, so this branch returns without trying the
    // Unicode list. For example, a marker that converts to byte 0x6C is a disc in Wingdings but
    // not in Symbol.
    if (wingdings || fw::SameText(family, u"Symbol")) {
        TQXAnsiString bytes = QX_SymbolCharsetToAnsiCharset(*text, true);
        // Where char is signed, a byte such as 0xB7 would be negative and match nothing without
        // the cast.
        return bytes.size() == 1
            && Contains(wingdings ? shape.Wingdings : shape.Symbol, static_cast<std::uint8_t>(bytes[0]));
    }
    return Contains(shape.Unicode, (*text)[0]);
}

// --- CSS text

/// A difference of two file lengths, kept in the 32-bit range.
TQXStyleLength Difference(std::int64_t a, std::int64_t b)
{
    // The 64-bit parameters keep the subtraction itself from overflowing: 2147483647 minus -10
    // gives 2147483657, which is then cut to 2147483647.
    return TQXStyleLength(std::clamp<std::int64_t>(a - b, INT32_MIN, INT32_MAX));
}

/// Where the marker box of a level begins: the left indent, or the marker indent plus the default
/// marker gap when the marker sits far enough to the left of the text.
TQXStyleLength MarkerBoxPosition(const TQXListLevel& level, const TQXStyle& style)
{
    // With a gap of 24 units, marker indent 10 and left indent 50, 16 units are left over and the
    // box begins at 34. With left indent 30 the gap does not fit, so the box begins at 30.
    // Subtracting the negative gap adds it under the same clamping.
    std::int64_t gap = style.HTMLPixelsToUnits(float(QXDefaultLoadProperties->ListMarkerIndentPix()));
    if (level.MarkerIndent < level.LeftIndent && std::int64_t(level.LeftIndent) - level.MarkerIndent - gap > 0)
        return Difference(level.MarkerIndent, -gap);
    return level.LeftIndent;
}

fw::AnsiString ListStyleType(const TQXListLevel& level, const TQXStyle& style, TQXHTMLEncoding encoding)
{
    // Stays empty for list types without a case below. No declaration is written then, and the
    // browser's own marker for the list applies.
    fw::AnsiString type;
    switch (level.ListType) {
    case qxlstBullet:
    case qxlstUnicodeBullet:
        if (level.IsDiscBullet())
            type = "disc";
        else if (level.IsRectBullet())
            type = "square";
        else if (level.IsCircleBullet())
            type = "circle";
        else {
            const TQXUnicodeString& text = level.ListType == qxlstBullet ? level.FormatString : level.FormatStringW;
            TQXUnicodeString shown = QX_MakeUniStringForExport(text, encoding == qxhtmleANSI, level.FontName());
            // Single quotes are needed because the result can stand inside a double-quoted style
            // attribute. The space before the closing quote keeps the marker apart from the text.
            type = "'" + StringToHTMLStringW2(QX_EscapeCSSStringText(shown), encoding, style.DefCodePage()) + " '";
        }
        break;
    case qxlstDecimalLeadingZero:
        type = "decimal-leading-zero";
        break;
    case qxlstLowerAlpha:
        type = "lower-alpha";
        break;
    case qxlstUpperAlpha:
        type = "upper-alpha";
        break;
    case qxlstLowerRoman:
        type = "lower-roman";
        break;
    case qxlstUpperRoman:
        type = "upper-roman";
        break;
    case qxlstLowerGreek:
        type = "lower-greek";
        break;
    default:
        break;
    }
    return type.empty() ? type : "list-style-type: " + type + ";";
}

/// The value of a type attribute of lists written without CSS, or empty.
fw::AnsiString ListTypeAttribute(const TQXListLevel& level)
{
    if (level.IsDiscBullet())
        return "disc";
    if (level.IsRectBullet())
        return "square";
    if (level.IsCircleBullet())
        return "circle";
    switch (level.ListType) {
    case qxlstLowerAlpha:
        return "a";
    case qxlstUpperAlpha:
        return "A";
    case qxlstLowerRoman:
        return "i";
    case qxlstUpperRoman:
        return "I";
    default:
        return {};
    }
}

/// The whole CSS of a level; its margin counts from the marker box of the level before it, if any.
fw::AnsiString ListLevelCSS(const TQXListLevel& level, const TQXListLevel* previous, const TQXStyle& style,
    TQXBiDiMode bidiMode, TQXHTMLEncoding encoding)
{
    fw::AnsiString type = ListStyleType(level, style, encoding);
    if (!type.empty())
        type.insert(0, " ");
    // Nested lists add up their margins, so a level writes just its distance from the one before.
    // With boxes at 34 and 58 the inner margin is 24; a box further left than its predecessor
    // gives a negative margin.
    TQXStyleLength from = previous ? MarkerBoxPosition(*previous, style) : 0;
    fw::AnsiString x = style.GetCSSSize(Difference(MarkerBoxPosition(level, style), from));
    fw::AnsiString z = "0";
    // The margin shorthand runs top, right, bottom, left. Swapping the two values moves the indent
    // to the right side for right-to-left text.
    if (bidiMode == qxbdRightToLeft)
        std::swap(x, z);
    // A marker at or right of the left indent becomes part of the first line: with marker indent
    // 30 and left indent 20, the box begins at 20 and the line is indented by 10. Otherwise the
    // marker hangs outside and FirstIndent alone shifts the first line.
    if (level.MarkerIndent >= level.LeftIndent)
        return fw::Format("text-indent: %s; padding: 0; margin: 0 %s 0 %s; list-style-position: inside;%s",
            style.GetCSSSize(Difference(level.MarkerIndent, level.LeftIndent)), z, x, type);
    return fw::Format("text-indent: %s; padding: 0; margin: 0 %s 0 %s; list-style-position: outside;%s",
        style.GetCSSSize(level.FirstIndent), z, x, type);
}

// Writes the value as it is, so it must already be escaped and hold no double quote.
fw::AnsiString Attribute(fw::ByteView name, fw::ByteView value)
{
    return fw::AnsiString(name) + "=\"" + fw::AnsiString(value) + "\"";
}

} // namespace

// --- Bullet shapes and list CSS of a level

bool TQXListLevel::IsDiscBullet() const
{
    return IsShape(*this, discShape);
}

bool TQXListLevel::IsCircleBullet() const
{
    return IsShape(*this, circleShape);
}

bool TQXListLevel::IsRectBullet() const
{
    return IsShape(*this, squareShape);
}

fw::AnsiString TQXListLevel::GetHTMLOpenTagForCSS() const
{
    return HasNumbering() ? "ol" : "ul";
}

// The full form depends on the level before this one in the collection, so changing one level can
// also change the CSS of the next. The first level, or one outside a collection, measures its
// margin from zero.
fw::AnsiString TQXListLevel::GetHTMLOpenCSS(
    const TQXStyle& style, TQXBiDiMode bidiMode, bool onlyListType, TQXHTMLEncoding encoding) const
{
    if (onlyListType)
        return ListStyleType(*this, style, encoding);
    const TQXListLevel* previous = nullptr;
    if (const fw::TCollection* levels = Collection())
        if (int index = Index(); index > 0)
            previous = static_cast<const TQXListLevel*>(levels->Items(index - 1));
    return ListLevelCSS(*this, previous, style, bidiMode, encoding);
}

// Indents a paragraph whose marker is ordinary text, measured from the page side and not from the
// previous level. With marker indent 10 and left indent 30, the margin is 10, the padding 20 and
// the text indent -20: the marker starts at 10 and following lines at 30. With 30 and 20, the
// margin is 20 and the first line starts at 30.
fw::AnsiString TQXListLevel::GetIndentCSSForTextVersion(const TQXStyle& style, TQXBiDiMode bidiMode) const
{
    bool rtl = bidiMode == qxbdRightToLeft;
    const char* margin = rtl ? "margin-right" : "margin-left";
    const char* padding = rtl ? "padding-right" : "padding-left";
    TQXStyleLength v = Difference(MarkerIndent, LeftIndent);
    if (v >= 0)
        return fw::Format("text-indent: %s; %s: %s;", style.GetCSSSize(v), margin, style.GetCSSSize(LeftIndent));
    return fw::Format("text-indent: %s; %s: %s; %s: %s;", style.GetCSSSize(v), padding,
        style.GetCSSSize(Difference(LeftIndent, MarkerIndent)), margin, style.GetCSSSize(MarkerIndent));
}

void TQXListLevel::HTMLOpenTag(fw::TStream& stream, TQXHTMLSavingType savingType, TQXHTMLVersion, bool useCSS,
    const TQXStyle& style, TQXHTMLEncoding encoding, const TQXHTMLListCSSList* cssList, TQXBiDiMode bidiMode) const
{
    fw::AnsiString typeAttribute;
    fw::AnsiString styleAttribute;
    if (savingType == qxhtmlstSimplified) {
        if (useCSS) {
            fw::AnsiString type = GetHTMLOpenCSS(style, bidiMode, true, encoding);
            if (!type.empty())
                styleAttribute = Attribute("style", type);
        } else if (fw::AnsiString type = ListTypeAttribute(*this); !type.empty())
            typeAttribute = Attribute("type", type);
    } else {
        fw::AnsiString css = GetHTMLOpenCSS(style, bidiMode, false, encoding);
        // Classes are gathered with qxbdUnspecified, so a right-to-left level whose margin has
        // moved to the other side finds no match and carries its CSS inline. The same happens when
        // no list is passed.
        int classNo = cssList ? cssList->Find(css) : -1;
        styleAttribute = classNo >= 0 ? Attribute("class", "list" + fw::IntToStrA(classNo)) : Attribute("style", css);
    }
    // The branches above fill at most one of the two attributes. The leading space is added just
    // when there is one, so a bare tag stays without a gap.
    fw::AnsiString attributes = typeAttribute;
    QX_AddStrA(attributes, styleAttribute);
    if (!attributes.empty())
        attributes.insert(0, " ");
    QXWriteLn(stream, fw::Format(HasNumbering() ? "<ol%s>" : "<ul%s>", attributes));
}

// Asks HasNumbering again, so the level must not switch between numbered and bulleted while its
// list is open.
void TQXListLevel::HTMLCloseTag(fw::TStream& stream) const
{
    QXWriteLn(stream, HasNumbering() ? "</ol>" : "</ul>");
}

// --- List CSS classes

void TQXListInfo::SaveCSSToStream(fw::TStream* stream, TQXHTMLListCSSList& cssList, TQXSaveCSSOptions options,
    TQXHTMLEncoding encoding, int& classNo, fw::ByteView titleLine, TQXBiDiMode bidiMode) const
{
    // Lengths are in the units of a sheet; a list style outside one has nothing to write.
    const TQXStyle* style = GetQXStyle();
    if (!style)
        return;
    bool markersAsText = options.Has(qxcssMarkersAsText);
    const TQXMarkerFont defaultFont;
    for (int i = 0; i < Levels()->Count(); ++i) {
        const TQXListLevel& level = *Levels()->Items(i);
        fw::AnsiString block;
        // Here the marker is text in a span, so the class holds its font instead of list
        // properties. Levels that use no font are skipped and take no class number.
        if (markersAsText) {
            if (!level.UsesFont())
                continue;
            const TQXFont& font = level.FontAsIs() ? *level.FontAsIs() : defaultFont;
            block = StringToHTMLString2(QX_GetHTMLFontCSS2(font, true), encoding, 0);
            // The marker span is widened so that text starts at its place: left indent 48, first
            // indent 0 and marker indent 24 give a width of 24. The text indent is set to zero
            // because an inline block would inherit the paragraph's.
            std::int64_t v = std::int64_t(level.LeftIndent) + level.FirstIndent - level.MarkerIndent;
            if (v > 0)
                block += " "
                    + fw::Format("display: inline-block; text-indent: %s; min-width: %s;", style->GetCSSSize(0),
                        style->GetCSSSize(TQXStyleLength(std::min<std::int64_t>(v, INT32_MAX))));
        } else
            block = ListLevelCSS(level, i > 0 ? Levels()->Items(i - 1) : nullptr, *style, bidiMode, encoding);
        // A level whose CSS is already known shares the earlier class. Without a stream the list
        // is still filled, so tags can look up their class numbers with no CSS being written.
        if (!cssList.Add(block) || !stream)
            continue;
        if (classNo == 0)
            QXWriteLn(*stream, titleLine);
        // HTMLOpenTag uses the position in cssList as the number, so classNo must keep step with
        // it: start with an empty list, classNo at zero and one stream throughout.
        QXWriteLn(*stream, fw::Format(markersAsText ? "span.bullet%d {%s}" : ".list%d {%s}", classNo, block));
        ++classNo;
    }
}

void TQXListInfos::SaveCSSToStream(fw::TStream* stream, TQXHTMLListCSSList& cssList, TQXSaveCSSOptions options,
    TQXHTMLEncoding encoding, fw::ByteView titleLine) const
{
    // One counter runs through all list styles, so class numbers do not start again with the next
    // style and the title is written once at most.
    int classNo = 0;
    for (int i = 0; i < Count(); ++i)
        Items(i)->SaveCSSToStream(stream, cssList, options, encoding, classNo, titleLine, qxbdUnspecified);
    if (stream)
        QXWriteLn(*stream, "li.noindent { margin-left: 0; padding-left: 0; }");
}

// --- TQXHTMLListCSSList

const TQXHTMLListCSSItem& TQXHTMLListCSSList::Items(int index) const
{
    if (index < 0 || index >= Count())
        fw::detail::RaiseListIndexError(index);
    return *FItems[std::size_t(index)];
}

int TQXHTMLListCSSList::Find(fw::ByteView text) const
{
    auto found = FIndex.find(fw::AnsiString(text));
    return found == FIndex.end() ? -1 : found->second;
}

bool TQXHTMLListCSSList::Add(fw::ByteView text)
{
    // Count() is read before the item is appended, so the stored number is the position the item
    // is about to take. Appending first would make it one too high.
    if (!FIndex.emplace(fw::AnsiString(text), Count()).second)
        return false;
    FItems.push_back(std::make_unique<TQXHTMLListCSSItem>(fw::AnsiString(text)));
    return true;
}

} // namespace folian
