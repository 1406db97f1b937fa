#pragma once

// Blocking dialogs, the beep and the font families, through the installed host. Without a host (a server) a
// message answers its default button, a query answers false with the values unchanged, and nothing sounds.

#include "framework/controls/fwControlTypes.h"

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

} // namespace fw
