// Merging records: only the properties that a set names go from one record to another.

#include "formats/docx/fmxQXDocXReader.h"

#include <gtest/gtest.h>

namespace folian {
namespace {

// Fills a source record with distinct values, merges it into a target with a set of property
// names, and checks that the named values moved and the others did not. The first test spreads a
// table's borders over a cell, where four flags choose between the outer and the inside borders.
// The second runs paragraph, character and table records through the same kind of merge.
TEST(DocxMerge, TableBordersOntoCells)
{
    TQXOOXMLDefRowProperties table;
    for (const TQXRTFSide side : {rtf_side_Left, rtf_side_Top, rtf_side_Right, rtf_side_Bottom})
        table.Border().GetSides(side).WidthEMU = 100 + side;
    table.FInternalHBorder.WidthEMU = 7;
    table.FInternalVBorder.WidthEMU = 8;
    const TOOXMLBorderProps widths{rbpBdrLWidth, rbpBdrRWidth, rbpBdrTWidth, rbpBdrBWidth, rbpBdrHWidth, rbpBdrVWidth};
    // Returns -1 when the cell has no record for the side, which keeps a side that was never made
    // apart from one whose width is 0.
    const auto width = [](const TQXRTFCellProperties& cell, TQXRTFSide side) {
        const TQXRTFBorderSide* found = cell.Border().FindSide(side);
        return found ? found->WidthEMU : -1;
    };

    TQXRTFCellProperties middle;
    // With all four flags off, the cell touches no edge of the table: left and right take the
    // inside vertical width 8, top and bottom the inside horizontal width 7.
    AssignSelectedRowPropertiesToCell(table, middle, widths, false, false, false, false);
    EXPECT_EQ(width(middle, rtf_side_Left), 8);
    EXPECT_EQ(width(middle, rtf_side_Right), 8);
    EXPECT_EQ(width(middle, rtf_side_Top), 7);
    EXPECT_EQ(width(middle, rtf_side_Bottom), 7);

    TQXRTFCellProperties only;
    AssignSelectedRowPropertiesToCell(table, only, widths, true, true, true, true);
    EXPECT_EQ(width(only, rtf_side_Left), 100 + rtf_side_Left);
    EXPECT_EQ(width(only, rtf_side_Right), 100 + rtf_side_Right);
    EXPECT_EQ(width(only, rtf_side_Top), 100 + rtf_side_Top);
    EXPECT_EQ(width(only, rtf_side_Bottom), 100 + rtf_side_Bottom);

    TQXRTFCellProperties unnamed;
    // Naming the left type creates the left side, but its width was not named and stays 0. Nothing
    // of the top was named, so that side is not created.
    AssignSelectedRowPropertiesToCell(table, unnamed, {rbpBdrLType}, true, false, false, false);
    EXPECT_EQ(width(unnamed, rtf_side_Left), 0);
    EXPECT_EQ(width(unnamed, rtf_side_Top), -1);
}

TEST(DocxMerge, OnlyNamedPropertiesAreCopied)
{
    TQXRTFParaProperties style;
    style.Tabs().GetTabAt(720)->Align = rtf_tab_Right;
    style.LeftIndentTw = 500;
    style.RightIndentTw = 600;
    style.Border().GetSides(rtf_side_Top).Color = 0xFF00FF00;
    TQXRTFParaProperties para;
    // Asking for a tab position that is not there adds it, so the paragraph has a tab of its own
    // before the merge.
    para.Tabs().GetTabAt(1440);
    AssignSelectedParaProperties(style, para, {rppTabs, rppIndLeft}, {rbpBdrTColor});
    // The tabs are joined, not replaced: 1440 stays and 720 is added. The count comes first
    // because the lookup below would add a missing tab.
    ASSERT_EQ(para.FindTabs()->Count(), 2);
    EXPECT_EQ(para.Tabs().GetTabAt(720)->Align, rtf_tab_Right);
    EXPECT_EQ(para.LeftIndentTw, 500);
    EXPECT_EQ(para.RightIndentTw, 0);
    EXPECT_EQ(para.Border().GetSides(rtf_side_Top).Color, 0xFF00FF00);

    const auto src = fw::Make<TQXRTFCharProperties>();
    const auto dst = fw::Make<TQXRTFCharProperties>();
    src->ChangeFontStyleNormal(fw::fsBold, 1);
    src->ChangeFontStyleNormal(fw::fsItalic, 1);
    src->ChangeFontStyleCS(fw::fsBold, 1);
    src->SizeDoubleNormal = 40;
    src->Hidden = true;
    dst->ChangeFontStyleCS(fw::fsItalic, 1);
    // Complex script italic is named but not defined in the source, so the merge clears it in the
    // target: a named property also carries its unset state. The size is not named and keeps its
    // 24.
    AssignSelectedCharProperties(*src, *dst, {rtpB, rtpBCs, rtpICs, rtpVanish});
    EXPECT_TRUE(dst->StyleNormal.Has(fw::fsBold));
    EXPECT_FALSE(dst->StyleNormal.Has(fw::fsItalic));
    EXPECT_TRUE(dst->StyleCSDefined.Has(fw::fsBold));
    EXPECT_FALSE(dst->StyleCSDefined.Has(fw::fsItalic));
    EXPECT_EQ(dst->SizeDoubleNormal, 24);
    EXPECT_TRUE(dst->Hidden);

    TQXOOXMLDefRowProperties tableStyle;
    tableStyle.SetPaddingTw(rtf_side_Left, 50);
    tableStyle.SetUsePadding(rtf_side_Left, true);
    tableStyle.SetPaddingTw(rtf_side_Top, 60);
    tableStyle.FRowBandSize = 3;
    TQXOOXMLDefRowProperties table;
    // The one name for the left margin carries both the padding and the flag that puts it to use.
    AssignSelectedTableProperties(tableStyle, table, {rtbpTblCellMarL, rtbpTblStyleRowBandSize}, {});
    EXPECT_EQ(table.GetPaddingTw(rtf_side_Left), 50);
    EXPECT_TRUE(table.GetUsePadding(rtf_side_Left));
    EXPECT_EQ(table.GetPaddingTw(rtf_side_Top), 0);
    EXPECT_EQ(table.FRowBandSize, 3);
}

} // namespace
} // namespace folian
