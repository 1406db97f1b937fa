#include "foundation/fmxQXDocXSaveFuncs.h"

// The run properties of a list marker come from its font, a type of the style sheet; the header names it
// only.
#include "style/fmxQXStyle.h"

#include "foundation/fmxQXCoordFuncs.h"
#include "framework/core/fwStrUtils.h"

namespace folian {

TQXAnsiString QX_GetOOXMLFontStr(const TQXFont& font, bool complete)
{
    const bool bold = font.Style.Has(fw::fsBold);
    const bool italic = font.Style.Has(fw::fsItalic);
    const bool strikeOut = font.Style.Has(fw::fsStrikeOut);
    const bool underline = font.Style.Has(fw::fsUnderline);
    const int halfPoints = FontSizeToInt(font.Size * 2);
    TQXAnsiString s;
    if (complete) {
        s += QX_GetXMLFontNameString(font.Name);
        s += QX_GetXMLBoolPropElement("b", bold);
        s += QX_GetXMLBoolPropElement("i", italic);
        s += QX_GetXMLBoolPropElement("strike", strikeOut);
        s += QX_GetXMLIntPropElement("sz", halfPoints);
        s += QX_GetXMLColorPropElement("color", font.Color);
        s += QX_GetXMLStrPropElement("u", underline ? "single" : "none");
        return s;
    }
    // Only what differs from a marker in Arial 10 pt, opaque black.
    if (!fw::SameText(font.Name, u"Arial"))
        s += QX_GetXMLFontNameString(font.Name);
    if (bold)
        s += QX_GetXMLBoolPropElement("b", true);
    if (italic)
        s += QX_GetXMLBoolPropElement("i", true);
    if (strikeOut)
        s += QX_GetXMLBoolPropElement("strike", true);
    if (underline)
        s += QX_GetXMLStrPropElement("u", "single");
    if (!QXEqualFontSizes(font.Size, 10))
        s += QX_GetXMLIntPropElement("sz", halfPoints);
    if (font.Color != 0xFF000000)
        s += QX_GetXMLColorPropElement("color", font.Color);
    return s;
}

} // namespace folian
