// The viewer's Markdown: its settings, loading, saving, and the selection as Markdown.

#include "viewer/fmxFolian.h"

#include "document/fmxCQXData.h"
#include "document/fmxQXDataRootPropsEx.h"
#include "formats/markdown/fmxQXMarkdown.h"
#include "foundation/fmxQXClasses.h"
#include "foundation/fmxQXFileFuncs.h"
#include "foundation/fmxQXUni.h"
#include "framework/core/fwStrUtils.h"
#include "framework/core/fwStream.h"
#include "platform/fmxQXClipboard.h"
#include "viewer/fmxFolianQXData.h"

#include <filesystem>

namespace folian {

namespace {

// Connects the viewer's Markdown calls to its document data, which does the real saving, loading
// and selection work. Saving passes the code page down, while loading converts other code pages to
// UTF-8 here, because the document's loader is given no code page. A file load opens a stream and
// continues as a stream load. Exceptions on the file path and during conversion come back as
// false.
constexpr TQXCodePage UTF8CodePage = 65001;

} // namespace

TQXUnicodeString TCustomQXFormattedData::GetSelMarkdown()
{
    TQXMemoryStream stream;
    // Runs the ordinary stream save on the selection alone. The code page must stay UTF-8, because
    // the line below decodes the bytes as UTF-8.
    SaveMarkdownToStream(stream, {}, true, UTF8CodePage);
    return QXU_UTF8ToUnicode(stream.View());
}

void TCustomQXFormattedData::CopyMarkdown()
{
    // The chosen object makes its own choice again, so a request can pass through several objects
    // until one gets null and copies itself.
    if (TCustomQXFormattedData* chosen = ChosenForCopying()) {
        chosen->CopyMarkdown();
        return;
    }
    // Tested before the clipboard is cleared, so a call without a selection leaves the clipboard's
    // content alone.
    if (!SelectionExists(true, true))
        return;
    QXClearClipboard();
    CopyMarkdown_();
}

bool TCustomQXFormattedData::CopyMarkdown_()
{
    if (!SelectionExists(false, true))
        return false;
    return QXSetTextToClipboardW(GetSelMarkdown(), qxcbfTextW);
}

bool TCustomFolian::SaveMarkdownToStream(
    fw::TStream& stream, const TQXUnicodeString& path, bool selectionOnly, TQXCodePage codePage)
{
    return QXData()->SaveMarkdownToStream(stream, path, selectionOnly, codePage);
}

bool TCustomFolian::SaveMarkdown(const TQXUnicodeString& fileName, bool selectionOnly, TQXCodePage codePage)
{
    return QXData()->SaveMarkdown(fileName, selectionOnly, codePage);
}

TQXUnicodeString TCustomFolian::GetSelMarkdown()
{
    return QXData()->GetSelMarkdown();
}

void TCustomFolian::CopyMarkdown()
{
    QXData()->CopyMarkdown();
}

TQXMarkdownProperties* TCustomFolian::MarkdownProperties()
{
    return RootProperties()->GetMarkdownProperties();
}

void TCustomFolian::SetMarkdownProperties(const TQXMarkdownProperties* value)
{
    RootProperties()->SetMarkdownProperties(value);
}

bool TCustomFolian::LoadMarkdownFromStream(fw::TStream& stream, const TQXUnicodeString& path, TQXCodePage codePage)
{
    if (fw::ResolveCodePage(codePage) == fw::CP_UTF8)
        return FQXData->LoadMarkdownFromStream(stream, path);
    try {
        // Counts from the current position: a 100-byte stream at position 20 gives 80 bytes. A
        // position past the end gives 0 instead of a negative number that the cast would make
        // huge.
        std::string bytes(static_cast<std::size_t>(std::max<std::int64_t>(stream.Size() - stream.Position(), 0)), '\0');
        // Read may deliver less than asked; the cut keeps the unfilled zero bytes out of the text.
        if (!bytes.empty())
            bytes.resize(static_cast<std::size_t>(stream.Read(bytes.data(), static_cast<std::int64_t>(bytes.size()))));
        const std::string utf8 = fw::UnicodeToUtf8(QXU_AnsiToUnicode(codePage, bytes));
        auto converted = fw::Make<fw::TMemoryStream>();
        converted->WriteBuffer(utf8.data(), static_cast<std::int64_t>(utf8.size()));
        // Writing left the position at the end, where the loader would find nothing to read.
        converted->SetPosition(0);
        return FQXData->LoadMarkdownFromStream(*converted, path);
    } catch (...) {
        return false;
    }
}

bool TCustomFolian::LoadMarkdown(const TQXUnicodeString& fileName, TQXCodePage codePage)
{
    try {
        fw::TFileStream stream(std::filesystem::path(fileName), fw::fmOpenRead | fw::fmShareDenyWrite);
        // The file's folder becomes the base path of the load.
        return LoadMarkdownFromStream(stream, QXExtractFilePathW(fileName), codePage);
    } catch (...) {
        return false;
    }
}

} // namespace folian
