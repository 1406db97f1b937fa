/*
 * Saves paragraph styles to an INI section and loads them back. Key names come from patterns in
 * which %s takes the property name: the collection gives each style a pattern ending in its index,
 * and the style derives longer patterns from it for its border, background and tabs, which save
 * and load themselves. Saving leaves out most values that equal their default, and loading puts
 * the default in for a missing key, so both sides must use the same defaults. A properties mask
 * narrows what is saved, while loading sets every property. Loading the collection fills a
 * temporary one and assigns it at the end.
 */
#include "style/fmxQXStyle.h"

#include "foundation/fmxQXStr.h"
#include "framework/core/fwFormat.h"
#include "framework/core/fwStrUtils.h"
#include "style/fmxQXStyle.Ini.h"

namespace folian {

namespace {

/// A count read from a file: EFolianError, before anything changes, for one out of bounds.
int ReadCount(const fw::TCustomIniFile& ini, fw::UnicodeView section, fw::UnicodeView key, int defValue)
{
    return QXReadIniCount(ini, section, key, defValue);
}

// The keys of the style itself, in file order, each with the member that decides whether it is written.
// The line spacing is written when either of its members is asked for.

struct ParaKey {
    const char16_t* Name;
    // The row is saved when the mask holds Member or OrMember; rows that depend on a single
    // property repeat it in both.
    TQXParaInfoProperty Member;
    TQXParaInfoProperty OrMember;
    // Serves both directions: a value equal to it is not written, and a missing key is read as it.
    // Changing it alters the meaning of files already saved without the key.
    std::int32_t Default;
    std::int32_t (*Get)(const TCustomQXParaInfo& para);
    void (*Set)(TCustomQXParaInfo& para, std::int32_t value);
};

// Turns a member pointer into a plain function that fits ParaKey::Get, so that fields of integer
// and enumeration type can share one table.
template <auto Field> std::int32_t GetField(const TCustomQXParaInfo& para)
{
    return std::int32_t(para.*Field);
}
template <auto Field> void SetField(TCustomQXParaInfo& para, std::int32_t value)
{
    para.*Field = value;
}
/// An ordinal; one outside the enumeration reads as the default.
template <auto Field, class E, E Default> void SetEnum(TCustomQXParaInfo& para, std::int32_t value)
{
    // The check comes before the cast, so a number from a damaged file never becomes an
    // enumeration value that does not exist.
    para.*Field = fw::IsValidOrdinal<E>(value) ? static_cast<E>(value) : Default;
}

// SaveToINI and LoadFromINI both walk this table, so a new row is saved and loaded at once. The
// spacing before and after goes through accessor methods, hence the lambdas; the other rows reach
// their field directly. With only qxpiLineSpacingType in the mask, LineSpacing and LSType are both
// considered, since the number cannot be understood without its type.
const ParaKey ParaKeys[] = {
    {u"SpaceBefore", qxpiSpaceBefore, qxpiSpaceBefore, 0, [](const TCustomQXParaInfo& p) { return p.SpaceBefore(); },
        [](TCustomQXParaInfo& p, std::int32_t v) { p.SetSpaceBefore(v); }},
    {u"SpaceAfter", qxpiSpaceAfter, qxpiSpaceAfter, 0, [](const TCustomQXParaInfo& p) { return p.SpaceAfter(); },
        [](TCustomQXParaInfo& p, std::int32_t v) { p.SetSpaceAfter(v); }},
    {u"LeftIndent", qxpiLeftIndent, qxpiLeftIndent, 0, GetField<&TCustomQXParaInfo::LeftIndent>,
        SetField<&TCustomQXParaInfo::LeftIndent>},
    {u"RightIndent", qxpiRightIndent, qxpiRightIndent, 0, GetField<&TCustomQXParaInfo::RightIndent>,
        SetField<&TCustomQXParaInfo::RightIndent>},
    {u"FirstIndent", qxpiFirstIndent, qxpiFirstIndent, 0, GetField<&TCustomQXParaInfo::FirstIndent>,
        SetField<&TCustomQXParaInfo::FirstIndent>},
    {u"LineSpacing", qxpiLineSpacing, qxpiLineSpacingType, 100, GetField<&TCustomQXParaInfo::LineSpacing>,
        SetField<&TCustomQXParaInfo::LineSpacing>},
    {u"LSType", qxpiLineSpacing, qxpiLineSpacingType, 0, GetField<&TCustomQXParaInfo::LineSpacingType>,
        SetEnum<&TCustomQXParaInfo::LineSpacingType, TQXLineSpacingType, qxlsPercent>},
    {u"Alignment", qxpiAlignment, qxpiAlignment, 0, GetField<&TCustomQXParaInfo::Alignment>,
        SetEnum<&TCustomQXParaInfo::Alignment, TQXAlignment, qxaLeft>},
    {u"LastLineAlignment", qxpiLastLineAlignment, qxpiLastLineAlignment, 0,
        GetField<&TCustomQXParaInfo::LastLineAlignment>,
        SetEnum<&TCustomQXParaInfo::LastLineAlignment, TQXLastLineAlignment, qxllaDefault>},
    {u"BiDiMode", qxpiBiDiMode, qxpiBiDiMode, 0, GetField<&TCustomQXParaInfo::BiDiMode>,
        SetEnum<&TCustomQXParaInfo::BiDiMode, TQXBiDiMode, qxbdUnspecified>},
    {u"OutlineLevel", qxpiOutlineLevel, qxpiOutlineLevel, 0, GetField<&TCustomQXParaInfo::OutlineLevel>,
        SetField<&TCustomQXParaInfo::OutlineLevel>},
};

// Ties a key to two separate enumerations: Member is looked up in the mask of properties to save,
// Option in the style's own set of options.
struct OptionKey {
    const char16_t* Name;
    TQXParaInfoProperty Member;
    TQXParaOption Option;
};

const OptionKey OptionKeys[] = {
    {u"NoWrap", qxpiNoWrap, qxpaoNoWrap},
    {u"ReadOnly", qxpiReadOnly, qxpaoReadOnly},
    {u"StyleProtect", qxpiStyleProtect, qxpaoStyleProtect},
    {u"DoNotWantReturns", qxpiDoNotWantReturns, qxpaoDoNotWantReturns},
    {u"KeepLinesTogether", qxpiKeepLinesTogether, qxpaoKeepLinesTogether},
    {u"KeepWithNext", qxpiKeepWithNext, qxpaoKeepWithNext},
    {u"WidowOrphanControl", qxpiWidowOrphanControl, qxpaoWidowOrphanControl},
};

} // namespace

// --- Per-side lengths and flags

void TQXRect::SaveToINI(fw::TCustomIniFile& ini, fw::UnicodeView section, fw::UnicodeView keyPattern, bool saveLeft,
    bool saveTop, bool saveRight, bool saveBottom) const
{
    // A side is written when its flag is set and its length is not 0. The flags arrive in the
    // order left, top, right, bottom, while the keys are written left, right, top, bottom.
    if (saveLeft)
        WriteIntToIniIfNE(ini, section, QXIniKey(keyPattern, u"Left"), Left, 0);
    if (saveRight)
        WriteIntToIniIfNE(ini, section, QXIniKey(keyPattern, u"Right"), Right, 0);
    if (saveTop)
        WriteIntToIniIfNE(ini, section, QXIniKey(keyPattern, u"Top"), Top, 0);
    if (saveBottom)
        WriteIntToIniIfNE(ini, section, QXIniKey(keyPattern, u"Bottom"), Bottom, 0);
}

// Sets all four sides: a side without a key becomes 0 whatever it held before.
void TQXRect::LoadFromINI(const fw::TCustomIniFile& ini, fw::UnicodeView section, fw::UnicodeView keyPattern)
{
    Left = IniReadInt(ini, section, QXIniKey(keyPattern, u"Left"), 0);
    Right = IniReadInt(ini, section, QXIniKey(keyPattern, u"Right"), 0);
    Top = IniReadInt(ini, section, QXIniKey(keyPattern, u"Top"), 0);
    Bottom = IniReadInt(ini, section, QXIniKey(keyPattern, u"Bottom"), 0);
}

void TQXBooleanRect::SaveToINI(fw::TCustomIniFile& ini, fw::UnicodeView section, fw::UnicodeView keyPattern,
    bool saveLeft, bool saveTop, bool saveRight, bool saveBottom) const
{
    // The default here is true, so only sides that are switched off reach the file, and a section
    // without these keys loads with all four sides on.
    if (saveLeft)
        WriteBoolToIniIfNE(ini, section, QXIniKey(keyPattern, u"Left"), Left, true);
    if (saveRight)
        WriteBoolToIniIfNE(ini, section, QXIniKey(keyPattern, u"Right"), Right, true);
    if (saveTop)
        WriteBoolToIniIfNE(ini, section, QXIniKey(keyPattern, u"Top"), Top, true);
    if (saveBottom)
        WriteBoolToIniIfNE(ini, section, QXIniKey(keyPattern, u"Bottom"), Bottom, true);
}

void TQXBooleanRect::LoadFromINI(const fw::TCustomIniFile& ini, fw::UnicodeView section, fw::UnicodeView keyPattern)
{
    Left = IniReadBool(ini, section, QXIniKey(keyPattern, u"Left"), true);
    Right = IniReadBool(ini, section, QXIniKey(keyPattern, u"Right"), true);
    Top = IniReadBool(ini, section, QXIniKey(keyPattern, u"Top"), true);
    Bottom = IniReadBool(ini, section, QXIniKey(keyPattern, u"Bottom"), true);
}

// --- Borders and backgrounds

void TQXBorder::SaveToINI(fw::TCustomIniFile& ini, fw::UnicodeView section, fw::UnicodeView keyPattern,
    TQXParaInfoProperties properties) const
{
    // Each property has its own bit in the mask. The defaults used here (width 1, no style, colour
    // 0xFF000000, inner width 1) must match those in LoadFromINI.
    if (properties.Has(qxpiBorder_Width))
        WriteIntToIniIfNE(ini, section, QXIniKey(keyPattern, u"Width"), Width, 1);
    if (properties.Has(qxpiBorder_Style))
        WriteIntToIniIfNE(ini, section, QXIniKey(keyPattern, u"Style"), Style, qxbNone);
    if (properties.Has(qxpiBorder_Color))
        WriteColorToIniIfNE(ini, section, QXIniKey(keyPattern, u"Color"), Color, 0xFF000000);
    if (properties.Has(qxpiBorder_InternalWidth))
        WriteIntToIniIfNE(ini, section, QXIniKey(keyPattern, u"InternalWidth"), InternalWidth, 1);
    // The nested pattern keeps its own %s for the side: "ParaBorder%s0" becomes
    // "ParaBorderOffsets%s0", and the left offset is stored as "ParaBorderOffsetsLeft0".
    FBorderOffsets->SaveToINI(ini, section, QXIniKey(keyPattern, u"Offsets%s"), properties.Has(qxpiBorder_BO_Left),
        properties.Has(qxpiBorder_BO_Top), properties.Has(qxpiBorder_BO_Right), properties.Has(qxpiBorder_BO_Bottom));
    FVisibleBorders->SaveToINI(ini, section, QXIniKey(keyPattern, u"Visible%s"), properties.Has(qxpiBorder_Vis_Left),
        properties.Has(qxpiBorder_Vis_Top), properties.Has(qxpiBorder_Vis_Right),
        properties.Has(qxpiBorder_Vis_Bottom));
}

// Takes no mask, so a property left out when saving comes back as its default, not as the value
// the border had before loading.
void TQXBorder::LoadFromINI(const fw::TCustomIniFile& ini, fw::UnicodeView section, fw::UnicodeView keyPattern)
{
    Width = IniReadInt(ini, section, QXIniKey(keyPattern, u"Width"), 1);
    Style = IniReadEnum(ini, section, QXIniKey(keyPattern, u"Style"), qxbNone);
    Color = ReadColorFromIni(ini, section, QXIniKey(keyPattern, u"Color"), 0xFF000000);
    InternalWidth = IniReadInt(ini, section, QXIniKey(keyPattern, u"InternalWidth"), 1);
    FBorderOffsets->LoadFromINI(ini, section, QXIniKey(keyPattern, u"Offsets%s"));
    FVisibleBorders->LoadFromINI(ini, section, QXIniKey(keyPattern, u"Visible%s"));
}

// Works like the border, with the background's own mask bits. Color is left out when it is 0 and
// Opacity when it is 100000, the values that LoadFromINI puts in for missing keys.
void TQXBackgroundRect::SaveToINI(fw::TCustomIniFile& ini, fw::UnicodeView section, fw::UnicodeView keyPattern,
    TQXParaInfoProperties properties) const
{
    if (properties.Has(qxpiBackground_Color))
        WriteColorToIniIfNE(ini, section, QXIniKey(keyPattern, u"Color"), Color, 0);
    if (properties.Has(qxpiBackground_Opacity))
        WriteIntToIniIfNE(ini, section, QXIniKey(keyPattern, u"Opacity"), Opacity, 100000);
    FBorderOffsets->SaveToINI(ini, section, QXIniKey(keyPattern, u"Offsets%s"), properties.Has(qxpiBackground_BO_Left),
        properties.Has(qxpiBackground_BO_Top), properties.Has(qxpiBackground_BO_Right),
        properties.Has(qxpiBackground_BO_Bottom));
}

void TQXBackgroundRect::LoadFromINI(const fw::TCustomIniFile& ini, fw::UnicodeView section, fw::UnicodeView keyPattern)
{
    Color = ReadColorFromIni(ini, section, QXIniKey(keyPattern, u"Color"), 0);
    Opacity = IniReadInt(ini, section, QXIniKey(keyPattern, u"Opacity"), 100000);
    FBorderOffsets->LoadFromINI(ini, section, QXIniKey(keyPattern, u"Offsets%s"));
}

// --- Tab stops

void TQXTabInfo::SaveToINI(fw::TCustomIniFile& ini, fw::UnicodeView section, fw::UnicodeView keyPattern) const
{
    // Tab stops have no mask: a stop is saved with its position, alignment and leader. A stop at
    // position 0 has no Pos key, so the number of stops must come from TabCount and not from the
    // keys found.
    WriteIntToIniIfNE(ini, section, QXIniKey(keyPattern, u"Pos"), FPosition, 0);
    WriteIntToIniIfNE(ini, section, QXIniKey(keyPattern, u"Align"), Align, qxtaLeft);
    WriteUnicodeStringToIni(ini, section, QXIniKey(keyPattern, u"Leader"), Leader, u"");
}

void TQXTabInfo::LoadFromINI(const fw::TCustomIniFile& ini, fw::UnicodeView section, fw::UnicodeView keyPattern)
{
    // Position goes through its setter, while Align and Leader are assigned directly.
    SetPosition(IniReadInt(ini, section, QXIniKey(keyPattern, u"Pos"), 0));
    Align = IniReadEnum(ini, section, QXIniKey(keyPattern, u"Align"), qxtaLeft);
    Leader = ReadUnicodeStringFromIni(ini, section, QXIniKey(keyPattern, u"Leader"), u"");
}

namespace {

/// The pattern of stop `index` of the stops written under `keyPattern`: "ParaTab%s0" gives
/// "ParaTab0Tab%s1" for stop 1.
fw::UnicodeString TabKeyPattern(fw::UnicodeView keyPattern, int index)
{
    // The first index is fixed into the name before the new %s is added, so the result holds just
    // one placeholder, for the stop's property: "ParaTab0Tab%s1" gives "ParaTab0TabPos1".
    return QXIniKey(keyPattern, u"") + u"Tab%s" + fw::IntToStr(index);
}

} // namespace

void TQXTabInfos::SaveToINI(fw::TCustomIniFile& ini, fw::UnicodeView section, fw::UnicodeView keyPattern) const
{
    // Left out when there are no stops, which loads as 0.
    WriteIntToIniIfNE(ini, section, QXIniKey(keyPattern, u"TabCount"), Count(), 0);
    for (int i = 0; i < Count(); ++i)
        Items(i)->SaveToINI(ini, section, TabKeyPattern(keyPattern, i));
}

void TQXTabInfos::LoadFromINI(const fw::TCustomIniFile& ini, fw::UnicodeView section, fw::UnicodeView keyPattern)
{
    // Read before Clear, so a count out of bounds raises its error while the old stops are still
    // in place.
    int count = ReadCount(ini, section, QXIniKey(keyPattern, u"TabCount"), 0);
    FillThenSort([&] {
        Clear();
        for (int i = 0; i < count; ++i)
            Add()->LoadFromINI(ini, section, TabKeyPattern(keyPattern, i));
    });
}

// --- Paragraph styles

void TCustomQXParaInfo::SaveToINI(fw::TCustomIniFile& ini, fw::UnicodeView section, fw::UnicodeView keyPattern,
    TQXParaInfoProperties properties) const
{
    // The part held by the base class is written whatever the mask says, as the base method is not
    // given it.
    TCustomFontOrParaQXInfo::SaveToINI(ini, section, keyPattern);
    for (const ParaKey& key : ParaKeys)
        if (properties.Has(key.Member) || properties.Has(key.OrMember))
            WriteIntToIniIfNE(ini, section, QXIniKey(keyPattern, key.Name), key.Get(*this), key.Default);
    for (const OptionKey& key : OptionKeys)
        if (properties.Has(key.Member))
            WriteBoolToIniIfNE(ini, section, QXIniKey(keyPattern, key.Name), Options.Has(key.Option), false);
    // Border and background get the whole mask and pick their own bits from it; the tabs are a
    // single property, saved all together or not at all.
    FBorder->SaveToINI(ini, section, QXIniKey(keyPattern, u"Border%s"), properties);
    FBackground->SaveToINI(ini, section, QXIniKey(keyPattern, u"Background%s"), properties);
    if (properties.Has(qxpiTabs))
        FTabs->SaveToINI(ini, section, QXIniKey(keyPattern, u"Tab%s"));
}

void TCustomQXParaInfo::LoadFromINI(const fw::TCustomIniFile& ini, fw::UnicodeView section, fw::UnicodeView keyPattern)
{
    // The default style name is passed along because the base class cannot know which one suits a
    // paragraph style.
    TCustomFontOrParaQXInfo::LoadFromINI(ini, section, keyPattern, GetDefaultStyleName());
    for (const ParaKey& key : ParaKeys)
        key.Set(*this, IniReadInt(ini, section, QXIniKey(keyPattern, key.Name), key.Default));
    // Emptied first, since the loop only adds options; one set before loading would otherwise
    // survive a missing or false key.
    Options = {};
    for (const OptionKey& key : OptionKeys)
        if (IniReadBool(ini, section, QXIniKey(keyPattern, key.Name), false))
            Options.Include(key.Option);
    FBorder->LoadFromINI(ini, section, QXIniKey(keyPattern, u"Border%s"));
    FBackground->LoadFromINI(ini, section, QXIniKey(keyPattern, u"Background%s"));
    FTabs->LoadFromINI(ini, section, QXIniKey(keyPattern, u"Tab%s"));
}

// Must give the same key that TQXTabInfos writes for its count, because TParaInfos::LoadFromINI
// uses it to read the counts ahead of the styles. "Para%s3" leads to "ParaTab%s3" and then to
// "ParaTabTabCount3". Change the "Tab%s" part here and in SaveToINI and LoadFromINI together.
fw::UnicodeString TCustomQXParaInfo::TabCountIniKey(fw::UnicodeView keyPattern)
{
    return QXIniKey(QXIniKey(keyPattern, u"Tab%s"), u"TabCount");
}

void TParaInfo::SaveToINI(fw::TCustomIniFile& ini, fw::UnicodeView section, fw::UnicodeView keyPattern,
    TQXParaInfoProperties properties) const
{
    TCustomQXParaInfo::SaveToINI(ini, section, keyPattern, properties);
    // Both numbers default to -1 and not 0, because 0 is a valid style index and has to be
    // written.
    if (properties.Has(qxpiNextParaNo))
        WriteIntToIniIfNE(ini, section, QXIniKey(keyPattern, u"NextParaNo"), NextParaNo, -1);
    if (properties.Has(qxpiDefStyleNo))
        WriteIntToIniIfNE(ini, section, QXIniKey(keyPattern, u"DefStyleNo"), DefStyleNo, -1);
}

void TParaInfo::LoadFromINI(const fw::TCustomIniFile& ini, fw::UnicodeView section, fw::UnicodeView keyPattern)
{
    TCustomQXParaInfo::LoadFromINI(ini, section, keyPattern);
    NextParaNo = IniReadInt(ini, section, QXIniKey(keyPattern, u"NextParaNo"), -1);
    DefStyleNo = IniReadInt(ini, section, QXIniKey(keyPattern, u"DefStyleNo"), -1);
}

// --- The collection

void TParaInfos::SaveToINI(fw::TCustomIniFile& ini, fw::UnicodeView section) const
{
    // Written even when it equals the default that loading assumes. That default is 2, so an empty
    // collection without the key would come back with two styles.
    ini.WriteInteger(section, u"ParasCount", Count());
    // The index follows the placeholder: style 3 uses "Para%s3", so its alignment is stored as
    // "ParaAlignment3".
    for (int i = 0; i < Count(); ++i)
        Items(i)->SaveToINI(ini, section, u"Para%s" + fw::IntToStr(i), QXAllParaInfoProperties);
}

void TParaInfos::LoadFromINI(const fw::TCustomIniFile& ini, fw::UnicodeView section)
{
    // Read aside first, so that a damaged file leaves the styles as they were.
    int count = ReadCount(ini, section, u"ParasCount", 2);
    // Goes through the tab counts of all styles before the first style is created, so a count
    // rejected here costs no loading work.
    TQXIniNestedCounts tabs;
    for (int i = 0; i < count; ++i)
        tabs.Add(ini, section, TCustomQXParaInfo::TabCountIniKey(u"Para%s" + fw::IntToStr(i)));
    // Created with the same item class and owner as this collection, so the styles are read into
    // objects of the kind they will be assigned to.
    auto loaded = fw::Make<TParaInfos>(TQXParaInfoClass::Cast(ItemClass().Info()), GetOwner());
    for (int i = 0; i < count; ++i)
        loaded->Add()->LoadFromINI(ini, section, u"Para%s" + fw::IntToStr(i));
    // The only step that changes this collection; an exception in any step above leaves it
    // untouched.
    Assign(loaded.get());
}

} // namespace folian
