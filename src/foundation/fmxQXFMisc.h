#pragma once

// The byte and text encodings of the native format that the style sheet needs as well: writing bytes,
// binary data as hexadecimal text and back, and UTF-16 text as hexadecimal digits. Hexadecimal text is
// written with the upper-case digits and read in either case; two digits make a byte, high nibble first.

#include "foundation/fmxQXTypes.h"

namespace fw {
class TMemoryStream;
class TStream;
} // namespace fw

namespace folian {

/// The bytes of `s`, without a terminator or line end; nothing for an empty `s`.
void QXFWrite(fw::TStream& stream, fw::ByteView s);

/// Two digits per byte of the whole stream, from its first byte whatever its position.
TQXRawByteString QXFStream2TextString(const fw::TMemoryStream& stream);
/// Two digits per byte.
TQXRawByteString QXEncodeString(fw::ByteView s);
/// Decodes into `stream`, whose size becomes half the text length. False for an odd length (the stream
/// is untouched) or at the first pair that is not two digits (the bytes from there on are zero).
bool QXFTextString2Stream(fw::ByteView text, fw::TMemoryStream& stream);
/// The decoded bytes; empty for an odd length; ends before the first pair that is not two digits.
TQXRawByteString QXDecodeString(fw::ByteView text);

/// Four digits per UTF-16 code unit, most significant first ("A" gives "0041").
TQXRawByteString QXEncodeWideString(fw::UnicodeView s);
/// The same digits as UTF-16 text.
TQXUnicodeString QXEncodeWideString2(fw::UnicodeView s);
/// Empty unless the length is a multiple of 4; ends before the first group that is not four digits.
TQXUnicodeString QXDecodeWideString(fw::ByteView text);

} // namespace folian
