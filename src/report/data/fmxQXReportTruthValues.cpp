/*
 * Decides whether a value counts as true or false. EvaluateVariant goes by the kind of value and
 * hands texts to EvaluateString. Both return whether there is a truth at all and leave res
 * untouched when there is none.
 */
#include "report/data/fmxQXReportTruthValues.h"

#include "foundation/fmxQXStrFuncs.h"

#include <cmath>

namespace tabulon {

bool TQXReportTruthValues::EvaluateVariant(const fw::Variant& value, bool& res) const
{
    if (value.IsUnassignedOrNull()) {
        res = false;
        return true;
    }
    if (value.IsBoolean() || value.IsInteger()) {
        // An unsigned value can exceed the signed range, so it is read in its own type.
        res = value.Kind() == fw::vkUInt64 ? value.AsUInt64() != 0 : value.AsInt64() != 0;
        return true;
    }
    if (value.IsFloat()) {
        // A NaN fails this comparison and so counts as false.
        res = std::fabs(value.AsDouble()) >= 1e-8;
        return true;
    }
    if (value.IsText())
        return EvaluateString(value.AsString(), res);
    return false;
}

bool TQXReportTruthValues::EvaluateString(fw::UnicodeView s, bool& res) const
{
    struct WordPair {
        fw::UnicodeView True, False;
    };
    static constexpr WordPair words[]
        = {{u"t", u"f"}, {u"y", u"n"}, {u"true", u"false"}, {u"yes", u"no"}, {u"on", u"off"}, {u"1", u"0"}};
    folian::TQXUnicodeString lower = folian::QXLowerCaseW(s);
    // The fixed words come first, so a TrueText of "no" would still read as false.
    for (const WordPair& pair : words) {
        if (lower == pair.True) {
            res = true;
            return true;
        }
        if (lower == pair.False) {
            res = false;
            return true;
        }
    }
    if (lower == folian::QXLowerCaseW(TrueText)) {
        res = true;
        return true;
    }
    if (lower == folian::QXLowerCaseW(FalseText)) {
        res = false;
        return true;
    }
    return false;
}

const TQXReportTruthValues& TQXReportTruthValues::Default()
{
    static const TQXReportTruthValues words;
    return words;
}

} // namespace tabulon
