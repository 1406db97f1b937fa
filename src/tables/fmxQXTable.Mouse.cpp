// The table under the mouse and the keys, in table coordinates: X from the table's left edge, Y from its
// top edge, in the units of the current layout. Rules are numbered from the outer border: vertical rule 0
// is the left border, rule ColCount the right one, and rule k lies between columns k - 1 and k.
//
// The mouse has four states: idle; a cell edited in its cell editor; cells being selected (the table
// holds the mouse capture, `FMakingSelection`); a rule being dragged (the document draws through the
// table's `XorDrawing`, the table holds the capture, `FResizingLine` shows the rule).

#include "tables/fmxQXTable.h"

#include "document/fmxCQXData.h"
#include "editor/fmxFolianEdit.h"
#include "editor/fmxQXEditQXData.h"
#include "formatting/fmxCQXFData.h"
#include "foundation/fmxQXFuncs.h"
#include "framework/core/fwStrUtils.h"
#include "tables/fmxQXTableInplaceEdit.h"

#include <algorithm>
#include <cmath>

namespace folian {

namespace {

/// A table length in framework units at the document's resolution, never thinner than the thinnest line.
float Px(TQXTableItemInfo& table, TQXStyleLength value)
{
    // Without a document or a style the length is returned unscaled, and the minimum line width is
    // not applied.
    auto* data = table.Rows()->FMainQXData;
    auto* style = data ? data->GetQXStyle() : nullptr;
    return style ? style->GetAsPixels(value, table.GetPixelsPerInch(), table.MinLineWidth())
                 : static_cast<float>(value);
}

/// The layout lists cover the grid: both counts are positive and every list has an entry for each.
bool HasLayout(const TQXTableItemInfo& table)
{
    // The lists may be longer than the grid but not shorter. The callers below index them up to
    // count - 1 without further checks, so this test has to come first.
    const auto& fmt = *table.GetFormattingInfo();
    const int rows = table.GetRowCount();
    const int cols = table.GetColCount();
    return rows > 0 && cols > 0 && fmt.RowStarts.Count() >= rows && fmt.RowHeights.Count() >= rows
        && fmt.ColStarts.Count() >= cols && fmt.ColWidths.Count() >= cols;
}

/// One axis of the rule test: the rule at `coord` among `starts`, or -1.
int RuleAt(float coord, float extent, float outer, float inner, const TQXFMXCoordList& starts, int count,
    float& minCoord, float& zeroChange, bool isStrict)
{
    // A strict test refuses points outside the table. Otherwise the clamp pulls them to the nearer
    // edge, so with an extent of 200 a point at 230 is taken as 200 and hits the last rule.
    if (isStrict && (coord < 0 || coord > extent))
        return -1;
    coord = std::clamp(coord, 0.0f, extent);
    // A rule is hit within half its width, but never less than 3 units away.
    auto inEps = [coord](float a, float w) { return std::fabs(a - coord) <= std::max(w / 2, 3.0f); };
    // The borders are tested before the inner rules and win where the zones overlap. With an outer
    // width of 4 the centre lies at 2 and the tolerance is 3, so coordinates 0 to 5 hit rule 0.
    if (inEps(outer / 2, outer)) {
        // The value -1 stands for no lower limit, as nothing lies before the first border.
        // XorDrawing checks for it before it clamps the dragged line.
        minCoord = -1;
        zeroChange = outer / 2;
        return 0;
    }
    if (inEps(extent - outer / 2, outer)) {
        minCoord = starts[count - 1];
        zeroChange = extent - outer / 2;
        return count;
    }
    // The start of entry k lies just after the rule, so the rule's centre is half a rule width
    // before it. With a start of 100 and a rule width of 6 the centre is 97 and coordinates 94 to
    // 100 hit.
    for (int k = 1; k < count; ++k)
        if (inEps(starts[k] - inner / 2, inner)) {
            minCoord = starts[k - 1];
            // This is the coordinate that stands for the present size. MouseDown subtracts the
            // press position from it, so that grabbing a rule off its centre does not make the
            // size jump. In the example of start 100 and width 6 it is 96.5.
            zeroChange = starts[k] - (inner + 1) / 2;
            return k;
        }
    return -1;
}

/// The row or column of a coordinate over the starts of `count` entries.
int IndexAt(float coord, const TQXFMXCoordList& starts, int count)
{
    // A single entry takes every coordinate, and the search below needs at least two.
    if (count < 2)
        return 0;
    int lo = 1;
    int hi = count - 1;
    // The search leaves two neighbouring candidates, and the tests after it settle which entry
    // holds the coordinate. With starts 0, 50, 100, 150 and coordinate 120, lo becomes 2 and hi
    // stays 3; 120 is neither below 100 nor at 150, so the result is 2. Coordinates before the
    // first start give 0 and those past the last start give count - 1, so the result stays within
    // the grid.
    while (hi - lo > 1) {
        const int mid = (lo + hi) / 2;
        if (starts[mid] > coord)
            hi = mid;
        else
            lo = mid;
    }
    if (coord < starts[lo])
        return lo - 1;
    if (coord >= starts[hi])
        return hi;
    return hi - 1;
}

/// The first index whose extent [start, start + size + padding] holds the coordinate, or -1.
int SpanAt(float coord, const TQXFMXCoordList& starts, const TQXFMXCoordList& sizes, int count, float padding)
{
    for (int i = 0; i < count; ++i) {
        // The starts ascend, so no later entry can hold the coordinate once one begins after it.
        if (starts[i] > coord)
            break;
        // Unlike IndexAt, this can miss. With starts 0 and 60, sizes of 50 and a padding of 4,
        // coordinate 52 belongs to entry 0, while 57 lies in the gap and gives -1.
        if (coord <= starts[i] + sizes[i] + padding)
            return i;
    }
    return -1;
}

} // namespace

// A table with rows but no columns (every column deleted) has no rule to hit.
int TQXTableItemInfo::GetVerticalRuleNo(float x, float& minX, float& zeroChangeX, bool isStrict)
{
    if (!HasLayout(*this))
        return -1;
    const float cb = Px(*this, FCellBorderWidth);
    // The outer rule is as wide as everything between the table's edge and the inside of the first
    // cell's border. An inner rule spans the spacing and the borders of both neighbours: a spacing
    // of 2 and borders of 1 make 4.
    const float outer = Px(*this, FBorderWidth) + Px(*this, FBorderHSpacing) + cb;
    const float inner = Px(*this, FCellHSpacing) + 2 * cb;
    return RuleAt(x, Fmt->FWidth, outer, inner, Fmt->ColStarts, GetColCount(), minX, zeroChangeX, isStrict);
}

int TQXTableItemInfo::GetHorizontalRuleNo(float y, float& minY, float& zeroChangeY, bool isStrict)
{
    if (!HasLayout(*this))
        return -1;
    const float cb = Px(*this, FCellBorderWidth);
    const float outer = Px(*this, FBorderWidth) + Px(*this, FBorderVSpacing) + cb;
    const float inner = Px(*this, FCellVSpacing) + 2 * cb;
    return RuleAt(y, Fmt->FHeight, outer, inner, Fmt->RowStarts, GetRowCount(), minY, zeroChangeY, isStrict);
}

// Gives -1 between columns, where GetCellAt would settle on one of the neighbours. Column
// selection and EnterItem rely on that to ignore such a point.
int TQXTableItemInfo::GetColNo(float x)
{
    if (!HasLayout(*this))
        return -1;
    return SpanAt(x, Fmt->ColStarts, Fmt->ColWidths, GetColCount(), Px(*this, FCellHPadding));
}

int TQXTableItemInfo::GetRowNo(float y)
{
    if (!HasLayout(*this))
        return -1;
    return SpanAt(y, Fmt->RowStarts, Fmt->RowHeights, GetRowCount(), Px(*this, FCellVPadding));
}

// Finds the last entry below the coordinate by halving, with list[lo] as the lower bound. For the
// list 0, 50, 100 and coordinate 60 the result is 1. A coordinate before the first entry gives 0,
// and so does a list with fewer than two entries.
int TQXTableItemInfo::GetCrossed(float coord, const TQXFMXCoordList& list)
{
    const int count = list.Count();
    if (count < 2)
        return 0;
    if (list[count - 1] <= coord)
        return count - 1;
    int lo = 0;
    int hi = count - 1;
    while (hi - lo > 1) {
        const int mid = (lo + hi) / 2;
        if (list[mid] < coord)
            lo = mid;
        else
            hi = mid;
    }
    return lo;
}

// The result names the main cell, so a point over any part of a merged cell gives the cell's own
// row and column. The outputs may be overwritten even when the result is false, so use them only
// on success.
bool TQXTableItemInfo::GetCellAt(float x, float y, int& row, int& col, bool ignoreBorders)
{
    if (!HasLayout(*this))
        return false;
    if (!ignoreBorders) {
        // The first cell's offset serves as the width of the frame on all four sides, and points
        // on that frame belong to no cell.
        auto* first = GetCells(0, 0);
        const float l = first ? first->FLeft : 0;
        const float t = first ? first->FTop : 0;
        if (!QX_PointInRect(x, y, l, t, Fmt->FWidth - 2 * l - 1, Fmt->FHeight - 2 * t - 1))
            return false;
    }
    // Both indices are within the grid even for a point outside the table. With ignoreBorders the
    // call therefore snaps to the nearest row and column.
    row = IndexAt(y, Fmt->RowStarts, GetRowCount());
    col = IndexAt(x, Fmt->ColStarts, GetColCount());
    int mRow = row;
    int mCol = col;
    auto* cell = FRows->GetMainCell(row, col, mRow, mCol);
    row = mRow;
    col = mCol;
    if (ignoreBorders)
        return true;
    if (!cell)
        return false;
    // The cell is narrowed by half a rule width plus one unit on each side, so that the rules keep
    // their own zone. With a spacing of 2 and borders of 1, h is 4: the zone begins 3 units inside
    // the cell and is 6 narrower than it.
    const float cb = Px(*this, FCellBorderWidth);
    const float h = Px(*this, FCellHSpacing) + 2 * cb;
    const float v = Px(*this, FCellVSpacing) + 2 * cb;
    return QX_PointInRect(
        x, y, cell->FLeft + 1 + h / 2, cell->FTop + 1 + v / 2, cell->FWidth - 2 - h, cell->FHeight - 2 - v);
}

// Entering a cell needs both GetCellAt and the margins, while staying in it needs the margins
// alone. The pointer therefore does not flicker between cell and rule near an edge. The cell found
// is kept in MouseRow and MouseCol for the next call.
bool TQXTableItemInfo::GetCellAt_ForMouse(float x, float y, int& row, int& col)
{
    // The zones along a cell's edges belong to the rules and to row and column selection.
    auto insideMargins = [&](int r, int c) {
        // Positions covered by a merged cell hold no cell of their own. A remembered position that
        // has since been merged away fails here and is looked up afresh.
        const auto* cell = GetCells(r, c);
        if (!cell)
            return false;
        const bool rowSizing = FOptions.Has(qxtoRowSizing);
        const bool colSizing = FOptions.Has(qxtoColSizing);
        // With row selection or column selection on, the first column or row gives up 3 units at
        // the table's edge. With sizing on, a cell gives up 1 unit at an inner edge and 3 at the
        // table's far edge; the spans count, so a merged cell that reaches the far edge is treated
        // as the last one.
        const float top = (r == 0 && FOptions.Has(qxtoColSelect)) ? 3.0f : (rowSizing ? 1.0f : 0.0f);
        const float bottom = rowSizing ? (r + cell->FRowSpan >= GetRowCount() ? 3.0f : 1.0f) : 0.0f;
        const float left = (c == 0 && FOptions.Has(qxtoRowSelect)) ? 3.0f : (colSizing ? 1.0f : 0.0f);
        const float right = colSizing ? (c + cell->FColSpan >= GetColCount() ? 3.0f : 1.0f) : 0.0f;
        return QX_PointInRect(
            x, y, cell->FLeft + left, cell->FTop + top, cell->FWidth - left - right, cell->FHeight - top - bottom);
    };
    // The remembered position is checked against the present counts, because rows or columns may
    // have been deleted since.
    if (MouseRow >= 0 && MouseCol >= 0 && MouseRow < GetRowCount() && MouseCol < GetColCount()
        && insideMargins(MouseRow, MouseCol)) {
        row = MouseRow;
        col = MouseCol;
        return true;
    }
    if (!GetCellAt(x, y, row, col, false) || !insideMargins(row, col))
        return false;
    MouseRow = row;
    MouseCol = col;
    return true;
}

void TQXTableItemInfo::MouseLeave()
{
    if (auto* cell = FLastCellMovedAbove.Get())
        if (auto* document = dynamic_cast<TCustomQXFormattedData*>(cell->GetQXData()))
            document->MouseLeave();
    // Forgotten after the notice, so that a second call does nothing and the next move over a cell
    // counts as entering it.
    FLastCellMovedAbove = nullptr;
}

// ---- Mouse

namespace {

TCustomQXFormattedData* AsFormatted(TCustomQXData* data)
{
    // The cast gives null both for null data and for data of another kind, so callers need only
    // one test.
    return dynamic_cast<TCustomQXFormattedData*>(data);
}

/// The live document of a cell, when it is formatted data.
TCustomQXFormattedData* LiveDocument(TQXTableCellData& cell)
{
    return AsFormatted(cell.GetQXData());
}

// MouseMove and MouseDown use this when they end a selection whose release went unseen. MouseUp
// then gets a state in which no button is held.
fw::TShiftState WithoutButtons(fw::TShiftState shift)
{
    shift.Exclude(fw::ssLeft);
    shift.Exclude(fw::ssRight);
    shift.Exclude(fw::ssMiddle);
    return shift;
}

/// The point lies in the cell's content area: the cell less its paddings.
bool InsideContent(TQXTableItemInfo& table, const TQXTableCellData& cell, float x, float y)
{
    const float hp = Px(table, table.CellHPadding());
    const float vp = Px(table, table.CellVPadding());
    return QX_PointInRect(x, y, cell.FLeft + hp, cell.FTop + vp, cell.FWidth - 2 * hp, cell.FHeight - 2 * vp);
}

TQXTableInplaceEdit* CellEditor(TQXTableItemInfo& table)
{
    return dynamic_cast<TQXTableInplaceEdit*>(table.InplaceEditor());
}

/// The cell editor is open on main cell (row, col).
bool IsEdited(TQXTableItemInfo& table, int row, int col)
{
    int editedRow = -1;
    int editedCol = -1;
    return table.GetEditedCell(editedRow, editedCol) && editedRow == row && editedCol == col;
}

TQXXorDrawingEvent RuleDrawing(TQXTableItemInfo& table)
{
    // The event is built anew from the table and the method each time. It serves as the key by
    // which the document is asked whether the rule drag of this very table is running.
    return TQXXorDrawingEvent(&table, &TQXTableItemInfo::XorDrawing);
}

/// The next (previous) position after (`row`, `col`) in reading order that holds a cell; false past the end.
bool StepInReadingOrder(const TQXTableItemInfo& table, int& row, int& col, bool forward)
{
    const int rows = table.GetRowCount();
    const int cols = table.GetColCount();
    int r = row;
    int c = col;
    for (;;) {
        // Walks position by position, wraps at the row ends and skips places covered by merged
        // cells. In a table of three columns a step forward from (0, 2) tries (1, 0), and then (1,
        // 1) if the former holds no cell. The caller's row and column stay as they were when the
        // end is reached.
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

bool TQXTableItemInfo::MouseMove(fw::TShiftState shift, float x, float y, int itemNo, TCustomQXData* qxData)
{
    auto* data = AsFormatted(qxData);
    // While a rule is dragged the move is left unhandled here, and the line follows the mouse
    // through XorDrawing.
    if (FRows->Empty() || !data || data->UsingThisXorDrawing(RuleDrawing(*this)))
        return false;
    // The button went up where the table did not see it.
    if (FMakingSelection && !shift.Has(fw::ssLeft))
        MouseUp(fw::mbLeft, WithoutButtons(shift), x, y, itemNo, qxData);
    MyClientLeft = 0;
    MyClientTop = 0;
    if (BusyCount > 0)
        return true;
    int row = -1;
    int col = -1;
    if (GetCellAt_ForMouse(x, y, row, col)) {
        auto* cell = GetCells(row, col);
        // The cell left behind is told before the new one is remembered, since MouseLeave clears
        // the reference.
        if (FLastCellMovedAbove.Get() != cell) {
            MouseLeave();
            FLastCellMovedAbove = cell;
        }
        // The selection is kept as a start cell and signed offsets to the opposite corner.
        // Starting at (2, 1) with the mouse over (0, 3), the row offset is -2 and the column
        // offset 2. Both are zero back at the start, and then no cell selection exists.
        if (FMakingSelection && shift.Has(fw::ssLeft)) {
            const int oldRowOffs = FSelRowOffs;
            const int oldColOffs = FSelColOffs;
            FSelColOffs = col - FSelStartCol;
            FSelRowOffs = row - FSelStartRow;
            if (FSelColOffs != 0 || FSelRowOffs != 0)
                FState.Include(qxtsSelExists);
            else
                FState.Exclude(qxtsSelExists);
            if (FSelColOffs != oldColOffs || FSelRowOffs != oldRowOffs) {
                // The old offsets go along because the fields already hold the new ones. Moves
                // within the same cell skip this and cause no repainting.
                UpdateCellSelEx(FSelStartRow, FSelStartCol, oldRowOffs, oldColOffs);
                data->Invalidate();
                if (auto* editor = CellEditor(*this))
                    editor->SelectCompletely(FState.Has(qxtsSelExists));
            }
        }
        // While selecting, the cell's document gets the moves only as long as the selection has
        // not left the start cell and the cell itself is its live document. So text can be
        // selected within one cell until a second cell is reached.
        const bool cellTakesIt = !FMakingSelection
            || (!FState.Has(qxtsSelExists) && cell->GetQXData() == static_cast<TCustomQXData*>(cell));
        if (cellTakesIt && InsideContent(*this, *cell, x, y)) {
            if (auto* live = LiveDocument(*cell))
                live->MouseMove(shift, x, y);
            return true;
        }
        data->SetCursor(fw::crArrow);
        return true;
    }
    // No cell takes the point, so it may lie on a rule. The order of the tests follows that of
    // MouseDown, vertical rules before horizontal ones, so that the cursor announces what a press
    // would do there.
    MouseLeave();
    float minCoord = 0;
    float zeroChange = 0;
    const bool selectionAllowed = data->GetOptions().Has(qxoAllowSelection);
    const bool sizing = CanChangeEx() && data->AllowChanging();
    const bool vertical = data->IsReallyVerticalText();
    const int d = GetVerticalRuleNo(x, minCoord, zeroChange, true);
    if (FOptions.Has(qxtoRowSelect) && d == 0 && selectionAllowed)
        data->SetCursor(fw::crUpArrow);
    else if (sizing && FOptions.Has(qxtoColSizing) && d > 0)
        data->SetCursor(vertical ? fw::crVSplit : fw::crHSplit);
    else {
        const int e = GetHorizontalRuleNo(y, minCoord, zeroChange, true);
        if (FOptions.Has(qxtoColSelect) && e == 0 && selectionAllowed)
            data->SetCursor(fw::crUpArrow);
        else if (sizing && FOptions.Has(qxtoRowSizing) && e > 0)
            data->SetCursor(vertical ? fw::crHSplit : fw::crVSplit);
        else
            data->SetCursor(fw::crArrow);
    }
    return true;
}

// Tries the possible meanings of a press in a fixed order: edit the cell, choose it and begin
// selecting, drag a vertical rule, drag a horizontal one, select columns, select rows. The first
// that applies ends the call.
bool TQXTableItemInfo::MouseDown(
    fw::TMouseButton button, fw::TShiftState shift, float x, float y, int itemNo, TCustomQXData* qxData)
{
    auto* data = AsFormatted(qxData);
    if (FRows->Empty() || !data)
        return false;
    // A left press during a selection means that its release was missed, so the old selection is
    // finished first.
    if (FMakingSelection && button == fw::mbLeft)
        MouseUp(fw::mbLeft, WithoutButtons(shift), x, y, itemNo, qxData);
    if (BusyCount > 0 || shift.Has(fw::ssDouble))
        return false;
    int row = -1;
    int col = -1;
    if ((button == fw::mbLeft || button == fw::mbRight) && CanChange() && FOptions.Has(qxtoEditing)
        && GetCellAt_ForMouse(x, y, row, col)) {
        OpenEditorAtPress(button, shift, row, col, itemNo, *data);
        return false;
    }
    MyClientLeft = 0;
    MyClientTop = 0;
    // Reached when the cell cannot be edited, because of the options, a table that may not change
    // or another button. The press then goes to the cell's own document.
    if (GetCellAt_ForMouse(x, y, row, col)) {
        // Closing the editor raises the host's events, which may free the document and this table with it.
        fw::Weak<TQXTableItemInfo> self(this);
        DestroyInplace(true);
        if (!self)
            return false;
        auto* cell = GetCells(row, col);
        if (button == fw::mbLeft) {
            // The chosen cell is recorded with its position. MouseUp reads both, so that a right
            // click on this cell leaves the selection alone.
            data->AssignChosenQXData(cell, this);
            ChosenCellRow = row;
            ChosenCellCol = col;
        }
        if (InsideContent(*this, *cell, x, y))
            if (auto* live = LiveDocument(*cell))
                live->MouseDown(button, shift, x, y);
        if (!self)
            return false;
        // The drag and drop state is read only after the cell's document has had the press, since
        // that press may have set it. Touch does not start a cell selection either.
        if (button == fw::mbLeft && !data->GetAbsoluteRootData()->State.Has(qxstStartingDragDrop)
            && !shift.Has(fw::ssTouch) && StartSelecting(row, col, false)) {
            // The capture brings the moves and the release to the table even when the mouse leaves
            // it.
            data->SetMouseCapture(this, MyLeft, MyTop);
            data->Invalidate();
        }
        return false;
    }
    if (button != fw::mbLeft
        || !(FOptions.Has(qxtoRowSizing) || FOptions.Has(qxtoColSizing) || FOptions.Has(qxtoColSelect)
            || FOptions.Has(qxtoRowSelect))) {
        DestroyInplace(true);
        return false;
    }
    float zeroChange = 0;
    int d = -1;
    // The rule is looked up when either of its uses is possible, sizing or row selection. Which
    // one applies depends on the number found: 0 selects rows and a higher number drags.
    if ((CanChange() && FOptions.Has(qxtoColSizing)) || FOptions.Has(qxtoRowSelect)) {
        d = GetVerticalRuleNo(x, DRMin, zeroChange, true);
        // The press position is kept so that EndRuleDrag can tell a drag from a mere click.
        DRCoord = x;
    }
    if (d > 0 && CanChange() && FOptions.Has(qxtoColSizing)) {
        // The delta makes up for grabbing the rule off its mark. With zeroChange 96.5 and a press
        // at 98 it is -1.5; a release at 118 over a column starting at 0 gives 116.5, which is 20
        // more, just as far as the mouse went. Shift leaves the next column alone, so the table's
        // width changes.
        StartRuleDrag(d, zeroChange - x, true, shift.Has(fw::ssShift), *data);
        return false;
    }
    int e = -1;
    if ((CanChange() && FOptions.Has(qxtoRowSizing)) || FOptions.Has(qxtoColSelect)) {
        // DRMin is overwritten with the start of a row here. That is harmless to column dragging,
        // which has already returned by now.
        e = GetHorizontalRuleNo(y, DRMin, zeroChange, true);
        DRCoord = y;
    }
    if (e > 0 && CanChange() && FOptions.Has(qxtoRowSizing)) {
        StartRuleDrag(e, zeroChange - y, false, false, *data);
        return false;
    }
    if (shift.Has(fw::ssTouch))
        return false;
    // Selecting closes the editor, whose host may free the document and this table with it.
    fw::Weak<TQXTableItemInfo> self(this);
    // In the corner where both borders meet, column selection wins over row selection.
    if (e == 0 && FOptions.Has(qxtoColSelect)) {
        if (const int c = GetColNo(x); c >= 0) {
            SelectCols(c, 1);
            if (self)
                data->SetMouseCapture(this, MyLeft, MyTop);
        }
    } else if (d == 0 && FOptions.Has(qxtoRowSelect)) {
        if (const int r = GetRowNo(y); r >= 0) {
            SelectRows(r, 1);
            if (self)
                data->SetMouseCapture(this, MyLeft, MyTop);
        }
    }
    return false;
}

void TQXTableItemInfo::OpenEditorAtPress(
    fw::TMouseButton button, fw::TShiftState shift, int row, int col, int itemNo, TCustomQXFormattedData& data)
{
    // A right press on selected cells keeps the selection instead of replacing it with a cell
    // editor.
    if (button == fw::mbRight && (IsCellSelected(row, col) || CompletelySelected()))
        return;
    // Has to be read before CreateInplace, after which the cell would count as edited in either
    // case.
    const bool alreadyEdited = IsEdited(*this, row, col);
    fw::Weak<TQXTableItemInfo> self(this);
    // Touch does not open an editor, but one already open on this cell still gets the press below.
    if (!shift.Has(fw::ssTouch))
        CreateInplace(itemNo, row, col, shift.Has(fw::ssCtrl), false, false, false);
    if (!self)
        return;
    fw::Weak<TQXTableInplaceEdit> editor = CellEditor(*this);
    // The editor may not have opened, or may be open on another cell. The press must not go to it
    // then.
    if (!editor || !IsEdited(*this, row, col))
        return;
    editor->CaptureMouseInput();
    // Both styles are noted before the press moves the caret, to be compared with those after it.
    const int textStyleNo = editor->GetCurTextStyleNo();
    const int paraStyleNo = editor->GetCurParaStyleNo();
    float ex = 0;
    float ey = 0;
    // The editor is a control of its own, so the press has to be given in its client coordinates
    // rather than the table's.
    data.GetMouseClientCoords(editor.Get(), ex, ey);
    editor->MouseDown(button, shift, ex, ey);
    // A click that leaves the current styles as they were still tells the host where the caret is now.
    if (alreadyEdited || !editor)
        return;
    if (editor->GetCurTextStyleNo() == textStyleNo)
        editor->CurTextStyleChange();
    // The editor is tested again because the notice before this one may have closed it.
    if (editor && editor->GetCurParaStyleNo() == paraStyleNo)
        editor->CurParaStyleChange();
}

bool TQXTableItemInfo::MouseUp(
    fw::TMouseButton button, fw::TShiftState shift, float x, float y, int itemNo, TCustomQXData* qxData)
{
    auto* data = AsFormatted(qxData);
    if (FRows->Empty() || BusyCount > 0 || !data)
        return false;
    MyClientLeft = 0;
    MyClientTop = 0;
    int row = -1;
    int col = -1;
    // A cell's document raises the host's mouse events, which may free the document and this table with it.
    fw::Weak<TQXTableItemInfo> self(this);
    if (button != fw::mbLeft) {
        // With a cell editor open, the release of another button is not passed on to a cell's
        // document.
        if (FInplaceEditor || !GetCellAt_ForMouse(x, y, row, col))
            return false;
        auto* cell = GetCells(row, col);
        auto* live = LiveDocument(*cell);
        if (!live || !InsideContent(*this, *cell, x, y))
            return false;
        // The cell's document is used again after the call, and it may go even when the table
        // stays, so both are watched.
        fw::Weak<TCustomQXFormattedData> liveAlive(live);
        live->MouseUp(button, shift, x, y);
        if (!self || !liveAlive)
            return false;
        // A right click away from the selected cells and the chosen cell drops the selection.
        // Equal bounds at offset 1 of the table's item make it an empty one. A cell whose document
        // has a chosen item is left out.
        if (button == fw::mbRight && data->GetOptions().Has(qxoRClickDeselects) && !IsCellSelected(row, col)
            && !CompletelySelected() && !(CellIsChosen() && ChosenCellRow == row && ChosenCellCol == col)
            && !live->GetChosenItem())
            data->SetSelectionBounds(itemNo, 1, itemNo, 1);
        return false;
    }
    // The rule drag is ended before the selection is looked at, as the drag has its own way of
    // giving back the capture.
    if (data->UsingThisXorDrawing(RuleDrawing(*this))) {
        EndRuleDrag(x, y, *data);
        return false;
    }
    if (FMakingSelection) {
        // Cleared before any event is raised, so that a mouse call nested in one does not run this
        // branch again.
        FMakingSelection = false;
        if (!FInplaceEditor && FSelStartRow >= 0 && FSelStartCol >= 0) {
            // The release goes to the start cell, whose document had the press, even if the mouse
            // is over another cell by now. Otherwise that document would go on waiting for its
            // release.
            if (auto* start = GetCells(FSelStartRow, FSelStartCol))
                if (auto* live = LiveDocument(*start))
                    live->MouseUp(button, shift, x, y);
            if (!self)
                return false;
            // Several cells are selected: none of them holds the caret.
            if (auto* chosen = AsFormatted(data->GetChosenQXData());
                chosen && chosen->State.Has(qxstCompletelySelected))
                data->UnassignChosenQXData(chosen);
        }
    } else if (!FInplaceEditor && GetCellAt(x, y, row, col, false)) {
        auto* cell = GetCells(row, col);
        if (auto* live = LiveDocument(*cell); live && InsideContent(*this, *cell, x, y))
            live->MouseUp(button, shift, x, y);
        if (!self)
            return false;
    }
    data->ReleaseMouseCapture(this);
    // A cell editor closed for the selection does not come back.
    FStoredInplace.Stored = false;
    return false;
}

// ---- Dragging a rule

void TQXTableItemInfo::StartRuleDrag(
    int ruleNo, float delta, bool verticalRule, bool changeTableWidth, TCustomQXFormattedData& data)
{
    // DRMin and DRCoord are not set here: MouseDown fills them in while it looks for the rule.
    DRNo = ruleNo;
    DRDelta = delta;
    // Assigning the drawing is what marks the drag as running. MouseMove and MouseUp ask the
    // document for it and keep no flag of their own.
    data.AssignXorDrawing(RuleDrawing(*this), nullptr);
    data.SetMouseCapture(this, MyLeft, MyTop);
    DRMax = -1;
    // The direction must be set before CreateResizingLine, which reads it. Both flags are cleared
    // as well as set, since they stay from the drag before.
    if (verticalRule)
        FState.Include(qxtsVerticalDraggedRule);
    else
        FState.Exclude(qxtsVerticalDraggedRule);
    if (verticalRule && changeTableWidth)
        FState.Include(qxtsDRChangeTableWidth);
    else
        FState.Exclude(qxtsDRChangeTableWidth);
    CreateResizingLine(data);
    // The cell editor's state is put away for the drag, and EndRuleDrag brings it back through
    // RestoreInplace.
    SaveInplace();
}

void TQXTableItemInfo::CreateResizingLine(TCustomQXFormattedData& data)
{
    FreeResizingLine();
    auto line = fw::Make<fw::TLine>();
    // Hidden until XorDrawing has given it a place, so that it does not show up at the wrong spot
    // first.
    line->SetVisible(false);
    line->LineType = FState.Has(qxtsVerticalDraggedRule) ? fw::ltLeft : fw::ltTop;
    const auto* style = data.GetQXStyle();
    line->Stroke = fw::TStrokeBrush(fw::bkSolid, style ? style->SelColor() : fw::TAlphaColor(0xFF000000));
    line->Stroke.SetDash(fw::sdDash);
    // The line lies right under the mouse and would otherwise take the moves and the release meant
    // for the document.
    line->SetHitTest(false);
    if (auto* parent = data.GetParentControl())
        line->SetParent(parent);
    FResizingLine = std::move(line);
}

void TQXTableItemInfo::FreeResizingLine()
{
    // Taken off its parent first, so that the control does not go on showing it.
    if (FResizingLine)
        FResizingLine->SetParent(nullptr);
    FResizingLine.reset();
}

// Moves the line control instead of painting on the canvas, which is only asked whether lines need
// an offset. The coordinates come relative to the visible part of the document.
void TQXTableItemInfo::XorDrawing(
    fw::TObject* sender, fw::TShiftState /*shift*/, float x, float y, TQXFMXCanvas& qxCanvas, bool /*postPaint*/)
{
    auto* data = dynamic_cast<TCustomQXFormattedData*>(sender);
    if (!data || !FResizingLine)
        return;
    const float h = data->GetHOffs();
    const float v = data->GetVOffs();
    const float e = data->GetQXDataExtraVOffs();
    const float thickness = FResizingLine->Stroke.Thickness;
    // The rule cannot pass the start of the column (row) before it; there is no upper limit.
    if (FState.Has(qxtsVerticalDraggedRule)) {
        // DRMin is in table coordinates, so the table's place less the scroll offset is added
        // before comparing. With DRMin 40, the table at 10 and a scroll offset of 30, the line
        // stops at 20.
        if (DRMin != -1)
            x = std::max(x, DRMin + (MyLeft - h));
        // Adding the scroll offset turns the position back into one within the whole document. The
        // line covers the height of the view, not just that of the table.
        FResizingLine->SetBounds(x + h, v + 0.5f + e, thickness, data->GetHeightRot() - 1);
    } else {
        if (DRMin != -1)
            y = std::max(y, DRMin + (MyTop - v));
        const float o = qxCanvas.NeedsLinePatternOffset() ? 0.5f : 0.0f;
        FResizingLine->SetBounds(o + h, y + v + e, data->GetWidthRot() - 2 * o, thickness);
    }
    FResizingLine->SetVisible(true);
}

void TQXTableItemInfo::EndRuleDrag(float x, float y, TCustomQXFormattedData& data)
{
    // Ended before the sizes change, so that mouse calls raised by the host's events no longer see
    // a drag.
    data.UnAssignXorDrawing(RuleDrawing(*this), nullptr);
    FreeResizingLine();
    // A refused or failed change still brings the cell editor back; the host told of the change may have
    // freed the document and this table with it.
    fw::Weak<TQXTableItemInfo> self(this);
    // Runs after success and after an exception alike. If the table is gone the document may be
    // too, so neither is touched.
    auto finish = [&] {
        if (!self)
            return;
        data.ReleaseMouseCapture(this);
        RestoreInplace();
    };
    try {
        // A release where the press was changes nothing.
        const bool allowed = BeforeChange();
        const bool vertical = FState.Has(qxtsVerticalDraggedRule);
        // Rule k follows column k - 1, so dragging rule 3 resizes column 2. The release position
        // is not clamped as the drawn line was; a release before DRMin can give a negative size,
        // which the setters raise to their minimum.
        if (allowed && vertical && x != DRCoord)
            ResizeCol(DRNo - 1, x - DRMin + DRDelta, FState.Has(qxtsDRChangeTableWidth));
        else if (allowed && !vertical && y != DRCoord)
            ResizeRow(DRNo - 1, y - DRMin + DRDelta);
    } catch (...) {
        finish();
        throw;
    }
    finish();
}

// ---- Resizing

namespace {

/// The editor that shows the table's root document, which reports resized items.
TCustomFolianEdit* RootEditor(TQXTableItemInfo& table)
{
    // A table nested in a cell reports to the editor of the outermost document. The result is null
    // when that document is shown by some other control or by none.
    auto* data = table.Rows()->FMainQXData;
    auto* root = data ? data->GetAbsoluteRootData() : nullptr;
    return root ? dynamic_cast<TCustomFolianEdit*>(root->GetParentControl()) : nullptr;
}

// The first value tells the direction, 0 for a row and 1 for a column, and the second is the
// index.
void ReportResize(TQXTableItemInfo& table, int val1, int val2)
{
    auto* editor = RootEditor(table);
    if (editor && editor->OnItemResize)
        editor->OnItemResize(editor, AsFormatted(table.Rows()->FMainQXData), table.GetMyItemNo(), val1, val2);
}

/// Calls `fn(cell, row, col)` once for every main cell that covers row `index` (`alongRow`) or column `index`.
template <class F> void ForMainCellsOn(TQXTableItemInfo& table, bool alongRow, int index, F fn)
{
    const int count = alongRow ? table.GetColCount() : table.GetRowCount();
    for (int i = 0; i < count;) {
        int mRow = 0;
        int mCol = 0;
        auto* main = table.Rows()->GetMainCell(alongRow ? index : i, alongRow ? i : index, mRow, mCol);
        // Steps past the whole span, so a merged cell is met once. If columns 1 and 2 of a row are
        // merged, the index goes from 0 to 1 and then to 3.
        i = alongRow ? mCol + main->FColSpan : mRow + main->FRowSpan;
        fn(*main, mRow, mCol);
    }
}

// Turns a measured length back into document units, the reverse of Px but without its minimum.
// Without a style the length is only rounded.
TQXStyleLength ToUnits(TQXTableItemInfo& table, float pixels)
{
    auto* data = table.Rows()->FMainQXData;
    auto* style = data ? data->GetQXStyle() : nullptr;
    return style ? style->PixelsToUnits(pixels, table.GetPixelsPerInch())
                 : static_cast<TQXStyleLength>(fw::Round(pixels));
}

} // namespace

// The height runs from the row's start to the dragged rule, so the paddings and half the rule are
// taken off to get the content height. With height 40, padding 2, spacing 2 and borders of 1 an
// inner row gets 40 - 4 - 2 = 34. The last row gives up half the outer frame instead.
void TQXTableItemInfo::SetRowHeight(int row, float height)
{
    const float vp = Px(*this, FCellVPadding);
    const float cb = Px(*this, FCellBorderWidth);
    const float v = height - 2 * vp;
    const bool last = row == GetRowCount() - 1;
    const float e = last ? v - (Px(*this, FBorderWidth) + Px(*this, FBorderVSpacing) + cb + 1) / 2
                         : v - (Px(*this, FCellVSpacing) / 2 + cb);
    bool anySet = false;
    ForMainCellsOn(*this, true, row, [&](TQXTableCellData& cell, int mRow, int mCol) {
        // Only cells that lie wholly in this row take the height directly. If there are none, the
        // merged cells that end here have to carry it.
        if (mRow == row && cell.FRowSpan == 1) {
            SetCellBestHeight(e < 0 ? 0 : ToUnits(*this, e), mRow, mCol);
            anySet = true;
        }
    });
    // A merged cell that ends in this row takes what its own cells leave, or all of it when alone.
    ForMainCellsOn(*this, true, row, [&](TQXTableCellData& cell, int mRow, int mCol) {
        if (mRow == row || mRow + cell.FRowSpan - 1 != row)
            return;
        TQXStyleLength value = 0;
        if (!anySet) {
            // Measured from the top of the merged cell to the new lower edge of the row. With the
            // row at 100, a content height of 34 and the cell's top at 60 the value is 74.
            const float h = Fmt->RowStarts[row] + e - cell.FTop;
            value = h < 0 ? 0 : ToUnits(*this, h);
        }
        SetCellBestHeight(value, mRow, mCol);
    });
}

void TQXTableItemInfo::ResizeRow(int index, float height)
{
    if (index < 0 || index >= GetRowCount() || !HasLayout(*this))
        return;
    InitUndo(qxutResize);
    {
        // The guard closes the undo step even when setting the height throws.
        fw::ScopeGuard done([this] { DoneUndo(); });
        SetRowHeight(index, height);
    }
    Fmt->FWidth = 0;
    auto* data = dynamic_cast<TQXEditQXData*>(FRows->FMainQXData);
    if (!data)
        return;
    // The host hears of the change first, and may free the document and this table with it.
    fw::Weak<TQXTableItemInfo> self(this);
    data->Reformat(false, false, false, GetMyItemNo(), false, false);
    if (!self)
        return;
    data->Invalidate();
    Change();
    if (self)
        ReportResize(*this, 0, index);
}

// With adjustingNext the width belongs to column col - 1, so col must be at least 1. All positions
// come from the layout as it was before the change.
void TQXTableItemInfo::SetColWidth(int col, float width, bool adjustingNext)
{
    const float c = Px(*this, FCellHSpacing);
    const float h = Px(*this, FCellBorderWidth);
    const float p = Px(*this, FCellHPadding);
    const float l = Px(*this, FBorderWidth) + Px(*this, FBorderHSpacing) + h;
    const bool last = col == GetColCount() - 1;
    float m = width;
    if (adjustingNext) {
        // `width` is the new width of the column before: this one keeps what is left up to its right rule.
        const float r = last ? Fmt->FWidth - l / 2 : Fmt->ColStarts[col + 1] - (h + (c + 1) / 2);
        // What the column before gains, this one loses. With starts 0, 100, 200, spacing 2 and
        // borders of 1, the right rule is at 197.5. A width of 97.5 before it leaves 97.5 here,
        // and a width of 110 leaves 85.
        m = r - Fmt->ColStarts[col - 1] - width - (c + 1) / 2 - h;
    }
    const float w = m - 2 * p - (last ? (l + 1) / 2 : h + c / 2);
    // Kept at 1 or more, because the same field holds percent widths as negative numbers.
    const TQXHTMLLength best = w <= 0 ? 1 : ToUnits(*this, w);
    ForMainCellsOn(*this, false, col, [&](TQXTableCellData& cell, int mRow, int mCol) {
        if (mCol == col && cell.FColSpan == 1)
            SetCellBestWidth(best, mRow, mCol);
    });
    if (adjustingNext)
        return;
    // A merged cell that ends in this column grows or shrinks with it.
    ForMainCellsOn(*this, false, col, [&](TQXTableCellData& cell, int mRow, int mCol) {
        if (mCol == col || mCol + cell.FColSpan - 1 != col)
            return;
        // The merged cell's present width loses the column's old part and gains the new one. With
        // 210 in all, an old column of 100, a new width of 130 and padding 5 it becomes 210 - 100
        // + 120 = 230.
        const TQXHTMLLength mw = ToUnits(*this, cell.FWidth - Fmt->ColWidths[col] + (width - 2 * p));
        SetCellBestWidth(mw <= 0 ? 1 : mw, mRow, mCol);
    });
}

// Widths here are shares of the table's width without its extra horizontal space. They are stored
// as negative numbers, and nothing is changed when that base is not positive.
void TQXTableItemInfo::SetPercentColWidth(int col, float width)
{
    const float c = Px(*this, FCellHSpacing);
    const float h = Px(*this, FCellBorderWidth);
    const float l = Px(*this, FBorderWidth) + Px(*this, FBorderHSpacing) + h;
    const float base = Fmt->FWidth - GetHorzExtraPix(FMinLineWidth);
    if (base <= 0)
        return;
    const bool last = col == GetColCount() - 1;
    const float w = last ? width - l / 2 : width - h - c / 2;
    // The paddings stay in, unlike in SetColWidth. A width of 152 with spacing 2 and borders of 1
    // leaves 150, which on a base of 600 is 25 percent and is stored as -25.
    const int percent = fw::Round(double(w) * 100 / base);
    bool anySet = false;
    ForMainCellsOn(*this, false, col, [&](TQXTableCellData& cell, int mRow, int mCol) {
        if (mCol == col && cell.FColSpan == 1) {
            SetCellBestWidth(percent <= 0 ? -1 : -percent, mRow, mCol);
            anySet = true;
        }
    });
    ForMainCellsOn(*this, false, col, [&](TQXTableCellData& cell, int mRow, int mCol) {
        if (mCol == col || mCol + cell.FColSpan - 1 != col)
            return;
        TQXHTMLLength value = 0;
        if (!anySet) {
            // Without cells of its own the column is sized through the merged cell, from its left
            // edge to the new right one. With the column at 200, w 150, the cell at 50 and a base
            // of 600 this is 300 of 600, stored as -50. If the column has own cells, the merged
            // one gets 0.
            value = -fw::Round(double(Fmt->ColStarts[col] + w - cell.FLeft) * 100 / base);
            if (value >= 0)
                value = -1;
        }
        SetCellBestWidth(value, mRow, mCol);
    });
}

void TQXTableItemInfo::ResizeCol(int index, float width, bool shift)
{
    if (index < 0 || index >= GetColCount() || !HasLayout(*this))
        return;
    const int itemNo = GetMyItemNo();
    // The value returned has to reach EndModify with the same item number once the widths are set.
    const float modifyData = BeginModify(itemNo);
    InitUndo(qxutResize);
    {
        fw::ScopeGuard done([this] { DoneUndo(); });
        // A column keeps its kind of width: percentages stay percentages and fixed widths stay
        // fixed.
        if (FRows->IsPercentWidthColumn(index))
            SetPercentColWidth(index, width);
        else {
            SetColWidth(index, width, false);
            // The next column takes up the difference, so that the table keeps its width.
            if (!shift && index + 1 < GetColCount() && !FRows->IsPercentWidthColumn(index + 1))
                SetColWidth(index + 1, width, true);
        }
    }
    // Must come after the setters, which still measure against the old table width.
    Fmt->FWidth = 0;
    // The host hears of the change first, and may free the document and this table with it.
    fw::Weak<TQXTableItemInfo> self(this);
    EndModify(itemNo, modifyData);
    if (!self)
        return;
    Change();
    if (self)
        ReportResize(*this, 1, index);
}

// ---- Keyboard and moving between cells

void TQXTableItemInfo::KeyDown(std::uint16_t key, fw::TShiftState /*shift*/)
{
    auto* data = AsFormatted(FRows->FMainQXData);
    // The keys act on an existing cell selection alone; without one the call changes nothing.
    if (!FState.Has(qxtsSelExists) || !data || !data->GetOptions().Has(qxoAllowSelection)
        || FOptions.Has(qxtoNoCellSelect))
        return;
    const int oldRowOffs = FSelRowOffs;
    const int oldColOffs = FSelColOffs;
    switch (key) {
    case fw::vk::Left:
        // The start cell stays and the opposite corner moves. Starting in column 2 with offset -2
        // the corner is in column 0, so another step to the left is refused.
        if (FSelStartCol + FSelColOffs <= 0)
            return;
        --FSelColOffs;
        break;
    case fw::vk::Up:
        if (FSelStartRow + FSelRowOffs <= 0)
            return;
        --FSelRowOffs;
        break;
    case fw::vk::Right:
        if (FSelStartCol + FSelColOffs >= GetColCount() - 1)
            return;
        ++FSelColOffs;
        break;
    case fw::vk::Down:
        if (FSelStartRow + FSelRowOffs >= GetRowCount() - 1)
            return;
        ++FSelRowOffs;
        break;
    default:
        break;
    }
    if (FSelRowOffs != 0 || FSelColOffs != 0)
        FState.Include(qxtsSelExists);
    else if (FStoredInplace.Stored)
        FState.Exclude(qxtsSelExists);
    UpdateCellSelEx(FSelStartRow, FSelStartCol, oldRowOffs, oldColOffs);
    data->Invalidate();
    // Back at the start cell: editing that cell again, with its old caret and selection. (Reopening hands the
    // stored state over and forgets it.)
    if (!FState.Has(qxtsSelExists))
        RestoreInplace();
}

bool TQXTableItemInfo::GetCellTo(
    int row, int col, TQXCellDirection dir, int& newRow, int& newCol, bool quiet, bool canAddRow)
{
    const int rows = GetRowCount();
    const int cols = GetColCount();
    if (row < 0 || col < 0 || row >= rows || col >= cols)
        return false;
    auto mainAt = [&](int r, int c) {
        // The neighbouring position may lie inside a merged cell, so the answer is that cell's
        // main position.
        FRows->GetMainCell(r, c, newRow, newCol);
        return true;
    };
    // The steps right and down start from the far edge of a merged cell, so that they do not end
    // up in the same cell.
    const auto* cell = GetCells(row, col);
    const int cs = cell ? cell->FColSpan : 1;
    const int rs = cell ? cell->FRowSpan : 1;
    switch (dir) {
    case qxcdLeft:
        if (row == 0 && col == 0)
            return false;
        if (col > 0)
            return mainAt(row, col - 1);
        // From the first column the step goes on to the last cell before it in reading order, in a
        // row above. It is quiet, because an arrow key may simply leave the table.
        return GetCellTo(row, col, qxcdPrev, newRow, newCol, true, false);
    case qxcdUp:
        return row > 0 && mainAt(row - 1, col);
    case qxcdRight:
        if (col + cs >= cols && row + rs >= rows)
            return false;
        if (col + cs < cols)
            return mainAt(row, col + cs);
        return GetCellTo(row, col, qxcdNext, newRow, newCol, true, false);
    case qxcdDown:
        return row + rs < rows && mainAt(row + rs, col);
    case qxcdNext:
    case qxcdPrev: {
        int r = row;
        int c = col;
        if (StepInReadingOrder(*this, r, c, dir == qxcdNext)) {
            newRow = r;
            newCol = c;
            return true;
        }
        // The repeated call may not add a row again, so one request appends at most one.
        if (dir == qxcdNext && canAddRow && AppendRowForTab())
            return GetCellTo(row, col, qxcdNext, newRow, newCol, quiet, false);
        if (!quiet)
            if (auto* data = FRows->FMainQXData)
                data->Beep();
        return false;
    }
    case qxcdDocTop:
    case qxcdDocBottom:
        return false;
    }
    return false;
}

bool TQXTableItemInfo::AppendRowForTab()
{
    auto* data = AsFormatted(FRows->FMainQXData);
    if (!FState.Has(qxtsInserted) || !IsInEditor() || !data)
        return false;
    const int itemNo = GetMyItemNo();
    // The host is asked last, once nothing else stands in the way of the new row.
    if (itemNo < 0 || data->IsItemParaProtected(itemNo) || !BeforeChange())
        return false;
    const float modifyData = BeginModify(itemNo);
    InsertRows(GetRowCount(), 1, GetRowCount() - 1, false);
    EndModify(itemNo, modifyData);
    Change();
    return true;
}

bool TQXTableItemInfo::EnterItem(TQXEnterDirection from, float coord)
{
    // A table without columns has no cell to enter, as one without rows.
    if (FRows->Empty() || !FOptions.Has(qxtoEditing))
        return false;
    const int lastRow = GetRowCount() - 1;
    const int lastCol = GetColCount() - 1;
    int row = 0;
    int col = 0;
    switch (from) {
    // Coming from the side, the coordinate plays no part: the first cell is entered from the left
    // and the last one from the right.
    case qxedLeft:
        CreateInplace(-1, 0, 0, false, true, false, false);
        return true;
    case qxedRight:
        FRows->GetMainCell(lastRow, lastCol, row, col);
        CreateInplace(-1, row, col, false, false, true, false);
        return true;
    case qxedTop:
    case qxedBottom:
        break;
    }
    // A coordinate between two columns enters no cell, and the caller is told so.
    const int c = GetColNo(coord);
    if (c < 0)
        return false;
    const bool top = from == qxedTop;
    FRows->GetMainCell(top ? 0 : lastRow, c, row, col);
    fw::Weak<TQXTableItemInfo> self(this);
    CreateInplace(-1, row, col, false, top, true, false);
    // The table is tested before its editor is looked up, since opening a cell may have freed it.
    // The item counts as entered even if no editor opened.
    auto* editor = self ? CellEditor(*this) : nullptr;
    if (!editor || !IsEdited(*this, row, col))
        return true;
    // The caret keeps its x, on the first line from above, on the last from below.
    auto* editorData = editor->EditData();
    // A height of 0 finds the first line, and the full height of the content the last.
    const float y = top ? 0 : editorData->GetHeightRot();
    int drawItemNo = -1;
    int drawItemOffs = 0;
    editorData->FindDrawItemForSel(
        coord - Fmt->ColStarts[col], y, drawItemNo, drawItemOffs, false, false, false, false);
    // Nothing was found at that place, so the caret stays where opening the editor put it.
    if (drawItemNo < 0)
        return true;
    int itemNo = -1;
    int itemOffs = 0;
    // The position found counts drawn pieces, while the selection is set in items and offsets, so
    // it is converted first. Equal bounds then place the caret without selecting anything.
    editorData->DrawItem2Item(drawItemNo, drawItemOffs, itemNo, itemOffs);
    editorData->SetSelectionBounds(itemNo, itemOffs, itemNo, itemOffs);
    return true;
}

} // namespace folian
