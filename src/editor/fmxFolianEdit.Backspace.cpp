// The control's side of Backspace and Delete at the caret: the change is reported only when there was one.

#include "editor/fmxFolianEdit.h"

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

} // namespace folian
