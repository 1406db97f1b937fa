#pragma once

// Identifier converters: names for some values of an integer type ("clRed" for a colour, "crHandPoint"
// for a cursor), so that streams and the designer show a name where one exists. Converters are
// registered per type name; an integer property takes them with `.Idents("TColor")` (fwProperties.h).
// The framework registers "TColor" (colours in their desktop form: red in the low byte, then green and
// blue; system colours 0xFF000000 plus their index; 0x1FFFFFFF for none), "TCursor" and "TFontCharset"
// (the character-set numbers of fonts: "ANSI_CHARSET" for 0, "RUSSIAN_CHARSET" for 204 and so on).

#include "framework/core/fwString.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace fw {

/// The identifier of a value; false when the value has none.
using TIntToIdent = bool (*)(std::int32_t value, std::string& ident);
/// The value of an identifier; false when the identifier names none.
using TIdentToInt = bool (*)(std::string_view ident, std::int32_t& value);

/// One row of an identifier table.
struct TIdentMapEntry {
    std::int32_t Value;
    std::string_view Name;
};

/// Registers the converters of a type; a second registration of the type replaces the first.
void RegisterIntegerConsts(std::string_view typeName, TIdentToInt identToInt, TIntToIdent intToIdent);
/// Removes the converters of a type; nothing when it has none.
void UnregisterIntegerConsts(std::string_view typeName);

/// The identifier of a value of the type; false when the type has no converters or the value no name.
bool IntToIdent(std::string_view typeName, std::int32_t value, std::string& ident);
/// The value of an identifier of the type; false when the type has no converters or the name no value.
bool IdentToInt(std::string_view typeName, std::string_view ident, std::int32_t& value);

/// Lookups in a table: the first row with the value; the row whose name matches, ASCII case ignored.
bool IntToIdent(std::int32_t value, std::string& ident, std::span<const TIdentMapEntry> map);
bool IdentToInt(std::string_view ident, std::int32_t& value, std::span<const TIdentMapEntry> map);

/// The framework's colour identifiers (desktop colour form), cursor identifiers and character-set
/// identifiers.
bool ColorToIdent(std::int32_t color, std::string& ident);
bool IdentToColor(std::string_view ident, std::int32_t& color);
bool CursorToIdent(std::int32_t cursor, std::string& ident);
bool IdentToCursor(std::string_view ident, std::int32_t& cursor);
bool CharsetToIdent(std::int32_t charset, std::string& ident);
bool IdentToCharset(std::string_view ident, std::int32_t& charset);

} // namespace fw
