/*
 * Joins a rectangle of grid cells into its top left cell and splits spanning cells again, each
 * with a step that reverses it. For a merge, the spans are cut to the grid, the rectangle is
 * checked, the undo record is made, and only then does the grid change. The main cell takes over
 * the content of the others, whose objects leave the grid for the undo list or are destroyed. A
 * split makes new cells at covered positions and moves no content. The reversing steps rely on the
 * grid being as the matching operation left it.
 */
#include "tables/fmxQXTable.h"

#include "foundation/fmxQXStr.h"
#include "items/fmxQXItem.List.h"

#include <algorithm>

namespace folian {

// The spans are cut in place and the caller goes on with the cut values: from row 3 of 5, a
// `rowSpan` of 4 becomes 2. `topRow` must be an existing row, since its cell count is read before
// anything is tested.
bool TQXTableRows::StartMergeCells(int topRow, int leftCol, int& colSpan, int& rowSpan) const
{
    rowSpan = std::min(rowSpan, Count() - topRow);
    colSpan = std::min(colSpan, Get(topRow)->Count() - leftCol);
    if (colSpan <= 1 && rowSpan <= 1)
        return false;
    if (colSpan <= 0 || rowSpan <= 0)
        throw EFolianError(errMerge);
    auto* cell = Cell(topRow, leftCol);
    return cell && (cell->FRowSpan < rowSpan || cell->FColSpan < colSpan);
}

bool TQXTableRows::CanMergeCells(int topRow, int leftCol, int colSpan, int rowSpan, bool allowMergeRC) const
{
    if (!StartMergeCells(topRow, leftCol, colSpan, rowSpan))
        return false;
    int mRow = 0;
    int mCol = 0;
    auto* main = GetMainCell(topRow, leftCol, mRow, mCol);
    bool hasOthers = false;
    for (int r = topRow; r < topRow + rowSpan; ++r)
        for (int c = leftCol; c < leftCol + colSpan; ++c) {
            int cRow = r;
            int cCol = c;
            auto* cell = GetMainCell(r, c, cRow, cCol);
            // A cell that reaches out of the rectangle on any side would be cut by the merge. One
            // spanning columns 1 and 2 blocks a merge of columns 2 and 3, because its main column
            // lies before `leftCol`.
            if (!cell || cRow < topRow || cCol < leftCol || cRow + cell->FRowSpan > topRow + rowSpan
                || cCol + cell->FColSpan > leftCol + colSpan)
                return false;
            if (cell != main)
                hasOthers = true;
        }
    if (allowMergeRC)
        return hasOthers;
    const int rowCount = Count();
    const int colCount = GetColCount();
    // The arguments cover the columns after the first, in the rows above and below the rectangle.
    // The merge takes away the cells that these columns have inside it, so they need cells
    // elsewhere; the next test does the same for rows.
    if (colSpan >= 2 && IsEmptyRows(0, leftCol + 1, colSpan - 1, topRow, topRow + rowSpan, rowCount - topRow - rowSpan))
        return false;
    if (rowSpan > 1
        && IsEmptyCols(topRow + 1, 0, leftCol, rowSpan - 1, leftCol + colSpan, colCount - leftCol - colSpan))
        return false;
    return true;
}

void TQXTableRows::MergeCells(
    int topRow, int leftCol, int colSpan, int rowSpan, bool allowMergeRC, bool changeBestWidth)
{
    if (!StartMergeCells(topRow, leftCol, colSpan, rowSpan))
        return;
    if (!CanMergeCells(topRow, leftCol, colSpan, rowSpan, allowMergeRC)) {
        if (FMainQXData)
            FMainQXData->Beep();
        return;
    }
    const int itemNo = FTable->GetEditorItemNoForUndo();
    auto* ui = Do_BeforeMergeCells(itemNo, topRow, leftCol, colSpan, rowSpan);
    Do_MergeCells(itemNo, topRow, leftCol, colSpan, rowSpan, ui, MergedItemsOf(ui), changeBestWidth);
}

// Lists the cells row by row, the order in which `Do_MergeCells` walks them; its search through
// this list only moves forward. `Cell` stays null until the merge hands the object over.
TQXUndoMergeItems TQXTableRows::MakeMergeItems(int row, int col, int colSpan, int rowSpan) const
{
    TQXUndoMergeItems items;
    auto* main = Cell(row, col);
    for (int r = row; r < row + rowSpan; ++r)
        for (int c = col; c < col + colSpan; ++c)
            if (auto* cell = Cell(r, c); cell && cell != main)
                items.push_back({r, c, cell->HasData(false) ? cell->GetItemCount() : 0, nullptr});
    return items;
}

void TQXTableRows::Do_MergeCells(int itemNo, int row, int col, int colSpan, int rowSpan, TQXUndoInfo* ui,
    TQXUndoMergeItems* mergedItems, bool changeBestWidth)
{
    auto* main = Cell(row, col);
    if (changeBestWidth)
        main->FBestWidth = GetBestWidth(row, col, colSpan, rowSpan);
    const bool mainEmpty = main->GetItemCount() == 0;
    std::size_t next = 0;
    for (int r = row; r < row + rowSpan; ++r)
        for (int c = col; c < col + colSpan; ++c) {
            auto* cell = Cell(r, c);
            if (!cell || cell == main)
                continue;
            if (cell->HasData(mainEmpty)) {
                main->DrainFrom(cell);
                main->ForgetMinWidth();
            }
            // The grid gives up ownership here, so without an undo list the cell is destroyed at
            // the end of this turn.
            auto owned = Get(r)->Take(c);
            if (itemNo == -1 || !mergedItems)
                continue;
            owned->State.Exclude(qxstCompletelySelected);
            owned->MovingToUndoList(ui);
            while (next < mergedItems->size() && ((*mergedItems)[next].Row != r || (*mergedItems)[next].Col != c))
                ++next;
            if (next < mergedItems->size())
                (*mergedItems)[next].Cell = std::move(owned);
        }
    main->FColSpan = colSpan;
    main->FRowSpan = rowSpan;
}

void TQXTableRows::Do_UndoMergeCells(int /*itemNo*/, int row, int col, int oldColSpan, int oldRowSpan,
    TQXUndoMergeItems& mergedItemsList, TQXHTMLLength oldBestWidth)
{
    auto* main = Cell(row, col);
    main->FBestWidth = oldBestWidth;
    // Items are taken back from the end of the main cell, so the entries are read backwards. With
    // 1 item of its own and merged cells of 2 and 3, `k` starts at 6, drops to 3 for the last cell
    // (items 3 to 5), then to 1 for the first (items 1 and 2).
    int k = main->GetItemCount();
    for (auto it = mergedItemsList.rbegin(); it != mergedItemsList.rend(); ++it) {
        if (!it->Cell)
            continue;
        auto* cell = it->Cell.get();
        Get(it->Row)->Put(it->Col, std::move(it->Cell));
        cell->Inserting(FMainQXData, true);
        k -= it->ItemCount;
        main->MoveItemsTo(*cell, k, it->ItemCount);
        cell->MovingFromUndoList();
        cell->Inserted(FMainQXData);
    }
    main->FColSpan = oldColSpan;
    main->FRowSpan = oldRowSpan;
    mergedItemsList.clear();
}

// --- Unmerging

TQXTableCellData* TQXTableRows::UnmergeCell(int row, int col, bool unmergeRows, bool unmergeCols)
{
    auto* cell = Cell(row, col);
    if (!cell || !((cell->FColSpan > 1 && unmergeCols) || (cell->FRowSpan > 1 && unmergeRows)))
        return cell;
    const int itemNo = FTable->GetEditorItemNoForUndo();
    Do_BeforeUnmergeCell(itemNo, row, col, unmergeRows, unmergeCols);
    Do_UnmergeCell(itemNo, row, col, unmergeRows, unmergeCols);
    return nullptr;
}

void TQXTableRows::UnmergeCells(int topRow, int leftCol, int colSpan, int rowSpan, bool unmergeRows, bool unmergeCols)
{
    // The pieces of a split lie to the right of or below its main cell, so going backwards does
    // not visit them again.
    for (int r = topRow + rowSpan - 1; r >= topRow; --r)
        for (int c = leftCol + colSpan - 1; c >= leftCol; --c)
            UnmergeCell(r, c, unmergeRows, unmergeCols);
}

void TQXTableRows::Do_UnmergeCell(int /*itemNo*/, int row, int col, bool unmergeRows, bool unmergeCols)
{
    auto* c = Cell(row, col);
    const int cs = c->FColSpan;
    const int rs = c->FRowSpan;
    const TQXHTMLLength bw = c->FBestWidth;
    const TQXStyleLength bh = c->FBestHeight;
    TQXHTMLLength w = bw;
    if (unmergeCols) {
        // A fixed or percentage width never becomes automatic.
        w = bw / cs;
        // Whole-number division can give 0: a width of 2 percent, stored as -2, gives 0 over 3
        // columns and becomes -1, while 100 gives 33 for each.
        if (w == 0 && bw > 0)
            w = 1;
        else if (w == 0 && bw < 0)
            w = -1;
    }
    auto splitColumns = [&](int r, int rowSpan) {
        auto* cell = Cell(r, col);
        for (int k = col + 1; k < col + cell->FColSpan; ++k) {
            auto* piece = Get(r)->PutNew(k);
            piece->AssignAttributesFrom(*cell, false, 1, 1);
            piece->FBestWidth = w;
            piece->FRowSpan = rowSpan;
        }
        cell->FColSpan = 1;
        cell->FBestWidth = w;
    };
    if (unmergeRows) {
        for (int r = row + 1; r < row + rs; ++r) {
            auto* piece = Get(r)->PutNew(col);
            piece->AssignAttributesFrom(*c, true, 1, rs);
            // Each piece keeps the full column span, because `splitColumns` takes the number of
            // new cells from the cell it splits.
            piece->FColSpan = cs;
        }
        c->FRowSpan = 1;
        c->FBestHeight = bh / rs;
        if (unmergeCols)
            for (int r = row; r < row + rs; ++r)
                splitColumns(r, 1);
    } else if (unmergeCols)
        splitColumns(row, rs);
}

void TQXTableRows::Do_UndoUnmergeCell(int /*itemNo*/, int row, int col, int oldColSpan, int oldRowSpan,
    TQXHTMLLength oldBestWidth, TQXStyleLength oldBestHeight)
{
    auto* c = Cell(row, col);
    // The present spans tell which way the cell was split, so they are compared before they are
    // restored. Pieces below the first row exist only if rows were split.
    if (c->FRowSpan != oldRowSpan)
        for (int r = row + 1; r < row + oldRowSpan; ++r)
            for (int k = col; k < col + oldColSpan; ++k)
                Get(r)->FreeCell(k);
    if (c->FColSpan != oldColSpan)
        for (int k = col + 1; k < col + oldColSpan; ++k)
            Get(row)->FreeCell(k);
    c->FColSpan = oldColSpan;
    c->FRowSpan = oldRowSpan;
    c->FBestWidth = oldBestWidth;
    c->FBestHeight = oldBestHeight;
}

} // namespace folian
