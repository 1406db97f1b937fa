// The recording halves of the grid primitives: each adds its undo record to the editor's list before the
// change is made, and only while the table is inserted in an editor document.

#include "tables/fmxQXTableUndo.h"

namespace folian {

namespace {

/// The editor document that records the table's changes; null when nothing is recorded.
TQXEditQXData* RecordingData(const TQXTableItemInfo* table, TCustomQXData* mainQXData)
{
    // Both conditions must hold, otherwise the caller gets null and the grid change goes ahead
    // unrecorded.
    if (!table || !table->State().Has(qxtsInserted))
        return nullptr;
    // The cast gives null for a null document and for one that is not an editor document, so
    // neither records anything.
    return dynamic_cast<TQXEditQXData*>(mainQXData);
}

} // namespace

// Single entry point for the grid's undo records. The record comes back already created but with
// only its common data passed in, so the caller fills in the positions and old values. A null
// result means that nothing is recorded, and each caller tests for it before writing. The item
// number is handed on as given; -1 is not resolved here.
template <class Record> Record* TQXTableRows::AddRecord(int itemNo, bool affectSize, bool affectWidth)
{
    auto* data = RecordingData(FTable, FMainQXData);
    return data ? AddTableUndoInfo<Record>(*data, itemNo, affectSize, affectWidth) : nullptr;
}

void TQXTableRows::Do_BeforeInsertRows(int itemNo, int row, int aCount)
{
    // In this method -1 does not switch recording off: it is replaced by the table's own item
    // number, so the record still names the right item.
    if (itemNo == -1)
        itemNo = FTable->GetMyItemNo();
    if (auto* ui = AddRecord<TQXUndoInsertTableRows>(itemNo, true, true)) {
        ui->Row = row;
        ui->Count = aCount;
    }
}

void TQXTableRows::Do_BeforeInsertCell(int itemNo, int row, int col)
{
    if (itemNo == -1)
        itemNo = FTable->GetMyItemNo();
    if (auto* ui = AddRecord<TQXUndoInsertTableCell>(itemNo, true, true)) {
        ui->Row = row;
        ui->Col = col;
    }
}

// Unlike `Do_BeforeInsertCell`, this passes the item number on without looking up -1.
void TQXTableRows::Do_BeforeSpreadOverEmptyCells(int itemNo, int row, int col, int colSpan)
{
    if (auto* ui = AddRecord<TQXUndoSpreadOverEmptyCells>(itemNo, true, true)) {
        ui->Row = row;
        ui->Col = col;
        ui->ColSpan = colSpan;
    }
}

// Records and performs the change in one call, so it has no separate Do_Before step. The slot must
// hold a cell, because its span is read without a null test.
void TQXTableRows::Do_SetSpan(int itemNo, int row, int col, int span, bool isColSpan)
{
    auto* cell = Cell(row, col);
    // A reference to the field itself, so one path serves both directions: it is compared, saved
    // as the old span and finally overwritten.
    int& value = isColSpan ? cell->FColSpan : cell->FRowSpan;
    // Leaving here keeps an unchanged span from adding an empty step to the undo list.
    if (value == span)
        return;
    if (itemNo == -1)
        itemNo = FTable->GetMyItemNo();
    if (auto* ui = AddRecord<TQXUndoSpan>(itemNo, true, true)) {
        ui->IsColSpan = isColSpan;
        ui->Row = row;
        ui->Col = col;
        ui->OldSpan = value;
    }
    value = span;
}

// Replaces the cell's content by one empty text item in the given styles. The record keeps only
// the style and paragraph of the first item, not the content, so this suits only cells without
// content worth restoring.
void TQXTableRows::Do_ChangeEmptyCellStyles(int itemNo, int row, int col, int styleNo, int paraNo)
{
    auto* cell = Cell(row, col);
    if (itemNo == -1)
        itemNo = FTable->GetMyItemNo();
    if (auto* ui = AddRecord<TQXUndoChangeEmptyCellStyles>(itemNo, true, true)) {
        ui->Row = row;
        ui->Col = col;
        // A cell without items has no style to read; the record then keeps its initial values.
        if (cell->GetItemCount() > 0) {
            ui->StyleNo = cell->GetItemStyle(0);
            ui->ParaNo = cell->GetItemPara(0);
        }
    }
    // Must come after the record is filled, since clearing removes the item whose styles were
    // read.
    cell->Clear();
    cell->AddNL({}, styleNo, paraNo);
}

void TQXTableRows::Do_BeforeFreeEmptyCells(int itemNo, int row, int col, int colSpan, int rowSpan)
{
    if (auto* ui = AddRecord<TQXUndoFreeEmptyCell>(itemNo, true, true)) {
        ui->Row = row;
        ui->Col = col;
        ui->ColSpan = colSpan;
        ui->RowSpan = rowSpan;
    }
}

void TQXTableRows::Do_BeforeInsertEmptyCells(int itemNo, int row, int col, int colCount, int rowCount)
{
    // An empty rectangle inserts nothing, so no record is made for it.
    if (colCount <= 0 || rowCount <= 0)
        return;
    if (auto* ui = AddRecord<TQXUndoInsertEmptyCell>(itemNo, true, true)) {
        ui->Row = row;
        ui->Col = col;
        ui->ColCount = colCount;
        ui->RowCount = rowCount;
    }
}

void TQXTableRows::Do_BeforeSplitCellHorz(int itemNo, int row, int col, int row2, bool decreaseHeight)
{
    // A horizontal split is recorded as affecting the size but not the width, unlike the vertical
    // one.
    if (auto* ui = AddRecord<TQXUndoCellSpitHorz>(itemNo, true, false)) {
        ui->DecreaseHeight = decreaseHeight;
        ui->Row = row;
        ui->Col = col;
        ui->Row2 = row2;
        // Saved before the split can change it; `Do_UnSplitCellHorz` takes this value back as its
        // `oldBestHeight`.
        ui->OldBestHeight = Cell(row, col)->FBestHeight;
    }
}

void TQXTableRows::Do_BeforeSplitCellVert(int itemNo, int row, int col, int col2, bool decreaseWidth)
{
    if (auto* ui = AddRecord<TQXUndoCellSpitVert>(itemNo, true, true)) {
        ui->DecreaseWidth = decreaseWidth;
        ui->Row = row;
        ui->Col = col;
        ui->Col2 = col2;
        ui->OldBestWidth = Cell(row, col)->FBestWidth;
    }
}

// Returns the record so that the deletion can move the removed rows into it; `RowsOf` finds the
// list. Null means there is no record to hold them.
TQXUndoInfo* TQXTableRows::Do_BeforeDeleteRows(int itemNo, int row, int aCount)
{
    auto* ui = AddRecord<TQXUndoDeleteRows>(itemNo, true, true);
    if (ui) {
        ui->Row = row;
        ui->Count = aCount;
    }
    return ui;
}

TQXUndoInfo* TQXTableRows::Do_BeforeDeleteCols(int itemNo, int col, int aCount)
{
    auto* ui = AddRecord<TQXUndoDeleteCols>(itemNo, true, true);
    if (ui) {
        ui->Col = col;
        ui->Count = aCount;
    }
    return ui;
}

TQXUndoInfo* TQXTableRows::Do_BeforeMovingRows(int itemNo, int aFromRow, int aRowCount, int aToRow)
{
    auto* ui = AddRecord<TQXUndoMovingRows>(itemNo, true, false);
    if (ui) {
        // Stores the reverse move. Moving down, `aToRow` is where the block's last row ends up: 2
        // rows from 1 to 5 occupy rows 4 and 5, so the record holds FromRow 5 - 2 + 1 = 4 and
        // ToRow 1. Moving up, 2 rows from 4 to 1 give FromRow 1 and ToRow 4 + 2 - 1 = 5.
        ui->FromRow = aFromRow < aToRow ? aToRow - aRowCount + 1 : aToRow;
        ui->RowCount = aRowCount;
        ui->ToRow = aToRow < aFromRow ? aFromRow + aRowCount - 1 : aFromRow;
    }
    return ui;
}

TQXUndoInfo* TQXTableRows::Do_BeforeMovingCols(int itemNo, int aFromCol, int aColCount, int aToCol)
{
    auto* ui = AddRecord<TQXUndoMovingCols>(itemNo, true, true);
    if (ui) {
        // Same reversal as for rows: one column moved from 3 to 0 is recorded as FromCol 0 and
        // ToCol 3 + 1 - 1 = 3.
        ui->FromCol = aFromCol < aToCol ? aToCol - aColCount + 1 : aToCol;
        ui->ColCount = aColCount;
        ui->ToCol = aToCol < aFromCol ? aFromCol + aColCount - 1 : aFromCol;
    }
    return ui;
}

TQXUndoInfo* TQXTableRows::Do_BeforeClearCells(int itemNo, const TQXIntegerList& rowList, const TQXIntegerList& colList,
    std::vector<fw::Owned<TQXTableCellData>>*& cellsList)
{
    // Set first, so that without a record the caller passes null to `Do_ClearCells`, which then
    // empties the cells in place.
    cellsList = nullptr;
    auto* ui = AddRecord<TQXUndoCellsClear>(itemNo, true, true);
    if (ui) {
        ui->RowList = rowList;
        ui->ColList = colList;
        // Points into the record, so it may be used only while the record exists.
        cellsList = &ui->CellsList;
    }
    return ui;
}

TQXUndoInfo* TQXTableRows::Do_BeforeMergeCells(int itemNo, int row, int col, int colSpan, int rowSpan)
{
    auto* ui = AddRecord<TQXUndoMerge>(itemNo, true, true);
    if (ui) {
        auto* main = Cell(row, col);
        ui->Row = row;
        ui->Col = col;
        ui->OldColSpan = main->FColSpan;
        ui->OldRowSpan = main->FRowSpan;
        ui->NewColSpan = colSpan;
        ui->NewRowSpan = rowSpan;
        ui->OldBestWidth = main->FBestWidth;
        // Has to be listed while the grid is still unmerged, because the merge takes these cells
        // out of their slots.
        ui->MergedItemsList = MakeMergeItems(row, col, colSpan, rowSpan);
    }
    return ui;
}

// The cast yields null both for a null record and for a record of another class, so callers may
// pass whatever `Do_BeforeMergeCells` returned.
TQXUndoMergeItems* TQXTableRows::MergedItemsOf(TQXUndoInfo* ui)
{
    auto* merge = dynamic_cast<TQXUndoMerge*>(ui);
    return merge ? &merge->MergedItemsList : nullptr;
}

std::vector<fw::Owned<TQXTableRow>>* TQXTableRows::RowsOf(TQXUndoInfo* ui)
{
    auto* deletion = dynamic_cast<TQXUndoDeleteRows*>(ui);
    return deletion ? &deletion->Rows : nullptr;
}

std::vector<fw::Owned<TQXTableCellData>>* TQXTableRows::CellsOf(TQXUndoInfo* ui)
{
    // Casts to the shared cell-holding class rather than to one operation's record, so records
    // derived from it are accepted too.
    auto* deletion = dynamic_cast<TCustomQXUndoWithCells*>(ui);
    return deletion ? &deletion->CellsList : nullptr;
}

void TQXTableRows::Do_BeforeUnmergeCell(int itemNo, int row, int col, bool unmergeRows, bool unmergeCols)
{
    if (auto* ui = AddRecord<TQXUndoUnmerge>(itemNo, true, true)) {
        auto* cell = Cell(row, col);
        ui->UnmergeCols = unmergeCols;
        ui->UnmergeRows = unmergeRows;
        ui->Row = row;
        ui->Col = col;
        // The spans and both preferred sizes are read before the unmerge alters them;
        // `Do_UndoUnmergeCell` takes all four as arguments.
        ui->OldColSpan = cell->FColSpan;
        ui->OldRowSpan = cell->FRowSpan;
        ui->OldBestHeight = cell->FBestHeight;
        ui->OldBestWidth = cell->FBestWidth;
    }
}

void TQXTableRows::ModifyTerminator(int itemNo, bool opening)
{
    // Here -1 does mean no recording and is not replaced by the table's item number.
    if (itemNo == -1)
        return;
    if (auto* data = RecordingData(FTable, FMainQXData))
        data->Do_ItemModifyTerminator(itemNo, opening);
}

} // namespace folian
