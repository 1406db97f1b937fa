// Numbers to and from text, independent of the locale.

#include "framework/core/fwStrUtils.h"

#include "framework/core/fwException.h"
#include "framework/core/fwFormat.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <type_traits>

namespace fw {

namespace {

/// A code unit as a number: a byte above 0x7F stays above it, whatever the signedness of char.
template <class C> std::uint32_t CodeUnit(C c)
{
    return static_cast<std::make_unsigned_t<C>>(c);
}

/// Parses integer text (see the header) into a value of `bits` bits within [min, max].
template <class C>
std::optional<std::int64_t> ParseInt(std::basic_string_view<C> s, std::int64_t min, std::int64_t max, int bits)
{
    // Blanks are skipped in front only. After the digits a blank is one more unit that is no
    // digit, so " 12" parses and "12 " gives nothing.
    std::size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t'))
        ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        negative = s[i++] == '-';
    bool hex = false;
    // The sign has been taken by now, so it stands before the prefix: "-$10" gives -16.
    if (i < s.size() && s[i] == '$') {
        hex = true;
        ++i;
    } else if (i + 1 < s.size() && s[i] == '0' && (s[i + 1] == 'x' || s[i + 1] == 'X')) {
        hex = true;
        i += 2;
    }
    // Empty text, blanks alone, a bare sign and a prefix without digits, such as "$" or "0x", end
    // here; past this point at least one unit is left to read.
    if (i >= s.size())
        return std::nullopt;
    // The largest magnitude that the digits may reach. With 32 bits that is 4294967295 in
    // hexadecimal, 2147483647 in decimal and 2147483648 after a minus, since the minimum lies one
    // further from zero. A shift by 64 is undefined, hence the separate case for the full width.
    std::uint64_t limit = hex ? (bits >= 64 ? ~std::uint64_t(0) : (std::uint64_t(1) << bits) - 1)
                              : std::uint64_t(max) + (negative ? 1 : 0);
    std::uint64_t value = 0;
    for (; i < s.size(); ++i) {
        auto c = CodeUnit(s[i]);
        std::uint32_t digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (hex && c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (hex && c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            return std::nullopt;
        std::uint32_t base = hex ? 16 : 10;
        // Tested before the multiplication, so that `value * base + digit` can neither wrap nor
        // pass `limit`. With a limit of 2147483647 and a value of 214748364, the digit 7 passes,
        // as (limit - 7) / 10 is 214748364; the digit 8 gives 214748363 and is refused.
        if (value > (limit - digit) / base)
            return std::nullopt;
        value = value * base + digit;
    }
    std::int64_t result;
    // "$FFFFFFFF" read as 32 bits is 4294967295, above `max`, so 2^32 is taken off and -1 results.
    // At 64 bits the cast alone gives the negative value.
    if (hex) {
        // Hexadecimal digits give the bit pattern of the type.
        if (bits < 64 && value > std::uint64_t(max))
            result = static_cast<std::int64_t>(value) - (std::int64_t(1) << bits);
        else
            result = static_cast<std::int64_t>(value);
        // The minimum has no positive counterpart in the type, so "-$80000000" read as 32 bits
        // stays at the minimum.
        if (negative)
            result = result == min ? min : -result;
    } else {
        // The subtraction is made unsigned because the magnitude of the 64-bit minimum, 2^63, does
        // not fit the signed type; it wraps to the right bit pattern.
        result = negative ? static_cast<std::int64_t>(0 - value) : static_cast<std::int64_t>(value);
    }
    if (result < min || result > max)
        return std::nullopt;
    return result;
}

template <class C> std::optional<int> ParseInt32(std::basic_string_view<C> s)
{
    // The bounds given to `ParseInt` are those of int, so the cast below loses nothing.
    auto v = ParseInt(s, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), 32);
    return v ? std::optional<int>(static_cast<int>(*v)) : std::nullopt;
}

template <class C> std::optional<std::int64_t> ParseInt64(std::basic_string_view<C> s)
{
    return ParseInt(s, std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max(), 64);
}

/// Parses floating-point text (see the header) with the given decimal separator.
template <class C> std::optional<double> ParseFloat(std::basic_string_view<C> s, C separator)
{
    // Blanks and control characters are dropped at both ends, unlike in `ParseInt`, which skips
    // only leading spaces and tabs.
    std::size_t b = 0, e = s.size();
    while (b < e && CodeUnit(s[b]) <= 0x20)
        ++b;
    while (e > b && CodeUnit(s[e - 1]) <= 0x20)
        --e;
    std::string ascii;
    ascii.reserve(e - b);
    bool sawDigit = false;
    for (std::size_t i = b; i < e; ++i) {
        auto c = CodeUnit(s[i]);
        // `std::from_chars` knows only the point, so the separator is turned into one. A point in
        // the text is refused when the separator is another character: with a comma, "1,5" is read
        // as 1.5 and "1.5" gives nothing.
        if (s[i] == separator)
            c = '.';
        else if (c == '.' || c > 0x7F)
            return std::nullopt;
        // Only digits, one sign up front or after the exponent mark, the point and the exponent mark.
        bool ok = (c >= '0' && c <= '9') || c == '.' || c == 'e' || c == 'E'
            || ((c == '+' || c == '-') && (i == b || s[i - 1] == 'e' || s[i - 1] == 'E'));
        if (!ok)
            return std::nullopt;
        // Only digits before the exponent mark count, so "e5" and "." are refused while ".5" and
        // "5." go on.
        if (c >= '0' && c <= '9' && ascii.find_first_of("eE") == std::string::npos)
            sawDigit = true;
        ascii += static_cast<char>(c);
    }
    if (!sawDigit)
        return std::nullopt;
    const char* first = ascii.data();
    const char* last = first + ascii.size();
    bool negative = false;
    // `std::from_chars` does not take a leading plus, so either sign is removed here and a minus
    // applied at the end.
    if (first < last && (*first == '+' || *first == '-'))
        negative = *first++ == '-';
    double value = 0;
    auto r = std::from_chars(first, last, value, std::chars_format::general);
    // The whole text must be used up: "1.2.3" and "1e" stop short of the end. A value too large
    // for a double, such as "1e999", fails as well.
    if (r.ec != std::errc() || r.ptr != last || !std::isfinite(value))
        return std::nullopt;
    return negative ? -value : value;
}

[[noreturn]] void RaiseNotInteger(const std::string& text)
{
    throw EConvertError(Format("'%s' is not a valid integer value", text));
}

[[noreturn]] void RaiseNotFloat(const std::string& text)
{
    throw EConvertError(Format("'%s' is not a valid floating point value", text));
}

template <class S> S FloatText(double value, typename S::value_type separator)
{
    // These names do not read back: `ParseFloat` refuses their letters.
    if (std::isnan(value))
        return S({'N', 'A', 'N'});
    if (std::isinf(value))
        return value < 0 ? S({'-', 'I', 'N', 'F'}) : S({'I', 'N', 'F'});
    // Negative zero compares equal to zero too, so it is written without a sign.
    if (value == 0)
        return S(1, '0');
    // 15 significant digits as d.dddddddddddddde±x, then laid out in fixed or scientific notation.
    char buf[40];
    auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, 14);
    std::string_view text(buf, std::size_t(r.ptr - buf));
    bool negative = text.front() == '-';
    if (negative)
        text.remove_prefix(1);
    auto ePos = text.find('e');
    int exponent = 0;
    // The exponent comes as "e+02" or "e-05", and the integer form of `std::from_chars` takes a
    // minus but no plus, so a plus is stepped over.
    std::from_chars(text.data() + ePos + 1 + (text[ePos + 1] == '+'), text.data() + text.size(), exponent);
    std::string digits;
    for (char c : text.substr(0, ePos))
        if (c != '.')
            digits += c;
    // Trailing zeros carry no value here, as `exponent` keeps the scale. One digit is kept for the
    // layouts below.
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();

    std::string out = negative ? "-" : "";
    // Below 10^15 the 15 digits reach at least to the units, so fixed notation invents no digits.
    if (exponent >= -4 && exponent < 15) {
        // 0.00012 has the digits "12" and exponent -4: "0.", three zeros, then "12".
        if (exponent < 0) {
            out += "0.";
            out.append(std::size_t(-exponent - 1), '0');
            out += digits;
        } else if (digits.size() <= std::size_t(exponent) + 1) {
            // 1200 has the digits "12" and exponent 3, so 3 + 1 - 2 = 2 zeros follow.
            out += digits;
            out.append(std::size_t(exponent) + 1 - digits.size(), '0');
        } else {
            // 123.45 has the digits "12345" and exponent 2, so the point goes after the third
            // digit.
            out += digits.substr(0, std::size_t(exponent) + 1);
            out += '.';
            out += digits.substr(std::size_t(exponent) + 1);
        }
    } else {
        // 1.5 times 10^20 becomes "1.5E20" and 0.00001 becomes "1E-5": no plus and no padding in
        // the exponent.
        out += digits[0];
        if (digits.size() > 1) {
            out += '.';
            out += digits.substr(1);
        }
        out += 'E';
        out += std::to_string(exponent);
    }
    S result(out.begin(), out.end());
    std::replace(result.begin(), result.end(), typename S::value_type('.'), separator);
    return result;
}

/// Halves to the even neighbour, exactly: x - floor(x) is exact for every double.
double RoundHalfEven(double value)
{
    double f = std::floor(value);
    double d = value - f;
    // 2.5 stays at 2, 3.5 goes to 4, and -2.5, whose floor is the odd -3, goes to -2. NaN and the
    // infinities come back unchanged, for `Saturate` to settle.
    if (d > 0.5 || (d == 0.5 && std::fmod(f, 2.0) != 0))
        return f + 1;
    return f;
}

template <class I> I Saturate(double value)
{
    // Converting NaN or an out-of-range double to an integer is undefined, so these cases are
    // settled before the cast: NaN gives 0, the others the nearer limit.
    if (std::isnan(value))
        return 0;
    // The limits as doubles: -2^(n-1) is exact, and 2^(n-1) is the first value beyond the maximum.
    constexpr double low = static_cast<double>(std::numeric_limits<I>::min());
    constexpr double high = -low;
    if (value >= high)
        return std::numeric_limits<I>::max();
    if (value <= low)
        return std::numeric_limits<I>::min();
    return static_cast<I>(value);
}

} // namespace

int StrToInt(UnicodeView s)
{
    // Malformed and out-of-range text raise the same `EConvertError`, with the text in its
    // message.
    if (auto v = ParseInt32(s))
        return *v;
    RaiseNotInteger(UnicodeToUtf8(s));
}

int StrToInt(ByteView s)
{
    if (auto v = ParseInt32(s))
        return *v;
    RaiseNotInteger(std::string(s));
}

std::int64_t StrToInt64(UnicodeView s)
{
    if (auto v = ParseInt64(s))
        return *v;
    RaiseNotInteger(UnicodeToUtf8(s));
}

std::int64_t StrToInt64(ByteView s)
{
    if (auto v = ParseInt64(s))
        return *v;
    RaiseNotInteger(std::string(s));
}

int StrToIntDef(UnicodeView s, int fallback)
{
    // The fallback stands in for empty, malformed and out-of-range text alike; nothing is raised
    // for these.
    return ParseInt32(s).value_or(fallback);
}

int StrToIntDef(ByteView s, int fallback)
{
    return ParseInt32(s).value_or(fallback);
}

std::int64_t StrToInt64Def(UnicodeView s, std::int64_t fallback)
{
    return ParseInt64(s).value_or(fallback);
}

std::int64_t StrToInt64Def(ByteView s, std::int64_t fallback)
{
    return ParseInt64(s).value_or(fallback);
}

std::optional<int> TryStrToInt(UnicodeView s)
{
    return ParseInt32(s);
}

std::optional<int> TryStrToInt(ByteView s)
{
    return ParseInt32(s);
}

std::optional<std::int64_t> TryStrToInt64(UnicodeView s)
{
    return ParseInt64(s);
}

std::optional<std::int64_t> TryStrToInt64(ByteView s)
{
    return ParseInt64(s);
}

double StrToFloat(UnicodeView s, WideChar decimalSeparator)
{
    if (auto v = ParseFloat(s, decimalSeparator))
        return *v;
    RaiseNotFloat(UnicodeToUtf8(s));
}

double StrToFloat(ByteView s, char decimalSeparator)
{
    if (auto v = ParseFloat(s, decimalSeparator))
        return *v;
    RaiseNotFloat(std::string(s));
}

double StrToFloatDef(UnicodeView s, double fallback, WideChar decimalSeparator)
{
    return ParseFloat(s, decimalSeparator).value_or(fallback);
}

double StrToFloatDef(ByteView s, double fallback, char decimalSeparator)
{
    return ParseFloat(s, decimalSeparator).value_or(fallback);
}

std::optional<double> TryStrToFloat(UnicodeView s, WideChar decimalSeparator)
{
    return ParseFloat(s, decimalSeparator);
}

std::optional<double> TryStrToFloat(ByteView s, char decimalSeparator)
{
    return ParseFloat(s, decimalSeparator);
}

UnicodeString IntToStr(std::int64_t value)
{
    // The text is a minus and ASCII digits at most, so each byte widens to one UTF-16 unit.
    auto s = IntToStrA(value);
    return UnicodeString(s.begin(), s.end());
}

AnsiString IntToStrA(std::int64_t value)
{
    // The longest result, the 64-bit minimum, takes 20 characters, so the conversion cannot run
    // out of room.
    char buf[24];
    return AnsiString(buf, std::to_chars(buf, buf + sizeof buf, value).ptr);
}

UnicodeString IntToHex(std::uint64_t value, int digits)
{
    char buf[24];
    std::string s(buf, std::to_chars(buf, buf + sizeof buf, value, 16).ptr);
    // `digits` is a least width, capped at 64: 255 with 4 gives "00FF", and a longer number is not
    // cut. A 64-bit value has at most 16 digits, so the subtraction cannot go below zero.
    if (digits > static_cast<int>(s.size()))
        s.insert(0, std::size_t(std::min(digits, 64)) - s.size(), '0');
    UnicodeString out;
    out.reserve(s.size());
    for (char c : s)
        out += static_cast<char16_t>(c >= 'a' ? c - 32 : c);
    return out;
}

UnicodeString IntToHex(std::uint32_t value, int digits)
{
    return IntToHex(static_cast<std::uint64_t>(value), digits);
}

UnicodeString IntToHex(std::int64_t value, int digits)
{
    return IntToHex(static_cast<std::uint64_t>(value), digits);
}

UnicodeString IntToHex(int value, int digits)
{
    // Passing through 32 unsigned bits keeps the sign from spreading: -1 gives "FFFFFFFF", not
    // sixteen digits.
    return IntToHex(static_cast<std::uint32_t>(value), digits);
}

UnicodeString FloatToStr(double value, WideChar decimalSeparator)
{
    return FloatText<UnicodeString>(value, decimalSeparator);
}

AnsiString FloatToStrA(double value, char decimalSeparator)
{
    return FloatText<AnsiString>(value, decimalSeparator);
}

int Round(double value)
{
    // Coordinates are rounded by the million while text is laid out: in the range of int the floor is
    // found by a conversion rather than a call, and the rest is as `RoundHalfEven`.
    if (value > -2147483648.0 && value < 2147483648.0) {
        std::int64_t whole = static_cast<std::int64_t>(value);
        // The cast cuts towards zero, which is above the floor for a negative fraction: -2.5 gives
        // -2, corrected to -3.
        if (static_cast<double>(whole) > value)
            --whole;
        const double d = value - static_cast<double>(whole);
        if (d > 0.5 || (d == 0.5 && (whole & 1) != 0))
            ++whole;
        // 2147483647.5 rounds up to 2147483648, which is why `whole` has 64 bits and is capped
        // here.
        return whole > std::numeric_limits<int>::max() ? std::numeric_limits<int>::max() : int(whole);
    }
    // NaN fails both comparisons above and arrives here with the values out of range.
    return Saturate<int>(RoundHalfEven(value));
}

std::int64_t Round64(double value)
{
    return Saturate<std::int64_t>(RoundHalfEven(value));
}

int Trunc(double value)
{
    // The fraction is dropped towards zero, so -2.7 gives -2; NaN gives 0 and values out of range
    // give the nearer limit.
    return Saturate<int>(std::trunc(value));
}

std::int64_t Trunc64(double value)
{
    return Saturate<std::int64_t>(std::trunc(value));
}

} // namespace fw
