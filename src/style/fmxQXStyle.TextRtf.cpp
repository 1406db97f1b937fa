#include "style/fmxQXStyle.h"

#include "style/fmxQXStyle.Pending.h"

namespace folian {

fw::AnsiString TCustomQXFontInfo::GetOOXMLStr(TQXStyle&, TQXFontInfoProperties) const
{
    QXStyleNotBuilt("TCustomQXFontInfo::GetOOXMLStr");
}

} // namespace folian
