// The viewer's and the editor's DOCX saving.

#include "viewer/fmxFolian.h"
#include "editor/fmxFolianEdit.h"
#include "editor/fmxQXEditQXData.h"
#include "formats/docx/fmxQXDocXSave.h"
#include "framework/core/fwScopeGuard.h"
#include "framework/core/fwStream.h"

#include <filesystem>

namespace folian {

// Saves a document as DOCX, to a stream or to a named file. The file form opens the target and
// passes it to the stream form, turning exceptions into a false result; the editor's stream form
// prepares jump data before running the viewer's.
bool TCustomFolian::SaveDocXToStream(fw::TStream& stream, bool selectionOnly)
{
    return QXSaveDocXToStream(*this, stream, selectionOnly);
}

bool TCustomFolian::SaveDocX(const TQXUnicodeString& fileName, bool selectionOnly)
{
    const std::filesystem::path path(fileName);
    std::error_code error;
    bool ok = false;
    try {
        fw::TFileStream stream(fileName, fw::fmCreate);
        ok = SaveDocXToStream(stream, selectionOnly);
        // Closing inside the try block makes an exception thrown here count as a failed save too.
        stream.Close();
    } catch (...) {
        ok = false;
    }
    // What was partly written goes; a device or a link is left alone.
    if (!ok && std::filesystem::is_regular_file(std::filesystem::symlink_status(path, error)))
        std::filesystem::remove(path, error);
    return ok;
}

bool TCustomFolianEdit::SaveDocXToStream(fw::TStream& stream, bool selectionOnly)
{
    TQXEditQXData* data = EditData();
    if (!data || !data->GetFlags().Has(qxflRootEditor))
        return TCustomFolian::SaveDocXToStream(stream, selectionOnly);
    data->BuildJumpsInfo(false);
    // The guard clears the jump data on return and also when saving throws.
    fw::ScopeGuard clear([&] { data->ClearJumpsInfo(); });
    return TCustomFolian::SaveDocXToStream(stream, selectionOnly);
}

} // namespace folian
