#include "tables/fmxQXTable.h"

#include "editor/fmxFolianEdit.h"
#include "editor/fmxQXEditQXData.h"

namespace folian {

namespace {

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
    return root && root->Editor().GetUndoLimit() != 0;
}

int TQXTableItemInfo::GetEditorItemNoForUndo()
{
    if (!FState.Has(qxtsInserted) || !IsInEditor() || !UndoEnabled())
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
    if (!FState.Has(qxtsInserted))
        return;
    if (auto* data = EditorDataOf(FRows->FMainQXData))
        data->SetUndoGroupMode(false);
}

void TQXTableItemInfo::BeforeUndoChangeProperty()
{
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

bool TQXTableItemInfo::CanSplitBelowRow(int aRow, int firstCol, int lastCol)
{
    if (aRow >= GetRowCount())
        return true;
    if (lastCol == -1)
        lastCol = GetColCount() - 1;
    for (int c = lastCol; c >= firstCol;) {
        int mRow = 0;
        int mCol = 0;
        auto* cell = FRows->GetMainCell(aRow, c, mRow, mCol);
        if (mRow + cell->FRowSpan - 1 > aRow)
            return false;
        c = mCol - 1;
    }
    return true;
}

bool TQXTableItemInfo::CanSplitAboveRow(int aRow, int firstCol, int lastCol)
{
    if (aRow <= 0)
        return true;
    if (lastCol == -1)
        lastCol = GetColCount() - 1;
    for (int c = lastCol; c >= firstCol;) {
        int mRow = 0;
        int mCol = 0;
        FRows->GetMainCell(aRow, c, mRow, mCol);
        if (mRow < aRow)
            return false;
        c = mCol - 1;
    }
    return true;
}

bool TQXTableItemInfo::CanSplitToTheLeftFromCol(int aCol, int firstRow, int lastRow)
{
    if (aCol <= 0)
        return true;
    if (lastRow == -1)
        lastRow = GetRowCount() - 1;
    for (int r = lastRow; r >= firstRow;) {
        int mRow = 0;
        int mCol = 0;
        FRows->GetMainCell(r, aCol, mRow, mCol);
        if (mCol < aCol)
            return false;
        r = mRow - 1;
    }
    return true;
}

bool TQXTableItemInfo::CanSplitToTheRightFromCol(int aCol, int firstRow, int lastRow)
{
    if (aCol >= GetColCount())
        return true;
    if (lastRow == -1)
        lastRow = GetRowCount() - 1;
    for (int r = lastRow; r >= firstRow;) {
        int mRow = 0;
        int mCol = 0;
        auto* cell = FRows->GetMainCell(r, aCol, mRow, mCol);
        if (mCol + cell->FColSpan - 1 > aCol)
            return false;
        r = mRow - 1;
    }
    return true;
}

int TQXTableItemInfo::GetSplitRowBelow(int row)
{
    const int lastRow = GetRowCount() - 1;
    while (row < lastRow) {
        bool crossed = false;
        for (int c = GetColCount() - 1; c >= 0;) {
            int mRow = 0;
            int mCol = 0;
            auto* cell = FRows->GetMainCell(row, c, mRow, mCol);
            if (mRow + cell->FRowSpan - 1 > row) {
                row = mRow + cell->FRowSpan - 1;
                crossed = true;
                break;
            }
            c = mCol - 1;
        }
        if (!crossed)
            break;
    }
    return row;
}

int TQXTableItemInfo::GetSplitRowAbove(int row)
{
    while (row > 0) {
        bool crossed = false;
        for (int c = GetColCount() - 1; c >= 0;) {
            int mRow = 0;
            int mCol = 0;
            FRows->GetMainCell(row, c, mRow, mCol);
            if (mRow < row) {
                row = mRow;
                crossed = true;
                break;
            }
            c = mCol - 1;
        }
        if (!crossed)
            break;
    }
    return row;
}

bool TQXTableItemInfo::CanMergeCells(int topRow, int leftCol, int colSpan, int rowSpan, bool allowMergeRC)
{
    return FRows->CanMergeCells(topRow, leftCol, colSpan, rowSpan, allowMergeRC);
}

} // namespace folian
