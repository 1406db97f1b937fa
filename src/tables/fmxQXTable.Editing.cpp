/*
 * Answers whether a table may be changed and undone where it now stands, and where its grid can be
 * cut without going through a merged cell. The first answers rest on casting the holding document
 * to the editor's document class and on the `qxtsInserted` flag. The others walk a row or a column
 * from main cell to main cell and look for one that reaches over the line; the `GetSplitRow`
 * methods repeat that walk until the line stops moving.
 */
#include "tables/fmxQXTable.h"

#include "editor/fmxFolianEdit.h"
#include "editor/fmxQXEditQXData.h"

namespace folian {

namespace {

// Null for null `data` too, as the cast of a null pointer is null; callers pass `FMainQXData`
// unchecked.
TQXEditQXData* EditorDataOf(TCustomQXData* data)
{
    return dynamic_cast<TQXEditQXData*>(data);
}

} // namespace

// --- The editor that holds the table

bool TQXTableItemInfo::IsInEditor()
{
    return EditorDataOf(FRows->FMainQXData) != nullptr;
}

bool TQXTableItemInfo::CanChange()
{
    return IsInEditor();
}

bool TQXTableItemInfo::CanChangeEx()
{
    auto* data = FRows->FMainQXData;
    // Asks the outermost document, so a table nested in a cell can get another answer here than
    // from `CanChange`, which looks at the direct holder.
    return data && EditorDataOf(data->GetAbsoluteRootData());
}

bool TQXTableItemInfo::BeforeChange()
{
    auto* data = EditorDataOf(FRows->FMainQXData);
    return data && data->Editor().BeforeChange(true);
}

bool TQXTableItemInfo::UndoEnabled()
{
    if (!FState.Has(qxtsInserted) || !FRows->FMainQXData)
        return false;
    auto* root = EditorDataOf(FRows->FMainQXData->GetRootData());
    // A limit of 0 means no undo; any other value, -1 included, counts as enabled.
    return root && root->Editor().GetUndoLimit() != 0;
}

int TQXTableItemInfo::GetEditorItemNoForUndo()
{
    if (FRows->Generating() || !FState.Has(qxtsInserted) || !IsInEditor() || !UndoEnabled())
        return -1;
    return GetMyItemNo();
}

void TQXTableItemInfo::InitUndo(TQXUndoType undoType)
{
    if (!FState.Has(qxtsInserted))
        return;
    if (auto* data = EditorDataOf(FRows->FMainQXData)) {
        data->BeginUndoSequence(undoType, true);
        data->SetUndoGroupMode(true);
    }
}

void TQXTableItemInfo::DoneUndo()
{
    // Must see the same `qxtsInserted` state as `InitUndo` did: if the flag went off in between,
    // group mode would stay on.
    if (!FState.Has(qxtsInserted))
        return;
    if (auto* data = EditorDataOf(FRows->FMainQXData))
        data->SetUndoGroupMode(false);
}

void TQXTableItemInfo::BeforeUndoChangeProperty()
{
    // With the flag off, `GetEditorItemNoForUndo` gives -1 and `InitUndo` does nothing, so a
    // property set by an undo step is not recorded as a new change. `AfterUndoChangeProperty` has
    // to follow.
    FState.Exclude(qxtsInserted);
}

void TQXTableItemInfo::AfterUndoChangeProperty()
{
    FState.Include(qxtsInserted);
    Changed();
}

} // namespace folian

namespace folian {

// --- Lines that can cut the table without crossing a merged cell

namespace {

/// A cell met on the walk along a row or a column, with its main position.
struct TQXMetCell {
    TQXTableCellData* Cell = nullptr;
    int Row = 0;
    int Col = 0;
};

/// Walks row `row` from `lastCol` leftwards to `firstCol`, a cell at a time; the first cell for which `test`
/// holds.
template <class Test> TQXMetCell FindInRow(const TQXTableRows& rows, int row, int firstCol, int lastCol, Test test)
{
    for (int c = lastCol; c >= firstCol;) {
        TQXMetCell met;
        met.Cell = rows.GetMainCell(row, c, met.Row, met.Col);
        if (test(met))
            return met;
        // Jumps over the rest of a wide cell: one covering columns 2 to 4 is met at 4, and the
        // walk goes on at 1.
        c = met.Col - 1;
    }
    return {};
}

/// The same along column `col`, from `lastRow` upwards to `firstRow`.
template <class Test> TQXMetCell FindInCol(const TQXTableRows& rows, int col, int firstRow, int lastRow, Test test)
{
    for (int r = lastRow; r >= firstRow;) {
        TQXMetCell met;
        met.Cell = rows.GetMainCell(r, col, met.Row, met.Col);
        if (test(met))
            return met;
        r = met.Row - 1;
    }
    return {};
}

int LastRowOf(const TQXMetCell& met)
{
    return met.Row + met.Cell->FRowSpan - 1;
}

int LastColOf(const TQXMetCell& met)
{
    return met.Col + met.Cell->FColSpan - 1;
}

} // namespace

bool TQXTableItemInfo::CanSplitBelowRow(int aRow, int firstCol, int lastCol)
{
    if (aRow >= GetRowCount())
        return true;
    if (lastCol == -1)
        lastCol = GetColCount() - 1;
    // A cell in rows 1 to 3 forbids a cut below row 2, as 3 > 2, but allows one below row 3.
    return !FindInRow(*FRows, aRow, firstCol, lastCol, [&](const TQXMetCell& m) { return LastRowOf(m) > aRow; }).Cell;
}

bool TQXTableItemInfo::CanSplitAboveRow(int aRow, int firstCol, int lastCol)
{
    if (aRow <= 0)
        return true;
    if (lastCol == -1)
        lastCol = GetColCount() - 1;
    return !FindInRow(*FRows, aRow, firstCol, lastCol, [&](const TQXMetCell& m) { return m.Row < aRow; }).Cell;
}

bool TQXTableItemInfo::CanSplitToTheLeftFromCol(int aCol, int firstRow, int lastRow)
{
    if (aCol <= 0)
        return true;
    if (lastRow == -1)
        lastRow = GetRowCount() - 1;
    return !FindInCol(*FRows, aCol, firstRow, lastRow, [&](const TQXMetCell& m) { return m.Col < aCol; }).Cell;
}

bool TQXTableItemInfo::CanSplitToTheRightFromCol(int aCol, int firstRow, int lastRow)
{
    if (aCol >= GetColCount())
        return true;
    if (lastRow == -1)
        lastRow = GetRowCount() - 1;
    return !FindInCol(*FRows, aCol, firstRow, lastRow, [&](const TQXMetCell& m) { return LastColOf(m) > aCol; }).Cell;
}

int TQXTableItemInfo::GetSplitRowBelow(int row)
{
    const int lastCol = GetColCount() - 1;
    while (row < GetRowCount() - 1) {
        auto met = FindInRow(*FRows, row, 0, lastCol, [&](const TQXMetCell& m) { return LastRowOf(m) > row; });
        if (!met.Cell)
            break;
        // The new line may cross another cell, hence the loop. With cells in rows 1-2 and 2-4, row
        // 1 moves to 2 and then to 4. Each step goes down, so the loop ends.
        row = LastRowOf(met);
    }
    return row;
}

int TQXTableItemInfo::GetSplitRowAbove(int row)
{
    const int lastCol = GetColCount() - 1;
    while (row > 0) {
        auto met = FindInRow(*FRows, row, 0, lastCol, [&](const TQXMetCell& m) { return m.Row < row; });
        if (!met.Cell)
            break;
        row = met.Row;
    }
    return row;
}

bool TQXTableItemInfo::CanMergeCells(int topRow, int leftCol, int colSpan, int rowSpan, bool allowMergeRC)
{
    return FRows->CanMergeCells(topRow, leftCol, colSpan, rowSpan, allowMergeRC);
}

} // namespace folian
