// The editor with RTF and DOCX: whole documents inserted at the caret over the selection as one undo step,
// from streams and files, and RTF pasted from the clipboard.
//
// The answer of an insertion: false when the document was not read or the file not opened; true when it was
// read, and also when the change was refused (which the refusal reports with a beep).

#include "editor/fmxFolianEdit.h"

#include "editor/fmxFolianEdit.Internal.h"
#include "formats/rtf/fmxQXRTFImport.h"
#include "foundation/fmxQXFileFuncs.h"
#include "framework/core/fwScopeGuard.h"
#include "framework/core/fwStream.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>

namespace folian {

// ---- Inserting documents ----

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
    // The host may close the editor from a handler during the insertion, and its import settings go with it.
    const fw::Weak<TQXRTFReaderProperties> props(editor.GetRTFReadProperties());
    try {
        fw::TFileStream stream(std::filesystem::path(fileName), fw::fmOpenRead | fw::fmShareDenyNone);
        if (props)
            props->BasePath = QXExtractFilePathW(fileName);
        fw::ScopeGuard clearBasePath([&props] {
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

// ---- Pasting ----

bool TCustomFolianEdit::PasteRTF()
{
    if (!QXClipboardHasRTF())
        return false;
    std::unique_ptr<TQXMemoryStream> stream = ReadClipboardData(qxcbfRTF);
    if (!stream)
        return false;
    // Peers end clipboard RTF with a zero byte.
    const std::uint8_t* bytes = stream->Memory();
    const std::uint8_t* end = bytes + stream->Size();
    stream->SetSize(std::find(bytes, end, std::uint8_t{0}) - bytes);
    stream->SetPosition(0);

    TQXEditQXData* top = GetTopLevelEditor()->EditData();
    // The host may close the editor from a handler during the paste, and its import settings go with it.
    const fw::Weak<TQXRTFReaderProperties> props(top ? top->GetRTFProperties() : nullptr);
    fw::ScopeGuard clearBasePath([&props] {
        if (props)
            props->BasePath.clear();
    });
    const fw::Weak<TCustomFolianEdit> self(this);
    if (InsertRTFFromStreamEd(*stream) || !self)
        return true;
    // A reader that placed something has done the paste; one that placed nothing lets a later format try.
    return props && props->Index >= 0;
}

} // namespace folian
