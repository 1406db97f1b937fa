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

#include <algorithm>
#include <cmath>

namespace folian {

namespace {

/// A table length in framework units at the document's resolution, never thinner than the thinnest line.
float Px(TQXTableItemInfo& table, TQXStyleLength value)
{
    auto* data = table.FRows->FMainQXData;
    auto* style = data ? data->GetQXStyle() : nullptr;
    return style ? style->GetAsPixels(value, table.GetPixelsPerInch(), table.FMinLineWidth) : static_cast<float>(value);
}

/// The layout lists cover the grid: both counts are positive and every list has an entry for each.
bool HasLayout(const TQXTableItemInfo& table)
{
    const auto& fmt = *table.Fmt;
    const int rows = table.GetRowCount();
    const int cols = table.GetColCount();
    return rows > 0 && cols > 0 && fmt.RowStarts.Count() >= rows && fmt.RowHeights.Count() >= rows
        && fmt.ColStarts.Count() >= cols && fmt.ColWidths.Count() >= cols;
}

/// One axis of the rule test: the rule at `coord` among `starts`, or -1.
int RuleAt(float coord, float extent, float outer, float inner, const TQXFMXCoordList& starts, int count,
    float& minCoord, float& zeroChange, bool isStrict)
{
    if (isStrict && (coord < 0 || coord > extent))
        return -1;
    coord = std::clamp(coord, 0.0f, extent);
    // A rule is hit within half its width, but never less than 3 units away.
    auto inEps = [coord](float a, float w) { return std::fabs(a - coord) <= std::max(w / 2, 3.0f); };
    if (inEps(outer / 2, outer)) {
        minCoord = -1;
        zeroChange = outer / 2;
        return 0;
    }
    if (inEps(extent - outer / 2, outer)) {
        minCoord = starts[count - 1];
        zeroChange = extent - outer / 2;
        return count;
    }
    for (int k = 1; k < count; ++k)
        if (inEps(starts[k] - inner / 2, inner)) {
            minCoord = starts[k - 1];
            zeroChange = starts[k] - (inner + 1) / 2;
            return k;
        }
    return -1;
}

/// The row or column of a coordinate over the starts of `count` entries.
int IndexAt(float coord, const TQXFMXCoordList& starts, int count)
{
    if (count < 2)
        return 0;
    int lo = 1;
    int hi = count - 1;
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
        if (starts[i] > coord)
            break;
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

bool TQXTableItemInfo::GetCellAt(float x, float y, int& row, int& col, bool ignoreBorders)
{
    if (!HasLayout(*this))
        return false;
    if (!ignoreBorders) {
        auto* first = GetCells(0, 0);
        const float l = first ? first->FLeft : 0;
        const float t = first ? first->FTop : 0;
        if (!QX_PointInRect(x, y, l, t, Fmt->FWidth - 2 * l - 1, Fmt->FHeight - 2 * t - 1))
            return false;
    }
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
    const float cb = Px(*this, FCellBorderWidth);
    const float h = Px(*this, FCellHSpacing) + 2 * cb;
    const float v = Px(*this, FCellVSpacing) + 2 * cb;
    return QX_PointInRect(
        x, y, cell->FLeft + 1 + h / 2, cell->FTop + 1 + v / 2, cell->FWidth - 2 - h, cell->FHeight - 2 - v);
}

bool TQXTableItemInfo::GetCellAt_ForMouse(float x, float y, int& row, int& col)
{
    // The zones along a cell's edges belong to the rules and to row and column selection.
    auto insideMargins = [&](int r, int c) {
        const auto* cell = GetCells(r, c);
        if (!cell)
            return false;
        const bool rowSizing = FOptions.Has(qxtoRowSizing);
        const bool colSizing = FOptions.Has(qxtoColSizing);
        const float top = (r == 0 && FOptions.Has(qxtoColSelect)) ? 3.0f : (rowSizing ? 1.0f : 0.0f);
        const float bottom = rowSizing ? (r + cell->FRowSpan >= GetRowCount() ? 3.0f : 1.0f) : 0.0f;
        const float left = (c == 0 && FOptions.Has(qxtoRowSelect)) ? 3.0f : (colSizing ? 1.0f : 0.0f);
        const float right = colSizing ? (c + cell->FColSpan >= GetColCount() ? 3.0f : 1.0f) : 0.0f;
        return QX_PointInRect(
            x, y, cell->FLeft + left, cell->FTop + top, cell->FWidth - left - right, cell->FHeight - top - bottom);
    };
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
    FLastCellMovedAbove = nullptr;
}

namespace {

TCustomQXFormattedData* AsFormatted(TCustomQXData* data)
{
    return dynamic_cast<TCustomQXFormattedData*>(data);
}

} // namespace

// ---- Dragging a rule

void TQXTableItemInfo::CreateResizingLine(TCustomQXFormattedData& data)
{
    FreeResizingLine();
    auto line = fw::Make<fw::TLine>();
    line->SetVisible(false);
    line->LineType = FState.Has(qxtsVerticalDraggedRule) ? fw::ltLeft : fw::ltTop;
    const auto* style = data.GetQXStyle();
    line->Stroke = fw::TStrokeBrush(fw::bkSolid, style ? style->SelColor() : fw::TAlphaColor(0xFF000000));
    line->Stroke.SetDash(fw::sdDash);
    line->SetHitTest(false);
    if (auto* parent = data.GetParentControl())
        line->SetParent(parent);
    FResizingLine = std::move(line);
}

void TQXTableItemInfo::FreeResizingLine()
{
    if (FResizingLine)
        FResizingLine->SetParent(nullptr);
    FResizingLine.reset();
}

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
        if (DRMin != -1)
            x = std::max(x, DRMin + (MyLeft - h));
        FResizingLine->SetBounds(x + h, v + 0.5f + e, thickness, data->GetHeightRot() - 1);
    } else {
        if (DRMin != -1)
            y = std::max(y, DRMin + (MyTop - v));
        const float o = qxCanvas.NeedsLinePatternOffset() ? 0.5f : 0.0f;
        FResizingLine->SetBounds(o + h, y + v + e, data->GetWidthRot() - 2 * o, thickness);
    }
    FResizingLine->SetVisible(true);
}

// ---- Resizing

namespace {

/// The editor that shows the table's root document, which reports resized items.
TCustomFolianEdit* RootEditor(TQXTableItemInfo& table)
{
    auto* data = table.FRows->FMainQXData;
    auto* root = data ? data->GetAbsoluteRootData() : nullptr;
    return root ? dynamic_cast<TCustomFolianEdit*>(root->GetParentControl()) : nullptr;
}

void ReportResize(TQXTableItemInfo& table, int val1, int val2)
{
    auto* editor = RootEditor(table);
    if (editor && editor->OnItemResize)
        editor->OnItemResize(editor, AsFormatted(table.FRows->FMainQXData), table.GetMyItemNo(), val1, val2);
}

TQXStyleLength ToUnits(TQXTableItemInfo& table, float pixels)
{
    auto* data = table.FRows->FMainQXData;
    auto* style = data ? data->GetQXStyle() : nullptr;
    return style ? style->PixelsToUnits(pixels, table.GetPixelsPerInch())
                 : static_cast<TQXStyleLength>(fw::Round(pixels));
}

} // namespace

void TQXTableItemInfo::SetRowHeight(int row, float height)
{
    const float vp = Px(*this, FCellVPadding);
    const float cb = Px(*this, FCellBorderWidth);
    const float v = height - 2 * vp;
    const bool last = row == GetRowCount() - 1;
    const float e = last ? v - (Px(*this, FBorderWidth) + Px(*this, FBorderVSpacing) + cb + 1) / 2
                         : v - (Px(*this, FCellVSpacing) / 2 + cb);
    bool anySet = false;
    for (int c = 0; c < GetColCount(); ++c)
        if (auto* cell = GetCells(row, c); cell && cell->FRowSpan == 1) {
            SetCellBestHeight(e < 0 ? 0 : ToUnits(*this, e), row, c);
            anySet = true;
        }
    // A merged cell that ends in this row takes what its own cells leave, or all of it when alone.
    for (int c = 0; c < GetColCount();) {
        int mRow = 0;
        int mCol = 0;
        auto* main = FRows->GetMainCell(row, c, mRow, mCol);
        c = mCol + main->FColSpan;
        if (mRow == row || mRow + main->FRowSpan - 1 > row)
            continue;
        TQXStyleLength value = 0;
        if (!anySet) {
            const float h = Fmt->RowStarts[row] + e - main->FTop;
            value = h < 0 ? 0 : ToUnits(*this, h);
        }
        SetCellBestHeight(value, mRow, mCol);
    }
}

void TQXTableItemInfo::ResizeRow(int index, float height)
{
    if (index < 0 || index >= GetRowCount() || !HasLayout(*this))
        return;
    InitUndo(qxutResize);
    {
        fw::ScopeGuard done([this] { DoneUndo(); });
        SetRowHeight(index, height);
    }
    Fmt->FWidth = 0;
    auto* data = dynamic_cast<TQXEditQXData*>(FRows->FMainQXData);
    if (!data)
        return;
    data->Reformat(false, false, false, GetMyItemNo(), false, false);
    data->Invalidate();
    Change();
    ReportResize(*this, 0, index);
}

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
        m = r - Fmt->ColStarts[col - 1] - width - (c + 1) / 2 - h;
    }
    const float w = m - 2 * p - (last ? (l + 1) / 2 : h + c / 2);
    const TQXHTMLLength best = w <= 0 ? 1 : ToUnits(*this, w);
    for (int r = 0; r < GetRowCount(); ++r)
        if (auto* cell = GetCells(r, col); cell && cell->FColSpan == 1)
            SetCellBestWidth(best, r, col);
    if (adjustingNext)
        return;
    // A merged cell that ends in this column grows or shrinks with it.
    for (int r = 0; r < GetRowCount();) {
        int mRow = 0;
        int mCol = 0;
        auto* main = FRows->GetMainCell(r, col, mRow, mCol);
        r = mRow + main->FRowSpan;
        if (mCol == col || mCol + main->FColSpan - 1 > col)
            continue;
        const float mw = main->FWidth - Fmt->ColWidths[col] + (width - 2 * p);
        SetCellBestWidth(mw <= 0 ? 1 : ToUnits(*this, mw), mRow, mCol);
    }
}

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
    const int percent = fw::Round(double(w) * 100 / base);
    bool anySet = false;
    for (int r = 0; r < GetRowCount(); ++r)
        if (auto* cell = GetCells(r, col); cell && cell->FColSpan == 1) {
            SetCellBestWidth(percent <= 0 ? -1 : -percent, r, col);
            anySet = true;
        }
    for (int r = 0; r < GetRowCount();) {
        int mRow = 0;
        int mCol = 0;
        auto* main = FRows->GetMainCell(r, col, mRow, mCol);
        r = mRow + main->FRowSpan;
        if (mCol == col || mCol + main->FColSpan - 1 > col)
            continue;
        TQXHTMLLength value = 0;
        if (!anySet) {
            value = -fw::Round(double(Fmt->ColStarts[col] + w - main->FLeft) * 100 / base);
            if (value >= 0)
                value = -1;
        }
        SetCellBestWidth(value, mRow, mCol);
    }
}

void TQXTableItemInfo::ResizeCol(int index, float width, bool shift)
{
    if (index < 0 || index >= GetColCount() || !HasLayout(*this))
        return;
    const int itemNo = GetMyItemNo();
    const float modifyData = BeginModify(itemNo);
    InitUndo(qxutResize);
    {
        fw::ScopeGuard done([this] { DoneUndo(); });
        if (FRows->IsPercentWidthColumn(index))
            SetPercentColWidth(index, width);
        else {
            SetColWidth(index, width, false);
            // The next column takes up the difference, so that the table keeps its width.
            if (!shift && index + 1 < GetColCount() && !FRows->IsPercentWidthColumn(index + 1))
                SetColWidth(index + 1, width, true);
        }
    }
    Fmt->FWidth = 0;
    EndModify(itemNo, modifyData);
    Change();
    ReportResize(*this, 1, index);
}

} // namespace folian
