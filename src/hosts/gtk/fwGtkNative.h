#pragma once

// Controls that the GTK host shows as native widgets: the control stays the model (its value, text and
// state), the widget shows it and hands the user's changes back to it.

#include "framework/controls/fwControl.h"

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

protected:
    NativeWidget(FormWindow& window, TControl& control, GtkWidget* widget);
    /// Puts the model's state into the widget; the widget's own signals are muted meanwhile.
    virtual void Sync() = 0;
    /// True while Sync runs, so that the widget's change signals don't write back.
    bool Syncing() const { return FSyncing; }
    void Place();

    FormWindow& FWindow;
    Weak<TControl> FControl;
    GtkWidget* FWidget = nullptr;

private:
    void SyncAll();
    bool FSyncing = false;
};

} // namespace fw::gtk
