// The table's public editing operations in an editor: their ranges, their results on the grid, one undo
// step each, the cell editor and the selection afterwards, and Delete and Backspace on a cell selection.

#include "TableFixture.h"
#include "editor/EditingFixture.h"

#include "support/MessagePump.h"
#include "tables/fmxQXTableUndo.h"

#include <functional>
#include <string>

namespace folian {
namespace {

using testing::GridIsSound;
using testing::PumpUntilIdle;
using testing::TableFixture;
namespace vk = fw::vk;

// Runs table operations on small filled tables inside an editor and compares the whole grid,
// written as one string, before and after. Insert builds a table and places it; ExpectOneStep
// wraps an operation and takes it through undo and redo. That helper ends with an undo, so the
// table is then as it was, and a test that needs the changed table repeats the operation. Each
// Insert clears the document first, which ends the use of references from an earlier one.
class TableOperationsTest : public testing::EditingTest {
protected:
    /// A table of `rows` × `cols` whose cells hold "r,c", not yet in a document.
    fw::Owned<TQXTableItemInfo> MakeFilled(int rows, int cols)
    {
        auto table = fw::Make<TQXTableItemInfo>(rows, cols, &Data());
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < cols; ++c)
                TableFixture::SetText(*table->GetCells(r, c), TableFixture::Name(r, c));
        return table;
    }

    /// `table` after one paragraph, formatted in the editor.
    TQXTableItemInfo& Place(fw::Owned<TQXTableItemInfo> table)
    {
        // Starting from an empty document lets a test place one table after another, with the
        // paragraph at index 0 and the table at index 1 each time.
        Data().Clear();
        Editor->AddNL(u"before", 0, 0);
        auto* raw = table.get();
        Editor->AddItem({}, fw::Owned<TCustomQXItemInfo>(table.release()));
        Editor->Format();
        Editor->SetFocus();
        return *raw;
    }

    TQXTableItemInfo& Insert(int rows, int cols) { return Place(MakeFilled(rows, cols)); }

    // In the string "/" separates rows, a space separates cells and "|" the items in a cell; "-"
    // is a covered position and [2x1] a cell two rows high and one column wide. An empty cell adds
    // no characters, so "0,0 " is a row whose second cell is empty.
    static std::string Grid(const TQXTableItemInfo& table) { return TableFixture::Grid(table); }

    /// Runs `edit`, which must be one undo step and give `after`; undo, redo and undo again check it.
    void ExpectOneStep(TQXTableItemInfo& table, const std::function<void()>& edit, const std::string& after)
    {
        const std::string before = Grid(table);
        const int steps = Data().UndoList->Count();
        edit();
        Editor->Format();
        // A failing ASSERT leaves only this helper; the test that called it goes on with its next
        // line.
        ASSERT_EQ(Grid(table), after);
        ASSERT_TRUE(GridIsSound(table));
        ASSERT_EQ(Data().UndoList->Count(), steps + 1);
        // Uses the fixture's Undo rather than the editor's, because with a cell editor open the
        // grid could otherwise be compared before the deferred request has run.
        Undo();
        EXPECT_EQ(Grid(table), before);
        EXPECT_TRUE(GridIsSound(table));
        Redo();
        EXPECT_EQ(Grid(table), after);
        Undo();
        EXPECT_EQ(Grid(table), before);
    }

    /// Undo and redo as the user asks for them: an open cell editor with nothing to undo hands the request
    /// to the main editor through a deferred message.
    void Undo()
    {
        Editor->Undo();
        PumpUntilIdle(Host);
    }
    void Redo()
    {
        Editor->Redo();
        PumpUntilIdle(Host);
    }

    // A running total, so tests take the count beforehand and check the difference.
    int Beeps() const { return Host.BeepCount(); }
};

TEST_F(TableOperationsTest, PositionsOutsideTheGridRaiseBeforeAnyChange)
{
    struct Case {
        const char* name;
        std::function<void(TQXTableItemInfo&)> edit;
    };
    // The table has rows 0 .. 3 and columns 0 .. 2. Rows can be inserted at 0 .. 4, where 4
    // appends, so 5 is out of range. A copy source of -1 means none, while 4 names a row that does
    // not exist. A move fails when its target lies inside the block (rows 1 .. 2 to 2), when the
    // block runs past the end (rows 3 .. 4) or when the target is no column (3).
    const Case cases[] = {
        {"delete rows from 0 beyond the end", [](TQXTableItemInfo& t) { t.DeleteRows(0, 5, false, false); }},
        {"delete no rows", [](TQXTableItemInfo& t) { t.DeleteRows(1, 0, false, false); }},
        {"delete rows past the end", [](TQXTableItemInfo& t) { t.DeleteRows(4, 1, false, false); }},
        {"delete columns from 0 beyond the end", [](TQXTableItemInfo& t) { t.DeleteCols(0, 4, false, false); }},
        {"insert rows past the end", [](TQXTableItemInfo& t) { t.InsertRows(5, 1, -1, false); }},
        {"insert a negative count of rows", [](TQXTableItemInfo& t) { t.InsertRows(1, -1, -1, false); }},
        {"insert rows copying no row", [](TQXTableItemInfo& t) { t.InsertRows(1, 1, 4, false); }},
        {"insert columns past the end", [](TQXTableItemInfo& t) { t.InsertCols(4, 1, -1, false); }},
        {"move rows onto themselves", [](TQXTableItemInfo& t) { t.MoveRows(1, 2, 2); }},
        {"move rows beyond the end", [](TQXTableItemInfo& t) { t.MoveRows(3, 2, 0); }},
        {"move columns to no column", [](TQXTableItemInfo& t) { t.MoveCols(0, 1, 3); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case gets a new table, so a change made by one cannot hide in the next.
        auto& table = Insert(4, 3);
        const std::string before = Grid(table);
        const int steps = Data().UndoList->Count();
        EXPECT_THROW(c.edit(table), EFolianError);
        EXPECT_EQ(Grid(table), before);
        // The error has to come before anything is recorded: no new step, and no undo group left
        // open.
        EXPECT_EQ(Data().UndoList->Count(), steps);
        EXPECT_EQ(Data().UndoList->GroupModeCount, 0);
    }
}

TEST_F(TableOperationsTest, RowsAndColumns)
{
    struct Case {
        const char* name;
        std::function<void(TQXTableItemInfo&)> edit;
        std::string after;
    };
    // The target of a move is a row index from before the move. A block above its target lands
    // behind it: row 0 moved to 2 gives 1, 2, 0, 3. A block below its target lands in front of it:
    // rows 2 .. 3 moved to 0 give 2, 3, 0, 1. A deletion of 5 rows from row 2 removes only rows 2
    // and 3, whereas a count too large from row 0 raises an error.
    const Case cases[] = {
        {"a block that reaches past the end is cut there",
            [](TQXTableItemInfo& t) { t.DeleteRows(2, 5, false, false); }, "0,0 0,1/1,0 1,1"},
        {"an empty row is appended", [](TQXTableItemInfo& t) { t.InsertRows(4, 1, -1, false); },
            "0,0 0,1/1,0 1,1/2,0 2,1/3,0 3,1/ "},
        {"columns are deleted", [](TQXTableItemInfo& t) { t.DeleteCols(1, 1, false, false); }, "0,0/1,0/2,0/3,0"},
        {"rows move down after the target", [](TQXTableItemInfo& t) { EXPECT_TRUE(t.MoveRows(0, 1, 2)); },
            "1,0 1,1/2,0 2,1/0,0 0,1/3,0 3,1"},
        {"rows move up before the target", [](TQXTableItemInfo& t) { EXPECT_TRUE(t.MoveRows(2, 2, 0)); },
            "2,0 2,1/3,0 3,1/0,0 0,1/1,0 1,1"},
        {"columns move", [](TQXTableItemInfo& t) { EXPECT_TRUE(t.MoveCols(1, 1, 0)); },
            "0,1 0,0/1,1 1,0/2,1 2,0/3,1 3,0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto& table = Insert(4, 2);
        ExpectOneStep(
            table, [&] { c.edit(table); }, c.after);
    }
}

TEST_F(TableOperationsTest, TheCellEditorFollowsItsCellThroughDeletionsAndMoves)
{
    auto& table = Insert(5, 2);
    int row = -1;
    int col = -1;
    table.EditCell(3, 1);
    // Rows 1 and 2 lie above the edited row 3, so the cell moves up to row 1 and its editor has to
    // stay with it. The text "3,1" proves that it is still the same cell.
    table.DeleteRows(1, 2, true, true);
    ASSERT_NE(table.GetEditedCell(row, col), nullptr);
    EXPECT_EQ(row, 1);
    EXPECT_EQ(col, 1);
    EXPECT_EQ(TableFixture::Texts(*table.GetCells(row, col)->GetQXData()), "3,1");

    EXPECT_TRUE(table.MoveRows(0, 2, 2)); // the edited row 1 goes to the end
    ASSERT_NE(table.GetEditedCell(row, col), nullptr);
    // Three rows are left, the original 0, 3 and 4. Moving the first two behind the last gives 4,
    // 0, 3, which puts the edited cell in row 2.
    EXPECT_EQ(row, 2);
    EXPECT_EQ(TableFixture::Texts(*table.GetCells(row, col)->GetQXData()), "3,1");

    // Without an edited cell, the editor opens where the rows were, at the first column.
    table.DestroyInplace(true);
    table.DeleteRows(0, 1, false, true);
    ASSERT_NE(table.GetEditedCell(row, col), nullptr);
    EXPECT_EQ(row, 0);
    EXPECT_EQ(col, 0);
}

TEST_F(TableOperationsTest, MovingFiveRowsAndRefusingToCutAMergedCell)
{
    auto& table = Insert(5, 1);
    ExpectOneStep(
        table, [&] { EXPECT_TRUE(table.MoveRows(0, 2, 3)); }, "2,0/3,0/0,0/1,0/4,0");

    // The helper has undone the move above, so the merge works on the original row order.
    table.MergeCells(0, 0, 1, 2, true); // rows 0 .. 1
    Editor->Format();
    const std::string before = Grid(table);
    const int beeps = Beeps();
    // A merged cell in the way is no range error: the move answers false and beeps, and the grid
    // stays as it is. The target line of the second call runs between rows 0 and 1, through the
    // merged cell.
    EXPECT_FALSE(table.MoveRows(1, 2, 4)); // the block starts under the merged cell
    EXPECT_FALSE(table.MoveRows(3, 1, 1)); // the target line crosses it
    EXPECT_EQ(Grid(table), before);
    EXPECT_EQ(Beeps(), beeps + 2);
}

TEST_F(TableOperationsTest, SplittingTheSelectedCells)
{
    auto& table = Insert(2, 5);
    table.MergeCells(0, 0, 5, 1, true);
    Editor->Format();
    table.Select(0, 0, 0, 0);
    // Five columns split in two become 3 + 2, with the larger part first. The existing columns are
    // shared out, so row 1 is untouched, and all the content stays in the first part.
    ExpectOneStep(
        table, [&] { table.SplitSelectedCellsVertically(2); },
        "0,0|0,1|0,2|0,3|0,4[1x3] - - [1x2] -/1,0 1,1 1,2 1,3 1,4");

    // The earlier table is gone from the document after this call, so `table` may not be used
    // below.
    auto& single = Insert(2, 2);
    single.Select(0, 1, 0, 0);
    // The cell is only one row high, so two rows are added for the three parts, and its neighbour
    // (0, 0) grows to a height of three to fill them.
    single.SplitSelectedCellsHorizontally(3);
    EXPECT_EQ(Grid(single), "0,0[3x1] 0,1/- /- /1,0 1,1");
    int startRow = 0, startCol = 0, rowOffs = 0, colOffs = 0;
    ASSERT_TRUE(single.GetSelectionBounds(startRow, startCol, rowOffs, colOffs));
    EXPECT_EQ(startRow, 0);
    EXPECT_EQ(startCol, 1);
    // The selection grows with the split: all three parts are selected, row 0 plus an offset of 2.
    EXPECT_EQ(rowOffs, 2);
    EXPECT_EQ(colOffs, 0);
}

TEST_F(TableOperationsTest, ColumnsRightOfTheSelectionCopyItsLastColumn)
{
    auto& table = Insert(3, 2);
    table.SetCellBestWidth(40, 1, 1);
    table.Select(0, 1, 2, 0);
    ExpectOneStep(
        table, [&] { table.InsertColsRight(1); }, "0,0 0,1 /1,0 1,1 /2,0 2,1 ");
    // The insertion was undone by the helper, so it is made again from the same selection, this
    // time to look at the width and the new selection.
    table.Select(0, 1, 2, 0);
    table.InsertColsRight(1);
    // The new column 2 takes its cell properties from column 1, the last selected one, but not the
    // text, as the grid above shows. The selection then moves to the new column.
    EXPECT_EQ(table.GetCells(1, 2)->FBestWidth, 40);
    EXPECT_TRUE(table.IsCellSelected(0, 2));
    EXPECT_FALSE(table.IsCellSelected(0, 1));

    table.Deselect();
    const int beeps = Beeps();
    // Without a selection there is no place to insert at, so the call only beeps.
    table.InsertRowsAbove(1);
    EXPECT_EQ(Beeps(), beeps + 1);
}

TEST_F(TableOperationsTest, RowsWithoutCellsOfTheirOwnGo)
{
    auto& table = Insert(3, 2);
    table.MergeCells(0, 0, 1, 2, true);
    table.MergeCells(0, 1, 1, 2, true);
    Editor->Format();
    ASSERT_EQ(Grid(table), "0,0|1,0[2x1] 0,1|1,1[2x1]/- -/2,0 2,1");
    // Row 1 is covered in both columns. When it goes, the cells above shrink from two rows to one
    // and keep the texts they took in.
    table.DeleteEmptyRows();
    EXPECT_EQ(Grid(table), "0,0|1,0 0,1|1,1/2,0 2,1");
    EXPECT_TRUE(GridIsSound(table));
}

TEST_F(TableOperationsTest, DeletingEmptyLinesKeepsTheSelectionInItsDirection)
{
    // Row 2 (column 2) is covered from above in a 4 x 4 table and goes. A selection keeps its cells and the
    // end it started from: one made upwards (leftwards) stays so.
    struct Case {
        bool rows;
        int startRow, startCol, rowOffs, colOffs;
        // False when the selection lay wholly in the deleted line, so that none is left; the
        // wanted values are then not compared.
        bool kept;
        int wantRow, wantCol, wantRowOffs, wantColOffs;
    };
    // Offsets are signed and count from the start. From row 3 with -3, the start becomes row 2 and
    // the offset -2, which still reaches row 0. From row 3 with -1, only the old row 3 remains,
    // now row 2 with offset 0. A start in the deleted row 2 with -2 moves to row 1 with -1.
    constexpr Case cases[] = {
        {true, 0, 0, 3, 1, true, 0, 0, 2, 1},
        {true, 3, 1, -3, -1, true, 2, 1, -2, -1},
        {true, 3, 0, -1, 0, true, 2, 0, 0, 0},
        {true, 2, 0, -2, 0, true, 1, 0, -1, 0},
        {true, 2, 0, 0, 0, false, -1, -1, 0, 0},
        {false, 1, 3, -1, -3, true, 1, 2, -1, -2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.startRow) + "," + std::to_string(c.startCol) + (c.rows ? " rows" : " cols"));
        auto& table = Insert(4, 4);
        // All four merges are needed: a single cell of its own in row 2, or in column 2, would
        // keep that line from being empty.
        for (int i = 0; i < 4; ++i) {
            if (c.rows)
                table.MergeCells(1, i, 1, 2, true);
            else
                table.MergeCells(i, 1, 2, 1, true);
        }
        Editor->Format();
        table.Select(0, 0, 0, 0);
        table.SetSelectionBounds(c.startRow, c.startCol, c.rowOffs, c.colOffs);
        table.UpdateCellSel();
        if (c.rows)
            table.DeleteEmptyRows();
        else
            table.DeleteEmptyCols();
        ASSERT_EQ(c.rows ? table.GetRowCount() : table.GetColCount(), 3);
        int row = 0, col = 0, rowOffs = 0, colOffs = 0;
        EXPECT_EQ(table.GetSelectionBounds(row, col, rowOffs, colOffs), c.kept);
        if (!c.kept)
            continue;
        EXPECT_EQ(row, c.wantRow);
        EXPECT_EQ(col, c.wantCol);
        EXPECT_EQ(rowOffs, c.wantRowOffs);
        EXPECT_EQ(colOffs, c.wantColOffs);
    }
}

TEST_F(TableOperationsTest, BackspaceOverWholeRowsDeletesThemAndTheColumnsLeftEmpty)
{
    // Column 2 has a cell of its own only in row 1; deleting row 1 leaves it without one.
    auto& table = Insert(3, 3);
    table.MergeCells(0, 1, 2, 1, true);
    table.MergeCells(2, 1, 2, 1, true);
    Editor->Format();
    table.Select(1, 0, 0, 2);
    const int steps = Data().UndoList->Count();
    // The selection covers row 1 from the first column to the last, so the key removes the row
    // instead of emptying its cells. Column 2 then goes in the same step, and the cells merged
    // over columns 1 .. 2 shrink to one column.
    Driver.Press(vk::Back);
    EXPECT_EQ(Grid(table), "0,0 0,1|0,2/2,0 2,1|2,2");
    EXPECT_EQ(Data().UndoList->Count(), steps + 1);
    Editor->Undo();
    EXPECT_EQ(Grid(table), "0,0 0,1|0,2[1x2] -/1,0 1,1 1,2/2,0 2,1|2,2[1x2] -");
}

TEST_F(TableOperationsTest, BackspaceEmptiesCellsWithoutTheSwitchAndDeletesTheWholeTable)
{
    auto& table = Insert(2, 2);
    // The switch is global, so it is set back right after the key press, before any check. While
    // it is off, a fully selected row keeps its place and only loses its content.
    FolianTableAutoAddRow = false;
    table.Select(0, 0, 0, 1);
    Driver.Press(vk::Back);
    FolianTableAutoAddRow = true;
    EXPECT_EQ(Grid(table), " /1,0 1,1");
    Editor->Undo();
    EXPECT_EQ(Grid(table), "0,0 0,1/1,0 1,1");

    // The whole table is selected now, so the key removes the table item itself from the document.
    table.Select(0, 0, 1, 1);
    Driver.Press(vk::Back);
    for (int i = 0; i < Data().GetItemCount(); ++i)
        EXPECT_EQ(dynamic_cast<TQXTableItemInfo*>(Data().GetItem(i)), nullptr);
    Editor->Undo();
    ASSERT_EQ(Data().GetItemCount(), 2);
    // From the deletion on, `table` is not used; the restored table is looked up in the document,
    // where it stands behind the paragraph again.
    auto* back = dynamic_cast<TQXTableItemInfo*>(Data().GetItem(1));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(Grid(*back), "0,0 0,1/1,0 1,1");
}

TEST_F(TableOperationsTest, MergingTwoByTwoIsOneStep)
{
    auto& table = Insert(3, 3);
    // The merged cell collects the items row by row, from left to right.
    ExpectOneStep(
        table, [&] { table.MergeCells(0, 0, 2, 2, false); }, "0,0|0,1|1,0|1,1[2x2] - 0,2/- - 1,2/2,0 2,1 2,2");
    // The helper has undone the only step, so nothing is left to undo; building and placing the
    // table recorded no step.
    EXPECT_EQ(Data().UndoList->CurrentUndoType(), qxutNone);
}

TEST_F(TableOperationsTest, UnmergingIsOneStep)
{
    auto& table = Insert(3, 3);
    table.MergeCells(0, 0, 2, 2, true);
    Editor->Format();
    // The range is given as start, columns and rows, here the whole table. All the content stays
    // in cell (0, 0) and the three cells set free are empty. Undo must lead back to the merged
    // grid, not to the one before the merge.
    ExpectOneStep(
        table, [&] { table.UnmergeCells(0, 0, 3, 3, true, true); }, "0,0|0,1|1,0|1,1  0,2/  1,2/2,0 2,1 2,2");
}

TEST_F(TableOperationsTest, UnmergingKeepsTheCellEditorOpen)
{
    auto& table = Insert(3, 3);
    table.MergeCells(0, 0, 2, 2, true);
    Editor->Format();
    table.EditCell(2, 2);
    int row = -1;
    int col = -1;
    ASSERT_NE(table.GetEditedCell(row, col), nullptr);
    ExpectOneStep(
        table, [&] { table.UnmergeCells(0, 0, 3, 3, true, true); }, "0,0|0,1|1,0|1,1  0,2/  1,2/2,0 2,1 2,2");
    // The helper ended with an undo, so the cell is opened and the unmerge made once more, now to
    // see that the editor is still at (2, 2).
    table.EditCell(2, 2);
    table.UnmergeCells(0, 0, 3, 3, true, true);
    EXPECT_NE(table.GetEditedCell(row, col), nullptr);
    EXPECT_EQ(row, 2);
    EXPECT_EQ(col, 2);
}

TEST_F(TableOperationsTest, RangesOfSelectedAndClearableCells)
{
    auto& table = Insert(3, 3);
    table.MergeCells(1, 1, 2, 2, true);
    // Rows 1 .. 2 selected from (1, 0) to (2, 2); the merged cell lies inside.
    table.SetSelectionBounds(1, 0, 1, 2);
    // Ranges take columns before rows, unlike the offsets of a selection: (1, 0, 3, 2) is three
    // columns by two rows, exactly the selection. Starting at row 0 brings in unselected cells,
    // and an empty range counts as selected.
    EXPECT_TRUE(table.AreAllCellsInRangeSelected(1, 0, 3, 2));
    EXPECT_FALSE(table.AreAllCellsInRangeSelected(0, 0, 3, 2));
    EXPECT_TRUE(table.AreAllCellsInRangeSelected(0, 0, 0, 0));
    EXPECT_TRUE(table.AreRowsCompletelySelected(1, 0, 3, 2));
    // Fails because the range starts at column 1 and so does not span whole rows. The columns
    // below fail for a like reason, as row 0 is not part of the range.
    EXPECT_FALSE(table.AreRowsCompletelySelected(1, 1, 2, 2));
    EXPECT_FALSE(table.AreColsCompletelySelected(1, 0, 3, 2));

    // A cell that holds a delete-protected item may not be cleared.
    auto* guarded = table.GetCells(0, 1);
    guarded->Clear();
    guarded->AddNL(u"kept", 3, 0);
    // With true as the last argument protected content does not stand in the way; with false one
    // protected item in the range is enough to refuse.
    EXPECT_TRUE(table.CanClearRange(0, 0, 3, 3, true));
    EXPECT_FALSE(table.CanClearRange(0, 0, 3, 3, false));
    EXPECT_FALSE(table.CanBeDeleted());
    guarded->Clear();
    guarded->AddNL(u"free", 0, 0);
    EXPECT_TRUE(table.CanBeDeleted());
    // No cell holds protected content any more, so this flag on the table alone has to prevent the
    // deletion.
    table.DeleteProtect = true;
    EXPECT_FALSE(table.CanBeDeleted());
}

TEST_F(TableOperationsTest, RowsFilledFromOutsideAreEmptiedByUndo)
{
    auto& table = Insert(3, 1);
    const int steps = Data().UndoList->Count();
    // The call does not change the grid; it records the filled rows as a step. The 5 reaches past
    // the last row of the table, and the step covers rows 1 and 2, whose texts undo removes while
    // the rows themselves remain.
    table.DoAfterFillingRows(1, 5);
    ASSERT_EQ(Data().UndoList->Count(), steps + 1);
    EXPECT_EQ(Grid(table), "0,0/1,0/2,0");
    Editor->Undo();
    EXPECT_EQ(Grid(table), "0,0//");
    Editor->Redo();
    EXPECT_EQ(Grid(table), "0,0/1,0/2,0");
}

} // namespace
} // namespace folian
