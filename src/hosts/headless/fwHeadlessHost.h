#pragma once

// The host without a display, for servers, converters and tests. Forms paint into bitmaps; time is a clock that
// moves only when told (`Advance`), and timers fire as it passes them; the clipboard lives in memory; menus and
// dialogs answer through handlers that the application sets (or close at once). Input is injected through the
// forms' Handle members, by the same road as a real host's, most easily with `THeadlessDriver`.

#include "framework/controls/fwForm.h"
#include "framework/core/fwPlatform.h"
#include "framework/core/fwThread.h"
#include "framework/drawing/fwBitmap.h"
#include "hosts/headless/fwHeadlessPrinter.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace fw {

class THeadlessHost;

/// The window of a form: it remembers what the form asked of it.
class THeadlessWindow final : public THostWindow {
    friend class THeadlessHost;

public:
    THeadlessWindow(THeadlessHost& host, TForm& form);
    ~THeadlessWindow() override;

    TForm& Form() const { return FForm; }
    const UnicodeString& Caption() const { return FCaption; }
    TRectF Bounds() const { return FBounds; }
    bool Shown() const { return FShown; }
    /// What was invalidated since the last `Render` or `TakeInvalid`; empty when nothing.
    TRectF Invalid() const { return FInvalid; }
    TRectF TakeInvalid() { return std::exchange(FInvalid, TRectF{}); }
    TCursor Cursor() const { return FCursor; }
    bool MouseCaptured() const { return FCaptured; }
    /// How often the form said that its text input changed.
    int TextInputChanges() const { return FTextInputChanges; }
    struct TNativeEvent {
        Weak<TControl> Control;
        TNativeChange Change = ncAdded;
    };
    const std::vector<TNativeEvent>& NativeEvents() const { return FNativeEvents; }

    /// Paints the whole form into a bitmap of its size times the window scale; the window keeps it as its
    /// surface for `Update`.
    TBitmap Render();
    /// Repaints only what was invalidated since the last paint, clipped to it, onto the kept surface, as a
    /// real window's host does on an expose; the surface is repainted whole when there is none yet or the
    /// form's size or the window scale changed. The reference is valid until the next paint of this window.
    const TBitmap& Update();

    void SetCaption(UnicodeView caption) override { FCaption = caption; }
    void SetBorder(bool resizable, bool minimize, bool maximize) override
    {
        FResizable = resizable;
        FMinimize = minimize;
        FMaximize = maximize;
    }
    bool Resizable() const { return FResizable; }
    bool CanMinimize() const { return FMinimize; }
    bool CanMaximize() const { return FMaximize; }
    void SetBounds(const TRectF& screenBounds) override { FBounds = screenBounds; }
    void Show() override;
    void Hide() override { FShown = false; }
    void Invalidate(const TRectF& area) override { FInvalid = FInvalid.Union(area); }
    float Scale() const override;
    TPointF ClientToScreen(TPointF point) const override { return point + FBounds.TopLeft(); }
    TPointF ScreenToClient(TPointF point) const override { return point - FBounds.TopLeft(); }
    void SetCursor(TCursor cursor) override { FCursor = cursor; }
    void CaptureMouse() override { FCaptured = true; }
    void ReleaseMouse() override { FCaptured = false; }
    void TextInputChanged() override { ++FTextInputChanges; }
    void NativeControlChanged(TControl& control, TNativeChange change) override;
    void ShowHint(UnicodeView text, TPointF screenPoint) override
    {
        FHint = text;
        FHintPoint = screenPoint;
    }
    void HideHint() override { FHint.clear(); }
    /// The hint shown now, empty when none, and where.
    const UnicodeString& Hint() const { return FHint; }
    TPointF HintPoint() const { return FHintPoint; }

private:
    /// A surface of the form's size at the window scale, or null when the kept one no longer fits.
    std::unique_ptr<TBitmap> FittingSurface() const;
    void PaintArea(TBitmap& surface, const TRectF& area);

    THeadlessHost* FHost; ///< Null once the host is gone before the window.
    TForm& FForm;
    UnicodeString FCaption;
    TRectF FBounds;
    TRectF FInvalid;
    bool FShown = false;
    bool FResizable = true;
    bool FMinimize = true;
    bool FMaximize = true;
    bool FCaptured = false;
    TCursor FCursor = crDefault;
    int FTextInputChanges = 0;
    std::vector<TNativeEvent> FNativeEvents;
    std::unique_ptr<TBitmap> FSurface;
    UnicodeString FHint;
    TPointF FHintPoint;
};

/// When a headless host reads the font configuration: as it starts, as a windowing system does, or when text is
/// first measured (for a program that may measure none, such as a conversion between document formats).
enum THeadlessFontLoading : std::uint8_t { hflAtStart, hflWhenMeasured };

class THeadlessHost final : public Host {
public:
    /// Installs itself as the calling thread's host (removing itself again when destroyed). Made on the main
    /// thread, it hooks the main-thread call queue and poses as Linux until told otherwise. Made on a thread of
    /// its own, it serves that thread's forms and documents, which no other thread may touch, and leaves the call
    /// queue and the platform to the main thread's host.
    explicit THeadlessHost(THeadlessFontLoading fontLoading = hflAtStart);
    ~THeadlessHost() override;
    THeadlessHost(const THeadlessHost&) = delete;
    THeadlessHost& operator=(const THeadlessHost&) = delete;

    // Settings that tests and applications may change

    THostMetrics HostMetrics;
    float WindowScale = 1;
    TRectF Screen{0, 0, 1920, 1080};
    bool TextInputAvailable = true;
    /// Poses as another platform (shortcut keys, platform branches): for the whole process, so only the main
    /// thread's host may (else fw::Exception), before other threads start.
    void PoseAs(TOSPlatform platform);

    /// Drives a form that runs modally: called once each time its loop waits, with the form shown and active,
    /// to inject input (`THeadlessDriver`) and move the clock. A loop that is still waiting when the handler
    /// returns, or that has no handler, ends: the form closes as cancelled.
    std::function<void(TForm& form)> OnModal;
    /// Answers popup menus: the item chosen, or null to close the menu. Unset, menus close at once.
    std::function<TMenuItem*(TPopupMenu& menu, TPointF screenPoint)> OnPopupMenu;
    /// Answers message dialogs. Unset, a dialog answers its default button.
    std::function<TModalResult(UnicodeView message, TMsgDlgType kind, TMsgDlgButtons buttons, TMsgDlgBtn def)>
        OnMessageDialog;
    /// Answers input queries, editing the values. Unset, a query is cancelled.
    std::function<bool(UnicodeView caption, std::span<const UnicodeString> prompts, std::vector<UnicodeString>& values)>
        OnInputQuery;
    /// Answers file dialogs: the file chosen (the request's FilterIndex may be set too), or nothing to
    /// cancel. Unset, a file dialog is cancelled.
    std::function<std::optional<std::filesystem::path>(TFileDialogRequest& request)> OnFileDialog;
    int BeepCount() const { return FBeeps; }
    /// The help topics asked for, in order.
    std::vector<THelpRequest> HelpRequests;
    /// Reports font families as a system enumerates them, in place of the installed ones. Unset, the
    /// installed families are reported, sorted.
    std::function<std::vector<UnicodeString>()> OnFontFamilies;
    /// The printer that jobs go to; none until the application installs one, so that a server cannot print.
    std::unique_ptr<THeadlessPrinter> PrinterDevice;

    // Time

    /// Moves the clock on; every timer whose time comes is fired at that time, in order of time, and, on the main
    /// thread, the calls that threads posted for it are served.
    void Advance(int milliseconds);
    int RunningTimers() const { return static_cast<int>(FTimers.size()); }

    // Windows and input

    THeadlessWindow* WindowOf(const TForm& form) const;
    /// Paints a form (made visible to the host if it has no window yet).
    TBitmap Render(TForm& form);
    /// Where the driver last put the pointer, screen coordinates.
    void SetPointerPosition(TPointF screenPoint) { FPointer = screenPoint; }

    /// The drag that a form started and that is not over yet.
    std::shared_ptr<const TDragObject> CurrentDrag() const { return FDrag; }
    TForm* DragSource() const { return FDragSource.Get(); }
    /// Ends the current drag with that operation: the source form hears HandleDragEnd.
    void EndDrag(TDragOperation operation);

    // Host

    std::unique_ptr<THostWindow> CreateWindow(TForm& form) override;
    THostMetrics Metrics() const override { return HostMetrics; }
    TPointF PointerPosition() const override { return FPointer; }
    TRectF ScreenBounds() const override { return Screen; }
    /// Serves the main-thread call queue until `Terminate`; the main thread's host only (else fw::Exception).
    void Run() override;
    void Terminate() override { FTerminated = true; }
    bool ProcessMessages() override;
    void Wake() override { }
    std::uint64_t TickCount() const override { return FNow; }
    std::uint64_t StartTimer(int intervalMs, std::function<void()> tick) override;
    void StopTimer(std::uint64_t id) override;
    void SetClipboard(std::span<const TClipboardItem> items, const TBitmap* image) override;
    bool ClipboardHasFormat(std::string_view mimeType) override;
    std::optional<std::string> ClipboardData(std::string_view mimeType) override;
    bool ClipboardHasImage() override { return FClipboardImage != nullptr; }
    std::unique_ptr<TBitmap> ClipboardImage() override;
    void BeginDrag(TForm& source, std::shared_ptr<const TDragObject> data, const TBitmap* preview) override;
    void RunModal(TForm& form, const std::function<bool()>& done) override;
    TMenuItem* PopupMenu(TForm* owner, TPopupMenu& menu, TPointF screenPoint) override;
    TModalResult MessageDialog(
        UnicodeView message, TMsgDlgType kind, TMsgDlgButtons buttons, TMsgDlgBtn defaultButton) override;
    bool InputQuery(
        UnicodeView caption, std::span<const UnicodeString> prompts, std::vector<UnicodeString>& values) override;
    std::optional<std::filesystem::path> FileDialog(TFileDialogRequest& request) override;
    void Beep() override { ++FBeeps; }
    void ShowHelp(const THelpRequest& request) override { HelpRequests.push_back(request); }
    std::vector<UnicodeString> FontFamilies() override;
    bool HasTextInput() const override { return TextInputAvailable; }
    TPrinter* Printer() override { return PrinterDevice.get(); }

    /// Every format on the clipboard, in the order offered.
    const std::vector<TClipboardItem>& ClipboardItems() const { return FClipboard; }

private:
    friend class THeadlessWindow;
    struct Timer {
        int Interval = 1;
        std::uint64_t Due = 0;
        std::shared_ptr<std::function<void()>> Tick;
    };

    std::uint64_t FNow = 0;
    std::uint64_t FNextTimer = 1;
    std::map<std::uint64_t, Timer> FTimers;
    std::vector<THeadlessWindow*> FWindows;
    std::vector<TClipboardItem> FClipboard;
    std::unique_ptr<TBitmap> FClipboardImage;
    std::shared_ptr<const TDragObject> FDrag;
    Weak<TForm> FDragSource;
    TPointF FPointer;
    bool FTerminated = false;
    int FBeeps = 0;
    Host* FPrevious = nullptr;
    /// Made on the main thread: it serves the calls that threads post for it, and may pose as another platform.
    bool FOnMainThread = IsMainThread();
};

} // namespace fw
