// The editor with HTML: pages inserted at the caret over the selection as one undo step, from streams and
// files, and HTML pasted from the clipboard.
//
// The answer of an insertion: false when the page was not read or the file not opened, never an exception;
// true when it was read, and also when the change was refused (which the refusal reports with a beep).

#include "editor/fmxFolianEdit.h"

#include "editor/fmxFolianEdit.Internal.h"
#include "foundation/fmxQXFileFuncs.h"
#include "framework/core/fwPlatform.h"
#include "framework/core/fwStream.h"
#include "platform/fmxQXClipboard.h"

#include <exception>
#include <filesystem>
#include <utility>

namespace folian {

namespace {

/// The editor's frame of an HTML insertion, whose failures answer false.
template <class Read> bool InsertHTMLDocument(TCustomFolianEdit& editor, Read&& read)
{
    try {
        editor.HTMLReadProperties();
        return InsertDocument(editor, std::forward<Read>(read));
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace

// ---- Inserting pages ----

bool TCustomFolianEdit::DoInsertHTMLFromStreamEd(
    fw::TStream& stream, const TQXUnicodeString& basePath, bool xhtml, TQXCodePage codePage)
{
    if (TCustomFolianEdit* inner = GetInplaceEdit())
        return inner->DoInsertHTMLFromStreamEd(stream, basePath, xhtml, codePage);
    return InsertHTMLDocument(
        *this, [&](TQXEditQXData& data) { return data.InsertHTMLFromStreamEd(stream, basePath, xhtml, codePage); });
}

bool TCustomFolianEdit::InsertHTMLFromStreamEd(
    fw::TStream& stream, const TQXUnicodeString& basePath, TQXCodePage codePage)
{
    if (TCustomFolianEdit* inner = GetInplaceEdit())
        return inner->InsertHTMLFromStreamEd(stream, basePath, codePage);
    return DoInsertHTMLFromStreamEd(stream, basePath, false, codePage);
}

bool TCustomFolianEdit::InsertHTMLFromFileEd(const TQXUnicodeString& fileName, TQXCodePage codePage)
{
    if (TCustomFolianEdit* inner = GetInplaceEdit())
        return inner->InsertHTMLFromFileEd(fileName, codePage);
    try {
        fw::TFileStream stream(std::filesystem::path(fileName), fw::fmOpenRead | fw::fmShareDenyNone);
        return DoInsertHTMLFromStreamEd(
            stream, QXExtractFilePathW(fileName), TCustomQXData::IsXHTMLExtension(fileName), codePage);
    } catch (const std::exception&) {
        return false;
    }
}

bool TCustomFolianEdit::InsertHTMLFromClipboardStringEd(fw::ByteView content)
{
    if (TCustomFolianEdit* inner = GetInplaceEdit())
        return inner->InsertHTMLFromClipboardStringEd(content);
    return InsertHTMLDocument(
        *this, [&](TQXEditQXData& data) { return data.InsertHTMLFromClipboardStringEd(content); });
}

// ---- Pasting ----

bool TCustomFolianEdit::PasteHTML()
{
    if (!QXClipboardHasHTML())
        return false;
    if (fw::Platform() == fw::pfWindows) {
        TQXAnsiString text;
        if (!QXGetTextFromClipboardA(text, qxcbfHTML))
            return false;
        return InsertHTMLFromClipboardStringEd(text);
    }
    std::unique_ptr<TQXMemoryStream> stream = ReadClipboardData(qxcbfHTML);
    if (!stream)
        return false;
    stream->SetPosition(0);
    return InsertHTMLFromStreamEd(*stream, {}, 65001);
}

} // namespace folian
