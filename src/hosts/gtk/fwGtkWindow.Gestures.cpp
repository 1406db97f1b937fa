// Touch gestures of a form's surface: pan (with the flick's speed as inertia), long tap and double tap.
// The touches themselves also reach the form as pointer events marked ssTouch.

#include "hosts/gtk/fwGtkWindow.h"

#include <gtk/gtk.h>

#include <cmath>
#include <utility>

namespace fw::gtk {

namespace {

// Below this speed (units per second) a pan ends without inertia.
constexpr double flickSpeed = 100;

FormWindow* Self(gpointer data)
{
    return static_cast<FormWindow*>(data);
}

} // namespace

/// The gesture recognisers of a surface, all for touch screens only.
struct TouchGestures {
    GtkGesture* Pan = nullptr;
    GtkGesture* Swipe = nullptr;
    GtkGesture* LongPress = nullptr;
    GtkGesture* Taps = nullptr;
    bool LongPressed = false;
    TPointF PanStart;
    TPointF PanEnd;
    float PanDistance = 0;
    TPointF Velocity;
    guint PanFinish = 0;

    explicit TouchGestures(GtkWidget* surface)
    {
        Pan = gtk_gesture_drag_new(surface);
        Swipe = gtk_gesture_swipe_new(surface);
        LongPress = gtk_gesture_long_press_new(surface);
        Taps = gtk_gesture_multi_press_new(surface);
        for (GtkGesture* gesture : {Pan, Swipe, LongPress, Taps}) {
            gtk_gesture_single_set_touch_only(GTK_GESTURE_SINGLE(gesture), TRUE);
            // Before the pointer events that GTK makes of the touches, which the form takes.
            gtk_event_controller_set_propagation_phase(GTK_EVENT_CONTROLLER(gesture), GTK_PHASE_TARGET);
        }
        // Recognising one gesture does not keep the others from seeing the same touches.
        gtk_gesture_group(Pan, Swipe);
    }
    ~TouchGestures()
    {
        if (PanFinish)
            g_source_remove(PanFinish);
        for (GtkGesture* gesture : {Pan, Swipe, LongPress, Taps})
            g_object_unref(gesture);
    }
};

void GesturesDeleter::operator()(TouchGestures* gestures) const
{
    delete gestures;
}

void FormWindow::Gesture(int id, TPointF location, TInteractiveGestureFlags flags, float distance, TPointF inertia)
{
    TGestureEventInfo info;
    info.GestureID = id;
    info.Location = location;
    info.Flags = flags;
    info.Distance = distance;
    info.InertiaVector = inertia;
    if (id == igiLongTap || id == igiDoubleTap)
        info.TapLocation = location;
    Guarded([&] { FForm.HandleGesture(info); });
}

namespace {

void PanBegin(GtkGestureDrag*, gdouble x, gdouble y, gpointer self)
{
    auto* window = Self(self);
    window->Touch().PanStart = {static_cast<float>(x), static_cast<float>(y)};
    window->Gesture(igiPan, window->Touch().PanStart, {gfBegin}, 0, {});
}

void PanUpdate(GtkGestureDrag*, gdouble dx, gdouble dy, gpointer self)
{
    auto* window = Self(self);
    TPointF at = window->Touch().PanStart + TPointF{static_cast<float>(dx), static_cast<float>(dy)};
    window->Gesture(igiPan, at, {}, static_cast<float>(std::hypot(dx, dy)), {});
}

gboolean FinishPan(gpointer self)
{
    auto* window = Self(self);
    TouchGestures& touch = window->Touch();
    touch.PanFinish = 0;
    TPointF velocity = std::exchange(touch.Velocity, {});
    TPointF at = touch.PanEnd;
    float distance = touch.PanDistance;
    auto alive = window->Alive();
    if (std::hypot(velocity.X, velocity.Y) >= flickSpeed) {
        window->Gesture(igiPan, at, {gfInertia}, distance, velocity);
        if (!*alive)
            return G_SOURCE_REMOVE;
    }
    window->Gesture(igiPan, at, {gfEnd}, distance, {});
    return G_SOURCE_REMOVE;
}

void PanEnd(GtkGestureDrag*, gdouble dx, gdouble dy, gpointer self)
{
    // The speed of the flick comes from the swipe recogniser, which may hear of the lifted finger after
    // this one: the pan ends from the main loop, once both have.
    auto* window = Self(self);
    TouchGestures& touch = window->Touch();
    touch.PanEnd = touch.PanStart + TPointF{static_cast<float>(dx), static_cast<float>(dy)};
    touch.PanDistance = static_cast<float>(std::hypot(dx, dy));
    if (touch.PanFinish)
        return;
    touch.PanFinish = g_idle_add_full(G_PRIORITY_DEFAULT, FinishPan, window, nullptr);
}

void Swiped(GtkGestureSwipe*, gdouble vx, gdouble vy, gpointer self)
{
    Self(self)->Touch().Velocity = {static_cast<float>(vx), static_cast<float>(vy)};
}

void LongPressed(GtkGestureLongPress*, gdouble x, gdouble y, gpointer self)
{
    auto* window = Self(self);
    window->Touch().LongPressed = true;
    window->Gesture(igiLongTap, {static_cast<float>(x), static_cast<float>(y)}, {gfBegin}, 0, {});
}

void LongPressEnded(GtkGesture* gesture, GdkEventSequence* sequence, gpointer self)
{
    auto* window = Self(self);
    if (!window->Touch().LongPressed)
        return;
    window->Touch().LongPressed = false;
    gdouble x = 0;
    gdouble y = 0;
    gtk_gesture_get_point(gesture, sequence, &x, &y);
    window->Gesture(igiLongTap, {static_cast<float>(x), static_cast<float>(y)}, {gfEnd}, 0, {});
}

void Tapped(GtkGestureMultiPress*, gint count, gdouble x, gdouble y, gpointer self)
{
    if (count != 2)
        return;
    auto* window = Self(self);
    auto alive = window->Alive();
    TPointF at{static_cast<float>(x), static_cast<float>(y)};
    window->Gesture(igiDoubleTap, at, {gfBegin}, 0, {});
    if (*alive)
        window->Gesture(igiDoubleTap, at, {gfEnd}, 0, {});
}

} // namespace

void FormWindow::ConnectGestures()
{
    FGestures.reset(new TouchGestures(FSurface));
    g_signal_connect(FGestures->Pan, "drag-begin", G_CALLBACK(PanBegin), this);
    g_signal_connect(FGestures->Pan, "drag-update", G_CALLBACK(PanUpdate), this);
    g_signal_connect(FGestures->Pan, "drag-end", G_CALLBACK(PanEnd), this);
    g_signal_connect(FGestures->Swipe, "swipe", G_CALLBACK(Swiped), this);
    g_signal_connect(FGestures->LongPress, "pressed", G_CALLBACK(LongPressed), this);
    g_signal_connect(FGestures->LongPress, "end", G_CALLBACK(LongPressEnded), this);
    g_signal_connect(FGestures->Taps, "pressed", G_CALLBACK(Tapped), this);
}

void FormWindow::DisconnectGestures()
{
    if (!FGestures)
        return;
    for (GtkGesture* gesture : {FGestures->Pan, FGestures->Swipe, FGestures->LongPress, FGestures->Taps})
        g_signal_handlers_disconnect_by_data(gesture, this);
    FGestures.reset();
}

} // namespace fw::gtk
