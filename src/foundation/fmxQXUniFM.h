#pragma once

// Strong direction of characters and stepping over character clusters. A cluster is a base character with
// the combining marks that follow it; a surrogate pair is one character.

#include "framework/core/fwString.h"

#include <cstdint>
#include <span>

namespace folian {

/// The strong direction of a code point (0..10FFFF): 0 neutral or weak, 1 left-to-right, 2 right-to-left,
/// equal to qxbdUnspecified, qxbdLeftToRight and qxbdRightToLeft. Follows the Bidi_Class property of
/// Unicode 13.0 (L gives 1; R and AL give 2), except that the left-to-right embedding, override and isolate
/// give 1 and their right-to-left twins 2. Surrogate and private-use code points give 1.
std::uint16_t GetCharBiDiClass(char32_t ch);

/// Fills one class per UTF-16 unit of `text`, as many as `classes` holds. Both units of a surrogate pair get
/// the class of the pair; a high surrogate without its low surrogate gets 0; a lone low surrogate gets the
/// class of its own value.
void GetStringCharBiDiClasses(fw::UnicodeView text, std::span<std::uint16_t> classes);

/// The start of the cluster after the one at `p`, in zero-terminated text; `p` itself at the terminator.
/// Controls, format characters and unassigned code points (Cc, Cf, Cn) are clusters of their own and take no
/// marks; marks at `p` itself are joined together.
const char16_t* GetNextChar(const char16_t* p);
/// The same in a text that ends at `end` (not included), which need not be zero-terminated.
const char16_t* GetNextChar(const char16_t* p, const char16_t* end);

/// The start of the cluster before `current`, never before `start`.
const char16_t* GetPrevChar(const char16_t* start, const char16_t* current);

} // namespace folian
