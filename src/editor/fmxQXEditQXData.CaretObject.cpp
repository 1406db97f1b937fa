// The caret object of the control that shows the document.

#include "editor/fmxQXEditQXData.h"

#include "editor/fmxFolianEdit.h"
#include "framework/core/fwScopeGuard.h"

namespace folian {

void TQXEditQXData::Caret_Hide()
{
    auto* caret = Editor().Caret();
    if (!caret || ChangingCaretVisibility)
        return;
    ChangingCaretVisibility = true;
    fw::ScopeGuard done([this] { ChangingCaretVisibility = false; });
    caret->Hide();
}

void TQXEditQXData::Caret_Show()
{
    auto* caret = Editor().Caret();
    if (!caret || ChangingCaretVisibility)
        return;
    ChangingCaretVisibility = true;
    fw::ScopeGuard done([this] { ChangingCaretVisibility = false; });
    caret->Show();
}

void TQXEditQXData::Caret_SetPosition(float x, float y)
{
    // (x, y) is in the document's coordinates less its scroll offsets; the caret is placed in the control's.
    float left = 0;
    float top = 0;
    GetOrigin(left, top);
    if (auto* caret = Editor().Caret())
        caret->SetPos({x + left, y + top});
}

void TQXEditQXData::Caret_SetSize(float width, float height)
{
    if (auto* caret = Editor().Caret())
        caret->SetSize({width, height});
}

} // namespace folian
