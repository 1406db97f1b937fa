#include "hosts/gtk/fwGtkHost.h"
#include "hosts/gtk/fwGtkPrinter.h"

#include "framework/controls/fwForm.h"
#include "framework/core/fwStrUtils.h"
#include "framework/core/fwThread.h"
#include "framework/drawing/fwBitmap.h"
#include "framework/drawing/fwCanvas.h"
#include "hosts/gtk/fwGtkHost.Impl.h"
#include "hosts/gtk/fwGtkWaits.h"
#include "hosts/gtk/fwGtkWindow.h"

#include <gtk/gtk.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <utility>

namespace fw {

namespace {

TGtkHost::Impl* current = nullptr;

// Set by any thread when the main-thread queue has work; cleared by the idle source that serves it.
std::atomic<bool> wakePending{false};

bool OpenDisplay()
{
    if (gdk_display_get_default())
        return true;
    return gtk_init_check(nullptr, nullptr) && gdk_display_get_default();
}

gboolean ServeQueue(gpointer)
{
    wakePending = false;
    gtk::RunOrHold([] {
        gtk::Guarded([] {
            CheckSynchronize(0);
            DeleteDeferred();
        });
    });
    return G_SOURCE_REMOVE;
}

} // namespace

namespace gtk {

void KeepException(std::exception_ptr error)
{
    TGtkHost::Impl* host = current;
    if (!host)
        return;
    if (!host->Pending)
        host->Pending = std::move(error);
    if (!host->Loops.empty())
        g_main_loop_quit(host->Loops.back());
}

std::string Utf8(UnicodeView text)
{
    return UnicodeToUtf8(text);
}

UnicodeString Utf16(std::string_view text)
{
    return Utf8ToUnicode(text);
}

GdkPixbuf* PixbufFromBitmap(const TBitmap& bitmap)
{
    if (bitmap.IsEmpty())
        return nullptr;
    std::string png = bitmap.SaveToBytes("png");
    GdkPixbufLoader* loader = gdk_pixbuf_loader_new_with_type("png", nullptr);
    if (!loader)
        return nullptr;
    GdkPixbuf* pixbuf = nullptr;
    if (gdk_pixbuf_loader_write(loader, reinterpret_cast<const guchar*>(png.data()), png.size(), nullptr)
        && gdk_pixbuf_loader_close(loader, nullptr)) {
        pixbuf = gdk_pixbuf_loader_get_pixbuf(loader);
        if (pixbuf)
            g_object_ref(pixbuf);
    } else {
        gdk_pixbuf_loader_close(loader, nullptr);
    }
    g_object_unref(loader);
    return pixbuf;
}

std::unique_ptr<TBitmap> BitmapFromPixbuf(GdkPixbuf* pixbuf)
{
    if (!pixbuf)
        return nullptr;
    gchar* buffer = nullptr;
    gsize size = 0;
    if (!gdk_pixbuf_save_to_buffer(pixbuf, &buffer, &size, "png", nullptr, nullptr))
        return nullptr;
    auto bitmap = std::make_unique<TBitmap>();
    try {
        bitmap->LoadFromBytes({reinterpret_cast<const std::uint8_t*>(buffer), size});
    } catch (const Exception&) {
        bitmap.reset();
    }
    g_free(buffer);
    return bitmap;
}

} // namespace gtk

gtk::FormWindow* TGtkHost::Impl::WindowOf(const TForm& form) const
{
    for (auto* window : Windows)
        if (&window->Form() == &form)
            return window;
    return nullptr;
}

GdkCursor* TGtkHost::Impl::Cursor(TCursor cursor)
{
    auto found = Cursors.find(cursor);
    if (found != Cursors.end())
        return found->second;
    struct Named {
        TCursor Cursor;
        const char* Name;
    };
    static constexpr Named names[] = {
        {crArrow, "default"},
        {crNone, "none"},
        {crCross, "crosshair"},
        {crIBeam, "text"},
        {crSizeNESW, "nesw-resize"},
        {crSizeNS, "ns-resize"},
        {crSizeNWSE, "nwse-resize"},
        {crSizeWE, "ew-resize"},
        {crUpArrow, "n-resize"},
        {crHourGlass, "wait"},
        {crDrag, "grabbing"},
        {crNoDrop, "no-drop"},
        {crHSplit, "col-resize"},
        {crVSplit, "row-resize"},
        {crMultiDrag, "copy"},
        {crNo, "not-allowed"},
        {crAppStart, "progress"},
        {crHelp, "help"},
        {crHandPoint, "pointer"},
        {crSizeAll, "move"},
    };
    GdkCursor* made = nullptr;
    if (cursor == crNone) {
        made = gdk_cursor_new_for_display(Display, GDK_BLANK_CURSOR);
    } else {
        for (const auto& entry : names)
            if (entry.Cursor == cursor)
                made = gdk_cursor_new_from_name(Display, entry.Name);
    }
    // crDefault and cursors the theme lacks show the arrow (a null cursor is the parent window's).
    Cursors[cursor] = made;
    return made;
}

GtkWidget* TGtkHost::Impl::ActiveToplevel() const
{
    for (auto* window : Windows) {
        GtkWidget* top = gtk_widget_get_toplevel(window->Widget());
        if (GTK_IS_WINDOW(top) && gtk_window_is_active(GTK_WINDOW(top)))
            return top;
    }
    return nullptr;
}

// Start and end ---------------------------------------------------------------------------------------

bool TGtkHost::Available()
{
    return OpenDisplay();
}

TGtkHost::TGtkHost()
{
    if (current)
        throw EHostError("A GTK host exists already");
    if (!OpenDisplay()) {
        const char* x11 = std::getenv("DISPLAY");
        const char* wayland = std::getenv("WAYLAND_DISPLAY");
        if ((!x11 || !*x11) && (!wayland || !*wayland))
            throw EHostError("Cannot open a window: no display is set (neither DISPLAY nor WAYLAND_DISPLAY)");
        throw EHostError(std::string("Cannot open the display ") + (x11 && *x11 ? x11 : wayland));
    }
    FImpl = std::make_shared<Impl>();
    FImpl->Display = gdk_display_get_default();
    FImpl->Clipboard = std::make_unique<gtk::SystemClipboard>();
    current = FImpl.get();
    SetWakeMainThread([this] { Wake(); });
    MeasuringCanvas(); // the font system is ready before the first window formats its text
    Wake(); // calls posted before the host existed
}

TGtkHost::~TGtkHost()
{
    SetWakeMainThread({});
    for (auto& [id, timer] : FImpl->Timers)
        g_source_remove(timer.Source);
    FImpl->Timers.clear();
    // What was copied stays with the desktop's clipboard manager, where there is one.
    FImpl->Clipboard->Store();
    FImpl->Clipboard.reset();
    current = nullptr;
}

TGtkHost::Impl::~Impl()
{
    for (auto& [cursor, made] : Cursors)
        if (made)
            g_object_unref(made);
}

std::unique_ptr<THostWindow> TGtkHost::CreateWindow(TForm& form)
{
    auto request = std::find(FImpl->EmbedRequests.begin(), FImpl->EmbedRequests.end(), &form);
    bool embedded = request != FImpl->EmbedRequests.end();
    if (embedded)
        FImpl->EmbedRequests.erase(request);
    return std::make_unique<gtk::FormWindow>(FImpl, form, embedded);
}

void* TGtkHost::EmbedForm(TForm& form)
{
    if (auto* window = FImpl->WindowOf(form)) {
        window->Embed();
        return window->Widget();
    }
    FImpl->EmbedRequests.push_back(&form);
    form.Window();
    auto* window = FImpl->WindowOf(form);
    std::erase(FImpl->EmbedRequests, &form);
    return window ? window->Widget() : nullptr;
}

void* TGtkHost::FormWidget(TForm& form)
{
    if (!FImpl->WindowOf(form))
        form.Window();
    auto* window = FImpl->WindowOf(form);
    return window ? window->Widget() : nullptr;
}

// Desktop ---------------------------------------------------------------------------------------------

THostMetrics TGtkHost::Metrics() const
{
    THostMetrics metrics;
    GtkSettings* settings = gtk_settings_get_for_screen(gdk_display_get_default_screen(FImpl->Display));
    gint clickTime = 400;
    gint clickDistance = 5;
    gint threshold = 8;
    gboolean blink = TRUE;
    gint blinkTime = 1200;
    g_object_get(settings, "gtk-double-click-time", &clickTime, "gtk-double-click-distance", &clickDistance,
        "gtk-dnd-drag-threshold", &threshold, "gtk-cursor-blink", &blink, "gtk-cursor-blink-time", &blinkTime, nullptr);
    metrics.DoubleClickTime = clickTime;
    metrics.DoubleClickDistance = static_cast<float>(clickDistance);
    metrics.DragThreshold = static_cast<float>(threshold);
    metrics.CaretBlinkTime = blink ? blinkTime / 2 : 0;
    metrics.CaretWidth = 1;
    return metrics;
}

TPointF TGtkHost::PointerPosition() const
{
    // Wayland keeps the global position from clients; there the last place seen in a window is the answer.
    if (g_strcmp0(G_OBJECT_TYPE_NAME(FImpl->Display), "GdkWaylandDisplay") == 0)
        return FImpl->LastPointer;
    GdkDevice* pointer = gdk_seat_get_pointer(gdk_display_get_default_seat(FImpl->Display));
    if (!pointer)
        return FImpl->LastPointer;
    gint x = 0;
    gint y = 0;
    gdk_device_get_position(pointer, nullptr, &x, &y);
    return {static_cast<float>(x), static_cast<float>(y)};
}

TRectF TGtkHost::ScreenBounds() const
{
    GdkMonitor* monitor = gdk_display_get_primary_monitor(FImpl->Display);
    if (!monitor)
        monitor = gdk_display_get_monitor(FImpl->Display, 0);
    if (!monitor)
        return {};
    GdkRectangle area;
    gdk_monitor_get_workarea(monitor, &area);
    return {static_cast<float>(area.x), static_cast<float>(area.y), static_cast<float>(area.x + area.width),
        static_cast<float>(area.y + area.height)};
}

// Event loop ------------------------------------------------------------------------------------------

void TGtkHost::Run()
{
    GMainLoop* loop = g_main_loop_new(nullptr, FALSE);
    FImpl->Loops.push_back(loop);
    // A Terminate that came before Run ends it at once.
    if (!FImpl->Pending && !FImpl->Terminated)
        g_main_loop_run(loop);
    FImpl->Terminated = false;
    std::erase(FImpl->Loops, loop);
    g_main_loop_unref(loop);
    DeleteDeferred();
    if (auto error = std::exchange(FImpl->Pending, nullptr))
        std::rethrow_exception(error);
}

void TGtkHost::Terminate()
{
    FImpl->Terminated = true;
    for (auto* loop : FImpl->Loops)
        g_main_loop_quit(loop);
}

bool TGtkHost::ProcessMessages()
{
    bool served = false;
    // Bounded, so that a source that re-arms itself at once can't hold the caller forever.
    for (int i = 0; i < 1000 && !FImpl->Pending && g_main_context_iteration(nullptr, FALSE); ++i)
        served = true;
    if (!gtk::Holding()) {
        gtk::Guarded([&] { served = CheckSynchronize(0) || served; });
        DeleteDeferred();
    }
    if (auto error = std::exchange(FImpl->Pending, nullptr))
        std::rethrow_exception(error);
    return served;
}

void TGtkHost::Wake()
{
    // Any thread: GLib's idle sources may be added from anywhere and wake the main context.
    if (!wakePending.exchange(true))
        g_idle_add_full(G_PRIORITY_DEFAULT, ServeQueue, nullptr, nullptr);
}

std::uint64_t TGtkHost::TickCount() const
{
    return static_cast<std::uint64_t>(g_get_monotonic_time() / 1000);
}

// Timers ----------------------------------------------------------------------------------------------

namespace {

struct TimerKey {
    TGtkHost::Impl* Host;
    std::uint64_t Id;
};

gboolean TimerTick(gpointer data)
{
    auto* key = static_cast<TimerKey*>(data);
    auto& timers = key->Host->Timers;
    auto found = timers.find(key->Id);
    if (found == timers.end())
        return G_SOURCE_REMOVE;
    // Inside a nested wait the tick waits for its end; ticks missed meanwhile count as one.
    if (gtk::Holding()) {
        if (!found->second.Held) {
            found->second.Held = true;
            gtk::RunOrHold([host = key->Host, id = key->Id] {
                auto again = host->Timers.find(id);
                if (again == host->Timers.end())
                    return;
                again->second.Held = false;
                auto tick = again->second.Tick;
                gtk::Guarded([&] { (*tick)(); });
            });
        }
        return G_SOURCE_CONTINUE;
    }
    auto tick = found->second.Tick; // the tick may stop its own timer
    gtk::Guarded([&] { (*tick)(); });
    return G_SOURCE_CONTINUE;
}

void FreeTimerKey(gpointer data)
{
    delete static_cast<TimerKey*>(data);
}

} // namespace

std::uint64_t TGtkHost::StartTimer(int intervalMs, std::function<void()> tick)
{
    std::uint64_t id = FImpl->NextTimer++;
    auto* key = new TimerKey{FImpl.get(), id};
    Impl::Timer timer;
    timer.Tick = std::make_shared<std::function<void()>>(std::move(tick));
    timer.Source = g_timeout_add_full(
        G_PRIORITY_DEFAULT, static_cast<guint>(std::max(1, intervalMs)), TimerTick, key, FreeTimerKey);
    FImpl->Timers.emplace(id, std::move(timer));
    return id;
}

void TGtkHost::StopTimer(std::uint64_t id)
{
    auto found = FImpl->Timers.find(id);
    if (found == FImpl->Timers.end())
        return;
    guint source = found->second.Source;
    FImpl->Timers.erase(found);
    g_source_remove(source);
}

// Clipboard -------------------------------------------------------------------------------------------

void TGtkHost::SetClipboard(std::span<const TClipboardItem> items, const TBitmap* image)
{
    std::vector<gtk::ClipboardEntry> entries;
    for (const auto& item : items)
        entries.push_back({item.MimeType, item.Data});
    GdkPixbuf* pixbuf = image ? gtk::PixbufFromBitmap(*image) : nullptr;
    FImpl->Clipboard->Offer(std::move(entries), pixbuf);
    if (pixbuf)
        g_object_unref(pixbuf);
}

bool TGtkHost::ClipboardHasFormat(std::string_view mimeType)
{
    return FImpl->Clipboard->Has(mimeType);
}

std::optional<std::string> TGtkHost::ClipboardData(std::string_view mimeType)
{
    return FImpl->Clipboard->Read(mimeType);
}

bool TGtkHost::ClipboardHasImage()
{
    return FImpl->Clipboard->HasImage();
}

std::unique_ptr<TBitmap> TGtkHost::ClipboardImage()
{
    GdkPixbuf* pixbuf = FImpl->Clipboard->ReadImage();
    auto bitmap = gtk::BitmapFromPixbuf(pixbuf);
    if (pixbuf)
        g_object_unref(pixbuf);
    return bitmap;
}

// Drag and drop ---------------------------------------------------------------------------------------

void TGtkHost::BeginDrag(TForm& source, std::shared_ptr<const TDragObject> data, const TBitmap* preview)
{
    if (auto* window = FImpl->WindowOf(source))
        window->BeginDrag(std::move(data), preview);
    else
        gtk::Guarded([&] { source.HandleDragEnd(doNone); });
}

// Other services --------------------------------------------------------------------------------------

void TGtkHost::Beep()
{
    gdk_display_beep(FImpl->Display);
}

std::vector<UnicodeString> TGtkHost::FontFamilies()
{
    PangoFontMap* map = pango_cairo_font_map_get_default();
    PangoFontFamily** families = nullptr;
    int count = 0;
    pango_font_map_list_families(map, &families, &count);
    std::vector<std::pair<std::string, UnicodeString>> sorted;
    for (int i = 0; i < count; ++i) {
        const char* name = pango_font_family_get_name(families[i]);
        // Without regard to case, and the same in every locale.
        gchar* folded = g_utf8_casefold(name, -1);
        sorted.emplace_back(folded, gtk::Utf16(name));
        g_free(folded);
    }
    g_free(static_cast<void*>(families));
    std::sort(sorted.begin(), sorted.end());
    std::vector<UnicodeString> names;
    names.reserve(sorted.size());
    for (auto& [key, name] : sorted)
        names.push_back(std::move(name));
    return names;
}

TPrinter* TGtkHost::Printer()
{
    return &GtkPrinter();
}

TGtkPrinter& TGtkHost::GtkPrinter()
{
    if (!FPrinter)
        FPrinter = std::make_unique<TGtkPrinter>();
    return *FPrinter;
}

} // namespace fw
