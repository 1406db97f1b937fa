#pragma once

// The suite's string layer. Every string access goes through these routines: 1-based positions, copy,
// delete, insert and search, numbers, case, replacing, quoting and comparing. Routines that exist for UTF-16
// and for 8-bit text are twins ending in W and A. The layer keeps no state of its own; numbers follow the
// process-wide format settings below.

#include "foundation/fmxQXTypes.h"
#include "framework/core/fwFormat.h"

#include <cstdint>

namespace folian {

// Positions

inline constexpr int QXStrNoIndex = 0; ///< "Not found".
inline constexpr int QXStrLow = 1; ///< The first position of a string.

inline int QXStrHighW(fw::UnicodeView s)
{
    return static_cast<int>(s.size());
}
inline int QXStrHigh(fw::UnicodeView s)
{
    return QXStrHighW(s);
}
inline int QXStrHighA(fw::ByteView s)
{
    return static_cast<int>(s.size());
}
/// A 1-based index is already the index of every platform.
inline int QXGetStrIndex(int index)
{
    return index;
}
inline int QXGet1Index(int index)
{
    return index;
}

// Editing. An index below 1 counts as 1 for copying and inserting; a count beyond the end takes the rest;
// deleting at an index outside the string removes nothing; inserting beyond the end appends.

TQXUnicodeString QXCopyW(fw::UnicodeView s, int index, int count);
TQXAnsiString QXCopyA(fw::ByteView s, int index, int count);
void QXDeleteW(TQXUnicodeString& s, int index, int count);
void QXDeleteA(TQXAnsiString& s, int index, int count);
void QXInsertW(fw::UnicodeView piece, TQXUnicodeString& s, int index);
void QXInsertA(fw::ByteView piece, TQXAnsiString& s, int index);

// Numbers

/// The number format of the process: the decimal separator that numbers are written and read with.
struct TQXFormatSettings {
    char16_t DecimalSeparator = u'.';
};

/// The current format settings, shared by the process. Parsers of file values pass "." explicitly instead.
TQXFormatSettings& QXFormatSettings();

/// General format with 15 significant digits and the current decimal separator.
TQXAnsiString QXFloatToStrA(double value);
TQXUnicodeString QXFloatToStrW(double value);

/// The number in the text, read with the current format settings; raises fw::EConvertError
/// ("'text' is not a valid floating point value") when the text is not one.
double QXStrToFloatA(fw::ByteView text);
double QXStrToFloatW(fw::UnicodeView text);
double QXStrToFloatW(fw::UnicodeView text, const TQXFormatSettings& settings);
/// The number, or `fallback` when the text is not one.
double QXStrToFloatDefW(fw::UnicodeView text, double fallback);
double QXStrToFloatDefW(fw::UnicodeView text, double fallback, const TQXFormatSettings& settings);
/// As above with the current settings but the given decimal separator: readers use it to read "." whatever
/// the settings say.
double QXStrToFloatDefW(fw::UnicodeView text, double fallback, char16_t decimalSeparator);

/// Upper-case hexadecimal without prefix, zero-padded to `digits`; a negative value gives the digits of its
/// two's complement in the width of its type.
TQXAnsiString QXIntToHexA(std::int32_t value, int digits);
TQXAnsiString QXIntToHexA(std::int64_t value, int digits);
TQXUnicodeString QXIntToHexW(std::int32_t value, int digits);
TQXUnicodeString QXIntToHexW(std::int64_t value, int digits);

TQXAnsiString QXIntToStrA(std::int32_t value);
TQXAnsiString QXIntToStrA(std::int64_t value);
TQXUnicodeString QXIntToStrW(std::int32_t value);
TQXUnicodeString QXIntToStrW(std::int64_t value);

/// Integer syntax: an optional sign, then decimal digits, or hexadecimal digits after "$" or "0x". The 8-bit
/// forms take text in the default code page or in UTF-8 alike (the syntax is ASCII). Raises
/// fw::EConvertError when the text is not an integer.
int QXStrToIntA(fw::ByteView text);
int QXStrToIntW(fw::UnicodeView text);
int QXStrToIntDefA(fw::ByteView text, int fallback);
int QXStrToIntDefW(fw::UnicodeView text, int fallback);
std::int64_t QXStrToInt64DefA(fw::ByteView text, std::int64_t fallback);
std::int64_t QXStrToInt64DefW(fw::UnicodeView text, std::int64_t fallback);

// Searching

/// The first position of `piece` in `text`, 0 when absent or when the piece is empty. The 8-bit form serves
/// text in the default code page and in UTF-8 alike.
int QXPosA(fw::ByteView piece, fw::ByteView text);
/// As QXPosA from position `offset`; 0 for an offset of 0 or less, or when fewer than the piece's length
/// bytes remain from the offset. The result is a position in the whole text.
int QXPosExA(fw::ByteView piece, fw::ByteView text, int offset);
int QXPosW(fw::UnicodeView piece, fw::UnicodeView text);
int QXPos(fw::UnicodeView piece, fw::UnicodeView text);
int QXPosExW(fw::UnicodeView piece, fw::UnicodeView text, int offset);

/// The first `ch` in a zero-terminated buffer; the terminator itself for ch = 0; nullptr for a nil buffer
/// or when it is absent.
const char16_t* QXStrScanW(const char16_t* buffer, char16_t ch);
/// The first `ch` among the first `count` units; nullptr when absent or for a nil buffer.
const char16_t* QXStrScanW(const char16_t* buffer, char16_t ch, int count);
/// Length of a zero-terminated buffer (0 for nil), or at most `maximum`.
int QXStrLenW(const char16_t* buffer);
int QXStrLenA(const char* buffer);
int QXStrLenW(const char16_t* buffer, int maximum);
int QXStrLenA(const char* buffer, int maximum);

/// Compares at most `maxLength` units of two buffers, stopping after a zero unit common to both: negative,
/// 0 or positive.
int StrLCompW(const char16_t* a, const char16_t* b, int maxLength);
/// Compares exactly `length` units, zero units included.
int StrLCompW0(const char16_t* a, const char16_t* b, int length);
/// The first occurrence of the first `pieceLength` units of `piece` within the first `textLength` units of
/// `text`; nullptr when either length is 0 or the piece is longer. A candidate that starts on a zero unit is
/// skipped, and each comparison stops at a zero unit common to both.
const char16_t* QXStrPosLW(const char16_t* text, const char16_t* piece, int textLength, int pieceLength);
/// The same over exact unit counts, zero units included.
const char16_t* QXStrPosLW0(const char16_t* text, const char16_t* piece, int textLength, int pieceLength);
/// The first occurrence of `piece` in `text`, both zero-terminated; nullptr when either is nil or empty.
const char16_t* QXStrPosW(const char16_t* text, const char16_t* piece);

// Conversions without a code page, for text known to be ASCII

/// Keeps the low byte of every UTF-16 unit.
TQXAnsiString QXUnicodeStringToAnsiString7(fw::UnicodeView s);
TQXAnsiString QXStringToAnsiString7(fw::UnicodeView s);
/// Widens every byte to the unit of the same value.
TQXUnicodeString QXAnsiStringToUnicodeString7(fw::ByteView s);
TQXUnicodeString QXAnsiStringToString7(fw::ByteView s);
/// The string type of the interface is already UTF-16: the text unchanged.
TQXUnicodeString QXStringToUnicodeString7(fw::UnicodeView s);
TQXUnicodeString QXUnicodeStringToString7(fw::UnicodeView s);

// Case and formatting

TQXUnicodeString QXUpperCaseW(fw::UnicodeView s);
TQXUnicodeString QXLowerCaseW(fw::UnicodeView s);
/// 8-bit text in the default code page: a character changes case where the page holds the other case too.
TQXAnsiString QXUpperCaseA(fw::ByteView s);
TQXAnsiString QXLowerCaseA(fw::ByteView s);
/// The title case of the first unit (QXU_GetTitleCase) followed by the rest unchanged.
TQXUnicodeString QXUpperCaseFirstLetterW(fw::UnicodeView s);

template <class... A> TQXAnsiString QXFormatA(fw::ByteView pattern, const A&... args)
{
    return fw::Format(pattern, args...);
}
template <class... A> TQXUnicodeString QXFormatW(fw::UnicodeView pattern, const A&... args)
{
    return fw::Format(pattern, args...);
}

/// Without leading and trailing characters up to and including the blank.
TQXAnsiString TrimA(fw::ByteView s);

/// True when the unit is below 128 and its byte is in the set.
bool QXCharInSet7(char16_t ch, const TQXAnsiCharSet& set);

// Comparing

/// Case-sensitive comparison of bytes: negative, 0 or positive.
int QXCompareStrA(fw::ByteView a, fw::ByteView b);
/// Caseless comparison: negative, 0 or positive.
int QXCompareTextsW(fw::UnicodeView a, fw::UnicodeView b);
/// Ordinal comparison of UTF-16 units: at the first difference a's unit minus b's, else a's length minus
/// b's. The sorted tables of the suite are searched with it.
int QXCompareStringsW(fw::UnicodeView a, fw::UnicodeView b);

// Building

/// Every lone CR, lone LF and LF CR pair becomes CR LF.
TQXUnicodeString AdjustLineBreaksW(fw::UnicodeView s);
/// `count` copies; empty for a count of 0 or less.
TQXUnicodeString QXMakeStringOfChar(char16_t ch, int count);
TQXAnsiString QXMakeStringOfCharA(char ch, int count);
TQXUnicodeString QXMakeStringOfString(fw::UnicodeView s, int count);
/// Case-sensitive; an empty piece matches.
bool QXBeginsWithW(fw::UnicodeView text, fw::UnicodeView piece);
bool QXEndsWithW(fw::UnicodeView text, fw::UnicodeView piece);

// Replacing. The search resumes after each inserted text, which is never searched again.

TQXUnicodeString QX_ReplaceStrW(fw::UnicodeView text, fw::UnicodeView oldPiece, fw::UnicodeView newPiece);
TQXUnicodeString QX_ReplaceStr(fw::UnicodeView text, fw::UnicodeView oldPiece, fw::UnicodeView newPiece);
TQXAnsiString QX_ReplaceStrA(fw::ByteView text, fw::ByteView oldPiece, fw::ByteView newPiece);
/// Every `ch` replaced by `replacement`, which may be empty or longer than one character.
TQXUnicodeString QX_ReplaceCharW(fw::UnicodeView text, char16_t ch, fw::UnicodeView replacement);
TQXAnsiString QX_ReplaceCharA(fw::ByteView text, char ch, fw::ByteView replacement);
/// Replaces every `ch` by `newCh` in place.
void QX_ReplaceChar2W(TQXUnicodeString& text, char16_t ch, char16_t newCh);

// Quoting

/// The text with every quote character doubled, enclosed in quote characters.
TQXUnicodeString QXQuotedStrW(fw::UnicodeView text, char16_t quote);
TQXAnsiString QXQuotedStrA(fw::ByteView text, char quote);

/// Reads a quoted string from a zero-terminated buffer. When `cursor` points at `quote`, returns the content
/// with doubled quotes reduced to one and leaves the cursor after the closing quote, or at the terminator
/// when there is none; otherwise returns an empty string and leaves the cursor alone.
TQXAnsiString QXExtractQuotedStrA(const char*& cursor, char quote);
/// The same reading as the platform's quoted-string extraction.
TQXAnsiString QXAnsiExtractQuotedStrA(const char*& cursor, char quote);

} // namespace folian
