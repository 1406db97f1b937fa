/*
 * Reads single HTML and CSS values by prefix, table lookup or character scan. Colour text is
 * lowered first and then goes to the rgb scanner, the hexadecimal reader or the name table. Colour
 * names and character references share one binary search, so their tables depend on its ordering.
 * Lengths are split into number and unit and converted through the shared unit routines.
 * Declaration blocks run through a state machine that hands over its list only when the whole
 * block is accepted.
 */
#include "foundation/fmxQXHtmlLoadFuncs.h"

#include "foundation/fmxQXFuncs.h"
#include "foundation/fmxQXStrFuncs.h"
#include "foundation/fmxQXUni.h"
#include "framework/core/fwStrUtils.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace folian {

namespace {

struct ColorName {
    fw::UnicodeView name;
    std::uint32_t color;
};

// FindByName searches this table by halving, so the rows must ascend in the order of
// QXCompareStringsW; a row out of place can make names unfindable. The same holds for both entity
// tables.
constexpr ColorName ColorNames[] = {
#define QX_CSS_COLOR(name, value) {name, value},
#define QX_SYSTEM_COLOR(name, value) {name, value},
#define QX_TRANSPARENT_COLOR(name, value) {name, value},
#include "foundation/fmxQXHtmlColorNames.inc"
#undef QX_CSS_COLOR
#undef QX_SYSTEM_COLOR
#undef QX_TRANSPARENT_COLOR
};

// Named character references; some stand for code points above FFFF.
struct Entity1Wide {
    fw::UnicodeView name;
    char32_t ch;
};

constexpr Entity1Wide Entities1[] = {
#define QX_ENTITY1(name, ch) {name, ch},
#include "foundation/fmxQXHtmlEntities.inc"
#undef QX_ENTITY1
};

// References that expand to two code points, kept in their own table so that the other rows need
// only one.
struct Entity2Wide {
    fw::UnicodeView name;
    char32_t ch[2];
};

constexpr Entity2Wide Entities2[] = {
#define QX_ENTITY2(name, a, b) {name, {a, b}},
#include "foundation/fmxQXHtmlEntities.inc"
#undef QX_ENTITY2
};

template <class Row, std::size_t N> const Row* FindByName(const Row (&rows)[N], fw::UnicodeView name)
{
    std::size_t low = 0;
    std::size_t high = N;
    // The match, if there is one, lies in the half-open range from `low` to `high`. Each pass
    // drops `middle` or the half beyond it, so the loop ends with an empty range when the name is
    // absent.
    while (low < high) {
        std::size_t middle = low + (high - low) / 2;
        int order = QXCompareStringsW(rows[middle].name, name);
        if (order == 0)
            return &rows[middle];
        if (order < 0)
            low = middle + 1;
        else
            high = middle;
    }
    return nullptr;
}

bool GetColorByName(fw::UnicodeView name, std::uint32_t& color)
{
    const ColorName* row = FindByName(ColorNames, name);
    if (row)
        color = row->color;
    return row != nullptr;
}

bool IsBlank(char16_t c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
}

bool IsDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

bool IsLatinLetter(char16_t c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

/// Hexadecimal digits, of either case, and nothing else; the callers give at most eight.
std::optional<std::int64_t> HexNumber(fw::UnicodeView digits)
{
    // Without this test a bare "#x" reference would read as the value 0 instead of being refused.
    if (digits.empty())
        return std::nullopt;
    std::int64_t value = 0;
    for (const char16_t c : digits) {
        const int digit = fw::HexDigitValue(c);
        if (digit < 0)
            return std::nullopt;
        value = value * 16 + digit;
    }
    return value;
}

// A component of rgb(): "0" is put in front so that ".5" reads as 0.5.
double ComponentValue(fw::UnicodeView digits)
{
    TQXUnicodeString text(u"0");
    text.append(digits);
    return fw::StrToFloatDef(text, 0, u'.');
}

struct Component {
    TQXUnicodeString digits;
    bool percent = false;
};

// The components of rgb() and rgba(), after the prefix: "(r, g, b[, a])" or "(r g b[ / a])".
bool GetRGBAColor(fw::UnicodeView text, std::uint32_t& color, std::uint8_t& alpha)
{
    if (text.empty() || text[0] != u'(')
        return false;
    // One comma anywhere selects the comma form for the whole text: blanks then separate nothing,
    // and "/" is refused. Without commas a blank after a number moves on to the next component.
    const bool commas = text.find(u',') != fw::UnicodeView::npos;
    std::array<Component, 4> parts;
    int current = 0;
    bool separated = true;
    bool afterNumber = false;
    for (std::size_t i = 1; i < text.size(); ++i) {
        const char16_t c = text[i];
        const bool wasAfterNumber = afterNumber;
        afterNumber = false;
        if (c == u')')
            break;
        if (IsBlank(c)) {
            if (!commas && wasAfterNumber) {
                // The cap keeps blanks from opening the alpha slot, which needs "/". After the
                // third number `current` stays at 2 with `separated` set, so the 4 of "(1 2 3 4)"
                // is refused as a second number in that slot.
                current = std::min(current + 1, 2);
                separated = true;
            }
        } else if (c == u'%') {
            if (parts[current].percent)
                return false;
            parts[current].percent = true;
            separated = false;
            afterNumber = true; // a percentage ends its number
        } else if (c == u',') {
            if (++current > 3)
                return false;
        } else if (IsDigit(c) || c == u'.') {
            // Digits gather in the current component until a separator; one that follows "%" or a
            // closed number would start a second number in the same slot, which makes the text
            // invalid.
            Component& part = parts[current];
            if (part.percent || (separated && !part.digits.empty()))
                return false;
            part.digits.push_back(c);
            separated = false;
            afterNumber = true;
        } else if (c == u'/' && !commas && current == 2) {
            current = 3;
            separated = false;
        } else
            return false;
    }
    if (current < 2 || parts[0].digits.empty() || parts[1].digits.empty() || parts[2].digits.empty())
        return false;
    // The three colour components must be all percentages or all plain numbers; alpha is outside
    // this rule and may use either form.
    const int percents = parts[0].percent + parts[1].percent + parts[2].percent;
    if (percents != 0 && percents != 3)
        return false;
    std::uint32_t rgb = 0;
    for (int i = 0; i < 3; ++i) {
        double value = ComponentValue(parts[i].digits);
        if (parts[i].percent)
            value = value * 255 / 100;
        // The cap at 255 keeps a component inside its byte, and no minus sign gets past the scan.
        // Red ends up highest: 255, 128, 0 packs as FF8000.
        rgb = (rgb << 8) | static_cast<std::uint32_t>(fw::Round(std::min(value, 255.0)));
    }
    std::uint32_t a = 0xFF;
    if (current == 3) {
        double value = ComponentValue(parts[3].digits);
        if (parts[3].percent)
            value /= 100;
        // Alpha is a fraction of 1 unless it has a percent sign, so 0.2 and 20% both give 51, or
        // 33 in hexadecimal.
        a = static_cast<std::uint32_t>(fw::Round(std::min(value * 255, 255.0)));
    }
    // Both results are stored only here, so a refused text leaves the caller's values as they
    // were.
    color = (a << 24) | rgb;
    alpha = static_cast<std::uint8_t>(a);
    return true;
}

bool GetHexColor(fw::UnicodeView digits, std::uint32_t& color, std::uint8_t& alpha)
{
    TQXUnicodeString expanded;
    if (digits.size() == 3 || digits.size() == 4) {
        // Short forms double each digit, so f80 becomes ff8800. From here on `digits` views
        // `expanded`, which must therefore live until the end of the function.
        for (char16_t c : digits)
            expanded.append(2, c);
        digits = expanded;
    }
    if (digits.size() != 6 && digits.size() != 8)
        return false;
    auto rgb = HexNumber(digits.substr(0, 6));
    if (!rgb)
        return false;
    color = 0xFF000000u | static_cast<std::uint32_t>(*rgb);
    alpha = 0xFF;
    if (digits.size() == 8) {
        auto a = HexNumber(digits.substr(6, 2));
        if (!a)
            return false;
        // CSS writes alpha last while the result holds it in the top byte: 11223380 becomes
        // 80112233.
        color = (color & 0x00FFFFFFu) | (static_cast<std::uint32_t>(*a) << 24);
        alpha = static_cast<std::uint8_t>(*a);
    }
    return true;
}

// The unit of a CSS length from its last two characters.
bool GetUnits(fw::UnicodeView suffix, TQXUnits& units)
{
    struct Row {
        fw::UnicodeView suffix;
        TQXUnits units;
    };
    static constexpr Row rows[] = {{u"px", qxuPixels}, {u"pt", qxuPoints}, {u"cm", qxuCentimeters},
        {u"mm", qxuMillimeters}, {u"in", qxuInches}, {u"pc", qxuPicas}};
    // Lowering the suffix lets "PX" and "Px" match as well; `units` is set only on a match.
    const TQXUnicodeString lower = QXLowerCaseW(suffix);
    for (const Row& row : rows)
        if (row.suffix == lower) {
            units = row.units;
            return true;
        }
    return false;
}

TQXUnicodeString TrimTrailingBlanks(TQXUnicodeString s)
{
    // Serves unquoted values only; blanks at the end of a quoted value belong to it and are kept.
    while (!s.empty() && IsBlank(s.back()))
        s.pop_back();
    return s;
}

} // namespace

bool QX_GetHtmlColorAEx(fw::UnicodeView text, std::uint32_t& color, std::uint8_t& alpha)
{
    // Nearly every colour is a short ASCII text, which is lowered letter by letter in place.
    std::array<char16_t, 32> buffer{};
    // `s` views either `buffer` or `lowered`, so both are declared at function level to outlive
    // the parsing below.
    TQXUnicodeString lowered;
    fw::UnicodeView s;
    if (text.size() <= buffer.size() && std::all_of(text.begin(), text.end(), [](char16_t c) { return c < 0x80; })) {
        std::transform(text.begin(), text.end(), buffer.begin(),
            [](char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c + (u'a' - u'A')) : c; });
        s = fw::UnicodeView(buffer.data(), text.size());
    } else {
        lowered = QXLowerCaseW(text);
        s = lowered;
    }
    // The longer prefix must be tested first: "rgb" also matches "rgba(...)", and the parser would
    // then meet "a" where it needs the parenthesis.
    if (s.starts_with(u"rgba"))
        return GetRGBAColor(s.substr(4), color, alpha);
    if (s.starts_with(u"rgb"))
        return GetRGBAColor(s.substr(3), color, alpha);
    if (s.starts_with(u"#"))
        return GetHexColor(s.substr(1), color, alpha);
    if (!GetColorByName(s, color))
        return false;
    alpha = 0xFF;
    return true;
}

bool QX_GetHtmlColorEx(fw::UnicodeView text, std::uint32_t& color)
{
    // The separate alpha byte is dropped here, but `color` still carries alpha in its top byte.
    std::uint8_t alpha = 0;
    return QX_GetHtmlColorAEx(text, color, alpha);
}

std::uint32_t QX_GetHtmlColor(fw::UnicodeView text, std::uint32_t fallback)
{
    // Parsing overwrites this only when it stores a colour, so its result need not be tested.
    std::uint32_t color = fallback;
    QX_GetHtmlColorEx(text, color);
    return color;
}

bool QX_CSSLengthToEMU(fw::UnicodeView text, std::int64_t& emu)
{
    if (text.empty() || text == u"-")
        return false;
    const fw::UnicodeView digits = text.starts_with(u"-") ? text.substr(1) : text;
    // Zeros need no unit, with or without a minus sign, so "0", "-0" and "00" end here. "0.0"
    // contains a point and must have a unit.
    if (!digits.empty() && digits.find_first_not_of(u'0') == fw::UnicodeView::npos) {
        emu = 0;
        return true;
    }
    TQXUnits units;
    // The length test comes first because the subtraction is unsigned and would wrap for a
    // one-character text.
    if (text.size() < 2 || !GetUnits(text.substr(text.size() - 2), units))
        return false;
    TQXUnicodeString number(text.substr(0, text.size() - 2));
    const char16_t separator = QXFormatSettings().DecimalSeparator;
    // CSS writes a point whatever the current format settings say, so it is changed to the
    // separator that the number parser is given.
    if (separator != u'.') {
        const std::size_t point = number.find(u'.');
        if (point != TQXUnicodeString::npos)
            number[point] = separator;
    }
    const std::optional<double> value = fw::TryStrToFloat(number, separator);
    if (!value)
        return false;
    // A length beyond what an EMU count holds is not one that a document can use.
    constexpr double PixelsPerInch = 96;
    // 12pt gives 12 * 914400 / 72 = 152400. The range is checked on this double because
    // QX_UnitsToEMU returns an int that saturates, which would hide an excessive length.
    const double exact = *value * 914400 / QX_UnitsPerInch(units, PixelsPerInch);
    // The condition is negated so that a NaN, for which every comparison is false, is refused too.
    if (!(std::abs(exact) <= 2147483647.0))
        return false;
    emu = QX_UnitsToEMU(*value, units, PixelsPerInch);
    return true;
}

bool QX_CSSToStringList(fw::UnicodeView text, fw::Owned<TQXStringList>& list)
{
    // The caller's list is cleared first and replaced only at the end, so every failing return
    // leaves it null, even after some declarations were read.
    list.reset();
    fw::Owned<TQXStringList> lines;
    auto addLine = [&](const TQXUnicodeString& name, const TQXUnicodeString& value) {
        // The list is created with the first declaration, so a null `lines` at the end means that
        // none was found.
        if (!lines)
            lines = fw::Make<TQXStringList>();
        TQXUnicodeString line(name);
        line.push_back(u'=');
        line.append(value);
        lines->Add(line);
    };
    // A declaration goes from BeforeName through InName and BeforeValue to Unquoted or Quoted,
    // then back. AfterName covers blanks before the colon, AfterQuoted those between a closing
    // quote and the semicolon. For example, "color : red ; a:'x '" gives "color=red" and "a=x "
    // with its blank.
    enum State : std::uint8_t { BeforeName, InName, BeforeValue, Unquoted, Quoted, AfterName, AfterQuoted };
    State state = BeforeName;
    TQXUnicodeString name;
    TQXUnicodeString value;
    char16_t quote = 0;
    bool escaped = false;
    for (char16_t c : text) {
        switch (state) {
        case BeforeName:
            if (IsBlank(c))
                break;
            // "@" is accepted only as the first character of a name; later ones must be Latin
            // letters or hyphens, and anything else refuses the whole block.
            if (c != u'@' && !IsLatinLetter(c))
                return false;
            name.assign(1, c);
            state = InName;
            break;
        case InName:
            if (IsLatinLetter(c) || c == u'-')
                name.push_back(c);
            else if (IsBlank(c))
                state = AfterName;
            else if (c == u':')
                state = BeforeValue;
            else
                return false;
            break;
        case AfterName:
            if (IsBlank(c))
                break;
            if (c != u':')
                return false;
            state = BeforeValue;
            break;
        case BeforeValue:
            if (IsBlank(c))
                break;
            // A declaration without a value, such as "color:;", makes the block invalid. An empty
            // quoted value is accepted.
            if (c == u';')
                return false;
            value.clear();
            if (c == u'"' || c == u'\'') {
                quote = c;
                escaped = false;
                state = Quoted;
            } else {
                value.push_back(c);
                state = Unquoted;
            }
            break;
        case Unquoted:
            // Only a semicolon ends an unquoted value; colons and quotes after its first character
            // are ordinary text.
            if (c == u';') {
                addLine(name, TrimTrailingBlanks(value));
                state = BeforeName;
            } else
                value.push_back(c);
            break;
        case Quoted:
            // An escape applies to the one character after the backslash.
            if (escaped) {
                // The backslash is already in `value`, so an escaped quote of either kind
                // overwrites it. Before any other character the backslash stays, and a doubled one
                // remains doubled.
                if (c == u'"' || c == u'\'')
                    value.back() = c;
                else
                    value.push_back(c);
                escaped = false;
            } else if (c == u'\\') {
                value.push_back(c);
                escaped = true;
            } else if (c == quote) {
                addLine(name, value);
                state = AfterQuoted;
            } else
                value.push_back(c);
            break;
        case AfterQuoted:
            if (IsBlank(c))
                break;
            if (c != u';')
                return false;
            state = BeforeName;
            break;
        }
    }
    // The last declaration may omit its semicolon, and an unquoted one is still pending here,
    // whereas a quoted one was added at its closing quote. Ending inside a name, before a value or
    // within quotes is malformed.
    if (state == Unquoted)
        addLine(name, TrimTrailingBlanks(value));
    else if (state != BeforeName && state != AfterQuoted)
        return false;
    if (!lines)
        return false;
    list = std::move(lines);
    return true;
}

TQXUnicodeString QX_DecodeHTMLEntity(fw::UnicodeView reference)
{
    if (reference.starts_with(u"#")) {
        fw::UnicodeView digits = reference.substr(1);
        std::optional<std::int64_t> value;
        // An "x" of either case selects hexadecimal, so "#x41" is 4 * 16 + 1 = 65, the letter A;
        // otherwise the digits are decimal, as in "#65".
        if (!digits.empty() && (digits[0] == u'x' || digits[0] == u'X'))
            value = HexNumber(digits.substr(1));
        else
            value = fw::TryStrToInt64(digits);
        // 10FFFF is the last Unicode code point, so the cast to char32_t below gets a value within
        // range.
        if (!value || *value < 0 || *value > 0x10FFFF)
            return {};
        if (*value == 0)
            return TQXUnicodeString(1, u'\uFFFD');
        return QXU_UnicodeCharToUTF16(static_cast<char32_t>(*value));
    }
    if (const Entity1Wide* row = FindByName(Entities1, reference))
        return QXU_UnicodeCharToUTF16(row->ch);
    if (const Entity2Wide* row = FindByName(Entities2, reference))
        return QXU_UnicodeCharToUTF16(row->ch[0]) + QXU_UnicodeCharToUTF16(row->ch[1]);
    return {};
}

TQXUnicodeString QX_CSSGetURL(fw::UnicodeView text)
{
    // The lowered copy serves only to recognise the wrapper; the URL is cut from `text` and keeps
    // its case.
    const TQXUnicodeString lower = QXLowerCaseW(text);
    if (!lower.starts_with(u"url(") || !lower.ends_with(u")"))
        return {};
    // The 5 counts the four characters of "url(" and the closing parenthesis. Trimming comes
    // before the quote test, so blanks just inside the parentheses do not hide the quotes.
    TQXUnicodeString url = fw::Trim(text.substr(4, text.size() - 5));
    // The size test stops a lone quote from counting as both the opening and the closing one. Only
    // one matching pair is removed.
    if (url.size() > 1 && (url.front() == u'"' || url.front() == u'\'') && url.back() == url.front())
        url = url.substr(1, url.size() - 2);
    return url;
}

} // namespace folian
