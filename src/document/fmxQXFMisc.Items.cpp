#include "document/fmxQXFMisc.Items.h"

#include "document/fmxCQXData.h"
#include "document/fmxQXDataRootPropsEx.h"
#include "framework/core/fwStrUtils.h"
#include "style/fmxQXFMisc.Styles.h"

namespace folian {

TQXRawByteString QXFItemSavePara(int paraNo, TCustomQXData& qxData, bool forceSameAsPrev)
{
    int field = forceSameAsPrev ? -1 : paraNo;
    TQXStyle* style = qxData.GetQXStyle();
    if (!style)
        return fw::IntToStrA(field);
    TQXDataRootProperties* props = qxData.GetRootProperties();
    return QXFSavePara(*style, props && props->QXFOptions.Has(qxfoUseStyleNames), field);
}

} // namespace folian
