#pragma once

// The grid of a table: a list of rows, each a list of cell slots, one per column. Included by fmxQXTable.h.
//
// Invariants, kept by every public operation (the Do_ primitives may break them between the steps of one
// operation):
//   1. Every row has the same number of slots, the column count (that of row 0; 0 without rows).
//   2. A slot holds a cell or null. A cell in slot (r, c) with spans (rs, cs), both at least 1, covers rows
//      r .. r+rs-1 and columns c .. c+cs-1, inside the grid; the other slots of that rectangle are null;
//      the rectangles of different cells do not overlap and together cover the grid.
//   3. Every cell in the grid has its row as its list; cells held by undo records have none.
//   4. Cells are made from the table's cell class, with their row.
// A row of null slots only, or a column in which no cell starts, is legal.
//
// Structural changes are pairs of primitives: a Do_Before... that records an undo record (only while the
// table is inserted in an editor document) and a Do_... that performs the change; each has an inverse
// that the undo records call. An item number of -1 means that nothing is recorded and that removed rows
// and cells are freed at once.
//
//   fmxQXTable.Rows.cpp          rows, the row list, main cells, column queries, emptiness tests
//   fmxQXTable.Merge.cpp         merging and unmerging
//   fmxQXTable.Structure.cpp     inserting, deleting and moving rows and columns
//   fmxQXTable.Split.cpp         splitting cells
//   fmxQXTable.Primitives.cpp    the Do_ primitives and moving cells into and out of undo records
//   fmxQXTable.Recording.cpp     the recording Do_Before primitives (records in fmxQXTableUndo.h)

#include "tables/fmxQXTable.Cell.h"

#include "foundation/fmxQXClasses.h"

#include <vector>

namespace folian {

class TQXTableRows;

/// A cell that a merge took out of the grid, kept by the merge's undo record: where it was, the cell, and
/// how many of the merged cell's items came from it (0 when it had no data).
struct TQXUndoMergeItem {
    int Row = 0;
    int Col = 0;
    int ItemCount = 0;
    fw::Owned<TQXTableCellData> Cell;
};
using TQXUndoMergeItems = std::vector<TQXUndoMergeItem>;

/// One row: a slot per column.
class TQXTableRow : public TQXDataList {
    FW_CLASS(TQXTableRow, TQXDataList)

public:
    /// Without cells; `Init` makes `nCols` slots, each with a new cell from the table's cell class, or
    /// empty without `makeCells`.
    TQXTableRow(int nCols, TQXTableRows* rows, bool makeCells = true);

    TQXCellVAlign FVAlign = qxcTop; ///< For the cells whose own alignment is `qxcVDefault`.
    bool FPageBreakBefore = false;
    bool FKeepTogether = false; ///< Not split between pages.

    TQXTableRows* Rows() const { return FRows; }
    TCustomQXData* GetParentQXData() override;
    TQXTableCellDataClass GetCellClass() const;
    TQXStyle* GetQXStyle() const;

    int Count() const { return FCells.Count(); }
    /// The slot; fw::EListError outside the row.
    TQXTableCellData* operator[](int index) const { return FCells[index]; }
    TQXTableCellData* Get(int index) const { return FCells[index]; }
    /// A new cell at the end; its address.
    TQXTableCellData* Add();
    /// A new cell before `index`.
    TQXTableCellData* Insert(int index);
    /// A new cell in the slot, freeing what was there.
    TQXTableCellData* PutNew(int index);
    /// A null slot before `index`.
    void InsertEmpty(int index);
    /// An existing cell (or null) before `index`, now in this row.
    void InsertPointer(int index, fw::Owned<TQXTableCellData> cell);
    /// Puts `cell` (or null) in the slot and frees what was there.
    void Put(int index, fw::Owned<TQXTableCellData> cell);
    /// Takes the cell out of its slot, which becomes null.
    fw::Owned<TQXTableCellData> Take(int index);
    /// Removes the slot and hands back its cell.
    fw::Owned<TQXTableCellData> Extract(int index) { return FCells.Extract(index); }
    /// Removes the slot and frees its cell.
    void Delete(int index) { FCells.Delete(index); }
    /// Frees the cell of the slot, which becomes null.
    void FreeCell(int index) { Put(index, nullptr); }

    /// The largest preferred height of the one-row cells (0 for none), and whether all of them ignore the
    /// height of their content.
    void GetBestHeight(TQXStyleLength& height, bool& ignoreContentHeight) const;
    /// The largest height asked for by the one-row cells; 10 when that is 0.
    float GetHeight() const;
    /// The row (number `rowIndex`) holds a cell that ends at or below the last row of firstRow ..
    /// firstRow+rowCount-1; false above `firstRow`.
    bool HasCellsInRange(int rowIndex, int firstRow, int rowCount) const;

protected:
    void Init() override;
    void Dispose() override;

private:
    friend class TQXTableRows;
    fw::Owned<TQXTableCellData> NewCell();

    TQXTableRows* FRows = nullptr;
    int FInitialCols = 0;
    bool FMakeCells = true;
    TQXList<TQXTableCellData> FCells;
};

/// The rows of a table.
class TQXTableRows : public fw::TObject {
    FW_CLASS(TQXTableRows, fw::TObject)

public:
    TQXTableRows(TCustomQXData* mainQXData, TQXTableItemInfo* table) : FMainQXData(mainQXData), FTable(table) { }

    /// The document that holds the table; set again whenever the table is inserted.
    TCustomQXData* FMainQXData = nullptr;
    TQXTableItemInfo* Table() const { return FTable; }

    /// Frees every row and makes `nRows` rows of `nCols` slots, with new cells or, without `makeCells`, empty.
    void Reset(int nRows, int nCols, bool makeCells = true);
    int Count() const { return FRows.Count(); }
    const TQXTableRow* operator[](int index) const { return FRows[index]; }
    TQXTableRow* operator[](int index) { return FRows[index]; }
    const TQXTableRow* Get(int index) const { return FRows[index]; }
    TQXTableRow* Get(int index) { return FRows[index]; }
    /// The cell in a slot, null where covered; fw::EListError outside the grid.
    TQXTableCellData* Cell(int row, int col) const { return FRows[row]->Get(col); }
    TQXTableRow* Add(int nCols);
    TQXTableRow* Insert(int index, int nCols);
    void InsertPointer(int index, fw::Owned<TQXTableRow> row);
    void Put(int index, fw::Owned<TQXTableRow> row);
    fw::Owned<TQXTableRow> Extract(int index) { return FRows.Extract(index); }
    /// While a report generates the table: structural changes record no undo, and covered positions are
    /// resolved by a short search from the position instead of the map of the whole grid, which every change
    /// of the row or column count would have to build again.
    bool Generating() const { return FGenerating > 0; }
    void BeginGeneration() { ++FGenerating; }
    void EndGeneration() { --FGenerating; }
    /// No rows, or a first row without slots.
    bool Empty() const { return FRows.Count() == 0 || FRows[0]->Count() == 0; }
    int GetColCount() const { return FRows.Count() == 0 ? 0 : FRows[0]->Count(); }

    // --- Main cells and layout queries (fmxQXTable.Rows.cpp)
    /// The cell that covers the position, with its own position in `mRow`, `mCol`. The position must be
    /// inside a grid that keeps the invariants.
    TQXTableCellData* GetMainCell(int aRow, int aCol, int& mRow, int& mCol) const;
    /// Where the cell sits, found from its remembered position when that still holds; (-1, -1) when it is not
    /// in the grid.
    void GetCellPositionOf(const TQXTableCellData* cell, int& row, int& col) const;
    /// The largest minimum width of the one-column cells of the column.
    float GetMinColWidth(int col, const TQXScreenAndDevice* sad, TQXFMXCanvas* qxCanvas) const;
    /// A cell with a percentage width ends in the column.
    bool IsPercentWidthColumn(int col) const;
    float GetPercentColWidth(int col, float width) const;
    TQXStyleLength GetQXSLengthColWidth(int col) const;
    /// The preferred width of a rectangle about to become one cell.
    TQXHTMLLength GetBestWidth(int row, int col, int colSpan, int rowSpan) const;
    bool IsEmptyRows(int row1, int firstCol, int colCount, int rowCount1, int row2, int rowCount2) const;
    bool IsEmptyCols(int firstRow, int col1, int colCount1, int rowCount, int col2, int colCount2) const;

    // --- Merging and unmerging (fmxQXTable.Merge.cpp)
    /// Clips the spans to the grid; false when nothing is to merge. Raises EFolianError for a span of 0 or
    /// less beside one above 1.
    bool StartMergeCells(int topRow, int leftCol, int& colSpan, int& rowSpan) const;
    bool CanMergeCells(int topRow, int leftCol, int colSpan, int rowSpan, bool allowMergeRC) const;
    /// Beeps and changes nothing when the cells may not be merged.
    void MergeCells(int topRow, int leftCol, int colSpan, int rowSpan, bool allowMergeRC, bool changeBestWidth);
    /// The cell when there is nothing to unmerge there (null for a covered slot); null after unmerging.
    TQXTableCellData* UnmergeCell(int row, int col, bool unmergeRows, bool unmergeCols);
    void UnmergeCells(int topRow, int leftCol, int colSpan, int rowSpan, bool unmergeRows, bool unmergeCols);

    // --- Structure (fmxQXTable.Structure.cpp)
    /// `count` rows before `row`, cells copying row `copyIndex` (-1: none). EFolianError "Invalid row or
    /// column index" before any change for a bad position, template or count.
    void InsertRows(int row, int count, int copyIndex, bool divideHeight);
    void InsertCols(int col, int count, int copyIndex, bool divideWidth);
    void DeleteRows(int row, int count, bool decreaseHeight);
    void DeleteCols(int col, int count, bool decreaseWidth);
    void MoveRows(int aFromRow, int aRowCount, int aToRow);
    void MoveCols(int aFromCol, int aColCount, int aToCol);

    // --- Splitting (fmxQXTable.Split.cpp); each answers the number of columns or rows added.
    int SplitCellVertically(int row, int col, int colCount);
    int SplitCellHorizontally(int row, int col, int rowCount);
    int SplitCellsVertically(int topRow, int leftCol, int colSpan, int rowSpan, int colCount);
    int SplitCellsHorizontally(int topRow, int leftCol, int colSpan, int rowSpan, int rowCount);

    // --- Primitives (fmxQXTable.Primitives.cpp)
    void MovingToUndoList(int row, int col, int colCount, int rowCount, TQXUndoInfo* containerUndoItem);
    void MovingFromUndoList(int row, int col, int colCount, int rowCount, bool callInserting);

    void Do_BeforeInsertRows(int itemNo, int row, int aCount);
    void Do_InsertRows(int aRow, int aCount, bool aCreateRowObjects);
    void Do_UnInsertRows(int row, int aCount);
    void Do_BeforeInsertCell(int itemNo, int row, int col);
    void Do_InsertCols(int aCol, int aCount);
    void Do_BeforeSpreadOverEmptyCells(int itemNo, int row, int col, int colSpan);
    void Do_SpreadOverEmptyCells(int row, int col, int colSpan);
    void Do_UnSpreadOverEmptyCells(int row, int col, int colSpan);
    void Do_SetSpan(int itemNo, int row, int col, int span, bool isColSpan);
    void Do_ChangeEmptyCellStyles(int itemNo, int row, int col, int styleNo, int paraNo);
    void Do_BeforeFreeEmptyCells(int itemNo, int row, int col, int colSpan, int rowSpan);
    void Do_FreeEmptyCells(int row, int col, int colSpan, int rowSpan);
    void Do_UnFreeEmptyCells(int row, int col, int colSpan, int rowSpan);
    void Do_BeforeInsertEmptyCells(int itemNo, int row, int col, int colCount, int rowCount);
    void Do_InsertEmptyCells(int row, int col, int colCount, int rowCount);
    void Do_UnInsertEmptyCells(int row, int col, int colCount, int rowCount);
    void Do_BeforeSplitCellHorz(int itemNo, int row, int col, int row2, bool decreaseHeight);
    void Do_SplitCellHorz(int row, int col, int row2, bool decreaseHeight);
    void Do_UnSplitCellHorz(int row, int col, int row2, TQXStyleLength oldBestHeight);
    void Do_BeforeSplitCellVert(int itemNo, int row, int col, int col2, bool decreaseWidth);
    void Do_SplitCellVert(int row, int col, int col2, bool decreaseWidth);
    void Do_UnSplitCellVert(int row, int col, int col2, TQXHTMLLength oldBestWidth);
    TQXUndoInfo* Do_BeforeDeleteRows(int itemNo, int row, int aCount);
    /// Without `rowList` the rows are freed; with it they move there, their cells into `ui`.
    void Do_DeleteRows(
        int itemNo, int row, int aCount, TQXUndoInfo* ui, std::vector<fw::Owned<TQXTableRow>>* rowList = nullptr);
    /// Puts the rows back at `row`, in list order; the list is left empty.
    void Do_UnDeleteRows(int row, std::vector<fw::Owned<TQXTableRow>>& rowList);
    TQXUndoInfo* Do_BeforeDeleteCols(int itemNo, int col, int aCount);
    /// Without `cellList` the cells are freed; with it they move there, row by row, right to left.
    void Do_DeleteCols(
        int itemNo, int col, int aCount, TQXUndoInfo* ui, std::vector<fw::Owned<TQXTableCellData>>* cellList = nullptr);
    /// Puts the cells back at `col`, row by row; the list (right to left per row) is left empty.
    void Do_UnDeleteCols(int col, std::vector<fw::Owned<TQXTableCellData>>& cellList);
    TQXUndoInfo* Do_BeforeMovingRows(int itemNo, int aFromRow, int aRowCount, int aToRow);
    void Do_MoveRows(int itemNo, int aFromRow, int aRowCount, int aToRow);
    TQXUndoInfo* Do_BeforeMovingCols(int itemNo, int aFromCol, int aColCount, int aToCol);
    void Do_MoveCols(int itemNo, int aFromCol, int aColCount, int aToCol);
    /// Without a cell list the cells are emptied in place; with one they move into it and new cells take
    /// their slots.
    void Do_ClearCells(std::vector<fw::Owned<TQXTableCellData>>* cellsList, const TQXIntegerList& rowList,
        const TQXIntegerList& colList, TQXUndoInfo* ui);
    /// The record, or null; `cellsList` is the record's list that `Do_ClearCells` fills (null with no record).
    TQXUndoInfo* Do_BeforeClearCells(int itemNo, const TQXIntegerList& rowList, const TQXIntegerList& colList,
        std::vector<fw::Owned<TQXTableCellData>>*& cellsList);
    void Do_AfterFillingCells(std::vector<fw::Owned<TQXTableCellData>>* /*cellsList*/,
        const TQXIntegerList& /*rowList*/, const TQXIntegerList& /*colList*/, TQXUndoInfo* /*ui*/)
    {
    }
    void Do_UnClearCells(std::vector<fw::Owned<TQXTableCellData>>& cellsList, const TQXIntegerList& rowList,
        const TQXIntegerList& colList);
    TQXUndoInfo* Do_BeforeMergeCells(int itemNo, int row, int col, int colSpan, int rowSpan);
    /// Drains the other cells of the rectangle into the main cell, in row-major order. With `itemNo` -1 they
    /// are freed; otherwise they move into `ui`, whose entries `mergedItems` made by `Do_BeforeMergeCells`
    /// then take them.
    void Do_MergeCells(int itemNo, int row, int col, int colSpan, int rowSpan, TQXUndoInfo* ui,
        TQXUndoMergeItems* mergedItems, bool changeBestWidth);
    /// Gives the merged cells back their items and slots; the list is left empty.
    void Do_UndoMergeCells(int itemNo, int row, int col, int oldColSpan, int oldRowSpan,
        TQXUndoMergeItems& mergedItemsList, TQXHTMLLength oldBestWidth);
    /// The entries for the cells other than the main one of the rectangle, in row-major order, without
    /// their cells yet.
    TQXUndoMergeItems MakeMergeItems(int row, int col, int colSpan, int rowSpan) const;
    void Do_BeforeUnmergeCell(int itemNo, int row, int col, bool unmergeRows, bool unmergeCols);
    void Do_UnmergeCell(int itemNo, int row, int col, bool unmergeRows, bool unmergeCols);
    void Do_UndoUnmergeCell(int itemNo, int row, int col, int oldColSpan, int oldRowSpan, TQXHTMLLength oldBestWidth,
        TQXStyleLength oldBestHeight);

protected:
    void Dispose() override;

private:
    /// A record of class `Record` in the editor's list; null unless the table is inserted in an editor document
    /// that records now (fmxQXTable.Recording.cpp).
    template <class Record> Record* AddRecord(int itemNo, bool affectSize, bool affectWidth);
    /// What the records made by the Do_Before primitives keep the grid's rows and cells in; null for none.
    static TQXUndoMergeItems* MergedItemsOf(TQXUndoInfo* ui);
    static std::vector<fw::Owned<TQXTableRow>>* RowsOf(TQXUndoInfo* ui);
    static std::vector<fw::Owned<TQXTableCellData>>* CellsOf(TQXUndoInfo* ui);
    /// Brackets one structural change in the editor's undo list; nothing for item number -1.
    void ModifyTerminator(int itemNo, bool opening);
    /// Runs `body` between the two terminators; the closing one also when `body` fails.
    template <class F> void Bracketed(int itemNo, F&& body)
    {
        ModifyTerminator(itemNo, true);
        try {
            body();
        } catch (...) {
            ModifyTerminator(itemNo, false);
            throw;
        }
        ModifyTerminator(itemNo, false);
    }

    /// The position of the cell that covers each position, row by row; rebuilt when it no longer fits.
    void RebuildOwners() const;
    /// The covering cell by the search of the grid, leftwards and upwards.
    TQXTableCellData* SearchMainCell(int aRow, int aCol, int& mRow, int& mCol) const;

    TQXTableItemInfo* FTable = nullptr;
    TQXList<TQXTableRow> FRows;
    // Every entry is checked against the grid before it is used, so a stale map costs a rebuild and never a
    // wrong answer.
    mutable std::vector<std::int32_t> FOwners;
    mutable int FOwnerRows = -1;
    mutable int FOwnerCols = -1;
    int FGenerating = 0;
};

} // namespace folian
