#pragma once

// The style fields of header lines in the native format: the number of a text or paragraph style, or,
// when a document is saved with style names, the style's name in double quotes as a stored string.
// Reading takes either form.

#include "foundation/fmxQXTypes.h"

namespace folian {

class TQXStyle;

/// A text-style field: a number, or else a quoted name, which gives the first text style of exactly that
/// name or 0 when none has it; `nameUsed` tells which. Always true: what is not a number is taken as a
/// name. The cursor is left after the field and one space.
bool QXFReadTextStyle(const TQXStyle& style, const char*& p, int& styleNo, bool utf8, bool& nameUsed);
/// The same for a paragraph-style field.
bool QXFReadParaStyle(const TQXStyle& style, const char*& p, int& paraNo, bool utf8, bool& nameUsed);

/// The name of the text style with `useStyleNames`, else its number. Negative numbers and the largest
/// int (the paragraph's default text style) are always numbers.
TQXRawByteString QXFSaveText(const TQXStyle& style, bool useStyleNames, int styleNo);
/// The name of the paragraph style with `useStyleNames`, else its number; negative numbers are always
/// numbers.
TQXRawByteString QXFSavePara(const TQXStyle& style, bool useStyleNames, int paraNo);

} // namespace folian
