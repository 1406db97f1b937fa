#pragma once

// The editor's main window: a GTK window with a menu bar and a tool bar above the document, which is a
// Folian editor on a form embedded as a widget.

#include "editor/fmxFolianEdit.h"
#include "hosts/gtk/fwGtkHost.h"
#include "style/fmxQXStyle.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

typedef struct _GtkWidget GtkWidget;
typedef struct _GtkAccelGroup GtkAccelGroup;

/// What a menu item or tool button does; kept for the life of the window.
struct EditorCommand {
    std::function<void()> Run;
};

class EditorWindow {
public:
    explicit EditorWindow(fw::TGtkHost& host);
    ~EditorWindow();
    EditorWindow(const EditorWindow&) = delete;
    EditorWindow& operator=(const EditorWindow&) = delete;

    /// Replaces the document by the file; false, with `error` set, when it cannot be read.
    bool Load(const std::string& path, std::string& error);
    void Show();

private:
    // The widgets (EditorWindow.cpp)
    GtkWidget* BuildMenuBar();
    GtkWidget* AddMenu(GtkWidget* bar, const char* label);
    /// A menu item; `accel` ("<Control>o") is both bound and shown, `shown` only shown (the editor takes that
    /// key itself while it has the focus).
    GtkWidget* AddMenuItem(GtkWidget* menu, const char* label, std::function<void()> run, const char* accel = nullptr,
        const char* shown = nullptr);
    GtkWidget* BuildToolBar();
    EditorCommand* Keep(std::function<void()> run);
    /// The title, the enabled commands and the format controls follow the document.
    void UpdateTitle();
    void UpdateCommands();

    // Files (EditorFiles.cpp)
    /// When the document has changes: asks whether to save them; false when the user cancels or saving fails.
    bool MayDiscardChanges();
    void NewDocument();
    void OpenDocument();
    bool SaveDocument();
    bool SaveDocumentAs();
    /// Writes a temporary file beside `path` and puts it in the file's place, so that a failure leaves the old
    /// file as it was.
    bool SaveTo(const std::string& path, std::string& error);
    /// Asks for a file name; empty when cancelled.
    std::string ChooseFile(bool save);
    void ShowError(const std::string& message);
    void Quit();

    fw::TGtkHost& FHost;
    fw::Owned<folian::TQXStyle> FStyle;
    fw::Owned<fw::TForm> FForm;
    folian::TFolianEdit* FEditor = nullptr;
    GtkWidget* FWindow = nullptr;
    GtkAccelGroup* FAccelGroup = nullptr;
    GtkWidget* FUndoItem = nullptr;
    GtkWidget* FRedoItem = nullptr;
    GtkWidget* FCopyItem = nullptr;
    GtkWidget* FUndoButton = nullptr;
    GtkWidget* FRedoButton = nullptr;
    GtkWidget* FCopyButton = nullptr;
    std::vector<std::unique_ptr<EditorCommand>> FCommands;
    std::string FPath; ///< Of the document; empty for a new one.
};
