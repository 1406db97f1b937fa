#pragma once

// The one entry through which a report evaluates expression texts. Each distinct text is parsed once;
// its parsed form, or its parse error, stays in a cache keyed by the exact text until the calculator
// goes, so a text that failed to parse fails the same way each time without being parsed again.
//
// `Execute` raises nothing for a bad expression: only the callbacks may raise. A callback may call
// `Execute` again (a report's "query" function does); the error details then describe the call that
// failed last.

#include "report/data/fmxQXReportEvaluator.h"

#include <memory>
#include <optional>
#include <unordered_map>

namespace tabulon {

/// The outcome of a text that did not parse.
struct TQXExpressionErrorRes {
    TQXParserErrorCode ErrorCode = qxpecOK;
    int CharIndex = 0;
};

class TQXExpressionCalculator {
public:
    /// The session is handed to the callbacks; the truth values (the report generator) answer for
    /// logical operators and conditions. Both must outlive the calculator.
    TQXExpressionCalculator(fw::TObject* session, const IQXReportTruthValues* truthValues,
        TQXGetIdentifierValueEvent onGetIdentifierValue, TQXIsFunctionNameEvent onGetFunctionInfo,
        TQXCalculateFunctionEvent onCalculateFunction);
    TQXExpressionCalculator(const TQXExpressionCalculator&) = delete;
    TQXExpressionCalculator& operator=(const TQXExpressionCalculator&) = delete;
    ~TQXExpressionCalculator();

    /// True when `s` parsed and evaluated without error; `res` is then its value, else unassigned.
    bool Execute(fw::UnicodeView s, fw::Variant& res);

    /// Month and day names, date texts and the decimal separator of numeric texts.
    const fw::TFormatSettings& FormatSettings() const { return FFormatSettings; }
    void SetFormatSettings(const fw::TFormatSettings& value);

    // The details of the last error. A successful call leaves them as they were.

    /// `qxpecOK` when the text of the last call parsed.
    TQXParserErrorCode ParserErrorCode() const { return FParserErrorCode; }
    /// Meaningful after an evaluation error only.
    TQXReportEvaluatorErrorCode EvaluatorErrorCode() const { return FEvaluatorErrorCode; }
    /// The callback's error code and the name it refused, after `qxreeUnknownVariableOrFunctionError`.
    int IdentifierErrorCode() const { return FIdentifierErrorCode; }
    const fw::UnicodeString& LastIdentifier() const { return FLastIdentifier; }
    /// The 1-based position of the last error; -1 when an evaluation error has no item.
    int CharIndex() const { return FCharIndex; }
    /// The parsed form used by the last call; null after a parse error. Owned by the cache.
    const TQXExpressionItemList* LastExpression() const { return FLastExpression; }

private:
    struct CacheEntry {
        std::unique_ptr<TQXExpressionItemList> List; ///< null for a text that did not parse
        TQXExpressionErrorRes Error;
    };

    const CacheEntry& Lookup(fw::UnicodeView s);
    TQXExpressionEvaluator& Evaluator();

    fw::TObject* FReportSession = nullptr;
    const IQXReportTruthValues* FTruthValues = nullptr;
    TQXGetIdentifierValueEvent FOnGetIdentifierValue;
    TQXIsFunctionNameEvent FOnGetFunctionInfo;
    TQXCalculateFunctionEvent FOnCalculateFunction;
    fw::TFormatSettings FFormatSettings = fw::TFormatSettings::Default();

    TQXParserErrorCode FParserErrorCode = qxpecOK;
    TQXReportEvaluatorErrorCode FEvaluatorErrorCode = qxreeOK;
    int FIdentifierErrorCode = 0;
    int FCharIndex = 0;
    const TQXExpressionItemList* FLastExpression = nullptr;
    fw::UnicodeString FLastIdentifier;

    /// Looks texts up by view, so that a cached text costs no copy.
    struct TextHash {
        using is_transparent = void;
        std::size_t operator()(fw::UnicodeView s) const { return std::hash<fw::UnicodeView>()(s); }
    };
    std::unordered_map<fw::UnicodeString, CacheEntry, TextHash, std::equal_to<>> FExpressions;
    /// The entry found last and its key in the map: a text evaluated once per record is compared, not
    /// hashed again.
    fw::UnicodeView FLastKey;
    const CacheEntry* FLastEntry = nullptr;
    TQXOperationStack FOpStack;
    std::unique_ptr<TQXExpressionEvaluator> FEvaluator;
};

} // namespace tabulon
