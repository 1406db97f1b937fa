// Changes and copies made by a report that fills the table: structural changes in generation mode, and the
// copies of cell blocks and item ranges that repeat a template.

#include "tables/fmxQXTable.Copy.h"
#include "tables/fmxQXTable.GridAccess.h"

#include "document/fmxCQXData.h"
#include "foundation/fmxQXStr.h"
#include "items/fmxQXItem.List.h"

#include "framework/core/fwException.h"
#include "framework/core/fwStream.h"

#include <algorithm>

namespace folian {

namespace {

/// Generation mode of a grid for the length of a scope.
class GenerationScope {
public:
    // The destructor ends the mode on early returns and exceptions as well. Copying is deleted
    // because a copy would end it a second time.
    explicit GenerationScope(TQXTableRows& grid) : FGrid(grid) { FGrid.BeginGeneration(); }
    ~GenerationScope() { FGrid.EndGeneration(); }
    GenerationScope(const GenerationScope&) = delete;
    GenerationScope& operator=(const GenerationScope&) = delete;

private:
    TQXTableRows& FGrid;
};

// Reports a block that does not fit its target as a read error; `PasteInto` uses it for a wrong
// position as well as for a wrong number of cells.
[[noreturn]] void WrongEndOfCells()
{
    throw fw::EReadError(fw::UnicodeString(errReadCells));
}

/// An empty table of the class of `like` (its cells of the same class), naming `qxData` as its document,
/// with one row of `cellCount` cells.
fw::Owned<TQXTableItemInfo> MakeHolder(const TQXTableItemInfo& like, TCustomQXData* qxData, int cellCount)
{
    fw::Owned<TCustomQXItemInfo> item = fw::ClassRef<TCustomQXItemInfo>::Cast(like.ClassType()).Create(qxData);
    auto* table = dynamic_cast<TQXTableItemInfo*>(item.get());
    // `item` still owns the object here, so it is freed if the cast fails and this throws.
    if (!table)
        fw::RaiseInvalidCast(item->ClassName(), TQXTableItemInfo::StaticClass()->Name);
    (void)item.release(); // now held through `table`
    fw::Owned<TQXTableItemInfo> holder(table);
    // At least one cell, so that a block without cells still gets a valid grid; its single cell is
    // then left unused.
    TQXTableGridAccess::Grid(*holder).Reset(1, std::max(cellCount, 1));
    return holder;
}

/// A copy of a plain table with copies of its cells, for `target`; null for a table of another class, whose
/// extra parts only its stream carries.
fw::Owned<TCustomQXItemInfo> CopyPlainTable(TCustomQXItemInfo& item, TCustomQXData& target)
{
    auto* source = dynamic_cast<TQXTableItemInfo*>(&item);
    // Compares the exact class, because the cast alone would also accept a derived table and lose
    // its extra parts.
    if (!source || source->ClassType() != TQXTableItemInfo::StaticClass())
        return nullptr;
    fw::Owned<TCustomQXItemInfo> copy = QX_DuplicateItem(*source, &target, true);
    auto& table = static_cast<TQXTableItemInfo&>(*copy);
    table.AssignProperties(*source);
    table.SetVisibleBorders(source->VisibleBorders());
    const TQXTableRows& from = *source->Rows();
    TQXTableRows& grid = TQXTableGridAccess::Grid(table);
    grid.Reset(from.Count(), from.GetColCount());
    for (int r = 0; r < from.Count(); ++r) {
        const TQXTableRow& row = *from.Get(r);
        grid.Get(r)->FVAlign = row.FVAlign;
        grid.Get(r)->FPageBreakBefore = row.FPageBreakBefore;
        grid.Get(r)->FKeepTogether = row.FKeepTogether;
    }
    for (int r = 0; r < from.Count(); ++r)
        for (int c = 0; c < from.GetColCount(); ++c)
            if (TQXTableCellData* cell = from.Cell(r, c)) {
                // Positions covered by a merged cell are null in `from` and are skipped, so a 2 by
                // 2 cell is handled once, at its top left corner. The copy gets its span before
                // its contents.
                if (cell->FRowSpan != 1 || cell->FColSpan != 1)
                    table.SpanCell(r, c, cell->FRowSpan, cell->FColSpan);
                QXCopyCell(*cell, *grid.Cell(r, c));
            }
    return copy;
}

} // namespace

// --- Structure

void TQXTableItemInfo::InsertRowsForGeneration(int row, int count)
{
    GenerationScope scope(*FRows);
    FRows->InsertRows(row, count, -1, false);
    // The new cells know where they are, so that finding them does not renumber the whole grid; the
    // cells below, which moved, are renumbered once when one of them is asked for.
    for (int r = row; r < row + count; ++r)
        for (int c = 0; c < GetColCount(); ++c)
            if (TQXTableCellData* cell = GetCells(r, c)) {
                // Inserting 2 rows at 3 sets this for the cells of rows 3 and 4.
                cell->FCachedRow = r;
                cell->FCachedCol = c;
            }
}

void TQXTableItemInfo::DeleteRowsForGeneration(int row, int count)
{
    GenerationScope scope(*FRows);
    FRows->DeleteRows(row, count, true);
}

void TQXTableItemInfo::InsertColsForGeneration(int col, int count, int copyIndex)
{
    GenerationScope scope(*FRows);
    FRows->InsertCols(col, count, copyIndex, false);
}

void TQXTableItemInfo::DeleteColsForGeneration(int col, int count)
{
    GenerationScope scope(*FRows);
    FRows->DeleteCols(col, count, true);
}

bool TQXTableItemInfo::MergeCellsForGeneration(int topRow, int leftCol, int colSpan, int rowSpan)
{
    // The corner is checked first, so a position outside the grid gives false and never reaches
    // the grid's own check.
    if (topRow < 0 || leftCol < 0 || topRow >= GetRowCount() || leftCol >= GetColCount())
        return false;
    GenerationScope scope(*FRows);
    // Asked with the same permission for merging as the call below passes on. A refusal leaves the
    // grid as it was, and the scope still ends generation mode.
    if (!FRows->CanMergeCells(topRow, leftCol, colSpan, rowSpan, true))
        return false;
    FRows->MergeCells(topRow, leftCol, colSpan, rowSpan, true, true);
    return true;
}

// --- Copies of items and cells

int QXAppendItemCopies(TCustomQXData& source, int first, int last, TCustomQXData& target)
{
    const int before = target.GetItemCount();
    first = std::max(first, 0);
    // Both ends are clamped: in a source of 3 items, -2 to 9 becomes 0 to 2, and an empty source
    // gives last = -1, so the loop does not run. The end is fixed before the loop, so items added
    // meanwhile do not lengthen it.
    last = std::min(last, source.GetItemCount() - 1);
    for (int i = first; i <= last; ++i) {
        TCustomQXItemInfo* item = source.GetItem(i);
        // Tried first; null means that the item is not a plain table and goes on to one of the two
        // routes below.
        if (fw::Owned<TCustomQXItemInfo> table = CopyPlainTable(*item, target)) {
            target.AddItem(source.GetItemTextW(i), std::move(table));
            continue;
        }
        if (item->GetBoolValue(qxbpHasSubQXData)) {
            // Its documents are copied as the stream copies them.
            fw::TMemoryStream stream;
            source.SaveQXFToStreamEx(stream, qxfss_ItemRange, 0, nullptr, nullptr, false, nullptr, i, i);
            // Writing left the position at the end of the stream; without this the insertion would
            // find nothing to read.
            stream.SetPosition(0);
            TQXFInsertRequest request;
            request.Index = target.GetItemCount();
            (void)target.InsertQXFFromStream_(stream, request);
            continue;
        }
        fw::Owned<TCustomQXItemInfo> copy = QX_DuplicateItem(*item, &target, true);
        // The first item of an empty document has nothing before it to continue, so it must start
        // a paragraph.
        if (copy->GetSameAsPrev() && target.GetItemCount() == 0)
            copy->SetSameAsPrev(false);
        if (copy->GetSameAsPrev())
            copy->ParaNo = -1;
        target.AddItem(source.GetItemTextW(i), std::move(copy));
        target.DoOnAddSpecialItem(target.GetItemCount() - 1);
    }
    // Measured on the target and not by loop turns, since the stream route leaves it to the
    // insertion how many items arrive.
    return target.GetItemCount() - before;
}

// Replaces the properties and the contents of `target`. The two must be different cells, as
// `target` is emptied before `source` is read.
void QXCopyCell(TQXTableCellData& source, TQXTableCellData& target)
{
    target.ResetProperties();
    target.AssignAttributesFrom(source, true, 1, 1);
    target.Clear();
    (void)QXAppendItemCopies(source, 0, source.GetItemCount() - 1, target);
    target.ForgetMinWidth();
}

TQXItemRangeCopy::TQXItemRangeCopy(TCustomQXData& source, int first, int last)
    : FHolder(fw::Make<TQXTableItemInfo>(1, 1, &source))
{
    TQXTableCellData& cell = *FHolder->GetCells(0, 0);
    // Removes whatever a new cell starts with, so that `ItemCount` counts the copied items alone.
    cell.Clear();
    (void)QXAppendItemCopies(source, first, last, cell);
}

TQXItemRangeCopy::~TQXItemRangeCopy() = default;

int TQXItemRangeCopy::ItemCount() const
{
    return FHolder->GetCells(0, 0)->GetItemCount();
}

int TQXItemRangeCopy::AppendTo(TCustomQXData& target) const
{
    TQXTableCellData& cell = *FHolder->GetCells(0, 0);
    // Copies the held items again and leaves them in place, so one range can be appended
    // repeatedly.
    return QXAppendItemCopies(cell, 0, cell.GetItemCount() - 1, target);
}

TQXTableBlockCopy::TQXTableBlockCopy(TQXTableItemInfo& table, int topRow, int leftCol, int rowCount, int colCount)
    : FRowCount(rowCount), FColCount(colCount)
{
    // The sums are made in 64 bits: topRow 1 with rowCount 2147483647 would overflow an int and
    // could slip past the test. Counts of 0 are accepted and give an empty block.
    if (topRow < 0 || leftCol < 0 || rowCount < 0 || colCount < 0
        || std::int64_t(topRow) + rowCount > table.GetRowCount()
        || std::int64_t(leftCol) + colCount > table.GetColCount())
        throw EFolianError(errInvalidIndex);
    const TQXTableRows& grid = *table.Rows();
    const int bottom = topRow + rowCount;
    const int right = leftCol + colCount;
    std::vector<TQXTableCellData*> sources;
    const TQXTableCellData* lastInFirstCol = nullptr;
    for (int r = topRow; r < bottom; ++r) {
        const TQXTableCellData* lastInRow = nullptr;
        for (int c = leftCol; c < right; ++c) {
            int mr = r;
            int mc = c;
            TQXTableCellData* cell = grid.Cell(r, c);
            if (!cell) {
                // A cell that starts outside the block enters it through its first row or first
                // column, so covered positions elsewhere need no look.
                if (r != topRow && c != leftCol)
                    continue;
                cell = grid.GetMainCell(r, c, mr, mc);
                // Leaves out a cell that starts inside the block, which is entered at its own
                // position, and one already entered: `lastInRow` catches a wide cell met again
                // along the top row, `lastInFirstCol` a tall one met again in a later row.
                if (!cell || (mr >= topRow && mc >= leftCol) || cell == lastInRow
                    || (c == leftCol && cell == lastInFirstCol))
                    continue;
                lastInRow = cell;
                if (c == leftCol)
                    lastInFirstCol = cell;
            }
            // Spans are cut to the block. A cell at column 1 spanning 4, in a block of columns 2
            // and 3, has 4 + 1 - 2 = 3 columns left from column 2, and the edge at 4 limits it to
            // 2.
            FEntries.push_back(
                {std::min(cell->FColSpan + mc - c, right - c), std::min(cell->FRowSpan + mr - r, bottom - r)});
            sources.push_back(cell);
        }
    }
    // The copies stand side by side in one row whatever the block's shape; copy i belongs to
    // `FEntries[i]`, which keeps its spans.
    FHolder = MakeHolder(table, table.Rows()->FMainQXData, static_cast<int>(sources.size()));
    for (std::size_t i = 0; i < sources.size(); ++i)
        QXCopyCell(*sources[i], *FHolder->GetCells(0, static_cast<int>(i)));
}

TQXTableBlockCopy::~TQXTableBlockCopy() = default;

void TQXTableBlockCopy::PasteInto(TQXTableItemInfo& table, int row, int col) const
{
    if (row < 0 || col < 0 || std::int64_t(row) + FRowCount > table.GetRowCount()
        || std::int64_t(col) + FColCount > table.GetColCount())
        WrongEndOfCells();
    TQXTableRows& grid = TQXTableGridAccess::Grid(table);
    GenerationScope scope(grid);
    // Walks the entries and the held cells together, so the loops must visit positions row by row
    // as the constructor did.
    std::size_t next = 0;
    for (int r = row; r < row + FRowCount; ++r)
        for (int c = col; c < col + FColCount; ++c) {
            // Covered positions take no entry. In a block of 2 by 2 whose first entry has ColSpan
            // 2, merging at its first position covers the second, and the 3 entries fill the rest.
            if (!grid.Cell(r, c))
                continue;
            if (next == FEntries.size())
                WrongEndOfCells();
            const TEntry& entry = FEntries[next];
            // Merged before the copy, and the cell is fetched afterwards, so that the contents go
            // into the cell as the merge left it.
            if (entry.ColSpan != 1 || entry.RowSpan != 1)
                grid.MergeCells(r, c, entry.ColSpan, entry.RowSpan, true, true);
            TQXTableCellData& cell = *grid.Cell(r, c);
            QXCopyCell(*FHolder->GetCells(0, static_cast<int>(next)), cell);
            cell.FCachedRow = r;
            cell.FCachedCol = c;
            ++next;
        }
    // Entries left over mean that the target area had fewer cells than the block, for example
    // through merged cells of its own.
    if (next != FEntries.size())
        WrongEndOfCells();
}

} // namespace folian
