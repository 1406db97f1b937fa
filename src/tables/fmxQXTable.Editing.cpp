#include "tables/fmxQXTable.h"

#include "editor/fmxFolianEdit.h"
#include "editor/fmxQXEditQXData.h"

namespace folian {

namespace {

TQXEditQXData* EditorDataOf(TCustomQXData* data)
{
    return dynamic_cast<TQXEditQXData*>(data);
}

} // namespace

// --- The editor that holds the table

bool TQXTableItemInfo::IsInEditor()
{
    return EditorDataOf(FRows->FMainQXData) != nullptr;
}

bool TQXTableItemInfo::CanChange()
{
    return IsInEditor();
}

bool TQXTableItemInfo::CanChangeEx()
{
    auto* data = FRows->FMainQXData;
    return data && EditorDataOf(data->GetAbsoluteRootData());
}

bool TQXTableItemInfo::BeforeChange()
{
    auto* data = EditorDataOf(FRows->FMainQXData);
    return data && data->Editor().BeforeChange(true);
}

bool TQXTableItemInfo::UndoEnabled()
{
    if (!FState.Has(qxtsInserted) || !FRows->FMainQXData)
        return false;
    auto* root = EditorDataOf(FRows->FMainQXData->GetRootData());
    return root && root->Editor().GetUndoLimit() != 0;
}

int TQXTableItemInfo::GetEditorItemNoForUndo()
{
    if (!FState.Has(qxtsInserted) || !IsInEditor() || !UndoEnabled())
        return -1;
    return GetMyItemNo();
}

void TQXTableItemInfo::InitUndo(TQXUndoType undoType)
{
    if (!FState.Has(qxtsInserted))
        return;
    if (auto* data = EditorDataOf(FRows->FMainQXData)) {
        data->BeginUndoSequence(undoType, true);
        data->SetUndoGroupMode(true);
    }
}

void TQXTableItemInfo::DoneUndo()
{
    if (!FState.Has(qxtsInserted))
        return;
    if (auto* data = EditorDataOf(FRows->FMainQXData))
        data->SetUndoGroupMode(false);
}

void TQXTableItemInfo::BeforeUndoChangeProperty()
{
    FState.Exclude(qxtsInserted);
}

void TQXTableItemInfo::AfterUndoChangeProperty()
{
    FState.Include(qxtsInserted);
    Changed();
}

} // namespace folian
