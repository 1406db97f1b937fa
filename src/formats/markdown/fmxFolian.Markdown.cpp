// The viewer's Markdown: its settings, saving, and the selection as Markdown.

#include "viewer/fmxFolian.h"

#include "document/fmxQXDataRootPropsEx.h"
#include "formats/markdown/fmxQXMarkdown.h"
#include "foundation/fmxQXClasses.h"
#include "foundation/fmxQXUni.h"
#include "platform/fmxQXClipboard.h"
#include "viewer/fmxFolianQXData.h"

namespace folian {

namespace {

constexpr TQXCodePage UTF8CodePage = 65001;

} // namespace

TQXUnicodeString TCustomQXFormattedData::GetSelMarkdown()
{
    TQXMemoryStream stream;
    SaveMarkdownToStream(stream, {}, true, UTF8CodePage);
    return QXU_UTF8ToUnicode(stream.View());
}

void TCustomQXFormattedData::CopyMarkdown()
{
    if (TCustomQXFormattedData* chosen = ChosenForCopying()) {
        chosen->CopyMarkdown();
        return;
    }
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

} // namespace folian
