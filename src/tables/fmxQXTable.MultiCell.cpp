// The table's side of changes made in an editor: change reports, item modification brackets and whether
// undo is recorded at all.

#include "tables/fmxQXTable.h"

#include "editor/fmxFolianEdit.h"
#include "editor/fmxQXEditQXData.h"

namespace folian {

namespace {

/// The table's document when the table is inserted in an editor document; null otherwise.
TQXEditQXData* EditDocument(const TQXTableItemInfo& table)
{
    if (!table.FState.Has(qxtsInserted))
        return nullptr;
    return dynamic_cast<TQXEditQXData*>(table.FRows->FMainQXData);
}

} // namespace

// A table in a cell of another table that is not being edited reports nothing.
void TQXTableItemInfo::ChangeEx(bool clearRedo)
{
    if (auto* document = EditDocument(*this))
        document->ChangeEx(clearRedo);
}

float TQXTableItemInfo::BeginModify(int itemNo)
{
    float modifyData = 0;
    if (auto* document = EditDocument(*this))
        document->BeginItemModify(itemNo, modifyData);
    return modifyData;
}

void TQXTableItemInfo::EndModify(int itemNo, float modifyData)
{
    if (auto* document = EditDocument(*this))
        document->EndItemModify(itemNo, modifyData);
}

} // namespace folian
