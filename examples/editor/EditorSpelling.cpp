// Spelling: misspelt words are underlined as one types, in the language chosen from the Spelling menu; the
// document's context menu offers suggestions (through the framework's spell-checker service, which the
// spell checker answers); and the spelling dialog runs over the document in either of its two styles.

#include "EditorWindow.h"

#include "framework/core/fwScopeGuard.h"
#include "framework/core/fwStrUtils.h"
#include "framework/core/fwStringList.h"
#include "spelling/fmxQXCustomSpellFrmFM.h"
#include "spelling/fmxQXSpellChecker.h"

#include <gtk/gtk.h>

using namespace folian;

namespace {

constexpr const char* Unavailable
    = "Spelling is unavailable: the hunspell library (libhunspell-1.7.so.0) or a dictionary in "
      "/usr/share/hunspell/ is missing.";

} // namespace

void EditorWindow::PrepareSpelling()
{
    FSpellChecker = fw::Make<TQXSpellChecker>(nullptr);
    if (FSpellChecker->SupportsLanguage(u"en_US"))
        FSpellChecker->SetLanguage(u"en_US");
    else
        FSpellChecker->SetLanguageIndex(0);
    if (!FSpellChecker->IsAvailable())
        return;
    FSpellChecker->RegisterAsService();
    FEditor->SetCheckSpelling(true);
    FSpellChecker->RegisterEditor(FEditor);
}

void EditorWindow::RestartSpelling()
{
    if (FSpellChecker && FSpellChecker->IsAvailable())
        FSpellChecker->StartLiveSpelling();
}

void EditorWindow::BuildSpellingMenu(GtkWidget* bar)
{
    GtkWidget* spelling = AddMenu(bar, "_Spelling");
    if (!FSpellChecker->IsAvailable()) {
        GtkWidget* item = gtk_menu_item_new_with_label(Unavailable);
        gtk_widget_set_sensitive(item, FALSE);
        gtk_menu_shell_append(GTK_MENU_SHELL(spelling), item);
        return;
    }
    AddMenuItem(
        spelling, "_Check Spelling…", [this] { CheckSpelling(qxsfsClassic); }, "F7");
    AddMenuItem(
        spelling, "Check Spelling in _Sentences…", [this] { CheckSpelling(qxsfsMSWord); }, "<Shift>F7");
    gtk_menu_shell_append(GTK_MENU_SHELL(spelling), gtk_separator_menu_item_new());
    // One entry for each installed dictionary, by its display name; the checked one is the language in use.
    fw::TStringList names;
    FSpellChecker->FillLanguageNames(&names);
    GSList* group = nullptr;
    for (int i = 0; i < names.Count(); ++i) {
        GtkWidget* item = gtk_radio_menu_item_new_with_label(group, fw::UnicodeToUtf8(names.Get(i)).c_str());
        group = gtk_radio_menu_item_get_group(GTK_RADIO_MENU_ITEM(item));
        gtk_check_menu_item_set_active(GTK_CHECK_MENU_ITEM(item), i == FSpellChecker->LanguageIndex());
        g_signal_connect(item, "toggled", G_CALLBACK(+[](GtkCheckMenuItem* toggled, gpointer command) {
            if (gtk_check_menu_item_get_active(toggled))
                static_cast<EditorCommand*>(command)->Run();
        }),
            Keep([this, i] {
                FSpellChecker->SetLanguageIndex(i);
                RestartSpelling();
            }));
        gtk_menu_shell_append(GTK_MENU_SHELL(spelling), item);
    }
}

void EditorWindow::CheckSpelling(TQXSpellCheckFormStyle style)
{
    FSpellChecker->SpellFormStyle = style;
    // Cancel, Escape or closing the window stops the check where it stands: the dialog's last close says so.
    bool stopped = false;
    FSpellChecker->OnSpellForm = [&stopped](TQXSpellChecker*, TfrmQXCustomSpell* form) {
        form->OnClose
            = [&stopped, form](fw::TObject*, fw::TCloseAction&) { stopped = form->ModalResult() == fw::mrCancel; };
    };
    fw::ScopeGuard forget([this] { FSpellChecker->OnSpellForm = {}; });
    FSpellChecker->Execute(FEditor, qxesFromCursor);
    ShowMessage(stopped                    ? "The spelling check was stopped."
            : FSpellChecker->DialogShown() ? "The spelling check is complete."
                                           : "No misspelt words were found.");
    FocusDocument();
}
