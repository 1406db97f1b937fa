/*
 * Builds the RTF property objects and tables by hand, without a reader, and checks what they hold
 * after their closing steps. Lists of colours, fonts, tabs and styles are filled first, settled by
 * calls such as Finalize, RemoveChasetFromNames or CalculateLinks, and then compared. Font and
 * style look-ups take an RTF number and answer with a position in the list, so the two differ in
 * much of the data. Each test makes its own objects, and no state passes between them.
 */
#include "formats/rtf/fmxQXRTFProps.StyleSheet.h"
#include "formats/rtf/fmxQXRTFProps.Text.h"

#include <gtest/gtest.h>

namespace folian {
namespace {

TEST(RTFColorList, TableEntriesAndTheDroppedLastEntry)
{
    TQXRTFColorList colors;
    colors.Add(); // the automatic entry, closed by the first ";"
    colors.Add();
    // 255 + 256 is 511, or 0x1FF; the low byte 0xFF becomes the red part of 0xFFFF0000 below.
    colors.SetLastRed(255 + 256); // only the low byte counts
    colors.SetLastGreen(0);
    colors.SetLastBlue(0);
    colors.Add(); // opened by the last ";"
    colors.Finalize();
    ASSERT_EQ(colors.Count(), 2);
    // An entry whose parts were never set reads as opaque black.
    EXPECT_EQ(colors.Get(0), 0xFF000000u);
    EXPECT_EQ(colors.Get(1), 0xFFFF0000u);
    EXPECT_FALSE(colors.IsValid(2));
    EXPECT_THROW(colors.Get(2), fw::EListError);
}

TEST(RTFFontList, CharsetSuffixesAreCutFromNames)
{
    struct Case {
        const char16_t* name;
        TQXFontCharset charset;
        const char16_t* expected;
    };
    // A suffix goes only when it fits the font's charset and a name is left in front of it. "Arial
    // CYR" is cut under 204 but kept under 0, "Tahoma Tur" does not fit 204, "Cyr" has no name
    // before it, and "ArialCE" has no space.
    const Case cases[] = {
        {u"Arial CYR", 204, u"Arial"},
        {u"Arial CYR", 0, u"Arial CYR"},
        {u"Cyr", 204, u"Cyr"},
        {u"Times New Roman Greek", 161, u"Times New Roman"},
        {u"Courier New (Hebrew)", 177, u"Courier New"},
        {u"ArialCE", 238, u"ArialCE"},
        {u"Tahoma Tur", 204, u"Tahoma Tur"},
    };
    TQXRTFFontList fonts;
    for (const Case& c : cases) {
        TQXRTFFont* font = fonts.Add(fonts.Count());
        font->Name = c.name;
        font->Charset = c.charset;
    }
    fonts.RemoveChasetFromNames();
    for (int i = 0; i < fonts.Count(); ++i)
        EXPECT_EQ(fonts.Get(i)->Name, cases[i].expected) << i;
}

TEST(RTFFontList, LookUpFallsBackToTheDefaultFont)
{
    TQXRTFFontList fonts;
    // An empty list answers 0 as well, so a result of 0 does not prove that a font exists at that
    // index.
    EXPECT_EQ(fonts.GetFontIndex(3, 0), 0);
    fonts.Add(5);
    fonts.Add(7);
    fonts.Add(7);
    EXPECT_EQ(fonts.GetFontIndex(7, 5), 1); // the first of two
    EXPECT_EQ(fonts.GetFontIndex(9, 7), 1); // missing: the default font
    EXPECT_EQ(fonts.GetFontIndex(9, 9), 0);
    EXPECT_EQ(fonts.GetFontIndex(9, 8), 0); // neither exists
    fonts.Clear();
    EXPECT_EQ(fonts.GetFontIndex(7, 0), 0);
}

TEST(RTFCharProperties, ComplexScriptStylesSizesAndNames)
{
    TQXRTFCharProperties props;
    props.ChangeFontStyleCS(fw::fsBold, 1);
    props.ChangeFontStyleCS(fw::fsItalic, 0);
    // Normal and complex-script styles are separate sets. Italic is on in one and bold in the
    // other, so Style() shows which set it reads.
    props.ChangeFontStyleNormal(fw::fsItalic, 1);
    props.SizeDoubleCS = 30;
    props.FontNameDef = u"Arial";
    props.FontNameCS = u"Tahoma";
    EXPECT_EQ(props.Style(), fw::TFontStyles{fw::fsItalic});
    // Sizes are in half-points: the untouched normal size of 24 is 12 points, and the
    // complex-script 30 is 15.
    EXPECT_EQ(props.SizeDouble(), 24);
    EXPECT_EQ(props.FontName(), u"Arial");
    // The right-to-left mode alone switches the font name, while IsCS is still false.
    props.BiDiMode = rtf_bidi_RTL;
    EXPECT_EQ(props.FontName(), u"Tahoma");
    props.IsCS = true;
    EXPECT_EQ(props.Style(), fw::TFontStyles{fw::fsBold});
    EXPECT_EQ(props.SizeDouble(), 30);

    props.SkipAnsiCount = 3;
    props.Reset(1049, 2);
    EXPECT_EQ(props.Language, 1049u);
    EXPECT_EQ(props.FontIndex, 2);
    EXPECT_TRUE(props.StyleNormal.IsEmpty());
    EXPECT_EQ(props.SkipAnsiCount, 1);
    EXPECT_FALSE(props.IsCS);

    props.Color = 0xFF123456;
    auto copy = props.Clone();
    EXPECT_EQ(copy->Color, 0xFF123456u);
    // The class is compared too, since a copy made as another class could still carry the right
    // colour.
    EXPECT_EQ(copy->ClassType(), props.ClassType());
}

TEST(RTFParaProperties, FinalizeMixesShadingAndSettlesTabsOnce)
{
    TQXRTFParaProperties para;
    // Shading counts hundredths of a percent, so 5000 is half. With no colours set the mix lies
    // midway between black and white: 255 / 2 gives 127, or 0x7F, in each channel.
    para.Shading = 5000;
    TQXRTFTabList& tabs = para.Tabs();
    tabs.AddNew()->PositionTW = 720;
    TQXRTFTab* listTab = tabs.AddNew();
    listTab->PositionTW = 360;
    listTab->IsListTab = true;
    tabs.AddNew()->PositionTW = 1440;
    tabs.AddNew(); // the pending tab
    para.Finalize();
    // The second call must change nothing. Of four tabs, the list tab moves to MarkerTabTw and the
    // pending one is dropped; dropping the last tab again would lose 1440.
    para.Finalize();
    EXPECT_EQ(para.Color, 0xFF7F7F7Fu);
    EXPECT_EQ(para.Shading, 0);
    EXPECT_EQ(para.MarkerTabTw, 360);
    ASSERT_EQ(para.Tabs().Count(), 2);
    EXPECT_EQ(para.Tabs().Get(0)->PositionTW, 720);
    EXPECT_EQ(para.Tabs().Get(1)->PositionTW, 1440);
}

TEST(RTFParaProperties, ResetKeepsTheTableLevelOnlyWhenAsked)
{
    TQXRTFParaProperties para;
    para.NestingLevel = 3;
    para.InTable = true;
    para.LeftIndentTw = 100;
    para.Border().GetSides(rtf_side_Top).BorderType = rtf_brdr_Dot;
    EXPECT_TRUE(para.HasBorder());
    TQXRTFParaProperties copy(para);
    EXPECT_TRUE(copy.HasBorder());
    // The flag holds for one Reset, which clears it. The second Reset below therefore returns the
    // nesting level to 1 and leaves the table.
    para.NoResetLev = true;
    para.Reset();
    EXPECT_EQ(para.NestingLevel, 3);
    EXPECT_TRUE(para.InTable);
    EXPECT_EQ(para.LeftIndentTw, 0);
    EXPECT_FALSE(para.HasBorder());
    EXPECT_FALSE(para.NoResetLev);
    para.Reset();
    EXPECT_EQ(para.NestingLevel, 1);
    EXPECT_FALSE(para.InTable);
}

TEST(RTFBorderSide, TotalWidthsAndSpace)
{
    struct Case {
        TQXRTFBorderType type;
        int total;
    };
    // With a line width of 6350, the total covers the lines and the gaps between them: a double
    // border is two lines and a gap, 3 * 6350 = 19050, and a triple one is 5 * 6350 = 31750. A
    // hairline gives 1 whatever the width.
    const Case cases[] = {
        {rtf_brdr_None, 0},
        {rtf_brdr_DoubleWavy, 0},
        {rtf_brdr_SingleThickness, 6350},
        {rtf_brdr_DoubleThickness, 12700},
        {rtf_brdr_Double, 19050},
        {rtf_brdr_Hairline, 1},
        {rtf_brdr_Triple, 31750},
        {rtf_brdr_ThickThinSmall, 6380},
        {rtf_brdr_ThinThickThinSmall, 44450},
        {rtf_brdr_ThinThickLarge, 7030},
        {rtf_brdr_ThinThickThinLarge, 50800},
        {rtf_brdr_Outset, 6350},
    };
    for (const Case& c : cases) {
        TQXRTFBorderSide side;
        side.BorderType = c.type;
        side.WidthEMU = 6350;
        EXPECT_EQ(side.GetTotalBorderWidthEMU(), c.total) << int(c.type);
    }
    TQXRTFBorderSide side;
    side.BorderType = rtf_brdr_Double;
    side.WidthEMU = 6350;
    side.SpaceTw = 20;
    // A twip is 635 EMU, so the double border takes 19050 / 635 = 30 twips, and the 20 of SpaceTw
    // make 50.
    EXPECT_EQ(side.GetAdditionalSpaceTw(), 50);
    side.BorderType = rtf_brdr_None;
    // Without a border the space is not counted either, although SpaceTw is still 20.
    EXPECT_EQ(side.GetAdditionalSpaceTw(), 0);
}

TEST(RTFMarkerProperties, DefinedPropertiesAndUpdateFromText)
{
    TQXRTFMarkerProperties source;
    // The last argument marks the property as defined, even when the style is switched off, as for
    // underline in the next call.
    source.ChangeFontStyle(fw::fsBold, 1, rtfmp_Bold);
    source.ChangeFontStyle(fw::fsUnderline, 0, rtfmp_Underline);
    source.Start = 5;
    // Writing to Start directly does not mark it, so the flag is added by hand; IndentTw stays
    // unmarked and is not copied.
    source.DefinedProperties.Include(rtfmp_Start);
    source.IndentTw = 99; // not defined

    TQXRTFMarkerProperties target;
    target.FontStyle = {fw::fsUnderline, fw::fsItalic};
    // Bold is defined as on and underline as off, so {underline, italic} becomes {bold, italic};
    // italic is not defined in the source and keeps the target's value.
    target.AssignDefinedProperties(source);
    EXPECT_EQ(target.FontStyle, (fw::TFontStyles{fw::fsBold, fw::fsItalic}));
    EXPECT_EQ(target.Start, 5);
    EXPECT_EQ(target.IndentTw, 0);

    TQXRTFCharProperties text;
    text.Color = 0xFF00FF00;
    text.SizeDoubleNormal = 25;
    text.FontIndex = 3;
    text.StyleNormal = {fw::fsItalic, fw::fsUnderline};
    target.UpdateFrom(text);
    EXPECT_EQ(target.Color, 0xFF00FF00u);
    // 25 half-points are 12.5 points, cut to the whole number 12.
    EXPECT_EQ(target.FontSize, 12);
    EXPECT_EQ(target.FontIndex, 3);
    // Bold was defined and stays; italic follows the text; underline is never taken from it.
    EXPECT_EQ(target.FontStyle, (fw::TFontStyles{fw::fsBold, fw::fsItalic}));
}

TEST(RTFSectionProperties, HeaderAndFooterDistancesAreNotCopied)
{
    TQXRTFSectionProperties source;
    source.HeaderYTw = 100;
    source.ColumnCount = 2;
    source.InitListDefaults();
    source.DefMarkerProps(11).TextBefore = u"x";
    TQXRTFSectionProperties target;
    target.Assign(source);
    // 720 twips, half an inch, is the target's own default, not the 100 of the source.
    EXPECT_EQ(target.HeaderYTw, 720);
    EXPECT_EQ(target.ColumnCount, 2);
    ASSERT_TRUE(target.HasListDefaults());
    EXPECT_EQ(target.DefMarkerProps(11).TextBefore, u"x");
    target.Reset();
    EXPECT_FALSE(target.HasListDefaults());
}

TEST(RTFStyleSheet, EntriesLinksAndOutlineLevels)
{
    TQXRTFStyleSheet sheet;
    struct Entry {
        int number;
        TQXRTFStyleSheetType type;
        const char16_t* name;
        int basedOn;
        int outline;
    };
    // Number 5 is used twice, by a character and a paragraph style, and entry 8 is based on 9,
    // which comes later. Of these names only the paragraph style "heading 3" gets an outline
    // level.
    const Entry entries[] = {
        {0, rtf_sst_Par, u" Normal ", -1, 0},
        {5, rtf_sst_Char, u"heading 2", 0, 0},
        {5, rtf_sst_Par, u"heading 3", 0, 3},
        {7, rtf_sst_Par, u"Heading 1", 5, 0},
        {8, rtf_sst_Par, u"heading 7", 9, 0},
        {9, rtf_sst_Par, u"heading 10", -1, 0},
    };
    for (const Entry& e : entries) {
        TQXRTFStyleSheetEntry* entry = sheet.AddPara(e.number);
        entry->StyleType = e.type;
        entry->Name = e.name;
        entry->BasedOnNumber = e.basedOn;
    }
    sheet.CalculateLinks();
    sheet.Adjust();
    // The plain look-up ignores the style type and returns the first entry with the number, here
    // the character style at index 1.
    EXPECT_EQ(sheet.GetEntry(5), 1);
    EXPECT_EQ(sheet.GetEntry(-1), -1);
    EXPECT_EQ(sheet.GetEntry(6), -1);
    EXPECT_EQ(sheet.GetParaEntry(9), 5);
    EXPECT_EQ(sheet.GetParaEntry(9), 5);
    EXPECT_EQ(sheet.GetCharEntry(4), -1);
    EXPECT_EQ(sheet.GetRTFEntry(0)->Name, u"Normal");
    for (int i = 0; i < sheet.Count(); ++i) {
        TQXRTFStyleSheetEntry& entry = *sheet.GetRTFEntry(i);
        // Links are positions, not numbers: "Heading 1" is based on number 5 and so points to
        // index 1, and a base of -1 stays -1.
        EXPECT_EQ(entry.BasedOnIndex, sheet.GetEntry(entries[i].basedOn)) << i;
        EXPECT_EQ(entry.ParaProps().OutlineLevel, entries[i].outline) << i;
    }

    // The last entry may take its number after a look-up; a cleared sheet forgets every number.
    TQXRTFStyleSheetEntry* late = sheet.AddPara(0);
    EXPECT_EQ(sheet.GetEntry(0), 0);
    late->Number = 11;
    EXPECT_EQ(sheet.GetEntry(11), 6);
    sheet.AddPara(5);
    EXPECT_EQ(sheet.GetEntry(11), 6);
    EXPECT_EQ(sheet.GetEntry(5), 1);
    sheet.Clear();
    sheet.AddPara(7);
    sheet.AddPara(0);
    EXPECT_EQ(sheet.GetEntry(7), 0);
    // Number 5 had index 1 before Clear, and index 1 exists again now, so an old answer would go
    // unnoticed without this check.
    EXPECT_EQ(sheet.GetEntry(5), -1);
}

} // namespace
} // namespace folian
