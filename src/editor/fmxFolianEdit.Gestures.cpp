// Touch resizing: a pan that starts on a handle of the item resizer drags it, as the mouse does. Every other
// gesture is the viewer's.

#include "editor/fmxFolianEdit.h"

#include "formatting/fmxCQXFData.h"
#include "foundation/fmxQXFuncs.h"

namespace folian {

void TCustomFolianEdit::ProcessGesture(fw::TGestureEventInfo& info, bool& handled)
{
    TQXEditQXData* data = EditData();
    TQXItemResizer* resizer = data ? data->Resizer() : nullptr;
    const bool pan = info.GestureID == fw::igiPan;
    if (!resizer || (!pan && info.GestureID != fw::igiLongTap)) {
        Inherited::ProcessGesture(info, handled);
        return;
    }
    fw::TPointF client = AbsoluteToLocal(info.Location);
    data->AdjustFromClientCoordinates(client.X, client.Y);
    TQXResizeHandleIndex index = qxrhLeftTop;
    const bool begins = info.Flags.Has(fw::gfBegin);
    if (!resizer->Dragging() && !(begins && data->GetResizeHandleAt(client.X, client.Y, QXResizeTouchRadius, index))) {
        Inherited::ProcessGesture(info, handled);
        return;
    }
    handled = true;
    if (!pan)
        return;
    // The handles take document coordinates.
    float x = client.X + data->GetHOffs();
    float y = client.Y + data->GetVOffs();
    data->RotateCoordsFromScreenToDoc(x, y, false, false);
    if (begins) {
        resizer->MouseDown(x, y, QXResizeTouchRadius, data->GetPixelsPerInch(), *data);
        data->DoXorDrawing(nullptr);
    }
    if (!info.Flags.Has(fw::gfInertia) && resizer->Dragging()) {
        data->ClearXorDrawing(nullptr);
        resizer->DragTo(QXGetShiftState(), x, y, *data);
        data->DoXorDrawing(nullptr);
    }
    if (info.Flags.Has(fw::gfEnd)) {
        data->ClearXorDrawing(nullptr);
        const bool dragging = resizer->Dragging();
        resizer->MouseUp(x, y);
        // Applying the size makes the handles again; what it needs is read first.
        if (dragging)
            data->ResizeItem(resizer->ItemNo(), resizer->Width(), resizer->Height());
    }
}

} // namespace folian
