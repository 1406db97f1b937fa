/*
 * Inserts, deletes and moves whole rows and columns of a table while keeping its spanned cells
 * consistent. A spanned cell lives in its top left slot and the other slots it covers are empty,
 * so an insert or delete first resizes or splits the cells that cross the edge of the block, found
 * through GetMainCell, and then changes the grid. Each operation fetches one undo item number for
 * its steps, and a Do_Before call precedes the change it belongs to.
 */
#include "tables/fmxQXTable.h"

#include "foundation/fmxQXStr.h"

#include <vector>

namespace folian {

namespace {

[[noreturn]] void RaiseInvalidIndex()
{
    throw EFolianError(errInvalidIndex);
}

/// The first marked entry after `from` and before `from + span`, as a span from `from`; `span` when none.
int CutAtMark(const std::vector<bool>& marks, int from, int span)
{
    // The entry at `from` isn't tested, as callers deal with marked entries before they get here.
    // With from 0 and span 3, a mark at 2 gives 2, and a mark at 3 lies outside and gives 3.
    for (int i = from + 1; i < from + span && i < static_cast<int>(marks.size()); ++i)
        if (marks[static_cast<std::size_t>(i)])
            return i - from;
    return span;
}

} // namespace

void TQXTableRows::InsertRows(int row, int count, int copyIndex, bool divideHeight)
{
    // A negative count would shrink crossing cells while nothing is inserted.
    if (row < 0 || row > Count() || copyIndex < -1 || copyIndex >= Count() || count < 0)
        RaiseInvalidIndex();
    const int itemNo = FTable->GetEditorItemNoForUndo();
    Bracketed(itemNo, [&] {
        const int colCount = GetColCount();
        std::vector<bool> marks(static_cast<std::size_t>(colCount), false);
        // Cells that cross the line above which the rows go grow over the new rows.
        if (row < Count())
            for (int c = colCount - 1; c >= 0;) {
                int mRow = 0;
                int mCol = 0;
                auto* cell = GetMainCell(row, c, mRow, mCol);
                if (mRow < row) {
                    // Going on at mCol - 1 meets each main cell once, so a cell three columns wide
                    // grows by `count` and not by three times that.
                    for (int k = mCol; k < mCol + cell->FColSpan; ++k)
                        marks[static_cast<std::size_t>(k)] = true;
                    Do_SetSpan(itemNo, mRow, mCol, cell->FRowSpan + count, false);
                }
                c = mCol - 1;
            }
        // The template moves down with the rows below the insertion line: inserting 3 rows at 2
        // with template row 2 makes it row 5.
        if (copyIndex >= row)
            copyIndex += count;
        Do_BeforeInsertRows(itemNo, row, count);
        Do_InsertRows(row, count, true);
        if (count == 0)
            return;
        if (copyIndex != -1) {
            auto* templateRow = Get(copyIndex);
            for (int r = row; r < row + count; ++r) {
                FTable->SetRowVAlign_(templateRow->FVAlign, r, itemNo);
                FTable->SetRowKeepTogether_(templateRow->FKeepTogether, r, itemNo);
            }
        }
        for (int c = 0; c < colCount;) {
            // A grown cell covers these slots, so the cells that came with the new rows are freed
            // and the slots stay empty.
            if (marks[static_cast<std::size_t>(c)]) {
                Do_BeforeFreeEmptyCells(itemNo, row, c, 1, count);
                Do_FreeEmptyCells(row, c, 1, count);
                ++c;
                continue;
            }
            TQXTableCellData* source = nullptr;
            if (copyIndex != -1) {
                int mRow = 0;
                int mCol = 0;
                source = GetMainCell(copyIndex, c, mRow, mCol);
                // A column inside a template cell that starts further left is reached after a mark
                // has cut that cell short. It gets no template, and its new cells stay single.
                if (mCol != c)
                    source = nullptr;
            }
            if (!source) {
                ++c;
                continue;
            }
            const int trs = source->FRowSpan;
            // A template wider than the unmarked columns would overlap the cells that grew over the new rows.
            const int tcs = CutAtMark(marks, c, source->FColSpan);
            // The best height is shared over the old and new rows: 60 over a span of 1 with 2 new
            // rows becomes 1 * 60 / 3 = 20. The 64-bit product keeps a large height times the span
            // from overflowing.
            if (divideHeight) {
                int sRow = 0;
                int sCol = 0;
                GetCellPositionOf(source, sRow, sCol);
                FTable->SetCellBestHeight_(
                    static_cast<TQXStyleLength>(std::int64_t(trs) * source->FBestHeight / (count + trs)), sRow, sCol,
                    itemNo);
            }
            const int styleNo = source->GetQXData()->GetFirstTextStyleNo(true);
            const int paraNo = source->GetQXData()->GetFirstParaStyleNo();
            for (int r = row; r < row + count; ++r) {
                FTable->AssignCellAttributes(itemNo, r, c, *source, true, 1, trs);
                Do_ChangeEmptyCellStyles(itemNo, r, c, styleNo, paraNo);
                Do_BeforeSpreadOverEmptyCells(itemNo, r, c, tcs);
                Do_SpreadOverEmptyCells(r, c, tcs);
            }
            c += tcs;
        }
    });
}

// Follows InsertRows with the axes swapped, except that covered slots are inserted empty here
// instead of being freed afterwards.
void TQXTableRows::InsertCols(int col, int count, int copyIndex, bool divideWidth)
{
    const int colCount = GetColCount();
    if (col < 0 || col > colCount || copyIndex < -1 || copyIndex >= colCount || count < 0)
        RaiseInvalidIndex();
    const int itemNo = FTable->GetEditorItemNoForUndo();
    Bracketed(itemNo, [&] {
        const int rowCount = Count();
        // The templates are found on the grid as it is, before spans grow and rows receive new slots.
        std::vector<TQXTableCellData*> templates(static_cast<std::size_t>(rowCount), nullptr);
        if (copyIndex != -1)
            for (int r = 0; r < rowCount; ++r) {
                int mRow = 0;
                int mCol = 0;
                auto* cell = GetMainCell(r, copyIndex, mRow, mCol);
                // A template is stored just in the row where it starts. Rows it covers further
                // down hold null and get plain cells if a mark cuts the span above them.
                if (mRow == r)
                    templates[static_cast<std::size_t>(r)] = cell;
            }
        std::vector<bool> marks(static_cast<std::size_t>(rowCount), false);
        if (col < colCount)
            for (int r = rowCount - 1; r >= 0;) {
                int mRow = 0;
                int mCol = 0;
                auto* cell = GetMainCell(r, col, mRow, mCol);
                if (mCol < col) {
                    for (int k = mRow; k < mRow + cell->FRowSpan; ++k)
                        marks[static_cast<std::size_t>(k)] = true;
                    Do_SetSpan(itemNo, mRow, mCol, cell->FColSpan + count, true);
                }
                r = mRow - 1;
            }
        if (count == 0)
            return;
        for (int r = 0; r < rowCount;) {
            // The widened cell covers these rows, so they get empty slots and no cells, which
            // keeps the rows equally long.
            if (marks[static_cast<std::size_t>(r)]) {
                Do_BeforeInsertEmptyCells(itemNo, r, col, count, 1);
                Do_InsertEmptyCells(r, col, count, 1);
                ++r;
                continue;
            }
            auto* source = templates[static_cast<std::size_t>(r)];
            int trs = 1;
            if (source) {
                trs = CutAtMark(marks, r, source->FRowSpan);
                if (divideWidth) {
                    int sRow = 0;
                    int sCol = 0;
                    GetCellPositionOf(source, sRow, sCol);
                    const int tcs = source->FColSpan;
                    FTable->SetCellBestWidth_(
                        static_cast<TQXHTMLLength>(std::int64_t(tcs) * source->FBestWidth / (count + tcs)), sRow, sCol,
                        itemNo);
                }
            }
            // Each cell goes in at `col` and pushes the one before it to the right, so (r, col) is
            // the new cell in each round.
            for (int i = 0; i < count; ++i) {
                Do_BeforeInsertCell(itemNo, r, col);
                Get(r)->Insert(col);
                if (source) {
                    FTable->AssignCellAttributes(itemNo, r, col, *source, true, source->FColSpan, 1);
                    Do_ChangeEmptyCellStyles(itemNo, r, col, source->GetQXData()->GetFirstTextStyleNo(true),
                        source->GetQXData()->GetFirstParaStyleNo());
                    Do_SetSpan(itemNo, r, col, trs, false);
                }
            }
            if (source) {
                // Rows below the first get empty slots where the new cells span them: with trs 3
                // and 2 new columns, rows r + 1 and r + 2 get 2 each.
                if (trs > 1) {
                    Do_BeforeInsertEmptyCells(itemNo, r + 1, col, count, trs - 1);
                    Do_InsertEmptyCells(r + 1, col, count, trs - 1);
                }
                r += trs;
            } else
                ++r;
        }
    });
}

// A count that runs past the last row is cut, so 10 rows from row 3 of 5 means 2, but from row 0
// such a count raises.
void TQXTableRows::DeleteRows(int row, int count, bool decreaseHeight)
{
    const int rowCount = Count();
    if (row < 0 || row >= rowCount || count <= 0 || (row == 0 && count > rowCount))
        RaiseInvalidIndex();
    if (row + count > rowCount)
        count = rowCount - row;
    const int itemNo = FTable->GetEditorItemNoForUndo();
    Bracketed(itemNo, [&] {
        const int colCount = GetColCount();
        const int end = row + count;
        // Cells that start in the block and reach below it keep their part below as a cell of its own.
        for (int c = colCount - 1; c >= 0;) {
            int mRow = 0;
            int mCol = 0;
            auto* cell = GetMainCell(end - 1, c, mRow, mCol);
            // Without the split, the part below the block would be lost with the row that holds
            // the main cell.
            if (mRow >= row && mRow + cell->FRowSpan > end) {
                Do_BeforeSplitCellHorz(itemNo, mRow, mCol, end, decreaseHeight);
                Do_SplitCellHorz(mRow, mCol, end, decreaseHeight);
            }
            c = mCol - 1;
        }
        // Cells that start above the block lose its rows.
        for (int c = colCount - 1; c >= 0;) {
            int mRow = 0;
            int mCol = 0;
            auto* cell = GetMainCell(row, c, mRow, mCol);
            if (mRow < row) {
                const int oldSpan = cell->FRowSpan;
                // A cell in rows 1 to 4 keeps 4 - 2 = 2 rows when rows 2 and 3 go, as it reaches
                // past them. When rows 3 to 5 go, it ends inside the block and keeps 3 - 1 = 2.
                const int n = mRow + oldSpan > end ? oldSpan - count : row - mRow;
                if (decreaseHeight)
                    FTable->SetCellBestHeight_(
                        static_cast<TQXStyleLength>(std::int64_t(cell->FBestHeight) * n / oldSpan), mRow, mCol, itemNo);
                Do_SetSpan(itemNo, mRow, mCol, n, false);
            }
            c = mCol - 1;
        }
        // The spans already fit the table without the block here. The deletion needs the object
        // that the before step returns, so the two calls stay paired in this order.
        auto* ui = Do_BeforeDeleteRows(itemNo, row, count);
        Do_DeleteRows(itemNo, row, count, ui, RowsOf(ui));
    });
}

// Same plan as DeleteRows with the axes swapped: split cells that reach past the right edge,
// shrink those that come in from the left, then delete.
void TQXTableRows::DeleteCols(int col, int count, bool decreaseWidth)
{
    const int colCount = GetColCount();
    if (col < 0 || col >= colCount || count <= 0 || (col == 0 && count > colCount))
        RaiseInvalidIndex();
    if (col + count > colCount)
        count = colCount - col;
    const int itemNo = FTable->GetEditorItemNoForUndo();
    Bracketed(itemNo, [&] {
        const int rowCount = Count();
        const int end = col + count;
        for (int r = rowCount - 1; r >= 0;) {
            int mRow = 0;
            int mCol = 0;
            auto* cell = GetMainCell(r, end - 1, mRow, mCol);
            if (mCol >= col && mCol + cell->FColSpan > end) {
                Do_BeforeSplitCellVert(itemNo, mRow, mCol, end, decreaseWidth);
                Do_SplitCellVert(mRow, mCol, end, decreaseWidth);
            }
            r = mRow - 1;
        }
        for (int r = rowCount - 1; r >= 0;) {
            int mRow = 0;
            int mCol = 0;
            auto* cell = GetMainCell(r, col, mRow, mCol);
            if (mCol < col) {
                const int oldSpan = cell->FColSpan;
                const int n = mCol + oldSpan > end ? oldSpan - count : col - mCol;
                if (decreaseWidth)
                    FTable->SetCellBestWidth_(
                        static_cast<TQXHTMLLength>(std::int64_t(cell->FBestWidth) * n / oldSpan), mRow, mCol, itemNo);
                Do_SetSpan(itemNo, mRow, mCol, n, true);
            }
            r = mRow - 1;
        }
        auto* ui = Do_BeforeDeleteCols(itemNo, col, count);
        Do_DeleteCols(itemNo, col, count, ui, CellsOf(ui));
    });
}

// The before step gets the same rows and target as the move and runs first, while the rows are
// still in their old places.
void TQXTableRows::MoveRows(int aFromRow, int aRowCount, int aToRow)
{
    const int itemNo = FTable->GetEditorItemNoForUndo();
    Do_BeforeMovingRows(itemNo, aFromRow, aRowCount, aToRow);
    Do_MoveRows(itemNo, aFromRow, aRowCount, aToRow);
}

void TQXTableRows::MoveCols(int aFromCol, int aColCount, int aToCol)
{
    const int itemNo = FTable->GetEditorItemNoForUndo();
    Do_BeforeMovingCols(itemNo, aFromCol, aColCount, aToCol);
    Do_MoveCols(itemNo, aFromCol, aColCount, aToCol);
}

} // namespace folian
