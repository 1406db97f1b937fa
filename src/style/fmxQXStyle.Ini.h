#pragma once

// The value conventions of style-sheet INI files, shared by every style class and by template files.
//
// A value is written only when it differs from its default, and a missing key reads as that default.
// Integers and colours are decimal (a colour as the signed 32-bit number with its bits); Booleans are
// "Yes" and "No" and read as true only when the upper-case value is "YES"; text outside 7-bit ASCII,
// text with control characters and text with outer blanks gets a second key with "_Hex" appended, which
// reading prefers, and line breaks never reach the plain key. Key names of collection items are a
// pattern with one "%s" for the key name (`QXIniKey`).

#include "style/fmxQXStyle.Infos.h"

#include "framework/drawing/fwFont.h"

namespace folian {

class TQXFont;

/// The most items of one collection, or levels of one list style, that an INI file may declare, and the
/// most levels or tab stops that the items of one collection may declare together; a count beyond it (or
/// below 0) fails the load before anything changes.
inline constexpr int QXMaxIniItemCount = 100000;

/// A count of items that the INI file declares under `key`, or `defValue` when the key is missing or not
/// an integer. EFolianError, before anything changes, for another count below 0 or beyond
/// `QXMaxIniItemCount`. A count may name more items than the section holds keys for: an item without keys
/// takes its defaults.
int QXReadIniCount(const fw::TCustomIniFile& ini, fw::UnicodeView section, fw::UnicodeView key, int defValue);

/// The sum of the counts nested in the items of one collection (the levels of its list styles, the tab
/// stops of its paragraph styles or style templates), read before the collection changes. Nested counts
/// multiply, so the sum is held to `QXMaxIniItemCount` as each one is added: a file of a few hundred bytes
/// cannot ask for millions of items.
class TQXIniNestedCounts {
public:
    /// Adds the count under `key` (0 when missing). EFolianError naming `key` for a count that
    /// `QXReadIniCount` refuses or one that takes the sum beyond `QXMaxIniItemCount`.
    void Add(const fw::TCustomIniFile& ini, fw::UnicodeView section, fw::UnicodeView key);

private:
    int FSum = 0;
};

/// The key made of `pattern` with its "%s" replaced by `name`.
fw::UnicodeString QXIniKey(fw::UnicodeView pattern, fw::UnicodeView name);

void WriteIntToIniIfNE(
    fw::TCustomIniFile& ini, fw::UnicodeView section, fw::UnicodeView key, std::int64_t value, std::int64_t defValue);
void WriteColorToIniIfNE(fw::TCustomIniFile& ini, fw::UnicodeView section, fw::UnicodeView key, fw::TAlphaColor value,
    fw::TAlphaColor defValue);
fw::TAlphaColor ReadColorFromIni(
    const fw::TCustomIniFile& ini, fw::UnicodeView section, fw::UnicodeView key, fw::TAlphaColor defValue);
void WriteBoolToIniIfNE(
    fw::TCustomIniFile& ini, fw::UnicodeView section, fw::UnicodeView key, bool value, bool defValue);
bool IniReadBool(const fw::TCustomIniFile& ini, fw::UnicodeView section, fw::UnicodeView key, bool defValue);
/// An integer, or `defValue` when the key is missing or not an integer.
std::int32_t IniReadInt(
    const fw::TCustomIniFile& ini, fw::UnicodeView section, fw::UnicodeView key, std::int32_t defValue);
/// An ordinal of `E`, or `defValue` when the key is missing or the value is not one of `E`.
template <fw::NamedEnum E>
E IniReadEnum(const fw::TCustomIniFile& ini, fw::UnicodeView section, fw::UnicodeView key, E defValue)
{
    std::int32_t value = IniReadInt(ini, section, key, defValue);
    return value >= 0 && value < fw::EnumCount<E>() ? static_cast<E>(value) : defValue;
}

void WriteUnicodeStringToIni(fw::TCustomIniFile& ini, fw::UnicodeView section, fw::UnicodeView key,
    fw::UnicodeView value, fw::UnicodeView defValue);
TQXUnicodeString ReadUnicodeStringFromIni(
    const fw::TCustomIniFile& ini, fw::UnicodeView section, fw::UnicodeView key, fw::UnicodeView defValue);
/// In pieces of 500 characters under key + "_0", key + "_1", …; nothing for an empty value.
void WriteLongStringToINI(fw::TCustomIniFile& ini, fw::UnicodeView section, fw::UnicodeView key, fw::UnicodeView value);
TQXUnicodeString ReadLongStringFromINI(const fw::TCustomIniFile& ini, fw::UnicodeView section, fw::UnicodeView key);

/// The one-line form of a marker font: name, height, style letters, 0, colour, charset.
TQXUnicodeString FontToString(const TQXFont& font);
/// Sets what the fields of `text` give; missing fields leave the font as it is, and fields after the
/// sixth are ignored, unless the second is no height: then the name is taken to hold commas and is all
/// but the last five. EConvertError for a height or charset that is not an integer.
void StringToFont(fw::UnicodeView text, TQXFont& font);
TQXUnicodeString FontStylesToString(fw::TFontStyles styles);
fw::TFontStyles StringToFontStyles(fw::UnicodeView text);

} // namespace folian
