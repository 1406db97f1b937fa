#pragma once

// A stretch of a text and a proposed replacement for it, as sentence checks report them.

#include "framework/core/fwString.h"

namespace fw {

/// `Pos` is 0-based; both count UTF-16 units.
struct TTextRange {
    int Pos = 0;
    int Length = 0;

    friend bool operator==(const TTextRange&, const TTextRange&) = default;
};

struct TTextReplacement {
    TTextRange Range;
    UnicodeString Value;

    friend bool operator==(const TTextReplacement&, const TTextReplacement&) = default;
};

} // namespace fw
