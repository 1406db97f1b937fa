// Whole documents inserted at the caret over the selection, as one undo step: the native format, RTF and
// DOCX, from streams and files. The document data reads them (fmxQXEditQXData.Streams.cpp); the control
// adds the change protocol, the deletion of the selection and the folder of linked pictures.
//
// The answer: false when the document was not read or the file not opened; true when it was read, and also
// when the change was refused (which the refusal reports with a beep).

#include "editor/fmxFolianEdit.h"

#include "formats/rtf/fmxQXRTFImport.h"
#include "foundation/fmxQXFileFuncs.h"
#include "framework/core/fwScopeGuard.h"
#include "framework/core/fwStream.h"

#include <filesystem>

namespace folian {

namespace {

/// Closes the step of a document insertion. A document that could not be read, at a caret without a
/// selection, recorded nothing: the modified flag and the redo history stay.
void EndDocumentStep(TCustomFolianEdit& editor, TQXEditQXData& data)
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
    try {
        // The deletion refuses (and beeps) only where the insertion may not go either.
        if (data->DeleteSelection_(false))
            result = read(*data);
    } catch (...) {
        EndDocumentStep(editor, *data);
        throw;
    }
    EndDocumentStep(editor, *data);
    return result;
}

} // namespace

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

bool TCustomFolianEdit::InsertRTFFromStreamEd(fw::TStream& stream)
{
    if (TCustomFolianEdit* inner = GetInplaceEdit())
        return inner->InsertRTFFromStreamEd(stream);
    GetRTFReadProperties();
    return InsertDocument(
        *this, [&](TQXEditQXData& data) { return data.InsertRTFOrDocXFromStreamEd(stream, qxlfRTF); });
}

bool TCustomFolianEdit::InsertDocXFromStreamEd(fw::TStream& stream)
{
    if (TCustomFolianEdit* inner = GetInplaceEdit())
        return inner->InsertDocXFromStreamEd(stream);
    GetRTFReadProperties();
    return InsertDocument(
        *this, [&](TQXEditQXData& data) { return data.InsertRTFOrDocXFromStreamEd(stream, qxlfDocX); });
}

namespace {

/// Opens the file and inserts it with the import settings' base path at its folder, cleared afterwards.
template <class Insert>
bool InsertWordFile(TCustomFolianEdit& editor, const TQXUnicodeString& fileName, Insert&& insert)
{
    TQXRTFReaderProperties* props = editor.GetRTFReadProperties();
    try {
        fw::TFileStream stream(std::filesystem::path(fileName), fw::fmOpenRead | fw::fmShareDenyNone);
        if (props)
            props->BasePath = QXExtractFilePathW(fileName);
        fw::ScopeGuard clearBasePath([props] {
            if (props)
                props->BasePath.clear();
        });
        return insert(stream);
    } catch (...) {
        if (props)
            props->RTFErrorCode = rtf_ec_FileOpenError;
        return false;
    }
}

} // namespace

bool TCustomFolianEdit::InsertRTFFromFileEd(const TQXUnicodeString& fileName)
{
    if (TCustomFolianEdit* inner = GetInplaceEdit())
        return inner->InsertRTFFromFileEd(fileName);
    return InsertWordFile(*this, fileName, [this](fw::TStream& stream) { return InsertRTFFromStreamEd(stream); });
}

bool TCustomFolianEdit::InsertDocXFromFileEd(const TQXUnicodeString& fileName)
{
    if (TCustomFolianEdit* inner = GetInplaceEdit())
        return inner->InsertDocXFromFileEd(fileName);
    return InsertWordFile(*this, fileName, [this](fw::TStream& stream) { return InsertDocXFromStreamEd(stream); });
}

} // namespace folian
