/*
 * Checks a variant value from three sides: which kind it keeps, how it converts, and how
 * arithmetic and comparison combine two kinds. Equality with == asks for the same kind and the
 * same value, whereas Compare weighs values across kinds. The expected values rely on the strict
 * form, so writing Variant(5LL) for Variant(5) would change what is tested. Currency values are
 * given as raw counts of ten-thousandths, so TCurrency{25000} is 2.5.
 */
#include "framework/core/fwVariant.h"

#include "framework/core/fwStrUtils.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace fw;

namespace {

constexpr std::int64_t Int64Min = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t Int64Max = std::numeric_limits<std::int64_t>::max();
constexpr std::uint64_t UInt64Max = std::numeric_limits<std::uint64_t>::max();
const double Inf = std::numeric_limits<double>::infinity();

// German settings use a comma as decimal separator, which shows whether a conversion heeds the
// settings passed to it.
TFormatSettings Comma()
{
    TFormatSettings s = TFormatSettings::Create("de_DE");
    return s;
}

} // namespace

TEST(Variant, KindsStayVisible)
{
    EXPECT_EQ(Variant().Kind(), vkUnassigned);
    EXPECT_EQ(Variant::Null().Kind(), vkNull);
    // Unassigned and Null differ under == although Compare treats them as equivalent.
    EXPECT_NE(Variant(), Variant::Null());
    EXPECT_EQ(Variant(std::int8_t(1)).Kind(), vkInt8);
    EXPECT_EQ(Variant(std::uint8_t(1)).Kind(), vkUInt8);
    EXPECT_EQ(Variant(std::int16_t(1)).Kind(), vkInt16);
    EXPECT_EQ(Variant(std::uint16_t(1)).Kind(), vkUInt16);
    EXPECT_EQ(Variant(1).Kind(), vkInt32);
    EXPECT_EQ(Variant(1u).Kind(), vkUInt32);
    EXPECT_EQ(Variant(1LL).Kind(), vkInt64);
    EXPECT_EQ(Variant(std::uint64_t(1)).Kind(), vkUInt64);
    EXPECT_EQ(Variant(1.0f).Kind(), vkSingle);
    EXPECT_EQ(Variant(1.0).Kind(), vkDouble);
    EXPECT_EQ(Variant(TCurrency{10000}).Kind(), vkCurrency);
    EXPECT_EQ(Variant::FromDateTime(1.0).Kind(), vkDateTime);
    EXPECT_EQ(Variant(u"x").Kind(), vkText);
    // A date is not the double of its day count, nor a 16-bit integer a 64-bit one.
    EXPECT_NE(Variant::FromDateTime(1.0), Variant(1.0));
    EXPECT_NE(Variant(std::int16_t(1)), Variant(1LL));
    EXPECT_EQ(Variant(u"ab"), Variant(u"ab"));
    // NaN equals nothing, itself included, even when the kinds match.
    EXPECT_NE(Variant(std::nan("")), Variant(std::nan("")));
}

TEST(Variant, ConversionsRaiseForWhatHasNoForm)
{
    const Variant null = Variant::Null();
    EXPECT_THROW(null.AsInt64(), EConvertError);
    EXPECT_THROW(null.AsDouble(), EConvertError);
    EXPECT_THROW(null.AsString(), EConvertError);
    EXPECT_THROW(null.AsBoolean(), EConvertError);
    EXPECT_THROW(null.ConvertTo(vkInt32), EConvertError);
    // Unassigned converts to 0 or empty text, where Null raises.
    EXPECT_EQ(Variant().AsInt64(), 0);
    EXPECT_EQ(Variant().AsString(), u"");
    EXPECT_THROW(Variant(u"abc").AsInt64(), EConvertError);
    EXPECT_THROW(Variant(u"12a").AsDouble(), EConvertError);
    EXPECT_THROW(Variant(u"-").AsInt64(), EConvertError);
    // NaN is no number and fails as a conversion; infinity and 1e19, above the int64 limit of
    // about 9.22e18, fail as out of range.
    EXPECT_THROW(Variant(std::nan("")).AsInt64(), EConvertError);
    EXPECT_THROW(Variant(Inf).AsInt64(), EOverflow);
    EXPECT_THROW(Variant(1e19).AsInt64(), EOverflow);
    EXPECT_THROW(Variant(UInt64Max).AsInt64(), EOverflow);
    EXPECT_THROW(Variant(-1).AsUInt64(), EOverflow);
    EXPECT_THROW(Variant(3000000000LL).AsInteger(), EOverflow);
    EXPECT_THROW(Variant(300).ConvertTo(vkInt8), EOverflow);
    // 1e300 lies far above the single limit of about 3.4e38 and must raise instead of turning into
    // infinity.
    EXPECT_THROW(Variant(1e300).ConvertTo(vkSingle), EOverflow);
    EXPECT_THROW(Variant(1e300).AsCurrency(), EOverflow);
    EXPECT_THROW(Variant(u"x").AsDateTime(), EConvertError);
}

TEST(Variant, ConversionsBetweenKinds)
{
    EXPECT_EQ(Variant(u"3000000000").AsInt64(), 3000000000LL);
    // This is above the int64 range, so the text has to be read as unsigned; a detour through
    // double would lose the last digits.
    EXPECT_EQ(Variant(u"18446744073709551615").AsUInt64(), UInt64Max);
    EXPECT_EQ(Variant(u"-17").ConvertTo(vkInt16), Variant(std::int16_t(-17)));
    EXPECT_EQ(Variant(2.5).AsInt64(), 2); // halves to even
    EXPECT_EQ(Variant(3.5).AsInt64(), 4);
    // 2.5 goes to 2 and -3.5 to -4: currency rounds halves to even, as doubles do.
    EXPECT_EQ(Variant(TCurrency{25000}).AsInt64(), 2);
    EXPECT_EQ(Variant(TCurrency{-35000}).AsInt64(), -4);
    EXPECT_EQ(Variant(true).AsInt64(), 1);
    EXPECT_TRUE(Variant(u"TRUE").AsBoolean());
    EXPECT_FALSE(Variant(u"0").AsBoolean());
    EXPECT_EQ(Variant(u"1.5").AsDouble(), 1.5);
    EXPECT_EQ(Variant(u"1,5").AsDouble(Comma()), 1.5);
    // With a comma as separator the point is still accepted.
    EXPECT_EQ(Variant(u"1.5").AsDouble(Comma()), 1.5);
    EXPECT_EQ(Variant(0.1).AsString(), u"0.1");
    // A single is written with its own shortest digits; widened to double first, it would show as
    // 0.10000000149011612.
    EXPECT_EQ(Variant(0.1f).AsString(), u"0.1");
    EXPECT_EQ(Variant(1.5).AsString(Comma()), u"1,5");
    // The whole part of -0.0005 is 0 and has no sign of its own, so the minus has to come from the
    // raw value.
    EXPECT_EQ(Variant(TCurrency{-5}).AsString(), u"-0.0005");
    EXPECT_EQ(Variant(TCurrency{123400}).AsString(), u"12.34");
    EXPECT_EQ(Variant(UInt64Max).AsString(), u"18446744073709551615");
    EXPECT_EQ(Variant(false).AsString(), u"False");
    EXPECT_EQ(Variant(std::nan("")).AsString(), u"NAN");
    EXPECT_EQ(Variant(-Inf).AsString(), u"-INF");
    EXPECT_EQ(Variant(u"1.25").ConvertTo(vkCurrency), Variant(TCurrency{12500}));
    EXPECT_EQ(Variant::FromDateTime(2.5).AsDouble(), 2.5);
    EXPECT_EQ(Variant(2.5).ConvertTo(vkDateTime), Variant::FromDateTime(2.5));
}

TEST(Variant, IntegerArithmeticPromotesInsteadOfWrapping)
{
    // Result is computed while the table is built, so a call that raises there ends the test
    // before a name is printed. Expected checks the resulting kind along with the value.
    struct Case {
        const char* Name;
        Variant Result;
        Variant Expected;
    };
    // Results widen when needed: int32 goes to int64, and uint64 turns signed once the result is
    // below zero. Division and remainder agree: -3 * 2 + -1 = -7. The remainder of int64 min by -1
    // needs care, since the C++ operator overflows there although the answer is 0.
    const Case cases[] = {
        {"int32 sum", Add(2, 3), Variant(5)},
        {"int32 overflow becomes int64", Add(2147483647, 1), Variant(2147483648LL)},
        {"int8 and int16 give int32", Multiply(std::int8_t(100), std::int16_t(1000)), Variant(100000)},
        {"uint32 past int32", Add(4000000000u, 1), Variant(4000000001LL)},
        {"int64 stays int64", Subtract(5LL, 7), Variant(-2LL)},
        {"uint64 stays unsigned", Add(UInt64Max - 1, 1), Variant(UInt64Max)},
        {"uint64 below zero", Subtract(std::uint64_t(1), 2), Variant(-1LL)},
        {"Boolean counts 1", Add(1, true), Variant(2)},
        {"Unassigned counts 0", Add(Variant(), 4), Variant(4)},
        {"Null spreads", Multiply(Variant::Null(), 4), Variant::Null()},
        {"digit text is a number", Subtract(u"10", 4), Variant(6LL)},
        {"div toward zero", IntDivide(-7, 2), Variant(-3)},
        {"mod takes the sign of a", Modulus(-7, 2), Variant(-1)},
        {"mod of int64 min by -1", Modulus(Int64Min, -1), Variant(0LL)},
        {"negate int32 min", Negate(std::numeric_limits<std::int32_t>::min()), Variant(2147483648LL)},
        {"negate uint64", Negate(std::uint64_t(5)), Variant(-5LL)},
        {"real division", Divide(7, 2), Variant(3.5)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.Result, c.Expected) << c.Name << ": " << UnicodeToUtf8(c.Result.AsString());
    // Past 64 bits there is no wider integer kind, so these raise. The positive counterpart of
    // int64 min, 9223372036854775808, does not fit in int64, which hits multiplying by -1,
    // negating and dividing by -1 alike.
    EXPECT_THROW(Add(Int64Max, 1), EOverflow);
    EXPECT_THROW(Multiply(Int64Min, -1), EOverflow);
    EXPECT_THROW(Add(UInt64Max, 1), EOverflow);
    EXPECT_THROW(Negate(Int64Min), EOverflow);
    EXPECT_THROW(IntDivide(Int64Min, -1), EOverflow);
    EXPECT_THROW(IntDivide(1, 0), EZeroDivide);
    EXPECT_THROW(Modulus(1, 0), EZeroDivide);
    EXPECT_THROW(Divide(1, 0), EZeroDivide);
    // Floating-point division by zero raises too, where IEEE arithmetic would give infinity.
    EXPECT_THROW(Divide(1.0, 0.0), EZeroDivide);
    EXPECT_THROW(Subtract(u"x", 1), EConvertError);
}

TEST(Variant, FloatCurrencyAndDateArithmetic)
{
    EXPECT_EQ(Add(1, 0.5), Variant(1.5));
    // Two singles stay single, but a single with an integer becomes double.
    EXPECT_EQ(Add(1.5f, 1.0f), Variant(2.5f));
    EXPECT_EQ(Add(1.5f, 1), Variant(2.5));
    EXPECT_EQ(Multiply(TCurrency{15000}, 3), Variant(TCurrency{45000}));
    // The raw counts multiply to 225000000, which carries the factor 10000 twice; dividing it out
    // once gives 22500, which is 2.25.
    EXPECT_EQ(Multiply(TCurrency{15000}, TCurrency{15000}), Variant(TCurrency{22500}));
    EXPECT_EQ(Multiply(TCurrency{1}, TCurrency{5000}), Variant(TCurrency{0})); // 0.00005 to even
    EXPECT_EQ(Add(TCurrency{1}, 0.5).Kind(), vkDouble);
    EXPECT_DOUBLE_EQ(Add(TCurrency{1}, 0.5).AsDouble(), 0.5001);
    EXPECT_THROW(Multiply(TCurrency{Int64Max}, 2), EOverflow);
    // A date plus a number stays a date; a date minus a date is a plain number of days.
    EXPECT_EQ(Add(Variant::FromDateTime(10), 1), Variant::FromDateTime(11));
    EXPECT_EQ(Subtract(Variant::FromDateTime(10), Variant::FromDateTime(4)), Variant(6.0));
    // Overflow from finite operands is reported; NaN and infinities follow floating-point rules.
    EXPECT_THROW(Multiply(1e308, 10), EOverflow);
    // 3e38 times 10 would fit a double, so the limit has to be checked for the single result.
    EXPECT_THROW(Multiply(3e38f, 10.0f), EOverflow);
    EXPECT_THROW(Divide(1e308, 1e-10), EOverflow);
    EXPECT_TRUE(std::isnan(Add(std::nan(""), 1).AsDouble()));
    EXPECT_EQ(Add(Inf, 1).AsDouble(), Inf);
    EXPECT_TRUE(std::isnan(Subtract(Inf, Inf).AsDouble()));
    EXPECT_EQ(Negate(Inf).AsDouble(), -Inf);
    // Integer division needs integer operands, and NaN has no integer form.
    EXPECT_THROW(IntDivide(std::nan(""), 1), EConvertError);
}

TEST(Variant, AddJoinsWhenEitherSideIsText)
{
    // Add joins once one side is text, so 1 and "2" give 12, while Subtract reads digit text as a
    // number. Unassigned joins as empty text; Null still wins over text.
    EXPECT_EQ(Add(1, u"2"), Variant(u"12"));
    EXPECT_EQ(Add(u"a", 1), Variant(u"a1"));
    EXPECT_EQ(Add(u"a", u"b"), Variant(u"ab"));
    EXPECT_EQ(Add(u"a", Variant()), Variant(u"a"));
    EXPECT_EQ(Add(u"a", Variant::Null()), Variant::Null());
}

TEST(Variant, TextGrowsInPlace)
{
    Variant v(u"ab");
    EXPECT_EQ(v.TextView(), u"ab");
    v.AppendText(u"c");
    v.AppendText(u"");
    EXPECT_EQ(v, Variant(u"abc"));
    // Another kind is no text: it shows none and starts afresh.
    Variant n(42);
    EXPECT_TRUE(n.TextView().empty());
    // The 42 is dropped and not joined: the result is x, not 42x.
    n.AppendText(u"x");
    EXPECT_EQ(n, Variant(u"x"));
}

TEST(Variant, MixedComparison)
{
    using O = std::partial_ordering;
    struct Case {
        const char* Name;
        Variant A, B;
        O Expected;
    };
    // Converting both sides to one type would spoil some cases: -1 as uint64 equals the largest
    // uint64, and Int64Max as double becomes 2^63, the very value the literal rounds to. The date
    // pair differs by 1e-9 day, about 0.09 milliseconds, and so counts as equal.
    const Case cases[] = {
        {"Null before a number", Variant::Null(), 5, O::less},
        {"Unassigned equals Null", Variant(), Variant::Null(), O::equivalent},
        {"number after Unassigned", 0, Variant(), O::greater},
        {"int32 with uint64 beyond int64", -1, UInt64Max, O::less},
        {"int64 with a double that rounds to it", Int64Max, 9223372036854775807.0, O::less},
        {"int with double", 2, 2.0, O::equivalent},
        {"currency with int", TCurrency{20000}, 2, O::equivalent},
        {"currency with double", TCurrency{5000}, 0.75, O::less},
        {"Boolean with int", true, 1, O::equivalent},
        {"digit text with int", u"10", 9, O::greater},
        {"text by code unit", u"a", u"B", O::greater},
        {"dates within a millisecond", Variant::FromDateTime(1.0), Variant::FromDateTime(1.0 + 1e-9), O::equivalent},
        {"date with number", Variant::FromDateTime(1.5), 1, O::greater},
        {"NaN is unordered", std::nan(""), 1, O::unordered},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Compare(c.A, c.B), c.Expected) << c.Name;
    // The false turns case off, so c against D decides and gives less. With case counted, a (97)
    // against A (65) would already give greater.
    EXPECT_EQ(Compare(u"abc", u"ABD", false), O::less);
    EXPECT_EQ(Compare(u"abc", u"ABC", false), O::equivalent);
    // Text against a number is compared as a number, so text that is no number raises instead of
    // falling back to text order.
    EXPECT_THROW(Compare(u"x", 9), EConvertError);
}
