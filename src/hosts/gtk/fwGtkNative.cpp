/*
 * Shows controls as native GTK widgets and keeps the two in step in both directions. A change in
 * the model arrives through Update, which places the widget and lets the subclass's Sync copy the
 * state into it. A change by the user arrives as a GTK signal, whose handler writes it to the
 * model through FromWidget. The flags FSyncing and FWriting stop either direction from echoing
 * back into the other. Writing to the model can run code that destroys the control or the widget,
 * so handlers check that both still exist before they go on.
 */
#include "hosts/gtk/fwGtkNative.h"

#include "framework/controls/fwScrollBox.h"
#include "framework/controls/fwStdCtrls.h"
#include "framework/controls/fwTimer.h"
#include "framework/core/fwStrUtils.h"
#include "hosts/gtk/fwGtkWindow.h"

#include <gtk/gtk.h>

namespace fw::gtk {

namespace {

// Declared ahead because the constructor connects these handlers before their bodies appear.
gboolean FocusInSignal(GtkWidget*, GdkEvent*, gpointer self);
gboolean FocusOutSignal(GtkWidget*, GdkEvent*, gpointer self);

/// Lets a widget take the height that its control has, below the theme's minimum (a dialog's buttons of
/// 22 units), without its content moving out of the frame.
GtkCssProvider* ModelSizes()
{
    // One provider serves all native widgets and is kept for the life of the program; it is built
    // on the first call.
    static GtkCssProvider* provider = [] {
        GtkCssProvider* css = gtk_css_provider_new();
        gtk_css_provider_load_from_data(
            css, "button, entry { min-height: 0; padding-top: 0; padding-bottom: 0; }", -1, nullptr);
        return css;
    }();
    return provider;
}

} // namespace

NativeWidget::NativeWidget(FormWindow& window, TControl& control, GtkWidget* widget)
    : FWindow(window), FControl(&control), FWidget(widget)
{
    // A new widget carries a floating reference. Sinking it makes this object an owner, so that
    // FWidget stays a valid pointer even after the container has let go of it.
    g_object_ref_sink(FWidget);
    gtk_style_context_add_provider(gtk_widget_get_style_context(FWidget), GTK_STYLE_PROVIDER(ModelSizes()),
        GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    // The position is provisional: the first Place moves the widget to where its control is and
    // decides whether it shows.
    gtk_fixed_put(GTK_FIXED(FWindow.Widget()), FWidget, 0, 0);
    // The handlers receive a raw pointer to this object, so the destructor has to disconnect them.
    g_signal_connect(FWidget, "focus-in-event", G_CALLBACK(FocusInSignal), this);
    g_signal_connect(FWidget, "focus-out-event", G_CALLBACK(FocusOutSignal), this);
}

// The order matters. FAlive goes first, so that a FromWidget still running further up the stack
// learns that it must not touch the object. The signals go before the widget is destroyed, as
// destruction may move the focus and would call back into an object that is half gone. The
// reference taken in the constructor goes last.
NativeWidget::~NativeWidget()
{
    *FAlive = false;
    g_signal_handlers_disconnect_by_data(FWidget, this);
    gtk_widget_destroy(FWidget);
    g_object_unref(FWidget);
}

void NativeWidget::Place()
{
    // The reference is weak: the control may be gone before its widget, and then there is nothing
    // to follow.
    TControl* control = FControl.Get();
    if (!control)
        return;
    TRectF rect = control->AbsoluteRect();
    // Sizes are at least 1, so a control 0.3 wide gets a widget 1 wide. As a fresh Placement has
    // width 0, the first call differs from it and moves the widget in any case.
    Placement place{
        Round(rect.Left), Round(rect.Top), std::max(1, Round(rect.Width())), std::max(1, Round(rect.Height()))};
    // Moving a widget asks for a new layout even when nothing changed, and the layout for a new paint.
    if (place != FPlace) {
        FPlace = place;
        gtk_fixed_move(GTK_FIXED(FWindow.Widget()), FWidget, place.X, place.Y);
        gtk_widget_set_size_request(FWidget, place.Width, place.Height);
    }
    // A widget cannot be clipped by the controls around it: one scrolled out of sight is hidden.
    bool visible
        = control->ParentedVisible() && control->Form() == &FWindow.Form() && !control->GetClipRect().IsEmpty();
    // Visibility, sensitivity and tooltip are each compared first and set only on a difference, so
    // that a repeated Place stays cheap.
    if (visible != static_cast<bool>(gtk_widget_get_visible(FWidget)))
        gtk_widget_set_visible(FWidget, visible);
    if (static_cast<bool>(gtk_widget_get_sensitive(FWidget)) != control->AbsoluteEnabled())
        gtk_widget_set_sensitive(FWidget, control->AbsoluteEnabled());
    // A control that shows no hint counts as one with an empty hint, and an empty hint removes the
    // tooltip by passing null.
    std::string hint = control->ShowHint() ? Utf8(control->Hint) : std::string();
    gchar* shown = gtk_widget_get_tooltip_text(FWidget);
    if (hint != (shown ? shown : ""))
        gtk_widget_set_tooltip_text(FWidget, hint.empty() ? nullptr : hint.c_str());
    // GTK returned a copy of the text, which the caller has to free, though not before the
    // comparison above is done.
    g_free(shown);
}

void NativeWidget::SyncAll()
{
    // GTK emits change signals for changes made by code as well as by the user. With the flag up,
    // FromWidget refuses them, so the model isn't written with its own values.
    FSyncing = true;
    Place();
    if (FControl.Get())
        Sync();
    FSyncing = false;
}

// Bounds are followed even while a user's change is being written, since the widget can't know
// about them. Other notices are dropped during that time: they would put text back into an entry
// in the middle of the user's typing.
void NativeWidget::Update(TNativeChange change)
{
    if (change == ncBounds)
        Place();
    else if (!FWriting)
        SyncAll();
}

void NativeWidget::Focused()
{
    if (!*FWindow.Alive())
        return; // the window is going
    // The window hears of the focus first, whether or not the model already has it.
    FWindow.FocusChanged();
    TControl* control = FControl.Get();
    // The model takes the focus only if it lacks it, which also ends the round when the model
    // itself had moved the focus here. SetFocus may run code that destroys this widget, so nothing
    // is touched after it.
    if (control && !control->IsFocused() && !FSyncing)
        FromWidget([&] { control->SetFocus(); });
}

namespace {

gboolean FocusInSignal(GtkWidget*, GdkEvent*, gpointer self)
{
    static_cast<NativeWidget*>(self)->Focused();
    // FALSE lets GTK's own focus handling run after this handler.
    return FALSE;
}

gboolean FocusOutSignal(GtkWidget*, GdkEvent*, gpointer self)
{
    // Only the window is told; the control itself is not asked to give up the focus here.
    static_cast<NativeWidget*>(self)->Window().FocusChanged();
    return FALSE;
}

guint16 Channel(std::uint8_t value)
{
    // Spreads 8 bits over 16 so that both ends meet: 255 * 257 = 65535, and 128 becomes 32896.
    return static_cast<guint16>(value * 257);
}

/// The control's font and colour as Pango attributes, for the label inside a native widget.
PangoAttrList* TextAttributes(const TTextControl& control)
{
    // The caller owns the returned list and has to unref it. The list in turn takes over each
    // attribute inserted into it.
    PangoAttrList* list = pango_attr_list_new();
    const TFont& font = control.Font();
    PangoFontDescription* description = pango_font_description_new();
    // Without a family the attribute leaves that choice to the widget's own font.
    if (!font.Family().empty())
        pango_font_description_set_family(description, Utf8(font.Family()).c_str());
    // An absolute size is in device units, not points, and Pango counts in 1/1024 of them: size 12
    // is passed as 12288.
    pango_font_description_set_absolute_size(description, font.Size() * PANGO_SCALE);
    if (font.Style().Has(fsBold))
        pango_font_description_set_weight(description, PANGO_WEIGHT_BOLD);
    if (font.Style().Has(fsItalic))
        pango_font_description_set_style(description, PANGO_STYLE_ITALIC);
    pango_attr_list_insert(list, pango_attr_font_desc_new(description));
    // The attribute holds a copy of the description, so this one is freed here.
    pango_font_description_free(description);
    if (font.Style().Has(fsUnderline))
        pango_attr_list_insert(list, pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
    if (font.Style().Has(fsStrikeOut))
        pango_attr_list_insert(list, pango_attr_strikethrough_new(TRUE));
    // A disabled control's text takes the theme's colour for that.
    if (!control.AbsoluteEnabled())
        return list;
    TAlphaColor color = control.FontColor();
    pango_attr_list_insert(
        list, pango_attr_foreground_new(Channel(RedOf(color)), Channel(GreenOf(color)), Channel(BlueOf(color))));
    // Pango's foreground attribute has no alpha, so opacity travels in an attribute of its own.
    pango_attr_list_insert(list, pango_attr_foreground_alpha_new(Channel(AlphaOf(color))));
    return list;
}

void ShowText(GtkWidget* label, const TTextControl& control)
{
    const UnicodeString shown = control.DisplayText();
    std::string text = Utf8(shown);
    if (text != gtk_label_get_text(GTK_LABEL(label)))
        gtk_label_set_text(GTK_LABEL(label), text.c_str());
    PangoAttrList* attributes = TextAttributes(control);
    // The accelerator is underlined; the form, not GTK, acts on it.
    if (int index = control.AcceleratorIndex(); index >= 0) {
        const auto at = static_cast<std::size_t>(index);
        PangoAttribute* underline = pango_attr_underline_new(PANGO_UNDERLINE_SINGLE);
        // Pango wants byte offsets into the UTF-8 text, while the index counts UTF-16 units, so
        // the parts are converted and measured. With "Öffnen" and index 1, "Ö" takes two bytes,
        // and the underline runs from 2 to 3.
        underline->start_index = static_cast<guint>(Utf8(UnicodeView(shown).substr(0, at)).size());
        underline->end_index
            = underline->start_index + static_cast<guint>(Utf8(UnicodeView(shown).substr(at, 1)).size());
        pango_attr_list_insert(attributes, underline);
    }
    gtk_label_set_attributes(GTK_LABEL(label), attributes);
    // The label keeps its own reference to the list; this drops the one from TextAttributes.
    pango_attr_list_unref(attributes);
}

class NativeLabel : public NativeWidget {
public:
    NativeLabel(FormWindow& window, TLabel& label) : NativeWidget(window, label, gtk_label_new(nullptr))
    {
        // Place sets only a minimum size. Without the ellipsis a long text would make the label
        // wider than its control.
        gtk_label_set_ellipsize(GTK_LABEL(FWidget), PANGO_ELLIPSIZE_END);
    }

protected:
    void Sync() override
    {
        auto& label = static_cast<TLabel&>(*FControl.Get());
        ShowText(FWidget, label);
        const TTextAlign align = label.TextAlign();
        gtk_label_set_xalign(GTK_LABEL(FWidget), align == taCenter ? 0.5f : align == taTrailing ? 1.0f : 0.0f);
    }
};

class NativeButton : public NativeWidget {
public:
    NativeButton(FormWindow& window, TButton& button) : NativeWidget(window, button, gtk_button_new_with_label(""))
    {
        g_signal_connect(FWidget, "clicked", G_CALLBACK(Clicked), this);
    }

protected:
    void Sync() override
    {
        auto& button = static_cast<TButton&>(*FControl.Get());
        // The button's only child is its label, and the text and font are set there.
        ShowText(gtk_bin_get_child(GTK_BIN(FWidget)), button);
        // Drawn as the button that Enter presses.
        GtkStyleContext* style = gtk_widget_get_style_context(FWidget);
        if (button.Default())
            gtk_style_context_add_class(style, GTK_STYLE_CLASS_DEFAULT);
        else
            gtk_style_context_remove_class(style, GTK_STYLE_CLASS_DEFAULT);
    }

private:
    static void Clicked(GtkButton*, gpointer self)
    {
        auto* widget = static_cast<NativeButton*>(self);
        TControl* button = widget->FControl.Get();
        // The control may be null here. FromWidget tests that before it calls the lambda, so the
        // handlers can dereference the pointer inside it.
        widget->FromWidget([&] { button->Click(); });
    }
};

class NativeCheckBox : public NativeWidget {
public:
    NativeCheckBox(FormWindow& window, TCheckBox& box) : NativeWidget(window, box, gtk_check_button_new_with_label(""))
    {
        g_signal_connect(FWidget, "toggled", G_CALLBACK(Toggled), this);
    }

protected:
    void Sync() override
    {
        auto& box = static_cast<TCheckBox&>(*FControl.Get());
        ShowText(gtk_bin_get_child(GTK_BIN(FWidget)), box);
        // This emits "toggled" when the state differs; FSyncing keeps Toggled from clicking the
        // model in answer.
        gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(FWidget), box.IsChecked());
    }

private:
    // GTK has already flipped the widget when this runs, so the model is clicked to catch up, and
    // only if its state differs.
    static void Toggled(GtkToggleButton* toggle, gpointer self)
    {
        auto* widget = static_cast<NativeCheckBox*>(self);
        auto* box = static_cast<TCheckBox*>(widget->FControl.Get());
        bool active = gtk_toggle_button_get_active(toggle);
        // A click of the model toggles it and raises OnClick and OnChange, as a click on a painted box does.
        if (!widget->FromWidget([&] {
                if (box->IsChecked() != active)
                    box->Click();
            }))
            return;
        // The model's handlers may have kept or restored the old state; the widget is then set
        // back to it. The weak reference is tested first, because the click may have destroyed the
        // box.
        if (widget->FControl.Get() && box->IsChecked() != active)
            widget->SyncAll();
    }
};

class NativeEdit : public NativeWidget {
public:
    NativeEdit(FormWindow& window, TEdit& edit) : NativeWidget(window, edit, gtk_entry_new())
    {
        g_signal_connect(FWidget, "changed", G_CALLBACK(Changed), this);
        g_signal_connect(FWidget, "notify::cursor-position", G_CALLBACK(CursorMoved), this);
        g_signal_connect(FWidget, "activate", G_CALLBACK(Activated), this);
    }

protected:
    void Sync() override
    {
        auto& edit = static_cast<TEdit&>(*FControl.Get());
        GtkEntry* entry = GTK_ENTRY(FWidget);
        std::string text = Utf8(edit.Text());
        // Setting the text resets the entry's cursor and selection, so it is done only for a
        // different text, and the caret is then restored from the model.
        if (text != gtk_entry_get_text(entry)) {
            gtk_entry_set_text(entry, text.c_str());
            gtk_editable_set_position(GTK_EDITABLE(entry), CharacterOffset(edit.Text(), edit.CaretPosition()));
        }
        gtk_editable_set_editable(GTK_EDITABLE(entry), !edit.ReadOnly);
        // GTK reads 0 as no limit, and a negative MaxLength is turned into that.
        gtk_entry_set_max_length(entry, std::max(0, edit.MaxLength));
        PangoAttrList* attributes = TextAttributes(edit);
        gtk_entry_set_attributes(entry, attributes);
        pango_attr_list_unref(attributes);
    }

private:
    /// GTK counts characters, the model UTF-16 units.
    static int CharacterOffset(const UnicodeString& text, int units)
    {
        // Counts every unit except the second half of a surrogate pair. In "a😀b", which has 4
        // units, offset 3 gives 2 characters.
        int characters = 0;
        for (int i = 0; i < units && i < static_cast<int>(text.size()); ++i)
            if (text[static_cast<std::size_t>(i)] < 0xDC00 || text[static_cast<std::size_t>(i)] > 0xDFFF)
                ++characters;
        return characters;
    }
    // The inverse: a high surrogate advances by two units, so 2 characters of "a😀b" give offset 3.
    // The final minimum matters when the text ends in a lone high surrogate, where the step would
    // overshoot by one.
    static int UnitOffset(const UnicodeString& text, int characters)
    {
        int units = 0;
        for (int seen = 0; seen < characters && units < static_cast<int>(text.size()); ++seen) {
            char16_t c = text[static_cast<std::size_t>(units)];
            units += c >= 0xD800 && c <= 0xDBFF ? 2 : 1;
        }
        return std::min(units, static_cast<int>(text.size()));
    }

    // Callers must have checked that the control exists. The caret is written only when it
    // differs, which spares the model a needless change.
    void CaretFromWidget()
    {
        auto* edit = static_cast<TEdit*>(FControl.Get());
        int position = UnitOffset(edit->Text(), gtk_editable_get_position(GTK_EDITABLE(FWidget)));
        if (position != edit->CaretPosition())
            FromWidget([&] { edit->SetCaretPosition(position); });
    }

    static void Changed(GtkEditable* editable, gpointer self)
    {
        auto* widget = static_cast<NativeEdit*>(self);
        auto* edit = static_cast<TEdit*>(widget->FControl.Get());
        UnicodeString text = Utf16(gtk_entry_get_text(GTK_ENTRY(editable)));
        // The caret follows once the text is in the model, because its offset is worked out
        // against the model's text. By then FromWidget has cleared FWriting, so the second write
        // is accepted.
        if (widget->FromWidget([&] { edit->SetText(text); }) && widget->FControl.Get())
            widget->CaretFromWidget();
    }

    /// Enter in the entry, which GTK keeps: the model and then its form hear it, for a default button.
    static void Activated(GtkEntry*, gpointer self)
    {
        auto* widget = static_cast<NativeEdit*>(self);
        // A control that is gone, or that stands on no form, has no one to hear the key.
        if (TForm* form = widget->FControl ? widget->FControl->Form() : nullptr)
            widget->FromWidget([&] { form->HandleKeyDown(vk::Return, 0, {}); });
    }

    static void CursorMoved(GObject*, GParamSpec*, gpointer self)
    {
        auto* widget = static_cast<NativeEdit*>(self);
        // While Sync replaces the text, the cursor passes through positions that the user never
        // chose; these are ignored.
        if (!widget->Syncing() && widget->FControl.Get())
            widget->CaretFromWidget();
    }
};

class NativeListBox : public NativeWidget {
public:
    NativeListBox(FormWindow& window, TListBox& list)
        : NativeWidget(window, list, gtk_scrolled_window_new(nullptr, nullptr))
    {
        // FWidget is the scrolled window, and the list inside it is a widget of its own. Placement
        // and visibility act on the outer one, rows and selection on FList.
        FList = gtk_list_box_new();
        gtk_list_box_set_selection_mode(GTK_LIST_BOX(FList), GTK_SELECTION_SINGLE);
        gtk_container_add(GTK_CONTAINER(FWidget), FList);
        gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(FWidget), GTK_POLICY_NEVER, GTK_POLICY_AUTOMATIC);
        // Place shows only the outer widget, so the inner list is shown once here.
        gtk_widget_show(FList);
        g_signal_connect(FList, "row-selected", G_CALLBACK(Selected), this);
        // The rows take the focus, not the list.
        g_signal_connect(FList, "set-focus-child", G_CALLBACK(RowFocused), this);
    }
    // The base destructor disconnects only the signals of FWidget. Those of FList must go earlier,
    // while the list still exists, or tearing down its rows could call back into this object.
    ~NativeListBox() override { g_signal_handlers_disconnect_by_data(FList, this); }

protected:
    void Sync() override
    {
        auto& list = static_cast<TListBox&>(*FControl.Get());
        // Rows are rebuilt only when the items differ from those last shown; otherwise just their
        // states and the selection are refreshed.
        if (list.Items() != FShown) {
            FShown = list.Items();
            GList* rows = gtk_container_get_children(GTK_CONTAINER(FList));
            for (GList* row = rows; row; row = row->next)
                gtk_widget_destroy(GTK_WIDGET(row->data));
            // Frees the list that GTK returned, not the rows, which are destroyed above.
            g_list_free(rows);
            for (const auto& item : FShown) {
                GtkWidget* label = gtk_label_new(Utf8(item).c_str());
                gtk_label_set_xalign(GTK_LABEL(label), 0);
                gtk_widget_set_size_request(label, -1, Round(list.ItemHeight));
                gtk_widget_show(label);
                // GTK wraps the label in a row of its own, and -1 appends it, so rows keep the
                // order of the items.
                gtk_list_box_insert(GTK_LIST_BOX(FList), label, -1);
            }
        }
        // A row for every line, so that row and line indexes agree; hidden lines hide their rows.
        for (int i = 0; i < static_cast<int>(list.Lines().size()); ++i) {
            const TListBoxItem& line = list.Lines()[static_cast<std::size_t>(i)];
            GtkListBoxRow* row = gtk_list_box_get_row_at_index(GTK_LIST_BOX(FList), i);
            gtk_widget_set_visible(GTK_WIDGET(row), line.Visible);
            gtk_widget_set_sensitive(GTK_WIDGET(row), line.Enabled);
            // A disabled line can't be chosen even when it is marked selectable.
            gtk_list_box_row_set_selectable(row, line.Enabled && line.Selectable);
            gtk_list_box_row_set_activatable(row, line.Enabled && line.Selectable);
        }
        // A negative index means that no line is chosen; the row is then null and the selection is
        // cleared.
        GtkListBoxRow* row
            = list.ItemIndex() >= 0 ? gtk_list_box_get_row_at_index(GTK_LIST_BOX(FList), list.ItemIndex()) : nullptr;
        if (row)
            gtk_list_box_select_row(GTK_LIST_BOX(FList), row);
        else
            gtk_list_box_unselect_all(GTK_LIST_BOX(FList));
    }

private:
    static void RowFocused(GtkContainer*, GtkWidget* row, gpointer self)
    {
        auto* widget = static_cast<NativeListBox*>(self);
        // A null row means that the focus left the list, which only the window needs to hear.
        if (row)
            widget->Focused();
        else
            widget->Window().FocusChanged();
    }

    static void Selected(GtkListBox*, GtkListBoxRow* row, gpointer self)
    {
        auto* widget = static_cast<NativeListBox*>(self);
        auto* list = static_cast<TListBox*>(widget->FControl.Get());
        int index = row ? gtk_list_box_row_get_index(row) : -1;
        if (list && list->ItemIndex() != index && widget->FromWidget([&] { list->SetItemIndex(index); })
            && widget->FControl.Get() && list->ItemIndex() != index)
            widget->SyncAll(); // the line refused the choice
    }

    // Owned by the scrolled window, which takes it along when it is destroyed.
    GtkWidget* FList = nullptr;
    // The items that the present rows were built from.
    std::vector<UnicodeString> FShown;
};

class NativeScrollBar : public NativeWidget {
public:
    NativeScrollBar(FormWindow& window, TScrollBar& bar)
        : NativeWidget(window, bar,
            gtk_scrollbar_new(
                bar.Orientation() == orHorizontal ? GTK_ORIENTATION_HORIZONTAL : GTK_ORIENTATION_VERTICAL, nullptr))
    {
        // The value belongs to the range's adjustment, a separate object, so the signal is
        // connected there.
        g_signal_connect(gtk_range_get_adjustment(GTK_RANGE(FWidget)), "value-changed", G_CALLBACK(Changed), this);
    }

    ~NativeScrollBar() override
    {
        // The base destructor disconnects FWidget only, not its adjustment, so this has to happen
        // here while the range still exists.
        g_signal_handlers_disconnect_by_data(gtk_range_get_adjustment(GTK_RANGE(FWidget)), this);
    }

protected:
    void Sync() override
    {
        auto* bar = static_cast<TScrollBar*>(FControl.Get());
        gtk_orientable_set_orientation(GTK_ORIENTABLE(FWidget),
            bar->Orientation() == orHorizontal ? GTK_ORIENTATION_HORIZONTAL : GTK_ORIENTATION_VERTICAL);
        double page = bar->ViewportSize();
        // Sets all values in one call, so the adjustment never holds a mix of old and new limits.
        // The upper end is raised to Min if Max lies below it. Without a viewport a page step is
        // ten small ones: SmallChange 2 gives 20.
        gtk_adjustment_configure(gtk_range_get_adjustment(GTK_RANGE(FWidget)), bar->Value(), bar->Min(),
            std::max(bar->Max(), bar->Min()), bar->SmallChange, page > 0 ? page : bar->SmallChange * 10, page);
    }

private:
    static void Changed(GtkAdjustment* adjustment, gpointer self)
    {
        auto* widget = static_cast<NativeScrollBar*>(self);
        auto* bar = static_cast<TScrollBar*>(widget->FControl.Get());
        // The adjustment holds a double, the model a float.
        float value = static_cast<float>(gtk_adjustment_get_value(adjustment));
        widget->FromWidget([&] { bar->SetValue(value); });
    }
};

} // namespace

// The casts rely on NativeKind naming the control's real class; a control that reports a kind must
// derive from the matching type.
std::unique_ptr<NativeWidget> NativeWidget::Make(FormWindow& window, TControl& control)
{
    std::unique_ptr<NativeWidget> widget;
    switch (control.NativeKind()) {
    case nkLabel:
        widget = std::make_unique<NativeLabel>(window, static_cast<TLabel&>(control));
        break;
    case nkButton:
        widget = std::make_unique<NativeButton>(window, static_cast<TButton&>(control));
        break;
    case nkCheckBox:
        widget = std::make_unique<NativeCheckBox>(window, static_cast<TCheckBox&>(control));
        break;
    case nkEdit:
        widget = std::make_unique<NativeEdit>(window, static_cast<TEdit&>(control));
        break;
    case nkListBox:
        widget = std::make_unique<NativeListBox>(window, static_cast<TListBox&>(control));
        break;
    case nkScrollBar:
        widget = std::make_unique<NativeScrollBar>(window, static_cast<TScrollBar&>(control));
        break;
    case nkNone:
        return nullptr;
    }
    // The first sync waits until the object is complete: called from the base constructor, the
    // virtual Sync would not reach the subclass.
    widget->SyncAll();
    return widget;
}

} // namespace fw::gtk
