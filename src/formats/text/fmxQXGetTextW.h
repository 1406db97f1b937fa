#pragma once

// The plain text of parts of a document, without saving it: items give their text as plain-text saving
// gives it with text only, but without the save hook, symbol-font conversion, page breaks or endnotes.
// Lines are joined with CR LF; nothing follows the last. `forANSI` says that the text goes to a code page
// afterwards (list markers are converted for it).
//
// The routines over a viewer or an editor (all text, the visible text, the line, paragraph, section,
// word and character at the caret) come with those controls.

#include "foundation/fmxQXTypes.h"

namespace folian {

class TCustomQXData;

/// All items of the document; empty for a document without items.
TQXUnicodeString GetQXDataText(TCustomQXData* qxData, bool forANSI = false);
/// The whole paragraphs that hold items `itemNo1` to `itemNo2`.
TQXUnicodeString GetParaText(TCustomQXData* qxData, int itemNo1, int itemNo2, bool forANSI = false);
/// The whole paragraph sections (lines begun by a paragraph start or a line break) that hold the items.
TQXUnicodeString GetParaSectionText(TCustomQXData* qxData, int itemNo1, int itemNo2, bool forANSI = false);

} // namespace folian
