#pragma once

// The code pages offered by name where a code page is chosen, for example in a property editor.

#include "foundation/fmxQXUni.h"

#include <functional>

namespace folian {

/// Calls `proc` with the display name of each offered code page, in a fixed order.
void GetCodePageValues(const std::function<void(fw::UnicodeView)>& proc);
/// The display name of an offered code page, else the code page as unsigned decimal text.
TQXUnicodeString CodePageToIdent(TQXCodePage codePage);
/// True, with the code page, when `ident` is a display name exactly (case-sensitive).
bool IdentToCodePage(fw::UnicodeView ident, TQXCodePage& codePage);

} // namespace folian
