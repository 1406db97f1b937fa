#pragma once

// UTF-16 and 8-bit text: conversions by code page, font charsets, byte order marks and encoding tests, text
// moved between strings and streams, and the character helpers (surrogates, title case, clusters, strong
// direction) that formatting and the readers use. Conversions to an 8-bit code page never fail: a character
// that the code page lacks becomes "?".

#include "foundation/fmxQXClasses.h"
#include "foundation/fmxQXTypes.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>

namespace folian {

class TCustomQXFontInfo;

/// A code page number: 0 the default ANSI page, 1 the default OEM page, 2 the default Macintosh page,
/// 65001 UTF-8, 1200 and 1201 UTF-16 little- and big-endian.
using TQXCodePage = std::uint32_t;

/// The answer of the UTF-16 test. Callers take only qxutYes as UTF-16.
enum TQXUnicodeTestResult : std::uint8_t { qxutNo, qxutYes, qxutProbably, qxutEmpty, qxutError };

/// The encoding that a byte order mark announces.
enum TQXUnicodeEncoding : std::uint8_t { qxueUnknown, qxueUTF8, qxueUTF16, qxueUTF16BE };

// Switches of the platform, set by QXCheckNT at start-up. QXVista is read by the display-text routines and
// QXNT by justification.
extern bool QXNT;
extern bool QXVista;
extern bool QXWin10;
/// Sets QXNT, QXVista and QXWin10.
void QXCheckNT();

// Charsets and code pages

TQXCodePage QXU_Charset2CodePage(TQXFontCharset charset);
TQXFontCharset QXU_CodePage2Charset(TQXCodePage codePage);
/// The Windows language identifier of a charset; 1024 for one without.
int QXU_Charset2Language(TQXFontCharset charset);
/// The default ANSI code page of a Windows locale identifier: the page of the locale's script, and for the
/// Latin script that of its language; 0 for a locale whose script no ANSI page holds; the default ANSI page
/// for an identifier that names no language (the neutral and default locales among them).
/// On Windows the system's locale information answers, through the host's `IQXWindowsLocaleInfo`.
TQXCodePage QXU_GetLocaleCodePage(std::uint32_t localeId);

/// What a Windows host gives the code-page routines.
class IQXWindowsLocaleInfo {
public:
    /// The system's ANSI code page.
    virtual TQXCodePage AnsiCodePage() = 0;
    /// The locale's default ANSI code page as the system's locale information gives it: decimal text, empty
    /// when the system has none.
    virtual TQXUnicodeString DefaultAnsiCodePageText(std::uint32_t localeId) = 0;

protected:
    ~IQXWindowsLocaleInfo() = default;
};

/// The host's locale information on Windows; null (the default) leaves the answer to the built-in tables.
void QXSetWindowsLocaleInfo(IQXWindowsLocaleInfo* info);

TQXCodePage QX_UnicodeEncodingToCodePage(TQXUnicodeEncoding encoding);
int QX_UnicodeEncodingBOMLength(TQXUnicodeEncoding encoding);

// String conversions. An empty input gives an empty output.

/// 8-bit text in a code page to UTF-16; a code page unknown to the system is taken as code page 0.
TQXUnicodeString QXU_AnsiToUnicode(TQXCodePage codePage, fw::ByteView text);
/// UTF-16 to 8-bit text in a code page; a character that the page lacks becomes "?".
TQXAnsiString QXU_UnicodeToAnsi(TQXCodePage codePage, fw::UnicodeView text);
/// Converts without look-alike substitutes, "?" standing for a missing character; true when no character
/// needed it.
bool QXU_UnicodeToAnsiEx(TQXCodePage codePage, fw::UnicodeView text, TQXAnsiString& result);
/// Always false.
bool QXU_CanBeConvertedToAnsi(TQXCodePage codePage, fw::UnicodeView text);
/// Each byte b becomes U+F000 + b, where symbol fonts keep their glyphs.
TQXUnicodeString QXU_SymbolCharsetToUnicode(fw::ByteView text);
TQXRawByteString QXU_AnsiToUTF8(TQXCodePage codePage, fw::ByteView text);
TQXRawByteString QXUtf8Encode(fw::UnicodeView text);
TQXUnicodeString QXU_UTF8ToUnicode(fw::ByteView text);
TQXUnicodeString QXU_UTF8ToString(fw::ByteView text);
/// From UTF-8 when `utf8` is set, else from code page 0.
TQXUnicodeString QXU_AnsiToString(fw::ByteView text, bool utf8);
/// To UTF-8 when `utf8` is set, else to code page 0.
TQXAnsiString QXU_StringToAnsi(fw::UnicodeView text, bool utf8);
/// The string type of the interface is already UTF-16: these return the text unchanged.
TQXUnicodeString QXU_UnicodeToString(fw::UnicodeView text);
TQXUnicodeString QXU_StringToUnicode(fw::UnicodeView text, bool flag);
TQXUnicodeString QXU_UnicodeToUIString(fw::UnicodeView text);
TQXUnicodeString QXU_UIStringToUnicode(fw::UnicodeView text);

/// The UTF-16 little-endian bytes of the text.
TQXRawByteString QXU_GetRawUnicode(fw::UnicodeView text);
/// The reverse; an odd byte count raises EFolianError.
TQXUnicodeString QXU_RawUnicodeToWideString(fw::ByteView raw);
/// Swaps the two bytes of each of the first `count` units in place.
void QXU_SwapWordBytes(char16_t* buffer, int count);
/// Past a U+FEFF mark; past a U+FFFE mark after swapping the bytes of every following unit; otherwise the
/// start of the text.
char16_t* QXU_ProcessByteOrderMark(TQXUnicodeString& text);

// Streams. Each reads from the stream's position to its end. New streams belong to the caller and are
// positioned at their end.

TQXRawByteString QXU_AnsiStreamToAnsiString(fw::TStream& stream);
std::unique_ptr<TQXMemoryStream> QXU_AnsiStringToAnsiStream(fw::ByteView text);
/// The remaining bytes as UTF-16 little-endian; an odd count raises EFolianError.
TQXUnicodeString QXU_UnicodeStreamToUnicodeString(fw::TStream& stream);
TQXAnsiString QXU_UnicodeStreamToAnsiString(fw::TStream& stream, TQXCodePage codePage);
void QXU_UnicodeStreamToAnsiStream(fw::TStream& source, fw::TStream& destination, TQXCodePage codePage);
TQXUnicodeString QXU_AnsiStreamToUnicodeString(fw::TStream& stream, TQXCodePage codePage);
TQXUnicodeString QXU_UTF8StreamToUnicodeString(fw::TStream& stream);
/// New streams holding the text as UTF-8 without a byte order mark.
std::unique_ptr<TQXMemoryStream> QXU_AnsiStringToUTF8Stream(fw::ByteView text, TQXCodePage codePage);
std::unique_ptr<TQXMemoryStream> QXU_AnsiStreamToUTF8Stream(fw::TStream& stream, TQXCodePage codePage);
std::unique_ptr<TQXMemoryStream> QXU_UnicodeStringToUTF8Stream(fw::UnicodeView text);
/// True, leaving the stream after them, when more than two bytes remain and the next three are EF BB BF;
/// otherwise the position stays and the result is false.
bool SkipUTF8BOM(fw::TStream& stream);

// Encoding tests. Failures are answered, never raised.

/// UTF-16 by byte order mark or by a zero byte among the first bytes after the first two.
TQXUnicodeTestResult QX_TestStreamUnicode(fw::TStream& stream);
TQXUnicodeTestResult QX_TestStringUnicode(fw::ByteView raw);
TQXUnicodeTestResult QX_TestFileUnicode(const std::filesystem::path& fileName);
/// True only for a UTF-8 byte order mark at the stream's position.
bool QX_TestStreamUTF8(fw::TStream& stream);
bool QX_TestFileUTF8(const std::filesystem::path& fileName);
TQXUnicodeEncoding QX_CheckBytesUnicodeBOM(const void* buffer, int length);
TQXUnicodeEncoding QX_CheckStringUnicodeBOM(fw::ByteView raw);

// Characters

inline bool QXU_IsHighSurrogate(char16_t ch)
{
    return ch >= 0xD800 && ch <= 0xDBFF;
}
inline bool QXU_IsLowSurrogate(char16_t ch)
{
    return ch >= 0xDC00 && ch <= 0xDFFF;
}
/// The code point of a surrogate pair, or 0 when the units are not a high and a low surrogate in this order.
char32_t QXU_UTF16ToUnicodeChar(char16_t high, char16_t low);
/// One unit, or a surrogate pair for a code point above FFFF.
TQXUnicodeString QXU_UnicodeCharToUTF16(char32_t ch);
/// U+0027, U+0092 (the Windows-1252 right single quotation mark taken as a code point) and U+2019.
bool QXU_IsApostrophe(char16_t ch);
/// The title case of a unit: the digraphs and Greek letters with a title-case form of their own, the
/// ligatures and special letters that become several characters, and otherwise the upper case.
TQXUnicodeString QXU_GetTitleCase(char16_t ch);

/// Cluster steps (GetNextChar, GetPrevChar).
const char16_t* QXU_NextChar(const char16_t* p);
const char16_t* QXU_PrevChar(const char16_t* start, const char16_t* current);
/// Strong direction of each unit (GetStringCharBiDiClasses); the code page is not used.
void QXU_GetStringCharBiDiClasses(TQXCodePage codePage, fw::UnicodeView text, std::span<std::uint16_t> classes);

// Display text (fmxQXUni.Styles.cpp)

/// The text to measure or draw for a run of `textStyle`: unchanged for a symbol font; otherwise in capitals
/// when the style asks for them, a soft hyphen as "-" when it is the last unit and `hyphenAtEnd` is set (the
/// run ends a wrapped line), else as U+00AC when `showSpecialChars` is set and soft hyphens are among the
/// visible special characters, and U+2011 as "-". Only `removeHyphens` changes the length: it drops the
/// remaining soft hyphens (without QXVista also U+200B and U+2060), and each 1-based offset after a dropped
/// unit moves left by one, so that offsets into the text stay on the same characters.
TQXUnicodeString QX_ReturnProcessedStringEx(fw::UnicodeView text, const TCustomQXFontInfo& textStyle, bool hyphenAtEnd,
    bool showSpecialChars, bool removeHyphens, bool symbolFont, int& offset1, int& offset2);
TQXUnicodeString QX_ReturnProcessedString(fw::UnicodeView text, const TCustomQXFontInfo& textStyle, bool hyphenAtEnd,
    bool showSpecialChars, bool removeHyphens, bool symbolFont);

} // namespace folian
