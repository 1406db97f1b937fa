#pragma once

// The window of one form: a top-level GtkWindow, or none when the application packs the form's widget
// itself. The form's surface is a GtkFixed with a window of its own: the form paints on it, it takes the
// pointer, keys and the input method, it is the drop target, and native widgets are placed on it.

#include "framework/controls/fwForm.h"
#include "hosts/gtk/fwGtkHost.Impl.h"

#include <map>
#include <memory>

struct _cairo;
struct _cairo_rectangle_int;
typedef struct _GdkDragContext GdkDragContext;
typedef struct _GtkIMContext GtkIMContext;
typedef union _GdkEvent GdkEvent;

namespace fw::gtk {

class NativeWidget;
struct DropState;
struct DragSourceState;
// Defined beside the drag code, which alone knows these states.
struct TouchGestures;
struct GesturesDeleter {
    void operator()(TouchGestures* gestures) const;
};
struct DragStateDeleter {
    void operator()(DropState* state) const;
    void operator()(DragSourceState* state) const;
};

class FormWindow : public THostWindow {
public:
    FormWindow(std::shared_ptr<TGtkHost::Impl> host, TForm& form, bool embedded);
    ~FormWindow() override;

    void SetCaption(UnicodeView caption) override;
    void SetBorder(bool resizable, bool minimize, bool maximize) override;
    void SetBounds(const TRectF& screenBounds) override;
    void Show() override;
    void Hide() override;
    void Invalidate(const TRectF& area) override;
    float Scale() const override;
    TPointF ClientToScreen(TPointF point) const override;
    TPointF ScreenToClient(TPointF point) const override;
    void SetCursor(TCursor cursor) override;
    void CaptureMouse() override;
    void ReleaseMouse() override;
    void TextInputChanged() override;
    void NativeControlChanged(TControl& control, TNativeChange change) override;

    TForm& Form() const { return FForm; }
    /// The widget that shows the form: the surface, packed into the top-level window unless embedded.
    GtkWidget* Widget() const { return FSurface; }
    GtkWidget* Toplevel() const { return FToplevel; }
    /// Takes the surface out of its own top-level window, for the application to pack.
    void Embed();
    /// Starts a drag of this form's data with the event that is being handled.
    void BeginDrag(std::shared_ptr<const TDragObject> data, const TBitmap* preview);

    // The handlers of the surface's signals (fwGtkWindow.Events.cpp).
    bool OnDraw(struct _cairo* cr);
    bool OnButton(GdkEvent* event);
    bool OnMotion(GdkEvent* event);
    bool OnScroll(GdkEvent* event);
    bool OnKey(GdkEvent* event);
    bool OnCrossing(GdkEvent* event);
    bool OnFocus(bool in);
    /// True when the form was resized and has native widgets, which the surface must then place again.
    bool OnSizeAllocate(int width, int height);
    bool OnDelete();
    void OnCommit(const char* text);
    void OnPreeditStart();
    void OnPreeditChanged();
    void OnPreeditEnd();
    bool OnRetrieveSurrounding();
    bool OnDeleteSurrounding(int offset, int count);

    // Drag and drop (fwGtkWindow.Drag.cpp).
    bool OnDragMotion(GdkDragContext* context, int x, int y, unsigned time);
    void OnDragLeave(GdkDragContext* context, unsigned time);
    bool OnDragDrop(GdkDragContext* context, int x, int y, unsigned time);
    void OnDragDataReceived(GdkDragContext* context, int x, int y, void* data, unsigned info, unsigned time);
    void OnDragDataGet(GdkDragContext* context, void* data, unsigned info);
    void OnDragEnd(GdkDragContext* context);

    /// The keyboard focus moved within the window, or the window was activated or deactivated: the form
    /// hears of its activation once that has settled (GTK tells the widget that loses the focus before
    /// the one that gains it).
    void FocusChanged();

    /// Gestures of the touch screen (fwGtkWindow.Gestures.cpp).
    void Gesture(int id, TPointF location, TInteractiveGestureFlags flags, float distance, TPointF inertia);
    TouchGestures& Touch() const { return *FGestures; }

    /// Set while the window lives; handlers copy it before they call the form, which may free the window.
    std::shared_ptr<bool> Alive() const { return FAlive; }

private:
    friend class NativeWidget;
    void Connect();
    void ConnectGestures();
    void DisconnectGestures();
    bool OwnEvent(GdkEvent* event) const;
    void ExcludeNatives(struct _cairo* cr, const struct _cairo_rectangle_int& clip) const;
    void ConnectDrop();
    void FocusTextInput(bool focused);
    /// Moves GTK's focus to the widget of the form's focused control (a native one, or the surface).
    void SyncFocus();
    /// GTK's focus widget of the toplevel, and whether it is the surface or a native widget on it.
    GtkWidget* FocusWidget() const;
    bool FocusWithin() const;
    void CheckActive();
    void UpdateCursorLocation();
    void RepaintAll();

    std::shared_ptr<TGtkHost::Impl> FKeepHost;
    TGtkHost::Impl& FHost;
    TForm& FForm;
    std::shared_ptr<bool> FAlive = std::make_shared<bool>(true);
    GtkWidget* FToplevel = nullptr;
    GtkWidget* FSurface = nullptr;
    GtkIMContext* FInputMethod = nullptr;
    bool FTextFocused = false;
    bool FComposing = false;
    /// The key press that the input method is filtering: a commit of just its character is that key.
    GdkEvent* FFilteredKey = nullptr;
    bool FFilteredKeyDelivered = false;
    float FWheelRestX = 0;
    float FWheelRestY = 0;
    TSizeF FSize;
    bool FCaptured = false;
    bool FActive = false;
    unsigned FActiveCheck = 0;
    std::map<const TControl*, std::unique_ptr<NativeWidget>> FNatives;
    std::unique_ptr<DropState, DragStateDeleter> FDrop;
    std::unique_ptr<DragSourceState, DragStateDeleter> FDragSource;
    std::unique_ptr<TouchGestures, GesturesDeleter> FGestures;
};

} // namespace fw::gtk
