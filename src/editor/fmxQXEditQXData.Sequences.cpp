// Where the recording primitives write: the undo list while an edit runs, the redo list while a step is
// undone, nowhere when undo is off. Steps are opened at the caret; group markers bracket custom groups.

#include "editor/fmxQXEditQXData.h"

#include "editor/fmxFolianEdit.h"
#include "foundation/fmxQXStr.h"
#include "framework/core/fwScopeGuard.h"
#include "items/fmxQXItem.h"

namespace folian {

TQXUndoList* TQXEditQXData::GetUndoList()
{
    switch (UndoDest) {
    case udUndo:
        return UndoList && UndoList->Limit != 0 ? UndoList.get() : nullptr;
    case udRedo:
        return RedoList.get();
    case udNone:
        break;
    }
    return nullptr;
}

void TQXEditQXData::BeginUndoSequence(TQXUndoType undoType, bool allowFinalize)
{
    BeginNamedUndoSequence(undoType, {}, allowFinalize);
}

void TQXEditQXData::BeginNamedUndoSequence(TQXUndoType undoType, const TQXUnicodeString& caption, bool allowFinalize)
{
    if (allowFinalize)
        FinalizeUndoGroup();
    UndoDest = udUndo;
    const int caretItemNo = GetCurItemNo();
    const int caretOffs = GetOffsetInCurItem();
    if (!UndoList->BeginItem(undoType, caption, caretItemNo, caretOffs, &Editor()))
        UndoDest = udNone;
}

void TQXEditQXData::BeginRedoSequence(TQXUndoType undoType, const TQXUnicodeString& caption)
{
    UndoDest = udRedo;
    const int caretItemNo = GetCurItemNo();
    const int caretOffs = GetOffsetInCurItem();
    if (!RedoList->BeginItem(undoType, caption, caretItemNo, caretOffs, &Editor()))
        UndoDest = udNone;
}

void TQXEditQXData::EndUndoSequence()
{
    UndoList->EndItem(&Editor());
}

void TQXEditQXData::SetUndoGroupMode(bool groupUndo)
{
    UndoList->SetUndoGroupMode(groupUndo, &Editor());
}

void TQXEditQXData::BeginUndoGroup2(TQXUndoType undoType, const TQXUnicodeString& caption)
{
    if (UndoList->GroupModeCount > 0)
        throw EFolianError(errQXUndoGroupBegin2);
    FinalizeUndoGroup();
    UndoDest = udUndo;
    const int caretItemNo = GetCurItemNo();
    const int caretOffs = GetOffsetInCurItem();
    UndoList->AddBeginGroup2(undoType, caption, caretItemNo, caretOffs, &Editor());
    UndoDest = udNone;
}

void TQXEditQXData::EndUndoGroup2(TQXUndoType undoType, const TQXUnicodeString& caption)
{
    if (UndoList->GroupModeCount > 0)
        throw EFolianError(errQXUndoGroupEnd2);
    FinalizeUndoGroup();
    UndoDest = udUndo;
    const int caretItemNo = GetCurItemNo();
    const int caretOffs = GetOffsetInCurItem();
    UndoList->AddEndGroup2(undoType, caption, caretItemNo, caretOffs, &Editor());
    UndoDest = udNone;
}

void TQXEditQXData::BeginRedoGroup2(TQXUndoType undoType, const TQXUnicodeString& caption)
{
    UndoDest = udRedo;
    const int caretItemNo = GetCurItemNo();
    const int caretOffs = GetOffsetInCurItem();
    RedoList->AddBeginGroup2(undoType, caption, caretItemNo, caretOffs, &Editor());
    UndoDest = udNone;
}

void TQXEditQXData::EndRedoGroup2(TQXUndoType undoType, const TQXUnicodeString& caption)
{
    UndoDest = udRedo;
    const int caretItemNo = GetCurItemNo();
    const int caretOffs = GetOffsetInCurItem();
    RedoList->AddEndGroup2(undoType, caption, caretItemNo, caretOffs, &Editor());
    UndoDest = udNone;
}

void TQXEditQXData::FinalizeUndoGroup()
{
    if (State.Has(qxstFinalizingUndo))
        return;
    State.Include(qxstFinalizingUndo);
    fw::ScopeGuard done([this] { State.Exclude(qxstFinalizingUndo); });
    TCustomQXItemInfo* item = PartialSelectedItem();
    if (!item)
        item = GetChosenItem();
    if (item)
        item->FinalizeUndoGroup();
}

} // namespace folian
