#pragma once

// The expression function "char": the character of a code point, "?" for a control code, a lone
// surrogate or a code beyond U+10FFFF.

#include "report/data/fmxQXReportPlugins.h"

namespace tabulon {

class TQXReportCharCodeCalculator : public TQXReportCustomExpressionFunctionCalculator {
public:
    /// `qxrgeFuncBadParam` unless the one argument is a whole number.
    bool CalculateFunction(fw::UnicodeView functionName, const TQXFunctionArguments& args, fw::Variant& res,
        fw::TObject* session, int& error) override;
    int GetFunctionArgCount(fw::UnicodeView) override { return 1; }
    bool GetFunctionInfo(
        fw::UnicodeView functionName, TQXExpressionFunctionCategory& category, fw::UnicodeString& caption) override;
};

/// Registers the one "char" calculator of the process with the plug-in manager, and removes it.
void RegisterCharCodeCalculator();
void UnRegisterCharCodeCalculator();

} // namespace tabulon
