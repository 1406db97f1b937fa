// Partial reformatting: the state that brackets every formatting pass.

#include "formatting/fmxCQXFData.h"

namespace folian {

void TCustomQXFormattedData::StartFormatting()
{
    State.Include(qxstSkipFormatting);
    State.Include(qxstFormatting);
}

void TCustomQXFormattedData::EndFormatting()
{
    State.Exclude(qxstSkipFormatting);
    State.Exclude(qxstFormatting);
}

void TCustomQXFormattedData::BeginFormatting()
{
    if (!GetFlags().Has(qxflRoot))
        return;
    if (auto* host = GetPaginexInterface())
        host->BeginFormatting(this);
}

} // namespace folian
