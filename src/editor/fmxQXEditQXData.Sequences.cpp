// Where the recording primitives write: the undo list while an edit runs, the redo list while a step is
// undone, nowhere when undo is off. Steps are opened at the caret; group markers bracket custom groups.

#include "editor/fmxQXEditQXData.h"

#include "editor/fmxFolianEdit.h"
#include "foundation/fmxQXStr.h"
#include "framework/core/fwScopeGuard.h"
#include "items/fmxQXItem.h"

namespace folian {

// Directs recorded edits to one of two histories through the shared UndoDest field, which
// GetUndoList turns into a list or null. Opening a sequence sets UndoDest, and adding a group
// marker sets it only for the marker itself. Before a new undo step or an undo group marker,
// FinalizeUndoGroup passes the request on to the nested item being edited. Separately, TGroupWalk
// objects keep a count on the root document that InGroupWalk reads from any document below it.
TQXUndoList* TQXEditQXData::GetUndoList()
{
    // A history cleared during an undo or redo takes nothing from the rest of that walk.
    switch (UndoDest) {
    case udUndo:
        return UndoList && UndoList->Limit != 0 && !UndoList->ClearedDuringWalk() ? UndoList.get() : nullptr;
    case udRedo:
        return RedoList && !RedoList->ClearedDuringWalk() ? RedoList.get() : nullptr;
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
    BeginSequence(udUndo, undoType, caption);
}

void TQXEditQXData::BeginRedoSequence(TQXUndoType undoType, const TQXUnicodeString& caption)
{
    BeginSequence(udRedo, undoType, caption);
}

void TQXEditQXData::BeginSequence(TQXUndoDest dest, TQXUndoType undoType, const TQXUnicodeString& caption)
{
    UndoDest = dest;
    const int caretItemNo = GetCurItemNo();
    const int caretOffs = GetOffsetInCurItem();
    TQXUndoList& list = dest == udRedo ? *RedoList : *UndoList;
    // When the list declines the step, the destination falls back to udNone, so GetUndoList
    // returns null and the edits that follow go unrecorded.
    if (!list.BeginItem(undoType, caption, caretItemNo, caretOffs, &Editor()))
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
    // Marker groups and group mode exclude each other. The check comes first, so a throw leaves
    // UndoDest and the list as they were.
    if (UndoList->GroupModeCount > 0)
        throw EFolianError(errQXUndoGroupBegin2);
    FinalizeUndoGroup();
    AddGroupMarker(udUndo, true, undoType, caption);
}

void TQXEditQXData::EndUndoGroup2(TQXUndoType undoType, const TQXUnicodeString& caption)
{
    if (UndoList->GroupModeCount > 0)
        throw EFolianError(errQXUndoGroupEnd2);
    FinalizeUndoGroup();
    AddGroupMarker(udUndo, false, undoType, caption);
}

void TQXEditQXData::BeginRedoGroup2(TQXUndoType undoType, const TQXUnicodeString& caption)
{
    AddGroupMarker(udRedo, true, undoType, caption);
}

void TQXEditQXData::EndRedoGroup2(TQXUndoType undoType, const TQXUnicodeString& caption)
{
    AddGroupMarker(udRedo, false, undoType, caption);
}

void TQXEditQXData::AddGroupMarker(TQXUndoDest dest, bool begin, TQXUndoType undoType, const TQXUnicodeString& caption)
{
    UndoDest = dest;
    const int caretItemNo = GetCurItemNo();
    const int caretOffs = GetOffsetInCurItem();
    TQXUndoList& list = dest == udRedo ? *RedoList : *UndoList;
    if (begin)
        list.AddBeginGroup2(undoType, caption, caretItemNo, caretOffs, &Editor());
    else
        list.AddEndGroup2(undoType, caption, caretItemNo, caretOffs, &Editor());
    // A marker opens no step: recording stays off until a later sequence sets the destination
    // again.
    UndoDest = udNone;
}

void TQXEditQXData::FinalizeUndoGroup()
{
    // The item's own finalizing may lead back here; the flag makes that inner call return at once,
    // and the guard clears it even on an exception.
    if (State.Has(qxstFinalizingUndo))
        return;
    State.Include(qxstFinalizingUndo);
    fw::ScopeGuard done([this] { State.Exclude(qxstFinalizingUndo); });
    TCustomQXItemInfo* item = PartialSelectedItem();
    // The chosen item is only a fallback, so at most one item is told.
    if (!item)
        item = GetChosenItem();
    if (item)
        item->FinalizeUndoGroup();
}

namespace {

TQXEditQXData& GroupWalkRoot(TQXEditQXData& qxData)
{
    auto* root = dynamic_cast<TQXEditQXData*>(qxData.GetAbsoluteRootData());
    // A root of another type cannot hold the counter, so the document then counts for itself.
    return root ? *root : qxData;
}

} // namespace

bool TQXEditQXData::InGroupWalk()
{
    return GroupWalkRoot(*this).FGroupWalks > 0;
}

TQXEditQXData::TGroupWalk::TGroupWalk(TQXEditQXData& qxData) : FRoot(&GroupWalkRoot(qxData))
{
    // A counter rather than a flag lets walks nest: with two alive it is 2, and ending the inner
    // one leaves 1, so InGroupWalk stays true.
    ++FRoot->FGroupWalks;
}

TQXEditQXData::TGroupWalk::~TGroupWalk()
{
    // The root may be destroyed before the walk ends; the reference is then null and there is no
    // counter left to lower.
    if (TQXEditQXData* root = FRoot.Get())
        --root->FGroupWalks;
}

} // namespace folian
