#pragma once

// The file-list form of the iOS chooser: the files of a folder below the application's documents folder,
// to open one or to name one to save. It is shown without blocking and frees itself when closed.

#include "foundation/fmxQXTypes.h"
#include "framework/controls/fwForm.h"

#include <filesystem>

namespace fw {
class TButton;
class TEdit;
class TLabel;
class TListBox;
} // namespace fw

namespace folian {

/// The application's documents folder, which the host names (the user's "Documents" folder until it does).
std::filesystem::path QXDocumentsFolder();
void QXSetDocumentsFolder(std::filesystem::path folder);

/// The full path of the file chosen.
using TFileChosenEvent = fw::Event<void(fw::TObject* sender, const TQXUnicodeString& fileName)>;

class TfrmChooseFile : public fw::TForm {
    FW_CLASS(TfrmChooseFile, fw::TForm)

public:
    using TForm::TForm;

    TFileChosenEvent OnFileChosen;

    /// Shows the files of `path` (below the documents folder) that match `filter` (masks split by ";"), to
    /// choose one to open.
    void OpenFile(const TQXUnicodeString& caption, const TQXUnicodeString& path, const TQXUnicodeString& filter);
    /// The same with an edit for the name, which starts as `defFileName`.
    void SaveFile(const TQXUnicodeString& caption, const TQXUnicodeString& path, const TQXUnicodeString& filter,
        const TQXUnicodeString& defFileName);

    /// The folder shown, without a trailing delimiter.
    const TQXUnicodeString& Path() const { return FPath; }

    // The controls, for a host that restyles them.
    fw::TControl* TopToolBar = nullptr;
    fw::TLabel* ToolBarLabel = nullptr;
    fw::TButton* btnOk = nullptr;
    fw::TButton* btnCancel1 = nullptr;
    fw::TEdit* txtFileName = nullptr;
    fw::TListBox* lstFiles = nullptr;

protected:
    void Init() override;

private:
    void FillFileList(const TQXUnicodeString& filter);
    void lstFilesChange(fw::TObject* sender);
    void txtFileNameChangeTracking(fw::TObject* sender);
    void btnOkClick(fw::TObject* sender);
    void btnCancel1Click(fw::TObject* sender);
    void FormClose(fw::TObject* sender, fw::TCloseAction& action);

    TQXUnicodeString FPath;
    /// Whether `FPath` names a folder; in one that does not exist nothing can be chosen, not even a name
    /// typed to save under.
    bool FFolderExists = false;
    bool FChanging = false;
};

/// A file name matches a mask of "*" (any run) and "?" (any one character), letter case aside.
bool QXMatchesFileMask(fw::UnicodeView name, fw::UnicodeView mask);

} // namespace folian
