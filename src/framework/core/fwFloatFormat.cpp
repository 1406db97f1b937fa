/*
 * Parses a number pattern once into token lists, one per section, then writes values by walking
 * those tokens. The constructor splits the pattern and ParseSection fills the sections, putting
 * their literal text into the shared FText that tokens point into. AppendTo picks the section by
 * sign and by whether the value rounds to zero, and AppendSection rounds and writes it. Rounding
 * works on the decimal digits from DecimalDigitsOf, not on the binary value. Formatting changes
 * nothing in the pattern object, so one object can serve many calls.
 */
#include "framework/core/fwFloatFormat.h"

#include "framework/core/fwStrUtils.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace fw {

namespace {

/// The shortest decimal digits that read back as the value: value = 0.d1d2d3... x 10^Exponent. No
/// leading zero; zero has no digits.
struct TDecimalDigits {
    std::array<char, 24> Digits{};
    int Count = 0;
    int Exponent = 0;

    char At(int i) const { return i >= 0 && i < Count ? Digits[std::size_t(i)] : '0'; }

    /// Rounds, half away from zero, to the digits before position `keep` (0 keeps none); a carry out of the
    /// first digit raises the exponent.
    void RoundTo(int keep)
    {
        if (keep >= Count)
            return;
        // A negative position lies before the first digit's neighbour, so the value is under half
        // a unit: 0.04 to no decimals has Exponent -1 and becomes zero.
        if (keep < 0) {
            Count = 0;
            return;
        }
        const bool up = Digits[std::size_t(keep)] >= '5';
        Count = keep;
        if (up) {
            int i = keep - 1;
            while (i >= 0 && Digits[std::size_t(i)] == '9')
                --i;
            // All kept digits were 9, or none was kept. 9.96 to one decimal holds 996 with
            // Exponent 1, keeps 2 digits and becomes 1 with Exponent 2, that is 10; 0.6 to no
            // decimals becomes 1 the same way.
            if (i < 0) {
                Digits[0] = '1';
                Count = 1;
                ++Exponent;
                return;
            }
            ++Digits[std::size_t(i)];
            Count = i + 1;
        }
        // Rounding down can bare zeros: 1.04 to one decimal keeps 10 and ends as the single digit
        // 1. The first digit is not zero, so Count == 0 still means zero.
        while (Count > 0 && Digits[std::size_t(Count - 1)] == '0')
            --Count;
    }
};

// Reads the digits out of the shortest scientific text. 12.5 comes as 1.25e+01 and gives digits
// 125 with Exponent 2, since the point moves from after the first digit to before it. The value
// must be finite: infinity would come back with no digits, as zero does.
TDecimalDigits DecimalDigitsOf(double magnitude)
{
    TDecimalDigits d;
    if (magnitude == 0)
        return d;
    std::array<char, 40> buffer{};
    const auto result
        = std::to_chars(buffer.data(), buffer.data() + buffer.size(), magnitude, std::chars_format::scientific);
    const char* p = buffer.data();
    for (; p < result.ptr && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9' && d.Count < int(d.Digits.size()))
            d.Digits[std::size_t(d.Count++)] = *p;
    int exponent = 0;
    // from_chars accepts a minus sign but no plus, so a plus is stepped over.
    if (p < result.ptr)
        std::from_chars(p + (p[1] == '+' ? 2 : 1), result.ptr, exponent);
    d.Exponent = exponent + 1;
    while (d.Count > 0 && d.Digits[std::size_t(d.Count - 1)] == '0')
        --d.Count;
    return d;
}

/// Splits the pattern at semicolons outside quotes.
std::vector<UnicodeView> SplitSections(UnicodeView pattern)
{
    std::vector<UnicodeView> sections;
    std::size_t start = 0;
    WideChar quote = 0;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const WideChar c = pattern[i];
        if (quote) {
            if (c == quote)
                quote = 0;
        } else if (c == u'"' || c == u'\'') {
            quote = c;
        } else if (c == u';') {
            sections.push_back(pattern.substr(start, i - start));
            start = i + 1;
        }
    }
    // The rest is a section even when empty, so "0;" has two. A quote left open hides the
    // semicolons after it.
    sections.push_back(pattern.substr(start));
    return sections;
}

} // namespace

TFloatPattern::TFloatPattern(UnicodeView pattern)
{
    if (pattern.empty())
        return;
    const std::vector<UnicodeView> sections = SplitSections(pattern);
    // Sections after the third are ignored.
    FSectionCount = int(std::min<std::size_t>(sections.size(), FSections.size()));
    for (int i = 0; i < FSectionCount; ++i)
        ParseSection(sections[std::size_t(i)], FSections[std::size_t(i)]);
}

void TFloatPattern::ParseSection(UnicodeView text, TSection& section)
{
    section.Empty = text.empty();
    bool afterPoint = false;
    bool afterExponent = false;
    const auto literal = [&](UnicodeView piece) {
        if (piece.empty())
            return;
        if (!section.Tokens.empty() && section.Tokens.back().Kind == tkLiteral
            && section.Tokens.back().Index + section.Tokens.back().Length == int(FText.size())) {
            section.Tokens.back().Length += int(piece.size());
        } else {
            section.Tokens.push_back({.Kind = tkLiteral, .Index = int(FText.size()), .Length = int(piece.size())});
        }
        FText.append(piece);
    };
    std::size_t i = 0;
    while (i < text.size()) {
        const WideChar c = text[i];
        if (c == u'"' || c == u'\'') {
            const std::size_t close = text.find(c, i + 1);
            // An open quote takes the rest of the section; i then passes text.size(), which ends
            // the loop.
            const std::size_t end = close == UnicodeView::npos ? text.size() : close;
            literal(text.substr(i + 1, end - i - 1));
            i = end + 1;
        } else if ((c == u'0' || c == u'#') && !afterExponent) {
            if (afterPoint) {
                // For "0.0#0#" this ends at 2, so three decimals are mandatory and the fourth is
                // optional.
                if (c == u'0')
                    section.LastFracZero = section.FracPlaceholders;
                section.Tokens.push_back({.Kind = tkFracDigit, .Index = section.FracPlaceholders++});
            } else {
                if (c == u'0' && section.FirstIntZero < 0)
                    section.FirstIntZero = section.IntPlaceholders;
                section.Tokens.push_back({.Kind = tkIntDigit, .Index = section.IntPlaceholders++});
            }
            ++i;
        } else if (c == u'.' && !afterExponent) {
            if (!afterPoint)
                section.Tokens.push_back({.Kind = tkPoint});
            afterPoint = true;
            ++i;
        } else if (c == u',' && !afterExponent) {
            // The place of the comma does not matter: one before the exponent, outside quotes,
            // turns on grouping by threes.
            section.Grouping = true;
            ++i;
        } else if ((c == u'E' || c == u'e') && !afterExponent && i + 1 < text.size()
            && (text[i + 1] == u'+' || text[i + 1] == u'-')) {
            // An E without a sign after it is literal text and does not get here. After this,
            // digits, points and commas are literals too, apart from the zeros counted next.
            section.Scientific = true;
            section.ExponentPlus = text[i + 1] == u'+';
            afterExponent = true;
            i += 2;
            while (i < text.size() && text[i] == u'0') {
                section.ExponentDigits = std::min(section.ExponentDigits + 1, 4);
                ++i;
            }
            // For this token Index is a flag for the lower-case letter, not a placeholder number.
            section.Tokens.push_back({.Kind = tkExponent, .Index = int(c == u'e')});
        } else {
            literal(text.substr(i, 1));
            ++i;
        }
    }
}

// Judges the digits as rounded for the section: under "0.00", 0.004 is zero and 0.005 is not. A
// scientific section fits its exponent to the value, so only an exact 0 counts there.
bool TFloatPattern::RoundsToZero(const TSection& section, double value)
{
    if (value == 0 || section.Scientific)
        return value == 0;
    TDecimalDigits d = DecimalDigitsOf(value);
    d.RoundTo(d.Exponent + section.FracPlaceholders);
    return d.Count == 0;
}

void TFloatPattern::AppendSection(
    UnicodeString& out, const TSection& section, double value, bool minus, const TFormatSettings& settings) const
{
    TDecimalDigits d = DecimalDigitsOf(value);
    int intDigits = 0; // how many of d's digits (and zeros after them) stand before the point
    int exponent = 0;
    if (section.Scientific) {
        const int mantissaDigits = std::max(section.IntPlaceholders, 1);
        d.RoundTo(mantissaDigits + section.FracPlaceholders);
        intDigits = mantissaDigits;
        // Read after rounding, since a carry shifts it: 9.996 under "0.00E+00" becomes 1 with
        // Exponent 2, which gives 1.00E+01.
        exponent = d.Count == 0 ? 0 : d.Exponent - mantissaDigits;
    } else {
        d.RoundTo(d.Exponent + section.FracPlaceholders);
        intDigits = d.Count == 0 ? 0 : std::max(d.Exponent, 0);
    }
    const bool zero = d.Count == 0;
    // In fixed notation a value below 1 has no integer digits of its own; d.At reads the digits from the
    // first one, so the fraction starts intDigits - Exponent places later.
    const int fracStart = section.Scientific || zero ? intDigits : d.Exponent;

    // Counts the placeholders from the first "0" on: "#,##0" has four with the zero at 3, so one
    // digit is mandatory.
    const int mandatory = section.FirstIntZero < 0 ? 0 : section.IntPlaceholders - section.FirstIntZero;
    const int shownInt = std::max(intDigits, mandatory);
    const int padding = shownInt - intDigits; // leading zeros before the value's own digits
    // Optional decimals go while they are zero: 1.5 under "0.0##" starts with three and stops at
    // the mandatory one.
    int fracShown = section.FracPlaceholders;
    while (fracShown > section.LastFracZero + 1 && d.At(fracStart + fracShown - 1) == '0')
        --fracShown;

    // A value that rounded away loses its sign: -0.001 under "0.00" gives 0.00.
    if (minus && !zero)
        out += u'-';
    const auto intChar = [&](int i) { return i < padding ? WideChar(u'0') : WideChar(d.At(i - padding)); };
    const auto appendInt = [&](int from, int to) {
        for (int i = from; i < to; ++i) {
            out += intChar(i);
            const int fromRight = shownInt - 1 - i;
            if (section.Grouping && !section.Scientific && fromRight > 0 && fromRight % 3 == 0)
                out += settings.ThousandSeparator;
        }
    };
    bool intWritten = section.IntPlaceholders > 0;
    for (const TToken& token : section.Tokens) {
        switch (token.Kind) {
        case tkLiteral:
            out.append(UnicodeView(FText).substr(std::size_t(token.Index), std::size_t(token.Length)));
            break;
        case tkIntDigit: {
            // Placeholders line up with the last digits. 1234567 under "#,##0" has seven digits
            // for four placeholders, so the first writes positions 0 to 3 and the others one each.
            // For 5, the first gets -3 and only the last, at 0, writes.
            const int at = shownInt - section.IntPlaceholders + token.Index;
            if (token.Index == 0)
                appendInt(0, std::max(at + 1, 0));
            else if (at >= 0)
                appendInt(at, at + 1);
            break;
        }
        case tkPoint:
            // Without an integer placeholder the integer digits are written at the point: 12.5
            // under ".00" gives 12.50.
            if (!intWritten) {
                appendInt(0, shownInt);
                intWritten = true;
            }
            if (fracShown > 0)
                out += settings.DecimalSeparator;
            break;
        case tkFracDigit:
            if (token.Index < fracShown)
                out += WideChar(d.At(fracStart + token.Index));
            break;
        case tkExponent: {
            out += token.Index ? u'e' : u'E';
            if (exponent < 0)
                out += u'-';
            else if (section.ExponentPlus)
                out += u'+';
            const UnicodeString digits = IntToStr(exponent < 0 ? -std::int64_t(exponent) : exponent);
            if (int(digits.size()) < section.ExponentDigits)
                out.append(std::size_t(section.ExponentDigits) - digits.size(), u'0');
            out += digits;
            break;
        }
        }
    }
}

void TFloatPattern::AppendTo(UnicodeString& out, double value, const TFormatSettings& settings) const
{
    // Infinity and NaN have no digits to lay out, so they take the general format whatever the
    // pattern.
    if (FSectionCount == 0 || !std::isfinite(value)) {
        out += FloatToStr(value, settings.DecimalSeparator);
        return;
    }
    const TSection& positive = FSections[0];
    const double magnitude = std::fabs(value);
    // The zero section is tested first, by the rounding of the positive one: with
    // "0.00;(0.00);none" both 0.004 and -0.004 write none.
    if (FSectionCount >= 3 && !FSections[2].Empty && RoundsToZero(positive, magnitude)) {
        AppendSection(out, FSections[2], 0, false, settings);
    } else if (value < 0 && FSectionCount >= 2 && !FSections[1].Empty) {
        // No minus sign is added here, so the section's own literals have to show the sign, as
        // "(0.00)" does.
        AppendSection(out, FSections[1], magnitude, false, settings);
    } else {
        AppendSection(out, positive, magnitude, value < 0, settings);
    }
}

UnicodeString TFloatPattern::Format(double value, const TFormatSettings& settings) const
{
    UnicodeString out;
    AppendTo(out, value, settings);
    return out;
}

UnicodeString FormatFloat(UnicodeView pattern, double value, const TFormatSettings& settings)
{
    // Parses the pattern on each call; to write many values, keep one TFloatPattern instead.
    return TFloatPattern(pattern).Format(value, settings);
}

} // namespace fw
