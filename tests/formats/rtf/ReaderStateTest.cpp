/*
 * Checks how the reader's state behaves across RTF groups: what a closing group gives back, what
 * outlives it, and when a saved copy shares its parts with the original. The helper Group plays
 * one RTF group: it copies the state when made, and the tests call Close to assign the copy back.
 * The last two tests leave groups aside and check where border settings land and how the character
 * formatting of a field's result is kept until it is applied.
 */
#include "formats/rtf/fmxQXRTFProps.State.h"

#include <gtest/gtest.h>

#include <utility>

namespace folian {
namespace {

// A group saves a copy of the state and assigns it back when it closes.
struct Group {
    explicit Group(TQXRTFReaderState& state) : State(state), Saved(state.SaveCopy()) { }
    // Nothing closes a group on destruction, so a test that omits this call keeps the changes made
    // inside.
    void Close() { State.Assign(*Saved); }

    TQXRTFReaderState& State;
    std::unique_ptr<TQXRTFReaderState> Saved;
};

TEST(RTFReaderState, GroupsRestoreWhatTheyScopeAndKeepTheRest)
{
    TQXRTFReaderState state;
    state.ParaProps().LeftIndentTw = 100;
    state.CharProps().ChangeFontStyleNormal(fw::fsBold, 1);
    state.RowProps().LeftTw = 50;

    Group group(state);
    state.ParaProps().LeftIndentTw = 200;
    state.CharProps().ChangeFontStyleNormal(fw::fsBold, 0);
    state.RowProps().LeftTw = 70;
    // Both values sit in the section properties but part ways on closing: the header position
    // stays 300, while the column count goes back from 3 to 1. The section properties can
    // therefore be neither restored nor kept as a whole.
    state.SectProps().HeaderYTw = 300;
    state.SectProps().ColumnCount = 3;
    state.DefFontNumber = 4;
    state.BmkStartName = u"mark";
    state.FieldCode = u"PAGE";
    // The saved copy is not touched by changes inside the group.
    EXPECT_EQ(std::as_const(*group.Saved).ParaProps().LeftIndentTw, 100);
    EXPECT_TRUE(std::as_const(*group.Saved).CharProps().StyleNormal.Has(fw::fsBold));
    EXPECT_EQ(group.Saved->FindRowProps()->LeftTw, 50);
    group.Close();

    EXPECT_EQ(std::as_const(state).ParaProps().LeftIndentTw, 100);
    EXPECT_TRUE(std::as_const(state).CharProps().StyleNormal.Has(fw::fsBold));
    EXPECT_EQ(state.FindRowProps()->LeftTw, 50);
    EXPECT_EQ(std::as_const(state).SectProps().ColumnCount, 1);
    EXPECT_TRUE(state.FieldCode.empty());
    // Not scoped to groups.
    EXPECT_EQ(std::as_const(state).SectProps().HeaderYTw, 300);
    EXPECT_EQ(state.DefFontNumber, 4);
    EXPECT_EQ(state.BmkStartName, u"mark");
}

TEST(RTFReaderState, AGroupThatChangesNothingCopiesNothing)
{
    TQXRTFReaderState state;
    state.RowProps().CellProps().AddNew();
    // Addresses are compared, not values: an equal copy at another address would fail.
    // std::as_const selects the const accessor for the read.
    const TQXRTFParaProperties* para = &std::as_const(state).ParaProps();
    const TQXRTFRowProperties* row = state.FindRowProps();
    for (int depth = 0; depth < 3; ++depth) {
        Group group(state);
        EXPECT_EQ(&std::as_const(state).ParaProps(), para);
        group.Close();
    }
    EXPECT_EQ(&std::as_const(state).ParaProps(), para);
    EXPECT_EQ(state.FindRowProps(), row);
}

TEST(RTFReaderState, BordersOfParagraphsRowsAndCells)
{
    TQXRTFReaderState state;
    state.CurrentBorderType = rtf_bt_Para;
    state.ParaProps().CurBorderSide = rtf_side_All;
    // With all sides chosen there is no single side to return, hence null.
    EXPECT_EQ(state.GetCurrentBorderSide(), nullptr);
    // Only the top side gets a width beforehand. Setting the type on all sides must keep its 1000,
    // while the left side ends up with 6350.
    state.ParaProps().Border().GetSides(rtf_side_Top).WidthEMU = 1000;
    state.SetTypeToAllSides(rtf_brdr_Double);
    const TQXRTFParaBorder* border = std::as_const(state).ParaProps().FindBorder();
    ASSERT_NE(border, nullptr);
    EXPECT_EQ(border->FindSide(rtf_side_Top)->WidthEMU, 1000);
    EXPECT_EQ(border->FindSide(rtf_side_Left)->WidthEMU, 6350);
    EXPECT_EQ(border->FindSide(rtf_side_Bottom)->BorderType, rtf_brdr_Double);

    state.CurrentBorderType = rtf_bt_Cell;
    // The test adds no cell first, so GetLastCellProp has to supply one here.
    state.RowProps().GetLastCellProp()->CurBorderSide = rtf_side_Right;
    ASSERT_NE(state.GetCurrentBorderSide(), nullptr);
    state.GetCurrentBorderSide()->SpaceTw = 7;
    EXPECT_EQ(state.RowProps().GetLastCellProp()->Border().FindSide(rtf_side_Right)->SpaceTw, 7);
    state.CurrentBorderType = rtf_bt_Char;
    EXPECT_EQ(state.GetCurrentBorder(), nullptr);
    state.SetColorToAllSides(0xFF00FF00); // goes nowhere
}

TEST(RTFReaderState, FieldResultFormattingIsSavedOnce)
{
    TQXRTFReaderState state;
    state.CharProps().SizeDoubleNormal = 30;
    state.StoreFieldCharProps_IfNotAssigned();
    state.CharProps().SizeDoubleNormal = 40;
    // The first call stored size 30, so this one must not replace it with 40.
    state.StoreFieldCharProps_IfNotAssigned();
    ASSERT_NE(state.FieldTextCharProps(), nullptr);
    EXPECT_EQ(state.FieldTextCharProps()->SizeDoubleNormal, 30);
    // Applying puts the stored 30 over the current 40 and empties the store.
    state.ApplyFieldTextCharProps();
    EXPECT_EQ(std::as_const(state).CharProps().SizeDoubleNormal, 30);
    EXPECT_EQ(state.FieldTextCharProps(), nullptr);
    state.AssignFieldTextCharProps_IfNotAssigned(nullptr);
    EXPECT_EQ(state.FieldTextCharProps(), nullptr);
}

} // namespace
} // namespace folian
