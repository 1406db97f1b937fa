/*
 * Passes selection, focus, hints and notices of items and controls between a cell and the
 * documents around it. Selection runs both ways: choosing something inside a cell also chooses the
 * cell in its table, and deselecting the cell tells the document holding the table to let go of
 * it. State flags on the cell and on its live document, the one GetQXData gives, stop these calls
 * from going round in circles. While ContainerUndoItem is set, notices go to the owner of the undo
 * list instead.
 */
#include "tables/fmxQXTable.h"

#include "editor/fmxQXUndo.h"
#include "items/fmxQXItem.Control.h"
#include "tables/fmxQXTable.Rows.h"

#include "framework/core/fwScopeGuard.h"

namespace folian {

void TQXTableCellData::AssignChosenQXData(TCustomQXFormattedData* qxData, TCustomQXItemInfo* item)
{
    if (auto* table = GetTable()) {
        int row = -1;
        int col = -1;
        table->GetCellPosition(this, row, col);
        // A negative row means the table gave no position for this cell, so there is nothing to
        // choose.
        if (row >= 0)
            table->ChooseSubQXData_(row, col);
    }
    TQXItemFormattedData::AssignChosenQXData(qxData, item);
    // The former choice must go before the new one is stored, because UnassignChosenQXData clears
    // both fields. Choosing the same document again skips this and only replaces the item.
    if (auto* chosen = FChoice ? FChoice->ChosenQXData.Get() : nullptr; chosen && chosen != qxData)
        UnassignChosenQXData(chosen);
    Choice().ChosenQXData = qxData;
    Choice().ChosenItem = item;
}

// Creates the record on first use. Code that only reads tests FChoice itself, so a cell in which
// nothing was ever chosen allocates nothing.
TQXTableCellData::TQXCellChoice& TQXTableCellData::Choice()
{
    if (!FChoice)
        FChoice = std::make_unique<TQXCellChoice>();
    return *FChoice;
}

void TQXTableCellData::UnassignChosenQXData(TCustomQXFormattedData* qxData)
{
    TQXItemFormattedData::UnassignChosenQXData(qxData);
    if (State.Has(qxstUnAssigningChosen))
        return;
    auto* live = dynamic_cast<TCustomQXFormattedData*>(GetQXData());
    // Deselecting the chosen document below can lead back here. The flag ends such a nested call
    // right after the inherited part, and the guard clears it on every way out, exceptions
    // included.
    State.Include(qxstUnAssigningChosen);
    if (live && live != this)
        live->State.Include(qxstUnAssigningChosen);
    auto restore = fw::ScopeGuard([&] {
        State.Exclude(qxstUnAssigningChosen);
        if (live && live != this)
            live->State.Exclude(qxstUnAssigningChosen);
    });
    auto* chosen = FChoice ? FChoice->ChosenQXData.Get() : nullptr;
    // The caller may name either the stored document or the live one that stands for it; a call
    // for any other document leaves the choice alone.
    if (!chosen || (qxData != chosen && qxData != chosen->GetQXData()))
        return;
    if (auto* chosenLive = dynamic_cast<TCustomQXFormattedData*>(chosen->GetQXData()))
        chosenLive->Deselect(nullptr, false);
    // Cleared before CleanUpChosen runs, so code called from there no longer finds this document
    // as the chosen one.
    FChoice->ChosenQXData = nullptr;
    if (auto* item = FChoice->ChosenItem.Get())
        item->CleanUpChosen();
    FChoice->ChosenItem = nullptr;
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
    // With a partially selected item given, the holding document is not told and keeps this cell
    // as its choice.
    if (newPartiallySelected)
        return;
    if (auto* table = GetTable())
        if (auto* data = dynamic_cast<TCustomQXFormattedData*>(table->Rows()->FMainQXData))
            data->UnassignChosenQXData(this);
}

// The hint passed in is ignored: the cell offers its own to the parent and falls back on it when
// the answer is empty.
TQXUnicodeString TQXTableCellData::GetItemHint(TCustomQXData* qxData, int itemNo, const TQXUnicodeString& /*upperHint*/)
{
    TQXUnicodeString hint;
    if (auto* parent = GetAbsoluteParentData()) {
        // A copy, since the root raises the host's hint event, which may clear this cell's strings and free
        // what `Hint` refers to.
        // NOLINTNEXTLINE(performance-unnecessary-copy-initialization)
        const TQXUnicodeString own = Hint();
        hint = parent->GetItemHint(qxData, itemNo, own);
    }
    return hint.empty() ? Hint() : hint;
}

void TQXTableCellData::AdjustFocus(int newFocusedItemNo, TCustomQXFormattedData* topLevelQXData, int topLevelItemNo)
{
    Inherited::AdjustFocus(newFocusedItemNo, topLevelQXData, topLevelItemNo);
    if (auto* table = GetTable()) {
        int row = -1;
        int col = -1;
        table->GetCellPosition(this, row, col);
        if (row >= 0)
            table->AdjustFocus(row, col, topLevelQXData, topLevelItemNo);
    }
}

// ---- Notices of items and controls ----

void TQXTableCellData::ItemAction(
    TQXItemAction action, TCustomQXItemInfo* item, TQXUnicodeString& text, TCustomQXData* qxData)
{
    if (!ContainerUndoItem) {
        Inherited::ItemAction(action, item, text, qxData);
        return;
    }
    // Without an owner the notice is dropped.
    if (auto* owner = ContainerUndoItem->GetUndoListOwnerQXData())
        owner->ItemAction(action, item, text, qxData);
}

void TQXTableCellData::ControlAction(
    TCustomQXData* qxData, TQXControlAction action, int itemNo, TCustomQXItemInfo* item)
{
    if (!item || !item->InheritsFrom(TQXControlItemInfo::StaticClass()))
        return;
    // The control is held in a local variable, so a change ControlAction2 makes through its
    // reference does not reach the item.
    fw::TControl* control = static_cast<TQXControlItemInfo*>(item)->Control();
    ControlAction2(qxData, action, itemNo, control);
}

void TQXTableCellData::ControlAction2(
    TCustomQXData* qxData, TQXControlAction action, int itemNo, fw::TControl*& control)
{
    if (ContainerUndoItem) {
        // Destruction is reported as qxcaDestroyInUndoList, and the item number becomes -1, as the
        // item has no place in the owner's list of items.
        if (auto* owner = ContainerUndoItem->GetUndoListOwnerQXData())
            owner->ControlAction2(qxData, action == qxcaDestroy ? qxcaDestroyInUndoList : action, -1, control);
        return;
    }
    auto* table = GetTable();
    TCustomQXData* holder = table && table->Rows() ? table->Rows()->FMainQXData : nullptr;
    if (TCustomQXData* root = holder ? holder->GetAbsoluteRootData() : nullptr)
        root->ControlAction2(qxData, action, itemNo, control);
}

} // namespace folian
