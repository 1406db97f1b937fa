#pragma once

// The context of one plain-text save, shared by the documents and items that the save reaches.
//
//   fmxQXTextSavingData.h        `TQXTextSavingData`
//   fmxCQXData.PlainText.cpp     the container's plain-text loading and saving
//   fmxQXItem.PlainText.cpp      the plain text of the item kinds
//   fmxQXNote.PlainText.cpp      the plain text of notes, note references, sidenotes and text boxes
//   fmxQXTable.PlainText.cpp     the plain text of a table
//   fmxQXGetTextW.h              the text of parts of a document, as UTF-16
//   fmxQXGetText.h               the same in a code page

#include "foundation/fmxQXTypes.h"

namespace folian {

/// Made for one save and passed unchanged to every nested document and to every item's `AsText`.
class TQXTextSavingData {
public:
    /// Characters of the lines that items draw with characters (a horizontal line) and of the endnote
    /// separator.
    int LineWidth = 0;
    /// Only text: hidden text, hidden items, items that are not always part of the text and notes are left
    /// out.
    bool TextOnly = false;
    /// The text goes to an 8-bit code page afterwards; symbol-font text and markers are converted for it.
    bool ForANSI = false;
    /// The output starts with the byte order mark U+FEFF.
    bool WriteSignature = false;
    /// The folder of the target file, for the save hook and for controls.
    TQXUnicodeString Path;
};

} // namespace folian
