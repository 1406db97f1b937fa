// The HTML export settings of a viewer's root properties.

#include "document/fmxQXDataRootPropsEx.h"

#include "formats/html/fmxQXHtmlSaveProps.h"

namespace folian {

// Settings are made on first use and kept until a null assignment drops them, when the deleter
// frees them through a temporary owner.
void TQXDataRootProperties::THTMLSavePropertiesFree::operator()(TQXHTMLSaveProperties* properties) const noexcept
{
    fw::Owned<TQXHTMLSaveProperties> owned(properties);
}

TQXHTMLSaveProperties* TQXDataRootProperties::GetHTMLSaveProperties()
{
    // PreferInlineImages is read only here, at creation; later calls return the same object.
    if (!FHTMLSaveProperties)
        FHTMLSaveProperties.reset(fw::Make<TQXHTMLSaveProperties>(PreferInlineImages).release());
    return FHTMLSaveProperties.get();
}

void TQXDataRootProperties::SetHTMLSaveProperties(const TQXHTMLSaveProperties* value)
{
    // After null, the next get builds new settings, and pointers fetched earlier are no longer
    // valid.
    if (!value)
        FHTMLSaveProperties.reset();
    else
        GetHTMLSaveProperties()->Assign(value);
}

} // namespace folian
