// The editor with Markdown: text inserted at the caret over the selection as one undo step.

#include "editor/fmxFolianEdit.h"

#include "editor/fmxFolianEdit.Internal.h"
#include "editor/fmxQXEditQXData.h"
#include "foundation/fmxQXFileFuncs.h"
#include "framework/core/fwStream.h"

#include <filesystem>

namespace folian {

bool TCustomFolianEdit::InsertMarkdownFromStreamEd(fw::TStream& stream)
{
    if (TCustomFolianEdit* inner = GetInplaceEdit())
        return inner->InsertMarkdownFromStreamEd(stream);
    return InsertDocument(
        *this, [&](TQXEditQXData& data) { return data.InsertMarkdownFromStreamEd(stream, TQXUnicodeString()); });
}

bool TCustomFolianEdit::InsertMarkdownFromFileEd(const TQXUnicodeString& fileName)
{
    if (TCustomFolianEdit* inner = GetInplaceEdit())
        return inner->InsertMarkdownFromFileEd(fileName);
    try {
        fw::TFileStream stream(std::filesystem::path(fileName), fw::fmOpenRead | fw::fmShareDenyNone);
        const TQXUnicodeString basePath = QXExtractFilePathW(fileName);
        return InsertDocument(
            *this, [&](TQXEditQXData& data) { return data.InsertMarkdownFromStreamEd(stream, basePath); });
    } catch (...) {
        return false;
    }
}

} // namespace folian
