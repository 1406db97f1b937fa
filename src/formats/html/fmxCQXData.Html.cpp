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

// The extension is lowered first, so "PAGE.XHTML" counts too; ".htm" and ".html" do not.
bool TCustomQXData::IsXHTMLExtension(fw::UnicodeView fileName)
{
    const TQXUnicodeString ext = QXLowerCaseW(QXExtractFileExtW(fileName));
    return ext == u".xml" || ext == u".xhtml";
}

bool TCustomQXData::LoadHTMLFromStream(
    fw::TStream& stream, const TQXUnicodeString& path, bool xhtmlExt, TQXCodePage codePage)
{
    TQXDataRootProperties* props = GetRootProperties();
    // The loader belongs to the root properties, so without them nothing can be read.
    if (!props)
        return false;
    try {
        return ReadAppending(
            [&] { return props->GetHTMLLoader()->LoadFromStream(stream, this, false, path, xhtmlExt, codePage); });
    } catch (const std::exception&) {
        return false;
    }
}

bool TCustomQXData::LoadHTML(const TQXUnicodeString& fileName, TQXCodePage codePage)
{
    try {
        // Other programs may read the file during the load but not write to it. A failure to open
        // it is caught below and answers false, like a failed read. The file's folder is passed on
        // as the base path.
        fw::TFileStream stream(std::filesystem::path(fileName), fw::fmOpenRead | fw::fmShareDenyWrite);
        return LoadHTMLFromStream(stream, QXExtractFilePathW(fileName), IsXHTMLExtension(fileName), codePage);
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace folian
