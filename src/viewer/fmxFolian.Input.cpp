// What the viewer does with mouse, keyboard and timer input before the formatted document takes over:
// coordinate adjustment, triple-click detection, autoscroll while the button is held beyond the viewport,
// the context menu and keyboard navigation.

#include "viewer/fmxFolian.h"
#include "foundation/fmxQXFuncs.h"
#include "foundation/fmxQXMessages.h"
#include "framework/controls/fwHost.h"
#include "framework/controls/fwMenu.h"
#include "framework/core/fwScopeGuard.h"

#include <chrono>

namespace folian {

namespace {

// Feeds the framework's mouse, timer and key callbacks to the document in FQXData. MouseDown
// starts the scroll timer, MouseMove keeps a step for each axis in VScrollDelta and HScrollDelta,
// each tick of DoOnScrollTimer applies them, and releasing the left button ends the timer.
// Inherited handlers and the document may run code that frees the viewer, so the handlers hold a
// weak reference and test it before they use a member again. In KeyDown a key of 0 means that the
// key has been consumed.
constexpr std::uint64_t TripleClickWindowMs = 500;

std::uint64_t TickCount()
{
    if (fw::Host* host = fw::CurrentHost())
        return host->TickCount();
    using namespace std::chrono;
    return static_cast<std::uint64_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

/// The autoscroll step for a pointer at `p` along an axis of `size`: 10 far beyond an edge, 1 just beyond it.
int ScrollStep(float p, float size)
{
    // The far limits are tested first, because -30 would also pass p < 0. For a size of 200, -30
    // gives -10, -5 gives -1, 200 gives 0, 210 gives 1 and 221 gives 10.
    if (p < -20)
        return -10;
    if (p < 0)
        return -1;
    if (p > size + 20)
        return 10;
    if (p > size)
        return 1;
    return 0;
}

} // namespace

void TCustomFolian::MouseDown(fw::TMouseButton button, fw::TShiftState shift, float x, float y)
{
    if (!FStyle) {
        Inherited::MouseDown(button, shift, x, y);
        return;
    }
    if (button == fw::mbLeft) {
        const std::uint64_t now = TickCount();
        // A third click is a press at most 500 ms after a press marked ssDouble: with the double
        // at 1000, a press at 1500 counts and one at 1501 does not. It is not passed on as an
        // ordinary press.
        if (FDblClickTime && now - *FDblClickTime <= TripleClickWindowMs) {
            SendTripleClickMessage();
            return;
        }
        // Dropped before the new press is judged, so that a plain press leaves no time for a later
        // one to pair with.
        FDblClickTime.reset();
        if (shift.Has(fw::ssDouble))
            FDblClickTime = now;
    }
    // While self-drawn handles are shown, touch goes to them (through the gestures).
    if (SelectionHandlesVisible())
        return;
    if (!GetInplaceEditor())
        FQXData->State.Include(qxstDoNotTab);
    // The flag is written in both cases, so a mouse press clears what an earlier touch left
    // behind.
    TCustomQXData* absRoot = FQXData->GetAbsoluteRootData();
    if (shift.Has(fw::ssTouch))
        absRoot->State.Include(qxstTouchMouseDown);
    else
        absRoot->State.Exclude(qxstTouchMouseDown);
    FQXData->AdjustFromClientCoordinates(x, y);
    fw::Weak<TCustomFolian> self(this);
    Inherited::MouseDown(button, shift, x, y);
    if (!self)
        return;
    // On touch, when a nested document is the top level one, the control that holds it gets the
    // focus.
    if (shift.Has(fw::ssTouch))
        if (TCustomQXFormattedData* top = GetTopLevelQXData(); top && top != FQXData.get())
            if (fw::TControl* parent = top->GetParentControl())
                parent->SetFocus();
    FQXData->MouseDown(button, shift, x, y);
    if (self && button == fw::mbLeft && !shift.Has(fw::ssTouch))
        ActivateScrollTimer(false);
}

void TCustomFolian::MouseMove(fw::TShiftState shift, float x, float y)
{
    if (!FStyle) {
        FQXData->AdjustFromClientCoordinates(x, y);
        Inherited::MouseMove(shift, x, y);
        return;
    }
    if (SelfDrawnHandlesDragged())
        return;
    // Computed before the adjustment, because the client size is compared with the viewport's own
    // coordinates.
    VScrollDelta = ScrollStep(y, ClientHeight());
    HScrollDelta = ScrollStep(x, ClientWidth());
    FQXData->AdjustFromClientCoordinates(x, y);
    fw::Weak<TCustomFolian> self(this);
    if (!FQXData->GetAbsoluteRootData()->State.Has(qxstCaretFollowsMouse))
        Inherited::MouseMove(shift, x, y);
    if (self)
        FQXData->MouseMove(shift, x, y);
}

void TCustomFolian::MouseUp(fw::TMouseButton button, fw::TShiftState shift, float x, float y)
{
    if (SelfDrawnHandlesDragged())
        return;
    // AdjustFromClientCoordinates changes x and y in place; the popup menu needs the original
    // point.
    const fw::TPointF unadjusted{x, y};
    FQXData->AdjustFromClientCoordinates(x, y);
    fw::Weak<TCustomFolian> self(this);
    Inherited::MouseUp(button, shift, x, y);
    if (!self)
        return;
    TCustomQXData* absRoot = FQXData->GetAbsoluteRootData();
    if (!FStyle) {
        absRoot->State.Exclude(qxstCaretFollowsMouse);
        return;
    }
    if (button == fw::mbLeft)
        DeactivateScrollTimer();
    {
        // Clears the flag even if the document's handler throws. The inner block ends before the
        // menu opens, so the flag is already off by then.
        fw::ScopeGuard leave([&] {
            if (self)
                FQXData->GetAbsoluteRootData()->State.Exclude(qxstCaretFollowsMouse);
        });
        FQXData->MouseUp(button, shift, x, y);
    }
    if (self && button == fw::mbRight && !ComponentState().Has(fw::csDesigning))
        ShowPopupMenu(unadjusted.X, unadjusted.Y);
}

void TCustomFolian::DoMouseLeave()
{
    Inherited::DoMouseLeave();
    if (FQXData && !FQXData->GetAbsoluteRootData()->GetFlags().Has(qxflIgnoreMouseLeave))
        FQXData->MouseLeave();
}

void TCustomFolian::SendTripleClickMessage()
{
    // The message goes to the control of the absolute root, also from a nested viewer. Without
    // such a control nothing is posted, but the time is still cleared, so a fourth press does not
    // count as another triple click.
    if (fw::TControl* target = FQXData->GetAbsoluteRootData()->GetParentControl())
        QXPostMessage(target, QXWM_EVENT, 0, fw::Make<TQXTripleClickMessageData>(), false);
    FDblClickTime.reset();
}

void TCustomFolian::ShowPopupMenu(float ax, float ay)
{
    TCustomFolian* root = GetAbsRootFolian();
    if (!root)
        root = this;
    // Only the call that set the flag removes it again; one made while it was already set leaves
    // it alone. The weak link covers a root freed while the menu was open.
    const bool wasIgnoring = root->Flags.Has(qxflIgnoreMouseLeave);
    root->Flags.Include(qxflIgnoreMouseLeave);
    fw::Weak<TCustomFolian> rootLink(root);
    fw::ScopeGuard restore([&] {
        if (rootLink && !wasIgnoring)
            rootLink->Flags.Exclude(qxflIgnoreMouseLeave);
    });
    if (root->Flags.Has(qxflStandardWMContextPopup))
        return;
    fw::TPointF p{ax, ay};
    AdjustPopupMenuPos(p);
    p = LocalToScreen(p);
    fw::TPopupMenu* menu = nullptr;
    // The nearest menu wins: the viewer's own, then each parent's going upwards. The internal menu
    // is the last resort and may be null as well.
    for (fw::TControl* c = this; c && !menu; c = c->Parent())
        menu = c->PopupMenu();
    if (!menu)
        menu = GetPreparedInternalPopupMenu();
    if (menu) {
        menu->SetPopupComponent(this);
        menu->Popup(p.X, p.Y);
    }
}

// ---- Autoscroll ----

void TCustomFolian::ActivateScrollTimer(bool slow)
{
    // A timer that already runs keeps its interval, whatever speed the new call asks for.
    if (!FolianLMouseScroll || FScrollTimer)
        return;
    FScrollTimer = fw::Make<fw::TTimer>();
    FScrollTimer->OnTimer = fw::TNotifyEvent(this, &TCustomFolian::DoOnScrollTimer);
    FScrollTimer->SetInterval(slow ? 300 : 100);
    FScrollTimer->SetEnabled(true);
}

void TCustomFolian::DeactivateScrollTimer()
{
    // May run inside the timer's own tick: the tick touches nothing of the timer after it returns.
    if (FScrollTimer)
        fw::DeleteLater(fw::Owned<fw::TObject>(FScrollTimer.release()));
}

void TCustomFolian::DoOnScrollTimer(fw::TObject* /*sender*/)
{
    if (VScrollDelta != 0)
        SetVScrollPos(GetVPos() + static_cast<float>(VScrollDelta));
    if (HScrollDelta != 0)
        SetHPos(GetHPos() + static_cast<float>(HScrollDelta));
    // Told once per tick, after both axes have moved, so the document sees the final position.
    if (VScrollDelta != 0 || HScrollDelta != 0)
        FQXData->OnTimerScroll();
}

void TCustomFolian::GenerateMouseMove()
{
    if (!Form())
        return;
    const fw::TPointF p = ScreenToLocal(QXGetCursorPos());
    if (p.X < 0 || p.X >= ClientWidth() || p.Y < 0 || p.Y >= ClientHeight())
        return;
    TCustomQXFormattedData* top = GetTopLevelQXData();
    fw::TShiftState shift;
    // A generated move has no real button state, so the left button is reported as held exactly
    // when a selection is being made.
    if (top && top->State.Has(qxstMakingSelection))
        shift.Include(fw::ssLeft);
    MouseMove(shift, p.X, p.Y);
}

// ---- Keyboard ----

void TCustomFolian::KeyDown(std::uint16_t& key, fw::WideChar& keyChar, fw::TShiftState shift)
{
    fw::Weak<TCustomFolian> self(this);
    Inherited::KeyDown(key, keyChar, shift);
    if (!self || key == 0)
        return;
    ProcessShortcuts(key, shift);
    if (!self || key == 0)
        return;
    if (key == fw::vk::Tab && !shift.Has(fw::ssAlt)) {
        const TQXTabNavigationType navigation = TabNavigation();
        // Only one form of Tab navigates: with qxtnTab it is Tab without Ctrl, with qxtnCtrlTab it
        // is Tab with Ctrl. Any other form leaves the key as it is.
        if ((navigation == qxtnCtrlTab && shift.Has(fw::ssCtrl)) || (navigation == qxtnTab && !shift.Has(fw::ssCtrl))) {
            FQXData->State.Exclude(qxstDoNotTab);
            // The document moves the focus; the form must not move it again.
            key = 0;
            FQXData->DoTabNavigation(shift.Has(fw::ssShift), this);
        }
    } else if (key == fw::vk::Return)
        FQXData->ExecuteFocused();
    if (self && key != 0)
        ClickSmartPopupOnShortCut(key, shift);
}

} // namespace folian
