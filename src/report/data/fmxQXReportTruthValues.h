#pragma once

// Truth values of report values: what "&", "|", "!", the condition of "if" and comparisons with a
// Boolean take a value to mean. The report generator answers them with its own words for true and false;
// the expression evaluator asks through `IQXReportTruthValues`.

#include "framework/core/fwString.h"
#include "framework/core/fwVariant.h"

namespace tabulon {

class IQXReportTruthValues {
public:
    virtual ~IQXReportTruthValues() = default;
    /// True, with the value's truth in `res`, when the value has one.
    virtual bool EvaluateVariant(const fw::Variant& value, bool& res) const = 0;
};

/// The fixed words "t", "y", "true", "yes", "on", "1" and "f", "n", "false", "no", "off", "0", and two
/// words of the caller's, all compared without regard to case.
class TQXReportTruthValues : public IQXReportTruthValues {
public:
    fw::UnicodeString TrueText = u"true";
    fw::UnicodeString FalseText = u"false";

    /// Empty and Null are false; an integer or a Boolean is true unless 0; a float is true when its
    /// magnitude is at least 1e-8; a text is read by `EvaluateString`; any other value has no truth.
    bool EvaluateVariant(const fw::Variant& value, bool& res) const override;
    /// True when the text is a true or a false word, with its truth in `res`.
    bool EvaluateString(fw::UnicodeView s, bool& res) const;

    /// The fixed words with "true" and "false".
    static const TQXReportTruthValues& Default();
};

} // namespace tabulon
