// The table's side of the cell editor: opening, placing, refreshing, storing and closing it, relaying its
// events, and folding its undo history into the main editor's.

#include "tables/fmxQXTable.h"
#include "tables/fmxQXTableInplaceEdit.h"

namespace folian {

bool TQXTableItemInfo::OwnsInplaceEditor(fw::TControl* editor)
{
    return editor && editor == FInplaceEditor.Get();
}

} // namespace folian
