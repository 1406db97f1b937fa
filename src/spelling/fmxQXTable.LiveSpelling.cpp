// Tables and live spelling: a table that changed its structure has the walk come back to it, and a cell that
// leaves the grid for an undo record leaves the walk.

#include "spelling/fmxQXThread.h"

#include "document/fmxCQXData.h"
#include "tables/fmxQXTable.Rows.h"
#include "tables/fmxQXTable.h"
#include "viewer/fmxFolian.h"

namespace folian {

void TQXTableItemInfo::ResetLiveSpell()
{
    TCustomQXData* data = FRows ? FRows->FMainQXData : nullptr;
    const int itemNo = GetMyItemNo();
    if (!data || itemNo < 0)
        return;
    if (auto* root = dynamic_cast<TFolianQXData*>(data->GetAbsoluteRootData()))
        root->Viewer().LaterSetBackLiveSpellingTo(data->GetSourceQXData(), itemNo, 0);
}

void TQXTableCellData::RemoveFromLiveSpelling()
{
    if (auto* root = dynamic_cast<TFolianQXData*>(GetAbsoluteRootData()))
        root->Viewer().RemoveQXDataFromLiveSpelling(this);
}

} // namespace folian
