#pragma once

// The marked text of an input method, as controls take it: UTF-16 with one attribute for each unit and
// the cursor counted in units. GTK gives UTF-8, attributes over byte ranges and the cursor in characters.

#include "framework/controls/fwTextInput.h"

#include <vector>

typedef struct _PangoAttrList PangoAttrList;

namespace fw::gtk {

struct MarkedText {
    UnicodeString Text;
    std::vector<TMarkedTextAttribute> Attributes;
    int Cursor = 0;
};

/// Input methods mark the clause being converted with a background (with no underline while it is still
/// unconverted), text that cannot be converted with the error underline, converted text with a double
/// underline, and plain typing with a single one or none. `attributes` may be null.
MarkedText MarkedTextOf(const char* utf8, PangoAttrList* attributes, int cursorCharacters);

} // namespace fw::gtk
