/*
 * Keeps the chosen GtkPrinter with its print settings and page setup, and sends PDF documents to
 * it. The choice comes from the print dialog, which also sets paper and copies, or from a search
 * by name, which sets the printer alone. Sending writes the document to a temporary file, hands
 * that to a GtkPrintJob and runs the main loop until GTK reports the result.
 */
#include "hosts/gtk/fwGtkPrinter.h"

#include "framework/core/fwScopeGuard.h"
#include "framework/core/fwStrUtils.h"

#include <gtk/gtk.h>
#include <gtk/gtkunixprint.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace fw {

struct TGtkPrinter::Impl {
    GtkPrinter* Printer = nullptr;
    GtkPrintSettings* Settings = gtk_print_settings_new();
    GtkPageSetup* PageSetup = nullptr;

    ~Impl()
    {
        if (Printer)
            g_object_unref(Printer);
        if (PageSetup)
            g_object_unref(PageSetup);
        g_object_unref(Settings);
    }
    // Takes the new reference before dropping the old one, so that choosing the same printer again
    // cannot destroy it in between.
    void SetPrinter(GtkPrinter* printer)
    {
        if (printer)
            g_object_ref(printer);
        if (Printer)
            g_object_unref(Printer);
        Printer = printer;
    }
};

// The paper size is in points, 72 to the inch: 210 mm / 25.4 * 72 = 595.2756, and 297 mm gives
// 841.8898.
TGtkPrinter::TGtkPrinter()
    : TPrinter({595.2756f, 841.8898f}, {{600, 600}, {300, 300}, {150, 150}}, true), FImpl(std::make_unique<Impl>())
{
}

// Defaulted here because Impl is incomplete in the header, where unique_ptr could not delete it.
TGtkPrinter::~TGtkPrinter() = default;

bool TGtkPrinter::ShowDialog()
{
    GtkWidget* dialog = gtk_print_unix_dialog_new(nullptr, nullptr);
    ScopeGuard destroy([dialog] { gtk_widget_destroy(dialog); });
    auto* unix = GTK_PRINT_UNIX_DIALOG(dialog);
    gtk_print_unix_dialog_set_settings(unix, FImpl->Settings);
    // The PDF capability makes the dialog offer printers that accept PDF, the format Deliver
    // sends.
    gtk_print_unix_dialog_set_manual_capabilities(unix,
        GtkPrintCapabilities(
            GTK_PRINT_CAPABILITY_COPIES | GTK_PRINT_CAPABILITY_COLLATE | GTK_PRINT_CAPABILITY_GENERATE_PDF));
    if (gtk_dialog_run(GTK_DIALOG(dialog)) != GTK_RESPONSE_OK)
        return false;
    FImpl->SetPrinter(gtk_print_unix_dialog_get_selected_printer(unix));
    // These settings are a new object that the caller owns, so they are kept without a further
    // reference. The printer and the page setup belong to the dialog and need a reference of their
    // own before it is destroyed.
    GtkPrintSettings* settings = gtk_print_unix_dialog_get_settings(unix);
    g_object_unref(FImpl->Settings);
    FImpl->Settings = settings;
    if (FImpl->PageSetup)
        g_object_unref(FImpl->PageSetup);
    FImpl->PageSetup = GTK_PAGE_SETUP(g_object_ref(gtk_print_unix_dialog_get_page_setup(unix)));
    // GTK counts the orientation in: A4 in landscape is about 842 points wide.
    SetPaperSize({float(gtk_page_setup_get_paper_width(FImpl->PageSetup, GTK_UNIT_POINTS)),
        float(gtk_page_setup_get_paper_height(FImpl->PageSetup, GTK_UNIT_POINTS))});
    SetCopies(gtk_print_settings_get_n_copies(settings));
    return FImpl->Printer != nullptr;
}

bool TGtkPrinter::SelectPrinter(std::string_view name)
{
    struct TSearch {
        std::string Name;
        GtkPrinter* Found = nullptr;
    } search{std::string(name)};
    // The last argument makes GTK wait until the enumeration is over, so `search` may live on the
    // stack. Returning TRUE ends it at the first match.
    gtk_enumerate_printers(
        [](GtkPrinter* printer, gpointer data) -> gboolean {
            auto* s = static_cast<TSearch*>(data);
            if (s->Name == gtk_printer_get_name(printer)) {
                s->Found = GTK_PRINTER(g_object_ref(printer));
                return TRUE;
            }
            return FALSE;
        },
        &search, nullptr, TRUE);
    if (!search.Found)
        return false;
    FImpl->SetPrinter(search.Found);
    g_object_unref(search.Found);
    return true;
}

void TGtkPrinter::SetOption(std::string_view key, std::string_view value)
{
    gtk_print_settings_set(FImpl->Settings, std::string(key).c_str(), std::string(value).c_str());
}

std::string TGtkPrinter::PrinterName() const
{
    return FImpl->Printer ? gtk_printer_get_name(FImpl->Printer) : "";
}

void TGtkPrinter::Deliver(TPrintJob job)
{
    if (!FImpl->Printer && !ShowDialog())
        throw EPrinter("No printer was chosen");
    // The print system reads the document from a file of our own, removed once the job is sent.
    char path[] = "/tmp/folian-print-XXXXXX";
    // mkstemp creates the file and writes its unique name back into `path`.
    const int fd = mkstemp(path);
    if (fd < 0)
        throw EPrinter("The print job could not be written");
    ScopeGuard remove([&] { std::filesystem::remove(path); });
    const bool written = ::write(fd, job.Pdf.data(), job.Pdf.size()) == ssize_t(job.Pdf.size());
    ::close(fd);
    if (!written)
        throw EPrinter("The print job could not be written");
    gtk_print_settings_set_n_copies(FImpl->Settings, job.Copies);
    GtkPageSetup* setup = FImpl->PageSetup ? FImpl->PageSetup : gtk_page_setup_new();
    ScopeGuard freeSetup([&] {
        if (setup != FImpl->PageSetup)
            g_object_unref(setup);
    });
    const std::string title = UnicodeToUtf8(job.Title);
    GtkPrintJob* printJob = gtk_print_job_new(title.c_str(), FImpl->Printer, FImpl->Settings, setup);
    ScopeGuard freeJob([printJob] { g_object_unref(printJob); });
    GError* error = nullptr;
    if (!gtk_print_job_set_source_file(printJob, path, &error)) {
        // The message is copied before g_clear_error frees it.
        const std::string message = error ? error->message : "the print system refused the document";
        g_clear_error(&error);
        throw EPrinter("The print job could not be sent: " + message);
    }
    struct TWait {
        bool Done = false;
        std::string Failure;
    } wait;
    // Sending is asynchronous and the callback writes to `wait` on this stack, so the function
    // must not return before Done is set.
    gtk_print_job_send(
        printJob,
        [](GtkPrintJob*, gpointer data, const GError* failure) {
            auto* w = static_cast<TWait*>(data);
            if (failure)
                w->Failure = failure->message;
            w->Done = true;
        },
        &wait, nullptr);
    while (!wait.Done)
        g_main_context_iteration(nullptr, TRUE);
    if (!wait.Failure.empty())
        throw EPrinter("The print job could not be sent: " + wait.Failure);
}

} // namespace fw
