/*
 * Resolves an aggregate's name to a function kind or a registered calculator, and computes the
 * built-in kinds over one value of a matrix. min, max and sum go to MinMaxSum, which keeps a
 * running result; the mean-based kinds first collect doubles and then work on that list. No state
 * is kept between calls, and a failed calculation comes back as false with a Null result.
 */
#include "report/data/fmxQXReportFunctions.h"

#include "foundation/fmxQXStrFuncs.h"

#include <cmath>
#include <vector>

namespace tabulon {

namespace {

/// The non-empty values of an aggregate as numbers.
bool CollectNumbers(IQXReportValueMatrix& ifc, int valueID, std::vector<double>& numbers)
{
    // The walk cannot be stopped from the visitor, so after the first value that is no number the
    // flag turns the remaining visits into no-ops. One such value fails the whole aggregate.
    bool ok = true;
    ForEachMatrixValue(ifc, valueID, [&](const fw::Variant& value) {
        if (VarIsClearOrNull(value) || !ok)
            return;
        fw::Variant v = value;
        if (VarToNumber(v, false))
            numbers.push_back(v.AsDouble());
        else
            ok = false;
    });
    return ok;
}

/// min, max and sum in the value's own arithmetic: 64-bit integers or doubles.
bool MinMaxSum(TQXReportFunction func, IQXReportValueMatrix& ifc, int valueID, fw::Variant& res)
{
    TQXReportFieldType type = ifc.GetFieldType(valueID);
    if (type != qxrftInteger && type != qxrftFloat)
        return false;
    // Brings the running result to the field's kind, so an integer met in a float field still
    // gives a double.
    auto normal = [&](const fw::Variant& v) {
        return type == qxrftInteger ? fw::Variant(v.AsInt64()) : fw::Variant(v.AsDouble());
    };
    fw::Variant result;
    bool any = false, ok = true;
    // A sum starts at 0 and so has a result even when all values are Null; min and max have none
    // then.
    if (func == qxrfSum)
        result = normal(fw::Variant(0));
    ForEachMatrixValue(ifc, valueID, [&](const fw::Variant& value) {
        if (!ok || VarIsClearOrNull(value))
            return;
        fw::Variant v = value;
        if (!VarToNumber(v, false)) {
            ok = false;
            return;
        }
        if (func == qxrfSum)
            result = normal(fw::Add(result, v));
        else if (!any)
            result = normal(v);
        else if (auto order = fw::Compare(result, v); func == qxrfMin ? order > 0 : order < 0)
            result = normal(v); // ties keep the earlier value
        any = true;
    });
    if (!ok || (!any && func != qxrfSum))
        return false;
    res = std::move(result);
    return true;
}

} // namespace

bool GetAggregateFunction(
    fw::UnicodeView name, TQXReportFunction& func, TQXReportCustomAggregateFunctionCalculator*& calculator)
{
    // Registered calculators are asked first, so one registered as "sum" takes the place of the
    // built-in.
    calculator = QXReportPluginManager().GetAggregateFunctionCalculator(name);
    if (calculator) {
        func = qxrfCustomCalculator;
        return true;
    }
    folian::TQXUnicodeString lower = folian::QXLowerCaseW(name);
    // The index doubles as the enum value, so the name table must keep the order of the enum.
    for (int i = 0; i < qxrfCustomCalculator; ++i)
        if (lower == QXReportFunctionStr[std::size_t(i)]) {
            func = TQXReportFunction(i);
            return true;
        }
    return false;
}

bool CalculateAggregateFunction(TQXReportFunction func, IQXReportValueMatrix& ifc, int valueID, fw::Variant& res)
{
    // Set first, so that each early false below leaves Null behind.
    res = fw::Variant::Null();
    try {
        switch (func) {
        case qxrfMin:
        case qxrfMax:
        case qxrfSum:
            return MinMaxSum(func, ifc, valueID, res);
        case qxrfCount: {
            std::int64_t n = 0;
            ForEachMatrixValue(ifc, valueID, [&](const fw::Variant&) { ++n; });
            res = fw::Variant(n);
            return true;
        }
        case qxrfCustomCalculator:
            return false;
        default:
            break;
        }
        std::vector<double> x;
        if (!CollectNumbers(ifc, valueID, x) || x.empty())
            return false;
        double n = double(x.size());
        double mean = 0;
        for (double v : x)
            mean += v;
        mean /= n;
        if (func == qxrfAverage) {
            res = fw::Variant(mean);
            return true;
        }
        // The sample forms divide by n - 1 and so need two values. For 2, 4 and 6 the mean is 4
        // and the squares add up to 8: var.s is 8 / 2 = 4, stdev.s is 2, var.p is 8 / 3.
        bool sample = func == qxrfVarS || func == qxrfStDevS;
        if (sample && x.size() < 2)
            return false;
        double s = 0;
        for (double v : x)
            s += (v - mean) * (v - mean);
        double variance = s / (sample ? n - 1 : n);
        res = fw::Variant(func == qxrfVarS || func == qxrfVarP ? variance : std::sqrt(variance));
        return true;
    } catch (const std::exception&) {
        // An overflowing sum or a value of another kind gives no result.
        res = fw::Variant::Null();
        return false;
    }
}

TQXReportFieldType GetFunctionFieldType(TQXReportFunction func, TQXReportFieldType paramFieldType)
{
    // Tested before the kind, so "count" over a text value is also of unknown type.
    if (paramFieldType != qxrftInteger && paramFieldType != qxrftFloat)
        return qxrftUnknown;
    switch (func) {
    case qxrfMin:
    case qxrfMax:
    case qxrfSum:
        return paramFieldType;
    case qxrfCount:
        return qxrftInteger;
    case qxrfCustomCalculator:
        return qxrftUnknown;
    default:
        return qxrftFloat;
    }
}

} // namespace tabulon
