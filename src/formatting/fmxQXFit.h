#pragma once

// How many characters of a text fit into the rest of a line, found from the widths of a few prefixes: a
// doubling of the upper bound from an estimate, then an interpolation search between the bounds. Widths
// are asked of a measurer that answers prefix widths of one prepared text (a shaped layout answers them
// from its table of cluster edges), so no prefix is shaped twice and not every prefix is measured.

#include "foundation/fmxQXTypes.h"
#include "framework/core/fwString.h"

#include <functional>
#include <optional>
#include <string>
#include <unordered_map>

namespace folian {

/// What the fit is asked for. Lengths are UTF-16 units; widths are in the measurer's units.
struct TQXFitRequest {
    fw::UnicodeView Text; ///< Zero-terminated after `Text.size()` units (character clusters are found in it).
    float Space = 0; ///< Room left on the line.
    float AverageCharWidth = 1; ///< Of the font, for the first estimate; at least 1.
    float HyphenWidth = 0; ///< Of "-", added when a piece ends with a soft hyphen.
    bool SymbolFont = false; ///< Soft hyphens are plain characters then.
    bool Wrap = true; ///< False for a paragraph that may not wrap: the whole text is taken.
    /// Prefix widths never shrink as the prefix grows (plain left-to-right text without soft hyphens), so
    /// that every order of probes finds the same prefix: the search then starts close to the estimate and
    /// grows from the widths it has measured, and `AverageCharWidth` may be the width per unit of the text
    /// seen so far rather than the font's.
    bool Monotone = false;
};

/// The fit: how many units, and the width of that piece (with the hyphen a soft hyphen at its end shows).
struct TQXFitResult {
    int Length = 0;
    float Width = 0;
};

/// The width of the first `length` units of the request's text.
using TQXPrefixWidth = std::function<float(int length)>;

/// The first prefix length that the fit measures (at most the text's length).
int QXFitFirstProbe(const TQXFitRequest& request);

/// The longest prefix, made of whole character clusters, that fits into the room; a soft hyphen never
/// begins the rest. May be 0; the caller decides whether a line takes one cluster anyway.
TQXFitResult QXMaxFitPrefix(const TQXFitRequest& request, const TQXPrefixWidth& prefixWidth);

/// Widths of short texts measured during one formatting pass, by a key of the caller's (the text style and
/// direction) and text: the words that run
/// on across item boundaries are measured once however many of their items look ahead at them. Longer texts
/// are not kept.
class TQXTextWidthCache {
public:
    static constexpr std::size_t MaxTextLength = 64;

    std::optional<float> Find(int key, fw::UnicodeView text) const;
    void Add(int key, fw::UnicodeView text, float width);
    void Clear() { FWidths.clear(); }

private:
    /// The key of the text in `FKey`, a buffer kept so that a look-up allocates nothing.
    const std::u16string& Key(int styleNo, fw::UnicodeView text) const;
    std::unordered_map<std::u16string, float> FWidths;
    mutable std::u16string FKey;
};

} // namespace folian
