// The cell selection: a start position and offsets to its end, normalised over merged cells; the marks that
// tell the drawing and the cell editor which cells are selected; the cell that holds the focused control.

#include "tables/fmxQXTable.h"

#include "formatting/fmxCQXFData.h"

#include <algorithm>

namespace folian {

namespace {

/// An inclusive rectangle of grid positions.
struct Area {
    int Top = 0;
    int Left = 0;
    int Bottom = -1;
    int Right = -1;
};

TCustomQXFormattedData* FormattedDocument(const TQXTableItemInfo& table)
{
    return dynamic_cast<TCustomQXFormattedData*>(table.FRows->FMainQXData);
}

/// The next (previous) position after (`row`, `col`) in reading order that holds a cell; false past the end.
bool StepInReadingOrder(const TQXTableItemInfo& table, int& row, int& col, bool forward)
{
    const int rows = table.GetRowCount();
    const int cols = table.GetColCount();
    int r = row;
    int c = col;
    for (;;) {
        c += forward ? 1 : -1;
        if (c >= cols) {
            c = 0;
            ++r;
        } else if (c < 0) {
            c = cols - 1;
            --r;
        }
        if (r < 0 || r >= rows)
            return false;
        if (table.GetCells(r, c)) {
            row = r;
            col = c;
            return true;
        }
    }
}

} // namespace

bool TQXTableItemInfo::GetSelectionBounds(int& startRow, int& startCol, int& rowOffs, int& colOffs) const
{
    startRow = FSelStartRow;
    startCol = FSelStartCol;
    rowOffs = FSelRowOffs;
    colOffs = FSelColOffs;
    return FState.Has(qxtsSelExists);
}

namespace {

/// Where a main cell lies along a walk and across it.
struct Extent {
    int Along = 0;
    int CrossFirst = 0;
    int CrossLast = 0;
};

/// Walks from `first` down to `last`; at each step the main cells on the low and the high edge widen
/// `low` and `high`, and the walk goes on before the nearest of them.
template <class MainAt> void WidenAlong(int first, int last, MainAt mainAt, int& low, int& high)
{
    for (int i = first; i >= last;) {
        const Extent a = mainAt(i, false);
        const Extent b = mainAt(i, true);
        low = std::min(low, a.CrossFirst);
        high = std::max(high, b.CrossLast);
        i = std::min(a.Along, b.Along) - 1;
    }
}

} // namespace

void TQXTableItemInfo::GrowSelection(int& topRow, int& leftCol, int& bottomRow, int& rightCol) const
{
    const int top = topRow;
    const int left = leftCol;
    const int bottom = bottomRow;
    const int right = rightCol;
    WidenAlong(
        bottom, top,
        [&](int r, bool highEdge) {
            int mRow = 0;
            int mCol = 0;
            const auto* cell = FRows->GetMainCell(r, highEdge ? right : left, mRow, mCol);
            return Extent{mRow, mCol, mCol + cell->FColSpan - 1};
        },
        leftCol, rightCol);
    WidenAlong(
        right, left,
        [&](int c, bool highEdge) {
            int mRow = 0;
            int mCol = 0;
            const auto* cell = FRows->GetMainCell(highEdge ? bottom : top, c, mRow, mCol);
            return Extent{mCol, mRow, mRow + cell->FRowSpan - 1};
        },
        topRow, bottomRow);
}

bool TQXTableItemInfo::IsCellSelected(int row, int col)
{
    if (!FState.Has(qxtsSelExists) || FSelStartRow < 0 || FSelStartCol < 0)
        return false;
    int top = 0;
    int left = 0;
    int colSpan = 0;
    int rowSpan = 0;
    CalculateNormalizedSelection(FSelStartRow, FSelStartCol, FSelRowOffs, FSelColOffs, top, left, colSpan, rowSpan);
    int mr = 0;
    int mc = 0;
    const auto* cell = FRows->GetMainCell(row, col, mr, mc);
    return left < mc + cell->FColSpan && mc < left + colSpan && top < mr + cell->FRowSpan && mr < top + rowSpan;
}

namespace {

/// Marks the cells of `area` by whether they overlap the normalised selection, computed once for all.
void MarkCells(TQXTableItemInfo& table, const Area& area)
{
    Area sel;
    const bool exists = table.FState.Has(qxtsSelExists) && table.FSelStartRow >= 0 && table.FSelStartCol >= 0;
    if (exists) {
        int colSpan = 0;
        int rowSpan = 0;
        table.CalculateNormalizedSelection(table.FSelStartRow, table.FSelStartCol, table.FSelRowOffs, table.FSelColOffs,
            sel.Top, sel.Left, colSpan, rowSpan);
        sel.Bottom = sel.Top + rowSpan - 1;
        sel.Right = sel.Left + colSpan - 1;
    }
    for (int r = area.Top; r <= area.Bottom; ++r)
        for (int c = area.Left; c <= area.Right; ++c) {
            auto* cell = table.GetCells(r, c);
            if (!cell)
                continue;
            const bool selected = exists && sel.Left <= c + cell->FColSpan - 1 && c <= sel.Right
                && sel.Top <= r + cell->FRowSpan - 1 && r <= sel.Bottom;
            if (selected) {
                cell->State.Include(qxstCompletelySelected);
                continue;
            }
            if (r != table.FSelStartRow || c != table.FSelStartCol)
                cell->Deselect(nullptr, true);
            cell->State.Exclude(qxstCompletelySelected);
        }
    if (auto* document = FormattedDocument(table))
        document->ResetAniBackground();
}

} // namespace

void TQXTableItemInfo::UpdateCellSel()
{
    MarkCells(*this, Area{0, 0, GetRowCount() - 1, GetColCount() - 1});
}

void TQXTableItemInfo::UpdateCellSelEx(int oldStartRow, int oldStartCol, int oldRowOffs, int oldColOffs)
{
    auto normalized = [this](int row, int col, int rowOffs, int colOffs) {
        Area a;
        int colSpan = 0;
        int rowSpan = 0;
        CalculateNormalizedSelection(row, col, rowOffs, colOffs, a.Top, a.Left, colSpan, rowSpan);
        a.Bottom = a.Top + rowSpan - 1;
        a.Right = a.Left + colSpan - 1;
        return a;
    };
    Area area;
    if (FSelStartRow >= 0 && FSelStartCol >= 0)
        area = normalized(FSelStartRow, FSelStartCol, FSelRowOffs, FSelColOffs);
    if (oldStartRow >= 0 && oldStartCol >= 0) {
        const auto old = normalized(oldStartRow, oldStartCol, oldRowOffs, oldColOffs);
        if (area.Bottom < area.Top)
            area = old;
        else
            area = Area{std::min(area.Top, old.Top), std::min(area.Left, old.Left), std::max(area.Bottom, old.Bottom),
                std::max(area.Right, old.Right)};
    }
    if (area.Bottom < area.Top)
        return;
    GrowSelection(area.Top, area.Left, area.Bottom, area.Right);
    MarkCells(*this, area);
}

bool TQXTableItemInfo::CellIsChosen()
{
    ValidateChosen();
    if (ChosenCellRow < 0 || ChosenCellCol < 0)
        return false;
    auto* cell = GetCells(ChosenCellRow, ChosenCellCol);
    auto* document = cell ? dynamic_cast<TCustomQXFormattedData*>(cell->GetQXData()) : nullptr;
    return document && document->SelectionExists(false, true);
}

// ---- Focus of controls in cells

void TQXTableItemInfo::ValidateFocused()
{
    if (FFocusedCellRow < 0 || FFocusedCellCol < 0 || FFocusedCellRow >= GetRowCount()
        || FFocusedCellCol >= GetColCount() || !GetCells(FFocusedCellRow, FFocusedCellCol)) {
        FFocusedCellRow = -1;
        FFocusedCellCol = -1;
    }
}

bool TQXTableItemInfo::MoveFocus(bool goForward, TCustomQXData*& topData, int& topItemNo)
{
    ValidateFocused();
    if (GetRowCount() == 0 || GetColCount() == 0)
        return false;
    if (FFocusedCellRow < 0) {
        if (goForward) {
            FFocusedCellRow = 0;
            FFocusedCellCol = 0;
        } else
            FRows->GetMainCell(GetRowCount() - 1, GetColCount() - 1, FFocusedCellRow, FFocusedCellCol);
    }
    for (;;) {
        auto* document = dynamic_cast<TCustomQXFormattedData*>(GetCells(FFocusedCellRow, FFocusedCellCol)->GetQXData());
        if (document) {
            TCustomQXFormattedData* top = nullptr;
            const int next = document->GetNextFocusedItem(document->FocusedItemNo, goForward, top, topItemNo);
            document->FocusedItemNo = next;
            if (next != -1) {
                topData = top;
                return true;
            }
        }
        if (!StepInReadingOrder(*this, FFocusedCellRow, FFocusedCellCol, goForward)) {
            FFocusedCellRow = -1;
            FFocusedCellCol = -1;
            return false;
        }
    }
}

void TQXTableItemInfo::ClearFocus()
{
    ValidateFocused();
    if (FFocusedCellRow < 0)
        return;
    if (auto* document = dynamic_cast<TCustomQXFormattedData*>(GetCells(FFocusedCellRow, FFocusedCellCol)->GetQXData()))
        document->ClearFocus();
    FFocusedCellRow = -1;
    FFocusedCellCol = -1;
}

void TQXTableItemInfo::AdjustFocus(int row, int col, TCustomQXFormattedData* topLevelQXData, int topLevelItemNo)
{
    FFocusedCellRow = row;
    FFocusedCellCol = col;
    if (auto* document = FormattedDocument(*this))
        document->AdjustFocus(GetMyItemNo(), topLevelQXData, topLevelItemNo);
}

bool TQXTableItemInfo::AdjustFocusToControl(fw::TControl* control, TCustomQXData*& topData, int& topItemNo)
{
    int row = 0;
    int col = 0;
    int itemNo = 0;
    if (!GetCellWhichOwnsControl(control, row, col, itemNo))
        return false;
    auto* document = dynamic_cast<TCustomQXFormattedData*>(GetCells(row, col)->GetQXData());
    if (!document)
        return false;
    document->FocusedItemNo = itemNo;
    FFocusedCellRow = row;
    FFocusedCellCol = col;
    topData = document;
    topItemNo = itemNo;
    // A control deeper down, in a nested table, is the leaf of that table.
    auto* item = document->GetItem(itemNo);
    if (!item->GetBoolValue(qxbpImmediateControlOwner))
        item->AdjustFocusToControl(control, topData, topItemNo);
    return true;
}

bool TQXTableItemInfo::GetCellWhichOwnsControl(fw::TControl* aControl, int& aRow, int& aCol, int& aItemNo)
{
    for (int r = 0; r < GetRowCount(); ++r)
        for (int c = 0; c < GetColCount(); ++c) {
            auto* cell = GetCells(r, c);
            if (!cell)
                continue;
            aItemNo = cell->GetQXData()->FindControlItemNo(aControl);
            if (aItemNo >= 0) {
                aRow = r;
                aCol = c;
                return true;
            }
        }
    return false;
}

bool TQXTableItemInfo::OwnsControl(fw::TControl* control)
{
    int row = 0;
    int col = 0;
    int itemNo = 0;
    return GetCellWhichOwnsControl(control, row, col, itemNo);
}

} // namespace folian
