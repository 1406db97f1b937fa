/*
 * Forwards messages, queries, the beep and the font list to the current host, with a fixed outcome
 * when there is none. Open and save dialogs share one loop, which asks the host for a name,
 * completes its extension and tests it against the options. A name that fails a test leads to
 * another round. The dialog's own fields are written only on success, so a cancelled dialog keeps
 * its earlier file name.
 */
#include "framework/controls/fwDialogs.h"

#include "framework/controls/fwHost.h"
#include "framework/core/fwFormat.h"
#include "framework/core/fwStrUtils.h"

namespace fw {

TModalResult MessageDialog(UnicodeView message, TMsgDlgType kind, TMsgDlgButtons buttons, TMsgDlgBtn defaultButton)
{
    if (Host* host = CurrentHost())
        return host->MessageDialog(message, kind, buttons, defaultButton);
    return ModalResultOf(defaultButton);
}

bool InputQuery(UnicodeView caption, std::span<const UnicodeString> prompts, std::vector<UnicodeString>& values)
{
    // Surplus values are dropped and missing ones start empty: three prompts with one value leave
    // two empty strings after it.
    values.resize(prompts.size());
    if (Host* host = CurrentHost())
        return host->InputQuery(caption, prompts, values);
    return false;
}

void Beep()
{
    if (Host* host = CurrentHost())
        host->Beep();
}

std::vector<UnicodeString> FontFamilies()
{
    if (Host* host = CurrentHost())
        return host->FontFamilies();
    return {};
}

bool TOpenDialog::Execute()
{
    Host* host = CurrentHost();
    if (!host)
        return false;
    TFileDialogRequest request{
        .Save = IsSaveDialog(), .Title = Title, .Filter = Filter, .FilterIndex = FilterIndex, .FileName = FileName};
    std::error_code error;
    for (;;) {
        std::optional<std::filesystem::path> chosen = host->FileDialog(request);
        if (!chosen || chosen->empty())
            return false;
        std::filesystem::path file = *chosen;
        UnicodeView extension = DefaultExt;
        if (!extension.empty() && extension.front() == u'.')
            extension.remove_prefix(1);
        // Completed before the checks, so that they test the final name: setup with the extension
        // ini is looked up as setup.ini.
        if (!extension.empty() && !file.has_extension())
            file += "." + UnicodeToUtf8(extension);
        // Another round of the chooser starts from the name just refused.
        request.FileName = file;
        if (const UnicodeString refusal = Refusal(file); !refusal.empty()) {
            MessageDialog(refusal, mtWarning, {mbOK}, mbOK);
            continue;
        }
        if (IsSaveDialog() && Options.Has(ofOverwritePrompt) && std::filesystem::exists(file, error)) {
            const UnicodeString question
                = Format(u"%s already exists.\nDo you want to replace it?", Utf8ToUnicode(file.string()));
            // Any answer but Yes returns to the chooser instead of cancelling the dialog.
            if (MessageDialog(question, mtConfirmation, {mbYes, mbNo}, mbNo) != mrYes)
                continue;
        }
        FileName = file;
        FilterIndex = request.FilterIndex;
        return true;
    }
}

UnicodeString TOpenDialog::Refusal(const std::filesystem::path& file) const
{
    std::error_code error;
    const UnicodeString name = Utf8ToUnicode(file.string());
    if (Options.Has(ofFileMustExist) && !std::filesystem::is_regular_file(file, error))
        return Format(u"%s\nFile not found.\nCheck the file name and try again.", name);
    // A bare name such as notes.txt has an empty parent path, so there is no folder to test.
    const std::filesystem::path folder = file.parent_path();
    if (Options.Has(ofPathMustExist) && !folder.empty() && !std::filesystem::is_directory(folder, error))
        return Format(u"%s\nPath does not exist.\nCheck the path and try again.", name);
    return {};
}

} // namespace fw
