// Loading HTML into a container through the loader of its root properties.

#include "document/fmxCQXData.h"

#include "document/fmxQXDataRootPropsEx.h"
#include "formats/html/fmxQXHtmlLoader.h"
#include "foundation/fmxQXFileFuncs.h"
#include "foundation/fmxQXStrFuncs.h"
#include "framework/core/fwStream.h"

#include <exception>
#include <filesystem>

namespace folian {

bool TCustomQXData::IsXHTMLExtension(fw::UnicodeView fileName)
{
    const TQXUnicodeString ext = QXLowerCaseW(QXExtractFileExtW(fileName));
    return ext == u".xml" || ext == u".xhtml";
}

bool TCustomQXData::LoadHTMLFromStream(
    fw::TStream& stream, const TQXUnicodeString& path, bool xhtmlExt, TQXCodePage codePage)
{
    TQXDataRootProperties* props = GetRootProperties();
    if (!props)
        return false;
    const int oldCount = GetItemCount();
    bool result = false;
    // The list markers and sequences read are numbered once, when the read is over.
    DeferRecounts();
    try {
        result = props->GetHTMLLoader()->LoadFromStream(stream, this, false, path, xhtmlExt, codePage);
    } catch (const std::exception&) {
        result = false;
    }
    RecountDeferred();
    MassSimpleConcate(oldCount - 1, GetItemCount() - 1, true);
    return result;
}

bool TCustomQXData::LoadHTML(const TQXUnicodeString& fileName, TQXCodePage codePage)
{
    try {
        fw::TFileStream stream(std::filesystem::path(fileName), fw::fmOpenRead | fw::fmShareDenyWrite);
        return LoadHTMLFromStream(stream, QXExtractFilePathW(fileName), IsXHTMLExtension(fileName), codePage);
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace folian
