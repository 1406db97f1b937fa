// Keys, the caret leaving the cell, the mouse, and the events that the cell editor raises on the root control.

#include "tables/fmxQXTableInplaceEdit.h"

#include "foundation/fmxQXMessages.h"
#include "framework/controls/fwForm.h"
#include "framework/core/fwScopeGuard.h"
#include "tables/fmxQXTable.h"
#include "viewer/fmxQXViewerMessages.h"

namespace folian {

// ---- Keys ----

void TQXTableInplaceEdit::KeyDown(std::uint16_t& key, fw::WideChar& keyChar, fw::TShiftState shift)
{
    if (key != fw::vk::Tab) {
        Inherited::KeyDown(key, keyChar, shift);
        return;
    }
    // The host sees Tab first, and may close the editor there; the editor's own handling then runs without
    // raising the event again.
    if (OnKeyDown) {
        // The handler gets key and keyChar by reference, so what it leaves in them decides which
        // branch below runs.
        fw::Weak<TQXTableInplaceEdit> self(this);
        OnKeyDown(this, key, keyChar, shift);
        if (!self)
            return;
    }
    // OnKeyDown stays empty for the rest of the call, so the inherited handler finds no event to
    // raise; the guard puts it back however the scope is left.
    fw::TKeyEvent onKeyDown = std::exchange(OnKeyDown, {});
    fw::ScopeGuard restore([&] { OnKeyDown = onKeyDown; });
    // Tab is tested a second time because the event may have replaced or zeroed the key. Whatever
    // it left, as well as Ctrl+Tab, goes to the inherited handling.
    if (key != fw::vk::Tab || shift.Has(fw::ssCtrl)) {
        Inherited::KeyDown(key, keyChar, shift);
        return;
    }
    QXPostMessage(this, QXWM_MOVEEDITOR, shift.Has(fw::ssShift) ? qxcdPrev : qxcdNext, 0, false);
    // Both by-reference values are zeroed so that the caller finds no Tab left to act on.
    key = 0;
    keyChar = 0;
}

void TQXTableInplaceEdit::DoCaretGetout(TQXGetOutDirection direction, bool shift)
{
    // The cast holds only while the two enumerations keep the same order for the values they
    // share. Inserting a value into one of them would send the caret the wrong way.
    if (!shift) {
        // The caret directions and the cell directions share their first ordinals.
        QXPostMessage(this, QXWM_MOVEEDITOR, static_cast<TQXCellDirection>(direction), 0, false);
        return;
    }
    // WMExpandSel passes this code to the table's KeyDown, so the direction is turned back into an
    // arrow key: qxdLeft, for example, posts vk::Left.
    std::uint16_t key = 0;
    switch (direction) {
    case qxdLeft:
        key = fw::vk::Left;
        break;
    case qxdUp:
        key = fw::vk::Up;
        break;
    case qxdRight:
        key = fw::vk::Right;
        break;
    case qxdDown:
        key = fw::vk::Down;
        break;
    case qxdTop: // Shift+Ctrl+Home and Shift+Ctrl+End in a cell do nothing
    case qxdBottom:
        return;
    }
    QXPostMessage(this, QXWM_EXPANDSEL, key, 0, false);
}

// ---- Moving to another cell, and cell selection by keys ----

void TQXTableInplaceEdit::WMMoveEditor(TQXMessage& msg)
{
    // The references are weak because closing this editor can free any of these objects, and each
    // is tested again before it is used after that. The parent editor is looked up now because it
    // is found through the chain of parent controls, which the closing cuts.
    fw::Weak<TCustomFolianEdit> parent(GetParentEditor());
    fw::Weak<TQXTableItemInfo> table(FTable.Get());
    fw::Weak<TCustomQXFormattedData> qxData(FQXData.Get());
    TQXTableCellData* cell = FCell.Get();
    if (!table || !qxData || !cell)
        return;
    const auto dir = static_cast<TQXCellDirection>(msg.WParam);
    if (dir == qxcdDocTop || dir == qxcdDocBottom) {
        if (auto* root = dynamic_cast<TCustomQXFormattedData*>(qxData->GetRootData())) {
            // Equal bounds place a caret and select nothing. In a root document of 5 items
            // qxcdDocTop gives the position before item 0 and qxcdDocBottom the one after item 4.
            const int itemNo = dir == qxcdDocTop ? 0 : root->GetItemCount() - 1;
            const int offs = dir == qxcdDocTop ? root->GetOffsBeforeItem(itemNo) : root->GetOffsAfterItem(itemNo);
            // This closes the editor.
            root->SetSelectionBounds(itemNo, offs, itemNo, offs);
        }
        if (TCustomFolianEdit* editor = parent.Get())
            editor->SetFocusSilent();
        return;
    }
    // A row added for Tab closes this editor: what is needed of it is taken first.
    const int tableItemNo = TableItemNo();
    const int row = FRow;
    const int col = FCol;
    const int colSpan = cell->FColSpan;
    const int rowSpan = cell->FRowSpan;
    float upDownX = 0;
    // The x remembered from earlier vertical moves wins, so a run of Up or Down keeps its column
    // across short lines. Without one the caret's own position is used, and the bounds test keeps
    // CaretOffs from indexing outside CharEnds.
    if (TQXEditQXData* data = EditData(); data && (dir == qxcdUp || dir == qxcdDown)) {
        upDownX = data->GetUpDownMovingX();
        if (upDownX == QXUpDownMovingXNone && data->CaretOffs >= 0 && data->CaretOffs < data->CharEnds.Count())
            upDownX = data->CharEnds.Items(data->CaretOffs)->X;
    }
    int newRow = -1;
    int newCol = -1;
    // True means that newRow and newCol name a cell to open. False falls through to the test for
    // the table's outer edges.
    if (table->GetCellTo(row, col, dir, newRow, newCol, false, FolianTableAutoAddRow)) {
        // Up and down keep the caret's x.
        const bool vertically = dir == qxcdUp || dir == qxcdDown;
        // The flags tell CreateInplace from which side the cell is entered: moves right, down and
        // next come in at the start, the opposite moves at the end. For up and down this is a
        // first position only, replaced below when the saved x hits something.
        const bool atStart = dir == qxcdRight || dir == qxcdDown || dir == qxcdNext;
        const bool atEnd = dir == qxcdLeft || dir == qxcdUp || dir == qxcdPrev;
        // This editor is closed in here: nothing of it is used afterwards.
        table->CreateInplace(tableItemNo, newRow, newCol, false, atStart, atEnd, false);
        if (!table)
            return;
        // The result is read back from the table instead of being taken for granted: there may be
        // no cell editor afterwards, or one in a cell other than the one asked for. The saved x is
        // applied only in the requested cell.
        int editedRow = -1;
        int editedCol = -1;
        auto* next = dynamic_cast<TQXTableInplaceEdit*>(table->GetEditedCell(editedRow, editedCol));
        if (!next)
            return;
        next->SetFocusSilent();
        if (!vertically || editedRow != newRow || editedCol != newCol)
            return;
        TQXEditQXData* data = next->EditData();
        int drawItemNo = -1;
        int drawItemOffs = 0;
        // The search runs at the saved x, from y 0 when coming from above and from the document's
        // full height when coming from below, so it meets the first or the last line.
        data->FindDrawItemForSel(
            upDownX, dir == qxcdDown ? 0 : data->GetHeightRot(), drawItemNo, drawItemOffs, false, false, false, false);
        // Nothing was found at that point, so the caret stays where CreateInplace put it.
        if (drawItemNo < 0)
            return;
        int itemNo = -1;
        int itemOffs = 0;
        // The search answers in draw items while SetSelectionBounds takes items, hence the
        // conversion.
        data->DrawItem2Item(drawItemNo, drawItemOffs, itemNo, itemOffs);
        data->SetSelectionBounds(itemNo, itemOffs, itemNo, itemOffs);
        return;
    }
    // Past the table's outer edges the caret goes beside the table; Tab past the ends stays (it beeped).
    int offs = -1;
    // Offset 0 is the place before the table and 1 the place after it. The spans make a merged
    // cell count as an edge cell: in a table of 4 columns, a cell at column 2 with a span of 2
    // gives 2 + 2 >= 4, so moving right leaves the table. Next and previous match neither test and
    // keep -1.
    if ((dir == qxcdLeft && col == 0) || (dir == qxcdUp && row == 0))
        offs = 0;
    else if ((dir == qxcdRight && col + colSpan >= table->GetColCount())
        || (dir == qxcdDown && row + rowSpan >= table->GetRowCount()))
        offs = 1;
    if (offs < 0)
        return;
    // This closes the editor.
    if (tableItemNo >= 0 && qxData)
        qxData->SetSelectionBounds(tableItemNo, offs, tableItemNo, offs);
    if (TCustomFolianEdit* editor = parent.Get())
        editor->SetFocusSilent();
}

void TQXTableInplaceEdit::WMExpandSel(TQXMessage& msg)
{
    fw::Weak<TCustomFolianEdit> parent(GetParentEditor());
    fw::Weak<TQXTableItemInfo> table(FTable.Get());
    if (!table)
        return;
    // This call may already free the editor, so FRow and FCol are read for it here and no member
    // is read afterwards. The next test uses `this` only as an address to compare with the table's
    // edited cell.
    table->StartSelecting(FRow, FCol, true);
    // The selection closes the editor even when it is not allowed.
    if (int row = -1, col = -1; table && table->GetEditedCell(row, col) == this)
        table->DestroyInplace(true);
    if (TCustomFolianEdit* editor = parent.Get())
        editor->SetFocusSilent();
    // Shift is set so that the table extends the selection just started in this cell instead of
    // making a plain move. The key goes in last, once the editor is closed and the focus has
    // moved.
    if (table)
        table->KeyDown(static_cast<std::uint16_t>(msg.WParam), {fw::ssShift});
}

// ---- Mouse ----

void TQXTableInplaceEdit::MouseDown(fw::TMouseButton button, fw::TShiftState shift, float x, float y)
{
    fw::Weak<TQXTableInplaceEdit> self(this);
    TQXEditQXData* data = EditData();
    // A selection still in progress at a new press means that its release was never seen. It is
    // ended first through MouseUp, which covers the table's part as well.
    if (button == fw::mbLeft && data && data->State.Has(qxstMakingSelection))
        MouseUp(fw::mbLeft, shift, x, y);
    if (!self)
        return;
    Inherited::MouseDown(button, shift, x, y);
    if (!self || button != fw::mbLeft)
        return;
    data = EditData();
    TCustomQXData* root = data ? data->GetAbsoluteRootData() : nullptr;
    TQXTableItemInfo* table = FTable.Get();
    // StartSelecting stands last because it acts and does not merely ask: it must not run while a
    // drag and drop is starting. The scroll timer is started only if the table agreed.
    if (!table || (root && root->State.Has(qxstStartingDragDrop)) || !table->StartSelecting(FRow, FCol, false))
        return;
    if (TCustomFolian* viewer = ParentViewer())
        viewer->ActivateScrollTimer(false);
}

void TQXTableInplaceEdit::MouseMove(fw::TShiftState shift, float x, float y)
{
    fw::Weak<TQXTableInplaceEdit> self(this);
    TQXEditQXData* data = EditData();
    const bool selecting = data && data->State.Has(qxstMakingSelection);
    if (!shift.Has(fw::ssLeft) && selecting) {
        // The button went up unseen: the editor's own release, with the table's part of it.
        MouseUp(fw::mbLeft, shift, x, y);
    } else if (shift.Has(fw::ssLeft) && selecting) {
        // The table sees the drag, so that a selection leaving the cell becomes a selection of cells.
        if (TCustomFolian* viewer = ParentViewer()) {
            // Copies are converted because the inherited handling below still needs x and y in
            // this editor's own coordinates.
            float px = x;
            float py = y;
            ConvertCoordToParentEditor(px, py);
            viewer->MouseMove(shift, px, py);
        }
    }
    // Both branches above call handlers that may free the editor, so the inherited move depends on
    // its still being there.
    if (self)
        Inherited::MouseMove(shift, x, y);
}

void TQXTableInplaceEdit::MouseUp(fw::TMouseButton button, fw::TShiftState shift, float x, float y)
{
    fw::Weak<TQXTableInplaceEdit> self(this);
    if ((button == fw::mbLeft || button == fw::mbRight) && HasMouseCapture())
        ReleaseMouseInput();
    Inherited::MouseUp(button, shift, x, y);
    if (!self || button != fw::mbLeft)
        return;
    TQXTableItemInfo* table = FTable.Get();
    TCustomFolian* viewer = ParentViewer();
    // Without a cell selection in progress the release concerns this editor alone, and the
    // inherited handling has already dealt with it.
    if (!table || !table->MakingSelection() || !viewer)
        return;
    {
        // The viewer's event is taken away during the forwarded release, so that the call does not
        // raise OnQXMouseUp there. The block puts it back before anything else happens, through a
        // weak reference because the viewer may be freed by its own handling.
        fw::Weak<TCustomFolian> viewerAlive(viewer);
        TQXMouseUpDownEvent onMouseUp = std::exchange(viewer->OnQXMouseUp, {});
        fw::ScopeGuard restore([&] {
            if (TCustomFolian* v = viewerAlive.Get())
                v->OnQXMouseUp = onMouseUp;
        });
        float px = x;
        float py = y;
        ConvertCoordToParentEditor(px, py);
        viewer->MouseUp(button, shift, px, py);
    }
    if (!self)
        return;
    // A wholly selected cell means that the drag became a selection of cells. The closing is
    // posted because this handler is still running on the editor.
    TQXEditQXData* data = EditData();
    if (data && data->State.Has(qxstCompletelySelected))
        QXPostMessage(this, QXWM_SELFDESTROY, 0, 0, false);
    else
        SelectCompletely(false);
}

void TQXTableInplaceEdit::ConvertCoordToParentEditor(float& x, float& y)
{
    TCustomFolian* viewer = ParentViewer();
    if (!viewer)
        return;
    // The way through absolute coordinates works however many controls lie between the two.
    // Without a viewer x and y keep their values.
    const fw::TPointF p = viewer->AbsoluteToLocal(LocalToAbsolute({x, y}));
    x = p.X;
    y = p.Y;
}

bool TQXTableInplaceEdit::HasMouseCapture()
{
    return IsCaptured();
}

void TQXTableInplaceEdit::CaptureMouseInput()
{
    Capture();
}

void TQXTableInplaceEdit::ReleaseMouseInput()
{
    ReleaseCapture();
}

void TQXTableInplaceEdit::SelectCompletely(bool select)
{
    TQXEditQXData* data = EditData();
    // The early return also protects FColor: a second call with true would save the selection
    // colour as the normal one, and the cell would never get its own colour back.
    if (!data || data->State.Has(qxstCompletelySelected) == select)
        return;
    if (select) {
        data->State.Include(qxstCompletelySelected);
        // Saved even if the colour is not replaced below, so the other branch can restore it
        // without asking.
        FColor = Color();
        // A semi-transparent selection is painted over the content by the document instead.
        if (TQXStyle* style = Style(); style && style->SelOpacity() > 99999)
            SetColor(style->SelColor());
    } else {
        data->State.Exclude(qxstCompletelySelected);
        SetColor(FColor);
    }
    data->ChangeCaret(false, false, true, false);
}

void TQXTableInplaceEdit::WMSelfDestroy(TQXMessage& /*msg*/)
{
    fw::Weak<TCustomFolianEdit> parent(GetParentEditor());
    // The table is called while the editor is still bound to it, hence before Close.
    if (TQXTableItemInfo* table = FTable.Get())
        table->UpdateStoredInplaceSelection();
    Close();
    if (TCustomFolianEdit* editor = parent.Get(); editor && editor->Visible())
        editor->SetFocusSilent();
}

// ---- Events raised on the root control ----

void TQXTableInplaceEdit::PostEvent(fw::Owned<fw::TObject> payload)
{
    // Posting lets the editor's handler return before the event is raised, so the host may close
    // the cell from its own handler. Without a root control the payload is dropped.
    if (TCustomFolian* root = RootViewer())
        QXPostMessage(root, QXWM_EVENT, 0, std::move(payload), false);
}

// The inherited handler is not called here, nor in the three overrides below: the posted event
// takes its place.
void TQXTableInplaceEdit::Click()
{
    PostEvent(fw::Make<TQXClickMessageData>());
}

void TQXTableInplaceEdit::DragEnd()
{
    PostEvent(fw::Make<TQXDNDMessageData>(qxetEndDrag));
}

void TQXTableInplaceEdit::DragDrop(const fw::TDragObject& data, fw::TPointF point)
{
    auto message = fw::Make<TQXDNDMessageData>(qxetDragDrop);
    message->Data = data;
    fw::TPointF p = point;
    // The event is raised on the root control, so the point is given in its coordinates. If the
    // editor's corner lies at (100, 40) there, unscaled, the point (5, 5) arrives as (105, 45).
    if (TCustomFolian* root = RootViewer())
        p = root->AbsoluteToLocal(LocalToAbsolute(point));
    message->X = p.X;
    message->Y = p.Y;
    PostEvent(std::move(message));
}

void TQXTableInplaceEdit::LongTap(fw::TPointF p)
{
    auto message = fw::Make<TQXGestureMessageData>();
    message->Pt = p;
    PostEvent(std::move(message));
}

// The payload carries the word along because clickedWord is a reference that need not outlive this
// call, while the event is raised later.
void TQXTableInplaceEdit::PostDblClick(const TQXUnicodeString& clickedWord, int styleNo)
{
    auto message = fw::Make<TQXDblClickMessageData>();
    message->ClickedWord = clickedWord;
    message->StyleNo = styleNo;
    PostEvent(std::move(message));
}

} // namespace folian
