/*
 * Keeps the report settings of a document (the root data query, two flags and the scripts) in one
 * document object, with the routines that read and change them. Readers look the object up without
 * making it and return an empty, false or null result when there is none. Setters of the query,
 * the page-break flag and the scripts pass through `SetAsEdit` to a do-set routine, which finds
 * the root control's object, records the old value if asked, then writes. Undo records replay
 * their old value through the same do-set routines. The highlight flag stays outside this path: it
 * is written directly on the given control, without undo.
 */
#include "report/generator/fmxQXReportDocObject.h"

#include "document/fmxCQXData.h"
#include "editor/fmxFolianEdit.h"
#include "editor/fmxQXEditQXData.h"
#include "editor/fmxQXUndoRecording.h"
#include "framework/streaming/fwProperties.h"
#include "viewer/fmxFolian.h"

namespace tabulon {

using folian::TCustomFolian;
using folian::TQXStringList;

// ---- The object

TQXReportDocObject::~TQXReportDocObject() = default;

void TQXReportDocObject::Publish(fw::Properties<TQXReportDocObject>& table)
{
    table.Add("DataQuery", &TQXReportDocObject::DataQuery).Default(fw::UnicodeString());
    table.Add("HighlightRules", &TQXReportDocObject::HighlightRules).Default(false);
    table.Add("PageBreaksBetweenCopies", &TQXReportDocObject::PageBreaksBetweenCopies).Default(false);
    // Each script is streamed when it has lines; reading one makes it.
    table.Add("Script_OnStart", &TQXReportDocObject::FindScript, &TQXReportDocObject::SetScript, qxrsOnStart);
    table.Add("Script_OnEnd", &TQXReportDocObject::FindScript, &TQXReportDocObject::SetScript, qxrsOnEnd);
    table.Add("Script_BeforeRecord", &TQXReportDocObject::FindScript, &TQXReportDocObject::SetScript, qxrsBeforeRecord);
    table.Add("Script_AfterRecord", &TQXReportDocObject::FindScript, &TQXReportDocObject::SetScript, qxrsAfterRecord);
}

// Makes the list on first request, so the result is never null, but merely asking fills an empty
// slot. The object keeps ownership.
TQXStringList* TQXReportDocObject::GetScript(TQXReportScript index)
{
    if (!FScripts[index])
        FScripts[index] = fw::Make<TQXStringList>();
    return FScripts[index].get();
}

// Copies the lines, so the caller keeps its own list; null empties the slot.
void TQXReportDocObject::SetScript(TQXReportScript index, const TQXStringList* lines)
{
    AssignSL(FScripts[index], lines);
}

void TQXReportDocObject::Assign(const fw::TPersistent* source)
{
    // A null source or one of another class fails the cast and is left to the inherited version.
    const auto* other = dynamic_cast<const TQXReportDocObject*>(source);
    if (!other) {
        Inherited::Assign(source);
        return;
    }
    DataQuery = other->DataQuery;
    HighlightRules = other->HighlightRules;
    PageBreaksBetweenCopies = other->PageBreaksBetweenCopies;
    // A script that the source lacks is passed as null and so dropped here too.
    for (std::size_t i = 0; i < FScripts.size(); ++i)
        AssignSL(FScripts[i], other->FScripts[i].get());
}

void AssignSL(fw::Owned<TQXStringList>& target, const TQXStringList* source)
{
    // Covers self-assignment and the case where both are null.
    if (source == target.get())
        return;
    if (!source) {
        target.reset();
        return;
    }
    // An existing list is refilled in place, so pointers to it stay valid after a non-null
    // assignment; a null source invalidates them.
    if (!target)
        target = fw::Make<TQXStringList>();
    target->Assign(*source);
}

// ---- Undo records

TQXUndoQXReportDataQuery::TQXUndoQXReportDataQuery(fw::UnicodeView oldValue) : OldValue(oldValue)
{
    Action = folian::qxuProperty;
}

void TQXUndoQXReportDataQuery::Undo(folian::TQXEditQXData& qxData)
{
    // Recording stays on during the undo, so the value being replaced is itself offered to the
    // undo list.
    QXReportDoSetRootDataQuery(&qxData.Editor(), OldValue, true);
}

TQXUndoQXReportPageBreaksBetweenCopies::TQXUndoQXReportPageBreaksBetweenCopies(bool oldValue) : OldValue(oldValue)
{
    Action = folian::qxuProperty;
}

void TQXUndoQXReportPageBreaksBetweenCopies::Undo(folian::TQXEditQXData& qxData)
{
    QXReportDoSetPageBreaksBetweenCopies(&qxData.Editor(), OldValue, true);
}

// Takes a copy of the lines, because the script's list is later refilled in place or freed.
TQXUndoQXReportScript::TQXUndoQXReportScript(TQXReportScript script, const TQXStringList& oldValue)
    : Script(script), OldValue(fw::Make<TQXStringList>())
{
    Action = folian::qxuProperty;
    OldValue->Assign(oldValue);
}

void TQXUndoQXReportScript::Undo(folian::TQXEditQXData& qxData)
{
    QXReportDoSetScript(&qxData.Editor(), Script, OldValue.get(), true);
}

// ---- Routines

namespace {

/// The control of the absolute root document reached from `qx`: the main viewer also for an in-place editor.
TCustomFolian* RootControl(TCustomFolian* qx)
{
    // A null control comes back as null, which the lookups below turn into "no object".
    if (!qx || !qx->QXData())
        return qx;
    auto* root = dynamic_cast<TCustomFolian*>(qx->QXData()->GetAbsoluteRootData()->GetParentControl());
    return root ? root : qx;
}

/// The report object of a control without making one (nor the document-object collection).
TQXReportDocObject* FindReportDocObject(TCustomFolian* qx)
{
    folian::TQXDocObjectCollection* objects = qx ? qx->DocObjectsIfMade() : nullptr;
    if (!objects)
        return nullptr;
    // The static cast relies on the lookup being limited to this class.
    return static_cast<TQXReportDocObject*>(objects->GetFirstObject(fw::ClassOf<TQXReportDocObject>(), false));
}

/// The undo list that a do-set step records into, or null.
folian::TQXUndoList* UndoListOf(TCustomFolian* root, bool recordUndo)
{
    if (!recordUndo)
        return nullptr;
    // A plain viewer has no undo list, so a change asked to be recorded there is made without a
    // record.
    auto* editor = dynamic_cast<folian::TCustomFolianEdit*>(root);
    if (!editor || !editor->EditData())
        return nullptr;
    return editor->EditData()->GetUndoList();
}

/// The setter's frame: with `editOperation` on an editor that accepts the change, one undoable step
/// around `doSet` and the editor's change notification; otherwise `doSet` alone.
template <class DoSet> void SetAsEdit(TCustomFolian* qx, bool editOperation, DoSet doSet)
{
    TCustomFolian* root = RootControl(qx);
    auto* editor = editOperation ? dynamic_cast<folian::TCustomFolianEdit*>(root) : nullptr;
    if (!editor) {
        doSet(root, editOperation);
        return;
    }
    // A refused change leaves the setting untouched and sends no notification.
    if (!editor->BeforeChange(false))
        return;
    // Opened before `doSet`, so that the record added there falls inside the sequence.
    if (folian::TQXEditQXData* data = editor->EditData())
        data->BeginUndoSequence(folian::qxutProperty, true);
    doSet(root, true);
    // Sent even when `doSet` found the value unchanged: setting true over true adds no record but
    // still notifies.
    editor->Change();
}

} // namespace

TQXReportDocObject* GetQXReportDocObject(TCustomFolian* qx, bool allowCreate)
{
    if (!qx)
        return nullptr;
    if (!allowCreate)
        return FindReportDocObject(qx);
    // Here `DocObjects()` is used rather than the if-made lookup, because the collection may have
    // to be made as well.
    return static_cast<TQXReportDocObject*>(qx->DocObjects()->GetFirstObject(fw::ClassOf<TQXReportDocObject>(), true));
}

fw::UnicodeString QXReportGetRootDataQuery(TCustomFolian* qx)
{
    TQXReportDocObject* object = FindReportDocObject(RootControl(qx));
    return object ? object->DataQuery : fw::UnicodeString();
}

void QXReportSetRootDataQuery(TCustomFolian* qx, fw::UnicodeView value, bool editOperation)
{
    // `value` is only a view and may point into the very string being replaced; the copy keeps the
    // text alive through the editor's calls and the assignment.
    fw::UnicodeString copy(value);
    SetAsEdit(
        qx, editOperation, [&](TCustomFolian* root, bool record) { QXReportDoSetRootDataQuery(root, copy, record); });
}

bool QXReportGetPageBreaksBetweenCopies(TCustomFolian* qx)
{
    TQXReportDocObject* object = FindReportDocObject(RootControl(qx));
    return object && object->PageBreaksBetweenCopies;
}

void QXReportSetPageBreaksBetweenCopies(TCustomFolian* qx, bool value, bool editOperation)
{
    SetAsEdit(qx, editOperation,
        [&](TCustomFolian* root, bool record) { QXReportDoSetPageBreaksBetweenCopies(root, value, record); });
}

// Reads the object of the given control itself, without going to the root control as the query and
// page-break getters do.
bool QXReportGetHighlightRules(TCustomFolian* qx)
{
    TQXReportDocObject* object = FindReportDocObject(qx);
    return object && object->HighlightRules;
}

void QXReportSetHighlightRules(TCustomFolian* qx, bool value)
{
    if (TQXReportDocObject* object = GetQXReportDocObject(qx, true))
        object->HighlightRules = value;
}

// Null when the control has no report object; once one exists, a script not yet set comes back as
// a new empty list. Edits made through the pointer bypass undo and change notification.
TQXStringList* QXReportGetScript(TCustomFolian* qx, TQXReportScript index)
{
    TQXReportDocObject* object = FindReportDocObject(qx);
    return object ? object->GetScript(index) : nullptr;
}

void QXReportSetScript(TCustomFolian* qx, TQXReportScript index, const TQXStringList* lines, bool editOperation)
{
    SetAsEdit(
        qx, editOperation, [&](TCustomFolian* root, bool record) { QXReportDoSetScript(root, index, lines, record); });
}

void QXReportSetScriptAsString(TCustomFolian* qx, TQXReportScript index, fw::UnicodeView text, bool editOperation)
{
    // Empty text removes the script instead of storing a list without lines.
    if (text.empty()) {
        QXReportSetScript(qx, index, nullptr, editOperation);
        return;
    }
    // A temporary list is enough, since the do-set routine copies the lines before this one
    // returns.
    auto lines = fw::Make<TQXStringList>();
    lines->SetText(text);
    QXReportSetScript(qx, index, lines.get(), editOperation);
}

void QXReportDoSetRootDataQuery(TCustomFolian* qx, fw::UnicodeView value, bool recordUndo)
{
    TCustomFolian* root = RootControl(qx);
    // The object is made before the comparison, so even setting the value it already has can leave
    // a new object in the document.
    TQXReportDocObject* object = GetQXReportDocObject(root, true);
    if (!object || object->DataQuery == value)
        return;
    // Recorded before the assignment below, while the object still holds the old value.
    if (folian::TQXUndoList* list = UndoListOf(root, recordUndo))
        list->Add<TQXUndoQXReportDataQuery>(dynamic_cast<folian::TCustomFolianEdit*>(root), object->DataQuery);
    object->DataQuery = value;
}

void QXReportDoSetPageBreaksBetweenCopies(TCustomFolian* qx, bool value, bool recordUndo)
{
    TCustomFolian* root = RootControl(qx);
    TQXReportDocObject* object = GetQXReportDocObject(root, true);
    if (!object || object->PageBreaksBetweenCopies == value)
        return;
    if (folian::TQXUndoList* list = UndoListOf(root, recordUndo))
        list->Add<TQXUndoQXReportPageBreaksBetweenCopies>(
            dynamic_cast<folian::TCustomFolianEdit*>(root), object->PageBreaksBetweenCopies);
    object->PageBreaksBetweenCopies = value;
}

void QXReportDoSetScript(TCustomFolian* qx, TQXReportScript index, const TQXStringList* lines, bool recordUndo)
{
    TCustomFolian* root = RootControl(qx);
    TQXReportDocObject* object = GetQXReportDocObject(root, true);
    // Scripts are compared by identity: another list with the same lines still counts as a change.
    if (!object || object->FindScript(index) == lines)
        return;
    // `GetScript` makes a missing list so that there is something to copy. Undoing the first
    // assignment of a script therefore gives an empty list, not an empty slot.
    if (folian::TQXUndoList* list = UndoListOf(root, recordUndo))
        list->Add<TQXUndoQXReportScript>(
            dynamic_cast<folian::TCustomFolianEdit*>(root), index, *object->GetScript(index));
    object->SetScript(index, lines);
}

void RegisterReportDocObjectClass()
{
    folian::RegisterTQXDocObjectClass();
    fw::RegisterClass<TQXReportDocObject>();
}

} // namespace tabulon
