// The handles around a single selected resizable item, on the editor's side: when they exist, how the mouse
// reaches them, how they are painted, and how a new size becomes one undo step.

#include "editor/fmxQXEditQXData.h"

#include "editor/fmxFolianEdit.h"
#include "editor/fmxQXUndoRecording.h"
#include "formatting/fmxDLines.h"
#include "foundation/fmxQXStr.h"
#include "framework/core/fwScopeGuard.h"
#include "items/fmxQXItem.Control.h"
#include "items/fmxQXItem.Rect.h"
#include "items/fmxQXItem.h"
#include "style/fmxQXStyle.h"

#include <algorithm>

namespace folian {

// ---- Life of the resizer ----

void TQXEditQXData::CreateResizer()
{
    // This test comes before the old handles are dropped, so a call made while the selection is
    // invalid leaves `FResizer` exactly as it was.
    if (State.Has(qxstInvalidSelection))
        return;
    // From here on each early return leaves the editor without handles, because the old ones are
    // already gone.
    DestroyResizer();
    if (!AllowChanging() || Editor().EditorOptions().Has(qxoNoImageResize))
        return;
    TQXStyle* style = GetQXStyle();
    const int itemNo = GetOneSelectedItemNo();
    if (!style || itemNo < 0 || itemNo >= GetItemCount())
        return;
    TCustomQXItemInfo* item = GetItem(itemNo);
    // Items with a style number of zero or more never get handles; the others must declare
    // themselves resizable and stand outside protected paragraphs.
    if (item->StyleNo >= 0 || !item->GetBoolValue(qxbpResizable) || IsItemParaProtected(itemNo))
        return;
    // The handles are built on a draw item, so an item that has none in the current layout cannot
    // have them.
    const int drawItemNo = item->DrawItemNo;
    if (drawItemNo < 0 || drawItemNo >= DrawItems.Count())
        return;
    const float ppi = GetPixelsPerInch();
    FResizer = fw::Make<TQXItemResizer>(DrawItems[drawItemNo], item, drawItemNo,
        style->GetAsPixels(item->GetBorderWidth(), ppi, 0), style->GetAsPixels(item->GetBorderHeight(), ppi, 0),
        IsReallyVerticalText(), *this);
    if (item->GetBoolValue(qxbpResizeHandlesOutside))
        FResizer->SetPosition(qxhpOutside);
}

void TQXEditQXData::DestroyResizer()
{
    FResizer.reset();
}

void TQXEditQXData::UpdateResizer()
{
    if (!FResizer)
        return;
    const int drawItemNo = FResizer->DrawItemNo();
    // The index alone proves nothing after a reformat: number 7 may still be in range and yet hold
    // another draw item. Comparing the object as well catches that, and the handles are then made
    // again from the current selection, not from the old item.
    if (drawItemNo < 0 || drawItemNo >= DrawItems.Count() || DrawItems[drawItemNo] != FResizer->DrawItem())
        CreateResizer();
}

// ---- The mouse ----

namespace {

/// A point of the document area (client coordinates) in document coordinates, as the handles take it.
fw::TPointF ResizerPoint(TCustomQXFormattedData& data, float x, float y)
{
    // Scrolling is added before the rotation, as the rotation expects whole document coordinates:
    // x = 10 with the view scrolled by 200 becomes 210, and only then is the point turned for
    // rotated text.
    float px = x + data.GetHOffs();
    float py = y + data.GetVOffs();
    data.RotateCoordsFromScreenToDoc(px, py, false, false);
    return {px, py};
}

} // namespace

bool TQXEditQXData::GetResizeHandleAt(float x, float y, float extraRadius, TQXResizeHandleIndex& index)
{
    if (!FResizer)
        return false;
    const fw::TPointF p = ResizerPoint(*this, x, y);
    return FResizer->GetResizeHandleAt(p.X, p.Y, extraRadius, GetPixelsPerInch(), index);
}

bool TQXEditQXData::IsMouseResizingPossible()
{
    return !Editor().EditorOptions().Has(qxoNoImageResize);
}

void TQXEditQXData::MouseDown(fw::TMouseButton button, fw::TShiftState shift, float x, float y)
{
    // Done before the handles are tried, so a left press taken by a handle resets it too.
    if (button == fw::mbLeft)
        ResetUpDownMovingX();
    if (FResizer) {
        const fw::TPointF p = ResizerPoint(*this, x, y);
        // A press taken by a handle ends here. The inherited code never sees it, which is why
        // `MouseUp` must keep the matching release from it as well.
        if (FResizer->MouseDown(p.X, p.Y, 0, GetPixelsPerInch(), *this)) {
            DoXorDrawing(nullptr);
            SetCursor(fw::crCross);
            return;
        }
    }
    Inherited::MouseDown(button, shift, x, y);
}

void TQXEditQXData::MouseMove(fw::TShiftState shift, float x, float y)
{
    if (FResizer && FResizer->Dragging()) {
        // The drawing is taken away before the drag moves on and put back afterwards, so the two
        // calls stay paired around `DragTo`.
        ClearXorDrawing(nullptr);
        const fw::TPointF p = ResizerPoint(*this, x, y);
        FResizer->DragTo(shift, p.X, p.Y, *this);
        DoXorDrawing(nullptr);
        return;
    }
    // The starting value is a mere placeholder; the index is read only after a hit.
    TQXResizeHandleIndex index = qxrhLeftTop;
    if (GetResizeHandleAt(x, y, 0, index)) {
        SetCursor(FResizer->GetResizeHandleCursor(index));
        return;
    }
    Inherited::MouseMove(shift, x, y);
}

void TQXEditQXData::MouseUp(fw::TMouseButton button, fw::TShiftState shift, float x, float y)
{
    // The host hears of the click and of the resize, and may close the editor meanwhile.
    fw::Weak<TQXEditQXData> alive(this);
    // A cancelled drag still has its button release to come. It is swallowed here, since the
    // inherited code never got the press that belongs to it.
    if (FResizer && (FResizer->Dragging() || FResizer->DragCancelled())) {
        // Read once, before the resizer handles the release, so that the steps below do not depend
        // on the state it is left in.
        const bool dragging = FResizer->Dragging();
        if (dragging)
            ClearXorDrawing(nullptr);
        FResizer->MouseUp(x, y);
        if (dragging) {
            SetCursor(GetNormalCursor());
            // Applying the size makes the handles again; what it needs is read first.
            const int itemNo = FResizer->ItemNo();
            const float width = FResizer->Width();
            const float height = FResizer->Height();
            ResizeItem(itemNo, width, height);
        }
    } else
        Inherited::MouseUp(button, shift, x, y);
    if (!alive)
        return;
    if (TQXDataRootProperties* props = GetRootProperties())
        props->HideLoupe();
}

bool TQXEditQXData::CancelResize()
{
    if (Inherited::CancelResize())
        return true;
    if (!FResizer || !FResizer->Dragging())
        return false;
    // `XorDrawing` takes the resizer's branch only while a drag is on, so the drawing has to be
    // cleared before the drag is cancelled.
    ClearXorDrawing(nullptr);
    FResizer->CancelDrag();
    SetCursor(GetNormalCursor());
    return true;
}

void TQXEditQXData::XorDrawing(TQXFMXCanvas* qxCanvas)
{
    if (!FResizer || !FResizer->Dragging()) {
        Inherited::XorDrawing(qxCanvas);
        return;
    }
    // The frame control shows the new size; only the state of the drawing is kept.
    if (qxCanvas) {
        TQXStoreDocTransform transform;
        PrepareTransform(*qxCanvas, transform, 0, 0, qxtrbAbsRoot, -1);
        RestoreTransform(*qxCanvas, transform);
    }
    // Each call flips the flag, so drawing and clearing must come in pairs: false becomes true on
    // the first call and false again on the second.
    Pointer().XorImageDrawn = !Pointer().XorImageDrawn;
}

// ---- Painting the handles ----

void TQXEditQXData::PaintResizer(
    TQXFMXCanvas& qxCanvas, float xShift, float yShift, int firstDrawItemNo, int lastDrawItemNo, bool printMode)
{
    TQXStyle* style = GetQXStyle();
    if (printMode || !FResizer || !style || FResizer->DrawItemNo() < firstDrawItemNo
        || FResizer->DrawItemNo() > lastDrawItemNo)
        return;
    const bool focused = Editor().IsFocused();
    // With an inactive selection colour of 0, the handles are not painted while the editor lacks
    // focus.
    if (!focused && style->InactiveSelColor() == 0)
        return;
    fw::TAlphaColor back = GetActualColor(focused ? style->SelColor() : style->InactiveSelColor());
    fw::TAlphaColor text = GetActualColor(focused ? style->SelTextColor() : style->InactiveSelTextColor());
    // At full opacity the two colours change places: the selection's text colour is passed first
    // and its background second. Below that the order is reversed.
    const bool opaque = style->SelOpacity() >= 100000;
    FResizer->Draw(qxCanvas, xShift, yShift, style->GetGraphicInterface(), GetPixelsPerInch(), opaque ? text : back,
        opaque ? back : text);
}

// ---- Applying the size ----

void TQXEditQXData::ResizeItem(int itemNo, float newWidth, float newHeight)
{
    TQXStyle* style = GetQXStyle();
    if (!style || itemNo < 0 || itemNo >= GetItemCount())
        return;
    TCustomQXItemInfo* item = GetItem(itemNo);
    const float ppi = GetPixelsPerInch();
    // The size is held twice: in style units for the item properties, in pixels for a control.
    int unitWidth = style->PixelsToUnits(newWidth, ppi);
    int unitHeight = style->PixelsToUnits(newHeight, ppi);
    const bool rectItem = item->InheritsFrom(TQXRectItemInfo::StaticClass());
    if (rectItem) {
        // The size that comes in counts the border on both sides, while the properties hold the
        // inside alone: 104 units with a border of 2 leave 100.
        unitWidth -= 2 * item->GetBorderWidth();
        unitHeight -= 2 * item->GetBorderHeight();
        newWidth -= 2 * style->GetAsPixels(item->GetBorderWidth(), ppi, 0);
        newHeight -= 2 * style->GetAsPixels(item->GetBorderHeight(), ppi, 0);
    }
    TCustomFolianEdit& editor = Editor();
    // A refusal must come before the undo step is opened, as this return closes nothing.
    if (!editor.BeforeChange(false))
        return;
    // These carry the old size to `OnItemResize`, and stay -1 for an item that is neither a
    // control nor a rectangle.
    int val1 = -1;
    int val2 = -1;
    bool recorded = false;
    BeginUndoSequence(qxutResize, true);
    SetUndoGroupMode(true);
    // Closed on every path; a size that changed nothing leaves no step behind. Closing an empty step tells a
    // page-layout host that it was dropped; the host may raise, so the step is closed here and not from a
    // destructor.
    fw::ThenCleanUp(
        [&] {
            // The return in this branch leaves the lambda only; the clean-up below still runs.
            // `Do_Resize` writes the undo record itself.
            if (auto* control = dynamic_cast<TQXControlItemInfo*>(item); control && control->Control()) {
                val1 = fw::Round(control->Control()->Width());
                val2 = fw::Round(control->Control()->Height());
                Do_Resize(itemNo, std::max(newWidth, 1.0f), std::max(newHeight, 1.0f), true);
                return;
            }
            // Taking off the borders can go below zero: 8 units with a border of 5 give -2, which
            // becomes 1 here.
            unitWidth = std::max(unitWidth, 1);
            unitHeight = std::max(unitHeight, 1);
            float modifyData = 0;
            BeginItemModify(itemNo, modifyData);
            if (rectItem) {
                GetItemExtraIntProperty(itemNo, qxepImageWidth, val1);
                GetItemExtraIntProperty(itemNo, qxepImageHeight, val2);
                // The height may take the width with it (the item keeps its ratio), so the width comes last
                // again.
                editor.SetItemExtraIntPropertyEd(itemNo, qxepImageWidth, unitWidth, false);
                editor.SetItemExtraIntPropertyEd(itemNo, qxepImageHeight, unitHeight, false);
                editor.SetItemExtraIntPropertyEd(itemNo, qxepImageWidth, unitWidth, false);
            }
            EndItemModify(itemNo, modifyData);
        },
        [&] {
            SetUndoGroupMode(false);
            // The step is looked at before the sequence ends, because closing may drop an empty
            // one. With an undo limit of 0 there is no record to judge by, so the resize counts as
            // a change.
            const TQXUndoInfos* step = UndoList->Last();
            recorded = UndoList->Limit == 0 || (step && !step->IsEmpty());
            EndUndoSequence();
        });
    // The size it already had is no change: the document stays unmodified and the redo history stays.
    if (recorded) {
        fw::Weak<TCustomFolianEdit> alive(&editor);
        Change();
        if (!alive)
            return;
    }
    Invalidate();
    // The event is raised on the root editor even if the size stayed the same; `this` tells the
    // host which data holds the item.
    TCustomFolianEdit* root = editor.GetRootEditor();
    if (root && root->OnItemResize)
        root->OnItemResize(root, this, itemNo, val1, val2);
}

void TQXEditQXData::Do_Resize(int itemNo, float width, float height, bool reformat)
{
    CheckItemIndex(itemNo);
    auto* item = dynamic_cast<TQXControlItemInfo*>(GetItem(itemNo));
    if (!item)
        throw EFolianError(errQXTypesMismatch);
    fw::TControl* control = item->Control();
    // Leaving here writes no undo record, so a resize from 100 to 100.0005 leaves the step of
    // `ResizeItem` empty and the document unmodified. Both dimensions must match for that.
    if (!control || (std::abs(control->Width() - width) < 0.001f && std::abs(control->Height() - height) < 0.001f))
        return;
    // The old size has to be stored before `ResizeControl` replaces it. Without a record the
    // control is still resized.
    if (auto* ui = QXNewItemRecord<TQXUndoResizeInfo>(*this, qxuModifyItem, itemNo)) {
        ui->Width = control->Width();
        ui->Height = control->Height();
    }
    ResizeControl(itemNo, width, height, reformat);
}

void TQXEditQXData::AdjustControlPlacement(int itemNo)
{
    CheckItemIndex(itemNo);
    auto* item = dynamic_cast<TQXControlItemInfo*>(GetItem(itemNo));
    if (!item)
        throw EFolianError(errQXTypesMismatch);
    fw::TControl* control = item->Control();
    const int drawItemNo = item->DrawItemNo;
    // The control held in `ResizingControl` is left alone, as are controls whose item has no draw
    // item yet.
    if (!control || drawItemNo < 0 || drawItemNo >= DrawItems.Count() || control == ResizingControl.Get())
        return;
    const TQXDrawLineInfo& dli = *DrawItems[drawItemNo];
    // One unit on each side is kept free: a draw item 102 wide has room for a control of 100. If
    // the control fits, it is merely moved; otherwise the difference is handed on as a resize.
    const float freeWidth = dli.Width - 2;
    const float freeHeight = dli.Height - 2;
    if (std::abs(control->Width() - freeWidth) < 0.001f && std::abs(control->Height() - freeHeight) < 0.001f) {
        // A control sits one unit inside its draw item.
        control->SetPosition({dli.Left + 1 - GetHOffs(), GetTransformedDItemTop(drawItemNo) + 1 - GetVOffs()});
    } else
        DoResizeControl(itemNo, freeWidth, freeHeight, control->Width(), control->Height());
    // Placement may have moved the item or changed its size, so the handles are built afresh in
    // both cases.
    CreateResizer();
}

} // namespace folian
