/*
 * Writes the character attributes of a text style as RTF control words or as OOXML run properties.
 * Both writers take underline keywords from one table indexed by the underline type and share the
 * conversion of the vertical shift. The RTF writer sends words straight to a stream and leaves out
 * attributes at their plain value, with a special rule for the font size. The OOXML writer returns
 * a string in which the caller's property set decides what appears, so an attribute that is off
 * can be stated explicitly.
 */
#include "style/fmxQXStyle.h"

#include "foundation/fmxQXCoordFuncs.h"
#include "foundation/fmxQXDocXSaveFuncs.h"
#include "foundation/fmxQXFMisc.h"
#include "foundation/fmxQXHtmlSave.h"
#include "foundation/fmxQXUni.h"
#include "framework/core/fwFormat.h"

#include <cmath>

namespace folian {

namespace {

struct UnderlineKeywords {
    // Kept without the backslash, which the format string in SaveRTFToStream adds.
    fw::ByteView Rtf;
    fw::ByteView Ooxml;
};

// Rows follow the order of TQXUnderlineType, because KeywordsOf uses the enum value as the index.
constexpr UnderlineKeywords underlineKeywords[] = {
    {"ul", "single"},
    {"ulth", "thick"},
    {"uldb", "double"},
    {"uld", "dotted"},
    {"ulthd", "dottedHeavy"},
    {"uldash", "dash"},
    {"ulthdash", "dashedHeavy"},
    {"ulldash", "dashLong"},
    {"ulthldash", "dashLongHeavy"},
    {"uldashd", "dotDash"},
    {"ulthdashd", "dashDotHeavy"},
    {"uldashdd", "dotDotDash"},
    {"ulthdashdd", "dashDotDotHeavy"},
};
// Catches a missing or surplus row at compile time, but not two rows in the wrong order.
static_assert(std::size(underlineKeywords) == std::size_t(fw::EnumCount<TQXUnderlineType>()));

const UnderlineKeywords& KeywordsOf(TQXUnderlineType type)
{
    // A type beyond the table falls back to the first row, the plain single underline.
    return std::size_t(type) < std::size(underlineKeywords) ? underlineKeywords[type] : underlineKeywords[0];
}

/// The vertical shift in half points, rounded half to even.
int VShiftInHalfPoints(const TCustomQXFontInfo& style)
{
    // VShift is a percentage of the font size and alone gives the sign. With SizeDouble 20 and
    // VShift 30 the result is 20 * 30 / 100 = 6; 25 percent of 10 half points is 2.5, which
    // becomes 2.
    return fw::Round(double(style.VShift) * std::abs(double(style.SizeDouble)) / 100);
}

} // namespace

// --- RTF

void TCustomQXFontInfo::SaveRTFToStream(
    fw::TStream& stream, const TQXRTFColorIndex& colorIndex, TQXStyle& style, bool inheritedStyle) const
{
    auto write = [&](fw::ByteView word) { QXFWrite(stream, word); };
    if (Style.Has(fw::fsBold))
        write("\\b");
    if (Style.Has(fw::fsItalic))
        write("\\i");
    if (Style.Has(fw::fsUnderline)) {
        write(fw::Format("\\%s", KeywordsOf(UnderlineType).Rtf));
        if (UnderlineColor != 0)
            write(fw::Format("\\ulc%d", colorIndex(UnderlineColor)));
    }
    if (Style.Has(fw::fsStrikeOut))
        write("\\strike");
    if (SubSuperScriptType == qxsssSubscript)
        write("\\sub");
    else if (SubSuperScriptType == qxsssSuperScript)
        write("\\super");
    // RTF has separate words for raising and lowering, each with a positive distance, so a shift
    // of -6 is negated and written as \dn6.
    if (VShift > 0)
        write(fw::Format("\\up%d", VShiftInHalfPoints(*this)));
    else if (VShift < 0)
        write(fw::Format("\\dn%d", -VShiftInHalfPoints(*this)));
    if (CharScale != 100)
        write(fw::Format("\\charscalex%d", CharScale));
    if (CharSpacing != 0)
        write(fw::Format("\\expndtw%d", style.GetAsTwips(CharSpacing)));
    if (StyleEx.Has(qxfsAllCaps))
        write("\\caps");
    if (BiDiMode == qxbdLeftToRight)
        write("\\ltrch");
    else if (BiDiMode == qxbdRightToLeft)
        write("\\rtlch");
    if (Charset != 1)
        if (int language = QXU_Charset2Language(Charset); language != 0)
            write(fw::Format("\\lang%d", language));
    if (Options.Has(qxteoHidden))
        write("\\v");
    // RTF has a single protection word, so it is written only when both changing and deleting are
    // barred.
    if (Protection.Has(qxprModifyProtect) && Protection.Has(qxprDeleteProtect))
        write("\\protect");
    // RTF assumes 24 half points where no size is given, so even the reset value of 20 is written,
    // unless inheritedStyle is set.
    if (!(inheritedStyle && SizeDouble == 20))
        write(fw::Format("\\fs%d", FontSizeToInt(SizeDouble)));
    if (BackColor != 0)
        write(fw::Format("\\chcbpat%d", colorIndex(BackColor)));
    if (Color != 0xFF000000)
        write(fw::Format("\\cf%d", colorIndex(Color)));
}

// --- OOXML

fw::AnsiString TCustomQXFontInfo::GetOOXMLStr(TQXStyle& style, TQXFontInfoProperties properties) const
{
    fw::AnsiString s;
    if (properties.Has(qxfiFontName))
        s += QX_GetXMLFontNameString(FontName);
    if (properties.Has(qxfiBold))
        s += QX_GetXMLBoolPropElement("b", Style.Has(fw::fsBold));
    if (properties.Has(qxfiItalic))
        s += QX_GetXMLBoolPropElement("i", Style.Has(fw::fsItalic));
    if (properties.Has(qxfiStrikeout))
        s += QX_GetXMLBoolPropElement("strike", Style.Has(fw::fsStrikeOut));
    if (properties.Has(qxfiUnderline)) {
        // The colour is an attribute of the same w:u element, so the tag stays open until it is
        // added. With the underline off, "none" is written and the colour is dropped.
        if (Style.Has(fw::fsUnderline)) {
            s += fw::Format("<w:u w:val=\"%s\"", KeywordsOf(UnderlineType).Ooxml);
            if (properties.Has(qxfiUnderlineColor))
                s += fw::Format(" w:color=\"%s\"", QX_GetColorHex(UnderlineColor, true));
            s += "/>";
        } else
            s += "<w:u w:val=\"none\"/>";
    } else if (properties.Has(qxfiUnderlineColor))
        s += fw::Format("<w:u w:color=\"%s\"/>", QX_GetColorHex(UnderlineColor, true));
    if (properties.Has(qxfiAllCaps))
        s += QX_GetXMLBoolPropElement("caps", StyleEx.Has(qxfsAllCaps));
    // The normal position is written as "baseline", which cancels a raised or lowered setting from
    // an underlying style.
    if (properties.Has(qxfiSubSuperScriptType)) {
        fw::ByteView align = SubSuperScriptType == qxsssSubscript ? "subscript"
            : SubSuperScriptType == qxsssSuperScript              ? "superscript"
                                                                  : "baseline";
        s += QX_GetXMLStrPropElement("vertAlign", align);
    }
    if (properties.Has(qxfiSize))
        s += QX_GetXMLIntPropElement("sz", FontSizeToInt(std::abs(SizeDouble)));
    if (properties.Has(qxfiCharScale))
        s += QX_GetXMLIntPropElement("w", CharScale);
    if (properties.Has(qxfiCharSpacing))
        s += QX_GetXMLIntPropElement("spacing", style.GetAsTwips(CharSpacing));
    if (properties.Has(qxfiVShift))
        s += QX_GetXMLIntPropElement("position", VShiftInHalfPoints(*this));
    if (properties.Has(qxfiColor))
        s += QX_GetXMLColorPropElement("color", Color);
    if (properties.Has(qxfiBackColor))
        s += fw::Format("<w:shd w:val=\"clear\" w:color=\"auto\" w:fill=\"%s\"/>", QX_GetColorHex(BackColor, true));
    if (properties.Has(qxfiBiDiMode))
        s += QX_GetXMLBoolPropElement("rtl", BiDiMode == qxbdRightToLeft);
    return s;
}

} // namespace folian
