// The table's side of the cell editor: opening, placing, refreshing, storing and closing it, relaying its
// events, and folding its undo history into the main editor's.
//
// While the editor is open the cell's items live in the editor's document, and the cell answers through it
// (`GetQXData`). Closing the editor is always its disposal, which calls `InplaceDeleted`: the editor's steps
// become one step of the main history, the items go back to the cell and the cell is formatted again.

#include "tables/fmxQXTable.h"

#include "tables/fmxQXTableInplaceEdit.h"
#include "tables/fmxQXTableUndo.h"

#include "formatting/fmxDLines.h"
#include "foundation/fmxQXMessages.h"
#include "foundation/fmxQXStr.h"
#include "framework/controls/fwControl.h"
#include "framework/core/fwScopeGuard.h"
#include "viewer/fmxQXViewerMessages.h"

#include <utility>

namespace folian {

namespace {

TQXTableInplaceEdit* OpenEditor(const TQXTableItemInfo& table)
{
    return dynamic_cast<TQXTableInplaceEdit*>(table.InplaceEditor());
}

/// The table's cell editor when it edits `cell`.
TQXTableInplaceEdit* EditorOfCell(const TQXTableCellData& cell)
{
    TQXTableItemInfo* table = cell.GetTable();
    TQXTableInplaceEdit* editor = table ? OpenEditor(*table) : nullptr;
    return editor && editor->Cell() == &cell ? editor : nullptr;
}

/// Moves the controls of the cells, which share their parent control and root: these are asked once, and a
/// cell of text alone only tells the root that it moved (`AdjustChildrenCoords` asks both for every cell).
class SharedChildrenMove {
public:
    void Adjust(TQXTableCellData& cell, TQXFMXCanvas* canvas)
    {
        if (cell.GetFlags().Has(qxflShareContents) || cell.State.Has(qxstDoNotMoveChildren))
            return;
        if (!std::exchange(FKnown, true)) {
            FParent = cell.GetParentControl();
            FRoot = dynamic_cast<TCustomQXFormattedData*>(cell.GetAbsoluteRootData());
        }
        if (!FParent || FParent->ChildrenCount() == 0)
            return;
        const int count = cell.GetItemCount();
        for (int i = 0; i < count; ++i)
            if (cell.GetItem(i)->StyleNo < 0) {
                cell.AdjustChildrenCoordsOfItems(canvas, i, count - 1);
                return;
            }
        if (FRoot)
            FRoot->AdjustSpecialControlsCoords(&cell);
    }

private:
    bool FKnown = false;
    fw::TControl* FParent = nullptr;
    TCustomQXFormattedData* FRoot = nullptr;
};

TCustomQXFormattedData* TableDocument(const TQXTableItemInfo& table)
{
    return dynamic_cast<TCustomQXFormattedData*>(table.Rows()->FMainQXData);
}

/// Includes a state flag of a document until `Release` or the end of the scope, and then removes it unless it
/// was there before (an outer table may be doing the same). Nothing is removed from a document that a host's
/// handler freed meanwhile.
class TKeptFlag {
public:
    TKeptFlag(TCustomQXData& data, TQXState flag, bool keep = true)
        : FData(keep ? &data : nullptr), FFlag(flag), FHad(data.State.Has(flag))
    {
        if (keep)
            data.State.Include(flag);
    }
    ~TKeptFlag() { Release(); }
    TKeptFlag(const TKeptFlag&) = delete;
    TKeptFlag& operator=(const TKeptFlag&) = delete;
    void Release()
    {
        if (TCustomQXData* data = FData.Get(); data && !FHad)
            data->State.Exclude(FFlag);
        FData = nullptr;
    }

private:
    fw::Weak<TCustomQXData> FData;
    TQXState FFlag;
    bool FHad = false;
};

/// Locks the selection notifications of `data` until `Unlock` or the end of the scope. The lock is kept by
/// the root document, which outlives a nested document that the host frees meanwhile.
class TSelectionEventsLock {
public:
    TSelectionEventsLock(TCustomQXFormattedData& data, bool lock)
    {
        if (!lock)
            return;
        auto* root = dynamic_cast<TCustomQXFormattedData*>(data.GetAbsoluteRootData());
        FRoot = root ? root : &data;
        FRoot->LockSelectionEvents();
        FLocked = true;
    }
    ~TSelectionEventsLock() { Unlock(); }
    TSelectionEventsLock(const TSelectionEventsLock&) = delete;
    TSelectionEventsLock& operator=(const TSelectionEventsLock&) = delete;
    void Unlock()
    {
        if (std::exchange(FLocked, false))
            if (TCustomQXFormattedData* root = FRoot.Get())
                root->UnlockSelectionEvents();
    }

private:
    fw::Weak<TCustomQXFormattedData> FRoot;
    bool FLocked = false;
};

} // namespace

// ---- The edited cell ----

TCustomQXData* TQXTableCellData::GetQXData()
{
    if (TQXTableInplaceEdit* editor = EditorOfCell(*this))
        if (TFolianQXData* data = editor->QXData())
            return data;
    return this;
}

fw::TControl* TQXTableCellData::GetEditor()
{
    return EditorOfCell(*this);
}

TCustomQXData* TQXTableCellData::Edit()
{
    if (TCustomQXData* live = GetQXData(); live != this)
        return live;
    if (TQXTableItemInfo* table = GetTable()) {
        int row = -1;
        int col = -1;
        table->GetCellPosition(this, row, col);
        if (row >= 0)
            table->EditCell(row, col);
    }
    return GetQXData();
}

bool TQXTableItemInfo::OwnsInplaceEditor(fw::TControl* editor)
{
    return editor && editor == FInplaceEditor.Get();
}

TCustomFolianEdit* TQXTableItemInfo::GetEditedCell(int& row, int& col)
{
    if (TQXTableInplaceEdit* editor = OpenEditor(*this)) {
        row = editor->Row();
        col = editor->Col();
        return editor;
    }
    row = -1;
    col = -1;
    return nullptr;
}

bool TQXTableItemInfo::DoOnCellEditing(int row, int col, bool automatic)
{
    bool allowEdit = true;
    if (OnCellEditing)
        OnCellEditing(this, row, col, automatic, allowEdit);
    return allowEdit;
}

// ---- Opening ----

void TQXTableItemInfo::EditCell_(int row, int col, bool unquestioning)
{
    if (!FState.Has(qxtsInserted))
        return;
    if (!FState.Has(qxtsEditMode)) {
        auto* data = TableDocument(*this);
        TQXTableCellData* cell = data ? MainCellAt(row, col) : nullptr;
        if (!cell)
            return;
        fw::Weak<TQXTableItemInfo> self(this);
        data->AssignChosenQXData(cell, this);
        // The table keeps the position of the chosen cell too: a search goes on from the cell the document
        // chose, through the cells after it.
        if (self)
            GetCellPosition(cell, ChosenCellRow, ChosenCellCol);
        return;
    }
    if (!unquestioning && !FOptions.Has(qxtoEditing))
        return;
    if (auto* outerCell = dynamic_cast<TQXTableCellData*>(FRows->FMainQXData)) {
        TQXTableItemInfo* outer = outerCell->GetTable();
        int outerRow = -1;
        int outerCol = -1;
        if (outer)
            outer->GetCellPosition(outerCell, outerRow, outerCol);
        if (outerRow < 0)
            throw EFolianError(errInternalError);
        // Opening the outer cell raises the host's events, which may free the document and this table.
        fw::Weak<TQXTableItemInfo> self(this);
        outer->EditCell_(outerRow, outerCol, unquestioning);
        if (!self)
            return;
    }
    // Opening the outer cell moved this table into the outer editor's document.
    if (!dynamic_cast<TQXTableCellData*>(FRows->FMainQXData))
        CreateInplace(-1, row, col, false, true, false, unquestioning);
}

void TQXTableItemInfo::CreateInplace(
    int itemNo, int row, int col, bool aBuildJumps, bool caretAtStart, bool caretAtEnd, bool unquestioning)
{
    auto* data = dynamic_cast<TQXEditQXData*>(FRows->FMainQXData);
    if (!FState.Has(qxtsInserted) || !data || !IsInEditor())
        return;
    // A covered position is edited as the cell that covers it.
    int mRow = -1;
    int mCol = -1;
    if (row < 0 || col < 0 || row >= GetRowCount() || col >= GetColCount() || !FRows->GetMainCell(row, col, mRow, mCol))
        return;
    row = mRow;
    col = mCol;
    // The host's answer, and closing the open editor, may free the document and this table with it.
    fw::Weak<TQXTableItemInfo> self(this);
    if (!unquestioning && (!DoOnCellEditing(row, col, false) || !self))
        return;

    TCustomQXData* root = data->GetAbsoluteRootData();
    TKeptFlag creating(*root, qxstCreatingInplace);
    TSelectionEventsLock selectionLock(*data, caretAtStart || caretAtEnd);

    if (itemNo == -1)
        itemNo = GetMyItemNo();
    DestroyInplace(true);
    if (!self)
        return;
    DeselectPartial();
    data->SetPartialSelectedItem(nullptr);
    data->ResetTemporalMouseFields();
    data->RestoreSelBounds(itemNo, itemNo, 1, 1, false);
    data->DoOnSelection(false);
    if (!self)
        return;

    TQXTableCellData* cell = GetCells(row, col);
    if (!cell)
        return;
    const float extraVOffs = cell->GetExtraVOffs();
    TCustomFolian& host = data->Viewer();
    auto* main = dynamic_cast<TCustomFolianEdit*>(&host);
    if (main && main->GetReadOnly())
        aBuildJumps = true; // links in the cell must react
    FMinWidthPlus = data->CalculateMinItemWidthPlusEx(itemNo);

    fw::Owned<TQXTableInplaceEdit> owned = QXTableInplaceEditClass.Create(nullptr);
    TQXTableInplaceEdit* editor = owned.get();
    editor->SetOptions(data->GetOptions() - qxoClientTextWidth);
    // From here on the editor's document finds its place in the tree through the cell.
    editor->FCell = cell;
    editor->FTable = this;
    editor->FOnChangeEx = TQXTableInplaceChangeEvent(this, &TQXTableItemInfo::InplaceEditorChange);
    {
        TKeptFlag skip(*editor->QXData(), qxstSkipFormatting);
        editor->SetBiDiMode(host.BiDiMode());
    }
    editor->SetQXCursor(host.QXCursor());
    editor->AssignEvents(host);
    editor->SetQXFTextStylesReadMode(host.QXFTextStylesReadMode());
    editor->SetQXFParaStylesReadMode(host.QXFParaStylesReadMode());
    editor->OnQXMouseDown = TQXMouseUpDownEvent(this, &TQXTableItemInfo::InplaceEditorMouseDown);
    editor->OnQXMouseUp = TQXMouseUpDownEvent(this, &TQXTableItemInfo::InplaceEditorMouseUp);
    editor->OnMouseMove = fw::TMouseMoveEvent(this, &TQXTableItemInfo::InplaceEditorMouseMove);
    editor->OnDragOver = fw::TDragOverEvent(this, &TQXTableItemInfo::InplaceEditorDragOver);
    editor->OnDragDrop = fw::TDragDropEvent(this, &TQXTableItemInfo::InplaceEditorDragDrop);
    if (main) {
        editor->SetEditorOptions(main->EditorOptions() + qxoWantTabs);
        editor->SetUndoLimit(main->GetUndoLimit() != 0 ? -1 : 0);
    }
    editor->SetColor(GetCellColor(row, col, true, true));
    editor->FTransparent = CanSeeBackgroundThroughCell(row, col);
    editor->SetParentQXData(data);
    host.GetParentForChildControls()->AddChild(std::move(owned));
    FInplaceEditor = editor;

    // The layout stays: a pass driven by the editor lays out the edited cell's row again in any case.
    cell->ForgetOwnMinWidth();
    // An editor gives a document whose text is all hidden a line to type in, which the table must make room for.
    const bool getsLine = cell->GetFirstNonHiddenItemNo() < 0;
    editor->QXData()->DrainFrom(cell);
    StampCellsForEditing();
    TQXStyle* style = data->GetQXStyle();
    editor->SetCell(row, col, this, style ? style->GetAsStandardPixels(FCellHPadding) : 0,
        style ? style->GetAsStandardPixels(FCellVPadding) : 0);
    data->GetItemClientCoords(itemNo, MyLeft, MyTop);
    editor->SetShowScrollBars(false);

    float x = 0;
    float y = 0;
    data->GetOriginForInsertedControls(x, y);
    int drawItemNo = -1;
    data->Item2FirstDrawItem(itemNo, drawItemNo);
    if (drawItemNo >= 0) {
        TQXDrawLineInfo* dli = data->DrawItems[drawItemNo];
        x += dli->GetObjectLeft();
        y += dli->GetObjectTop();
    }
    x += cell->FLeft;
    y += cell->FTop + extraVOffs + data->GetQXDataExtraVOffs();
    SetInplaceBounds(x, y, cell->FWidth, cell->FHeight - extraVOffs);

    fw::Weak<TQXTableInplaceEdit> alive(editor);
    editor->Format();
    if (aBuildJumps && alive)
        editor->EditData()->BuildJumpsInfo(true);
    // Freeing the table only closes the editor later, so the editor outliving this is no sign that it lives.
    if (!alive || !self)
        return;

    editor->SetVisible(true);
    data->AssignChosenQXData(cell, this);
    ChosenCellRow = row;
    ChosenCellCol = col;
    FInplaceMinWidthPlus = editor->EditData()->CalculateMinDocWidthPlus(0, nullptr, nullptr);

    creating.Release();
    selectionLock.Unlock();
    // Finishing tells the host where the caret is, and the host may take the table out of the document.
    FinishCreating(*editor, *data, caretAtStart, caretAtEnd);
    if (getsLine && self && alive && alive->EditData()->GetFirstNonHiddenItemNo() >= 0)
        InplaceEditorChange(alive.Get(), false);
}

void TQXTableItemInfo::FinishCreating(
    TQXTableInplaceEdit& editor, TQXEditQXData& data, bool caretAtStart, bool caretAtEnd)
{
    fw::Weak<TQXTableInplaceEdit> alive(&editor);
    TQXEditQXData* cellData = editor.EditData();
    editor.DoOnBackgroundPictureChange(nullptr);
    if (caretAtEnd && cellData->GetItemCount() > 0) {
        const int last = cellData->GetItemCount() - 1;
        const int offs = cellData->GetOffsAfterItem(last);
        editor.SetSelectionBounds(last, offs, last, offs);
    }
    if (caretAtStart && cellData->GetItemCount() > 0) {
        const int offs = cellData->GetOffsBeforeItem(0);
        editor.SetSelectionBounds(0, offs, 0, offs);
    }
    if (caretAtStart || caretAtEnd) {
        editor.CurTextStyleChange();
        if (alive)
            editor.CurParaStyleChange();
    }
    if (!alive)
        return;
    TCustomQXData* root = data.GetAbsoluteRootData();
    TCustomFolian& host = data.Viewer();
    {
        TKeptFlag noKillFocus(*root, qxstNoKillFocusEvents);
        if (host.FocusedEx())
            editor.SetFocusSilent();
    }
    if (!alive)
        return;
    if (root->GetFlags().Has(qxflUseJumps))
        if (auto* rootData = dynamic_cast<TQXEditQXData*>(root))
            rootData->BuildJumpsInfo(false);
    if (!alive)
        return;
    host.RepaintControl(false);
    editor.UpdateCaretColor();
    editor.RepaintControl(false);
    data.UpdateTextService();
}

// ---- Placing ----

void TQXTableItemInfo::SetInplaceBounds(float left, float top, float width, float height)
{
    auto clearFlag = fw::ScopeGuard([this] { FState.Exclude(qxtsFormatInplace); });
    TQXTableInplaceEdit* editor = OpenEditor(*this);
    auto* data = TableDocument(*this);
    if (!editor || !data)
        return;
    fw::TRectF r{left, top, left + width, top + height};
    data->RotateRectFromDocToScreen(r, qxtrbRoot);
    editor->SetBounds(r.Left, r.Top, r.Width(), r.Height());
    if (FState.Has(qxtsFormatInplace)) {
        TQXEditQXData* cellData = editor->EditData();
        cellData->DocumentWidth = -1;
        cellData->TextWidth = -1;
        cellData->Format_(
            true, false, false, 0, cellData->GetFormatCanvas(), nullptr, false, false, false, false, false);
    }
}

void TQXTableItemInfo::FitInplaceEditorToCell(bool reformatting)
{
    TQXTableInplaceEdit* editor = OpenEditor(*this);
    TQXTableCellData* cell = editor ? editor->Cell() : nullptr;
    // Turned text is laid out along the cell's height, and the editor stands turned on the screen.
    if (!cell || cell->IsVerticalText())
        return;
    const bool had = FState.Has(qxtsInplaceIsReformatting);
    FState.Include(qxtsInplaceIsReformatting);
    fw::Weak<TQXTableItemInfo> self(this);
    auto restore = fw::ScopeGuard([&] {
        if (self && !had)
            FState.Exclude(qxtsInplaceIsReformatting);
    });
    fw::Weak<TQXTableInplaceEdit> alive(editor);
    const float width = editor->Width();
    editor->SetBounds(editor->Position().X, editor->Position().Y, cell->FWidth, editor->Height());
    if (alive && reformatting && editor->Width() == width) {
        TQXEditQXData* cellData = editor->EditData();
        cellData->Format_(
            true, true, false, 0, cellData->GetFormatCanvas(), nullptr, false, false, false, false, false);
    }
}

void TQXTableItemInfo::AdjustInserted(float x, float y, bool adjusty, TCustomQXData* qxData, TQXFMXCanvas* canvas)
{
    TQXTableInplaceEdit* editor = OpenEditor(*this);
    TQXTableCellData* cell = editor ? editor->Cell() : nullptr;
    if (editor && cell) {
        TQXEditQXData* cellData = editor->EditData();
        auto* data = TableDocument(*this);
        const bool formatFirst = FState.Has(qxtsFormatInplace);
        fw::Weak<TQXTableInplaceEdit> alive(editor);
        if (formatFirst) {
            editor->SetBounds(editor->Position().X, editor->Position().Y, cell->FWidth, editor->Height());
            cellData->Format_(
                true, false, false, 0, cellData->GetFormatCanvas(), nullptr, false, false, false, false, false);
            if (alive && editor->Options().Has(qxoFormatInvalidate))
                editor->RepaintControl(false);
        }
        if (alive) {
            const float extraVOffs = cell->GetExtraVOffs();
            SetInplaceBounds(x + cell->FLeft, y + cell->FTop + extraVOffs + (data ? data->GetQXDataExtraVOffs() : 0),
                cell->FWidth, cell->FHeight - extraVOffs);
            if (!formatFirst && alive)
                cellData->Format_(
                    true, false, false, 0, cellData->GetFormatCanvas(), nullptr, false, false, false, false, false);
        }
    }
    // After passes that placed only some rows again, and with the table where it was, only their cells have
    // moved.
    const bool some = !FRowsToAdjust.Whole && x == MyClientLeft && y == MyClientTop;
    const int first = some ? FRowsToAdjust.FirstRow : 0;
    const int last = some ? FRowsToAdjust.LastRow : GetRowCount() - 1;
    FRowsToAdjust = {false, 0, -1, false};
    MyClientLeft = x;
    MyClientTop = y;
    (void)adjusty;
    (void)qxData;
    // The edited cell's items are in the editor, whose controls are its own.
    SharedChildrenMove shared;
    TQXTableInplaceEdit* open = OpenEditor(*this);
    const TQXTableCellData* edited = open && open->QXData() ? open->Cell() : nullptr;
    const int cols = GetColCount();
    for (int r = std::max(first, 0); r <= last && r < GetRowCount(); ++r)
        for (int c = 0; c < cols; ++c)
            if (TQXTableCellData* each = GetCells(r, c); each && each != edited)
                shared.Adjust(*each, canvas);
}

void TQXTableItemInfo::UpdateInplaceMargins()
{
    TQXTableInplaceEdit* editor = OpenEditor(*this);
    auto* data = TableDocument(*this);
    TQXStyle* style = data ? data->GetQXStyle() : nullptr;
    if (!editor || !style)
        return;
    editor->SetCellPaddings(style->GetAsStandardPixels(FCellHPadding), style->GetAsStandardPixels(FCellVPadding));
    FState.Include(qxtsFormatInplace);
}

void TQXTableItemInfo::UpdateInplaceVerticalAlignment()
{
    TQXTableInplaceEdit* editor = OpenEditor(*this);
    if (!editor)
        return;
    editor->UpdateVerticalAlignment();
    FState.Include(qxtsFormatInplace);
}

// ---- Changes in the cell ----

void TQXTableItemInfo::InplaceEditorChange(TCustomFolianEdit* /*sender*/, bool clearRedo)
{
    if (FitToInplaceEditorSize())
        ChangeEx(clearRedo);
}

bool TQXTableItemInfo::FitToInplaceEditorSize()
{
    TQXTableInplaceEdit* editor = OpenEditor(*this);
    auto* data = dynamic_cast<TQXEditQXData*>(FRows->FMainQXData);
    if (FState.Has(qxtsInplaceIsReformatting) || !editor || !data)
        return true;
    // The columns follow the cells' minimum widths, the edited cell's too: a change that leaves the editor's
    // size as it was (list markers taken away, say) may still move them.
    const bool resized = editor->resized();
    const float w = editor->EditData()->CalculateMinDocWidthPlus(0, nullptr, nullptr);
    if (resized || w != FInplaceMinWidthPlus) {
        Fmt->FWidth = 0;
        FState.Include(qxtsInplaceIsReformatting);
        auto reformatting = fw::ScopeGuard([this] { FState.Exclude(qxtsInplaceIsReformatting); });
        const fw::TRectF before = editor->BoundsRect();
        const int row = editor->Row();
        const int col = editor->Col();
        const int itemNo = GetMyItemNo();

        // Only a change of the table paragraph's minimum width that moves the document's width needs all of
        // the document formatted; otherwise formatting starts at the table.
        bool full = w != FInplaceMinWidthPlus;
        if (full) {
            FInplaceMinWidthPlus = w;
            const float m = data->CalculateMinItemWidthPlusEx(itemNo);
            full = m != FMinWidthPlus && (m > data->DocumentWidth || FMinWidthPlus >= data->DocumentWidth);
            FMinWidthPlus = m;
        }
        // Formatting and opening the editor again raise the host's events, which may free the document and
        // this table with it; the change is then gone with them.
        fw::Weak<TQXTableItemInfo> self(this);
        fw::Weak<TQXTableInplaceEdit> alive(editor);
        {
            TSelectionEventsLock lock(*data, true);
            data->Reformat(full, false, true, itemNo, false, false);
        }
        if (!self) {
            reformatting.Dismiss();
            return false;
        }
        if (alive)
            alive->resized();
        else
            EditCell(row, col);
        reformatting.Dismiss();
        if (!self)
            return false;
        FState.Exclude(qxtsInplaceIsReformatting);
        if (TQXTableInplaceEdit* now = OpenEditor(*this); now && now->BoundsRect() != before)
            data->Refresh();
    }
    return true;
}

// ---- Closing ----

void TQXTableItemInfo::DestroyInplace(bool refresh)
{
    TQXTableInplaceEdit* editor = OpenEditor(*this);
    if (!editor || editor->IsDestroying())
        return;
    auto* data = TableDocument(*this);
    if (refresh) {
        if (data)
            data->UnassignChosenQXData(editor->Cell());
    } else {
        editor->SetClearingState();
    }
    // The remembered up/down caret position belongs to the main document and outlives the editor.
    auto* root = data ? dynamic_cast<TQXEditQXData*>(data->GetAbsoluteRootData()) : nullptr;
    const float upDownX = root ? root->GetUpDownMovingX() : QXUpDownMovingXNone;
    fw::Weak<TQXEditQXData> rootAlive(root);
    // Closing raises the host's events, which may free the document and this table with it.
    fw::Weak<TQXTableItemInfo> self(this);
    editor->Close();
    if (!self)
        return;
    FInplaceEditor = nullptr;
    if (TQXEditQXData* kept = rootAlive.Get())
        kept->SetUpDownMovingX(upDownX);
}

void TQXTableItemInfo::InplaceDeleted(bool clearing)
{
    TQXTableInplaceEdit* editor = OpenEditor(*this);
    if (!editor)
        return;
    auto* data = TableDocument(*this);
    TCustomQXData* root = data ? data->GetAbsoluteRootData() : nullptr;
    const bool rootClearing = root && root->State.Has(qxstClearing);
    const bool clearNow = clearing || rootClearing;
    // A document being cleared drops its history after its items, so the cell's steps are not handed to it:
    // recording them would ask for the caret of a document whose items are already gone.
    if (!rootClearing)
        MergeInplaceUndo(true);

    TQXTableInplaceParamStorage storage;
    StoreQXSelection(editor->EditData(), storage);
    const int row = editor->Row();
    const int col = editor->Col();
    TQXTableCellData* cell = editor->Cell();
    // The line to type in that the editor gave a cell of hidden text goes with the editor, unless it was used.
    bool lineTaken = false;
    const bool changeUnreported = editor->FChangeUnreported;
    fw::Weak<TQXTableItemInfo> self(this);
    if (cell) {
        lineTaken = editor->EditData()->TakeBackLineToTypeIn(cell->LineToTypeIn());
        TKeptFlag cellClearing(*cell, qxstClearing, clearNow);
        // Emptying the editor's document raises its selection event, whose handler may free the document
        // and this table with it.
        cell->DrainFrom(editor->QXData());
        if (!self)
            return;
        cell->ForgetMinWidth();
    }
    FInplaceEditor = nullptr;
    if (!clearNow && cell && data) {
        data->GetItemClientCoords(GetMyItemNo(), MyClientLeft, MyClientTop);
        {
            TKeptFlag formattingPart(*root, qxstFormattingPart);
            cell->Format(false, false, nullptr);
        }
        RestoreQXSelection(cell, storage);
        // The cell is a line shorter again, and the table with it; or the cell changed without the table
        // hearing of it.
        if (lineTaken || changeUnreported)
            if (auto* editData = dynamic_cast<TQXEditQXData*>(data)) {
                Changed();
                {
                    TSelectionEventsLock lock(*data, true);
                    editData->Reformat(false, false, true, GetMyItemNo(), false, false);
                }
                if (!self)
                    return;
                // A table in an outer table's open cell resizes that cell's editor, which that table and any
                // table around it fit in turn.
                for (auto* holder = dynamic_cast<TQXTableInplaceEdit*>(&editData->Editor()); holder;) {
                    TQXTableItemInfo* outer = holder->Table();
                    if (!outer || !outer->FitToInplaceEditorSize() || !self)
                        return;
                    auto* outerData = dynamic_cast<TQXEditQXData*>(TableDocument(*outer));
                    holder = outerData ? dynamic_cast<TQXTableInplaceEdit*>(&outerData->Editor()) : nullptr;
                }
            }
    }
    if (!clearNow && data) {
        data->Invalidate();
        if (auto* rootEditor = dynamic_cast<TCustomFolianEdit*>(root ? root->GetParentControl() : nullptr)) {
            // The host's caret handler may free the document and this table with it.
            fw::Weak<TCustomFolianEdit> rootAlive(rootEditor);
            rootEditor->AfterCaretMove();
            if (!self || !rootAlive)
                return;
            if (IsInEditor() && rootEditor->GetReadOnly())
                if (TQXEditQXData* rootData = rootEditor->EditData())
                    rootData->BuildJumpsInfo(true);
        }
    }
    if (OnCellEndEdit)
        OnCellEndEdit(this, row, col, clearNow);
}

// ---- Undo across the two editors ----

void TQXTableItemInfo::MergeInplaceUndo(bool destroyLists)
{
    MergeInplaceHistory(false, destroyLists);
    MergeInplaceHistory(true, destroyLists);
}

void TQXTableItemInfo::FinalizeUndoGroup()
{
    // A table nested in the cell puts its own cell editor's steps into this cell editor's lists first.
    if (TQXTableInplaceEdit* editor = OpenEditor(*this))
        if (TQXEditQXData* cellData = editor->EditData())
            cellData->FinalizeUndoGroup();
    MergeInplaceUndo(false);
}

void TQXTableItemInfo::MergeInplaceHistory(bool isRedo, bool destroyLists)
{
    TQXTableInplaceEdit* editor = OpenEditor(*this);
    auto* data = dynamic_cast<TQXEditQXData*>(FRows->FMainQXData);
    if (!editor || !data || !editor->EditData())
        return;
    MergeInplaceList(*editor, *data, isRedo, destroyLists);
}

void TQXTableItemInfo::MergeInplaceList(
    TQXTableInplaceEdit& editor, TQXEditQXData& data, bool isRedo, bool /*destroyLists*/)
{
    TQXEditQXData& cellData = *editor.EditData();
    TQXUndoList& list = isRedo ? static_cast<TQXUndoList&>(*cellData.RedoList) : *cellData.UndoList;
    TQXUndoList& dest = isRedo ? static_cast<TQXUndoList&>(*data.RedoList) : *data.UndoList;
    if (list.IsEmpty()) {
        dest.PopIfEmpty();
        return;
    }
    const TQXUndoDest savedDest = data.UndoDest;
    auto restoreDest = fw::ScopeGuard([&] { data.UndoDest = savedDest; });
    if (isRedo)
        data.BeginRedoSequence(qxutModifyItem, {});
    else
        data.BeginUndoSequence(qxutModifyItem, false);
    if (!dest.CanAddInfo())
        return;
    const int limit = list.Limit;
    const TQXUndoInfos* lastStep = list.Last();
    const int caretItemNo = lastStep->CaretItemNo;
    const int caretOffs = lastStep->CaretOffs;

    auto record = fw::Make<TQXUndoCellModify>();
    record->Row = editor.Row();
    record->Col = editor.Col();
    record->CaretItemNo = cellData.GetCurItemNo();
    record->CaretOffs = cellData.GetOffsetInCurItem();
    record->Action = qxuModifyItem;
    record->ItemNo = GetEditorItemNoForUndo();
    record->IsRedo = isRedo;
    // The record takes the whole list; the editor records on into a new one (or is going away).
    auto* root = dynamic_cast<TCustomQXFormattedData*>(cellData.GetAbsoluteRootData());
    if (isRedo) {
        record->UndoList = std::move(cellData.RedoList);
        cellData.RedoList = fw::Make<TQXRedoList>(root);
        cellData.RedoList->Limit = limit;
    } else {
        record->UndoList = std::move(cellData.UndoList);
        cellData.UndoList = fw::Make<TQXUndoList>(root);
        cellData.UndoList->Limit = limit;
    }
    dest.AddInfo(std::move(record), &data.Editor());
    if (TQXUndoInfos* step = dest.Last()) {
        step->CaretItemNo = caretItemNo;
        step->CaretOffs = caretOffs;
    }
}

void TQXUndoCellModify::Undo(TQXEditQXData& qxData)
{
    if (!UndoList || UndoList->IsEmpty())
        return;
    TQXTableItemInfo& table = QXUndoTable(qxData, ItemNo);
    int row = -1;
    int col = -1;
    if (!table.GetEditedCell(row, col) || row != Row || col != Col) {
        // Opening the cell raises the host's events, which may free the document, this table and, with the
        // document's history, this record.
        fw::Weak<TQXTableItemInfo> tableAlive(&table);
        fw::Weak<TQXUndoCellModify> self(this);
        table.EditCell_(Row, Col, true);
        if (!tableAlive || !self)
            return;
    }
    auto* editor = dynamic_cast<TQXTableInplaceEdit*>(table.GetEditedCell(row, col));
    if (!editor || row != Row || col != Col)
        return;
    TQXEditQXData* cellData = editor->EditData();
    TQXUndoList& target = IsRedo ? static_cast<TQXUndoList&>(*cellData->RedoList) : *cellData->UndoList;
    std::vector<fw::Owned<TQXUndoInfos>> steps;
    while (!UndoList->IsEmpty())
        steps.push_back(UndoList->ExtractLast());
    for (auto it = steps.rbegin(); it != steps.rend(); ++it)
        target.AddInfos(std::move(*it), editor);
    const bool isRedo = IsRedo;
    // Inside a group the walk undoes the steps handed back before it goes on, and the editor only takes the
    // focus, as the message would give it. Otherwise the second stage runs once the main editor's undo has
    // returned. Asked before the caret moves: the host's handlers may free the document.
    const bool inGroup = qxData.InGroupWalk();
    fw::Weak<TQXTableInplaceEdit> alive(editor);
    editor->SetSelectionBounds(CaretItemNo, CaretOffs, CaretItemNo, CaretOffs);
    if (!alive)
        return;
    if (inGroup)
        alive->SetFocusSilent();
    else
        QXPostMessage(alive.Get(), isRedo ? QXWM_INPLACEREDO : QXWM_INPLACEUNDO, 0, 0, false);
}

// ---- Keeping the editor's state across a temporary close ----

void TQXTableItemInfo::StoreQXSelection(TCustomQXFormattedData* qxData, TQXTableInplaceParamStorage& storage)
{
    if (!qxData)
        return;
    qxData->GetSelectionBoundsEx(storage.StartNo, storage.StartOffs, storage.EndNo, storage.EndOffs, false);
    storage.PartialSelected = qxData->PartialSelectedItem();
    // A cell editor's state names its cell, so that it reopens only there.
    auto* cellData = dynamic_cast<TQXTableInplaceQXData*>(qxData);
    storage.Cell = cellData ? cellData->Cell() : nullptr;
    storage.CellKnown = cellData != nullptr;
}

void TQXTableItemInfo::RestoreQXSelection(TCustomQXFormattedData* qxData, const TQXTableInplaceParamStorage& storage)
{
    if (!qxData)
        return;
    const int count = qxData->GetItemCount();
    // A stored selection that no longer fits the document is dropped.
    if (storage.StartNo >= 0 && storage.EndNo >= 0 && storage.StartNo < count && storage.EndNo < count) {
        try {
            qxData->SetSelectionBounds(storage.StartNo, storage.StartOffs, storage.EndNo, storage.EndOffs);
        } catch (const fw::Exception&) {
        }
    }
    if (TCustomQXItemInfo* item = storage.PartialSelected.Get())
        qxData->SetPartialSelectedItem(item);
}

void TQXTableItemInfo::SaveInplace()
{
    TQXTableInplaceEdit* editor = OpenEditor(*this);
    if (!editor)
        return;
    StoreQXSelection(editor->EditData(), FStoredInplace);
    FStoredInplace.Row = editor->Row();
    FStoredInplace.Col = editor->Col();
    FStoredInplace.Stored = true;
    DestroyInplace(true);
}

void TQXTableItemInfo::RestoreInplace()
{
    if (!FStoredInplace.Stored)
        return;
    const TQXTableInplaceParamStorage stored = std::exchange(FStoredInplace, {});
    // The grid may have changed since: only a cell that still starts at the stored position is reopened.
    const int row = stored.Row;
    const int col = stored.Col;
    if (row < 0 || col < 0 || row >= GetRowCount() || col >= GetColCount())
        return;
    TQXTableCellData* cell = GetCells(row, col);
    if (!cell || (stored.CellKnown && stored.Cell.Get() != cell))
        return;
    fw::Weak<TQXTableItemInfo> self(this);
    CreateInplace(-1, row, col, false, true, false, true);
    if (!self)
        return;
    int editedRow = -1;
    int editedCol = -1;
    auto* editor = dynamic_cast<TQXTableInplaceEdit*>(GetEditedCell(editedRow, editedCol));
    if (!editor || editedRow != row || editedCol != col)
        return;
    RestoreQXSelection(editor->EditData(), stored);
    editor->RepaintControl(false);
}

void TQXTableItemInfo::UpdateStoredInplaceSelection()
{
    TQXTableInplaceEdit* editor = OpenEditor(*this);
    if (!editor || !FStoredInplace.Stored || FStoredInplace.Row != editor->Row() || FStoredInplace.Col != editor->Col())
        return;
    StoreQXSelection(editor->EditData(), FStoredInplace);
}

// ---- Relays of the editor's events ----

namespace {

/// The control that shows the table's document, and (x, y) of the cell editor converted to it.
TCustomFolian* RelayTarget(TQXTableItemInfo& table, fw::TObject* sender, float& x, float& y)
{
    auto* data = dynamic_cast<TFolianQXData*>(table.Rows()->FMainQXData);
    if (!data)
        return nullptr;
    TCustomFolian& target = data->Viewer();
    if (auto* editor = dynamic_cast<fw::TControl*>(sender)) {
        const fw::TPointF p = target.AbsoluteToLocal(editor->LocalToAbsolute({x, y}));
        x = p.X;
        y = p.Y;
    }
    return &target;
}

/// Posts a mouse-down or mouse-up event of the cell editor to the control of the table's document.
void PostMouseEvent(TQXTableItemInfo& table, TQXEventType event, fw::TObject* sender, fw::TMouseButton button,
    fw::TShiftState shift, float x, float y)
{
    TCustomFolian* target = RelayTarget(table, sender, x, y);
    if (!target)
        return;
    auto message = fw::Make<TQXMouseUpDownMessageData>(event);
    message->ItemNo = table.GetItemNoInRootDocument();
    message->X = x;
    message->Y = y;
    message->Shift = shift;
    message->Button = button;
    QXPostMessage(target, QXWM_EVENT, 0, std::move(message), false);
}

} // namespace

void TQXTableItemInfo::InplaceEditorMouseDown(
    fw::TObject* sender, fw::TMouseButton button, fw::TShiftState shift, int /*itemNo*/, float x, float y)
{
    PostMouseEvent(*this, qxetQXMouseDown, sender, button, shift, x, y);
}

void TQXTableItemInfo::InplaceEditorMouseUp(
    fw::TObject* sender, fw::TMouseButton button, fw::TShiftState shift, int /*itemNo*/, float x, float y)
{
    PostMouseEvent(*this, qxetQXMouseUp, sender, button, shift, x, y);
}

void TQXTableItemInfo::InplaceEditorMouseMove(fw::TObject* sender, fw::TShiftState shift, float x, float y)
{
    if (TCustomFolian* target = RelayTarget(*this, sender, x, y); target && target->OnMouseMove)
        target->OnMouseMove(target, shift, x, y);
}

void TQXTableItemInfo::InplaceEditorDragOver(
    fw::TObject* sender, const fw::TDragObject& data, fw::TPointF point, fw::TDragOperation& operation)
{
    if (TCustomFolian* target = RelayTarget(*this, sender, point.X, point.Y); target && target->OnDragOver)
        target->OnDragOver(target, data, point, operation);
}

void TQXTableItemInfo::InplaceEditorDragDrop(fw::TObject* sender, const fw::TDragObject& data, fw::TPointF point)
{
    if (TCustomFolian* target = RelayTarget(*this, sender, point.X, point.Y); target && target->OnDragDrop)
        target->OnDragDrop(target, data, point);
}

// ---- The table leaving the document into an undo record, and coming back ----

void TQXTableItemInfo::MovingToUndoList(int itemNo, TCustomQXData* qxData, TQXUndoInfo* containerUndoItem)
{
    DestroyInplace(false);
    if (HasThumbnail())
        DoFreeThumbnail();
    if (GetRowCount() > 0)
        FRows->MovingToUndoList(0, 0, GetColCount(), GetRowCount(), containerUndoItem);
    FRows->FMainQXData = nullptr;
    Inherited::MovingToUndoList(itemNo, qxData, containerUndoItem);
}

void TQXTableItemInfo::MovingFromUndoList(int itemNo, TCustomQXData* qxData)
{
    FState.Include(qxtsJustCreated);
    FRows->FMainQXData = qxData;
    if (GetRowCount() > 0)
        FRows->MovingFromUndoList(0, 0, GetColCount(), GetRowCount(), false);
    Inherited::MovingFromUndoList(itemNo, qxData);
}

void TQXTableItemInfo::Hiding(TCustomQXData* qxData)
{
    Inherited::Hiding(qxData);
    for (int r = 0; r < GetRowCount(); ++r)
        for (int c = 0; c < GetColCount(); ++c)
            if (TQXTableCellData* cell = GetCells(r, c))
                cell->Hiding();
    ClearTemporal();
}

} // namespace folian
