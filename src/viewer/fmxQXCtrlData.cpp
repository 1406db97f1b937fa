#include "viewer/fmxQXCtrlData.h"

#include "framework/core/fwScopeGuard.h"
#include "framework/drawing/fwCanvas.h"
#include "graphics/fmxQXGrIn.h"
#include "items/fmxQXItem.h"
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
    ForgetFocusedLeaf();
}

void TQXControlData::Deselect(TCustomQXItemInfo* newPartiallySelected, bool makeEvent)
{
    if (State.Has(qxstDeselecting))
        return;
    {
        State.Include(qxstDeselecting);
        fw::ScopeGuard leave([&] { State.Exclude(qxstDeselecting); });
        if (FocusedItemNo >= 0 && FocusedItemNo < GetItemCount())
            GetItem(FocusedItemNo)->ClearFocus();
        FocusedItemNo = -1;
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
    for (int i = item->DrawItemNo; i < leaf->DrawItems.Count(); ++i) {
        const TQXDrawLineInfo& dli = *leaf->DrawItems[i];
        if (dli.ItemNo != FTopLevelFocusedItemNo)
            break;
        fw::TRectF r = fw::TRectF::FromSize(
            {lx + dli.Left - hOffs - 1 - ox, ly + dli.Top - vOffs - 1 - oy}, {dli.Width + 2, dli.Height + 2});
        style->GetGraphicInterface().DrawFocusRect(&qxCanvas, r);
    }
}

// ---- Painting ----

void TQXControlData::PaintBuffered(fw::TRectF clipRect, fw::TRectF /*clientRect*/)
{
    if (State.Has(qxstSkipFormatting) || GetAbsoluteRootData()->State.Has(qxstFormattingPart))
        return;
    TQXStyle* style = GetQXStyle();
    fw::TCanvas* canvas = GetCanvas();
    if (!style || !canvas)
        return;
    TQXGraphicInterface& gi = style->GetGraphicInterface();
    fw::Owned<TQXFMXCanvas> qxCanvas = gi.InitDrawing(canvas, true);
    if (!qxCanvas)
        return;
    const fw::TMatrix saved = canvas->Matrix();
    fw::ScopeGuard done([&] {
        canvas->SetMatrix(saved);
        gi.DoneDrawing(std::move(qxCanvas), true);
    });
    canvas->MultiplyMatrix(fw::TMatrix::Translation(clipRect.Left, clipRect.Top));
    float ox = 0, oy = 0;
    GetOriginEx(ox, oy);
    const fw::TRectF r = fw::TRectF::FromSize({ox, oy}, clipRect.Size());
    DrawBackground(*qxCanvas, gi, true, false, r, {-r.Left, -r.Top});
    PaintTo(*qxCanvas, clipRect, false, false, false, false, true, 0, 0, 0, DrawItems.Count() - 1, nullptr, nullptr,
        false, false);
}

} // namespace folian
