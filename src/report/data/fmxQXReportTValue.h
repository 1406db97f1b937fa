#pragma once

// The query processor whose current record is a set of typed values (`fw::TValue`), as data binding
// presents the members of the current item of a list. Fields are found by position or by name (case
// ignored); a value is fetched afresh on every read. Its field type follows the value's type: an
// enumeration over a Boolean type is a Boolean, a float of the date, time or date-time type that kind,
// a nil object an empty BLOB, a string list a Unicode memo and a bitmap a picture.

#include "framework/core/fwStringList.h"
#include "framework/data/fwValue.h"
#include "report/data/fmxQXReportDataProvider.h"

#include <vector>

namespace tabulon {

inline constexpr fw::UnicodeView errQXRInvalidFieldIndex = u"Invalid field index: %d";

class TQXReportTValueQueryProcessor : public TQXReportQueryProcessor {
    FW_CLASS(TQXReportTValueQueryProcessor, TQXReportQueryProcessor)

public:
    TQXReportTValueQueryProcessor() { FFieldNames.SetCaseSensitive(false); }

    /// The field at a zero-based position (an empty handle for a negative one); reading a position beyond
    /// the fields raises "Invalid field index".
    TQXReportField GetField(int index) override;
    TQXReportField GetField(fw::UnicodeView fieldName) override;
    fw::UnicodeString GetFieldName(TQXReportField field) override;
    /// `qxrftUnknown` for a field that cannot be read.
    TQXReportFieldType GetFieldType(TQXReportField field) override;

    // Each getter raises EFolianError "Invalid field index: %d" (zero-based) for a field outside the
    // record, and fw::EInvalidTypeCast for a value that has no such form.

    fw::UnicodeString GetAsString(TQXReportField field) override;
    /// The ordinal of an enumeration member, else the integer.
    std::int64_t GetAsInteger(TQXReportField field) override;
    double GetAsFloat(TQXReportField field) override;
    fw::TDateTime GetAsDateTime(TQXReportField field) override;
    bool GetAsBoolean(TQXReportField field) override;
    /// No value, or a nil object.
    bool IsFieldEmpty(TQXReportField field) override;
    /// A string list in UTF-16 (after its byte order mark) or a bitmap as PNG; null for other values.
    fw::Owned<fw::TStream> GetAsStream(TQXReportField field) override;

    /// The report type of a value.
    static TQXReportFieldType FieldTypeOf(const fw::TValue& value);

protected:
    /// The current value of the field at a zero-based position below `GetFieldCount`.
    virtual fw::TValue GetTValue(int index) = 0;

    /// Field names by zero-based position; the descendant fills them.
    fw::TStringList FFieldNames;

private:
    /// The value of the field as fetched now; false for a field outside the record.
    bool TryFetch(TQXReportField field, const fw::TValue*& value);
    const fw::TValue& Fetch(TQXReportField field);

    std::vector<fw::TValue> FValues;
};

} // namespace tabulon
