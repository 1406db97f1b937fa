#pragma once

// The small languages of a report field's format string: how a float, an integer or a Boolean becomes
// text and which colour the text takes, which character properties an inserted document takes over from
// the field, and how an inserted picture is placed. The routines only parse and render; whoever inserts
// the field applies the results.
//
// Colours are ARGB values; 0 means that no colour is set and the text keeps its own. Every Process routine
// answers false for a format string that does not follow its language, never raises, and leaves in its
// out values what it parsed up to that point; a caller reports false as "invalid format string".

#include "foundation/fmxQXStyleTypes.h"
#include "framework/core/fwEnum.h"
#include "framework/core/fwFloatFormat.h"
#include "framework/core/fwFormatSettings.h"
#include "framework/core/fwSet.h"
#include "framework/core/fwString.h"
#include "framework/drawing/fwGeometry.h"

#include <cstdint>
#include <span>
#include <string_view>

namespace tabulon {

// --- Colours

/// A named colour: `Value` is $RRGGBB.
struct TColorRecord {
    std::u16string_view Name;
    std::uint32_t Value = 0;
};

/// The colour names, lower case: the colour keywords of CSS without rebeccapurple and without the grey
/// spellings other than lightgrey (so gray, darkgray, dimgray, slategray, lightslategray and darkslategray,
/// but lightgrey instead of lightgray); mediumpurple stands twice. 141 rows, 140 names.
std::span<const TColorRecord> ColorTable();

/// The colour of a lower-case name, opaque; false for a name the table lacks.
bool TranslateColorName(fw::UnicodeView name, fw::TAlphaColor& color);

/// "#RRGGBB" (exactly 7 characters, hexadecimal of either case) or a colour name of any case, opaque. A
/// text of 2 characters or fewer, malformed hex and unknown names fail and leave `color` as it was.
bool StringToColor(fw::UnicodeView s, fw::TAlphaColor& color);

// --- Number formats

FW_ENUM(TQXReportIntValueFormat, std::uint8_t, qxrivfDecimal, qxrivfLowerRoman, qxrivfUpperRoman, qxrivfLowerAlpha,
    qxrivfUpperAlpha, qxrivfLowerHex, qxrivfUpperHex, qxrivfLowerGreek)

/// The float language: up to three sections (positive; negative; zero) that each may start with a
/// "[colour]"; the first may start with "[fmt" + decimal separator + thousand separator + "]". Semicolons
/// inside double quotes or apostrophes do not separate sections. On return `formatString` is the pattern
/// of the float formatter (docs/float-patterns.md) without the colours and separators, and each separator
/// that the prefix names is set. Color2 and Color3 take Color1 where they are 0.
bool ProcessFloatFormatString(fw::UnicodeString& formatString, fw::TAlphaColor& color1, fw::TAlphaColor& color2,
    fw::TAlphaColor& color3, fw::WideChar& thousandSeparator, fw::WideChar& decimalSeparator);

/// The integer language: a first section of an optional "[colour]" and one of decimal, roman, ROMAN, alpha,
/// ALPHA, hex, HEX, greek with the least length in digits right after it (decimal3); second and third
/// sections of a colour only. An empty first section is decimal with `minLength` 1.
bool ProcessIntFormatString(fw::UnicodeView formatString, fw::TAlphaColor& color1, fw::TAlphaColor& color2,
    fw::TAlphaColor& color3, TQXReportIntValueFormat& numberFormat, int& minLength);

/// `value` in the form. Decimal and hexadecimal are padded with "0" to `minLength` (below 1 counts as 1)
/// and carry "-" before a negative value; the Roman, letter and Greek forms ignore `minLength` and give
/// the plain decimal text of a value below 1 or beyond 32 bits.
fw::UnicodeString GetIntString(TQXReportIntValueFormat numberFormat, int minLength, std::int64_t value);

/// The longest padding that `GetIntString` writes, whatever length a template asks for.
inline constexpr int QXReportMaxIntStringLength = 1024;

/// A float format string parsed once, to write many values of one field.
struct TQXReportFloatFormat {
    bool Valid = false; ///< The format string followed the language.
    fw::TAlphaColor Color1 = 0; ///< for values above 1e-8
    fw::TAlphaColor Color2 = 0; ///< below -1e-8
    fw::TAlphaColor Color3 = 0; ///< otherwise
    fw::TFormatSettings Settings; ///< the caller's, with the separators of the "[fmt]" prefix
    fw::TFloatPattern Pattern;

    /// Parses `formatString` with the caller's `settings`.
    TQXReportFloatFormat(fw::UnicodeView formatString, const fw::TFormatSettings& settings);
    /// The text of `value` and the colour it takes.
    fw::UnicodeString Format(double value, fw::TAlphaColor& color) const;
};

// --- Booleans

/// Two sections, true;false, each with an optional "[colour]"; a section that is empty or blank after its
/// colour takes `defT` or `defF`. ColorF takes ColorT where it is 0.
bool ProcessBooleanFormatString(fw::UnicodeView formatString, fw::UnicodeView defT, fw::UnicodeView defF,
    fw::TAlphaColor& colorT, fw::TAlphaColor& colorF, fw::UnicodeString& valT, fw::UnicodeString& valF);

// --- Documents

/// What an inserted document takes over from the field's own text.
FW_ENUM(TQXReportFontProperty, std::uint8_t, qxrfpFontName, qxrfpFontSize, qxrfpTextColor, qxrfpBackColor)
using TQXReportFontProperties = fw::Set<TQXReportFontProperty>;

/// Blank-separated keywords fontname, fontsize, color and backcolor, of any case. An unknown item makes the
/// result false; the items after it are still read.
bool ProcessDocFormatString(fw::UnicodeView formatString, TQXReportFontProperties& fontProps);

// --- Pictures

FW_ENUM(TQXReportRectItemPropertyId, std::uint8_t, qxrripPadding, qxrripBorderWidth, qxrripVSpacing, qxrripHSpacing,
    qxrripBorderColor, qxrripVAlign, qxrripWidth, qxrripHeight, qxrripMinWidth, qxrripMinHeight, qxrripMaxWidth,
    qxrripMaxHeight)

/// How an inserted picture is placed; lengths in pixels, 0 for a size that is not set.
struct TQXReportRectItemProperties {
    folian::TQXPixelLength Padding = 0;
    folian::TQXPixelLength BorderWidth = 0;
    folian::TQXPixelLength VSpacing = 0;
    folian::TQXPixelLength HSpacing = 0;
    fw::TAlphaColor BorderColor = 0xFF000000;
    folian::TQXVAlign VAlign = folian::qxvaBaseline;
    folian::TQXPixelLength Width = 0;
    folian::TQXPixelLength Height = 0;
    folian::TQXPixelLength MinWidth = 0;
    folian::TQXPixelLength MinHeight = 0;
    folian::TQXPixelLength MaxWidth = 0;
    folian::TQXPixelLength MaxHeight = 0;
};

/// The defaults: every length 0, an opaque black border colour, the baseline.
void ResetRectItemProps(TQXReportRectItemProperties& props);

/// Blank-separated keyword=value items of any case: padding, borderwidth, vspace, hspace, width, height,
/// minwidth, minheight, maxwidth and maxheight take an integer, bordercolor a colour, align one of
/// baseline, middle, abstop, absbottom, absmiddle, left, right. A malformed item makes the result false;
/// the valid items around it still apply.
bool ProcessRectItemString(fw::UnicodeView formatString, TQXReportRectItemProperties& props);

// The items of these languages are cut apart by a rule of their own, which the field syntax of templates
// does not share: it has a namespace of its own so that neither hides the other.
namespace valueformat {

/// Drops the leading blanks of `s` and cuts off the next item: the text up to the first blank that is not
/// between apostrophes (which stay in the item). `s` keeps the text after that blank, or becomes empty.
void ExtractNextItem(fw::UnicodeString& s, fw::UnicodeString& item);

} // namespace valueformat

} // namespace tabulon
