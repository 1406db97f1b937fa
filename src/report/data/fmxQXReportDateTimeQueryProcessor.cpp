/*
 * Serves table rows computed from the calendar, with no stored data behind them. `Execute`
 * lower-cases the query text and runs it through a word reader and a small state machine, which
 * settle the query type, month, year and record count. From then on the cursor is one zero-based
 * record index, and values are worked out from that index, the month and the year when they are
 * asked for. Field handles carry a position from 1 to 3 whose meaning depends on the query type.
 * `Execute` must come first: until it succeeds, the moves, field lookups and value getters raise
 * the invalid-query error.
 */
#include "report/data/fmxQXReportDateTimeQueryProcessor.h"

#include "foundation/fmxQXTypes.h"
#include "framework/core/fwDateTime.h"
#include "framework/core/fwDateTimeFormat.h"
#include "framework/core/fwStrUtils.h"
#include "report/data/fmxQXReportPlugins.h"

#include <algorithm>
#include <array>
#include <limits>

namespace tabulon {

namespace {

using FieldNames = std::array<fw::UnicodeView, 3>;
// A name's place in its list is the field's position less one. The value getters test for that
// position, so reordering names changes which value a field returns.
constexpr FieldNames DaysInMonth_FieldNames = {u"day", u"day_of_week", u"week"};
constexpr FieldNames Months_FieldNames = {u"month", u"name", u"short_name"};
constexpr FieldNames Week_FieldNames = {u"day_of_week", u"name", u"short_name"};

const FieldNames& NamesOf(TQXReportCalendarQueryType type)
{
    switch (type) {
    case qxrcqtMonths:
        return Months_FieldNames;
    case qxrcqtWeek:
        return Week_FieldNames;
    default:
        return DaysInMonth_FieldNames;
    }
}

/// The days of a month; the year 0 counts as a leap year.
int DaysOfMonth(int year, int month)
{
    constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month indexes the table unchecked, so it must already be 1 to 12; `ParseQuery` sees to
    // that. February gives 29 for 2024 and 28 for 2023.
    return month == 2 && fw::IsLeapYear(year) ? 29 : days[month - 1];
}

struct Token {
    TQXCalendarToken Kind = qxctUnknown;
    std::int64_t Number = 0; ///< of a number token, up to one past the 32-bit range
};

/// Reads the next word of a lower-cased query from `pos`: a run of 0-9 and a-z up to a blank or the end.
Token ReadToken(fw::UnicodeView text, std::size_t& pos)
{
    while (pos < text.size() && text[pos] == u' ')
        ++pos;
    std::size_t start = pos;
    while (pos < text.size() && text[pos] != u' ')
        ++pos;
    fw::UnicodeView word = text.substr(start, pos - start);
    // Reached when nothing but blanks was left; the unknown kind makes the parser reject the
    // query.
    if (word.empty())
        return {};
    bool digits = true;
    for (char16_t c : word) {
        bool digit = c >= u'0' && c <= u'9';
        if (!digit && !(c >= u'a' && c <= u'z'))
            return {};
        // One letter makes the whole word a non-number: "12a" goes on to the word list and comes
        // back unknown.
        digits = digits && digit;
    }
    if (digits) {
        // A number past 32 bits fits no month or year: it is kept as one past the range.
        std::int64_t value = 0;
        // Capping at every digit keeps the product far below the 64-bit limit, however long the
        // run: 99999999999 ends as 2147483648, which the month and year checks refuse.
        for (char16_t c : word)
            value = std::min<std::int64_t>(value * 10 + (c - u'0'), std::int64_t(INT32_MAX) + 1);
        return {qxctNumber, value};
    }
    struct Word {
        fw::UnicodeView Text;
        TQXCalendarToken Kind;
    };
    constexpr Word words[] = {{u"days", qxctDays}, {u"month", qxctMonth}, {u"months", qxctMonths}, {u"week", qxctWeek},
        {u"in", qxctIn}, {u"of", qxctIn}};
    for (const auto& w : words)
        if (w.Text == word)
            return {w.Kind, 0};
    return {};
}

} // namespace

// --- Parsing

bool TQXReportCalendarQueryProcessor::Execute()
{
    ParseQuery();
    return FValidQuery;
}

// For a days query, states 0 to 5 await in turn: days, in, month, the month number, of, the year.
// "days in month 2 of 2024" passes through them all; "days in month 2" ends in state 4 with the
// year still 0. Both give 29 records. An early return leaves the query invalid with a count of 0.
void TQXReportCalendarQueryProcessor::ParseQuery()
{
    FValidQuery = false;
    FRecordCount = 0;
    fw::UnicodeString text = fw::LowerCase(FDataQuery);
    std::size_t pos = 0;
    int state = 0;
    bool finished = false;
    // Blanks count as text left, so that trailing blanks read as a word that is not there.
    while (!finished && pos < text.size()) {
        Token token = ReadToken(text, pos);
        if (token.Kind == qxctUnknown)
            return;
        switch (state) {
        case 0:
            if (token.Kind == qxctDays) {
                FQueryType = qxrcqtDaysInMonth;
                state = 1;
            } else if (token.Kind == qxctMonths || token.Kind == qxctWeek) {
                FQueryType = token.Kind == qxctMonths ? qxrcqtMonths : qxrcqtWeek;
                finished = true;
            } else
                return;
            break;
        // One check serves both places where "in" or "of" may stand; the increment leads from 1 to
        // 2 or from 4 to 5.
        case 1:
        case 4:
            if (token.Kind != qxctIn)
                return;
            ++state;
            break;
        case 2:
            if (token.Kind != qxctMonth)
                return;
            state = 3;
            break;
        case 3:
            if (token.Kind != qxctNumber || token.Number < 1 || token.Number > 12)
                return;
            FMonth = std::int32_t(token.Number);
            state = 4;
            break;
        default: // 5
            // A number token is made of digits and cannot be negative, so the upper bound is
            // enough; a written year 0 passes.
            if (token.Kind != qxctNumber || token.Number > 9999)
                return;
            FYear = std::int32_t(token.Number);
            finished = true;
            break;
        }
    }
    // An empty query also gets here, with the query type at its initial days value, and fails on
    // the missing month.
    switch (FQueryType) {
    case qxrcqtMonths:
        FRecordCount = 12;
        break;
    case qxrcqtWeek:
        FRecordCount = 7;
        break;
    default:
        // "days", "days in" and "days in month" name no month, and a month has no day count without one.
        if (FMonth == 0)
            return;
        FRecordCount = DaysOfMonth(FYear, FMonth);
        break;
    }
    FValidQuery = true;
}

// --- Moving

void TQXReportCalendarQueryProcessor::CheckValid() const
{
    if (!FValidQuery)
        throw folian::EFolianError(errQXRInvalidDataQuery);
}

void TQXReportCalendarQueryProcessor::CheckRecordIndex() const
{
    // The moves can leave the index past the last record, so the value getters call this before
    // they use it in a date or as an array index.
    if (FRecordIndex < 0 || FRecordIndex >= FRecordCount)
        throw folian::EFolianError(errQXRInvalidRecordIndex);
}

bool TQXReportCalendarQueryProcessor::MoveToFirstRecord()
{
    CheckValid();
    FRecordIndex = 0;
    return true;
}

bool TQXReportCalendarQueryProcessor::MoveToNextRecord()
{
    return MoveBy(1);
}

bool TQXReportCalendarQueryProcessor::MoveBy(std::uint32_t distance)
{
    CheckValid();
    // The sum is formed in 64 bits and capped, so a huge distance cannot wrap to a negative index.
    // In a week query, 7 on from index 0 gives index 7 and the answer false.
    FRecordIndex = std::int32_t(std::min<std::int64_t>(std::int64_t(FRecordIndex) + distance, INT32_MAX));
    return FRecordIndex < FRecordCount;
}

// --- Fields

TQXReportField TQXReportCalendarQueryProcessor::GetField(fw::UnicodeView fieldName)
{
    CheckValid();
    const auto& names = NamesOf(FQueryType);
    // Keys start at 1 because a key of 0 stands for an empty handle.
    for (std::size_t i = 0; i < names.size(); ++i)
        if (fw::SameText(names[i], fieldName))
            return MakeField(i + 1);
    return {};
}

TQXReportField TQXReportCalendarQueryProcessor::GetField(int index)
{
    CheckValid();
    if (index < 0 || index >= 3)
        return {};
    return MakeField(std::uintptr_t(index) + 1);
}

int TQXReportCalendarQueryProcessor::FieldPosition(TQXReportField field) const
{
    std::uintptr_t key = FieldKey(field);
    // `FieldKey` answers 0 for an empty handle, so the lower bound is what turns such a handle
    // into an error.
    if (key < 1 || key > 3)
        throw folian::EFolianError(errQXRInvalidCalendarField);
    return int(key);
}

fw::UnicodeString TQXReportCalendarQueryProcessor::GetFieldName(TQXReportField field)
{
    CheckValid();
    return fw::UnicodeString(NamesOf(FQueryType)[FieldPosition(field) - 1]);
}

TQXReportFieldType TQXReportCalendarQueryProcessor::GetFieldType(TQXReportField field)
{
    CheckValid();
    int position = FieldPosition(field);
    // A days query has numbers in all three fields; the other types have a number first and then
    // two names.
    return FQueryType == qxrcqtDaysInMonth || position == 1 ? qxrftInteger : qxrftText;
}

int TQXReportCalendarQueryProcessor::GetFieldCount()
{
    CheckValid();
    return 3;
}

// --- Values

fw::TDateTime TQXReportCalendarQueryProcessor::CurrentDate() const
{
    return fw::EncodeDate(FYear, FMonth, FRecordIndex + 1);
}

std::int64_t TQXReportCalendarQueryProcessor::GetAsInteger(TQXReportField field)
{
    CheckValid();
    CheckRecordIndex();
    int position = FieldPosition(field);
    // Position 1 is the record's number in every query type. It needs no date, which is why it can
    // be read in the year 0.
    if (position == 1)
        return FRecordIndex + 1;
    if (FQueryType != qxrcqtDaysInMonth)
        throw folian::EFolianError(errQXRInvalidCalendarField);
    if (position == 2)
        return fw::DayOfTheWeek(CurrentDate());
    int firstDay = fw::DayOfTheWeek(fw::EncodeDate(FYear, FMonth, 1));
    int day = FRecordIndex + 1;
    // Week 1 runs to the first Sunday. If the month starts on a Wednesday (3), days 1 to 5 are
    // week 1, day 6 gives 2 + (6 + 3 - 9) / 7 = 2 and day 13 gives 3.
    return day <= 8 - firstDay ? 1 : 2 + (day + firstDay - 9) / 7;
}

fw::UnicodeString TQXReportCalendarQueryProcessor::GetAsString(TQXReportField field)
{
    CheckValid();
    CheckRecordIndex();
    int position = FieldPosition(field);
    if (FQueryType == qxrcqtDaysInMonth || position == 1)
        throw folian::EFolianError(errQXRInvalidCalendarField);
    bool longName = position == 2;
    // Only the month shows in the result; the year 2000 and day 1 merely complete a date that
    // exists for all twelve.
    if (FQueryType == qxrcqtMonths)
        return fw::FormatDateTime(
            longName ? u"mmmm" : u"mmm", fw::EncodeDate(2000, FRecordIndex + 1, 1), FormatSettings);
    // The names are kept Monday first, as the record numbers count.
    return longName ? FormatSettings.LongDayNames[FRecordIndex] : FormatSettings.ShortDayNames[FRecordIndex];
}

bool TQXReportCalendarQueryProcessor::IsFieldEmpty(TQXReportField)
{
    CheckValid();
    CheckRecordIndex();
    return false;
}

// --- Registration

void QXRegisterCalendarQueryProcessor()
{
    RegisterTQXReportQueryProcessorClass();
    fw::RegisterClass<TQXReportCalendarQueryProcessor>();
    // The prefix is tied to the class by its name, so this text must match the class registered
    // just above.
    QXReportPluginManager().RegisterQueryProcessor(u"calendar", u"TQXReportCalendarQueryProcessor");
}

} // namespace tabulon
