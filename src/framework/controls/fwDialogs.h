#pragma once

// Blocking dialogs, the beep and the font families, through the installed host. Without a host (a server) a
// message answers its default button, a query answers false with the values unchanged, and nothing sounds.

#include "framework/controls/fwControlTypes.h"

#include <span>
#include <vector>

namespace fw {

TModalResult MessageDialog(UnicodeView message, TMsgDlgType kind, TMsgDlgButtons buttons, TMsgDlgBtn defaultButton);
/// `values` is made as long as `prompts` first; the edits are written back into it, also on cancel.
bool InputQuery(UnicodeView caption, std::span<const UnicodeString> prompts, std::vector<UnicodeString>& values);
void Beep();
/// The font families available for drawing, sorted.
std::vector<UnicodeString> FontFamilies();

} // namespace fw
