#include "style/fmxQXStyle.h"

#include "style/fmxQXMapWht.h"
#include "style/fmxQXStyle.Pending.h"

namespace folian {

int TCustomQXFontInfo::SimilarityValue(const TCustomQXInfo&) const
{
    QXStyleNotBuilt("TCustomQXFontInfo::SimilarityValue");
}

int TFontInfo::SimilarityValue(const TCustomQXInfo& value) const
{
    return TCustomQXFontInfo::SimilarityValue(value);
}

} // namespace folian
