#pragma once

// The one interface through which controls reach the world: windows, the event loop, timers, the clipboard,
// text input, drag and drop, menus, dialogs and cursors.
//
// Who calls whom. Controls and forms call the host (through `CurrentHost()`) and the window of their form. The
// host calls back into forms only through the `TForm::Handle...` members (fwForm.h), which are the one road of
// input for real and injected events alike. Everything here runs on the thread that installed the host, except
// `Host::Wake`: the main thread, or a thread of its own that has a host with its own forms and documents.
//
// Who owns what. The application owns the host and installs it with `SetHost` for as long as it lives; a form
// owns its `THostWindow`; a host owns nothing of the controls and keeps no pointer to a form beyond the life of
// the form's window (the window's destructor is the host's last word about that form).
//
// What a host leaves to the form. The form decides double clicks (from `Metrics` and `TickCount`), the key
// rules (KeyChar for Enter, Tab, shortcuts, astral characters), focus, capture targets, hover and drop
// targets: a host reports each press once, without ssDouble (a toolkit's synthetic second and third presses are
// dropped), each key with the character it types, and drags as enter, over, drop or leave, never a leave
// before a drop. Handlers may free controls (`fw::DeleteLater`): the loop calls `fw::DeleteDeferred` when idle
// and runs timers and queued calls inside a `fw::HandlerScope`.

#include "framework/controls/fwControlTypes.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace fw {

class TBitmap;
class TControl;
class TForm;
class TPopupMenu;
class TPrinter;
class TMenuItem;
struct TDragObject;

/// Settings of the desktop that controls follow.
struct THostMetrics {
    float CaretWidth = 1; ///< Width of the text caret, logical units.
    float DragThreshold = 4; ///< Distance the pointer moves with a button down before a drag starts.
    int DoubleClickTime = 500; ///< Longest time between the presses of a double click, milliseconds.
    float DoubleClickDistance = 4; ///< Farthest distance between them.
    int CaretBlinkTime = 500; ///< Half a blink period of the caret, milliseconds; 0 for a steady caret.
    int HintPause = 500; ///< How long the pointer rests on a control before its hint shows, milliseconds.
};

/// One format of a clipboard offer: a MIME type and its bytes.
struct TClipboardItem {
    std::string MimeType;
    std::string Data;
};

/// What a file chooser asks of the user.
struct TFileDialogRequest {
    /// A name to save under, which may be new; else an existing file to open.
    bool Save = false;
    /// The chooser's title; empty for the host's own.
    UnicodeString Title;
    /// Pairs of a description and its patterns (separated by ";"), all separated by "|":
    /// "INI Files (*.ini)|*.ini|All Files (*.*)|*.*". Empty offers every file.
    UnicodeString Filter;
    /// The pair offered first, 1-based; the host sets it to the pair in use when the user chose.
    int FilterIndex = 1;
    /// The file proposed, or its folder; empty for the host's choice.
    std::filesystem::path FileName;
};

/// How a change of a control concerns a host that shows it as a native widget (`TControl::NativeKind`).
enum TNativeChange : std::uint8_t { ncAdded, ncRemoved, ncBounds, ncState };

/// The window of one form. Made by `Host::CreateWindow`, owned by the form, destroyed before the form is.
/// Coordinates are the form's client coordinates in logical units, unless a name says screen.
class THostWindow {
public:
    virtual ~THostWindow() = default;

    virtual void SetCaption(UnicodeView caption) = 0;
    /// Whether the user may resize the window, and whether its title bar offers to minimise and to maximise
    /// it. A host without such controls keeps this default, which does nothing.
    virtual void SetBorder(bool resizable, bool minimize, bool maximize)
    {
        (void)resizable;
        (void)minimize;
        (void)maximize;
    }
    /// Places the client area at a screen position with a size.
    virtual void SetBounds(const TRectF& screenBounds) = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    /// Asks for `TForm::HandlePaint` of at least this area, later (never from inside this call).
    virtual void Invalidate(const TRectF& area) = 0;
    /// Device pixels per logical unit.
    virtual float Scale() const = 0;
    virtual TPointF ClientToScreen(TPointF point) const = 0;
    virtual TPointF ScreenToClient(TPointF point) const = 0;
    virtual void SetCursor(TCursor cursor) = 0;
    /// The form holds a mouse button down on a control: pointer events keep coming to this window, also from
    /// outside it, until `ReleaseMouse`.
    virtual void CaptureMouse() = 0;
    virtual void ReleaseMouse() = 0;
    /// The form gained a focused control that takes text (`TForm::FocusedTextInput`), lost it, or that control's
    /// text service or caret changed: the host brings its input method up to date (surrounding text, caret column,
    /// cursor location from `ITextInput::GetTargetClausePointF`).
    virtual void TextInputChanged() = 0;
    /// A control that this host shows natively was added, removed, moved or changed state. Hosts without native
    /// widgets ignore it (the control then paints itself).
    virtual void NativeControlChanged(TControl& control, TNativeChange change) = 0;
    /// Shows a control's hint near a screen point, replacing any shown, or hides it. A host without tooltips
    /// keeps these defaults, which do nothing.
    virtual void ShowHint(UnicodeView text, TPointF screenPoint)
    {
        (void)text;
        (void)screenPoint;
    }
    virtual void HideHint() { }
};

/// The desktop, or its stand-in. Install one with `SetHost` before forms are shown or timers run.
class Host {
public:
    virtual ~Host() = default;

    // Windows

    /// A window for the form, hidden. The host calls the form's Handle members until the window is destroyed.
    virtual std::unique_ptr<THostWindow> CreateWindow(TForm& form) = 0;
    virtual THostMetrics Metrics() const = 0;
    /// Where the pointer is on the screen, asked on demand; where the system cannot tell, the last known place.
    virtual TPointF PointerPosition() const = 0;
    /// The screen's work area, logical units.
    virtual TRectF ScreenBounds() const = 0;

    // Event loop

    /// Serves events, timers and the main-thread call queue until `Terminate`.
    virtual void Run() = 0;
    virtual void Terminate() = 0;
    /// Serves what is pending without waiting; true when something was served.
    virtual bool ProcessMessages() = 0;
    /// Any thread: the main-thread call queue has work; the loop wakes up and serves it.
    virtual void Wake() = 0;
    /// A monotonic clock, milliseconds.
    virtual std::uint64_t TickCount() const = 0;

    // Timers

    /// Calls `tick` on the main thread every `intervalMs` (at least 1) until `StopTimer` of the answer. A tick that
    /// is late is not repeated to catch up. The answer is never 0.
    virtual std::uint64_t StartTimer(int intervalMs, std::function<void()> tick) = 0;
    /// Stops a timer; unknown or stopped ones are ignored. Safe from inside its own tick.
    virtual void StopTimer(std::uint64_t id) = 0;

    // Clipboard: reads look at what the system holds, which includes what other programs offered.

    /// Replaces the whole content of the clipboard with these formats and, when given, an image, as one offer.
    virtual void SetClipboard(std::span<const TClipboardItem> items, const TBitmap* image) = 0;
    virtual bool ClipboardHasFormat(std::string_view mimeType) = 0;
    /// The bytes of a format, or nothing when the clipboard lacks it.
    virtual std::optional<std::string> ClipboardData(std::string_view mimeType) = 0;
    virtual bool ClipboardHasImage() = 0;
    /// The clipboard's image, or null.
    virtual std::unique_ptr<TBitmap> ClipboardImage() = 0;

    // Drag and drop

    /// Starts dragging from a form; answers at once. The host then calls the target form's HandleDrag members
    /// (never HandleDragLeave before HandleDragDrop) and finally `TForm::HandleDragEnd` of the source form, which
    /// stands for the release of the button that started the drag too.
    virtual void BeginDrag(TForm& source, std::shared_ptr<const TDragObject> data, const TBitmap* preview) = 0;

    // Menus and dialogs: each blocks, serving events, until the user answers.

    /// Runs a shown form modally: the application's other windows take no input, and events, timers and queued
    /// calls are served until `done` answers true (asked after each event served) or `Terminate`. The form's
    /// window stays the host's to show and hide as the form says.
    virtual void RunModal(TForm& form, const std::function<bool()>& done) = 0;

    /// Shows a popup menu at a screen point; the answer is the item chosen, or null when the menu was closed.
    /// The caller runs the item's click afterwards.
    virtual TMenuItem* PopupMenu(TForm* owner, TPopupMenu& menu, TPointF screenPoint) = 0;
    /// A message with buttons; the answer is the result of the button pressed (`mrCancel` or the default button's
    /// when the dialog is closed otherwise).
    virtual TModalResult MessageDialog(
        UnicodeView message, TMsgDlgType kind, TMsgDlgButtons buttons, TMsgDlgBtn defaultButton)
        = 0;
    /// One edit for each prompt, filled from and written back to `values` (as long as `prompts`); true when
    /// confirmed. Values are written back also on cancel, as edited.
    virtual bool InputQuery(
        UnicodeView caption, std::span<const UnicodeString> prompts, std::vector<UnicodeString>& values)
        = 0;

    /// Lets the user choose a file; the file chosen, or nothing when the chooser was cancelled. Checks of
    /// the answer (that it exists, overwriting) are the caller's (`TOpenDialog`).
    virtual std::optional<std::filesystem::path> FileDialog(TFileDialogRequest& request) = 0;

    // Other services

    virtual void Beep() = 0;
    /// The font families that text can be drawn with, sorted.
    virtual std::vector<UnicodeString> FontFamilies() = 0;
    /// Whether input methods reach controls (`TTextService` exists only then).
    virtual bool HasTextInput() const = 0;
    /// Shows the help topic that F1 asked for. A host without a help viewer keeps this default, which does nothing.
    virtual void ShowHelp(const THelpRequest& /*request*/) { }
    /// The printer that print jobs go to, owned by the host; null when the host cannot print.
    virtual TPrinter* Printer() { return nullptr; }
};

/// The host installed on the calling thread; on a thread that installed none, the main thread's; or null.
Host* CurrentHost();
/// The installed host's printer; `EPrinter` when there is no host or it has no printer.
TPrinter& Printer();
/// Installs a host for the calling thread (null removes it): on the main thread, the host that threads without
/// one of their own reach too. The caller keeps ownership and removes it before destroying it.
void SetHost(Host* host);

} // namespace fw
