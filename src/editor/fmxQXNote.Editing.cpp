/*
 * Replaces the content of a note's document and keeps the old content in an undo record when the
 * note belongs to an edited document. `ReplaceDocumentEd` and the record's `Undo` both go through
 * `Do_ChangeDoc`, so undoing a change saves the content it replaces in the same way.
 */
#include "document/fmxQXNote.h"

#include "document/fmxQXDataRootPropsEx.h"
#include "document/fmxQXSubData.h"
#include "editor/fmxQXEditQXData.h"
#include "editor/fmxQXUndoInfos.h"
#include "framework/core/fwScopeGuard.h"

namespace folian {

namespace {

/// The note's previous content for the record: its items only, as styles and layout stay where they are.
void SaveNoteContent(TQXSubData& document, TQXMemoryStream& stream)
{
    TQXDataRootProperties* props = document.GetRootProperties();
    const TQXFOptions kept = props ? props->QXFOptions : TQXFOptions{};
    if (props)
        props->QXFOptions -= TQXFOptions{qxfoSaveBack, qxfoSaveTextStyles, qxfoSaveParaStyles, qxfoSaveLayout};
    // Restores the shared options even when saving throws.
    fw::ScopeGuard restore([&] {
        if (props)
            props->QXFOptions = kept;
    });
    document.SaveQXFToStream(stream, true);
}

} // namespace

void TCustomQXNoteItemInfo::Do_ChangeDoc(fw::TStream* stream, int itemNo)
{
    TCustomQXData* holder = ParentQXData();
    TQXUndoChangeItemDocInfo* record = nullptr;
    if (auto* editData = dynamic_cast<TQXEditQXData*>(holder)) {
        // A negative number means that the caller doesn't know the item's place.
        if (itemNo < 0)
            itemNo = editData->GetItemNo(this);
        if (itemNo >= 0)
            if (TQXUndoList* list = editData->GetUndoList()) {
                record = &list->Add<TQXUndoChangeItemDocInfo>(&editData->Editor());
                record->Action = qxuModifyItem;
                record->ItemNo = itemNo;
            }
    }
    // Must come before `Clear`, which drops the content to be saved.
    if (record)
        SaveNoteContent(*FDocument, record->Stream);
    FDocument->Clear();
    // Without a stream the note stays empty.
    if (stream) {
        stream->SetPosition(0);
        FDocument->LoadQXFFromStream(*stream);
    }
    if (holder)
        if (IQXPaginexInterface* host = holder->GetPaginexInterface())
            host->NoteChanged(FDocument.get(), this);
}

void TCustomQXNoteItemInfo::ReplaceDocumentEd(fw::TStream& stream)
{
    auto* editData = dynamic_cast<TQXEditQXData*>(ParentQXData());
    if (!editData) {
        Do_ChangeDoc(&stream, -1);
        return;
    }
    // Opened first, so that the record added by `Do_ChangeDoc` falls into this sequence.
    editData->BeginUndoSequence(qxutModifyItem, true);
    Do_ChangeDoc(&stream, -1);
    editData->Change();
}

void TQXUndoChangeItemDocInfo::Undo(TQXEditQXData& qxData)
{
    // The cast below is unchecked and relies on this test.
    qxData.CheckItemClass(ItemNo, TCustomQXNoteItemInfo::StaticClass());
    static_cast<TCustomQXNoteItemInfo*>(qxData.GetItem(ItemNo))->Do_ChangeDoc(&Stream, ItemNo);
}

} // namespace folian
