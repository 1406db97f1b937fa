#pragma once

// Character classes of Markdown, on which emphasis rests: whether a run of `*` or `_` can open or close
// depends on the classes of the characters around it, and the writer places its markers by the same
// classes. Punctuation is that of Unicode 13.0, so that documents keep their emphasis whatever the
// installed Unicode tables say.

#include "foundation/fmxQXTypes.h"

#include <cstdint>

namespace folian {

/// In order: whitespace sorts below punctuation, punctuation below letters (anything else).
FW_ENUM(TQXMDCharType, std::uint8_t, qxmdctWhitespace, qxmdctPunctuation, qxmdctLetter)

/// `!` to `/`, `:` to `@`, `[` to the backtick, `{` to `~`.
bool QX_IsASCIIPunctiation(char32_t ch);
/// ASCII punctuation, or above U+007F a code point of the categories Pc, Pd, Pe, Pf, Pi, Po or Ps.
bool QX_IsPunctuation(char32_t codePoint);
/// TAB, LF, FF, CR, space, U+00A0, U+1680, U+2000 to U+200A, U+202F, U+205F and U+3000.
bool QX_IsUnicodeWhitespace(char32_t codePoint);
/// TAB, VT, FF and space.
bool QX_IsASCIIWhitespace(char32_t ch);
TQXMDCharType QX_GetMDCharType(char32_t codePoint);
/// The class of the character that starts at 1-based `index`, a surrogate pair taken whole; whitespace
/// outside the string.
TQXMDCharType QX_GetMDCharTypeFromIndex(fw::UnicodeView s, int index);
/// The class of the character that ends at 1-based `index`; whitespace outside the string.
TQXMDCharType QX_GetMDCharTypeToIndex(fw::UnicodeView s, int index);

} // namespace folian
