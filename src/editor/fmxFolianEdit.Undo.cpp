/*
 * Runs undo and redo for an editor that may have a cell editor open inside it, groups changes into
 * undo steps, and sets document properties as undoable changes. Each editor keeps its own undo and
 * redo lists, and the innermost cell's steps are taken before those of the editor around it. The
 * cell has to be closed before the outer list moves, at once or through a message posted to the
 * editor itself. Host handlers can destroy the editor on the way, so a weak reference is tested
 * before members are used again. The property setters ask for permission first, then open a step,
 * then change the document.
 */
#include "editor/fmxFolianEdit.h"

#include "foundation/fmxQXMessages.h"
#include "spelling/fmxQXThread.h"

#include <cmath>

namespace folian {

// ---- Undo and redo ----

int TCustomFolianEdit::GetUndoLimit()
{
    // -1 means that there is no list to ask, which differs from 0, where nothing is recorded.
    TQXEditQXData* data = EditData();
    return data && data->UndoList ? data->UndoList->Limit : -1;
}

void TCustomFolianEdit::SetUndoLimit(int value)
{
    TQXEditQXData* data = EditData();
    if (!data || !data->UndoList)
        return;
    data->UndoList->Limit = value;
    // Steps kept from before would be undone over changes that were never recorded.
    if (value == 0) {
        data->UndoList->Clear();
        if (data->RedoList)
            data->RedoList->Clear();
    }
}

void TCustomFolianEdit::Undo()
{
    DoUndo(true);
}

void TCustomFolianEdit::Redo()
{
    DoRedo(true);
}

void TCustomFolianEdit::DoUndo(bool allowMessages)
{
    UndoOrRedo(false, allowMessages);
}

void TCustomFolianEdit::DoRedo(bool allowMessages)
{
    UndoOrRedo(true, allowMessages);
}

// The common path of undo and redo. With allowMessages, closing a cell editor is put off to a
// posted message; without it the cell is closed within this call.
void TCustomFolianEdit::UndoOrRedo(bool redo, bool allowMessages)
{
    TQXEditQXData* data = EditData();
    if (!data)
        return;
    if (GetReadOnly()) {
        data->Beep();
        return;
    }
    TQXUndoList& list = redo ? *data->RedoList : *data->UndoList;
    // The host's handlers may close this editor, which frees its document and history at once.
    fw::Weak<TCustomFolianEdit> self(this);
    if (TCustomFolianEdit* inner = GetInplaceEdit()) {
        // The cell's own history goes first. When neither the cell nor this list has a step, the
        // call ends without a beep.
        if ((redo ? inner->RedoAction() : inner->UndoAction()) != qxutNone) {
            if (redo)
                inner->Redo();
            else
                inner->Undo();
        } else if (list.CurrentUndoType() != qxutNone) {
            if (allowMessages) {
                // The call may come from within the cell editor, so the cell is closed later, when
                // WMUndoFromInplace or WMRedoFromInplace handles the message.
                QXPostMessage(this, redo ? QXWM_REDOFROMINPLACE : QXWM_UNDOFROMINPLACE, 0, 0, false);
            } else {
                // Closing the cell editor may fold its steps into one step of this list.
                DestroyInplace();
                // self is tested first because list dies with the editor. An undo then looks at
                // the list again, as closing the cell may have changed it; a redo goes on
                // regardless and beeps if its list is empty by then. The nested call passes false,
                // so it posts no message.
                if (self && (redo || list.CurrentUndoType() != qxutNone))
                    UndoOrRedo(redo, false);
            }
        }
        return;
    }
    if (list.CurrentUndoType() == qxutNone) {
        data->Beep();
        return;
    }
    // The host can refuse the change or close the editor here, and in both cases nothing has been
    // touched yet.
    if (!DoChanging() || !self)
        return;
    // Paused only after the host has agreed, so a refused undo leaves the word thread as it was,
    // and before the list starts to alter the document.
    if (TQXWordEnumThread* thread = GetRootWordEnumThread())
        thread->Pause(false, false);
    // Only an undo clears the soft page breaks, and it does so in the root document even when a
    // cell's step is undone.
    if (!redo)
        if (TCustomFolianEdit* root = GetRootEditor())
            if (TQXEditQXData* rootData = root->EditData())
                rootData->ClearSoftPageBreaks();
    if (redo)
        list.Redo(*data);
    else
        list.Undo(*data);
    if (self)
        DoChange(false);
}

// The type of the step that Undo would take next: the innermost cell editor's if it has one, else
// this editor's. With a typing step in the cell and an inserted row in the outer list, the typing
// is reported until the cell's list runs out.
TQXUndoType TCustomFolianEdit::UndoAction()
{
    if (TCustomFolianEdit* inner = GetInplaceEdit())
        if (TQXUndoType type = inner->UndoAction(); type != qxutNone)
            return type;
    TQXEditQXData* data = EditData();
    return data ? data->UndoList->CurrentUndoType() : qxutNone;
}

TQXUndoType TCustomFolianEdit::RedoAction()
{
    if (TCustomFolianEdit* inner = GetInplaceEdit())
        if (TQXUndoType type = inner->RedoAction(); type != qxutNone)
            return type;
    TQXEditQXData* data = EditData();
    return data ? data->RedoList->CurrentUndoType() : qxutNone;
}

TQXUnicodeString TCustomFolianEdit::UndoName()
{
    // The cell is chosen by its action, not by its caption, so a cell step with an empty caption
    // still hides the outer one.
    if (TCustomFolianEdit* inner = GetInplaceEdit())
        if (inner->UndoAction() != qxutNone)
            return inner->UndoName();
    TQXEditQXData* data = EditData();
    return data ? data->UndoList->CurrentUndoCaption() : TQXUnicodeString();
}

TQXUnicodeString TCustomFolianEdit::RedoName()
{
    if (TCustomFolianEdit* inner = GetInplaceEdit())
        if (inner->RedoAction() != qxutNone)
            return inner->RedoName();
    TQXEditQXData* data = EditData();
    return data ? data->RedoList->CurrentUndoCaption() : TQXUnicodeString();
}

// Empties the redo list along with the undo list, and does the same in any open cell editors, from
// the inside out.
void TCustomFolianEdit::ClearUndo()
{
    if (TCustomFolianEdit* inner = GetInplaceEdit())
        inner->ClearUndo();
    if (TQXEditQXData* data = EditData()) {
        data->UndoList->Clear();
        data->RedoList->Clear();
    }
}

void TCustomFolianEdit::ClearRedo()
{
    if (TQXEditQXData* data = EditData())
        data->RedoList->Clear();
}

// Second half of an undo posted by UndoOrRedo. Closing the cell first leaves Undo with this
// editor's own list, and the host may have closed the editor meanwhile.
void TCustomFolianEdit::WMUndoFromInplace(TQXMessage& /*msg*/)
{
    fw::Weak<TCustomFolianEdit> self(this);
    DestroyInplace();
    if (self)
        Undo();
}

void TCustomFolianEdit::WMRedoFromInplace(TQXMessage& /*msg*/)
{
    fw::Weak<TCustomFolianEdit> self(this);
    DestroyInplace();
    if (self)
        Redo();
}

// ---- Grouping ----

bool TCustomFolianEdit::EndChangeStep()
{
    TQXEditQXData* data = EditData();
    if (!data)
        return false;
    // A step that went already (an inner operation dropped it while empty) recorded nothing either.
    const TQXUndoInfos* step = data->UndoList->Last();
    // Has to be read before the sequence ends, because an empty step is dropped then. With a limit
    // of 0 there are no steps to judge by, so the answer is true.
    const bool recorded = data->UndoList->Limit == 0 || (step && !step->IsEmpty());
    data->EndUndoSequence();
    return recorded;
}

// The grouping calls here act on this editor's own data and are not passed to an open cell editor.
void TCustomFolianEdit::BeginUndoGroup(TQXUndoType undoType)
{
    if (TQXEditQXData* data = EditData())
        data->BeginUndoSequence(undoType, true);
}

void TCustomFolianEdit::BeginUndoCustomGroup(const TQXUnicodeString& name)
{
    if (TQXEditQXData* data = EditData())
        data->BeginNamedUndoSequence(qxutCustom, name, true);
}

void TCustomFolianEdit::SetUndoGroupMode(bool groupUndo)
{
    if (TQXEditQXData* data = EditData())
        data->SetUndoGroupMode(groupUndo);
}

void TCustomFolianEdit::BeginUndoGroup2(TQXUndoType undoType)
{
    if (TQXEditQXData* data = EditData())
        data->BeginUndoGroup2(undoType, {});
}

void TCustomFolianEdit::EndUndoGroup2(TQXUndoType undoType)
{
    if (TQXEditQXData* data = EditData())
        data->EndUndoGroup2(undoType, {});
}

void TCustomFolianEdit::BeginUndoCustomGroup2(const TQXUnicodeString& name)
{
    if (TQXEditQXData* data = EditData())
        data->BeginUndoGroup2(qxutCustom, name);
}

void TCustomFolianEdit::EndUndoCustomGroup2(const TQXUnicodeString& name)
{
    if (TQXEditQXData* data = EditData())
        data->EndUndoGroup2(qxutCustom, name);
}

void TCustomFolianEdit::BeginItemModify(int itemNo, float& modifyData)
{
    if (TQXEditQXData* data = EditData())
        data->BeginItemModify(itemNo, modifyData);
}

void TCustomFolianEdit::EndItemModify(int itemNo, float modifyData)
{
    if (TQXEditQXData* data = EditData())
        data->EndItemModify(itemNo, modifyData);
}

// The current item is the one in the innermost open cell, so the call goes down to it. modifyData
// is filled here and must be handed back to EndCurrentItemModify.
void TCustomFolianEdit::BeginCurrentItemModify(float& modifyData)
{
    if (TCustomFolianEdit* inner = GetInplaceEdit()) {
        inner->BeginCurrentItemModify(modifyData);
        return;
    }
    if (TQXEditQXData* data = EditData())
        data->BeginItemModify(data->GetCurItemNo(), modifyData);
}

void TCustomFolianEdit::EndCurrentItemModify(float modifyData)
{
    if (TCustomFolianEdit* inner = GetInplaceEdit()) {
        inner->EndCurrentItemModify(modifyData);
        return;
    }
    // The item number is looked up again, so the current item and the open cell must be the same
    // as at the matching begin.
    if (TQXEditQXData* data = EditData())
        data->EndItemModify(data->GetCurItemNo(), modifyData);
}

// ---- Document properties with undo ----

namespace {

// The type labels the undo step and also decides what SetIntPropertyEd refreshes: qxutLayout
// reformats everything, qxutBackground only redraws, and qxutProperty does neither.
TQXUndoType UndoTypeOf(TQXIntProperty prop)
{
    switch (prop) {
    case qxipLeftMargin:
    case qxipRightMargin:
    case qxipTopMargin:
    case qxipBottomMargin:
    case qxipMaxTextWidth:
    case qxipMinTextWidth:
    case qxipBiDiMode:
        return qxutLayout;
    case qxipBackgroundStyle:
        return qxutBackground;
    default:
        return qxutProperty;
    }
}

} // namespace

void TCustomFolianEdit::SetIntPropertyEd(TQXIntProperty prop, int value, bool autoReformat)
{
    TQXEditQXData* data = EditData();
    // An equal value leaves before BeforeChange, so the host is not asked and no step is opened.
    if (!data || value == GetIntProperty(prop) || !BeforeChange(false))
        return;
    TQXUndoType undoType = UndoTypeOf(prop);
    data->BeginUndoSequence(undoType, true);
    data->Do_SetIntProperty(prop, value);
    // Without autoReformat the Change call is skipped too, so a caller that sets several
    // properties can refresh and report once at the end.
    if (!autoReformat)
        return;
    if (undoType == qxutLayout)
        ReformatAll();
    else if (undoType == qxutBackground)
        RefreshAll();
    Change();
}

void TCustomFolianEdit::SetStrPropertyEd(TQXStrProperty prop, const TQXUnicodeString& value, bool autoReformat)
{
    TQXEditQXData* data = EditData();
    if (!data || value == GetStrProperty(prop) || !BeforeChange(false))
        return;
    data->BeginUndoSequence(qxutProperty, true);
    data->Do_SetStrProperty(prop, value);
    if (autoReformat)
        Change();
}

void TCustomFolianEdit::SetFloatPropertyEd(TQXFloatProperty prop, double value, bool autoReformat)
{
    TQXEditQXData* data = EditData();
    // The tolerance only filters out values that are practically identical: 1.0 and the next
    // double above it differ by about 2.2e-16, which still counts as a change.
    if (!data || std::abs(value - GetFloatProperty(prop)) <= 1e-20 || !BeforeChange(false))
        return;
    data->BeginUndoSequence(qxutProperty, true);
    data->Do_SetFloatProperty(prop, value);
    if (autoReformat)
        Change();
}

void TCustomFolianEdit::SetBackgroundPropertyEd(TQXBackgroundPropertyId prop, int value, bool autoReformat)
{
    TQXEditQXData* data = EditData();
    // The current value is not compared here, so setting the same value again still asks the host
    // and opens a step.
    if (!data || !BeforeChange(false))
        return;
    data->BeginUndoSequence(qxutBackground, true);
    data->Do_SetBackgroundIntProperty(prop, value);
    if (autoReformat)
        Change();
}

void TCustomFolianEdit::SetBackgroundImageEd(const TQXGraphicFM* picture, bool autoReformat)
{
    TQXEditQXData* data = EditData();
    if (!data || !BeforeChange(false))
        return;
    data->BeginUndoSequence(qxutBackground, true);
    data->Do_SetBackgroundImage(picture);
    if (autoReformat)
        Change();
}

} // namespace folian
