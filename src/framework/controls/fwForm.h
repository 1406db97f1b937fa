#pragma once

// A form: the root control of a window. It owns its host window and routes input to its controls: focus and
// the tab order, mouse capture while a button is down, hovering, double clicks, the key rules, the default and
// cancel buttons, "&" accelerators, input-method composition, gestures and drag targets. A form can run
// modally: `ShowModal` serves events until a button or the code sets a modal result. The `Handle...` members are the
// one road of input: hosts call them for real events, and the headless host's driver for injected ones.

#include "framework/controls/fwControl.h"
#include "framework/controls/fwDragDrop.h"
#include "framework/controls/fwTextInput.h"
#include "framework/controls/fwTimer.h"

#include <memory>
#include <span>

namespace fw {

enum TCloseAction : std::uint8_t { caNone, caHide, caFree };
/// Whether the user can resize the window.
FW_ENUM(TFormBorderStyle, std::uint8_t, bsSizeable, bsSingle)
/// The buttons in the window's title bar besides the close button of the system menu.
FW_ENUM(TBorderIcon, std::uint8_t, biSystemMenu, biMinimize, biMaximize)
using TBorderIcons = Set<TBorderIcon>;
/// Where a form is placed when it shows modally: where its position says, centred on the screen's work
/// area, or centred on the form that is active at that moment (the screen when none is).
FW_ENUM(TFormPosition, std::uint8_t, poDesigned, poScreenCenter, poMainFormCenter)

using TCloseEvent = Event<void(TObject* Sender, TCloseAction& Action)>;
using TCloseQueryEvent = Event<void(TObject* Sender, bool& CanClose)>;

class TForm : public TControl {
    FW_CLASS(TForm, TControl)

public:
    explicit TForm(TComponent* owner = nullptr) : TControl(owner) { ClipChildren = true; }

    UnicodeString Caption() const { return FCaption; }
    void SetCaption(UnicodeView caption);
    /// The window from the installed host, made on first use; null without a host.
    THostWindow* Window();
    /// The window if it was made, else null.
    THostWindow* WindowIfMade() const { return FWindow.get(); }
    /// Shows the window (made on first use) at the form's position on the screen.
    void Show();
    void Hide();
    bool Showing() const { return FShowing; }
    float ClientWidth() const { return Width(); }
    float ClientHeight() const { return Height(); }
    /// The window has the keyboard focus.
    bool Active() const { return FActive; }
    /// Asks OnCloseQuery, then OnClose; hides the form. With caFree the form is also freed, once no handler
    /// runs, by its owner component or its parent; a form that the application holds only loses its window.
    void Close();
    /// Background of the form.
    std::uint32_t Fill = 0xFFFFFFFF;
    TFormBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TFormBorderStyle value);
    TBorderIcons BorderIcons() const { return FBorderIcons; }
    void SetBorderIcons(TBorderIcons value);
    TFormPosition FormPosition = poDesigned;
    /// The client area's size.
    void SetClientSize(float width, float height) { SetSize({width, height}); }
    TCloseEvent OnClose;
    TCloseQueryEvent OnCloseQuery;
    /// Raised once, when the form is made, after its controls (`CreateControls`).
    TNotifyEvent OnCreate;
    /// Raised each time the form becomes showing, before its window shows.
    TNotifyEvent OnShow;
    /// Raised when the window gains the keyboard focus.
    TNotifyEvent OnActivate;

    // Modal use

    /// Shows the form where `FormPosition` says, takes the input from the application's other windows,
    /// and serves events until the modal result is set and the close query agrees; then hides the
    /// form and answers the result. Closing the window answers mrCancel. A refused close query (or caNone
    /// from OnClose) sets the result back to mrNone and the form stays; caFree frees it as `Close` does. Not reentrant:
    /// a form runs modally once at a time.
    TModalResult ShowModal();
    /// The form runs in `ShowModal`.
    bool IsModal() const { return FModal; }
    /// mrNone while the form runs modally and until a result is set.
    TModalResult ModalResult() const { return FModalResult; }
    /// A result other than mrNone ends a running `ShowModal`.
    void SetModalResult(TModalResult result);
    /// Keys that the focused control left unconsumed, before the form's own keys (Tab).
    TKeyEvent OnKeyDownForm;

    // Focus

    TControl* Focused() const { return FFocused.Get(); }
    /// Moves the focus (null removes it): DoExit of the old control, then DoEnter of the new one.
    void SetFocused(TControl* control);
    /// The next control to take the focus from `from` by Tab (backwards with Shift), in tab order within
    /// each parent, depth first, wrapping around; null when none can.
    TControl* FindNextTabStop(TControl* from, bool forward) const;
    /// The focused control's text-input interface, or null.
    ITextInput* FocusedTextInput() const;

    // Mouse

    TControl* Captured() const { return FCaptured.Get(); }
    TControl* Hovered() const { return FHovered.Get(); }
    void SetCaptured(TControl* control);

    // Painting

    /// Paints the area (form coordinates): the background, the controls, then the focused control's caret where
    /// that control shows.
    void PaintForm(TCanvas& canvas, const TRectF& area);

    // The road of input (hosts call these on the main thread; points are form coordinates)

    /// A button went down. A second press of the left button within the host's double-click time and distance
    /// carries ssDouble and is followed by DblClick; a third press is a plain press again.
    void HandleMouseDown(TMouseButton button, TShiftState shift, TPointF point);
    void HandleMouseMove(TShiftState shift, TPointF point);
    void HandleMouseUp(TMouseButton button, TShiftState shift, TPointF point);
    /// `delta` is in 120ths of a notch; positive turns away from the user (scrolls up). ssHorizontal in shift
    /// marks a horizontal wheel.
    void HandleMouseWheel(TShiftState shift, int delta, TPointF point);
    /// The pointer left the window.
    void HandleMouseLeave();
    /// A key went down; `character` is what it types (0 for none). The focused control gets KeyDown with
    /// KeyChar 0 for Enter, Backspace, Delete, Escape and shortcuts, 9 for Tab, and an astral character as two
    /// calls (the second with Key 0). A Key left not 0 goes to the form's own keys: Tab moves the focus.
    void HandleKeyDown(std::uint16_t key, char32_t character, TShiftState shift);
    void HandleKeyUp(std::uint16_t key, char32_t character, TShiftState shift);
    /// Text from an input method or a paste into the window: each character comes as a key press with Key 0.
    void HandleTextCommit(UnicodeView text);
    /// Input-method composition: start, the marked text (one attribute per UTF-16 unit, the cursor a 0-based
    /// offset in it), end. They reach the focused control's text service and text-input interface.
    void HandleCompositionStart();
    void HandleCompositionUpdate(UnicodeView markedText, std::span<const TMarkedTextAttribute> attributes, int cursor);
    void HandleCompositionEnd();
    /// A step of a gesture at `info.Location`, form coordinates (controls get it so as well). Goes to the nearest
    /// control under the point (or the one that took its first step) that takes this gesture.
    void HandleGesture(const TGestureEventInfo& info);
    /// A single tap of a touch screen: the control under the point gets Tap at its local point.
    void HandleTap(TPointF point);
    /// Something is dragged into, over, or dropped on the window. Over answers the operation; a drop follows
    /// an over without a leave, and ends the drag.
    void HandleDragEnter(const TDragObject& data, TPointF point);
    TDragOperation HandleDragOver(const TDragObject& data, TPointF point);
    void HandleDragDrop(const TDragObject& data, TPointF point);
    void HandleDragLeave();
    /// The drag that this form started ended with that operation. The release of the button that started
    /// it went to the drag: the press ends here, without a MouseUp, and the source hears DragEnd.
    void HandleDragEnd(TDragOperation operation);
    void HandlePaint(TCanvas& canvas, const TRectF& area);
    /// The window's client area has a new size.
    void HandleResize(TSizeF size);
    /// The window gained or lost the keyboard focus.
    void HandleActivate();
    void HandleDeactivate();
    /// The user asks to close the window.
    void HandleCloseRequest();

protected:
    /// Raises OnCreate after `CreateControls`.
    void Init() override;
    /// Makes the form's controls, as a form's design data would; called once, before OnCreate.
    virtual void CreateControls() { }
    void Dispose() override;
    void Paint(TCanvas& canvas, const TRectF& area) override;
    void Resize() override;
    void Moved() override;

private:
    friend class TControl;
    friend void BeginDragDrop(TControl& source, TDragObject data, const TBitmap* preview);
    void UpdateHover(TPointF point, TShiftState shift);
    void DeliverKeyDown(std::uint16_t key, WideChar keyChar, TShiftState shift);
    /// Enter or Escape that the focused control left: the default or cancel button takes it. True when one did.
    bool DialogKey(std::uint16_t key, TShiftState shift);
    /// Alt with a letter or digit, before the focused control sees it: the control whose caption has that
    /// accelerator acts. True when one did.
    bool FormAccelerator(std::uint16_t key, TShiftState shift);
    /// Frees a form that closed with caFree.
    void FreeAfterClose();
    /// Moves the form where `FormPosition` says, for `ShowModal`.
    void PlaceForShowing();
    void ControlRemoved(TControl& control);
    TControl* DropTarget(TPointF point);
    void ClosePopupsOutside(TPointF point);
    void SyncCursor();
    void RestartHint();
    /// F1: hands the host the help topic of the control or of its nearest parent that names one.
    void ShowHelpFor(TControl* control);
    void HideHint();
    void HintTimer(TObject*);

    UnicodeString FCaption;
    std::unique_ptr<THostWindow> FWindow;
    bool FShowing = false;
    Weak<TControl> FFocused;
    Weak<TControl> FCaptured;
    Weak<TControl> FHovered;
    Weak<TControl> FPressed;
    Weak<TControl> FGestureTarget;
    Weak<TControl> FDragTarget;
    bool FDragInside = false;
    TShiftState FButtons;
    TMouseButton FLastButton = mbLeft;
    Weak<TControl> FDragSource;
    bool FResizingFromHost = false;
    bool FActive = false;
    std::uint64_t FLastPressTime = 0;
    TPointF FLastPressPoint;
    bool FLastPressWasDouble = true;
    bool FPressIsDouble = false;
    TCursor FShownCursor = crDefault;
    Owned<TTimer> FHintTimer;
    TCanvas* FPaintCanvas = nullptr;
    bool FHintShown = false;
    bool FModal = false;
    TModalResult FModalResult = mrNone;
    TFormBorderStyle FBorderStyle = bsSizeable;
    TBorderIcons FBorderIcons{biSystemMenu, biMinimize, biMaximize};
};

/// The form whose window has the keyboard focus, or null.
TForm* ActiveForm();

} // namespace fw
