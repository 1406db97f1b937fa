#pragma once

// Values read from HTML and CSS: colours (names, hexadecimal, rgb() and rgba()), lengths in EMU, declaration
// blocks, character references and url(...) values. Every routine answers bad input with false or an empty
// result; none raises.

#include "foundation/fmxQXClasses.h"
#include "foundation/fmxQXTypes.h"

#include <cstdint>

namespace folian {

/// Parses a CSS colour into an ARGB colour and its alpha byte. False when the text is not a colour; the
/// colour of an eight-digit form whose alpha digits are bad is stored before the result turns false.
bool QX_GetHtmlColorAEx(fw::UnicodeView text, std::uint32_t& color, std::uint8_t& alpha);
bool QX_GetHtmlColorEx(fw::UnicodeView text, std::uint32_t& color);
/// The parsed colour, or `fallback` when no colour could be read.
std::uint32_t QX_GetHtmlColor(fw::UnicodeView text, std::uint32_t fallback);

/// A CSS length (px at 96 per inch, pt, cm, mm, in, pc; a bare 0) in EMU, 914,400 per inch.
bool QX_CSSLengthToEMU(fw::UnicodeView text, std::int64_t& emu);

/// Splits a declaration block ("name: value; ...") into a new list of lines "name=value". Values keep their
/// case and inner blanks; quoted values lose their quotes, and a backslash before a quote makes the quote
/// part of the value. False, with a null list, when the block is malformed or holds no declaration.
bool QX_CSSToStringList(fw::UnicodeView text, fw::Owned<TQXStringList>& list);

/// The characters of a character reference given without "&" and ";" (amp, #233, #xE9), or an empty
/// string when it is not one. #0 gives U+FFFD.
TQXUnicodeString QX_DecodeHTMLEntity(fw::UnicodeView reference);

/// The URL of a url(...) value, unquoted, or an empty string.
TQXUnicodeString QX_CSSGetURL(fw::UnicodeView text);

} // namespace folian
