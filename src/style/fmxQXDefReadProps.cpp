/*
 * Builds the process-wide reading defaults and resolves CSS font-family values to font names. The
 * constructor takes the fonts of the running platform, spreads them over the generic families and
 * then derives the heading sizes from the default size. A font-family text is split into entries,
 * and the first usable one is either looked up as a generic family or taken as a font name itself.
 * A static holder creates the shared object and publishes it through `QXDefaultLoadProperties`,
 * which static initialisers of other source files may still find null.
 */
#include "style/fmxQXDefReadProps.h"

#include "foundation/fmxQXClasses.h"
#include "foundation/fmxQXStrFuncs.h"
#include "foundation/fmxQXUni.h"
#include "framework/core/fwPlatform.h"
#include "framework/core/fwStrUtils.h"

#include <memory>

namespace folian {

namespace {

// Indexed by the ordinal of `TQXGenericFontFamily`, so the order must follow the enumeration. The
// assertion below compares only the counts and would not notice two names swapped.
constexpr std::u16string_view genericFamilyNames[]
    = {u"", u"serif", u"sans-serif", u"monospace", u"cursive", u"fantasy", u"system-ui", u"ui-serif", u"ui-sans-serif",
        u"ui-monospace", u"ui-rounded", u"emoji", u"math", u"fangsong", u"qx:symbols", u"qx:bullets"};
static_assert(std::size(genericFamilyNames) == fw::EnumCount<TQXGenericFontFamily>());

/// The fonts of the families that have their own on this platform: default, serif, sans-serif,
/// monospace, cursive, fantasy, system-ui and the symbols.
struct PlatformFonts {
    // `FontsOf` fills these by position, so a field moved here must move in each of its rows too.
    // The views point at string literals, which live as long as the process.
    std::u16string_view Default, Serif, SansSerif, Monospace, Cursive, Fantasy, SystemUI, Symbols;
};

PlatformFonts FontsOf(fw::TOSPlatform platform)
{
    // An empty system-ui or symbols font is the default font.
    switch (platform) {
    case fw::pfWindows:
        return {u"Tahoma", u"Times New Roman", u"Arial", u"Courier New", u"Comic Sans MS", u"Impact", u"Segoe UI",
            u"Segoe UI Symbol"};
    case fw::pfMacOS:
        return {
            u"Helvetica", u"Times", u"Helvetica", u"Courier New", u"Apple Chancery", u"Papyrus", u"", u"Apple Symbols"};
    case fw::pfIOS:
        return {u"Helvetica", u"Times New Roman", u"Helvetica", u"Courier New", u"Snell Roundhand", u"Papyrus", u"",
            u"Apple Symbols"};
    case fw::pfAndroid:
        return {u"Roboto", u"Noto Serif", u"Roboto", u"Droid Sans Mono", u"Dancing Script", u"Roboto", u"", u""};
    // A platform not listed above gets the Linux fonts.
    case fw::pfLinux:
    default:
        return {u"Liberation Sans", u"Liberation Serif", u"Liberation Sans", u"DejaVu Sans Mono", u"Z003", u"Impact",
            u"", u""};
    }
}

} // namespace

TQXDefaultLoadProperties::TQXDefaultLoadProperties()
{
    PlatformFonts fonts = FontsOf(fw::Platform());
    auto& names = FGenericFontNames;
    names[qxgffQXDefault] = fonts.Default;
    names[qxgffSerif] = fonts.Serif;
    names[qxgffSansSerif] = fonts.SansSerif;
    names[qxgffMonospace] = fonts.Monospace;
    names[qxgffCursive] = fonts.Cursive;
    names[qxgffFantasy] = fonts.Fantasy;
    names[qxgffSystemUI] = fonts.SystemUI.empty() ? fonts.Default : fonts.SystemUI;
    // These entries copy ones assigned above, so the order matters. They are copies, not links: a
    // later `SetDefaultFontName` leaves the bullet font as it was.
    names[qxgffUISerif] = names[qxgffSerif];
    names[qxgffUISansSerif] = names[qxgffSansSerif];
    names[qxgffUIMonospace] = names[qxgffMonospace];
    names[qxgffUIRrounded] = names[qxgffEmoji] = names[qxgffMath] = names[qxgffSansSerif];
    names[qxgffFangsong] = u"FangSong";
    names[qxgffQXSymbols] = fonts.Symbols.empty() ? fonts.Default : fonts.Symbols;
    names[qxgffQXBullets] = names[qxgffQXDefault];

    // In the order of `TQXFontSizeType`. This must precede the headings, which read the first
    // entry through `DefaultFontSizeDouble`.
    FDefaultFontSizesDouble = {24, 16, 18, 20, 24, 28, 36, 48, 56};

    // Headings are whole points, sized from the default size as it is now.
    static constexpr float headingFactors[] = {2, 1.5f, 1.17f, 1, 0.83f, 0.67f};
    for (int i = 0; i < 6; ++i) {
        TQXFormattingDefaultItem& item = FDefaultProperties[std::size_t(i)];
        // Halving before rounding gives whole points, and doubling returns to half points. With
        // the default of 24, factor 1.17 gives 14.04, rounded to 14 and stored as 28; 0.83 gives
        // 9.96, stored as 20.
        item.FontSizeDouble = fw::Round(double(DefaultFontSizeDouble()) * double(headingFactors[i]) / 2) * 2;
        item.Style = {fw::fsBold};
    }
    TQXFormattingDefaultItem& link = FDefaultProperties[qxftHyperlink];
    link.FontSizeDouble = 0;
    link.Style = {fw::fsUnderline};
    link.Color = 0xFF0000FF;
    FListMarkerIndentPix = 24;
}

fw::UnicodeView TQXDefaultLoadProperties::GenericFontFamilyNames(TQXGenericFontFamily family)
{
    // The ordinal check keeps a value cast from outside the enumeration from reading past the
    // table.
    return fw::IsValidOrdinal<TQXGenericFontFamily>(family) ? genericFamilyNames[family] : fw::UnicodeView();
}

bool TQXDefaultLoadProperties::GetGenericFontFamily(fw::UnicodeView text, TQXGenericFontFamily& family)
{
    TQXUnicodeString lower = fw::LowerCase(text);
    // `family` is written only on a match, so a caller must not read it after false.
    for (int i = 0; i < fw::EnumCount<TQXGenericFontFamily>(); ++i)
        if (lower == genericFamilyNames[i]) {
            family = TQXGenericFontFamily(i);
            return true;
        }
    return false;
}

TQXUnicodeString TQXDefaultLoadProperties::GetFontName(std::span<const TQXUnicodeString> families) const
{
    for (const TQXUnicodeString& entry : families) {
        // Empty entries and CSS variables name no font.
        if (entry.empty() || fw::LowerCase(entry).starts_with(u"var("))
            continue;
        TQXGenericFontFamily family;
        // Matching ignores case, so Sans-Serif finds its family. An entry that is no generic name
        // is taken as a font name at once: in "Foo, serif" Foo decides, and this method does not
        // check that such a font is installed.
        if (GetGenericFontFamily(entry, family))
            return FGenericFontNames[family];
        return QXU_UnicodeToUIString(QXUpperCaseFirstLetterW(entry));
    }
    return DefaultFontName();
}

TQXUnicodeString TQXDefaultLoadProperties::GetFontName(fw::UnicodeView text) const
{
    if (text.empty())
        return DefaultFontName();
    TQXStringList list;
    TQXAnsiCharSet separators;
    separators.set(',');
    TQXAnsiCharSet whiteSpace;
    for (char c : {'\t', '\n', '\r', ' '})
        whiteSpace.set(std::size_t(c));
    list.ExtractFrom(separators, whiteSpace, text, TQXAnsiCharSet());
    std::vector<TQXUnicodeString> families;
    families.reserve(static_cast<std::size_t>(list.Count()));
    for (int i = 0; i < list.Count(); ++i)
        families.push_back(list[i]);
    // The vector converts to a span, so this calls the overload above, which skips the unusable
    // entries.
    return GetFontName(families);
}

// Constant-initialised, so that the holder below sets it whatever the order of start-up.
TQXDefaultLoadProperties* QXDefaultLoadProperties = nullptr;

namespace {

// Makes the settings at start-up; at the end of the process frees them and clears the reference, so that
// later readers see none rather than freed memory.
struct DefaultLoadPropertiesHolder {
    std::unique_ptr<TQXDefaultLoadProperties> Properties = std::make_unique<TQXDefaultLoadProperties>();
    DefaultLoadPropertiesHolder() { QXDefaultLoadProperties = Properties.get(); }
    // The body runs before `Properties` is destroyed, so the pointer is cleared while the object
    // still exists.
    ~DefaultLoadPropertiesHolder() { QXDefaultLoadProperties = nullptr; }
} defaultLoadProperties;

} // namespace

} // namespace folian
