#pragma once

// Copies of a block of a table's cells and of a range of a document's items, made once and put back as
// often as needed: a report repeats its template that way once per record.
//
// A copy is exact: putting it gives what saving the same cells or items to a native-format stream and
// reading that stream there gives. It is cheaper than the stream, though: text and pictures are copied item
// by item (a picture shares or copies its decoded image, it is never decoded again), a plain table cell by
// cell, and only other items that hold documents of their own (notes, text boxes, tables of other classes,
// whose extra parts only their streams carry) go through the stream, one item at a time.
//
// The kept cells and items live in a table of their own that is never inserted anywhere; it names the
// source's document, so style numbers keep their meaning. Copies go into tables and documents of that same
// document.

#include "tables/fmxQXTable.h"

#include <vector>

namespace folian {

/// Appends to `target` a copy of each item of `source` from `first` to `last`; the number of items added.
int QXAppendItemCopies(TCustomQXData& source, int first, int last, TCustomQXData& target);

/// Gives `target` the attributes of `source` (its report attributes too, as the cell class copies them) and
/// a copy of its content in place of its own. Spans stay as they are.
void QXCopyCell(TQXTableCellData& source, TQXTableCellData& target);

/// A range of items of a document, copied out.
class TQXItemRangeCopy {
public:
    /// Copies items `first` to `last` of `source` (nothing when `last` < `first`).
    TQXItemRangeCopy(TCustomQXData& source, int first, int last);
    ~TQXItemRangeCopy();
    TQXItemRangeCopy(const TQXItemRangeCopy&) = delete;
    TQXItemRangeCopy& operator=(const TQXItemRangeCopy&) = delete;

    int ItemCount() const;
    /// Appends a copy of the items to the end of `target`; the number of items added.
    int AppendTo(TCustomQXData& target) const;

private:
    fw::Owned<TQXTableItemInfo> FHolder;
};

/// A rectangle of a table's cells, copied out. Its cells are kept in the order in which a stream of the
/// rectangle holds them: row by row, each cell that starts inside, and a cell that covers positions of the
/// top row or left column from outside once, at the first of them; their spans cut at the rectangle's edges.
class TQXTableBlockCopy {
public:
    /// Copies the rectangle, which must lie inside the grid (EFolianError "Invalid row or column index").
    TQXTableBlockCopy(TQXTableItemInfo& table, int topRow, int leftCol, int rowCount, int colCount);
    ~TQXTableBlockCopy();
    TQXTableBlockCopy(const TQXTableBlockCopy&) = delete;
    TQXTableBlockCopy& operator=(const TQXTableBlockCopy&) = delete;

    int RowCount() const { return FRowCount; }
    int ColCount() const { return FColCount; }
    /// Puts the copy into `table` with its top left corner at (row, col): the positions of the rectangle that
    /// hold a cell take the kept cells in order, each merging the table's cells to its spans and taking its
    /// attributes and content. As a stream that does not fit, fw::EReadError "Wrong end of cells list" when
    /// the table's cells and the kept ones do not pair off, or the rectangle leaves the grid. Records no undo.
    void PasteInto(TQXTableItemInfo& table, int row, int col) const;

private:
    struct TEntry {
        int ColSpan = 1;
        int RowSpan = 1;
    };
    int FRowCount = 0;
    int FColCount = 0;
    std::vector<TEntry> FEntries; ///< entry i is kept in cell i of the holder's only row
    fw::Owned<TQXTableItemInfo> FHolder;
};

} // namespace folian
