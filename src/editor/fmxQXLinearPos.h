#pragma once

// Linear character positions: a document read as one run of characters, for hosts that think in offsets.
//
// Each character of a text item counts 1; a non-text item without nested documents counts 1; each start of a
// line (a paragraph start or a line break) counts `lineBreakCount` characters, except at the very start of the
// outermost document. An item with nested documents (a table) counts the line break before it when it starts a
// line, then for each nested document in order one line break followed by its content, then one line break
// after the item. A `lineBreakCount` below 0 means `QXCharsPerLineBreak`.

#include "foundation/fmxQXTypes.h"

namespace folian {

class TCustomFolian;
class TCustomFolianEdit;
class TCustomQXFormattedData;

/// Characters counted for one line break when a routine is given a negative count.
inline int QXCharsPerLineBreak = 2;
/// Stands for a non-text item other than a tab in a text range.
inline TQXUnicodeChar QXNonTextCharacter = u' ';

/// A selection in linear terms, with the block of a table's cell selection.
struct TQXSelection {
    int SelStart = 0; ///< The anchor.
    int SelLength = 0; ///< End minus start; negative for a selection made backwards.
    bool MultiCell = false;
    int StartRow = 0;
    int StartCol = 0;
    int RowOffs = 0;
    int ColOffs = 0;
};

/// Walks `qxData` up to (`itemNo`, `itemOffs`) of `target`; `linearPos` counts from the start of `qxData`
/// including its first line break, `lineCount` the line breaks passed. False when the target was not reached.
bool FolianToLinearEx(TCustomFolian& viewer, TCustomQXFormattedData& qxData, TCustomQXFormattedData& target, int itemNo,
    int itemOffs, int& linearPos, int& lineCount, int lineBreakCount);
/// The same with the first line break removed.
bool FolianToLinear(TCustomFolian& viewer, TCustomQXFormattedData& qxData, TCustomQXFormattedData& target, int itemNo,
    int itemOffs, int& linearPos, int lineBreakCount);
/// The document, item and offset at `linearPos`; false when it lies beyond `qxData`.
bool LinearToFolianEx(TCustomFolian& viewer, TCustomQXFormattedData& qxData, int& linearPos,
    TCustomQXFormattedData*& resultData, int& itemNo, int& itemOffs, int& lineCount, int lineBreakCount);
bool LinearToFolian(TCustomFolian& viewer, TCustomQXFormattedData& qxData, int& linearPos,
    TCustomQXFormattedData*& resultData, int& itemNo, int& itemOffs, int lineBreakCount);
/// The linear position of the start of paragraph `paraIndex` (0-based), after its list marker.
int ParaIndexToFolian(TCustomFolian& viewer, TCustomQXFormattedData& qxData, int& paraIndex, int lineBreakCount);

int QXGetLinearCaretPos(TCustomFolianEdit& editor, int lineBreakCount);
void QXSetLinearCaretPos(TCustomFolianEdit& editor, int linearPos, int lineBreakCount);
void QXGetSelection(TCustomFolian& viewer, int& selStart, int& selLength, int lineBreakCount);
void QXSetSelection(TCustomFolian& viewer, int selStart, int selLength, int lineBreakCount);
void QXGetSelectionEx(TCustomFolian& viewer, TQXSelection& selection, int lineBreakCount);
void QXSetSelectionEx(TCustomFolian& viewer, const TQXSelection& selection, int lineBreakCount);
/// The text of a linear range; line breaks as CR LF (or as many characters as counted), non-text items as
/// `QXNonTextCharacter`, tabs as tab characters.
TQXUnicodeString QXGetTextRange(TCustomFolian& viewer, int rangeStart, int rangeLength, int lineBreakCount);
int QXGetTextLength(TCustomFolian& viewer, int lineBreakCount);

} // namespace folian
