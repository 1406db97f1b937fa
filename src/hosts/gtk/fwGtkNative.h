#pragma once

// Controls that the GTK host shows as native widgets: the control stays the model (its value, text and
// state), the widget shows it and hands the user's changes back to it.

#include "framework/controls/fwControl.h"
#include "hosts/gtk/fwGtkHost.Impl.h"

#include <memory>

typedef struct _GtkWidget GtkWidget;

namespace fw::gtk {

class FormWindow;

class NativeWidget {
public:
    /// The widget for a control of a native kind, placed on the window's surface; null for other kinds.
    static std::unique_ptr<NativeWidget> Make(FormWindow& window, TControl& control);
    virtual ~NativeWidget();
    NativeWidget(const NativeWidget&) = delete;
    NativeWidget& operator=(const NativeWidget&) = delete;

    /// The control moved or changed state: the widget follows.
    void Update(TNativeChange change);
    GtkWidget* Widget() const { return FWidget; }
    TControl* Control() const { return FControl.Get(); }
    /// The focus moved into the widget: the model takes it too.
    void Focused();
    FormWindow& Window() const { return FWindow; }

protected:
    NativeWidget(FormWindow& window, TControl& control, GtkWidget* widget);
    /// Puts the model's state into the widget; the widget's own signals are muted meanwhile.
    virtual void Sync() = 0;
    /// True while Sync runs, so that the widget's change signals don't write back.
    bool Syncing() const { return FSyncing; }
    void Place();
    /// Hands a change that the user made in the widget to the model. The model's notices that follow are
    /// not put back into the widget, which shows the change already. False when the widget went away.
    template <class F> bool FromWidget(F&& write);

    FormWindow& FWindow;
    Weak<TControl> FControl;
    GtkWidget* FWidget = nullptr;

    /// Places the widget and puts the whole model into it.
    void SyncAll();

private:
    struct Placement {
        int X = -1;
        int Y = -1;
        int Width = 0;
        int Height = 0;
        friend bool operator==(const Placement&, const Placement&) = default;
    };
    Placement FPlace;
    bool FSyncing = false;
    bool FWriting = false;
    std::shared_ptr<bool> FAlive = std::make_shared<bool>(true);
};

template <class F> bool NativeWidget::FromWidget(F&& write)
{
    if (FSyncing || FWriting || !FControl.Get())
        return false;
    auto alive = FAlive;
    FWriting = true;
    Guarded(write);
    if (!*alive)
        return false;
    FWriting = false;
    return true;
}

} // namespace fw::gtk
