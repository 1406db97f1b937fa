#pragma once

// WordprocessingML fragments as UTF-8 text: escaping for element content and attribute values, the small
// run and paragraph property elements ("<w:name w:val=.../>"), the font element, namespace declarations, a
// text element that keeps its blanks, and the drawing markup of a picture.

#include "foundation/fmxQXStyleTypes.h"
#include "foundation/fmxQXTypes.h"
#include "framework/core/fwStream.h"

#include <cstdint>
#include <span>

namespace folian {

class TQXFont;

// Escaping

/// "&", ">" and "<" as entities; with `escapeQuotes` also double quotes and apostrophes; with
/// `replaceInvalid` controls other than TAB as "?".
TQXAnsiString QX_ProcessOOXMLStrA(fw::ByteView text, bool escapeQuotes, bool replaceInvalid);
/// All five entities, then the characters that XML forbids as "?".
TQXUnicodeString QX_ProcessOOXMLValueStr(fw::UnicodeView text);
/// Text for element content, names and attribute values (the three are the same): the characters that XML
/// forbids as "?", UTF-8, and all five entities.
TQXAnsiString QX_MakeOOXMLStrW(fw::UnicodeView text);
TQXAnsiString QX_MakeOOXMLStr(fw::UnicodeView text);
TQXAnsiString QX_MakeOOXMLValueStrW(fw::UnicodeView text);
/// As QX_MakeOOXMLStrW, keeping TAB, LF and CR and leaving quotes alone.
TQXAnsiString QX_MakeOOXMLMultilineStrW(fw::UnicodeView text);
/// A URL for an attribute: escaped, then percent-encoded (only spaces, CR and LF when `spacesOnly`), UTF-8.
TQXAnsiString QX_MakeOOXMLURLStr(fw::UnicodeView url, bool spacesOnly);

// Property elements

/// "<w:name/>" for true, with w:val 0 for false.
TQXAnsiString QX_GetXMLBoolPropElement(fw::ByteView name, bool value);
/// "<w:name w:val="value"/>", the value written as it stands.
TQXAnsiString QX_GetXMLStrPropElement(fw::ByteView name, fw::ByteView value);
TQXAnsiString QX_GetXMLIntPropElement(fw::ByteView name, std::int64_t value);
/// The colour as six hexadecimal digits, "auto" for 0 and opaque black.
TQXAnsiString QX_GetXMLColorPropElement(fw::ByteView name, std::uint32_t color);
/// The font element naming one font for all four script slots.
TQXAnsiString QX_GetXMLFontNameString(fw::UnicodeView fontName);
/// The run properties of a list marker's font (any `TQXFont`; fmxQXDocXSaveFuncs.Styles.cpp). `complete`:
/// the font element, bold, italic and strike-out (also when off), size, colour and underline; otherwise
/// only what differs from Arial 10 pt in opaque black.
TQXAnsiString QX_GetOOXMLFontStr(const TQXFont& font, bool complete);
/// The namespace declarations of the known prefixes among `prefixes`, in their order, joined by blanks.
TQXAnsiString QX_MakeXMLNSList(std::span<const fw::ByteView> prefixes);

// Writing

/// Writes "<element>text</element>" with xml:space="preserve" when the text begins or ends with a blank.
/// `text` is escaped UTF-8.
void QX_WriteXMLString(fw::TStream& stream, fw::ByteView element, fw::ByteView text);

/// The picture and its placement, as QX_SaveDocXImage writes them.
struct TQXDocXImage {
    TQXAnsiString PictureName; ///< UTF-8, escaped.
    TQXAnsiString RelationId; ///< The relationship of the picture part.
    TQXUnicodeString Title; ///< Escaped when written.
    TQXUnicodeString Name; ///< Escaped when written.
    std::int64_t Width = 0; ///< EMU
    std::int64_t Height = 0; ///< EMU
    TQXVAlign VAlign = qxvaBaseline;
    std::int64_t VSpacing = 0; ///< EMU, above and below
    std::int64_t HSpacing = 0; ///< EMU, left and right
    int DrawingId = 0;
    std::int64_t BorderExtent = 0; ///< EMU, on every side
    std::uint32_t BorderColor = 0;
    std::uint32_t BackgroundColor = 0; ///< 0 for no fill.
    bool SVG = false;
};

/// Writes the drawing markup of a picture: floating beside the text for qxvaLeft and qxvaRight, inline
/// otherwise. The border colour is not written; the border's room is the effect extent.
void QX_SaveDocXImage(fw::TStream& stream, const TQXDocXImage& image);

} // namespace folian
