#pragma once

// The file chooser of iOS: the suite's file-list form over a folder below the application's documents
// folder. Opening and getting content are the same there; MIME types are not used, and a cancelled form
// raises nothing.

#include "platform/fmxQXFileOpenBaseFM.h"

#include "framework/streaming/fwComponent.h"

namespace folian {

class TfrmChooseFile;

class TQXFileChooserIOS : public TCustomQXFileChooser {
    FW_CLASS(TQXFileChooserIOS, TCustomQXFileChooser)

public:
    using TCustomQXFileChooser::TCustomQXFileChooser;

    /// A folder below the documents folder; empty for the documents folder itself.
    TQXUnicodeString LocalPath;

    void OpenFile(const TQXUnicodeString& mimeType, const TQXUnicodeString& filter, const TQXUnicodeString& caption,
        int requestCode) override;
    /// Shows a new file-list form; the chosen file comes through `OnOpenFile` with its full path as the
    /// file name, its name as the display name, and no content.
    void GetFileContent(const TQXUnicodeString& mimeType, const TQXUnicodeString& filter,
        const TQXUnicodeString& caption, int requestCode) override;
    /// Shows a new file-list form with an edit for the name; the result comes through `OnCreateFile`.
    void CreateFile(const TQXUnicodeString& mimeType, const TQXUnicodeString& filter, const TQXUnicodeString& caption,
        const TQXUnicodeString& defaultName, int requestCode) override;

    /// The forms shown and not yet closed; they go with the chooser.
    fw::TComponent& Forms() { return *FForms; }

private:
    TfrmChooseFile& NewForm(int requestCode);
    void OpenChosen(fw::TObject* sender, const TQXUnicodeString& fileName);
    void SaveChosen(fw::TObject* sender, const TQXUnicodeString& fileName);

    fw::Owned<fw::TComponent> FForms = fw::Make<fw::TComponent>(nullptr);
};

} // namespace folian
