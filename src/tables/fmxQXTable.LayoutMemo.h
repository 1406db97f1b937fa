#pragma once

// What a table keeps of its last screen layouts while its cell editor is open, so that a change in the editor
// measures only the edited cell and lays out again only what that cell moves.
//
// Invariants: while `Valid`, the facts and minimums describe every cell but `Edited` as they are now; while
// `Laid`, the screen record and the cells' rectangles are what the last screen pass left, and no cell but the
// edited one has changed since. The table's properties (`Changed`), its grid (every structural operation closes
// the cell editor and calls `Changed`), a cell's content (`ForgetMinWidth`) and the screen record (read from a
// cache, taken from a print pass, cleared) drop both. Only a pass that a change in the cell editor drives reads
// them, and only under the keys they hold.

#include "tables/fmxQXTableTypes.h"

#include <cstdint>
#include <vector>

namespace folian {

class TQXTableCellData;
class TQXStyle;
class TQXFMXCanvas;

/// The lengths of a table in device pixels of one pass.
struct TQXTableLengths {
    float hp = 0, vp = 0, hs = 0, vs = 0, cbx = 0, cby = 0, bwx = 0, bwy = 0, bhs = 0, bvs = 0;
    bool operator==(const TQXTableLengths&) const = default;
};

/// A cell that spans several columns or rows, with its main position.
struct TQXSpanningCell {
    int Row = 0;
    int Col = 0;
    TQXTableCellData* Cell = nullptr;
};

/// What the column calculation reads of the cells' properties, gathered in one walk over the grid.
struct TQXColumnFacts {
    std::vector<TQXStyleLength> AbsBest; ///< The column's absolute best width (style units); 0 if none.
    std::vector<TQXHTMLLength> PercentLow; ///< Smallest and largest percentage of its one-column cells;
    std::vector<TQXHTMLLength> PercentHigh; ///< 0 when none has a percentage.
    std::vector<char> PercentColumn; ///< Some cell with a percentage width ends in the column.
    std::vector<TQXSpanningCell> ColSpanning; ///< Cells spanning columns, rows top to bottom.
    std::vector<TQXSpanningCell> RowSpanning; ///< Cells spanning rows, rows top to bottom.
    bool FixedWidth = false; ///< `IsFixedWidthTable`.
    bool VerticalText = false; ///< Some cell has turned text.
};

/// The cells' minimum widths on one canvas, by column. With an edited cell, `ContentMin` leaves that cell out:
/// its minimum is measured again in every pass.
struct TQXColumnMinimums {
    bool Valid = false;
    TQXCanvasMeasureKey Canvas;
    float MinLineWidth = 0;
    std::vector<float> ContentMin; ///< Largest minimum width of the column's one-column cells.
    std::vector<float> SpanningMin; ///< The minimum width of each cell of `ColSpanning`.
};

/// What a table keeps of its last layouts on screen while its cell editor is open.
struct TQXTableLayoutMemo {
    bool Valid = false;
    /// Counts the drops, so that a pass during which the memo was dropped does not fill it.
    std::uint64_t Revision = 0;
    // What the facts and minimums hold for.
    const TQXStyle* Style = nullptr;
    std::uint64_t StyleStamp = 0;
    const TQXTableCellData* Edited = nullptr;
    int Rows = 0;
    int Cols = 0;
    TQXColumnFacts Facts;
    /// The newest in front, for the two canvases last measured on.
    TQXColumnMinimums Minimums[2];

    /// The last screen pass, when `Laid`: its document width, canvas scale and lengths, the column pass's widths and
    /// table width before pixel alignment, and every row's height from its own cells before cells spanning
    /// rows widened it.
    bool Laid = false;
    float DocWidth = 0;
    double Scale = 1;
    TQXTableLengths Lengths;
    std::vector<float> Widths;
    float Width = 0;
    float AlignedWidth = 0; ///< The table's width after pixel alignment.
    std::vector<float> BaseHeights;
    /// Every cell but the edited one was formatted at its width under `LaidStamp`, so a pass that keeps the
    /// widths leaves their lines as they are.
    bool OthersKept = false;
    std::uint64_t LaidStamp = 0;
};

} // namespace folian
