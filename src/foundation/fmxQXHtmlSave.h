#pragma once

// HTML text and the values of CSS declarations and HTML attributes. Output is 8-bit: UTF-8, or an ANSI
// form in which every character outside ASCII is a numeric character reference. Runs of spaces and spaces
// at item boundaries are kept visible with "&nbsp;" where asked. Colours are 32-bit ARGB; the colour 0
// (fully transparent black) means no colour. Opacity is 0..100000.

#include "foundation/fmxQXStyleTypes.h"
#include "foundation/fmxQXSymbolStrFuncs.h"
#include "foundation/fmxQXTypes.h"
#include "foundation/fmxQXUni.h"

#include <cstdint>

namespace fw {
class TFont;
}

namespace folian {

class TQXFont;
class TQXStyle;

// Text to HTML

/// How a piece of text is written.
struct TQXHTMLTextFlags {
    bool Raw = false; ///< Written without escaping.
    bool SpaceFollows = false; ///< A space follows in the next item.
    bool LineStart = false; ///< The text starts a line, so it counts as preceded by a space.
    bool LineEnd = false; ///< The text ends a line.
    bool KeepSpaces = false; ///< Runs of spaces and boundary spaces stay visible.
    bool EscapeQuotes = false; ///< Double quotes and apostrophes are escaped too, for attribute values.
};

/// UTF-8 or the ANSI form, as `utf8` says.
TQXAnsiString QXUnicodeToEncodedHTML(fw::UnicodeView text, const TQXHTMLTextFlags& flags, bool utf8);
/// As QXUnicodeToEncodedHTML, but text in a known symbol font is written as the characters its glyphs show.
TQXAnsiString QXUnicodeToEncodedHTMLEx(
    fw::UnicodeView text, const TQXHTMLTextFlags& flags, bool utf8, fw::UnicodeView fontName);
/// ASCII with numeric character references for everything else; controls become "?", lone surrogates
/// are dropped.
TQXAnsiString QXUnicodeToEncodedAnsiHTML(fw::UnicodeView text, const TQXHTMLTextFlags& flags);
/// UTF-8 with the entities that HTML needs.
TQXAnsiString QXUnicodeToEncodedUTF8HTML(fw::UnicodeView text, const TQXHTMLTextFlags& flags);

/// 8-bit element content: "&", ">" and "<" escaped; with `keepSpaces` each pair of spaces becomes
/// "&nbsp; " and, with `lastSpace`, a final space "&nbsp;"; controls other than TAB become "?".
TQXAnsiString QX_MakeHTMLStr(fw::ByteView text, bool raw, bool lastSpace, bool keepSpaces);
/// An attribute value with "&", ">", "<", pairs of spaces and both quotes escaped, and the characters that
/// XML forbids as "?".
TQXUnicodeString QX_MakeHTMLValueStr(fw::UnicodeView text);

/// Symbol-font text for HTML: the characters the glyphs show in UTF-8, or, in the ANSI form, named and
/// numeric character references.
TQXAnsiString QX_MakeHTMLSymbolStrA(fw::ByteView text, bool utf8, bool lastSpace, bool keepSpaces);
TQXAnsiString QX_MakeHTMLSymbolStrW(fw::UnicodeView text, bool utf8, bool lastSpace, bool keepSpaces);
/// The same for the other known symbol fonts.
TQXAnsiString QX_MakeHTMLKnownSymbolFontStrA(
    fw::ByteView text, bool utf8, bool lastSpace, bool keepSpaces, TQXKnownSymbolFont font);
TQXAnsiString QX_MakeHTMLKnownSymbolFontStrW(
    fw::UnicodeView text, bool utf8, bool lastSpace, bool keepSpaces, TQXKnownSymbolFont font);

/// Already escaped text (titles, style names, file names) in the output form: in the code page for
/// qxhtmleANSI, else UTF-8. The String and StringW forms are the same.
TQXAnsiString StringToHTMLString2(fw::UnicodeView text, TQXHTMLEncoding encoding, TQXCodePage codePage);
TQXAnsiString StringToHTMLStringW2(fw::UnicodeView text, TQXHTMLEncoding encoding, TQXCodePage codePage);
TQXAnsiString StringToHTMLString3(fw::UnicodeView text, bool utf8, TQXCodePage codePage);
TQXAnsiString StringToHTMLStringW3(fw::UnicodeView text, bool utf8, TQXCodePage codePage);
/// The same in the default code page of the style sheet (fmxQXHtmlSave.Styles.cpp).
TQXAnsiString StringToHTMLStringW(fw::UnicodeView text, TQXHTMLEncoding encoding, const TQXStyle& style);

/// The charset name of an HTML character-set declaration; empty for a charset without one.
TQXAnsiString QX_CharSet2HTMLLang(TQXFontCharset charset);

// CSS and HTML values

/// Text for the inside of a CSS string: every character that could end the string, its declaration or
/// the markup around it (quotes, backslash, "<", ">", "&", control characters) as a CSS escape.
TQXUnicodeString QX_EscapeCSSStringText(fw::UnicodeView text);
/// The CSS family list of a font: the font with its usual fallbacks and generic family, or the name in
/// single quotes.
TQXUnicodeString QX_GetHTMLFontFamily(fw::UnicodeView fontName);
/// CSS declarations of a font and a text colour: weight, style, size in whole points, the family (when
/// `withFamily`; known symbol fonts get a family that can show their characters), decoration and colour.
TQXUnicodeString QX_GetHTMLFontCSS(const fw::TFont& font, std::uint32_t color, bool withFamily);
/// The same for the font of a list marker (any `TQXFont`), in the font's own colour
/// (fmxQXHtmlSave.Styles.cpp).
TQXUnicodeString QX_GetHTMLFontCSS2(const TQXFont& font, bool withFamily);
/// A size such as "10.5pt": rounded to hundredths, without trailing zeros.
TQXAnsiString QX_GetCSSPointsSize(double size);
/// The same number without the unit.
TQXAnsiString GetCSSFloat(double value);
/// Six upper-case hexadecimal digits of red, green and blue; "auto" when `autoColor` is set and the colour
/// is 0 or opaque black.
TQXAnsiString QX_GetColorHex(std::uint32_t color, bool autoColor);
/// "#rrggbb" in lower case, in double quotes when `quoted`; empty for the colour 0.
TQXAnsiString QX_GetHTMLRGBStr(std::uint32_t color, bool quoted);
TQXUnicodeString QX_GetHTMLRGBStr2(std::uint32_t color, bool quoted);
/// "#rrggbb", or "transparent" for the colour 0.
TQXAnsiString QX_GetCSSColor(std::uint32_t color);
/// "rgba(r,g,b,a)" with the alpha from the opacity and the colour's own alpha.
TQXAnsiString QX_GetCSSRGBAStr(std::uint32_t color, int opacity);
/// "transparent" for the colour 0, "#rrggbb" when opaque, else the rgba() form.
TQXAnsiString QX_GetCSSRGBAColorStr(std::uint32_t color, int opacity);
/// The legacy HTML font size 1..7 of a point size.
int QX_HTMLGetFontSize(double pointSize);
/// "ltr", "rtl" or "inherit".
TQXAnsiString QXGetHTMLDirection(TQXBiDiMode mode);

// Link targets

/// Splits a hyperlink target into the target proper and a local anchor after "#". A "#" counts as the
/// anchor's only when the part before it names a file (holds a "."): doc.rtf#intro gives doc.rtf and intro,
/// page#x stays whole, #top is all anchor.
void CalcLocalURL(TQXUnicodeString& target, TQXUnicodeString& anchor);

} // namespace folian
