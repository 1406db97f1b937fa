#pragma once

// The report expression evaluator: computes a parsed expression (postfix items) on a stack of values.
// Every argument is computed before its operator or function, left to right; nothing is
// short-circuited, so both branches of "if" are computed. The first error stops evaluation with a code
// and the index of the item at fault. Nothing raises but the two callbacks.
//
// Each call to `Execute` has its own value stack, so a callback may evaluate another expression with
// the same evaluator (as a report's "query" function does) without disturbing the call that waits.

#include "report/data/fmxQXReportParser.h"
#include "report/data/fmxQXReportTruthValues.h"

#include "framework/core/fwFormatSettings.h"

#include <memory>
#include <span>
#include <vector>

namespace fw {
class TObject;
}

namespace tabulon {

FW_ENUM(TQXReportEvaluatorErrorCode, std::uint8_t, qxreeOK, qxreeWrongOperandType, qxreeWrongArgumentType,
    qxreeUnknownVariableOrFunctionError, qxreeDivisionByZero, qxreeCompareMismatchedOperands, qxreeNumOverflow,
    qxreeArgumentOutOfRange, qxreeOperandNeeded, qxreeTooManyOperands, qxreeUnknownOperation, qxreeUnknownFunction)

/// The arguments of a custom function, in the order written.
using TQXFunctionArguments = std::vector<fw::Variant>;

/// The value of a variable. False when the name has none; `error` then says why (a generator error code).
using TQXGetIdentifierValueEvent
    = fw::Event<bool(fw::UnicodeView name, fw::TObject* session, fw::Variant& value, int& error)>;
/// The result of a custom function. False when it cannot be computed; `error` then says why.
using TQXCalculateFunctionEvent = fw::Event<bool(
    fw::UnicodeView name, const TQXFunctionArguments& args, fw::Variant& res, fw::TObject* session, int& error)>;

/// The longest text that "repeat" and "+" build, in code units: "repeat" refuses a longer result with
/// `qxreeArgumentOutOfRange`, "+" with `qxreeNumOverflow`, so that a template cannot make work without end.
inline constexpr std::size_t MaxTextLength = std::size_t(4) * 1024 * 1024;
/// The most code units that "repeat" and "+" build in all, over one evaluation: past it they fail as for
/// a text too long, so that a long expression of many such texts cannot make work without end either.
inline constexpr std::size_t MaxTextBudget = 4 * MaxTextLength;

/// Values of one evaluation. Clearing keeps the storage.
class TQXValueStack {
public:
    int Count() const { return FCount; }
    void Push(fw::Variant value);
    /// False, with an unassigned value, when the stack is empty.
    bool Pop(fw::Variant& value);
    void Clear() { FCount = 0; }
    /// The top `count` values, the deepest first; `count` must not exceed `Count()`.
    std::span<fw::Variant> Top(int count);
    /// Removes `count` values from the top.
    void Drop(int count) { FCount -= count; }

private:
    std::vector<fw::Variant> FData;
    int FCount = 0;
};

class TQXExpressionEvaluator {
public:
    /// `truthValues` (the report generator) and `session` must outlive the evaluator; without truth
    /// values the fixed words and "true" and "false" are used.
    TQXExpressionEvaluator(fw::TObject* session, const IQXReportTruthValues* truthValues);
    TQXExpressionEvaluator(const TQXExpressionEvaluator&) = delete;
    TQXExpressionEvaluator& operator=(const TQXExpressionEvaluator&) = delete;
    ~TQXExpressionEvaluator();

    TQXGetIdentifierValueEvent OnGetIdentifierValue;
    TQXCalculateFunctionEvent OnCalculateFunction;
    /// Month and day names, date texts and the decimal separator of numeric texts.
    fw::TFormatSettings FormatSettings = fw::TFormatSettings::Default();

    /// The Error answer of the callback that refused the last failing item.
    int IdentifierErrorCode() const { return FIdentifierErrorCode; }
    /// The variable or custom function of the last failing item, without quotes or argument count.
    const fw::UnicodeString& LastIdentifier() const { return FLastIdentifier; }

    /// On `qxreeOK` `value` is the result; otherwise `value` is unassigned and `errorIndex` the 0-based
    /// index of the item at fault (0 for `qxreeTooManyOperands`).
    TQXReportEvaluatorErrorCode Execute(const TQXExpressionItemList& expression, fw::Variant& value, int& errorIndex);

private:
    /// What one call to `Execute` works in, kept for reuse by the next call at the same depth.
    struct Frame {
        TQXValueStack Stack;
        TQXFunctionArguments Args;
    };

    Frame& AcquireFrame();

    fw::TObject* FReportSession = nullptr;
    const IQXReportTruthValues* FTruthValues = nullptr;
    int FIdentifierErrorCode = 0;
    fw::UnicodeString FLastIdentifier;
    /// One frame for each nested call.
    std::vector<std::unique_ptr<Frame>> FFrames;
    int FDepth = 0;
};

} // namespace tabulon
