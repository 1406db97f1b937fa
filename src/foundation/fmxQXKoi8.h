#pragma once

// Cyrillic text between Windows-1251 and KOI8 (KOI8-U, which holds KOI8-R), for spelling dictionaries in
// KOI8 encodings.

#include "foundation/fmxQXTypes.h"

namespace folian {

/// Converts Windows-1251 bytes to KOI8 in place; a character that KOI8 lacks becomes its black square (94).
void ConvertWinToKoi8(TQXRawByteString& text);
/// Converts KOI8 bytes to Windows-1251 in place; a character that Windows-1251 lacks becomes "?".
void ConvertKoi8ToWin(TQXRawByteString& text);

} // namespace folian
