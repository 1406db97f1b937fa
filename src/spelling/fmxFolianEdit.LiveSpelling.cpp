// Live spelling as the editor's change protocol drives it: the thread pauses before a change and goes on
// after it.

#include "editor/fmxFolianEdit.h"

#include "editor/fmxQXEditQXData.h"
#include "editor/fmxQXUndo.h"
#include "spelling/fmxQXThread.h"

namespace folian {

void TCustomFolianEdit::PauseLiveSpellingBeforeChange()
{
    TQXWordEnumThread* thread = GetRootWordEnumThread();
    if (!thread)
        return;
    // Typing keeps the thread's restart point; other changes send it back to the item at the caret.
    TQXEditQXData* top = GetTopLevelEditor()->EditData();
    const bool typing = top && top->State.Has(qxstKeyPress);
    thread->Pause(!typing, false);
    if (!typing && top)
        thread->SetBackToCurItem(top->GetSourceQXData(), top->GetCurItemNo());
}

void TCustomFolianEdit::ResumeLiveSpellingAfterChange()
{
    TQXWordEnumThread* thread = GetRootWordEnumThread();
    if (!thread) {
        if (LiveSpellingMode == qxlspOnChange)
            if (TCustomFolianEdit* root = GetRootEditor())
                root->StartLiveSpelling();
        return;
    }
    // While changes are grouped the thread goes on where it was told, but stays paused until the group ends.
    auto grouped = [](TCustomFolianEdit* editor) {
        TQXEditQXData* data = editor ? editor->EditData() : nullptr;
        return data && data->UndoList && data->UndoList->GroupModeCount > 0;
    };
    if (grouped(this) || grouped(GetTopLevelEditor()))
        thread->ContinueCheckWithoutResuming();
    else
        thread->ContinueCheck();
}

} // namespace folian
