/*
 * Writes list styles and their levels into one INI section and reads them back, with items kept
 * apart by key names alone. The collection hands each style a key pattern, the style derives a
 * pattern for each of its levels, and the level puts its value names into that. Where saving
 * leaves out a value at its default, loading must assume that same default, so the two sides have
 * to be changed together. Loading reads and checks the counts first and only then clears and
 * refills the collections.
 */
#include "style/fmxQXStyle.Ini.h"

#include "foundation/fmxQXFMisc.h"
#include "foundation/fmxQXStr.h"
#include "framework/core/fwFormat.h"
#include "framework/core/fwStrUtils.h"
#include "graphics/fmxQXGraphicsFM.h"
#include "style/fmxQXStyle.h"

namespace folian {

namespace {

/// "Lvl%s" or "List%s" with the index after it.
fw::UnicodeString ItemPattern(fw::UnicodeView prefix, int index)
{
    // The "%s" stays in the result for the value name: "List%s" and 2 give "List%s2", from which
    // `QXIniKey` with "LevelsCount" makes "ListLevelsCount2".
    return fw::UnicodeString(prefix) + fw::IntToStr(index);
}

/// The bytes of the UTF-16 code units, low byte first.
fw::RawByteString CodeUnitBytes(fw::UnicodeView text)
{
    fw::RawByteString bytes;
    bytes.reserve(text.size() * 2);
    for (char16_t c : text) {
        // The order is fixed by the shifts and not by the machine: U+2022 becomes 0x22, 0x20.
        // `DecodeCodeUnits` relies on it.
        bytes.push_back(char(c & 0xFF));
        bytes.push_back(char(c >> 8));
    }
    return bytes;
}

/// The text of "FormatStringW": empty when the hexadecimal text does not decode; EFolianError when it
/// decodes to an odd number of bytes.
TQXUnicodeString DecodeCodeUnits(fw::ByteView hex)
{
    fw::TMemoryStream bytes;
    if (!QXFTextString2Stream(hex, bytes))
        return {};
    // Has to come before the halving below, which would drop an odd last byte without notice.
    QXCheckUni(int(bytes.Size()));
    fw::ByteView data = bytes.View();
    TQXUnicodeString text(data.size() / 2, u'\0');
    // Each byte goes through std::uint8_t because a signed char from 0x80 up would be negative and
    // set all the high bits: 0xB7, 0x00 must give U+00B7, not U+FFB7.
    for (std::size_t i = 0; i < text.size(); ++i)
        text[i] = char16_t(std::uint8_t(data[2 * i]) | std::uint8_t(data[2 * i + 1]) << 8);
    return text;
}

/// The key under which the list style read with `keyPattern` counts its levels.
fw::UnicodeString LevelsCountKey(fw::UnicodeView keyPattern)
{
    return QXIniKey(keyPattern, u"LevelsCount");
}

/// A count from the file; EFolianError before anything changes when it is out of bounds.
int ReadCount(const fw::TCustomIniFile& ini, fw::UnicodeView section, fw::UnicodeView key)
{
    return QXReadIniCount(ini, section, key, 0);
}

} // namespace

// --- Levels

void TQXListLevel::SaveToINI(fw::TCustomIniFile& ini, fw::UnicodeView section, fw::UnicodeView keyPattern) const
{
    auto key = [keyPattern](fw::UnicodeView name) { return QXIniKey(keyPattern, name); };
    WriteIntToIniIfNE(ini, section, key(u"ListType"), ListType, 0);
    WriteIntToIniIfNE(ini, section, key(u"ImageIndex"), ImageIndex, 0);
    WriteUnicodeStringToIni(ini, section, key(u"FormatString"), FormatString, u"");
    WriteIntToIniIfNE(ini, section, key(u"LeftIndent"), LeftIndent, 0);
    // The one length here whose default is not 0: 10 is left out, while 0 is written.
    // `LoadFromINI` takes a missing key as 10.
    WriteIntToIniIfNE(ini, section, key(u"FirstIndent"), FirstIndent, 10);
    WriteIntToIniIfNE(ini, section, key(u"MarkerIndent"), MarkerIndent, 0);
    WriteIntToIniIfNE(ini, section, key(u"MarkerAlignment"), MarkerAlignment, 0);
    WriteIntToIniIfNE(ini, section, key(u"ImageWidth"), ImageWidth, 0);
    WriteIntToIniIfNE(ini, section, key(u"ImageHeight"), ImageHeight, 0);
    // A picture object can exist without a graphic, so the graphic decides and not the pointer.
    if (HasPicture()) {
        const TQXGraphicFM& graphic = *FPicture->Graphic();
        ini.WriteString(section, key(u"GraphicClass"),
            fw::Utf8ToUnicode(DefaultVCLGraphicClasses[GetWritableGraphicType(&graphic)]));
        fw::TMemoryStream data;
        graphic.SaveToStream(data, true);
        WriteLongStringToINI(ini, section, key(u"Picture"), fw::Utf8ToUnicode(QXFStream2TextString(data)));
    }
    if (FFont)
        ini.WriteString(section, key(u"Font"), FontToString(*FFont));
    // Both options are on by default, so a key appears only for one that is off.
    WriteBoolToIniIfNE(ini, section, key(u"Continuous"), Options.Has(qxloContinuous), true);
    WriteBoolToIniIfNE(ini, section, key(u"LevelReset"), Options.Has(qxloLevelReset), true);
    if (!FormatStringW.empty())
        ini.WriteString(
            section, key(u"FormatStringW"), fw::Utf8ToUnicode(QXEncodeString(CodeUnitBytes(FormatStringW))));
}

void TQXListLevel::LoadFromINI(const fw::TCustomIniFile& ini, fw::UnicodeView section, fw::UnicodeView keyPattern)
{
    auto key = [keyPattern](fw::UnicodeView name) { return QXIniKey(keyPattern, name); };
    ListType = IniReadEnum(ini, section, key(u"ListType"), qxlstBullet);
    ImageIndex = IniReadInt(ini, section, key(u"ImageIndex"), 0);
    FormatString = ReadUnicodeStringFromIni(ini, section, key(u"FormatString"), u"");
    LeftIndent = IniReadInt(ini, section, key(u"LeftIndent"), 0);
    FirstIndent = IniReadInt(ini, section, key(u"FirstIndent"), 10);
    MarkerIndent = IniReadInt(ini, section, key(u"MarkerIndent"), 0);
    MarkerAlignment = IniReadEnum(ini, section, key(u"MarkerAlignment"), qxmaLeft);
    ImageWidth = IniReadInt(ini, section, key(u"ImageWidth"), 0);
    ImageHeight = IniReadInt(ini, section, key(u"ImageHeight"), 0);
    // Dropped first, so that a level loaded a second time does not keep its old picture when the
    // section has none or its data cannot be read.
    FPicture.reset();
    // The class name only signals that there is a picture; the kind of graphic comes from the
    // data.
    if (!ini.ReadString(section, key(u"GraphicClass"), u"").empty()) {
        fw::TMemoryStream data;
        if (QXFTextString2Stream(fw::UnicodeToUtf8(ReadLongStringFromINI(ini, section, key(u"Picture"))), data)) {
            data.SetPosition(0);
            auto picture = fw::Make<TQXPictureFM>();
            // A picture that fails to load does not stop the rest of the style: without a graphic
            // it is let go and the level has none.
            try {
                picture->LoadFromStream(data);
            } catch (const std::exception&) {
            }
            if (picture->Graphic())
                FPicture = std::move(picture);
        }
    }
    fw::UnicodeString font = ini.ReadString(section, key(u"Font"), u"");
    // No key means the default font, for which a level needs no font object. Otherwise `Font()`
    // creates one if need be, and an EConvertError from parsing is not caught here.
    if (font.empty())
        FFont.reset();
    else
        StringToFont(font, *Font());
    Options = {};
    if (IniReadBool(ini, section, key(u"Continuous"), true))
        Options.Include(qxloContinuous);
    if (IniReadBool(ini, section, key(u"LevelReset"), true))
        Options.Include(qxloLevelReset);
    FormatStringW = DecodeCodeUnits(fw::UnicodeToUtf8(ini.ReadString(section, key(u"FormatStringW"), u"")));
}

// --- List styles

void TQXListInfo::SaveToINI(fw::TCustomIniFile& ini, fw::UnicodeView section, fw::UnicodeView keyPattern) const
{
    TCustomQXInfo::SaveToINI(ini, section, keyPattern);
    WriteIntToIniIfNE(ini, section, QXIniKey(keyPattern, u"LevelsCount"), FLevels->Count(), 0);
    WriteBoolToIniIfNE(ini, section, QXIniKey(keyPattern, u"OneLevelPreview"), OneLevelPreview, false);
    // The field is written and not `GetListID()`, so saving draws no ID: a style without one
    // writes no key and has 0 again after loading.
    WriteIntToIniIfNE(ini, section, QXIniKey(keyPattern, u"ListId"), FListID, 0);
    // The empty name takes the "%s" out of the style's pattern: "List%s2" gives "List2" and then
    // "List2Lvl%s". Level 0 gets "List2Lvl%s0", so its left indent is under "List2LvlLeftIndent0".
    fw::UnicodeString levelPrefix = QXIniKey(keyPattern, u"") + u"Lvl%s";
    for (int i = 0; i < FLevels->Count(); ++i)
        FLevels->Items(i)->SaveToINI(ini, section, ItemPattern(levelPrefix, i));
}

void TQXListInfo::LoadFromINI(const fw::TCustomIniFile& ini, fw::UnicodeView section, fw::UnicodeView keyPattern)
{
    // Read before any field is touched, since a count out of bounds throws. The check also covers
    // a style that is loaded by itself and not through the collection.
    int count = ReadCount(ini, section, LevelsCountKey(keyPattern));
    TCustomQXInfo::LoadFromINI(ini, section, keyPattern, GetDefaultStyleName());
    OneLevelPreview = IniReadBool(ini, section, QXIniKey(keyPattern, u"OneLevelPreview"), false);
    FListID = IniReadInt(ini, section, QXIniKey(keyPattern, u"ListId"), 0);
    fw::UnicodeString levelPrefix = QXIniKey(keyPattern, u"") + u"Lvl%s";
    FLevels->Clear();
    for (int i = 0; i < count; ++i)
        FLevels->Add()->LoadFromINI(ini, section, ItemPattern(levelPrefix, i));
}

// --- The collection

void TQXListInfos::SaveToINI(fw::TCustomIniFile& ini, fw::UnicodeView section) const
{
    // Written even when it is 0, unlike the level counts.
    ini.WriteInteger(section, u"ListCount", Count());
    for (int i = 0; i < Count(); ++i)
        Items(i)->SaveToINI(ini, section, ItemPattern(u"List%s", i));
}

void TQXListInfos::LoadFromINI(const fw::TCustomIniFile& ini, fw::UnicodeView section)
{
    int count = ReadCount(ini, section, u"ListCount");
    // The level counts of all the styles are added up before `Clear`: two styles with 60000 levels
    // each would pass one by one, but their sum of 120000 is refused while the old styles are
    // still there.
    TQXIniNestedCounts levels;
    for (int i = 0; i < count; ++i)
        levels.Add(ini, section, LevelsCountKey(ItemPattern(u"List%s", i)));
    Clear();
    for (int i = 0; i < count; ++i)
        Add()->LoadFromINI(ini, section, ItemPattern(u"List%s", i));
}

} // namespace folian
