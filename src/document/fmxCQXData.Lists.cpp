// Keeping the special item lists of a document tree in step with its items. The lists belong to the root
// document (or to a document owned by an item) and are reached through `GetPrintFieldList` and its
// siblings; each is created on demand and destroyed once it is empty.

#include "document/fmxCQXData.h"

#include "items/fmxQXItem.h"

namespace folian {

void TCustomQXData::DoOnAddSpecialItem(int itemNo)
{
    AddPrintFieldInList(itemNo);
}

void TCustomQXData::DoOnDeleteSpecialItem(TCustomQXItemInfo* item, bool /*clearing*/)
{
    DeletePrintFieldFromList(item);
}

void TCustomQXData::AddPrintFieldInList(int itemNo)
{
    TCustomQXItemInfo* item = GetItem(itemNo);
    if (!item->GetBoolValue(qxbpIsPrintField))
        return;
    TQXPrintFieldList* list = GetPrintFieldList(true);
    if (list && !list->Contains(item))
        list->Add(item);
}

void TCustomQXData::DeletePrintFieldFromList(TCustomQXItemInfo* item)
{
    if (!item->GetBoolValue(qxbpIsPrintField))
        return;
    TQXPrintFieldList* list = GetPrintFieldList(false);
    if (!list || !list->Contains(item))
        return;
    list->Delete(list->IndexOf(item));
    if (list->Count() == 0)
        DestroyPrintFieldList();
}

} // namespace folian
