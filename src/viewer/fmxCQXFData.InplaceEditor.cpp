// What a formatted document hands to the document of an in-place editor that is a viewer.

#include "formatting/fmxCQXFData.h"
#include "viewer/fmxFolian.h"

namespace folian {

void TCustomQXFormattedData::AfterDeleteStyles(TQXDeleteUnusedStylesData& data)
{
    // The editor's document refers to the same style sheet, so its references are renumbered too.
    if (auto* editor = dynamic_cast<TCustomFolian*>(GetInplaceEditor()))
        editor->QXData()->AfterDeleteStyles(data);
}

} // namespace folian
