/*
 * Sets up, binds and tears down the control that edits one table cell, and passes questions of
 * read-only state, change permission and undo to the controls around it. Init registers the
 * deferred messages; SetCell and SetParentQXData then tie the editor by weak references to the
 * table, cell and document, so methods test these before use. An edit asks the main editor in
 * BeforeChange and is reported by DoChange, first to the listeners and then to the table. Close
 * notes where the focus belongs and releases the editor, and Dispose then runs HandBack once,
 * while the links still hold.
 */
#include "tables/fmxQXTableInplaceEdit.h"

#include "foundation/fmxQXMessages.h"
#include "framework/controls/fwScrollBox.h"
#include "framework/core/fwScopeGuard.h"
#include "tables/fmxQXTable.h"
#include "viewer/fmxQXDocProp.h"

#include <utility>

namespace folian {

// ---- Life ----

TQXTableInplaceEdit::TQXTableInplaceEdit(fw::TComponent* owner) : TFolianEdit(owner) { }

TQXTableInplaceEdit::~TQXTableInplaceEdit() = default;

void TQXTableInplaceEdit::Init()
{
    // The inherited set-up runs first so that it cannot overwrite the flags and scroll settings
    // made below.
    Inherited::Init();
    SetVisible(false);
    Flags.Exclude(qxflRoot);
    Flags.Exclude(qxflRootEditor);
    Flags.Include(qxflProcessedWidthHeight);
    // Each message that the editor posts to itself needs its handler registered here; a new QXWM_
    // constant alone would have no effect.
    if (TQXMessagingSystem* queue = QXMessagingSystem()) {
        queue->RegisterMessageHandler(
            this, QXWM_MOVEEDITOR, TQXMessageHandler(this, &TQXTableInplaceEdit::WMMoveEditor));
        queue->RegisterMessageHandler(
            this, QXWM_INPLACEUNDO, TQXMessageHandler(this, &TQXTableInplaceEdit::WMInplaceUndo));
        queue->RegisterMessageHandler(
            this, QXWM_INPLACEREDO, TQXMessageHandler(this, &TQXTableInplaceEdit::WMInplaceRedo));
        queue->RegisterMessageHandler(this, QXWM_EXPANDSEL, TQXMessageHandler(this, &TQXTableInplaceEdit::WMExpandSel));
        queue->RegisterMessageHandler(
            this, QXWM_SELFDESTROY, TQXMessageHandler(this, &TQXTableInplaceEdit::WMSelfDestroy));
    }
    NoVScroll = true;
    NoHScroll = true;
    // The editor clips and its scroll content does not, so drawing is cut at the editor's bounds
    // and not already at those of the content.
    ClipChildren = true;
    if (fw::TScrollContent* content = Content())
        content->ClipChildren = false;
}

void TQXTableInplaceEdit::Dispose()
{
    // The flag is set before the call, so a Dispose entered again from inside HandBack does not
    // hand the content back twice. The inherited tear-down has to wait, because HandBack still
    // uses the document and the links.
    if (!FDisposed) {
        FDisposed = true;
        HandBack();
    }
    Inherited::Dispose();
}

void TQXTableInplaceEdit::Close()
{
    FClosingFocus = FocusReturn();
    Release();
}

TQXTableInplaceEdit::TFocusReturn TQXTableInplaceEdit::FocusReturn()
{
    TCustomFolianEdit* parent = GetParentEditor();
    return {parent, parent && (FocusedEx() || parent->FocusedEx())};
}

void TQXTableInplaceEdit::HandBack()
{
    // An editor freed without Close has no saved record, so the focus is asked for at this point.
    const TFocusReturn back = FClosingFocus ? *FClosingFocus : FocusReturn();
    const fw::Weak<TCustomFolianEdit>& parent = back.Parent;
    const bool restoreFocus = !FClearing && back.Focused;
    // An editor inside a table nested in this cell goes first, so its content is back in this
    // document before this document's content goes to the cell. The clearing state is passed down
    // so that the inner one skips the same work.
    if (auto* inner = dynamic_cast<TQXTableInplaceEdit*>(GetInplaceEditor())) {
        if (FClearing)
            inner->SetClearingState();
        inner->Close();
    }
    if (TCustomQXFormattedData* data = FQXData.Get())
        if (TQXTableCellData* cell = FCell.Get())
            data->UnassignChosenQXData(cell);
    if (TQXTableItemInfo* table = FTable.Get())
        table->InplaceDeleted(FClearing);
    if (!restoreFocus || !parent)
        return;
    // While the root document is creating another cell editor the focus is left alone; otherwise
    // the parent would take it just as the new editor opens.
    TQXTableInplaceQXData* data = InplaceData();
    TCustomQXData* root = data ? data->GetAbsoluteRootData() : nullptr;
    if (!root || !root->State.Has(qxstCreatingInplace))
        parent->SetFocusSilent();
}

fw::ClassRef<TFolianQXData> TQXTableInplaceEdit::GetDataClass()
{
    return fw::ClassOf<TQXTableInplaceQXData>();
}

fw::Owned<TQXDocumentProperty> TQXTableInplaceEdit::CreateDocumentProperty()
{
    return nullptr;
}

TQXTableInplaceQXData* TQXTableInplaceEdit::InplaceData() const
{
    return dynamic_cast<TQXTableInplaceQXData*>(QXData());
}

// ---- Binding ----

void TQXTableInplaceEdit::SetCell(
    int row, int col, TQXTableItemInfo* table, TQXPixelLength cellHPadding, TQXPixelLength cellVPadding)
{
    FRow = row;
    FCol = col;
    FTable = table;
    // The cell is bound before UpdateVerticalAlignment runs, since that reads FCell.
    FCell = table ? table->GetCells(row, col) : nullptr;
    FTableItemNo = table ? table->GetMyItemNo() : -1;
    SetCellPaddings(cellHPadding, cellVPadding);
    UpdateVerticalAlignment();
    TQXEditQXData* data = EditData();
    if (!data)
        return;
    // Records made in the cell name items of the main document's tree, so the lists belong to it.
    if (auto* root = dynamic_cast<TCustomQXFormattedData*>(data->GetAbsoluteRootData())) {
        // The limits are carried over because the new lists know nothing of them. Replacing the
        // lists drops the records they held, so binding has to come before any editing in the
        // cell.
        const int undoLimit = data->UndoList->Limit;
        const int redoLimit = data->RedoList->Limit;
        data->UndoList = fw::Make<TQXUndoList>(root);
        data->UndoList->Limit = undoLimit;
        data->RedoList = fw::Make<TQXRedoList>(root);
        data->RedoList->Limit = redoLimit;
    }
    if (TQXTableCellData* cell = FCell.Get(); cell && cell->State.Has(qxstNoSpecialCharacters))
        data->State.Include(qxstNoSpecialCharacters);
}

void TQXTableInplaceEdit::SetCellPaddings(TQXPixelLength cellHPadding, TQXPixelLength cellVPadding)
{
    // The parameters are copies, so the swap stays local. With vertical text, paddings of 4
    // horizontally and 2 vertically give left and right margins of 2, top and bottom margins of 4.
    if (TFolianQXData* data = QXData(); data && data->IsVerticalText())
        std::swap(cellHPadding, cellVPadding);
    LeftMargin = cellHPadding;
    RightMargin = cellHPadding;
    TopMargin = cellVPadding;
    BottomMargin = cellVPadding;
}

void TQXTableInplaceEdit::UpdateVerticalAlignment()
{
    TQXTableInplaceQXData* data = InplaceData();
    if (!data)
        return;
    TQXTableCellData* cell = FCell.Get();
    data->VAlignment = cell && cell->GetRotation() != qxrotNone ? cell->GetVerticalAlign() : qxveraTop;
}

void TQXTableInplaceEdit::SetParentQXData(TCustomQXFormattedData* aQXData)
{
    FQXData = aQXData;
    // Null only cuts the link; the options and style sheet stay as they were.
    if (!aQXData)
        return;
    SetOptions(aQXData->GetOptions() - qxoClientTextWidth);
    SetStyle(aQXData->GetQXStyle());
}

int TQXTableInplaceEdit::TableItemNo()
{
    // Items before the table may have come or gone since the editor was bound.
    TQXTableItemInfo* table = FTable.Get();
    FTableItemNo = table ? table->GetMyItemNo() : -1;
    return FTableItemNo;
}

bool TQXTableInplaceEdit::resized()
{
    TQXTableInplaceQXData* data = InplaceData();
    if (!data)
        return false;
    return std::exchange(data->resized, false);
}

void TQXTableInplaceEdit::ForceRealignContent()
{
    if (fw::TScrollContent* content = Content())
        content->SetBounds(0, 0, Width(), Height());
}

TCustomFolianEdit* TQXTableInplaceEdit::GetParentEditor()
{
    // The search starts at the parent, so the editor never finds itself, and controls that are not
    // editors, such as scroll content, are passed over.
    for (fw::TControl* control = Parent(); control; control = control->Parent())
        if (auto* editor = dynamic_cast<TCustomFolianEdit*>(control))
            return editor;
    return nullptr;
}

void TQXTableInplaceEdit::SetFocusToParent(TCustomFolianEdit* editor)
{
    if (!editor)
        editor = GetParentEditor();
    if (editor)
        editor->SetFocusSilent();
}

TCustomFolianEdit* TQXTableInplaceEdit::MainEditor()
{
    // If that document belongs to a cell editor in turn, calls on the result climb one level at a
    // time, because that editor asks its own MainEditor. A document without an editor gives null.
    auto* data = dynamic_cast<TQXEditQXData*>(FQXData.Get());
    return data ? &data->Editor() : nullptr;
}

TCustomFolian* TQXTableInplaceEdit::ParentViewer()
{
    // The cast is wider than in MainEditor: a document that is only viewed has a control here too.
    auto* data = dynamic_cast<TFolianQXData*>(FQXData.Get());
    return data ? &data->Viewer() : nullptr;
}

TCustomFolian* TQXTableInplaceEdit::RootViewer()
{
    TQXTableInplaceQXData* data = InplaceData();
    TCustomQXData* root = data ? data->GetAbsoluteRootData() : nullptr;
    return root ? dynamic_cast<TCustomFolian*>(root->GetParentControl()) : nullptr;
}

// ---- Read-only state and changes ----

bool TQXTableInplaceEdit::GetReadOnly()
{
    // Without a main editor the answer is false, yet nothing can be changed, because BeforeChange
    // refuses in that case.
    TCustomFolianEdit* main = MainEditor();
    return main && main->GetReadOnly();
}

void TQXTableInplaceEdit::SetReadOnly(bool value)
{
    if (TCustomFolianEdit* main = MainEditor())
        main->SetReadOnly(value);
}

bool TQXTableInplaceEdit::BeforeChange(bool /*fromOutside*/)
{
    TCustomFolianEdit* main = MainEditor();
    // The host's handler may close this cell editor as the main editor asks it: nothing is left to change.
    const fw::Weak<TQXTableInplaceEdit> self(this);
    // The order matters: self is tested last, after the main editor's handlers have run, and only
    // then may a member be written. The mark stays set until DoChange clears it.
    const bool allowed = main && main->BeforeChange(true) && self;
    if (allowed)
        FChangeUnreported = true;
    return allowed;
}

TQXRTFReaderProperties* TQXTableInplaceEdit::GetRTFReadProperties()
{
    if (TCustomFolian* viewer = ParentViewer())
        return viewer->GetRTFReadProperties();
    return Inherited::GetRTFReadProperties();
}

bool TQXTableInplaceEdit::DocParametersAssigned()
{
    if (TCustomFolian* viewer = ParentViewer())
        return viewer->DocParametersAssigned();
    return Inherited::DocParametersAssigned();
}

void TQXTableInplaceEdit::DoChange(bool clearRedo)
{
    // The listeners told of the change may close this editor, and free its table with the document.
    fw::Weak<TQXTableInplaceEdit> self(this);
    Inherited::DoChange(clearRedo);
    if (!self)
        return;
    // Cleared before the table is told, because the editor may be gone when that call returns.
    FChangeUnreported = false;
    // The table may reformat and, in doing so, close this editor; nothing of it is used afterwards.
    if (FOnChangeEx)
        FOnChangeEx(this, clearRedo);
}

// ---- Undo ----

void TQXTableInplaceEdit::Undo()
{
    // The cell's own steps are undone first. Once there are none, the request goes to the control
    // showing the table, and if that is a cell editor as well, it makes the same test and passes
    // the request further out. A plain viewer ignores it.
    if (UndoAction() != qxutNone) {
        Inherited::Undo();
        return;
    }
    if (TCustomFolian* viewer = ParentViewer())
        if (auto* editor = dynamic_cast<TCustomFolianEdit*>(viewer))
            editor->Undo();
}

void TQXTableInplaceEdit::Redo()
{
    // Redo decides by its own list, so it can pass outwards while Undo would still act in the
    // cell.
    if (RedoAction() != qxutNone) {
        Inherited::Redo();
        return;
    }
    if (TCustomFolian* viewer = ParentViewer())
        if (auto* editor = dynamic_cast<TCustomFolianEdit*>(viewer))
            editor->Redo();
}

void TQXTableInplaceEdit::MergeHistoryIntoParent(bool redo)
{
    // The comparison keeps an editor that is no longer the table's current one from merging its
    // records.
    if (TQXTableItemInfo* table = FTable.Get(); table && table->InplaceEditor() == this)
        table->MergeInplaceHistory(redo, false);
}

void TQXTableInplaceEdit::WMInplaceUndo(TQXMessage& /*msg*/)
{
    // Both calls speak for the main editor, so it is the state there that is lifted, and this
    // happens before Undo runs.
    if (GetReadOnly())
        SetReadOnly(false);
    SetFocusSilent();
    Undo();
}

void TQXTableInplaceEdit::WMInplaceRedo(TQXMessage& /*msg*/)
{
    if (GetReadOnly())
        SetReadOnly(false);
    SetFocusSilent();
    Redo();
}

// ---- The viewer's hooks ----

void TQXTableInplaceEdit::SetVPos(float y, bool redraw)
{
    // Without NormalScrolling the request is dropped. Otherwise the block that Init put on
    // vertical scrolling is lifted before the position is set.
    if (!NormalScrolling)
        return;
    NoVScroll = false;
    Inherited::SetVPos(y, redraw);
}

void TQXTableInplaceEdit::InplaceRedrawing(bool refresh)
{
    // The extra redraw is needed only where the table's background shows through the cell.
    if (FTransparent)
        Inherited::InplaceRedrawing(refresh);
}

} // namespace folian
