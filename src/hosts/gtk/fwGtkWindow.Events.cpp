// Input of a form's surface: painting, pointer, wheel, keys, crossing, focus and the input method.

#include "hosts/gtk/fwGtkWindow.h"
#include "framework/core/fwStrUtils.h"
#include "framework/drawing/fwCanvas.h"
#include "hosts/gtk/fwGtkKeys.h"
#include "hosts/gtk/fwGtkNative.h"
#include "hosts/gtk/fwGtkPreedit.h"
#include "hosts/gtk/fwGtkWaits.h"

#include <gtk/gtk.h>

#include <cmath>

namespace fw::gtk {

namespace {

TShiftState ShiftOf(guint state, GdkEvent* event)
{
    TShiftState shift;
    if (state & GDK_SHIFT_MASK)
        shift.Include(ssShift);
    if (state & GDK_CONTROL_MASK)
        shift.Include(ssCtrl);
    if (state & GDK_MOD1_MASK)
        shift.Include(ssAlt);
    if (state & GDK_BUTTON1_MASK)
        shift.Include(ssLeft);
    if (state & GDK_BUTTON2_MASK)
        shift.Include(ssMiddle);
    if (state & GDK_BUTTON3_MASK)
        shift.Include(ssRight);
    if (GdkDevice* device = event ? gdk_event_get_source_device(event) : nullptr) {
        GdkInputSource source = gdk_device_get_source(device);
        if (source == GDK_SOURCE_TOUCHSCREEN)
            shift.Include(ssTouch);
        else if (source == GDK_SOURCE_PEN || source == GDK_SOURCE_ERASER)
            shift.Include(ssPen);
    }
    return shift;
}

/// The modifier that a modifier key itself stands for; GDK's state is the one from before the event.
std::optional<TShiftStateItem> ModifierOfKey(guint keyval)
{
    switch (keyval) {
    case GDK_KEY_Shift_L:
    case GDK_KEY_Shift_R:
        return ssShift;
    case GDK_KEY_Control_L:
    case GDK_KEY_Control_R:
        return ssCtrl;
    case GDK_KEY_Alt_L:
    case GDK_KEY_Alt_R:
    case GDK_KEY_Meta_L:
    case GDK_KEY_Meta_R:
        return ssAlt;
    default:
        return std::nullopt;
    }
}

bool IsKeypad(guint keyval)
{
    return keyval >= GDK_KEY_KP_Space && keyval <= GDK_KEY_KP_9;
}

/// A printable key is named after its unshifted symbol in the layout, as on Windows, and a key of another
/// script after the Latin symbol that another layout of the keyboard puts there (so Ctrl+C copies under a
/// Cyrillic layout too).
std::uint16_t VirtualKeyOf(const GdkEventKey* key)
{
    if (IsKeypad(key->keyval) || gdk_keyval_to_unicode(key->keyval) == 0)
        return VirtualKeyFromKeyval(key->keyval);
    GdkKeymap* keymap = gdk_keymap_get_for_display(gdk_window_get_display(key->window));
    GdkKeymapKey* keys = nullptr;
    guint* keyvals = nullptr;
    gint count = 0;
    std::uint16_t code = 0;
    if (gdk_keymap_get_entries_for_keycode(keymap, key->hardware_keycode, &keys, &keyvals, &count)) {
        for (int pass = 0; pass < 2 && code == 0; ++pass)
            for (gint i = 0; i < count && code == 0; ++i)
                if (keys[i].level == 0 && (pass == 1 || keys[i].group == key->group))
                    code = VirtualKeyFromKeyval(keyvals[i]);
        g_free(keys);
        g_free(keyvals);
    }
    return code ? code : VirtualKeyFromKeyval(key->keyval);
}

/// Copies an event for replay after a nested wait; the copy is freed once it is handled.
template <class Handler> bool HoldEvent(const std::shared_ptr<bool>& alive, GdkEvent* event, Handler handler)
{
    GdkEvent* copy = gdk_event_copy(event);
    RunOrHold([alive, copy, handler] {
        if (*alive)
            handler(copy);
        gdk_event_free(copy);
    });
    return true;
}

} // namespace

bool FormWindow::OwnEvent(GdkEvent* event) const
{
    // Events that native widgets on the surface leave go on to the surface: they are theirs, not the form's.
    return event->any.window == gtk_widget_get_window(FSurface);
}

void FormWindow::ExcludeNatives(cairo_t* cr, const GdkRectangle& clip) const
{
    // A control shown natively is not painted by the form, whose painting would show through a widget
    // without a background of its own (a label, a check box): its place gets the form's background.
    cairo_region_t* region = cairo_region_create_rectangle(&clip);
    bool any = false;
    for (const auto& [control, widget] : FNatives) {
        TControl* shown = widget->Control();
        if (!shown || !gtk_widget_get_visible(widget->Widget()))
            continue;
        TRectF rect = shown->AbsoluteRect();
        cairo_rectangle_int_t place{Round(rect.Left), Round(rect.Top), Round(rect.Width()), Round(rect.Height())};
        cairo_region_subtract_rectangle(region, &place);
        any = true;
    }
    if (any) {
        TAlphaColor fill = FForm.Fill;
        cairo_set_source_rgba(
            cr, RedOf(fill) / 255.0, GreenOf(fill) / 255.0, BlueOf(fill) / 255.0, AlphaOf(fill) / 255.0);
        cairo_paint(cr);
        gdk_cairo_region(cr, region);
        cairo_clip(cr);
    }
    cairo_region_destroy(region);
}

bool FormWindow::OnDraw(cairo_t* cr)
{
    if (Holding()) {
        auto alive = FAlive;
        RunOrHold([this, alive] {
            if (*alive)
                RepaintAll();
        });
        return FALSE;
    }
    // GTK takes the clip of an embedded surface's native children as if they stood in the application's
    // window, so the context may reach beyond the surface: the form paints its own area only.
    cairo_rectangle(cr, 0, 0, gtk_widget_get_allocated_width(FSurface), gtk_widget_get_allocated_height(FSurface));
    cairo_clip(cr);
    GdkRectangle clip;
    if (!gdk_cairo_get_clip_rectangle(cr, &clip))
        return FALSE;
    // Controls tell of their own moves, not of their parents' (a scrolled content): the widgets follow
    // here, where a scroll shows.
    for (auto& [control, widget] : FNatives)
        widget->Update(ncBounds);
    TRectF area{static_cast<float>(clip.x), static_cast<float>(clip.y), static_cast<float>(clip.x + clip.width),
        static_cast<float>(clip.y + clip.height)};
    // GDK's context draws in logical units already; the canvas applies the scale itself, on device pixels,
    // and so knows the resolution that pictures are drawn at.
    double scale = Scale();
    cairo_save(cr);
    ExcludeNatives(cr, clip);
    cairo_scale(cr, 1 / scale, 1 / scale);
    Guarded([&] {
        TCanvas canvas(cr, static_cast<float>(scale));
        FForm.HandlePaint(canvas, area);
    });
    cairo_restore(cr);
    return FALSE; // the native widgets on the surface are drawn after the form
}

bool FormWindow::OnButton(GdkEvent* event)
{
    if (Holding())
        return HoldEvent(FAlive, event, [this](GdkEvent* e) { OnButton(e); });
    const GdkEventButton& b = event->button;
    if (!OwnEvent(event))
        return FALSE;
    // GTK adds a 2-press and a 3-press event to the plain presses; the form counts clicks itself.
    if (b.type != GDK_BUTTON_PRESS && b.type != GDK_BUTTON_RELEASE)
        return TRUE;
    TMouseButton button;
    TShiftStateItem held;
    switch (b.button) {
    case GDK_BUTTON_PRIMARY:
        button = mbLeft;
        held = ssLeft;
        break;
    case GDK_BUTTON_MIDDLE:
        button = mbMiddle;
        held = ssMiddle;
        break;
    case GDK_BUTTON_SECONDARY:
        button = mbRight;
        held = ssRight;
        break;
    default:
        return FALSE;
    }
    TShiftState shift = ShiftOf(b.state, event);
    FHost.LastPointer = {static_cast<float>(b.x_root), static_cast<float>(b.y_root)};
    TPointF point{static_cast<float>(b.x), static_cast<float>(b.y)};
    if (b.type == GDK_BUTTON_PRESS) {
        // From another widget of the application the focus comes to the form; within the form it follows
        // the form's focused control, which the press may change.
        if (!FocusWithin())
            gtk_widget_grab_focus(FSurface);
        shift.Include(held);
        Guarded([&] { FForm.HandleMouseDown(button, shift, point); });
    } else {
        shift.Exclude(held);
        Guarded([&] { FForm.HandleMouseUp(button, shift, point); });
    }
    return TRUE;
}

bool FormWindow::OnMotion(GdkEvent* event)
{
    if (Holding())
        return HoldEvent(FAlive, event, [this](GdkEvent* e) { OnMotion(e); });
    const GdkEventMotion& m = event->motion;
    if (!OwnEvent(event))
        return FALSE;
    FHost.LastPointer = {static_cast<float>(m.x_root), static_cast<float>(m.y_root)};
    TPointF point{static_cast<float>(m.x), static_cast<float>(m.y)};
    TShiftState shift = ShiftOf(m.state, event);
    Guarded([&] { FForm.HandleMouseMove(shift, point); });
    return TRUE;
}

bool FormWindow::OnScroll(GdkEvent* event)
{
    if (Holding())
        return HoldEvent(FAlive, event, [this](GdkEvent* e) { OnScroll(e); });
    const GdkEventScroll& s = event->scroll;
    if (!OwnEvent(event))
        return FALSE;
    TShiftState shift = ShiftOf(s.state, event);
    TShiftState horizontal = shift + TShiftState{ssHorizontal};
    TPointF point{static_cast<float>(s.x), static_cast<float>(s.y)};
    auto alive = FAlive;
    auto wheel = [&](TShiftState state, int delta) {
        if (delta != 0 && *alive)
            Guarded([&] { FForm.HandleMouseWheel(state, delta, point); });
    };
    constexpr int notch = 120;
    switch (s.direction) {
    case GDK_SCROLL_UP:
        wheel(shift, notch);
        break;
    case GDK_SCROLL_DOWN:
        wheel(shift, -notch);
        break;
    case GDK_SCROLL_LEFT:
        wheel(horizontal, notch);
        break;
    case GDK_SCROLL_RIGHT:
        wheel(horizontal, -notch);
        break;
    case GDK_SCROLL_SMOOTH: {
        // Touchpads send fractions of a notch; what is below one 120th is kept for the next event.
        FWheelRestY -= static_cast<float>(s.delta_y) * notch;
        FWheelRestX -= static_cast<float>(s.delta_x) * notch;
        int dy = Round(std::trunc(FWheelRestY));
        int dx = Round(std::trunc(FWheelRestX));
        FWheelRestY -= static_cast<float>(dy);
        FWheelRestX -= static_cast<float>(dx);
        wheel(shift, dy);
        wheel(horizontal, dx);
        break;
    }
    }
    return TRUE;
}

bool FormWindow::OnKey(GdkEvent* event)
{
    if (Holding())
        return HoldEvent(FAlive, event, [this](GdkEvent* e) { OnKey(e); });
    auto alive = FAlive;
    GdkEventKey* key = &event->key;
    if (!gtk_widget_is_focus(FSurface)) {
        // A native widget of the form has the focus and left this key: Tab is the form's, which moves the
        // focus in its own order, and so are the keys of a dialog: Enter and Escape for its default and
        // cancel buttons, Alt with an accelerator.
        const TShiftState shift = ShiftOf(key->state, event);
        const std::uint16_t code = VirtualKeyOf(key);
        const bool tab = key->keyval == GDK_KEY_Tab || key->keyval == GDK_KEY_ISO_Left_Tab;
        const bool dialogKey = code == vk::Return || code == vk::Escape
            || (shift.Has(ssAlt) && ((code >= u'A' && code <= u'Z') || (code >= u'0' && code <= u'9')));
        if (!tab && !dialogKey)
            return FALSE;
        if (key->type == GDK_KEY_PRESS)
            Guarded([&] { FForm.HandleKeyDown(tab ? 9 : code, tab ? 9 : 0, shift); });
        return TRUE;
    }
    if (FTextFocused) {
        FFilteredKey = event;
        FFilteredKeyDelivered = false;
        bool filtered = gtk_im_context_filter_keypress(FInputMethod, key);
        if (!*alive)
            return TRUE;
        FFilteredKey = nullptr;
        if (filtered || FFilteredKeyDelivered)
            return TRUE;
    }
    bool press = key->type == GDK_KEY_PRESS;
    TShiftState shift = ShiftOf(key->state, event);
    if (auto modifier = ModifierOfKey(key->keyval))
        press ? shift.Include(*modifier) : shift.Exclude(*modifier);
    std::uint16_t code = VirtualKeyOf(key);
    char32_t character = gdk_keyval_to_unicode(key->keyval);
    Guarded([&] {
        if (press)
            FForm.HandleKeyDown(code, character, shift);
        else
            FForm.HandleKeyUp(code, character, shift);
    });
    return TRUE;
}

void FormWindow::OnCommit(const char* text)
{
    // Plain typing commits the character of the key at once: that is delivered as the key itself, with
    // its code. Anything composed comes as text.
    if (FFilteredKey && !FComposing && FFilteredKey->type == GDK_KEY_PRESS) {
        GdkEventKey* key = &FFilteredKey->key;
        gunichar character = gdk_keyval_to_unicode(key->keyval);
        char own[8] = {};
        if (character)
            g_unichar_to_utf8(character, own);
        if (character && std::string_view(own) == text) {
            FFilteredKeyDelivered = true;
            TShiftState shift = ShiftOf(key->state, FFilteredKey);
            std::uint16_t code = VirtualKeyOf(key);
            Guarded([&] { FForm.HandleKeyDown(code, character, shift); });
            return;
        }
    }
    UnicodeString committed = Utf16(text);
    Guarded([&] { FForm.HandleTextCommit(committed); });
}

void FormWindow::OnPreeditStart()
{
    FComposing = true;
    Guarded([&] { FForm.HandleCompositionStart(); });
}

void FormWindow::OnPreeditChanged()
{
    gchar* text = nullptr;
    PangoAttrList* attributes = nullptr;
    gint cursor = 0;
    gtk_im_context_get_preedit_string(FInputMethod, &text, &attributes, &cursor);
    MarkedText marked = MarkedTextOf(text, attributes, cursor);
    if (attributes)
        pango_attr_list_unref(attributes);
    g_free(text);
    Guarded([&] { FForm.HandleCompositionUpdate(marked.Text, marked.Attributes, marked.Cursor); });
    auto alive = FAlive;
    if (*alive)
        UpdateCursorLocation();
}

void FormWindow::OnPreeditEnd()
{
    FComposing = false;
    Guarded([&] { FForm.HandleCompositionEnd(); });
}

bool FormWindow::OnRetrieveSurrounding()
{
    ITextInput* input = FForm.FocusedTextInput();
    TTextService* service = input ? input->GetTextService() : nullptr;
    if (!service)
        return FALSE;
    std::string text = Utf8(service->Text());
    // The caret column counts UTF-16 units; GTK wants a byte index.
    UnicodeView units(service->Text());
    auto column = static_cast<std::size_t>(std::clamp(service->CaretPosition().Pos, 0, int(units.size())));
    std::size_t cursor = Utf8(units.substr(0, column)).size();
    gtk_im_context_set_surrounding(
        FInputMethod, text.c_str(), static_cast<gint>(text.size()), static_cast<gint>(cursor));
    return TRUE;
}

bool FormWindow::OnDeleteSurrounding(int offset, int count)
{
    // Controls take text only as key presses, so the deletion is typed: Backspace for what ends at the
    // caret, Delete for what starts there. Other ranges are refused.
    std::uint16_t code;
    if (offset == 0)
        code = 46;
    else if (offset < 0 && offset + count == 0)
        code = 8;
    else
        return FALSE;
    auto alive = FAlive;
    for (int i = 0; i < count && *alive; ++i)
        Guarded([&] {
            FForm.HandleKeyDown(code, 0, {});
            FForm.HandleKeyUp(code, 0, {});
        });
    return TRUE;
}

bool FormWindow::OnCrossing(GdkEvent* event)
{
    if (Holding())
        return HoldEvent(FAlive, event, [this](GdkEvent* e) { OnCrossing(e); });
    const GdkEventCrossing& c = event->crossing;
    if (!OwnEvent(event))
        return FALSE;
    // Moving onto a native widget of the form is no leaving.
    if (c.detail == GDK_NOTIFY_INFERIOR)
        return FALSE;
    FHost.LastPointer = {static_cast<float>(c.x_root), static_cast<float>(c.y_root)};
    if (c.type == GDK_ENTER_NOTIFY) {
        TPointF point{static_cast<float>(c.x), static_cast<float>(c.y)};
        TShiftState shift = ShiftOf(c.state, event);
        Guarded([&] { FForm.HandleMouseMove(shift, point); });
    } else if (c.mode == GDK_CROSSING_NORMAL || c.mode == GDK_CROSSING_UNGRAB) {
        Guarded([&] { FForm.HandleMouseLeave(); });
    }
    return FALSE;
}

bool FormWindow::OnFocus(bool in)
{
    if (in)
        TextInputChanged();
    else
        FocusTextInput(false);
    FocusChanged();
    return FALSE;
}

bool FormWindow::OnSizeAllocate(int width, int height)
{
    if (Holding()) {
        // Run later, outside the allocation: the widgets' moves then ask for a layout of their own.
        RunOrHold([this, alive = FAlive, width, height] {
            if (*alive)
                OnSizeAllocate(width, height);
        });
        return false;
    }
    TSizeF size{static_cast<float>(width), static_cast<float>(height)};
    if (size == FSize)
        return false;
    FSize = size;
    auto alive = FAlive;
    Guarded([&] { FForm.HandleResize(size); });
    return *alive && !FNatives.empty();
}

bool FormWindow::OnDelete()
{
    RunOrHold([this, alive = FAlive] {
        if (*alive)
            Guarded([&] { FForm.HandleCloseRequest(); });
    });
    return TRUE; // the form decides whether the window goes
}

} // namespace fw::gtk
