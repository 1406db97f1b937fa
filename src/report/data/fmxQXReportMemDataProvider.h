#pragma once

// A dataset provider whose data queries may carry field conditions after the dataset's name:
//
//     Orders,CustNo=5, Name='O''Brien', Paid=true
//
// The text before the first comma names the dataset; the conditions are handed to a query processor
// that selects the matching records itself, as suits datasets held in memory. Which datasets take
// conditions, and which processor applies them, a descendant decides; this provider accepts none, so a
// query with conditions yields no processor here. A query without a comma is an ordinary dataset query.
//
// Condition texts: name=value pairs separated by commas, with blanks (U+0020) allowed around the parts.
// A value in apostrophes is text (a doubled apostrophe stands for one); true and false (any case) are
// Booleans; an optional sign and digits an integer; anything else a number in the locale's format,
// whose decimal separator may also be written ".".

#include "report/data/fmxQXReportDBDataProvider.h"

#include <vector>

namespace tabulon {

/// One condition: the field must hold this value.
struct TQXReportCondition {
    fw::UnicodeString FieldName;
    fw::Variant Value;
};
using TQXReportConditions = std::vector<TQXReportCondition>;

/// A dataset processor that holds the conditions of its query. Applying them to the records it returns is
/// its descendants' business.
class TQXReportDBQueryProcessorWithConditions : public TQXReportDBQueryProcessor {
    FW_CLASS(TQXReportDBQueryProcessorWithConditions, TQXReportDBQueryProcessor)

public:
    /// Descendants are made by class reference with these arguments.
    using ConstructorArgs = fw::ConstructorArgs<TQXQueryDataSet, TQXReportRecordCountMode, TQXReportConditions>;

    TQXReportDBQueryProcessorWithConditions(
        TQXQueryDataSet dataSet, TQXReportRecordCountMode useRecordCount, TQXReportConditions conditions)
        : TQXReportDBQueryProcessor(std::move(dataSet), useRecordCount), FConditions(std::move(conditions))
    {
    }

    const TQXReportConditions& Conditions() const { return FConditions; }

protected:
    TQXReportConditions FConditions;
};

using TQXReportCondDBQueryProcessorClass = fw::ClassRef<TQXReportDBQueryProcessorWithConditions>;

class TQXReportDBMemDataProvider : public TQXReportDBDataProvider {
    FW_CLASS(TQXReportDBMemDataProvider, TQXReportDBDataProvider)

public:
    using TQXReportDBDataProvider::TQXReportDBDataProvider;

    /// Number conditions are read with these conventions.
    fw::TFormatSettings FormatSettings = fw::TFormatSettings::Default();

    /// A processor with the query's conditions, or null when the dataset is missing or takes no conditions
    /// or the conditions do not parse; a dataset made for the query is then freed.
    fw::Owned<TQXReportQueryProcessor> CreateQueryProcessor(fw::UnicodeView dataQuery) override;

protected:
    /// Whether the processor class of `GetCondQueryProcessorClass` can apply conditions to the dataset;
    /// false here.
    virtual bool DoesDataSetSupportConditions(fw::TDataSet& dataSet);
    virtual TQXReportCondDBQueryProcessorClass GetCondQueryProcessorClass();
};

/// Appends the conditions of the text; false when it is not a condition list (conditions read before the
/// fault stay appended).
bool ParseConditions(fw::UnicodeView s, TQXReportConditions& conditions,
    const fw::TFormatSettings& settings = fw::TFormatSettings::Default());

} // namespace tabulon
