/*
 * Recognises a symbol font by its name and turns its text into Unicode characters or, for Symbol
 * and Wingdings, ASCII approximations. The mapping works on bytes: conversions that take UTF-16
 * first go through QX_SymbolCharsetToAnsiCharset, so private-use and plain codes share the same
 * tables. The font value links the two halves, since QX_GetKnownSymbolFont makes it from a
 * position in FontNames and QX_KnownSymbolFontToUnicode indexes CodeTables with it.
 * QX_MakeUniStringForExport chooses between the exact characters and the approximations.
 */
#include "foundation/fmxQXSymbolStrFuncs.h"

#include "foundation/fmxQXStrFuncs.h"
#include "foundation/fmxQXUni.h"
#include "framework/core/fwStrUtils.h"

namespace folian {

namespace {

#include "foundation/fmxQXSymbolFontTables.inc"

// Indexed by TQXKnownSymbolFont, so the order must be that of the enumeration. Entry 0 of a table
// belongs to code 0x20, and 224 entries are needed to reach 0xFF. A zero entry marks a code
// without a character.
constexpr const char32_t* CodeTables[] = {SymbolCodes, WingdingsCodes, Wingdings2Codes, Wingdings3Codes, WebdingsCodes};

// The position of a name is cast straight to TQXKnownSymbolFont, so this order must match the
// enumeration too.
constexpr fw::UnicodeView FontNames[] = {u"Symbol", u"Wingdings", u"Wingdings 2", u"Wingdings 3", u"Webdings"};

bool SameAsciiText(fw::UnicodeView a, fw::UnicodeView b)
{
    if (a.size() != b.size())
        return false;
    // Folds A..Z alone, independent of locale; other characters must match exactly.
    auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c; };
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i]))
            return false;
    return true;
}

// The result views a string literal, which outlives the call. Text built at run time would need an
// owning string, as SimplifiedWingdingsByte returns.
fw::ByteView SimplifiedSymbolByte(unsigned char b)
{
    switch (b) {
    case 0xA7:
    case 0xA8:
    case 0xA9:
    case 0xAA:
    case 0xB7:
    case 0xD7:
    case 0xE0:
        return "*";
    case 0xAB:
        return "<->";
    case 0xAC:
        return "<-";
    case 0xAE:
        return "->";
    case 0xB1:
        return "+/-";
    case 0xDB:
        return "<=>";
    case 0xDC:
        return "<=";
    case 0xDE:
        return "=>";
    default:
        return "?";
    }
}

bool In(unsigned char b, unsigned char first, unsigned char last)
{
    return b >= first && b <= last;
}

// The circled digits 0..9 become the digit in parentheses. Ten (8A and 95) has no one-digit form and is
// written the same way with its two digits.
TQXAnsiString SimplifiedWingdingsByte(unsigned char b)
{
    // The offset lands on the ASCII digits: 0x83 - 0x50 is 0x33, giving "(3)". The second run
    // starts at 0x8B, hence its offset 0x5B.
    if (In(b, 0x80, 0x89))
        return {'(', static_cast<char>(b - 0x50), ')'};
    if (In(b, 0x8B, 0x94))
        return {'(', static_cast<char>(b - 0x5B), ')'};
    if (b == 0x8A || b == 0x95)
        return "(10)";
    switch (b) {
    case 0x4A:
        return ":)";
    case 0x4B:
        return ":|";
    case 0x4C:
        return ":(";
    case 0x6A:
        return "et";
    case 0x6B:
        return "&";
    case 0x6F:
    case 0x70:
        return "[ ]";
    case 0x78:
    case 0xFD:
        return "[x]";
    case 0xFE:
        return "[v]";
    case 0xD7:
    case 0xDB:
    case 0xDF:
        return "<-";
    case 0xD8:
    case 0xDC:
    case 0xE0:
        return "->";
    case 0xD9:
    case 0xDD:
    case 0xE1:
    case 0xE9:
    case 0xF1:
        return "^";
    case 0xDE:
    case 0xE2:
    case 0xEA:
    case 0xF2:
    case 0xFC:
        return "v";
    case 0xE7: // the wide left arrows
    case 0xEF:
        return "<=";
    case 0xE8: // the wide right arrows
    case 0xF0:
        return "=>";
    case 0xF3:
        return "<=>";
    default:
        break;
    }
    // The gaps at 0x6F, 0x70 and 0x78 are codes the switch has already answered; 0x79 is in
    // neither and becomes "?".
    if (In(b, 0x6C, 0x6E) || In(b, 0x71, 0x77) || In(b, 0x7A, 0x7C) || In(b, 0x9E, 0xC2))
        return "*";
    return "?";
}

// Each byte replaced by its approximation.
TQXAnsiString MakeSimplifiedSymbolStrA(fw::ByteView text)
{
    TQXAnsiString result;
    for (char c : text)
        result.append(SimplifiedSymbolByte(static_cast<unsigned char>(c)));
    return result;
}

TQXAnsiString MakeSimplifiedWingdingsStrA(fw::ByteView text)
{
    TQXAnsiString result;
    for (char c : text)
        result.append(SimplifiedWingdingsByte(static_cast<unsigned char>(c)));
    return result;
}

} // namespace

// Writes `font` only on a match, so callers must test the result before reading it.
bool QX_GetKnownSymbolFont(fw::UnicodeView fontName, TQXKnownSymbolFont& font)
{
    for (std::size_t i = 0; i < std::size(FontNames); ++i)
        if (SameAsciiText(fontName, FontNames[i])) {
            font = static_cast<TQXKnownSymbolFont>(i);
            return true;
        }
    return false;
}

bool QX_IsKnownSymbolFont(fw::UnicodeView fontName)
{
    TQXKnownSymbolFont font;
    return QX_GetKnownSymbolFont(fontName, font);
}

char32_t QX_KnownSymbolFontToUnicode(int code, TQXKnownSymbolFont font)
{
    // Keeps both indexes inside the tables: code 0xB7 reads entry 0x97, and 0xFF the last one,
    // 223.
    if (code < 0x20 || code > 0xFF || font > qxksfWebdings)
        return U'?';
    char32_t ch = CodeTables[font][code - 0x20];
    return ch != 0 ? ch : U'?';
}

TQXUnicodeString QX_MakeKnownSymbolFontStrA(fw::ByteView text, TQXKnownSymbolFont font)
{
    TQXUnicodeString result;
    result.reserve(text.size());
    // The cast matters where char is signed: byte 0xB7 would otherwise arrive as -73 and come out
    // as "?".
    for (char c : text)
        result.append(QXU_UnicodeCharToUTF16(QX_KnownSymbolFontToUnicode(static_cast<unsigned char>(c), font)));
    return result;
}

TQXUnicodeString QX_MakeKnownSymbolFontStrW(fw::UnicodeView text, TQXKnownSymbolFont font)
{
    // Passing true keeps one byte per unit on a UTF-8 system, where U+00B7 would otherwise become
    // C2 B7 and be mapped as two glyphs.
    return QX_MakeKnownSymbolFontStrA(QX_SymbolCharsetToAnsiCharset(text, true), font);
}

TQXUnicodeString QX_MakeKnownSymbolFontStr2A(fw::ByteView text, fw::UnicodeView fontName)
{
    TQXKnownSymbolFont font;
    return QX_GetKnownSymbolFont(fontName, font) ? QX_MakeKnownSymbolFontStrA(text, font) : QXU_AnsiToUnicode(0, text);
}

TQXUnicodeString QX_MakeKnownSymbolFontStr2W(fw::UnicodeView text, fw::UnicodeView fontName)
{
    TQXKnownSymbolFont font;
    return QX_GetKnownSymbolFont(fontName, font) ? QX_MakeKnownSymbolFontStrW(text, font) : TQXUnicodeString(text);
}

TQXAnsiString QX_SymbolCharsetToAnsiCharset(fw::UnicodeView text, bool asBytes)
{
    const bool utf8System = fw::ResolveCodePage(0) == fw::CP_UTF8;
    TQXAnsiString result;
    result.reserve(text.size());
    for (char16_t u : text) {
        // U+F0B7 gives byte B7. This test comes first, so private-use units never reach the code
        // page conversion.
        if (u >= 0xF000)
            result.push_back(u - 0xF000 < 0x100 ? static_cast<char>(u - 0xF000) : '?');
        else if (asBytes && utf8System)
            result.push_back(u < 0x100 ? static_cast<char>(u) : '?');
        else
            result.append(QXU_UnicodeToAnsi(0, fw::UnicodeView(&u, 1)));
    }
    return result;
}

TQXUnicodeString QX_NormalizeUnicodeSymbolStr(fw::UnicodeView text)
{
    // Going down to bytes first gives U+F0B7 and a plain B7 the same form before both are moved
    // up.
    return QXU_SymbolCharsetToUnicode(QX_SymbolCharsetToAnsiCharset(text, true));
}

TQXUnicodeString QX_MakeUniStringForExport(fw::UnicodeView text, bool for8BitOutput, fw::UnicodeView fontName)
{
    TQXKnownSymbolFont font;
    // Tested before the output kind, so ordinary text is returned as it is for 8-bit output as
    // well.
    if (!QX_GetKnownSymbolFont(fontName, font))
        return TQXUnicodeString(text);
    if (!for8BitOutput)
        return QX_MakeKnownSymbolFontStrW(text, font);
    switch (font) {
    case qxksfSymbol:
        return MakeSimplifiedSymbolStrW(text);
    case qxksfWingdings:
        return MakeSimplifiedWingdingsStrW(text);
    default:
        return TQXUnicodeString(text);
    }
}

TQXUnicodeString MakeSimplifiedSymbolStrW(fw::UnicodeView text)
{
    // U+F0AE becomes byte AE and then "->". The approximations are pure ASCII, so the text to
    // widen holds no byte above 7F.
    return QXAnsiStringToUnicodeString7(MakeSimplifiedSymbolStrA(QX_SymbolCharsetToAnsiCharset(text, true)));
}

TQXUnicodeString MakeSimplifiedWingdingsStrW(fw::UnicodeView text)
{
    return QXAnsiStringToUnicodeString7(MakeSimplifiedWingdingsStrA(QX_SymbolCharsetToAnsiCharset(text, true)));
}

} // namespace folian
