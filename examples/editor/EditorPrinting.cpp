/*
 * Lays the document out on pages for both the preview and the print command. Each command formats
 * the pages afresh before using them, and one print component serves both, so printing with a
 * preview open also refreshes what the preview shows.
 */
#include "EditorWindow.h"

#include "EditorPreview.h"

#include "../common/HeaderFooters.h"

#include "framework/core/fwStrUtils.h"
#include "printing/fmxQXPP.h"

#include <gtk/gtk.h>

#include <exception>
#include <filesystem>

using namespace folian;

bool EditorWindow::PreparePages()
{
    if (!FPrint)
        FPrint = fw::Make<TQXPrint>(nullptr);
    // The pages follow the document as it is now, with its own page size and margins.
    FPrint->AssignSource(FEditor);
    FPrint->AssignDocParameters(*FEditor->DocParameters());
    examples::PrintHeadersAndFooters(*FEditor, *FPrint);
    try {
        if (FPrint->FormatPages() > 0)
            return true;
    } catch (const std::exception& e) {
        ShowError(std::string("The document cannot be laid out on pages: ") + e.what());
        return false;
    }
    ShowError("There is no printer to lay the pages out for.");
    return false;
}

void EditorWindow::ShowPrintPreview()
{
    if (!PreparePages())
        return;
    // The preview keeps a reference to *FPrint. PreparePages creates that component once and
    // reuses it, so the reference stays valid for later calls.
    if (!FPreview)
        FPreview = std::make_unique<EditorPreview>(FHost, GTK_WINDOW(FWindow), *FPrint, [this] { PrintDocument(); });
    FPreview->Show();
}

void EditorWindow::PrintDocument()
{
    if (!PreparePages())
        return;
    const std::string title
        = FPath.empty() ? std::string("Untitled") : std::filesystem::path(FPath).filename().string();
    try {
        // The desktop's print dialog chooses the printer, the pages and the copies.
        FPrint->Print(fw::Utf8ToUnicode(title), 1, false, qxpsAll, true);
    } catch (const std::exception& e) {
        ShowError(std::string("The document could not be printed: ") + e.what());
    }
    // PreparePages has formatted the pages anew, so the page count in an existing preview may be
    // out of date.
    if (FPreview)
        FPreview->Refresh();
}
