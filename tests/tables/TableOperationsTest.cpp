// The table's public editing operations in an editor: their ranges, their results on the grid, one undo
// step each, the cell editor and the selection afterwards, and Delete and Backspace on a cell selection.

#include "TableFixture.h"
#include "editor/EditingFixture.h"

#include "tables/fmxQXTableUndo.h"

#include "framework/core/fwThread.h"

#include <functional>
#include <string>

namespace folian {
namespace {

using testing::GridIsSound;
using testing::TableFixture;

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
        Data().Clear();
        Editor->AddNL(u"before", 0, 0);
        auto* raw = table.get();
        Editor->AddItem({}, fw::Owned<TCustomQXItemInfo>(table.release()));
        Editor->Format();
        return *raw;
    }

    TQXTableItemInfo& Insert(int rows, int cols) { return Place(MakeFilled(rows, cols)); }

    static std::string Grid(const TQXTableItemInfo& table) { return TableFixture::Grid(table); }

    /// Runs `edit`, which must be one undo step and give `after`; undo, redo and undo again check it.
    void ExpectOneStep(TQXTableItemInfo& table, const std::function<void()>& edit, const std::string& after)
    {
        const std::string before = Grid(table);
        const int steps = Data().UndoList->Count();
        edit();
        Editor->Format();
        ASSERT_EQ(Grid(table), after);
        ASSERT_TRUE(GridIsSound(table));
        ASSERT_EQ(Data().UndoList->Count(), steps + 1);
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
        Pump();
    }
    void Redo()
    {
        Editor->Redo();
        Pump();
    }
    void Pump()
    {
        for (int idle = 0; idle < 3;) {
            const bool ran = fw::CheckSynchronize(5);
            Host.ProcessMessages();
            idle = ran ? 0 : idle + 1;
        }
    }

    int Beeps() const { return Host.BeepCount(); }
};

TEST_F(TableOperationsTest, MergingTwoByTwoIsOneStep)
{
    auto& table = Insert(3, 3);
    ExpectOneStep(
        table, [&] { table.MergeCells(0, 0, 2, 2, false); }, "0,0|0,1|1,0|1,1[2x2] - 0,2/- - 1,2/2,0 2,1 2,2");
    EXPECT_EQ(Data().UndoList->CurrentUndoType(), qxutNone);
}

TEST_F(TableOperationsTest, UnmergingIsOneStep)
{
    auto& table = Insert(3, 3);
    table.FRows->MergeCells(0, 0, 2, 2, true, false);
    Editor->Format();
    ExpectOneStep(
        table, [&] { table.UnmergeCells(0, 0, 3, 3, true, true); }, "0,0|0,1|1,0|1,1  0,2/  1,2/2,0 2,1 2,2");
}

TEST_F(TableOperationsTest, UnmergingKeepsTheCellEditorOpen)
{
    auto& table = Insert(3, 3);
    table.FRows->MergeCells(0, 0, 2, 2, true, false);
    Editor->Format();
    table.EditCell(2, 2);
    int row = -1;
    int col = -1;
    ASSERT_NE(table.GetEditedCell(row, col), nullptr);
    ExpectOneStep(
        table, [&] { table.UnmergeCells(0, 0, 3, 3, true, true); }, "0,0|0,1|1,0|1,1  0,2/  1,2/2,0 2,1 2,2");
    table.EditCell(2, 2);
    table.UnmergeCells(0, 0, 3, 3, true, true);
    EXPECT_NE(table.GetEditedCell(row, col), nullptr);
    EXPECT_EQ(row, 2);
    EXPECT_EQ(col, 2);
}

TEST_F(TableOperationsTest, RangesOfSelectedAndClearableCells)
{
    auto& table = Insert(3, 3);
    table.FRows->MergeCells(1, 1, 2, 2, true, false);
    // Rows 1 .. 2 selected from (1, 0) to (2, 2); the merged cell lies inside.
    table.FSelStartRow = 1;
    table.FSelStartCol = 0;
    table.FSelRowOffs = 1;
    table.FSelColOffs = 2;
    table.FState.Include(qxtsSelExists);
    EXPECT_TRUE(table.AreAllCellsInRangeSelected(1, 0, 3, 2));
    EXPECT_FALSE(table.AreAllCellsInRangeSelected(0, 0, 3, 2));
    EXPECT_TRUE(table.AreAllCellsInRangeSelected(0, 0, 0, 0));
    EXPECT_TRUE(table.AreRowsCompletelySelected(1, 0, 3, 2));
    EXPECT_FALSE(table.AreRowsCompletelySelected(1, 1, 2, 2));
    EXPECT_FALSE(table.AreColsCompletelySelected(1, 0, 3, 2));

    // A cell that holds a delete-protected item may not be cleared.
    auto* guarded = table.GetCells(0, 1);
    guarded->Clear();
    guarded->AddNL(u"kept", 3, 0);
    EXPECT_TRUE(table.CanClearRange(0, 0, 3, 3, true));
    EXPECT_FALSE(table.CanClearRange(0, 0, 3, 3, false));
    EXPECT_FALSE(table.CanBeDeleted());
    guarded->Clear();
    guarded->AddNL(u"free", 0, 0);
    EXPECT_TRUE(table.CanBeDeleted());
    table.DeleteProtect = true;
    EXPECT_FALSE(table.CanBeDeleted());
}

TEST_F(TableOperationsTest, RowsFilledFromOutsideAreEmptiedByUndo)
{
    auto& table = Insert(3, 1);
    const int steps = Data().UndoList->Count();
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
