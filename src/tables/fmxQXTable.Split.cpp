/*
 * Splits table cells into a requested number of columns or rows, using the grid positions a merged
 * cell already spans before inserting new ones. The range methods call the single-cell methods
 * wherever a position holds a cell, and sum the inserted columns or rows these return. Loops along
 * the split axis run from the far end back, so insertions do not shift positions still to be
 * visited.
 */
#include "tables/fmxQXTable.h"

namespace folian {

int TQXTableRows::SplitCellVertically(int row, int col, int colCount)
{
    auto* cell = colCount > 1 ? Cell(row, col) : nullptr;
    if (!cell)
        return 0;
    int s = cell->FColSpan;
    if (s > 1)
        UnmergeCell(row, col, false, true);
    // Unmerging alone has produced the requested columns, so the grid does not grow.
    if (s == colCount)
        return 0;
    if (s > colCount) {
        // Merged back into groups from the right; the leftmost group takes the remainder.
        for (int c = col + s - 1; c >= col && colCount > 0 && s > 0;) {
            // Dividing what is left each time spreads the columns: 5 into 3 gives widths 1, 2 and
            // 2 from the right.
            const int k = s / colCount;
            c -= k;
            MergeCells(row, c + 1, k, Cell(row, c + 1)->FRowSpan, true, true);
            --colCount;
            s -= k;
        }
        return 0;
    }
    const int added = colCount - s;
    for (int c = col + s - 1; c >= col && colCount > 0 && s > 0; --c) {
        // A span of 2 split into 5 turns the right column into 2 and the left into 3, adding 3.
        const int k = colCount / s;
        InsertCols(c + 1, k - 1, c, true);
        // Every other row keeps one cell over the new columns.
        for (int r = Count() - 1; r >= 0;) {
            int mRow = 0;
            int mCol = 0;
            auto* main = GetMainCell(r, c, mRow, mCol);
            // Comparing the main cell's row also spares the lower rows of a split cell that spans
            // several.
            if (mRow != row) {
                int r2 = 0;
                int c2 = 0;
                auto* last = GetMainCell(mRow, c + k - 1, r2, c2);
                MergeCells(mRow, mCol, c2 + last->FColSpan - mCol, main->FRowSpan, true, true);
            }
            // Continues above the main cell, so a tall cell is merged once.
            r = mRow - 1;
        }
        colCount -= k;
        --s;
    }
    return added;
}

int TQXTableRows::SplitCellHorizontally(int row, int col, int rowCount)
{
    auto* cell = rowCount > 1 ? Cell(row, col) : nullptr;
    if (!cell)
        return 0;
    int s = cell->FRowSpan;
    if (s > 1)
        UnmergeCell(row, col, true, false);
    if (s == rowCount)
        return 0;
    if (s > rowCount) {
        for (int r = row + s - 1; r >= row && rowCount > 0 && s > 0;) {
            const int k = s / rowCount;
            r -= k;
            MergeCells(r + 1, col, Cell(r + 1, col)->FColSpan, k, true, true);
            --rowCount;
            s -= k;
        }
        return 0;
    }
    const int added = rowCount - s;
    for (int r = row + s - 1; r >= row && rowCount > 0 && s > 0; --r) {
        const int k = rowCount / s;
        InsertRows(r + 1, k - 1, r, true);
        // Every other column keeps one cell over the new rows.
        for (int c = GetColCount() - 1; c >= 0;) {
            int mRow = 0;
            int mCol = 0;
            auto* main = GetMainCell(r, c, mRow, mCol);
            if (mCol != col) {
                int r2 = 0;
                int c2 = 0;
                // Measuring to the end of the cell at the last new row keeps the full height of
                // one reaching further down.
                auto* last = GetMainCell(r + k - 1, mCol, r2, c2);
                MergeCells(mRow, mCol, main->FColSpan, r2 + last->FRowSpan - mRow, true, true);
            }
            c = mCol - 1;
        }
        rowCount -= k;
        --s;
    }
    return added;
}

int TQXTableRows::SplitCellsVertically(int topRow, int leftCol, int colSpan, int rowSpan, int colCount)
{
    int added = 0;
    for (int c = leftCol + colSpan - 1; c >= leftCol; --c)
        for (int r = topRow; r < topRow + rowSpan; ++r)
            if (Cell(r, c))
                added += SplitCellVertically(r, c, colCount);
    return added;
}

int TQXTableRows::SplitCellsHorizontally(int topRow, int leftCol, int colSpan, int rowSpan, int rowCount)
{
    // For three unmerged cells in one row split into 2, the first inserts a row and the others,
    // merged over it, only unmerge: the sum is 1.
    int added = 0;
    for (int r = topRow + rowSpan - 1; r >= topRow; --r)
        for (int c = leftCol; c < leftCol + colSpan; ++c)
            if (Cell(r, c))
                added += SplitCellHorizontally(r, c, rowCount);
    return added;
}

} // namespace folian
