#pragma once

// Text in the symbol fonts Symbol, Wingdings, Wingdings 2, Wingdings 3 and Webdings. Their glyphs sit at
// byte codes or, in Unicode text, in the private-use area U+F000..U+F0FF. These routines recognise the fonts
// by name, turn their text into the Unicode characters that the glyphs show, bring symbol text back to
// single bytes, and give short ASCII approximations for 8-bit plain-text output.

#include "foundation/fmxQXTypes.h"

#include <cstdint>

namespace folian {

enum TQXKnownSymbolFont : std::uint8_t {
    qxksfSymbol,
    qxksfWingdings,
    qxksfWingdings_2,
    qxksfWingdings_3,
    qxksfWebdings
};

/// True, with the font, for the names of the known symbol fonts in any ASCII letter case.
bool QX_GetKnownSymbolFont(fw::UnicodeView fontName, TQXKnownSymbolFont& font);
bool QX_IsKnownSymbolFont(fw::UnicodeView fontName);

/// The code point that the glyph at `code` shows; "?" where the font has none and for codes outside 20..FF.
char32_t QX_KnownSymbolFontToUnicode(int code, TQXKnownSymbolFont font);

/// Each byte as the character its glyph shows (a surrogate pair above FFFF).
TQXUnicodeString QX_MakeKnownSymbolFontStrA(fw::ByteView text, TQXKnownSymbolFont font);
/// The same for symbol text in Unicode, in the private-use area or at plain codes.
TQXUnicodeString QX_MakeKnownSymbolFontStrW(fw::UnicodeView text, TQXKnownSymbolFont font);
/// QX_MakeKnownSymbolFontStrA for a known symbol font, else the text from code page 0.
TQXUnicodeString QX_MakeKnownSymbolFontStr2A(fw::ByteView text, fw::UnicodeView fontName);
/// QX_MakeKnownSymbolFontStrW for a known symbol font, else the text unchanged.
TQXUnicodeString QX_MakeKnownSymbolFontStr2W(fw::UnicodeView text, fw::UnicodeView fontName);

/// Symbol text back to bytes: a unit from F000 gives its low byte ("?" from F100); with `asBytes` set and
/// the default ANSI code page UTF-8, a unit below 100 gives that byte; otherwise the unit in code page 0.
TQXAnsiString QX_SymbolCharsetToAnsiCharset(fw::UnicodeView text, bool asBytes);
/// Symbol text written either way, moved to the private-use area.
TQXUnicodeString QX_NormalizeUnicodeSymbolStr(fw::UnicodeView text);

/// Text of a run for export: unchanged for a font that is not a known symbol font; otherwise the characters
/// the glyphs show, or, for 8-bit output, the ASCII approximations of Symbol and Wingdings (the text of the
/// other symbol fonts unchanged).
TQXUnicodeString QX_MakeUniStringForExport(fw::UnicodeView text, bool for8BitOutput, fw::UnicodeView fontName);
/// ASCII approximations of Symbol and Wingdings text; "?" where there is none.
TQXUnicodeString MakeSimplifiedSymbolStrW(fw::UnicodeView text);
TQXUnicodeString MakeSimplifiedWingdingsStrW(fw::UnicodeView text);

} // namespace folian
