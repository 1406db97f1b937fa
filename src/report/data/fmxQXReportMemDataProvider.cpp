/*
 * Splits a data query at its first comma into a dataset name and a condition text, and builds a
 * query processor from the two. ParseConditions reads the conditions one character at a time as a
 * state machine, while a ConditionReader holds the name and value in progress and appends each
 * finished pair. CreateQueryProcessor makes the dataset before it looks at the conditions, so it
 * has to free it again when no processor results.
 */
#include "report/data/fmxQXReportMemDataProvider.h"

#include "framework/core/fwStrUtils.h"

namespace tabulon {

namespace {

/// The value of a plain (unquoted) condition value, or nothing when it is none.
std::optional<fw::Variant> PlainValue(fw::UnicodeView text, const fw::TFormatSettings& settings)
{
    if (fw::SameText(text, u"true"))
        return fw::Variant(true);
    if (fw::SameText(text, u"false"))
        return fw::Variant(false);
    // Tried before the floating-point reading, so that «5» stays an integer.
    if (auto number = QXSignedDigitsValue(text, true))
        return number;
    fw::UnicodeString s(text);
    // With a comma as separator, «1.5» is turned into «1,5» before the conversion. The point is
    // the form to use there, since ParseConditions ends an unquoted value at a comma.
    if (settings.DecimalSeparator != u'.')
        if (auto dot = s.find(u'.'); dot != fw::UnicodeString::npos)
            s[dot] = settings.DecimalSeparator;
    if (auto number = fw::TryStrToFloat(s, settings.DecimalSeparator))
        return fw::Variant(*number);
    return std::nullopt;
}

/// The states of the condition reader, named for what it has just read.
enum ConditionState : std::uint8_t {
    csStart, ///< before a name
    csName,
    csAfterName, ///< blanks after a name
    csAfterEquals,
    csQuoted, ///< inside apostrophes
    csPlain,
    csAfterQuote, ///< an apostrophe that closes the value or doubles itself
    csAfterValue ///< blanks after a value
};

struct ConditionReader {
    TQXReportConditions& Conditions;
    const fw::TFormatSettings& Settings;
    fw::UnicodeString Name, Value;

    bool AddPlain()
    {
        auto value = PlainValue(Value, Settings);
        if (!value)
            return false;
        Conditions.push_back({std::move(Name), std::move(*value)});
        // A moved-from string has unspecified content, so it is cleared before the next condition
        // is read.
        Name.clear();
        Value.clear();
        return true;
    }
    void AddQuoted()
    {
        // The value is kept as text without conversion: '5' is a text, while 5 is a number.
        Conditions.push_back({std::move(Name), fw::Variant(Value)});
        Name.clear();
        Value.clear();
    }
};

} // namespace

bool ParseConditions(fw::UnicodeView s, TQXReportConditions& conditions, const fw::TFormatSettings& settings)
{
    // A query such as «Orders,» is refused here instead of being taken as one without conditions.
    if (s.find_first_not_of(u' ') == fw::UnicodeView::npos)
        return false;
    ConditionReader reader{conditions, settings, {}, {}};
    ConditionState state = csStart;
    for (char16_t c : s) {
        bool blank = c == u' ';
        switch (state) {
        case csStart:
            if (!blank) {
                reader.Name = c;
                state = csName;
            }
            break;
        case csName:
            if (blank)
                state = csAfterName;
            else if (c == u',')
                return false;
            else if (c == u'=')
                state = csAfterEquals;
            else
                reader.Name += c;
            break;
        // Only blanks and the equals sign may follow, so a name cannot contain a blank: «Cust
        // No=5» fails at the «N».
        case csAfterName:
            if (c == u'=')
                state = csAfterEquals;
            else if (!blank)
                return false;
            break;
        case csAfterEquals:
            if (c == u'\'') {
                reader.Value.clear();
                state = csQuoted;
            } else if (!blank) {
                reader.Value = c;
                state = csPlain;
            }
            break;
        // Commas and blanks have no special meaning here and become part of the text.
        case csQuoted:
            if (c == u'\'')
                state = csAfterQuote;
            else
                reader.Value += c;
            break;
        case csPlain:
            if (blank || c == u',') {
                if (!reader.AddPlain())
                    return false;
                // After a blank only a comma may follow, so «a=1 b=2» fails at the «b».
                state = blank ? csAfterValue : csStart;
            } else
                reader.Value += c;
            break;
        // Whether an apostrophe closes the value shows only at the next character. In 'O''Brien'
        // the second one after the O adds an apostrophe and returns to the quoted state; the last
        // one is settled by a comma, a blank or the end.
        case csAfterQuote:
            if (c == u'\'') {
                reader.Value += c;
                state = csQuoted;
            } else if (blank || c == u',') {
                reader.AddQuoted();
                state = blank ? csAfterValue : csStart;
            } else
                return false;
            break;
        case csAfterValue:
            if (c == u',')
                state = csStart;
            else if (!blank)
                return false;
            break;
        }
    }
    // The last value has no comma to finish it, so it is added here. Ending after a comma, within
    // a name, after the equals sign or inside open apostrophes makes the text invalid.
    switch (state) {
    case csPlain:
        return reader.AddPlain();
    case csAfterQuote:
        reader.AddQuoted();
        return true;
    case csAfterValue:
        return true;
    default:
        return false;
    }
}

fw::Owned<TQXReportQueryProcessor> TQXReportDBMemDataProvider::CreateQueryProcessor(fw::UnicodeView dataQuery)
{
    std::size_t comma = dataQuery.find(u',');
    if (comma == fw::UnicodeView::npos)
        return TQXReportCustomDBDataProvider::CreateQueryProcessor(dataQuery);
    TQXReportRecordCountMode mode = UseRecordCount;
    TQXQueryDataSet dataSet = CreateDataSet(dataQuery.substr(0, comma), mode);
    if (!dataSet)
        return nullptr;
    TQXReportConditions conditions;
    // Support is asked first, so the text is not parsed for a dataset that takes no conditions.
    if (!DoesDataSetSupportConditions(*dataSet.Get())
        || !ParseConditions(dataQuery.substr(comma + 1), conditions, FormatSettings)) {
        dataSet.Free();
        return nullptr;
    }
    try {
        fw::Owned<TQXReportDBQueryProcessorWithConditions> processor
            = GetCondQueryProcessorClass().Create(std::move(dataSet), mode, std::move(conditions));
        // Not among the constructor arguments, so it is set once the processor exists.
        processor->SupportsRecordCountByDefault = SupportsRecordCountByDefault();
        return processor;
    } catch (...) {
        dataSet.Free();
        throw;
    }
}

bool TQXReportDBMemDataProvider::DoesDataSetSupportConditions(fw::TDataSet&)
{
    // A descendant that answers true must also name its own processor class below, since the one
    // returned here holds the conditions but does not apply them.
    return false;
}

TQXReportCondDBQueryProcessorClass TQXReportDBMemDataProvider::GetCondQueryProcessorClass()
{
    return fw::ClassOf<TQXReportDBQueryProcessorWithConditions>();
}

} // namespace tabulon
