#pragma once

// The default reading settings of the importers: the font of each generic CSS family and the default
// font, the sizes of the CSS size keywords, the look of headings and hyperlinks, the fonts that replace
// symbol fonts, and the width of an HTML list marker box. One object serves the whole process; a host may
// change it at any time, and every later import uses the new values.

#include "foundation/fmxQXTypes.h"
#include "framework/core/fwEnum.h"
#include "framework/drawing/fwFont.h"
#include "framework/drawing/fwGeometry.h"

#include <array>
#include <span>

namespace folian {

FW_ENUM(TQXFormattingType, std::uint8_t, qxftH1, qxftH2, qxftH3, qxftH4, qxftH5, qxftH6, qxftHyperlink)
FW_ENUM(TQXFontSizeType, std::uint8_t, qxfstDefault, qxfstXXSmall, qxfstXSmall, qxfstSmall, qxfstMedium, qxfstLarge,
    qxfstXLarge, qxfstXXLarge, qxfstXXXLarge)
/// The generic font families of CSS, and two of this suite ("qx:symbols", "qx:bullets").
FW_ENUM(TQXGenericFontFamily, std::uint8_t, qxgffQXDefault, qxgffSerif, qxgffSansSerif, qxgffMonospace, qxgffCursive,
    qxgffFantasy, qxgffSystemUI, qxgffUISerif, qxgffUISansSerif, qxgffUIMonospace, qxgffUIRrounded, qxgffEmoji,
    qxgffMath, qxgffFangsong, qxgffQXSymbols, qxgffQXBullets)

/// The look of one formatting type.
struct TQXFormattingDefaultItem {
    std::int32_t FontSizeDouble = 0; ///< Half points; 0 leaves the size alone.
    TQXUnicodeString FontName; ///< Empty leaves the font alone.
    fw::TAlphaColor Color = 0xFF000000;
    fw::TFontStyles Style;
};

/// The default reading settings.
class TQXDefaultLoadProperties {
public:
    /// The fonts of this platform, the sizes, the headings (bold, sized from the default size as it is
    /// now) and the hyperlink look (blue, underlined).
    TQXDefaultLoadProperties();

    const TQXUnicodeString& DefaultFontName() const { return FGenericFontNames[qxgffQXDefault]; }
    void SetDefaultFontName(fw::UnicodeView value) { FGenericFontNames[qxgffQXDefault] = value; }
    const TQXUnicodeString& DefaultMonoSpacedFontName() const { return FGenericFontNames[qxgffMonospace]; }
    void SetDefaultMonoSpacedFontName(fw::UnicodeView value) { FGenericFontNames[qxgffMonospace] = value; }
    const TQXUnicodeString& DefaultUnicodeSymbolFontName() const { return FGenericFontNames[qxgffQXSymbols]; }
    void SetDefaultUnicodeSymbolFontName(fw::UnicodeView value) { FGenericFontNames[qxgffQXSymbols] = value; }
    const TQXUnicodeString& DefaultBulletFontName() const { return FGenericFontNames[qxgffQXBullets]; }
    void SetDefaultBulletFontName(fw::UnicodeView value) { FGenericFontNames[qxgffQXBullets] = value; }
    std::int32_t DefaultFontSizeDouble() const { return FDefaultFontSizesDouble[qxfstDefault]; }
    void SetDefaultFontSizeDouble(std::int32_t value) { FDefaultFontSizesDouble[qxfstDefault] = value; }
    TQXPixel96Length ListMarkerIndentPix() const { return FListMarkerIndentPix; }
    void SetListMarkerIndentPix(TQXPixel96Length value) { FListMarkerIndentPix = value; }

    TQXFormattingDefaultItem DefaultProperties(TQXFormattingType type) const { return FDefaultProperties[type]; }
    void SetDefaultProperties(TQXFormattingType type, const TQXFormattingDefaultItem& value)
    {
        FDefaultProperties[type] = value;
    }
    std::int32_t DefaultFontSizesDouble(TQXFontSizeType type) const { return FDefaultFontSizesDouble[type]; }
    void SetDefaultFontSizesDouble(TQXFontSizeType type, std::int32_t value) { FDefaultFontSizesDouble[type] = value; }
    const TQXUnicodeString& GenericFontNames(TQXGenericFontFamily family) const { return FGenericFontNames[family]; }
    void SetGenericFontNames(TQXGenericFontFamily family, fw::UnicodeView value) { FGenericFontNames[family] = value; }
    /// The CSS name of the family; empty for `qxgffQXDefault`.
    static fw::UnicodeView GenericFontFamilyNames(TQXGenericFontFamily family);

    /// The family whose CSS name equals `text` in lower case; false for none.
    static bool GetGenericFontFamily(fw::UnicodeView text, TQXGenericFontFamily& family);
    /// The font for a CSS font-family list: the first entry that is not empty and not a variable decides.
    TQXUnicodeString GetFontName(std::span<const TQXUnicodeString> families) const;
    /// The same for the text of a font-family value, split at commas.
    TQXUnicodeString GetFontName(fw::UnicodeView text) const;

private:
    std::array<TQXUnicodeString, fw::EnumCount<TQXGenericFontFamily>()> FGenericFontNames;
    std::array<TQXFormattingDefaultItem, fw::EnumCount<TQXFormattingType>()> FDefaultProperties;
    std::array<std::int32_t, fw::EnumCount<TQXFontSizeType>()> FDefaultFontSizesDouble{};
    TQXPixel96Length FListMarkerIndentPix = 24;
};

/// The settings of the process: made at start-up, freed at the end.
extern TQXDefaultLoadProperties* QXDefaultLoadProperties;

} // namespace folian
