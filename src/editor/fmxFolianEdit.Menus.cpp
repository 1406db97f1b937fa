// The editor's commands for menus and text actions, and the caret colour of the light and dark themes.

#include "editor/fmxFolianEdit.h"

#include "foundation/fmxQXColorFuncs.h"
#include "viewer/fmxQXViewerMessages.h"

namespace folian {

// ---- Commands ----

void TCustomFolianEdit::SelectAll_()
{
    // Later, from the message queue: a text action may come from a menu that is still being closed.
    if (TCustomFolianEdit* root = GetRootEditor())
        QXPostMessage(root, QXWM_SELECTALL, 0, 0, false);
}

void TCustomFolianEdit::Menu_Undo(fw::TObject* /*sender*/)
{
    Undo();
}

// ---- The caret colour ----

void TCustomFolianEdit::ChangeDefaultCaretColor(fw::TAlphaColor color)
{
    if (FCaret)
        FCaret->AssignDefaultColor(DarkMode() ? QX_InvertLuminance(color) : color);
    if (TQXEditRootProperties* props = GetRootEditProperties())
        props->DefaultCaretColor = color;
}

void TCustomFolianEdit::UpdateCaretColor()
{
    TQXEditRootProperties* props = GetRootEditProperties();
    if (!props)
        return;
    const fw::TAlphaColor color = props->DefaultCaretColor;
    if (FCaret)
        FCaret->AssignDefaultColor(DarkMode() ? QX_InvertLuminance(color) : color);
    if (TCustomFolianEdit* inner = GetInplaceEdit())
        inner->UpdateCaretColor();
}

void TCustomFolianEdit::DoOnSetDarkMode()
{
    UpdateCaretColor();
    Inherited::DoOnSetDarkMode();
}

} // namespace folian
