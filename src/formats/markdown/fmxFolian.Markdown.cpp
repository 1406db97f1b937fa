// The viewer's Markdown loading.

#include "viewer/fmxFolian.h"

#include "document/fmxCQXData.h"
#include "foundation/fmxQXFileFuncs.h"
#include "foundation/fmxQXUni.h"
#include "framework/core/fwStrUtils.h"
#include "framework/core/fwStream.h"

namespace folian {

bool TCustomFolian::LoadMarkdownFromStream(fw::TStream& stream, TQXCodePage codePage)
{
    if (fw::ResolveCodePage(codePage) == fw::CP_UTF8)
        return FQXData->LoadMarkdownFromStream(stream, TQXUnicodeString());
    try {
        std::string bytes(static_cast<std::size_t>(std::max<std::int64_t>(stream.Size() - stream.Position(), 0)), '\0');
        if (!bytes.empty())
            bytes.resize(static_cast<std::size_t>(stream.Read(bytes.data(), static_cast<std::int64_t>(bytes.size()))));
        const std::string utf8 = fw::UnicodeToUtf8(QXU_AnsiToUnicode(codePage, bytes));
        auto converted = fw::Make<fw::TMemoryStream>();
        converted->WriteBuffer(utf8.data(), static_cast<std::int64_t>(utf8.size()));
        converted->SetPosition(0);
        return FQXData->LoadMarkdownFromStream(*converted, TQXUnicodeString());
    } catch (...) {
        return false;
    }
}

bool TCustomFolian::LoadMarkdown(const TQXUnicodeString& fileName)
{
    return FQXData->LoadMarkdown(fileName);
}

} // namespace folian
