// Sizes, margins, offsets and scrolling of the viewer's root document, answered from the viewer.

#include "viewer/fmxFolianQXData.h"
#include "foundation/fmxQXCoordFuncs.h"
#include "framework/core/fwScopeGuard.h"
#include "viewer/fmxFolian.h"

namespace folian {

float TFolianQXData::GetAreaWidth()
{
    return FFolian->GetAreaWidth();
}

float TFolianQXData::GetAreaHeight()
{
    return FFolian->GetAreaHeight();
}

int TFolianQXData::GetLeftMargin()
{
    return FFolian->LeftMargin;
}

int TFolianQXData::GetRightMargin()
{
    return FFolian->RightMargin;
}

int TFolianQXData::GetTopMargin()
{
    return FFolian->TopMargin;
}

int TFolianQXData::GetBottomMargin()
{
    return FFolian->BottomMargin;
}

int TFolianQXData::GetMinTextWidth()
{
    return FFolian->MinTextWidth;
}

int TFolianQXData::GetMaxTextWidth()
{
    return FFolian->MaxTextWidth;
}

float TFolianQXData::GetWidth()
{
    return FFolian->ClientWidth();
}

float TFolianQXData::GetHeight()
{
    return FFolian->ClientHeight();
}

float TFolianQXData::GetFullDocumentHeight()
{
    return IsRoot() ? FFolian->GetAreaHeight() : Inherited::GetFullDocumentHeight();
}

// The caller's allowEvents is dropped: the viewer gets a constant false as the last argument,
// whatever was asked for.
void TFolianQXData::SetDocumentAreaSize(float width, float height, bool updateH, bool /*allowEvents*/)
{
    FFolian->UpdateScrollBars(width, height, updateH, false);
}

float TFolianQXData::GetHOffs()
{
    return FFolian->GetHPos();
}

// The scroll position less the gap above a short document. An unscrolled viewer with a gap of 150
// answers -150, so callers must accept a negative offset.
float TFolianQXData::GetVOffs()
{
    return FFolian->GetVPos() - GetQXDataExtraVOffs();
}

float TFolianQXData::GetQXDataExtraVOffs()
{
    float extra = 0;
    // With a viewport 500 high and a document of 200, centring gives (500 - 200) / 2 = 150 and
    // bottom alignment gives 300. A document of 800 would give -150 or -300, which the final max
    // turns into 0.
    switch (FFolian->VAlign) {
    case tlTop:
        return 0;
    case tlCenter:
        extra = (FFolian->ClientHeight() - DocumentHeight) / 2;
        break;
    case tlBottom:
        extra = FFolian->ClientHeight() - DocumentHeight;
        break;
    }
    return std::max(0.0f, extra);
}

void TFolianQXData::ScrollTo(float y, bool redraw)
{
    if (State.Has(qxstNoScroll))
        return;
    if (redraw)
        FFolian->ScrollToPosition(y, false);
    else
        FFolian->ScrollToNoRedraw(y);
}

void TFolianQXData::HScrollTo(float x)
{
    // CoordToInt makes the horizontal position a whole number, whereas ScrollTo hands y to the
    // viewer unrounded. Both do nothing while the state holds qxstNoScroll.
    if (!State.Has(qxstNoScroll))
        FFolian->SetHPos(static_cast<float>(CoordToInt(x)));
}

bool TFolianQXData::DoesVScrollBarChangeWidth()
{
    return FFolian->ShowScrollBars() && FFolian->AutoHide();
}

bool TFolianQXData::IsOnlyVScrollBarReallyVisible()
{
    fw::TScrollBar* v = FFolian->VScrollBar();
    fw::TScrollBar* h = FFolian->HScrollBar();
    // A horizontal bar that is null counts as hidden, while a null vertical bar makes the answer
    // false.
    return v && v->Visible() && !(h && h->Visible());
}

// The viewport stands at the viewer's padding; mouse points of the viewer are moved by it before they reach
// the document.

void TFolianQXData::GetOrigin(float& left, float& top)
{
    left = FFolian->Padding.Left;
    top = FFolian->Padding.Top;
}

void TFolianQXData::GetOriginEx(float& left, float& top)
{
    GetOrigin(left, top);
}

// The exact inverse of AdjustToClientCoordinates: with a left padding of 8, x = 20 becomes 12 here
// and 20 again there. Scroll offsets take no part in either.
void TFolianQXData::AdjustFromClientCoordinates(float& x, float& y)
{
    x -= FFolian->Padding.Left;
    y -= FFolian->Padding.Top;
}

void TFolianQXData::AdjustToClientCoordinates(float& x, float& y)
{
    x += FFolian->Padding.Left;
    y += FFolian->Padding.Top;
}

fw::TCanvas* TFolianQXData::GetCanvas()
{
    return &FFolian->Canvas();
}

fw::TCanvas* TFolianQXData::GetFormatCanvasEx(fw::TCanvas* defCanvas)
{
    return FFolian->GetFormatCanvas(defCanvas);
}

TQXBackgroundProperties* TFolianQXData::GetBackground()
{
    return FFolian->BackgroundProperties();
}

fw::TControl* TFolianQXData::GetInplaceEditor()
{
    return FFolian->GetInplaceEditor();
}

void TFolianQXData::DestroyInplaceEditor()
{
    FFolian->DestroyInplace();
}

void TFolianQXData::AssignChosenQXData(TCustomQXFormattedData* qxData, TCustomQXItemInfo* item)
{
    // The viewer hears of the choice before the base does; UnassignChosenQXData goes in the
    // opposite order.
    FFolian->AssignChosenQXData(qxData, item);
    Inherited::AssignChosenQXData(qxData, item);
}

void TFolianQXData::SilentReplaceChosenQXData(TCustomQXFormattedData* qxData)
{
    FFolian->SilentReplaceChosenQXData(qxData);
}

void TFolianQXData::UnassignChosenQXData(TCustomQXFormattedData* qxData)
{
    // A call that comes back here while one is still running returns at once, so the base and the
    // viewer are each told once.
    if (State.Has(qxstUnAssigningChosen))
        return;
    State.Include(qxstUnAssigningChosen);
    // Clears the flag on every way out, an exception included. If it stayed set, later calls would
    // return early and the choice could no longer be dropped.
    fw::ScopeGuard leave([&] { State.Exclude(qxstUnAssigningChosen); });
    Inherited::UnassignChosenQXData(qxData);
    FFolian->UnassignChosenQXData(qxData);
}

} // namespace folian
