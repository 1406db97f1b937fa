#pragma once

// The editor's main window: a GTK window with a menu bar and a tool bar above the document, which is a
// Folian editor on a form embedded as a widget.

#include "editor/fmxFolianEdit.h"
#include "hosts/gtk/fwGtkHost.h"
#include "spelling/fmxQXSpellChecker.h"
#include "style/fmxQXStyle.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class EditorPreview;

namespace folian {
class TQXPrint;
class TFontInfo;
class TParaInfo;
class TQXTableItemInfo;
} // namespace folian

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
    /// Opens the file, or starts a new document of that name when there is none; false, with `error` set,
    /// when the file cannot be read.
    bool Start(const std::string& path, std::string& error);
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
    void UpdateFormatControls();
    GtkWidget* BuildFindBar();
    /// Gives the keyboard back to the document, from a tool, a dialog or the search bar.
    void FocusDocument();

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
    std::string ChoosePicture();
    std::string ChooseMarkdown();
    /// Inserts a Markdown file at the caret; empty `path` does nothing.
    void InsertMarkdown(const std::string& path);
    void ShowError(const std::string& message);
    void ShowMessage(const std::string& message);
    void Quit();

    // Formatting, lists and search (EditorFormat.cpp)
    /// The look of a new document, and the two lists that the tool bar applies.
    void PrepareStyles();
    const folian::TFontInfo& CurrentTextStyle() const;
    const folian::TParaInfo& CurrentParaStyle() const;
    /// The editor's style conversions: the style that `styleNo` becomes under the command in progress.
    void ConvertTextStyle(int styleNo, int conversion, int& newStyleNo);
    void ConvertParaStyle(int styleNo, int& newStyleNo);
    void ToggleFontStyle(fw::TFontStyle fontStyle);
    void SetFontName(const std::u16string& name);
    void SetFontSize(float size);
    void SetAlignment(folian::TQXAlignment alignment);
    /// The list of the caret's paragraph; -1 for none.
    int CurrentListNo();
    void ToggleList(bool numbered);
    /// A picture file at the caret, in its own size.
    void InsertPicture();
    void ShowFindBar();

    // Printing (EditorPrinting.cpp)
    /// Lays the document out on pages for the printer; false, after telling the user, when it cannot.
    bool PreparePages();
    void ShowPrintPreview();
    /// Prints through the desktop's print dialog.
    void PrintDocument();

    // Tables (EditorTables.cpp)
    /// A table of `rows` × `cols` empty cells at the caret, as wide as the text.
    void InsertTable(int rows, int cols);
    /// Runs `change` on the table at the caret (the one whose cell is edited or whose cells are selected, the
    /// innermost of nested ones) as one change of the editor that holds it; beeps without a table.
    void ChangeTable(const std::function<void(folian::TQXTableItemInfo&)>& change);
    /// Finds the search bar's text after (or before) the selection, going round the document's end once.
    void FindNext(bool down);

    // Spelling (EditorSpelling.cpp)
    /// The spell checker in en_US, or the first installed language, underlining the document's words and
    /// answering the framework's spelling service; unavailable without hunspell or a dictionary.
    void PrepareSpelling();
    void BuildSpellingMenu(GtkWidget* bar);
    /// Checks the whole document again, after it was replaced or the language changed.
    void RestartSpelling();
    /// Runs the spelling dialog from the caret.
    void CheckSpelling(folian::TQXSpellCheckFormStyle style);

    fw::TGtkHost& FHost;
    fw::Owned<folian::TQXStyle> FStyle;
    fw::Owned<fw::TForm> FForm;
    folian::TFolianEdit* FEditor = nullptr;
    fw::Owned<folian::TQXPrint> FPrint; ///< Made on first use; holds the pages of the last layout.
    std::unique_ptr<EditorPreview> FPreview;
    fw::Owned<folian::TQXSpellChecker> FSpellChecker;
    GtkWidget* FWindow = nullptr;
    GtkWidget* FDocument = nullptr; ///< The form's widget, which holds the editor.
    GtkAccelGroup* FAccelGroup = nullptr;
    GtkWidget* FUndoItem = nullptr;
    GtkWidget* FRedoItem = nullptr;
    GtkWidget* FCutItem = nullptr;
    GtkWidget* FCopyItem = nullptr;
    GtkWidget* FPasteItem = nullptr;
    GtkWidget* FDeleteItem = nullptr;
    GtkWidget* FCutButton = nullptr;
    GtkWidget* FPasteButton = nullptr;
    GtkWidget* FUndoButton = nullptr;
    GtkWidget* FRedoButton = nullptr;
    GtkWidget* FCopyButton = nullptr;
    std::vector<std::unique_ptr<EditorCommand>> FCommands;
    GtkWidget* FFontCombo = nullptr;
    GtkWidget* FSizeCombo = nullptr;
    GtkWidget* FBold = nullptr;
    GtkWidget* FItalic = nullptr;
    GtkWidget* FUnderline = nullptr;
    GtkWidget* FAlign[4] = {}; ///< Left, centre, right, justify.
    GtkWidget* FBullets = nullptr;
    GtkWidget* FNumbering = nullptr;
    GtkWidget* FFindBar = nullptr;
    GtkWidget* FFindEntry = nullptr;
    GtkWidget* FFindStatus = nullptr;
    std::vector<std::u16string> FFontNames;
    /// The tools are being set to the caret's styles: their signals are not commands.
    bool FUpdating = false;
    std::string FPath; ///< Of the document; empty for a new one.

    // The command in progress, read by the style conversions.
    fw::TFontStyle FFontStyle = fw::fsBold;
    bool FFontStyleOn = false;
    std::u16string FFontName;
    float FFontSize = 11;
    folian::TQXAlignment FAlignment = folian::qxaLeft;
    int FBulletList = -1;
    int FNumberList = -1;
};
