#pragma once

// The font families installed on the system, for a host's font chooser.

namespace fw {
class TStrings;
}

namespace folian {

/// Replaces the content of `strings` (and drops its objects) by the installed font families, sorted with
/// the list's own comparison. On Windows, names that are empty or begin with "@" (vertical variants) and
/// a name equal, letter case aside, to the one just added are left out.
void QXFillFontFamilies(fw::TStrings& strings);

} // namespace folian
