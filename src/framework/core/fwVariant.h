#pragma once

// A value of one of a fixed set of kinds, whose kind stays visible: an integer of 16 bits is not one of
// 64, and a date-time is not a double. Unassigned (no value was ever given) and Null (a value known to be
// missing) are two kinds apart.
//
// Conversions raise: EConvertError for a value that has no form in the target kind (Null has none, nor
// has "abc" as a number) and EOverflow for one outside the target's range. Arithmetic never wraps: a
// result that its kind cannot hold promotes to a wider integer or raises EOverflow.

#include "framework/core/fwDateTime.h"
#include "framework/core/fwEnum.h"
#include "framework/core/fwException.h"
#include "framework/core/fwFormatSettings.h"
#include "framework/core/fwString.h"

#include <compare>
#include <concepts>
#include <cstdint>

namespace fw {

/// An arithmetic result or a conversion outside the range of its kind.
class EOverflow : public Exception {
    using Exception::Exception;
};

/// Division or a remainder by zero.
class EZeroDivide : public Exception {
    using Exception::Exception;
};

FW_ENUM(TVariantKind, std::uint8_t, vkUnassigned, vkNull, vkBoolean, vkInt8, vkUInt8, vkInt16, vkUInt16, vkInt32,
    vkUInt32, vkInt64, vkUInt64, vkSingle, vkDouble, vkCurrency, vkDateTime, vkText)

/// A currency amount: a 64-bit integer of ten-thousandths.
struct TCurrency {
    std::int64_t Scaled = 0;

    /// The amount nearest to `value` (halves to even); EOverflow beyond the range, EConvertError for NaN.
    static TCurrency FromDouble(double value);
    double ToDouble() const { return double(Scaled) / 10000; }
    auto operator<=>(const TCurrency&) const = default;
};

class Variant {
public:
    /// Unassigned.
    Variant() = default;
    static Variant Null();

    Variant(bool value);
    template <std::integral T>
    requires(
        !std::same_as<T,
            bool> && !std::same_as<T, char> && !std::same_as<T, char16_t> && !std::same_as<T, char32_t> && !std::same_as<T, wchar_t> && !std::same_as<T, char8_t>)
        Variant(T value)
    {
        if constexpr (std::signed_integral<T>) {
            FKind = sizeof(T) == 1 ? vkInt8 : sizeof(T) == 2 ? vkInt16 : sizeof(T) == 4 ? vkInt32 : vkInt64;
            FInt = value; // NOLINT(bugprone-signed-char-misuse): an 8-bit integer keeps its sign
        } else {
            FKind = sizeof(T) == 1 ? vkUInt8 : sizeof(T) == 2 ? vkUInt16 : sizeof(T) == 4 ? vkUInt32 : vkUInt64;
            FUInt = value;
        }
    }
    Variant(float value);
    Variant(double value);
    Variant(TCurrency value);
    Variant(UnicodeView value);
    Variant(const char16_t* value) : Variant(UnicodeView(value)) { }
    Variant(const UnicodeString& value) : Variant(UnicodeView(value)) { }
    static Variant FromDateTime(TDateTime value);

    TVariantKind Kind() const { return FKind; }
    bool IsUnassigned() const { return FKind == vkUnassigned; }
    bool IsNull() const { return FKind == vkNull; }
    bool IsUnassignedOrNull() const { return FKind <= vkNull; }
    bool IsBoolean() const { return FKind == vkBoolean; }
    /// Any of the eight integer kinds.
    bool IsInteger() const { return FKind >= vkInt8 && FKind <= vkUInt64; }
    /// Single, double or currency.
    bool IsFloat() const { return FKind >= vkSingle && FKind <= vkCurrency; }
    bool IsNumber() const { return IsInteger() || IsFloat(); }
    bool IsDateTime() const { return FKind == vkDateTime; }
    bool IsText() const { return FKind == vkText; }

    // Conversions. Unassigned reads as false, 0 and the empty text; Null raises EConvertError. A Boolean
    // is 1 or 0; a date-time its day count. Text is read as an integer, else as a number with the
    // settings' decimal separator or "."; as a Boolean "True" and "False" (case ignored) or a number;
    // as a date-time by the settings. Floats become integers rounded half to even.

    bool AsBoolean(const TFormatSettings& settings = TFormatSettings::Default()) const;
    std::int32_t AsInteger(const TFormatSettings& settings = TFormatSettings::Default()) const;
    std::int64_t AsInt64(const TFormatSettings& settings = TFormatSettings::Default()) const;
    std::uint64_t AsUInt64(const TFormatSettings& settings = TFormatSettings::Default()) const;
    double AsDouble(const TFormatSettings& settings = TFormatSettings::Default()) const;
    TCurrency AsCurrency(const TFormatSettings& settings = TFormatSettings::Default()) const;
    TDateTime AsDateTime(const TFormatSettings& settings = TFormatSettings::Default()) const;
    /// Numbers in the shortest form that reads back the same, with the settings' decimal separator;
    /// Booleans as "True" and "False"; date-times as `DateTimeToStr`.
    UnicodeString AsString(const TFormatSettings& settings = TFormatSettings::Default()) const;
    /// The value in another kind, by the conversions above; Unassigned and Null convert only to themselves
    /// (Unassigned also to Null).
    Variant ConvertTo(TVariantKind kind, const TFormatSettings& settings = TFormatSettings::Default()) const;

    /// The same kind and the same value (NaN equals nothing); no conversion.
    bool operator==(const Variant& other) const;

    /// The characters of a text value, without a copy; empty for every other kind.
    UnicodeView TextView() const { return FKind == vkText ? UnicodeView(FText) : UnicodeView(); }
    /// Appends to a text value in place, so that a text built piece by piece is not copied at each
    /// piece; any other value first becomes the empty text.
    void AppendText(UnicodeView value);

private:
    friend struct VariantAccess;

    TVariantKind FKind = vkUnassigned;
    union {
        bool FBool;
        std::int64_t FInt = 0; ///< every signed integer kind, and currency's ten-thousandths
        std::uint64_t FUInt; ///< every unsigned integer kind
        float FSingle;
        double FDouble; ///< double and date-time
    };
    UnicodeString FText;
};

// Arithmetic. Null in an operand makes the result Null; Unassigned counts as 0 and a Boolean as 1 or 0.
// Integers compute exactly: the result is a 32-bit integer when both operands have at most 32 bits and it
// fits, else a 64-bit one; it is unsigned 64-bit only where an operand is and it fits; else EOverflow.
// A currency operand with integers or currency gives currency; a float gives a double (a single when both
// are single); a finite computation whose result is infinite raises EOverflow, while NaN and infinite
// operands follow floating-point rules. A date-time plus or minus a number is a date-time, and the
// difference of two date-times is a double. Text is converted to a number, except in `Add`.

/// Joins the texts when either operand is text; otherwise the sum.
Variant Add(const Variant& a, const Variant& b, const TFormatSettings& settings = TFormatSettings::Default());
Variant Subtract(const Variant& a, const Variant& b, const TFormatSettings& settings = TFormatSettings::Default());
Variant Multiply(const Variant& a, const Variant& b, const TFormatSettings& settings = TFormatSettings::Default());
/// Real division, always a double; EZeroDivide for a zero divisor.
Variant Divide(const Variant& a, const Variant& b, const TFormatSettings& settings = TFormatSettings::Default());
/// The integer quotient, toward zero, and the remainder with the sign of `a`, of the operands as
/// integers; EZeroDivide for a zero divisor; the quotient of the smallest 64-bit integer by -1 raises
/// EOverflow (its remainder is 0).
Variant IntDivide(const Variant& a, const Variant& b, const TFormatSettings& settings = TFormatSettings::Default());
Variant Modulus(const Variant& a, const Variant& b, const TFormatSettings& settings = TFormatSettings::Default());
/// The number with the opposite sign; the smallest 64-bit integer raises EOverflow.
Variant Negate(const Variant& a, const TFormatSettings& settings = TFormatSettings::Default());

/// The order of two values of any kinds. Unassigned and Null are equivalent and before every other
/// value. Text orders with text by code unit (or caselessly); text against another kind is converted to
/// that kind (EConvertError when it does not convert). Numbers order by their exact values, Booleans as
/// 1 and 0, date-times with numbers as day counts, within a millisecond (`CompareDateTime`). NaN is
/// unordered.
std::partial_ordering Compare(const Variant& a, const Variant& b, bool caseSensitive = true,
    const TFormatSettings& settings = TFormatSettings::Default());

} // namespace fw
