/*
 * Opens a file-list form for each request and passes its result on through the chooser's own
 * events. `NewForm` makes the form and stores the request code in it, the caller then binds
 * `OpenChosen` or `SaveChosen`, and that handler reads the code back when a file is chosen.
 */
#include "platform/ios/fmxQXFileOpenIOSFM.h"

#include "foundation/fmxQXFileFuncs.h"
#include "platform/ios/fmxQXFileOpenFrmFM.h"

namespace folian {

void TQXFileChooserIOS::OpenFile(
    const TQXUnicodeString& mimeType, const TQXUnicodeString& filter, const TQXUnicodeString& caption, int requestCode)
{
    GetFileContent(mimeType, filter, caption, requestCode);
}

void TQXFileChooserIOS::GetFileContent(const TQXUnicodeString& /*mimeType*/, const TQXUnicodeString& filter,
    const TQXUnicodeString& caption, int requestCode)
{
    TfrmChooseFile& form = NewForm(requestCode);
    form.OnFileChosen = TFileChosenEvent(this, &TQXFileChooserIOS::OpenChosen);
    form.OpenFile(caption, LocalPath, filter);
}

void TQXFileChooserIOS::CreateFile(const TQXUnicodeString& /*mimeType*/, const TQXUnicodeString& filter,
    const TQXUnicodeString& caption, const TQXUnicodeString& defaultName, int requestCode)
{
    TfrmChooseFile& form = NewForm(requestCode);
    form.OnFileChosen = TFileChosenEvent(this, &TQXFileChooserIOS::SaveChosen);
    form.SaveFile(caption, LocalPath, filter, defaultName);
}

TfrmChooseFile& TQXFileChooserIOS::NewForm(int requestCode)
{
    // The form belongs to `FForms`, so the reference returned holds only until the form is closed
    // or the chooser goes. With the code in `Tag`, several open forms each answer with their own.
    auto* form = fw::MakeComponent<TfrmChooseFile>(*FForms);
    form->Tag = requestCode;
    return *form;
}

void TQXFileChooserIOS::OpenChosen(fw::TObject* sender, const TQXUnicodeString& fileName)
{
    // The cast holds because the form's `btnOkClick` passes the form itself as sender.
    if (OnOpenFile)
        OnOpenFile(this, static_cast<int>(static_cast<TfrmChooseFile*>(sender)->Tag), {}, QXExtractFileNameW(fileName),
            {}, fileName, nullptr);
}

void TQXFileChooserIOS::SaveChosen(fw::TObject* sender, const TQXUnicodeString& fileName)
{
    if (OnCreateFile)
        OnCreateFile(this, static_cast<int>(static_cast<TfrmChooseFile*>(sender)->Tag), {},
            QXExtractFileNameW(fileName), {}, fileName);
}

} // namespace folian
