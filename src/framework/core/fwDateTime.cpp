/*
 * Converts between calendar parts and a TDateTime, a number whose whole part counts days from 30
 * December 1899 and whose fraction is the time of day. The fraction is a magnitude, so before day
 * 0 it points away from zero: -1.25 is 29 December 1899, 06:00. Decoding and comparing go through
 * SplitValue, which checks the range and rounds to whole milliseconds. Encoding checks the parts
 * first, and EncodeDateTime joins day and time in FromSplit.
 */
#include "framework/core/fwDateTime.h"

#include "framework/core/fwFormat.h"

#include <chrono>
#include <cmath>
#include <ctime>

namespace fw {

namespace {

// Days from 1 March of year 0 of the proleptic calendar, in 400-year eras, shifted so that 30 December
// 1899 is 0.
constexpr std::int64_t DayZeroFromEpoch = 693899;

// Years start in March here, so the leap day comes last and needs no case of its own. For 1
// January 1900 the year is 1899, the era 4 and the day of the era 109513, which gives 584388 +
// 109513 - 693899 = 2.
std::int64_t DaysFromCivil(int year, int month, int day)
{
    const int y = month <= 2 ? year - 1 : year;
    const int era = (y >= 0 ? y : y - 399) / 400;
    const int yearOfEra = y - era * 400;
    const int dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return std::int64_t(era) * 146097 + dayOfEra - DayZeroFromEpoch;
}

TDateParts CivilFromDays(std::int64_t days)
{
    const std::int64_t z = days + DayZeroFromEpoch;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int dayOfEra = int(z - era * 146097);
    // Takes out the leap days passed so far, so that dividing by 365 gives a year from 0 to 399.
    const int yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const int dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const int mp = (5 * dayOfYear + 2) / 153;
    const int day = dayOfYear - (153 * mp + 2) / 5 + 1;
    const int month = mp < 10 ? mp + 3 : mp - 9;
    return {int(yearOfEra + era * 400) + (month <= 2 ? 1 : 0), month, day};
}

struct Split {
    std::int64_t Day = 0;
    std::int64_t Millisecond = 0; ///< of the day, 0 to 86399999
};

Split SplitValue(TDateTime value)
{
    // Must come before the cast, since converting NaN or a huge double to an integer is undefined.
    // The margin of a day is settled by the exact check after rounding.
    if (!std::isfinite(value) || value < MinDateTime - 1 || value > MaxDateTime + 1)
        throw EConvertError("The value is not a valid date and time");
    Split s{std::int64_t(std::trunc(value)), 0};
    s.Millisecond = std::llround(std::fabs(value - double(s.Day)) * MSecsPerDay);
    // Rounding can fill the day: a fraction of 0.999999999999 becomes 86400000 ms, which is 0 ms
    // of the next day.
    if (s.Millisecond >= std::int64_t(MSecsPerDay)) {
        s.Millisecond -= std::int64_t(MSecsPerDay);
        ++s.Day;
    }
    if (s.Day < std::int64_t(MinDateTime) || s.Day > std::int64_t(MaxDateTime))
        throw EConvertError("The value is not a valid date and time");
    return s;
}

TDateTime FromSplit(std::int64_t day, double timeFraction)
{
    return day >= 0 ? double(day) + timeFraction : double(day) - timeFraction;
}

} // namespace

bool IsLeapYear(int year)
{
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

int DaysInAMonth(int year, int month)
{
    static constexpr int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (year < 1 || year > 9999 || month < 1 || month > 12)
        throw EConvertError(Format("Month %d of year %d does not exist", month, year));
    return month == 2 && IsLeapYear(year) ? 29 : days[month - 1];
}

bool TryEncodeDate(int year, int month, int day, TDateTime& result)
{
    // Year and month are tested before DaysInAMonth is called, as it throws when they are out of
    // range.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInAMonth(year, month))
        return false;
    result = double(DaysFromCivil(year, month, day));
    return true;
}

bool TryEncodeTime(int hour, int minute, int second, int millisecond, TDateTime& result)
{
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || millisecond < 0
        || millisecond > 999)
        return false;
    // At 06:00 this is 21600000 / 86400000 = 0.25.
    result = double(((hour * 60 + minute) * 60 + second) * 1000 + millisecond) / MSecsPerDay;
    return true;
}

TDateTime EncodeDate(int year, int month, int day)
{
    TDateTime result = 0;
    if (!TryEncodeDate(year, month, day, result))
        throw EConvertError(Format("%d-%d-%d is not a valid date", year, month, day));
    return result;
}

TDateTime EncodeTime(int hour, int minute, int second, int millisecond)
{
    TDateTime result = 0;
    if (!TryEncodeTime(hour, minute, second, millisecond, result))
        throw EConvertError(Format("%d:%d:%d.%d is not a valid time", hour, minute, second, millisecond));
    return result;
}

TDateTime EncodeDateTime(const TDateParts& date, const TTimeParts& time)
{
    const TDateTime day = EncodeDate(date.Year, date.Month, date.Day);
    return FromSplit(std::int64_t(day), EncodeTime(time.Hour, time.Minute, time.Second, time.Millisecond));
}

TDateParts DecodeDate(TDateTime value)
{
    return CivilFromDays(SplitValue(value).Day);
}

TTimeParts DecodeTime(TDateTime value)
{
    const auto ms = int(SplitValue(value).Millisecond);
    // For example, 45296789 ms gives 12:34:56.789.
    return {ms / 3600000, ms / 60000 % 60, ms / 1000 % 60, ms % 1000};
}

int DayOfTheWeek(TDateTime value)
{
    // Day 0 was a Saturday.
    const std::int64_t day = SplitValue(value).Day;
    // Monday is 1 and Sunday 7, so day 0 gives 6. The remainder of a negative number is negative
    // or 0, so 7 is added before the second modulo: day -6 gives 7.
    return int(((day + 5) % 7 + 7) % 7) + 1;
}

TDateTime DateOf(TDateTime value)
{
    return std::trunc(value);
}

TDateTime TimeOf(TDateTime value)
{
    return std::fabs(value - std::trunc(value));
}

std::int64_t DateTimeToMilliseconds(TDateTime value)
{
    const Split s = SplitValue(value);
    // The time is added for negative days too, so the count rises with real time: -1.25 gives
    // -64800000, and -1.75, later that day, gives -21600000.
    return s.Day * std::int64_t(MSecsPerDay) + s.Millisecond;
}

bool SameDateTime(TDateTime a, TDateTime b)
{
    return DateTimeToMilliseconds(a) == DateTimeToMilliseconds(b);
}

int CompareDateTime(TDateTime a, TDateTime b)
{
    // Comparing the doubles directly would put -1.75 before -1.25, although it is the later time.
    const std::int64_t x = DateTimeToMilliseconds(a);
    const std::int64_t y = DateTimeToMilliseconds(b);
    return x < y ? -1 : x > y ? 1 : 0;
}

TDateTime Now()
{
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t seconds = system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    const auto ms = int(duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000);
    // The tm fields count years from 1900 and months from 0. Seconds can be 60 in a leap second,
    // which EncodeTime would refuse, hence the cap at 59.
    return EncodeDateTime({local.tm_year + 1900, local.tm_mon + 1, local.tm_mday},
        {local.tm_hour, local.tm_min, std::min(local.tm_sec, 59), ms < 0 ? 0 : ms});
}

TDateTime Date()
{
    return DateOf(Now());
}

// Reads the clock anew, so separate calls of Date and Time can fall on two sides of midnight;
// split one Now() where both must agree.
TDateTime Time()
{
    return TimeOf(Now());
}

} // namespace fw
