// The public operations that change the shape of a table: rows and columns inserted, deleted and moved,
// cells merged, unmerged and split, the editor's Delete and Backspace on a cell selection. In an editor
// document each call is one undo step; the cell editor is closed before the grid changes (unmerging keeps
// it), and afterwards live spelling restarts at the table and the table is marked modified.

#include "tables/fmxQXTable.h"
#include "tables/fmxQXTable.GridAccess.h"
#include "tables/fmxQXTableUndo.h"

#include "editor/fmxFolianEdit.h"
#include "editor/fmxQXEditQXData.h"
#include "foundation/fmxQXStr.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

namespace folian {

namespace {

// Never returns, so callers use it as a plain guard and the code below their test relies on the
// index being good: `PlaceCell` reads `FRows->Get(row)` right after it.
[[noreturn]] void RaiseInvalidIndex()
{
    throw EFolianError(errInvalidIndex);
}

/// An inclusive-exclusive rectangle of grid positions.
struct TQXGridRange {
    // The order of these four fields matters. Callers fill the range by position, as in `{row, 0,
    // GetColCount(), count}`, and unpack it as `[top, left, colSpan, rowSpan]`; the column span
    // comes before the row span, as in the arguments of `GetNormalizedSelectionBounds`.
    int TopRow = 0;
    int LeftCol = 0;
    int ColSpan = 0;
    int RowSpan = 0;
};

/// Every position of `range` that holds a cell, row by row, left to right.
template <class Visit> void ForEachCell(TQXTableItemInfo& table, const TQXGridRange& range, Visit visit)
{
    // The range is not clipped to the grid, so callers pass one that lies inside it. Positions
    // covered by a merged cell hold no cell and are skipped. A `visit` that returns false ends the
    // whole walk, not just the row.
    for (int r = range.TopRow; r < range.TopRow + range.RowSpan; ++r)
        for (int c = range.LeftCol; c < range.LeftCol + range.ColSpan; ++c)
            if (auto* cell = table.GetCells(r, c))
                if (!visit(r, c, *cell))
                    return;
}

// A row can exist with no cell of its own when cells merged from above cover all its positions;
// `DeleteEmptyRows` looks for such rows.
bool RowHasCell(const TQXTableRow& row)
{
    for (int c = 0; c < row.Count(); ++c)
        if (row[c])
            return true;
    return false;
}

// With no rows the loop never runs and the answer is false for any column, which is why
// `DeleteEmptyCols` leaves early on such a table.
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
    // Opened outside the `try`, so `DoneUndo` runs exactly once for a group that did open, on
    // either way out. The exception goes on to the caller, which then skips its own later steps,
    // such as `Finish`.
    table.InitUndo(undoType);
    try {
        body();
    } catch (...) {
        table.DoneUndo();
        throw;
    }
    table.DoneUndo();
}

/// What follows every structural change.
void Finish(TQXTableItemInfo& table)
{
    table.ResetLiveSpell();
    table.Changed();
}

/// Opens the cell editor on the cell that covers (`row`, `col`), caret at the start.
void EditCovering(TQXTableItemInfo& table, int row, int col)
{
    int mRow = 0;
    int mCol = 0;
    // (`row`, `col`) may lie under a merged cell and hold no cell itself; the grid gives the
    // position of the cell that covers it, and the editor opens there.
    TQXTableGridAccess::Grid(table).GetMainCell(row, col, mRow, mCol);
    table.CreateInplace(-1, mRow, mCol, false, true, false, false);
}

/// The normalized selection, with the edited cell standing for it when there is none.
std::optional<TQXGridRange> SelectedRange(TQXTableItemInfo& table, bool includeEditedCell)
{
    TQXGridRange range;
    if (!table.GetNormalizedSelectionBounds(
            includeEditedCell, range.TopRow, range.LeftCol, range.ColSpan, range.RowSpan))
        return std::nullopt;
    return range;
}

/// The same, beeping when there is none.
std::optional<TQXGridRange> SelectedRangeOrBeep(TQXTableItemInfo& table)
{
    auto range = SelectedRange(table, true);
    if (!range)
        TQXTableGridAccess::Grid(table).FMainQXData->Beep();
    return range;
}

/// The edited cell's position; (-1, -1) when no cell is edited.
void EditedPosition(TQXTableItemInfo& table, int& row, int& col)
{
    // Both are set, so that whichever coordinate `Along` picks is negative and the later `row >= 0
    // && col >= 0` tests fail.
    if (!table.GetEditedCell(row, col))
        row = col = -1;
}

/// Rows or columns: what differs between the two, so that one body serves both.
struct TQXLineAxis {
    // The defaults describe rows. `RowAxis` and `ColAxis` fill the fields by position, so a new
    // field or a changed order must be carried over to both constants.
    bool IsRows = true;
    TQXUndoType InsertType = qxutTableInsertRows;
    TQXUndoType DeleteType = qxutTableDeleteRows;
    TQXUndoType MoveType = qxutTableMoveRows;

    int Count(const TQXTableItemInfo& table) const { return IsRows ? table.GetRowCount() : table.GetColCount(); }
    /// The coordinate of a position along the axis.
    int& Along(int& row, int& col) const { return IsRows ? row : col; }
    bool CanCutBefore(TQXTableItemInfo& table, int line) const
    {
        // Asks whether the grid can be cut along the edge before `line`: above it for a row, to
        // its left for a column. `CanCutAfter` asks for the opposite edge.
        return IsRows ? table.CanSplitAboveRow(line, 0, -1) : table.CanSplitToTheLeftFromCol(line, 0, -1);
    }
    bool CanCutAfter(TQXTableItemInfo& table, int line) const
    {
        return IsRows ? table.CanSplitBelowRow(line, 0, -1) : table.CanSplitToTheRightFromCol(line, 0, -1);
    }
    void Insert(TQXTableItemInfo& table, int index, int count, int copyIndex) const
    {
        IsRows ? TQXTableGridAccess::Grid(table).InsertRows(index, count, copyIndex, false)
               : TQXTableGridAccess::Grid(table).InsertCols(index, count, copyIndex, false);
    }
    void Delete(TQXTableItemInfo& table, int index, int count, bool decrease) const
    {
        IsRows ? TQXTableGridAccess::Grid(table).DeleteRows(index, count, decrease)
               : TQXTableGridAccess::Grid(table).DeleteCols(index, count, decrease);
    }
    void Move(TQXTableItemInfo& table, int from, int count, int to) const
    {
        IsRows ? TQXTableGridAccess::Grid(table).MoveRows(from, count, to)
               : TQXTableGridAccess::Grid(table).MoveCols(from, count, to);
    }
    void Select(TQXTableItemInfo& table, int index, int count) const
    {
        IsRows ? table.SelectRows(index, count) : table.SelectCols(index, count);
    }
};

constexpr TQXLineAxis RowAxis{true, qxutTableInsertRows, qxutTableDeleteRows, qxutTableMoveRows};
constexpr TQXLineAxis ColAxis{false, qxutTableInsertCols, qxutTableDeleteCols, qxutTableMoveCols};

void InsertLines(TQXTableItemInfo& table, const TQXLineAxis& axis, int index, int count, int copyIndex, bool select)
{
    const int lines = axis.Count(table);
    // `index` may equal the number of lines, which appends, and `copyIndex` may be -1, naming no
    // line: with 3 rows, `index` runs from 0 to 3 and `copyIndex` from -1 to 2. The test comes
    // before the cell editor closes, so a refused call leaves everything as it was.
    if (index < 0 || index > lines || copyIndex < -1 || copyIndex >= lines || count < 0)
        RaiseInvalidIndex();
    table.DestroyInplace(true);
    Grouped(table, axis.InsertType, [&] { axis.Insert(table, index, count, copyIndex); });
    // The new lines now stand at `index`, so the same numbers select them. This must follow the
    // insertion, since before it they name other lines or none.
    if (select)
        axis.Select(table, index, count);
    Finish(table);
}

void DeleteLines(
    TQXTableItemInfo& table, const TQXLineAxis& axis, int index, int count, bool decrease, bool editCellAfter)
{
    // An empty table has nothing to delete, so the call returns quietly before the index is
    // checked.
    if (table.GetRowCount() == 0)
        return;
    const int lines = axis.Count(table);
    if (index < 0 || index >= lines || count <= 0 || (index == 0 && count > lines))
        RaiseInvalidIndex();
    int row = -1;
    int col = -1;
    // Has to be read before `DestroyInplace`, after which there is no edited cell to ask about.
    EditedPosition(table, row, col);
    // A reference into `row` or `col`: changing `along` changes the pair later given to
    // `EditCovering`, while the coordinate across the axis stays as it was.
    int& along = axis.Along(row, col);
    along = FollowDeletion(along, index, count);
    table.DestroyInplace(true);
    // The selection is held as positions, which would name other cells once lines are gone. A
    // caller that wants it back keeps it itself, as `DeleteEmptyRows` does.
    table.Deselect();
    Grouped(table, axis.DeleteType, [&] { axis.Delete(table, index, count, decrease); });
    // Read again after the deletion, which may have left no rows or columns and so no cell to open
    // the editor on.
    const int rows = table.GetRowCount();
    const int cols = table.GetColCount();
    if (rows > 0 && cols > 0 && table.CanChange() && table.Options().Has(qxtoEditing) && editCellAfter) {
        // Without an edited cell the editor opens where the lines were, at the first cell across.
        if (along < 0) {
            // Both are zeroed first and then `along` is set, which overwrites one of them:
            // deleting row 2 with no edited cell gives (2, 0), deleting column 2 gives (0, 2).
            row = col = 0;
            along = index;
        }
        // Deleting the last lines leaves the position one past the end. In 5 rows with rows 3 and
        // 4 deleted, an edited row 4 becomes 3, and the limit brings it to 2, the new last row.
        if (row >= 0 && col >= 0)
            EditCovering(table, std::min(row, rows - 1), std::min(col, cols - 1));
    }
    Finish(table);
}

bool MoveLines(TQXTableItemInfo& table, const TQXLineAxis& axis, int from, int count, int to)
{
    const int lines = axis.Count(table);
    // `to` is a line of the grid as it stands before the move and must lie outside the block: with
    // `from` 1 and `count` 2, a `to` of 1 or 2 raises.
    if (table.GetRowCount() == 0 || from < 0 || count <= 0 || from + count > lines || to < 0 || to >= lines
        || (to >= from && to < from + count))
        RaiseInvalidIndex();
    // The cut the block is put into. Moving down it lands after line `to`, so the cut is before
    // `to + 1`; moving up it is before `to`. A target equal to `lines` is the end of the grid and
    // needs no cut test.
    const int target = from < to ? to + 1 : to;
    // Three places have to be cuttable: the block's first edge, its last edge and the landing
    // place. Otherwise the move would tear a merged cell apart.
    if (!axis.CanCutBefore(table, from) || !axis.CanCutAfter(table, from + count - 1)
        || (target < lines && !axis.CanCutBefore(table, target))) {
        // Nothing has been touched yet, so a refused move keeps the cell editor, the selection and
        // the undo list as they were.
        TQXTableGridAccess::Grid(table).FMainQXData->Beep();
        return false;
    }
    int row = -1;
    int col = -1;
    EditedPosition(table, row, col);
    int& along = axis.Along(row, col);
    along = FollowMove(along, from, count, to);
    table.DestroyInplace(true);
    table.Deselect();
    Grouped(table, axis.MoveType, [&] { axis.Move(table, from, count, to); });
    // Unlike `DeleteLines`, no limit is applied here: a move keeps the number of lines, and
    // `FollowMove` maps a line of the grid to another line of it.
    if (table.CanChange() && table.Options().Has(qxtoEditing) && row >= 0 && col >= 0)
        EditCovering(table, row, col);
    Finish(table);
    return true;
}

} // namespace

// ---- Inserting ----

void TQXTableItemInfo::InsertRows(int index, int count, int copyIndex, bool select)
{
    InsertLines(*this, RowAxis, index, count, copyIndex, select);
}

void TQXTableItemInfo::InsertCols(int index, int count, int copyIndex, bool select)
{
    InsertLines(*this, ColAxis, index, count, copyIndex, select);
}

void TQXTableItemInfo::InsertRowsAbove(int count)
{
    // The new rows take the selection's first row as the one to copy. For selected rows 2 and 3
    // they go in at 2, copied from row 2.
    if (auto range = SelectedRangeOrBeep(*this))
        InsertRows(range->TopRow, count, range->TopRow, true);
}

void TQXTableItemInfo::InsertRowsBelow(int count)
{
    // Goes in after the selection's last row and copies that row: for selected rows 2 and 3, at 4,
    // copied from row 3. That position may equal the row count, which `InsertLines` accepts.
    if (auto range = SelectedRangeOrBeep(*this))
        InsertRows(range->TopRow + range->RowSpan, count, range->TopRow + range->RowSpan - 1, true);
}

void TQXTableItemInfo::InsertColsLeft(int count)
{
    if (auto range = SelectedRangeOrBeep(*this))
        InsertCols(range->LeftCol, count, range->LeftCol, true);
}

void TQXTableItemInfo::InsertColsRight(int count)
{
    if (auto range = SelectedRangeOrBeep(*this))
        InsertCols(range->LeftCol + range->ColSpan, count, range->LeftCol + range->ColSpan - 1, true);
}

// ---- Deleting ----

void TQXTableItemInfo::DeleteRows(int index, int count, bool decreaseHeight, bool editCellAfter)
{
    DeleteLines(*this, RowAxis, index, count, decreaseHeight, editCellAfter);
}

void TQXTableItemInfo::DeleteCols(int index, int count, bool decreaseWidth, bool editCellAfter)
{
    DeleteLines(*this, ColAxis, index, count, decreaseWidth, editCellAfter);
}

void TQXTableItemInfo::DeleteSelectedRows()
{
    // Whole rows go, including cells outside the selection, so the test runs over the full width
    // and asks every cell there. One cell that can't be cleared stops the deletion with a beep.
    const auto range = SelectedRange(*this, true);
    if (range && CanClearRange(range->TopRow, 0, GetColCount(), range->RowSpan, false))
        DeleteRows(range->TopRow, range->RowSpan, true, true);
    else
        FRows->FMainQXData->Beep();
}

void TQXTableItemInfo::DeleteSelectedCols()
{
    // Tests the full height of the columns, for the same reason as with rows.
    const auto range = SelectedRange(*this, true);
    if (range && CanClearRange(0, range->LeftCol, range->ColSpan, GetRowCount(), false))
        DeleteCols(range->LeftCol, range->ColSpan, true, true);
    else
        FRows->FMainQXData->Beep();
}

namespace {

/// The kept selection, from `start` over `offs` lines in either direction, as line `line` of the grid goes:
/// lines after it move back by one, a selection that holds it loses one line, or goes when it has only
/// that one (start -1). The start stays at its end of the selection, so a backward one stays backward.
void FollowLineDeletion(int line, int& start, int& offs)
{
    // A negative start means that the selection is already gone, so repeated calls for further
    // lines leave it so.
    if (start < 0)
        return;
    int lo = std::min(start, start + offs);
    int hi = std::max(start, start + offs);
    if (line > hi)
        return;
    if (line >= lo && lo == hi) {
        start = -1;
        offs = 0;
        return;
    }
    // A line before the selection moves both ends back and keeps its length; a line inside moves
    // only the far end, which shortens it by one.
    if (line < lo)
        --lo;
    --hi;
    start = offs < 0 ? hi : lo;
    offs = offs < 0 ? lo - hi : hi - lo;
}

/// Selects the kept selection again. `Select` takes forward offsets only: a backward selection is selected
/// forward and then turned round to its own start, which covers the same cells.
void SelectKept(TQXTableItemInfo& table, int startRow, int startCol, int rowOffs, int colOffs)
{
    // One lost direction is enough: if all the selected rows are gone, the column part covers
    // nothing either.
    if (startRow < 0 || startCol < 0) {
        table.Select(-1, -1, 0, 0);
        return;
    }
    const int top = std::min(startRow, startRow + rowOffs);
    const int left = std::min(startCol, startCol + colOffs);
    table.Select(top, left, std::abs(rowOffs), std::abs(colOffs));
    int selRow = -1;
    int selCol = -1;
    int selRowOffs = 0;
    int selColOffs = 0;
    // If the table holds no selection now, or one that starts elsewhere than asked, it is left as
    // `Select` made it.
    if (!table.GetSelectionBounds(selRow, selCol, selRowOffs, selColOffs) || selRow != top || selCol != left)
        return;
    if (rowOffs < 0) {
        // Uses the offset read back from the table, not the kept one, so the same cells stay
        // covered if `Select` chose another extent. The start moves before the sign changes: row 2
        // with offset 2 becomes row 4 with offset -2.
        selRow += selRowOffs;
        selRowOffs = -selRowOffs;
    }
    if (colOffs < 0) {
        selCol += selColOffs;
        selColOffs = -selColOffs;
    }
    table.SetSelectionBounds(selRow, selCol, selRowOffs, selColOffs);
}

} // namespace

// ---- Building ----

void TQXTableItemInfo::ResetGrid(int nRows, int nCols)
{
    ResetGridSlots(nRows, nCols, true);
}

void TQXTableItemInfo::ResetEmptyGrid(int nRows, int nCols)
{
    ResetGridSlots(nRows, nCols, false);
}

void TQXTableItemInfo::ResetGridSlots(int nRows, int nCols, bool makeCells)
{
    // Positions kept in the table would point into the old grid, so the selection, the chosen and
    // focused cells and the stored cell editor are all dropped right after. No undo group is
    // opened here.
    FRows->Reset(nRows, nCols, makeCells);
    FState.Exclude(qxtsSelExists);
    FSelStartRow = -1;
    FSelStartCol = -1;
    FSelRowOffs = 0;
    FSelColOffs = 0;
    ChosenCellRow = -1;
    ChosenCellCol = -1;
    FFocusedCellRow = -1;
    FFocusedCellCol = -1;
    ForgetStoredInplace();
    Changed();
}

// Puts `cell`, or a new one when it is null, into an empty slot and returns it; the grid keeps
// ownership. The span must fit in the grid and the slot must hold no cell. The other positions
// under the span are neither checked nor emptied, unlike in `SpanCell`.
TQXTableCellData* TQXTableItemInfo::PlaceCell(
    int row, int col, int rowSpan, int colSpan, fw::Owned<TQXTableCellData> cell)
{
    if (row < 0 || col < 0 || rowSpan < 1 || colSpan < 1 || row + rowSpan > GetRowCount()
        || col + colSpan > GetColCount() || GetCells(row, col))
        RaiseInvalidIndex();
    TQXTableRow& slots = *FRows->Get(row);
    if (cell)
        slots.Put(col, std::move(cell));
    else
        slots.PutNew(col);
    // Read back from the slot, because `cell` has been moved from or was null.
    TQXTableCellData* placed = slots[col];
    placed->SetRowSpan_(rowSpan);
    placed->SetColSpan_(colSpan);
    Changed();
    return placed;
}

// The caller becomes the owner of the cell. The position isn't checked here, so it must lie in the
// grid.
fw::Owned<TQXTableCellData> TQXTableItemInfo::TakeCell(int row, int col)
{
    auto cell = FRows->Get(row)->Take(col);
    Changed();
    return cell;
}

void TQXTableItemInfo::AddCols(int count)
{
    // Each row gets the same number of slots, which keeps the rows equally long. Without rows
    // nothing is added.
    for (int r = 0; r < GetRowCount(); ++r)
        for (int i = 0; i < count; ++i)
            FRows->Get(r)->Add();
    Changed();
}

void TQXTableItemInfo::AddRows(int count)
{
    // Read once before the loop, so that all the new rows get the same width.
    const int cols = GetColCount();
    for (int i = 0; i < count; ++i)
        FRows->Add(cols);
    Changed();
}

void TQXTableItemInfo::SpanCell(int row, int col, int rowSpan, int colSpan)
{
    if (row < 0 || col < 0 || rowSpan < 1 || colSpan < 1 || row + rowSpan > GetRowCount()
        || col + colSpan > GetColCount())
        RaiseInvalidIndex();
    // All positions are checked before any cell is freed, so a refused call leaves the grid whole.
    // Each must hold its own cell with a span of 1 by 1; one under or in a merged cell raises.
    for (int r = row; r < row + rowSpan; ++r)
        for (int c = col; c < col + colSpan; ++c) {
            const auto* cell = GetCells(r, c);
            if (!cell || cell->FRowSpan != 1 || cell->FColSpan != 1)
                RaiseInvalidIndex();
        }
    // Frees every cell but the top left one, with its content: a 2 by 2 span at (1, 1) frees (1,
    // 2), (2, 1) and (2, 2).
    for (int r = row; r < row + rowSpan; ++r)
        for (int c = col; c < col + colSpan; ++c)
            if (r != row || c != col)
                FRows->Get(r)->FreeCell(c);
    auto* cell = GetCells(row, col);
    cell->SetColSpan_(colSpan);
    cell->SetRowSpan_(rowSpan);
    Changed();
}

void TQXTableItemInfo::DeleteEmptyRows()
{
    // `DeleteRows` drops the selection, so it is kept here, followed through each deletion and
    // selected again at the end, and only if a row did go.
    int startRow = 0, startCol = 0, rowOffs = 0, colOffs = 0;
    GetSelectionBounds(startRow, startCol, rowOffs, colOffs);
    bool deleted = false;
    // Runs from the last row up, so a deletion shifts only rows that were already looked at. The
    // row count is read again at each step because it changes on the way.
    for (int r = GetRowCount() - 1; r >= 0; --r) {
        if (r >= GetRowCount() || RowHasCell(*FRows->Get(r)))
            continue;
        FollowLineDeletion(r, startRow, rowOffs);
        DeleteRows(r, 1, false, true);
        deleted = true;
    }
    if (deleted)
        SelectKept(*this, startRow, startCol, rowOffs, colOffs);
}

void TQXTableItemInfo::DeleteEmptyCols()
{
    // Without rows `ColHasCell` would call every column empty.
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
        SelectKept(*this, startRow, startCol, rowOffs, colOffs);
}

// ---- Moving ----

bool TQXTableItemInfo::MoveRows(int aFromRow, int aRowCount, int aToRow)
{
    return MoveLines(*this, RowAxis, aFromRow, aRowCount, aToRow);
}

bool TQXTableItemInfo::MoveCols(int aFromCol, int aColCount, int aToCol)
{
    return MoveLines(*this, ColAxis, aFromCol, aColCount, aToCol);
}

// ---- Merging, unmerging and splitting ----

void TQXTableItemInfo::MergeCells(int topRow, int leftCol, int colSpan, int rowSpan, bool allowMergeRC)
{
    // Closed before the merge, which may take away the very cell being edited.
    DestroyInplace(true);
    Grouped(*this, qxutTableMerge, [&] { FRows->MergeCells(topRow, leftCol, colSpan, rowSpan, allowMergeRC, true); });
    Finish(*this);
}

bool TQXTableItemInfo::CanMergeSelectedCells(bool allowMergeRC)
{
    // Needs a real selection: the edited cell doesn't stand in for one here, since a single cell
    // has nothing to merge with.
    const auto range = FState.Has(qxtsSelExists) ? SelectedRange(*this, false) : std::nullopt;
    return range && CanMergeCells(range->TopRow, range->LeftCol, range->ColSpan, range->RowSpan, allowMergeRC);
}

void TQXTableItemInfo::MergeSelectedCells(bool allowMergeRC)
{
    if (const auto range = SelectedRange(*this, false))
        MergeCells(range->TopRow, range->LeftCol, range->ColSpan, range->RowSpan, allowMergeRC);
}

void TQXTableItemInfo::UnmergeCells(
    int topRow, int leftCol, int colSpan, int rowSpan, bool unmergeRows, bool unmergeCols)
{
    // Saved before the undo group opens and restored after it closes, so the cell editor's own
    // return isn't part of the step.
    SaveInplace();
    InitUndo(qxutTableSplit);
    // The cell editor comes back also when the grid work fails part way.
    auto finish = [this] {
        DoneUndo();
        RestoreInplace();
        Finish(*this);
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
    // The edited cell counts as the selection here, so a merged cell can be unmerged while the
    // caret is in it.
    if (const auto range = SelectedRange(*this, true))
        UnmergeCells(range->TopRow, range->LeftCol, range->ColSpan, range->RowSpan, unmergeRows, unmergeCols);
}

namespace {

/// Splits every selected cell into `count` columns (`vertically`) or rows, and selects the pieces.
void SplitSelection(TQXTableItemInfo& table, bool vertically, int count)
{
    const auto range = SelectedRange(table, true);
    if (!range)
        return;
    const auto [top, left, colSpan, rowSpan] = *range;
    table.DestroyInplace(true);
    Grouped(table, qxutTableSplit, [&] {
        if (vertically) {
            // `added` is the number of columns the grid grew by. `Select` takes offsets, hence the
            // -1: one cell at (1, 1) that adds 2 columns is selected with offsets 0 and 2, columns
            // 1 to 3.
            const int added = TQXTableGridAccess::Grid(table).SplitCellsVertically(top, left, colSpan, rowSpan, count);
            table.Select(top, left, rowSpan - 1, colSpan + added - 1);
        } else {
            const int added
                = TQXTableGridAccess::Grid(table).SplitCellsHorizontally(top, left, colSpan, rowSpan, count);
            table.Select(top, left, rowSpan + added - 1, colSpan - 1);
        }
    });
    Finish(table);
}

} // namespace

void TQXTableItemInfo::SplitSelectedCellsVertically(int colCount)
{
    SplitSelection(*this, true, colCount);
}

void TQXTableItemInfo::SplitSelectedCellsHorizontally(int rowCount)
{
    SplitSelection(*this, false, rowCount);
}

// ---- Tests on ranges ----

bool TQXTableItemInfo::AreAllCellsInRangeSelected(int topRow, int leftCol, int colCount, int rowCount)
{
    // A range that holds no cell counts as selected, since no cell in it says otherwise.
    bool all = true;
    ForEachCell(*this, {topRow, leftCol, colCount, rowCount}, [&](int r, int c, TQXTableCellData&) {
        all = IsCellSelected(r, c);
        return all;
    });
    return all;
}

bool TQXTableItemInfo::AreRowsCompletelySelected(int topRow, int leftCol, int colCount, int rowCount)
{
    // The range must span the full width before its cells are asked; a block that is fully
    // selected but narrower isn't a set of complete rows.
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
        // With `onlySelected`, cells outside the selection aren't asked and can't refuse. The
        // first refusal ends the walk.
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

namespace {

bool CoversTable(const TQXTableItemInfo& table, const TQXGridRange& range)
{
    return range.TopRow == 0 && range.LeftCol == 0 && range.ColSpan == table.GetColCount()
        && range.RowSpan == table.GetRowCount();
}

} // namespace

bool TQXTableItemInfo::CanDeletePartiallySelected(bool isBackspace)
{
    if (!FOptions.Has(qxtoEditing))
        return false;
    const auto range = SelectedRange(*this, false);
    if (!range || !IsInEditor())
        return true;
    // With the flag off, Backspace acts as Delete does: it empties the cells and keeps the grid.
    // `DeletePartiallySelected` makes the same choice.
    if (!FolianTableAutoAddRow)
        isBackspace = false;
    if (!CanClearRange(0, 0, GetColCount(), GetRowCount(), true))
        return false;
    // Delete only empties cells, so their consent is enough; the tests below matter for Backspace,
    // which removes lines or the table.
    if (!isBackspace)
        return true;
    // Backspace on the whole table takes out the table itself, so its own protection decides.
    if (CoversTable(*this, *range))
        return !DeleteProtect;
    const auto [top, left, colSpan, rowSpan] = *range;
    return AreRowsCompletelySelected(top, left, colSpan, rowSpan)
        || AreColsCompletelySelected(top, left, colSpan, rowSpan);
}

namespace {

/// Runs `body` as one deletion inside the table: bracketed for the document, in one undo step; the bracket
/// and the step are closed and the change reported also when `body` fails.
template <class Body> void AsDeletion(TQXTableItemInfo& table, int itemNo, Body&& body)
{
    // The undo group sits inside the modification bracket, so `finish` closes the group first and
    // the bracket second. `Changed` runs only when `body` succeeds, `Change` in both cases.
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
    const auto range = SelectedRange(*this, false);
    if (!range || !BeforeChange())
        return;
    const int itemNo = GetMyItemNo();
    if (isBackspace && FolianTableAutoAddRow) {
        if (CoversTable(*this, *range)) {
            // The editor takes the table out of the document: nothing of it may be touched afterwards.
            auto* document = dynamic_cast<TQXEditQXData*>(FRows->FMainQXData);
            if (!document)
                return;
            // Selects the table as one item, from before it to after it, so that the editor's own
            // deletion removes it and records that.
            document->SetSelectionBounds(
                itemNo, document->GetOffsBeforeItem(itemNo), itemNo, document->GetOffsAfterItem(itemNo));
            document->Editor().DeleteSelection();
            return;
        }
        const auto [top, left, colSpan, rowSpan] = *range;
        // Found out before the deletion starts, because deleting drops the selection that the
        // answer rests on.
        const bool rows = AreRowsCompletelySelected(top, left, colSpan, rowSpan);
        if (rows || AreColsCompletelySelected(top, left, colSpan, rowSpan))
            AsDeletion(*this, itemNo, [this, rows] {
                // Removing lines can leave others whose positions are all covered by merged cells;
                // the two calls after it remove those within the same deletion.
                rows ? DeleteSelectedRows() : DeleteSelectedCols();
                DeleteEmptyRows();
                DeleteEmptyCols();
            });
        return;
    }
    // Parallel lists: entry `i` of both names one cell. The host is asked about all the cells
    // before any is cleared.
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
    // Tested before `AsDeletion`, so if the host refuses every cell, no undo group is opened and
    // no change is reported.
    if (clearRows.Count() == 0)
        return;
    AsDeletion(*this, itemNo, [&] {
        std::vector<fw::Owned<TQXTableCellData>>* cellsList = nullptr;
        TQXUndoInfo* ui = FRows->Do_BeforeClearCells(itemNo, clearRows, clearCols, cellsList);
        // Gets the record and cell list from the call before and the same two position lists, so
        // what is cleared matches what was recorded.
        FRows->Do_ClearCells(cellsList, clearRows, clearCols, ui);
    });
}

// ---- Rows filled from outside ----

void TQXTableItemInfo::DoAfterFillingRows(int row, int count)
{
    if (count <= 0 || row < 0 || row >= GetRowCount())
        return;
    // Rows past the end are cut off: in a grid of 10 rows, `row` 8 with `count` 5 leaves 2.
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
    // Only the record is made: the cells were filled already, and `Do_ClearCells` is not called,
    // so their content stays.
    Grouped(*this, qxutDelete, [&] {
        std::vector<fw::Owned<TQXTableCellData>>* cellsList = nullptr;
        // The record empties the cells when undone and gives their content back when redone.
        if (auto* ui = static_cast<TQXUndoCellsClear*>(
                FRows->Do_BeforeClearCells(GetEditorItemNoForUndo(), rows, cols, cellsList))) {
            // Nothing was taken out of the cells, so the record starts with no content to give
            // back. With no record the block is skipped and only the change is reported.
            ui->CellsList.clear();
            ui->Flag = true;
        }
    });
    Change();
}

} // namespace folian
