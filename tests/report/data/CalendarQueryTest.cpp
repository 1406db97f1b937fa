/*
 * Runs textual calendar queries through TQXReportCalendarQueryProcessor and checks the records
 * they yield: the days of a month, the twelve months or the seven weekdays. The Calendar helper
 * sets the format settings, executes the query in its constructor and keeps the outcome in Valid,
 * so a test begins with a query already accepted or rejected. Integers walks the processor to its
 * end, so a test that reads single values afterwards first returns to the first record. ErrorOf
 * turns a thrown EFolianError into its text, which lets the tests compare messages.
 */
#include "report/data/fmxQXReportDateTimeQueryProcessor.h"
#include "report/data/fmxQXReportPlugins.h"
#include "report/generator/fmxQXReportStartup.h"

#include "foundation/fmxQXTypes.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace tabulon;

namespace {

struct Calendar {
    explicit Calendar(fw::UnicodeView query) : P(query)
    {
        // The month and weekday names expected below are English, so the settings are fixed here
        // and the results don't depend on the machine's locale.
        P.FormatSettings = fw::TFormatSettings::Create("en_US");
        Valid = P.Execute();
    }
    /// One field of every record, read by walking the processor.
    std::vector<std::int64_t> Integers(fw::UnicodeView name)
    {
        std::vector<std::int64_t> values;
        // GetField throws on a rejected query, so Integers may be called only when Valid is true.
        auto field = P.GetField(name);
        P.MoveToFirstRecord();
        // The count decides whether there is a first value to read; after that the result of
        // MoveToNextRecord ends the loop.
        for (bool more = P.GetRecordCount() > 0; more; more = P.MoveToNextRecord())
            values.push_back(P.GetAsInteger(field));
        return values;
    }
    TQXReportCalendarQueryProcessor P;
    bool Valid = false;
};

std::string ErrorOf(auto&& call)
{
    // When nothing is thrown the result is an empty string, so comparing it with a message also
    // fails if the expected exception doesn't come.
    try {
        call();
    } catch (const folian::EFolianError& e) {
        return e.what();
    }
    return {};
}

} // namespace

TEST(CalendarQuery, QueriesAndTheirRecordCounts)
{
    struct Case {
        fw::UnicodeView Query;
        bool Valid;
        int Count;
        // The default serves the day queries; rejected rows carry it too, but their type isn't
        // compared.
        TQXReportCalendarQueryType Type = qxrcqtDaysInMonth;
    };
    // The month must lie in 1 to 12 and is checked without wrapping: 4294967298 is 2^32 + 2 and
    // would pass as month 2 if cut to 32 bits. February has 28 days in 1900, which is divisible by
    // 100 but not by 400, and 29 in 2000. Words after a complete year are ignored, but a character
    // attached to the year rejects the query.
    const Case cases[] = {
        {u"days in month 2 of 2024", true, 29},
        {u"DAYS  OF  MONTH 1 IN 2023", true, 31},
        {u"days in month 2 of 2023", true, 28},
        {u"days in month 2 of 1900", true, 28},
        {u"days in month 2 of 2000 and the rest", true, 29},
        {u"  days in month 4", true, 30},
        {u"days in month 2", true, 29}, // the year 0 is a leap year
        {u"months", true, 12, qxrcqtMonths},
        {u"months of 2024", true, 12, qxrcqtMonths},
        {u"Week", true, 7, qxrcqtWeek},
        {u"week,days", false, 0},
        {u"days in month 13 of 2024", false, 0},
        {u"days in month 0 of 2024", false, 0},
        {u"days in month 2 of 10000", false, 0},
        {u"days in month 2 of 99999999999999999999", false, 0},
        {u"days in month 4294967298 of 2024", false, 0},
        {u"days month 2 of 2024", false, 0},
        {u"days", false, 0},
        {u"days in", false, 0},
        {u"days in month", false, 0},
        {u"days in month 2 ", false, 0}, // a trailing blank reads as a missing word
        {u"", false, 0},
        {u"   ", false, 0},
        {u"monday", false, 0},
        {u"days in month 2 of 2024x", false, 0},
        {u"days in m\u00f6nth 2 of 2024", false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(fw::UnicodeToUtf8(c.Query));
        Calendar cal(c.Query);
        EXPECT_EQ(cal.Valid, c.Valid);
        EXPECT_EQ(cal.P.IsValidQuery(), c.Valid);
        // The count can be asked of a rejected query as well and is then 0, while moves and field
        // access throw.
        EXPECT_EQ(cal.P.GetRecordCount(), c.Count);
        if (c.Valid) {
            EXPECT_EQ(cal.P.QueryType(), c.Type);
        }
    }
}

TEST(CalendarQuery, DaysOfAMonth)
{
    Calendar cal(u"days in month 2 of 2024");
    auto days = cal.Integers(u"DAY");
    ASSERT_EQ(days.size(), 29U);
    EXPECT_EQ(days.front(), 1);
    EXPECT_EQ(days.back(), 29);
    // Weekdays count from Monday as 1. 1 February 2024 is a Thursday, so the values start at 4,
    // reach 7 on Sunday the 4th and return to 1 on the 5th.
    auto weekdays = cal.Integers(u"day_of_week");
    EXPECT_EQ(
        std::vector<std::int64_t>(weekdays.begin(), weekdays.begin() + 5), (std::vector<std::int64_t>{4, 5, 6, 7, 1}));
    auto weeks = cal.Integers(u"week");
    // 1 February 2024 is a Thursday: the first week has four days, then Monday starts each week.
    EXPECT_EQ(std::vector<std::int64_t>(weeks.begin(), weeks.begin() + 13),
        (std::vector<std::int64_t>{1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 2, 3, 3}));
    // Weeks 2, 3 and 4 start on the 5th, 12th and 19th, and week 5 on the 26th, which takes in the
    // 29th.
    EXPECT_EQ(weeks.back(), 5);

    // A month that starts on a Monday.
    EXPECT_EQ(Calendar(u"days in month 1 of 2024").Integers(u"week")[6], 1);
    // Index 7 is 8 January, the second Monday, where the week number goes up; index 6, Sunday the
    // 7th, still belongs to week 1.
    EXPECT_EQ(Calendar(u"days in month 1 of 2024").Integers(u"week")[7], 2);
}

TEST(CalendarQuery, MonthsAndWeekdaysByName)
{
    Calendar months(u"months");
    EXPECT_EQ(months.Integers(u"month"), (std::vector<std::int64_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
    months.P.MoveToFirstRecord();
    EXPECT_EQ(months.P.GetAsString(months.P.GetField(u"name")), u"January");
    months.P.MoveBy(11);
    EXPECT_EQ(months.P.GetAsString(months.P.GetField(2)), u"Dec");
    EXPECT_EQ(months.P.GetFieldType(months.P.GetField(1)), qxrftText);

    Calendar week(u"week");
    EXPECT_EQ(week.Integers(u"day_of_week"), (std::vector<std::int64_t>{1, 2, 3, 4, 5, 6, 7}));
    week.P.MoveToFirstRecord();
    EXPECT_EQ(week.P.GetAsString(week.P.GetField(u"name")), u"Monday");
    week.P.MoveBy(6);
    EXPECT_EQ(week.P.GetAsString(week.P.GetField(u"short_name")), u"Sun");
    EXPECT_EQ(week.P.GetFieldName(week.P.GetField(0)), u"day_of_week");
    // A name or index that the query doesn't have gives a field that tests false instead of an
    // exception. The name "day" exists for the days of a month but not for a week.
    EXPECT_FALSE(week.P.GetField(u"day"));
    EXPECT_FALSE(week.P.GetField(3));
    EXPECT_FALSE(week.P.GetField(-1));
    EXPECT_EQ(week.P.GetFieldCount(), 3);
}

TEST(CalendarQuery, MovesAndChecks)
{
    Calendar cal(u"days in month 2 of 2024");
    EXPECT_TRUE(cal.P.MoveBy(27));
    EXPECT_FALSE(cal.P.MoveBy(2)); // from the second-to-last record
    // The failed move went from record 28 to beyond 29 and didn't stay on the last record, so a
    // read now throws until the processor is moved back.
    EXPECT_EQ(ErrorOf([&] { cal.P.GetAsInteger(cal.P.GetField(0)); }), "Invalid record index");
    cal.P.MoveToFirstRecord();
    EXPECT_TRUE(cal.P.MoveBy(28));
    EXPECT_FALSE(cal.P.MoveToNextRecord());
    // In 32-bit arithmetic this step equals minus one and would lead from behind the end back to a
    // record; it has to fail instead.
    EXPECT_FALSE(cal.P.MoveBy(4294967295U));
    EXPECT_EQ(ErrorOf([&] { cal.P.IsFieldEmpty(cal.P.GetField(0)); }), "Invalid record index");

    cal.P.MoveToFirstRecord();
    EXPECT_FALSE(cal.P.IsFieldEmpty(cal.P.GetField(0)));
    const std::string invalidField = "Invalid field for a calendar query processor";
    // Values aren't converted between types: field 0 holds a number, and asking for it as text is
    // refused like a field that doesn't exist.
    EXPECT_EQ(ErrorOf([&] { cal.P.GetAsString(cal.P.GetField(0)); }), invalidField);
    EXPECT_EQ(ErrorOf([&] { cal.P.GetFieldName(TQXReportField()); }), invalidField);
    EXPECT_EQ(ErrorOf([&] { cal.P.GetAsFloat(cal.P.GetField(0)); }),
        "The method GetAsFloat is not supported in TQXReportCalendarQueryProcessor");

    Calendar months(u"months");
    months.P.MoveToFirstRecord();
    EXPECT_EQ(ErrorOf([&] { months.P.GetAsInteger(months.P.GetField(1)); }), invalidField);
    EXPECT_EQ(ErrorOf([&] { months.P.GetAsString(months.P.GetField(0)); }), invalidField);

    Calendar invalid(u"days in month 13");
    // std::function gives the different lambdas one type, so a single loop can check that they all
    // report the same message.
    for (auto call : std::initializer_list<std::function<void()>>{[&] { invalid.P.MoveToFirstRecord(); },
             [&] { invalid.P.MoveToNextRecord(); }, [&] { invalid.P.GetField(0); }, [&] { invalid.P.GetFieldCount(); },
             [&] { invalid.P.GetAsInteger(TQXReportField()); }})
        EXPECT_EQ(ErrorOf(call), "Data query is invalid");
}

TEST(CalendarQuery, TheYearZeroHasNoWeekdays)
{
    // Without a year the query uses year 0. The days can still be counted, but a weekday or week
    // number needs a real date, so reading those two fields throws.
    Calendar cal(u"days in month 2");
    EXPECT_EQ(cal.Integers(u"day").size(), 29U);
    cal.P.MoveToFirstRecord();
    EXPECT_THROW(cal.P.GetAsInteger(cal.P.GetField(u"day_of_week")), fw::EConvertError);
    EXPECT_THROW(cal.P.GetAsInteger(cal.P.GetField(u"week")), fw::EConvertError);
}

TEST(CalendarQuery, IsMadeForItsPrefixByClassName)
{
    QXReportStartup();
    fw::UnicodeString className = QXReportPluginManager().GetQueryProcessorClassName(u"Calendar");
    EXPECT_EQ(className, u"TQXReportCalendarQueryProcessor");
    // The manager returns just a class name; the class reference is found by that name, and Create
    // hands the query text to the new processor.
    auto cls = fw::FindClassRef<TQXReportStandardQueryProcessor>(fw::UnicodeToUtf8(className));
    ASSERT_TRUE(cls);
    auto p = cls.Create(fw::UnicodeView(u"week"));
    ASSERT_TRUE(p->Execute());
    EXPECT_EQ(p->GetRecordCount(), 7);
    EXPECT_EQ(p->DataQuery(), u"week");
}
