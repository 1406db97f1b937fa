#pragma once

// The undo records of tables: one class for each kind of change to the grid, to a cell or row property, and
// to visible borders.
//
// The grid primitives of `TQXTableRows` and the table's undoable setters make them; the editor's undo calls
// `Undo` with the document that holds the table (item `ItemNo`). Undoing a record first records its opposite
// in the list that the editor writes to now (the redo list while undoing, the undo list while redoing,
// nothing when undo is off), then applies the inverse change, so the same classes serve undo and redo.
//
// Ownership: a record owns the rows, cells and merged cells that it keeps; handing them back to the grid
// empties its lists, so a record that was undone frees nothing that the table uses.

#include "editor/fmxQXEditQXData.h"
#include "editor/fmxQXUndoInfos.h"
#include "tables/fmxQXTable.h"

#include <vector>

namespace folian {

/// The table that item `itemNo` of `qxData` is. fw::EInvalidCast when it is another kind of item.
TQXTableItemInfo& QXUndoTable(TCustomQXData& qxData, int itemNo);

/// A new record of class `Record` about table item `itemNo` in the list that `qxData` writes to now, with
/// action `qxuModifyItem`; null when nothing records.
template <class Record> Record* AddTableUndoInfo(TQXEditQXData& qxData, int itemNo, bool affectSize, bool affectWidth)
{
    TQXUndoList* list = qxData.GetUndoList();
    if (!list || !list->CanAddInfo())
        return nullptr;
    Record& record = list->Add<Record>(&qxData.Editor());
    record.Action = qxuModifyItem;
    record.ItemNo = itemNo;
    record.AffectSize = affectSize;
    record.AffectWidth = affectWidth;
    return &record;
}

/// A record about the cell at (`Row`, `Col`).
class TCustomQXUndoCell : public TQXUndoModifyItemProps {
    FW_CLASS(TCustomQXUndoCell, TQXUndoModifyItemProps)

public:
    int Row = 0;
    int Col = 0;
};

/// A change to the grid. `Flag` says in which direction it acts: false for a record made before the change
/// (its undo calls the inverse primitive), true for the opposite made during an undo (it calls the forward
/// one).
class TCustomQXUndoGrid : public TQXUndoModifyItemProps {
    FW_CLASS(TCustomQXUndoGrid, TQXUndoModifyItemProps)

public:
    bool Flag = false;
};

/// A change to the grid at the cell (`Row`, `Col`).
class TCustomQXUndoGridCell : public TCustomQXUndoGrid {
    FW_CLASS(TCustomQXUndoGridCell, TCustomQXUndoGrid)

public:
    int Row = 0;
    int Col = 0;
};

// ---- Properties by name ----

/// An integer property of the cell at (`Row`, `Col`).
class TQXUndoModifyCellIntProperty : public TQXUndoModifyItemIntProperty {
    FW_CLASS(TQXUndoModifyCellIntProperty, TQXUndoModifyItemIntProperty)

public:
    int Row = 0;
    int Col = 0;

    /// The object whose property the record restores, found in table `ItemNo` of `qxData`.
    virtual fw::TObject* GetSubObject(TCustomQXData& qxData);
    void Undo(TQXEditQXData& qxData) override;
    void SetOppositeUndoInfoProps(TQXUndoModifyItemProps& undoInfo) override;
};

/// A string property of the cell at (`Row`, `Col`).
class TQXUndoModifyCellStrProperty : public TQXUndoModifyItemStrProperty {
    FW_CLASS(TQXUndoModifyCellStrProperty, TQXUndoModifyItemStrProperty)

public:
    int Row = 0;
    int Col = 0;

    void Undo(TQXEditQXData& qxData) override;
    void SetOppositeUndoInfoProps(TQXUndoModifyItemProps& undoInfo) override;
};

/// A background property of the table (a negative `Row` or `Col`) or of a cell; a cell's background
/// properties are made for the undo and dropped again when they end up empty and all default.
class TQXUndoModifyBackgroundIntProperty : public TQXUndoModifyCellIntProperty {
    FW_CLASS(TQXUndoModifyBackgroundIntProperty, TQXUndoModifyCellIntProperty)

public:
    fw::TObject* GetSubObject(TCustomQXData& qxData) override;
    void Undo(TQXEditQXData& qxData) override;
};

/// Several integer properties of the cell at (`Row`, `Col`).
class TQXUndoModifyCellIntProperties : public TQXUndoModifyItemIntProperties {
    FW_CLASS(TQXUndoModifyCellIntProperties, TQXUndoModifyItemIntProperties)

public:
    int Row = 0;
    int Col = 0;

    virtual fw::TObject* GetSubObject(TCustomQXData& qxData);
    void Undo(TQXEditQXData& qxData) override;
    void SetOppositeUndoInfoProps(TQXUndoModifyItemProps& undoInfo) override;
};

/// Several background properties of the table or of a cell.
class TQXUndoModifyBackgroundIntProperties : public TQXUndoModifyCellIntProperties {
    FW_CLASS(TQXUndoModifyBackgroundIntProperties, TQXUndoModifyCellIntProperties)

public:
    fw::TObject* GetSubObject(TCustomQXData& qxData) override;
    void Undo(TQXEditQXData& qxData) override;
};

/// The visible sides of a cell, or of the table for a negative `Row` or `Col`; keeps the old sides.
class TQXUndoModifyVisibleBorders : public TCustomQXUndoCell {
    FW_CLASS(TQXUndoModifyVisibleBorders, TCustomQXUndoCell)

public:
    bool Left = false;
    bool Right = false;
    bool Top = false;
    bool Bottom = false;

    void Undo(TQXEditQXData& qxData) override;
};

/// The background picture of a cell, or of the table for a negative `Row` or `Col`; keeps a copy of the old
/// picture (null when there was none).
class TQXUndoModifyBackgroundImage : public TCustomQXUndoCell {
    FW_CLASS(TQXUndoModifyBackgroundImage, TCustomQXUndoCell)

public:
    fw::Owned<TQXGraphicFM> OldGraphic;

    void Undo(TQXEditQXData& qxData) override;

protected:
    void Dispose() override;
};

// ---- Rows ----

/// A property of row `Row`.
class TQXUndoRowProperty : public TQXUndoModifyItemProps {
    FW_CLASS(TQXUndoRowProperty, TQXUndoModifyItemProps)

public:
    int Row = 0;
};

class TQXUndoRowVAlign : public TQXUndoRowProperty {
    FW_CLASS(TQXUndoRowVAlign, TQXUndoRowProperty)

public:
    TQXCellVAlign OldVAlign = qxcTop;

    void Undo(TQXEditQXData& qxData) override;
};

class TQXUndoRowBooleanProperty : public TQXUndoRowProperty {
    FW_CLASS(TQXUndoRowBooleanProperty, TQXUndoRowProperty)

public:
    bool OldValue = false;
};

class TQXUndoRowPageBreakBefore : public TQXUndoRowBooleanProperty {
    FW_CLASS(TQXUndoRowPageBreakBefore, TQXUndoRowBooleanProperty)

public:
    void Undo(TQXEditQXData& qxData) override;
};

class TQXUndoRowKeepTogether : public TQXUndoRowBooleanProperty {
    FW_CLASS(TQXUndoRowKeepTogether, TQXUndoRowBooleanProperty)

public:
    void Undo(TQXEditQXData& qxData) override;
};

// ---- The grid ----

/// The cell at (`Row`, `Col`) held one empty line of text style `StyleNo` and paragraph style `ParaNo`.
class TQXUndoChangeEmptyCellStyles : public TCustomQXUndoCell {
    FW_CLASS(TQXUndoChangeEmptyCellStyles, TCustomQXUndoCell)

public:
    int StyleNo = 0;
    int ParaNo = 0;

    void Undo(TQXEditQXData& qxData) override;
};

/// `Count` rows inserted at `Row`.
class TQXUndoInsertTableRows : public TCustomQXUndoGrid {
    FW_CLASS(TQXUndoInsertTableRows, TCustomQXUndoGrid)

public:
    int Row = 0;
    int Count = 0;

    void Undo(TQXEditQXData& qxData) override;
};

/// A cell inserted into row `Row` at `Col`.
class TQXUndoInsertTableCell : public TCustomQXUndoGridCell {
    FW_CLASS(TQXUndoInsertTableCell, TCustomQXUndoGridCell)

public:
    void Undo(TQXEditQXData& qxData) override;
};

/// The cell at (`Row`, `Col`) spread over the new cells right of it.
class TQXUndoSpreadOverEmptyCells : public TCustomQXUndoGridCell {
    FW_CLASS(TQXUndoSpreadOverEmptyCells, TCustomQXUndoGridCell)

public:
    int ColSpan = 0;

    void Undo(TQXEditQXData& qxData) override;
};

/// The column span (`IsColSpan`) or row span of the cell at (`Row`, `Col`) was `OldSpan`.
class TQXUndoSpan : public TCustomQXUndoCell {
    FW_CLASS(TQXUndoSpan, TCustomQXUndoCell)

public:
    bool IsColSpan = false;
    int OldSpan = 0;

    void Undo(TQXEditQXData& qxData) override;
};

/// The new cells of a rectangle freed under a cell that grew over them.
class TQXUndoFreeEmptyCell : public TCustomQXUndoGridCell {
    FW_CLASS(TQXUndoFreeEmptyCell, TCustomQXUndoGridCell)

public:
    int ColSpan = 0;
    int RowSpan = 0;

    void Undo(TQXEditQXData& qxData) override;
};

/// Null slots inserted at `Col` into rows `Row` .. `Row` + `RowCount` - 1.
class TQXUndoInsertEmptyCell : public TCustomQXUndoGridCell {
    FW_CLASS(TQXUndoInsertEmptyCell, TCustomQXUndoGridCell)

public:
    int ColCount = 0;
    int RowCount = 0;

    void Undo(TQXEditQXData& qxData) override;
};

/// The cell at (`Row`, `Col`) split at row `Row2`.
class TQXUndoCellSpitHorz : public TCustomQXUndoGridCell {
    FW_CLASS(TQXUndoCellSpitHorz, TCustomQXUndoGridCell)

public:
    bool DecreaseHeight = false;
    int Row2 = 0;
    TQXStyleLength OldBestHeight = 0;

    void Undo(TQXEditQXData& qxData) override;
};

/// The cell at (`Row`, `Col`) split at column `Col2`.
class TQXUndoCellSpitVert : public TCustomQXUndoGridCell {
    FW_CLASS(TQXUndoCellSpitVert, TCustomQXUndoGridCell)

public:
    bool DecreaseWidth = false;
    int Col2 = 0;
    TQXHTMLLength OldBestWidth = 0;

    void Undo(TQXEditQXData& qxData) override;
};

/// `Count` rows deleted at `Row`; `Rows` keeps them with their cells while the record is not undone.
class TQXUndoDeleteRows : public TCustomQXUndoGrid {
    FW_CLASS(TQXUndoDeleteRows, TCustomQXUndoGrid)

public:
    int Row = 0;
    int Count = 0;
    std::vector<fw::Owned<TQXTableRow>> Rows;

    void Undo(TQXEditQXData& qxData) override;

protected:
    void Dispose() override;
};

/// A record that keeps cells taken out of the grid.
class TCustomQXUndoWithCells : public TCustomQXUndoGrid {
    FW_CLASS(TCustomQXUndoWithCells, TCustomQXUndoGrid)

public:
    std::vector<fw::Owned<TQXTableCellData>> CellsList;

protected:
    void Dispose() override;
};

/// `Count` columns deleted at `Col`; `CellsList` holds, row by row from the top, the slots from the last
/// deleted column to the first (null where covered).
class TQXUndoDeleteCols : public TCustomQXUndoWithCells {
    FW_CLASS(TQXUndoDeleteCols, TCustomQXUndoWithCells)

public:
    int Col = 0;
    int Count = 0;

    void Undo(TQXEditQXData& qxData) override;
};

/// Moves `RowCount` rows from `FromRow` next to `ToRow`, which takes the rows back.
class TQXUndoMovingRows : public TQXUndoModifyItemProps {
    FW_CLASS(TQXUndoMovingRows, TQXUndoModifyItemProps)

public:
    int FromRow = 0;
    int RowCount = 0;
    int ToRow = 0;

    void Undo(TQXEditQXData& qxData) override;
};

class TQXUndoMovingCols : public TQXUndoModifyItemProps {
    FW_CLASS(TQXUndoMovingCols, TQXUndoModifyItemProps)

public:
    int FromCol = 0;
    int ColCount = 0;
    int ToCol = 0;

    void Undo(TQXEditQXData& qxData) override;
};

/// The cells at the positions (`RowList`[i], `ColList`[i]) were emptied; `CellsList` keeps the old cells.
class TQXUndoCellsClear : public TCustomQXUndoWithCells {
    FW_CLASS(TQXUndoCellsClear, TCustomQXUndoWithCells)

public:
    TQXIntegerList RowList;
    TQXIntegerList ColList;

    void Undo(TQXEditQXData& qxData) override;
};

/// The cells of a rectangle merged into the cell at (`Row`, `Col`); `MergedItemsList` keeps the other cells,
/// in row-major order, with the number of items each gave.
class TQXUndoMerge : public TCustomQXUndoGridCell {
    FW_CLASS(TQXUndoMerge, TCustomQXUndoGridCell)

public:
    int OldColSpan = 0;
    int OldRowSpan = 0;
    int NewColSpan = 0;
    int NewRowSpan = 0;
    TQXHTMLLength OldBestWidth = 0;
    TQXUndoMergeItems MergedItemsList;

    void Undo(TQXEditQXData& qxData) override;

protected:
    void Dispose() override;
};

/// The cell at (`Row`, `Col`) unmerged.
class TQXUndoUnmerge : public TCustomQXUndoGridCell {
    FW_CLASS(TQXUndoUnmerge, TCustomQXUndoGridCell)

public:
    bool UnmergeCols = false;
    bool UnmergeRows = false;
    int OldColSpan = 0;
    int OldRowSpan = 0;
    TQXStyleLength OldBestHeight = 0;
    TQXHTMLLength OldBestWidth = 0;

    void Undo(TQXEditQXData& qxData) override;
};

// ---- Histories of cell editors ----

/// The undo (or, with `IsRedo`, redo) steps that a cell editor made in cell (`Row`, `Col`), taken over when
/// the editor closed or the main editor began a step of its own. Undoing it reopens the cell editor there,
/// hands the steps back to it, puts its caret at (`CaretItemNo`, `CaretOffs`) and posts it the message that
/// undoes (redoes) the last of them inside the cell; inside a group, the undo of the group undoes them all
/// before it goes on, and nothing is posted. It makes no opposite record: the cell editor's own undo records
/// its redo steps.
class TQXUndoCellModify : public TQXCompositeUndo {
    FW_CLASS(TQXUndoCellModify, TQXCompositeUndo)

public:
    int Row = 0;
    int Col = 0;
    int CaretItemNo = 0;
    int CaretOffs = 0;

    void Undo(TQXEditQXData& qxData) override;
    bool RequiresFormattedDocBefore() override { return true; }
};

/// The steps that one style operation made in several cells, each made by a temporary editor that held the
/// cell's items: for entry i of the three lists, cell (`RowList`[i], `ColList`[i]) owns the next `CountList`[i]
/// steps of `UndoList`. Undoing replays each cell's steps in a temporary editor again and records the
/// opposite, which holds the redo steps in the same order.
class TQXUndoMultiCellsModify : public TQXCompositeUndo {
    FW_CLASS(TQXUndoMultiCellsModify, TQXCompositeUndo)

public:
    TQXIntegerList RowList;
    TQXIntegerList ColList;
    TQXIntegerList CountList;
    float OldW = 0; ///< The table's minimum width with its extra before the undo.

    void Undo(TQXEditQXData& qxData) override;
    bool RequiresFormat() override { return true; }
    bool RequiresFullReformat1(TQXEditQXData& qxData) override;
    bool RequiresFullReformat2(TQXEditQXData& qxData) override;
    /// Appends the steps of one cell: its position and every step of `steps`, in order, which then is empty.
    void AddCellSteps(int row, int col, TQXUndoList& steps, TCustomFolianEdit* editor);
};

/// A new `TQXUndoMultiCellsModify` about table item `itemNo` in the list that `qxData` writes to now, with
/// action `qxuModifyItem` and an empty list of steps bound to the document that owns that list; null when
/// nothing records.
TQXUndoMultiCellsModify* AddTableUndoMultiCellsModify(TQXEditQXData& qxData, int itemNo);

} // namespace folian
