/*
 * Evaluates expressions given as text, parsing each distinct text once and keeping the outcome in
 * a map. `Execute` looks the text up, runs the parsed items on one evaluator that is created on
 * first use, and copies error details into its own fields. After a false answer, a parser code of
 * `qxpecOK` means that the evaluation failed, not the parse.
 */
#include "report/data/fmxQXReportExprCalculator.h"

namespace tabulon {

TQXExpressionCalculator::TQXExpressionCalculator(fw::TObject* session, const IQXReportTruthValues* truthValues,
    TQXGetIdentifierValueEvent onGetIdentifierValue, TQXIsFunctionNameEvent onGetFunctionInfo,
    TQXCalculateFunctionEvent onCalculateFunction)
    : FReportSession(session)
    , FTruthValues(truthValues)
    , FOnGetIdentifierValue(std::move(onGetIdentifierValue))
    , FOnGetFunctionInfo(std::move(onGetFunctionInfo))
    , FOnCalculateFunction(std::move(onCalculateFunction))
{
}

TQXExpressionCalculator::~TQXExpressionCalculator() = default;

// An evaluator not yet created takes the settings from `FFormatSettings` later. Parsed expressions
// are kept, as the parse is not given the settings.
void TQXExpressionCalculator::SetFormatSettings(const fw::TFormatSettings& value)
{
    FFormatSettings = value;
    if (FEvaluator)
        FEvaluator->FormatSettings = value;
}

const TQXExpressionCalculator::CacheEntry& TQXExpressionCalculator::Lookup(fw::UnicodeView s)
{
    if (FLastEntry && s == FLastKey)
        return *FLastEntry;
    if (auto found = FExpressions.find(s); found != FExpressions.end()) {
        // The key comes from the map, so the shortcut does not depend on how long the caller's
        // text lives.
        FLastKey = found->first;
        FLastEntry = &found->second;
        return found->second;
    }
    // The parse calls no callback that could parse in turn, so the one operator stack serves.
    CacheEntry entry;
    entry.List = std::make_unique<TQXExpressionItemList>();
    FOpStack.Clear();
    int position = 1;
    TQXParserErrorCode error = ParseExpression(s, position, FOpStack, *entry.List, FOnGetFunctionInfo);
    if (error != qxpecOK) {
        // An entry without a list marks a failed parse. It is stored too, so the same faulty text
        // is not parsed again.
        entry.List.reset();
        entry.Error = {error, position};
    }
    // A node's address stays while the map grows, so the entry may be used across nested calls.
    auto added = FExpressions.emplace(fw::UnicodeString(s), std::move(entry)).first;
    FLastKey = added->first;
    FLastEntry = &added->second;
    return added->second;
}

TQXExpressionEvaluator& TQXExpressionCalculator::Evaluator()
{
    if (!FEvaluator) {
        FEvaluator = std::make_unique<TQXExpressionEvaluator>(FReportSession, FTruthValues);
        FEvaluator->OnGetIdentifierValue = FOnGetIdentifierValue;
        FEvaluator->OnCalculateFunction = FOnCalculateFunction;
        FEvaluator->FormatSettings = FFormatSettings;
    }
    return *FEvaluator;
}

bool TQXExpressionCalculator::Execute(fw::UnicodeView s, fw::Variant& res)
{
    res = fw::Variant();
    const CacheEntry& entry = Lookup(s);
    if (!entry.List) {
        FParserErrorCode = entry.Error.ErrorCode;
        FCharIndex = entry.Error.CharIndex;
        FLastExpression = nullptr;
        return false;
    }
    // The expression and its values belong to this call: a callback may run another one meanwhile.
    const TQXExpressionItemList* expression = entry.List.get();
    TQXExpressionEvaluator& evaluator = Evaluator();
    int errorIndex = 0;
    TQXReportEvaluatorErrorCode error = evaluator.Execute(*expression, res, errorIndex);
    // The fields are set after the evaluation because a callback may have run this method and
    // filled them for another expression.
    FParserErrorCode = qxpecOK;
    FLastExpression = expression;
    if (error == qxreeOK)
        return true;
    FEvaluatorErrorCode = error;
    FIdentifierErrorCode = evaluator.IdentifierErrorCode();
    FLastIdentifier = evaluator.LastIdentifier();
    // Turns the item's index into its position in the text; -1 when there is no such item, as in
    // an empty list.
    FCharIndex = errorIndex >= 0 && errorIndex < expression->Count() ? expression->ItemPositions(errorIndex) : -1;
    return false;
}

} // namespace tabulon
