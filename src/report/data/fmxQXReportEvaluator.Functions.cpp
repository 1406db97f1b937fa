// The built-in functions of the expression language.

#include "report/data/fmxQXReportEvaluator.Ops.h"
#include "report/data/fmxQXReportTypes.h"

#include "foundation/fmxQXStrFuncs.h"
#include "framework/core/fwDateTime.h"
#include "framework/core/fwDateTimeFormat.h"
#include "framework/core/fwStrUtils.h"

#include <cmath>
#include <limits>
#include <numbers>

namespace tabulon::evaluator {

namespace {

using Code = TQXReportEvaluatorErrorCode;

/// The value as a double once `VarToNumber` has accepted it.
double NumberOf(const fw::Variant& v)
{
    return v.AsDouble();
}

bool ToNumber(fw::Variant& v, const Context& context)
{
    return VarToNumber(v, false, context.Settings);
}

/// A whole number, as a 64-bit integer.
bool ToWhole(fw::Variant& v, const Context& context, std::int64_t& n)
{
    // The conversion happens in `v` itself, so the caller's argument may have changed its kind
    // even when a later check fails.
    if (!VarToNumber(v, true, context.Settings))
        return false;
    // An unsigned value above 9223372036854775807 has no signed 64-bit form, so it is refused
    // before the read.
    if (v.Kind() == fw::vkUInt64 && v.AsUInt64() > std::uint64_t(std::numeric_limits<std::int64_t>::max()))
        return false;
    n = v.AsInt64();
    return true;
}

/// The double `x` as an integer of type T, when it is finite and within T's range.
template <class T> bool FitsInteger(double x, T& n)
{
    // The bounds are exact powers of two, so the comparisons are exact.
    constexpr double low = double(std::numeric_limits<T>::min());
    // This is one past the largest T, a value that a double holds exactly, while the largest
    // 64-bit integer itself would be rounded. For 32 bits the test is -2147483648 <= x <
    // 2147483648, and NaN fails it. T must be signed: for an unsigned type both bounds would be 0.
    constexpr double high = -low;
    if (!(x >= low && x < high))
        return false;
    n = T(x);
    return true;
}

// Converts the argument to a number in place, computes on its double value and puts the result
// back in `v`. A result too large for its type is reported as an overflow, an argument outside the
// function's domain as out of range.
Code UnaryMath(TQXParserItemType kind, fw::Variant& v, const Context& context)
{
    if (!ToNumber(v, context))
        return qxreeWrongOperandType;
    double x = NumberOf(v);
    switch (kind) {
    case qxpitAbs:
        v = fw::Variant(std::fabs(x));
        return qxreeOK;
    case qxpitCeil:
    case qxpitFloor: {
        // Ceiling and floor give a 32-bit integer, so 3000000000.5 overflows here, while
        // truncation below works in 64 bits and accepts it.
        std::int32_t n = 0;
        if (!FitsInteger(kind == qxpitCeil ? std::ceil(x) : std::floor(x), n))
            return qxreeNumOverflow;
        v = fw::Variant(n);
        return qxreeOK;
    }
    case qxpitTrunc: {
        // Integers bypass the double, which cannot hold every whole number above 2 to the power
        // 53: 9007199254740993 comes back unchanged.
        if (v.IsInteger())
            return v.Kind() == fw::vkUInt64 && v.AsUInt64() > std::uint64_t(std::numeric_limits<std::int64_t>::max())
                ? qxreeNumOverflow
                : (v = fw::Variant(v.AsInt64()), qxreeOK);
        std::int64_t n = 0;
        if (!FitsInteger(std::trunc(x), n))
            return qxreeNumOverflow;
        v = fw::Variant(n);
        return qxreeOK;
    }
    case qxpitSign:
        // NaN fails both comparisons and gives 0.
        v = fw::Variant(std::int8_t(x > 0 ? 1 : x < 0 ? -1 : 0));
        return qxreeOK;
    case qxpitSqrt:
        if (x < 0)
            return qxreeArgumentOutOfRange;
        v = fw::Variant(std::sqrt(x));
        return qxreeOK;
    case qxpitExp:
        // An argument of 710 already takes the result past the largest double.
        if (x = std::exp(x); std::isinf(x))
            return qxreeNumOverflow;
        v = fw::Variant(x);
        return qxreeOK;
    case qxpitLn:
    case qxpitLog10:
        // The negated test refuses NaN together with zero and the negative numbers.
        if (!(x > 0))
            return qxreeArgumentOutOfRange;
        v = fw::Variant(kind == qxpitLn ? std::log(x) : std::log10(x));
        return qxreeOK;
    case qxpitSin:
        v = fw::Variant(std::sin(x));
        return qxreeOK;
    case qxpitCos:
        v = fw::Variant(std::cos(x));
        return qxreeOK;
    case qxpitTan:
    case qxpitCotan: {
        double t = std::tan(x);
        if (kind == qxpitCotan)
            t = 1 / t;
        // The cotangent of 0 is a division by zero and arrives here as infinite; an infinite
        // argument arrives as NaN.
        if (!std::isfinite(t))
            return qxreeArgumentOutOfRange;
        v = fw::Variant(t);
        return qxreeOK;
    }
    case qxpitRadians:
    case qxpitDegrees: {
        // In the written order, unless the first product overflows where the result does not; a result
        // beyond the doubles is infinite.
        bool radians = kind == qxpitRadians;
        double r = radians ? x * std::numbers::pi / 180 : x * 180 / std::numbers::pi;
        // With x = 1e308 the product with pi is infinite, although the answer in radians is about
        // 1.75e306. Forming the factor first avoids the large intermediate value.
        if (std::isinf(r) && std::isfinite(x))
            r = x * (radians ? std::numbers::pi / 180 : 180 / std::numbers::pi);
        v = fw::Variant(r);
        return qxreeOK;
    }
    default:
        return qxreeUnknownOperation;
    }
}

Code UnaryText(TQXParserItemType kind, fw::Variant& v, const Context& context)
{
    // A value of any kind is turned into text first, so the length of a number is the length of
    // its text under these settings.
    fw::UnicodeString s = VarToUStr(v, context.Settings);
    switch (kind) {
    case qxpitUpper:
        v = fw::Variant(folian::QXUpperCaseW(s));
        break;
    case qxpitLower:
        v = fw::Variant(folian::QXLowerCaseW(s));
        break;
    case qxpitUpperFirst:
        v = fw::Variant(folian::QXUpperCaseFirstLetterW(s));
        break;
    case qxpitTrim:
        v = fw::Variant(fw::Trim(s));
        break;
    case qxpitLTrim:
        v = fw::Variant(fw::TrimLeft(s));
        break;
    case qxpitRTrim:
        v = fw::Variant(fw::TrimRight(s));
        break;
    case qxpitLen:
        // The length counts UTF-16 units, so a character stored as a surrogate pair counts as two.
        // It is capped to fit the 32-bit result.
        v = fw::Variant(std::int32_t(std::min<std::size_t>(s.size(), std::numeric_limits<std::int32_t>::max())));
        break;
    case qxpitToText:
        v = fw::Variant(s);
        break;
    default:
        return qxreeUnknownOperation;
    }
    return qxreeOK;
}

/// A value as a date-time: a day count, a date-time, or a text by the locale's formats.
bool ToDateTime(const fw::Variant& v, const Context& context, fw::TDateTime& result)
{
    if (v.IsDateTime() || v.IsNumber()) {
        result = v.AsDouble();
        // The lower bound lies a whole day below the minimum and is itself excluded, so a value a
        // fraction of a day under `MinDateTime` still gets through to decoding.
        return result > fw::MinDateTime - 1 && result <= fw::MaxDateTime; // false for NaN too
    }
    if (v.IsText())
        return fw::TryStrToDateTime(v.AsString(), result, context.Settings);
    return false;
}

Code ExtractFromDateTime(TQXParserItemType kind, fw::Variant& v, const Context& context)
{
    // An empty value is left as it is and counts as success, so it yields an empty result and not
    // an error.
    if (VarIsClearOrNull(v))
        return qxreeOK;
    fw::TDateTime value = 0;
    if (!ToDateTime(v, context, value))
        return qxreeWrongArgumentType;
    fw::TDateParts date;
    fw::TTimeParts time;
    // Both halves are decoded whichever part is wanted, so a value without a valid date is refused
    // even when only its hour is asked for.
    try {
        date = fw::DecodeDate(value);
        time = fw::DecodeTime(value);
    } catch (const fw::EConvertError&) {
        return qxreeWrongArgumentType; // the last millisecond of 9999 rounds past the valid dates
    }
    switch (kind) {
    case qxpitGetDay:
        v = fw::Variant(std::uint16_t(date.Day));
        break;
    case qxpitGetMonth:
        v = fw::Variant(std::uint16_t(date.Month));
        break;
    case qxpitGetYear:
        v = fw::Variant(std::uint16_t(date.Year));
        break;
    case qxpitGetHour:
        v = fw::Variant(std::uint16_t(time.Hour));
        break;
    case qxpitGetMinute:
        v = fw::Variant(std::uint16_t(time.Minute));
        break;
    case qxpitGetSecond:
        v = fw::Variant(std::uint16_t(time.Second));
        break;
    case qxpitGetDayOfWeek:
        v = fw::Variant(std::int32_t(fw::DayOfTheWeek(value)));
        break;
    case qxpitGetWeekOfMonth: {
        // Weeks begin on Monday; the days before the first Monday are week 1.
        int w = fw::DayOfTheWeek(fw::EncodeDate(date.Year, date.Month, 1));
        int d = date.Day;
        v = fw::Variant(std::int32_t(d <= 8 - w ? 1 : (d + w - 9) / 7 + 2));
        break;
    }
    default:
        return qxreeUnknownOperation;
    }
    return qxreeOK;
}

Code CalendarName(TQXParserItemType kind, fw::Variant& v, const Context& context)
{
    if (VarIsClearOrNull(v))
        return qxreeOK;
    std::int64_t n = 0;
    if (!ToWhole(v, context, n))
        return qxreeWrongArgumentType;
    bool month = kind == qxpitMonthName || kind == qxpitMonthShortName;
    // This keeps n - 1 inside the name arrays read below, which have no check of their own.
    if (n < 1 || n > (month ? 12 : 7))
        return qxreeArgumentOutOfRange;
    auto i = std::size_t(n - 1);
    const fw::TFormatSettings& s = context.Settings;
    switch (kind) {
    case qxpitMonthName:
        v = fw::Variant(s.LongMonthNames[i]);
        break;
    case qxpitMonthShortName:
        v = fw::Variant(s.ShortMonthNames[i]);
        break;
    case qxpitDayOfWeekName:
        v = fw::Variant(s.LongDayNames[i]);
        break;
    // Stands for the short day name, the one other kind that `CalcFunction` sends here.
    default:
        v = fw::Variant(s.ShortDayNames[i]);
        break;
    }
    return qxreeOK;
}

/// 10 to the powers 37 down to -37, each the double nearest to it.
constexpr double PowersOfTen[] = {1e37, 1e36, 1e35, 1e34, 1e33, 1e32, 1e31, 1e30, 1e29, 1e28, 1e27, 1e26, 1e25, 1e24,
    1e23, 1e22, 1e21, 1e20, 1e19, 1e18, 1e17, 1e16, 1e15, 1e14, 1e13, 1e12, 1e11, 1e10, 1e9, 1e8, 1e7, 1e6, 1e5, 1e4,
    1e3, 1e2, 1e1, 1e0, 1e-1, 1e-2, 1e-3, 1e-4, 1e-5, 1e-6, 1e-7, 1e-8, 1e-9, 1e-10, 1e-11, 1e-12, 1e-13, 1e-14, 1e-15,
    1e-16, 1e-17, 1e-18, 1e-19, 1e-20, 1e-21, 1e-22, 1e-23, 1e-24, 1e-25, 1e-26, 1e-27, 1e-28, 1e-29, 1e-30, 1e-31,
    1e-32, 1e-33, 1e-34, 1e-35, 1e-36, 1e-37};
// 37 positive powers, 10 to the power 0 and 37 negative ones. `Round` relies on the 0 power
// standing at index 37.
static_assert(std::size(PowersOfTen) == 75);

Code Round(fw::Variant& x, fw::Variant& digits, const Context& context)
{
    std::int64_t d = 0;
    if (!ToNumber(x, context) || !ToWhole(digits, context, d))
        return qxreeWrongOperandType;
    // The limits are those of the table: they keep the index 37 + d between 0 and 74.
    if (d < -37 || d > 37)
        return qxreeArgumentOutOfRange;
    double value = NumberOf(x);
    // Without decimals the result is a 64-bit integer and not a double, hence the range check of
    // its own.
    if (d == 0) {
        std::int64_t n = 0;
        if (!FitsInteger(std::round(value), n)) // halves away from zero
            return qxreeNumOverflow;
        x = fw::Variant(n);
        return qxreeOK;
    }
    double f = PowersOfTen[std::size_t(37 + d)]; // 10 to the power -d
    double scaled = value / f;
    double result = std::trunc(value < 0 ? scaled - 0.5 : scaled + 0.5) * f;
    // Dividing by a tiny power can overflow, as 1e300 with 37 digits does. A value that was
    // infinite from the start is returned as it is.
    if (!std::isfinite(result) && std::isfinite(value))
        return qxreeNumOverflow;
    x = fw::Variant(result);
    return qxreeOK;
}

Code IntegerDivision(TQXParserItemType kind, fw::Variant& a, fw::Variant& b, const Context& context)
{
    std::int64_t x = 0, y = 0;
    if (!ToWhole(a, context, x) || !ToWhole(b, context, y))
        return qxreeWrongOperandType;
    if (y == 0)
        return qxreeDivisionByZero;
    if (y == -1) // the quotient of the smallest integer by -1 does not fit; its remainder is 0
        return x == std::numeric_limits<std::int64_t>::min() && kind == qxpitDiv
            ? qxreeNumOverflow
            : (a = fw::Variant(kind == qxpitDiv ? -x : std::int64_t(0)), qxreeOK);
    // The quotient is cut toward zero and the remainder takes the sign of the dividend: -7 and 3
    // give -2 and -1.
    a = fw::Variant(kind == qxpitDiv ? x / y : x % y);
    return qxreeOK;
}

// Both operands must be whole, yet the result is a double. For the logarithm `a` is the number and
// `b` the base: 8 and 2 give 3 there, and 64 as a power.
Code PowerOrLog(TQXParserItemType kind, fw::Variant& a, fw::Variant& b, const Context& context)
{
    std::int64_t x = 0, y = 0;
    if (!ToWhole(a, context, x) || !ToWhole(b, context, y))
        return qxreeWrongOperandType;
    double result = 0;
    if (kind == qxpitPower)
        result = std::pow(double(x), double(y));
    else {
        double base = double(y);
        // The logarithm of base 1 is 0 and would be the divisor below; zero and negative numbers
        // have no real logarithm. As the operands are whole, the bases from 2 up remain.
        if (base < 1e-8 || std::fabs(base - 1) < 1e-8 || double(x) < 1e-8)
            return qxreeArgumentOutOfRange;
        result = std::log(double(x)) / std::log(base);
    }
    // Catches 0 raised to a negative power and results past the doubles, such as 10 to the power
    // 400.
    if (!std::isfinite(result))
        return qxreeArgumentOutOfRange;
    a = fw::Variant(result);
    return qxreeOK;
}

Code MinMax(TQXParserItemType kind, fw::Variant& a, fw::Variant& b, const Context& context)
{
    bool keepFirst = false;
    // The two treat a tie differently: the minimum keeps the first value and the maximum takes the
    // second. This can show when equal values are of different kinds.
    auto operation = kind == qxpitMin ? qxcpLessOrEqual : qxcpGreater;
    if (Code error = CompareValues(a, b, operation, context, keepFirst); error != qxreeOK)
        return error;
    if (!keepFirst)
        a = std::move(b);
    return qxreeOK;
}

Code TextCount(TQXParserItemType kind, fw::Variant& s, fw::Variant& count, const Context& context)
{
    std::int64_t n = 0;
    if (!ToWhole(count, context, n))
        return qxreeWrongArgumentType;
    if (n < 0)
        return qxreeArgumentOutOfRange;
    fw::UnicodeString text = VarToUStr(s, context.Settings);
    if (kind == qxpitRepeat) {
        // Dividing the limit avoids a product that could itself overflow, and testing n first
        // avoids a division by zero.
        if (n > 0 && text.size() > MaxTextLength / std::uint64_t(n))
            return qxreeArgumentOutOfRange;
        if (text.empty() || n == 0) { // any count of nothing, without counting to it
            s = fw::Variant(fw::UnicodeString());
            return qxreeOK;
        }
        // Asked with the full length before any memory is reserved, so a refusal comes before the
        // large allocation.
        if (!context.SpendText(text.size() * std::size_t(n)))
            return qxreeArgumentOutOfRange;
        fw::UnicodeString result;
        result.reserve(text.size() * std::size_t(n));
        for (std::int64_t i = 0; i < n; ++i)
            result += text;
        s = fw::Variant(result);
        return qxreeOK;
    }
    // A count beyond the text's length takes the whole text, and the subtraction for the
    // right-hand part cannot go below 0.
    auto take = std::size_t(std::min<std::uint64_t>(std::uint64_t(n), text.size()));
    s = fw::Variant(kind == qxpitLeft ? text.substr(0, take) : text.substr(text.size() - take));
    return qxreeOK;
}

Code Substring(std::span<fw::Variant> args, const Context& context)
{
    std::int64_t start = 0, count = 0;
    if (!ToWhole(args[1], context, start) || !ToWhole(args[2], context, count))
        return qxreeWrongOperandType;
    if (count < 0)
        return qxreeArgumentOutOfRange;
    fw::UnicodeString text = VarToUStr(args[0], context.Settings);
    // Positions count from 1. A start below 1 is read as 1 without shortening the count: "abc"
    // from -1 for 2 gives "ab". Raising the start before subtracting also avoids an overflow at
    // the smallest integer.
    auto from = std::uint64_t(std::max<std::int64_t>(start, 1) - 1);
    if (from >= text.size())
        args[0] = fw::Variant(fw::UnicodeString());
    else
        args[0] = fw::Variant(
            text.substr(std::size_t(from), std::size_t(std::min<std::uint64_t>(std::uint64_t(count), text.size()))));
    return qxreeOK;
}

Code MakeDate(fw::Variant& a, fw::Variant& b, const Context& context)
{
    std::int64_t year = 0, day = 0;
    if (!ToWhole(a, context, year) || !ToWhole(b, context, day))
        return qxreeWrongOperandType;
    if (year < 1 || year > 9999 || day < 1 || day > 366)
        return qxreeArgumentOutOfRange;
    // A plain day count, not a date-time: day 366 of a common year is 1 January of the next.
    a = fw::Variant(fw::EncodeDate(int(year), 1, 1) + double(day - 1));
    return qxreeOK;
}

Code TernaryDateTime(TQXParserItemType kind, std::span<fw::Variant> args, const Context& context)
{
    std::int64_t p[3] = {};
    // All three parts are converted before any range is tested, so a part that is not a whole
    // number gives the type error even when an earlier one is out of range.
    for (std::size_t i = 0; i < 3; ++i)
        if (!ToWhole(args[i], context, p[i]))
            return qxreeWrongOperandType;
    fw::TDateTime value = 0;
    if (kind == qxpitMakeTime) {
        if (p[0] < 0 || p[0] > 23 || p[1] < 0 || p[1] > 59 || p[2] < 0 || p[2] > 59)
            return qxreeArgumentOutOfRange;
        value = fw::EncodeTime(int(p[0]), int(p[1]), int(p[2]), 0);
    } else {
        // The order of the tests matters: the year and month are known to be valid before the
        // length of that month is asked for. 29 February passes for 2024 and fails for 2023.
        if (p[0] < 1 || p[0] > 9999 || p[1] < 1 || p[1] > 12 || p[2] < 1
            || p[2] > fw::DaysInAMonth(int(p[0]), int(p[1])))
            return qxreeArgumentOutOfRange;
        value = fw::EncodeDate(int(p[0]), int(p[1]), int(p[2]));
    }
    // The result is of the date-time kind, unlike that of `MakeDate`, which is a plain number.
    args[0] = fw::Variant::FromDateTime(value);
    return qxreeOK;
}

Code If(std::span<fw::Variant> args, const Context& context)
{
    bool condition = false;
    if (!context.Truth.EvaluateVariant(args[0], condition))
        return qxreeWrongArgumentType;
    // Both alternatives arrive as finished values, so the choice does not spare the evaluation of
    // the other one. The chosen value is moved out of its slot.
    args[0] = std::move(condition ? args[1] : args[2]);
    return qxreeOK;
}

} // namespace

// Dispatches on the kind and leaves the result in `args[0]`, over the first argument. The caller
// must supply that slot even for a function without arguments, and two or three values for the
// later groups, because the size of the span is not checked. Arguments are converted in place, so
// after an error they may no longer be the values passed in.
Code CalcFunction(TQXParserItemType kind, std::span<fw::Variant> args, const Context& context)
{
    switch (kind) {
    // no arguments
    case qxpitPi:
        args[0] = fw::Variant(std::numbers::pi);
        return qxreeOK;
    case qxpitTrue:
    case qxpitFalse:
        args[0] = fw::Variant(kind == qxpitTrue);
        return qxreeOK;
    case qxpitNow:
        args[0] = fw::Variant::FromDateTime(fw::Now());
        return qxreeOK;
    case qxpitCurDate:
        args[0] = fw::Variant::FromDateTime(fw::Date());
        return qxreeOK;
    case qxpitCurTime:
        args[0] = fw::Variant::FromDateTime(fw::Time());
        return qxreeOK;
    // one argument
    case qxpitSin:
    case qxpitCos:
    case qxpitTan:
    case qxpitCotan:
    case qxpitRadians:
    case qxpitDegrees:
    case qxpitFloor:
    case qxpitCeil:
    case qxpitTrunc:
    case qxpitAbs:
    case qxpitSign:
    case qxpitLog10:
    case qxpitLn:
    case qxpitExp:
    case qxpitSqrt:
        return UnaryMath(kind, args[0], context);
    case qxpitUpper:
    case qxpitLower:
    case qxpitUpperFirst:
    case qxpitToText:
    case qxpitTrim:
    case qxpitLTrim:
    case qxpitRTrim:
    case qxpitLen:
        return UnaryText(kind, args[0], context);
    case qxpitToNumber:
        // `ToNumber` has already left the converted value in the result slot, so only the code
        // remains to be chosen.
        return ToNumber(args[0], context) ? qxreeOK : qxreeWrongArgumentType;
    case qxpitGetDay:
    case qxpitGetMonth:
    case qxpitGetYear:
    case qxpitGetHour:
    case qxpitGetMinute:
    case qxpitGetSecond:
    case qxpitGetDayOfWeek:
    case qxpitGetWeekOfMonth:
        return ExtractFromDateTime(kind, args[0], context);
    case qxpitMonthName:
    case qxpitMonthShortName:
    case qxpitDayOfWeekName:
    case qxpitDayOfWeekShortName:
        return CalendarName(kind, args[0], context);
    // two arguments
    case qxpitMin:
    case qxpitMax:
        return MinMax(kind, args[0], args[1], context);
    case qxpitRound:
        return Round(args[0], args[1], context);
    case qxpitMod:
    case qxpitDiv:
        return IntegerDivision(kind, args[0], args[1], context);
    case qxpitLog:
    case qxpitPower:
        return PowerOrLog(kind, args[0], args[1], context);
    case qxpitLeft:
    case qxpitRight:
    case qxpitRepeat:
        return TextCount(kind, args[0], args[1], context);
    case qxpitMakeDate:
        return MakeDate(args[0], args[1], context);
    // three arguments
    case qxpitSubstring:
        return Substring(args, context);
    case qxpitMakeTime:
    case qxpitDateFromParts:
        return TernaryDateTime(kind, args, context);
    case qxpitIf:
        return If(args, context);
    default:
        return qxreeUnknownOperation;
    }
}

} // namespace tabulon::evaluator
