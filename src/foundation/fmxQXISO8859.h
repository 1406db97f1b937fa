#pragma once

// Text between UTF-16 and the parts of ISO/IEC 8859 (1 to 16; part 12 does not exist), for spelling
// dictionaries in "ISO8859-" encodings.

#include "foundation/fmxQXTypes.h"

namespace folian {

/// Builds the reverse table of a part (2..16) if it has a table and it is not built yet. Conversions build
/// it on demand; several threads may do so at once.
void AllocateISO8859Table(int part);

/// Converts `raw` to `text` (toUnicode) or `text` to `raw`. A byte or character that the part lacks becomes
/// "?" and makes the result false; part 12 and parts outside 1..16 convert nothing and give false.
bool ConvertISO8859AndUnicode(TQXRawByteString& raw, TQXUnicodeString& text, int part, bool toUnicode);

} // namespace folian
