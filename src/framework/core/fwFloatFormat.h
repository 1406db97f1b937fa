#pragma once

// Floating-point numbers written by a pattern: digit placeholders, a decimal point, thousands grouping,
// an exponent, quoted literal text and up to three sections for positive, negative and zero values. The
// language is defined in docs/float-patterns.md. Separators come from a `TFormatSettings` given with each
// call, so that a caller can change them for one call on a copy; nothing reads the process locale.

#include "framework/core/fwFormatSettings.h"
#include "framework/core/fwString.h"

#include <array>
#include <cstdint>
#include <vector>

namespace fw {

/// A pattern parsed once, to write many values. A default-constructed or empty pattern writes the general
/// format of `FloatToStr`.
class TFloatPattern {
public:
    TFloatPattern() = default;
    explicit TFloatPattern(UnicodeView pattern);

    /// True for an empty pattern.
    bool IsEmpty() const { return FSectionCount == 0; }
    /// Appends the text of `value` to `out`.
    void AppendTo(UnicodeString& out, double value, const TFormatSettings& settings) const;
    UnicodeString Format(double value, const TFormatSettings& settings) const;

private:
    enum TTokenKind : std::uint8_t { tkLiteral, tkIntDigit, tkPoint, tkFracDigit, tkExponent };
    struct TToken {
        TTokenKind Kind = tkLiteral;
        int Index = 0; ///< The placeholder's number, from 0, within its part; for a literal, its start in `FText`.
        int Length = 0; ///< The literal's length.
    };
    struct TSection {
        std::vector<TToken> Tokens;
        int IntPlaceholders = 0;
        int FirstIntZero = -1; ///< The first integer "0", from which on digits are mandatory; -1 for none.
        int FracPlaceholders = 0;
        int LastFracZero = -1; ///< The last fraction "0", up to which digits are mandatory; -1 for none.
        bool Grouping = false;
        bool Scientific = false;
        bool ExponentPlus = false; ///< "E+": the exponent always has a sign.
        int ExponentDigits = 0;
        bool Empty = true; ///< Nothing stood between the semicolons.
    };

    void ParseSection(UnicodeView text, TSection& section);
    /// True when `value` (at least 0) writes as zero in `section`.
    static bool RoundsToZero(const TSection& section, double value);
    void AppendSection(
        UnicodeString& out, const TSection& section, double value, bool minus, const TFormatSettings& settings) const;

    UnicodeString FText; ///< The literal texts of all sections.
    std::array<TSection, 3> FSections;
    int FSectionCount = 0;
};

/// `value` written by `pattern` with the separators of `settings`.
UnicodeString FormatFloat(
    UnicodeView pattern, double value, const TFormatSettings& settings = TFormatSettings::Default());

} // namespace fw
