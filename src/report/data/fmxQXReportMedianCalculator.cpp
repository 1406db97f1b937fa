/*
 * Computes the median of a matrix value and registers its calculator under the name "median".
 * Pointers to the non-empty values are gathered, partly sorted with Before, and the middle one or
 * two give the result.
 */
#include "report/data/fmxQXReportMedianCalculator.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace tabulon {

namespace {

TQXReportMedianCalculator& MedianCalculator()
{
    // Made at first use and kept until the process ends, so registering and removing pass the same
    // address.
    static TQXReportMedianCalculator calculator;
    return calculator;
}

/// Numbers and Booleans, date-times, texts, then what has no order (NaN).
int Rank(const fw::Variant& v)
{
    if (v.IsNumber() || v.IsBoolean())
        return v.IsFloat() && std::isnan(v.AsDouble()) ? 3 : 0;
    return v.IsDateTime() ? 1 : 2;
}

/// A strict weak order: by rank, then exactly by value (the tolerant comparison of reports is none).
bool Before(const fw::Variant* a, const fw::Variant* b)
{
    int ra = Rank(*a), rb = Rank(*b);
    if (ra != rb)
        return ra < rb;
    if (ra == 2)
        return a->AsString() < b->AsString();
    // NaNs count as equal to one another; the sort needs a consistent order.
    if (ra == 3)
        return false;
    return fw::Compare(*a, *b) < 0;
}

} // namespace

bool TQXReportMedianCalculator::CalculateFunction(
    fw::UnicodeView, IQXReportValueMatrix& ifc, int valueID, fw::Variant& res)
{
    res = fw::Variant();
    std::vector<const fw::Variant*> values;
    ForEachMatrixValue(ifc, valueID, [&](const fw::Variant& v) {
        if (!VarIsClearOrNull(v))
            values.push_back(&v);
    });
    if (values.empty())
        return false;
    // For 9, 1, 5 and 3 this is 2, the upper middle: 5 lands there and the smaller values before
    // it, unsorted. Their maximum, 3, is the lower middle, and the result is 4.0.
    std::size_t middle = values.size() / 2;
    std::nth_element(values.begin(), values.begin() + std::ptrdiff_t(middle), values.end(), Before);
    if (values.size() % 2 == 1) {
        res = *values[middle];
        return true;
    }
    const fw::Variant* lower = *std::max_element(values.begin(), values.begin() + std::ptrdiff_t(middle), Before);
    try {
        res = fw::Variant(fw::Add(*lower, *values[middle]).AsDouble() / 2);
    } catch (const std::exception&) {
        res = fw::Variant();
        return false;
    }
    return true;
}

void RegisterMedianCalculator()
{
    QXReportPluginManager().RegisterAggregateFunctionCalculator(u"median", &MedianCalculator());
}

void UnRegisterMedianCalculator()
{
    QXReportPluginManager().UnRegisterAggregateFunctionCalculator(u"median", &MedianCalculator());
}

} // namespace tabulon
