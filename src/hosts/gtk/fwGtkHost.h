#pragma once

// The desktop host on GTK 3: real windows, the GLib main loop, the system clipboard, input methods, drag and
// drop with other programs, native menus, dialogs and the simple controls as native widgets.
//
// A form is shown in a top-level window of its own, or, after `EmbedForm`, as a widget that the application
// packs into a window of its own. Widgets cross this header as opaque pointers (a `GtkWidget*`), so that no
// one who includes it needs GTK's headers.

#include "framework/controls/fwHost.h"
#include "framework/core/fwException.h"

#include <memory>

namespace fw {

/// The GTK host could not start: there is no display to open.
class EHostError : public Exception {
    using Exception::Exception;
};

class TGtkPrinter;

class TGtkHost : public Host {
public:
    /// True when GTK can open the display (DISPLAY or WAYLAND_DISPLAY). GTK is initialised by the first
    /// answer of true; a false answer can be asked again once a display is there.
    static bool Available();

    /// Opens the display; raises EHostError with a plain message when there is none. One host at a time.
    /// Forms are to go before their host; a window that outlives it stays valid, without the host's services.
    TGtkHost();
    ~TGtkHost() override;
    TGtkHost(const TGtkHost&) = delete;
    TGtkHost& operator=(const TGtkHost&) = delete;

    /// The form's widget (a `GtkWidget*`) for the application to pack into its own window. The form then has
    /// no window of its own: it shows and hides with the application's widget, and its caption and bounds are
    /// the application's matter. A form already shown in a window of its own moves out of it.
    void* EmbedForm(TForm& form);
    /// The widget that shows the form (a `GtkWidget*`), made on first use; the top-level window is its
    /// toplevel ancestor.
    void* FormWidget(TForm& form);

    std::unique_ptr<THostWindow> CreateWindow(TForm& form) override;
    THostMetrics Metrics() const override;
    TPointF PointerPosition() const override;
    TRectF ScreenBounds() const override;

    void Run() override;
    void Terminate() override;
    bool ProcessMessages() override;
    void Wake() override;
    std::uint64_t TickCount() const override;

    std::uint64_t StartTimer(int intervalMs, std::function<void()> tick) override;
    void StopTimer(std::uint64_t id) override;

    void SetClipboard(std::span<const TClipboardItem> items, const TBitmap* image) override;
    bool ClipboardHasFormat(std::string_view mimeType) override;
    std::optional<std::string> ClipboardData(std::string_view mimeType) override;
    bool ClipboardHasImage() override;
    std::unique_ptr<TBitmap> ClipboardImage() override;

    void BeginDrag(TForm& source, std::shared_ptr<const TDragObject> data, const TBitmap* preview) override;

    void RunModal(TForm& form, const std::function<bool()>& done) override;
    TMenuItem* PopupMenu(TForm* owner, TPopupMenu& menu, TPointF screenPoint) override;
    TModalResult MessageDialog(
        UnicodeView message, TMsgDlgType kind, TMsgDlgButtons buttons, TMsgDlgBtn defaultButton) override;
    std::optional<std::filesystem::path> FileDialog(TFileDialogRequest& request) override;
    bool InputQuery(
        UnicodeView caption, std::span<const UnicodeString> prompts, std::vector<UnicodeString>& values) override;

    void Beep() override;
    std::vector<UnicodeString> FontFamilies() override;
    bool HasTextInput() const override { return true; }
    /// The desktop's printer, made on first use; jobs go to the printer that its dialog chooses.
    TPrinter* Printer() override;
    TGtkPrinter& GtkPrinter();

    struct Impl;

private:
    // Shared with the windows of forms, which may outlive the host.
    std::shared_ptr<Impl> FImpl;
    std::unique_ptr<TGtkPrinter> FPrinter;
};

} // namespace fw
