/*
 * Changes the grid of table cells in small steps, many of them paired: a Do_ method makes the
 * change and its Do_Un method takes it back. Deleting and clearing move the removed rows or cells
 * into lists held by the caller, and the undo step moves them back into the grid. An undo step
 * relies on the indices and list order of its forward step, so it must run on the grid as that
 * step left it. A span is stored in the top left cell, and the slots it covers hold no cell.
 */
#include "tables/fmxQXTable.h"

namespace folian {

// The position kept in the cell is only a hint, accepted if the grid still holds this very cell
// there. If it fails even after renumbering, the cell is not in this table and both results are
// -1. The cell is dereferenced at once, so it must not be null.
void TQXTableRows::GetCellPositionOf(const TQXTableCellData* cell, int& row, int& col) const
{
    auto remembered = [&] {
        const int r = cell->FCachedRow;
        const int c = cell->FCachedCol;
        // Get(r) is tested for null before its Count is asked, because Do_InsertRows can add
        // places without row objects.
        if (r < 0 || r >= Count() || !Get(r) || c < 0 || c >= Get(r)->Count() || Cell(r, c) != cell)
            return false;
        row = r;
        col = c;
        return true;
    };
    if (remembered())
        return;
    // After rows or columns moved most remembered positions are off: renumber every cell at once.
    RebuildOwners();
    if (remembered())
        return;
    row = -1;
    col = -1;
}

// Slots covered by a span give a null cell and are skipped. Call this while the cells are still in
// the grid, since they are found by row and column.
void TQXTableRows::MovingToUndoList(int row, int col, int colCount, int rowCount, TQXUndoInfo* containerUndoItem)
{
    for (int r = row; r < row + rowCount; ++r)
        for (int c = col; c < col + colCount; ++c)
            if (auto* cell = Cell(r, c))
                cell->MovingToUndoList(containerUndoItem);
}

void TQXTableRows::MovingFromUndoList(int row, int col, int colCount, int rowCount, bool callInserting)
{
    for (int r = row; r < row + rowCount; ++r)
        for (int c = col; c < col + colCount; ++c) {
            auto* cell = Cell(r, c);
            if (!cell)
                continue;
            // The cell is tied to the row that holds it now before the notifications go out.
            // Inserting, MovingFromUndoList and Inserted then run in this order, the same as in
            // Do_UnClearCells.
            cell->SetRow(Get(r));
            if (callInserting)
                cell->Inserting(FMainQXData, true);
            cell->MovingFromUndoList();
            if (callInserting)
                cell->Inserted(FMainQXData);
        }
}

void TQXTableRows::Do_InsertRows(int aRow, int aCount, bool aCreateRowObjects)
{
    if (aCount <= 0)
        return;
    // A row index equal to Count() is valid and appends.
    if (aRow < 0 || aRow > Count())
        fw::detail::RaiseListIndexError(aRow);
    const int colCount = GetColCount();
    // No room is reserved for exactly these rows: the list then grows by its own steps, so that rows
    // inserted a few at a time, as a report fills a table, do not move the whole list each time.
    for (int i = 0; i < aCount; ++i) {
        // Without row objects the new places hold null, and the caller must fill or delete them
        // before the rows are used, as Do_MoveRows does.
        if (aCreateRowObjects)
            FRows.Insert(aRow + i, fw::Make<TQXTableRow>(colCount, this));
        else
            FRows.Insert(aRow + i, fw::Owned<TQXTableRow>());
    }
}

void TQXTableRows::Do_InsertCols(int aCol, int aCount)
{
    if (aCount <= 0 || Count() == 0)
        return;
    if (aCol < 0 || aCol > GetColCount())
        fw::detail::RaiseListIndexError(aCol);
    for (int r = 0; r < Count(); ++r)
        for (int i = 0; i < aCount; ++i)
            Get(r)->InsertEmpty(aCol);
}

void TQXTableRows::Do_UnInsertRows(int row, int aCount)
{
    // The index stays the same because the following rows move up after each deletion.
    for (int i = 0; i < aCount; ++i)
        FRows.Delete(row);
}

// Works within one row: with col 2 and colSpan 3 the cell at 2 gets the span and the cells at 3
// and 4 are freed.
void TQXTableRows::Do_SpreadOverEmptyCells(int row, int col, int colSpan)
{
    Cell(row, col)->FColSpan = colSpan;
    for (int c = col + 1; c < col + colSpan; ++c)
        Get(row)->FreeCell(c);
}

void TQXTableRows::Do_UnSpreadOverEmptyCells(int row, int col, int colSpan)
{
    // The span goes back to 1, not to a stored value, so the step being undone must have started
    // from an unspanned cell.
    Cell(row, col)->FColSpan = 1;
    for (int c = col + 1; c < col + colSpan; ++c)
        Get(row)->PutNew(c);
}

void TQXTableRows::Do_FreeEmptyCells(int row, int col, int colSpan, int rowSpan)
{
    for (int r = row; r < row + rowSpan; ++r)
        for (int c = col; c < col + colSpan; ++c)
            Get(r)->FreeCell(c);
}

void TQXTableRows::Do_UnFreeEmptyCells(int row, int col, int colSpan, int rowSpan)
{
    for (int r = row; r < row + rowSpan; ++r)
        for (int c = col; c < col + colSpan; ++c)
            Get(r)->PutNew(c);
}

void TQXTableRows::Do_InsertEmptyCells(int row, int col, int colCount, int rowCount)
{
    for (int r = row; r < row + rowCount; ++r)
        for (int i = 0; i < colCount; ++i)
            Get(r)->InsertEmpty(col);
}

void TQXTableRows::Do_UnInsertEmptyCells(int row, int col, int colCount, int rowCount)
{
    for (int r = row; r < row + rowCount; ++r)
        for (int i = 0; i < colCount; ++i)
            Get(r)->Delete(col);
}

// Splits the span at row2, which must lie below row and within the span. A cell at row 2 with 3
// rows and best height 90, split at row 4, leaves a new cell with 4 - wait of 1 row and height 30,
// and the old one with 2 rows and, if decreaseHeight is set, height 60.
void TQXTableRows::Do_SplitCellHorz(int row, int col, int row2, bool decreaseHeight)
{
    auto* c = Cell(row, col);
    const int rs = c->FRowSpan;
    const TQXStyleLength bh = c->FBestHeight;
    auto* n = Get(row2)->PutNew(col);
    n->AssignAttributesFrom(*c, true, 1, 1);
    n->FColSpan = c->FColSpan;
    n->FRowSpan = row + rs - row2;
    // The product is taken in 64 bits so that a large height cannot overflow before the division.
    // The two shares may not add up exactly to the old height, which is why the undo step is given
    // that height.
    n->FBestHeight = static_cast<TQXStyleLength>(std::int64_t(row + rs - row2) * bh / rs);
    if (decreaseHeight)
        c->FBestHeight = static_cast<TQXStyleLength>(std::int64_t(rs - n->FRowSpan) * bh / rs);
    c->FRowSpan = rs - n->FRowSpan;
}

void TQXTableRows::Do_UnSplitCellHorz(int row, int col, int row2, TQXStyleLength oldBestHeight)
{
    auto* c = Cell(row, col);
    c->FBestHeight = oldBestHeight;
    // The span of the lower cell has to be read before that cell is freed below.
    c->FRowSpan += Cell(row2, col)->FRowSpan;
    Get(row2)->FreeCell(col);
}

// The same split across columns: a cell at column 1 with 4 columns and best width 200, split at
// column 2, gives the new cell 3 columns and width 150, and the old one 1 column and, if
// decreaseWidth is set, width 50.
void TQXTableRows::Do_SplitCellVert(int row, int col, int col2, bool decreaseWidth)
{
    auto* c = Cell(row, col);
    const int cs = c->FColSpan;
    const TQXHTMLLength bw = c->FBestWidth;
    auto* n = Get(row)->PutNew(col2);
    n->AssignAttributesFrom(*c, true, 1, 1);
    n->FRowSpan = c->FRowSpan;
    n->FColSpan = col + cs - col2;
    n->FBestWidth = static_cast<TQXHTMLLength>(std::int64_t(col + cs - col2) * bw / cs);
    if (decreaseWidth)
        c->FBestWidth = static_cast<TQXHTMLLength>(std::int64_t(cs - n->FColSpan) * bw / cs);
    c->FColSpan = cs - n->FColSpan;
}

void TQXTableRows::Do_UnSplitCellVert(int row, int col, int col2, TQXHTMLLength oldBestWidth)
{
    // The row span needs no repair, since the split gave both cells the same one.
    auto* c = Cell(row, col);
    c->FBestWidth = oldBestWidth;
    c->FColSpan += Cell(row, col2)->FColSpan;
    Get(row)->FreeCell(col2);
}

void TQXTableRows::Do_DeleteRows(
    int /*itemNo*/, int row, int aCount, TQXUndoInfo* ui, std::vector<fw::Owned<TQXTableRow>>* rowList)
{
    // The cells are told before the rows are extracted, while row still addresses them.
    if (rowList)
        MovingToUndoList(row, 0, GetColCount(), aCount, ui);
    for (int i = 0; i < aCount; ++i) {
        // Without a list the extracted row is destroyed at the end of the loop body; with one,
        // ownership passes to the list, top row first.
        auto removed = FRows.Extract(row);
        if (rowList)
            rowList->push_back(std::move(removed));
    }
}

void TQXTableRows::Do_UnDeleteRows(int row, std::vector<fw::Owned<TQXTableRow>>& rowList)
{
    const int count = static_cast<int>(rowList.size());
    // Going backwards while inserting at one fixed index restores the order: for a list A, B,
    // first B and then A is inserted, giving A, B.
    for (auto it = rowList.rbegin(); it != rowList.rend(); ++it)
        InsertPointer(row, std::move(*it));
    rowList.clear();
    MovingFromUndoList(row, 0, GetColCount(), count, true);
}

void TQXTableRows::Do_DeleteCols(
    int /*itemNo*/, int col, int aCount, TQXUndoInfo* ui, std::vector<fw::Owned<TQXTableCellData>>* cellList)
{
    if (cellList)
        MovingToUndoList(0, col, aCount, Count(), ui);
    // The list is filled row by row, and from right to left within a row. Do_UnDeleteCols depends
    // on exactly this order.
    for (int r = 0; r < Count(); ++r)
        for (int c = col + aCount - 1; c >= col; --c) {
            auto removed = Get(r)->Extract(c);
            if (cellList)
                cellList->push_back(std::move(removed));
        }
}

void TQXTableRows::Do_UnDeleteCols(int col, std::vector<fw::Owned<TQXTableCellData>>& cellList)
{
    // The row count is the divisor below, so an empty table has to leave here.
    if (Count() == 0)
        return;
    // Six stored cells in a table of three rows mean two columns. Within a row the rightmost cell
    // comes first and is pushed right by the next one inserted at col.
    const int n = static_cast<int>(cellList.size()) / Count();
    std::size_t next = 0;
    for (int r = 0; r < Count(); ++r)
        for (int i = 0; i < n; ++i)
            Get(r)->InsertPointer(col, std::move(cellList[next++]));
    cellList.clear();
    MovingFromUndoList(0, col, n, Count(), true);
}

void TQXTableRows::Do_MoveRows(int /*itemNo*/, int aFromRow, int aRowCount, int aToRow)
{
    // Moving down, the last moved row lands on aToRow: with rows A B C D, moving two rows from 0
    // to 2 opens places before D and ends as C A B D. Moving up, the first moved row lands on
    // aToRow.
    const int target = aFromRow < aToRow ? aToRow + 1 : aToRow;
    Do_InsertRows(target, aRowCount, false);
    // Places opened above the source have pushed it down by as many rows.
    if (target < aFromRow)
        aFromRow += aRowCount;
    for (int i = 0; i < aRowCount; ++i)
        FRows.Put(target + i, FRows.Replace(aFromRow + i, fw::Owned<TQXTableRow>()));
    // Deletes the emptied source places from the last to the first, so the remaining indices stay
    // valid.
    for (int i = aFromRow + aRowCount - 1; i >= aFromRow; --i)
        FRows.Delete(i);
}

void TQXTableRows::Do_MoveCols(int /*itemNo*/, int aFromCol, int aColCount, int aToCol)
{
    // Follows the same index rule as Do_MoveRows, but the places are opened in all rows first and
    // the cells are then moved row by row.
    const int target = aFromCol < aToCol ? aToCol + 1 : aToCol;
    Do_InsertCols(target, aColCount);
    if (target < aFromCol)
        aFromCol += aColCount;
    for (int r = 0; r < Count(); ++r) {
        auto* row = Get(r);
        for (int i = 0; i < aColCount; ++i)
            row->Put(target + i, row->Take(aFromCol + i));
        for (int i = aFromCol + aColCount - 1; i >= aFromCol; --i)
            row->Delete(i);
    }
}

void TQXTableRows::Do_ClearCells(std::vector<fw::Owned<TQXTableCellData>>* cellsList, const TQXIntegerList& rowList,
    const TQXIntegerList& colList, TQXUndoInfo* ui)
{
    // The two lists are parallel: entry i of both names one cell, which must exist, as it is used
    // without a null test.
    for (int i = 0; i < rowList.Count(); ++i) {
        const int r = rowList[i];
        const int c = colList[i];
        auto* cell = Cell(r, c);
        auto* live = cell->GetQXData();
        // The styles are read before clearing, so that the new empty line keeps the look of the
        // old first text and paragraph.
        const int styleNo = live->GetFirstTextStyleNo(true);
        const int paraNo = live->GetFirstParaStyleNo();
        if (!cellsList) {
            cell->Clear();
            cell->AddNL({}, styleNo, paraNo);
            continue;
        }
        cell->Deselect(nullptr, true);
        // The selection mark moves to the replacement, so the cell stored for undo does not carry
        // it.
        const bool selected = cell->State.Has(qxstCompletelySelected);
        cell->State.Exclude(qxstCompletelySelected);
        auto old = Get(r)->Take(c);
        old->MovingToUndoList(ui);
        auto* fresh = Get(r)->PutNew(c);
        fresh->AssignAttributesFrom(*old, true, 1, 1);
        fresh->AssignSizeFrom(*old);
        fresh->FColSpan = old->FColSpan;
        fresh->FRowSpan = old->FRowSpan;
        if (selected)
            fresh->State.Include(qxstCompletelySelected);
        fresh->Clear();
        fresh->AddNL({}, styleNo, paraNo);
        // If the cell was the chosen data, the main data must now refer to the replacement, since
        // the old cell leaves the grid for the undo list.
        if (auto* data = dynamic_cast<TCustomQXFormattedData*>(FMainQXData);
            data && data->GetChosenQXData() == old.get())
            data->SilentReplaceChosenQXData(fresh);
        cellsList->push_back(std::move(old));
    }
}

void TQXTableRows::Do_UnClearCells(
    std::vector<fw::Owned<TQXTableCellData>>& cellsList, const TQXIntegerList& rowList, const TQXIntegerList& colList)
{
    for (int i = 0; i < rowList.Count() && i < static_cast<int>(cellsList.size()); ++i) {
        const int r = rowList[i];
        const int c = colList[i];
        // The raw pointer stays valid after the move below, which hands over ownership but leaves
        // the cell where it is in memory.
        auto* restored = cellsList[static_cast<std::size_t>(i)].get();
        // This comparison must come before Put, while the replacement cell still sits in the grid.
        if (auto* data = dynamic_cast<TCustomQXFormattedData*>(FMainQXData);
            data && data->GetChosenQXData() == Cell(r, c))
            data->SilentReplaceChosenQXData(restored);
        Get(r)->Put(c, std::move(cellsList[static_cast<std::size_t>(i)]));
        restored->Inserting(FMainQXData, true);
        restored->MovingFromUndoList();
        restored->Inserted(FMainQXData);
    }
    cellsList.clear();
}

} // namespace folian
