// The root properties' Markdown settings, kept here so that the document layer needs no Markdown header.

#include "document/fmxQXDataRootPropsEx.h"
#include "formats/markdown/fmxQXMarkdown.h"

namespace folian {

TQXMarkdownProperties* TQXDataRootProperties::GetMarkdownProperties()
{
    if (!FMarkdownProperties)
        FMarkdownProperties = fw::Make<TQXMarkdownProperties>(PreferInlineImages);
    return static_cast<TQXMarkdownProperties*>(FMarkdownProperties.get());
}

void TQXDataRootProperties::SetMarkdownProperties(const TQXMarkdownProperties* value)
{
    if (!value) {
        FMarkdownProperties.reset();
        return;
    }
    if (value != FMarkdownProperties.get())
        GetMarkdownProperties()->Assign(value);
}

} // namespace folian
