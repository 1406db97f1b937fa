// The public operations that change the shape of a table: rows and columns inserted, deleted and moved,
// cells merged, unmerged and split, the editor's Delete and Backspace on a cell selection. In an editor
// document each call is one undo step; the cell editor is closed before the grid changes (unmerging keeps
// it), and afterwards live spelling restarts at the table and the table is marked modified.

#include "tables/fmxQXTable.h"
#include "tables/fmxQXTableUndo.h"

#include "editor/fmxFolianEdit.h"
#include "editor/fmxQXEditQXData.h"
#include "foundation/fmxQXStr.h"

#include <algorithm>

namespace folian {

namespace {

[[noreturn]] void RaiseInvalidIndex()
{
    throw EFolianError(errInvalidIndex);
}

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

bool RowHasCell(const TQXTableRow& row)
{
    for (int c = 0; c < row.Count(); ++c)
        if (row[c])
            return true;
    return false;
}

bool ColHasCell(const TQXTableItemInfo& table, int col)
{
    for (int r = 0; r < table.GetRowCount(); ++r)
        if (table.GetCells(r, col))
            return true;
    return false;
}

/// Where the edited position goes when a block of `count` lines at `index` is deleted.
int FollowDeletion(int edited, int index, int count)
{
    if (edited >= index + count)
        return edited - count;
    if (edited > index)
        return index;
    return edited;
}

/// Where the edited position goes when the block of `count` lines at `from` moves next to line `to`.
int FollowMove(int edited, int from, int count, int to)
{
    if (edited < 0)
        return edited;
    const bool down = from < to;
    if (edited >= from && edited < from + count)
        return down ? to + edited - (from + count) + 1 : edited + to - from;
    if (edited >= from + count && edited <= to)
        return edited - count;
    if (edited < from && edited >= to)
        return edited + count;
    return edited;
}

} // namespace

// ---- The frame of one operation ----

namespace {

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

/// Opens the cell editor on the cell that covers (`row`, `col`), caret at the start.
void EditCovering(TQXTableItemInfo& table, int row, int col)
{
    int mRow = 0;
    int mCol = 0;
    table.FRows->GetMainCell(row, col, mRow, mCol);
    table.CreateInplace(-1, mRow, mCol, false, true, false, false);
}

} // namespace

// ---- Inserting ----

void TQXTableItemInfo::InsertRows(int index, int count, int copyIndex, bool select)
{
    if (index < 0 || index > GetRowCount() || copyIndex < -1 || copyIndex >= GetRowCount() || count < 0)
        RaiseInvalidIndex();
    DestroyInplace(true);
    Grouped(*this, qxutTableInsertRows, [&] { FRows->InsertRows(index, count, copyIndex, false); });
    if (select)
        SelectRows(index, count);
    ResetLiveSpell();
    Changed();
}

void TQXTableItemInfo::InsertCols(int index, int count, int copyIndex, bool select)
{
    if (index < 0 || index > GetColCount() || copyIndex < -1 || copyIndex >= GetColCount() || count < 0)
        RaiseInvalidIndex();
    DestroyInplace(true);
    Grouped(*this, qxutTableInsertCols, [&] { FRows->InsertCols(index, count, copyIndex, false); });
    if (select)
        SelectCols(index, count);
    ResetLiveSpell();
    Changed();
}

void TQXTableItemInfo::InsertRowsAbove(int count)
{
    int top = 0, left = 0, colSpan = 0, rowSpan = 0;
    if (!GetNormalizedSelectionBounds(true, top, left, colSpan, rowSpan)) {
        FRows->FMainQXData->Beep();
        return;
    }
    InsertRows(top, count, top, true);
}

void TQXTableItemInfo::InsertRowsBelow(int count)
{
    int top = 0, left = 0, colSpan = 0, rowSpan = 0;
    if (!GetNormalizedSelectionBounds(true, top, left, colSpan, rowSpan)) {
        FRows->FMainQXData->Beep();
        return;
    }
    InsertRows(top + rowSpan, count, top + rowSpan - 1, true);
}

void TQXTableItemInfo::InsertColsLeft(int count)
{
    int top = 0, left = 0, colSpan = 0, rowSpan = 0;
    if (!GetNormalizedSelectionBounds(true, top, left, colSpan, rowSpan)) {
        FRows->FMainQXData->Beep();
        return;
    }
    InsertCols(left, count, left, true);
}

void TQXTableItemInfo::InsertColsRight(int count)
{
    int top = 0, left = 0, colSpan = 0, rowSpan = 0;
    if (!GetNormalizedSelectionBounds(true, top, left, colSpan, rowSpan)) {
        FRows->FMainQXData->Beep();
        return;
    }
    InsertCols(left + colSpan, count, left + colSpan - 1, true);
}

// ---- Deleting ----

void TQXTableItemInfo::DeleteRows(int index, int count, bool decreaseHeight, bool editCellAfter)
{
    if (GetRowCount() == 0)
        return;
    if (index < 0 || index >= GetRowCount() || count <= 0 || (index == 0 && count > GetRowCount()))
        RaiseInvalidIndex();
    int row = -1;
    int col = -1;
    if (!GetEditedCell(row, col))
        row = col = -1;
    row = FollowDeletion(row, index, count);
    DestroyInplace(true);
    Deselect();
    Grouped(*this, qxutTableDeleteRows, [&] { FRows->DeleteRows(index, count, decreaseHeight); });
    if (GetRowCount() > 0 && GetColCount() > 0 && CanChange() && FOptions.Has(qxtoEditing) && editCellAfter) {
        if (row < 0) {
            row = index;
            col = 0;
        }
        row = std::min(row, GetRowCount() - 1);
        if (row >= 0 && col >= 0)
            EditCovering(*this, row, std::min(col, GetColCount() - 1));
    }
    ResetLiveSpell();
    Changed();
}

void TQXTableItemInfo::DeleteCols(int index, int count, bool decreaseWidth, bool editCellAfter)
{
    if (GetRowCount() == 0)
        return;
    if (index < 0 || index >= GetColCount() || count <= 0 || (index == 0 && count > GetColCount()))
        RaiseInvalidIndex();
    int row = -1;
    int col = -1;
    if (!GetEditedCell(row, col))
        row = col = -1;
    col = FollowDeletion(col, index, count);
    DestroyInplace(true);
    Deselect();
    Grouped(*this, qxutTableDeleteCols, [&] { FRows->DeleteCols(index, count, decreaseWidth); });
    if (GetRowCount() > 0 && GetColCount() > 0 && CanChange() && FOptions.Has(qxtoEditing) && editCellAfter) {
        if (col < 0) {
            row = 0;
            col = index;
        }
        col = std::min(col, GetColCount() - 1);
        if (row >= 0 && col >= 0)
            EditCovering(*this, std::min(row, GetRowCount() - 1), col);
    }
    ResetLiveSpell();
    Changed();
}

void TQXTableItemInfo::DeleteSelectedRows()
{
    int top = 0, left = 0, colSpan = 0, rowSpan = 0;
    if (GetNormalizedSelectionBounds(true, top, left, colSpan, rowSpan)
        && CanClearRange(top, 0, GetColCount(), rowSpan, false))
        DeleteRows(top, rowSpan, true, true);
    else
        FRows->FMainQXData->Beep();
}

void TQXTableItemInfo::DeleteSelectedCols()
{
    int top = 0, left = 0, colSpan = 0, rowSpan = 0;
    if (GetNormalizedSelectionBounds(true, top, left, colSpan, rowSpan)
        && CanClearRange(0, left, colSpan, GetRowCount(), false))
        DeleteCols(left, colSpan, true, true);
    else
        FRows->FMainQXData->Beep();
}

namespace {

/// The stored selection as one line of the grid goes: a start after it moves back by one; a selection that
/// starts at or before it and reaches it loses one line, or goes when it has only that one.
void FollowLineDeletion(int line, int& start, int& offs)
{
    if (start > line)
        --start;
    else if (start >= 0 && line <= start + offs) {
        if (offs > 0)
            --offs;
        else
            start = -1;
    }
}

} // namespace

void TQXTableItemInfo::DeleteEmptyRows()
{
    int startRow = 0, startCol = 0, rowOffs = 0, colOffs = 0;
    GetSelectionBounds(startRow, startCol, rowOffs, colOffs);
    bool deleted = false;
    for (int r = GetRowCount() - 1; r >= 0; --r) {
        if (r >= GetRowCount() || RowHasCell(*FRows->Get(r)))
            continue;
        FollowLineDeletion(r, startRow, rowOffs);
        DeleteRows(r, 1, false, true);
        deleted = true;
    }
    if (deleted)
        Select(startRow, startCol, rowOffs, colOffs);
}

void TQXTableItemInfo::DeleteEmptyCols()
{
    if (GetRowCount() == 0)
        return;
    int startRow = 0, startCol = 0, rowOffs = 0, colOffs = 0;
    GetSelectionBounds(startRow, startCol, rowOffs, colOffs);
    bool deleted = false;
    for (int c = GetColCount() - 1; c >= 0; --c) {
        if (c >= GetColCount() || ColHasCell(*this, c))
            continue;
        FollowLineDeletion(c, startCol, colOffs);
        DeleteCols(c, 1, false, true);
        deleted = true;
    }
    if (deleted)
        Select(startRow, startCol, rowOffs, colOffs);
}

// ---- Moving ----

bool TQXTableItemInfo::MoveRows(int aFromRow, int aRowCount, int aToRow)
{
    const int rows = GetRowCount();
    if (aFromRow < 0 || aRowCount <= 0 || aFromRow + aRowCount > rows || aToRow < 0 || aToRow >= rows
        || (aToRow >= aFromRow && aToRow < aFromRow + aRowCount))
        RaiseInvalidIndex();
    const int target = aFromRow < aToRow ? aToRow + 1 : aToRow;
    if (!CanSplitAboveRow(aFromRow, 0, -1) || !CanSplitBelowRow(aFromRow + aRowCount - 1, 0, -1)
        || (target < rows && !CanSplitAboveRow(target, 0, -1))) {
        FRows->FMainQXData->Beep();
        return false;
    }
    int row = -1;
    int col = -1;
    if (!GetEditedCell(row, col))
        row = col = -1;
    row = FollowMove(row, aFromRow, aRowCount, aToRow);
    DestroyInplace(true);
    Deselect();
    Grouped(*this, qxutTableMoveRows, [&] { FRows->MoveRows(aFromRow, aRowCount, aToRow); });
    if (CanChange() && FOptions.Has(qxtoEditing) && row >= 0 && col >= 0)
        EditCovering(*this, row, col);
    ResetLiveSpell();
    Changed();
    return true;
}

bool TQXTableItemInfo::MoveCols(int aFromCol, int aColCount, int aToCol)
{
    const int cols = GetColCount();
    if (GetRowCount() == 0 || aFromCol < 0 || aColCount <= 0 || aFromCol + aColCount > cols || aToCol < 0
        || aToCol >= cols || (aToCol >= aFromCol && aToCol < aFromCol + aColCount))
        RaiseInvalidIndex();
    const int target = aFromCol < aToCol ? aToCol + 1 : aToCol;
    if (!CanSplitToTheLeftFromCol(aFromCol, 0, -1) || !CanSplitToTheRightFromCol(aFromCol + aColCount - 1, 0, -1)
        || (target < cols && !CanSplitToTheLeftFromCol(target, 0, -1))) {
        FRows->FMainQXData->Beep();
        return false;
    }
    int row = -1;
    int col = -1;
    if (!GetEditedCell(row, col))
        row = col = -1;
    col = FollowMove(col, aFromCol, aColCount, aToCol);
    DestroyInplace(true);
    Deselect();
    Grouped(*this, qxutTableMoveCols, [&] { FRows->MoveCols(aFromCol, aColCount, aToCol); });
    if (CanChange() && FOptions.Has(qxtoEditing) && row >= 0 && col >= 0)
        EditCovering(*this, row, col);
    ResetLiveSpell();
    Changed();
    return true;
}

// ---- Merging, unmerging and splitting ----

void TQXTableItemInfo::MergeCells(int topRow, int leftCol, int colSpan, int rowSpan, bool allowMergeRC)
{
    DestroyInplace(true);
    Grouped(*this, qxutTableMerge, [&] { FRows->MergeCells(topRow, leftCol, colSpan, rowSpan, allowMergeRC, true); });
    ResetLiveSpell();
    Changed();
}

bool TQXTableItemInfo::CanMergeSelectedCells(bool allowMergeRC)
{
    int top = 0, left = 0, colSpan = 0, rowSpan = 0;
    if (!FState.Has(qxtsSelExists) || !GetNormalizedSelectionBounds(false, top, left, colSpan, rowSpan))
        return false;
    return CanMergeCells(top, left, colSpan, rowSpan, allowMergeRC);
}

void TQXTableItemInfo::MergeSelectedCells(bool allowMergeRC)
{
    int top = 0, left = 0, colSpan = 0, rowSpan = 0;
    if (GetNormalizedSelectionBounds(false, top, left, colSpan, rowSpan))
        MergeCells(top, left, colSpan, rowSpan, allowMergeRC);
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

void TQXTableItemInfo::UnmergeSelectedCells(bool unmergeRows, bool unmergeCols)
{
    int top = 0, left = 0, colSpan = 0, rowSpan = 0;
    if (GetNormalizedSelectionBounds(true, top, left, colSpan, rowSpan))
        UnmergeCells(top, left, colSpan, rowSpan, unmergeRows, unmergeCols);
}

void TQXTableItemInfo::SplitSelectedCellsVertically(int colCount)
{
    int top = 0, left = 0, colSpan = 0, rowSpan = 0;
    if (!GetNormalizedSelectionBounds(true, top, left, colSpan, rowSpan))
        return;
    DestroyInplace(true);
    Grouped(*this, qxutTableSplit, [&] {
        const int added = FRows->SplitCellsVertically(top, left, colSpan, rowSpan, colCount);
        Select(top, left, rowSpan - 1, colSpan + added - 1);
    });
    ResetLiveSpell();
    Changed();
}

void TQXTableItemInfo::SplitSelectedCellsHorizontally(int rowCount)
{
    int top = 0, left = 0, colSpan = 0, rowSpan = 0;
    if (!GetNormalizedSelectionBounds(true, top, left, colSpan, rowSpan))
        return;
    DestroyInplace(true);
    Grouped(*this, qxutTableSplit, [&] {
        const int added = FRows->SplitCellsHorizontally(top, left, colSpan, rowSpan, rowCount);
        Select(top, left, rowSpan + added - 1, colSpan - 1);
    });
    ResetLiveSpell();
    Changed();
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

// ---- Delete and Backspace on a cell selection ----

bool TQXTableItemInfo::CanDeletePartiallySelected(bool isBackspace)
{
    if (!FOptions.Has(qxtoEditing))
        return false;
    int top = 0, left = 0, colSpan = 0, rowSpan = 0;
    if (!GetNormalizedSelectionBounds(false, top, left, colSpan, rowSpan) || !IsInEditor())
        return true;
    if (!FolianTableAutoAddRow)
        isBackspace = false;
    if (!CanClearRange(0, 0, GetColCount(), GetRowCount(), true))
        return false;
    if (!isBackspace)
        return true;
    if (top == 0 && left == 0 && colSpan == GetColCount() && rowSpan == GetRowCount())
        return !DeleteProtect;
    return AreRowsCompletelySelected(top, left, colSpan, rowSpan)
        || AreColsCompletelySelected(top, left, colSpan, rowSpan);
}

namespace {

/// Runs `body` as one deletion inside the table: bracketed for the document, in one undo step; the bracket
/// and the step are closed and the change reported also when `body` fails.
template <class Body> void AsDeletion(TQXTableItemInfo& table, int itemNo, Body&& body)
{
    const float modifyData = table.BeginModify(itemNo);
    table.InitUndo(qxutDelete);
    auto finish = [&] {
        table.DoneUndo();
        table.EndModify(itemNo, modifyData);
        table.ResetLiveSpell();
        table.Change();
    };
    try {
        body();
        table.Changed();
    } catch (...) {
        finish();
        throw;
    }
    finish();
}

} // namespace

void TQXTableItemInfo::DeletePartiallySelected(bool isBackspace)
{
    int top = 0, left = 0, colSpan = 0, rowSpan = 0;
    if (!GetNormalizedSelectionBounds(false, top, left, colSpan, rowSpan) || !BeforeChange())
        return;
    const int itemNo = GetMyItemNo();
    if (isBackspace && FolianTableAutoAddRow) {
        if (top == 0 && left == 0 && colSpan == GetColCount() && rowSpan == GetRowCount()) {
            // The editor takes the table out of the document: nothing of it may be touched afterwards.
            auto* document = dynamic_cast<TQXEditQXData*>(FRows->FMainQXData);
            if (!document)
                return;
            document->SetSelectionBounds(
                itemNo, document->GetOffsBeforeItem(itemNo), itemNo, document->GetOffsAfterItem(itemNo));
            document->Editor().DeleteSelection();
            return;
        }
        if (AreRowsCompletelySelected(top, left, colSpan, rowSpan))
            AsDeletion(*this, itemNo, [this] {
                DeleteSelectedRows();
                DeleteEmptyRows();
                DeleteEmptyCols();
            });
        else if (AreColsCompletelySelected(top, left, colSpan, rowSpan))
            AsDeletion(*this, itemNo, [this] {
                DeleteSelectedCols();
                DeleteEmptyRows();
                DeleteEmptyCols();
            });
        return;
    }
    TQXIntegerList rows;
    TQXIntegerList cols;
    for (int r = 0; r < GetRowCount(); ++r)
        for (int c = 0; r < GetRowCount() && c < FRows->Get(r)->Count(); ++c)
            if (GetCells(r, c) && IsCellSelected(r, c) && DoOnCellEditing(r, c, true)) {
                rows.Add(r);
                cols.Add(c);
            }
    // The host's answers may have changed the grid: only positions that still hold a cell are cleared.
    TQXIntegerList clearRows;
    TQXIntegerList clearCols;
    for (int i = 0; i < rows.Count(); ++i) {
        const int r = rows.Get(i);
        const int c = cols.Get(i);
        if (r < GetRowCount() && c < FRows->Get(r)->Count() && GetCells(r, c)) {
            clearRows.Add(r);
            clearCols.Add(c);
        }
    }
    if (clearRows.Count() == 0)
        return;
    AsDeletion(*this, itemNo, [&] {
        std::vector<fw::Owned<TQXTableCellData>>* cellsList = nullptr;
        TQXUndoInfo* ui = FRows->Do_BeforeClearCells(itemNo, clearRows, clearCols, cellsList);
        FRows->Do_ClearCells(cellsList, clearRows, clearCols, ui);
    });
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
