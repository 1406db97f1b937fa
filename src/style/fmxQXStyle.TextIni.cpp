/*
 * Writes text styles to a section of an INI file and reads them back. Most properties pass through
 * one table, whose rows tie a key to functions that get and set its value as a 64-bit integer;
 * saving and loading walk the same rows. Font name, size, template id and the keys of TFontInfo
 * are handled separately. A value equal to its default is mostly left out of the file, so both
 * directions have to agree on the defaults. The collection saves its count and then each style
 * under a numbered key pattern.
 */
#include "style/fmxQXStyle.h"

#include "foundation/fmxQXCoordFuncs.h"
#include "foundation/fmxQXStr.h"
#include "framework/core/fwFormat.h"
#include "framework/core/fwStrUtils.h"
#include "style/fmxQXStyle.Ini.h"

namespace folian {

namespace {

using Info = TCustomQXFontInfo;

/// INI holds the first ten protection options only.
constexpr std::uint64_t iniProtectionBits = 0x3FF;

// Selects the INI function that writes or reads a key; inside the table a value of any kind is a
// 64-bit integer.
enum KeyKind : std::uint8_t { kkInteger, kkColor, kkBoolean };

/// One key of a text style: its name, the member that selects it for writing, its default and how its
/// value is read from and put into the style (Booleans as 0 or 1).
struct TextKey {
    fw::UnicodeView Name;
    TQXFontInfoProperty Member;
    KeyKind Kind;
    // Used for saving and for loading. Changing it changes the meaning of existing files that lack
    // the key. At 64 bits a colour such as 0xFF000000 stays positive.
    std::int64_t Default;
    std::int64_t (*Get)(const Info&);
    // Gets the default as well, for setters that replace a value out of range.
    void (*Set)(Info&, std::int64_t value, std::int64_t defValue);
    bool Read = true; ///< False for a key that only a descendant reads.
};

// The member is a template argument, so each instance is an ordinary function whose address fits
// the pointers in TextKey.
template <auto F> std::int64_t GetValue(const Info& s)
{
    return std::int64_t(s.*F);
}
// Converts without a range check; the unnamed last parameter is there to match the type of
// TextKey::Set.
template <auto F> void SetValue(Info& s, std::int64_t value, std::int64_t)
{
    using V = std::remove_cvref_t<decltype(s.*F)>;
    s.*F = V(value);
}
/// An ordinal outside the enumeration reads as the default.
template <auto F> void SetOrdinal(Info& s, std::int64_t value, std::int64_t defValue)
{
    using E = std::remove_cvref_t<decltype(s.*F)>;
    s.*F = E(fw::IsValidOrdinal<E>(value) ? value : defValue);
}
void SetCharset(Info& s, std::int64_t value, std::int64_t defValue)
{
    // A value of 300, for example, falls outside 0 to 255 and becomes the default.
    s.Charset = TQXFontCharset(value >= 0 && value <= 255 ? value : defValue);
}
template <auto S, auto M> std::int64_t GetMember(const Info& s)
{
    return (s.*S).Has(M) ? 1 : 0;
}
template <auto S, auto M> void SetMember(Info& s, std::int64_t value, std::int64_t)
{
    // Only adds the member and never removes it, so the set has to be emptied before the keys are
    // read. LoadFromINI does that.
    if (value)
        (s.*S).Include(M);
}
std::int64_t GetProtection(const Info& s)
{
    return std::int64_t(s.Protection.ToBits() & iniProtectionBits);
}
void SetProtection(Info& s, std::int64_t value, std::int64_t)
{
    // Replaces the whole set, so options beyond the first ten are off after loading, whatever they
    // were before.
    s.Protection = TQXProtectOptions::FromBits(std::uint64_t(value) & iniProtectionBits);
}

// The keys after "Name" and the size, which have rules of their own.
constexpr TextKey keys[] = {
    {u"Color", qxfiColor, kkColor, std::int64_t(0xFF000000), GetValue<&Info::Color>, SetValue<&Info::Color>},
    {u"BackColor", qxfiBackColor, kkColor, 0, GetValue<&Info::BackColor>, SetValue<&Info::BackColor>},
    {u"HoverBackColor", qxfiHoverBackColor, kkColor, 0, GetValue<&Info::HoverBackColor>,
        SetValue<&Info::HoverBackColor>},
    {u"HoverColor", qxfiHoverColor, kkColor, 0, GetValue<&Info::HoverColor>, SetValue<&Info::HoverColor>},
    {u"HoverUnderline", qxfiHoverUnderline, kkBoolean, 0, GetMember<&Info::HoverEffects, qxheUnderline>,
        SetMember<&Info::HoverEffects, qxheUnderline>},
    {u"JumpCursor", qxfiJumpCursor, kkInteger, fw::crHandPoint, GetValue<&Info::JumpCursor>,
        SetValue<&Info::JumpCursor>, false},
    {u"Charset", qxfiCharset, kkInteger, 1, GetValue<&Info::Charset>, SetCharset},
    {u"CharScale", qxfiCharScale, kkInteger, 100, GetValue<&Info::CharScale>, SetValue<&Info::CharScale>},
    {u"CharSpacing", qxfiCharSpacing, kkInteger, 0, GetValue<&Info::CharSpacing>, SetValue<&Info::CharSpacing>},
    {u"BiDiMode", qxfiBiDiMode, kkInteger, qxbdUnspecified, GetValue<&Info::BiDiMode>, SetOrdinal<&Info::BiDiMode>},
    {u"Bold", qxfiBold, kkBoolean, 0, GetMember<&Info::Style, fw::fsBold>, SetMember<&Info::Style, fw::fsBold>},
    {u"Underline", qxfiUnderline, kkBoolean, 0, GetMember<&Info::Style, fw::fsUnderline>,
        SetMember<&Info::Style, fw::fsUnderline>},
    {u"StrikeOut", qxfiStrikeout, kkBoolean, 0, GetMember<&Info::Style, fw::fsStrikeOut>,
        SetMember<&Info::Style, fw::fsStrikeOut>},
    {u"Italic", qxfiItalic, kkBoolean, 0, GetMember<&Info::Style, fw::fsItalic>, SetMember<&Info::Style, fw::fsItalic>},
    {u"Overline", qxfiOverline, kkBoolean, 0, GetMember<&Info::StyleEx, qxfsOverline>,
        SetMember<&Info::StyleEx, qxfsOverline>},
    {u"Caps", qxfiAllCaps, kkBoolean, 0, GetMember<&Info::StyleEx, qxfsAllCaps>,
        SetMember<&Info::StyleEx, qxfsAllCaps>},
    {u"Protection", qxfiProtection, kkInteger, 0, GetProtection, SetProtection},
    {u"Hidden", qxfiHidden, kkBoolean, 0, GetMember<&Info::Options, qxteoHidden>,
        SetMember<&Info::Options, qxteoHidden>},
    {u"RTFCode", qxfiRTFCode, kkBoolean, 0, GetMember<&Info::Options, qxteoRTFCode>,
        SetMember<&Info::Options, qxteoRTFCode>},
    {u"HTMLCode", qxfiHTMLCode, kkBoolean, 0, GetMember<&Info::Options, qxteoHTMLCode>,
        SetMember<&Info::Options, qxteoHTMLCode>},
    {u"DocXCode", qxfiDocXCode, kkBoolean, 0, GetMember<&Info::Options, qxteoDocXCode>,
        SetMember<&Info::Options, qxteoDocXCode>},
    {u"DocXInRunCode", qxfiDocXCode, kkBoolean, 0, GetMember<&Info::Options, qxteoDocXInRunCode>,
        SetMember<&Info::Options, qxteoDocXInRunCode>},
    {u"VShift", qxfiVShift, kkInteger, 0, GetValue<&Info::VShift>, SetValue<&Info::VShift>},
    {u"EmptyWidth", qxfiEmptyWidth, kkInteger, 0, GetValue<&Info::EmptyWidth>, SetValue<&Info::EmptyWidth>},
    {u"Script", qxfiSubSuperScriptType, kkInteger, qxsssNormal, GetValue<&Info::SubSuperScriptType>,
        SetOrdinal<&Info::SubSuperScriptType>},
    {u"UnderlineType", qxfiUnderlineType, kkInteger, qxutNormal, GetValue<&Info::UnderlineType>,
        SetOrdinal<&Info::UnderlineType>},
    {u"UnderlineColor", qxfiUnderlineColor, kkColor, 0, GetValue<&Info::UnderlineColor>,
        SetValue<&Info::UnderlineColor>},
    {u"HoverUnderlineColor", qxfiHoverUnderlineColor, kkColor, 0, GetValue<&Info::HoverUnderlineColor>,
        SetValue<&Info::HoverUnderlineColor>},
};

void WriteKey(
    fw::TCustomIniFile& ini, fw::UnicodeView section, fw::UnicodeView key, const TextKey& k, std::int64_t value)
{
    // The value is narrowed to the type of its kind, so that it is compared with the default in
    // that type.
    switch (k.Kind) {
    case kkColor:
        WriteColorToIniIfNE(ini, section, key, fw::TAlphaColor(value), fw::TAlphaColor(k.Default));
        break;
    case kkBoolean:
        WriteBoolToIniIfNE(ini, section, key, value != 0, k.Default != 0);
        break;
    default:
        WriteIntToIniIfNE(ini, section, key, value, k.Default);
        break;
    }
}

std::int64_t ReadKey(const fw::TCustomIniFile& ini, fw::UnicodeView section, fw::UnicodeView key, const TextKey& k)
{
    switch (k.Kind) {
    case kkColor:
        return ReadColorFromIni(ini, section, key, fw::TAlphaColor(k.Default));
    case kkBoolean:
        return IniReadBool(ini, section, key, k.Default != 0) ? 1 : 0;
    default:
        // Colour defaults such as 0xFF000000 would not fit in 32 bits; they take the branch above.
        return IniReadInt(ini, section, key, std::int32_t(k.Default));
    }
}

} // namespace

// --- TCustomQXFontInfo

void TCustomQXFontInfo::SaveToINI(fw::TCustomIniFile& ini, fw::UnicodeView section, fw::UnicodeView keyPattern,
    TQXFontInfoProperties properties) const
{
    TCustomFontOrParaQXInfo::SaveToINI(ini, section, keyPattern);
    if (properties.Has(qxfiFontName))
        WriteUnicodeStringToIni(ini, section, QXIniKey(keyPattern, u"Name"), FontName, u"");
    if (properties.Has(qxfiSize)) {
        // Whole half points: an odd number as such, an even one as points.
        int halfPoints = FontSizeToInt(SizeDouble);
        if (halfPoints % 2 != 0)
            WriteIntToIniIfNE(ini, section, QXIniKey(keyPattern, u"SizeDouble"), halfPoints, 0);
        else
            WriteIntToIniIfNE(ini, section, QXIniKey(keyPattern, u"Size"), FontSizeToInt(Size()), 10);
    }
    // DocXCode and DocXInRunCode share one property, so the two keys are selected together.
    for (const TextKey& k : keys)
        if (properties.Has(k.Member))
            WriteKey(ini, section, QXIniKey(keyPattern, k.Name), k, k.Get(*this));
    // Does not depend on the requested properties: any id other than -1 is saved.
    WriteIntToIniIfNE(ini, section, QXIniKey(keyPattern, u"ParaStyleTemplateId"), ParaStyleTemplateId, -1);
}

void TCustomQXFontInfo::LoadFromINI(const fw::TCustomIniFile& ini, fw::UnicodeView section, fw::UnicodeView keyPattern)
{
    TCustomFontOrParaQXInfo::LoadFromINI(ini, section, keyPattern, GetDefaultStyleName());
    FontName = ReadUnicodeStringFromIni(ini, section, QXIniKey(keyPattern, u"Name"), u"Arial");
    // A positive SizeDouble wins over Size and is stored as it is, since the field holds half
    // points. Without either key the size is 10 points.
    int halfPoints = IniReadInt(ini, section, QXIniKey(keyPattern, u"SizeDouble"), 0);
    if (halfPoints > 0)
        SizeDouble = float(halfPoints);
    else
        SetSize(float(IniReadInt(ini, section, QXIniKey(keyPattern, u"Size"), 10)));
    // Every member of these sets has a key of its own; what no key names is cleared.
    HoverEffects = {};
    Style = {};
    StyleEx = {};
    Options = {};
    // JumpCursor is skipped here because its value depends on the Jump key, which TFontInfo reads.
    for (const TextKey& k : keys)
        if (k.Read)
            k.Set(*this, ReadKey(ini, section, QXIniKey(keyPattern, k.Name), k), k.Default);
    // Has to follow the loop, where the Protection key replaces the whole set; these two options
    // are added to what it gave.
    if (IniReadBool(ini, section, QXIniKey(keyPattern, u"SingleSymbols"), false))
        Protection += TQXProtectOptions{qxprStyleProtect, qxprDoNotAutoSwitch};
    ParaStyleTemplateId = IniReadInt(ini, section, QXIniKey(keyPattern, u"ParaStyleTemplateId"), -1);
}

// --- TFontInfo

void TFontInfo::SaveToINI(fw::TCustomIniFile& ini, fw::UnicodeView section, fw::UnicodeView keyPattern,
    TQXFontInfoProperties properties) const
{
    TCustomQXFontInfo::SaveToINI(ini, section, keyPattern, properties);
    // Written for both states, unlike the Boolean keys of the table, so that loading can tell a
    // plain No from a missing key.
    if (properties.Has(qxfiJump))
        ini.WriteString(section, QXIniKey(keyPattern, u"Jump"), Jump ? u"Yes" : u"No");
    if (properties.Has(qxfiNextStyleNo))
        WriteIntToIniIfNE(ini, section, QXIniKey(keyPattern, u"NextStyleNo"), NextStyleNo, -1);
    if (properties.Has(qxfiUnicode) && Unicode)
        ini.WriteString(section, QXIniKey(keyPattern, u"Unicode"), u"Yes");
}

void TFontInfo::LoadFromINI(const fw::TCustomIniFile& ini, fw::UnicodeView section, fw::UnicodeView keyPattern,
    bool jumpByDefault, fw::TCursor defJumpCursor)
{
    TCustomQXFontInfo::LoadFromINI(ini, section, keyPattern);
    NextStyleNo = IniReadInt(ini, section, QXIniKey(keyPattern, u"NextStyleNo"), -1);
    // A file that does not say whether the style is hypertext gets the sheet's choice. The file is only
    // read: a read-only file loads, and loading leaves it as it was.
    fw::UnicodeString jump = fw::UpperCase(ini.ReadString(section, QXIniKey(keyPattern, u"Jump"), u"?"));
    // The question mark is the default given to ReadString and so marks a missing key. The cursor
    // then comes from the caller too, even if the file has a JumpCursor.
    if (jump == u"?") {
        Jump = jumpByDefault;
        JumpCursor = defJumpCursor;
    } else {
        // Upper-casing makes the comparison ignore case; any text other than yes turns the jump
        // off.
        Jump = jump == u"YES";
        // Read even when Jump is No. The default must equal the one in the table, since saving
        // leaves that value out.
        JumpCursor = IniReadInt(ini, section, QXIniKey(keyPattern, u"JumpCursor"), fw::crHandPoint);
    }
}

// --- TFontInfos

void TFontInfos::SaveToINI(fw::TCustomIniFile& ini, fw::UnicodeView section) const
{
    ini.WriteInteger(section, u"FontsCount", Count());
    // For style 2 the pattern is Font%s2, which QXIniKey combines with the name of each key. The
    // numbers are positions in the collection, and loading relies on them to restore the order.
    for (int i = 0; i < Count(); ++i)
        Items(i)->SaveToINI(ini, section, u"Font%s" + fw::IntToStr(i), QXAllFontInfoProperties);
}

void TFontInfos::LoadFromINI(const fw::TCustomIniFile& ini, fw::UnicodeView section, fw::TCursor defJumpCursor)
{
    // The last argument is the count to assume when the file gives none.
    int count = QXReadIniCount(ini, section, u"FontsCount", 6);
    // Loading replaces the collection: the styles present before are removed, not merged with
    // those of the file.
    Clear();
    // Styles 4 and 5 become hypertext when the file has no Jump key for them; the others do not. A
    // style whose keys are missing is still added, with default values.
    for (int i = 0; i < count; ++i)
        Add()->LoadFromINI(ini, section, u"Font%s" + fw::IntToStr(i), i == 4 || i == 5, defJumpCursor);
}

} // namespace folian
