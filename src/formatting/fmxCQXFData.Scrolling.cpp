// What follows scrolling (the view shown again), where items stand, and the soft page breaks shown on
// screen.

#include "formatting/fmxCQXFData.h"

#include "foundation/fmxQXCoordFuncs.h"
#include "framework/controls/fwControl.h"
#include "framework/core/fwList.h"
#include "framework/core/fwScopeGuard.h"
#include "items/fmxQXItem.h"

#include <optional>

namespace folian {

namespace {

/// The checkpoints that raise the visible event, with the top of the item that carries each.
class RaisingCheckpoints {
public:
    // The document is held by reference, so this helper is meant to live no longer than one call;
    // AfterVScroll builds it on the stack.
    explicit RaisingCheckpoints(TCustomQXFormattedData& data) : FData(data) { }

    bool Counts(const TQXCPInfo* cp) const { return cp && cp->RaiseEvent; }
    /// The transformed top of the first record of the checkpoint's item; null when it has none.
    std::optional<float> Top(const TQXCPInfo* cp) const
    {
        // A checkpoint without item info takes the same exit as an item whose record number is out
        // of range, so callers get null and never index DrawItems with it.
        const int drawItemNo = cp->ItemInfo ? FData.DrawItemNoOf(*cp->ItemInfo) : -1;
        if (drawItemNo < 0 || drawItemNo >= FData.DrawItems.Count())
            return std::nullopt;
        return FData.GetTransformedDItemTop(drawItemNo);
    }
    /// The first counted checkpoint whose top is at or below `ymin`. `stopped` when a counted checkpoint
    /// before it has no record (its item is hidden): the view cannot be placed among the checkpoints then.
    TQXCPInfo* FirstFrom(float ymin, bool& stopped) const
    {
        stopped = false;
        for (auto* cp = FData.FirstCP; cp; cp = cp->Next) {
            if (!Counts(cp))
                continue;
            auto top = Top(cp);
            if (!top) {
                stopped = true;
                return nullptr;
            }
            if (*top >= ymin)
                return cp;
        }
        return nullptr;
    }
    TQXCPInfo* PrevCounted(TQXCPInfo* cp) const
    {
        for (cp = cp ? cp->Prev : nullptr; cp; cp = cp->Prev)
            if (Counts(cp))
                return cp;
        return nullptr;
    }
    TQXCPInfo* LastCounted() const
    {
        auto* cp = FData.LastCP;
        // The last checkpoint of the list may be one that does not raise the event; then the walk
        // goes back from it to the nearest one that does.
        return Counts(cp) ? cp : PrevCounted(cp);
    }

private:
    TCustomQXFormattedData& FData;
};

} // namespace

// Chooses one checkpoint for the view between `ymin` and `ymax` and reports it through `raise`.
// The choice falls first on a checkpoint at or below the top edge, then on NotAddedCP, then, in
// section mode, on the last one above the view.
void TCustomQXFormattedData::AfterVScroll()
{
    const TCPEventKind kind = GetCPEventKind();
    if (!IsAssignedCheckpointVisible() || kind == cpeNone)
        return;
    const float ymin = GetVOffs();
    const float ymax = ymin + GetHeight();
    // Scrolling calls this again and again, so the event comes only when the checkpoint differs
    // from the one raised last. Null counts as a value too: leaving a checkpoint is reported once.
    // LastRaisedCP is set before the event, so a nested call with the same checkpoint returns at
    // once.
    auto raise = [this](TQXCPInfo* cp) {
        if (Pointer().LastRaisedCP.Get() == cp)
            return;
        Pointer().LastRaisedCP = cp;
        DoCheckpointVisible(cp);
    };
    RaisingCheckpoints checkpoints(*this);

    bool stopped = false;
    auto* cp = checkpoints.FirstFrom(ymin, stopped);
    if (stopped)
        return;
    if (cp) {
        // With a view from 100 to 150, a checkpoint at 120 is raised. One at 200 is still below
        // the view: in section mode the counted one before it is raised, as the view lies in its
        // section, and in the other mode null is raised.
        if (const auto top = checkpoints.Top(cp); top && *top <= ymax)
            raise(cp);
        else if (kind == cpeAsSectionStart) {
            if (auto* before = checkpoints.PrevCounted(cp))
                raise(before);
        } else
            raise(nullptr);
        return;
    }
    // NotAddedCP is tested apart from the list and is treated as standing at the end of the
    // document, so it is reached when the bottom of the view passes DocumentHeight.
    if (checkpoints.Counts(NotAddedCP) && ymax > DocumentHeight) {
        raise(NotAddedCP);
        return;
    }
    if (kind == cpeAsSectionStart) {
        if (auto* last = checkpoints.LastCounted())
            if (auto top = checkpoints.Top(last); top && *top <= ymin)
                raise(last);
    } else
        raise(nullptr);
}

void TCustomQXFormattedData::DoOnSelection(bool /*caretAtTheEnd*/)
{
    ResetAniBackground();
}

// The answer comes from the root document, passed on through virtual-style delegation: a nested
// document asks its root, and a document that is its own root gets cpeNone here, which makes
// AfterVScroll do nothing.
TCPEventKind TCustomQXFormattedData::GetCPEventKind()
{
    auto* root = GetAbsoluteRootData();
    if (root == this || !root || !root->InheritsFrom(TCustomQXFormattedData::StaticClass()))
        return cpeNone;
    return static_cast<TCustomQXFormattedData*>(root)->GetCPEventKind();
}

// Takes a rectangle in document coordinates and scrolls as little as needed in each direction; the
// two directions are decided separately, the horizontal one first.
void TCustomQXFormattedData::ShowRectangle(float left, float top, float width, float height)
{
    const float w = GetWidth();
    const float h = GetHeight();
    const float hOffs = GetHOffs();
    const float vOffs = GetVOffs();
    // The small step is the gap left under a rectangle brought up from below, and also the
    // tolerance of the test for one that fills the view.
    const float step = static_cast<float>(GetVSmallStep());
    // A quarter of the view stays free to the left of the rectangle: with a width of 400 and
    // `left` at 1000 the view scrolls to 900.
    if (QXLessCoords(left, hOffs) || QXLessCoords(hOffs + w, left + width))
        HScrollTo(left - w / 4);
    // A rectangle that reaches beyond both edges stays where it is.
    if (QXLessCoords(vOffs + h - 2 * step, top + height) && QXLessCoords(top, vOffs + step))
        return;
    // With a height of 200, a step of 10 and a rectangle from 500 to 520, the view scrolls to 330,
    // so its bottom edge at 530 is one step under the rectangle.
    if (QXLessCoords(vOffs + h, top + height))
        ScrollTo(top + height - h + step, true);
    else if (QXLessCoords(top, vOffs))
        ScrollTo(top, true);
}

bool TCustomQXFormattedData::GetItemCoords(int itemNo, float& left, float& top)
{
    int drawItemNo = -1;
    Item2FirstDrawItem(itemNo, drawItemNo);
    // The number returned here replaces the one found first; both the test for a negative number
    // and the reads below depend on it. On failure `left` and `top` keep their values.
    drawItemNo = FormatParaOfEarlierWidth(drawItemNo);
    if (drawItemNo < 0)
        return false;
    left = DrawItems[drawItemNo]->Left;
    top = GetTransformedDItemTop(drawItemNo);
    return true;
}

bool TCustomQXFormattedData::GetItemClientCoords(int itemNo, float& left, float& top)
{
    if (!GetItemCoords(itemNo, left, top))
        return false;
    // Document coordinates become view coordinates by taking off the scroll offsets: a top of 500
    // seen from offset 480 gives 20.
    left -= GetHOffs();
    top -= GetVOffs();
    return true;
}

bool TCustomQXFormattedData::GetItemCoordsAbsRoot(int itemNo, int part, bool allowFloating, fw::TRectF& r)
{
    int drawItemNo = -1;
    Item2FirstDrawItem(itemNo, drawItemNo);
    drawItemNo = FormatParaOfEarlierWidth(drawItemNo);
    if (drawItemNo < 0)
        return false;
    // `part` counts records from the item's first one. If the item has records 4 to 6, part 2 is
    // record 6, while part 3 lands on a record of another item and fails.
    drawItemNo += part;
    if (drawItemNo >= DrawItems.Count() || DrawItems[drawItemNo]->ItemNo != itemNo)
        return false;
    const auto* dli = DrawItems[drawItemNo];
    if (allowFloating) {
        float top = GetTransformedDItemObjectTop(drawItemNo);
        r = {dli->GetObjectLeft(), top, dli->GetObjectLeft() + dli->GetObjectWidth(), top + dli->GetObjectHeight()};
    } else {
        float top = GetTransformedDItemTop(drawItemNo);
        r = {dli->Left, top, dli->Left + dli->Width, top + dli->Height};
    }
    // The rectangle is built in document coordinates, so turning it to the screen has to be the
    // last step.
    RotateRectFromDocToScreen(r, qxtrbAbsRoot);
    return true;
}

bool TCustomQXFormattedData::ClearSoftPageBreaks()
{
    // The result tells whether anything was removed; false means the breaks are being preserved or
    // none are shown.
    if (State.Has(qxstPreserveSoftPageBreaks) || !ShownSoftPageBreaks())
        return false;
    FOnDemand->SoftPageBreaks.reset();
    auto* data = GetQXData();
    for (int i = 0; i < data->GetItemCount(); ++i)
        data->GetItem(i)->ClearSoftPageBreaks();
    return true;
}

const TQXSoftPageBreakInfo& TQXSoftPageBreakList::operator[](int index) const
{
    if (index < 0 || index >= Count())
        fw::detail::RaiseListIndexError(index);
    return FItems[static_cast<std::size_t>(index)];
}

int TQXSoftPageBreakList::Add(const TQXSoftPageBreakInfo& info)
{
    FItems.push_back(info);
    return Count() - 1;
}

// ---- Rubber-band drawing ----
//
// Canvases here cannot invert what lies under a drawing, so the image is an overlay: it is drawn over the
// document, drawn again over every repaint while it is shown, and erased by repainting the document.

void TCustomQXFormattedData::XorDrawing(TQXFMXCanvas* qxCanvas)
{
    if (!PointerState().XORDrawing || !qxCanvas)
        return;
    TQXPointerState& pointer = Pointer();
    // Each call toggles the image: the first draws it, the next erases it. The flag changes before
    // Invalidate, so a repaint that follows already finds the image switched off.
    pointer.XorImageDrawn = !pointer.XorImageDrawn;
    if (!pointer.XorImageDrawn) {
        Invalidate();
        return;
    }
    DrawXorOverlay(*qxCanvas, false);
}

void TCustomQXFormattedData::DrawXorOverlay(TQXFMXCanvas& qxCanvas, bool postPaint)
{
    TQXStoreDocTransform transform;
    PrepareTransform(qxCanvas, transform, 0, 0, qxtrbAbsRoot, -1);
    // The guard puts the canvas transform back even when the drawing handler throws.
    fw::ScopeGuard restore([&] { RestoreTransform(qxCanvas, transform); });
    TQXPointerState& pointer = Pointer();
    pointer.XORDrawing(this, {}, pointer.MouseX, pointer.MouseY, qxCanvas, postPaint);
}

void TCustomQXFormattedData::DoXorDrawing(TQXFMXCanvas* qxCanvas)
{
    if (qxCanvas) {
        XorDrawing(qxCanvas);
        return;
    }
    auto* canvas = GetCanvas();
    if (!canvas)
        return;
    // Without a canvas from the caller, one is made from the control's own canvas for this single
    // drawing; the guard hands it back after XorDrawing is done with it.
    auto own = InitCanvasForFormatting(canvas);
    fw::ScopeGuard done([&] { DoneCanvasForFormatting(std::move(own)); });
    XorDrawing(own.get());
}

void TCustomQXFormattedData::XorDrawingEx(float x, float y, TQXFMXCanvas* qxCanvas)
{
    TQXPointerState& pointer = Pointer();
    pointer.MouseX = x;
    pointer.MouseY = y;
    // The handler is given MouseX and MouseY as document coordinates, so the screen position must
    // be converted before the drawing starts.
    RotateCoordsFromScreenToDoc(pointer.MouseX, pointer.MouseY, false, false);
    DoXorDrawing(qxCanvas);
}

void TCustomQXFormattedData::AssignXorDrawing(const TQXXorDrawingEvent& handler, TQXFMXCanvas* qxCanvas)
{
    // The old image must go while its handler is still assigned, since XorDrawing does nothing
    // without a handler and would leave XorImageDrawn set.
    if (PointerState().XorImageDrawn)
        DoXorDrawing(qxCanvas);
    Pointer().XORDrawing = handler;
}

void TCustomQXFormattedData::UnAssignXorDrawing(const TQXXorDrawingEvent& handler, TQXFMXCanvas* qxCanvas)
{
    // A handler that is no longer the current one removes nothing, so a late call cannot take away
    // a drawing assigned by someone else.
    if (!(PointerState().XORDrawing == handler))
        return;
    auto* control = GetParentControl();
    // A control that is being destroyed is not asked to repaint; the handler is dropped all the
    // same.
    if (PointerState().XorImageDrawn && !(control && control->ComponentState().Has(fw::csDestroying)))
        DoXorDrawing(qxCanvas);
    Pointer().XORDrawing = nullptr;
}

bool TCustomQXFormattedData::UsingThisXorDrawing(const TQXXorDrawingEvent& handler) const
{
    const TQXPointerState& pointer = PointerState();
    return pointer.XORDrawing && pointer.XORDrawing == handler;
}

bool TCustomQXFormattedData::ClearXorDrawing(TQXFMXCanvas* qxCanvas)
{
    // The flag is read before DoXorDrawing toggles it, so the result says whether an image was
    // showing when the call began.
    const bool drawn = PointerState().XorImageDrawn;
    if (drawn)
        DoXorDrawing(qxCanvas);
    return drawn;
}

bool TCustomQXFormattedData::CancelResize()
{
    if (!PointerState().CaptureMouseItem || !PointerState().XORDrawing)
        return false;
    // The current handler is passed back in, so the equality test in UnAssignXorDrawing lets it
    // through and a visible image is erased before the capture ends.
    UnAssignXorDrawing(Pointer().XORDrawing, nullptr);
    Pointer().CaptureMouseItem = nullptr;
    SetCursor(GetNormalCursor());
    return true;
}

} // namespace folian
