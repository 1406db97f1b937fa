// Dragging the selection out of a document, and the drop caret: placing it at a point or an item position of
// the document under the pointer and showing it in root screen coordinates. The caret record belongs to the
// editor; without one the caret operations do nothing.

#include "formatting/fmxCQXFData.h"
#include "framework/controls/fwControl.h"
#include "framework/controls/fwDragDrop.h"
#include "framework/controls/fwForm.h"
#include "framework/controls/fwHost.h"
#include "framework/drawing/fwBitmap.h"
#include "graphics/fmxQXGraphicsFM.h"
#include "viewer/fmxQXDragDropCaret.h"

#include <memory>

namespace folian {

// Starts a drag of the selected picture or text, and places and shows the caret that marks the
// drop position. `SetDragDropCaretTo` finds the document and item under a point, has that document
// store the position through `SetDragDropCaret`, then calls `DrawDragDropCaret`. The record is
// shared, so drawing is passed on to the document named in it, which converts its own coordinates
// to those of the root.
bool TCustomQXFormattedData::DoDrag()
{
    State.Exclude(qxstStartingDragDrop);
    State.Include(qxstCanDragDropDeleteSelection);
    fw::TControl* control = GetParentControl();
    if (!fw::CurrentHost() || !control || !control->Form())
        return false;
    fw::TDragObject data;
    // Only a raster picture travels as a bitmap, in a copy of its own; any other selection, other
    // kinds of picture included, goes as text.
    if (auto* raster = dynamic_cast<TQXRasterGraphicFM*>(GetSelectedImage())) {
        auto bitmap = std::make_shared<fw::TBitmap>();
        raster->AssignTo(*bitmap);
        data.Data = std::shared_ptr<const fw::TBitmap>(std::move(bitmap));
    } else
        data.Data = GetSelTextW(false);
    fw::TBitmap preview(10, 10);
    preview.Clear(0);
    fw::BeginDragDrop(*control, std::move(data), &preview);
    return true;
}

TQXDragDropCaretInfo::TQXDragDropCaretInfo() : FRectangle(fw::Make<fw::TRectangle>())
{
    FRectangle->SetVisible(false);
    // The shape lies under the pointer during a drag, so it must not take part in hit testing.
    FRectangle->SetHitTest(false);
}

void TCustomQXFormattedData::SetDragDropCaretTo(float x, float y)
{
    TCustomQXFormattedData* holder = nullptr;
    int itemNo = -1, offs = 0;
    bool inOwnerItem = false;
    GetItemAtEx(x + GetHOffs(), y + GetVOffs(), holder, itemNo, offs, false, false, inOwnerItem, false, true);
    // When no item is found, the record keeps its last position, and that one is drawn again.
    if (holder && itemNo >= 0 && itemNo < holder->GetItemCount())
        holder->SetDragDropCaret(itemNo, offs);
    DrawDragDropCaret(nullptr, false);
    if (inOwnerItem)
        return;
    if (TQXDragDropCaretInfo* caret = GetDragDropCaretInfo())
        if (TCustomQXFormattedData* shown = caret->QXData.Get())
            shown->ShowRectangle(caret->X, caret->Y, 1, caret->Height);
}

void TCustomQXFormattedData::SetDragDropCaret(int itemNo, int offs)
{
    TQXDragDropCaretInfo* caret = GetDragDropCaretInfo();
    if (!caret)
        return;
    float x = 0, top = 0, bottom = 0;
    GetCoordsOf(itemNo, offs, x, top, bottom);
    // The coordinates are those of this document, so the reference to it must change together with
    // them.
    caret->QXData = this;
    caret->ItemNo = itemNo;
    caret->ItemOffs = offs;
    caret->X = x;
    caret->Y = top;
    caret->Height = bottom - top;
}

void TCustomQXFormattedData::DrawDragDropCaret(fw::TCanvas* canvas, bool recursive)
{
    TQXDragDropCaretInfo* caret = GetDragDropCaretInfo();
    if (!caret)
        return;
    TCustomQXFormattedData* holder = caret->QXData.Get();
    if (!holder)
        return;
    if (holder != this) {
        // A call that was already passed on is not passed on again, which limits the forwarding to
        // one step.
        if (!recursive)
            holder->DrawDragDropCaret(canvas, true);
        return;
    }
    // The bar is three units wide around the position: X = 40 gives 39 to 42.
    fw::TRectF r(caret->X - 1, caret->Y, caret->X + 2, caret->Y + caret->Height);
    RotateRectFromDocToScreen(r, qxtrbAbsRoot);
    fw::TRectangle& shape = caret->Rectangle();
    // The shape gets its parent the first time it is shown and is only moved after that.
    if (!shape.Parent())
        if (auto* root = dynamic_cast<TCustomQXFormattedData*>(GetAbsoluteRootData()))
            if (fw::TControl* control = root->GetParentControl())
                shape.SetParent(control);
    shape.SetBounds(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top);
    shape.SetVisible(true);
}

} // namespace folian
