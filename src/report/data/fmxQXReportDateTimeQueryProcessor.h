#pragma once

// The calendar query processor: records that come from the calendar instead of from data. It serves the
// data-query prefix "calendar", so that a report table can repeat rows per day, month or weekday:
//
//     days in month M of Y    one record per day: "day", "day_of_week" (1 Monday .. 7 Sunday), "week"
//     days in month M         the same in the year 0, whose dates do not exist: only "day" can be read
//     months                  twelve records: "month", "name", "short_name"
//     week                    seven records, Monday first: "day_of_week", "name", "short_name"
//
// Words are matched in any letter case with any number of blanks between them; "in" and "of" stand for
// each other. After "months", "week" and the year the rest of the text is not read.

#include "report/data/fmxQXReportDataProvider.h"

#include <cstdint>

namespace tabulon {

FW_ENUM(TQXReportCalendarQueryType, std::uint8_t, qxrcqtDaysInMonth, qxrcqtMonths, qxrcqtWeek)
FW_ENUM(TQXCalendarToken, std::uint8_t, qxctUnknown, qxctDays, qxctMonth, qxctMonths, qxctWeek, qxctIn, qxctNumber)

inline constexpr fw::UnicodeView errQXRInvalidDataQuery = u"Data query is invalid";
inline constexpr fw::UnicodeView errQXRInvalidRecordIndex = u"Invalid record index";
inline constexpr fw::UnicodeView errQXRInvalidCalendarField = u"Invalid field for a calendar query processor";

class TQXReportCalendarQueryProcessor : public TQXReportStandardQueryProcessor {
    FW_CLASS(TQXReportCalendarQueryProcessor, TQXReportStandardQueryProcessor)

public:
    using TQXReportStandardQueryProcessor::TQXReportStandardQueryProcessor;

    /// Month and day names come from here; a copy of the default conventions unless the caller sets others.
    fw::TFormatSettings FormatSettings = fw::TFormatSettings::Default();

    /// Parses the query; false when it is not one of the forms above.
    bool Execute() override;
    bool IsValidQuery() override { return FValidQuery; }
    /// The days of the month, 12 or 7; 0 for an invalid query.
    int GetRecordCount() override { return FRecordCount; }

    // Every operation below raises EFolianError "Data query is invalid" for an invalid query. The moves do
    // not check the index; reading outside the records raises "Invalid record index", and a field that the
    // query type lacks "Invalid field for a calendar query processor".

    bool MoveToFirstRecord() override;
    bool MoveToNextRecord() override;
    bool MoveBy(std::uint32_t distance) override;
    /// The field of that name, case ignored.
    TQXReportField GetField(fw::UnicodeView fieldName) override;
    TQXReportField GetField(int index) override;
    TQXReportFieldType GetFieldType(TQXReportField field) override;
    fw::UnicodeString GetFieldName(TQXReportField field) override;
    int GetFieldCount() override;
    fw::UnicodeString GetAsString(TQXReportField field) override;
    /// The day of a days query's "day_of_week" and "week" raises EConvertError in the year 0.
    std::int64_t GetAsInteger(TQXReportField field) override;
    bool IsFieldEmpty(TQXReportField field) override;

    TQXReportCalendarQueryType QueryType() const { return FQueryType; }

private:
    void ParseQuery();
    void CheckValid() const;
    void CheckRecordIndex() const;
    /// The field's position, 1 to 3; "Invalid field" for anything else.
    int FieldPosition(TQXReportField field) const;
    fw::TDateTime CurrentDate() const;

    TQXReportCalendarQueryType FQueryType = qxrcqtDaysInMonth;
    std::int32_t FRecordIndex = 0;
    std::int32_t FMonth = 0;
    std::int32_t FYear = 0;
    std::int32_t FRecordCount = 0;
    bool FValidQuery = false;
};

/// Registers the class by name and for the prefix "calendar"; the add-on's start-up calls it.
void QXRegisterCalendarQueryProcessor();

} // namespace tabulon
