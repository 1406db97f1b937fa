// The editor with Markdown: text inserted at the caret over the selection as one undo step.

#include "editor/fmxFolianEdit.h"

#include "editor/fmxFolianEdit.Internal.h"
#include "editor/fmxQXEditQXData.h"
#include "foundation/fmxQXFileFuncs.h"
#include "foundation/fmxQXUni.h"
#include "framework/core/fwStrUtils.h"
#include "framework/core/fwStream.h"
#include "platform/fmxQXClipboard.h"

#include <algorithm>
#include <filesystem>
#include <string>

namespace folian {

// Inserts Markdown at the caret from a stream, a file or the clipboard. The file and clipboard
// methods end in the stream method, which turns other code pages into UTF-8 and gives
// InsertDocument a callback that runs the document data's own insertion. An inplace editor, when
// there is one, receives stream and file calls instead of this editor.
bool TCustomFolianEdit::InsertMarkdownFromStreamEd(
    fw::TStream& stream, const TQXUnicodeString& basePath, TQXCodePage codePage)
{
    if (TCustomFolianEdit* inner = GetInplaceEdit())
        return inner->InsertMarkdownFromStreamEd(stream, basePath, codePage);
    if (fw::ResolveCodePage(codePage) == fw::CP_UTF8)
        return InsertDocument(
            *this, [&](TQXEditQXData& data) { return data.InsertMarkdownFromStreamEd(stream, basePath); });
    std::string bytes;
    try {
        // Only the bytes after the current position are taken, and the second resize drops those
        // that Read did not deliver.
        bytes.resize(static_cast<std::size_t>(std::max<std::int64_t>(stream.Size() - stream.Position(), 0)));
        if (!bytes.empty())
            bytes.resize(static_cast<std::size_t>(stream.Read(bytes.data(), static_cast<std::int64_t>(bytes.size()))));
    } catch (...) {
        return false;
    }
    const std::string utf8 = fw::UnicodeToUtf8(QXU_AnsiToUnicode(codePage, bytes));
    fw::TByteViewStream converted(utf8);
    // The callback holds `converted` by reference, so it has to run before this method returns.
    return InsertDocument(
        *this, [&](TQXEditQXData& data) { return data.InsertMarkdownFromStreamEd(converted, basePath); });
}

bool TCustomFolianEdit::InsertMarkdownFromFileEd(const TQXUnicodeString& fileName, TQXCodePage codePage)
{
    // Redirected before the file is opened, so that only the editor that does the insertion opens
    // it.
    if (TCustomFolianEdit* inner = GetInplaceEdit())
        return inner->InsertMarkdownFromFileEd(fileName, codePage);
    try {
        fw::TFileStream stream(std::filesystem::path(fileName), fw::fmOpenRead | fw::fmShareDenyNone);
        return InsertMarkdownFromStreamEd(stream, QXExtractFilePathW(fileName), codePage);
    } catch (...) {
        return false;
    }
}

bool TCustomFolianEdit::PasteMarkdown()
{
    // A refused change ends here, before the clipboard is read.
    if (!BeforeChange(false))
        return false;
    TQXUnicodeString text;
    if (!QXGetTextFromClipboardW(text, qxcbfTextW))
        return false;
    const std::string utf8 = fw::UnicodeToUtf8(text);
    fw::TByteViewStream stream(utf8);
    // Clipboard text comes from no folder, hence the empty base path. Naming UTF-8 matches the
    // conversion above and avoids a second one.
    return InsertMarkdownFromStreamEd(stream, TQXUnicodeString(), fw::CP_UTF8);
}

} // namespace folian
