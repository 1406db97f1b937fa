// Tables: a new table at the caret, and the operations of the table that holds the caret or the selected
// cells. An operation on a table is bracketed as a change of that table's item in the editor that holds it,
// so that the document is formatted again from the table on and the change is reported once.

#include "EditorWindow.h"

#include "tables/fmxQXTable.h"

using namespace folian;

void EditorWindow::InsertTable(int rows, int cols)
{
    TCustomFolianEdit* editor = FEditor->GetTopLevelEditor();
    auto table = QXCreateTableItem(editor->EditData(), rows, cols);
    table->SetBestWidth(-100);
    fw::Weak<TQXTableItemInfo> inserted(table.get());
    const bool done = FEditor->InsertItem({}, fw::Owned<TCustomQXItemInfo>(table.release()));
    FocusDocument();
    // Typing goes on in the first cell.
    if (done && inserted)
        inserted->EditCell(0, 0);
}

void EditorWindow::ChangeTable(const std::function<void(TQXTableItemInfo&)>& change)
{
    TCustomFolianEdit* holder = nullptr;
    TCustomQXItemInfo* item = nullptr;
    if (!FEditor->GetCurrentItemEx(fw::ClassOf<TQXTableItemInfo>(), holder, item) || !holder->CanChange()) {
        FEditor->EditData()->Beep();
        return;
    }
    auto& table = static_cast<TQXTableItemInfo&>(*item);
    const int itemNo = table.GetMyItemNo();
    float modifyData = 0;
    holder->BeginItemModify(itemNo, modifyData);
    change(table);
    holder->EndItemModify(itemNo, modifyData);
    holder->Change();
    FocusDocument();
    UpdateCommands();
}
