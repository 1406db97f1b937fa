// Hit testing in table coordinates: X from the table's left edge, Y from its top edge, in the units of the
// current layout. Rules are numbered from the outer border: vertical rule 0 is the left border, rule
// ColCount the right one, and rule k lies between columns k - 1 and k.

#include "tables/fmxQXTable.h"

#include "document/fmxCQXData.h"
#include "formatting/fmxCQXFData.h"
#include "foundation/fmxQXFuncs.h"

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

} // namespace folian
