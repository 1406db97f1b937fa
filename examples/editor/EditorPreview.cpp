/*
 * Puts a preview control on a form, embeds the form in a GTK window and drives it with a bar of
 * buttons. Paging buttons move the control and then rewrite the label, while zoom changes reach
 * the label through OnZoomChanged. The pages come from a print component owned elsewhere, so
 * Refresh must be called after it is formatted again. Closing hides the window, which stays ready
 * for the next Show.
 */
#include "EditorPreview.h"

#include "framework/controls/fwForm.h"
#include "framework/core/fwStrUtils.h"

#include <gtk/gtk.h>

#include <string>

using namespace folian;

namespace {

void RunButton(GtkWidget* /*widget*/, gpointer command)
{
    (*static_cast<std::function<void()>*>(command))();
}

} // namespace

EditorPreview::EditorPreview(fw::TGtkHost& host, GtkWindow* parent, TQXPrint& print, std::function<void()> printPages)
    : FHost(host), FPrint(print), FPrintPages(std::move(printPages))
{
    FForm = fw::Make<fw::TForm>();
    // The form owns the control; FPreview is a plain pointer that is valid as long as FForm lives.
    FPreview = FForm->AddChild(fw::Make<TQXPrintPreview>());
    FPreview->SetName(u"Preview");
    FPreview->SetAlign(fw::alClient);
    FPreview->SetZoomInCursor(fw::crHandPoint);
    FPreview->SetZoomOutCursor(fw::crHandPoint);
    FPreview->OnZoomChanged = [this](fw::TObject*) { UpdatePageLabel(); };

    FWindow = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_title(GTK_WINDOW(FWindow), "Print Preview");
    gtk_window_set_transient_for(GTK_WINDOW(FWindow), parent);
    gtk_window_set_default_size(GTK_WINDOW(FWindow), 760, 900);
    GtkWidget* box = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
    GtkWidget* bar = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 4);
    gtk_container_set_border_width(GTK_CONTAINER(bar), 4);
    AddButton(bar, "_First", [this] {
        FPreview->First();
        UpdatePageLabel();
    });
    AddButton(bar, "_Previous", [this] {
        FPreview->Prev();
        UpdatePageLabel();
    });
    AddButton(bar, "_Next", [this] {
        FPreview->Next();
        UpdatePageLabel();
    });
    AddButton(bar, "_Last", [this] {
        FPreview->Last();
        UpdatePageLabel();
    });
    FPageLabel = gtk_label_new("");
    gtk_box_pack_start(GTK_BOX(bar), FPageLabel, FALSE, FALSE, 8);
    AddButton(bar, "_Whole Page", [this] { FPreview->SetZoomMode(qxzmFullPage); });
    AddButton(bar, "Page _Width", [this] { FPreview->SetZoomMode(qxzmPageWidth); });
    AddButton(bar, "_100 %", [this] { FPreview->SetZoom(100); });
    AddButton(bar, "P_rint…", [this] { FPrintPages(); });
    AddButton(bar, "_Close", [this] { gtk_widget_hide(FWindow); });
    gtk_box_pack_start(GTK_BOX(box), bar, FALSE, FALSE, 0);
    // The bar is shown here by itself, because the embedded form decides about its own widgets.
    gtk_widget_show_all(bar);
    GtkWidget* area = static_cast<GtkWidget*>(FHost.EmbedForm(*FForm));
    gtk_box_pack_start(GTK_BOX(box), area, TRUE, TRUE, 0);
    gtk_widget_show(box);
    gtk_container_add(GTK_CONTAINER(FWindow), box);
    // Hides the window instead of letting GTK destroy it, so FWindow stays valid until the
    // destructor.
    g_signal_connect(FWindow, "delete-event", G_CALLBACK(gtk_widget_hide_on_delete), nullptr);
}

EditorPreview::~EditorPreview()
{
    // The form's widget leaves the window with the form.
    FForm.reset();
    gtk_widget_destroy(FWindow);
}

GtkWidget* EditorPreview::AddButton(GtkWidget* bar, const char* label, std::function<void()> run)
{
    GtkWidget* button = gtk_button_new_with_mnemonic(label);
    // Each command sits in its own heap block, so the address given to the signal stays good when
    // the vector grows.
    FCommands.push_back(std::make_unique<std::function<void()>>(std::move(run)));
    g_signal_connect(button, "clicked", G_CALLBACK(RunButton), FCommands.back().get());
    gtk_box_pack_start(GTK_BOX(bar), button, FALSE, FALSE, 0);
    return button;
}

void EditorPreview::Show()
{
    FForm->Show();
    gtk_window_present(GTK_WINDOW(FWindow));
    Refresh();
}

void EditorPreview::Refresh()
{
    FPreview->SetQXPrint(&FPrint);
    // The new layout may be shorter: with page 7 shown and 4 pages left, the view goes to page 4.
    if (FPreview->PageNo() > FPrint.PagesCount())
        FPreview->Last();
    FPreview->Repaint();
    UpdatePageLabel();
}

void EditorPreview::UpdatePageLabel()
{
    const std::string text = "Page " + std::to_string(FPreview->PageNo()) + " of " + std::to_string(FPrint.PagesCount())
        + "   " + std::to_string(fw::Round(FPreview->ZoomPercent())) + " %";
    gtk_label_set_text(GTK_LABEL(FPageLabel), text.c_str());
}
