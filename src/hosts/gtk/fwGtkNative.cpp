#include "hosts/gtk/fwGtkNative.h"

#include "framework/controls/fwScrollBox.h"
#include "framework/controls/fwTimer.h"
#include "framework/core/fwStrUtils.h"
#include "hosts/gtk/fwGtkWindow.h"

#include <gtk/gtk.h>

namespace fw::gtk {

NativeWidget::NativeWidget(FormWindow& window, TControl& control, GtkWidget* widget)
    : FWindow(window), FControl(&control), FWidget(widget)
{
    g_object_ref_sink(FWidget);
    gtk_fixed_put(GTK_FIXED(FWindow.Widget()), FWidget, 0, 0);
}

NativeWidget::~NativeWidget()
{
    g_signal_handlers_disconnect_by_data(FWidget, this);
    gtk_widget_destroy(FWidget);
    g_object_unref(FWidget);
}

void NativeWidget::Place()
{
    TControl* control = FControl.Get();
    if (!control)
        return;
    TRectF rect = control->AbsoluteRect();
    gtk_fixed_move(GTK_FIXED(FWindow.Widget()), FWidget, Round(rect.Left), Round(rect.Top));
    gtk_widget_set_size_request(FWidget, std::max(1, Round(rect.Width())), std::max(1, Round(rect.Height())));
    gtk_widget_set_visible(FWidget, control->ParentedVisible() && control->Form() == &FWindow.Form());
    gtk_widget_set_sensitive(FWidget, control->AbsoluteEnabled());
    gtk_widget_set_tooltip_text(
        FWidget, control->ShowHint && !control->Hint.empty() ? Utf8(control->Hint).c_str() : nullptr);
}

void NativeWidget::SyncAll()
{
    FSyncing = true;
    Place();
    if (FControl.Get())
        Sync();
    FSyncing = false;
}

void NativeWidget::Update(TNativeChange change)
{
    if (change == ncBounds)
        Place();
    else
        SyncAll();
}

namespace {

class NativeScrollBar : public NativeWidget {
public:
    NativeScrollBar(FormWindow& window, TScrollBar& bar)
        : NativeWidget(window, bar,
            gtk_scrollbar_new(
                bar.Orientation() == orHorizontal ? GTK_ORIENTATION_HORIZONTAL : GTK_ORIENTATION_VERTICAL, nullptr))
    {
        g_signal_connect(gtk_range_get_adjustment(GTK_RANGE(FWidget)), "value-changed", G_CALLBACK(Changed), this);
    }

    ~NativeScrollBar() override
    {
        g_signal_handlers_disconnect_by_data(gtk_range_get_adjustment(GTK_RANGE(FWidget)), this);
    }

protected:
    void Sync() override
    {
        auto* bar = static_cast<TScrollBar*>(FControl.Get());
        gtk_orientable_set_orientation(GTK_ORIENTABLE(FWidget),
            bar->Orientation() == orHorizontal ? GTK_ORIENTATION_HORIZONTAL : GTK_ORIENTATION_VERTICAL);
        double page = bar->ViewportSize();
        gtk_adjustment_configure(gtk_range_get_adjustment(GTK_RANGE(FWidget)), bar->Value(), bar->Min(),
            std::max(bar->Max(), bar->Min()), bar->SmallChange, page > 0 ? page : bar->SmallChange * 10, page);
    }

private:
    static void Changed(GtkAdjustment* adjustment, gpointer self)
    {
        auto* widget = static_cast<NativeScrollBar*>(self);
        auto* bar = static_cast<TScrollBar*>(widget->FControl.Get());
        if (!bar || widget->Syncing())
            return;
        float value = static_cast<float>(gtk_adjustment_get_value(adjustment));
        Guarded([&] { bar->SetValue(value); });
    }
};

} // namespace

std::unique_ptr<NativeWidget> NativeWidget::Make(FormWindow& window, TControl& control)
{
    std::unique_ptr<NativeWidget> widget;
    switch (control.NativeKind()) {
    case nkScrollBar:
        widget = std::make_unique<NativeScrollBar>(window, static_cast<TScrollBar&>(control));
        break;
    default:
        return nullptr;
    }
    widget->SyncAll();
    return widget;
}

} // namespace fw::gtk
