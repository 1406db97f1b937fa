// The font-metric cache that the viewer's root document keeps for a formatting pass.

#include "viewer/fmxFolianQXData.h"

#include "graphics/fmxQXFontCache.h"
#include "style/fmxQXStyle.h"

namespace folian {

fw::Owned<TQXFontInfoCache> TFolianQXData::DoCreateFontInfoCache(
    bool toFormatCanvas, TQXFMXCanvas& qxCanvas, TCustomQXFormattedData& qxData)
{
    TQXStyle* style = qxData.GetQXStyle();
    if (!style)
        return nullptr;
    return fw::Make<TQXFontInfoCacheLowResource>(
        *style, qxCanvas, toFormatCanvas, qxData.GetFlags().Has(qxflCanUseCustomPPI), qxData.GetPixelsPerInch());
}

} // namespace folian
