// The viewer's HTML: its import settings, kept by the root properties, and loading.

#include "viewer/fmxFolian.h"

#include "document/fmxQXDataRootPropsEx.h"
#include "formats/html/fmxQXHtmlReadProps.h"

namespace folian {

TQXHTMLReaderProperties* TCustomFolian::HTMLReadProperties()
{
    TQXDataRootProperties* props = RootProperties();
    return props ? props->GetHTMLReadProperties() : nullptr;
}

void TCustomFolian::SetHTMLReadProperties(const TQXHTMLReaderProperties* value)
{
    if (TQXDataRootProperties* props = RootProperties())
        props->SetHTMLReadProperties(value);
}

bool TCustomFolian::LoadHTMLFromStream(fw::TStream& stream, const TQXUnicodeString& path, TQXCodePage codePage)
{
    return FQXData->LoadHTMLFromStream(stream, path, false, codePage);
}

bool TCustomFolian::LoadHTML(const TQXUnicodeString& fileName, TQXCodePage codePage)
{
    return FQXData->LoadHTML(fileName, codePage);
}

} // namespace folian
