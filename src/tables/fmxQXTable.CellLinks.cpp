#include "tables/fmxQXTable.h"

#include "framework/core/fwScopeGuard.h"

namespace folian {

void TQXTableCellData::AssignChosenQXData(TCustomQXFormattedData* qxData, TCustomQXItemInfo* item)
{
    if (auto* table = GetTable()) {
        int row = -1;
        int col = -1;
        table->GetCellPosition(this, row, col);
        if (row >= 0)
            table->ChooseSubQXData_(row, col);
    }
    TQXItemFormattedData::AssignChosenQXData(qxData, item);
    if (FChosenQXData.Get() && FChosenQXData.Get() != qxData)
        UnassignChosenQXData(FChosenQXData.Get());
    FChosenQXData = qxData;
    FChosenItem = item;
}

void TQXTableCellData::UnassignChosenQXData(TCustomQXFormattedData* qxData)
{
    TQXItemFormattedData::UnassignChosenQXData(qxData);
    if (State.Has(qxstUnAssigningChosen))
        return;
    auto* live = dynamic_cast<TCustomQXFormattedData*>(GetQXData());
    State.Include(qxstUnAssigningChosen);
    if (live && live != this)
        live->State.Include(qxstUnAssigningChosen);
    auto restore = fw::ScopeGuard([&] {
        State.Exclude(qxstUnAssigningChosen);
        if (live && live != this)
            live->State.Exclude(qxstUnAssigningChosen);
    });
    auto* chosen = FChosenQXData.Get();
    if (!chosen || (qxData != chosen && qxData != chosen->GetQXData()))
        return;
    if (auto* chosenLive = dynamic_cast<TCustomQXFormattedData*>(chosen->GetQXData()))
        chosenLive->Deselect(nullptr, false);
    FChosenQXData = nullptr;
    if (auto* item = FChosenItem.Get())
        item->CleanUpChosen();
    FChosenItem = nullptr;
}

void TQXTableCellData::Deselect(TCustomQXItemInfo* newPartiallySelected, bool makeEvent)
{
    TQXItemFormattedData::Deselect(newPartiallySelected, makeEvent);
    if (ContainerUndoItem || State.Has(qxstDeselecting))
        return;
    auto* live = dynamic_cast<TCustomQXFormattedData*>(GetQXData());
    State.Include(qxstDeselecting);
    if (live && live != this)
        live->State.Include(qxstDeselecting);
    auto restore = fw::ScopeGuard([&] {
        State.Exclude(qxstDeselecting);
        if (live && live != this)
            live->State.Exclude(qxstDeselecting);
    });
    if (newPartiallySelected)
        return;
    if (auto* table = GetTable())
        if (auto* data = dynamic_cast<TCustomQXFormattedData*>(table->FRows->FMainQXData))
            data->UnassignChosenQXData(this);
}

TQXUnicodeString TQXTableCellData::GetItemHint(TCustomQXData* qxData, int itemNo, const TQXUnicodeString& /*upperHint*/)
{
    TQXUnicodeString hint;
    if (auto* parent = GetAbsoluteParentData())
        hint = parent->GetItemHint(qxData, itemNo, FHint);
    return hint.empty() ? FHint : hint;
}

} // namespace folian
