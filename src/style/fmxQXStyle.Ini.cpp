/*
 * Stores style values as INI text and reads them back. The IfNE writers leave out a value equal to
 * the default and the readers supply the default for a missing key, so both sides must be given
 * the same one. A string that a plain line cannot carry is written twice, as readable text and in
 * a hex key that reading prefers, while long strings are split into numbered pieces. Counts are
 * checked against QXMaxIniItemCount as they are read. The last part turns a marker font into one
 * comma-separated line and back.
 */
#include "style/fmxQXStyle.Ini.h"

#include "foundation/fmxQXFMisc.h"
#include "foundation/fmxQXStr.h"
#include "framework/core/fwFormat.h"
#include "framework/core/fwStrUtils.h"
#include "style/fmxQXStyle.h"

#include <algorithm>
#include <vector>

namespace folian {

namespace {

constexpr fw::UnicodeView hexSuffix = u"_Hex";
// Only the writer depends on this length. The reader joins pieces until one is missing, so text
// split at another length still reads.
constexpr std::size_t longStringPiece = 500;

/// True when the plain key cannot carry the value as it stands: text outside 7-bit ASCII, control
/// characters (a line break would split the line) and outer blanks (which reading trims).
bool NeedsHexForm(fw::UnicodeView value)
{
    for (char16_t c : value)
        if (c > 127 || c < 0x20 || c == 0x7F)
            return true;
    // The empty check must come first, since front and back need at least one character.
    return !value.empty() && (value.front() == u' ' || value.back() == u' ');
}

/// The value with every control character as a blank, for the plain key.
fw::UnicodeString PlainForm(fw::UnicodeView value)
{
    fw::UnicodeString plain(value);
    for (char16_t& c : plain)
        if (c < 0x20 || c == 0x7F)
            c = u' ';
    return plain;
}

// Key "Text" and index 2 give "Text_2".
fw::UnicodeString PieceKey(fw::UnicodeView key, int index)
{
    fw::UnicodeString result(key);
    result += u'_';
    result += fw::IntToStr(index);
    return result;
}

} // namespace

// Replaces only the first "%s", by plain substitution: "A%sB" with the name "Standard" gives
// "AStandardB". A pattern without "%s" comes back unchanged, so every name would then share one
// key.
fw::UnicodeString QXIniKey(fw::UnicodeView pattern, fw::UnicodeView name)
{
    fw::UnicodeString key(pattern);
    std::size_t at = key.find(u"%s");
    if (at != fw::UnicodeString::npos)
        key.replace(at, 2, name);
    return key;
}

// --- Values

void WriteIntToIniIfNE(
    fw::TCustomIniFile& ini, fw::UnicodeView section, fw::UnicodeView key, std::int64_t value, std::int64_t defValue)
{
    if (value != defValue)
        ini.WriteString(section, key, fw::IntToStr(value));
}

void WriteColorToIniIfNE(fw::TCustomIniFile& ini, fw::UnicodeView section, fw::UnicodeView key, fw::TAlphaColor value,
    fw::TAlphaColor defValue)
{
    // Written as a signed number, so a colour with a high alpha comes out negative: 0xFF000000 is
    // stored as -16777216, and the cast in ReadColorFromIni restores it.
    if (value != defValue)
        ini.WriteInteger(section, key, static_cast<std::int32_t>(value));
}

fw::TAlphaColor ReadColorFromIni(
    const fw::TCustomIniFile& ini, fw::UnicodeView section, fw::UnicodeView key, fw::TAlphaColor defValue)
{
    return static_cast<fw::TAlphaColor>(ini.ReadInteger(section, key, static_cast<std::int32_t>(defValue)));
}

void WriteBoolToIniIfNE(
    fw::TCustomIniFile& ini, fw::UnicodeView section, fw::UnicodeView key, bool value, bool defValue)
{
    if (value != defValue)
        ini.WriteString(section, key, value ? u"Yes" : u"No");
}

bool IniReadBool(const fw::TCustomIniFile& ini, fw::UnicodeView section, fw::UnicodeView key, bool defValue)
{
    // Only "yes", in any case, is true. Other text, "1" included, reads as false rather than as
    // the default.
    return fw::UpperCase(ini.ReadString(section, key, defValue ? u"Yes" : u"No")) == u"YES";
}

std::int32_t IniReadInt(
    const fw::TCustomIniFile& ini, fw::UnicodeView section, fw::UnicodeView key, std::int32_t defValue)
{
    return ini.ReadInteger(section, key, defValue);
}

int QXReadIniCount(const fw::TCustomIniFile& ini, fw::UnicodeView section, fw::UnicodeView key, int defValue)
{
    std::int32_t count = IniReadInt(ini, section, key, defValue);
    // The default is returned without the range check, so a caller can pass a value such as -1 to
    // recognise a missing key.
    if (count == defValue)
        return count;
    if (count < 0 || count > QXMaxIniItemCount)
        throw EFolianError(fw::Format(errQXInvalidPropertyValue, key));
    return count;
}

void TQXIniNestedCounts::Add(const fw::TCustomIniFile& ini, fw::UnicodeView section, fw::UnicodeView key)
{
    int count = QXReadIniCount(ini, section, key, 0);
    // Comparing with what is left of the limit avoids a sum that could overflow. If the limit were
    // 100 and the sum 90, a count of 10 would pass and 11 would throw, leaving the sum at 90.
    if (count > QXMaxIniItemCount - FSum)
        throw EFolianError(fw::Format(errQXInvalidPropertyValue, key));
    FSum += count;
}

void WriteUnicodeStringToIni(fw::TCustomIniFile& ini, fw::UnicodeView section, fw::UnicodeView key,
    fw::UnicodeView value, fw::UnicodeView defValue)
{
    if (value == defValue)
        return;
    fw::UnicodeString hexKey = fw::UnicodeString(key) + fw::UnicodeString(hexSuffix);
    ini.WriteString(section, key, PlainForm(value));
    // Reading prefers the hex key, so one left from an earlier value would hide the new plain
    // text; it is deleted when the value no longer needs it.
    if (NeedsHexForm(value))
        ini.WriteString(section, hexKey, QXEncodeWideString2(value));
    else
        ini.DeleteKey(section, hexKey);
}

TQXUnicodeString ReadUnicodeStringFromIni(
    const fw::TCustomIniFile& ini, fw::UnicodeView section, fw::UnicodeView key, fw::UnicodeView defValue)
{
    fw::UnicodeString hex = ini.ReadString(section, fw::UnicodeString(key) + fw::UnicodeString(hexSuffix), u"");
    TQXUnicodeString decoded = hex.empty() ? TQXUnicodeString() : QXDecodeWideString(fw::UnicodeToUtf8(hex));
    // Four hex digits a character. A damaged key gives way to the plain one; without that, its text reads as
    // far as it goes.
    if (!hex.empty() && decoded.size() * 4 == hex.size())
        return decoded;
    fw::UnicodeString plain = ini.ReadString(section, key, u"");
    if (!plain.empty())
        return plain;
    // The default applies only when neither key yields any text.
    return decoded.empty() ? TQXUnicodeString(defValue) : decoded;
}

void WriteLongStringToINI(fw::TCustomIniFile& ini, fw::UnicodeView section, fw::UnicodeView key, fw::UnicodeView value)
{
    // A value of 1200 characters gives pieces 0, 1 and 2 of 500, 500 and 200 characters; an empty
    // value writes no key.
    for (std::size_t at = 0, piece = 0; at < value.size(); at += longStringPiece, ++piece)
        ini.WriteString(section, PieceKey(key, int(piece)), value.substr(at, longStringPiece));
}

TQXUnicodeString ReadLongStringFromINI(const fw::TCustomIniFile& ini, fw::UnicodeView section, fw::UnicodeView key)
{
    TQXUnicodeString result;
    for (int piece = 0;; ++piece) {
        fw::UnicodeString part = ini.ReadString(section, PieceKey(key, piece), u"");
        // The first missing or empty piece ends the text, so the numbering must have no gaps.
        if (part.empty())
            return result;
        result += part;
    }
}

// --- Marker fonts in one line

namespace {

struct StyleLetter {
    fw::TFontStyle Style;
    char16_t Letter;
};
// The order of this table is the order of the letters written: bold and italic give "BI".
constexpr StyleLetter styleLetters[]
    = {{fw::fsBold, u'B'}, {fw::fsItalic, u'I'}, {fw::fsUnderline, u'U'}, {fw::fsStrikeOut, u'S'}};

/// "#AARRGGBB".
fw::UnicodeString ColorToText(fw::TAlphaColor color)
{
    return u"#" + fw::IntToHex(std::uint32_t(color), 8);
}

/// "#AARRGGBB" or "$AARRGGBB" (fewer digits are allowed), or a decimal integer; EConvertError otherwise.
fw::TAlphaColor TextToColor(fw::UnicodeView text)
{
    fw::UnicodeString value = fw::Trim(text);
    if (!value.empty() && (value.front() == u'#' || value.front() == u'$')) {
        fw::UnicodeView digits = fw::UnicodeView(value).substr(1);
        if (!digits.empty() && digits.size() <= 8) {
            std::uint32_t color = 0;
            bool valid = true;
            for (char16_t c : digits) {
                int digit = c >= u'0' && c <= u'9' ? c - u'0'
                    : c >= u'A' && c <= u'F'       ? c - u'A' + 10
                    : c >= u'a' && c <= u'f'       ? c - u'a' + 10
                                                   : -1;
                valid = valid && digit >= 0;
                // Digits fill from the right, so "#FF" is 0x000000FF and a six-digit colour has
                // alpha 0. An invalid digit is masked to 15 here, but valid is already false and
                // the value is dropped.
                color = color << 4 | std::uint32_t(digit & 15);
            }
            if (valid)
                return color;
        }
        throw fw::EConvertError(fw::UnicodeToUtf8(u"'" + value + u"' is not a valid colour"));
    }
    // Parsed as 64 bits so that the unsigned and the signed spelling both fit: 4278190080 and
    // -16777216 each give 0xFF000000.
    return static_cast<fw::TAlphaColor>(fw::StrToInt64(value));
}

} // namespace

TQXUnicodeString FontStylesToString(fw::TFontStyles styles)
{
    TQXUnicodeString text;
    for (const StyleLetter& s : styleLetters)
        if (styles.Has(s.Style))
            text.push_back(s.Letter);
    return text;
}

fw::TFontStyles StringToFontStyles(fw::UnicodeView text)
{
    fw::TFontStyles styles;
    // Letters are matched in either case and unknown characters are skipped, so this step never
    // fails.
    for (char16_t c : text)
        for (const StyleLetter& s : styleLetters)
            if (c == s.Letter || c == s.Letter + (u'a' - u'A'))
                styles.Include(s.Style);
    return styles;
}

TQXUnicodeString FontToString(const TQXFont& font)
{
    // The height is rounded to a whole number. The fourth field is a constant 0 that StringToFont
    // does not read, but it keeps the colour and the charset at the positions expected there. A
    // line looks like "Arial,12,BI,0,#FF000000,1".
    return fw::Format(u"%s,%d,%s,%d,%s,%d", font.Name, fw::Round(font.Height()), FontStylesToString(font.Style), 0,
        ColorToText(font.Color), int(font.Charset));
}

void StringToFont(fw::UnicodeView text, TQXFont& font)
{
    std::vector<fw::UnicodeView> fields;
    // The loop also runs when at equals the size, so empty text gives one empty field, fields[0]
    // always exists, and a trailing comma adds an empty last field.
    for (std::size_t at = 0; at <= text.size();) {
        std::size_t comma = std::min(text.find(u',', at), text.size());
        fields.push_back(text.substr(at, comma - at));
        at = comma + 1;
    }
    // The writer puts a family list ("Arial, Helvetica") in as it is. Its pieces are joined again when
    // the second field is no height and five fields follow the joined name.
    fw::UnicodeView name = fields[0];
    // "Arial, Helvetica,12,B,0,#FF000000,1" splits into seven fields and the second is no number.
    // Two of them form the name, and the erase leaves six, with the height at index 1 again.
    if (fields.size() > 6 && !fw::TryStrToInt(fields[1])) {
        std::size_t nameFields = fields.size() - 5;
        fw::UnicodeView last = fields[nameFields - 1];
        // All fields are views into text, so the end of the last name piece gives the length of
        // the joined name, commas included.
        name = text.substr(0, std::size_t(last.data() + last.size() - text.data()));
        fields.erase(fields.begin() + 1, fields.begin() + std::ptrdiff_t(nameFields));
    }
    // Fields are read into a copy first, so that a field that does not convert leaves the font as it was.
    TQXMarkerFont result;
    // Starting from the current font lets a short line change only what it names: "Arial,12" keeps
    // the style, colour and charset.
    result.Assign(&font);
    result.Name = name;
    if (fields.size() > 1)
        result.SetHeight(float(fw::StrToInt(fields[1])));
    // The style set is replaced as a whole; an empty field clears it.
    if (fields.size() > 2)
        result.Style = StringToFontStyles(fields[2]);
    if (fields.size() > 4)
        result.Color = TextToColor(fields[4]);
    if (fields.size() > 5) {
        int charset = fw::StrToInt(fields[5]);
        // Checked before the cast, which could otherwise turn a number outside 0 to 255 into a
        // different charset.
        if (charset < 0 || charset > 255)
            throw fw::EConvertError("The charset " + std::to_string(charset) + " is out of range");
        result.Charset = TQXFontCharset(charset);
    }
    font.Assign(&result);
}

} // namespace folian
