/*
 * Tracks which item of a document has the keyboard focus and paints the document through a
 * buffered canvas. The focus is held at two levels: FocusedItemNo is an item of this document,
 * while FTopLevelFocusedQXData and FTopLevelFocusedItemNo name the leaf item that really has it,
 * which may lie in a nested document. Tab navigation moves both, deselecting and deleting
 * paragraphs forget the leaf, and painting ends by drawing a rectangle round it. The leaf number
 * is checked against the item count before use, as it can be out of date.
 */
#include "viewer/fmxQXCtrlData.h"

#include "framework/controls/fwForm.h"
#include "framework/core/fwScopeGuard.h"
#include "framework/drawing/fwCanvas.h"
#include "graphics/fmxQXGrIn.h"
#include "items/fmxQXItem.h"
#include "style/fmxQXStyle.ParaStyles.h"
#include "style/fmxQXStyle.h"

namespace folian {

// ---- Focus ----

void TQXControlData::ClearLeafFocus()
{
    TCustomQXFormattedData* leaf = FTopLevelFocusedQXData.Get();
    if (leaf && FTopLevelFocusedItemNo >= 0 && FTopLevelFocusedItemNo < leaf->GetItemCount())
        leaf->GetItem(FTopLevelFocusedItemNo)->ClearFocus();
}

void TQXControlData::AdjustFocus(int newFocusedItemNo, TCustomQXFormattedData* topLevelQXData, int topLevelItemNo)
{
    // Has to run while the fields still name the old item; once they are overwritten below it can
    // no longer be reached.
    ClearLeafFocus();
    Inherited::AdjustFocus(newFocusedItemNo, topLevelQXData, topLevelItemNo);
    FTopLevelFocusedQXData = topLevelQXData;
    FTopLevelFocusedItemNo = topLevelItemNo;
}

void TQXControlData::ClearTemporal()
{
    if (DrawItems.Count() > 0)
        ForgetFocusedLeaf();
    Inherited::ClearTemporal();
}

void TQXControlData::DeleteParas(int firstItemNo, int lastItemNo)
{
    Inherited::DeleteParas(firstItemNo, lastItemNo);
    // Deletion can renumber the items that remain, so the stored leaf number can no longer be
    // relied on.
    ForgetFocusedLeaf();
}

void TQXControlData::Deselect(TCustomQXItemInfo* newPartiallySelected, bool makeEvent)
{
    // Clearing the focus of an item may lead back here; the flag turns such a nested call into a
    // no-op. The guard ends with its block, so the inherited call runs with the flag off.
    if (State.Has(qxstDeselecting))
        return;
    {
        State.Include(qxstDeselecting);
        fw::ScopeGuard leave([&] { State.Exclude(qxstDeselecting); });
        if (FocusedItemNo >= 0 && FocusedItemNo < GetItemCount())
            GetItem(FocusedItemNo)->ClearFocus();
        FocusedItemNo = -1;
        // Tested before the leaf is forgotten, or the old focus rectangle would stay on screen.
        if (FTopLevelFocusedQXData)
            Invalidate();
        ForgetFocusedLeaf();
    }
    Inherited::Deselect(newPartiallySelected, makeEvent);
}

void TQXControlData::MouseUp(fw::TMouseButton button, fw::TShiftState shift, float x, float y)
{
    Inherited::MouseUp(button, shift, x, y);
}

void TQXControlData::DoTabNavigation(bool shift, fw::TControl* prevCtrl)
{
    if (State.Has(qxstDoNotTab)) {
        State.Exclude(qxstDoNotTab);
        return;
    }
    fw::TControl* control = GetParentControl();
    if (prevCtrl && control && prevCtrl->Form() != control->Form())
        return;
    const int f = FocusedItemNo;
    // An item already has the focus and no control lost it, so there is nothing to move.
    if (f != -1 && !prevCtrl)
        return;
    if (prevCtrl && prevCtrl != control) {
        // The focus came from another control, so the walk starts at the item that owns it. The
        // item that has the focus is tried before FindControlItemNo is asked.
        int n = f != -1 && GetItem(f)->OwnsControl(prevCtrl) ? f : FindControlItemNo(prevCtrl);
        if (n >= 0) {
            if (TCustomQXFormattedData* leaf = FTopLevelFocusedQXData.Get())
                leaf->ClearFocus();
            FocusedItemNo = n;
            TCustomQXData* topData = FTopLevelFocusedQXData.Get();
            int topItemNo = FTopLevelFocusedItemNo;
            GetItem(n)->AdjustFocusToControl(prevCtrl, topData, topItemNo);
            FTopLevelFocusedQXData = dynamic_cast<TCustomQXFormattedData*>(topData);
            FTopLevelFocusedItemNo = topItemNo;
            if (GetItem(n)->GetBoolValue(qxbpImmediateControlOwner)) {
                FTopLevelFocusedQXData = this;
                FTopLevelFocusedItemNo = n;
            }
        }
    }
    if (TCustomQXFormattedData* leaf = FTopLevelFocusedQXData.Get())
        leaf->ClearFocus();
    TCustomQXFormattedData* leafData = nullptr;
    int leafItemNo = -1;
    const int n2 = GetNextFocusedItem(FocusedItemNo, !shift, leafData, leafItemNo);
    FTopLevelFocusedQXData = leafData;
    FTopLevelFocusedItemNo = leafItemNo;
    if (n2 == -1)
        ForgetFocusedLeaf();
    // Nothing in the document can take the focus on entry, so the control itself takes it.
    if (prevCtrl != control && n2 == -1 && FocusedItemNo == -1) {
        if (control)
            control->SetFocus();
        return;
    }
    FocusedItemNo = n2;
    TCustomQXFormattedData* leaf = FTopLevelFocusedQXData.Get();
    if (leaf && FTopLevelFocusedItemNo >= 0 && FTopLevelFocusedItemNo < leaf->GetItemCount()) {
        TCustomQXItemInfo* item = leaf->GetItem(FTopLevelFocusedItemNo);
        item->Focusing();
        if (item->DrawItemNo >= 0 && item->DrawItemNo < leaf->DrawItems.Count()) {
            const TQXDrawLineInfo& dli = *leaf->DrawItems[item->DrawItemNo];
            leaf->ShowRectangle(dli.Left, dli.Top, dli.Width, dli.Height);
        }
        Invalidate();
        return;
    }
    // No item of the document takes the focus: the form's next control does, or the walk starts over.
    fw::TForm* form = control ? control->Form() : nullptr;
    // With no other tab stop on the form the walk starts over. When the search above found
    // nothing, FocusedItemNo is -1 by now, so the nested call has f at -1 and cannot start over
    // again.
    fw::TControl* next = form ? form->FindNextTabStop(control, !shift) : nullptr;
    if (next && next != control)
        next->SetFocus();
    else if (f != -1)
        DoTabNavigation(shift, control);
}

void TQXControlData::ExecuteFocused()
{
    TCustomQXFormattedData* leaf = FTopLevelFocusedQXData.Get();
    if (leaf && FTopLevelFocusedItemNo >= 0 && FTopLevelFocusedItemNo < leaf->GetItemCount())
        leaf->GetItem(FTopLevelFocusedItemNo)->Execute(leaf);
}

void TQXControlData::DrawFocusedRect(TQXFMXCanvas& qxCanvas)
{
    TCustomQXFormattedData* leaf = FTopLevelFocusedQXData.Get();
    TQXStyle* style = GetQXStyle();
    if (!leaf || !style || FTopLevelFocusedItemNo < 0 || FTopLevelFocusedItemNo >= leaf->GetItemCount())
        return;
    TCustomQXItemInfo* item = leaf->GetItem(FTopLevelFocusedItemNo);
    if (!item->GetBoolValueEx(qxbpXORFocus, style) || item->DrawItemNo < 0)
        return;
    float lx = 0, ly = 0, ox = 0, oy = 0;
    leaf->GetOriginEx(lx, ly);
    GetOriginEx(ox, oy);
    const float hOffs = GetHOffs();
    const float vOffs = GetVOffs();
    // An item broken over several lines has consecutive draw records, and each of them gets its
    // own rectangle.
    for (int i = item->DrawItemNo; i < leaf->DrawItems.Count(); ++i) {
        const TQXDrawLineInfo& dli = *leaf->DrawItems[i];
        if (dli.ItemNo != FTopLevelFocusedItemNo)
            break;
        // Leaf coordinates become view coordinates, one unit larger on each side: with origins 0,
        // Left 40, Width 100 and a scroll of 10, the rectangle runs from 29 to 131.
        fw::TRectF r = fw::TRectF::FromSize(
            {lx + dli.Left - hOffs - 1 - ox, ly + dli.Top - vOffs - 1 - oy}, {dli.Width + 2, dli.Height + 2});
        style->GetGraphicInterface().DrawFocusRect(&qxCanvas, r);
    }
}

// ---- Painting ----

std::pair<int, int> TQXControlData::RecordsToPaint(const fw::TRectF& clipRect, const fw::TRectF& area)
{
    const int count = DrawItems.Count();
    const std::pair<int, int> all{0, count - 1};
    // An empty document gives {0, -1}, a range with no records.
    if (count == 0 || IsRotationUsed() || IsLineOrderReversed() || area.IsEmpty() || area == clipRect)
        return all;
    // Paragraph backgrounds and borders are drawn around the records of the range: the range would cut them.
    const TQXStyle& style = *GetQXStyle();
    if (style.OnDrawParaBack)
        return all;
    const auto* paraStyles = style.ParaStyles();
    for (int i = 0; i < paraStyles->Count(); ++i)
        if (const auto* para = paraStyles->Items(i); para->Border()->Style != qxbNone || para->Background()->Color != 0)
            return all;
    const float vOffs = GetVOffs();
    const int viewportFirst = GetFirstVisible(vOffs);
    // Turns the top of the area into a document position: scrolled by 500, with area top 40 and
    // clip top 10, the search starts at 530.
    const int first = GetFirstVisible(vOffs + area.Top - clipRect.Top);
    // A floating record above the range may hang down into the area, so its presence asks for a
    // full paint.
    for (int i = std::max(viewportFirst, 0); i < first; ++i)
        if (const auto* dli = DrawItems[i];
            dli->FloatingAboveUsed || dli->GetStreamingId() == qxdlsiTQXFloatingDrawLineInfo)
            return all;
    // To the end of the first line that begins below the area.
    const float bottom = vOffs + area.Bottom - clipRect.Top;
    int last = std::max(first, 0);
    bool below = false;
    while (last + 1 < count) {
        const auto* next = DrawItems[last + 1];
        // With bottom at 100 and lines beginning at 80 (records 4, 5), 104 (6, 7) and 130 (8),
        // record 6 sets below, 7 is still added and 8 stops the walk, so last is 7.
        if (next->FromNewLine && below)
            break;
        if (next->FromNewLine && next->Top > bottom)
            below = true;
        ++last;
    }
    return {std::max(first, 0), last};
}

void TQXControlData::PaintBuffered(fw::TRectF clipRect, fw::TRectF /*clientRect*/, fw::TRectF area)
{
    if (State.Has(qxstSkipFormatting) || GetAbsoluteRootData()->State.Has(qxstFormattingPart))
        return;
    // What comes into view is laid out for the current width before it is painted.
    FormatViewLinesOfEarlierWidth();
    TQXStyle* style = GetQXStyle();
    fw::TCanvas* canvas = GetCanvas();
    if (!style || !canvas)
        return;
    TQXGraphicInterface& gi = style->GetGraphicInterface();
    fw::Owned<TQXFMXCanvas> qxCanvas = gi.InitDrawing(canvas, true);
    if (!qxCanvas)
        return;
    const fw::TMatrix saved = canvas->Matrix();
    // Runs on each way out from here, and restores the matrix before the drawing is finished.
    fw::ScopeGuard done([&] {
        canvas->SetMatrix(saved);
        gi.DoneDrawing(std::move(qxCanvas), true);
    });
    canvas->MultiplyMatrix(fw::TMatrix::Translation(clipRect.Left, clipRect.Top));
    float ox = 0, oy = 0;
    GetOriginEx(ox, oy);
    const fw::TRectF r = fw::TRectF::FromSize({ox, oy}, clipRect.Size());
    DrawBackground(*qxCanvas, gi, true, false, r, {-r.Left, -r.Top});
    // A host's handler may close the viewer from the painting.
    const fw::Weak<TQXControlData> alive(this);
    // Taken after the layout step above, as the record numbers index DrawItems.
    const auto [first, last] = RecordsToPaint(clipRect, area);
    PaintTo(*qxCanvas, clipRect, false, false, false, false, true, 0, 0, first, last, nullptr, nullptr, false, false);
    if (alive)
        DrawFocusedRect(*qxCanvas);
}

} // namespace folian
