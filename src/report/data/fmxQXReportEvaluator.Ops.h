#pragma once

// The evaluator's operators and built-in functions. Each takes its operands in order, the first
// operand first, and leaves its result in the first one; a function without arguments gets one
// unassigned slot for its result.

#include "report/data/fmxQXReportEvaluator.h"
#include "report/data/fmxQXReportTypes.h"

namespace tabulon::evaluator {

struct Context {
    const fw::TFormatSettings& Settings;
    const IQXReportTruthValues& Truth;
    /// Code units that "repeat" and "+" may still build in this evaluation.
    mutable std::size_t TextBudget = MaxTextBudget;

    /// Takes `units` from the budget; false, taking nothing, when too few are left.
    bool SpendText(std::size_t units) const
    {
        if (units > TextBudget)
            return false;
        TextBudget -= units;
        return true;
    }
};

using TQXReportEvaluatorErrorCode = tabulon::TQXReportEvaluatorErrorCode;

/// An operator (fmxQXReportEvaluator.cpp) or a built-in function (fmxQXReportEvaluator.Functions.cpp);
/// `qxreeUnknownOperation` for any other kind.
TQXReportEvaluatorErrorCode CalcOperator(TQXParserItemType kind, std::span<fw::Variant> args, const Context& context);
TQXReportEvaluatorErrorCode CalcFunction(TQXParserItemType kind, std::span<fw::Variant> args, const Context& context);

/// The comparison of the "=" family, as the evaluator orders two values: Booleans by truth values, a text
/// against a number as a number, Null and unassigned first.
TQXReportEvaluatorErrorCode CompareValues(
    const fw::Variant& a, const fw::Variant& b, TQXCompareOperation operation, const Context& context, bool& res);

} // namespace tabulon::evaluator
