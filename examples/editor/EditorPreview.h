#pragma once

// The print preview window: the pages of the print component in a preview control, with buttons that page
// through, choose the zoom and print. A click on the page switches between 100 % and the zoom before; a
// pinch zooms.

#include "hosts/gtk/fwGtkHost.h"
#include "printing/fmxQXPP.h"
#include "printing/fmxQXPreview.h"

#include <functional>
#include <memory>
#include <vector>

typedef struct _GtkWidget GtkWidget;
typedef struct _GtkWindow GtkWindow;

class EditorPreview {
public:
    /// Shows the pages of `print`, which is formatted and outlives the window; `print` runs the print command.
    EditorPreview(fw::TGtkHost& host, GtkWindow* parent, folian::TQXPrint& print, std::function<void()> printPages);
    ~EditorPreview();
    EditorPreview(const EditorPreview&) = delete;
    EditorPreview& operator=(const EditorPreview&) = delete;

    void Show();
    /// The print component was formatted again: the pages and their size are taken anew.
    void Refresh();

private:
    GtkWidget* AddButton(GtkWidget* bar, const char* label, std::function<void()> run);
    void UpdatePageLabel();

    fw::TGtkHost& FHost;
    folian::TQXPrint& FPrint;
    std::function<void()> FPrintPages;
    fw::Owned<fw::TForm> FForm;
    folian::TQXPrintPreview* FPreview = nullptr;
    GtkWidget* FWindow = nullptr;
    GtkWidget* FPageLabel = nullptr;
    std::vector<std::unique_ptr<std::function<void()>>> FCommands;
};
