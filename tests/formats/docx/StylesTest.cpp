// Document defaults, styles flattened onto their bases, table styles with their conditional parts, and
// numbering styles; and, through styles, what the property elements of runs and paragraphs give.

#include "DocxReading.h"

#include "foundation/fmxQXColorFuncs.h"

#include <gtest/gtest.h>

namespace folian {
namespace {

using testing::Body;
using testing::DocxPackage;
using testing::DocxReading;
using testing::Styles;

// The type, the id and the content go into the XML unescaped, so a caller passes well-formed child
// elements in the order it wants them read.
std::string Style(std::string_view type, std::string_view id, std::string_view content)
{
    return R"(<w:style w:type=")" + std::string(type) + R"(" w:styleId=")" + std::string(id) + R"(">)"
        + std::string(content) + "</w:style>";
}

/// A reading of a package with this styles part.
DocxReading ReadStyles(std::string_view styles, std::string_view numbering = {})
{
    DocxReading reading;
    DocxPackage package = DocxPackage::Minimal(Body(""));
    package.Set("word/styles.xml", Styles(styles));
    // Without numbering text nothing is added here; the paragraph test relies on that for a
    // w:numId that names no instance.
    if (!numbering.empty())
        package.Set("word/numbering.xml", testing::Numbering(numbering));
    // An ASSERT would return without a value, which this function cannot do, so a failed read is
    // reported and the caller carries on with the reading as it stands.
    EXPECT_EQ(reading.Read(package), qxdocxreOK);
    return reading;
}

// Derived stands before Base in the part, so a base has to be found wherever it is written. The
// other styles are the awkward chains: a cycle of two, a style based on itself, an id that differs
// from a real one only by case, and a second style named "Normal".
TEST(DocxStyles, StylesStartFromTheirFlattenedBasesAndChainsEnd)
{
    DocxReading reading
        = ReadStyles(R"(<w:docDefaults><w:rPrDefault><w:rPr><w:sz w:val="22"/></w:rPr></w:rPrDefault></w:docDefaults>)"
            + Style("paragraph", "Derived",
                R"(<w:name w:val="heading 2"/><w:basedOn w:val="Base"/>)"
                R"(<w:rPr><w:i/></w:rPr>)")
            + Style("paragraph", "Base", R"(<w:name w:val="Normal"/><w:rPr><w:b/></w:rPr>)")
            + Style("character", "Loop1", R"(<w:basedOn w:val="Loop2"/><w:rPr><w:strike/></w:rPr>)")
            + Style("character", "Loop2", R"(<w:basedOn w:val="Loop1"/><w:rPr><w:caps/></w:rPr>)")
            + Style("paragraph", "Self", R"(<w:basedOn w:val="Self"/>)")
            + Style("paragraph", "Cased", R"(<w:basedOn w:val="base"/>)")
            + Style("paragraph", "Later", R"(<w:name w:val="Normal"/>)"));
    // The body is empty, so no paragraph or text event comes between the style sheet and the end.
    EXPECT_EQ(reading.Events, (std::vector<std::string>{"stylesheet", "end"}));

    // Bold comes from Base, italic from Derived itself and the size from the document defaults.
    const TQXOOXMLStyleSheetEntry& derived = reading.Style(u"Derived");
    EXPECT_TRUE(derived.CharProps().Style().Has(fw::fsBold));
    EXPECT_TRUE(derived.CharProps().Style().Has(fw::fsItalic));
    EXPECT_EQ(derived.CharProps().SizeDoubleNormal, 22);
    // The marks tell a given property from a default one: Base's bold is marked in Derived as
    // well, while the size of 22 is present as a value but unmarked.
    EXPECT_TRUE(derived.FValidCharProperties.Has(rtpB));
    EXPECT_FALSE(derived.FValidCharProperties.Has(rtpSz));
    EXPECT_EQ(derived.StyleType, rtf_sst_Par);
    // No w:outlineLvl is written. The level comes from the name "heading 2" and is marked as if an
    // element had given it.
    EXPECT_EQ(derived.ParaProps().OutlineLevel, 2);
    EXPECT_TRUE(derived.FValidParaProperties.Has(rppOutlineLvl));

    // Of a cycle, the style met again has no base; the other takes it.
    EXPECT_TRUE(reading.Style(u"Loop1").CharProps().StyleEx.Has(rtf_fs_AllCaps));
    // Loop1 stands first, so its chain runs Loop1, Loop2, Loop1 and is cut at the second Loop1.
    // Loop1 therefore gains the caps of Loop2, while Loop2 gets no strike-out.
    EXPECT_FALSE(reading.Style(u"Loop2").CharProps().Style().Has(fw::fsStrikeOut));
    // A style based on itself is kept as a style without a base.
    EXPECT_EQ(reading.Style(u"Self").StyleType, rtf_sst_Par);
    // Ids are matched by case: "base" does not find "Base", so no bold is inherited.
    EXPECT_FALSE(reading.Style(u"Cased").CharProps().Style().Has(fw::fsBold));
    // Base and Later are both named "Normal", and the later one wins. The addresses are compared,
    // so Style() has to give a reference to the reader's own entry and not to a copy.
    EXPECT_EQ(reading.Reader->NormalStyleSheetEntry(), &reading.Style(u"Later"));
}

TEST(DocxStyles, LongChainsOfBasesLoad)
{
    // Each style based on the next: far deeper than a call stack would take one call per base.
    constexpr int count = 50000;
    std::string styles;
    // Makes s0 to s49999, each naming the next one, so that no base has been read yet when the
    // style that needs it is met.
    for (int i = 0; i < count; ++i)
        styles
            += Style("paragraph", "s" + std::to_string(i), R"(<w:basedOn w:val="s)" + std::to_string(i + 1) + R"("/>)");
    // Only the last style, s50000, is bold and has no base. Bold on s0 thus proves that the whole
    // chain was followed.
    styles += Style("paragraph", "s" + std::to_string(count), R"(<w:rPr><w:b/></w:rPr>)");
    DocxReading reading = ReadStyles(styles);
    EXPECT_TRUE(reading.Style(u"s0").CharProps().Style().Has(fw::fsBold));
}

TEST(DocxStyles, OnOffValuesAndHiddenTextOfACharacterStyle)
{
    struct Case {
        const char* Element;
        bool Bold;
    };
    // An element without w:val counts as on. The values 1, true and on agree with it, and 0, false
    // and off switch the property off.
    const Case cases[] = {
        {R"(<w:b/>)", true},
        {R"(<w:b w:val="1"/>)", true},
        {R"(<w:b w:val="true"/>)", true},
        {R"(<w:b w:val="on"/>)", true},
        {R"(<w:b w:val="0"/>)", false},
        {R"(<w:b w:val="false"/>)", false},
        {R"(<w:b w:val="off"/>)", false},
    };
    for (const Case& c : cases) {
        // Each case gets a reading of its own, so that a style left by the case before cannot
        // decide the result.
        DocxReading reading = ReadStyles(Style("character", "S", std::string("<w:rPr>") + c.Element + "</w:rPr>"));
        EXPECT_EQ(reading.Style(u"S").CharProps().Style().Has(fw::fsBold), c.Bold) << c.Element;
    }

    DocxReading reading = ReadStyles(Style("character", "Hidden", R"(<w:rPr><w:vanish/></w:rPr>)"));
    // The style is applied to separate run properties, which shows that hidden text reaches a run
    // and does not merely stay in the style entry.
    const auto run = fw::Make<TQXRTFCharProperties>();
    reading.Reader->OOXMLStyleSheet().ApplyToChars(reading.Reader->OOXMLStyleSheet().GetEntry(u"Hidden"), *run);
    EXPECT_TRUE(run->Hidden);
}

// P is based on Exact, so each check on P shows a value of its own, one that overrides Exact or
// one inherited from it. The set of marks at the end covers both kinds.
TEST(DocxStyles, ParagraphElementsMarkWhatTheyGive)
{
    DocxReading reading = ReadStyles(Style("paragraph", "Exact",
                                         R"(<w:pPr><w:spacing w:line="300" w:lineRule="exact"/><w:bidi/>)"
                                         R"(<w:tabs><w:tab w:val="left" w:pos="720"/></w:tabs></w:pPr>)")
        + Style("paragraph", "P",
            R"(<w:basedOn w:val="Exact"/><w:pPr><w:ind w:left="100" w:hanging="360"/>)"
            R"(<w:spacing w:after="120"/><w:bidi w:val="0"/><w:outlineLvl w:val="9"/>)"
            R"(<w:numPr><w:ilvl w:val="12"/><w:numId w:val="7"/></w:numPr>)"
            R"(<w:widowControl w:val="0"/><w:wordWrap w:val="0"/><w:keepNext w:val="false"/>)"
            R"(<w:tabs><w:tab w:val="right" w:pos="1440"/><w:tab w:val="decimal"/></w:tabs></w:pPr>)"));
    const TQXOOXMLStyleSheetEntry& p = reading.Style(u"P");
    const TQXRTFParaProperties& props = p.ParaProps();
    EXPECT_EQ(props.LeftIndentTw, 100);
    // A hanging indent is stored as a negative first-line indent, so w:hanging="360" becomes -360.
    EXPECT_EQ(props.FirstIndentTw, -360);
    EXPECT_EQ(props.SpaceAfterTw, 120);
    // A spacing element without a line keeps the inherited exact spacing.
    EXPECT_EQ(props.LineSpacing, -300);
    // Exact spacing is stored as a negative line value that is not a multiple, so w:line="300" in
    // Exact is -300 here.
    EXPECT_FALSE(props.LineSpacingMulti);
    // An explicit w:bidi of 0 overrides the right-to-left direction of Exact; it is not treated as
    // a missing element.
    EXPECT_EQ(props.BiDiMode, rtf_bidi_LTR);
    // The value 9 means body text in the format and is read as level 0.
    EXPECT_EQ(props.OutlineLevel, 0);
    // List levels run from 0 to 8, so w:ilvl="12" is held at the last one.
    EXPECT_EQ(props.ListLevel, 8);
    // The package has no instance 7, so the index stays empty, yet the property is still marked as
    // given below.
    EXPECT_EQ(props.ListOverrideIndex, QXRTFNoIndex);
    EXPECT_EQ(props.WidowOrphanControl, rtf_woc_Off);
    EXPECT_FALSE(props.WordWrap);
    ASSERT_NE(props.FindTabs(), nullptr);
    // The two styles hold three w:tab elements, one of them without a position, and two tabs
    // remain.
    EXPECT_EQ(props.FindTabs()->Count(), 2);
    // A mark says that an element was given, not that it switched something on: keepNext is marked
    // although it is false. The line spacing is marked because Exact gave it, though P's own
    // w:spacing has no line.
    const TOOXMLParaProps expected{rppIndLeft, rppIndFirstLine, rppSpAfter, rppSpLine, rppBidi, rppOutlineLvl,
        rppListLevel, rppListOverrideIndex, rppWidowControl, rppWordWrap, rppKeepNext, rppTabs};
    EXPECT_EQ(p.FValidParaProperties, expected);

    // Without a base to inherit from, the line spacing keeps its default of 240, which is single
    // spacing, and has no mark.
    DocxReading own = ReadStyles(Style("paragraph", "Own", R"(<w:pPr><w:spacing w:after="120"/></w:pPr>)"));
    EXPECT_EQ(own.Style(u"Own").FValidParaProperties, (TOOXMLParaProps{rppSpAfter}));
    EXPECT_EQ(own.Style(u"Own").ParaProps().LineSpacing, 240);
}

TEST(DocxStyles, RunElementsFontsAndColours)
{
    const std::string theme = testing::Part("a:theme",
        R"(<a:themeElements><a:clrScheme name="x"><a:accent1><a:srgbClr val="4472C4"/></a:accent1></a:clrScheme>)"
        R"(<a:fontScheme name="x"><a:majorFont><a:latin typeface="Major"/></a:majorFont>)"
        R"(<a:minorFont><a:latin typeface="Minor"/><a:cs typeface="MinorCS"/></a:minorFont></a:fontScheme>)"
        R"(</a:themeElements>)");
    // The theme tests find the colour mapping filled with an empty settings part and empty in a
    // package without one, so settings are added here.
    DocxPackage package = DocxPackage::Minimal(Body(""));
    package.Set("word/theme/theme1.xml", theme).Set("word/settings.xml", testing::Settings(""));
    package.Set("word/styles.xml",
        Styles(
            Style("character", "R",
                R"(<w:rPr><w:rFonts w:asciiTheme="minorHAnsi" w:ascii="Arial" w:hAnsiTheme="nonsense" w:hAnsi="Arial")"
                R"( w:cstheme="minorBidi"/><w:highlight w:val="none"/><w:shd w:val="clear" w:fill="00FF00"/>)"
                R"(<w:position w:val="-3"/><w:color w:val="FF0000" w:themeColor="accent1" w:themeShade="BF"/>)"
                R"(<w:u w:val="dotDotDash"/></w:rPr>)")
            + Style("character", "H", R"(<w:rPr><w:highlight w:val="yellow"/><w:shd w:fill="00FF00"/></w:rPr>)")
            + Style("character", "A", R"(<w:rPr><w:rFonts w:asciiTheme="majorAscii" w:ascii="Arial"/></w:rPr>)")));
    DocxReading reading;
    ASSERT_EQ(reading.Read(package), qxdocxreOK);
    const TQXRTFCharProperties& r = reading.Style(u"R").CharProps();
    // A known theme font wins over the name written beside it. "nonsense" is no theme font, so
    // w:hAnsi is used for that range.
    EXPECT_EQ(r.FontNameASCII, u"Minor");
    EXPECT_EQ(r.FontNameHANSI, u"Arial");
    EXPECT_EQ(r.FontNameCS, u"MinorCS");
    // A highlight of "none" does not stop the shading from giving the background.
    EXPECT_EQ(r.BackColor, 0xFF00FF00);
    EXPECT_FALSE(r.HasHighlight);
    // Positions are in half points and lose their fraction towards zero: -3 is -1.5 points and
    // becomes -1.
    EXPECT_EQ(r.VShiftPt, -1);
    EXPECT_TRUE(r.Style().Has(fw::fsUnderline));
    EXPECT_EQ(r.UnderlineType, rtf_qxut_DashDotDotted);
    // Accent 1 shaded by BF keeps about three quarters of its luminance.
    std::uint16_t h = 0, l = 0, s = 0, h1 = 0, l1 = 0, s1 = 0;
    // The theme colour wins over the red in w:val. The comparison is made in hue and luminance,
    // with a tolerance, because converting back from RGB rounds. BF is 191, so a luminance of
    // about 124 becomes about 93.
    QX_ColorRGBToHLS(r.Color, h, l, s);
    QX_ColorRGBToHLS(0xFF4472C4, h1, l1, s1);
    EXPECT_NEAR(l, l1 * 191 / 255, 1);
    EXPECT_NEAR(h, h1, 2);

    const TQXRTFCharProperties& highlighted = reading.Style(u"H").CharProps();
    // The highlight wins over the green fill although w:shd comes after it, and the shading is
    // still marked.
    EXPECT_EQ(highlighted.BackColor, 0xFFFFFF00);
    EXPECT_TRUE(reading.Style(u"H").FValidCharProperties.Has(rtpShd));
    EXPECT_EQ(reading.Style(u"A").CharProps().FontNameASCII, u"Major");
}

// Derived comes before its base Grid, as in the paragraph test. Its own properties outside any
// conditional part form the whole-table item, laid over those of Grid.
TEST(DocxStyles, TableStylesInheritTheirBasesParts)
{
    DocxReading reading = ReadStyles(
        R"(<w:docDefaults><w:rPrDefault><w:rPr><w:sz w:val="18"/></w:rPr></w:rPrDefault></w:docDefaults>)"
        + Style("table", "Derived",
            R"(<w:basedOn w:val="Grid"/><w:rPr><w:i/></w:rPr>)"
            R"(<w:tblStylePr w:type="lastRow"><w:tcPr><w:shd w:val="clear" w:fill="00FF00"/></w:tcPr></w:tblStylePr>)"
            R"(<w:tblStylePr w:type="nonsense"><w:rPr><w:b/></w:rPr></w:tblStylePr>)")
        + Style("table", "Grid",
            R"(<w:rPr><w:b/></w:rPr><w:tblPr><w:tblStyleRowBandSize w:val="2"/>)"
            R"(<w:tblBorders><w:insideH w:val="single" w:sz="4"/></w:tblBorders>)"
            R"(<w:tblCellMar><w:left w:w="50" w:type="dxa"/></w:tblCellMar></w:tblPr>)"
            R"(<w:tblStylePr w:type="firstRow"><w:rPr><w:color w:val="0000FF"/></w:rPr>)"
            R"(<w:trPr><w:tblHeader/></w:trPr></w:tblStylePr>)")
        + Style("table", "LoopA", R"(<w:basedOn w:val="LoopB"/>)")
        + Style("table", "LoopB", R"(<w:basedOn w:val="LoopA"/>)"));
    TQXOOXMLTableStyle* derived = reading.Reader->TableStyleSheet().GetEntryObj(u"Derived");
    ASSERT_NE(derived, nullptr);
    TQXOOXMLTableStyleItemsCollection& items = derived->OOXMLItems();
    // The items are the whole table, the first row taken from Grid and Derived's own last row. The
    // part with an unknown type adds none.
    EXPECT_EQ(items.Count(), 3);

    TQXOOXMLTableStyleItem* whole = items.FindOOXMLItem(rtf_tsot_WholeTable, false);
    ASSERT_NE(whole, nullptr);
    EXPECT_TRUE(whole->CharProperties().Style().Has(fw::fsBold));
    EXPECT_TRUE(whole->CharProperties().Style().Has(fw::fsItalic));
    EXPECT_EQ(whole->DefRowProperties().FRowBandSize, 2);
    // Border sizes are in eighths of a point: 4 is half a point, which is 6350 EMU.
    EXPECT_EQ(whole->DefRowProperties().FInternalHBorder.WidthEMU, 6350);
    // These marks come from Grid, since Derived has no w:tblPr of its own.
    EXPECT_EQ(
        whole->FValidTableProperties, (TOOXMLTableProps{rtbpTblStyleRowBandSize, rtbpTblBorders, rtbpTblCellMarL}));
    EXPECT_TRUE(whole->FValidTableBorderProperties.Has(rbpBdrHWidth));

    TQXOOXMLTableStyleItem* firstRow = items.FindOOXMLItem(rtf_tsot_HeadingRow, false);
    ASSERT_NE(firstRow, nullptr);
    EXPECT_EQ(firstRow->CharProperties().Color, 0xFF0000FF);
    EXPECT_TRUE(firstRow->RowProperties().Heading);

    // A part that no base defines starts from the document defaults, not from the whole table.
    TQXOOXMLTableStyleItem* lastRow = items.FindOOXMLItem(rtf_tsot_LastRow, false);
    ASSERT_NE(lastRow, nullptr);
    EXPECT_FALSE(lastRow->CharProperties().Style().Has(fw::fsBold));
    EXPECT_EQ(lastRow->CharProperties().SizeDoubleNormal, 18);
    EXPECT_EQ(lastRow->RowProperties().CellProps().Get(0)->Color, 0xFF00FF00);
    EXPECT_TRUE(lastRow->FValidCellProperties.Has(rcpShd));

    // The two styles name each other as base; the read still ends and keeps the entry.
    EXPECT_NE(reading.Reader->TableStyleSheet().GetEntryObj(u"LoopA"), nullptr);
}

TEST(DocxStyles, NumberingStylesFindTheirInstance)
{
    DocxReading reading
        = ReadStyles(Style("numbering", "Known", R"(<w:pPr><w:numPr><w:numId w:val="3"/></w:numPr></w:pPr>)")
                + Style("numbering", "Unknown", R"(<w:pPr><w:numPr><w:numId w:val="9"/></w:numPr></w:pPr>)"),
            R"(<w:abstractNum w:abstractNumId="0"/><w:num w:numId="1"><w:abstractNumId w:val="0"/></w:num>)"
            R"(<w:num w:numId="3"><w:abstractNumId w:val="0"/></w:num>)");
    TQXOOXMLListStyleSheet& sheet = reading.Reader->ListStyleSheet();
    ASSERT_EQ(sheet.Count(), 2);
    // The index is the position of the instance among the w:num elements, not its id: numId 3 is
    // the second one, so the index is 1. An id without an instance leaves no index.
    EXPECT_EQ(sheet.Get(sheet.GetEntry(u"Known")).FListOverrideIndex, 1);
    EXPECT_EQ(sheet.Get(sheet.GetEntry(u"Unknown")).FListOverrideIndex, QXRTFNoIndex);
}

} // namespace
} // namespace folian
