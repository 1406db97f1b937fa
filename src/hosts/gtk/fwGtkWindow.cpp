/*
 * Builds and tears down the GTK widgets behind a form, and carries the form's requests (bounds,
 * painting, cursor, capture, focus) out as GTK calls. Signals travel the other way: small free
 * functions get the window as user data and pass the event to its On... methods. Focus changes are
 * gathered by FocusChanged, checked later from the main loop and reported to the form by
 * CheckActive. FNatives ties controls to their native widgets, and SyncFocus uses it to keep GTK's
 * focus in step with the form's. The surface lasts as long as the object, while FToplevel may be
 * null from the start or after Embed.
 */
#include "hosts/gtk/fwGtkWindow.h"

#include "framework/core/fwStrUtils.h"
#include "hosts/gtk/fwGtkNative.h"
#include "hosts/gtk/fwGtkWaits.h"

#include <gtk/gtk.h>

#include <algorithm>
#include <cmath>

namespace fw::gtk {

namespace {

// GDK delivers to the surface's own window only the kinds of event selected here, so a handler for
// a new kind may need its bit added as well. With the smooth bit set, devices that support it
// report scrolling as fractional deltas instead of whole steps.
constexpr int surfaceEvents = GDK_EXPOSURE_MASK | GDK_POINTER_MOTION_MASK | GDK_BUTTON_PRESS_MASK
    | GDK_BUTTON_RELEASE_MASK | GDK_KEY_PRESS_MASK | GDK_KEY_RELEASE_MASK | GDK_ENTER_NOTIFY_MASK
    | GDK_LEAVE_NOTIFY_MASK | GDK_FOCUS_CHANGE_MASK | GDK_SCROLL_MASK | GDK_SMOOTH_SCROLL_MASK | GDK_STRUCTURE_MASK;

// The cast is unchecked: it fits only handlers that were connected with the FormWindow as their
// data.
FormWindow* Self(gpointer data)
{
    return static_cast<FormWindow*>(data);
}

gboolean DrawSignal(GtkWidget*, cairo_t* cr, gpointer self)
{
    return Self(self)->OnDraw(cr);
}
// Serves both press and release, so OnButton must tell them apart by the event's type. KeySignal
// and CrossingSignal are shared by two signals in the same way.
gboolean ButtonSignal(GtkWidget*, GdkEvent* event, gpointer self)
{
    return Self(self)->OnButton(event);
}
gboolean MotionSignal(GtkWidget*, GdkEvent* event, gpointer self)
{
    return Self(self)->OnMotion(event);
}
gboolean ScrollSignal(GtkWidget*, GdkEvent* event, gpointer self)
{
    return Self(self)->OnScroll(event);
}
gboolean KeySignal(GtkWidget*, GdkEvent* event, gpointer self)
{
    return Self(self)->OnKey(event);
}
gboolean CrossingSignal(GtkWidget*, GdkEvent* event, gpointer self)
{
    return Self(self)->OnCrossing(event);
}
gboolean FocusInSignal(GtkWidget*, GdkEvent*, gpointer self)
{
    return Self(self)->OnFocus(true);
}
gboolean FocusOutSignal(GtkWidget*, GdkEvent*, gpointer self)
{
    return Self(self)->OnFocus(false);
}
void SizeAllocateSignal(GtkWidget* surface, GdkRectangle* allocation, gpointer self)
{
    // The surface has placed its children already, where they stood before the form's resize moved them;
    // and GTK drops the layout that those moves ask for while the surface is being allocated. So the
    // native widgets would keep their old places, or stay unplaced when just shown, until the next layout.
    if (Self(self)->OnSizeAllocate(allocation->width, allocation->height))
        GTK_WIDGET_GET_CLASS(surface)->size_allocate(surface, allocation);
}
// A true result stops GTK's default answer to the close button, which is to destroy the top-level
// window.
gboolean DeleteSignal(GtkWidget*, GdkEvent*, gpointer self)
{
    return Self(self)->OnDelete();
}
// The data here is the input method, not the form window. It needs the surface's GdkWindow, which
// exists only between realize and unrealize, so this handler and the next set and clear it in
// step.
void RealizeSignal(GtkWidget* widget, gpointer im)
{
    gtk_im_context_set_client_window(GTK_IM_CONTEXT(im), gtk_widget_get_window(widget));
}
void UnrealizeSignal(GtkWidget*, gpointer im)
{
    gtk_im_context_set_client_window(GTK_IM_CONTEXT(im), nullptr);
}
// When the surface comes to a monitor with another scale factor, what was painted no longer fits
// the pixels, so all of it is drawn again.
void ScaleSignal(GObject* widget, GParamSpec*, gpointer)
{
    gtk_widget_queue_draw(GTK_WIDGET(widget));
}
void CommitSignal(GtkIMContext*, gchar* text, gpointer self)
{
    Self(self)->OnCommit(text);
}
void PreeditStartSignal(GtkIMContext*, gpointer self)
{
    Self(self)->OnPreeditStart();
}
void PreeditChangedSignal(GtkIMContext*, gpointer self)
{
    Self(self)->OnPreeditChanged();
}
void PreeditEndSignal(GtkIMContext*, gpointer self)
{
    Self(self)->OnPreeditEnd();
}
gboolean RetrieveSurroundingSignal(GtkIMContext*, gpointer self)
{
    return Self(self)->OnRetrieveSurrounding();
}
gboolean DeleteSurroundingSignal(GtkIMContext*, gint offset, gint count, gpointer self)
{
    return Self(self)->OnDeleteSurrounding(offset, count);
}

int Floor(float value)
{
    return Round(std::floor(value));
}
int Ceil(float value)
{
    return Round(std::ceil(value));
}

} // namespace

// FHost refers to the object that FKeepHost owns, so FKeepHost must stay declared before it. An
// embedded window gets no top-level and leaves the packing of the surface to the application.
FormWindow::FormWindow(std::shared_ptr<TGtkHost::Impl> host, TForm& form, bool embedded)
    : FKeepHost(std::move(host)), FHost(*FKeepHost), FForm(form)
{
    FSurface = gtk_fixed_new();
    // Turns the floating reference of the new widget into one this object owns. The surface
    // thereby outlives its removal from a container in Embed and its destruction in the
    // destructor.
    g_object_ref_sink(FSurface);
    gtk_widget_set_has_window(FSurface, TRUE);
    gtk_widget_set_can_focus(FSurface, TRUE);
    gtk_widget_add_events(FSurface, surfaceEvents);
    FInputMethod = gtk_im_multicontext_new();
    if (!embedded) {
        FToplevel = gtk_window_new(GTK_WINDOW_TOPLEVEL);
        gtk_container_add(GTK_CONTAINER(FToplevel), FSurface);
        gtk_window_set_default_size(
            GTK_WINDOW(FToplevel), std::max(1, Round(form.Width())), std::max(1, Round(form.Height())));
        gtk_window_set_title(GTK_WINDOW(FToplevel), Utf8(form.Caption()).c_str());
    }
    // Comes after the widgets and the input method are made, since Connect attaches handlers to
    // all of them.
    Connect();
    ConnectDrop();
    ConnectGestures();
    FHost.Windows.push_back(this);
}

// The order matters: deferred code is told first through FAlive, then the grab ends while the
// surface can still name its display, then the signals are cut, and only after that do the widgets
// go.
FormWindow::~FormWindow()
{
    *FAlive = false;
    std::erase(FHost.Windows, this);
    ReleaseMouse();
    // Nothing of GTK calls in any more, also not while the native widgets go and the focus moves.
    g_signal_handlers_disconnect_by_data(FSurface, this);
    // The realize and unrealize handlers carry the input method as their data, so disconnecting by
    // this does not find them. Left connected, unrealize would run during the destroy below with
    // an input method already released.
    g_signal_handlers_disconnect_by_data(FSurface, FInputMethod);
    g_signal_handlers_disconnect_by_data(FInputMethod, this);
    if (FToplevel)
        g_signal_handlers_disconnect_by_data(FToplevel, this);
    DisconnectGestures();
    // The native widgets go while the surface they are placed on still exists.
    FNatives.clear();
    FDrop.reset();
    FDragSource.reset();
    // A pending check holds a bare pointer to this window and would otherwise run after it is
    // gone.
    if (FActiveCheck)
        g_source_remove(FActiveCheck);
    // With the unrealize handler disconnected, nothing else would detach the input method from the
    // surface's GdkWindow.
    gtk_im_context_set_client_window(FInputMethod, nullptr);
    g_object_unref(FInputMethod);
    // Destroying the top-level destroys the surface inside it too. The reference taken in the
    // constructor keeps the FSurface pointer valid until the last line.
    if (FToplevel) {
        gtk_widget_destroy(FToplevel);
    } else {
        gtk_widget_destroy(FSurface);
    }
    g_object_unref(FSurface);
}

void FormWindow::Connect()
{
    g_signal_connect(FSurface, "draw", G_CALLBACK(DrawSignal), this);
    g_signal_connect(FSurface, "button-press-event", G_CALLBACK(ButtonSignal), this);
    g_signal_connect(FSurface, "button-release-event", G_CALLBACK(ButtonSignal), this);
    g_signal_connect(FSurface, "motion-notify-event", G_CALLBACK(MotionSignal), this);
    g_signal_connect(FSurface, "scroll-event", G_CALLBACK(ScrollSignal), this);
    g_signal_connect(FSurface, "key-press-event", G_CALLBACK(KeySignal), this);
    g_signal_connect(FSurface, "key-release-event", G_CALLBACK(KeySignal), this);
    g_signal_connect(FSurface, "enter-notify-event", G_CALLBACK(CrossingSignal), this);
    g_signal_connect(FSurface, "leave-notify-event", G_CALLBACK(CrossingSignal), this);
    g_signal_connect(FSurface, "focus-in-event", G_CALLBACK(FocusInSignal), this);
    g_signal_connect(FSurface, "focus-out-event", G_CALLBACK(FocusOutSignal), this);
    g_signal_connect(FSurface, "size-allocate", G_CALLBACK(SizeAllocateSignal), this);
    g_signal_connect(FSurface, "notify::scale-factor", G_CALLBACK(ScaleSignal), this);
    g_signal_connect(FSurface, "realize", G_CALLBACK(RealizeSignal), FInputMethod);
    g_signal_connect(FSurface, "unrealize", G_CALLBACK(UnrealizeSignal), FInputMethod);
    if (FToplevel)
        g_signal_connect(FToplevel, "delete-event", G_CALLBACK(DeleteSignal), this);
    g_signal_connect(FInputMethod, "commit", G_CALLBACK(CommitSignal), this);
    g_signal_connect(FInputMethod, "preedit-start", G_CALLBACK(PreeditStartSignal), this);
    g_signal_connect(FInputMethod, "preedit-changed", G_CALLBACK(PreeditChangedSignal), this);
    g_signal_connect(FInputMethod, "preedit-end", G_CALLBACK(PreeditEndSignal), this);
    g_signal_connect(FInputMethod, "retrieve-surrounding", G_CALLBACK(RetrieveSurroundingSignal), this);
    g_signal_connect(FInputMethod, "delete-surrounding", G_CALLBACK(DeleteSurroundingSignal), this);
}

// Does nothing when there is no top-level, so a second call is harmless.
void FormWindow::Embed()
{
    if (!FToplevel)
        return;
    g_signal_handlers_disconnect_by_data(FToplevel, this);
    // The surface must leave before the top-level is destroyed, or it would be destroyed along
    // with it. The container's reference ends here and the window's own one remains.
    gtk_container_remove(GTK_CONTAINER(FToplevel), FSurface);
    gtk_widget_destroy(FToplevel);
    // From now on SetCaption, SetBorder and SetBounds do nothing, and Hide hides the surface
    // itself.
    FToplevel = nullptr;
}

void FormWindow::SetCaption(UnicodeView caption)
{
    if (FToplevel)
        gtk_window_set_title(GTK_WINDOW(FToplevel), Utf8(caption).c_str());
}

void FormWindow::SetBorder(bool resizable, bool minimize, bool maximize)
{
    if (!FToplevel)
        return;
    gtk_window_set_resizable(GTK_WINDOW(FToplevel), resizable ? TRUE : FALSE);
    // A window that offers neither minimising nor maximising is a dialog to the window manager.
    gtk_window_set_type_hint(
        GTK_WINDOW(FToplevel), minimize || maximize ? GDK_WINDOW_TYPE_HINT_NORMAL : GDK_WINDOW_TYPE_HINT_DIALOG);
}

void FormWindow::SetBounds(const TRectF& screenBounds)
{
    if (!FToplevel)
        return;
    // Sizes are kept at 1 or more because GTK refuses to resize to zero: a width of 0.2 rounds to
    // 0 and becomes 1.
    int width = std::max(1, Round(screenBounds.Width()));
    int height = std::max(1, Round(screenBounds.Height()));
    gtk_window_move(GTK_WINDOW(FToplevel), Round(screenBounds.Left), Round(screenBounds.Top));
    // The default size counts only until the window is first shown; the resize is what changes one
    // already on screen.
    gtk_window_set_default_size(GTK_WINDOW(FToplevel), width, height);
    gtk_window_resize(GTK_WINDOW(FToplevel), width, height);
}

void FormWindow::Show()
{
    gtk_widget_show(FSurface);
    if (FToplevel)
        gtk_window_present(GTK_WINDOW(FToplevel));
    gtk_widget_grab_focus(FSurface);
}

// Text input is ended first, so that no composition stays open in a hidden form.
void FormWindow::Hide()
{
    FocusTextInput(false);
    gtk_widget_hide(FToplevel ? FToplevel : FSurface);
}

void FormWindow::Invalidate(const TRectF& area)
{
    if (area.IsEmpty())
        return;
    // Rounds outwards so that partly covered pixels are repainted too: from 10.2 to 20.5 gives
    // left 10 and right 21, a width of 11.
    int left = Floor(area.Left);
    int top = Floor(area.Top);
    gtk_widget_queue_draw_area(FSurface, left, top, Ceil(area.Right) - left, Ceil(area.Bottom) - top);
}

void FormWindow::RepaintAll()
{
    gtk_widget_queue_draw(FSurface);
}

float FormWindow::Scale() const
{
    return static_cast<float>(gtk_widget_get_scale_factor(FSurface));
}

// Until the surface is realized there is no origin to ask for, and the point comes back unchanged.
// With the origin at (100, 50), the point (5, 5) becomes (105, 55), and ScreenToClient subtracts
// the same origin again.
TPointF FormWindow::ClientToScreen(TPointF point) const
{
    GdkWindow* window = gtk_widget_get_window(FSurface);
    if (!window)
        return point;
    int x = 0;
    int y = 0;
    gdk_window_get_origin(window, &x, &y);
    return {point.X + static_cast<float>(x), point.Y + static_cast<float>(y)};
}

TPointF FormWindow::ScreenToClient(TPointF point) const
{
    TPointF origin = ClientToScreen({0, 0});
    return point - origin;
}

void FormWindow::SetCursor(TCursor cursor)
{
    if (GdkWindow* window = gtk_widget_get_window(FSurface))
        gdk_window_set_cursor(window, FHost.Cursor(cursor));
}

void FormWindow::CaptureMouse()
{
    GdkWindow* window = gtk_widget_get_window(FSurface);
    if (FCaptured || !window)
        return;
    // A press already holds the pointer for the window; the grab keeps it also when the capture starts
    // without one.
    GdkSeat* seat = gdk_display_get_default_seat(gtk_widget_get_display(FSurface));
    // Null outside the handling of an event; otherwise a copy, which has to be freed below.
    GdkEvent* current = gtk_get_current_event();
    // FCaptured records only a grab that succeeded, so after a refusal a later call tries again.
    FCaptured = gdk_seat_grab(seat, window, GDK_SEAT_CAPABILITY_ALL_POINTING, FALSE, nullptr, current, nullptr, nullptr)
        == GDK_GRAB_SUCCESS;
    if (current)
        gdk_event_free(current);
}

// Ungrabbing acts on the whole seat, so the flag keeps this from ending a grab that the window did
// not make. That also lets the destructor call it unconditionally.
void FormWindow::ReleaseMouse()
{
    if (!FCaptured)
        return;
    FCaptured = false;
    gdk_seat_ungrab(gdk_display_get_default_seat(gtk_widget_get_display(FSurface)));
}

void FormWindow::FocusTextInput(bool focused)
{
    if (focused == FTextFocused)
        return;
    // Stored before the input method is called, because a reset can emit preedit signals whose
    // handlers should find the new state.
    FTextFocused = focused;
    if (focused) {
        gtk_im_context_focus_in(FInputMethod);
    } else {
        gtk_im_context_reset(FInputMethod);
        gtk_im_context_focus_out(FInputMethod);
    }
}

// For a widget outside any window, GTK returns the topmost ancestor, which need not be a window,
// hence the test. The lookup also works for an embedded surface, where the window belongs to the
// application.
GtkWidget* FormWindow::FocusWidget() const
{
    GtkWidget* top = gtk_widget_get_toplevel(FSurface);
    return GTK_IS_WINDOW(top) ? gtk_window_get_focus(GTK_WINDOW(top)) : nullptr;
}

bool FormWindow::FocusWithin() const
{
    GtkWidget* focus = FocusWidget();
    return focus && (focus == FSurface || gtk_widget_is_ancestor(focus, FSurface));
}

// No focus widget at all counts as free to take. A focused control without an entry in FNatives is
// drawn by the form, so its keys must come to the surface.
void FormWindow::SyncFocus()
{
    if (!GTK_IS_WINDOW(gtk_widget_get_toplevel(FSurface)))
        return;
    GtkWidget* current = FocusWidget();
    // The focus of the application's other widgets is not the form's to move.
    if (current && !FocusWithin())
        return;
    GtkWidget* wanted = FSurface;
    if (TControl* focused = FForm.Focused()) {
        auto found = FNatives.find(focused);
        if (found != FNatives.end())
            wanted = found->second->Widget();
    }
    // Within a native widget the focus may rest on a part of it (a row of a list); every native widget lies
    // within the surface, which itself wants the focus on it.
    if (current == wanted || (current && wanted != FSurface && gtk_widget_is_ancestor(current, wanted)))
        return;
    // A native widget that cannot take the focus itself, such as a container, passes it to its
    // first part that can.
    if (gtk_widget_get_can_focus(wanted))
        gtk_widget_grab_focus(wanted);
    else
        gtk_widget_child_focus(wanted, GTK_DIR_TAB_FORWARD);
}

// While a check is pending, further changes add nothing: a focus-out followed by a focus-in leads
// to one check, which sees only the final state.
void FormWindow::FocusChanged()
{
    if (FActiveCheck || !*FAlive)
        return;
    FActiveCheck = g_idle_add_full(
        G_PRIORITY_DEFAULT,
        [](gpointer self) -> gboolean {
            auto* window = static_cast<FormWindow*>(self);
            // Cleared before the check, since the form may free the window during it and the
            // window must not be touched afterwards. A focus change made during the check can then
            // also schedule a new one.
            window->FActiveCheck = 0;
            window->CheckActive();
            return G_SOURCE_REMOVE;
        },
        this, nullptr);
}

void FormWindow::CheckActive()
{
    GtkWidget* top = gtk_widget_get_toplevel(FSurface);
    // A window remembers its focus widget while inactive, so the focus being within the surface is
    // not enough.
    bool active = GTK_IS_WINDOW(top) && gtk_window_is_active(GTK_WINDOW(top)) && FocusWithin();
    if (active == FActive)
        return;
    // The held call runs CheckActive afresh instead of reporting the state found now, which may be
    // outdated by then. It carries its own copy of the flag because the window may be gone.
    if (Holding()) {
        RunOrHold([this, alive = FAlive] {
            if (*alive)
                CheckActive();
        });
        return;
    }
    // Set before the form is told, so that a nested check finds nothing changed and does not
    // report twice.
    FActive = active;
    Guarded([&] {
        if (active)
            FForm.HandleActivate();
        else
            FForm.HandleDeactivate();
    });
}

void FormWindow::TextInputChanged()
{
    SyncFocus();
    ITextInput* input = FForm.FocusedTextInput();
    // The input method serves only the surface. While a native widget has the focus, it stays out
    // even if the form names a text input.
    FocusTextInput(input != nullptr && gtk_widget_has_focus(FSurface));
    if (input)
        UpdateCursorLocation();
}

void FormWindow::UpdateCursorLocation()
{
    ITextInput* input = FForm.FocusedTextInput();
    if (!input)
        return;
    TPointF bottom = input->GetTargetClausePointF();
    float height = std::max(1.0f, input->GetSelectionRect().Height());
    // The point is taken as the bottom of the caret, so the rectangle reaches up from it. A bottom
    // of (40.6, 30) with height 18.5 gives x 40, y 11 and height 19, which ends at 30.
    GdkRectangle rect{Floor(bottom.X), Floor(bottom.Y - height), 1, Ceil(height)};
    gtk_im_context_set_cursor_location(FInputMethod, &rect);
}

void FormWindow::NativeControlChanged(TControl& control, TNativeChange change)
{
    auto found = FNatives.find(&control);
    switch (change) {
    case ncAdded:
        // A control already in the map keeps its widget, and one for which Make returns null gets
        // no entry.
        if (found == FNatives.end()) {
            if (auto widget = NativeWidget::Make(*this, control))
                FNatives.emplace(&control, std::move(widget));
        }
        break;
    case ncRemoved:
        if (found != FNatives.end())
            FNatives.erase(found);
        break;
    case ncBounds:
    case ncState:
        // A control that moves or hides takes the native widgets among its children along.
        for (auto& [shown, widget] : FNatives)
            for (const TControl* c = widget->Control(); c; c = c->Parent())
                if (c == &control) {
                    // Only the control that changed gets the change itself; widgets further down
                    // are told to recheck their bounds. When a panel reports ncState, an edit on
                    // it gets ncBounds.
                    widget->Update(c == shown ? change : ncBounds);
                    break;
                }
        break;
    }
}

} // namespace fw::gtk
