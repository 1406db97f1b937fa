#include "tables/fmxQXTableUndo.h"

#include "foundation/fmxQXStr.h"
#include "graphics/fmxQXGrHandler.h"
#include "tables/fmxQXTable.TemporalEditor.h"

#include <algorithm>
#include <vector>

namespace folian {

TQXTableItemInfo& QXUndoTable(TCustomQXData& qxData, int itemNo)
{
    qxData.CheckItemIndex(itemNo);
    auto* table = dynamic_cast<TQXTableItemInfo*>(qxData.GetItem(itemNo));
    if (!table)
        throw fw::EInvalidCast("Invalid class typecast");
    return *table;
}

namespace {

/// The cell in the slot, or the cell that covers a covered one.
TQXTableCellData* CellAt(TQXTableItemInfo& table, int row, int col)
{
    if (auto* cell = table.Rows()->Cell(row, col))
        return cell;
    int mRow = 0;
    int mCol = 0;
    return table.Rows()->GetMainCell(row, col, mRow, mCol);
}

template <class Record> void CopyCellPosition(const Record& from, TQXUndoModifyItemProps& to)
{
    if (auto* opposite = dynamic_cast<Record*>(&to)) {
        opposite->Row = from.Row;
        opposite->Col = from.Col;
    }
}

} // namespace

// ---- Properties by name ----

fw::TObject* TQXUndoModifyCellIntProperty::GetSubObject(TCustomQXData& qxData)
{
    return CellAt(QXUndoTable(qxData, ItemNo), Row, Col);
}

void TQXUndoModifyCellIntProperty::Undo(TQXEditQXData& qxData)
{
    QXUndoTable(qxData, ItemNo).Changed();
    SubObject = GetSubObject(qxData);
    TQXUndoModifyItemIntProperty::Undo(qxData);
}

void TQXUndoModifyCellIntProperty::SetOppositeUndoInfoProps(TQXUndoModifyItemProps& undoInfo)
{
    CopyCellPosition(*this, undoInfo);
}

void TQXUndoModifyCellStrProperty::Undo(TQXEditQXData& qxData)
{
    auto& table = QXUndoTable(qxData, ItemNo);
    table.Changed();
    SubObject = CellAt(table, Row, Col);
    TQXUndoModifyItemStrProperty::Undo(qxData);
}

void TQXUndoModifyCellStrProperty::SetOppositeUndoInfoProps(TQXUndoModifyItemProps& undoInfo)
{
    CopyCellPosition(*this, undoInfo);
}

namespace {

fw::TObject* BackgroundOf(TQXTableItemInfo& table, int row, int col)
{
    if (row < 0 || col < 0)
        return table.BackgroundProperties();
    auto* cell = CellAt(table, row, col);
    cell->BackgroundPropertiesAllocate();
    return cell->FBackgroundProperties.get();
}

/// Drops a cell's background properties that the undo left empty and all default.
void FinalizeCellBackground(TQXTableItemInfo& table, int row, int col)
{
    if (row >= 0 && col >= 0)
        CellAt(table, row, col)->BackgroundPropertiesFinalize();
}

} // namespace

fw::TObject* TQXUndoModifyBackgroundIntProperty::GetSubObject(TCustomQXData& qxData)
{
    return BackgroundOf(QXUndoTable(qxData, ItemNo), Row, Col);
}

void TQXUndoModifyBackgroundIntProperty::Undo(TQXEditQXData& qxData)
{
    TQXUndoModifyCellIntProperty::Undo(qxData);
    FinalizeCellBackground(QXUndoTable(qxData, ItemNo), Row, Col);
}

fw::TObject* TQXUndoModifyCellIntProperties::GetSubObject(TCustomQXData& qxData)
{
    return CellAt(QXUndoTable(qxData, ItemNo), Row, Col);
}

void TQXUndoModifyCellIntProperties::Undo(TQXEditQXData& qxData)
{
    QXUndoTable(qxData, ItemNo).Changed();
    SubObject = GetSubObject(qxData);
    TQXUndoModifyItemIntProperties::Undo(qxData);
}

void TQXUndoModifyCellIntProperties::SetOppositeUndoInfoProps(TQXUndoModifyItemProps& undoInfo)
{
    CopyCellPosition(*this, undoInfo);
}

fw::TObject* TQXUndoModifyBackgroundIntProperties::GetSubObject(TCustomQXData& qxData)
{
    return BackgroundOf(QXUndoTable(qxData, ItemNo), Row, Col);
}

void TQXUndoModifyBackgroundIntProperties::Undo(TQXEditQXData& qxData)
{
    TQXUndoModifyCellIntProperties::Undo(qxData);
    FinalizeCellBackground(QXUndoTable(qxData, ItemNo), Row, Col);
}

void TQXUndoModifyVisibleBorders::Undo(TQXEditQXData& qxData)
{
    auto& table = QXUndoTable(qxData, ItemNo);
    const bool ofTable = Row < 0 || Col < 0;
    TQXBooleanRect tableSides;
    if (ofTable)
        tableSides.Assign(table.VisibleBorders());
    TQXBooleanRect& sides = ofTable ? tableSides : *CellAt(table, Row, Col)->FVisibleBorders;
    if (auto* opposite = AddTableUndoInfo<TQXUndoModifyVisibleBorders>(qxData, ItemNo, false, false)) {
        opposite->Row = Row;
        opposite->Col = Col;
        opposite->Left = sides.Left;
        opposite->Right = sides.Right;
        opposite->Top = sides.Top;
        opposite->Bottom = sides.Bottom;
    }
    sides.Left = Left;
    sides.Right = Right;
    sides.Top = Top;
    sides.Bottom = Bottom;
    if (ofTable)
        table.SetVisibleBorders(&tableSides);
    table.Changed();
}

void TQXUndoModifyBackgroundImage::Undo(TQXEditQXData& qxData)
{
    auto& table = QXUndoTable(qxData, ItemNo);
    const bool ofTable = Row < 0 || Col < 0;
    TQXTableCellData* cell = ofTable ? nullptr : CellAt(table, Row, Col);
    const TQXGraphicFM* current = ofTable ? table.GetBackgroundImage() : cell->GetBackgroundImage();
    if (auto* opposite = AddTableUndoInfo<TQXUndoModifyBackgroundImage>(qxData, ItemNo, false, false)) {
        opposite->Row = Row;
        opposite->Col = Col;
        if (current)
            opposite->OldGraphic = QXGraphicHandler().Clone(current);
    }
    auto restore = table.LeaveInsertedAside();
    if (ofTable)
        table.SetBackgroundImage_(OldGraphic.get(), true);
    else
        cell->SetBackgroundImage_(OldGraphic.get(), true);
    table.Changed();
}

void TQXUndoModifyBackgroundImage::Dispose()
{
    OldGraphic.reset();
    Inherited::Dispose();
}

// ---- Rows ----

void TQXUndoRowVAlign::Undo(TQXEditQXData& qxData)
{
    auto& table = QXUndoTable(qxData, ItemNo);
    auto* row = table.Rows()->Get(Row);
    if (auto* opposite = AddTableUndoInfo<TQXUndoRowVAlign>(qxData, ItemNo, true, false)) {
        opposite->Row = Row;
        opposite->OldVAlign = row->FVAlign;
    }
    row->FVAlign = OldVAlign;
    table.Changed();
}

void TQXUndoRowPageBreakBefore::Undo(TQXEditQXData& qxData)
{
    auto& table = QXUndoTable(qxData, ItemNo);
    auto* row = table.Rows()->Get(Row);
    if (auto* opposite = AddTableUndoInfo<TQXUndoRowPageBreakBefore>(qxData, ItemNo, false, false)) {
        opposite->Row = Row;
        opposite->OldValue = row->FPageBreakBefore;
    }
    row->FPageBreakBefore = OldValue;
    table.Changed();
}

void TQXUndoRowKeepTogether::Undo(TQXEditQXData& qxData)
{
    auto& table = QXUndoTable(qxData, ItemNo);
    auto* row = table.Rows()->Get(Row);
    if (auto* opposite = AddTableUndoInfo<TQXUndoRowKeepTogether>(qxData, ItemNo, false, false)) {
        opposite->Row = Row;
        opposite->OldValue = row->FKeepTogether;
    }
    row->FKeepTogether = OldValue;
    table.Changed();
}

// ---- The grid ----

void TQXUndoChangeEmptyCellStyles::Undo(TQXEditQXData& qxData)
{
    auto& table = QXUndoTable(qxData, ItemNo);
    auto* cell = table.Rows()->Cell(Row, Col);
    if (auto* opposite = AddTableUndoInfo<TQXUndoChangeEmptyCellStyles>(qxData, ItemNo, true, true)) {
        opposite->Row = Row;
        opposite->Col = Col;
        if (cell->GetItemCount() > 0) {
            opposite->StyleNo = cell->GetItemStyle(0);
            opposite->ParaNo = cell->GetItemPara(0);
        }
    }
    cell->Clear();
    cell->AddNL({}, StyleNo, ParaNo);
    table.Changed();
}

void TQXUndoInsertTableRows::Undo(TQXEditQXData& qxData)
{
    auto& table = QXUndoTable(qxData, ItemNo);
    if (auto* opposite = AddTableUndoInfo<TQXUndoInsertTableRows>(qxData, ItemNo, true, true)) {
        opposite->Row = Row;
        opposite->Count = Count;
        opposite->Flag = !Flag;
    }
    if (Flag)
        table.Rows()->Do_InsertRows(Row, Count, true);
    else
        table.Rows()->Do_UnInsertRows(Row, Count);
    table.Changed();
}

void TQXUndoInsertTableCell::Undo(TQXEditQXData& qxData)
{
    auto& table = QXUndoTable(qxData, ItemNo);
    if (auto* opposite = AddTableUndoInfo<TQXUndoInsertTableCell>(qxData, ItemNo, true, true)) {
        opposite->Row = Row;
        opposite->Col = Col;
        opposite->Flag = !Flag;
    }
    if (Flag)
        table.Rows()->Get(Row)->Insert(Col);
    else
        table.Rows()->Get(Row)->Delete(Col);
    table.Changed();
}

void TQXUndoSpreadOverEmptyCells::Undo(TQXEditQXData& qxData)
{
    auto& table = QXUndoTable(qxData, ItemNo);
    if (auto* opposite = AddTableUndoInfo<TQXUndoSpreadOverEmptyCells>(qxData, ItemNo, true, true)) {
        opposite->Row = Row;
        opposite->Col = Col;
        opposite->ColSpan = ColSpan;
        opposite->Flag = !Flag;
    }
    if (Flag)
        table.Rows()->Do_SpreadOverEmptyCells(Row, Col, ColSpan);
    else
        table.Rows()->Do_UnSpreadOverEmptyCells(Row, Col, ColSpan);
    table.Changed();
}

void TQXUndoSpan::Undo(TQXEditQXData& qxData)
{
    auto& table = QXUndoTable(qxData, ItemNo);
    auto* cell = table.Rows()->Cell(Row, Col);
    if (auto* opposite = AddTableUndoInfo<TQXUndoSpan>(qxData, ItemNo, true, true)) {
        opposite->IsColSpan = IsColSpan;
        opposite->Row = Row;
        opposite->Col = Col;
        opposite->OldSpan = IsColSpan ? cell->FColSpan : cell->FRowSpan;
    }
    if (IsColSpan)
        cell->SetColSpan_(OldSpan);
    else
        cell->SetRowSpan_(OldSpan);
    table.Changed();
}

void TQXUndoFreeEmptyCell::Undo(TQXEditQXData& qxData)
{
    auto& table = QXUndoTable(qxData, ItemNo);
    if (auto* opposite = AddTableUndoInfo<TQXUndoFreeEmptyCell>(qxData, ItemNo, true, true)) {
        opposite->Flag = !Flag;
        opposite->Row = Row;
        opposite->Col = Col;
        opposite->ColSpan = ColSpan;
        opposite->RowSpan = RowSpan;
    }
    if (Flag)
        table.Rows()->Do_FreeEmptyCells(Row, Col, ColSpan, RowSpan);
    else
        table.Rows()->Do_UnFreeEmptyCells(Row, Col, ColSpan, RowSpan);
    table.Changed();
}

void TQXUndoInsertEmptyCell::Undo(TQXEditQXData& qxData)
{
    auto& table = QXUndoTable(qxData, ItemNo);
    if (auto* opposite = AddTableUndoInfo<TQXUndoInsertEmptyCell>(qxData, ItemNo, true, true)) {
        opposite->Flag = !Flag;
        opposite->Row = Row;
        opposite->Col = Col;
        opposite->ColCount = ColCount;
        opposite->RowCount = RowCount;
    }
    if (Flag)
        table.Rows()->Do_InsertEmptyCells(Row, Col, ColCount, RowCount);
    else
        table.Rows()->Do_UnInsertEmptyCells(Row, Col, ColCount, RowCount);
    table.Changed();
}

void TQXUndoCellSpitHorz::Undo(TQXEditQXData& qxData)
{
    auto& table = QXUndoTable(qxData, ItemNo);
    if (auto* opposite = AddTableUndoInfo<TQXUndoCellSpitHorz>(qxData, ItemNo, true, false)) {
        opposite->Flag = !Flag;
        opposite->DecreaseHeight = DecreaseHeight;
        opposite->Row = Row;
        opposite->Col = Col;
        opposite->Row2 = Row2;
        opposite->OldBestHeight = OldBestHeight;
    }
    if (Flag)
        table.Rows()->Do_SplitCellHorz(Row, Col, Row2, DecreaseHeight);
    else
        table.Rows()->Do_UnSplitCellHorz(Row, Col, Row2, OldBestHeight);
    table.Changed();
}

void TQXUndoCellSpitVert::Undo(TQXEditQXData& qxData)
{
    auto& table = QXUndoTable(qxData, ItemNo);
    if (auto* opposite = AddTableUndoInfo<TQXUndoCellSpitVert>(qxData, ItemNo, true, true)) {
        opposite->Flag = !Flag;
        opposite->DecreaseWidth = DecreaseWidth;
        opposite->Row = Row;
        opposite->Col = Col;
        opposite->Col2 = Col2;
        opposite->OldBestWidth = OldBestWidth;
    }
    if (Flag)
        table.Rows()->Do_SplitCellVert(Row, Col, Col2, DecreaseWidth);
    else
        table.Rows()->Do_UnSplitCellVert(Row, Col, Col2, OldBestWidth);
    table.Changed();
}

void TQXUndoDeleteRows::Undo(TQXEditQXData& qxData)
{
    auto& table = QXUndoTable(qxData, ItemNo);
    auto* opposite = AddTableUndoInfo<TQXUndoDeleteRows>(qxData, ItemNo, true, true);
    if (opposite) {
        opposite->Flag = !Flag;
        opposite->Row = Row;
        opposite->Count = Count;
    }
    if (Flag)
        table.Rows()->Do_DeleteRows(ItemNo, Row, Count, opposite, opposite ? &opposite->Rows : nullptr);
    else
        table.Rows()->Do_UnDeleteRows(Row, Rows);
    table.Changed();
}

void TQXUndoDeleteRows::Dispose()
{
    Rows.clear();
    Inherited::Dispose();
}

void TCustomQXUndoWithCells::Dispose()
{
    CellsList.clear();
    Inherited::Dispose();
}

void TQXUndoDeleteCols::Undo(TQXEditQXData& qxData)
{
    auto& table = QXUndoTable(qxData, ItemNo);
    auto* opposite = AddTableUndoInfo<TQXUndoDeleteCols>(qxData, ItemNo, true, true);
    if (opposite) {
        opposite->Flag = !Flag;
        opposite->Col = Col;
        opposite->Count = Count;
    }
    if (Flag)
        table.Rows()->Do_DeleteCols(ItemNo, Col, Count, opposite, opposite ? &opposite->CellsList : nullptr);
    else
        table.Rows()->Do_UnDeleteCols(Col, CellsList);
    table.Changed();
}

void TQXUndoMovingRows::Undo(TQXEditQXData& qxData)
{
    auto& table = QXUndoTable(qxData, ItemNo);
    if (auto* opposite = AddTableUndoInfo<TQXUndoMovingRows>(qxData, ItemNo, true, false)) {
        opposite->FromRow = FromRow < ToRow ? ToRow - RowCount + 1 : ToRow;
        opposite->RowCount = RowCount;
        opposite->ToRow = ToRow < FromRow ? FromRow + RowCount - 1 : FromRow;
    }
    table.Rows()->Do_MoveRows(ItemNo, FromRow, RowCount, ToRow);
    table.Changed();
}

void TQXUndoMovingCols::Undo(TQXEditQXData& qxData)
{
    auto& table = QXUndoTable(qxData, ItemNo);
    if (auto* opposite = AddTableUndoInfo<TQXUndoMovingCols>(qxData, ItemNo, true, true)) {
        opposite->FromCol = FromCol < ToCol ? ToCol - ColCount + 1 : ToCol;
        opposite->ColCount = ColCount;
        opposite->ToCol = ToCol < FromCol ? FromCol + ColCount - 1 : FromCol;
    }
    table.Rows()->Do_MoveCols(ItemNo, FromCol, ColCount, ToCol);
    table.Changed();
}

void TQXUndoCellsClear::Undo(TQXEditQXData& qxData)
{
    auto& table = QXUndoTable(qxData, ItemNo);
    auto* opposite = AddTableUndoInfo<TQXUndoCellsClear>(qxData, ItemNo, true, true);
    if (opposite) {
        opposite->Flag = !Flag;
        opposite->RowList = RowList;
        opposite->ColList = ColList;
    }
    if (Flag)
        table.Rows()->Do_ClearCells(opposite ? &opposite->CellsList : nullptr, RowList, ColList, opposite);
    else
        table.Rows()->Do_UnClearCells(CellsList, RowList, ColList);
    table.Changed();
}

void TQXUndoMerge::Undo(TQXEditQXData& qxData)
{
    auto& table = QXUndoTable(qxData, ItemNo);
    auto* opposite = AddTableUndoInfo<TQXUndoMerge>(qxData, ItemNo, true, true);
    if (opposite) {
        opposite->Flag = !Flag;
        opposite->Row = Row;
        opposite->Col = Col;
        opposite->OldColSpan = OldColSpan;
        opposite->OldRowSpan = OldRowSpan;
        opposite->NewColSpan = NewColSpan;
        opposite->NewRowSpan = NewRowSpan;
        opposite->OldBestWidth = OldBestWidth;
    }
    if (Flag) {
        if (opposite)
            opposite->MergedItemsList = table.Rows()->MakeMergeItems(Row, Col, NewColSpan, NewRowSpan);
        table.Rows()->Do_MergeCells(
            ItemNo, Row, Col, NewColSpan, NewRowSpan, opposite, opposite ? &opposite->MergedItemsList : nullptr, true);
    } else
        table.Rows()->Do_UndoMergeCells(ItemNo, Row, Col, OldColSpan, OldRowSpan, MergedItemsList, OldBestWidth);
    table.Changed();
}

void TQXUndoMerge::Dispose()
{
    MergedItemsList.clear();
    Inherited::Dispose();
}

void TQXUndoUnmerge::Undo(TQXEditQXData& qxData)
{
    auto& table = QXUndoTable(qxData, ItemNo);
    if (auto* opposite = AddTableUndoInfo<TQXUndoUnmerge>(qxData, ItemNo, true, true)) {
        opposite->Flag = !Flag;
        opposite->UnmergeCols = UnmergeCols;
        opposite->UnmergeRows = UnmergeRows;
        opposite->Row = Row;
        opposite->Col = Col;
        opposite->OldColSpan = OldColSpan;
        opposite->OldRowSpan = OldRowSpan;
        opposite->OldBestHeight = OldBestHeight;
        opposite->OldBestWidth = OldBestWidth;
    }
    if (Flag)
        table.Rows()->Do_UnmergeCell(ItemNo, Row, Col, UnmergeRows, UnmergeCols);
    else
        table.Rows()->Do_UndoUnmergeCell(ItemNo, Row, Col, OldColSpan, OldRowSpan, OldBestWidth, OldBestHeight);
    table.Changed();
}

// ---- Histories made in cells ----

TQXUndoMultiCellsModify* AddTableUndoMultiCellsModify(TQXEditQXData& qxData, int itemNo)
{
    TQXUndoList* list = qxData.GetUndoList();
    if (!list || !list->CanAddInfo())
        return nullptr;
    auto& record = list->Add<TQXUndoMultiCellsModify>(&qxData.Editor());
    record.Action = qxuModifyItem;
    record.ItemNo = itemNo;
    record.UndoList = fw::Make<TQXUndoList>(list->QXData());
    return &record;
}

bool TQXUndoMultiCellsModify::RequiresFullReformat1(TQXEditQXData& qxData)
{
    OldW = qxData.CalculateMinItemWidthPlusEx(ItemNo);
    return OldW >= qxData.DocumentWidth;
}

bool TQXUndoMultiCellsModify::RequiresFullReformat2(TQXEditQXData& qxData)
{
    const float newWidth = qxData.CalculateMinItemWidthPlusEx(ItemNo);
    return !QXEqualCoords(newWidth, OldW) && newWidth > qxData.DocumentWidth;
}

void TQXUndoMultiCellsModify::Undo(TQXEditQXData& qxData)
{
    auto& table = QXUndoTable(qxData, ItemNo);
    TQXUndoMultiCellsModify* opposite = AddTableUndoMultiCellsModify(qxData, ItemNo);
    if (opposite)
        opposite->IsRedo = !IsRedo;
    auto editor = table.CreateTemporalEditor_();
    if (!editor)
        throw EFolianError(errInternalError);
    // Taken out at once and walked with a cursor: removing each cell's steps from the front costs the
    // length of the list for every cell.
    std::vector<fw::Owned<TQXUndoInfos>> steps(static_cast<std::size_t>(UndoList ? UndoList->Count() : 0));
    for (auto it = steps.rbegin(); it != steps.rend(); ++it)
        *it = UndoList->ExtractLast();
    std::size_t next = 0;
    const int cells = std::min({RowList.Count(), ColList.Count(), CountList.Count()});
    for (int i = 0; i < cells && next < steps.size(); ++i) {
        const int row = RowList.Get(i);
        const int col = ColList.Get(i);
        const std::size_t count
            = std::min(steps.size() - next, static_cast<std::size_t>(std::max(0, CountList.Get(i))));
        QXRunInTemporalEditor(*editor, *CellAt(table, row, col), [&] {
            TQXEditQXData& data = *editor->EditData();
            for (std::size_t k = 0; k < count; ++k)
                data.UndoList->AddInfos(std::move(steps[next++]), editor.get());
            if (data.UndoList->IsEmpty())
                return;
            editor->Undo();
            if (opposite && data.RedoList && !data.RedoList->IsEmpty())
                opposite->AddCellSteps(row, col, *data.RedoList, &qxData.Editor());
        });
    }
    RowList.Clear();
    ColList.Clear();
    CountList.Clear();
    table.Changed();
}

} // namespace folian
