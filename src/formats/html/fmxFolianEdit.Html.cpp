// The editor with HTML: pages inserted at the caret over the selection as one undo step, from streams and
// files, and HTML pasted from the clipboard.
//
// The answer of an insertion: false when the page was not read or the file not opened, never an exception;
// true when it was read, and also when the change was refused (which the refusal reports with a beep).

#include "editor/fmxFolianEdit.h"

#include "editor/fmxFolianEdit.Internal.h"
#include "foundation/fmxQXFileFuncs.h"
#include "framework/core/fwPlatform.h"
#include "framework/core/fwStrUtils.h"
#include "framework/core/fwStream.h"
#include "platform/fmxQXClipboard.h"

#include <exception>
#include <filesystem>
#include <optional>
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

/// The page in UTF-8 when the clipboard holds it in UTF-16, as some browsers offer "text/html": marked by a
/// byte-order mark, or without one in little-endian order (a zero after the first byte); empty otherwise.
std::optional<fw::RawByteString> Utf16PageAsUtf8(fw::ByteView bytes)
{
    if (bytes.size() < 2)
        return std::nullopt;
    const auto byte = [&bytes](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    bool bigEndian = false;
    std::size_t start = 0;
    if (byte(0) == 0xFF && byte(1) == 0xFE)
        start = 2;
    else if (byte(0) == 0xFE && byte(1) == 0xFF) {
        start = 2;
        bigEndian = true;
    } else if (byte(0) == 0 || byte(1) != 0)
        return std::nullopt;
    fw::UnicodeString text;
    text.reserve((bytes.size() - start) / 2);
    for (std::size_t i = start; i + 1 < bytes.size(); i += 2) {
        const unsigned first = byte(i);
        const unsigned second = byte(i + 1);
        text.push_back(static_cast<char16_t>(bigEndian ? (first << 8) | second : (second << 8) | first));
    }
    return fw::UnicodeToUtf8(text);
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
    if (std::optional<fw::RawByteString> converted = Utf16PageAsUtf8(stream->View())) {
        fw::TByteViewStream page(*converted);
        return InsertHTMLFromStreamEd(page, {}, 65001);
    }
    stream->SetPosition(0);
    return InsertHTMLFromStreamEd(*stream, {}, 65001);
}

} // namespace folian
