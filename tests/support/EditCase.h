#pragma once

// Editing cases written as text: a document before with its caret, an edit, the document after.
//
//     {.before = u"ab|cd", .after = u"ab#|cd"}        a picture inserted inside "abcd"
//
// The notation, one character per thing:
//     \n  a new paragraph            \r  a new line in the paragraph
//     |   the caret                  [ ]  the selection, anchor first (so "]ab[" selects backwards)
//     #   a picture                  =   a break (a full-width line)
//     <N> the next text item has text style N (a digit); otherwise style 0
//     {N} the paragraph has paragraph style N (at its start)
//     ·   a boundary between two text items that the styles do not show
//     @   the next item carries a checkpoint "cp";  !  a persistent one, "pcp"
// A paragraph or line with nothing in it holds an empty text item, as does a "·" with no text after it.
// Tables are written but not read: «a¦b¶c¦d» is a table of two rows of two cells, each cell's document in
// the notation; "~" a slot that a merged cell covers, "^RxC" after a cell its span of rows and columns. The
// cell that an open cell editor edits shows the caret; the document around it then shows none. A case with
// tables builds its document with a function (`InsertTableOfTexts`, say).
//
// `ExpectEdit` also undoes and redoes (comparing every item with its flags, tags and checkpoints), after
// the edit and after the undo holds the partially formatted layout against a full format, and saves the
// edited document as QXF and as RTF and reads each back equal (RTF as far as it can hold the document).

#include "editor/fmxFolianEdit.h"
#include "tables/fmxQXTable.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace folian::testing {

struct EditCase {
    const char16_t* before;
    const char16_t* after; ///< Equal to `before` for a refused edit, which must leave no undo step.
};

/// Empties the editor, fills it from the notation, formats it and puts the caret or the selection.
void LoadEditText(TCustomFolianEdit& editor, std::u16string_view text);

/// The editor's document in the notation, with its caret.
std::u16string EditText(TCustomFolianEdit& editor);

/// The document in the notation, with the caret at (`caretItemNo`, `caretOffs`); -1 writes none.
std::u16string NotationOf(TCustomQXData& data, int caretItemNo, int caretOffs);

/// Holds the layout that the partial formatting left against a full format of the same items, which the
/// editor keeps afterwards.
void ExpectLayoutAsFull(TCustomFolianEdit& editor, const char* when);

/// Loads `before`, runs `edit`, expects `after`; then checks undo, redo, the layout and the round trips
/// as above.
void ExpectEdit(TCustomFolianEdit& editor, const EditCase& c, const std::function<void(TQXEditQXData&)>& edit);

/// The same for a document that `build` makes, with tables say; `after` is the notation after the edit.
/// `settle`, when given, runs after each undo and redo (to handle what they posted, say).
void ExpectEdit(TCustomFolianEdit& editor, const std::function<void(TCustomFolianEdit&)>& build,
    std::u16string_view after, const std::function<void(TQXEditQXData&)>& edit,
    const std::function<void()>& settle = {});

/// Inserts at the caret a table whose cells hold the texts, one paragraph for each line ("\n").
TQXTableItemInfo& InsertTableOfTexts(TCustomFolianEdit& editor, const std::vector<std::vector<std::u16string>>& rows);

} // namespace folian::testing
