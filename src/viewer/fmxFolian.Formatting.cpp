// The viewer formats its document only when asked: by the host, by loading from a form, by a change of
// text direction, and by a change of its width. A height-only change never formats, and a reformat never
// re-enters itself through the framework's realignment.

#include "viewer/fmxFolian.h"
#include "document/fmxQXDataRootPropsEx.h"
#include "foundation/fmxQXClasses.h"
#include "foundation/fmxQXCoordFuncs.h"
#include "framework/core/fwScopeGuard.h"
#include "viewer/fmxQXFMXSelHandles.h"

namespace folian {

namespace {

/// A step of the layout left by a width change: a few milliseconds of records, every few milliseconds.
constexpr int LayoutStepRecords = 1500;
constexpr int LayoutStepInterval = 10;

} // namespace

void TCustomFolian::Format_(bool onlyResized, bool forceFormat, fw::TCanvas* canvas, bool onlyTail, bool noCaching,
    bool reformatting, bool callOnFormat)
{
    if (!canvas || ComponentState().Has(fw::csDesigning))
        return;
    fw::Owned<TQXFMXCanvas> qxCanvas = FQXData->InitCanvasForFormatting(canvas);
    if (qxCanvas) {
        TQXFMXCanvas* wrapped = qxCanvas.get();
        fw::ScopeGuard release([&] { FQXData->DoneCanvasForFormatting(std::move(qxCanvas)); });
        FQXData->Format_(onlyResized, forceFormat, false, 0, canvas, wrapped, onlyTail, noCaching, reformatting,
            callOnFormat, false);
    }
    FLastFormattedContentWidth = ClientWidth();
}

fw::TCanvas* TCustomFolian::FormatCanvas()
{
    return GetFormatCanvas(FQXData->GetCanvas());
}

fw::TCanvas* TCustomFolian::GetFormatCanvas(fw::TCanvas* defCanvas)
{
    IQXPaginexInterface* host = FQXData ? FQXData->GetPaginexInterface() : nullptr;
    fw::TCanvas* hostCanvas = host ? host->GetFormatCanvas() : nullptr;
    return hostCanvas ? hostCanvas : defCanvas;
}

void TCustomFolian::Format()
{
    if (IsDestroying() || !FQXData)
        return;
    Format_(false, true, FormatCanvas(), false, true, false, true);
    if (FOptions.Has(qxoFormatInvalidate))
        FullInvalidate();
    if (FAnimationMode == qxaniOnFormat)
        StartAnimation();
}

void TCustomFolian::Reformat()
{
    if (!FQXData)
        return;
    if (FQXData->State.Has(qxstEditorUnformatted)) {
        Format();
        return;
    }
    Format_(true, true, FormatCanvas(), false, true, true, true);
    if (FOptions.Has(qxoFormatInvalidate))
        FullInvalidate();
}

void TCustomFolian::FormatTail()
{
    if (!FQXData)
        return;
    Format_(false, true, FormatCanvas(), true, true, false, true);
    if (FOptions.Has(qxoFormatInvalidate))
        FullInvalidate();
}

void TCustomFolian::ReformatOnResizing()
{
    if (Flags.Has(qxflPrinting) || !FStyle)
        return;
    if (Flags.Has(qxflRoot) && !FQXData->State.Has(qxstControlHiding))
        if (TQXDataRootEvents* events = FQXData->GetRootEvents())
            events->ExecuteBeforeResize();
    Format_(true, false, FormatCanvas(), false, false, false, true);
    if (FQXData->HasLinesOfEarlierWidth() && !FLayoutTimer) {
        FLayoutTimer = fw::Make<fw::TTimer>();
        FLayoutTimer->OnTimer = fw::TNotifyEvent(this, &TCustomFolian::DoOnLayoutTimer);
        FLayoutTimer->SetInterval(LayoutStepInterval);
    }
}

void TCustomFolian::DoOnLayoutTimer(fw::TObject* /*sender*/)
{
    if (FQXData && FQXData->FormatLinesOfEarlierWidthStep(LayoutStepRecords))
        return;
    // Inside the timer's own tick: the tick touches nothing of the timer after it returns.
    fw::DeleteLater(fw::Owned<fw::TObject>(FLayoutTimer.release()));
}

namespace {

/// The viewers of the root properties' extra documents, in list order.
std::vector<fw::Weak<TCustomFolian>> ExtraViewers(TFolianQXData& data)
{
    std::vector<fw::Weak<TCustomFolian>> viewers;
    TQXDataRootProperties* props = data.GetRootProperties();
    TQXStringList* documents = props ? props->GetExtraDocuments() : nullptr;
    if (!documents)
        return viewers;
    for (int i = 0; i < documents->Count(); ++i)
        if (auto* doc = dynamic_cast<TFolianQXData*>(documents->GetObject(i)))
            viewers.emplace_back(&doc->Viewer());
    return viewers;
}

} // namespace

void TCustomFolian::FormatAll()
{
    if (Flags.Has(qxflRoot) && FQXData) {
        for (const fw::Weak<TCustomFolian>& viewer : ExtraViewers(*FQXData))
            if (viewer && viewer.Get() != this)
                viewer->Format();
        UpdateHostPages(true);
    }
    Format();
}

void TCustomFolian::ReformatAll()
{
    if (Flags.Has(qxflRoot) && FQXData) {
        for (const fw::Weak<TCustomFolian>& viewer : ExtraViewers(*FQXData))
            if (viewer && viewer.Get() != this)
                viewer->Reformat();
        UpdateHostPages(true);
    }
    Reformat();
}

void TCustomFolian::UpdateHostPages(bool formatted)
{
    if (IQXPaginexInterface* host = FQXData ? FQXData->GetPaginexInterface() : nullptr)
        host->UpdateAllPages(formatted);
}

void TCustomFolian::Clear()
{
    FQXData->Clear();
}

void TCustomFolian::ClearAll()
{
    if (Flags.Has(qxflRoot)) {
        for (const fw::Weak<TCustomFolian>& viewer : ExtraViewers(*FQXData))
            if (viewer && viewer.Get() != this)
                viewer->Clear();
        UpdateHostPages(false);
    }
    Clear();
}

void TCustomFolian::ClearTemporal()
{
    DeactivateScrollTimer();
    FQXData->ClearTemporal();
    FLastFormattedContentWidth = 0;
}

fw::Owned<TQXLayoutInfo> TCustomFolian::CreateLayoutInfo() const
{
    auto layout = fw::Make<TQXLayoutInfo>();
    layout->LeftMargin = LeftMargin;
    layout->RightMargin = RightMargin;
    layout->TopMargin = TopMargin;
    layout->BottomMargin = BottomMargin;
    layout->MinTextWidth = MinTextWidth;
    layout->MaxTextWidth = MaxTextWidth;
    layout->BiDiMode = BiDiMode();
    return layout;
}

void TCustomFolian::ApplyLayoutInfo(const TQXLayoutInfo& layout)
{
    LeftMargin = layout.LeftMargin;
    RightMargin = layout.RightMargin;
    TopMargin = layout.TopMargin;
    BottomMargin = layout.BottomMargin;
    MinTextWidth = layout.MinTextWidth;
    MaxTextWidth = layout.MaxTextWidth;
    const bool wasSkipping = FQXData->State.Has(qxstSkipFormatting);
    FQXData->State.Include(qxstSkipFormatting);
    fw::ScopeGuard restore([&] {
        if (!wasSkipping)
            FQXData->State.Exclude(qxstSkipFormatting);
    });
    SetBiDiMode(layout.BiDiMode);
}

int TCustomFolian::GetFirstItemVisible()
{
    return FQXData->GetFirstItemVisible();
}

int TCustomFolian::GetLastItemVisible()
{
    return FQXData->GetLastItemVisible();
}

void TCustomFolian::ViewportPositionChange(fw::TPointF oldPosition, fw::TPointF newPosition, bool contentSizeChanged)
{
    if (!FQXData)
        return;
    // Every move of the viewport moves the text under the handles, not only scrolling.
    if (TQXDataRootProperties* props = RootProperties();
        props && props->FMXSelectionHandles && !FQXData->State.Has(qxstFormattingPart))
        props->FMXSelectionHandles->UpdatePositions();
    if (FResizing || !contentSizeChanged)
        return;
    if (!ReformatIfWidthChanged())
        return;
    FResizing = true;
    fw::ScopeGuard done([&] { FResizing = false; });
    Inherited::ViewportPositionChange(oldPosition, newPosition, contentSizeChanged);
}

bool TCustomFolian::ReformatIfWidthChanged()
{
    // A pass that is running sizes the document area itself and formats again for a new client area.
    if (FResizing || FQXData->State.Has(qxstFormatting) || QXEqualCoords(ClientWidth(), FLastFormattedContentWidth))
        return false;
    FResizing = true;
    fw::ScopeGuard done([&] { FResizing = false; });
    ReformatOnResizing();
    return true;
}

void TCustomFolian::Resize()
{
    Inherited::Resize();
    if (!FQXData)
        return;
    // The framework reports a new viewport size only with a new content size; a resize of the viewer
    // itself is caught here.
    ReformatIfWidthChanged();
    if (Flags.Has(qxflRoot) && !FQXData->State.Has(qxstControlHiding))
        if (TQXDataRootEvents* events = FQXData->GetRootEvents())
            events->ExecuteResize();
}

void TCustomFolian::DoFormat()
{
    if (!IsDestroying())
        Format();
}

void TCustomFolian::FullInvalidate()
{
    RepaintControl(true);
}

} // namespace folian
