#pragma once

// What the system checkers of macOS and iOS hand out, as their checkers read it: ranges of UTF-16 units,
// with "not found" as the largest signed 64-bit location, and arrays of strings.

#include "foundation/fmxQXTypes.h"
#include "spelling/fmxQXSpellChecker.h"

#include <cstdint>
#include <limits>
#include <vector>

namespace fw {
class TStringList;
} // namespace fw

namespace folian {

inline constexpr std::int64_t QXNSNotFound = std::numeric_limits<std::int64_t>::max();

struct TQXNSRange {
    std::int64_t Location = 0;
    std::int64_t Length = 0;

    friend bool operator==(const TQXNSRange&, const TQXNSRange&) = default;
};

/// An array of strings; a missing array is an empty one.
using TQXNSStringArray = std::vector<TQXUnicodeString>;

/// The range of a whole text.
inline TQXNSRange NSWholeRange(const TQXUnicodeString& text)
{
    return {0, static_cast<std::int64_t>(text.size())};
}

/// `language` as `languages` lists it (ignoring case); else with every "-" turned into "_", as the
/// systems write their codes. Without a list, always the latter.
TQXUnicodeString NSFixLanguageCode(const fw::TStringList* languages, const TQXUnicodeString& language);

/// A plain string list of the array in its order; null when it is empty.
fw::Owned<fw::TStringList> NSArrayToStringList(const TQXNSStringArray& array);
/// One replacement for each guess, in array order, all over `range` (taken as 32-bit integers).
TQXTextReplacements NSArrayToReplacements(TQXNSRange range, const TQXNSStringArray& guesses);

} // namespace folian
