#include "EditorWindow.h"

#include "framework/controls/fwForm.h"
#include "framework/core/fwStrUtils.h"

#include <gtk/gtk.h>

#include <filesystem>

using namespace folian;

namespace {

void RunCommand(GtkWidget* /*widget*/, gpointer command)
{
    static_cast<EditorCommand*>(command)->Run();
}

} // namespace

EditorWindow::EditorWindow(fw::TGtkHost& host) : FHost(host)
{
    FStyle = fw::Make<TQXStyle>(nullptr);
    FForm = fw::Make<fw::TForm>();
    FEditor = FForm->AddChild(fw::Make<TFolianEdit>());
    FEditor->SetName(u"Editor");
    FEditor->SetAlign(fw::alClient);
    FEditor->SetStyle(FStyle.get());
    FEditor->OnChange = [this](fw::TObject*) {
        UpdateTitle();
        UpdateCommands();
    };
    FEditor->OnSelect = [this](fw::TObject*) { UpdateCommands(); };

    FWindow = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_default_size(GTK_WINDOW(FWindow), 900, 650);
    FAccelGroup = gtk_accel_group_new();
    gtk_window_add_accel_group(GTK_WINDOW(FWindow), FAccelGroup);
    GtkWidget* box = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
    GtkWidget* menuBar = BuildMenuBar();
    GtkWidget* toolBar = BuildToolBar();
    gtk_box_pack_start(GTK_BOX(box), menuBar, FALSE, FALSE, 0);
    gtk_box_pack_start(GTK_BOX(box), toolBar, FALSE, FALSE, 0);
    // The form shows its own widgets; showing them all from here would bring back hidden scroll bars.
    gtk_widget_show_all(menuBar);
    gtk_widget_show_all(toolBar);
    auto* document = static_cast<GtkWidget*>(FHost.EmbedForm(*FForm));
    gtk_box_pack_start(GTK_BOX(box), document, TRUE, TRUE, 0);
    gtk_widget_show(box);
    gtk_container_add(GTK_CONTAINER(FWindow), box);
    g_signal_connect(FWindow, "delete-event", G_CALLBACK(+[](GtkWidget*, GdkEvent*, gpointer window) -> gboolean {
        static_cast<EditorWindow*>(window)->Quit();
        return TRUE;
    }),
        this);
    FEditor->Format();
}

EditorWindow::~EditorWindow()
{
    // The form's widget leaves the window with the form.
    FForm.reset();
    gtk_widget_destroy(FWindow);
    g_object_unref(FAccelGroup);
}

void EditorWindow::Show()
{
    UpdateTitle();
    UpdateCommands();
    FForm->Show();
    gtk_widget_show(FWindow);
    FEditor->SetFocus();
}

// ---- Menus and tools ----

EditorCommand* EditorWindow::Keep(std::function<void()> run)
{
    FCommands.push_back(std::make_unique<EditorCommand>(EditorCommand{std::move(run)}));
    return FCommands.back().get();
}

GtkWidget* EditorWindow::AddMenu(GtkWidget* bar, const char* label)
{
    GtkWidget* item = gtk_menu_item_new_with_mnemonic(label);
    GtkWidget* menu = gtk_menu_new();
    gtk_menu_set_accel_group(GTK_MENU(menu), FAccelGroup);
    gtk_menu_item_set_submenu(GTK_MENU_ITEM(item), menu);
    gtk_menu_shell_append(GTK_MENU_SHELL(bar), item);
    return menu;
}

GtkWidget* EditorWindow::AddMenuItem(
    GtkWidget* menu, const char* label, std::function<void()> run, const char* accel, const char* shown)
{
    GtkWidget* item = gtk_menu_item_new_with_mnemonic(label);
    g_signal_connect(item, "activate", G_CALLBACK(RunCommand), Keep(std::move(run)));
    guint key = 0;
    GdkModifierType modifiers = GdkModifierType(0);
    if (accel) {
        gtk_accelerator_parse(accel, &key, &modifiers);
        gtk_widget_add_accelerator(item, "activate", FAccelGroup, key, modifiers, GTK_ACCEL_VISIBLE);
    } else if (shown) {
        gtk_accelerator_parse(shown, &key, &modifiers);
        gtk_accel_label_set_accel(GTK_ACCEL_LABEL(gtk_bin_get_child(GTK_BIN(item))), key, modifiers);
    }
    gtk_menu_shell_append(GTK_MENU_SHELL(menu), item);
    return item;
}

GtkWidget* EditorWindow::BuildMenuBar()
{
    GtkWidget* bar = gtk_menu_bar_new();

    GtkWidget* file = AddMenu(bar, "_File");
    AddMenuItem(
        file, "_New", [this] { NewDocument(); }, "<Control>n");
    AddMenuItem(
        file, "_Open…", [this] { OpenDocument(); }, "<Control>o");
    AddMenuItem(
        file, "_Save", [this] { SaveDocument(); }, "<Control>s");
    AddMenuItem(
        file, "Save _As…", [this] { SaveDocumentAs(); }, "<Shift><Control>s");
    gtk_menu_shell_append(GTK_MENU_SHELL(file), gtk_separator_menu_item_new());
    AddMenuItem(
        file, "_Quit", [this] { Quit(); }, "<Control>q");

    // The editor answers its own editing keys; the menu only shows them.
    GtkWidget* edit = AddMenu(bar, "_Edit");
    FUndoItem = AddMenuItem(
        edit, "_Undo", [this] { FEditor->Undo(); }, nullptr, "<Control>z");
    FRedoItem = AddMenuItem(
        edit, "_Redo", [this] { FEditor->Redo(); }, nullptr, "<Shift><Control>z");
    gtk_menu_shell_append(GTK_MENU_SHELL(edit), gtk_separator_menu_item_new());
    FCopyItem = AddMenuItem(
        edit, "_Copy", [this] { FEditor->CopyDef(); }, nullptr, "<Control>c");
    AddMenuItem(
        edit, "Select _All", [this] { FEditor->SelectAll_(); }, "<Control>a");
    return bar;
}

GtkWidget* EditorWindow::BuildToolBar()
{
    GtkWidget* bar = gtk_toolbar_new();
    gtk_toolbar_set_style(GTK_TOOLBAR(bar), GTK_TOOLBAR_ICONS);
    auto add = [&](const char* icon, const char* tip, std::function<void()> run) {
        GtkToolItem* button = gtk_tool_button_new(nullptr, tip);
        gtk_tool_button_set_icon_name(GTK_TOOL_BUTTON(button), icon);
        gtk_widget_set_tooltip_text(GTK_WIDGET(button), tip);
        g_signal_connect(button, "clicked", G_CALLBACK(RunCommand), Keep(std::move(run)));
        gtk_toolbar_insert(GTK_TOOLBAR(bar), button, -1);
        return GTK_WIDGET(button);
    };
    auto separate = [&] { gtk_toolbar_insert(GTK_TOOLBAR(bar), gtk_separator_tool_item_new(), -1); };
    add("document-new", "New", [this] { NewDocument(); });
    add("document-open", "Open", [this] { OpenDocument(); });
    add("document-save", "Save", [this] { SaveDocument(); });
    separate();
    FUndoButton = add("edit-undo", "Undo", [this] { FEditor->Undo(); });
    FRedoButton = add("edit-redo", "Redo", [this] { FEditor->Redo(); });
    separate();
    FCopyButton = add("edit-copy", "Copy", [this] { FEditor->CopyDef(); });
    return bar;
}

// ---- Following the document ----

void EditorWindow::UpdateTitle()
{
    const std::string name = FPath.empty() ? "Untitled" : std::filesystem::path(FPath).filename().string();
    const std::string title = (FEditor->Modified() ? "*" : "") + name + " - Folian Editor";
    gtk_window_set_title(GTK_WINDOW(FWindow), title.c_str());
}

void EditorWindow::UpdateCommands()
{
    const bool undo = FEditor->UndoAction() != qxutNone;
    const bool redo = FEditor->RedoAction() != qxutNone;
    const bool selection = FEditor->SelectionExists();
    for (GtkWidget* widget : {FUndoItem, FUndoButton})
        gtk_widget_set_sensitive(widget, undo);
    for (GtkWidget* widget : {FRedoItem, FRedoButton})
        gtk_widget_set_sensitive(widget, redo);
    for (GtkWidget* widget : {FCopyItem, FCopyButton})
        gtk_widget_set_sensitive(widget, selection);
}
