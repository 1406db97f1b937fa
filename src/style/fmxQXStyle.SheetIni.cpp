/*
 * Stores a style sheet in one section of an INI file and reads it back. The sheet's own settings
 * are driven by a single table, `sheetKeys`, whose rows pair a key and default with a getter and a
 * setter, so saving and loading walk the same rows and cannot drift apart. Paragraph, text and
 * list styles and the templates then write and read their own keys in that section. Loading has
 * two phases: settings and collections are first read into temporaries, then put into the sheet.
 * The file-name overloads only wrap the INI-object ones.
 */
#include "style/fmxQXStyle.Ini.h"

#include "framework/core/fwScopeGuard.h"
#include "style/fmxQXStyle.h"

#include <array>
#include <utility>

namespace folian {

namespace {

// Selects the helper used by `WriteKey` and `ReadKey`. Integer and Ordinal are written alike and
// differ in reading, where only an ordinal is checked against a range.
enum class KeyKind : std::uint8_t { Integer, Ordinal, Color, Boolean };

/// A setting of the sheet as the INI file stores it: the key, its default, and access to the value as
/// an integer (colours as their bits, Booleans as 0 or 1, enumerations as ordinals).
struct SheetKey {
    fw::UnicodeView Key;
    KeyKind Kind;
    // Handed to the writing helper as well as the reading one, so changing it affects both
    // directions, including how files saved earlier are read.
    std::int64_t Default;
    int OrdinalCount; ///< For ordinals: a value outside 0 to OrdinalCount - 1 reads as the default.
    // Plain function pointers, which keeps the table constexpr; a lambda put here must therefore
    // capture nothing.
    std::int64_t (*Get)(const TQXStyle&);
    void (*Set)(TQXStyle&, std::int64_t);
};

// The property is a template argument, not a parameter, because the lambdas can then use it
// without a capture and still convert to function pointers.
template <TQXStyleColorProperty P> constexpr SheetKey ColorKey(fw::UnicodeView key, fw::TAlphaColor defValue)
{
    return {key, KeyKind::Color, defValue, 0, [](const TQXStyle& s) -> std::int64_t { return s.GetColorProperty(P); },
        [](TQXStyle& s, std::int64_t v) { s.SetColorProperty(P, fw::TAlphaColor(v)); }};
}

template <TQXStyleNumberingTypeProperty P> constexpr SheetKey NumberingKey(fw::UnicodeView key, TQXSeqType defValue)
{
    // The count comes from the enumeration itself, so a numbering type added there is accepted on
    // reading without a change here.
    return {key, KeyKind::Ordinal, defValue, fw::EnumCount<TQXSeqType>(),
        [](const TQXStyle& s) -> std::int64_t { return s.GetNumberingTypeProperty(P); },
        [](TQXStyle& s, std::int64_t v) { s.SetNumberingTypeProperty(P, TQXSeqType(v)); }};
}

template <TQXStyleBooleanProperty P> constexpr SheetKey BooleanKey(fw::UnicodeView key, bool defValue)
{
    return {key, KeyKind::Boolean, defValue, 0,
        [](const TQXStyle& s) -> std::int64_t { return s.GetBooleanProperty(P); },
        [](TQXStyle& s, std::int64_t v) { s.SetBooleanProperty(P, v != 0); }};
}

// The keys in the order of the file.
constexpr std::array<SheetKey, 33> sheetKeys = {{
    {u"Units", KeyKind::Ordinal, qxstuPixels, fw::EnumCount<TQXStyleUnits>(),
        [](const TQXStyle& s) -> std::int64_t { return s.Units(); },
        [](TQXStyle& s, std::int64_t v) { s.SetUnits(TQXStyleUnits(v)); }},
    ColorKey<qxscpBackgroundColor>(u"Color", 0xFFFFFFFF),
    ColorKey<qxscpHoverColor>(u"HoverColor", 0),
    ColorKey<qxscpCurrentItemColor>(u"CurItemColor", 0),
    ColorKey<qxscpSelColor>(u"SelColor", 0xFF0078FF),
    ColorKey<qxscpSelTextColor>(u"SelTextColor", 0xFFFFFFFF),
    ColorKey<qxscpInactiveSelColor>(u"ISelColor", 0xFF0078FF),
    ColorKey<qxscpInactiveSelTextColor>(u"ISelTextColor", 0xFFFFFFFF),
    {u"SelOpacity", KeyKind::Integer, 100000, 0, [](const TQXStyle& s) -> std::int64_t { return s.SelOpacity(); },
        [](TQXStyle& s, std::int64_t v) { s.SetSelOpacity(TQXOpacity(v)); }},
    ColorKey<qxscpCheckpointColor>(u"CheckpointColor", 0xFF008000),
    ColorKey<qxscpCheckpointEvColor>(u"CheckpointEvColor", 0xFF00FF00),
    ColorKey<qxscpPageBreakColor>(u"PageBreakColor", 0xFFA9A9A9),
    ColorKey<qxscpSoftPageBreakColor>(u"SoftPageBreakColor", 0xFFD3D3D3),
    ColorKey<qxscpLiveSpellingColor>(u"LiveSpellingColor", 0xFFFF0000),
    ColorKey<qxscpFloatingLineColor>(u"FloatLineColor", 0xFF8AA2BD),
    ColorKey<qxscpSpecialCharactersColor>(u"SpecCharColor", 0),
    {u"JumpCursor", KeyKind::Integer, fw::crHandPoint, 0,
        [](const TQXStyle& s) -> std::int64_t { return s.JumpCursor(); },
        [](TQXStyle& s, std::int64_t v) { s.SetJumpCursor(fw::TCursor(v)); }},
    {u"LineSelectCursor", KeyKind::Integer, fw::crArrow, 0,
        [](const TQXStyle& s) -> std::int64_t { return s.LineSelectCursor(); },
        [](TQXStyle& s, std::int64_t v) { s.SetLineSelectCursor(fw::TCursor(v)); }},
    BooleanKey<qxsbpUseSound>(u"UseSound", true),
    {u"SelectionMode", KeyKind::Ordinal, qxsmWord, fw::EnumCount<TQXSelectionMode>(),
        [](const TQXStyle& s) -> std::int64_t { return s.SelectionMode(); },
        [](TQXStyle& s, std::int64_t v) { s.SetSelectionMode(TQXSelectionMode(v)); }},
    {u"SelectionStyle", KeyKind::Ordinal, qxssItems, fw::EnumCount<TQXSelectionStyle>(),
        [](const TQXStyle& s) -> std::int64_t { return s.SelectionStyle(); },
        [](TQXStyle& s, std::int64_t v) { s.SetSelectionStyle(TQXSelectionStyle(v)); }},
    {u"SpacesInTab", KeyKind::Integer, 0, 0, [](const TQXStyle& s) -> std::int64_t { return s.SpacesInTab(); },
        [](TQXStyle& s, std::int64_t v) { s.SetSpacesInTab(int(v)); }},
    {u"DefTabWidth", KeyKind::Integer, 48, 0, [](const TQXStyle& s) -> std::int64_t { return s.DefTabWidth(); },
        [](TQXStyle& s, std::int64_t v) { s.SetDefTabWidth(TQXStyleLength(v)); }},
    {u"DefCodePage", KeyKind::Integer, 0, 0, [](const TQXStyle& s) -> std::int64_t { return s.DefCodePage(); },
        [](TQXStyle& s, std::int64_t v) { s.SetDefCodePage(TQXCodePage(v)); }},
    ColorKey<qxscpFieldHighlightColor>(u"FieldHighlightColor", 0xFFD3D3D3),
    ColorKey<qxscpDisabledFontColor>(u"DisabledFontColor", 0),
    {u"FieldHighlightType", KeyKind::Ordinal, qxfhCurrent, fw::EnumCount<TQXFieldHighlightType>(),
        [](const TQXStyle& s) -> std::int64_t { return s.FieldHighlightType(); },
        [](TQXStyle& s, std::int64_t v) { s.SetFieldHighlightType(TQXFieldHighlightType(v)); }},
    NumberingKey<qxsntpFootnote>(u"FootnoteNumbering", qxseqDecimal),
    NumberingKey<qxsntpEndnote>(u"EndnoteNumbering", qxseqLowerRoman),
    NumberingKey<qxsntpSidenote>(u"SidenoteNumbering", qxseqLowerAlpha),
    BooleanKey<qxsbpFootnotePageReset>(u"FootnotePageReset", true),
    {u"LineWrapMode", KeyKind::Ordinal, qxWrapNormal, fw::EnumCount<TQXLineWrapMode>(),
        [](const TQXStyle& s) -> std::int64_t { return s.LineWrapMode(); },
        [](TQXStyle& s, std::int64_t v) { s.SetLineWrapMode(TQXLineWrapMode(v)); }},
    {u"SelectionHandles", KeyKind::Ordinal, qxshkWedge, fw::EnumCount<TQXSelectionHandleKind>(),
        [](const TQXStyle& s) -> std::int64_t { return s.SelectionHandleKind(); },
        [](TQXStyle& s, std::int64_t v) { s.SetSelectionHandleKind(TQXSelectionHandleKind(v)); }},
}};

// Linear search meant for compile time. A name not in the table gives the table's size, an index
// past the end, so the caller has to test the result before using it.
constexpr std::size_t KeyIndex(fw::UnicodeView name)
{
    for (std::size_t i = 0; i < sheetKeys.size(); ++i)
        if (sheetKeys[i].Key == name)
            return i;
    return sheetKeys.size();
}

void WriteKey(fw::TCustomIniFile& ini, fw::UnicodeView section, const SheetKey& key, std::int64_t value)
{
    switch (key.Kind) {
    case KeyKind::Integer:
    case KeyKind::Ordinal:
        // Ordinals are stored as bare numbers, so reordering the values of an enumeration changes
        // the meaning of files already saved.
        WriteIntToIniIfNE(ini, section, key.Key, value, key.Default);
        break;
    case KeyKind::Color:
        WriteColorToIniIfNE(ini, section, key.Key, fw::TAlphaColor(value), fw::TAlphaColor(key.Default));
        break;
    case KeyKind::Boolean:
        WriteBoolToIniIfNE(ini, section, key.Key, value != 0, key.Default != 0);
        break;
    }
}

std::int64_t ReadKey(const fw::TCustomIniFile& ini, fw::UnicodeView section, const SheetKey& key)
{
    switch (key.Kind) {
    case KeyKind::Integer:
        return IniReadInt(ini, section, key.Key, std::int32_t(key.Default));
    case KeyKind::Ordinal: {
        std::int32_t value = IniReadInt(ini, section, key.Key, std::int32_t(key.Default));
        // The check comes before the setter casts the number to its enumeration. For example,
        // FootnoteNumbering=-1 fails the first test and reads as `qxseqDecimal`, the default in
        // its row.
        return value >= 0 && value < key.OrdinalCount ? value : key.Default;
    }
    case KeyKind::Color:
        return ReadColorFromIni(ini, section, key.Key, fw::TAlphaColor(key.Default));
    case KeyKind::Boolean:
        return IniReadBool(ini, section, key.Key, key.Default != 0);
    }
    // Reached only if `Kind` holds none of the enumerators; the switch has no default label, so
    // the function needs a value to return here.
    return key.Default;
}

} // namespace

void TQXStyle::SaveINI(const std::filesystem::path& fileName, fw::UnicodeView section)
{
    fw::TMemIniFile ini(fileName);
    SaveToINI(ini, section);
    // Comes after the whole sheet has gone into the INI object, so an exception while saving skips
    // the update.
    ini.UpdateFile();
}

void TQXStyle::LoadINI(const std::filesystem::path& fileName, fw::UnicodeView section)
{
    std::error_code error;
    // The overload taking an error code returns false on failure instead of throwing, so a missing
    // path, a directory and a failed query all end in the same `EFileError`.
    if (!std::filesystem::is_regular_file(fileName, error))
        throw fw::EFileError("Cannot open the style sheet file \"" + fileName.string() + "\"");
    fw::TMemIniFile ini(fileName);
    LoadFromINI(ini, section);
}

void TQXStyle::SaveToINI(fw::TCustomIniFile& ini, fw::UnicodeView section)
{
    // Needed because a key that is not written this time would otherwise keep its value from an
    // earlier save, such as the keys of a style since deleted. Other data kept in this section is
    // lost too.
    ini.EraseSection(section);
    for (const SheetKey& key : sheetKeys)
        WriteKey(ini, section, key, key.Get(*this));
    FParaStyles->SaveToINI(ini, section);
    FTextStyles->SaveToINI(ini, section);
    FListStyles->SaveToINI(ini, section);
    StyleTemplates()->SaveToINI(ini, section);
}

void TQXStyle::LoadFromINI(const fw::TCustomIniFile& ini, fw::UnicodeView section)
{
    // Everything is read aside first; the sheet changes only once the whole section has been read, so a
    // damaged file leaves it as it was.
    std::array<std::int64_t, sheetKeys.size()> settings{};
    // Each slot gets a value, the default where an ordinal is out of range, and shares its index
    // with `sheetKeys`; the second loop relies on that.
    for (std::size_t i = 0; i < sheetKeys.size(); ++i)
        settings[i] = ReadKey(ini, section, sheetKeys[i]);
    // Found by name rather than by a fixed number, so rows can be added or moved in the table
    // freely.
    constexpr std::size_t jumpCursorKey = KeyIndex(u"JumpCursor");
    // Renaming or removing the key stops the build here instead of letting `settings` be indexed
    // past its end.
    static_assert(jumpCursorKey < sheetKeys.size());

    // The temporary collections use the sheet's own style classes. A paragraph style count out of
    // bounds raises `EFolianError` in the next call, while the sheet is still untouched.
    auto paraStyles = fw::Make<TParaInfos>(GetParaStyleClass(), this);
    paraStyles->LoadFromINI(ini, section);
    auto textStyles = fw::Make<TFontInfos>(GetTextStyleClass(), this);
    // Takes the cursor just read from the file, because the sheet's own `JumpCursor` still has its
    // old value at this point.
    textStyles->LoadFromINI(ini, section, fw::TCursor(settings[jumpCursorKey]));
    auto listStyles = fw::Make<TQXListInfos>(GetListStyleClass(), this);
    listStyles->LoadFromINI(ini, section);
    auto templates = fw::Make<TQXStyleTemplateCollection>();
    templates->LoadFromINI(ini, section);

    // From here on the sheet itself changes. Settings go in by table order, Units first, and all
    // of them before the styles.
    for (std::size_t i = 0; i < sheetKeys.size(); ++i)
        sheetKeys[i].Set(*this, settings[i]);
    FParaStyles->Assign(paraStyles.get());
    FTextStyles->Assign(textStyles.get());
    // List IDs are to be taken over from the loaded styles, which this flag permits during the
    // assignment. The previous value is kept, not assumed false, so a caller that had already set
    // the flag finds it still set.
    bool allowListIds = std::exchange(FListStyles->FolianAllowAssignListID, true);
    // Runs when the function ends, by return or by exception, so the flag also stays on while the
    // templates are replaced. It must be declared before the assignment to cover a failure there.
    fw::ScopeGuard restore([this, allowListIds] { FListStyles->FolianAllowAssignListID = allowListIds; });
    FListStyles->Assign(listStyles.get());
    StyleTemplates()->ReplaceWith(*templates);
}

} // namespace folian
