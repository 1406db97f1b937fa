#include "editor/fmxQXEditQXData.h"
#include "editor/fmxFolianEdit.h"
#include "framework/core/fwScopeGuard.h"

namespace folian {

void TQXEditQXData::CallStyleChangeEvents()
{
    TCustomFolianEdit* root = Editor().GetRootEditor();
    if (!root)
        return;
    TCustomQXControl* active = root->PGXGetActiveEditor(false);
    if (!active || !active->InheritsFrom(TCustomFolianEdit::StaticClass()))
        return;
    TCustomFolianEdit* editor = static_cast<TCustomFolianEdit*>(active)->GetTopLevelEditor();
    TQXEditQXData* data = editor->EditData();
    if (!data)
        return;
    // Setting the numbers to themselves raises the events all the same, so that toolbars refresh.
    const bool wasForced = data->State.Has(qxstForceStyleChangeEvent);
    fw::Weak<TQXEditQXData> weak(data);
    fw::ScopeGuard restore([&] {
        if (TQXEditQXData* d = weak.Get(); d && !wasForced)
            d->State.Exclude(qxstForceStyleChangeEvent);
    });
    data->State.Include(qxstForceStyleChangeEvent);
    editor->SetCurParaStyleNo(data->FCurParaStyleNo);
    editor->SetCurTextStyleNo(data->FCurTextStyleNo);
}

} // namespace folian
