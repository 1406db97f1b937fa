/*
 * Checks the conversion between calendar dates, times of day and the day count held in a double.
 * Whole days count from 30 December 1899 and the fraction is the time of day. SQLite serves as an
 * independent calendar for every day from year 1 to 9999, and the other tests cover refused input,
 * days before day 0, rounding and comparison to the millisecond, and the clock.
 */
#include "framework/core/fwDateTime.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>

using namespace fw;

// Every day of the years 1 to 9999, as SQLite's calendar gives it: the day count of its text, its weekday
// and the length of its month, in one query walked once. The dates are made as text and read by SQLite,
// for its own conversion of a day count back to a date errs on some days before 1600.
TEST(DateTime, EveryDayAgreesWithSqlite)
{
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(":memory:", &raw), SQLITE_OK);
    std::unique_ptr<sqlite3, decltype(&sqlite3_close)> db(raw, &sqlite3_close);
    // ym walks the months, where m / 12 carries into the year: after month 12 come y + 1 and month
    // 1. months takes each length as the distance between two firsts of the month; December 9999
    // is worked out from its last day, as the next first would need a five-digit year. days then
    // counts up to that length.
    const char* sql
        = "WITH RECURSIVE ym(y, m) AS (SELECT 1, 1 UNION ALL SELECT y + m / 12, m % 12 + 1 FROM ym "
          "WHERE y < 9999 OR m < 12), "
          "months(y, m, len) AS (SELECT y, m, CASE WHEN y = 9999 AND m = 12 THEN julianday('9999-12-31') + 1 "
          "ELSE julianday(printf('%04d-%02d-01', y + m / 12, m % 12 + 1)) END "
          "- julianday(printf('%04d-%02d-01', y, m)) FROM ym), "
          "days(y, m, d, len, j) AS (SELECT y, m, 1, len, julianday(printf('%04d-%02d-01', y, m)) FROM months "
          "UNION ALL SELECT y, m, d + 1, len, julianday(printf('%04d-%02d-%02d', y, m, d + 1)) FROM days "
          "WHERE d < len) "
          "SELECT y, m, d, CAST(j - julianday('1899-12-30') AS INTEGER), CAST(strftime('%w', j) AS INTEGER), "
          "CAST(len AS INTEGER) FROM days";
    sqlite3_stmt* statement = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db.get(), sql, -1, &statement, nullptr), SQLITE_OK);
    // Declared after db and so destroyed before it: sqlite3_close refuses to close a connection
    // that still has an open statement.
    std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)> guard(statement, &sqlite3_finalize);
    int days = 0;
    int failures = 0;
    // Stops after ten failures, so that one broken rule does not report millions of days.
    while (sqlite3_step(statement) == SQLITE_ROW && failures < 10) {
        const TDateParts date{
            sqlite3_column_int(statement, 0), sqlite3_column_int(statement, 1), sqlite3_column_int(statement, 2)};
        const auto count = double(sqlite3_column_int64(statement, 3));
        const int sunday0 = sqlite3_column_int(statement, 4);
        const int monthLength = sqlite3_column_int(statement, 5);
        const bool agrees = EncodeDate(date.Year, date.Month, date.Day) == count && DecodeDate(count) == date
            && DayOfTheWeek(count) == (sunday0 == 0 ? 7 : sunday0)
            && DaysInAMonth(date.Year, date.Month) == monthLength;
        if (!agrees) {
            ++failures;
            ADD_FAILURE() << date.Year << '-' << date.Month << '-' << date.Day << " is day " << count;
        }
        ++days;
    }
    // 9999 years of 365 days plus 2424 leap days. The loop also ends when a step fails, and a
    // short count would show that.
    EXPECT_EQ(days, 3652059);
    EXPECT_EQ(failures, 0);
}

TEST(DateTime, EncodeRefusesWhatIsNoDateOrTime)
{
    struct Case {
        int A, B, C, D;
    };
    // Years 0 and 10000, months 0 and 13, the day after a month's last.
    for (const Case& c : {Case{0, 1, 1}, {10000, 1, 1}, {2024, 0, 1}, {2024, 13, 1}, {2023, 2, 29}, {2024, 4, 31},
             {2024, 1, 0}, {-1, 12, 31}})
        EXPECT_THROW(EncodeDate(c.A, c.B, c.C), EConvertError) << c.A << '-' << c.B << '-' << c.C;
    // A value left out of a case is 0. Each part is refused at its first value past the end, so
    // second 60 is no time, not a leap second.
    for (const Case& c : {Case{24, 0, 0, 0}, {0, 60, 0, 0}, {0, 0, 60, 0}, {0, 0, 0, 1000}, {-1, 0, 0, 0}})
        EXPECT_THROW(EncodeTime(c.A, c.B, c.C, c.D), EConvertError);
    EXPECT_THROW(DaysInAMonth(0, 2), EConvertError);
    TDateTime untouched = 7;
    EXPECT_FALSE(TryEncodeDate(0, 1, 1, untouched));
    EXPECT_EQ(untouched, 7);
    for (double bad : {std::nan(""), std::numeric_limits<double>::infinity(), MinDateTime - 1, MaxDateTime + 1})
        EXPECT_THROW(DecodeDate(bad), EConvertError) << bad;
}

TEST(DateTime, TimeOfDayAndDaysBeforeDayZero)
{
    EXPECT_EQ(EncodeDate(1899, 12, 30), 0);
    EXPECT_EQ(EncodeTime(12, 0, 0, 0), 0.5);
    EXPECT_EQ(EncodeTime(6, 0, 0, 0), 0.25);
    // Before day 0 the fraction still counts forward from midnight: 29 December 1899, 06:00.
    const TDateTime early = EncodeDateTime({1899, 12, 29}, {6, 0, 0, 0});
    // 29 December 1899 is day -1, and the quarter day is taken away from it rather than added,
    // which gives -1.25 and not -0.75.
    EXPECT_EQ(early, -1.25);
    EXPECT_EQ(DecodeDate(early), (TDateParts{1899, 12, 29}));
    EXPECT_EQ(DecodeTime(early), (TTimeParts{6, 0, 0, 0}));
    // Later times of a day before day 0 are smaller numbers, -1.75 being 18:00, so a plain
    // comparison of the doubles would give the wrong order.
    EXPECT_EQ(CompareDateTime(-1.25, -1.75), -1); // 06:00 before 18:00 of the same day
    EXPECT_EQ(TimeOf(-1.75), 0.75);
    const TDateTime t = EncodeDateTime({2024, 9, 2}, {23, 59, 59, 999});
    EXPECT_EQ(DecodeTime(t), (TTimeParts{23, 59, 59, 999}));
    // Rounding to the millisecond may carry into the next day.
    EXPECT_EQ(DecodeDate(EncodeDate(2024, 12, 31) + 0.999999999), (TDateParts{2025, 1, 1}));
    // The value is about 0.09 ms short of midnight and rounds up to 24:00. Date and time must
    // carry together, or the result would be a whole day off.
    EXPECT_EQ(DecodeTime(EncodeDate(2024, 12, 31) + 0.999999999), TTimeParts{});
}

TEST(DateTime, ComparesWithinAMillisecond)
{
    const TDateTime t = EncodeDateTime({2024, 3, 1}, {10, 0, 0, 0});
    // Sums of day fractions are seldom exact in a double, so values closer than a millisecond have
    // to count as equal.
    EXPECT_TRUE(SameDateTime(t, t + 0.4 * OneMillisecond));
    EXPECT_FALSE(SameDateTime(t, t + OneMillisecond));
    EXPECT_EQ(CompareDateTime(t, t + 0.4 * OneMillisecond), 0);
    EXPECT_EQ(CompareDateTime(t, t + OneMillisecond), -1);
    EXPECT_EQ(CompareDateTime(t + 1, t), 1);
}

TEST(DateTime, NowIsAValidLocalMoment)
{
    const TDateTime before = Now();
    const TDateTime today = Date();
    const TDateTime after = Now();
    EXPECT_LE(CompareDateTime(before, after), 0);
    EXPECT_EQ(TimeOf(today), 0);
    // Midnight may pass between the calls, so today may match the day of either reading.
    EXPECT_TRUE(DateOf(before) == today || DateOf(after) == today);
    EXPECT_GT(DecodeDate(before).Year, 2000);
    EXPECT_LT(Time(), 1);
}
