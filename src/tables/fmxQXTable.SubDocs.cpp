/*
 * Gives access to the documents in a table's cells: finding one by point, stepping through them,
 * choosing one, and passing style changes on to them. GetSubQXData keeps its place between calls
 * in the caller's `storeState`, which holds a cell's row and column. The chosen cell is kept as a
 * row and column too, which ValidateChosen brings back in line with the grid after it has changed.
 * Slots covered by a spanned cell hold no cell, so loops over the grid pass them by.
 */
#include "tables/fmxQXTable.h"

#include "foundation/fmxQXClasses.h"

namespace folian {

TCustomQXData* TQXTableItemInfo::GetSubQXDataAt(float x, float y, bool returnClosest)
{
    int row = -1;
    int col = -1;
    if (!GetCellAt(x, y, row, col, returnClosest))
        return nullptr;
    auto* cell = GetCells(row, col);
    return cell ? cell->GetQXData() : nullptr;
}

TCustomQXData* TQXTableItemInfo::GetSubQXData(
    fw::Owned<TQXStoreSubQXData>& storeState, TQXSubQXDataPos position, TCustomQXData* curQXData)
{
    if (GetRowCount() == 0 || GetColCount() == 0) {
        storeState.reset();
        return nullptr;
    }
    // A document is located through its source, which must be a table cell, or an invalid cast is
    // raised. Null data leaves the position at -1.
    auto positionOf = [this](TCustomQXData* data, int& row, int& col) {
        row = -1;
        col = -1;
        auto* cell = data ? dynamic_cast<TQXTableCellData*>(data->GetSourceQXData()) : nullptr;
        if (data && !cell)
            fw::RaiseInvalidCast(data->GetSourceQXData()->ClassName(), TQXTableCellData::StaticClass()->Name);
        if (cell)
            GetCellPosition(cell, row, col);
        return cell;
    };
    switch (position) {
    case qxdFirst:
        storeState = fw::Make<TQXTableStoreSubQXData>(0, 0);
        return GetCells(0, 0);
    case qxdLast: {
        int r = GetRowCount() - 1;
        int c = GetColCount() - 1;
        // The bottom right slot may be covered by a spanned cell, in which case the search goes
        // backwards from it.
        if (!GetCells(r, c) && !GetCellTo(r, c, qxcdPrev, r, c, true, false))
            return nullptr;
        storeState = fw::Make<TQXTableStoreSubQXData>(r, c);
        return GetCells(r, c);
    }
    case qxdNext:
    case qxdPrev: {
        auto* address = dynamic_cast<TQXTableStoreSubQXData*>(storeState.get());
        if (!address)
            return nullptr;
        int r = address->Row;
        int c = address->Col;
        // `curQXData`, when given, overrides the stored address as the place to step from. An
        // address from an earlier call must exist either way.
        if (curQXData) {
            positionOf(curQXData, r, c);
            if (r < 0)
                return nullptr;
        }
        if (!GetCellTo(r, c, position == qxdNext ? qxcdNext : qxcdPrev, r, c, true, false))
            return nullptr;
        // The address moves on after a successful step and not before, so reaching the end leaves
        // it on the last cell found.
        address->Row = r;
        address->Col = c;
        return GetCells(r, c);
    }
    case qxdThis: {
        storeState.reset();
        int r = -1;
        int c = -1;
        positionOf(curQXData, r, c);
        if (r < 0)
            return nullptr;
        storeState = fw::Make<TQXTableStoreSubQXData>(r, c);
        return curQXData;
    }
    case qxdChosenUp:
    case qxdChosenDown: {
        storeState.reset();
        int topRow = 0;
        int leftCol = 0;
        int colSpan = 0;
        int rowSpan = 0;
        if (!FState.Has(qxtsSelExists)) {
            ValidateChosen();
            if (ChosenCellRow < 0)
                return nullptr;
            storeState = fw::Make<TQXTableStoreSubQXData>(ChosenCellRow, ChosenCellCol);
            return GetCells(ChosenCellRow, ChosenCellCol);
        }
        CalculateNormalizedSelection(
            FSelStartRow, FSelStartCol, FSelRowOffs, FSelColOffs, topRow, leftCol, colSpan, rowSpan);
        // With rows 1 to 2 and columns 0 to 2 selected, qxdChosenUp takes (2, 2) and qxdChosenDown
        // (1, 0). A corner slot can be covered, so the main cell is looked up.
        int r = position == qxdChosenUp ? topRow + rowSpan - 1 : topRow;
        int c = position == qxdChosenUp ? leftCol + colSpan - 1 : leftCol;
        int mRow = 0;
        int mCol = 0;
        auto* cell = FRows->GetMainCell(r, c, mRow, mCol);
        storeState = fw::Make<TQXTableStoreSubQXData>(mRow, mCol);
        return cell;
    }
    }
    return nullptr;
}

// The offsets may be negative: from (3, 2) with offsets -2 and -1 the other corner is (1, 1), and
// unspanned cells give 3 rows by 2 columns from (1, 1). Just the two corner cells' spans count; a
// cell between them that reaches further out doesn't widen the block.
void TQXTableItemInfo::CalculateNormalizedSelection(
    int row, int col, int rowOffs, int colOffs, int& topRow, int& leftCol, int& colSpan, int& rowSpan) const
{
    int r1 = 0;
    int c1 = 0;
    int r2 = 0;
    int c2 = 0;
    auto* first = FRows->GetMainCell(row, col, r1, c1);
    auto* second = FRows->GetMainCell(row + rowOffs, col + colOffs, r2, c2);
    topRow = std::min(r1, r2);
    leftCol = std::min(c1, c2);
    const int bottom = std::max(r1 + first->FRowSpan, r2 + second->FRowSpan);
    const int right = std::max(c1 + first->FColSpan, c2 + second->FColSpan);
    rowSpan = bottom - topRow;
    colSpan = right - leftCol;
}

void TQXTableItemInfo::ChooseSubQXData(TQXStoreSubQXData* storeState)
{
    if (auto* address = dynamic_cast<TQXTableStoreSubQXData*>(storeState))
        ChooseSubQXData_(address->Row, address->Col);
}

void TQXTableItemInfo::ChooseSubQXData_(int row, int col)
{
    if (row == ChosenCellRow && col == ChosenCellCol)
        return;
    auto* cell = GetCells(row, col);
    if (auto* data = dynamic_cast<TCustomQXFormattedData*>(FRows->FMainQXData); data && cell)
        data->AssignChosenQXData(cell, this);
    ChosenCellRow = row;
    ChosenCellCol = col;
    if (cell)
        if (auto* live = dynamic_cast<TCustomQXFormattedData*>(cell->GetQXData()))
            live->Invalidate();
}

void TQXTableItemInfo::ValidateChosen()
{
    if (ChosenCellRow < 0 || ChosenCellRow >= GetRowCount() || ChosenCellCol < 0 || ChosenCellCol >= GetColCount()) {
        ChosenCellRow = -1;
        ChosenCellCol = -1;
        return;
    }
    int mRow = 0;
    int mCol = 0;
    // A chosen slot that has become covered moves to the main cell: (2, 3) under a cell that
    // starts at (1, 2) becomes (1, 2).
    FRows->GetMainCell(ChosenCellRow, ChosenCellCol, mRow, mCol);
    ChosenCellRow = mRow;
    ChosenCellCol = mCol;
}

void TQXTableItemInfo::UnAssignActiveCell()
{
    ValidateChosen();
    if (ChosenCellRow >= 0)
        if (auto* data = dynamic_cast<TCustomQXFormattedData*>(FRows->FMainQXData))
            data->UnassignChosenQXData(GetCells(ChosenCellRow, ChosenCellCol));
    ChosenCellRow = -1;
    ChosenCellCol = -1;
}

// Clears the choice as UnAssignActiveCell does, but drops the selection inside the cell and
// doesn't tell the main document.
void TQXTableItemInfo::CleanUpChosen()
{
    ValidateChosen();
    if (ChosenCellRow >= 0)
        if (auto* live = dynamic_cast<TCustomQXFormattedData*>(GetCells(ChosenCellRow, ChosenCellCol)->GetQXData()))
            live->Deselect(nullptr, false);
    ChosenCellRow = -1;
    ChosenCellCol = -1;
}

void TQXTableItemInfo::ResetSubCoords()
{
    if (auto* data = dynamic_cast<TCustomQXFormattedData*>(FRows->FMainQXData))
        data->GetItemClientCoords(GetMyItemNo(), MyClientLeft, MyClientTop);
}

bool TQXTableItemInfo::CompletelySelected()
{
    auto* data = dynamic_cast<TCustomQXFormattedData*>(FRows->FMainQXData);
    if (!data)
        return false;
    if (data->State.Has(qxstCompletelySelected))
        return true;
    int startNo = 0;
    int startOffs = 0;
    int endNo = 0;
    int endOffs = 0;
    data->GetSelectionBoundsEx(startNo, startOffs, endNo, endOffs, true);
    if (startNo < 0 || endNo < 0)
        return false;
    const int n = GetMyItemNo();
    // Offset 0 stands before the table item and 1 behind it. For a table at item 4, a selection
    // from (4, 0) to (4, 1) counts, and one that starts at (4, 1) doesn't.
    return (startNo < n || (startNo == n && startOffs == 0)) && (endNo > n || (endNo == n && endOffs == 1));
}

// --- Style housekeeping over every cell, in reading order

void TQXTableItemInfo::MarkStylesInUse(TQXDeleteUnusedStylesData& data)
{
    TQXFullLineItemInfo::MarkStylesInUse(data);
    // A style used just inside a cell has to be marked here too, or it would count as unused.
    for (int r = 0; r < GetRowCount(); ++r)
        for (int c = 0; c < GetColCount(); ++c)
            if (auto* cell = GetCells(r, c))
                cell->GetQXData()->DoMarkStylesInUse(data);
}

void TQXTableItemInfo::UpdateStyles(TQXDeleteUnusedStylesData& data)
{
    TQXFullLineItemInfo::UpdateStyles(data);
    for (int r = 0; r < GetRowCount(); ++r)
        for (int c = 0; c < GetColCount(); ++c)
            if (auto* cell = GetCells(r, c))
                cell->GetQXData()->DoUpdateStyles(data);
}

void TQXTableItemInfo::ChangeParagraphStyles(
    const TQXIntegerList* paraMapList, const TQXIntegerList* newIndices, TQXIntegerList* oldIndices, int& index)
{
    // One `index` runs by reference through the table item and then the cells, so the order of the
    // visits decides which list entry belongs to which item and must stay the same between passes.
    TQXFullLineItemInfo::ChangeParagraphStyles(paraMapList, newIndices, oldIndices, index);
    for (int r = 0; r < GetRowCount(); ++r)
        for (int c = 0; c < GetColCount(); ++c)
            if (auto* cell = GetCells(r, c))
                cell->GetQXData()->ChangeParagraphStyles(paraMapList, newIndices, oldIndices, index);
}

void TQXTableItemInfo::ChangeTextStyles(
    const TQXIntegerList* textMapList, const TQXIntegerList* newIndices, TQXIntegerList* oldIndices, int& index)
{
    // The shared `index` ties this walk to the same fixed order as the one for paragraph styles.
    TQXFullLineItemInfo::ChangeTextStyles(textMapList, newIndices, oldIndices, index);
    for (int r = 0; r < GetRowCount(); ++r)
        for (int c = 0; c < GetColCount(); ++c)
            if (auto* cell = GetCells(r, c))
                cell->GetQXData()->ChangeTextStyles(textMapList, newIndices, oldIndices, index);
}

} // namespace folian
