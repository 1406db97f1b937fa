// What the editor's files share with its members that stand in the folders of the formats: the frame of a
// whole document inserted at the caret, and the reading of a clipboard format.

#pragma once

#include "editor/fmxFolianEdit.h"
#include "editor/fmxQXEditQXData.h"
#include "platform/fmxQXClipboard.h"

#include <memory>

namespace folian {

/// The bytes of `format`, read inside an open of their own; null when absent or when the clipboard cannot
/// be opened.
std::unique_ptr<TQXMemoryStream> ReadClipboardData(TQXClipboardFormat format);

/// Closes the step of a document insertion. A document that could not be read, at a caret without a
/// selection, recorded nothing: the modified flag and the redo history stay.
inline void EndDocumentStep(TCustomFolianEdit& editor, TQXEditQXData& data)
{
    data.SetUndoGroupMode(false);
    if (editor.EndChangeStep())
        editor.Change();
}

/// The common frame of a stream insertion; `read` inserts at the caret and answers whether it read.
template <class Read> bool InsertDocument(TCustomFolianEdit& editor, Read&& read)
{
    TQXEditQXData* data = editor.EditData();
    if (!data || !editor.BeforeChange(false))
        return true;
    if (data->PartialSelectedItem() || !data->CanDelete(false)) {
        data->Beep();
        return true;
    }
    data->BeginUndoSequence(qxutInsert, true);
    data->SetUndoGroupMode(true);
    bool result = true;
    // The host may close the editor from its handlers while the selection goes or the document is read.
    const fw::Weak<TQXEditQXData> alive(data);
    try {
        // The deletion refuses (and beeps) only where the insertion may not go either.
        if (data->DeleteSelection_(false) && alive)
            result = read(*data);
    } catch (...) {
        if (alive)
            EndDocumentStep(editor, *data);
        throw;
    }
    if (!alive)
        return result;
    EndDocumentStep(editor, *data);
    return result;
}

} // namespace folian
