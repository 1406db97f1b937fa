#pragma once

// What the files of the table's layout share: lengths in device pixels of one pass, and what a pass reads of
// the cells, with the table's minimum width from it. Only the layout's own files include this.

#include "tables/fmxQXTable.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace folian::tablelayout {

using Lengths = TQXTableLengths;

inline TQXStyle* TableStyle(const TQXTableItemInfo& table)
{
    return table.Rows()->FMainQXData ? table.Rows()->FMainQXData->GetQXStyle() : nullptr;
}

struct Converter {
    TQXStyle* Style;
    const TQXScreenAndDevice* Sad;
    float Ppi;
    float MinNonZero;
    float X(TQXStyleLength v) const
    {
        return Style ? Style->GetAsDevicePixelsX(v, Sad, Ppi, MinNonZero, false) : static_cast<float>(v);
    }
    float Y(TQXStyleLength v) const
    {
        return Style ? Style->GetAsDevicePixelsY(v, Sad, Ppi, MinNonZero, false) : static_cast<float>(v);
    }
};

inline Converter MakeConverter(TQXTableItemInfo& table, float minNonZero)
{
    return Converter{TableStyle(table), table.OutputDevice(), table.GetPixelsPerInch(), minNonZero};
}

inline Lengths GetLengths(const TQXTableItemInfo& t, const Converter& cv)
{
    Lengths l;
    l.hp = cv.X(t.CellHPadding());
    l.vp = cv.Y(t.CellVPadding());
    l.hs = cv.X(t.CellHSpacing());
    l.vs = cv.Y(t.CellVSpacing());
    l.cbx = cv.X(t.CellBorderWidth());
    l.cby = cv.Y(t.CellBorderWidth());
    l.bwx = cv.X(t.BorderWidth());
    l.bwy = cv.Y(t.BorderWidth());
    l.bhs = cv.X(t.BorderHSpacing());
    l.bvs = cv.Y(t.BorderVSpacing());
    return l;
}

inline float HorzFrame(const Lengths& l, int n)
{
    return 2 * (l.bwx + l.bhs) + l.hs * static_cast<float>(n - 1) + 2 * static_cast<float>(n) * l.cbx;
}

// The cell that the open cell editor edits on screen, with its position; no cell otherwise.
struct EditedCell {
    TQXTableCellData* Cell = nullptr;
    int Row = -1;
    int Col = -1;
};

EditedCell EditedOf(TQXTableItemInfo& t);

// A change in the cell editor drives the pass: since the last one only the edited cell's content has changed.
bool EditorDriven(const TQXTableItemInfo& t, const EditedCell& edited);

// The largest percentage width of the column's one-column cells for the base `width`, as
// `TQXTableRows::GetPercentColWidth` answers it: the product is monotonic in the percentage, so the smallest or
// the largest percentage gives it.
float PercentColWidth(const TQXColumnFacts& f, int c, float width);

// What one layout pass or minimum-width call reads of the cells: taken from the table's memo in a pass that a
// change in the cell editor drives, which then measures the edited cell alone; else gathered from the grid,
// and kept in the memo while a cell editor is open.
class PassInputs {
public:
    PassInputs(TQXTableItemInfo& t, TQXTableLayoutMemo& memo, const TQXScreenAndDevice* sad, TQXFMXCanvas* canvas,
        float minLineWidth);
    const TQXColumnFacts& Facts() const { return FFacts; }
    /// The content minimum of every column, the edited cell's included.
    const std::vector<float>& ContentMin() const { return FContentMin; }
    float SpanningMin(std::size_t i) const { return FMins.SpanningMin[i]; }
    const EditedCell& Edited() const { return FEdited; }
    /// The style sheet's stamp while a cell editor is open; 0 otherwise.
    std::uint64_t StyleStamp() const { return FStamp; }

private:
    EditedCell FEdited;
    std::uint64_t FStamp = 0;
    TQXColumnFacts FFacts;
    TQXColumnMinimums FMins;
    std::vector<float> FContentMin;
};

// The minimum width of the table (`DoGetMinWidth`) from what the pass read of the cells.
float MinWidthOf(
    TQXTableItemInfo& t, const PassInputs& in, const Lengths& l, const Converter& cv, bool includeBestWidths);

} // namespace folian::tablelayout
