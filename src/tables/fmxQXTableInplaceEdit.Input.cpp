// Keys, the caret leaving the cell, the mouse, and the events that the cell editor raises on the root control.

#include "tables/fmxQXTableInplaceEdit.h"

#include "foundation/fmxQXMessages.h"
#include "framework/controls/fwForm.h"
#include "framework/core/fwScopeGuard.h"
#include "tables/fmxQXTable.h"
#include "viewer/fmxQXViewerMessages.h"

namespace folian {

// ---- Keys ----

void TQXTableInplaceEdit::KeyDown(std::uint16_t& key, fw::WideChar& keyChar, fw::TShiftState shift)
{
    if (key != fw::vk::Tab) {
        Inherited::KeyDown(key, keyChar, shift);
        return;
    }
    // The host sees Tab first; the editor's own handling then runs without raising the event again.
    if (OnKeyDown)
        OnKeyDown(this, key, keyChar, shift);
    fw::TKeyEvent onKeyDown = std::exchange(OnKeyDown, {});
    fw::ScopeGuard restore([&] { OnKeyDown = onKeyDown; });
    if (key != fw::vk::Tab || shift.Has(fw::ssCtrl)) {
        Inherited::KeyDown(key, keyChar, shift);
        return;
    }
    QXPostMessage(this, QXWM_MOVEEDITOR, shift.Has(fw::ssShift) ? qxcdPrev : qxcdNext, 0, false);
    key = 0;
    keyChar = 0;
}

void TQXTableInplaceEdit::DoCaretGetout(TQXGetOutDirection direction, bool shift)
{
    if (!shift) {
        // The caret directions and the cell directions share their first ordinals.
        QXPostMessage(this, QXWM_MOVEEDITOR, static_cast<TQXCellDirection>(direction), 0, false);
        return;
    }
    std::uint16_t key = 0;
    switch (direction) {
    case qxdLeft:
        key = fw::vk::Left;
        break;
    case qxdUp:
        key = fw::vk::Up;
        break;
    case qxdRight:
        key = fw::vk::Right;
        break;
    case qxdDown:
        key = fw::vk::Down;
        break;
    default:
        return;
    }
    QXPostMessage(this, QXWM_EXPANDSEL, key, 0, false);
}

// ---- Mouse ----

void TQXTableInplaceEdit::MouseMove(fw::TShiftState shift, float x, float y)
{
    fw::Weak<TQXTableInplaceEdit> self(this);
    TQXEditQXData* data = EditData();
    const bool selecting = data && data->State.Has(qxstMakingSelection);
    if (!shift.Has(fw::ssLeft) && selecting) {
        Inherited::MouseUp(fw::mbLeft, shift, x, y);
    } else if (shift.Has(fw::ssLeft) && selecting) {
        // The table sees the drag, so that a selection leaving the cell becomes a selection of cells.
        if (TCustomFolian* viewer = ParentViewer()) {
            float px = x;
            float py = y;
            ConvertCoordToParentEditor(px, py);
            viewer->MouseMove(shift, px, py);
        }
    }
    if (self)
        Inherited::MouseMove(shift, x, y);
}

void TQXTableInplaceEdit::MouseUp(fw::TMouseButton button, fw::TShiftState shift, float x, float y)
{
    fw::Weak<TQXTableInplaceEdit> self(this);
    if ((button == fw::mbLeft || button == fw::mbRight) && HasMouseCapture())
        ReleaseMouseInput();
    Inherited::MouseUp(button, shift, x, y);
    if (!self || button != fw::mbLeft)
        return;
    TQXTableItemInfo* table = FTable.Get();
    TCustomFolian* viewer = ParentViewer();
    if (!table || !table->FMakingSelection || !viewer)
        return;
    {
        fw::Weak<TCustomFolian> viewerAlive(viewer);
        TQXMouseUpDownEvent onMouseUp = std::exchange(viewer->OnQXMouseUp, {});
        fw::ScopeGuard restore([&] {
            if (TCustomFolian* v = viewerAlive.Get())
                v->OnQXMouseUp = onMouseUp;
        });
        float px = x;
        float py = y;
        ConvertCoordToParentEditor(px, py);
        viewer->MouseUp(button, shift, px, py);
    }
    if (!self)
        return;
    TQXEditQXData* data = EditData();
    if (data && data->State.Has(qxstCompletelySelected))
        QXPostMessage(this, QXWM_SELFDESTROY, 0, 0, false);
    else
        SelectCompletely(false);
}

void TQXTableInplaceEdit::ConvertCoordToParentEditor(float& x, float& y)
{
    TCustomFolian* viewer = ParentViewer();
    if (!viewer)
        return;
    const fw::TPointF p = viewer->AbsoluteToLocal(LocalToAbsolute({x, y}));
    x = p.X;
    y = p.Y;
}

bool TQXTableInplaceEdit::HasMouseCapture()
{
    return IsCaptured();
}

void TQXTableInplaceEdit::CaptureMouseInput()
{
    Capture();
}

void TQXTableInplaceEdit::ReleaseMouseInput()
{
    ReleaseCapture();
}

void TQXTableInplaceEdit::SelectCompletely(bool select)
{
    TQXEditQXData* data = EditData();
    if (!data || data->State.Has(qxstCompletelySelected) == select)
        return;
    if (select) {
        data->State.Include(qxstCompletelySelected);
        FColor = Color();
        // A semi-transparent selection is painted over the content by the document instead.
        if (TQXStyle* style = Style(); style && style->SelOpacity() > 99999)
            SetColor(style->SelColor());
    } else {
        data->State.Exclude(qxstCompletelySelected);
        SetColor(FColor);
    }
    data->ChangeCaret(false, false, true, false);
}

void TQXTableInplaceEdit::WMSelfDestroy(TQXMessage& /*msg*/)
{
    fw::Weak<TCustomFolianEdit> parent(GetParentEditor());
    if (TQXTableItemInfo* table = FTable.Get())
        table->UpdateStoredInplaceSelection();
    Release();
    if (TCustomFolianEdit* editor = parent.Get(); editor && editor->Visible())
        editor->SetFocusSilent();
}

// ---- Events raised on the root control ----

void TQXTableInplaceEdit::PostEvent(fw::Owned<fw::TObject> payload)
{
    if (TCustomFolian* root = RootViewer())
        QXPostMessage(root, QXWM_EVENT, 0, std::move(payload), false);
}

void TQXTableInplaceEdit::Click()
{
    PostEvent(fw::Make<TQXClickMessageData>());
}

void TQXTableInplaceEdit::DragEnd()
{
    PostEvent(fw::Make<TQXDNDMessageData>(qxetEndDrag));
}

void TQXTableInplaceEdit::DragDrop(const fw::TDragObject& data, fw::TPointF point)
{
    auto message = fw::Make<TQXDNDMessageData>(qxetDragDrop);
    message->Data = data;
    fw::TPointF p = point;
    if (TCustomFolian* root = RootViewer())
        p = root->AbsoluteToLocal(LocalToAbsolute(point));
    message->X = p.X;
    message->Y = p.Y;
    PostEvent(std::move(message));
}

void TQXTableInplaceEdit::LongTap(fw::TPointF p)
{
    auto message = fw::Make<TQXGestureMessageData>();
    message->Pt = p;
    PostEvent(std::move(message));
}

void TQXTableInplaceEdit::PostDblClick(const TQXUnicodeString& clickedWord, int styleNo)
{
    auto message = fw::Make<TQXDblClickMessageData>();
    message->ClickedWord = clickedWord;
    message->StyleNo = styleNo;
    PostEvent(std::move(message));
}

} // namespace folian
