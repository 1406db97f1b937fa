/*
 * Converts variants to text and numbers and removes array elements. VarToNumber settles empty
 * values and Booleans first, then numbers, with NumberToInteger for whole ones, and texts last.
 * For a text, QXSignedDigitsValue has the first try and the float reader gets what it refuses. The
 * variant is assigned only after a conversion has succeeded, which is how a failure leaves it as
 * it was.
 */
#include "report/data/fmxQXReportTypes.h"

#include "framework/core/fwFormat.h"
#include "framework/core/fwStrUtils.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace tabulon {

fw::UnicodeString VarToUStr(const fw::Variant& v, const fw::TFormatSettings& settings)
{
    if (VarIsClearOrNull(v))
        return {};
    return v.AsString(settings);
}

namespace {

/// A whole number within 1e-8, as a 64-bit integer; nothing for other numbers and for those beyond 64 bits.
std::optional<std::int64_t> NearInteger(double value)
{
    if (!std::isfinite(value))
        return std::nullopt;
    double whole = std::trunc(value);
    if (std::fabs(value - whole) >= 1e-8)
        return std::nullopt;
    // 2^63 itself is the first double past the range.
    if (whole < -9223372036854775808.0 || whole >= 9223372036854775808.0)
        return std::nullopt;
    // The cast is undefined for a double outside the 64-bit range, so the checks above must come
    // first.
    return static_cast<std::int64_t>(whole);
}

bool NumberToInteger(fw::Variant& v)
{
    if (v.IsInteger()) {
        // An unsigned value above 2^63 - 1 has no signed form; it keeps its kind and still counts
        // as an integer.
        if (v.Kind() != fw::vkUInt64 || v.AsUInt64() <= std::uint64_t(std::numeric_limits<std::int64_t>::max()))
            v = fw::Variant(v.AsInt64());
        return true;
    }
    auto whole = NearInteger(v.Kind() == fw::vkCurrency ? v.AsCurrency().ToDouble() : v.AsDouble());
    if (!whole)
        return false;
    v = fw::Variant(*whole);
    return true;
}

} // namespace

std::optional<fw::Variant> QXSignedDigitsValue(fw::UnicodeView s, bool allowPlus)
{
    bool sign = !s.empty() && (s[0] == u'-' || (allowPlus && s[0] == u'+'));
    std::size_t start = sign ? 1 : 0;
    // This catches the empty text as well as a lone sign, so s[0] exists below.
    if (start == s.size())
        return std::nullopt;
    // The copy starts with a sign in every case: "12" becomes "+12", and "-12" stays as it is.
    std::string ascii(1, s[0] == u'-' ? '-' : '+');
    for (std::size_t i = start; i < s.size(); ++i) {
        if (s[i] < u'0' || s[i] > u'9')
            return std::nullopt;
        ascii += char(s[i]);
    }
    // from_chars takes a minus but no plus.
    const char* first = ascii[0] == '+' ? ascii.data() + 1 : ascii.data();
    const char* last = ascii.data() + ascii.size();
    std::int64_t value = 0;
    auto [end, error] = std::from_chars(first, last, value);
    if (error == std::errc() && end == last) {
        // 2147483647 still gives a 32-bit integer, 2147483648 a 64-bit one.
        if (value >= std::numeric_limits<std::int32_t>::min() && value <= std::numeric_limits<std::int32_t>::max())
            return fw::Variant(static_cast<std::int32_t>(value));
        return fw::Variant(value);
    }
    // Beyond 64 bits a double; beyond the doubles, as a literal too long for them, an infinity.
    double real = 0;
    // On this error from_chars leaves real at 0, so the infinity has to be set by hand.
    if (std::from_chars(first, last, real).ec == std::errc::result_out_of_range)
        real = ascii[0] == '-' ? -HUGE_VAL : HUGE_VAL;
    return fw::Variant(real);
}

bool VarToNumber(fw::Variant& v, bool onlyInteger, const fw::TFormatSettings& settings)
{
    if (VarIsClearOrNull(v)) {
        v = fw::Variant(std::int32_t(0));
        return true;
    }
    if (v.IsBoolean()) {
        v = fw::Variant(std::int32_t(v.AsBoolean() ? 1 : 0));
        return true;
    }
    if (v.IsNumber())
        return !onlyInteger || NumberToInteger(v);
    if (!v.IsText())
        return false;
    fw::UnicodeString s = v.AsString(settings);
    if (s.empty())
        return false;
    // A plus is not allowed here: "+5" fails with onlyInteger and otherwise goes on to the float
    // reader.
    if (auto number = QXSignedDigitsValue(s, false)) {
        // Digits beyond 64 bits come back as a float, which is no integer.
        if (onlyInteger && !number->IsInteger())
            return false;
        v = std::move(*number);
        return true;
    }
    if (onlyInteger)
        return false;
    // With a comma as separator, "1.5" is read as "1,5"; a second dot stays and is left to the
    // float reader.
    if (settings.DecimalSeparator != u'.')
        if (auto dot = s.find(u'.'); dot != fw::UnicodeString::npos)
            s[dot] = settings.DecimalSeparator;
    auto number = fw::TryStrToFloat(s, settings.DecimalSeparator);
    if (!number)
        return false;
    v = fw::Variant(*number);
    return true;
}

namespace {

// Shared by the three overloads. The index is unsigned, so the upper bound is the only one to
// check, and a negative argument arrives as a huge index and raises. The check must precede erase,
// which is undefined at or past the end.
template <class Array> void DeleteItem(Array& arr, std::uint32_t index)
{
    if (index >= arr.size())
        throw fw::EListError(fw::Format("List index out of bounds (%d)", std::int64_t(index)));
    arr.erase(arr.begin() + index);
}

} // namespace

void DeleteItemFromArray(TQXReportStringArray& arr, std::uint32_t index)
{
    DeleteItem(arr, index);
}

void DeleteItemFromArray(TQXReportIntegerArray& arr, std::uint32_t index)
{
    DeleteItem(arr, index);
}

void DeleteItemFromArray(TQXReportVariantArray& arr, std::uint32_t index)
{
    DeleteItem(arr, index);
}

} // namespace tabulon
