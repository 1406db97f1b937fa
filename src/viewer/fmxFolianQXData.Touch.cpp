// The root document's share of touch input and of the smart popup button: which kind of selection handles
// serve the root viewer, where they stand, what a tap does, and where the button is placed.

#include "viewer/fmxFolianQXData.h"

#include "document/fmxQXDataRootPropsEx.h"
#include "formatting/fmxDLines.h"
#include "framework/core/fwStrUtils.h"
#include "viewer/fmxFolian.h"
#include "viewer/fmxQXFMXSelHandles.h"
#include "viewer/fmxQXSelHandles.h"
#include "viewer/fmxQXSmartPopup.h"

#include <algorithm>

namespace folian {
namespace {

// Checks the class before the static cast, so null and documents of other kinds both come out as
// null and callers need a single test.
TCustomQXFormattedData* AsFormatted(TCustomQXData* data)
{
    return data && data->InheritsFrom(TCustomQXFormattedData::StaticClass())
        ? static_cast<TCustomQXFormattedData*>(data)
        : nullptr;
}

} // namespace

// ---- Selection handles ----

TQXFMXSelectionHandles* TFolianQXData::GetFMXSelectionHandles()
{
    if (!IsRoot())
        return Inherited::GetFMXSelectionHandles();
    if (!FRootProperties->FMXSelectionHandles) {
        FRootProperties->FMXSelectionHandles.reset(new TQXFMXSelectionHandles(FFolian));
        // Runs once, when the object is made; later requests return the stored object without
        // applying the viewer's selection points again.
        FFolian->ApplySelectionPointsTo(*FRootProperties->FMXSelectionHandles);
    }
    return FRootProperties->FMXSelectionHandles.get();
}

void TFolianQXData::CreateSelectionHandles(bool evenForEmptySelection)
{
    if (!IsRoot() || FRootProperties->SelectionHandles)
        return;
    // Valid framework points take precedence, so self-drawn handles are made only as a fallback.
    if (TQXFMXSelectionHandles* points = GetFMXSelectionHandles(); points && points->IsValid(false))
        return;
    if (!evenForEmptySelection) {
        TCustomQXFormattedData* top = FFolian->GetTopLevelQXData();
        if (!top || !top->SelectionExists(false, false))
            return;
    }
    // UpdateSelectionHandles supplies the document and the coordinates, so a call to it has to
    // follow, as in CreateSelectionHandlesAfterMultiTap.
    FRootProperties->SelectionHandles.reset(new TQXSelectionHandles);
}

void TFolianQXData::CreateSelectionHandlesAfterMultiTap()
{
    if (!IsRoot()) {
        Inherited::CreateSelectionHandlesAfterMultiTap();
        return;
    }
    if (!GetAbsoluteRootData()->State.Has(qxstTouchMouseDown))
        return;
    if (TQXFMXSelectionHandles* points = GetFMXSelectionHandles(); points && points->IsValid(false)) {
        points->SetPositions(false);
        return;
    }
    CreateSelectionHandles(false);
    UpdateSelectionHandles(false, false);
}

// Tries three ways in order: framework points in caret mode, framework points at the selection,
// then self-drawn handles. The first that applies returns, and when none does the handles are
// hidden.
void TFolianQXData::UpdateSelectionHandles(bool evenForEmptySelection, bool allowCaretMoveMode)
{
    if (!IsRoot())
        return;
    TQXFMXSelectionHandles* points = GetFMXSelectionHandles();
    TCustomQXFormattedData* top = FFolian->GetTopLevelQXData();
    const bool selected = top && top->SelectionExists(false, false);
    // Caret mode needs all of these: an editor, a caller that allows it, no selection, and points
    // that are valid for a caret. With a selection the next branch switches the mode off again.
    if (points && GetFlags().Has(qxflRootEditor) && allowCaretMoveMode && !selected && points->IsValid(true)) {
        points->SetCaretMoveMode(true);
        points->SetPositions(evenForEmptySelection);
        return;
    }
    if (points && points->IsValid(false)) {
        points->SetCaretMoveMode(false);
        points->SetPositions(evenForEmptySelection);
        return;
    }
    if (TQXSelectionHandles* handles = FRootProperties->SelectionHandles.get(); handles && top) {
        // A drag in progress keeps the handles alive even if the selection becomes empty on the
        // way.
        if (selected || evenForEmptySelection || handles->Dragging()) {
            handles->QXData = top;
            // When the document cannot give the bounds, CalculatePositions is skipped, but the
            // method still returns without hiding the handles.
            if (top->GetSelectionBoundsCoords(
                    handles->X1, handles->Top1, handles->Bottom1, handles->X2, handles->Top2, handles->Bottom2))
                handles->CalculatePositions();
            return;
        }
    }
    FRootProperties->HideSelectionHandles();
}

void TFolianQXData::AfterVScroll()
{
    // The host may close the viewer from its checkpoint event.
    const fw::Weak<TFolianQXData> alive(this);
    Inherited::AfterVScroll();
    // The weak pointer is tested first because IsRoot already reads members of this object. The
    // stored handles are tested directly, not through GetFMXSelectionHandles, so that scrolling
    // does not create them.
    if (alive && IsRoot() && FRootProperties->FMXSelectionHandles)
        FRootProperties->FMXSelectionHandles->UpdatePositions();
}

void TFolianQXData::AfterHScroll()
{
    Inherited::AfterHScroll();
    if (IsRoot() && FRootProperties->FMXSelectionHandles)
        FRootProperties->FMXSelectionHandles->UpdatePositions();
}

void TFolianQXData::DoTap(fw::TPointF p)
{
    if (!IsRoot()) {
        // The tap is passed on to the absolute root. The check against this object prevents
        // endless recursion when the root found is this very document.
        if (auto* root = dynamic_cast<TFolianQXData*>(GetAbsoluteRootData()); root && root != this)
            root->DoTap(p);
        return;
    }
    if (State.Has(qxstLongTap))
        return;
    // The lookup takes document coordinates: past the padding and the scroll offsets.
    const fw::TPointF point = FFolian->ClientToDocument(FFolian->AbsoluteToLocal(p));
    TCustomQXFormattedData* found = nullptr;
    int itemNo = -1, offs = 0;
    if (!FFolian->GetItemAt(point.X, point.Y, found, itemNo, offs, false) || !found)
        return;
    // Edit may answer with null or with another document than the one found, so the item number is
    // checked against the document that will really be changed.
    TCustomQXFormattedData* data = AsFormatted(found->Edit());
    if (!data || itemNo < 0 || itemNo >= data->GetItemCount())
        return;
    // Both numbers are passed by reference and are not checked again, so an override must leave a
    // position that is valid in this document.
    AdjustTapPosition(data, itemNo, offs);
    data->SetSelectionBounds(itemNo, offs, itemNo, offs);
    if (fw::TControl* control = data->GetParentControl())
        control->SetFocus();
    // In an editor with usable framework points a tap shows the caret handle, hence true for both
    // arguments; otherwise it removes whatever handles were shown.
    TQXFMXSelectionHandles* points = GetFMXSelectionHandles();
    if (GetFlags().Has(qxflRootEditor) && points && points->IsValid(true))
        UpdateSelectionHandles(true, true);
    else
        FRootProperties->HideSelectionHandles();
    data->Invalidate();
}

// ---- The smart popup button ----

TQXSmartPopupButton* TFolianQXData::SmartPopupButton() const
{
    return FSmartPopupButton.Get();
}

TQXSmartPopupButton* TFolianQXData::CreateSmartPopupButton(TCustomFolian& owner, fw::TControl& parent)
{
    // There is at most one button at a time, so an earlier one goes first. The new one starts
    // hidden and is held here only by a weak pointer.
    FreeSmartPopupButton();
    auto* button = parent.AddChild(fw::Make<TQXSmartPopupButton>(&owner));
    button->SetVisible(false);
    FSmartPopupButton = button;
    return button;
}

void TFolianQXData::FreeSmartPopupButton()
{
    // Released rather than deleted: the button may be running its own click.
    if (TQXSmartPopupButton* button = FSmartPopupButton.Get()) {
        // The pointer is cleared before the release, so code that runs during it finds no button
        // and cannot release it twice.
        FSmartPopupButton = nullptr;
        button->Release();
    }
}

void TFolianQXData::RepaintSmartPopup()
{
    if (TQXSmartPopupButton* button = FSmartPopupButton.Get())
        button->Repaint();
}

void TFolianQXData::AdjustSpecialControlsCoords(TCustomQXFormattedData* data)
{
    TQXSmartPopupButton* button = FSmartPopupButton.Get();
    TCustomQXData* buttonData = button ? button->QXData.Get() : nullptr;
    // Documents are compared by their source, so two documents that share one source count as the
    // same.
    if (!buttonData || !data || data->GetSourceQXData() != buttonData->GetSourceQXData())
        return;
    TCustomQXItemInfo* item = button->Item.Get();
    // Edits can shift items, so the stored number is trusted only while it still leads to the
    // stored item. If two items are inserted before item 5, slot 5 holds another item and the
    // lookup gives 7. Without an item the number becomes -1, for which SetSmartPopupCoords frees
    // the button.
    if (button->ItemNo < 0 || button->ItemNo >= buttonData->GetItemCount()
        || buttonData->GetItem(button->ItemNo) != item)
        button->ItemNo = item ? buttonData->GetItemNo(item) : -1;
    SetSmartPopupCoords();
}

void TFolianQXData::SetSmartPopupCoords()
{
    TQXSmartPopupButton* button = FSmartPopupButton.Get();
    TCustomQXFormattedData* data = button ? AsFormatted(button->QXData.Get()) : nullptr;
    // While the absolute root formats a part, the button is neither moved nor freed; a later call
    // has to place it.
    if (!data || GetAbsoluteRootData()->State.Has(qxstFormattingPart))
        return;
    int drawItemNo = -1;
    if (button->ItemNo >= 0 && button->ItemNo < data->GetItemCount())
        data->Item2LastDrawItem(button->ItemNo, drawItemNo);
    if (drawItemNo < 0 || drawItemNo >= data->DrawItems.Count()) {
        FreeSmartPopupButton();
        return;
    }
    const TQXDrawLineInfo* d = data->DrawItems[drawItemNo];
    fw::TRectF r{d->Left, d->Top, d->Left + d->Width, d->Top + d->Height};
    float bw = button->Width();
    float bh = button->Height();
    IQXPaginexInterface* host = GetPaginexInterface();
    if (host) {
        // The limits below are in unzoomed units, so the button's size is divided by the zoom: 20
        // wide at zoom 2 counts as 10. A zoom under 1 is treated as 1.
        const float z = std::max(1.0f, host->GetZoomFactor());
        bw /= z;
        bh /= z;
    }
    data->ResetSubCoords();
    data->RotateRectFromDocToScreen(r, qxtrbAbsRoot);
    const TQXSmartPopupProperties* props = button->SmartPopupProperties();
    const TQXSmartPopupPosition position = props ? props->Position : qxsppBottomRight;
    const bool left = position == qxsppTopLeft || position == qxsppBottomLeft;
    const bool top = position == qxsppTopLeft || position == qxsppTopRight;
    // The button touches the item's corner from outside. For an item from (100, 40) to (180, 60)
    // and a button of 16 by 16, top left gives (84, 24) and bottom right gives (180, 60).
    float x = left ? r.Left - bw : r.Right;
    float y = top ? r.Top - bh : r.Bottom;
    const float maxX = std::max(GetAreaWidth(), GetWidth());
    if (x + bw > maxX)
        x = maxX - bw;
    const float maxY = std::max(GetAreaHeight() * static_cast<float>(GetVSmallStep()), GetHeight());
    if (y + bh > maxY)
        y = maxY - bh;
    // The lower limit is applied last, so a button larger than the area stands at 0 and not at a
    // negative place.
    x = std::max(x, 0.0f);
    y = std::max(y, 0.0f);
    if (host) {
        button->SetPosition(host->SmartPopupPosition(this, {x, y}));
        return;
    }
    TCustomFolian* rootViewer = FFolian->GetAbsRootFolian();
    const fw::TPointF client = rootViewer->DocumentToClient({x, y});
    // DocumentToClient takes the scroll position out and this adds it back, so the button's
    // position does not depend on how far the viewer is scrolled.
    button->SetPosition({static_cast<float>(fw::Round(client.X + rootViewer->GetHPos())),
        static_cast<float>(fw::Round(client.Y + rootViewer->GetVPos()))});
}

} // namespace folian
