#pragma once

// The aggregate functions of cross-tab summaries: a name resolves first to a calculator registered with
// the plug-in manager, then to one of the nine built-ins, which compute over a value matrix. Empty
// (Null) values are skipped, but "count" counts every position that has a record.

#include "report/data/fmxQXReportPlugins.h"

#include <array>

namespace tabulon {

FW_ENUM(TQXReportFunction, std::uint8_t, qxrfMin, qxrfMax, qxrfSum, qxrfAverage, qxrfVarS, qxrfVarP, qxrfStDevS,
    qxrfStDevP, qxrfCount, qxrfCustomCalculator)

/// The names of the built-ins; empty for `qxrfCustomCalculator`.
inline constexpr std::array<fw::UnicodeView, qxrfCustomCalculator + 1> QXReportFunctionStr
    = {u"min", u"max", u"sum", u"average", u"var.s", u"var.p", u"stdev.s", u"stdev.p", u"count", u""};

/// A registered calculator of that name (`func` is then `qxrfCustomCalculator`), else a built-in of that
/// name (letter case ignored; `calculator` null); false for neither.
bool GetAggregateFunction(
    fw::UnicodeView name, TQXReportFunction& func, TQXReportCustomAggregateFunctionCalculator*& calculator);

/// The built-in's result over the matrix; false, with `res` Null, when it gives none. min, max and sum
/// compute with 64-bit integers over an integer value and with doubles over a float one, and give
/// nothing over other types. `qxrfCustomCalculator` is computed by its calculator, not here.
bool CalculateAggregateFunction(TQXReportFunction func, IQXReportValueMatrix& ifc, int valueID, fw::Variant& res);

/// The type of the result over a value of `paramFieldType`.
TQXReportFieldType GetFunctionFieldType(TQXReportFunction func, TQXReportFieldType paramFieldType);

/// Calls `visit` with every value that an aggregate covers, in visiting order, Null included.
template <class F> void ForEachMatrixValue(IQXReportValueMatrix& ifc, int valueID, F&& visit)
{
    int r1 = 0, r2 = -1, c1 = 0, c2 = -1;
    ifc.GetRange(r1, r2, c1, c2);
    std::span<const fw::Variant> values = ifc.GetValues(valueID);
    for (int r = r1; r <= r2; ++r) {
        std::span<const int> indexes = ifc.GetIndexes(r);
        for (int c = std::max(c1, 0); c <= c2 && std::size_t(c) < indexes.size(); ++c) {
            int index = indexes[std::size_t(c)];
            if (index >= 0 && std::size_t(index) < values.size())
                visit(values[std::size_t(index)]);
        }
    }
}

} // namespace tabulon
