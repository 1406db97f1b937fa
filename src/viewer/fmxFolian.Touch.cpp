// Touch in the viewer: the self-drawn selection handles driven by pan gestures, a long tap that selects a
// word, the framework selection points made from the style, and the loupe over the moving end.

#include "viewer/fmxFolian.h"

#include "document/fmxQXDataRootPropsEx.h"
#include "framework/controls/fwSelectionPoint.h"
#include "framework/controls/fwStyle.h"
#include "framework/core/fwPlatform.h"
#include "items/fmxQXItem.h"
#include "viewer/fmxQXFMXSelHandles.h"
#include "viewer/fmxQXSelHandles.h"

namespace folian {
namespace {

// The position of a name here is the `kind` that indexes `FStyleSelPoints`. The order therefore
// has to agree with `qxsptLeft`, `qxsptRight` and `qxsptCaret`, by which `ApplySelectionPointsTo`
// reads the same slots.
constexpr const char* SelectionPointResources[] = {"leftselectionpoint", "rightselectionpoint", "caretpoint"};
constexpr float LoupeGap = 10;

} // namespace

// ---- Framework selection points from the style ----

fw::TSelectionPoint* TCustomFolian::StyleSelectionPoint(int kind) const
{
    // Null comes back both for a kind outside 0 to 2 and for a kind whose resource the style
    // lacks.
    return kind >= 0 && kind < 3 ? FStyleSelPoints[kind].get() : nullptr;
}

void TCustomFolian::ApplySelectionPointStyle()
{
    for (int kind = 0; kind < 3; ++kind) {
        const fw::TStyleResource* r = FindStyleResource(SelectionPointResources[kind]);
        if (!r || r->Kind != fw::srkSelectionPoint) {
            // A point from an earlier style must not outlive the resource it was made from.
            FStyleSelPoints[kind].reset();
            continue;
        }
        // An existing point is restyled in place, so pointers to it stay valid across a change of
        // style.
        if (!FStyleSelPoints[kind])
            FStyleSelPoints[kind] = fw::Make<fw::TSelectionPoint>();
        FStyleSelPoints[kind]->ApplyResource(*r);
    }
    // The loop may have destroyed points or made new ones, so handles that already exist get the
    // current pointers.
    if (TQXDataRootProperties* props = RootProperties(); props && props->FMXSelectionHandles)
        ApplySelectionPointsTo(*props->FMXSelectionHandles);
}

// The handles only borrow the points; the viewer owns them in `FStyleSelPoints`. Whoever resets a
// slot must clear the handles or call this again. A slot without a point passes null.
void TCustomFolian::ApplySelectionPointsTo(TQXFMXSelectionHandles& handles)
{
    handles.SetLeftSelPt(FStyleSelPoints[qxsptLeft].get());
    handles.SetRightSelPt(FStyleSelPoints[qxsptRight].get());
    handles.SetCaretPt(FStyleSelPoints[qxsptCaret].get());
}

// ---- Self-drawn handles ----

bool TCustomFolian::SelectionHandlesVisible()
{
    TQXDataRootProperties* props = RootProperties();
    return props && props->SelectionHandles;
}

bool TCustomFolian::SelfDrawnHandlesDragged()
{
    TQXDataRootProperties* props = RootProperties();
    return props && props->SelectionHandles && props->SelectionHandles->Dragging();
}

void TCustomFolian::SetSelectionHandlesVisible(bool value)
{
    if (value == SelectionHandlesVisible())
        return;
    auto* root = dynamic_cast<TFolianQXData*>(FQXData->GetAbsoluteRootData());
    if (!root)
        return;
    if (value) {
        root->CreateSelectionHandles(true);
        root->UpdateSelectionHandles(true, true);
    } else if (TQXDataRootProperties* props = root->GetRootProperties())
        props->HideSelectionHandles();
    RepaintControl(true);
}

// ---- Gestures ----

void TCustomFolian::ProcessGesture(fw::TGestureEventInfo& info, bool& handled)
{
    TQXDataRootProperties* props = RootProperties();
    TCustomQXData* absRoot = FQXData->GetAbsoluteRootData();
    const bool pan = info.GestureID == fw::igiPan;
    // While the caret follows the mouse, a pan is swallowed so that it cannot start a handle drag
    // as well.
    if (pan && absRoot->State.Has(qxstCaretFollowsMouse)) {
        handled = true;
        return;
    }
    // Only the root viewer drags handles. An inner viewer passes the pan to the nearest viewer
    // among its parents, which does the same until one has `qxflRoot`. The outer viewer gets a
    // copy of the info, but answers through the caller's own `handled`.
    if (pan && !Flags.Has(qxflRoot)) {
        for (fw::TControl* p = Parent(); p; p = p->Parent())
            if (auto* outer = dynamic_cast<TCustomFolian*>(p)) {
                fw::TGestureEventInfo copy = info;
                outer->ProcessGesture(copy, handled);
                return;
            }
        return;
    }
    // A drag of the framework's points takes every gesture that gets this far, the long tap
    // included.
    if (props && props->FMXSelectionHandles && props->FMXSelectionHandles->IsDragging()) {
        handled = true;
        return;
    }
    TQXSelectionHandles* handles = props ? props->SelectionHandles.get() : nullptr;
    const bool pointsValid = props && props->FMXSelectionHandles && props->FMXSelectionHandles->IsValid(false);
    // The gesture's place in the unrotated coordinates of the handles' document.
    auto handlesPoint
        = [&](TCustomQXFormattedData& data) { return ClientToDocumentOf(data, AbsoluteToLocal(info.Location)); };
    if (pan) {
        // A pan is a drag only if it began on a handle. Otherwise `handled` stays as it came, and
        // the pan is left to the caller.
        const bool begins = info.Flags.Has(fw::gfBegin);
        if (!begins && !(handles && handles->Dragging()))
            return;
        TCustomQXFormattedData* data = handles ? handles->QXData.Get() : nullptr;
        // Inertia events do not move the handle, but they still reach the end check below, so a
        // drag can finish on one of them.
        if (!info.Flags.Has(fw::gfInertia)) {
            if (pointsValid || !data)
                return;
            const fw::TPointF p = handlesPoint(*data);
            if (begins) {
                bool upperBound = false;
                if (!handles->GetHandleAt(p.X, p.Y, upperBound))
                    return;
                handles->StartDrag(p.X, p.Y, upperBound);
                RepaintControl(true);
            } else if (handles->MoveTo(p.X, p.Y))
                RepaintControl(true);
        }
        // The selection events of the move may have replaced the handles.
        handles = props->SelectionHandles.get();
        // `DoSelect` comes once, after `EndDrag`, and not for each move of the handle.
        if (info.Flags.Has(fw::gfEnd) && handles && handles->Dragging()) {
            handles->EndDrag();
            FQXData->DoSelect();
            RepaintControl(true);
        }
        handled = true;
        return;
    }
    if (info.GestureID != fw::igiLongTap)
        return;
    if (info.Flags.Has(fw::gfBegin)) {
        bool upperBound = false;
        TCustomQXFormattedData* data = handles ? handles->QXData.Get() : nullptr;
        bool onHandle = false;
        // A long tap on a self-drawn handle must not replace the selection by a word. The handles
        // are not tested while the framework's points are valid.
        if (!pointsValid && handles && data) {
            const fw::TPointF p = handlesPoint(*data);
            onHandle = handles->GetHandleAt(p.X, p.Y, upperBound);
        }
        if (!onHandle) {
            absRoot->State.Include(qxstLongTap);
            // Selecting the word can run host code that destroys this viewer. After that neither
            // the members nor `absRoot` may be touched, so the method leaves at once.
            fw::Weak<TCustomFolian> self(this);
            LongTap(info.Location);
            if (!self)
                return;
        }
    }
    // The state lasts from the begin event to the end event of the long tap. One event may carry
    // both flags, so this is not an `else`.
    if (info.Flags.Has(fw::gfEnd))
        absRoot->State.Exclude(qxstLongTap);
    handled = true;
}

void TCustomFolian::Tap(fw::TPointF point)
{
    if (fw::Platform() != fw::pfIOS) {
        Inherited::Tap(point);
        return;
    }
    // On iOS the inherited tap gets document coordinates, while `DoTap` gets the untouched point
    // in absolute ones. The inherited call may destroy the viewer, hence the weak reference.
    fw::TPointF adjusted = point;
    FQXData->AdjustFromClientCoordinates(adjusted.X, adjusted.Y);
    fw::Weak<TCustomFolian> self(this);
    Inherited::Tap(adjusted);
    if (self)
        FQXData->DoTap(LocalToAbsolute(point));
}

void TCustomFolian::LongTap(fw::TPointF p)
{
    // `p` is absolute; it becomes local first and then a document position, which
    // `SelectWordOnGesture` expects.
    fw::TPointF local = AbsoluteToLocal(p);
    FQXData->AdjustFromClientCoordinates(local.X, local.Y);
    SelectWordOnGesture(local.X, local.Y);
}

void TCustomFolian::SelectWordOnGesture(float x, float y)
{
    // Where no word gets selected, no handles are made and nothing is repainted.
    if (!FQXData->SelectWordAt(x, y, false))
        return;
    if (auto* root = dynamic_cast<TFolianQXData*>(FQXData->GetAbsoluteRootData())) {
        root->CreateSelectionHandles(false);
        root->UpdateSelectionHandles(false, false);
    }
    RepaintControl(true);
}

// ---- The loupe ----

void TCustomFolian::SetLoupeAtSelection(bool leftSide, fw::TLoupeMode mode)
{
    TCustomQXFormattedData* top = GetTopLevelQXData();
    if (!top)
        return;
    // The viewer that holds the top-level document does the placing. The test against `this` keeps
    // it from forwarding to itself.
    if (auto* other = dynamic_cast<TCustomFolian*>(top->GetParentControl()); other && other != this) {
        other->SetLoupeAtSelection(leftSide, mode);
        return;
    }
    TQXDataRootProperties* props = RootProperties();
    fw::TLoupe* loupe = props ? props->LoupeService.get() : nullptr;
    if (!loupe)
        return;
    // The mode goes first because it may resize the loupe, and the size is used below.
    loupe->SetMode(mode);
    int s = -1, so = 0, e = -1, eo = 0;
    top->GetSelectionBoundsEx(s, so, e, eo, true);
    if (s < 0)
        return;
    float x = 0, lineTop = 0, lineBottom = 0;
    top->GetCoordsOf(leftSide ? s : e, leftSide ? so : eo, x, lineTop, lineBottom);
    // The height is taken before the rotation, which changes `x` and `lineTop` but not
    // `lineBottom`.
    const float lineHeight = lineBottom - lineTop;
    top->RotateCoordsFromDocToScreen(x, lineTop, qxtrbAbsRoot);
    TCustomFolian* rootViewer = GetAbsRootFolian();
    if (!rootViewer)
        return;
    // With `x` 50, a line from 100 to 120 and a loupe of 80 by 40, the centre is (50, 110) and the
    // corner (10, 50): the loupe ends `LoupeGap` above the line.
    const fw::TPointF centre = rootViewer->DocumentToClient({x, lineTop + lineHeight / 2});
    const fw::TPointF corner
        = rootViewer->DocumentToClient({x - loupe->Width() / 2, lineTop - loupe->Height() - LoupeGap});
    loupe->SetZoomRegionCenter(rootViewer->LocalToAbsolute(centre));
    loupe->SetPosition(rootViewer->LocalToAbsolute(corner));
}

void TCustomFolian::SetLoupeAt(float x, float y, fw::TLoupeMode mode)
{
    TQXDataRootProperties* props = RootProperties();
    fw::TLoupe* loupe = props ? props->LoupeService.get() : nullptr;
    TCustomFolian* rootViewer = GetAbsRootFolian();
    if (!loupe || !rootViewer)
        return;
    // Setting the mode may resize the loupe; a second round places it by its new size.
    for (int round = 0; round < 2; ++round) {
        // The loupe is centred on `x` with its lower edge at `y`: at (200, 300), a size of 100 by
        // 50 puts its corner at (150, 250). If the size is unchanged after the round, that place
        // is right and the loop ends.
        loupe->SetMode(mode);
        const fw::TSizeF size = loupe->Size();
        loupe->SetZoomRegionCenter(LocalToAbsolute({x, y}));
        loupe->SetPosition(LocalToAbsolute({x - size.Width / 2, y - size.Height}));
        loupe->SetContent(rootViewer);
        if (loupe->Size() == size)
            break;
    }
}

void TCustomFolian::ShowLoupe()
{
    if (TQXDataRootProperties* props = RootProperties())
        props->ShowLoupe(GetAbsRootFolian());
}

void TCustomFolian::HideLoupe()
{
    if (TQXDataRootProperties* props = RootProperties())
        props->HideLoupe();
}

} // namespace folian
