#pragma once

// Edit masks: a pattern of character positions and literals that a text is formatted through. The
// notation is in docs/edit-masks.md. A mask is read once into a `TEditMask` and can format any number of
// values.

#include "framework/core/fwString.h"

#include <cstdint>
#include <vector>

namespace fw {

class TEditMask {
public:
    /// What one position of a mask takes.
    enum TSlotKind : std::uint8_t {
        skLiteral, ///< a character of the mask itself
        skDigit, ///< 0 (required) and 9 (optional)
        skDigitOrSign, ///< # (optional): a digit, "+" or "-"
        skLetter, ///< L (required) and l (optional)
        skAlphanumeric, ///< A (required) and a (optional)
        skAny, ///< C (required) and c (optional)
    };
    /// How the letters of a position are cased.
    enum TCaseMode : std::uint8_t { cmKeep, cmUpper, cmLower };

    struct TSlot {
        TSlotKind Kind = skLiteral;
        bool Required = false;
        TCaseMode Case = cmKeep;
        char16_t Literal = 0; ///< for `skLiteral`
    };

    /// Reads "characters;literal flag;blank". Without the flag the literals belong to the value; without
    /// the blank it is "_".
    explicit TEditMask(UnicodeView mask);

    const std::vector<TSlot>& Slots() const { return FSlots; }
    /// Whether the value holds the mask's literals at their places.
    bool LiteralsInValue() const { return FLiteralsInValue; }
    char16_t Blank() const { return FBlank; }

    /// The value through the mask: each character position takes the next character of the value that it
    /// accepts; a position left without one shows the blank. Literals come from the mask; when the value
    /// holds them too (`LiteralsInValue`), the value's character at a literal's place is passed over when it
    /// is that literal. Characters of the value that are left over are dropped.
    UnicodeString Format(UnicodeView value) const;

private:
    std::vector<TSlot> FSlots;
    bool FLiteralsInValue = true;
    char16_t FBlank = u'_';
};

/// `value` formatted through `mask` (`TEditMask::Format`). An empty mask gives the value unchanged.
UnicodeString FormatMaskText(UnicodeView mask, UnicodeView value);

} // namespace fw
