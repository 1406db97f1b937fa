// Opening and saving. A document is saved to a temporary file in the same folder, flushed to the disk, and
// only then renamed over the old file, so that a full disk or a crash never leaves half a document.

#include "EditorWindow.h"

#include "../common/DocumentFiles.h"
#include "../common/HeaderFooters.h"

#include "framework/core/fwStrUtils.h"

#include <gtk/gtk.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <vector>

using namespace folian;
using examples::DocumentKind;

namespace {

constexpr fw::TCodePage Utf8 = 65001;

/// The permissions that a new file gets from the process's mask.
mode_t NewFileMode()
{
    // The mask can only be read by setting it, so it is set to 0 and put back at once. A mask of
    // 022 gives 0666 & ~022 = 0644.
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

// The savers take a file name and leave no descriptor behind, so the file is opened again here. A
// read-only descriptor is enough, as fsync flushes the file's data whichever descriptor wrote it.
// On false, SaveTo gives up before its rename.
bool FlushToDisk(const std::string& path)
{
    const int fd = open(path.c_str(), O_RDONLY);
    if (fd < 0)
        return false;
    const bool flushed = fsync(fd) == 0;
    close(fd);
    return flushed;
}

} // namespace

// Replaces the editor's document with the file's, without asking about unsaved changes:
// OpenDocument does that first. The refusals before the headers are emptied leave the open
// document and its path as they were; after that the old document is given up, even when reading
// fails.
bool EditorWindow::Load(const std::string& path, std::string& error)
{
    // Holds the one format that the extension names, so that the general loader does not choose
    // another by the content.
    TQXLoadFormats formats;
    const DocumentKind kind = examples::KindOf(path);
    if (examples::IsFolder(path)) {
        error = path + ": " + examples::FolderProblem;
        return false;
    }
    switch (kind) {
    case DocumentKind::QXF:
        formats = {qxlfQXF};
        break;
    case DocumentKind::RTF:
        formats = {qxlfRTF};
        break;
    case DocumentKind::DocX:
        formats = {qxlfDocX};
        break;
    case DocumentKind::Text:
        formats = {qxlfText};
        break;
    case DocumentKind::HTML:
        formats = {qxlfHTML};
        break;
    case DocumentKind::Markdown:
        formats = {qxlfMarkdown};
        break;
    case DocumentKind::PNG:
    case DocumentKind::PDF:
    case DocumentKind::Unknown:
        error = path + ": not a .qxf, .rtf, .docx, .txt, .md, .html, .htm or .xhtml file";
        return false;
    }
    // Checked while the open document is still whole, so a problem found here costs the user
    // nothing.
    if (const std::string problem = examples::ProblemBeforeReading(path, kind); !problem.empty()) {
        error = path + ": " + problem;
        return false;
    }
    bool read = false;
    examples::ForgetHeadersAndFooters(*FEditor);
    // Such a file counts as an empty document: the editor is cleared and no reader is called on
    // it.
    if (examples::IsEmptyNativeFile(path, kind)) {
        FEditor->Clear();
        read = true;
    } else if (kind == DocumentKind::HTML) {
        // A page need not begin with a tag that tells it apart from text, so it is read as what its name says.
        FEditor->Clear();
        read = FEditor->LoadHTML(fw::Utf8ToUnicode(path), 0);
    } else {
        bool unicode = false;
        TQXLoadFormat loaded = qxlfText;
        read = FEditor->LoadFromFileEx(fw::Utf8ToUnicode(path), qxynaAuto, formats, unicode, loaded, Utf8);
    }
    if (!read)
        error = path + ": " + examples::ProblemAfterReading(*FEditor, kind, path);
    // Done after a failed read as well, because the document has changed by then. The undo steps
    // belong to the former document and must not be applied to this one.
    FEditor->Format();
    FEditor->SetModified(false);
    FEditor->ClearUndo();
    // A failed read leaves no path, so the next save asks for a name instead of writing what
    // little was read over the file.
    FPath = read ? path : std::string();
    UpdateTitle();
    UpdateCommands();
    RestartSpelling();
    return read;
}

// Opens the document named at the start. A missing file is no error when its extension is one that
// SaveTo accepts; any other name goes to Load, which reports what is wrong with it.
bool EditorWindow::Start(const std::string& path, std::string& error)
{
    const DocumentKind kind = examples::KindOf(path);
    // Every kind that the editor saves may name a document that is not there yet.
    const bool document = kind != DocumentKind::Unknown && kind != DocumentKind::PNG && kind != DocumentKind::PDF;
    // The overload with an error code does not throw. Links are not followed, so a link whose
    // target is gone still counts as present and goes to Load.
    std::error_code missing;
    if (!document || std::filesystem::symlink_status(path, missing).type() != std::filesystem::file_type::not_found)
        return Load(path, error);
    // A name that is not there yet is a new document, saved under that name.
    FPath = path;
    // Nothing is read or written yet; the file comes into being with the first successful
    // SaveDocument.
    UpdateTitle();
    return true;
}

// Writes the document in the format that the extension of path names. The path, the modified mark
// and the title are left to the callers, who change them only on success. On false, error holds
// the message to show.
bool EditorWindow::SaveTo(const std::string& path, std::string& error)
{
    namespace fs = std::filesystem;
    const DocumentKind kind = examples::KindOf(path);
    if (kind == DocumentKind::Unknown || kind == DocumentKind::PNG || kind == DocumentKind::PDF) {
        error = "Choose a name that ends in .qxf, .rtf, .docx, .txt, .html, .htm, .xhtml or .md.";
        return false;
    }
    const fs::path target(path);
    // A bare name such as a.rtf has no parent path, so the current folder is named. The temporary
    // file must lie in the target's folder, because rename does not work across file systems.
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    // For docs/a.rtf this gives docs/.a.rtf.XXXXXX, hidden by its leading dot. mkstemp writes over
    // the six X in place, hence the writable copy with its own terminating null.
    std::string pattern = (folder / ("." + target.filename().string() + ".XXXXXX")).string();
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int fd = mkstemp(name.data());
    if (fd < 0) {
        error = path + ": " + std::strerror(errno);
        return false;
    }
    // Only the name is needed from here on: the empty file keeps it reserved, and the savers open
    // it by name.
    close(fd);
    const std::string temporary(name.data());
    const fw::UnicodeString temporaryName = fw::Utf8ToUnicode(temporary);

    bool written = false;
    switch (kind) {
    case DocumentKind::QXF:
        written = FEditor->SaveQXF(temporaryName, false);
        break;
    case DocumentKind::RTF:
        written = FEditor->SaveRTF(temporaryName, false);
        break;
    case DocumentKind::Text:
        written = FEditor->SaveText(temporaryName, 0, Utf8);
        break;
    case DocumentKind::HTML:
        // XHTML is told from the final path, since the temporary name ends in random characters.
        written = examples::SavePage(*FEditor, temporaryName, examples::IsXHTMLName(path));
        break;
    case DocumentKind::Markdown:
        written = FEditor->SaveMarkdown(temporaryName, false, Utf8);
        break;
    case DocumentKind::DocX:
        written = FEditor->SaveDocX(temporaryName, false);
        break;
    case DocumentKind::PNG:
    case DocumentKind::PDF:
    case DocumentKind::Unknown:
        break;
    }
    // The saved file keeps the permissions of the one it replaces.
    struct stat old { };
    // The mask drops the file type and keeps the permission bits: 0100640 becomes 0640. mkstemp
    // makes files that only their owner can open, so without the chmod below a new document would
    // stay private.
    const mode_t mode = stat(path.c_str(), &old) == 0 ? (old.st_mode & 07777) : NewFileMode();
    // The chain stops at the first step that fails, so the rename runs only for a complete,
    // flushed file with its permissions set. Until then the old file is untouched.
    if (!written || !FlushToDisk(temporary) || chmod(temporary.c_str(), mode) != 0
        || rename(temporary.c_str(), path.c_str()) != 0) {
        // Copied before unlink can change it. It is reported only when the saver succeeded, as
        // only then does it belong to one of the steps above.
        const int cause = errno;
        unlink(temporary.c_str());
        error = path + ": " + (written ? std::strerror(cause) : "the document could not be written");
        return false;
    }
    return true;
}

// True only when the document is on the disk; MayDiscardChanges relies on that.
bool EditorWindow::SaveDocument()
{
    if (FPath.empty())
        return SaveDocumentAs();
    std::string error;
    if (!SaveTo(FPath, error)) {
        ShowError(error);
        return false;
    }
    FEditor->SetModified(false);
    UpdateTitle();
    return true;
}

// Cancelling the chooser gives false without a message. The document takes the new path only after
// the save, so a failure leaves it tied to its former file.
bool EditorWindow::SaveDocumentAs()
{
    const std::string path = ChooseFile(true);
    if (path.empty())
        return false;
    std::string error;
    if (!SaveTo(path, error)) {
        ShowError(error);
        return false;
    }
    FPath = path;
    FEditor->SetModified(false);
    UpdateTitle();
    return true;
}

// Asked before the document is replaced or the program ends. True means that nothing is modified,
// that the user gives the changes up, or that they have been saved.
bool EditorWindow::MayDiscardChanges()
{
    if (!FEditor->Modified())
        return true;
    const std::string name = FPath.empty() ? "Untitled" : std::filesystem::path(FPath).filename().string();
    GtkWidget* dialog = gtk_message_dialog_new(GTK_WINDOW(FWindow), GTK_DIALOG_MODAL, GTK_MESSAGE_QUESTION,
        GTK_BUTTONS_NONE, "Save the changes to \"%s\"?", name.c_str());
    gtk_message_dialog_format_secondary_text(GTK_MESSAGE_DIALOG(dialog), "Unsaved changes are lost otherwise.");
    gtk_dialog_add_buttons(GTK_DIALOG(dialog), "Do_n't Save", GTK_RESPONSE_NO, "_Cancel", GTK_RESPONSE_CANCEL, "_Save",
        GTK_RESPONSE_YES, nullptr);
    gtk_dialog_set_default_response(GTK_DIALOG(dialog), GTK_RESPONSE_YES);
    const int response = gtk_dialog_run(GTK_DIALOG(dialog));
    gtk_widget_destroy(dialog);
    if (response == GTK_RESPONSE_NO)
        return true;
    // A save that fails, or whose file chooser is cancelled, answers false, and the document stays
    // open.
    if (response == GTK_RESPONSE_YES)
        return SaveDocument();
    // Reached by Cancel and also by closing the dialog, which GTK reports as a response of its
    // own.
    return false;
}

void EditorWindow::NewDocument()
{
    if (!MayDiscardChanges())
        return;
    FEditor->Clear();
    examples::ForgetHeadersAndFooters(*FEditor);
    FEditor->Format();
    FEditor->SetModified(false);
    // Without a path, the next save asks for a name and cannot overwrite the former document's
    // file.
    FPath.clear();
    UpdateTitle();
    UpdateCommands();
    RestartSpelling();
    FocusDocument();
}

void EditorWindow::OpenDocument()
{
    if (!MayDiscardChanges())
        return;
    const std::string path = ChooseFile(false);
    if (path.empty())
        return;
    std::string error;
    // After a failure the editor may already have lost its old document, yet the focus returns to
    // it either way.
    if (!Load(path, error))
        ShowError(error);
    FocusDocument();
}

void EditorWindow::Quit()
{
    if (MayDiscardChanges())
        FHost.Terminate();
}

// Answers the chosen path, or an empty text when the user cancels or the choice has no local file
// name.
std::string EditorWindow::ChooseFile(bool save)
{
    GtkWidget* dialog = gtk_file_chooser_dialog_new(save ? "Save Document" : "Open Document", GTK_WINDOW(FWindow),
        save ? GTK_FILE_CHOOSER_ACTION_SAVE : GTK_FILE_CHOOSER_ACTION_OPEN, "_Cancel", GTK_RESPONSE_CANCEL,
        save ? "_Save" : "_Open", GTK_RESPONSE_ACCEPT, nullptr);
    GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
    GtkFileFilter* documents = gtk_file_filter_new();
    gtk_file_filter_set_name(documents, "Documents (.qxf, .rtf, .docx, .html, .htm, .xhtml, .txt, .md)");
    // The patterns distinguish case, so each extension is listed in small and in capital letters.
    for (const char* pattern : {"*.qxf", "*.QXF", "*.rtf", "*.RTF", "*.docx", "*.DOCX", "*.html", "*.HTML", "*.htm",
             "*.HTM", "*.xhtml", "*.XHTML", "*.txt", "*.TXT", "*.md", "*.MD"})
        gtk_file_filter_add_pattern(documents, pattern);
    // The chooser takes over the filter's floating reference, so the filter is not released here.
    gtk_file_chooser_add_filter(chooser, documents);
    if (save) {
        // SaveTo replaces an existing file without a question, so the chooser has to ask.
        gtk_file_chooser_set_do_overwrite_confirmation(chooser, TRUE);
        // A document without a path gets a suggested name, with an extension that SaveTo accepts;
        // one with a path starts at its own file.
        if (FPath.empty())
            gtk_file_chooser_set_current_name(chooser, "Untitled.qxf");
        else
            gtk_file_chooser_set_filename(chooser, FPath.c_str());
    }
    std::string path;
    // The name is read before the dialog is destroyed, and the returned text belongs to the
    // caller, who frees it with g_free.
    if (gtk_dialog_run(GTK_DIALOG(dialog)) == GTK_RESPONSE_ACCEPT)
        if (char* chosen = gtk_file_chooser_get_filename(chooser)) {
            path = chosen;
            g_free(chosen);
        }
    gtk_widget_destroy(dialog);
    return path;
}

std::string EditorWindow::ChooseMarkdown()
{
    GtkWidget* dialog = gtk_file_chooser_dialog_new("Insert Markdown", GTK_WINDOW(FWindow),
        GTK_FILE_CHOOSER_ACTION_OPEN, "_Cancel", GTK_RESPONSE_CANCEL, "_Insert", GTK_RESPONSE_ACCEPT, nullptr);
    GtkFileFilter* markdown = gtk_file_filter_new();
    gtk_file_filter_set_name(markdown, "Markdown (.md)");
    for (const char* pattern : {"*.md", "*.MD"})
        gtk_file_filter_add_pattern(markdown, pattern);
    gtk_file_chooser_add_filter(GTK_FILE_CHOOSER(dialog), markdown);
    std::string path;
    if (gtk_dialog_run(GTK_DIALOG(dialog)) == GTK_RESPONSE_ACCEPT)
        if (char* chosen = gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(dialog))) {
            path = chosen;
            g_free(chosen);
        }
    gtk_widget_destroy(dialog);
    return path;
}

// An empty path, as ChooseMarkdown gives on cancelling, is passed over without a message.
void EditorWindow::InsertMarkdown(const std::string& path)
{
    if (!path.empty() && !FEditor->InsertMarkdownFromFileEd(fw::Utf8ToUnicode(path), Utf8))
        ShowError(path + ": the Markdown could not be inserted here");
}

std::string EditorWindow::ChoosePicture()
{
    GtkWidget* dialog = gtk_file_chooser_dialog_new("Insert Picture", GTK_WINDOW(FWindow), GTK_FILE_CHOOSER_ACTION_OPEN,
        "_Cancel", GTK_RESPONSE_CANCEL, "_Insert", GTK_RESPONSE_ACCEPT, nullptr);
    GtkFileFilter* pictures = gtk_file_filter_new();
    gtk_file_filter_set_name(pictures, "Pictures");
    // Offers the formats that the installed gdk-pixbuf can load, so the list may differ between
    // systems.
    gtk_file_filter_add_pixbuf_formats(pictures);
    gtk_file_chooser_add_filter(GTK_FILE_CHOOSER(dialog), pictures);
    std::string path;
    if (gtk_dialog_run(GTK_DIALOG(dialog)) == GTK_RESPONSE_ACCEPT)
        if (char* chosen = gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(dialog))) {
            path = chosen;
            g_free(chosen);
        }
    gtk_widget_destroy(dialog);
    return path;
}

void EditorWindow::ShowMessage(const std::string& message)
{
    // The message is passed as an argument to "%s", so a percent sign in a file name is shown as
    // it is.
    GtkWidget* dialog = gtk_message_dialog_new(
        GTK_WINDOW(FWindow), GTK_DIALOG_MODAL, GTK_MESSAGE_INFO, GTK_BUTTONS_CLOSE, "%s", message.c_str());
    gtk_dialog_run(GTK_DIALOG(dialog));
    gtk_widget_destroy(dialog);
}

void EditorWindow::ShowError(const std::string& message)
{
    GtkWidget* dialog = gtk_message_dialog_new(
        GTK_WINDOW(FWindow), GTK_DIALOG_MODAL, GTK_MESSAGE_ERROR, GTK_BUTTONS_CLOSE, "%s", message.c_str());
    // Blocks until the user closes the dialog, which gtk_dialog_run does not destroy by itself.
    gtk_dialog_run(GTK_DIALOG(dialog));
    gtk_widget_destroy(dialog);
}
