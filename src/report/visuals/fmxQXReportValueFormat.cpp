/*
 * Reads the format strings of floats, integers, booleans, documents and rectangular items, and
 * turns floats and integers into text. Value formats are cut at semicolons by ExtractSection, and
 * a leading bracketed colour is taken off by ExtractColorFromSection, which resolves it through
 * StringToColor and the sorted colour table. Document and item formats are split at blanks by
 * ExtractNextItem and matched with FindKeyword. A colour of 0 means that none was given; parsed
 * colours have full alpha and so cannot be 0. Malformed text is reported by a false result, often
 * with the readable parts already applied.
 */
#include "report/visuals/fmxQXReportValueFormat.h"

#include "foundation/fmxQXFuncs.h"
#include "framework/core/fwStrUtils.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <limits>
#include <optional>

namespace tabulon {

namespace {

// --- The colour table, taken from the foundation's CSS keywords

constexpr TColorRecord CssKeywords[] = {
#define QX_CSS_COLOR(name, value) {name, (value)&0xFFFFFFu},
#define QX_SYSTEM_COLOR(name, value)
#define QX_TRANSPARENT_COLOR(name, value)
#include "foundation/fmxQXHtmlColorNames.inc"
#undef QX_CSS_COLOR
#undef QX_SYSTEM_COLOR
#undef QX_TRANSPARENT_COLOR
};

// These keywords get no row, so TranslateColorName does not find them and StringToColor refuses a
// name such as "grey".
constexpr std::u16string_view LeftOutNames[] = {u"rebeccapurple", u"darkgrey", u"darkslategrey", u"dimgrey", u"grey",
    u"lightslategrey", u"slategrey", u"lightgray"};
constexpr std::u16string_view NameGivenTwice = u"mediumpurple";

constexpr bool IsLeftOut(std::u16string_view name)
{
    return std::ranges::find(LeftOutNames, name) != std::end(LeftOutNames);
}

// Counts in a pass of its own because the array size must be a constant before the rows are filled
// in. It has to apply the same two rules as BuildColorTable, or the rows would not fit the array.
constexpr std::size_t CountColorRows()
{
    std::size_t n = 0;
    for (const TColorRecord& row : CssKeywords)
        if (!IsLeftOut(row.Name))
            n += row.Name == NameGivenTwice ? 2 : 1;
    return n;
}

constexpr auto BuildColorTable()
{
    std::array<TColorRecord, CountColorRows()> rows{};
    std::size_t n = 0;
    for (const TColorRecord& row : CssKeywords) {
        if (IsLeftOut(row.Name))
            continue;
        rows[n++] = row;
        // The second row goes directly after the first, which keeps the table sorted. A lookup
        // finds the first of the two, and both have the same value.
        if (row.Name == NameGivenTwice)
            rows[n++] = row;
    }
    return rows;
}

// Sorted by name, as the foundation's table is.
constexpr auto ColorRows = BuildColorTable();
// 140 different names and the repeated one. The check stops the build if a change to the included
// list alters the number of rows.
static_assert(ColorRows.size() == 141);

// --- Keyword tables, searched in order for an exact match

constexpr std::u16string_view TextPropStr[] = {u"fontname", u"fontsize", u"color", u"backcolor"};
// The position of a word is cast to its enumerator, so the order must be that of the enumeration.
// The assertions below compare the lengths and would not notice two words that changed places.
constexpr std::u16string_view RectItemPropStr[] = {u"padding", u"borderwidth", u"vspace", u"hspace", u"bordercolor",
    u"align", u"width", u"height", u"minwidth", u"minheight", u"maxwidth", u"maxheight"};
constexpr std::u16string_view VAlignStr[]
    = {u"baseline", u"middle", u"abstop", u"absbottom", u"absmiddle", u"left", u"right"};
// Case carries meaning here: "hex" and "HEX" are different formats. The text must therefore reach
// FindKeyword without being put in lower case.
constexpr std::u16string_view NumberFormatStr[]
    = {u"decimal", u"roman", u"ROMAN", u"alpha", u"ALPHA", u"hex", u"HEX", u"greek"};

static_assert(std::size(TextPropStr) == std::size_t(fw::EnumCount<TQXReportFontProperty>()));
static_assert(std::size(RectItemPropStr) == std::size_t(fw::EnumCount<TQXReportRectItemPropertyId>()));
static_assert(std::size(VAlignStr) == std::size_t(fw::EnumCount<folian::TQXVAlign>()));
static_assert(std::size(NumberFormatStr) == std::size_t(fw::EnumCount<TQXReportIntValueFormat>()));

template <std::size_t N>
std::optional<std::size_t> FindKeyword(const std::u16string_view (&table)[N], fw::UnicodeView word)
{
    const auto* at = std::ranges::find(table, word);
    return at == std::end(table) ? std::nullopt : std::optional<std::size_t>(std::size_t(at - std::begin(table)));
}

// --- Sections and colour prefixes

/// Cuts the next section off `s`: the text up to the first semicolon, which is dropped, or all of it. With
/// `quotes`, a semicolon between double quotes or between apostrophes does not count.
fw::UnicodeString ExtractSection(fw::UnicodeView& s, bool quotes)
{
    // Holds the quote character that is open, or 0. An apostrophe inside double quotes does not
    // end them, and an unclosed quote makes the rest of the text one section.
    fw::WideChar quote = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const fw::WideChar c = s[i];
        if (quote) {
            if (c == quote)
                quote = 0;
        } else if (quotes && (c == u'"' || c == u'\'')) {
            quote = c;
        } else if (c == u';') {
            fw::UnicodeString section(s.substr(0, i));
            s.remove_prefix(i + 1);
            return section;
        }
    }
    fw::UnicodeString section(s);
    // After the last section the view is empty, and a further call returns an empty section.
    // Callers can therefore ask for a fixed number of sections without testing whether they exist.
    s = {};
    return section;
}

/// Takes a leading "[colour]" off `section`; `color` is 0 without one. False for a missing "]" or a colour
/// that `StringToColor` refuses.
bool ExtractColorFromSection(fw::UnicodeString& section, fw::TAlphaColor& color)
{
    color = 0;
    if (section.empty() || section[0] != u'[')
        return true;
    const std::size_t close = section.find(u']');
    if (close == fw::UnicodeString::npos)
        return false;
    // "[red]0.00" gives 0xFFFF0000 and leaves "0.00". If the colour is refused, the section keeps
    // its prefix and the colour stays 0, because StringToColor writes its result just on success.
    if (!StringToColor(fw::UnicodeView(section).substr(1, close - 1), color))
        return false;
    section.erase(0, close + 1);
    return true;
}

enum class TEndingNumber : std::uint8_t { None, Taken, OutOfRange };

/// Takes the trailing decimal digits off `s` as `number`.
TEndingNumber ExtractEndingNumber(fw::UnicodeString& s, int& number)
{
    // "hex4" becomes "hex" and 4. When the digits do not fit an int, the text is left uncut and
    // the caller learns of it through OutOfRange.
    std::size_t start = s.size();
    while (start > 0 && s[start - 1] >= u'0' && s[start - 1] <= u'9')
        --start;
    if (start == s.size())
        return TEndingNumber::None;
    const std::optional<int> value = fw::TryStrToInt(fw::UnicodeView(s).substr(start));
    if (!value)
        return TEndingNumber::OutOfRange;
    number = *value;
    s.erase(start);
    return TEndingNumber::Taken;
}

bool StartsWithFmt(fw::UnicodeView section)
{
    return section.size() >= 4 && fw::SameText(section.substr(0, 4), u"[fmt");
}

// The minimum length counts digits without the sign: -5 with a length of 3 is "-005". It must not
// be negative, since the cast to an unsigned type would make it huge; GetIntString clamps it to at
// least 1.
fw::UnicodeString DecimalText(std::uint64_t magnitude, bool negative, int minLength)
{
    // A 64-bit magnitude needs at most 20 characters, so the conversion cannot run out of room.
    std::array<char, 24> buffer{};
    const auto end = std::to_chars(buffer.data(), buffer.data() + buffer.size(), magnitude).ptr;
    const auto digits = std::size_t(end - buffer.data());
    fw::UnicodeString out;
    if (negative)
        out += u'-';
    if (digits < std::size_t(minLength))
        out.append(std::size_t(minLength) - digits, u'0');
    out.append(buffer.data(), end);
    return out;
}

fw::UnicodeString HexText(std::uint64_t magnitude, bool negative, int minLength, bool upper)
{
    constexpr std::u16string_view lowerDigits = u"0123456789abcdef";
    constexpr std::u16string_view upperDigits = u"0123456789ABCDEF";
    const std::u16string_view digitSet = upper ? upperDigits : lowerDigits;
    fw::UnicodeString digits;
    // Digits come out lowest first, so the padding and the minus are also appended and the whole
    // is reversed at the end. -255 with a length of 4 grows as "ff", "ff00", "ff00-" and ends as
    // "-00ff". Testing after the first pass gives zero its one digit.
    do {
        digits += digitSet[magnitude % 16];
        magnitude /= 16;
    } while (magnitude != 0);
    if (int(digits.size()) < minLength)
        digits.append(std::size_t(minLength) - digits.size(), u'0');
    if (negative)
        digits += u'-';
    std::ranges::reverse(digits);
    return digits;
}

} // namespace

// --- Colours

std::span<const TColorRecord> ColorTable()
{
    return ColorRows;
}

// The binary search relies on the sorted rows and compares exactly, so the name has to be in lower
// case already. It lands on the first row not below the name, hence the second comparison. An
// unknown name leaves the colour unchanged.
bool TranslateColorName(fw::UnicodeView name, fw::TAlphaColor& color)
{
    const auto* row = std::ranges::lower_bound(ColorRows, name, {}, &TColorRecord::Name);
    if (row == ColorRows.end() || row->Name != name)
        return false;
    // Full alpha also keeps black, 0xFF000000, apart from the 0 that stands for no colour.
    color = 0xFF000000u | row->Value;
    return true;
}

bool StringToColor(fw::UnicodeView s, fw::TAlphaColor& color)
{
    if (s.size() <= 2)
        return false;
    if (s[0] == u'#') {
        if (s.size() != 7)
            return false;
        std::uint32_t rgb = 0;
        for (std::size_t i = 1; i < 7; ++i) {
            const int digit = fw::HexDigitValue(s[i]);
            if (digit < 0)
                return false;
            // Each digit moves the earlier ones up by four bits: "#ff8000" ends as 0xFF8000 and is
            // stored as 0xFFFF8000.
            rgb = rgb << 4 | std::uint32_t(digit);
        }
        color = 0xFF000000u | rgb;
        return true;
    }
    return TranslateColorName(fw::LowerCase(s), color);
}

// --- Floats

bool ProcessFloatFormatString(fw::UnicodeString& formatString, fw::TAlphaColor& color1, fw::TAlphaColor& color2,
    fw::TAlphaColor& color3, fw::WideChar& thousandSeparator, fw::WideChar& decimalSeparator)
{
    const fw::UnicodeString source = formatString;
    // The sections are cut through a view, which needs the copied text to stay in place while it
    // is used.
    fw::UnicodeView rest = source;
    std::array<fw::UnicodeString, 3> sections;
    for (fw::UnicodeString& section : sections)
        section = ExtractSection(rest, true);
    // Noted before the colours are taken off, because a section holding just a colour is empty
    // afterwards. "0.0;[red]" must still become "0.0;" and keep its second section.
    const bool secondGiven = !sections[1].empty();
    const bool thirdGiven = !sections[2].empty();

    bool ok = true;
    // This prefix comes before the colour and has to be removed first. Its first character is the
    // decimal separator and its second the thousand separator, so "[fmt, ]" sets a comma and a
    // blank. Characters that are not given leave the caller's separators as they were.
    if (StartsWithFmt(sections[0])) {
        const std::size_t close = sections[0].find(u']');
        if (close == fw::UnicodeString::npos) {
            ok = false;
        } else {
            const fw::UnicodeView chars = fw::UnicodeView(sections[0]).substr(4, close - 4);
            if (!chars.empty())
                decimalSeparator = chars[0];
            if (chars.size() >= 2)
                thousandSeparator = chars[1];
            sections[0].erase(0, close + 1);
        }
    }
    color1 = color2 = color3 = 0;
    // Reading stops at the first colour that is refused, so later sections keep their prefixes in
    // the text written back below.
    if (ok)
        ok = ExtractColorFromSection(sections[0], color1) && ExtractColorFromSection(sections[1], color2)
            && ExtractColorFromSection(sections[2], color3);
    // Sections without a colour take that of the first: "[blue]0.0;[red]-0.0" shows zero in blue.
    if (color2 == 0)
        color2 = color1;
    if (color3 == 0)
        color3 = color1;
    formatString = sections[0];
    // An empty second section still needs its semicolon when a third exists, or the third would
    // move into its place: "0.0;;none" stays as it is.
    if (secondGiven || thirdGiven)
        formatString += u';' + sections[1];
    if (thirdGiven)
        formatString += u';' + sections[2];
    return ok;
}

TQXReportFloatFormat::TQXReportFloatFormat(fw::UnicodeView formatString, const fw::TFormatSettings& settings)
    : Settings(settings)
{
    // Settings is the object's own copy, made before this body runs. The separators found in the
    // format are written into it and do not reach the caller's settings. The pattern is built from
    // the text without its prefixes, and also when Valid is false.
    fw::UnicodeString pattern(formatString);
    Valid = ProcessFloatFormatString(
        pattern, Color1, Color2, Color3, Settings.ThousandSeparator, Settings.DecimalSeparator);
    Pattern = fw::TFloatPattern(pattern);
}

fw::UnicodeString TQXReportFloatFormat::Format(double value, fw::TAlphaColor& color) const
{
    // Values within 1e-8 of zero take the zero colour, so a tiny remainder of a calculation such
    // as 3e-9 is not coloured as positive. NaN fails both comparisons and takes it too.
    color = value > 1e-8 ? Color1 : value < -1e-8 ? Color2 : Color3;
    return Pattern.Format(value, Settings);
}

// --- Integers

bool ProcessIntFormatString(fw::UnicodeView formatString, fw::TAlphaColor& color1, fw::TAlphaColor& color2,
    fw::TAlphaColor& color3, TQXReportIntValueFormat& numberFormat, int& minLength)
{
    // Set first so that a refused format still leaves plain decimals with no padding.
    numberFormat = qxrivfDecimal;
    minLength = 1;
    color1 = color2 = color3 = 0;
    fw::UnicodeView rest = formatString;
    fw::UnicodeString first = ExtractSection(rest, false);
    fw::UnicodeString second = ExtractSection(rest, false);
    fw::UnicodeString third = ExtractSection(rest, false);

    // The second and third sections may hold a colour and nothing else; any text left after it,
    // even a blank, makes the format invalid.
    bool ok = ExtractColorFromSection(second, color2) && second.empty() && ExtractColorFromSection(third, color3)
        && third.empty();
    if (ok && !ExtractColorFromSection(first, color1))
        ok = false;
    if (ok) {
        first = fw::Trim(first);
        if (!first.empty()) {
            int length = 1;
            // "[blue]HEX4;[red]" arrives here as "HEX4" and gives upper-case hex with at least 4
            // digits. A number alone, such as "4", leaves an empty word that matches no keyword,
            // so the format is refused.
            const TEndingNumber ending = ExtractEndingNumber(first, length);
            const auto keyword = FindKeyword(NumberFormatStr, first);
            if (ending == TEndingNumber::OutOfRange || !keyword) {
                ok = false;
            } else {
                // Both results are written together and just on success; until then the length is
                // held in a local variable.
                numberFormat = TQXReportIntValueFormat(*keyword);
                minLength = length;
            }
        }
    }
    if (color2 == 0)
        color2 = color1;
    if (color3 == 0)
        color3 = color1;
    return ok;
}

fw::UnicodeString GetIntString(TQXReportIntValueFormat numberFormat, int minLength, std::int64_t value)
{
    // A length from a template is used only up to a bound; the caller keeps what it was given.
    minLength = std::clamp(minLength, 1, QXReportMaxIntStringLength);
    const bool negative = value < 0;
    // Unsigned negation, so that the smallest 64-bit integer has a magnitude as well.
    const std::uint64_t magnitude = negative ? 0 - std::uint64_t(value) : std::uint64_t(value);
    // The letter and Roman conversions take an int and are used for positive values. Zero,
    // negative numbers and values above 2147483647 leave the switch and are written as unpadded
    // decimals: -5 as Roman gives "-5".
    const bool fitsLetters = value >= 1 && value <= std::numeric_limits<std::int32_t>::max();
    switch (numberFormat) {
    case qxrivfLowerHex:
    case qxrivfUpperHex:
        return HexText(magnitude, negative, minLength, numberFormat == qxrivfUpperHex);
    case qxrivfLowerRoman:
    case qxrivfUpperRoman:
        if (!fitsLetters)
            break;
        return numberFormat == qxrivfUpperRoman ? folian::QX_IntToRoman(int(value))
                                                : fw::LowerCase(folian::QX_IntToRoman(int(value)));
    case qxrivfLowerAlpha:
    case qxrivfUpperAlpha:
        if (!fitsLetters)
            break;
        return numberFormat == qxrivfUpperAlpha ? folian::QX_IntToAlpha(int(value))
                                                : fw::LowerCase(folian::QX_IntToAlpha(int(value)));
    case qxrivfLowerGreek:
        if (!fitsLetters)
            break;
        return folian::QX_IntToLowerGreek(int(value));
    case qxrivfDecimal:
        return DecimalText(magnitude, negative, minLength);
    }
    return DecimalText(magnitude, negative, 1);
}

// --- Booleans

bool ProcessBooleanFormatString(fw::UnicodeView formatString, fw::UnicodeView defT, fw::UnicodeView defF,
    fw::TAlphaColor& colorT, fw::TAlphaColor& colorF, fw::UnicodeString& valT, fw::UnicodeString& valF)
{
    // Cleared first so that a refused first colour leaves both texts empty. If the second colour
    // is the one refused, the true text has already been set and the false text stays empty.
    valT.clear();
    valF.clear();
    colorT = colorF = 0;
    fw::UnicodeView rest = formatString;
    fw::UnicodeString first = ExtractSection(rest, false);
    fw::UnicodeString second = ExtractSection(rest, false);
    if (!ExtractColorFromSection(first, colorT))
        return false;
    // Trimming serves just to detect a blank section, which takes the default text; otherwise the
    // blanks around the text are kept.
    valT = fw::Trim(first).empty() ? fw::UnicodeString(defT) : first;
    const bool ok = ExtractColorFromSection(second, colorF);
    if (colorF == 0)
        colorF = colorT;
    if (!ok)
        return false;
    valF = fw::Trim(second).empty() ? fw::UnicodeString(defF) : second;
    return true;
}

// --- Documents and pictures

bool ProcessDocFormatString(fw::UnicodeView formatString, TQXReportFontProperties& fontProps)
{
    fontProps = {};
    bool ok = true;
    fw::UnicodeString rest = fw::Trim(formatString);
    // An unknown word makes the result false but does not stop the loop, so the known ones are
    // still included. Trimming after each item ends the loop when only blanks remain.
    while (!rest.empty()) {
        fw::UnicodeString item;
        valueformat::ExtractNextItem(rest, item);
        if (const auto keyword = FindKeyword(TextPropStr, fw::LowerCase(item)))
            fontProps.Include(TQXReportFontProperty(*keyword));
        else
            ok = false;
        rest = fw::Trim(rest);
    }
    return ok;
}

void ResetRectItemProps(TQXReportRectItemProperties& props)
{
    props = TQXReportRectItemProperties{};
}

namespace {

/// Applies one keyword=value item; false for a malformed one.
bool ApplyRectItem(fw::UnicodeView item, TQXReportRectItemProperties& props)
{
    const std::size_t equals = item.find(u'=');
    if (equals == fw::UnicodeView::npos)
        return false;
    // The comparison is exact and the table is in lower case, so the item must be in lower case
    // too; ProcessRectItemString converts the whole text beforehand.
    const auto keyword = FindKeyword(RectItemPropStr, item.substr(0, equals));
    if (!keyword)
        return false;
    const fw::UnicodeView value = item.substr(equals + 1);
    const auto id = TQXReportRectItemPropertyId(*keyword);
    if (id == qxrripBorderColor)
        return StringToColor(value, props.BorderColor);
    if (id == qxrripVAlign) {
        const auto align = FindKeyword(VAlignStr, value);
        if (align)
            props.VAlign = folian::TQXVAlign(*align);
        return align.has_value();
    }
    const std::optional<int> number = fw::TryStrToInt(value);
    if (!number)
        return false;
    // Indexed by the property, in the same order as RectItemPropStr. "width=120" finds index 6 and
    // sets Width to 120. The null entries stand for the border colour and the alignment, which
    // have returned above; a new property that is not a length needs the same early return.
    folian::TQXPixelLength* const lengths[]
        = {&props.Padding, &props.BorderWidth, &props.VSpacing, &props.HSpacing, nullptr, nullptr, &props.Width,
            &props.Height, &props.MinWidth, &props.MinHeight, &props.MaxWidth, &props.MaxHeight};
    *lengths[id] = *number;
    return true;
}

} // namespace

bool ProcessRectItemString(fw::UnicodeView formatString, TQXReportRectItemProperties& props)
{
    // Properties left over from an earlier call are dropped, so the result depends on this text
    // alone. If a keyword occurs twice, the later valid value stays.
    ResetRectItemProps(props);
    bool ok = true;
    fw::UnicodeString rest = fw::Trim(fw::LowerCase(formatString));
    while (!rest.empty()) {
        fw::UnicodeString item;
        valueformat::ExtractNextItem(rest, item);
        // A malformed item is remembered in the result while the others are still applied:
        // "padding=4 foo width=9" sets both lengths and returns false.
        if (!ApplyRectItem(item, props))
            ok = false;
        rest = fw::Trim(rest);
    }
    return ok;
}

namespace valueformat {

void ExtractNextItem(fw::UnicodeString& s, fw::UnicodeString& item)
{
    std::size_t start = 0;
    while (start < s.size() && s[start] == u' ')
        ++start;
    // A blank between apostrophes does not end an item, and the apostrophes remain part of it. "a
    // 'b c' d" gives "a", then "'b c'", then "d".
    bool quoted = false;
    for (std::size_t i = start; i < s.size(); ++i) {
        if (s[i] == u'\'')
            quoted = !quoted;
        else if (s[i] == u' ' && !quoted) {
            item = s.substr(start, i - start);
            // Removes the item with the blanks before it and the one blank that ended it, so s
            // shrinks with each call and the callers' loops come to an end.
            s.erase(0, i + 1);
            return;
        }
    }
    // The last item, or one whose apostrophe is not closed, takes everything that is left. A text
    // of blanks gives an empty item.
    item = s.substr(start);
    s.clear();
}

} // namespace valueformat

} // namespace tabulon
