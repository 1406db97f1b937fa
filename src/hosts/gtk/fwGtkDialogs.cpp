// The blocking parts of the GTK host: modal forms, popup menus, message dialogs and input queries.

#include "framework/controls/fwForm.h"
#include "framework/controls/fwMenu.h"
#include "framework/core/fwStrUtils.h"
#include "hosts/gtk/fwGtkHost.Impl.h"
#include "hosts/gtk/fwGtkWindow.h"

#include <gtk/gtk.h>

#include <algorithm>

namespace fw {

namespace {

/// A caption for GTK: '&' marks the mnemonic ("&&" is an ampersand), GTK's marker '_' is doubled.
std::string MnemonicCaption(UnicodeView caption)
{
    std::string text = gtk::Utf8(caption);
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '&') {
            if (i + 1 < text.size() && text[i + 1] == '&') {
                out += '&';
                ++i;
            } else {
                out += '_';
            }
        } else if (c == '_') {
            out += "__";
        } else {
            out += c;
        }
    }
    return out;
}

struct MenuRun {
    GMainLoop* Loop = nullptr;
    int Chosen = -1;
};

void ItemActivated(GtkMenuItem* item, gpointer data)
{
    auto* run = static_cast<MenuRun*>(data);
    run->Chosen = GPOINTER_TO_INT(g_object_get_data(G_OBJECT(item), "folian-index"));
}

void MenuClosed(GtkMenuShell*, gpointer data)
{
    // The chosen item is activated right after the menu closes, in the same dispatch; the loop ends after it.
    g_main_loop_quit(static_cast<MenuRun*>(data)->Loop);
}

GtkWidget* MenuItemWidget(const TMenuItem& item)
{
    if (item.IsSeparator())
        return gtk_separator_menu_item_new();
    GtkWidget* widget = item.Checked ? gtk_check_menu_item_new() : gtk_menu_item_new();
    if (item.Checked)
        gtk_check_menu_item_set_active(GTK_CHECK_MENU_ITEM(widget), TRUE);
    GtkWidget* label = gtk_label_new(nullptr);
    std::string caption = MnemonicCaption(item.Text);
    if (item.Bold) {
        gchar* escaped = g_markup_escape_text(caption.c_str(), -1);
        std::string markup = std::string("<b>") + escaped + "</b>";
        g_free(escaped);
        gtk_label_set_markup_with_mnemonic(GTK_LABEL(label), markup.c_str());
    } else {
        gtk_label_set_text_with_mnemonic(GTK_LABEL(label), caption.c_str());
    }
    gtk_label_set_xalign(GTK_LABEL(label), 0);
    gtk_container_add(GTK_CONTAINER(widget), label);
    gtk_widget_set_sensitive(widget, item.Enabled);
    return widget;
}

/// The GTK menu of a popup menu's visible items, each knowing its index in the menu (new reference).
GtkWidget* MenuWidget(const TPopupMenu& menu, MenuRun& run)
{
    GtkWidget* widget = gtk_menu_new();
    g_object_ref_sink(widget);
    for (int i = 0; i < menu.ItemsCount(); ++i) {
        const TMenuItem& item = *menu.Items(i);
        if (!item.Visible)
            continue;
        GtkWidget* entry = MenuItemWidget(item);
        g_object_set_data(G_OBJECT(entry), "folian-index", GINT_TO_POINTER(i));
        if (!item.IsSeparator())
            g_signal_connect(entry, "activate", G_CALLBACK(ItemActivated), &run);
        gtk_menu_shell_append(GTK_MENU_SHELL(widget), entry);
    }
    gtk_widget_show_all(widget);
    return widget;
}

/// The event that shows a menu: the one being handled, or, for a menu shown from a timer or from code, a
/// press made up on the anchor, since GTK takes the time and the device of its grab from an event. Null
/// without either; the caller frees it.
GdkEvent* TriggerEvent(GdkWindow* anchorWindow, GdkDisplay* display)
{
    GdkEvent* trigger = gtk_get_current_event();
    if (trigger || !anchorWindow)
        return trigger;
    trigger = gdk_event_new(GDK_BUTTON_PRESS);
    trigger->button.window = GDK_WINDOW(g_object_ref(anchorWindow));
    trigger->button.time = GDK_CURRENT_TIME;
    trigger->button.button = GDK_BUTTON_SECONDARY;
    gdk_event_set_device(trigger, gdk_seat_get_pointer(gdk_display_get_default_seat(display)));
    return trigger;
}

const char* ButtonCaption(TMsgDlgBtn button)
{
    switch (button) {
    case mbYes:
        return "_Yes";
    case mbNo:
        return "_No";
    case mbOK:
        return "_OK";
    case mbCancel:
        return "_Cancel";
    case mbAbort:
        return "_Abort";
    case mbRetry:
        return "_Retry";
    case mbIgnore:
        return "_Ignore";
    case mbAll:
        return "_All";
    case mbNoToAll:
        return "N_o to All";
    case mbYesToAll:
        return "Yes to _All";
    case mbHelp:
        return "_Help";
    case mbClose:
        return "_Close";
    }
    return "";
}

GtkMessageType MessageTypeOf(TMsgDlgType kind)
{
    switch (kind) {
    case mtWarning:
        return GTK_MESSAGE_WARNING;
    case mtError:
        return GTK_MESSAGE_ERROR;
    case mtInformation:
        return GTK_MESSAGE_INFO;
    case mtConfirmation:
        return GTK_MESSAGE_QUESTION;
    case mtCustom:
        break;
    }
    return GTK_MESSAGE_OTHER;
}

} // namespace

void TGtkHost::RunModal(TForm& form, const std::function<bool()>& done)
{
    gtk::FormWindow* window = FImpl->WindowOf(form);
    GtkWidget* toplevel = window ? window->Toplevel() : nullptr;
    GtkWidget* parent = FImpl->ActiveToplevel();
    if (toplevel) {
        if (parent && parent != toplevel)
            gtk_window_set_transient_for(GTK_WINDOW(toplevel), GTK_WINDOW(parent));
        gtk_window_set_modal(GTK_WINDOW(toplevel), TRUE);
        // The modal window takes the keyboard focus at once.
        gtk_window_present(GTK_WINDOW(toplevel));
    }
    // The form may go in a handler; its window's widgets then went with it.
    Weak<TForm> self(&form);
    while (!done() && !FImpl->Terminated && !FImpl->Pending)
        g_main_context_iteration(nullptr, TRUE);
    if (self && toplevel && FImpl->WindowOf(form) == window) {
        gtk_window_set_modal(GTK_WINDOW(toplevel), FALSE);
        gtk_window_set_transient_for(GTK_WINDOW(toplevel), nullptr);
    }
    DeleteDeferred();
    if (auto error = std::exchange(FImpl->Pending, nullptr))
        std::rethrow_exception(error);
}

TMenuItem* TGtkHost::PopupMenu(TForm* owner, TPopupMenu& menu, TPointF screenPoint)
{
    MenuRun run;
    GtkWidget* widget = MenuWidget(menu, run);
    std::vector<Weak<TMenuItem>> items;
    items.reserve(static_cast<std::size_t>(std::max(0, menu.ItemsCount())));
    for (int i = 0; i < menu.ItemsCount(); ++i)
        items.emplace_back(menu.Items(i));

    gtk::FormWindow* window = owner ? FImpl->WindowOf(*owner) : nullptr;
    GtkWidget* anchor = window ? window->Widget() : FImpl->ActiveToplevel();
    GdkWindow* anchorWindow = anchor ? gtk_widget_get_window(anchor) : nullptr;
    GdkEvent* trigger = TriggerEvent(anchorWindow, FImpl->Display);
    run.Loop = g_main_loop_new(nullptr, FALSE);
    g_signal_connect(widget, "deactivate", G_CALLBACK(MenuClosed), &run);
    if (anchorWindow) {
        gint originX = 0;
        gint originY = 0;
        gdk_window_get_origin(anchorWindow, &originX, &originY);
        GdkRectangle at{Round(screenPoint.X) - originX, Round(screenPoint.Y) - originY, 1, 1};
        gtk_menu_attach_to_widget(GTK_MENU(widget), anchor, nullptr);
        gtk_menu_popup_at_rect(
            GTK_MENU(widget), anchorWindow, &at, GDK_GRAVITY_NORTH_WEST, GDK_GRAVITY_NORTH_WEST, trigger);
    } else {
        gtk_menu_popup_at_pointer(GTK_MENU(widget), trigger);
    }
    if (trigger)
        gdk_event_free(trigger);
    if (gtk_widget_get_visible(widget))
        g_main_loop_run(run.Loop);
    g_main_loop_unref(run.Loop);
    g_signal_handlers_disconnect_by_data(widget, &run);
    gtk_widget_destroy(widget);
    g_object_unref(widget);
    if (run.Chosen < 0 || run.Chosen >= static_cast<int>(items.size()))
        return nullptr;
    return items[static_cast<std::size_t>(run.Chosen)].Get();
}

TModalResult TGtkHost::MessageDialog(
    UnicodeView message, TMsgDlgType kind, TMsgDlgButtons buttons, TMsgDlgBtn defaultButton)
{
    if (buttons == TMsgDlgButtons{})
        buttons = TMsgDlgButtons{mbOK};
    GtkWidget* parent = FImpl->ActiveToplevel();
    GtkWidget* dialog = gtk_message_dialog_new(parent ? GTK_WINDOW(parent) : nullptr, GTK_DIALOG_MODAL,
        MessageTypeOf(kind), GTK_BUTTONS_NONE, "%s", gtk::Utf8(message).c_str());
    for (TMsgDlgBtn button : buttons)
        gtk_dialog_add_button(GTK_DIALOG(dialog), ButtonCaption(button), ModalResultOf(button));
    if (buttons.Has(defaultButton))
        gtk_dialog_set_default_response(GTK_DIALOG(dialog), ModalResultOf(defaultButton));
    gint response = gtk_dialog_run(GTK_DIALOG(dialog));
    gtk_widget_destroy(dialog);
    if (response > 0)
        return response;
    // Closed by the window or Escape.
    if (buttons.Has(mbCancel))
        return mrCancel;
    return buttons.Has(defaultButton) ? ModalResultOf(defaultButton) : mrCancel;
}

bool TGtkHost::InputQuery(
    UnicodeView caption, std::span<const UnicodeString> prompts, std::vector<UnicodeString>& values)
{
    GtkWidget* parent = FImpl->ActiveToplevel();
    GtkWidget* dialog = gtk_dialog_new_with_buttons(gtk::Utf8(caption).c_str(), parent ? GTK_WINDOW(parent) : nullptr,
        GTK_DIALOG_MODAL, "_Cancel", GTK_RESPONSE_CANCEL, "_OK", GTK_RESPONSE_OK, nullptr);
    gtk_dialog_set_default_response(GTK_DIALOG(dialog), GTK_RESPONSE_OK);
    GtkWidget* grid = gtk_grid_new();
    gtk_grid_set_row_spacing(GTK_GRID(grid), 6);
    gtk_grid_set_column_spacing(GTK_GRID(grid), 12);
    gtk_container_set_border_width(GTK_CONTAINER(grid), 12);
    std::vector<GtkWidget*> entries;
    for (std::size_t i = 0; i < prompts.size(); ++i) {
        GtkWidget* label = gtk_label_new(gtk::Utf8(prompts[i]).c_str());
        gtk_label_set_xalign(GTK_LABEL(label), 0);
        GtkWidget* entry = gtk_entry_new();
        if (i < values.size())
            gtk_entry_set_text(GTK_ENTRY(entry), gtk::Utf8(values[i]).c_str());
        gtk_entry_set_activates_default(GTK_ENTRY(entry), TRUE);
        gtk_widget_set_hexpand(entry, TRUE);
        gtk_grid_attach(GTK_GRID(grid), label, 0, static_cast<gint>(i), 1, 1);
        gtk_grid_attach(GTK_GRID(grid), entry, 1, static_cast<gint>(i), 1, 1);
        entries.push_back(entry);
    }
    gtk_container_add(GTK_CONTAINER(gtk_dialog_get_content_area(GTK_DIALOG(dialog))), grid);
    gtk_widget_show_all(grid);
    gint response = gtk_dialog_run(GTK_DIALOG(dialog));
    // The values come back as edited, also after a cancel.
    values.resize(std::max(values.size(), entries.size()));
    for (std::size_t i = 0; i < entries.size(); ++i)
        values[i] = gtk::Utf16(gtk_entry_get_text(GTK_ENTRY(entries[i])));
    gtk_widget_destroy(dialog);
    return response == GTK_RESPONSE_OK;
}

std::optional<std::filesystem::path> TGtkHost::FileDialog(TFileDialogRequest& request)
{
    GtkWidget* parent = FImpl->ActiveToplevel();
    const bool save = request.Save;
    std::string title = request.Title.empty() ? (save ? "Save As" : "Open") : gtk::Utf8(request.Title);
    GtkWidget* dialog = gtk_file_chooser_dialog_new(title.c_str(), parent ? GTK_WINDOW(parent) : nullptr,
        save ? GTK_FILE_CHOOSER_ACTION_SAVE : GTK_FILE_CHOOSER_ACTION_OPEN, "_Cancel", GTK_RESPONSE_CANCEL,
        save ? "_Save" : "_Open", GTK_RESPONSE_ACCEPT, nullptr);
    gtk_dialog_set_default_response(GTK_DIALOG(dialog), GTK_RESPONSE_ACCEPT);
    GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);

    // The filter's pairs: a description, then patterns separated by ";".
    std::vector<GtkFileFilter*> filters;
    const std::string spec = gtk::Utf8(request.Filter);
    std::vector<std::string> parts;
    for (std::size_t from = 0; from <= spec.size();) {
        const std::size_t bar = std::min(spec.find('|', from), spec.size());
        parts.push_back(spec.substr(from, bar - from));
        from = bar + 1;
    }
    for (std::size_t i = 0; i + 1 < parts.size(); i += 2) {
        GtkFileFilter* filter = gtk_file_filter_new();
        gtk_file_filter_set_name(filter, parts[i].c_str());
        const std::string& patterns = parts[i + 1];
        for (std::size_t from = 0; from < patterns.size();) {
            const std::size_t semicolon = std::min(patterns.find(';', from), patterns.size());
            std::string pattern = patterns.substr(from, semicolon - from);
            // "*.*" means every file, with or without a dot.
            gtk_file_filter_add_pattern(filter, pattern == "*.*" ? "*" : pattern.c_str());
            from = semicolon + 1;
        }
        gtk_file_chooser_add_filter(chooser, filter);
        filters.push_back(filter);
    }
    const auto first = static_cast<std::size_t>(std::max(request.FilterIndex, 1) - 1);
    if (first < filters.size())
        gtk_file_chooser_set_filter(chooser, filters[first]);

    std::error_code error;
    const std::filesystem::path& proposed = request.FileName;
    if (!proposed.empty() && std::filesystem::is_directory(proposed, error)) {
        gtk_file_chooser_set_current_folder(chooser, proposed.c_str());
    } else if (!proposed.empty()) {
        if (proposed.has_parent_path())
            gtk_file_chooser_set_current_folder(chooser, proposed.parent_path().c_str());
        if (save)
            gtk_file_chooser_set_current_name(chooser, proposed.filename().c_str());
        else
            gtk_file_chooser_set_filename(chooser, proposed.c_str());
    }

    std::optional<std::filesystem::path> chosen;
    if (gtk_dialog_run(GTK_DIALOG(dialog)) == GTK_RESPONSE_ACCEPT) {
        if (gchar* name = gtk_file_chooser_get_filename(chooser)) {
            chosen = std::filesystem::path(name);
            g_free(name);
        }
        GtkFileFilter* current = gtk_file_chooser_get_filter(chooser);
        const auto found = std::find(filters.begin(), filters.end(), current);
        if (found != filters.end())
            request.FilterIndex = static_cast<int>(found - filters.begin()) + 1;
    }
    gtk_widget_destroy(dialog);
    return chosen;
}

} // namespace fw
