// Whole documents inserted at the caret over the selection, as one undo step: the native format here, RTF and
// DOCX in formats/rtf/, from streams and files. The document data reads them (fmxQXEditQXData.Streams.cpp);
// the control adds the change protocol, the deletion of the selection and the folder of linked pictures.
//
// The answer: false when the document was not read or the file not opened; true when it was read, and also
// when the change was refused (which the refusal reports with a beep).

#include "editor/fmxFolianEdit.h"

#include "editor/fmxFolianEdit.Internal.h"
#include "framework/core/fwStream.h"

#include <filesystem>

namespace folian {

bool TCustomFolianEdit::InsertQXFFromStreamEd(fw::TStream& stream)
{
    if (TCustomFolianEdit* inner = GetInplaceEdit())
        return inner->InsertQXFFromStreamEd(stream);
    return InsertDocument(*this, [&](TQXEditQXData& data) { return data.InsertQXFFromStreamEd_(stream); });
}

bool TCustomFolianEdit::InsertQXFFromFileEd(const TQXUnicodeString& fileName)
{
    if (TCustomFolianEdit* inner = GetInplaceEdit())
        return inner->InsertQXFFromFileEd(fileName);
    try {
        fw::TFileStream stream(std::filesystem::path(fileName), fw::fmOpenRead | fw::fmShareDenyNone);
        return InsertQXFFromStreamEd(stream);
    } catch (...) {
        return false;
    }
}

} // namespace folian
