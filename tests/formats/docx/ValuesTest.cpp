// The readers of single values: colours, shading, spacing, borders, underlines, table looks and
// conditional parts, widths.

#include "formats/docx/fmxQXDocXReadFuncs.h"

#include "foundation/fmxQXColorFuncs.h"
#include "framework/core/fwStream.h"

#include <gtest/gtest.h>

#include <string>

namespace folian {
namespace {

/// The element, parsed as a part of its own with the main namespace bound to "w".
TQXXMLNode Node(std::string_view xml)
{
    std::string part(xml);
    // The declaration goes right after the element's name, which ends at the first space, slash or
    // bracket. For "<w:tblLook/>" that is the slash. The search starts at 1 to pass the opening
    // bracket.
    const auto end = part.find_first_of(" />", 1);
    part.insert(end, R"( xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main")");
    fw::TByteViewStream stream(part);
    TQXXMLDocumentRef document;
    LoadXMLFromStream(document, stream);
    // Callers use the node after the local document reference has gone, so they depend on the node
    // keeping its tree alive.
    return document.DocumentElement();
}

// The list is filled on the first call and shared by the tests after that. It knows only accent1,
// so other theme names count as unknown.
const TQXStringList& Scheme()
{
    static TQXStringList scheme;
    if (scheme.Count() == 0)
        scheme.AddUnicodeStringWithInt(u"accent1", 0xFF4472C4);
    return scheme;
}

TEST(DocxValues, Colours)
{
    struct Case {
        const char* Xml;
        fw::TAlphaColor Expected;
    };
    // The default 010203 shows up where the colour is automatic, has the wrong length or holds a
    // bad digit. A known theme colour wins over the written one, and an unknown one falls back to
    // it. Shade and tint act only on a theme colour: a shade of 100 is beyond one byte and is
    // ignored, a shade of 0 gives black even beside a tint, and a tint of 00 gives white.
    const Case cases[] = {
        {R"(<w:color w:color="ff0000"/>)", 0xFFFF0000},
        {R"(<w:color w:color="auto"/>)", 0xFF010203},
        {R"(<w:color w:color="F00F"/>)", 0xFF010203},
        {R"(<w:color w:color="GG0000"/>)", 0xFF010203},
        {R"(<w:color w:color="FF0000" w:themeColor="accent1"/>)", 0xFF4472C4},
        {R"(<w:color w:color="FF0000" w:themeColor="unknown"/>)", 0xFFFF0000},
        {R"(<w:color w:color="FF0000" w:themeShade="80"/>)", 0xFFFF0000},
        {R"(<w:color w:themeColor="accent1" w:themeShade="100"/>)", 0xFF4472C4},
        {R"(<w:color w:themeColor="accent1" w:themeShade="0" w:themeTint="80"/>)", 0xFF000000},
        {R"(<w:color w:themeColor="accent1" w:themeTint="00"/>)", 0xFFFFFFFF},
    };
    for (const Case& c : cases)
        EXPECT_EQ(QXOOXML_GetNodeColor(Node(c.Xml), 0xFF010203, Scheme()), c.Expected) << c.Xml;

    std::uint16_t h = 0, l = 0, s = 0;
    QX_ColorRGBToHLS(
        QXOOXML_GetNodeColor(Node(R"(<w:color w:themeColor="accent1" w:themeTint="80"/>)"), 0, Scheme()), h, l, s);
    std::uint16_t h1 = 0, l1 = 0, s1 = 0;
    QX_ColorRGBToHLS(0xFF4472C4, h1, l1, s1);
    // A tint moves the luminance towards the top of its scale, 240. With 80, which is 128, a
    // luminance of about 124 becomes about 62 + 120 = 182.
    EXPECT_NEAR(l, l1 * 128 / 255.0 + (1 - 128 / 255.0) * 240, 2);
}

TEST(DocxValues, Shading)
{
    struct Case {
        const char* Xml;
        fw::TAlphaColor Expected;
    };
    // "solid" takes the pattern colour, with automatic read as black, and "clear" takes the fill.
    // A pattern that is not a percentage gives the plain fill. Percentages mix the two: 25 percent
    // of black on white leaves 255 * 0.75 = 191, or BF, and 50 percent of red on blue gives 127
    // for each, or 7F. Above 100 percent the pattern colour covers the fill entirely. A result of
    // 0 means no shading.
    const Case cases[] = {
        {R"(<w:shd w:val="nil" w:fill="FF0000"/>)", 0},
        {R"(<w:shd w:val="solid" w:color="00FF00" w:fill="FF0000"/>)", 0xFF00FF00},
        {R"(<w:shd w:val="solid" w:color="auto"/>)", 0xFF000000},
        {R"(<w:shd w:val="clear" w:color="auto" w:fill="FF0000"/>)", 0xFFFF0000},
        {R"(<w:shd w:val="clear" w:fill="auto"/>)", 0},
        {R"(<w:shd w:val="horzStripe" w:fill="0000FF"/>)", 0xFF0000FF},
        {R"(<w:shd w:val="pct25" w:color="auto" w:fill="FFFFFF"/>)", 0xFFBFBFBF},
        // A pattern over an automatic fill lies on white, not on black.
        {R"(<w:shd w:val="pct25" w:color="auto" w:fill="auto"/>)", 0xFFBFBFBF},
        {R"(<w:shd w:val="pct50" w:color="FF0000" w:fill="0000FF"/>)", 0xFF7F007F},
        {R"(<w:shd w:val="pct150" w:color="FF0000" w:fill="0000FF"/>)", 0xFFFF0000},
        {R"(<w:shd w:val="clear" w:themeFill="accent1"/>)", 0xFF4472C4},
    };
    for (const Case& c : cases)
        EXPECT_EQ(QXOOXML_GetNodeShadeColor(Node(c.Xml), Scheme()), c.Expected) << c.Xml;
}

TEST(DocxValues, LineSpacing)
{
    struct Case {
        const char* Xml;
        int Line;
        bool Multiple;
        bool Marked;
    };
    // The old value is an exact 300.
    const Case cases[] = {
        {R"(<w:spacing w:after="100"/>)", -300, false, false},
        {R"(<w:spacing w:line="360"/>)", 360, true, true},
        {R"(<w:spacing w:line="360" w:lineRule="auto"/>)", 360, true, true},
        {R"(<w:spacing w:line="200" w:lineRule="atLeast"/>)", 200, false, true},
        {R"(<w:spacing w:line="200" w:lineRule="exact"/>)", -200, false, true},
        {R"(<w:spacing w:lineRule="atLeast"/>)", 300, false, true},
        {R"(<w:spacing w:line="200" w:lineRule="other"/>)", -300, false, false},
    };
    for (const Case& c : cases) {
        // These variables go in with old values and come out changed only where the element says
        // so, which is why they are set again for each case.
        int before = 1, after = 2, line = -300;
        bool multiple = false;
        TOOXMLParaProps props;
        QXOOXML_GetNodeSpacing(Node(c.Xml), before, after, line, multiple, props);
        EXPECT_EQ(line, c.Line) << c.Xml;
        EXPECT_EQ(multiple, c.Multiple) << c.Xml;
        EXPECT_EQ(props.Has(rppSpLine), c.Marked) << c.Xml;
    }
}

TEST(DocxValues, BordersAndUnderlines)
{
    TQXRTFParaBorder border;
    TQXRTFBorderSide insideH;
    TOOXMLBorderProps props;
    // The null pointer stands for the inner vertical border, which the caller does not ask for.
    QXOOXML_GetNodeBorder(Node(R"(<w:pBdr><w:top w:val="double" w:sz="1" w:space="x" w:color="FF0000"/>)"
                               R"(<w:left w:val="nil" w:sz="3"/><w:bottom w:val="bogus" w:sz="x"/>)"
                               R"(<w:insideH w:val="dotted" w:sz="2"/></w:pBdr>)"),
        border, &insideH, nullptr, Scheme(), props);
    const TQXRTFBorderSide& top = border.GetSides(rtf_side_Top);
    EXPECT_EQ(top.BorderType, rtf_brdr_Double);
    // An eighth of a point is 1587.5 EMU. Halves round to the even number, so size 1 gives 1588
    // and size 3 gives 4762, not 4763.
    EXPECT_EQ(top.WidthEMU, 1588);
    // A spacing that is not a number falls back to 20 twips, one point. An unreadable size falls
    // back to 6350 EMU, half a point.
    EXPECT_EQ(top.SpaceTw, 20);
    EXPECT_EQ(top.Color, 0xFFFF0000);
    EXPECT_EQ(border.GetSides(rtf_side_Left).BorderType, rtf_brdr_None);
    // "nil" removes the line but not the width, which is still read and marked.
    EXPECT_EQ(border.GetSides(rtf_side_Left).WidthEMU, 4762);
    EXPECT_EQ(border.GetSides(rtf_side_Bottom).WidthEMU, 6350);
    EXPECT_EQ(insideH.BorderType, rtf_brdr_Dot);
    // Attributes that could not be read are marked too, such as the top spacing and the bottom
    // width. Attributes that were not written are not.
    EXPECT_EQ(props,
        (TOOXMLBorderProps{rbpBdrTType, rbpBdrTWidth, rbpBdrTSpacing, rbpBdrTColor, rbpBdrLType, rbpBdrLWidth,
            rbpBdrBType, rbpBdrBWidth, rbpBdrHType, rbpBdrHWidth}));
    // No element gave a right side, so none was made.
    EXPECT_EQ(border.FindSide(rtf_side_Right), nullptr);

    struct Case {
        const char* Xml;
        bool Underline;
        TQXRTFUnderlineType Type;
    };
    // "wave" has no kind of its own here and becomes a normal underline. With "none" the kind
    // keeps the value it had before the call.
    const Case cases[] = {
        {R"(<w:u w:val="dotDotDash"/>)", true, rtf_qxut_DashDotDotted},
        {R"(<w:u w:val="wave"/>)", true, rtf_qxut_Normal},
        {R"(<w:u w:val="none"/>)", false, rtf_qxut_Thick},
    };
    for (const Case& c : cases) {
        // Starting from the opposite of the expected result proves that the function sets the flag
        // itself.
        bool underline = !c.Underline;
        fw::TAlphaColor color = 0;
        TQXRTFUnderlineType type = rtf_qxut_Thick;
        TOOXMLTextProps marked;
        QXOOXML_GetNodeUnderline(Node(c.Xml), underline, color, type, 0xFF000001, Scheme(), marked);
        EXPECT_EQ(underline, c.Underline) << c.Xml;
        EXPECT_EQ(type, c.Type) << c.Xml;
        EXPECT_TRUE(marked.Has(rtpU)) << c.Xml;
    }
}

TEST(DocxValues, TableLooksAndConditionalParts)
{
    struct LookCase {
        const char* Xml;
        TQXOOXMLTableLooks Expected;
    };
    // In 04A0 the bits for the first row, the first column and no vertical bands are set. Once a
    // named attribute is present, w:val is ignored, so the second case loses the first column. The
    // band attributes are negative, so bands are on unless they are switched off, even in an empty
    // element.
    const LookCase looks[] = {
        {R"(<w:tblLook w:val="04A0"/>)", {qxooxmltlFirstRow, qxooxmltlFirstColumn, qxooxmltlHBand}},
        {R"(<w:tblLook w:val="04A0" w:firstRow="1" w:noVBand="1"/>)", {qxooxmltlFirstRow, qxooxmltlHBand}},
        {R"(<w:tblLook w:firstRow="0" w:lastRow="true" w:noHBand="1" w:noVBand="0"/>)",
            {qxooxmltlLastRow, qxooxmltlVBand}},
        {R"(<w:tblLook/>)", {qxooxmltlHBand, qxooxmltlVBand}},
    };
    for (const LookCase& c : looks)
        EXPECT_EQ(QXOOXML_GetTableLook(Node(c.Xml)), c.Expected) << c.Xml;

    struct PartCase {
        const char* Xml;
        TQXRTFTableStyleOverrideTypes Expected;
    };
    // In w:val each of the twelve digits stands for one part: the first is the heading row, the
    // third the first column and the ninth the top left cell. Named attributes replace the digits,
    // so the fourth case has no heading row.
    const PartCase parts[] = {
        {R"(<w:cnfStyle w:firstRow="1"/>)", {rtf_tsot_HeadingRow}},
        {R"(<w:cnfStyle w:val="100000000000"/>)", {rtf_tsot_HeadingRow}},
        {R"(<w:cnfStyle w:val="001000001000"/>)", {rtf_tsot_FirstCol, rtf_tsot_nwCell}},
        {R"(<w:cnfStyle w:val="100000000000" w:oddHBand="1" w:lastRowLastColumn="true"/>)",
            {rtf_tsot_Band1Horz, rtf_tsot_seCell}},
        {R"(<w:cnfStyle/>)", {}},
    };
    for (const PartCase& c : parts)
        EXPECT_EQ(QXOOXML_GetTableStyleOverrideTypes(Node(c.Xml)), c.Expected) << c.Xml;
    // A node that does not exist gives the empty set, so a row or cell without w:cnfStyle needs no
    // check of its own.
    EXPECT_EQ(QXOOXML_GetTableStyleOverrideTypes(TQXXMLNode()), TQXRTFTableStyleOverrideTypes());

    const TQXXMLNode pct = Node(R"(<w:tcW w:w="5000" w:type="pct"/>)");
    // A percentage is returned as a negative number to tell it from twips, but only when the
    // caller allows it; otherwise it counts as no width.
    EXPECT_EQ(QXOOXML_GetNodeCellWidth(pct, true), -5000);
    EXPECT_EQ(QXOOXML_GetNodeCellWidth(pct, false), 0);
    EXPECT_EQ(QXOOXML_GetNodeCellWidth(Node(R"(<w:tcW w:w="2000" w:type="dxa"/>)"), true), 2000);
    EXPECT_EQ(QXOOXML_GetNodeCellWidth(Node(R"(<w:tcW w:w="2000" w:type="nil"/>)"), true), 0);
}

TEST(DocxValues, NamesOfKinds)
{
    TQXRTFPageNumberType type = rtf_pntUpperRoman;
    // One variable runs through these calls: "none" returns false and leaves it untouched, while
    // "chicago" is accepted and read as decimal.
    EXPECT_FALSE(QXOOXML_GetPageNumFormat(u"none", type));
    EXPECT_EQ(type, rtf_pntUpperRoman);
    EXPECT_TRUE(QXOOXML_GetPageNumFormat(u"chicago", type));
    EXPECT_EQ(type, rtf_pntDecimal);
    EXPECT_TRUE(QXOOXML_GetPageNumFormat(u"numberInDash", type));
    EXPECT_EQ(type, rtf_pntDecimalDash);
    // The second argument chooses a header when true and a footer when false. Even pages map to
    // the left-hand kind.
    EXPECT_EQ(QXOOXML_GetHFType(u"first", false), rtf_hf_FooterF);
    EXPECT_EQ(QXOOXML_GetHFType(u"even", true), rtf_hf_HeaderL);
    EXPECT_EQ(QXOOXML_GetHFType(u"default", true), rtf_hf_Header);
    EXPECT_EQ(QXOOXML_GetHighlightColor(u"darkYellow"), 0xFF808000);
    EXPECT_EQ(QXOOXML_GetHighlightColor(u"none"), 0u);
    // The second argument is the fallback: a name with a built-in colour ignores it, while
    // windowText returns it unchanged.
    EXPECT_EQ(QXOOXML_GetSysColor(u"hotLight", 1), 0xFF1E90FF);
    EXPECT_EQ(QXOOXML_GetSysColor(u"windowText", 1), 1u);
    // As with other on/off elements, a missing value means on.
    EXPECT_EQ(QXOOXML_GetWidowOrphanControl(Node(R"(<w:widowControl/>)")), rtf_woc_On);
    EXPECT_EQ(QXOOXML_GetWidowOrphanControl(Node(R"(<w:widowControl w:val="off"/>)")), rtf_woc_Off);
    EXPECT_EQ(QXOOXML_GetStringBeforeSpace(u"HYPERLINK \"x\""), u"HYPERLINK");
}

} // namespace
} // namespace folian
