#pragma once

// Dates and times as one double: the whole part counts days from 30 December 1899 (day 0), the fraction
// is the time of day. Before day 0 the whole part counts back and the fraction still runs forward from
// midnight, so -1.25 is 29 December 1899 at 06:00. Valid dates run from 1 January 1 to 31 December 9999
// of the proleptic Gregorian calendar; the year 0 does not exist.

#include "framework/core/fwException.h"

#include <cstdint>

namespace fw {

using TDateTime = double;

inline constexpr double HoursPerDay = 24;
inline constexpr double MSecsPerDay = 86400000;
/// One millisecond as a day fraction: the tolerance of `SameDateTime` and `CompareDateTime`.
inline constexpr double OneMillisecond = 1 / MSecsPerDay;
/// The day counts of 1 January 1 and 31 December 9999.
inline constexpr double MinDateTime = -693593;
inline constexpr double MaxDateTime = 2958465.99999999;

struct TDateParts {
    int Year = 1;
    int Month = 1;
    int Day = 1;
    bool operator==(const TDateParts&) const = default;
};

struct TTimeParts {
    int Hour = 0;
    int Minute = 0;
    int Second = 0;
    int Millisecond = 0;
    bool operator==(const TTimeParts&) const = default;
};

bool IsLeapYear(int year);
/// 28 to 31; EConvertError for a year outside 1 to 9999 or a month outside 1 to 12.
int DaysInAMonth(int year, int month);

/// The day count of a date; EConvertError unless the year lies in 1 to 9999, the month in 1 to 12 and
/// the day within that month.
TDateTime EncodeDate(int year, int month, int day);
/// The fraction of a time of day; EConvertError unless hour 0-23, minute and second 0-59 and
/// millisecond 0-999.
TDateTime EncodeTime(int hour, int minute, int second, int millisecond);
/// A date and a time of day in one value, following the convention for dates before day 0.
TDateTime EncodeDateTime(const TDateParts& date, const TTimeParts& time);
/// As the encoders, answering false instead of raising.
bool TryEncodeDate(int year, int month, int day, TDateTime& result);
bool TryEncodeTime(int hour, int minute, int second, int millisecond, TDateTime& result);

/// The date and time of a value, rounded to the millisecond (23:59:59.9996 is midnight of the next day).
/// EConvertError for NaN, infinities and values outside the valid dates.
TDateParts DecodeDate(TDateTime value);
TTimeParts DecodeTime(TDateTime value);
/// ISO day of the week: Monday 1 to Sunday 7.
int DayOfTheWeek(TDateTime value);

/// The whole date part and the time part (always 0 or more) of a value.
TDateTime DateOf(TDateTime value);
TDateTime TimeOf(TDateTime value);

/// The value as milliseconds on one straight line from day 0, so that values before day 0 order by time.
std::int64_t DateTimeToMilliseconds(TDateTime value);
/// True when both name the same millisecond.
bool SameDateTime(TDateTime a, TDateTime b);
/// -1, 0 or 1 in time order, equal within a millisecond.
int CompareDateTime(TDateTime a, TDateTime b);

/// The local date and time, the local date at midnight, the local time of day on day 0.
TDateTime Now();
TDateTime Date();
TDateTime Time();

} // namespace fw
