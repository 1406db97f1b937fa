// The paragraph style's OOXML paragraph properties.

#include "style/fmxQXStyle.h"
#include "style/fmxQXStyle.Output.h"
#include "style/fmxQXStyle.ParaStyles.h"

#include "foundation/fmxQXDocXSaveFuncs.h"
#include "foundation/fmxQXFMisc.h"
#include "foundation/fmxQXHtmlSave.h"
#include "framework/core/fwFormat.h"
#include "framework/core/fwStrUtils.h"

#include <algorithm>

namespace folian {

using namespace styleoutput;

namespace {

// The first character alone decides, and the caller must not pass an empty leader. A character
// without a case, such as an asterisk, becomes dots.
fw::ByteView OOXMLLeaderName(const TQXUnicodeString& leader)
{
    switch (leader[0]) {
    case u'-':
        return "hyphen";
    case u'=':
        return "heavy";
    case u'_':
        return "underscore";
    case u'\u00B7':
        return "middleDot";
    default:
        return "dot";
    }
}

} // namespace

// --- OOXML

namespace {

/// A length as the twips value in double quotes.
fw::AnsiString Twips(TQXStyle& style, std::int64_t value)
{
    // The 64-bit parameter lets a caller negate the smallest length without overflow; Saturate
    // then brings the value back into range. A twip is 1/20 of a point.
    return fw::Format("\"%d\"", style.GetAsTwips(Saturate(value)));
}

// Adds the quotes without escaping, so it suits keywords, digits and colour codes but not free
// text.
fw::AnsiString Quoted(fw::ByteView value)
{
    return fw::Format("\"%s\"", value);
}

/// One side element of the border block ("top", "left", "bottom", "right" or "between"), empty when
/// `properties` hold nothing for it.
fw::AnsiString OOXMLBorderSide(const TQXBorder& border, TQXStyle& style, TQXParaInfoProperties properties,
    fw::ByteView name, TQXParaInfoProperty offsetMember, bool visible, TQXStyleLength offset, bool rightOrBottom)
{
    // A side is written if one of the shared border members or its own offset is set, and just the
    // attributes of the set members follow.
    if (!properties.Has(qxpiBorder_Style) && !properties.Has(qxpiBorder_Width) && !properties.Has(qxpiBorder_Color)
        && !properties.Has(offsetMember))
        return {};
    // A hidden side is still written, as "none", so that it overrides a border inherited from a
    // parent style.
    fw::ByteView value = "none";
    if (visible)
        switch (border.Style) {
        case qxbNone:
            break;
        case qxbSingle:
            value = "single";
            break;
        case qxbDouble:
            value = "double";
            break;
        case qxbTriple:
            value = "triple";
            break;
        case qxbThickInside:
            // The names swap between the top and left sides and the bottom and right ones, so that
            // the thick stroke keeps to the same side of the frame all the way round.
            value = rightOrBottom ? "thinThickMediumGap" : "thickThinMediumGap";
            break;
        case qxbThickOutside:
            value = rightOrBottom ? "thickThinMediumGap" : "thinThickMediumGap";
            break;
        }
    fw::AnsiString element = fw::Format("<w:%s w:val=", name) + Quoted(value);
    if (properties.Has(qxpiBorder_Width)) {
        // Eighths of a point.
        double emu = double(style.GetAsEMU(border.Width)) * (IsThick(border.Style) ? 2 : 1);
        // One point is 12700 EMU and so 8 units. A thick style counts double: a width of one point
        // then gives 16.
        element += " w:sz=" + Quoted(fw::IntToStrA(fw::Round(emu * 8 / 12700)));
    }
    // The space is in whole points. A negative offset becomes 0 and the division drops the rest,
    // so 119 twips give 5.
    if (properties.Has(offsetMember))
        element += " w:space=" + Quoted(fw::IntToStrA(std::max(style.GetAsTwips(offset), 0) / 20));
    if (properties.Has(qxpiBorder_Color))
        element += " w:color=" + Quoted(QX_GetColorHex(border.Color, true));
    return element + "/>";
}

// The sides follow the order of the schema. The "between" line, drawn between paragraphs with
// equal borders, shows if the top or bottom does and takes its offset and orientation from the top
// where that is visible, else from the bottom.
fw::AnsiString OOXMLBorderBlock(const TQXBorder& border, TQXStyle& style, TQXParaInfoProperties properties)
{
    const TQXBooleanRect& visible = *border.VisibleBorders();
    const TQXRect& offsets = *border.BorderOffsets();
    fw::AnsiString sides
        = OOXMLBorderSide(border, style, properties, "top", qxpiBorder_BO_Top, visible.Top, offsets.Top, false)
        + OOXMLBorderSide(border, style, properties, "left", qxpiBorder_BO_Left, visible.Left, offsets.Left, false)
        + OOXMLBorderSide(
            border, style, properties, "bottom", qxpiBorder_BO_Bottom, visible.Bottom, offsets.Bottom, true)
        + OOXMLBorderSide(border, style, properties, "right", qxpiBorder_BO_Right, visible.Right, offsets.Right, true)
        + OOXMLBorderSide(border, style, properties, "between", qxpiCustom, visible.Top || visible.Bottom,
            visible.Top ? offsets.Top : offsets.Bottom, !visible.Top);
    // No side means no block at all rather than an empty element.
    return sides.empty() ? sides : "<w:pBdr>" + sides + "</w:pBdr>";
}

fw::AnsiString OOXMLTab(const TQXTabInfo& tab, TQXStyle& style, bool clearing)
{
    // A stop is removed by its position, so alignment and leader are left out.
    if (clearing)
        return "<w:tab w:val=\"clear\" w:pos=" + Twips(style, tab.Position()) + "/>";
    static constexpr fw::ByteView AlignNames[] = {"left", "right", "center", "decimal"};
    // The cast turns a negative value into a huge one, so a single comparison catches both ends of
    // the range, and an unknown alignment becomes left.
    fw::ByteView align = std::size_t(tab.Align) < std::size(AlignNames) ? AlignNames[tab.Align] : "left";
    fw::AnsiString element = "<w:tab w:val=" + Quoted(align) + " w:pos=" + Twips(style, tab.Position());
    // This test also protects the look at the first character in OOXMLLeaderName.
    if (!tab.Leader.empty())
        element += " w:leader=" + Quoted(OOXMLLeaderName(tab.Leader));
    return element + "/>";
}

} // namespace

// Returns the child elements without the enclosing pPr, and an empty string if none of the members
// in properties yields one. Members outside the set are left to inheritance.
fw::AnsiString TCustomQXParaInfo::GetOOXMLStr(
    TQXStyle& style, int minAllowedTabPos, const TQXTabInfos* parentTabs, TQXParaInfoProperties properties) const
{
    fw::AnsiString result;

    if (properties.Has(qxpiAlignment)) {
        static constexpr fw::ByteView AlignNames[] = {"left", "right", "center", "both", "distribute"};
        // An alignment beyond the table writes nothing. Justified text is "both" in OOXML.
        if (std::size_t(Alignment) < std::size(AlignNames))
            result += QX_GetXMLStrPropElement("jc", AlignNames[Alignment]);
    }
    // OOXML counts outline levels from 0, so level 1 is written as 0. A paragraph that is not a
    // heading gets no element.
    if (properties.Has(qxpiOutlineLevel) && IsHeading(9))
        result += QX_GetXMLIntPropElement("outlineLvl", OutlineLevel - 1);
    // Switches are written when off too, since leaving one out would let the parent's setting
    // through.
    if (properties.Has(qxpiKeepLinesTogether))
        result += QX_GetXMLBoolPropElement("keepLines", Options.Has(qxpaoKeepLinesTogether));
    if (properties.Has(qxpiKeepWithNext))
        result += QX_GetXMLBoolPropElement("keepNext", Options.Has(qxpaoKeepWithNext));
    if (properties.Has(qxpiWidowOrphanControl))
        result += QX_GetXMLBoolPropElement("widowControl", Options.Has(qxpaoWidowOrphanControl));

    if (properties.Has(qxpiFirstIndent) || properties.Has(qxpiLeftIndent) || properties.Has(qxpiRightIndent)) {
        result += "<w:ind";
        if (properties.Has(qxpiLeftIndent))
            result += " w:left=" + Twips(style, LeftIndent);
        if (properties.Has(qxpiRightIndent))
            result += " w:right=" + Twips(style, RightIndent);
        // OOXML has no negative first line; it has a separate hanging indent with a positive
        // value. A first indent of -360 twips becomes w:hanging 360.
        if (properties.Has(qxpiFirstIndent)) {
            if (FirstIndent < 0)
                result += " w:hanging=" + Twips(style, -std::int64_t(FirstIndent));
            else
                result += " w:firstLine=" + Twips(style, FirstIndent);
        }
        result += "/>";
    }

    if (properties.Has(qxpiBiDiMode))
        result += QX_GetXMLBoolPropElement("bidi", BiDiMode == qxbdRightToLeft);

    // The value means nothing without its type, so a change of either writes both.
    bool lineSpacing = properties.Has(qxpiLineSpacing) || properties.Has(qxpiLineSpacingType);
    if (properties.Has(qxpiSpaceBefore) || properties.Has(qxpiSpaceAfter) || lineSpacing) {
        result += "<w:spacing";
        if (properties.Has(qxpiSpaceBefore))
            result += " w:before=" + Twips(style, GetSpaceBeforeForRTF());
        if (properties.Has(qxpiSpaceAfter))
            result += " w:after=" + Twips(style, GetSpaceAfterForRTF());
        if (lineSpacing)
            switch (LineSpacingType) {
            case qxlsPercent:
                // Under the auto rule the line is counted in 240ths of a single line, not in
                // twips, so it does not go through the conversion the other two rules use.
                result += " w:lineRule=\"auto\" w:line=" + Quoted(fw::IntToStrA(PercentLine(LineSpacing)));
                break;
            case qxlsLineHeightAtLeast:
                result += " w:lineRule=\"atLeast\" w:line=" + Twips(style, LineSpacing);
                break;
            case qxlsLineHeightExact:
                result += " w:lineRule=\"exact\" w:line=" + Twips(style, LineSpacing);
                break;
            // This type adds no line attributes, leaving just the spaces before and after if they
            // are set.
            case qxlsSpaceBetween:
                break;
            }
        result += "/>";
    }

    // With the "clear" pattern the fill colour alone is what shows.
    if (properties.Has(qxpiBackground_Color))
        result += "<w:shd w:val=\"clear\" w:color=\"auto\" w:fill=" + Quoted(QX_GetColorHex(FBackground->Color, true))
            + "/>";

    result += OOXMLBorderBlock(*FBorder, style, properties);

    if (properties.Has(qxpiTabs)) {
        fw::AnsiString tabs;
        if (!parentTabs) {
            // Without a template the style's own stops are enough. One at or before the minimum
            // position is written as cleared instead of being dropped.
            for (int i = 0; i < FTabs->Count(); ++i) {
                const TQXTabInfo& tab = *FTabs->Items(i);
                tabs += OOXMLTab(tab, style, tab.Position() <= minAllowedTabPos);
            }
        } else {
            // The template's stops with the own ones over them; a template stop that the style has not
            // got is cleared.
            auto merged = fw::Make<TQXTabInfos>();
            merged->Assign(parentTabs);
            merged->AddFrom(*FTabs);
            for (int i = 0; i < merged->Count(); ++i) {
                const TQXTabInfo& tab = *merged->Items(i);
                // With template stops at 720 and 1440 and own ones at 1440 and 2880, the merged
                // list has three: 720 is cleared because Find does not know it, and the other two
                // are written as stops.
                tabs += OOXMLTab(tab, style, tab.Position() <= minAllowedTabPos || FTabs->Find(tab.Position()) < 0);
            }
        }
        if (!tabs.empty())
            result += "<w:tabs>" + tabs + "</w:tabs>";
    }
    return result;
}

} // namespace folian
