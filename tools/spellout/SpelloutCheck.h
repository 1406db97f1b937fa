#pragma once

// Holds the number spelling of reports against ICU's spellout rules, which we did not write: the program
// tabulon-spellout-check over a million values and more, the tests over a sample.
//
// Each language and gender is compared with ICU's cardinal rule set of that gender. Where the spelling
// departs from ICU on purpose, ICU's text is first changed by that departure alone, and such values are
// counted apart: English without money rules writes "and" after "hundred" and a blank for the hyphen; in
// Portugal the scale words from a billion on are those of Brazil (where ICU uses the long scale), so
// those values are held against ICU's Brazilian text with Portugal's spelling of 16, 17 and 19.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

/// The outcome for one language and gender.
struct SpelloutResult {
    std::string Variant;
    bool Available = true; ///< ICU has the rules.
    std::int64_t Compared = 0;
    std::int64_t Differences = 0; ///< left after the departures made on purpose
    std::int64_t OnPurpose = 0;
    std::vector<std::string> Examples; ///< the first differences: the value, our text and ICU's
};

/// Compares every variant on `values`, keeping up to `examples` differences of each.
std::vector<SpelloutResult> CheckSpellout(std::span<const std::int64_t> values, int examples);
