#pragma once

// Internal to the graphics folder: the character steps of the text algorithms.

#include "foundation/fmxQXCoordFuncs.h"

#include <vector>

namespace folian::grin {

/// True for the three invisible formatting characters: soft hyphen, zero-width space and word joiner.
inline bool IsInvisibleFormattingChar(char16_t ch)
{
    return ch == 0x00AD || ch == 0x200B || ch == 0x2060;
}

/// Per unit of the text: whether a character starts there, stepping as the foundation's cluster step does
/// (a base character with its marks; a surrogate pair is one character). Never reads past `length`.
std::vector<bool> CharStarts(const char16_t* str, int length);

} // namespace folian::grin
