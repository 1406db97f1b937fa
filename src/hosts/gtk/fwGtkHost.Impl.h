#pragma once

// The inside of the GTK host, shared by its source files. GTK's types are only declared here.

#include "framework/core/fwObject.h"
#include "hosts/gtk/fwGtkClipboard.h"
#include "hosts/gtk/fwGtkHost.h"

#include <exception>
#include <map>
#include <memory>
#include <string>
#include <vector>

typedef struct _GdkCursor GdkCursor;
typedef struct _GdkDisplay GdkDisplay;
typedef struct _GdkPixbuf GdkPixbuf;
typedef struct _GMainLoop GMainLoop;
typedef struct _GtkWidget GtkWidget;

namespace fw {

class TBitmap;

namespace gtk {

class FormWindow;

/// Runs a callback from GTK: opens a handler scope, and keeps an exception from crossing GTK's C frames:
/// it is kept, the main loop stops, and `Run` or `ProcessMessages` raises it again.
void KeepException(std::exception_ptr error);
template <class F> void Guarded(F&& call)
{
    try {
        HandlerScope scope;
        call();
    } catch (...) {
        KeepException(std::current_exception());
    }
}

/// UTF-8 for GTK and back.
std::string Utf8(UnicodeView text);
UnicodeString Utf16(std::string_view text);

/// A pixbuf of the bitmap's pixels (new reference; null for an empty bitmap), and a bitmap of a pixbuf's.
GdkPixbuf* PixbufFromBitmap(const TBitmap& bitmap);
std::unique_ptr<TBitmap> BitmapFromPixbuf(GdkPixbuf* pixbuf);

} // namespace gtk

struct TGtkHost::Impl {
    ~Impl();

    GdkDisplay* Display = nullptr;
    std::unique_ptr<gtk::SystemClipboard> Clipboard;
    std::vector<GMainLoop*> Loops;
    bool Terminated = false;
    std::exception_ptr Pending;

    struct Timer {
        unsigned Source = 0;
        std::shared_ptr<std::function<void()>> Tick;
        bool Held = false;
    };
    std::map<std::uint64_t, Timer> Timers;
    std::uint64_t NextTimer = 1;

    /// Forms whose window is to be a widget for the application, asked before their window was made.
    std::vector<const TForm*> EmbedRequests;
    std::vector<gtk::FormWindow*> Windows;
    std::map<TCursor, GdkCursor*> Cursors;
    /// Where the pointer was last seen, screen coordinates (Wayland tells no more).
    TPointF LastPointer;

    gtk::FormWindow* WindowOf(const TForm& form) const;
    GdkCursor* Cursor(TCursor cursor);
    /// The top-level window of the form that has the focus, or null; dialogs and menus are put over it.
    GtkWidget* ActiveToplevel() const;
};

} // namespace fw
