/*
 * Checks how RTF row, cell and table style properties behave while a table definition is
 * collected, finished, reset and copied. The row tests close cells through one helper that leaves
 * an open cell at the end of the list, so before finalising a row holds one cell more than were
 * closed. Finalising drops that open cell and turns shading into a plain colour. The copy tests
 * fill a source, copy it into another object and compare the values, and also check that the
 * copied cells and parts are separate objects.
 */
#include "formats/rtf/fmxQXRTFProps.Tables.h"

#include <gtest/gtest.h>

namespace folian {
namespace {

// What "\cellx" does to the row being defined.
void EndCellDefinition(TQXRTFRowProperties& row, int rightTw)
{
    // The boundary goes into the cell already waiting at the end of the list, and only then is the
    // next one added. Three calls on a new row leave 1 + 3 = 4 cells, the last one without a
    // boundary.
    row.GetLastCellProp()->RightBoundaryTw = rightTw;
    row.CellProps().AddNew();
    row.AssumedLastCell = true;
}

TEST(RTFRowProperties, PendingCellIsDroppedOnceByFinalize)
{
    TQXRTFRowProperties row;
    ASSERT_EQ(row.CellProps().Count(), 1);
    for (int right : {1000, 2000, 3000})
        EndCellDefinition(row, right);
    row.GetLastCellProp()->Shading = 5000; // collected by the pending cell, never finalised
    EXPECT_EQ(row.CellProps().Count(), 4);

    // Shading counts in hundredths of a percent, so 10000 takes the foreground colour alone.
    row.CellProps().Get(1)->Shading = 10000;
    row.CellProps().Get(1)->ForeColor = 0x00123456; // the mix is opaque whatever the alpha
    row.CellProps().Get(2)->Color = 0xFF00FF00;
    row.Finalize();
    // The repeated call must change nothing: the count stays 3 instead of falling to 2, and the
    // shading, set to 0 once mixed, is not applied again.
    row.Finalize();
    ASSERT_EQ(row.CellProps().Count(), 3);
    EXPECT_EQ(row.CellProps().Get(2)->RightBoundaryTw, 3000);
    EXPECT_EQ(row.CellProps().Get(1)->Color, 0xFF123456u);
    EXPECT_EQ(row.CellProps().Get(1)->Shading, 0);
    EXPECT_EQ(row.CellProps().Get(2)->Color, 0xFF00FF00u); // no shading: unchanged
    EXPECT_FALSE(row.NewCellProps);

    row.Reset();
    EXPECT_EQ(row.CellProps().Count(), 1);
    EXPECT_EQ(row.CellProps().Get(0)->RightBoundaryTw, 0);
    EXPECT_TRUE(row.AssumedLastCell);
    EXPECT_TRUE(row.NewCellProps);
}

TEST(RTFCellProperties, ShadingMixesWithWhiteWhenThereIsNoBackground)
{
    TQXRTFCellProperties cell;
    cell.Shading = 2500;
    cell.ForeColor = QXRTFBlack;
    cell.Finalize();
    // A quarter of black over white leaves 255 * 0.75 = 191.25, kept as 191, which is 0xBF in each
    // channel.
    EXPECT_EQ(cell.Color, 0xFFBFBFBFu);
    cell.Shading = -5;
    cell.Finalize();
    // A negative shading is not reset to 0 as a mixed one is.
    EXPECT_EQ(cell.Shading, -5);
}

TEST(RTFRowProperties, AssignCopiesCellsOnlyWhenAsked)
{
    TQXRTFRowProperties source;
    EndCellDefinition(source, 1500);
    source.CellProps().Get(0)->Border().GetSides(rtf_side_Top).WidthEMU = 6350;
    source.LeftTw = 108;
    source.SetPaddingTw(rtf_side_Right, 55);
    source.SetUseSpacing(rtf_side_Bottom, true);
    source.Border().GetSides(rtf_side_Left).BorderType = rtf_brdr_Double;

    TQXRTFRowProperties withCells;
    withCells.Assign(source, true);
    // The open cell is copied along with the closed one, hence two.
    ASSERT_EQ(withCells.CellProps().Count(), 2);
    EXPECT_EQ(withCells.CellProps().Get(0)->RightBoundaryTw, 1500);
    EXPECT_EQ(withCells.CellProps().Get(0)->Border().GetSides(rtf_side_Top).WidthEMU, 6350);
    EXPECT_NE(withCells.CellProps().Get(0), source.CellProps().Get(0));
    EXPECT_EQ(withCells.LeftTw, 108);
    EXPECT_EQ(withCells.GetPaddingTw(rtf_side_Right), 55);
    EXPECT_TRUE(withCells.GetUseSpacing(rtf_side_Bottom));
    EXPECT_EQ(withCells.Border().GetSides(rtf_side_Left).BorderType, rtf_brdr_Double);

    TQXRTFRowProperties withoutCells;
    withoutCells.Assign(source, false);
    EXPECT_EQ(withoutCells.CellProps().Count(), 1);
    // The target keeps the blank cell it was created with.
    EXPECT_EQ(withoutCells.CellProps().Get(0)->RightBoundaryTw, 0);
    EXPECT_EQ(withoutCells.LeftTw, 108);
}

TEST(RTFTableStyle, PartsAreFoundOrAddedOnce)
{
    TQXRTFTableStyleSheet sheet;
    auto* style = static_cast<TQXRTFTableStyle*>(sheet.Add());
    TQXRTFTableStyleItemsCollection& parts = style->Items();
    EXPECT_EQ(parts.FindItem(rtf_tsot_LastRow, false), -1);
    EXPECT_EQ(parts.FindItemObj(rtf_tsot_LastRow, false), nullptr);
    const int added = parts.FindItem(rtf_tsot_LastRow, true);
    EXPECT_EQ(parts.Count(), 1);
    EXPECT_EQ(parts.FindItem(rtf_tsot_LastRow, true), added);
    EXPECT_EQ(parts.Count(), 1);
    EXPECT_EQ(parts.GetItem(added)->StyleOverrideType, rtf_tsot_LastRow);

    TQXRTFTableStyleItem* part = parts.GetItem(added);
    part->CharProperties().SizeDoubleNormal = 30;
    part->ParaProperties().SpaceAfterTw = 120;
    part->RowProperties().CellProps().Get(0)->Color = 0xFFFF0000;
    style->Name = u"Grid";

    auto* copy = static_cast<TQXRTFTableStyle*>(sheet.Add());
    copy->Name = u"Copy";
    // The parts are copied into the style already standing at index 1, so the pointer taken from
    // Add still refers to it afterwards.
    sheet.SetItem(1, *style);
    EXPECT_EQ(copy->Name, u"Copy"); // only the parts are copied
    ASSERT_EQ(copy->Items().Count(), 1);
    TQXRTFTableStyleItem* copied = copy->Items().GetItem(0);
    EXPECT_NE(copied, part);
    EXPECT_EQ(copied->StyleOverrideType, rtf_tsot_LastRow);
    EXPECT_EQ(copied->CharProperties().SizeDoubleNormal, 30);
    EXPECT_EQ(copied->ParaProperties().SpaceAfterTw, 120);
    EXPECT_EQ(copied->RowProperties().CellProps().Get(0)->Color, 0xFFFF0000u);
}

} // namespace
} // namespace folian
