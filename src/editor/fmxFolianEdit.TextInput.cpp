// What the editor offers the platform's input methods: the text service, where the candidates go, the
// selection in the control and relative to the service's text, and the caret.

#include "editor/fmxFolianEdit.h"

#include "document/fmxQXDataRootPropsEx.h"
#include "style/fmxQXStyle.h"
#include "viewer/fmxQXFMXSelHandles.h"

namespace folian {

// Null when there is no root editor data, so callers must check it. The service comes from the
// root's properties, which lets cell editors share the one held there.
fw::TTextService* TCustomFolianEdit::GetTextService()
{
    TQXEditRootProperties* props = GetRootEditProperties();
    return props ? props->TextService.get() : nullptr;
}

// The bottom left of the caret in absolute coordinates, rounded to whole units, so that candidates
// open below the line. A caret at Y 40 with height 16 gives a local Y of 56 before the conversion.
fw::TPointF TCustomFolianEdit::GetTargetClausePointF()
{
    if (!FCaret)
        return {};
    // The caret stands in the control's coordinates, scrolling already taken off.
    const fw::TPointF p = LocalToAbsolute({FCaret->Pos().X, FCaret->Pos().Y + FCaret->Size().Height});
    return {static_cast<float>(fw::Round(p.X)), static_cast<float>(fw::Round(p.Y))};
}

// The composed text replaces the selection, which therefore has to go before the first character
// arrives.
void TCustomFolianEdit::StartIMEInput()
{
    DeleteSelection();
}

void TCustomFolianEdit::EndIMEInput() { }

fw::UnicodeString TCustomFolianEdit::GetSelection()
{
    return GetSelTextW();
}

// A cell editor passes the question up, so the answer is always the root's. Without a selection
// the caret's rectangle stands in for it.
fw::TRectF TCustomFolianEdit::GetSelectionRect()
{
    TCustomFolianEdit* root = GetRootEditor();
    if (root && root != this)
        return root->GetSelectionRect();
    TQXEditQXData* data = EditData();
    if (!data)
        return {};
    if (data->SelectionExists(false, false))
        return data->GetClientSelectionRect();
    TCustomFolianEdit* top = GetTopLevelEditor();
    const fw::TCaret* caret = top->Caret();
    if (!caret)
        return {};
    fw::TRectF r = caret->Rect();
    // The caret may belong to a nested cell editor with its own origin. Both corners go through
    // absolute coordinates, so a scale between the two controls changes the size as well.
    if (top != this) {
        const fw::TPointF topLeft = AbsoluteToLocal(top->LocalToAbsolute(r.TopLeft()));
        const fw::TPointF bottomRight = AbsoluteToLocal(top->LocalToAbsolute(r.BottomRight()));
        r = fw::TRectF(topLeft.X, topLeft.Y, bottomRight.X, bottomRight.Y);
    }
    return r;
}

// The rectangle carries text positions, not coordinates: a selection from 3 to 7 comes back as
// left 3 and right 7, with top and bottom 0.
fw::TRectF TCustomFolianEdit::GetSelectionBounds_()
{
    TQXEditQXData* data = EditData();
    if (!data)
        return {};
    int left = 0;
    int right = 0;
    data->GetSelectionBoundsRelativeToEditedText(left, right);
    return fw::TRectF(static_cast<float>(left), 0, static_cast<float>(right), 0);
}

fw::TSizeF TCustomFolianEdit::GetSelectionPointSize()
{
    TQXEditQXData* data = EditData();
    TQXDataRootProperties* props = data ? data->GetRootProperties() : nullptr;
    // Handles that exist already know their size; otherwise it is derived from the style's handle
    // kind.
    if (props && props->FMXSelectionHandles && props->FMXSelectionHandles->IsValid(false))
        return props->FMXSelectionHandles->GetSelPtSize();
    if (TQXStyle* style = Style())
        return style->SelectionHandleKind() == qxshkWedge ? fw::TSizeF(19, 19) : fw::TSizeF(9.5f, 19);
    return {};
}

bool TCustomFolianEdit::HasText()
{
    TQXEditQXData* data = EditData();
    return data && !data->IsEmpty();
}

void TCustomFolianEdit::IMEStateUpdated()
{
    RepaintControl(false);
}

void TCustomFolianEdit::ShowCaret()
{
    if (TQXEditQXData* data = EditData())
        data->Caret_Show();
}

void TCustomFolianEdit::HideCaret()
{
    if (TQXEditQXData* data = EditData())
        data->Caret_Hide();
}

} // namespace folian
