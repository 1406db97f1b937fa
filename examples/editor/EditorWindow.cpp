/*
 * Builds the editor's window: menus, a toolbar and a search bar in GTK, with the form that holds
 * the document embedded below them. Commands run one way, from a widget signal through RunCommand
 * and a kept EditorCommand to a method of the window. State runs the other way, from the editor's
 * events to the methods that set the title, the sensitivity of commands and the format controls.
 * FUpdating separates the two directions, so that showing the caret's format does not apply it
 * again. The constructor prepares styles and spelling before the widgets that depend on them.
 */
#include "EditorWindow.h"

#include "EditorPreview.h"

#include "../common/DocumentFiles.h"
#include "../common/HeaderFooters.h"

#include "framework/controls/fwDialogs.h"
#include "framework/controls/fwForm.h"
#include "framework/core/fwStrUtils.h"
#include "style/fmxQXStyle.ParaStyles.h"
#include "style/fmxQXStyle.TextStyles.h"
#include "tables/fmxQXTable.h"

#include <gtk/gtk.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>

using namespace folian;

namespace {

// Fits signals that pass just the widget and the user data, such as activate, clicked, changed and
// toggled. The data must be a pointer from Keep.
void RunCommand(GtkWidget* /*widget*/, gpointer command)
{
    static_cast<EditorCommand*>(command)->Run();
}

constexpr float FontSizes[] = {8, 9, 10, 11, 12, 14, 16, 18, 20, 24, 28, 36, 48, 72};

/// A font size as the size box shows it: "11", "10.5".
std::string SizeText(float size)
{
    // Rounded to one decimal first: 10.46 becomes 104.6, then 105, then 10.5, while 11 prints
    // without a point. Sixteen characters hold the sizes that SetFontSize accepts; an error gives
    // an empty text.
    char text[16];
    const float rounded = std::round(size * 10) / 10;
    auto [end, error] = std::to_chars(std::begin(text), std::end(text), rounded, std::chars_format::general);
    return error == std::errc() ? std::string(text, end) : std::string();
}

// Null and unreadable text give 0, which SetFontSize refuses. Reading stops at the first character
// that does not belong to a number and expects a point whatever the locale: "12 pt" gives 12,
// "10,5" gives 10.
float ParseSize(const char* text)
{
    float size = 0;
    const std::string_view view(text ? text : "");
    std::from_chars(view.data(), view.data() + view.size(), size);
    return size;
}

} // namespace

EditorWindow::EditorWindow(fw::TGtkHost& host) : FHost(host)
{
    // The sheet is made and filled before the editor, which gets a plain pointer to it.
    FStyle = fw::Make<TQXStyle>(nullptr);
    PrepareStyles();
    FForm = fw::Make<fw::TForm>();
    // The form owns the editor; FEditor is a plain pointer, valid until FForm is reset.
    FEditor = FForm->AddChild(fw::Make<TFolianEdit>());
    FEditor->SetName(u"Editor");
    FEditor->SetAlign(fw::alClient);
    FEditor->SetStyle(FStyle.get());
    // Room around the text, and scroll bars only where the document does not fit.
    FEditor->LeftMargin = FEditor->RightMargin = 24;
    FEditor->TopMargin = FEditor->BottomMargin = 16;
    FEditor->SetAutoHide(true);
    examples::ReadEverything(*FEditor);
    examples::KeepHeadersAndFooters(*FForm, *FEditor);
    FEditor->OnChange = [this](fw::TObject*) {
        UpdateTitle();
        UpdateCommands();
    };
    FEditor->OnSelect = [this](fw::TObject*) { UpdateCommands(); };
    // Dropped Markdown files are inserted as Markdown; the editor knows the other kinds.
    FEditor->OnDropFile = [this](fw::TObject*, const TQXUnicodeString& fileName, bool& doDefault) {
        const std::string path = fw::UnicodeToUtf8(fileName);
        // Clearing doDefault keeps the editor from also handling the dropped file in its own way.
        if (examples::KindOf(path) == examples::DocumentKind::Markdown) {
            doDefault = false;
            InsertMarkdown(path);
        }
    };
    // The list buttons depend on the caret's item and the other controls on the current styles, so
    // caret moves and style changes both have to refresh them.
    FEditor->OnCaretMove = [this](fw::TObject*) { UpdateFormatControls(); };
    FEditor->OnCurTextStyleChanged = [this](fw::TObject*) { UpdateFormatControls(); };
    FEditor->OnCurParaStyleChanged = [this](fw::TObject*) { UpdateFormatControls(); };
    FEditor->OnStyleConversion = [this](fw::TObject*, int styleNo, int conversion, bool, int& newStyleNo) {
        ConvertTextStyle(styleNo, conversion, newStyleNo);
    };
    FEditor->OnParaStyleConversion
        = [this](fw::TObject*, int styleNo, int, bool, int& newStyleNo) { ConvertParaStyle(styleNo, newStyleNo); };

    // Must come before the menu bar is built, since BuildSpellingMenu asks FSpellChecker for its
    // languages.
    PrepareSpelling();

    FWindow = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_default_size(GTK_WINDOW(FWindow), 1100, 700);
    // Made before the menus, which register their shortcuts in it. This reference belongs to the
    // window object and is given back in the destructor.
    FAccelGroup = gtk_accel_group_new();
    gtk_window_add_accel_group(GTK_WINDOW(FWindow), FAccelGroup);
    GtkWidget* box = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
    // The form shows its own widgets; showing them all from here would bring back hidden scroll bars.
    for (GtkWidget* bar : {BuildMenuBar(), BuildToolBar(), BuildFindBar()}) {
        gtk_box_pack_start(GTK_BOX(box), bar, FALSE, FALSE, 0);
        gtk_widget_show_all(bar);
    }
    FDocument = static_cast<GtkWidget*>(FHost.EmbedForm(*FForm));
    gtk_box_pack_start(GTK_BOX(box), FDocument, TRUE, TRUE, 0);
    gtk_widget_show(box);
    gtk_container_add(GTK_CONTAINER(FWindow), box);
    // The menus' shortcuts (Ctrl+A, Ctrl+B, ...) belong to the document: a text field that has the focus, such
    // as the size or the search text, keeps its own editing keys.
    g_signal_connect(FWindow, "key-press-event", G_CALLBACK(+[](GtkWidget* window, GdkEventKey* event, gpointer) {
        GtkWidget* focus = gtk_window_get_focus(GTK_WINDOW(window));
        // The handler runs ahead of the window's own key handling, where shortcuts are found. TRUE
        // ends the event here: with the focus in the search text, Ctrl+A selects that text, while
        // a key the field does not use goes on to the menus.
        return gboolean(focus && GTK_IS_EDITABLE(focus) && gtk_window_propagate_key_event(GTK_WINDOW(window), event));
    }),
        nullptr);
    g_signal_connect(FWindow, "delete-event", G_CALLBACK(+[](GtkWidget*, GdkEvent*, gpointer window) -> gboolean {
        // TRUE stops GTK from destroying the window by itself; closing goes through Quit, like the
        // menu command.
        static_cast<EditorWindow*>(window)->Quit();
        return TRUE;
    }),
        this);
    FEditor->Format();
}

EditorWindow::~EditorWindow()
{
    // The preview shows the print component's pages, which show the editor's items; the spell checker
    // leaves the editor before the form frees it; the form's widget leaves the window with the form.
    FPreview.reset();
    FPrint.reset();
    FSpellChecker.reset();
    FForm.reset();
    // Destroyed while FCommands still exists, as members go after this body, so a signal raised
    // during destruction still finds its command.
    gtk_widget_destroy(FWindow);
    g_object_unref(FAccelGroup);
}

// The title and controls are brought up to date before the window appears. Focus comes after that,
// and live spelling last.
void EditorWindow::Show()
{
    UpdateTitle();
    UpdateCommands();
    UpdateFormatControls();
    FForm->Show();
    gtk_widget_show(FWindow);
    FocusDocument();
    RestartSpelling();
}

void EditorWindow::FocusDocument()
{
    // The editor may think that it has the focus while GTK gives the keys to another widget.
    gtk_widget_grab_focus(FDocument);
    FEditor->SetFocus();
}

// ---- Menus and tools ----

EditorCommand* EditorWindow::Keep(std::function<void()> run)
{
    // The commands live on the heap one by one, so the pointer handed to a signal stays valid when
    // the vector grows. They are kept until the window object goes, after its widgets.
    FCommands.push_back(std::make_unique<EditorCommand>(EditorCommand{std::move(run)}));
    return FCommands.back().get();
}

// Returns the submenu, ready for AddMenuItem, and not the item that stands in the bar.
GtkWidget* EditorWindow::AddMenu(GtkWidget* bar, const char* label)
{
    GtkWidget* item = gtk_menu_item_new_with_mnemonic(label);
    GtkWidget* menu = gtk_menu_new();
    gtk_menu_set_accel_group(GTK_MENU(menu), FAccelGroup);
    gtk_menu_item_set_submenu(GTK_MENU_ITEM(item), menu);
    gtk_menu_shell_append(GTK_MENU_SHELL(bar), item);
    return menu;
}

// With accel the shortcut is registered and runs the command. With shown it is just drawn beside
// the label, for keys the editor handles itself; registering those as well would take them from
// the editor. If both are given, accel wins.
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
        // The item's child is the label made by gtk_menu_item_new_with_mnemonic, an accel label,
        // which can display a key without binding it.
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
    AddMenuItem(file, "Print Pre_view…", [this] { ShowPrintPreview(); });
    AddMenuItem(
        file, "_Print…", [this] { PrintDocument(); }, "<Control>p");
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
    FCutItem = AddMenuItem(
        edit, "Cu_t", [this] { FEditor->CutDef(); }, nullptr, "<Control>x");
    FCopyItem = AddMenuItem(
        edit, "_Copy", [this] { FEditor->CopyDef(); }, nullptr, "<Control>c");
    FPasteItem = AddMenuItem(
        edit, "_Paste", [this] { FEditor->Paste(); }, nullptr, "<Control>v");
    AddMenuItem(
        edit, "Paste as _Markdown", [this] { FEditor->PasteMarkdown(); }, "<Shift><Control>v");
    AddMenuItem(edit, "Copy as Mar_kdown", [this] { FEditor->CopyMarkdown(); });
    FDeleteItem = AddMenuItem(edit, "_Delete", [this] { FEditor->DeleteSelection(); });
    AddMenuItem(
        edit, "Select _All", [this] { FEditor->SelectAll_(); }, "<Control>a");
    gtk_menu_shell_append(GTK_MENU_SHELL(edit), gtk_separator_menu_item_new());
    AddMenuItem(
        edit, "_Find…", [this] { ShowFindBar(); }, "<Control>f");
    AddMenuItem(
        edit, "Find _Next", [this] { FindNext(true); }, "<Control>g");
    AddMenuItem(
        edit, "Find _Previous", [this] { FindNext(false); }, "<Shift><Control>g");

    GtkWidget* insert = AddMenu(bar, "_Insert");
    AddMenuItem(insert, "_Picture…", [this] { InsertPicture(); });
    AddMenuItem(insert, "_Table", [this] { InsertTable(3, 3); });
    AddMenuItem(insert, "_Markdown File…", [this] { InsertMarkdown(ChooseMarkdown()); });

    GtkWidget* table = AddMenu(bar, "T_able");
    // The table commands hand their operation to ChangeTable, which finds the table at the caret
    // and brackets the change; without a table, or where the text may not change, it beeps.
    AddMenuItem(table, "Insert Row _Above", [this] { ChangeTable([](TQXTableItemInfo& t) { t.InsertRowsAbove(1); }); });
    AddMenuItem(table, "Insert Row _Below", [this] { ChangeTable([](TQXTableItemInfo& t) { t.InsertRowsBelow(1); }); });
    AddMenuItem(
        table, "Insert Column _Left", [this] { ChangeTable([](TQXTableItemInfo& t) { t.InsertColsLeft(1); }); });
    AddMenuItem(
        table, "Insert Column _Right", [this] { ChangeTable([](TQXTableItemInfo& t) { t.InsertColsRight(1); }); });
    gtk_menu_shell_append(GTK_MENU_SHELL(table), gtk_separator_menu_item_new());
    AddMenuItem(table, "Delete R_ows", [this] { ChangeTable([](TQXTableItemInfo& t) { t.DeleteSelectedRows(); }); });
    AddMenuItem(table, "Delete _Columns", [this] { ChangeTable([](TQXTableItemInfo& t) { t.DeleteSelectedCols(); }); });
    gtk_menu_shell_append(GTK_MENU_SHELL(table), gtk_separator_menu_item_new());
    AddMenuItem(
        table, "_Merge Cells", [this] { ChangeTable([](TQXTableItemInfo& t) { t.MergeSelectedCells(true); }); });
    AddMenuItem(
        table, "_Split Cells", [this] { ChangeTable([](TQXTableItemInfo& t) { t.SplitSelectedCellsVertically(2); }); });
    AddMenuItem(table, "_Unmerge Cells",
        [this] { ChangeTable([](TQXTableItemInfo& t) { t.UnmergeSelectedCells(true, true); }); });

    GtkWidget* format = AddMenu(bar, "F_ormat");
    AddMenuItem(
        format, "_Bold", [this] { ToggleFontStyle(fw::fsBold); }, "<Control>b");
    AddMenuItem(
        format, "_Italic", [this] { ToggleFontStyle(fw::fsItalic); }, "<Control>i");
    AddMenuItem(
        format, "_Underline", [this] { ToggleFontStyle(fw::fsUnderline); }, "<Control>u");
    gtk_menu_shell_append(GTK_MENU_SHELL(format), gtk_separator_menu_item_new());
    AddMenuItem(
        format, "Align _Left", [this] { SetAlignment(qxaLeft); }, "<Control>l");
    AddMenuItem(
        format, "_Centre", [this] { SetAlignment(qxaCenter); }, "<Control>e");
    AddMenuItem(
        format, "Align _Right", [this] { SetAlignment(qxaRight); }, "<Control>r");
    AddMenuItem(
        format, "_Justify", [this] { SetAlignment(qxaJustify); }, "<Control>j");
    gtk_menu_shell_append(GTK_MENU_SHELL(format), gtk_separator_menu_item_new());
    AddMenuItem(format, "Bu_llets", [this] { ToggleList(false); });
    AddMenuItem(format, "_Numbering", [this] { ToggleList(true); });

    BuildSpellingMenu(bar);
    return bar;
}

GtkWidget* EditorWindow::BuildToolBar()
{
    GtkWidget* bar = gtk_toolbar_new();
    gtk_toolbar_set_style(GTK_TOOLBAR(bar), GTK_TOOLBAR_ICONS);
    // The helpers capture locals by reference and are used just while the bar is built. What
    // outlives the call is the function given to Keep, so that must hold its values by copy.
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
    FCutButton = add("edit-cut", "Cut", [this] { FEditor->CutDef(); });
    FCopyButton = add("edit-copy", "Copy", [this] { FEditor->CopyDef(); });
    FPasteButton = add("edit-paste", "Paste", [this] { FEditor->Paste(); });
    separate();

    auto insertWidget = [&](GtkWidget* widget) {
        GtkToolItem* item = gtk_tool_item_new();
        gtk_container_add(GTK_CONTAINER(item), widget);
        gtk_toolbar_insert(GTK_TOOLBAR(bar), item, -1);
    };
    // With an entry, so that a font that the system lacks still shows its name.
    FFontCombo = gtk_combo_box_text_new_with_entry();
    gtk_entry_set_width_chars(GTK_ENTRY(gtk_bin_get_child(GTK_BIN(FFontCombo))), 12);
    gtk_widget_set_tooltip_text(FFontCombo, "Font");
    // FFontNames keeps the order of the list entries, so that the active index can be used to look
    // up the name.
    FFontNames = fw::FontFamilies();
    for (const std::u16string& name : FFontNames)
        gtk_combo_box_text_append_text(GTK_COMBO_BOX_TEXT(FFontCombo), fw::UnicodeToUtf8(name).c_str());
    g_signal_connect(FFontCombo, "changed", G_CALLBACK(RunCommand), Keep([this] {
        // The signal also comes for each letter typed, with no active row (-1), and when
        // UpdateFormatControls writes the entry. Both are passed over here, so a half-typed name
        // is not applied.
        const int index = gtk_combo_box_get_active(GTK_COMBO_BOX(FFontCombo));
        if (!FUpdating && index >= 0 && index < static_cast<int>(FFontNames.size()))
            SetFontName(FFontNames[index]);
    }));
    g_signal_connect(gtk_bin_get_child(GTK_BIN(FFontCombo)), "activate", G_CALLBACK(RunCommand), Keep([this] {
        // Enter applies the text as typed, even when the list has no such font.
        SetFontName(fw::Utf8ToUnicode(gtk_entry_get_text(GTK_ENTRY(gtk_bin_get_child(GTK_BIN(FFontCombo))))));
    }));
    insertWidget(FFontCombo);

    FSizeCombo = gtk_combo_box_text_new_with_entry();
    gtk_widget_set_tooltip_text(FSizeCombo, "Size");
    gtk_entry_set_width_chars(GTK_ENTRY(gtk_bin_get_child(GTK_BIN(FSizeCombo))), 4);
    for (float size : FontSizes)
        gtk_combo_box_text_append_text(GTK_COMBO_BOX_TEXT(FSizeCombo), SizeText(size).c_str());
    // A size chosen from the list applies at once; a typed one when Enter is pressed.
    g_signal_connect(FSizeCombo, "changed", G_CALLBACK(RunCommand), Keep([this] {
        // Typing 14 passes through 1, which would be a valid size; the index is -1 at that moment,
        // so nothing happens until Enter.
        if (!FUpdating && gtk_combo_box_get_active(GTK_COMBO_BOX(FSizeCombo)) >= 0)
            SetFontSize(ParseSize(gtk_combo_box_text_get_active_text(GTK_COMBO_BOX_TEXT(FSizeCombo))));
    }));
    g_signal_connect(gtk_bin_get_child(GTK_BIN(FSizeCombo)), "activate", G_CALLBACK(RunCommand), Keep([this] {
        SetFontSize(ParseSize(gtk_entry_get_text(GTK_ENTRY(gtk_bin_get_child(GTK_BIN(FSizeCombo))))));
    }));
    insertWidget(FSizeCombo);
    separate();

    // A toggle runs its command whichever way it is pressed; a radio button only when it goes on, for the one
    // that goes off hears it too, and must not be set again while the other comes on.
    auto toggle = [&](GtkToolItem* button, const char* icon, const char* tip, std::function<void()> run) {
        gtk_tool_button_set_icon_name(GTK_TOOL_BUTTON(button), icon);
        gtk_widget_set_tooltip_text(GTK_WIDGET(button), tip);
        const bool radio = GTK_IS_RADIO_TOOL_BUTTON(button);
        // Going from left to centre raises toggled twice: the left button is then inactive and is
        // skipped, the centre one is active and runs SetAlignment once. Changes made by
        // UpdateFormatControls are ignored through FUpdating.
        g_signal_connect(button, "toggled", G_CALLBACK(RunCommand), Keep([this, button, radio, run = std::move(run)] {
            if (!FUpdating && (!radio || gtk_toggle_tool_button_get_active(GTK_TOGGLE_TOOL_BUTTON(button))))
                run();
        }));
        gtk_toolbar_insert(GTK_TOOLBAR(bar), button, -1);
        return GTK_WIDGET(button);
    };
    // Returns a function that holds the style by value, since it runs long after this method has
    // ended.
    auto toggleFontStyle
        = [this](fw::TFontStyle fontStyle) { return [this, fontStyle] { ToggleFontStyle(fontStyle); }; };
    FBold = toggle(gtk_toggle_tool_button_new(), "format-text-bold", "Bold", toggleFontStyle(fw::fsBold));
    FItalic = toggle(gtk_toggle_tool_button_new(), "format-text-italic", "Italic", toggleFontStyle(fw::fsItalic));
    FUnderline
        = toggle(gtk_toggle_tool_button_new(), "format-text-underline", "Underline", toggleFontStyle(fw::fsUnderline));
    separate();
    // The order matters: UpdateFormatControls reaches these buttons through FAlign as 0 left, 1
    // centre, 2 right and 3 justify.
    const struct {
        const char* Icon;
        const char* Tip;
        TQXAlignment Alignment;
    } alignments[] = {{"format-justify-left", "Align left", qxaLeft}, {"format-justify-center", "Centre", qxaCenter},
        {"format-justify-right", "Align right", qxaRight}, {"format-justify-fill", "Justify", qxaJustify}};
    GSList* group = nullptr;
    for (int i = 0; i < 4; ++i) {
        // A null group starts a new one. Each further button joins it, which makes the four
        // exclude one another.
        GtkToolItem* radio = gtk_radio_tool_button_new(group);
        group = gtk_radio_tool_button_get_group(GTK_RADIO_TOOL_BUTTON(radio));
        const TQXAlignment alignment = alignments[i].Alignment;
        FAlign[i]
            = toggle(radio, alignments[i].Icon, alignments[i].Tip, [this, alignment] { SetAlignment(alignment); });
    }
    separate();
    FBullets = toggle(gtk_toggle_tool_button_new(), "view-list-bullet", "Bullets", [this] { ToggleList(false); });
    FNumbering = toggle(gtk_toggle_tool_button_new(), "view-list-ordered", "Numbering", [this] { ToggleList(true); });
    separate();
    add("insert-image", "Insert picture", [this] { InsertPicture(); });
    return bar;
}

GtkWidget* EditorWindow::BuildFindBar()
{
    FFindBar = gtk_search_bar_new();
    GtkWidget* row = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 6);
    FFindEntry = gtk_search_entry_new();
    gtk_entry_set_width_chars(GTK_ENTRY(FFindEntry), 30);
    // Needed because the entry sits inside a row and is not the bar's direct child, so the bar
    // would not find it by itself.
    gtk_search_bar_connect_entry(GTK_SEARCH_BAR(FFindBar), GTK_ENTRY(FFindEntry));
    gtk_search_bar_set_show_close_button(GTK_SEARCH_BAR(FFindBar), TRUE);
    gtk_box_pack_start(GTK_BOX(row), FFindEntry, FALSE, FALSE, 0);
    auto button = [&](const char* icon, const char* tip, bool down) {
        GtkWidget* widget = gtk_button_new_from_icon_name(icon, GTK_ICON_SIZE_BUTTON);
        gtk_widget_set_tooltip_text(widget, tip);
        g_signal_connect(widget, "clicked", G_CALLBACK(RunCommand), Keep([this, down] { FindNext(down); }));
        gtk_box_pack_start(GTK_BOX(row), widget, FALSE, FALSE, 0);
    };
    button("go-up", "Find previous", false);
    button("go-down", "Find next", true);
    FFindStatus = gtk_label_new("");
    gtk_box_pack_start(GTK_BOX(row), FFindStatus, FALSE, FALSE, 0);
    gtk_container_add(GTK_CONTAINER(FFindBar), row);
    g_signal_connect(FFindEntry, "activate", G_CALLBACK(RunCommand), Keep([this] { FindNext(true); }));
    // GtkSearchEntry raises this and the next signal from its own keys, Ctrl+G and Shift+Ctrl+G.
    // The key handler in the constructor offers keys to a focused field first, so in the entry
    // they arrive here and not through the menu.
    g_signal_connect(FFindEntry, "next-match", G_CALLBACK(RunCommand), Keep([this] { FindNext(true); }));
    g_signal_connect(FFindEntry, "previous-match", G_CALLBACK(RunCommand), Keep([this] { FindNext(false); }));
    g_signal_connect(FFindEntry, "stop-search", G_CALLBACK(RunCommand), Keep([this] {
        // Escape in the entry closes the bar, and the keys go back to the document.
        gtk_search_bar_set_search_mode(GTK_SEARCH_BAR(FFindBar), FALSE);
        FocusDocument();
    }));
    return FFindBar;
}

// ---- Following the document ----

void EditorWindow::UpdateTitle()
{
    // A document with an empty path is called Untitled. For /tmp/letter.txt with unsaved changes
    // the title becomes "*letter.txt - Folian Editor".
    const std::string name = FPath.empty() ? "Untitled" : std::filesystem::path(FPath).filename().string();
    const std::string title = (FEditor->Modified() ? "*" : "") + name + " - Folian Editor";
    gtk_window_set_title(GTK_WINDOW(FWindow), title.c_str());
}

// Asks the editor for its state each time instead of tracking it, and sets a menu item and its
// toolbar button together, so the two cannot disagree. The menus and the toolbar must already
// exist.
void EditorWindow::UpdateCommands()
{
    const bool undo = FEditor->UndoAction() != qxutNone;
    const bool redo = FEditor->RedoAction() != qxutNone;
    const bool selection = FEditor->SelectionExists();
    for (GtkWidget* widget : {FUndoItem, FUndoButton})
        gtk_widget_set_sensitive(widget, undo);
    for (GtkWidget* widget : {FRedoItem, FRedoButton})
        gtk_widget_set_sensitive(widget, redo);
    for (GtkWidget* widget : {FCutItem, FCutButton, FCopyItem, FCopyButton, FDeleteItem})
        gtk_widget_set_sensitive(widget, selection);
    const bool paste = FEditor->CanPaste();
    for (GtkWidget* widget : {FPasteItem, FPasteButton})
        gtk_widget_set_sensitive(widget, paste);
}

void EditorWindow::UpdateFormatControls()
{
    if (FUpdating || !FEditor)
        return;
    // Setting a control raises the same signal as a click. Without the flag, moving the caret into
    // bold text would press the Bold button, run ToggleFontStyle and take the bold away. The check
    // above also stops a nested call from clearing the flag early.
    FUpdating = true;
    const TFontInfo& text = CurrentTextStyle();
    auto setActive = [](GtkWidget* button, bool active) {
        gtk_toggle_tool_button_set_active(GTK_TOGGLE_TOOL_BUTTON(button), active);
    };
    setActive(FBold, text.Style.Has(fw::fsBold));
    setActive(FItalic, text.Style.Has(fw::fsItalic));
    setActive(FUnderline, text.Style.Has(fw::fsUnderline));
    // The entry is written rather than a list row chosen, so a font or size missing from the list
    // still shows.
    gtk_entry_set_text(GTK_ENTRY(gtk_bin_get_child(GTK_BIN(FFontCombo))), fw::UnicodeToUtf8(text.FontName).c_str());
    gtk_entry_set_text(GTK_ENTRY(gtk_bin_get_child(GTK_BIN(FSizeCombo))), SizeText(text.Size()).c_str());
    const TQXAlignment alignment = CurrentParaStyle().Alignment;
    // An index into FAlign; an alignment other than the three named counts as left.
    const int alignIndex = alignment == qxaCenter ? 1 : alignment == qxaRight ? 2 : alignment == qxaJustify ? 3 : 0;
    // Switching one radio button on switches the others off, so they need no call.
    setActive(FAlign[alignIndex], true);
    const int listNo = CurrentListNo();
    // A paragraph in a list style other than these two leaves both buttons off, as does -1 for no
    // list.
    setActive(FBullets, listNo >= 0 && listNo == FBulletList);
    setActive(FNumbering, listNo >= 0 && listNo == FNumberList);
    FUpdating = false;
}
