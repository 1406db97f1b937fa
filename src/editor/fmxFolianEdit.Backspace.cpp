// The control's side of Backspace and Delete at the caret: the change is reported only when there was one.

#include "editor/fmxFolianEdit.h"

namespace folian {

void TCustomFolianEdit::OnBackSpacePress(bool ctrl)
{
    TQXEditQXData* data = EditData();
    if (!data)
        return;
    bool changed = false;
    // The host may close the editor from its handlers meanwhile.
    fw::Weak<TCustomFolianEdit> self(this);
    data->OnBackSpacePress_(ctrl, false, false, 0, changed);
    // A refused key, or one with nothing to delete, leaves the modified flag and the redo history alone.
    if (self && changed && !GetReadOnly())
        Change();
}

void TCustomFolianEdit::OnDeletePress(bool ctrl)
{
    TQXEditQXData* data = EditData();
    if (!data)
        return;
    fw::Weak<TCustomFolianEdit> self(this);
    if (data->OnDeletePress_(ctrl, false) && self && !GetReadOnly())
        Change();
}

} // namespace folian
