/*
 * Carries the editable control through its life, its change protocol and its focus, mouse, scroll
 * and data-binding reactions. An edit runs between BeforeChange, which may refuse it, and
 * DoChange, which updates the editor's state before it tells listeners and the host. Editors nest:
 * GetTopLevelEditor walks inwards to the open cell editor that has the caret, while GetRootEditor
 * goes outwards through the documents. Listener lists hang on the document's root events, so they
 * are out of reach while there is no document. Host handlers may destroy the editor, so code that
 * goes on after one first tests a weak reference.
 */
#include "editor/fmxFolianEdit.h"

#include "formatting/fmxDLines.h"
#include "foundation/fmxQXMessages.h"
#include "foundation/fmxQXStr.h"
#include "framework/controls/fwLoupe.h"
#include "framework/controls/fwMenu.h"
#include "items/fmxQXItem.h"
#include "style/fmxQXStyle.h"
#include "viewer/fmxQXDocProp.h"
#include "viewer/fmxQXSmartPopup.h"

namespace folian {

namespace {

// A checked downcast: null and an object of another class both give null, so callers need a single
// test.
TCustomFolianEdit* AsEditor(fw::TObject* obj)
{
    return obj && obj->InheritsFrom(TCustomFolianEdit::StaticClass()) ? static_cast<TCustomFolianEdit*>(obj) : nullptr;
}

TQXEditQXData* AsEditData(TCustomQXData* data)
{
    return data && data->InheritsFrom(TQXEditQXData::StaticClass()) ? static_cast<TQXEditQXData*>(data) : nullptr;
}

} // namespace

// ---- Life ----

TCustomFolianEdit::TCustomFolianEdit(fw::TComponent* owner) : TCustomFolian(owner) { }

TCustomFolianEdit::~TCustomFolianEdit() = default;

// The inherited step comes first because the document settings below need the root document. The
// caret comes last, so FCaret is null until then and SetReadOnly and SetCaret have to test it.
void TCustomFolianEdit::Init()
{
    Inherited::Init();
    KeyboardScroll = false;
    Flags.Exclude(qxflUseJumps);
    Flags.Exclude(qxflUseExternalLeading);
    Flags.Include(qxflRootEditor);
    Flags.Include(qxflEditor);
    SetQXCursor(fw::crIBeam);
    SetCursor(fw::crIBeam);
    LiveSpellingMode = qxlspOnChange;
    // Written straight into the data, because SetTabNavigation stores nothing: it accepts this one
    // value and throws for the others.
    if (TQXEditQXData* data = EditData())
        data->TabNavigation = qxtnNone;
    // The handlers are registered under this editor as the key, and Dispose removes them by the
    // same key. Without a queue the editor simply gets no deferred messages.
    if (TQXMessagingSystem* queue = QXMessagingSystem()) {
        queue->RegisterMessageHandler(
            this, QXWM_UNDOFROMINPLACE, TQXMessageHandler(this, &TCustomFolianEdit::WMUndoFromInplace));
        queue->RegisterMessageHandler(
            this, QXWM_REDOFROMINPLACE, TQXMessageHandler(this, &TCustomFolianEdit::WMRedoFromInplace));
        queue->RegisterMessageHandler(
            this, QXWM_UPDATETEXTSERVICE, TQXMessageHandler(this, &TCustomFolianEdit::WMUpdateTextService));
    }
    if (TQXDocumentProperty* document = Document())
        document->CheckEquality = true;
    FCaret = fw::Make<TQXCaret>(*this);
    FCaret->AssignDefaultColor(0xFF000000);
    // The mode may have been set while there was no caret to tell, so the new caret takes it over
    // here.
    FCaret->SetReadOnly(GetReadOnly());
    FCaret->Show();
}

void TCustomFolianEdit::Dispose()
{
    // Unregistering comes before the teardown, so that no queued message is delivered to an editor
    // whose document is already gone.
    if (TQXMessagingSystem* queue = QXMessagingSystem())
        queue->UnRegister(this);
    // The viewer clears the document first, and clearing still shows and hides the caret.
    Inherited::Dispose();
    FCaret.reset();
}

fw::ClassRef<TFolianQXData> TCustomFolianEdit::GetDataClass()
{
    return fw::ClassOf<TQXEditQXData>();
}

// Looked up and cast anew on each call instead of being cached, so the answer follows the
// document's life. Callers must expect null.
TQXEditQXData* TCustomFolianEdit::EditData() const
{
    return AsEditData(QXData());
}

// ---- Read-only mode, caret, tab navigation ----

void TCustomFolianEdit::SetReadOnly(bool value)
{
    // Stored before the test for a document: called without one, the method still keeps the mode,
    // and Init later passes it to the caret.
    FReadOnly = value;
    TQXEditQXData* data = EditData();
    if (!data)
        return;
    // With the option set, neither branch runs and the jump records stay as they are. Without it
    // they exist for read-only mode and are dropped for editing.
    if (!FEditorOptions.Has(qxoNoReadOnlyJumps)) {
        if (value)
            data->BuildJumpsInfo(true);
        else
            data->ClearJumpsInfo();
    }
    if (FCaret)
        FCaret->SetReadOnly(value);
    // The visible caret belongs to the innermost editor, which is this one only while no cell
    // editor is open.
    if (TQXEditQXData* top = GetTopLevelEditor()->EditData())
        top->ChangeCaret(true, false, true, false);
    RepaintControl(false);
}

void TCustomFolianEdit::SetTabNavigation(TQXTabNavigationType value)
{
    if (value != qxtnNone)
        throw EFolianError(errQXiewerOnly);
}

void TCustomFolianEdit::SetCaret(const fw::TCaret& caret)
{
    // Caret() hands out the owned object, so a host can pass the same caret back; assigning it to
    // itself is skipped.
    if (FCaret && &caret != FCaret.get())
        FCaret->Assign(caret);
}

// ---- The change protocol ----

bool TCustomFolianEdit::DoChanging()
{
    // No handler means permission. The handler receives the root editor as sender, even when the
    // change is about to happen in a cell.
    bool canEdit = true;
    if (OnChanging)
        OnChanging(GetRootEditor(), canEdit);
    return canEdit;
}

bool TCustomFolianEdit::BeforeChange(bool fromOutside)
{
    TQXEditQXData* data = EditData();
    if (!data)
        return false;
    // The host may close the editor from its handler: then nothing is left to change.
    fw::Weak<TCustomFolianEdit> self(this);
    // The order matters: the editor's own conditions are tested first, so the host is asked only
    // when they hold. In a read-only editor, for example, the chain stops at once, OnChanging is
    // not raised, and the call ends in a beep and false.
    bool allowed = !GetReadOnly() && Style() && (fromOutside || !data->ItemCapturesMouse()) && DoChanging();
    // Returns without the beep, since the document that would sound it has gone with the editor.
    if (!self)
        return false;
    // Data binding is asked last, so a change that was already refused does not put the host's
    // edit link into editing.
    allowed = allowed && LiveBinding_DoBeforeChange();
    if (!self)
        return false;
    if (!allowed) {
        data->Beep();
        return false;
    }
    // A refused change does not get this far, so it leaves live spelling running. The counterpart
    // is the resume step near the end of DoChange.
    PauseLiveSpellingBeforeChange();
    data->PrepareForEdit();
    // For an edit in a cell this reaches the root document's soft page breaks, whereas DoChange
    // clears those of the editor's own document.
    if (TCustomFolianEdit* root = GetRootEditor())
        if (TQXEditQXData* rootData = root->EditData())
            rootData->ClearSoftPageBreaks();
    HideSmartPopup();
    HideTouchHandles();
    return true;
}

void TCustomFolianEdit::HideTouchHandles()
{
    if (TQXEditQXData* data = EditData())
        if (TQXDataRootProperties* props = data->GetRootProperties())
            props->HideSelectionHandles();
}

// State is brought up to date before anyone is told: the modified flag, page breaks, jump records
// and redo list. A handler therefore finds Modified() true, and if it resets the flag, nothing
// later in this method sets it again.
void TCustomFolianEdit::DoChange(bool clearRedo)
{
    // An editor that a host's handler closed during the edit reports nothing more.
    if (IsDestroying())
        return;
    TQXEditQXData* data = EditData();
    if (data)
        data->CreateResizer();
    HideTouchHandles();
    FModified = true;
    if (data) {
        data->ClearSoftPageBreaks();
        data->ClearJumpsInfo();
    }
    if (clearRedo)
        ClearRedo();
    // Only the editor of a root document reports to the page-layout host here; a cell editor skips
    // this.
    if (data && data->IsRoot())
        if (IQXPaginexInterface* host = data->GetPaginexInterface())
            host->EditorChanged(this, clearRedo);
    fw::Weak<TCustomFolianEdit> self(this);
    if (TQXEditRootEvents* events = GetRootEditEvents())
        events->ExecuteChange(this);
    // Listeners go first, then this editor's own OnChange. Either may destroy the editor, so the
    // reference is tested before the event member is read and again before the remaining steps.
    if (self && OnChange)
        OnChange(this);
    if (!self)
        return;
    ResumeLiveSpellingAfterChange();
    HideSmartPopup();
    LiveBinding_DoChange();
}

// The handler called is this editor's own, but the sender it gets is the root editor, so a host
// sees one sender whether the caret is in a cell or not.
void TCustomFolianEdit::CurTextStyleChange()
{
    if (!Style() || IsDestroying())
        return;
    TCustomFolianEdit* root = GetRootEditor();
    // The host may close the editor from its handler.
    fw::Weak<TCustomFolianEdit> self(this);
    if (OnCurTextStyleChanged)
        OnCurTextStyleChanged(root);
    if (!self)
        return;
    // The events are looked up only after the handler has returned, because they go away with the
    // document.
    if (TQXEditRootEvents* events = GetRootEditEvents())
        events->ExecuteCurTextStyleChange(root);
}

void TCustomFolianEdit::CurParaStyleChange()
{
    if (!Style() || IsDestroying())
        return;
    TCustomFolianEdit* root = GetRootEditor();
    fw::Weak<TCustomFolianEdit> self(this);
    if (OnCurParaStyleChanged)
        OnCurParaStyleChanged(root);
    if (!self)
        return;
    if (TQXEditRootEvents* events = GetRootEditEvents())
        events->ExecuteCurParaStyleChange(root);
}

void TCustomFolianEdit::AfterCaretMove()
{
    TQXEditRootEvents* events = GetRootEditEvents();
    // A lock silences the whole method, the text-service update included. Missing events count as
    // unlocked.
    if (IsDestroying() || (events && events->IsCaretMoveLocked()))
        return;
    TCustomFolianEdit* root = GetRootEditor();
    // The host may close the editor from its handler, which frees the document and its events with it.
    fw::Weak<TCustomFolianEdit> self(this);
    if (OnCaretMove)
        OnCaretMove(root);
    if (!self)
        return;
    // Fetched again instead of reusing the pointer from the top, which may have become stale while
    // the handler ran.
    if (TQXEditRootEvents* now = GetRootEditEvents())
        now->ExecuteCaretMove(root);
    if (!self)
        return;
    // Comes last, so the text service sees the caret where the handlers left it.
    if (TQXEditQXData* data = EditData())
        data->UpdateTextService();
}

// The deferred form of the last step of AfterCaretMove; it raises no caret-move events.
void TCustomFolianEdit::WMUpdateTextService(TQXMessage& /*msg*/)
{
    if (TQXEditQXData* data = EditData())
        data->UpdateTextService();
}

void TCustomFolianEdit::RefreshAll()
{
    RepaintControl(false);
}

// ---- The current styles, as the top-level editor has them ----

int TCustomFolianEdit::GetCurTextStyleNo()
{
    // Asked of the innermost editor, so with the caret in a cell the answer is the cell's style.
    // Without a document it is 0, which callers cannot tell from style number 0.
    TQXEditQXData* data = GetTopLevelEditor()->EditData();
    return data ? data->GetActualCurStyleNo() : 0;
}

// Mind the similar names: this one returns the stored field, while GetCurTextStyleNo is the one
// that goes through the data's GetActualCurStyleNo.
int TCustomFolianEdit::GetActualCurTextStyleNo()
{
    TQXEditQXData* data = GetTopLevelEditor()->EditData();
    return data ? data->FCurTextStyleNo : 0;
}

int TCustomFolianEdit::GetCurParaStyleNo()
{
    TQXEditQXData* data = GetTopLevelEditor()->EditData();
    return data ? data->FCurParaStyleNo : 0;
}

// ---- Editors in editors ----

TCustomFolianEdit* TCustomFolianEdit::GetInplaceEdit() const
{
    return AsEditor(GetInplaceEditor());
}

// If this editor holds cell editor A and A holds B, the walk goes to A, then B, finds nothing
// further and returns B. An in-place control that is not an editor ends the walk. The result is
// never null.
TCustomFolianEdit* TCustomFolianEdit::GetTopLevelEditor()
{
    TCustomFolianEdit* editor = this;
    while (TCustomFolianEdit* inner = editor->GetInplaceEdit())
        editor = inner;
    return editor;
}

// Goes by documents, not by controls: the absolute root document names the control it lives in.
// The result is also null when that control is not an editor.
TCustomFolianEdit* TCustomFolianEdit::GetRootEditor()
{
    TQXEditQXData* data = EditData();
    if (!data)
        return nullptr;
    return AsEditor(data->GetAbsoluteRootData()->GetParentControl());
}

TCustomQXControl* TCustomFolianEdit::PGXGetActiveEditor(bool mainDoc)
{
    // When there is a page-layout host its answer is final, even if that is null or a control of
    // another class, which becomes null. The root editor is the fallback only without a host, and
    // `mainDoc` then has no effect.
    if (TQXEditQXData* data = EditData())
        if (IQXPaginexInterface* host = data->GetPaginexInterface()) {
            fw::TControl* active = host->GetActiveEditor(mainDoc);
            return active && active->InheritsFrom(TCustomQXControl::StaticClass())
                ? static_cast<TCustomQXControl*>(active)
                : nullptr;
        }
    return GetRootEditor();
}

TQXEditRootProperties* TCustomFolianEdit::GetRootEditProperties()
{
    TQXEditQXData* data = EditData();
    return data ? data->GetRootEditProperties() : nullptr;
}

TQXEditRootEvents* TCustomFolianEdit::GetRootEditEvents()
{
    TQXEditQXData* data = EditData();
    return data ? data->GetRootEditEvents() : nullptr;
}

// ---- Listeners ----

namespace {

using THandlerSlot = std::unique_ptr<TQXEventHandlerList> TQXEditRootEvents::*;

// The slot is a pointer to member that picks one of the four lists, so one pair of functions
// serves all public methods below. Without a document the registration is silently dropped, not
// remembered for later.
void Register(TCustomFolianEdit& editor, THandlerSlot slot, fw::TComponent* component, fw::TNotifyEvent event)
{
    if (TQXEditRootEvents* events = editor.GetRootEditEvents())
        events->RegisterEventHandler(component, std::move(event), events->*slot);
}

void Unregister(TCustomFolianEdit& editor, THandlerSlot slot, fw::TComponent* component)
{
    // Removal goes by the component alone, and does nothing once the document is gone.
    if (TQXEditRootEvents* events = editor.GetRootEditEvents())
        events->UnregisterEventHandler(component, events->*slot);
}

} // namespace

void TCustomFolianEdit::RegisterCaretMoveHandler(fw::TComponent* component, fw::TNotifyEvent event)
{
    Register(*this, &TQXEditRootEvents::CaretMoveHandlers, component, std::move(event));
}

void TCustomFolianEdit::UnregisterCaretMoveHandler(fw::TComponent* component)
{
    Unregister(*this, &TQXEditRootEvents::CaretMoveHandlers, component);
}

void TCustomFolianEdit::RegisterChangeHandler(fw::TComponent* component, fw::TNotifyEvent event)
{
    Register(*this, &TQXEditRootEvents::ChangeHandlers, component, std::move(event));
}

void TCustomFolianEdit::UnregisterChangeHandler(fw::TComponent* component)
{
    Unregister(*this, &TQXEditRootEvents::ChangeHandlers, component);
}

void TCustomFolianEdit::RegisterCurTextStyleChangeHandler(fw::TComponent* component, fw::TNotifyEvent event)
{
    Register(*this, &TQXEditRootEvents::CurTextStyleChangeHandlers, component, std::move(event));
}

void TCustomFolianEdit::UnregisterCurTextStyleChangeHandler(fw::TComponent* component)
{
    Unregister(*this, &TQXEditRootEvents::CurTextStyleChangeHandlers, component);
}

void TCustomFolianEdit::RegisterCurParaStyleChangeHandler(fw::TComponent* component, fw::TNotifyEvent event)
{
    Register(*this, &TQXEditRootEvents::CurParaStyleChangeHandlers, component, std::move(event));
}

void TCustomFolianEdit::UnregisterCurParaStyleChangeHandler(fw::TComponent* component)
{
    Unregister(*this, &TQXEditRootEvents::CurParaStyleChangeHandlers, component);
}

void TCustomFolianEdit::AssignEvents(const TCustomFolian& source)
{
    TCustomFolian::AssignEvents(source);
    // A plain viewer has none of the members copied below, so the cast must not be reached for
    // one.
    if (!source.InheritsFrom(TCustomFolianEdit::StaticClass()))
        return;
    // An event added to the editor needs a line here as well, unless the target should keep its
    // own handler.
    const auto& from = static_cast<const TCustomFolianEdit&>(source);
    OnStyleConversion = from.OnStyleConversion;
    OnParaStyleConversion = from.OnParaStyleConversion;
    OnPaste = from.OnPaste;
    OnItemTextEdit = from.OnItemTextEdit;
    OnCurParaStyleChanged = from.OnCurParaStyleChanged;
    OnCurTextStyleChanged = from.OnCurTextStyleChanged;
    OnCaretMove = from.OnCaretMove;
    OnDrawCurrentLine = from.OnDrawCurrentLine;
    OnDropFiles = from.OnDropFiles;
    OnDropFile = from.OnDropFile;
    OnMeasureCustomCaret = from.OnMeasureCustomCaret;
    OnItemResize = from.OnItemResize;
    OnCheckStickingItems = from.OnCheckStickingItems;
    OnChanging = from.OnChanging;
    OnDeleting = from.OnDeleting;
    OnSaveCustomFormat = from.OnSaveCustomFormat;
}

// ---- Component, focus, mouse, scrolling ----

void TCustomFolianEdit::Notification(fw::TComponent* component, fw::TOperation operation)
{
    Inherited::Notification(component, operation);
    // This notice also arrives while a menu item is being destroyed, so the spelling list only
    // forgets the pointer; freeing the item here would destroy it twice.
    if (operation == fw::opRemove && component && component->InheritsFrom(fw::TMenuItem::StaticClass()))
        if (TQXEditRootProperties* props = GetRootEditProperties())
            props->RemoveSpellMenuItemWithoutFreeing(static_cast<fw::TMenuItem*>(component));
}

void TCustomFolianEdit::SetEnabled(bool enabled)
{
    Inherited::SetEnabled(enabled);
    RefreshAll();
}

void TCustomFolianEdit::DoEnter()
{
    Inherited::DoEnter();
    TQXEditQXData* data = EditData();
    // Focus can arrive in the middle of formatting, when there is no complete layout in which to
    // prepare an edit or place the caret.
    if (!data || data->State.Has(qxstFormatting) || data->State.Has(qxstFormattingPart))
        return;
    data->PrepareForEdit();
    // Placing the caret needs a style sheet and a formatted document that is not being cleared, so
    // these are tested after the preparation and before the caret is touched.
    if (!Style() || data->NotFormatted() || data->GetAbsoluteRootData()->State.Has(qxstClearing))
        return;
    data->ChangeCaret(true, false, true, false);
    RepaintControl(false);
}

void TCustomFolianEdit::DoExit()
{
    Inherited::DoExit();
    TQXEditQXData* data = EditData();
    // The flag is read from the absolute root, so setting it there suppresses the rest of this
    // method for nested editors too.
    if (IsDestroying() || !data || data->GetAbsoluteRootData()->State.Has(qxstNoKillFocusEvents))
        return;
    data->ClearJumpsInfo();
    // Leaving an editable cell editor also ends the hyperlink and hover state of the document
    // around it. If there is no parent, or it is not editor data, the cast gives null and nothing
    // is done.
    if (!GetReadOnly())
        if (TQXEditQXData* parent = AsEditData(data->GetAbsoluteParentData())) {
            parent->ClearJumpsInfo();
            parent->Invalidate();
            parent->SetFlags(parent->GetFlags() - TQXFlags{qxflUseJumps});
            parent->State.Exclude(qxstDrawHover);
        }
    // The simulated mouse move may run host code, so the editor is tested again before the data
    // binding is told of the lost focus.
    fw::Weak<TCustomFolianEdit> self(this);
    GenerateMouseMove();
    if (self)
        LiveBinding_DoOnKillFocus();
}

namespace {

/// A point of `from` in the local coordinates of `to`, through the form.
fw::TPointF MapPoint(fw::TControl& from, fw::TControl& to, fw::TPointF p)
{
    return to.AbsoluteToLocal(from.LocalToAbsolute(p));
}

} // namespace

// The mode flag sits in the absolute root document, so outer and inner editors agree on it. While
// it is set, the point is handed to the innermost editor. There GetTopLevelEditor returns that
// editor itself, so the second call takes the inherited branch and the recursion ends after one
// pass.
void TCustomFolianEdit::MouseMove(fw::TShiftState shift, float x, float y)
{
    TQXEditQXData* data = EditData();
    if (!data || !data->GetAbsoluteRootData()->State.Has(qxstCaretFollowsMouse)) {
        Inherited::MouseMove(shift, x, y);
        return;
    }
    SetLoupeAt(x, y, fw::lmCircle);
    TCustomFolianEdit* top = GetTopLevelEditor();
    if (top != this) {
        // With this editor at (0, 0) on the form and the inner one at (40, 30), unscaled, the
        // point (50, 45) becomes (10, 15).
        fw::TPointF p = MapPoint(*this, *top, {x, y});
        top->MouseMove(shift, p.X, p.Y);
    } else {
        Inherited::MouseMove(shift, x, y);
    }
}

void TCustomFolianEdit::MouseUp(fw::TMouseButton button, fw::TShiftState shift, float x, float y)
{
    TQXEditQXData* data = EditData();
    TCustomQXData* absRoot = data ? data->GetAbsoluteRootData() : nullptr;
    // The host hears of the click, and may close the editor meanwhile.
    fw::Weak<TQXEditQXData> alive(data);
    // The documents are watched, not the control, because they are what is touched after the
    // handlers have run. The root document needs its own reference, as it can outlive a cell's.
    fw::Weak<TCustomQXData> rootAlive(absRoot);
    if (absRoot && absRoot->State.Has(qxstCaretFollowsMouse)) {
        if (TQXEditRootProperties* props = GetRootEditProperties(); props && props->TextService)
            props->TextService->EndSelectionChange();
        TCustomFolianEdit* top = GetTopLevelEditor();
        bool passed = top != this;
        if (passed) {
            fw::TPointF p = MapPoint(*this, *top, {x, y});
            top->MouseUp(button, shift, p.X, p.Y);
        }
        // Cleared only after the click was passed on: the inner editor must still find the flag
        // set to take this same branch.
        if (rootAlive)
            absRoot->State.Exclude(qxstCaretFollowsMouse);
        // The inner call has gone through the loupe step below for itself.
        if (passed)
            return;
    } else {
        Inherited::MouseUp(button, shift, x, y);
    }
    if (data && alive)
        if (TQXDataRootProperties* props = data->GetRootProperties())
            props->HideLoupe();
}

void TCustomFolianEdit::AniMouseDown(bool touch, float x, float y)
{
    TQXEditQXData* top = GetTopLevelEditor()->EditData();
    // While a resize handle of the innermost editor is being dragged, the viewer does not get the
    // press, so one drag does not act twice. A missing document or resizer counts as not dragging.
    // AniMouseMove keeps the same rule.
    if (!top || !top->Resizer() || !top->Resizer()->Dragging())
        Inherited::AniMouseDown(touch, x, y);
}

void TCustomFolianEdit::AniMouseMove(bool touch, float x, float y)
{
    TQXEditQXData* top = GetTopLevelEditor()->EditData();
    if (!top || !top->Resizer() || !top->Resizer()->Dragging())
        Inherited::AniMouseMove(touch, x, y);
}

void TCustomFolianEdit::AfterVScroll()
{
    // The caret is updated before the viewer's own step, here and in AfterHScroll.
    if (TQXEditQXData* data = EditData())
        data->ChangeCaret(false, false, true, false);
    Inherited::AfterVScroll();
}

void TCustomFolianEdit::AfterHScroll()
{
    if (TQXEditQXData* data = EditData())
        data->ChangeCaret(false, false, true, false);
    Inherited::AfterHScroll();
}

// Unlike the style and caret-move events, this one names the editor itself as sender, not the root
// editor.
void TCustomFolianEdit::DoCaretGetout(TQXGetOutDirection direction, bool /*shift*/)
{
    if (OnCaretGetOut)
        OnCaretGetOut(this, direction);
}

// Moves the menu below the line of the misspelt word at the caret. Every early return leaves the
// point as the caller set it, and X is not changed in any case.
void TCustomFolianEdit::AdjustPopupMenuPos(fw::TPointF& point)
{
    TQXEditQXData* data = EditData();
    if (!data)
        return;
    int itemNo = data->GetCurItemNo();
    int offs = data->GetOffsetInCurItem();
    if (itemNo < 0 || offs < 0)
        return;
    if (data->GetItemStyle(itemNo) < 0) {
        // After a non-text item the word that the menu is about may start the next item on the line.
        if (itemNo + 1 >= data->GetItemCount() || data->IsFromNewLine(itemNo + 1) || data->GetItemStyle(itemNo + 1) < 0)
            return;
        // With the caret at a picture that is item 3 and text as item 4 on the same line, the
        // search goes on at the start of item 4.
        ++itemNo;
        offs = data->GetOffsBeforeItem(itemNo);
    }
    int misOffs = 0;
    int misLength = 0;
    if (!data->GetItem(itemNo)->GetMisspelling(offs, misOffs, misLength))
        return;
    int drawItemNo = -1;
    int drawItemOffs = 0;
    // One item can be split over several drawing items when it wraps, so the start of the word has
    // to be converted to find the line it is drawn on.
    data->Item2DrawItem(itemNo, misOffs, drawItemNo, drawItemOffs, qxdpBetterBelow);
    if (drawItemNo < 0 || drawItemNo >= data->DrawItems.Count())
        return;
    const TQXDrawLineInfo* drawItem = data->DrawItems[drawItemNo];
    // Turns a document position into one in the view: a line at Top 340 with Height 18, scrolled
    // by 300, gives 340 + 18 - 300 = 58.
    point.Y = drawItem->Top + drawItem->Height - data->GetVOffs();
}

void TCustomFolianEdit::SetSmartPopupTarget()
{
    TQXEditQXData* data = EditData();
    if (!data)
        return;
    TCustomQXData* absRoot = data->GetAbsoluteRootData();
    // The button is a member of this data class, so for a root document of another class there is
    // nothing to aim.
    if (!absRoot->InheritsFrom(TFolianQXData::StaticClass()))
        return;
    auto* root = static_cast<TFolianQXData*>(absRoot);
    TQXSmartPopupButton* button = root->SmartPopupButton();
    TQXEditQXData* top = GetTopLevelEditor()->EditData();
    if (!button || !top)
        return;
    // The button belongs to the root document, but its target is the item at the innermost caret,
    // so both documents are needed here.
    TCustomQXData* source = top->GetSourceQXData();
    const int itemNo = top->GetCurItemNo();
    button->QXData = source;
    button->ItemNo = itemNo;
    // The index is checked against the source document before use: -1, or 5 in a document of 5
    // items, gives a null item instead of a read out of range.
    button->Item = itemNo >= 0 && itemNo < source->GetItemCount() ? source->GetItem(itemNo) : nullptr;
    // Comes after the assignments, so that the position is worked out for the new target.
    root->SetSmartPopupCoords();
}

// ---- Data binding ----
//
// The host's page-layout interface takes part as an observer of its own; the framework here has no
// observers of its own for the editor.

void TCustomFolianEdit::LiveBinding_DoOnKillFocus()
{
    TQXEditQXData* data = EditData();
    // The state flag lets an exit pass without writing anything to the bound data.
    if (!data || data->State.Has(qxstNoDBExitUpdate))
        return;
    if (IQXPaginexInterface* host = data->GetPaginexInterface()) {
        if (host->IsObservingEditLink())
            host->EditLinkUpdate();
        if (host->IsObservingControlValue())
            host->ControlValueUpdate();
    }
}

bool TCustomFolianEdit::LiveBinding_DoBeforeChange()
{
    TQXEditQXData* data = EditData();
    IQXPaginexInterface* host = data ? data->GetPaginexInterface() : nullptr;
    // Only an observed edit link can refuse, through the answer of EditLinkEdit. No document, no
    // host or no observed link all mean that the change may go on.
    return !host || !host->IsObservingEditLink() || host->EditLinkEdit();
}

// Only marks the bound data as modified. The update itself is requested when the focus leaves, in
// LiveBinding_DoOnKillFocus. The link and the control value are tested separately because a host
// may observe both.
void TCustomFolianEdit::LiveBinding_DoChange()
{
    TQXEditQXData* data = EditData();
    if (IQXPaginexInterface* host = data ? data->GetPaginexInterface() : nullptr) {
        if (host->IsObservingEditLink())
            host->EditLinkModified();
        if (host->IsObservingControlValue())
            host->ControlValueModified();
    }
}

// True only when a reset was really requested, which takes a host, an observed link and an edit in
// progress; a caller can thus tell it from having nothing to reset.
bool TCustomFolianEdit::LiveBinding_DoEditLinkReset()
{
    TQXEditQXData* data = EditData();
    IQXPaginexInterface* host = data ? data->GetPaginexInterface() : nullptr;
    if (host && host->IsObservingEditLink() && host->EditLinkIsEditing()) {
        host->EditLinkReset();
        return true;
    }
    return false;
}

} // namespace folian
