#pragma once

// String helpers. Positions are 1-based and forgiving: an index or count outside the string is clamped,
// never raised. Each helper exists for UTF-16 text and, where the suite needs it, for 8-bit text.
// Conversions never raise on bad data: undecodable input becomes U+FFFD, and a character that the target
// code page lacks becomes "?". Numbers are read and written with "." whatever the locale.

#include "framework/core/fwException.h"
#include "framework/core/fwSet.h"
#include "framework/core/fwString.h"

#include <cstdint>
#include <optional>

namespace fw {

// --- Editing -------------------------------------------------------------------------------------------

/// Up to `count` characters from position `index`. An index below 1 counts as 1; a count beyond the
/// end takes the rest; an index beyond the end or a count of 0 or less gives an empty string.
UnicodeString Copy(UnicodeView s, int index, int count);
AnsiString Copy(ByteView s, int index, int count);

/// Removes up to `count` characters from position `index`. An index outside 1 to the length removes
/// nothing; a count beyond the end removes the rest.
void Delete(UnicodeString& s, int index, int count);
void Delete(AnsiString& s, int index, int count);

/// Inserts `piece` into `s` before position `index`. An index below 1 inserts at the start, one beyond
/// the end appends.
void Insert(UnicodeView piece, UnicodeString& s, int index);
void Insert(ByteView piece, AnsiString& s, int index);

// --- Searching -----------------------------------------------------------------------------------------

/// The first position of `piece` in `text`, or 0. An empty piece is never found.
int Pos(UnicodeView piece, UnicodeView text);
int Pos(ByteView piece, ByteView text);
/// As Pos, searching from position `offset`; 0 for an offset below 1 or beyond the text.
int PosEx(UnicodeView piece, UnicodeView text, int offset);
int PosEx(ByteView piece, ByteView text, int offset);

// --- Case ----------------------------------------------------------------------------------------------

/// Upper or lower case of the whole text, language-neutral, keeping the length: where the full mapping
/// of the text would change its length (German sharp s becomes SS), each character is mapped alone.
UnicodeString UpperCase(UnicodeView s);
UnicodeString LowerCase(UnicodeView s);
/// ASCII letters only; other bytes are kept.
AnsiString UpperCase(ByteView s);
AnsiString LowerCase(ByteView s);

/// Caseless comparison by full case folding: negative, 0 or positive.
int CompareText(UnicodeView a, UnicodeView b);
bool SameText(UnicodeView a, UnicodeView b);
/// Caseless for ASCII letters; other bytes compare by value.
int CompareText(ByteView a, ByteView b);
bool SameText(ByteView a, ByteView b);
/// Case-sensitive comparison by code unit: negative, 0 or positive.
int CompareStr(UnicodeView a, UnicodeView b);

// --- Trimming and replacing ----------------------------------------------------------------------------

/// Without leading and/or trailing blanks and control characters (everything up to U+0020).
UnicodeString Trim(UnicodeView s);
UnicodeString TrimLeft(UnicodeView s);
UnicodeString TrimRight(UnicodeView s);
AnsiString Trim(ByteView s);
AnsiString TrimLeft(ByteView s);
AnsiString TrimRight(ByteView s);

enum TReplaceFlag : std::uint8_t { rfReplaceAll, rfIgnoreCase };
FW_ENUM_NAMES(TReplaceFlag, rfReplaceAll, rfIgnoreCase)
using TReplaceFlags = Set<TReplaceFlag>;

/// Replaces the first (or, with rfReplaceAll, every) occurrence of `from` by `to`. The search resumes
/// after the inserted text, which is never searched again. An empty `from` changes nothing.
UnicodeString StringReplace(UnicodeView text, UnicodeView from, UnicodeView to, TReplaceFlags flags = {});
AnsiString StringReplace(ByteView text, ByteView from, ByteView to, TReplaceFlags flags = {});

// --- Encodings -----------------------------------------------------------------------------------------

/// A Windows code page number. 0 is the default ANSI page, 1 the default OEM page, 2 the Macintosh
/// page, 65001 UTF-8, 1200 and 1201 UTF-16 little- and big-endian.
using TCodePage = std::uint32_t;

inline constexpr TCodePage CP_ACP = 0;
inline constexpr TCodePage CP_OEMCP = 1;
inline constexpr TCodePage CP_MACCP = 2;
inline constexpr TCodePage CP_UTF16 = 1200;
inline constexpr TCodePage CP_UTF16BE = 1201;
inline constexpr TCodePage CP_UTF8 = 65001;

/// Sets the pages that code pages 0 and 1 stand for (1252 and 437 until then). Call at start-up.
void SetDefaultCodePages(TCodePage ansi, TCodePage oem);
TCodePage DefaultAnsiCodePage();
TCodePage DefaultOemCodePage();
/// The real page that a page number stands for: 0, 1 and 2 resolved, others unchanged.
TCodePage ResolveCodePage(TCodePage page);
/// True when conversions know the code page (after resolving it).
bool IsCodePageSupported(TCodePage page);

/// UTF-8 to UTF-16; each malformed sequence becomes one U+FFFD. A byte order mark is kept as U+FEFF.
UnicodeString Utf8ToUnicode(ByteView s);
/// UTF-16 to UTF-8; each unpaired surrogate becomes U+FFFD.
RawByteString UnicodeToUtf8(UnicodeView s);

/// 8-bit text in a code page to UTF-16. Undecodable bytes become U+FFFD; an unknown code page is taken
/// as the default ANSI page.
UnicodeString AnsiToUnicode(ByteView s, TCodePage page = CP_ACP);
/// UTF-16 to 8-bit text in a code page. A character the page lacks becomes "?"; no look-alike is
/// substituted. An unknown code page is taken as the default ANSI page.
AnsiString UnicodeToAnsi(UnicodeView s, TCodePage page = CP_ACP);

/// The value of a hexadecimal digit of either case, or -1 for any other character.
int HexDigitValue(char32_t c);
/// Binary data as text: two upper-case hexadecimal digits for each byte, high nibble first.
AnsiString BinToHex(ByteView bytes);
/// The bytes of such text, whose digits may be of either case; nothing for text of odd length or with
/// any character that is not a hexadecimal digit.
std::optional<RawByteString> HexToBin(ByteView text);

// --- Numbers -------------------------------------------------------------------------------------------

// Integer text: leading blanks, an optional sign, then decimal digits, or hexadecimal digits after "$"
// or "0x"; nothing may follow. Hexadecimal text may use all bits of the type (the sign bit included).

/// The integer, or EConvertError when the text is not one or is out of range.
int StrToInt(UnicodeView s);
int StrToInt(ByteView s);
std::int64_t StrToInt64(UnicodeView s);
std::int64_t StrToInt64(ByteView s);
/// The integer, or `fallback` when the text is not one.
int StrToIntDef(UnicodeView s, int fallback);
int StrToIntDef(ByteView s, int fallback);
std::int64_t StrToInt64Def(UnicodeView s, std::int64_t fallback);
std::int64_t StrToInt64Def(ByteView s, std::int64_t fallback);
/// The integer, or nothing when the text is not one.
std::optional<int> TryStrToInt(UnicodeView s);
std::optional<int> TryStrToInt(ByteView s);
std::optional<std::int64_t> TryStrToInt64(UnicodeView s);
std::optional<std::int64_t> TryStrToInt64(ByteView s);

// Floating-point text: optional blanks around, an optional sign, digits with an optional decimal
// separator and an optional exponent ("E" or "e", optional sign, digits). Infinities and NaN are refused.

/// The number, or EConvertError when the text is not one.
double StrToFloat(UnicodeView s, WideChar decimalSeparator = u'.');
double StrToFloat(ByteView s, char decimalSeparator = '.');
/// The number, or `fallback` when the text is not one.
double StrToFloatDef(UnicodeView s, double fallback, WideChar decimalSeparator = u'.');
double StrToFloatDef(ByteView s, double fallback, char decimalSeparator = '.');
/// The number, or nothing when the text is not one.
std::optional<double> TryStrToFloat(UnicodeView s, WideChar decimalSeparator = u'.');
std::optional<double> TryStrToFloat(ByteView s, char decimalSeparator = '.');

/// Decimal text of an integer.
UnicodeString IntToStr(std::int64_t value);
AnsiString IntToStrA(std::int64_t value);
/// Upper-case hexadecimal without prefix, zero-padded to at least `digits` (at most 64); a negative
/// value gives the digits of its two's complement in the width of its type.
UnicodeString IntToHex(std::uint64_t value, int digits);
UnicodeString IntToHex(std::uint32_t value, int digits);
UnicodeString IntToHex(std::int64_t value, int digits);
UnicodeString IntToHex(int value, int digits);

/// General format with 15 significant digits: fixed notation when the decimal exponent lies from -4 to
/// 14, else scientific ("1.5E20", "1E-7"); no trailing zeros; "NAN", "INF", "-INF" for the others.
UnicodeString FloatToStr(double value, WideChar decimalSeparator = u'.');
AnsiString FloatToStrA(double value, char decimalSeparator = '.');

/// To the nearest integer, halves to the even neighbour; saturates at the limits of int; NaN gives 0.
int Round(double value);
std::int64_t Round64(double value);
/// Towards zero; saturates at the limits of int; NaN gives 0.
int Trunc(double value);
std::int64_t Trunc64(double value);

} // namespace fw
