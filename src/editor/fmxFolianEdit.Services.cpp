// Services at the caret and on the selection: checkpoints, search, the current word and line, page breaks,
// text flow around floating boxes, lists, the caret's line and column, the misspelt word and splitting the
// text item at the caret.

#include "editor/fmxFolianEdit.h"

#include "editor/fmxQXEditQXData.h"
#include "formatting/fmxDLines.h"
#include "foundation/fmxQXUni.h"
#include "framework/core/fwScopeGuard.h"
#include "items/fmxQXItem.h"

namespace folian {

// ---- Checkpoints ----

bool TCustomFolianEdit::SetCheckpointInfoEd(
    int itemNo, const TQXTag& tag, const TQXUnicodeString& name, bool raiseEvent)
{
    TQXEditQXData* data = EditData();
    if (!data || !BeforeChange(false))
        return false;
    data->CheckItemIndex(itemNo);
    if (data->GetItemCheckpoint(itemNo)) {
        data->BeginUndoSequence(qxutModifyCheckpoint, true);
        data->Do_DeleteCP(itemNo);
    } else
        data->BeginUndoSequence(qxutAddCheckpoint, true);
    auto checkpoint = fw::Make<TQXCPInfo>();
    checkpoint->Name = name;
    checkpoint->Tag = tag;
    checkpoint->RaiseEvent = raiseEvent;
    data->Do_AddCP(itemNo, std::move(checkpoint));
    Change();
    RefreshAll();
    return true;
}

void TCustomFolianEdit::RemoveCheckpointEd(int itemNo)
{
    TQXEditQXData* data = EditData();
    if (!data || itemNo < 0 || itemNo >= data->GetItemCount() || !data->GetItemCheckpoint(itemNo)
        || !BeforeChange(false))
        return;
    data->BeginUndoSequence(qxutRemoveCheckpoint, true);
    data->Do_DeleteCP(itemNo);
    Change();
    RefreshAll();
}

void TCustomFolianEdit::SetCurrentCheckpointInfo(const TQXTag& tag, const TQXUnicodeString& name, bool raiseEvent)
{
    if (TCustomFolianEdit* inner = GetInplaceEdit()) {
        inner->SetCurrentCheckpointInfo(tag, name, raiseEvent);
        return;
    }
    if (const int itemNo = GetCurItemNo(); itemNo >= 0)
        SetCheckpointInfoEd(itemNo, tag, name, raiseEvent);
}

void TCustomFolianEdit::RemoveCurrentCheckpoint()
{
    if (TCustomFolianEdit* inner = GetInplaceEdit()) {
        inner->RemoveCurrentCheckpoint();
        return;
    }
    if (const int itemNo = GetCurItemNo(); itemNo >= 0)
        RemoveCheckpointEd(itemNo);
}

TCheckpointData TCustomFolianEdit::GetCurrentCheckpoint()
{
    if (TCustomFolianEdit* inner = GetInplaceEdit())
        return inner->GetCurrentCheckpoint();
    TQXEditQXData* data = EditData();
    const int itemNo = GetCurItemNo();
    return itemNo >= 0 ? data->GetItemCheckpoint(itemNo) : nullptr;
}

namespace {

/// The item whose checkpoint stands at the caret: the caret's item when the caret is at its start, the
/// next one when the caret is at the end of its item; -1 otherwise.
int CheckpointItemAtCaret(TQXEditQXData& data)
{
    const int itemNo = data.GetCurItemNo();
    if (itemNo < 0)
        return -1;
    const int offs = data.GetOffsetInCurItem();
    if (offs <= data.GetOffsBeforeItem(itemNo))
        return itemNo;
    if (offs >= data.GetOffsAfterItem(itemNo) && itemNo + 1 < data.GetItemCount())
        return itemNo + 1;
    return -1;
}

} // namespace

TCheckpointData TCustomFolianEdit::GetCheckpointAtCaret()
{
    if (TCustomFolianEdit* inner = GetInplaceEdit())
        return inner->GetCheckpointAtCaret();
    TQXEditQXData* data = EditData();
    const int itemNo = data ? CheckpointItemAtCaret(*data) : -1;
    return itemNo >= 0 ? data->GetItemCheckpoint(itemNo) : nullptr;
}

void TCustomFolianEdit::RemoveCheckpointAtCaret()
{
    if (TCustomFolianEdit* inner = GetInplaceEdit()) {
        inner->RemoveCheckpointAtCaret();
        return;
    }
    TQXEditQXData* data = EditData();
    if (const int itemNo = data ? CheckpointItemAtCaret(*data) : -1; itemNo >= 0)
        RemoveCheckpointEd(itemNo);
}

bool TCustomFolianEdit::InsertCheckpoint(const TQXTag& tag, const TQXUnicodeString& name, bool raiseEvent)
{
    if (TCustomFolianEdit* inner = GetInplaceEdit())
        return inner->InsertCheckpoint(tag, name, raiseEvent);
    TQXEditQXData* data = EditData();
    // Asked first, so that a refusal leaves no step behind.
    if (!data || !BeforeChange(false))
        return false;
    data->BeginUndoSequence(qxutAddCheckpoint, true);
    data->SetUndoGroupMode(true);
    // The host may close the editor from its caret handler.
    fw::Weak<TQXEditQXData> alive(data);
    bool placed = false;
    // Closing the step may tell a page-layout host that the step was dropped; the host may raise, so the
    // step is closed here and not from a destructor.
    const bool result = fw::ThenCleanUp(
        [&] {
            const int splitItemNo = data->GetCurItemNo();
            if (!data->SplitAtCaret())
                return false;
            int itemNo = data->GetCurItemNo();
            int offs = data->GetOffsetInCurItem();
            if (itemNo < 0)
                return false;
            if (offs >= data->GetOffsAfterItem(itemNo)) {
                if (offs > data->GetOffsBeforeItem(itemNo)) {
                    if (itemNo + 1 >= data->GetItemCount()) {
                        data->Beep();
                        return false;
                    }
                    ++itemNo;
                }
                if (data->GetItemStyle(itemNo) == qxikListMarker) {
                    if (itemNo + 1 >= data->GetItemCount()) {
                        data->Beep();
                        return false;
                    }
                    ++itemNo;
                }
                offs = data->GetOffsBeforeItem(itemNo);
            }
            const bool set = SetCheckpointInfoEd(itemNo, tag, name, raiseEvent);
            data->LaterSetBackLiveSpellingTo(splitItemNo, 0, false);
            data->PlaceCaretAtItem(itemNo, offs);
            data->ChangeCaret(false, true, true, false);
            placed = true;
            return set;
        },
        [&] {
            if (!alive)
                return;
            data->SetUndoGroupMode(false);
            // A checkpoint that the host refused after an empty split leaves nothing to undo.
            data->EndUndoSequence();
        });
    if (!placed || !alive)
        return result;
    Change();
    RefreshAll();
    return result;
}

// ---- Search and selection ----

bool TCustomFolianEdit::SearchTextW(const TQXUnicodeString& text, TQXESearchOptions options)
{
    TQXEditQXData* data = EditData();
    return data
        && data->SearchText(options.Has(qxseoDown), options.Has(qxseoMatchCase), options.Has(qxseoWholeWord),
            options.Has(qxseoFromStart), options.Has(qxseoMultiItem), options.Has(qxseoSmartStart),
            options.Has(qxseoFromStored), text, -1);
}

bool TCustomFolianEdit::SearchTextA(const TQXAnsiString& text, TQXESearchOptions options)
{
    TQXEditQXData* data = EditData();
    return data && SearchTextW(QXU_AnsiToUnicode(data->GetDefaultCodePage(), text), options);
}

TQXUnicodeString TCustomFolianEdit::GetCurrentWord()
{
    if (TCustomFolianEdit* inner = GetInplaceEdit())
        return inner->GetCurrentWord();
    TQXEditQXData* data = EditData();
    return data ? data->GetCurrentWord() : TQXUnicodeString();
}

void TCustomFolianEdit::SelectCurrentWord()
{
    if (TCustomFolianEdit* inner = GetInplaceEdit()) {
        inner->SelectCurrentWord();
        return;
    }
    if (TQXEditQXData* data = EditData())
        data->SelectCurrentWord();
}

void TCustomFolianEdit::SelectCurrentLine()
{
    if (TCustomFolianEdit* inner = GetInplaceEdit()) {
        inner->SelectCurrentLine();
        return;
    }
    TQXEditQXData* data = EditData();
    const int itemNo = data ? data->GetCurItemNo() : -1;
    if (itemNo < 0)
        return;
    data->SelectLine(itemNo, data->GetOffsetInCurItem());
    RefreshAll();
}

// ---- Page breaks and text flow ----

namespace {

/// Page breaks do not exist inside cells: with a cell being edited the editor beeps. Null then, and without
/// document data.
TQXEditQXData* PageBreakData(TCustomFolianEdit& editor)
{
    TQXEditQXData* data = editor.EditData();
    if (data && editor.GetInplaceEditor()) {
        data->Beep();
        return nullptr;
    }
    return data;
}

} // namespace

void TCustomFolianEdit::InsertPageBreak()
{
    TQXEditQXData* data = PageBreakData(*this);
    if (data && BeforeChange(false))
        data->InsertPageBreak();
}

void TCustomFolianEdit::RemoveCurrentPageBreak()
{
    TQXEditQXData* data = PageBreakData(*this);
    if (!data)
        return;
    const int itemNo = data->GetCurItemNo();
    // Without a page break there is nothing to report; a list paragraph keeps its break on its marker.
    if (itemNo < 0 || !data->GetItem(data->GetFirstParaItem(itemNo))->GetPageBreakBefore() || !BeforeChange(false))
        return;
    data->BeginUndoSequence(qxutRemovePageBreak, true);
    data->Do_PageBreak(data->GetFirstParaItem(itemNo), false);
    // Formatting again keeps the caret where it is.
    Reformat();
    Change();
    RefreshAll();
}

void TCustomFolianEdit::ClearTextFlow(bool clearLeft, bool clearRight)
{
    if (TCustomFolianEdit* inner = GetInplaceEdit()) {
        inner->ClearTextFlow(clearLeft, clearRight);
        return;
    }
    TQXEditQXData* data = EditData();
    if (!data || !BeforeChange(false))
        return;
    int startNo = -1;
    int startOffs = 0;
    int endNo = -1;
    int endOffs = 0;
    data->GetSelectionBoundsEx(startNo, startOffs, endNo, endOffs, true);
    if (startNo < 0 || endNo < 0)
        return;
    data->BeginUndoSequence(qxutTextFlow, true);
    int firstNo = startNo;
    int lastNo = endNo;
    data->ExpandToParaSection(startNo, endNo, firstNo, lastNo);
    data->Do_ClearTextFlow(firstNo, clearLeft, clearRight);
    // Only a line under floating boxes moves; any other is repainted.
    int lineStart = data->GetItem(firstNo)->DrawItemNo;
    while (lineStart > 0 && lineStart < data->DrawItems.Count() && !data->DrawItems[lineStart]->FromNewLine)
        --lineStart;
    if (lineStart >= 0 && lineStart < data->DrawItems.Count()
        && data->DrawItems.FindFirstFloatingAboveDrawItem(lineStart, 0, 0, false) >= 0)
        Format();
    else
        RefreshAll();
    Change();
    RefreshAll();
}

// ---- Lists ----

void TCustomFolianEdit::ApplyListStyle(int listNo, int listLevel, int startFrom, bool useStartFrom, bool recursive)
{
    if (!BeforeChange(false))
        return;
    if (TQXEditQXData* top = GetTopLevelEditor()->EditData())
        top->ApplyListStyle(listNo, listLevel, startFrom, useStartFrom, recursive, qxplopChange);
}

void TCustomFolianEdit::RemoveLists(bool recursive)
{
    if (!BeforeChange(false))
        return;
    // Nested documents are not descended into even when `recursive` asks for it: the marker work stays in
    // the paragraphs of the top-level document.
    if (TQXEditQXData* top = GetTopLevelEditor()->EditData())
        top->ApplyListStyle(-1, -1, -1, false, recursive, qxplopRemove);
}

void TCustomFolianEdit::ChangeListLevels(int levelDelta)
{
    if (!BeforeChange(false))
        return;
    if (TQXEditQXData* top = GetTopLevelEditor()->EditData())
        top->ApplyListStyle(-1, levelDelta, -1, false, false, qxplopLevel);
}

// ---- Caret information ----

void TCustomFolianEdit::GetCurrentLineCol(int& line, int& column)
{
    if (TCustomFolianEdit* inner = GetInplaceEdit()) {
        inner->GetCurrentLineCol(line, column);
        return;
    }
    line = 0;
    column = 0;
    TQXEditQXData* data = EditData();
    const int itemNo = data ? data->GetCurItemNo() : -1;
    if (itemNo < 0)
        return;
    line = data->GetLineNo(itemNo, data->GetOffsetInCurItem());
    column = data->CaretOffs + 1;
}

bool TCustomFolianEdit::GetCurrentMisspelling(bool selectIt, TQXUnicodeString& word, int& styleNo)
{
    word.clear();
    if (TCustomFolianEdit* inner = GetInplaceEdit())
        return inner->GetCurrentMisspelling(selectIt, word, styleNo);
    TQXEditQXData* data = EditData();
    int itemNo = data ? data->GetCurItemNo() : -1;
    if (itemNo < 0)
        return false;
    int offs = data->GetOffsetInCurItem();
    if (data->GetItemStyle(itemNo) < 0) {
        if (itemNo + 1 >= data->GetItemCount() || data->IsFromNewLine(itemNo + 1) || data->GetItemStyle(itemNo + 1) < 0)
            return false;
        ++itemNo;
        offs = data->GetOffsBeforeItem(itemNo);
    }
    int misOffs = 0;
    int misLength = 0;
    if (!data->GetItem(itemNo)->GetMisspelling(offs, misOffs, misLength))
        return false;
    word
        = data->GetItemTextW(itemNo).substr(static_cast<std::size_t>(misOffs - 1), static_cast<std::size_t>(misLength));
    styleNo = data->GetItemStyle(itemNo);
    if (selectIt) {
        data->SetSelectionBounds(itemNo, misOffs, itemNo, misOffs + misLength);
        RefreshAll();
    }
    return true;
}

bool TCustomFolianEdit::SplitAtCaret()
{
    if (TCustomFolianEdit* inner = GetInplaceEdit())
        return inner->SplitAtCaret();
    TQXEditQXData* data = EditData();
    if (!data || !BeforeChange(false))
        return false;
    const bool result = data->SplitAtCaret();
    Change();
    RefreshAll();
    return result;
}

// ---- The caret to the document's ends ----

void TCustomFolianEdit::GoToTextEnd()
{
    MoveCaret(qxcmBottom, false);
}

void TCustomFolianEdit::GoToTextBegin()
{
    MoveCaret(qxcmTop, false);
}

} // namespace folian
