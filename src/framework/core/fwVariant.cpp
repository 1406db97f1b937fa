/*
 * Converts, computes with and compares values whose kind is tagged at run time. Text operands
 * become numbers through one parser, and the arithmetic then picks a branch by kind: date-time
 * first, then floating point, currency and integers. Exact work runs in 128-bit integers and is
 * narrowed at the end by the helpers that choose the result kind or raise. Conversions check the
 * range before each narrowing cast, so the order of test and cast matters throughout. Null is
 * tested before operands are converted, so in arithmetic it wins over text that would not parse.
 */
#include "framework/core/fwVariant.h"

#include "framework/core/fwDateTimeFormat.h"
#include "framework/core/fwStrUtils.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace fw {

// Holds the sum or difference of any two 64-bit integers, signed or unsigned, and the product of
// two scaled currency amounts, which is at most 2^126. Range checks can therefore look at the true
// result after the computation.
__extension__ using Int128 = __int128;

namespace {

// Both bounds are powers of two and so exact as doubles. The largest 64-bit integers are not: they
// would round up to these values, which is why the tests below use a strict "less than".
constexpr double TwoPow63 = 9223372036854775808.0;
constexpr double TwoPow64 = 18446744073709551616.0;

[[noreturn]] void NullDoesNotConvert()
{
    throw EConvertError("A Null value cannot be converted");
}

[[noreturn]] void Overflow()
{
    throw EOverflow("The result is outside the range of its kind");
}

/// A value of ten-thousandths in units, halves to even.
Int128 DivideTenThousand(Int128 value)
{
    // Division truncates toward zero and the remainder takes the sign of the value, hence the two
    // mirrored branches. 25000 gives 2 remainder 5000 and stays 2, as 2 is even; 35000 gives 3
    // remainder 5000 and becomes 4; -15000 gives -1 remainder -5000 and becomes -2.
    Int128 q = value / 10000;
    const Int128 r = value % 10000;
    if (r > 5000 || (r == 5000 && q % 2 != 0))
        ++q;
    else if (r < -5000 || (r == -5000 && q % 2 != 0))
        --q;
    return q;
}

// Depends on the order of the enumerators: Unassigned, Null and Boolean come before the integers
// of up to 32 bits, so they count as narrow too. Reordering the kinds would change the result
// kinds of integer arithmetic.
bool IsNarrow(TVariantKind kind)
{
    return kind <= vkUInt32;
}

// Round half to even, held against the range of the target before any cast.
std::int64_t DoubleToInt64(double value)
{
    if (std::isnan(value))
        throw EConvertError("NaN is no integer");
    // Ties go to even under the default rounding mode: 2.5 becomes 2 and 3.5 becomes 4. An
    // infinity stays infinite here and then fails the range test, so it raises EOverflow.
    const double r = std::nearbyint(value);
    if (!(r >= -TwoPow63 && r < TwoPow63))
        Overflow();
    return std::int64_t(r);
}

// A number read from text: an integer where the text is one, else a double.
Variant NumberFromText(UnicodeView text, const TFormatSettings& settings)
{
    // The integer readings come first so that large integers keep all their digits; a double is
    // exact only up to 2^53. The result is never a text variant, which lets the conversions call
    // themselves on it without looping.
    if (auto i = TryStrToInt64(text))
        return Variant(*i);
    const UnicodeString trimmed = Trim(text);
    bool digits = !trimmed.empty();
    for (WideChar c : trimmed)
        digits = digits && c >= u'0' && c <= u'9';
    // The largest unsigned 64-bit value, 18446744073709551615, has 20 digits. 18446744073709551616
    // has 20 as well, but from_chars reports it out of range and the text goes on to be read as a
    // double.
    if (digits && trimmed.size() <= 20) {
        std::uint64_t u = 0;
        // Every character is known to be an ASCII digit by now, so narrowing loses nothing and
        // from_chars consumes the whole text; its error code alone decides.
        const std::string narrow(trimmed.begin(), trimmed.end());
        if (std::from_chars(narrow.data(), narrow.data() + narrow.size(), u).ec == std::errc())
            return Variant(u);
    }
    if (auto f = TryStrToFloat(text, settings.DecimalSeparator))
        return Variant(*f);
    // The separator of the settings has precedence; the point is only a second chance when the
    // first reading fails.
    if (settings.DecimalSeparator != u'.')
        if (auto f = TryStrToFloat(text, u'.'))
            return Variant(*f);
    throw EConvertError(UnicodeString(u"'") + UnicodeString(text) + u"' is not a valid number");
}

UnicodeString ShortestText(double value, const TFormatSettings& settings, bool single)
{
    if (std::isnan(value))
        return u"NAN";
    if (std::isinf(value))
        return value < 0 ? u"-INF" : u"INF";
    char buffer[64];
    // Without a precision, to_chars writes the fewest digits that read back to the same value of
    // the type passed. A single must go in as a float: 0.1f widened to double would print as
    // 0.10000000149011612.
    const auto result = single ? std::to_chars(buffer, buffer + sizeof buffer, float(value))
                               : std::to_chars(buffer, buffer + sizeof buffer, value);
    UnicodeString text(buffer, result.ptr);
    // to_chars ignores the locale and writes a point, so the separator is put in afterwards.
    for (auto& c : text)
        if (c == u'.')
            c = settings.DecimalSeparator;
    return text;
}

} // namespace

TCurrency TCurrency::FromDouble(double value)
{
    if (std::isnan(value))
        throw EConvertError("NaN is no currency amount");
    // Scaling comes before rounding, so the rounding happens at the fourth decimal: 0.125 becomes
    // 1250. A product that is infinite fails the range test below.
    const double scaled = std::nearbyint(value * 10000);
    if (!(scaled >= -TwoPow63 && scaled < TwoPow63))
        Overflow();
    return {std::int64_t(scaled)};
}

/// What arithmetic and comparison read of a variant, kind by kind.
struct VariantAccess {
    // These accessors read the raw storage without checking the kind. The caller must have
    // established the kind first, since the numeric fields share one union.
    static std::int64_t Int(const Variant& v) { return v.FInt; }
    static std::uint64_t UInt(const Variant& v) { return v.FUInt; }
    // Any kind but single is read from FDouble, so only single, double and date-time may be
    // passed.
    static double Real(const Variant& v) { return v.FKind == vkSingle ? double(v.FSingle) : v.FDouble; }
    static bool Bool(const Variant& v) { return v.FBool; }
    static const UnicodeString& Text(const Variant& v) { return v.FText; }
    static bool IsUnsigned(const Variant& v)
    {
        return v.FKind == vkUInt8 || v.FKind == vkUInt16 || v.FKind == vkUInt32 || v.FKind == vkUInt64;
    }
    /// An integer kind, a Boolean or Unassigned, exactly.
    static Int128 Wide(const Variant& v)
    {
        if (v.FKind == vkBoolean)
            return v.FBool ? 1 : 0;
        if (v.FKind == vkUnassigned)
            return 0;
        // Unsigned kinds go through FUInt so that values from 2^63 up stay positive. Currency
        // would come back as its ten-thousandths, so callers sort that kind out beforehand.
        return IsUnsigned(v) ? Int128(v.FUInt) : Int128(v.FInt);
    }
};

using A = VariantAccess;

Variant Variant::Null()
{
    Variant v;
    v.FKind = vkNull;
    return v;
}

Variant::Variant(bool value) : FKind(vkBoolean), FBool(value) { }
Variant::Variant(float value) : FKind(vkSingle), FSingle(value) { }
Variant::Variant(double value) : FKind(vkDouble), FDouble(value) { }
Variant::Variant(TCurrency value) : FKind(vkCurrency), FInt(value.Scaled) { }
Variant::Variant(UnicodeView value) : FKind(vkText), FText(value) { }

void Variant::AppendText(UnicodeView value)
{
    if (FKind != vkText) {
        // The tag changes together with the storage: a number is discarded, not turned into its
        // text, so appending "a" to 5 leaves "a".
        FKind = vkText;
        FInt = 0;
        FText.clear();
    }
    FText += value;
}

Variant Variant::FromDateTime(TDateTime value)
{
    // A date-time shares FDouble with the double kind, so the value is stored as a double and only
    // the tag is changed.
    Variant v(value);
    v.FKind = vkDateTime;
    return v;
}

bool Variant::AsBoolean(const TFormatSettings& settings) const
{
    switch (FKind) {
    case vkUnassigned:
        return false;
    case vkNull:
        NullDoesNotConvert();
    case vkBoolean:
        return FBool;
    case vkText:
        if (SameText(FText, u"true"))
            return true;
        if (SameText(FText, u"false"))
            return false;
        // The two words are tried before the number. "2" is parsed to an integer and reads as
        // true; a text that is neither word nor number raises EConvertError.
        return NumberFromText(FText, settings).AsBoolean(settings);
    case vkSingle:
    case vkDouble:
    case vkDateTime:
        // NaN differs from 0 and therefore reads as true.
        return A::Real(*this) != 0;
    default:
        // Serves signed and unsigned integers alike, as both share the same bits, and currency,
        // where the smallest amount of 0.0001 is stored as 1 and is true.
        return FInt != 0;
    }
}

std::int64_t Variant::AsInt64(const TFormatSettings& settings) const
{
    switch (FKind) {
    case vkUnassigned:
        return 0;
    case vkNull:
        NullDoesNotConvert();
    case vkBoolean:
        return FBool ? 1 : 0;
    case vkUInt8:
    case vkUInt16:
    case vkUInt32:
    case vkUInt64:
        // Compared as unsigned, before the cast; afterwards a value from 2^63 up would look
        // negative.
        if (FUInt > std::uint64_t(std::numeric_limits<std::int64_t>::max()))
            Overflow();
        return std::int64_t(FUInt);
    case vkSingle:
    case vkDouble:
    case vkDateTime:
        return DoubleToInt64(A::Real(*this));
    case vkCurrency:
        // No range check is needed: a 64-bit amount divided by 10000 always fits.
        return std::int64_t(DivideTenThousand(FInt));
    case vkText:
        return NumberFromText(FText, settings).AsInt64(settings);
    default:
        return FInt;
    }
}

std::int32_t Variant::AsInteger(const TFormatSettings& settings) const
{
    // All kinds are converted and rounded by the 64-bit conversion, which raises for Null and bad
    // text; only the narrower range is left to test.
    const std::int64_t value = AsInt64(settings);
    if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max())
        Overflow();
    return std::int32_t(value);
}

std::uint64_t Variant::AsUInt64(const TFormatSettings& settings) const
{
    switch (FKind) {
    case vkUInt8:
    case vkUInt16:
    case vkUInt32:
    case vkUInt64:
        return FUInt;
    case vkSingle:
    case vkDouble:
    case vkDateTime: {
        const double value = A::Real(*this);
        if (std::isnan(value))
            throw EConvertError("NaN is no integer");
        const double r = std::nearbyint(value);
        // Floats do not go through AsInt64, since values from 2^63 up to 2^64 are valid here. The
        // test follows the rounding: -0.4 becomes negative zero, passes and gives 0, while -0.6
        // becomes -1 and raises.
        if (!(r >= 0 && r < TwoPow64))
            Overflow();
        return std::uint64_t(r);
    }
    case vkText:
        return NumberFromText(FText, settings).AsUInt64(settings);
    default: {
        // Signed integers, Booleans, currency, Unassigned and Null share the signed conversion,
        // which also raises for Null.
        const std::int64_t value = AsInt64(settings);
        if (value < 0)
            Overflow();
        return std::uint64_t(value);
    }
    }
}

double Variant::AsDouble(const TFormatSettings& settings) const
{
    switch (FKind) {
    case vkUnassigned:
        return 0;
    case vkNull:
        NullDoesNotConvert();
    case vkBoolean:
        return FBool ? 1 : 0;
    case vkSingle:
    case vkDouble:
    case vkDateTime:
        return A::Real(*this);
    case vkCurrency:
        return double(FInt) / 10000;
    case vkText:
        return NumberFromText(FText, settings).AsDouble(settings);
    default:
        // Integers beyond 2^53 may be rounded to a neighbouring double here, so exact paths avoid
        // this conversion.
        return A::IsUnsigned(*this) ? double(FUInt) : double(FInt);
    }
}

TCurrency Variant::AsCurrency(const TFormatSettings& settings) const
{
    if (FKind == vkCurrency)
        return {FInt};
    // Integers are scaled without passing through a double. The largest that fits is
    // 922337203685477; one more gives 9223372036854780000 ten-thousandths, past the 64-bit limit,
    // and raises.
    if (IsInteger() || FKind == vkBoolean || FKind == vkUnassigned) {
        const Int128 scaled = A::Wide(*this) * 10000;
        if (scaled < std::numeric_limits<std::int64_t>::min() || scaled > std::numeric_limits<std::int64_t>::max())
            Overflow();
        return {std::int64_t(scaled)};
    }
    // Floats, date-times and text arrive here and are rounded to four decimals from a double. Null
    // raises inside AsDouble.
    return TCurrency::FromDouble(AsDouble(settings));
}

TDateTime Variant::AsDateTime(const TFormatSettings& settings) const
{
    // Text is parsed as a date and time, not as a day count; every other kind goes by its number.
    if (FKind == vkText)
        return StrToDateTime(FText, settings);
    const double value = AsDouble(settings);
    if (!std::isfinite(value))
        throw EConvertError("The value is not a valid date and time");
    return value;
}

UnicodeString Variant::AsString(const TFormatSettings& settings) const
{
    switch (FKind) {
    case vkUnassigned:
        return {};
    case vkNull:
        NullDoesNotConvert();
    case vkBoolean:
        return FBool ? u"True" : u"False";
    case vkSingle:
        return ShortestText(FSingle, settings, true);
    case vkDouble:
        return ShortestText(FDouble, settings, false);
    case vkDateTime:
        return DateTimeToStr(FDouble, settings);
    case vkCurrency: {
        UnicodeString text = IntToStr(FInt / 10000);
        std::int64_t fraction = FInt % 10000;
        if (fraction != 0) {
            // Between -1 and 0 the whole part prints as "0" and loses the sign, so it is added by
            // hand: -5000 gives "-0" and then "-0.5". From -1 down, IntToStr has already written
            // the sign.
            if (FInt < 0 && FInt > -10000)
                text.insert(0, u"-");
            fraction = fraction < 0 ? -fraction : fraction;
            // Adding 10000 keeps the leading zeros of the fraction: 50 becomes "10050", then
            // "0050", then "005" once the trailing zero is dropped. The loop ends because the
            // fraction is not zero.
            UnicodeString digits = IntToStr(fraction + 10000).substr(1);
            while (digits.back() == u'0')
                digits.pop_back();
            text += settings.DecimalSeparator + digits;
        }
        return text;
    }
    case vkText:
        return FText;
    default: {
        if (!A::IsUnsigned(*this))
            return IntToStr(FInt);
        char buffer[24];
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, FUInt);
        return UnicodeString(buffer, result.ptr);
    }
    }
}

Variant Variant::ConvertTo(TVariantKind kind, const TFormatSettings& settings) const
{
    // Null to Null and Unassigned to Unassigned end here, so the test below meets Null only with a
    // different target.
    if (kind == FKind)
        return *this;
    // The comma gives the raising branch the type Variant that the conditional needs; the value
    // after it is never produced.
    if (IsNull() || (IsUnassigned() && kind == vkNull))
        return kind == vkNull ? Null() : (NullDoesNotConvert(), Variant());
    // The argument only tells the lambda its type. Signed targets go through AsInt64 and unsigned
    // ones through AsUInt64, so the full unsigned 64-bit range stays reachable. 300 to vkUInt8
    // fails the test against 255; -1 raises already in AsUInt64.
    const auto checked = [&]<typename T>(T) {
        if constexpr (std::is_signed_v<T>) {
            const std::int64_t value = AsInt64(settings);
            if (value < std::numeric_limits<T>::min() || value > std::numeric_limits<T>::max())
                Overflow();
            return Variant(T(value));
        } else {
            const std::uint64_t value = AsUInt64(settings);
            if (value > std::numeric_limits<T>::max())
                Overflow();
            return Variant(T(value));
        }
    };
    switch (kind) {
    case vkUnassigned:
        throw EConvertError("A value cannot become unassigned");
    case vkNull:
        return Null();
    case vkBoolean:
        return Variant(AsBoolean(settings));
    case vkInt8:
        return checked(std::int8_t{});
    case vkUInt8:
        return checked(std::uint8_t{});
    case vkInt16:
        return checked(std::int16_t{});
    case vkUInt16:
        return checked(std::uint16_t{});
    case vkInt32:
        return checked(std::int32_t{});
    case vkUInt32:
        return checked(std::uint32_t{});
    case vkInt64:
        return checked(std::int64_t{});
    case vkUInt64:
        return checked(std::uint64_t{});
    case vkSingle: {
        const double value = AsDouble(settings);
        // Only a finite value can be out of range; NaN and the infinities exist in a float and
        // pass through.
        if (std::isfinite(value) && std::fabs(value) > double(std::numeric_limits<float>::max()))
            Overflow();
        return Variant(float(value));
    }
    case vkDouble:
        return Variant(AsDouble(settings));
    case vkCurrency:
        return Variant(AsCurrency(settings));
    case vkDateTime:
        return FromDateTime(AsDateTime(settings));
    case vkText:
        return Variant(AsString(settings));
    }
    throw EConvertError("Unknown variant kind");
}

bool Variant::operator==(const Variant& other) const
{
    // The kinds are compared before the values, so a 32-bit 1 and a 64-bit 1 are unequal here,
    // although Compare finds them equivalent.
    if (FKind != other.FKind)
        return false;
    switch (FKind) {
    case vkUnassigned:
    case vkNull:
        return true;
    case vkBoolean:
        return FBool == other.FBool;
    case vkSingle:
        return FSingle == other.FSingle;
    case vkDouble:
    case vkDateTime:
        return FDouble == other.FDouble;
    case vkText:
        return FText == other.FText;
    default:
        return FInt == other.FInt;
    }
}

// --- Arithmetic ------------------------------------------------------------------------------------------

namespace {

enum class Op : std::uint8_t { Add, Subtract, Multiply };

/// The operand as arithmetic sees it: text read as a number.
Variant Operand(const Variant& v, const TFormatSettings& settings)
{
    return v.IsText() ? NumberFromText(A::Text(v), settings) : v;
}

bool IsIntegral(const Variant& v)
{
    // The non-text kinds that Wide turns into an exact integer; currency is left out because its
    // storage is scaled.
    return v.IsInteger() || v.IsBoolean() || v.IsUnassigned();
}

Variant FitInteger(Int128 r, const Variant& a, const Variant& b)
{
    // The order of the tests sets the result kind. With an unsigned 64-bit operand, 5 - 3 gives an
    // unsigned 2, while 3 - 5 gives -2, fails the first test and ends as a signed 64-bit integer.
    // The 32-bit 2147483647 + 1 fails the second test and is widened the same way.
    const bool unsignedWide = a.Kind() == vkUInt64 || b.Kind() == vkUInt64;
    if (unsignedWide && r >= 0 && r <= Int128(std::numeric_limits<std::uint64_t>::max()))
        return Variant(std::uint64_t(r));
    if (IsNarrow(a.Kind()) && IsNarrow(b.Kind()) && r >= std::numeric_limits<std::int32_t>::min()
        && r <= std::numeric_limits<std::int32_t>::max())
        return Variant(std::int32_t(r));
    if (r >= std::numeric_limits<std::int64_t>::min() && r <= std::numeric_limits<std::int64_t>::max())
        return Variant(std::int64_t(r));
    Overflow();
}

Variant FitCurrency(Int128 scaled)
{
    if (scaled < std::numeric_limits<std::int64_t>::min() || scaled > std::numeric_limits<std::int64_t>::max())
        Overflow();
    return Variant(TCurrency{std::int64_t(scaled)});
}

Variant Real(double x, double y, double r, bool single)
{
    // An infinity that came in with an operand is a legitimate result; one born of finite operands
    // is an overflow.
    if (std::isfinite(x) && std::isfinite(y) && std::isinf(r))
        Overflow();
    if (single) {
        // Singles are computed in double, so a result too large for a float is still finite here
        // and has to be caught before the cast.
        if (std::isfinite(r) && std::fabs(r) > double(std::numeric_limits<float>::max()))
            Overflow();
        return Variant(float(r));
    }
    return Variant(r);
}

Variant Arithmetic(Op op, const Variant& left, const Variant& right, const TFormatSettings& settings)
{
    if (left.IsNull() || right.IsNull())
        return Variant::Null();
    // Text is replaced by its number first, so that the branches below choose by numeric kind:
    // "1.5" times an integer takes the floating-point branch.
    const Variant a = Operand(left, settings);
    const Variant b = Operand(right, settings);
    if (a.IsDateTime() || b.IsDateTime()) {
        const double x = a.AsDouble(settings);
        const double y = b.AsDouble(settings);
        const double r = op == Op::Add ? x + y : op == Op::Subtract ? x - y : x * y;
        if (std::isfinite(x) && std::isfinite(y) && std::isinf(r))
            Overflow();
        // A product is a plain double, and so is one date-time minus another. Any other sum or
        // difference with a date-time in it stays a date-time.
        const bool dateResult = op != Op::Multiply && !(op == Op::Subtract && a.IsDateTime() && b.IsDateTime());
        return dateResult ? Variant::FromDateTime(r) : Variant(r);
    }
    if ((a.Kind() == vkSingle || a.Kind() == vkDouble) || (b.Kind() == vkSingle || b.Kind() == vkDouble)) {
        const double x = a.AsDouble(settings);
        const double y = b.AsDouble(settings);
        const double r = op == Op::Add ? x + y : op == Op::Subtract ? x - y : x * y;
        return Real(x, y, r, a.Kind() == vkSingle && b.Kind() == vkSingle);
    }
    if (a.Kind() == vkCurrency || b.Kind() == vkCurrency) {
        const Int128 x = a.AsCurrency(settings).Scaled;
        const Int128 y = b.AsCurrency(settings).Scaled;
        // Both sides carry the same scale, so sums and differences need no correction.
        if (op != Op::Multiply)
            return FitCurrency(op == Op::Add ? x + y : x - y);
        // Only one factor is scaled, so the product already has the right scale: 1.5 times 3 is
        // 15000 * 3 = 45000, or 4.5. For two currencies, 1.5 times 2.5 is 375000000, which is
        // brought back to 37500, or 3.75.
        if (a.Kind() != vkCurrency || b.Kind() != vkCurrency)
            return FitCurrency(a.Kind() == vkCurrency ? x * A::Wide(b) : A::Wide(a) * y);
        // Both scaled: the product has eight decimals, rounded back to four, halves to even.
        return FitCurrency(DivideTenThousand(x * y));
    }
    const Int128 x = A::Wide(a);
    const Int128 y = A::Wide(b);
    return FitInteger(op == Op::Add ? x + y : op == Op::Subtract ? x - y : x * y, a, b);
}

// Both operands as exact integers for the quotient and the remainder.
std::pair<Variant, Variant> IntegerOperands(const Variant& left, const Variant& right, const TFormatSettings& settings)
{
    auto whole = [&](const Variant& v) {
        Variant n = Operand(v, settings);
        if (IsIntegral(n))
            return n;
        // Floats, currency and date-times are rounded half to even before the division, not after:
        // 7.5 divided by 2 is computed as 8 by 2 and gives 4.
        return n.Kind() == vkUInt64 ? n : Variant(n.AsInt64(settings));
    };
    return {whole(left), whole(right)};
}

} // namespace

Variant Add(const Variant& a, const Variant& b, const TFormatSettings& settings)
{
    // Null is left to Arithmetic, so it makes the result Null even beside a text. Otherwise "1"
    // and 2 join to "12", and Unassigned joins as empty text.
    if ((a.IsText() || b.IsText()) && !a.IsNull() && !b.IsNull())
        return Variant(a.AsString(settings) + b.AsString(settings));
    return Arithmetic(Op::Add, a, b, settings);
}

Variant Subtract(const Variant& a, const Variant& b, const TFormatSettings& settings)
{
    return Arithmetic(Op::Subtract, a, b, settings);
}

Variant Multiply(const Variant& a, const Variant& b, const TFormatSettings& settings)
{
    return Arithmetic(Op::Multiply, a, b, settings);
}

Variant Divide(const Variant& a, const Variant& b, const TFormatSettings& settings)
{
    if (a.IsNull() || b.IsNull())
        return Variant::Null();
    const double x = Operand(a, settings).AsDouble(settings);
    const double y = Operand(b, settings).AsDouble(settings);
    // Negative zero equals 0 and raises as well.
    if (y == 0)
        throw EZeroDivide("Division by zero");
    return Real(x, y, x / y, false);
}

Variant IntDivide(const Variant& a, const Variant& b, const TFormatSettings& settings)
{
    if (a.IsNull() || b.IsNull())
        return Variant::Null();
    const auto [x, y] = IntegerOperands(a, b, settings);
    // Tested after rounding, so a divisor of 0.4 has become 0 and raises.
    if (A::Wide(y) == 0)
        throw EZeroDivide("Division by zero");
    // In 128 bits the smallest 64-bit integer divided by -1 is simply 2^63; in 64 bits the
    // division itself would be undefined.
    const Int128 q = A::Wide(x) / A::Wide(y);
    const bool bothSigned = x.Kind() != vkUInt64 && y.Kind() != vkUInt64;
    if (bothSigned && q > std::numeric_limits<std::int64_t>::max())
        Overflow();
    return FitInteger(q, x, y);
}

Variant Modulus(const Variant& a, const Variant& b, const TFormatSettings& settings)
{
    if (a.IsNull() || b.IsNull())
        return Variant::Null();
    const auto [x, y] = IntegerOperands(a, b, settings);
    if (A::Wide(y) == 0)
        throw EZeroDivide("Division by zero");
    // The remainder follows the dividend: -7 by 3 gives -1. The width also keeps the smallest
    // 64-bit integer by -1 defined, with remainder 0.
    return FitInteger(A::Wide(x) % A::Wide(y), x, y);
}

Variant Negate(const Variant& value, const TFormatSettings& settings)
{
    if (value.IsNull())
        return Variant::Null();
    const Variant v = Operand(value, settings);
    switch (v.Kind()) {
    case vkSingle:
    case vkDouble:
        return v.Kind() == vkSingle ? Variant(-float(A::Real(v))) : Variant(-A::Real(v));
    case vkDateTime:
        return Variant::FromDateTime(-A::Real(v));
    case vkCurrency:
        // Widened before the sign changes, because the smallest 64-bit amount has no positive
        // counterpart in 64 bits.
        return FitCurrency(-Int128(v.AsCurrency(settings).Scaled));
    default: {
        const Int128 r = -A::Wide(v);
        if (v.Kind() != vkUInt64 && r > std::numeric_limits<std::int64_t>::max())
            Overflow();
        // The 8-bit zero is a neutral second operand: it is narrow and signed, so the kind of the
        // value alone decides. The smallest 32-bit integer negated becomes a 64-bit 2147483648.
        return FitInteger(r, v, Variant(std::int8_t(0)));
    }
    }
}

// --- Comparison ------------------------------------------------------------------------------------------

namespace {

template <typename T> std::partial_ordering Order(T x, T y)
{
    if (x < y)
        return std::partial_ordering::less;
    if (y < x)
        return std::partial_ordering::greater;
    if (x == y)
        return std::partial_ordering::equivalent;
    // Reached when none of the three comparisons holds, as with NaN.
    return std::partial_ordering::unordered;
}

// Text against another kind: the text converted to that kind.
Variant Like(const Variant& text, const Variant& other, const TFormatSettings& settings)
{
    if (other.IsDateTime())
        return Variant::FromDateTime(text.AsDateTime(settings));
    if (other.IsBoolean())
        return Variant(text.AsBoolean(settings));
    // The text is read as whatever number it is, not forced into the other side's kind, so "1.5"
    // against the integer 1 is greater and not rounded first.
    return NumberFromText(A::Text(text), settings);
}

} // namespace

std::partial_ordering Compare(
    const Variant& left, const Variant& right, bool caseSensitive, const TFormatSettings& settings)
{
    // False orders before true, so a missing value comes first and two missing ones are
    // equivalent.
    if (left.IsUnassignedOrNull() || right.IsUnassignedOrNull())
        return Order(!left.IsUnassignedOrNull(), !right.IsUnassignedOrNull());
    if (left.IsText() && right.IsText()) {
        const int d
            = caseSensitive ? CompareStr(A::Text(left), A::Text(right)) : CompareText(A::Text(left), A::Text(right));
        return Order(d, 0);
    }
    // Two texts have been dealt with above, so at most one side is converted, and it can look at
    // the kind of the other.
    const Variant a = left.IsText() ? Like(left, right, settings) : left;
    const Variant b = right.IsText() ? Like(right, left, settings) : right;
    if (a.IsDateTime() || b.IsDateTime()) {
        const double x = a.AsDouble(settings);
        const double y = b.AsDouble(settings);
        // NaN must be caught here, as the integer result of CompareDateTime cannot express
        // "unordered".
        if (std::isnan(x) || std::isnan(y))
            return std::partial_ordering::unordered;
        return Order(CompareDateTime(x, y), 0);
    }
    if (IsIntegral(a) && IsIntegral(b))
        return Order(A::Wide(a), A::Wide(b));
    // Compared in ten-thousandths, without a floating-point step: 1.5 against 2 is 15000 against
    // 20000.
    if ((a.Kind() == vkCurrency || IsIntegral(a)) && (b.Kind() == vkCurrency || IsIntegral(b)))
        return Order(Int128(a.AsCurrency(settings).Scaled), Int128(b.AsCurrency(settings).Scaled));
    // A long double holds every 64-bit integer exactly.
    const auto exact = [&](const Variant& v) -> long double {
        if (v.Kind() == vkCurrency)
            return static_cast<long double>(A::Int(v)) / 10000;
        if (IsIntegral(v))
            return static_cast<long double>(A::Wide(v));
        return static_cast<long double>(A::Real(v));
    };
    // At least one side is a single or a double by now; if it is NaN, the result is unordered.
    return Order(exact(a), exact(b));
}

} // namespace fw
