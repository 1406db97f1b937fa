// The public operations that change the shape of a table: rows and columns inserted, deleted and moved,
// cells merged, unmerged and split, the editor's Delete and Backspace on a cell selection. In an editor
// document each call is one undo step; the cell editor is closed before the grid changes (unmerging keeps
// it), and afterwards live spelling restarts at the table and the table is marked modified.

#include "tables/fmxQXTable.h"
#include "tables/fmxQXTableUndo.h"

#include <algorithm>

namespace folian {

namespace {

/// An inclusive-exclusive rectangle of grid positions.
struct TQXGridRange {
    int TopRow = 0;
    int LeftCol = 0;
    int ColSpan = 0;
    int RowSpan = 0;
};

/// Every position of `range` that holds a cell, row by row, left to right.
template <class Visit> void ForEachCell(TQXTableItemInfo& table, const TQXGridRange& range, Visit visit)
{
    for (int r = range.TopRow; r < range.TopRow + range.RowSpan; ++r)
        for (int c = range.LeftCol; c < range.LeftCol + range.ColSpan; ++c)
            if (auto* cell = table.GetCells(r, c))
                if (!visit(r, c, *cell))
                    return;
}

/// Runs `body` in the undo group of one operation, which is closed also when `body` fails.
template <class Body> void Grouped(TQXTableItemInfo& table, TQXUndoType undoType, Body&& body)
{
    table.InitUndo(undoType);
    try {
        body();
    } catch (...) {
        table.DoneUndo();
        throw;
    }
    table.DoneUndo();
}

} // namespace

// ---- Merging, unmerging and splitting ----

void TQXTableItemInfo::MergeCells(int topRow, int leftCol, int colSpan, int rowSpan, bool allowMergeRC)
{
    DestroyInplace(true);
    Grouped(*this, qxutTableMerge, [&] { FRows->MergeCells(topRow, leftCol, colSpan, rowSpan, allowMergeRC, true); });
    ResetLiveSpell();
    Changed();
}

void TQXTableItemInfo::UnmergeCells(
    int topRow, int leftCol, int colSpan, int rowSpan, bool unmergeRows, bool unmergeCols)
{
    SaveInplace();
    InitUndo(qxutTableSplit);
    // The cell editor comes back also when the grid work fails part way.
    auto finish = [this] {
        DoneUndo();
        RestoreInplace();
        ResetLiveSpell();
        Changed();
    };
    try {
        FRows->UnmergeCells(topRow, leftCol, colSpan, rowSpan, unmergeRows, unmergeCols);
    } catch (...) {
        finish();
        throw;
    }
    finish();
}

// ---- Tests on ranges ----

bool TQXTableItemInfo::AreAllCellsInRangeSelected(int topRow, int leftCol, int colCount, int rowCount)
{
    bool all = true;
    ForEachCell(*this, {topRow, leftCol, colCount, rowCount}, [&](int r, int c, TQXTableCellData&) {
        all = IsCellSelected(r, c);
        return all;
    });
    return all;
}

bool TQXTableItemInfo::AreRowsCompletelySelected(int topRow, int leftCol, int colCount, int rowCount)
{
    return leftCol == 0 && colCount == GetColCount() && AreAllCellsInRangeSelected(topRow, leftCol, colCount, rowCount);
}

bool TQXTableItemInfo::AreColsCompletelySelected(int topRow, int leftCol, int colCount, int rowCount)
{
    return topRow == 0 && rowCount == GetRowCount() && AreAllCellsInRangeSelected(topRow, leftCol, colCount, rowCount);
}

bool TQXTableItemInfo::CanClearRange(int topRow, int leftCol, int colSpan, int rowSpan, bool onlySelected)
{
    bool can = true;
    ForEachCell(*this, {topRow, leftCol, colSpan, rowSpan}, [&](int r, int c, TQXTableCellData& cell) {
        if ((!onlySelected || IsCellSelected(r, c)) && !cell.CanClear())
            can = false;
        return can;
    });
    return can;
}

bool TQXTableItemInfo::CanBeDeleted()
{
    return TQXFullLineItemInfo::CanBeDeleted() && CanClearRange(0, 0, GetColCount(), GetRowCount(), false);
}

// ---- Rows filled from outside ----

void TQXTableItemInfo::DoAfterFillingRows(int row, int count)
{
    if (count <= 0 || row < 0 || row >= GetRowCount())
        return;
    count = std::min(count, GetRowCount() - row);
    TQXIntegerList rows;
    TQXIntegerList cols;
    ForEachCell(*this, {row, 0, GetColCount(), count}, [&](int r, int c, TQXTableCellData&) {
        rows.Add(r);
        cols.Add(c);
        return true;
    });
    if (rows.Count() == 0)
        return;
    Grouped(*this, qxutDelete, [&] {
        std::vector<fw::Owned<TQXTableCellData>>* cellsList = nullptr;
        // The record empties the cells when undone and gives their content back when redone.
        if (auto* ui = static_cast<TQXUndoCellsClear*>(
                FRows->Do_BeforeClearCells(GetEditorItemNoForUndo(), rows, cols, cellsList))) {
            ui->CellsList.clear();
            ui->Flag = true;
        }
    });
    Change();
}

} // namespace folian
