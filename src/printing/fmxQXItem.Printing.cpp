// The printing members of the base item.
#include "items/fmxQXItem.h"

#include "formatting/fmxCQXFData.h"
#include "formatting/fmxDLines.h"

namespace folian {

bool TCustomQXItemInfo::PrintToBitmap(fw::TBitmap& /*bkgnd*/, bool /*preview*/, TCustomQXFormattedData* /*qxData*/,
    int /*dItemNo*/, int /*part*/, TQXColorMode /*colorMode*/, bool /*darkMode*/)
{
    return false;
}

void TCustomQXItemInfo::Print(TQXFMXCanvas& /*canvas*/, float /*x*/, float /*y*/, float /*x2*/, bool /*printing*/,
    bool /*preview*/, bool /*correction*/, const TQXScreenAndDevice& /*sad*/, int /*part*/, TQXColorMode /*colorMode*/,
    TCustomQXFormattedData* /*qxData*/, int /*dItemNo*/, int /*pageNo*/, bool /*forMetafile*/)
{
}

fw::Owned<TQXDrawLineInfo> TCustomQXItemInfo::CreatePrintingDrawItem(TCustomQXFormattedData* qxData,
    const TCustomQXParaInfo& paraStyle, const TQXScreenAndDevice& /*sad*/, float /*minLineWidth*/)
{
    return qxData->GetStandardDrawLineInfoClass(*this, paraStyle).Create();
}

float TCustomQXItemInfo::GetFinalPrintingWidth(TQXFMXCanvas& /*canvas*/, TQXDrawLineInfo* dli,
    TCustomQXFormattedData* /*qxData*/, int /*pageNo*/, int /*pageCount*/, const TQXScreenAndDevice* /*sad*/)
{
    return dli ? dli->GetObjectWidth() : 0;
}

} // namespace folian
