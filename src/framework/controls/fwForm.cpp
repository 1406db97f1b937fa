/*
 * Turns what the host window reports (mouse, keys, composed text, gestures, drags, painting,
 * resizing) into calls on a tree of controls. Each event is matched to a control, through the
 * focus, the capture or the point under the pointer, and mouse and drag points are converted to
 * that control's local coordinates. The window is made on first need, so settings live in the
 * form's fields and reach the window when it exists. Handlers may delete controls or the form
 * itself, so targets are held in weak references that are tested again after a handler has run.
 * Shared state is cleared or replaced before the matching leave or exit handler runs, so that
 * handler can set it anew.
 */
#include "framework/controls/fwForm.h"

#include "framework/controls/fwCaret.h"
#include "framework/controls/fwDragDrop.h"
#include "framework/controls/fwPopup.h"
#include "framework/controls/fwStdCtrls.h"
#include "framework/core/fwPlatform.h"
#include "framework/core/fwScopeGuard.h"
#include "framework/drawing/fwCanvas.h"

#include <algorithm>
#include <cmath>

namespace fw {

namespace {

TShiftStateItem ButtonItem(TMouseButton button)
{
    switch (button) {
    case mbLeft:
        return ssLeft;
    case mbRight:
        return ssRight;
    case mbMiddle:
        return ssMiddle;
    }
    // Reached only by a value other than the three cases above, which then counts as the left
    // button.
    return ssLeft;
}

// Keys that type nothing by themselves. Both key handlers report them with character 0, whatever
// character the host sent along.
bool IsModifierKey(std::uint16_t key)
{
    switch (key) {
    case vk::Shift:
    case vk::Control:
    case vk::Menu:
    case vk::LWin:
    case vk::RWin:
    case vk::Capital:
    case vk::LShift:
    case vk::RShift:
    case vk::LControl:
    case vk::RControl:
    case vk::LMenu:
    case vk::RMenu:
        return true;
    default:
        return false;
    }
}

/// A key that types a character but means a command (a shortcut): Ctrl or Alt alone, or Command on Apple
/// platforms. Ctrl with Alt is AltGr on Windows, which types.
bool IsShortcutShift(TShiftState shift)
{
    // Command decides by itself here, whatever other modifiers are held.
    if (IsApplePlatform() && shift.Has(ssCommand))
        return true;
    // True when exactly one of the two is held: Ctrl+C or Alt+C is a shortcut, while Ctrl+Alt+E is
    // typing.
    return shift.Has(ssCtrl) != shift.Has(ssAlt);
}

// Maps a gesture's id to its member of the InteractiveGestures set. An id without one gives -1, so
// callers must test for a negative result before casting it to a set member.
int GestureKind(int gestureID)
{
    switch (gestureID) {
    case igiZoom:
        return igZoom;
    case igiPan:
        return igPan;
    case igiRotate:
        return igRotate;
    case igiTwoFingerTap:
        return igTwoFingerTap;
    case igiPressAndTap:
        return igPressAndTap;
    case igiLongTap:
        return igLongTap;
    case igiDoubleTap:
        return igDoubleTap;
    default:
        return -1;
    }
}

// Lists the controls in the order Tab visits them: a control before its children, and siblings by
// TabOrder. A hidden or disabled control ends the walk for its whole subtree.
void CollectTabStops(TControl& control, std::vector<TControl*>& list)
{
    if (!control.Visible() || !control.Enabled())
        return;
    // A form is not a stop itself, but the walk still goes on into its children.
    if (control.CanBeFocused() && control.TabStop && !control.InheritsFrom(TForm::StaticClass()))
        list.push_back(&control);
    std::vector<TControl*> children = control.Children();
    // This sorts a copy, so the parent's child order stays as it is. The sort is stable: siblings
    // with equal TabOrder keep their child order.
    std::ranges::stable_sort(children, {}, [](TControl* c) { return c->TabOrder; });
    for (TControl* child : children)
        CollectTabStops(*child, list);
}

/// The first control, depth first in child order, that is visible and enabled with all its parents and that
/// `take` accepts.
template <class Take> TControl* FindUsable(TControl& control, const Take& take)
{
    for (TControl* child : control.Children()) {
        if (!child->Visible() || !child->Enabled())
            continue;
        // The child is tested before its own children, so an accepted container wins over anything
        // it holds.
        if (take(*child))
            return child;
        if (TControl* found = FindUsable(*child, take))
            return found;
    }
    return nullptr;
}

/// The form that was activated last and has not been deactivated since.
Weak<TForm> activeForm;

} // namespace

// Null when no form is active or when the active one has been destroyed, so callers must test the
// result.
TForm* ActiveForm()
{
    return activeForm.Get();
}

// The controls are created before OnCreate is raised, so its handler can already use them.
void TForm::Init()
{
    Inherited::Init();
    CreateControls();
    if (OnCreate)
        OnCreate(this);
}

// The hint goes first because hiding it needs the window, and the children are disposed of while
// the window still exists.
void TForm::Dispose()
{
    HideHint();
    DisposeChildren();
    FWindow.reset();
    Inherited::Dispose();
}

// The caption is kept in the field even without a window; Window() applies it when it makes one.
// The border setters below work the same way.
void TForm::SetCaption(UnicodeView caption)
{
    FCaption = caption;
    if (FWindow)
        FWindow->SetCaption(FCaption);
}

// Makes the host window on the first call and returns the same one afterwards. The result is null
// while there is no host, so callers must test it.
THostWindow* TForm::Window()
{
    if (!FWindow) {
        Host* host = CurrentHost();
        if (!host)
            return nullptr;
        FWindow = host->CreateWindow(*this);
        FWindow->SetCaption(FCaption);
        FWindow->SetBorder(FBorderStyle == bsSizeable, FBorderIcons.Has(biMinimize), FBorderIcons.Has(biMaximize));
        FWindow->SetBounds(BoundsRect());
        // Controls added before the window existed are announced to it now. The walk uses its own
        // stack, starts with the form itself and reports each control that has a native kind.
        std::vector<TControl*> pending{this};
        while (!pending.empty()) {
            TControl* c = pending.back();
            pending.pop_back();
            if (c->NativeKind() != nkNone)
                FWindow->NativeControlChanged(*c, ncAdded);
            pending.insert(pending.end(), c->Children().begin(), c->Children().end());
        }
    }
    return FWindow.get();
}

void TForm::Show()
{
    // The OnShow handler may delete the form, so this is checked before any member is touched
    // again.
    Weak<TForm> self(this);
    if (!FShowing) {
        // A press in the window just shown never pairs with one from its last showing into a double click.
        FLastPressWasDouble = true;
        if (OnShow)
            OnShow(this);
        if (!self)
            return;
    }
    THostWindow* window = Window();
    FShowing = true;
    if (window) {
        window->Show();
        window->Invalidate(LocalRect());
    }
}

void TForm::Hide()
{
    FShowing = false;
    if (FWindow)
        FWindow->Hide();
}

void TForm::Close()
{
    // A modal form closes when its loop sees the result, which asks the close query there.
    if (FModal) {
        SetModalResult(mrCancel);
        return;
    }
    HandlerScope scope;
    Weak<TForm> self(this);
    // Closing goes on unless the handler clears this. With no OnCloseQuery handler the form may
    // close.
    bool canClose = true;
    if (OnCloseQuery)
        OnCloseQuery(this, canClose);
    if (!canClose || !self)
        return;
    // Hiding is the default. OnClose can choose caNone to keep the form open, or caFree to have it
    // freed after it is hidden.
    TCloseAction action = caHide;
    if (OnClose)
        OnClose(this, action);
    if (action == caNone || !self)
        return;
    Hide();
    if (action == caFree)
        FreeAfterClose();
}

void TForm::FreeAfterClose()
{
    // Freed by whoever owns it, once no handler runs; a form that its application holds loses its window.
    if (TComponent* owner = Owner())
        DeleteLater(owner->RemoveComponent(this));
    else if (Parent())
        Release();
    else {
        // The focus is dropped while the window still exists, so the focused control gets its exit
        // and the window hears of the text input change. A later Window() call makes a new window.
        SetFocused(nullptr);
        FWindow.reset();
    }
}

void TForm::SetBorderStyle(TFormBorderStyle value)
{
    FBorderStyle = value;
    if (FWindow)
        FWindow->SetBorder(FBorderStyle == bsSizeable, FBorderIcons.Has(biMinimize), FBorderIcons.Has(biMaximize));
}

void TForm::SetBorderIcons(TBorderIcons value)
{
    FBorderIcons = value;
    if (FWindow)
        FWindow->SetBorder(FBorderStyle == bsSizeable, FBorderIcons.Has(biMinimize), FBorderIcons.Has(biMaximize));
}

// Modal use

void TForm::SetModalResult(TModalResult result)
{
    FModalResult = result;
}

// Shows the form and lets the host run its loop until a result is set, then asks OnCloseQuery and
// OnClose. A refusal clears the result and the loop runs again. If the form is deleted meanwhile,
// the answer is mrCancel.
TModalResult TForm::ShowModal()
{
    if (FModal)
        throw EInvalidOperation("The form already runs modally");
    Host* host = CurrentHost();
    Weak<TForm> self(this);
    // A result left from an earlier run would end the loop at once.
    FModalResult = mrNone;
    PlaceForShowing();
    FModal = true;
    // Resets the flag on each way out, exceptions included, but touches the form only if it still
    // exists.
    ScopeGuard leave([&] {
        if (self)
            FModal = false;
    });
    Show();
    TCloseAction action = caHide;
    while (self) {
        // Skipped when a result is already there, for example one set by the OnShow handler.
        if (host && FModalResult == mrNone)
            host->RunModal(*this, [&] { return !self || FModalResult != mrNone; });
        if (!self)
            break;
        // Without a host, or when the application terminates, the form closes as if cancelled, unasked.
        if (FModalResult == mrNone) {
            FModalResult = mrCancel;
            break;
        }
        HandlerScope scope;
        bool canClose = true;
        if (OnCloseQuery)
            OnCloseQuery(this, canClose);
        // Reset in each round, so a caNone from an earlier refusal does not carry over when
        // OnClose is not asked this time.
        action = caHide;
        if (self && canClose && OnClose)
            OnClose(this, action);
        if (!self || (canClose && action != caNone))
            break;
        // The close was refused. Without this the next round would skip the host's loop and ask
        // again at once.
        FModalResult = mrNone;
    }
    if (!self)
        return mrCancel;
    Hide();
    // Read before FreeAfterClose gives the form up.
    const TModalResult result = FModalResult;
    if (action == caFree)
        FreeAfterClose();
    return result;
}

// Centres the form before it is shown, unless its position is poDesigned or there is no host.
void TForm::PlaceForShowing()
{
    Host* host = CurrentHost();
    if (FormPosition == poDesigned || !host)
        return;
    TRectF around = host->ScreenBounds();
    TForm* active = ActiveForm();
    // Centres over the active form only if that is another form which already has a window;
    // otherwise the screen's bounds stay in use. WindowIfMade avoids making a window just to
    // measure it.
    if (FormPosition == poMainFormCenter && active && active != this && active->WindowIfMade())
        around = TRectF::FromSize(active->WindowIfMade()->ClientToScreen({0, 0}), active->Size());
    TRectF screen = host->ScreenBounds();
    // Over an active form at 900 that is 200 wide, a form 400 wide gets x = 900 + (200 - 400) / 2
    // = 800. On a screen from 0 to 1000 the limit below makes that 600.
    float x = around.Left + (around.Width() - Width()) / 2;
    float y = around.Top + (around.Height() - Height()) / 2;
    // Kept on the screen, as far as it fits.
    x = std::max(screen.Left, std::min(x, screen.Right - Width()));
    // The maximum is taken last, so a form larger than the screen starts at the screen's top and
    // left edges and runs over at the bottom and right.
    y = std::max(screen.Top, std::min(y, screen.Bottom - Height()));
    SetPosition({x, y});
}

// Return clicks the first usable button marked Default, Escape the first marked Cancel.
// DeliverKeyDown asks this after the focused control and OnKeyDownForm, so either can use the key
// up first. True means that a button was clicked.
bool TForm::DialogKey(std::uint16_t key, TShiftState shift)
{
    // With any of these modifiers held, Return and Escape are not dialog keys.
    const bool plain = !shift.Has(ssShift) && !shift.Has(ssCtrl) && !shift.Has(ssAlt) && !shift.Has(ssCommand);
    if ((key == vk::Return || key == vk::Escape) && plain) {
        const bool enter = key == vk::Return;
        TControl* found = FindUsable(*this, [enter](TControl& c) {
            auto* button = dynamic_cast<TButton*>(&c);
            return button && (enter ? button->Default() : button->Cancel);
        });
        if (!found)
            return false;
        found->Click();
        return true;
    }
    return false;
}

bool TForm::FormAccelerator(std::uint16_t key, TShiftState shift)
{
    // Alt with a letter or digit: virtual key codes of those are their upper-case characters.
    const bool alt = shift.Has(ssAlt) && !shift.Has(ssCtrl) && !shift.Has(ssCommand);
    if (!alt || !((key >= u'A' && key <= u'Z') || (key >= u'0' && key <= u'9')))
        return false;
    // Accelerators are compared in lower case: Alt+S arrives as 'S' and is looked up as 's', while
    // a digit stays as it is.
    const auto wanted = static_cast<WideChar>(key >= u'A' && key <= u'Z' ? key - u'A' + u'a' : key);
    TControl* found = FindUsable(*this, [wanted](TControl& c) {
        auto* text = dynamic_cast<TTextControl*>(&c);
        return text && text->Accelerator() == wanted;
    });
    if (!found)
        return false;
    if (found->InheritsFrom(TLabel::StaticClass())) {
        // A label's accelerator moves the focus to the control that follows it.
        if (TControl* next = FindNextTabStop(found, true))
            SetFocused(next);
        return true;
    }
    // The focus moves before the click, in the same order as with a mouse press and release.
    if (found->CanBeFocused())
        SetFocused(found);
    found->Click();
    return true;
}

// Focus

void TForm::SetFocused(TControl* control)
{
    // Setting the same focus again raises no exit or enter.
    if (control == FFocused.Get())
        return;
    // A control of another form, or one that cannot take the focus, is ignored and the old focus
    // stays. Null passes this test and removes the focus.
    if (control && (control->Form() != this || !control->CanBeFocused()))
        return;
    HandlerScope scope;
    Weak<TForm> self(this);
    Weak<TControl> next(control);
    if (TControl* old = FFocused.Get()) {
        // Cleared before DoExit, so that a focus set by the exit handler can be told apart below.
        // If leaving A moves the focus to C, the requested B is dropped.
        FFocused = nullptr;
        old->Repaint();
        Weak<TControl> oldWeak(old);
        old->DoExit();
        if (TControl* o = oldWeak.Get(); o && o->GetCaret()) {
            o->GetCaret()->FocusChanged();
            o->Repaint();
        }
    }
    // DoExit may have moved the focus itself, or closed the form.
    if (!self || FFocused)
        return;
    // Empty if the exit handler deleted the requested control; the form is then left without a
    // focus.
    if (next) {
        FFocused = next;
        next->DoEnter();
        // DoEnter may have deleted the control or moved the focus on, and then its caret must not
        // be started.
        if (TControl* n = next.Get(); n && FFocused == n) {
            if (TCaret* caret = n->GetCaret())
                caret->FocusChanged();
            n->Repaint();
        }
    }
    if (self && FWindow)
        FWindow->TextInputChanged();
}

TControl* TForm::FindNextTabStop(TControl* from, bool forward) const
{
    std::vector<TControl*> list;
    CollectTabStops(const_cast<TForm&>(*this), list);
    if (list.empty())
        return nullptr;
    auto it = std::ranges::find(list, from);
    // Without a focused control there is nothing to find: Tab then starts at the first stop and
    // Shift+Tab at the last.
    if (it == list.end())
        return forward ? list.front() : list.back();
    auto index = static_cast<std::size_t>(it - list.begin());
    std::size_t count = list.size();
    // Both directions wrap round. Adding count first keeps the unsigned index from going below
    // zero: with 3 stops, going back from index 0 gives (0 + 3 - 1) % 3 = 2.
    return list[forward ? (index + 1) % count : (index + count - 1) % count];
}

// Null without a focus and also when the focused control takes no text input; the composition
// handlers rely on this.
ITextInput* TForm::FocusedTextInput() const
{
    TControl* focused = FFocused.Get();
    return focused ? focused->TextInput() : nullptr;
}

// Drops the form's references into the subtree that is leaving, so that later events are not sent
// to controls no longer on the form.
void TForm::ControlRemoved(TControl& control)
{
    if (TControl* focused = FFocused.Get(); focused && control.IsAncestorOf(focused)) {
        FFocused = nullptr;
        focused->DoExit();
        if (TCaret* caret = focused->GetCaret())
            caret->FocusChanged();
        if (FWindow)
            FWindow->TextInputChanged();
    }
    if (TControl* captured = FCaptured.Get(); captured && control.IsAncestorOf(captured))
        SetCaptured(nullptr);
    if (TControl* hovered = FHovered.Get(); hovered && control.IsAncestorOf(hovered)) {
        // The flag is cleared without DoMouseLeave, unlike the focus above, which does get its
        // DoExit.
        hovered->FMouseOver = false;
        FHovered = nullptr;
    }
    if (TControl* target = FDragTarget.Get(); target && control.IsAncestorOf(target))
        FDragTarget = nullptr;
    if (TControl* target = FGestureTarget.Get(); target && control.IsAncestorOf(target))
        FGestureTarget = nullptr;
    if (TControl* pressed = FPressed.Get(); pressed && control.IsAncestorOf(pressed))
        FPressed = nullptr;
}

// Mouse

void TForm::SetCaptured(TControl* control)
{
    if (control == FCaptured.Get())
        return;
    // The captured control gets the mouse events even when the pointer is elsewhere. The window's
    // own capture is taken or released to match.
    FCaptured = control;
    if (FWindow) {
        if (control)
            FWindow->CaptureMouse();
        else
            FWindow->ReleaseMouse();
    }
}

void TForm::UpdateHover(TPointF point, TShiftState)
{
    // The hover stands still during a capture, so no enter or leave is raised. HandleMouseUp calls
    // this again once the last button is up.
    if (FCaptured)
        return;
    TControl* now = ObjectAtPoint(point);
    TControl* old = FHovered.Get();
    if (now != old) {
        Weak<TForm> self(this);
        Weak<TControl> nowWeak(now);
        // Stored before the leave handler runs; the enter below happens only if that handler has
        // left it unchanged.
        FHovered = now;
        if (old) {
            old->FMouseOver = false;
            old->DoMouseLeave();
        }
        if (!self)
            return;
        if (TControl* n = nowWeak.Get(); n && FHovered == n) {
            n->FMouseOver = true;
            n->DoMouseEnter();
        }
        RestartHint();
    }
    // Done even when the hovered control is the same, since its cursor may have changed.
    SyncCursor();
}

// The cursor follows the captured control if there is one, else the hovered one. The window is
// told only when the cursor differs from the one last set.
void TForm::SyncCursor()
{
    TControl* over = FCaptured ? FCaptured.Get() : FHovered.Get();
    TCursor cursor = over ? over->InheritedCursor() : crDefault;
    if (cursor != FShownCursor) {
        FShownCursor = cursor;
        if (FWindow)
            FWindow->SetCursor(cursor);
    }
}

// Hints

void TForm::HideHint()
{
    // Dropping the timer also cancels a hint that is still waiting to appear.
    FHintTimer.reset();
    if (FHintShown && FWindow)
        FWindow->HideHint();
    FHintShown = false;
}

// Goes up from the control to the nearest one with help of its own. An empty keyword, or a context
// of 0 for the other help type, counts as none and passes the question to the parent.
void TForm::ShowHelpFor(TControl* control)
{
    for (TControl* c = control; c; c = c->Parent()) {
        bool named = c->HelpType == htKeyword ? !c->HelpKeyword.empty() : c->HelpContext != 0;
        if (!named)
            continue;
        if (Host* host = CurrentHost())
            host->ShowHelp({c->HelpType, c->HelpContext, c->HelpKeyword});
        return;
    }
}

// Hides any hint and starts the pause again. Nothing is started without a hint text or while a
// mouse button is held.
void TForm::RestartHint()
{
    HideHint();
    TControl* over = FHovered.Get();
    Host* host = CurrentHost();
    if (!over || !over->ShowHint() || over->Hint.empty() || !host || FButtons.Count() > 0)
        return;
    FHintTimer = Make<TTimer>();
    FHintTimer->SetInterval(host->Metrics().HintPause);
    FHintTimer->OnTimer = TNotifyEvent(this, &TForm::HintTimer);
}

void TForm::HintTimer(TObject*)
{
    // The timer is raising this very event, so it is handed over for later deletion instead of
    // being destroyed here. It thereby fires once for each hint.
    if (FHintTimer)
        DeleteLater(std::move(FHintTimer));
    TControl* over = FHovered.Get();
    Host* host = CurrentHost();
    if (!over || !FWindow || !host)
        return;
    FHintShown = true;
    FWindow->ShowHint(over->Hint, host->PointerPosition());
}

void TForm::ClosePopupsOutside(TPointF point)
{
    // Goes through a copy, since closing a popup may change the child list.
    for (TControl* child : std::vector<TControl*>(Children()))
        if (child->InheritsFrom(TPopup::StaticClass())) {
            auto* popup = static_cast<TPopup*>(child);
            if (popup->IsOpen() && !popup->AbsoluteRect().Contains(point))
                popup->ClosePopup();
        }
}

void TForm::HandleMouseDown(TMouseButton button, TShiftState shift, TPointF point)
{
    HandlerScope scope;
    Weak<TForm> self(this);
    // Popups close before the target is looked up, so the same press goes on to the control under
    // the point.
    ClosePopupsOutside(point);
    if (!self)
        return;
    UpdateHover(point, shift);
    HideHint();

    Host* host = CurrentHost();
    THostMetrics metrics = host ? host->Metrics() : THostMetrics{};
    std::uint64_t now = host ? host->TickCount() : 0;
    float dx = point.X - FLastPressPoint.X;
    float dy = point.Y - FLastPressPoint.Y;
    // The host may report a double press itself; otherwise it is measured. With a limit of 500 ms,
    // a second press of the same button 300 ms later and close enough is a double. A third press
    // is not measured as one, because the press before it was.
    bool isDouble = shift.Has(ssDouble)
        || (host && !FLastPressWasDouble && button == FLastButton
            && now - FLastPressTime <= static_cast<std::uint64_t>(metrics.DoubleClickTime)
            && std::sqrt(dx * dx + dy * dy) <= metrics.DoubleClickDistance);
    FLastPressTime = now;
    FLastPressPoint = point;
    FLastButton = button;
    FLastPressWasDouble = isDouble;
    if (isDouble)
        shift.Include(ssDouble);
    // The form keeps its own set of held buttons and adds it to the shift state of each mouse
    // event.
    FButtons.Include(ButtonItem(button));
    shift += FButtons;

    TControl* target = FCaptured ? FCaptured.Get() : ObjectAtPoint(point);
    if (!target)
        return;
    Weak<TControl> weakTarget(target);
    // The nearest control upwards that can be focused takes the focus. If there is none, the focus
    // stays where it is.
    for (TControl* c = target; c; c = c->Parent())
        if (c->CanBeFocused()) {
            SetFocused(c);
            break;
        }
    // The exit and enter handlers of the focus change may have deleted the target.
    if (!weakTarget)
        return;
    // Captured so that moves and the release still reach this control after the pointer has left
    // it.
    SetCaptured(weakTarget.Get());
    FPressed = weakTarget;
    FPressIsDouble = isDouble;
    TPointF local = weakTarget->AbsoluteToLocal(point);
    weakTarget->MouseDown(button, shift, local.X, local.Y);
    if (isDouble && weakTarget)
        weakTarget->DblClick();
    // Automatic dragging starts only from a single left press, and only if the control has
    // survived its MouseDown.
    if (weakTarget && button == mbLeft && !isDouble && weakTarget->DragMode == dmAutomatic)
        weakTarget->BeginAutoDrag();
}

void TForm::HandleMouseMove(TShiftState shift, TPointF point)
{
    HandlerScope scope;
    shift += FButtons;
    // The hover is updated first, so a control gets its enter before its first move.
    UpdateHover(point, shift);
    TControl* target = FCaptured ? FCaptured.Get() : FHovered.Get();
    if (!target)
        return;
    TPointF local = target->AbsoluteToLocal(point);
    target->MouseMove(shift, local.X, local.Y);
}

void TForm::HandleMouseUp(TMouseButton button, TShiftState shift, TPointF point)
{
    HandlerScope scope;
    Weak<TForm> self(this);
    // Added before the button is taken out of the set, so the control still sees the released
    // button in the shift state.
    shift += FButtons;
    FButtons.Exclude(ButtonItem(button));
    // Read before the capture is released; otherwise a release outside the pressed control would
    // go to whatever lies under the pointer.
    TControl* target = FCaptured ? FCaptured.Get() : ObjectAtPoint(point);
    if (FButtons.IsEmpty())
        SetCaptured(nullptr);
    if (target) {
        Weak<TControl> weakTarget(target);
        // Noted before MouseUp runs, since its handler may change the pressed control.
        bool pressedHere = FPressed == target;
        TPointF local = target->AbsoluteToLocal(point);
        target->MouseUp(button, shift, local.X, local.Y);
        // A click needs press and release on the same control, with the pointer still inside it.
        // The second press of a double click has already raised DblClick and adds no Click.
        if (weakTarget && button == mbLeft && pressedHere && !FPressIsDouble && weakTarget->LocalRect().Contains(local))
            weakTarget->Click();
        if (weakTarget && button == mbRight) {
            TPointF screen = weakTarget->LocalToScreen(local);
            weakTarget->ShowContextMenu(screen);
        }
    }
    if (self && FButtons.IsEmpty()) {
        FPressed = nullptr;
        // The hover stood still during the capture and now catches up with the pointer.
        UpdateHover(point, shift);
    }
}

void TForm::HandleMouseWheel(TShiftState shift, int delta, TPointF point)
{
    HandlerScope scope;
    shift += FButtons;
    TControl* target = FCaptured ? FCaptured.Get() : ObjectAtPoint(point);
    bool handled = false;
    Weak<TControl> current(target);
    // The wheel goes from the target up through its parents until one handles it. A handler may
    // delete its control, which ends the walk.
    while (current && !handled) {
        current->MouseWheel(shift, delta, handled);
        if (handled || !current)
            break;
        current = current->Parent();
    }
}

void TForm::HandleMouseLeave()
{
    HandlerScope scope;
    if (FCaptured)
        return;
    HideHint();
    if (TControl* old = FHovered.Get()) {
        FHovered = nullptr;
        old->FMouseOver = false;
        old->DoMouseLeave();
    }
}

// Keys

void TForm::DeliverKeyDown(std::uint16_t key, WideChar keyChar, TShiftState shift)
{
    // A key passes through the accelerators, the focused control, OnKeyDownForm, the dialog
    // buttons, F1 help and Tab, in that order. The control and the handler use it up by setting
    // key and keyChar to 0.
    Weak<TForm> self(this);
    // Accelerators come before the focused control, as in any dialog: Alt with a letter that a caption
    // marks acts on that control even while an editor has the focus.
    if (shift.Has(ssAlt) && FormAccelerator(key, shift))
        return;
    // With no focused control the form itself gets the key.
    TControl* target = FFocused ? FFocused.Get() : this;
    target->KeyDown(key, keyChar, shift);
    if (!self || (key == 0 && keyChar == 0))
        return;
    if (OnKeyDownForm)
        OnKeyDownForm(this, key, keyChar, shift);
    // A character without a key code ends here, so typed or committed text cannot press a dialog
    // button or move the focus.
    if (!self || key == 0 || DialogKey(key, shift))
        return;
    if (key == vk::F1 && shift.IsEmpty()) {
        ShowHelpFor(FFocused ? FFocused.Get() : this);
        return;
    }
    if (key == vk::Tab && !shift.Has(ssAlt) && !shift.Has(ssCtrl) && !shift.Has(ssCommand)) {
        if (TControl* next = FindNextTabStop(FFocused.Get(), !shift.Has(ssShift)))
            SetFocused(next);
    }
}

// Decides which character goes with the key, then passes both to DeliverKeyDown.
void TForm::HandleKeyDown(std::uint16_t key, char32_t character, TShiftState shift)
{
    HandlerScope scope;
    switch (key) {
    case vk::Return:
    case vk::Back:
    case vk::Delete:
    case vk::Escape:
        // These keys are delivered without a character, even if the host sent one such as 13 for
        // Return.
        DeliverKeyDown(key, 0, shift);
        return;
    case vk::Tab:
        DeliverKeyDown(key, 9, shift);
        return;
    default:
        break;
    }
    // Characters that are not text are dropped, but the key is still delivered: Ctrl+C arrives as
    // its key with character 0. A character without a key code skips the shortcut test.
    if (IsModifierKey(key) || character == 0 || (character < 32 && character != 9) || character == 127
        || (character >= 0xD800 && character <= 0xDFFF) || character > 0x10FFFF
        || (key != 0 && IsShortcutShift(shift))) {
        DeliverKeyDown(key, 0, shift);
        return;
    }
    // Beyond 16 bits the character is sent as a surrogate pair: U+1F600 gives v = 0xF600 and the
    // units 0xD83D and 0xDE00. The second goes with key 0, so that the key itself acts once.
    if (character > 0xFFFF) {
        char32_t v = character - 0x10000;
        Weak<TForm> self(this);
        DeliverKeyDown(key, static_cast<WideChar>(0xD800 + (v >> 10)), shift);
        if (self)
            DeliverKeyDown(0, static_cast<WideChar>(0xDC00 + (v & 0x3FF)), shift);
        return;
    }
    DeliverKeyDown(key, static_cast<WideChar>(character), shift);
}

void TForm::HandleKeyUp(std::uint16_t key, char32_t character, TShiftState shift)
{
    HandlerScope scope;
    // Stays 0 for a character that needs two units, which key down sends as a pair.
    WideChar keyChar = 0;
    if (key == vk::Tab)
        keyChar = 9;
    else if (character >= 32 && character < 0xFFFF && character != 127 && !IsModifierKey(key)
        && (character < 0xD800 || character > 0xDFFF) && !(key != 0 && IsShortcutShift(shift)))
        keyChar = static_cast<WideChar>(character);
    TControl* target = FFocused ? FFocused.Get() : this;
    target->KeyUp(key, keyChar, shift);
}

void TForm::HandleTextCommit(UnicodeView text)
{
    HandlerScope scope;
    Weak<TForm> self(this);
    // Each UTF-16 unit is typed as its own key down with key 0 and no modifiers. Surrogate pairs
    // are already split in the text and need no handling.
    for (WideChar unit : text) {
        if (!self)
            return;
        DeliverKeyDown(0, unit, {});
    }
}

// Input-method composition

void TForm::HandleCompositionStart()
{
    HandlerScope scope;
    ITextInput* input = FocusedTextInput();
    if (!input)
        return;
    TTextService* service = input->GetTextService();
    // A second start during a composition is ignored.
    if (!service || service->Composing())
        return;
    service->SetComposing(true);
    input->StartIMEInput();
}

void TForm::HandleCompositionUpdate(
    UnicodeView markedText, std::span<const TMarkedTextAttribute> attributes, int cursor)
{
    HandlerScope scope;
    ITextInput* input = FocusedTextInput();
    if (!input || !input->GetTextService())
        return;
    // An update that arrives without a start begins the composition itself. The input is then
    // looked up again, because starting may have moved the focus.
    if (!input->GetTextService()->Composing()) {
        HandleCompositionStart();
        input = FocusedTextInput();
        if (!input || !input->GetTextService())
            return;
    }
    input->GetTextService()->SetMarkedText(markedText, attributes, cursor);
    input->IMEStateUpdated();
}

void TForm::HandleCompositionEnd()
{
    HandlerScope scope;
    ITextInput* input = FocusedTextInput();
    if (!input)
        return;
    TTextService* service = input->GetTextService();
    if (!service || !service->Composing())
        return;
    // The marked text and the composing state are cleared first, so EndIMEInput finds the
    // composition already over.
    service->SetMarkedText({}, {}, 0);
    service->SetComposing(false);
    input->EndIMEInput();
    // Ending the input may have moved the focus.
    if (ITextInput* focused = FocusedTextInput())
        focused->IMEStateUpdated();
}

// Gestures

void TForm::HandleGesture(const TGestureEventInfo& info)
{
    HandlerScope scope;
    int kind = GestureKind(info.GestureID);
    TControl* target = FGestureTarget.Get();
    // A gesture in progress stays with the control it began on. Otherwise the target is the
    // nearest control, upwards from the point, whose interactive gestures include this kind.
    if (!target || info.Flags.Has(gfBegin)) {
        target = nullptr;
        for (TControl* c = ObjectAtPoint(info.Location); c; c = c->Parent())
            if (kind >= 0 && c->Touch.InteractiveGestures.Has(static_cast<TInteractiveGesture>(kind))) {
                target = c;
                break;
            }
    }
    // Only these kinds go on over several events, so only they keep a target until gfEnd.
    bool continuous = kind == igZoom || kind == igPan || kind == igRotate;
    FGestureTarget = continuous && !info.Flags.Has(gfEnd) ? target : nullptr;
    Weak<TControl> current(target);
    bool handled = false;
    while (current && !handled) {
        // Each control gets a fresh copy, so changes made by one handler do not reach the next.
        TGestureEventInfo copy = info;
        current->CMGesture(copy, handled);
        if (handled || !current)
            break;
        TControl* next = current->Parent();
        // Parents that did not ask for this kind of gesture are passed over.
        while (next && !(kind >= 0 && next->Touch.InteractiveGestures.Has(static_cast<TInteractiveGesture>(kind))))
            next = next->Parent();
        current = next;
    }
}

void TForm::HandleTap(TPointF point)
{
    HandlerScope scope;
    if (TControl* target = ObjectAtPoint(point))
        target->Tap(target->AbsoluteToLocal(point));
}

// Drag and drop

TControl* TForm::DropTarget(TPointF point)
{
    return ObjectAtPoint(point);
}

void TForm::HandleDragEnter(const TDragObject& data, TPointF point)
{
    HandlerScope scope;
    FDragInside = true;
    TControl* target = DropTarget(point);
    FDragTarget = target;
    if (target)
        target->DragEnter(data, target->AbsoluteToLocal(point));
}

TDragOperation TForm::HandleDragOver(const TDragObject& data, TPointF point)
{
    HandlerScope scope;
    // A drag over that comes without an enter first gets one, so controls see enter before over.
    if (!FDragInside)
        HandleDragEnter(data, point);
    TControl* target = DropTarget(point);
    // On crossing to another control, the old one loses its highlight and gets its leave before
    // the new one gets its enter.
    if (target != FDragTarget.Get()) {
        Weak<TControl> next(target);
        Weak<TForm> self(this);
        if (TControl* old = FDragTarget.Get()) {
            FDragTarget = nullptr;
            old->SetDragHighlighted(false);
            old->DragLeave();
        }
        if (!self)
            return doNone;
        FDragTarget = next;
        if (next)
            next->DragEnter(data, next->AbsoluteToLocal(point));
    }
    // A control that does not set the operation refuses the drag and is not highlighted.
    TDragOperation operation = doNone;
    if (TControl* t = FDragTarget.Get()) {
        Weak<TControl> over(t);
        t->DragOver(data, t->AbsoluteToLocal(point), operation);
        if (over)
            over->SetDragHighlighted(operation != doNone);
    }
    return operation;
}

void TForm::HandleDragDrop(const TDragObject& data, TPointF point)
{
    HandlerScope scope;
    // If the drop point lies on a control that has not seen the drag yet, this sends it enter and
    // over before the drop.
    if (!FDragInside || DropTarget(point) != FDragTarget.Get())
        HandleDragOver(data, point);
    TControl* target = FDragTarget.Get();
    FDragTarget = nullptr;
    FDragInside = false;
    if (target) {
        target->SetDragHighlighted(false);
        target->DragDrop(data, target->AbsoluteToLocal(point));
    }
}

void TForm::HandleDragLeave()
{
    HandlerScope scope;
    FDragInside = false;
    if (TControl* old = FDragTarget.Get()) {
        FDragTarget = nullptr;
        old->SetDragHighlighted(false);
        old->DragLeave();
    }
}

void TForm::HandleDragEnd(TDragOperation)
{
    HandlerScope scope;
    // The host's drag took the release of the button that started it: the press is over.
    FButtons = {};
    FPressed = nullptr;
    SetCaptured(nullptr);
    if (TControl* source = FDragSource.Get()) {
        // Cleared before the call, so the source is told once that its drag has ended.
        FDragSource = nullptr;
        source->DragEnd();
    }
}

// Window

void TForm::Paint(TCanvas& canvas, const TRectF& area)
{
    canvas.Fill() = TBrush(bkSolid, Fill);
    canvas.FillRect(area);
}

void TForm::PaintForm(TCanvas& canvas, const TRectF& area)
{
    // The previous canvas is put back by the guard even if painting throws, which also allows one
    // paint to run inside another.
    TCanvas* outer = std::exchange(FPaintCanvas, &canvas);
    ScopeGuard restore([&] { FPaintCanvas = outer; });
    PaintTo(canvas, area);
    // The caret comes after all the controls, so it lies on top of the text.
    if (TControl* focused = FFocused.Get())
        if (TCaret* caret = focused->GetCaret(); caret && caret->Displayed()) {
            // Only where the control itself shows.
            TPointF origin = focused->LocalToAbsolute({0, 0});
            auto state = canvas.SaveState();
            // The control's clip rectangle is moved to form coordinates and cut to the painted
            // area: 0 to 100 at origin 20 becomes 20 to 120, and an area ending at 90 leaves 20 to
            // 90.
            canvas.IntersectClipRect(focused->GetClipRect().Offset(origin.X, origin.Y).Intersect(area));
            caret->Paint(canvas);
            canvas.RestoreState(state);
        }
}

void TForm::HandlePaint(TCanvas& canvas, const TRectF& area)
{
    HandlerScope scope;
    PaintForm(canvas, area);
}

void TForm::HandleResize(TSizeF size)
{
    HandlerScope scope;
    // While this is set, Resize does not send the size back to the window it came from.
    FResizingFromHost = true;
    SetSize(size);
    FResizingFromHost = false;
}

void TForm::Resize()
{
    if (FWindow && !FResizingFromHost)
        FWindow->SetBounds(BoundsRect());
    Inherited::Resize();
}

void TForm::Moved()
{
    if (FWindow)
        FWindow->SetBounds(BoundsRect());
}

void TForm::HandleActivate()
{
    HandlerScope scope;
    Weak<TForm> self(this);
    FActive = true;
    activeForm = Weak<TForm>(this);
    if (TControl* focused = FFocused.Get())
        focused->Repaint();
    if (OnActivate)
        OnActivate(this);
}

void TForm::HandleDeactivate()
{
    HandlerScope scope;
    FActive = false;
    // Another form may already have become active before this one hears of its deactivation; that
    // one must stay.
    if (activeForm.Get() == this)
        activeForm = {};
    if (TControl* focused = FFocused.Get())
        focused->Repaint();
}

void TForm::HandleCloseRequest()
{
    // The window's close button thus takes the same path as code: the close query is asked, and a
    // modal form is cancelled.
    Close();
}

} // namespace fw
