#pragma once

// The lengths of a table on printed pages in device pixels, and the steps from row to row, shared by the
// table's drawing and its cutting into parts.

#include "tables/fmxQXTable.Cell.h"
#include "tables/fmxQXTable.Rows.h"
#include "tables/fmxQXTable.h"

#include <algorithm>

namespace folian::tableprint {

/// How far a bottom may pass a limit before it counts as passing it.
inline constexpr float FitTolerance = 0.001f;

/// The table's lengths in device pixels of a print record.
struct DeviceLengths {
    float vp = 0, vs = 0, cby = 0, bwy = 0, bvs = 0;
};

inline DeviceLengths LengthsOf(TQXTableItemInfo& table, const TQXScreenAndDevice& sad, float minLineWidth)
{
    DeviceLengths l;
    TQXStyle* style = table.Rows()->FMainQXData ? table.Rows()->FMainQXData->GetQXStyle() : nullptr;
    if (!style)
        return l;
    auto y = [&](TQXStyleLength v) {
        return style->GetAsDevicePixelsY(v, &sad, table.GetPixelsPerInch(), minLineWidth, false);
    };
    l.vp = y(table.CellVPadding());
    l.vs = y(table.CellVSpacing());
    l.cby = y(table.CellBorderWidth());
    l.bwy = y(table.BorderWidth());
    l.bvs = y(table.BorderVSpacing());
    return l;
}

/// How far the part's next row start lies below row `r`'s start: to the next row, or for the last row to
/// where a row after it would start.
inline float RowAdvance(const TQXTableItemFormattingInfo& fmt, const DeviceLengths& l, int r)
{
    if (r + 1 < fmt.RowStarts.Count())
        return fmt.RowStarts[r + 1] - fmt.RowStarts[r];
    return fmt.RowHeights[r] + 2 * l.vp + 2 * l.cby + l.vs;
}

/// The last row that a cell starting in rows `first`..`last` reaches: the rows of a group that no page break
/// may cut.
inline int GroupEnd(TQXTableItemInfo& table, int first)
{
    int end = first;
    for (int r = first; r <= end && r < table.GetRowCount(); ++r)
        for (int c = 0; c < table.GetColCount(); ++c)
            if (auto* cell = table.GetCells(r, c))
                end = std::max(end, r + cell->FRowSpan - 1);
    return std::min(end, table.GetRowCount() - 1);
}

} // namespace folian::tableprint
