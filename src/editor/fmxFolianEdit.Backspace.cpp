// The control's side of Backspace and Delete at the caret, and removing the page break of the caret's
// paragraph, which Backspace at the document's start does.

#include "editor/fmxFolianEdit.h"

#include "items/fmxQXItem.h"

namespace folian {

void TCustomFolianEdit::OnBackSpacePress(bool ctrl)
{
    TQXEditQXData* data = EditData();
    if (!data)
        return;
    bool changed = false;
    data->OnBackSpacePress_(ctrl, false, false, 0, changed);
    // A refused key, or one with nothing to delete, leaves the modified flag and the redo history alone.
    if (changed && !GetReadOnly())
        Change();
}

void TCustomFolianEdit::OnDeletePress(bool ctrl)
{
    TQXEditQXData* data = EditData();
    if (!data)
        return;
    if (data->OnDeletePress_(ctrl, false) && !GetReadOnly())
        Change();
}

void TCustomFolianEdit::RemoveCurrentPageBreak()
{
    TQXEditQXData* data = EditData();
    if (!data)
        return;
    // Page breaks have no place inside a cell.
    if (GetInplaceEdit() || GetRootEditor() != this) {
        data->Beep();
        return;
    }
    const int itemNo = data->GetCurItemNo();
    if (itemNo < 0)
        return;
    const int first = data->GetFirstParaItem(itemNo);
    // A list paragraph keeps its page break on the marker that starts it.
    if (!data->GetItem(first)->GetPageBreakBefore() || !BeforeChange(false))
        return;
    data->BeginUndoSequence(qxutRemovePageBreak, true);
    data->Do_PageBreak(first, false);
    Reformat();
    Change();
    RefreshAll();
}

} // namespace folian
