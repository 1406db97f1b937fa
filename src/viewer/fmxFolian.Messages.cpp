// The handler of the deferred viewer events: a posted event object is raised here, on the main thread,
// after the code that posted it has returned. The queue frees the object afterwards, also when the host's
// handler raises.

#include "viewer/fmxFolian.h"

namespace folian {

void TCustomFolian::WMQXEvent(TQXMessage& msg)
{
    // NOLINTNEXTLINE(performance-no-int-to-ptr): a posted message carries its payload's address
    auto* data = reinterpret_cast<TQXMessageData*>(msg.LParam);
    if (!data)
        return;
    switch (data->Event) {
    case qxetQXDblClick: {
        auto& d = static_cast<TQXDblClickMessageData&>(*data);
        FQXData->DoQXDblClick(d.ClickedWord, d.StyleNo);
        break;
    }
    case qxetJump:
        if (OnJump)
            OnJump(this, static_cast<TQXJumpMessageData&>(*data).id);
        break;
    case qxetQXMouseUp:
    case qxetQXMouseDown: {
        auto& d = static_cast<TQXMouseUpDownMessageData&>(*data);
        if (data->Event == qxetQXMouseUp)
            FQXData->DoQXMouseUp(d.Button, d.Shift, d.ItemNo, d.X, d.Y);
        else
            FQXData->DoQXMouseDown(d.Button, d.Shift, d.ItemNo, d.X, d.Y);
        break;
    }
    case qxetClick:
        Click();
        break;
    case qxetDblClick:
        DblClick();
        break;
    case qxetMouseMove: {
        auto& d = static_cast<TQXMouseMoveMessageData&>(*data);
        MouseMove(d.Shift, d.X, d.Y);
        break;
    }
    case qxetDragDrop: {
        auto& d = static_cast<TQXDNDMessageData&>(*data);
        DragDrop(d.Data, {d.X, d.Y});
        break;
    }
    case qxetEndDrag:
        DragEnd();
        break;
    case qxetTripleClick:
        TripleClick();
        break;
    case qxetLongTap:
        LongTap(static_cast<TQXGestureMessageData&>(*data).Pt);
        break;
    case qxetTap: // nothing posts a tap
        break;
    }
}

void TCustomFolian::AssignEvents(const TCustomFolian& source)
{
    // Everything but the cursor query, progress, checkpoint visibility, the smart popup's click and the hooks
    // around a change of style sheet.
    const TQXViewerEvents& from = source.Events;
    TQXProgressEvent progress = Events.OnProgress;
    TCustomQXData* data = Events.QXData;
    TQXStyle* style = Events.Style;
    Events = from;
    Events.OnProgress = progress;
    Events.QXData = data;
    Events.Style = style;
    Events.CurPictureInvalid = false;
    OnSelect = source.OnSelect;
    OnQXRightClick = source.OnQXRightClick;
    OnQXDblClick = source.OnQXDblClick;
    OnJump = source.OnJump;
    OnQXMouseMove = source.OnQXMouseMove;
    OnQXMouseDown = source.OnQXMouseDown;
    OnQXMouseUp = source.OnQXMouseUp;
    OnControlAction = source.OnControlAction;
    OnItemAction = source.OnItemAction;
    OnClick = source.OnClick;
    OnKeyDown = source.OnKeyDown;
    OnKeyUp = source.OnKeyUp;
    OnDblClick = source.OnDblClick;
    OnItemHint = source.OnItemHint;
    OnGetPaginexInterface = source.OnGetPaginexInterface;
    OnPaint = source.OnPaint;
    OnAddStyle = source.OnAddStyle;
    OnNewDocument = source.OnNewDocument;
    OnLoadDocument = source.OnLoadDocument;
    OnLoadCustomFormat = source.OnLoadCustomFormat;
}

void TCustomFolian::WMQXSelectAll(TQXMessage& /*msg*/)
{
    SelectAll();
    RepaintControl(true);
}

void TCustomFolian::TripleClick()
{
    FQXData->TripleClick();
}

void TCustomFolian::DblClick()
{
    fw::Weak<TCustomFolian> self(this);
    Inherited::DblClick();
    if (self && FStyle)
        FQXData->DblClick();
}

} // namespace folian
