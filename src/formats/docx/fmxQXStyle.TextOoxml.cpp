// The text style's OOXML run properties.

#include "style/fmxQXStyle.h"
#include "style/fmxQXStyle.Output.h"
#include "style/fmxQXStyle.TextStyles.h"

#include "foundation/fmxQXCoordFuncs.h"
#include "foundation/fmxQXDocXSaveFuncs.h"
#include "foundation/fmxQXFMisc.h"
#include "foundation/fmxQXHtmlSave.h"
#include "framework/core/fwFormat.h"

#include <cmath>

namespace folian {

using namespace styleoutput;

namespace {

/// The vertical shift in half points, rounded half to even; saturated, as values from files may be huge.
int VShiftInHalfPoints(const TCustomQXFontInfo& style)
{
    // The shift is a percentage of the font size, whose sign is ignored: 50 with a size of 24
    // gives 12. The product is taken in doubles, so large values cannot overflow an integer before
    // the rounding.
    return fw::Round(double(style.VShift) * std::abs(double(style.SizeDouble)) / 100);
}

} // namespace

// --- OOXML

fw::AnsiString TCustomQXFontInfo::GetOOXMLStr(TQXStyle& style, TQXFontInfoProperties properties) const
{
    // Builds the children of a run's properties without the enclosing rPr. Members outside the set
    // are skipped, so they stay inherited.
    fw::AnsiString s;
    if (properties.Has(qxfiFontName))
        s += QX_GetXMLFontNameString(FontName);
    // The on/off members are written when off as well, which is what cancels bold from a parent
    // style.
    if (properties.Has(qxfiBold))
        s += QX_GetXMLBoolPropElement("b", Style.Has(fw::fsBold));
    if (properties.Has(qxfiItalic))
        s += QX_GetXMLBoolPropElement("i", Style.Has(fw::fsItalic));
    if (properties.Has(qxfiStrikeout))
        s += QX_GetXMLBoolPropElement("strike", Style.Has(fw::fsStrikeOut));
    // Type and colour share one element. With both set they go out together; with underlining
    // turned off the colour is dropped and "none" cancels an inherited line.
    if (properties.Has(qxfiUnderline)) {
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
    if (properties.Has(qxfiSubSuperScriptType)) {
        // Normal text is written as "baseline", so it also undoes an inherited subscript or
        // superscript.
        fw::ByteView align = SubSuperScriptType == qxsssSubscript ? "subscript"
            : SubSuperScriptType == qxsssSuperScript              ? "superscript"
                                                                  : "baseline";
        s += QX_GetXMLStrPropElement("vertAlign", align);
    }
    // The sign of SizeDouble is dropped here as in VShiftInHalfPoints, because OOXML sizes are
    // positive.
    if (properties.Has(qxfiSize))
        s += QX_GetXMLIntPropElement("sz", FontSizeToInt(std::abs(SizeDouble)));
    if (properties.Has(qxfiCharScale))
        s += QX_GetXMLIntPropElement("w", CharScale);
    // In twips and signed: a negative value draws the characters together.
    if (properties.Has(qxfiCharSpacing))
        s += QX_GetXMLIntPropElement("spacing", style.GetAsTwips(CharSpacing));
    // A positive position raises the text and a negative one lowers it, without changing its size,
    // unlike vertAlign above.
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
