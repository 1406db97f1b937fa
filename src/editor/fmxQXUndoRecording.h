#pragma once

// The first step of every recording primitive: a record of its kind in the list that the editor's data
// writes to now.

#include "editor/fmxQXEditQXData.h"
#include "editor/fmxQXUndoInfos.h"

namespace folian {

/// A new record of class `Record`, with its action set, added to the list that `data` writes to now; null
/// when nothing records. Raises as `TQXUndoList::AddInfo` does, before the record is made.
template <class Record> Record* QXNewRecord(TQXEditQXData& data, TQXUndoAction action)
{
    TQXUndoList* list = data.GetUndoList();
    if (!list)
        return nullptr;
    Record& record = list->Add<Record>(&data.Editor());
    record.Action = action;
    return &record;
}

/// The same for a record about item `itemNo`.
template <class Record> Record* QXNewItemRecord(TQXEditQXData& data, TQXUndoAction action, int itemNo)
{
    Record* record = QXNewRecord<Record>(data, action);
    if (record)
        record->ItemNo = itemNo;
    return record;
}

} // namespace folian
