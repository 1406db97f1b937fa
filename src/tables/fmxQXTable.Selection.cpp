// The cell selection: a start position and offsets to its end, normalised over merged cells; the marks that
// tell the drawing and the cell editor which cells are selected; the cell that holds the focused control.

#include "tables/fmxQXTable.h"

#include "formatting/fmxCQXFData.h"
#include "tables/fmxQXTableInplaceEdit.h"

#include <algorithm>

namespace folian {

namespace {

/// An inclusive rectangle of grid positions.
struct Area {
    // The default is an empty area: Bottom and Right lie before Top and Left, so a loop from Top
    // to Bottom does nothing. UpdateCellSelEx tests Bottom < Top to learn that no area was set
    // yet.
    int Top = 0;
    int Left = 0;
    int Bottom = -1;
    int Right = -1;
};

// Answers null when the table's document is of another class or is not there, so callers test the
// result before they use it.
TCustomQXFormattedData* FormattedDocument(const TQXTableItemInfo& table)
{
    return dynamic_cast<TCustomQXFormattedData*>(table.Rows()->FMainQXData);
}

} // namespace

// ---- Selecting and deselecting

void TQXTableItemInfo::Select(int startRow, int startCol, int rowOffs, int colOffs)
{
    if (!FState.Has(qxtsInserted))
        return;
    // Closing the editor raises the host's events, which may free the document and this table with it.
    fw::Weak<TQXTableItemInfo> self(this);
    DestroyInplace(true);
    if (!self)
        return;
    auto* document = FormattedDocument(*this);
    if (!document || !document->GetOptions().Has(qxoAllowSelection))
        return;
    document->SetPartialSelectedItem(this);
    FState.Include(qxtsSelExists);
    // A negative start is a request to clear. The flag set just above does not survive it, since
    // Deselect takes it out again and puts the start at -1.
    if (startRow < 0 || startCol < 0) {
        Deselect();
        return;
    }
    // Positions are never trusted: the selection is cut at the table's edges and never runs backwards.
    FSelStartCol = std::clamp(startCol, 0, std::max(GetColCount() - 1, 0));
    FSelStartRow = std::clamp(startRow, 0, std::max(GetRowCount() - 1, 0));
    // The offsets are limited from the start already cut to the table, so the starts must be set
    // first. In a table of 4 rows, start 2 with offset 5 is cut to 4 - 2 - 1 = 1 and covers rows 2
    // and 3; a negative offset becomes 0.
    FSelColOffs = std::clamp(colOffs, 0, std::max(GetColCount() - FSelStartCol - 1, 0));
    FSelRowOffs = std::clamp(rowOffs, 0, std::max(GetRowCount() - FSelStartRow - 1, 0));
    // The former selection was overwritten above without a copy, so the whole table is marked anew
    // instead of just the changed area.
    UpdateCellSel();
    document->Invalidate();
    document->DoSelect();
}

void TQXTableItemInfo::SelectRows(int startRow, int count)
{
    // A count becomes an offset to the last row: 3 rows from row 2 give offset 2 and end at row 4.
    // A count of 0 gives -1, which Select raises to 0, so the start row is still selected.
    // SelectCols works the same way across columns.
    Select(startRow, 0, count - 1, GetColCount() - 1);
}

void TQXTableItemInfo::SelectCols(int startCol, int count)
{
    Select(0, startCol, GetRowCount() - 1, count - 1);
}

void TQXTableItemInfo::Deselect()
{
    fw::Weak<TQXTableItemInfo> self(this);
    DestroyInplace(true);
    if (!self)
        return;
    FState.Exclude(qxtsSelExists);
    // Start -1 means no position at all. The functions that compute bounds or marks test for it,
    // so start and flag are reset together.
    FSelStartRow = -1;
    FSelStartCol = -1;
    FSelRowOffs = 0;
    FSelColOffs = 0;
    FMakingSelection = false;
    // A cell editor closed for this selection must not come back over whatever the grid holds later.
    FStoredInplace = {};
    // Must come after the resets: with the flag gone, the marking finds no selection and takes the
    // mark from the cells of the whole grid.
    UpdateCellSel();
    UnAssignActiveCell();
    if (auto* document = FormattedDocument(*this)) {
        document->Invalidate();
        document->DoSelect();
    }
}

// Begins a selection of one cell without closing the cell editor itself. From the keyboard the
// cell counts as selected at once; from the mouse the selection exists only as a start position,
// with the flag off and the mouse captured, until other code extends it. Answers false when
// selecting is not allowed, or when this table was freed while the document was being told.
bool TQXTableItemInfo::StartSelecting(int row, int col, bool fromKeyboard)
{
    auto* document = FormattedDocument(*this);
    if (!document || !document->GetOptions().Has(qxoAllowSelection) || FOptions.Has(qxtoNoCellSelect))
        return false;
    int editedRow = -1;
    int editedCol = -1;
    auto* editor = GetEditedCell(editedRow, editedCol);
    // Written also when no cell is being edited, so that the state kept from an earlier editor is
    // not taken for a current one.
    FStoredInplace.Stored = editor != nullptr;
    if (editor) {
        StoreQXSelection(editor->EditData(), FStoredInplace);
        FStoredInplace.Row = editedRow;
        FStoredInplace.Col = editedCol;
    }
    // The old bounds are copied before they are overwritten: UpdateCellSelEx needs them below to
    // take the marks from the cells that were selected until now.
    const int oldStartRow = FSelStartRow;
    const int oldStartCol = FSelStartCol;
    const int oldRowOffs = FSelRowOffs;
    const int oldColOffs = FSelColOffs;
    FSelStartRow = row;
    FSelStartCol = col;
    FSelRowOffs = 0;
    FSelColOffs = 0;
    if (fromKeyboard)
        FState.Include(qxtsSelExists);
    else
        FState.Exclude(qxtsSelExists);
    // The host hears of the selection, and may close the editor meanwhile, which frees this table.
    const fw::Weak<TQXTableItemInfo> self(this);
    document->SetPartialSelectedItem(this);
    if (!self)
        return false;
    if (!fromKeyboard)
        document->SetMouseCapture(this, MyLeft, MyTop);
    // After a mouse press the flag is off, so this unmarks the old area and the pressed cell
    // alike. After a key it marks the new cell and unmarks the others.
    UpdateCellSelEx(oldStartRow, oldStartCol, oldRowOffs, oldColOffs);
    FMakingSelection = !fromKeyboard;
    return true;
}

// ---- The selection's bounds

void TQXTableItemInfo::RepairSelection()
{
    // Acts on one contradiction only: the flag says that a selection exists while its start is
    // negative. SetSelectionBounds can store such a pair, because it takes its values unchecked.
    if (!FState.Has(qxtsSelExists) || (FSelStartRow >= 0 && FSelStartCol >= 0))
        return;
    FState.Exclude(qxtsSelExists);
    if (auto* document = FormattedDocument(*this)) {
        // The document may still hold the mouse capture and the chosen data for the selection
        // being dropped, so both are given up along with the flag.
        document->ReleaseMouseCapture(this);
        document->SilentReplaceChosenQXData(nullptr);
    }
    FMakingSelection = false;
}

namespace {

/// The cell being edited, as a selection of its own area.
bool EditedCellBounds(TQXTableItemInfo& table, int& topRow, int& leftCol, int& colSpan, int& rowSpan)
{
    int row = -1;
    int col = -1;
    // On every failure the four results keep what the caller had in them, so they may be read only
    // after true.
    if (!table.GetEditedCell(row, col) || row < 0 || col < 0)
        return false;
    const auto* cell = table.GetCells(row, col);
    if (!cell)
        return false;
    topRow = row;
    leftCol = col;
    colSpan = cell->FColSpan;
    rowSpan = cell->FRowSpan;
    return true;
}

} // namespace

// A real selection comes first; the edited cell stands in for it only when the caller asks and
// nothing is selected. On false the results are not set. The repair runs first, so a flag with a
// negative start is not normalised.
bool TQXTableItemInfo::GetNormalizedSelectionBounds(
    bool includeEditedCell, int& topRow, int& leftCol, int& colSpan, int& rowSpan)
{
    RepairSelection();
    if (FState.Has(qxtsSelExists)) {
        CalculateNormalizedSelection(
            FSelStartRow, FSelStartCol, FSelRowOffs, FSelColOffs, topRow, leftCol, colSpan, rowSpan);
        return true;
    }
    return includeEditedCell && EditedCellBounds(*this, topRow, leftCol, colSpan, rowSpan);
}

// Answers the same question as GetNormalizedSelectionBounds, but finds the rectangle here by
// walking its four edges, instead of calling CalculateNormalizedSelection.
bool TQXTableItemInfo::GetNormalizedSelectionBoundsEx(
    bool includeEditedCell, int& topRow, int& leftCol, int& colSpan, int& rowSpan)
{
    RepairSelection();
    if (!FState.Has(qxtsSelExists))
        return includeEditedCell && EditedCellBounds(*this, topRow, leftCol, colSpan, rowSpan);
    // Stored offsets may be negative, as SetSelectionBounds does not cut them: start 5 with offset
    // -2 gives rows 3 to 5.
    const int r1 = std::min(FSelStartRow, FSelStartRow + FSelRowOffs);
    const int r2 = std::max(FSelStartRow, FSelStartRow + FSelRowOffs);
    const int c1 = std::min(FSelStartCol, FSelStartCol + FSelColOffs);
    const int c2 = std::max(FSelStartCol, FSelStartCol + FSelColOffs);
    // The bounds start inside out, past the far end and before the first position, so the first
    // cell visited sets them whatever its place.
    int top = GetRowCount();
    int left = GetColCount();
    int bottom = -1;
    int right = -1;
    // Every merged area that meets an edge of the rectangle widens it: the top and bottom edges upwards and
    // downwards, the left and right edges sideways.
    auto vertically = [&](int r, int c) {
        int mRow = 0;
        int mCol = 0;
        const auto* cell = FRows->GetMainCell(r, c, mRow, mCol);
        top = std::min(top, mRow);
        bottom = std::max(bottom, mRow + cell->FRowSpan - 1);
    };
    auto sideways = [&](int r, int c) {
        int mRow = 0;
        int mCol = 0;
        const auto* cell = FRows->GetMainCell(r, c, mRow, mCol);
        left = std::min(left, mCol);
        right = std::max(right, mCol + cell->FColSpan - 1);
    };
    // Walking the edges is enough, because a merged cell that sticks out of the rectangle must
    // cross one of them. With rows 2 to 3 selected, a cell that starts at row 1 and spans 3 rows
    // moves the top to 1 and leaves the bottom at 3.
    for (int c = c1; c <= c2; ++c) {
        vertically(r1, c);
        vertically(r2, c);
    }
    for (int r = r1; r <= r2; ++r) {
        sideways(r, c1);
        sideways(r, c2);
    }
    topRow = top;
    leftCol = left;
    colSpan = right + 1 - left;
    rowSpan = bottom + 1 - top;
    return true;
}

// Stores the bounds as given: nothing is cut to the table, no cell is marked and the document is
// not told. The marks stay as they were until UpdateCellSel or UpdateCellSelEx runs.
void TQXTableItemInfo::SetSelectionBounds(int startRow, int startCol, int rowOffs, int colOffs)
{
    FState.Include(qxtsSelExists);
    FSelStartRow = startRow;
    FSelStartCol = startCol;
    FSelRowOffs = rowOffs;
    FSelColOffs = colOffs;
}

// The fields are handed out even when the answer is false. MarkCells relies on this to know the
// start cell of a selection that the mouse has only begun.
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
/// `low` and `high`, and the walk goes on before the one of them that starts nearer: a merged cell along one
/// edge must not hide the cells beside it along the other.
template <class MainAt> void WidenAlong(int first, int last, MainAt mainAt, int& low, int& high)
{
    // Say the walk is at row 6, the low edge's cell starts at row 3 and the high edge's at row 5:
    // the next step is max(3, 5) - 1 = 4, where the high edge may hold another cell. A main cell
    // never starts after the position it covers, so each step goes down by at least one and the
    // walk ends.
    for (int i = first; i >= last;) {
        const Extent a = mainAt(i, false);
        const Extent b = mainAt(i, true);
        low = std::min(low, a.CrossFirst);
        high = std::max(high, b.CrossLast);
        i = std::max(a.Along, b.Along) - 1;
    }
}

} // namespace

void TQXTableItemInfo::GrowSelection(int& topRow, int& leftCol, int& bottomRow, int& rightCol) const
{
    // Both walks follow the edges of the rectangle as it came in. Copies are needed because the
    // parameters are widened during the walks, and the second would otherwise follow edges moved
    // by the first.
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
            // The first walk goes along rows, so the columns lie across it: a main cell at column
            // 1 that spans 3 columns reaches from 1 to 3. The second walk swaps the two roles.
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

// Answers for the main cell that covers the position, so every position inside a merged cell gets
// the same answer. A selection only begun with the mouse, its flag still off, selects nothing.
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
    // Two ranges overlap when each starts before the other ends. With the selection at column 2
    // and 2 wide, a cell at column 1 that spans 2 overlaps, as 2 < 3 and 1 < 4; a cell at column 0
    // that spans 2 does not, as 2 < 2 fails.
    return left < mc + cell->FColSpan && mc < left + colSpan && top < mr + cell->FRowSpan && mr < top + rowSpan;
}

namespace {

/// Marks the cells of `area` by whether they overlap the normalised selection, computed once for all.
void MarkCells(TQXTableItemInfo& table, const Area& area)
{
    Area sel;
    int startRow = -1;
    int startCol = -1;
    int rowOffs = 0;
    int colOffs = 0;
    const bool exists
        = table.GetSelectionBounds(startRow, startCol, rowOffs, colOffs) && startRow >= 0 && startCol >= 0;
    if (exists) {
        int colSpan = 0;
        int rowSpan = 0;
        table.CalculateNormalizedSelection(startRow, startCol, rowOffs, colOffs, sel.Top, sel.Left, colSpan, rowSpan);
        sel.Bottom = sel.Top + rowSpan - 1;
        sel.Right = sel.Left + colSpan - 1;
    }
    for (int r = area.Top; r <= area.Bottom; ++r)
        for (int c = area.Left; c <= area.Right; ++c) {
            // Positions without a cell of their own are passed over; a merged cell is judged once,
            // at its main position, by its full spans.
            auto* cell = table.GetCells(r, c);
            if (!cell)
                continue;
            const bool selected = exists && sel.Left <= c + cell->FColSpan - 1 && c <= sel.Right
                && sel.Top <= r + cell->FRowSpan - 1 && r <= sel.Bottom;
            if (selected) {
                cell->State.Include(qxstCompletelySelected);
                continue;
            }
            // The start cell keeps the selection inside its own document, even when it is not
            // marked as a whole: a drag that stays within one cell selects its text, not the cell.
            if (r != startRow || c != startCol)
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
    // Stays empty unless there is a new or an old start. From rows 1 to 2 before and rows 4 to 5
    // now, the joined area is rows 1 to 5, which also takes in the rows between.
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
    // MarkCells reaches a merged cell only through its main position, which may lie above or to
    // the left of the joined area. The area is therefore grown until the cells along its edges are
    // inside it.
    GrowSelection(area.Top, area.Left, area.Bottom, area.Right);
    MarkCells(*this, area);
}

// ---- Hyperlink numbers

void TQXTableItemInfo::BuildJumps(int& startJumpNo)
{
    auto* document = FRows->FMainQXData;
    if (!document)
        return;
    int editedRow = -1;
    int editedCol = -1;
    // Null when no cell is edited or the editor is of another class; the loop then lets each cell
    // number its own links.
    auto* editor = dynamic_cast<TQXTableInplaceEdit*>(GetEditedCell(editedRow, editedCol));
    auto* editorData = editor ? dynamic_cast<TQXTableInplaceQXData*>(editor->EditData()) : nullptr;
    for (int r = 0; r < GetRowCount(); ++r)
        for (int c = 0; c < GetColCount(); ++c) {
            auto* cell = GetCells(r, c);
            if (!cell)
                continue;
            cell->FFirstJumpNo = document->FFirstJumpNo;
            if (editorData && r == editedRow && c == editedCol) {
                // The editor numbers from its own first number: the cell's share of the document's numbers.
                editorData->FFirstJumpNo = startJumpNo + document->FFirstJumpNo;
                // With startJumpNo 4 and a document whose numbers begin at 100, the editor starts
                // at 104. If it builds 3 links, the count becomes 104 + 3 - 100 = 7, and the next
                // cell goes on from there.
                const int built = editorData->ReallyBuildJumpsInfo();
                startJumpNo = editorData->FFirstJumpNo + built - document->FFirstJumpNo;
            } else
                cell->BuildJumps(startJumpNo);
        }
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
    // Rows and columns may have been removed since the focus was stored. Both numbers are reset
    // together, so after this call a test of the row alone tells whether a cell has the focus.
    if (FFocusedCellRow < 0 || FFocusedCellCol < 0 || FFocusedCellRow >= GetRowCount()
        || FFocusedCellCol >= GetColCount() || !GetCells(FFocusedCellRow, FFocusedCellCol)) {
        FFocusedCellRow = -1;
        FFocusedCellCol = -1;
    }
}

// Moves the focus to the next or previous control, going on from cell to cell as long as the
// current one has none left. On true the results name the document and the item that now hold it;
// on false the table has run out and the caller must look beyond it.
bool TQXTableItemInfo::MoveFocus(bool goForward, TCustomQXData*& topData, int& topItemNo)
{
    ValidateFocused();
    if (GetRowCount() == 0 || GetColCount() == 0)
        return false;
    // With no focused cell the walk enters from the end it comes from. Backwards, the last grid
    // position may be covered by a merged cell, so its main cell is looked up; position (0, 0)
    // needs no such lookup, since nothing lies above or left of it.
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
            // Stored even when it is -1: the cell being left then holds no focus, and a later walk
            // through it starts afresh.
            document->FocusedItemNo = next;
            if (next != -1) {
                topData = top;
                return true;
            }
        }
        if (!GetCellTo(FFocusedCellRow, FFocusedCellCol, goForward ? qxcdNext : qxcdPrev, FFocusedCellRow,
                FFocusedCellCol, true, false)) {
            // Past the last cell the focus leaves the table, so the next call enters again from
            // one end.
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

// Records the cell here and passes the call to the document that holds the table, with the table's
// own item number, so that the outer levels follow the focus as well.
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
    // This level is answered first. If the item only contains the control, as a nested table does,
    // its own call then replaces both results with the deeper ones.
    topData = document;
    topItemNo = itemNo;
    // A control deeper down, in a nested table, is the leaf of that table.
    auto* item = document->GetItem(itemNo);
    if (!item->GetBoolValue(qxbpImmediateControlOwner))
        item->AdjustFocusToControl(control, topData, topItemNo);
    return true;
}

// Takes the first cell in row order whose document knows the control. aItemNo is overwritten by
// each cell tried, so it means something only on true; row and column are left alone on false.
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
