#pragma once

// Blocking dialogs, the beep and the font families, through the installed host. Without a host (a server) a
// message answers its default button, a query answers false with the values unchanged, a file dialog is
// cancelled, and nothing sounds.

#include "framework/controls/fwControlTypes.h"
#include "framework/core/fwEnum.h"
#include "framework/streaming/fwComponent.h"

#include <filesystem>
#include <functional>
#include <span>
#include <vector>

namespace fw {

/// Receives the answer of a dialog, so that code written for blocking dialogs also fits hosts whose dialogs
/// answer later.
using TInputCloseDialogProc = std::function<void(TModalResult result)>;
/// Receives the answer of an input query and the values as edited.
using TInputCloseQueryProc = std::function<void(TModalResult result, std::span<const UnicodeString> values)>;

TModalResult MessageDialog(UnicodeView message, TMsgDlgType kind, TMsgDlgButtons buttons, TMsgDlgBtn defaultButton);
/// `values` is made as long as `prompts` first; the edits are written back into it, also on cancel.
bool InputQuery(UnicodeView caption, std::span<const UnicodeString> prompts, std::vector<UnicodeString>& values);
void Beep();
/// The font families available for drawing, sorted.
std::vector<UnicodeString> FontFamilies();

/// Checks of the file that a file dialog answers, made before it is accepted: a failed check tells the user
/// and offers the chooser again.
FW_ENUM(TOpenOption, std::uint8_t, ofOverwritePrompt, ofPathMustExist, ofFileMustExist)
using TOpenOptions = Set<TOpenOption>;

/// Asks the user for a file to open, through the host's file chooser.
class TOpenDialog : public TComponent {
    FW_CLASS(TOpenDialog, TComponent)

public:
    explicit TOpenDialog(TComponent* owner = nullptr) : TComponent(owner) { }
    UnicodeString Title;
    /// Proposed to the user, and the file chosen after `Execute` answered true.
    std::filesystem::path FileName;
    /// Added (with its dot) to a chosen name that has no extension; ".ini" and "ini" are alike.
    UnicodeString DefaultExt;
    /// The choices of file types, as `TFileDialogRequest::Filter` has them.
    UnicodeString Filter;
    /// The type offered first (1-based), and the one in use when the user chose.
    int FilterIndex = 1;
    TOpenOptions Options;

    /// Shows the chooser until the user chooses a file that passes the checks of `Options`, or cancels;
    /// true when a file was chosen.
    bool Execute();

protected:
    virtual bool IsSaveDialog() const { return false; }

private:
    /// Why the answer cannot be taken at all, told to the user; empty when it can.
    UnicodeString Refusal(const std::filesystem::path& file) const;
};

/// Asks the user for a file name to save under.
class TSaveDialog : public TOpenDialog {
    FW_CLASS(TSaveDialog, TOpenDialog)

public:
    using TOpenDialog::TOpenDialog;

protected:
    bool IsSaveDialog() const override { return true; }
};

} // namespace fw
