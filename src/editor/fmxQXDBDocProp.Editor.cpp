// A document written into a database field: only an editor writes, in its own custom format when the host
// asks to.

#include "viewer/fmxQXDBDocProp.h"

#include "editor/fmxFolianEdit.h"
#include "framework/core/fwStream.h"
#include "framework/data/fwDB.h"

namespace folian {

bool TQXDBDocumentPropertyAssigner::AssignDocumentTo(const TQXDocumentProperty& doc, fw::TPersistent& dest)
{
    auto* field = dynamic_cast<fw::TBlobField*>(&dest);
    if (!field)
        return false;
    // A viewer leaves the field as it is and still answers that the field was dealt with.
    auto* editor = dynamic_cast<TCustomFolianEdit*>(doc.Owner());
    if (!editor)
        return true;
    fw::TMemoryStream stream;
    bool doDefault = true;
    if (editor->OnSaveCustomFormat)
        editor->OnSaveCustomFormat(editor, stream, doDefault);
    // A format that cannot be written leaves the field's old content.
    if (doDefault && !SaveDocumentToStream(doc, field->DataType() == fw::ftWideMemo, stream))
        return true;
    field->LoadFromStream(stream);
    return true;
}

} // namespace folian
