// The root properties' HTML settings: those of export, those of import, and the loader that every HTML load of
// the root's documents reuses.

#include "document/fmxQXDataRootPropsEx.h"

#include "formats/html/fmxQXHtmlLoader.h"
#include "formats/html/fmxQXHtmlReadProps.h"
#include "formats/html/fmxQXHtmlSaveProps.h"

namespace folian {

void TQXDataRootProperties::THTMLFree::operator()(TQXHTMLReaderProperties* properties) const noexcept
{
    fw::Owned<TQXHTMLReaderProperties> owned(properties);
}

void TQXDataRootProperties::THTMLFree::operator()(TQXHTMLLoader* loader) const noexcept
{
    fw::Owned<TQXHTMLLoader> owned(loader);
}

void TQXDataRootProperties::THTMLFree::operator()(TQXHTMLSaveProperties* properties) const noexcept
{
    fw::Owned<TQXHTMLSaveProperties> owned(properties);
}

TQXHTMLSaveProperties* TQXDataRootProperties::GetHTMLSaveProperties()
{
    if (!FHTMLSaveProperties)
        FHTMLSaveProperties.reset(fw::Make<TQXHTMLSaveProperties>(PreferInlineImages).release());
    return FHTMLSaveProperties.get();
}

void TQXDataRootProperties::SetHTMLSaveProperties(const TQXHTMLSaveProperties* value)
{
    if (!value)
        FHTMLSaveProperties.reset();
    else
        GetHTMLSaveProperties()->Assign(value);
}

TQXHTMLReaderProperties* TQXDataRootProperties::GetHTMLReadProperties()
{
    if (!FHTMLReadProperties)
        FHTMLReadProperties.reset(fw::Make<TQXHTMLReaderProperties>().release());
    return FHTMLReadProperties.get();
}

void TQXDataRootProperties::SetHTMLReadProperties(const TQXHTMLReaderProperties* value)
{
    if (value) {
        GetHTMLReadProperties()->Assign(value);
        return;
    }
    // The loader keeps the settings it was made with; it is made again with the next ones.
    FHTMLLoader.reset();
    FHTMLReadProperties.reset();
}

TQXHTMLLoader* TQXDataRootProperties::GetHTMLLoader()
{
    if (!FHTMLLoader)
        FHTMLLoader.reset(fw::Make<TQXHTMLLoader>(GetHTMLReadProperties()).release());
    return FHTMLLoader.get();
}

} // namespace folian
