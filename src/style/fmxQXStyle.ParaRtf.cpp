#include "style/fmxQXStyle.h"

#include "style/fmxQXStyle.Pending.h"

namespace folian {

fw::AnsiString TCustomQXParaInfo::GetOOXMLStr(TQXStyle&, int, const TQXTabInfos*, TQXParaInfoProperties) const
{
    QXStyleNotBuilt("TCustomQXParaInfo::GetOOXMLStr");
}

} // namespace folian
