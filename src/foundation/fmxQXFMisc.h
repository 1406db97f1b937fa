#pragma once

// The encodings out of which every line and block of the native format is made: lines of bytes ended by
// CR LF, binary data as hexadecimal text and back, UTF-16 text as hexadecimal digits, the escaped string
// form of text, binary blocks with a 32-bit size, and the readers and writers of the fields of a header
// line. Every item, style, marker and background that stores itself uses these, so that all agree.
//
// Hexadecimal text is written with the upper-case digits and read in either case; two digits make a byte,
// high nibble first. A stored string never holds CR or LF of its own: CR is written as the byte 1 and LF
// as the byte 2. Header fields are read from the NUL-terminated text of a line through a moving cursor;
// every field reader leaves the cursor after its field and one following space.

#include "foundation/fmxQXClasses.h"
#include "foundation/fmxQXTypes.h"
#include "foundation/fmxQXUni.h"

#include <cstdint>
#include <memory>

namespace fw {
class TMemoryStream;
class TStream;
} // namespace fw

namespace folian {

// Lines

/// The bytes of `s`, without a terminator or line end; nothing for an empty `s`.
void QXFWrite(fw::TStream& stream, fw::ByteView s);
/// The UTF-16 little-endian bytes of `s`, two per code unit, without a line end.
void QXFWriteW(fw::TStream& stream, fw::UnicodeView s);
/// The bytes of `s`, then CR LF.
void QXFWriteLine(fw::TStream& stream, fw::ByteView s);
/// The UTF-16 little-endian bytes of `s`, then CR LF as two code units.
void QXFWriteLineW(fw::TStream& stream, fw::UnicodeView s);
/// One body line of text data. Zero bytes (zero code units when `unicode`) become "?", since a zero ends a
/// line for the reader. With `unicode` and `hexUnicode` the line is the hexadecimal text of the raw UTF-16
/// bytes, low byte of each unit first; with `unicode` alone it is the raw bytes ended by U+2029 instead of
/// CR LF; otherwise the bytes ended by CR LF.
void QXFWriteLineX(fw::TStream& stream, fw::ByteView data, bool unicode, bool hexUnicode);

// Hexadecimal text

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

// Binary blocks: a 32-bit little-endian signed byte count, then exactly that many bytes

/// The size of `source`, then its whole content from its first byte. EWriteError for content that a
/// 32-bit size cannot count.
void QXFSaveStreamToStream(const fw::TCustomMemoryStream& source, fw::TStream& stream);
/// A new memory stream holding the bytes, positioned at 0.
std::unique_ptr<TQXMemoryStream> QXFStringToStream(fw::ByteView s);

/// Starts a block whose content is written in place: writes a size placeholder and answers where the
/// block starts, for `QXFEndBinaryBlock`.
std::int64_t QXFBeginBinaryBlock(fw::TStream& stream);
/// Ends the block begun at `start`, whose content runs from after the placeholder to the position: fills
/// in its size and returns to the position. EWriteError for content that a 32-bit size cannot count.
void QXFEndBinaryBlock(fw::TStream& stream, std::int64_t start);

// Stored strings

/// CR becomes the byte 1, LF the byte 2.
TQXRawByteString QXFEncodeLineBreaks(fw::ByteView s);
/// The byte 1 becomes CR, the byte 2 LF.
TQXRawByteString QXFDecodeLineBreaks(fw::ByteView s);
/// UTF-8 with line breaks escaped. U+0000 is written as "?": a zero byte would end the line.
TQXRawByteString UnicodeStringToQXFString(fw::UnicodeView s);
/// Undoes the escaping, then decodes UTF-8 when `utf8` is set, else converts from `codePage`.
TQXUnicodeString QXFStringToUnicodeString(fw::ByteView s, bool utf8, TQXCodePage codePage);
/// As `QXFStringToUnicodeString`, decoding UTF-8 with the framework's decoder.
TQXUnicodeString QXFStringToString(fw::ByteView s, bool utf8, TQXCodePage codePage);

// Header fields. `p` points into NUL-terminated text. Readers answer false for a malformed field and then
// leave `p` where it was; they never raise.

/// An optional minus sign and decimal digits, ended by a space or the end. A lone minus sign reads as 0;
/// a number outside 32 bits is malformed.
bool QXFReadIntegerA(const char*& p, int& value);
/// The same over UTF-16 text.
bool QXFReadIntegerW(const char16_t*& p, int& value);
/// A bare field up to a space or the end; false when it is empty.
bool QXFReadString(const char*& p, TQXRawByteString& s);
/// A field in double quotes, doubled quotes undone, byte by byte so that UTF-8 passes unchanged; empty
/// when `p` is not at a double quote.
TQXRawByteString QXFReadText(const char*& p);
/// A tag field: with `quoted`, a tag in double quotes; otherwise, or when `p` is not at a double quote, a
/// bare field, where a bare "0" means no tag. The text is converted as `QXFStringToUnicodeString` says.
/// False for an empty bare field. Tags are strings whatever `tagsArePChar` says.
bool QXFReadTag(const char*& p, bool tagsArePChar, bool quoted, TQXTag& tag, bool utf8, TQXCodePage codePage);
/// "0" for no tag; any other tag in double quotes (inner ones doubled) as a stored string.
TQXRawByteString QXFSaveTag(bool tagsArePChar, fw::UnicodeView tag);

} // namespace folian
