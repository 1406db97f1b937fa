#pragma once

// The aggregate "median": the middle value of the non-empty values, or the mean of the two middle ones.

#include "report/data/fmxQXReportFunctions.h"

namespace tabulon {

class TQXReportMedianCalculator : public TQXReportCustomAggregateFunctionCalculator {
public:
    /// For an odd count the middle value itself, in its own kind; for an even one the mean of the two
    /// middle values as a double. False over no value.
    bool CalculateFunction(
        fw::UnicodeView functionName, IQXReportValueMatrix& ifc, int valueID, fw::Variant& res) override;
    TQXReportFieldType GetFunctionFieldType(fw::UnicodeView, TQXReportFieldType) override { return qxrftFloat; }
};

/// Registers the one "median" calculator of the process with the plug-in manager, and removes it.
void RegisterMedianCalculator();
void UnRegisterMedianCalculator();

} // namespace tabulon
