#pragma once

// The plain text of parts of a document, without saving it: items give their text as plain-text saving
// gives it with text only, but without the save hook, symbol-font conversion, page breaks or endnotes.
// Lines are joined with CR LF; nothing follows the last. `forANSI` says that the text goes to a code page
// afterwards (list markers are converted for it).
//
// The routines over an editor work in its innermost open cell editor.

#include "foundation/fmxQXTypes.h"

namespace folian {

class TCustomFolian;
class TCustomFolianEdit;
class TCustomQXData;

/// All items of the document; empty for a document without items.
TQXUnicodeString GetQXDataText(TCustomQXData* qxData, bool forANSI = false);
/// The whole paragraphs that hold items `itemNo1` to `itemNo2`.
TQXUnicodeString GetParaText(TCustomQXData* qxData, int itemNo1, int itemNo2, bool forANSI = false);
/// The whole paragraph sections (lines begun by a paragraph start or a line break) that hold the items.
TQXUnicodeString GetParaSectionText(TCustomQXData* qxData, int itemNo1, int itemNo2, bool forANSI = false);

/// All items of the viewer's document.
TQXUnicodeString GetAllText(TCustomFolian* viewer, bool forANSI = false);
/// The items from the viewer's first to its last visible one; empty when none is visible.
TQXUnicodeString GetVisibleText(TCustomFolian* viewer, bool forANSI = false);
/// The whole paragraphs that hold the selection.
TQXUnicodeString GetCurrentParaText(TCustomFolianEdit* editor, bool forANSI = false);
/// The whole paragraph sections that hold the selection.
TQXUnicodeString GetCurrentParaSectionText(TCustomFolianEdit* editor, bool forANSI = false);
/// The screen line that holds the caret, without a line end.
TQXUnicodeString GetCurrentLineText(TCustomFolianEdit* editor, bool forANSI = false);
/// The run of non-delimiters around the caret within its text item; empty between two delimiters or at
/// a non-text item. Unlike the editor's own current word, it never reaches into neighbouring items.
TQXUnicodeString GetCurrentWord(TCustomFolianEdit* editor);
/// The character before the caret; at the start of an item that continues a line, the last character of
/// the item before; at the start of a line, the first character of the item. Empty at a non-text item.
TQXUnicodeString GetCurrentChar(TCustomFolianEdit* editor);

} // namespace folian
