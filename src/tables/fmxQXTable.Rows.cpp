/*
 * Builds and edits the rows and slots of the grid, and answers which cell covers a slot and how
 * wide a column asks to be. Slots own their cells, and cells or rows handed in are linked to their
 * new parent before they are stored. `GetMainCell` resolves covered slots through a cached owner
 * map, which `RebuildOwners` fills on demand and `SearchMainCell` backs up by walking the grid.
 * Edits do not clear that map; lookups check its entries instead. In the column queries a negative
 * preferred width is a percentage and a positive one a length.
 */
#include "tables/fmxQXTable.h"

#include "foundation/fmxQXCoordFuncs.h"

#include <algorithm>

namespace folian {

// --- A row

TQXTableRow::TQXTableRow(int nCols, TQXTableRows* rows, bool makeCells)
    : FRows(rows), FInitialCols(nCols), FMakeCells(makeCells)
{
}

void TQXTableRow::Init()
{
    TQXDataList::Init();
    FCells.SetCapacity(FInitialCols);
    for (int i = 0; i < FInitialCols; ++i)
        FCells.Add(FMakeCells ? NewCell() : fw::Owned<TQXTableCellData>());
}

void TQXTableRow::Dispose()
{
    // The cells go before the base class is torn down, the reverse of the order in `Init`.
    FCells.Clear();
    TQXDataList::Dispose();
}

void TQXTableRows::Dispose()
{
    FRows.Clear();
    fw::TObject::Dispose();
}

fw::Owned<TQXTableCellData> TQXTableRow::NewCell()
{
    return GetCellClass().Create(this);
}

TCustomQXData* TQXTableRow::GetParentQXData()
{
    return FRows ? FRows->FMainQXData : nullptr;
}

TQXTableCellDataClass TQXTableRow::GetCellClass() const
{
    auto* table = FRows ? FRows->Table() : nullptr;
    // A row without a list or table still gets cells, of the plain cell class.
    return table ? table->GetCellClass() : fw::ClassOf<TQXTableCellData>();
}

TQXStyle* TQXTableRow::GetQXStyle() const
{
    return FRows && FRows->FMainQXData ? FRows->FMainQXData->GetQXStyle() : nullptr;
}

TQXTableCellData* TQXTableRow::Add()
{
    FCells.Add(NewCell());
    return FCells.Last();
}

TQXTableCellData* TQXTableRow::Insert(int index)
{
    FCells.Insert(index, NewCell());
    return FCells[index];
}

TQXTableCellData* TQXTableRow::PutNew(int index)
{
    FCells.Put(index, NewCell());
    return FCells[index];
}

void TQXTableRow::InsertEmpty(int index)
{
    FCells.Insert(index, fw::Owned<TQXTableCellData>());
}

void TQXTableRow::InsertPointer(int index, fw::Owned<TQXTableCellData> cell)
{
    // The link must be set before the move in the insertion, which leaves `cell` empty. A null
    // cell is allowed and makes a covered slot.
    if (cell)
        cell->SetRow(this);
    FCells.Insert(index, std::move(cell));
}

void TQXTableRow::Put(int index, fw::Owned<TQXTableCellData> cell)
{
    if (cell)
        cell->SetRow(this);
    FCells.Put(index, std::move(cell));
}

fw::Owned<TQXTableCellData> TQXTableRow::Take(int index)
{
    // Swaps in null instead of removing the slot, so the row keeps its column count. The cell's
    // link to this row is not reset here.
    return FCells.Replace(index, fw::Owned<TQXTableCellData>());
}

void TQXTableRow::GetBestHeight(TQXStyleLength& height, bool& ignoreContentHeight) const
{
    height = 0;
    ignoreContentHeight = true;
    for (int i = 0; i < FCells.Count(); ++i) {
        auto* cell = FCells[i];
        // A cell spanning several rows says nothing about this row alone, so it is skipped. With
        // no one-row cell the answers stay 0 and true.
        if (!cell || cell->FRowSpan != 1)
            continue;
        height = std::max(height, cell->FBestHeight);
        if (!cell->FIgnoreContentHeight)
            ignoreContentHeight = false;
    }
}

float TQXTableRow::GetHeight() const
{
    float height = 0;
    for (int i = 0; i < FCells.Count(); ++i)
        if (auto* cell = FCells[i]; cell && cell->FRowSpan == 1)
            height = std::max(height, cell->GetCellHeight());
    return height == 0 ? 10.f : height;
}

bool TQXTableRow::HasCellsInRange(int rowIndex, int firstRow, int rowCount) const
{
    if (rowIndex < firstRow)
        return false;
    // With `firstRow` 2 and `rowCount` 3 the last row is 4. A cell in row 3 with a row span of 2
    // ends at 3 + 2 - 1 = 4 and counts; with a span of 1 it ends at 3 and does not.
    const int lastRow = firstRow + rowCount - 1;
    for (int i = 0; i < FCells.Count(); ++i)
        if (auto* cell = FCells[i]; cell && rowIndex + cell->FRowSpan - 1 >= lastRow)
            return true;
    return false;
}

// --- The row list

void TQXTableRows::Reset(int nRows, int nCols, bool makeCells)
{
    // The owner map is left as it is: its entries are checked against the new rows at the next
    // lookup.
    FRows.Clear();
    FRows.SetCapacity(nRows);
    for (int i = 0; i < nRows; ++i)
        FRows.Add(fw::Make<TQXTableRow>(nCols, this, makeCells));
}

TQXTableRow* TQXTableRows::Add(int nCols)
{
    FRows.Add(fw::Make<TQXTableRow>(nCols, this));
    return FRows.Last();
}

TQXTableRow* TQXTableRows::Insert(int index, int nCols)
{
    FRows.Insert(index, fw::Make<TQXTableRow>(nCols, this));
    return FRows[index];
}

void TQXTableRows::InsertPointer(int index, fw::Owned<TQXTableRow> row)
{
    if (row)
        row->FRows = this;
    FRows.Insert(index, std::move(row));
}

void TQXTableRows::Put(int index, fw::Owned<TQXTableRow> row)
{
    if (row)
        row->FRows = this;
    FRows.Put(index, std::move(row));
}

// Tries the cheapest way first: the slot itself, then the owner map, then the map once more after
// a rebuild, and last the plain search. If even that finds no covering cell, the result is null
// and both positions are -1.
TQXTableCellData* TQXTableRows::GetMainCell(int aRow, int aCol, int& mRow, int& mCol) const
{
    mRow = aRow;
    mCol = aCol;
    if (auto* cell = Cell(aRow, aCol))
        return cell;
    if (Generating())
        return SearchMainCell(aRow, aCol, mRow, mCol);
    auto owner = [&]() -> TQXTableCellData* {
        // An entry encodes row and column using the column count, so a map of another shape cannot
        // be indexed or decoded.
        if (FOwnerRows != Count() || FOwnerCols != GetColCount())
            return nullptr;
        const std::int32_t at = FOwners[static_cast<std::size_t>(aRow) * static_cast<std::size_t>(FOwnerCols)
            + static_cast<std::size_t>(aCol)];
        if (at < 0)
            return nullptr;
        // Undoes `row * columns + column`: with 4 columns, entry 6 is row 1, column 2.
        const int r = at / FOwnerCols;
        const int c = at % FOwnerCols;
        auto* cell = Cell(r, c);
        // Detects a stale entry: the cell may have gone or its spans shrunk since the map was
        // built. For position (2, 3) and a cell at (1, 2), both distances are 1, so both spans
        // must be at least 2.
        if (!cell || aRow - r >= cell->FRowSpan || aCol - c >= cell->FColSpan)
            return nullptr;
        mRow = r;
        mCol = c;
        return cell;
    };
    if (auto* cell = owner())
        return cell;
    RebuildOwners();
    if (auto* cell = owner())
        return cell;
    return SearchMainCell(aRow, aCol, mRow, mCol);
}

// Fills the map by painting each cell's rectangle with the cell's own index; slots that nothing
// covers keep -1. It is const because it changes only cached values.
void TQXTableRows::RebuildOwners() const
{
    const int rows = Count();
    const int cols = GetColCount();
    FOwnerRows = rows;
    FOwnerCols = cols;
    FOwners.assign(static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols), -1);
    for (int r = 0; r < rows; ++r) {
        auto* row = Get(r);
        if (!row)
            continue;
        for (int c = 0; c < row->Count() && c < cols; ++c) {
            auto* cell = row->Get(c);
            if (!cell)
                continue;
            // The same pass renumbers the positions that cells remember.
            cell->FCachedRow = r;
            cell->FCachedCol = c;
            // Clipped to the grid, so a span reaching past the edge cannot write outside the map;
            // a span below 1 counts as 1.
            const int lastRow = std::min(rows, r + std::max(cell->FRowSpan, 1));
            const int lastCol = std::min(cols, c + std::max(cell->FColSpan, 1));
            for (int i = r; i < lastRow; ++i)
                for (int k = c; k < lastCol; ++k) {
                    auto& entry = FOwners[static_cast<std::size_t>(i) * static_cast<std::size_t>(cols)
                        + static_cast<std::size_t>(k)];
                    // The first cell in row-major order keeps the slot if rectangles overlap in
                    // the middle of an operation.
                    if (entry < 0)
                        entry = r * cols + c;
                }
        }
    }
}

// In each row, from `aRow` upwards, only the nearest cell at or left of `aCol` can cover the
// position, as the slots between a covering cell and `aCol` are null. For (2, 3) and a 2 by 2 cell
// at (1, 2), row 2 fails, then row 1 stops at column 2, where both distances are 1 and below the
// spans.
TQXTableCellData* TQXTableRows::SearchMainCell(int aRow, int aCol, int& mRow, int& mCol) const
{
    mRow = aRow;
    mCol = aCol;
    while (mRow >= 0) {
        auto* row = Get(mRow);
        while (mCol > 0 && !row->Get(mCol))
            --mCol;
        auto* cell = row->Get(mCol);
        if (cell && aCol - mCol < cell->FColSpan && aRow - mRow < cell->FRowSpan)
            return cell;
        // Each higher row is searched from the requested column again, not from where the last one
        // stopped.
        mCol = aCol;
        --mRow;
    }
    mRow = -1;
    mCol = -1;
    return nullptr;
}

// --- Column queries

float TQXTableRows::GetMinColWidth(int col, const TQXScreenAndDevice* sad, TQXFMXCanvas* qxCanvas) const
{
    float result = 0;
    // Used as the line width when there is no document or style to ask.
    float minLineWidth = 1;
    if (auto* style = FMainQXData ? FMainQXData->GetQXStyle() : nullptr)
        minLineWidth = style->GetGraphicInterface().MinLineWidth(qxCanvas);
    for (int r = 0; r < Count(); ++r)
        if (auto* cell = Cell(r, col); cell && cell->FColSpan == 1)
            result = std::max(result, cell->GetMinWidth(sad, qxCanvas, minLineWidth));
    return result;
}

// Only the last column of a spanning cell counts. A cell starting in column 1 with a column span
// of 2 and a preferred width of -50 makes this false for column 1 and true for column 2, if no
// other cell matters.
bool TQXTableRows::IsPercentWidthColumn(int col) const
{
    const int colCount = GetColCount();
    for (int r = 0; r < Count(); ++r) {
        auto* cell = Cell(r, col);
        if (cell) {
            if (cell->FColSpan == 1 && cell->FBestWidth < 0)
                return true;
            continue;
        }
        int mRow = 0;
        int mCol = 0;
        auto* main = GetMainCell(r, col, mRow, mCol);
        if (!main || main->FBestWidth >= 0)
            continue;
        // A cell starting in the next slot proves the end without a lookup; if that slot is
        // covered too, its main cell is compared.
        bool endsHere = col == colCount - 1 || Cell(r, col + 1) != nullptr;
        if (!endsHere) {
            int nRow = 0;
            int nCol = 0;
            endsHere = GetMainCell(r, col + 1, nRow, nCol) != main;
        }
        if (endsHere)
            return true;
    }
    return false;
}

// Percentages are stored negated, so -25 is passed on as 25. The largest result wins, and a column
// without one-column percentage cells gives 0.
float TQXTableRows::GetPercentColWidth(int col, float width) const
{
    float result = 0;
    for (int r = 0; r < Count(); ++r)
        if (auto* cell = Cell(r, col); cell && cell->FColSpan == 1 && cell->FBestWidth < 0)
            result = std::max(result, MulDivCoords(static_cast<float>(-cell->FBestWidth), width, 100));
    return result;
}

TQXStyleLength TQXTableRows::GetQXSLengthColWidth(int col) const
{
    TQXStyleLength result = 0;
    for (int r = 0; r < Count(); ++r)
        if (auto* cell = Cell(r, col); cell && cell->FColSpan == 1) {
            if (cell->FBestWidth < 0)
                return 0;
            result = std::max(result, cell->FBestWidth);
        }
    return result;
}

TQXHTMLLength TQXTableRows::GetBestWidth(int row, int col, int colSpan, int rowSpan) const
{
    // A percentage beats any length, the larger percentage a smaller one, else the larger length wins.
    TQXHTMLLength result = 0;
    for (int r = row; r < row + rowSpan; ++r) {
        // Summed in 64 bits so that adding many widths cannot overflow; the total is clamped to 32
        // bits afterwards.
        std::int64_t w = 0;
        for (int c = col; c < col + colSpan; ++c) {
            auto* cell = Cell(r, c);
            if (!cell)
                continue;
            // Within a row, the first percentage discards the lengths before it and blocks those
            // after it: 100, -30, 50, -20 runs through 100, -30, -30 and ends at -50.
            if (cell->FBestWidth > 0) {
                if (w >= 0)
                    w += cell->FBestWidth;
            } else if (cell->FBestWidth < 0) {
                if (w > 0)
                    w = 0;
                w += cell->FBestWidth;
            }
        }
        const auto rowValue = static_cast<TQXHTMLLength>(std::clamp<std::int64_t>(w, INT32_MIN, INT32_MAX));
        if (result >= 0) {
            if (rowValue < 0 || rowValue > result)
                result = rowValue;
        } else if (rowValue < result)
            result = rowValue;
    }
    return result;
}

// Looks for one column in which no cell starts in either row range. Covered slots count as empty,
// and so does a range of 0 rows; without columns the answer is false.
bool TQXTableRows::IsEmptyRows(int row1, int firstCol, int colCount, int rowCount1, int row2, int rowCount2) const
{
    if (colCount <= 0)
        return false;
    auto emptyIn = [this](int col, int firstRow, int count) {
        for (int r = firstRow; r < firstRow + count; ++r)
            if (Cell(r, col))
                return false;
        return true;
    };
    for (int c = firstCol; c < firstCol + colCount; ++c)
        if (emptyIn(c, row1, rowCount1) && emptyIn(c, row2, rowCount2))
            return true;
    return false;
}

// The same test turned round: one row in which no cell starts in either column range is enough.
bool TQXTableRows::IsEmptyCols(int firstRow, int col1, int colCount1, int rowCount, int col2, int colCount2) const
{
    if (rowCount <= 0)
        return false;
    auto emptyIn = [this](int row, int firstCol, int count) {
        for (int c = firstCol; c < firstCol + count; ++c)
            if (Cell(row, c))
                return false;
        return true;
    };
    for (int r = firstRow; r < firstRow + rowCount; ++r)
        if (emptyIn(r, col1, colCount1) && emptyIn(r, col2, colCount2))
            return true;
    return false;
}

} // namespace folian
