// The table's side of changes made in an editor: change reports, item modification brackets, and editor
// operations applied to many cells through a hidden temporary editor.

#include "tables/fmxQXTable.h"
#include "tables/fmxQXTable.TemporalEditor.h"
#include "tables/fmxQXTableUndo.h"

#include "editor/fmxFolianEdit.h"
#include "editor/fmxQXEditQXData.h"

#include <array>
#include <functional>
#include <vector>

namespace folian {

namespace {

/// The table's document when the table is inserted in an editor document; null otherwise.
TQXEditQXData* EditDocument(const TQXTableItemInfo& table)
{
    if (!table.FState.Has(qxtsInserted))
        return nullptr;
    return dynamic_cast<TQXEditQXData*>(table.FRows->FMainQXData);
}

/// The editor control that shows `data`, when `data` is the document of one.
TCustomFolianEdit* EditorShowing(TCustomQXData* data)
{
    auto* viewerData = dynamic_cast<TFolianQXData*>(data);
    return viewerData ? dynamic_cast<TCustomFolianEdit*>(&viewerData->Viewer()) : nullptr;
}

/// Sets `state` on `data` until the guard goes, unless it was set before.
auto KeepState(TCustomQXData& data, TQXState state)
{
    const bool had = data.State.Has(state);
    data.State.Include(state);
    return fw::ScopeGuard([&data, state, had] {
        if (!had)
            data.State.Exclude(state);
    });
}

} // namespace

// ---- Change reports ----

// A table in a cell of another table that is not being edited reports nothing.
void TQXTableItemInfo::ChangeEx(bool clearRedo)
{
    if (auto* document = EditDocument(*this))
        document->ChangeEx(clearRedo);
}

float TQXTableItemInfo::BeginModify(int itemNo)
{
    float modifyData = 0;
    if (auto* document = EditDocument(*this))
        document->BeginItemModify(itemNo, modifyData);
    return modifyData;
}

void TQXTableItemInfo::EndModify(int itemNo, float modifyData)
{
    if (auto* document = EditDocument(*this))
        document->EndItemModify(itemNo, modifyData);
}

// ---- The temporary editor ----

TCustomQXData* TQXTableTemporalEditorData::GetAbsoluteParentData()
{
    for (fw::TControl* control = Viewer().Parent(); control; control = control->Parent())
        if (auto* editor = dynamic_cast<TCustomFolianEdit*>(control))
            return editor->EditData();
    return nullptr;
}

TCustomQXData* TQXTableTemporalEditorData::GetAbsoluteRootData()
{
    TCustomQXData* parent = GetAbsoluteParentData();
    return parent ? parent->GetAbsoluteRootData() : nullptr;
}

fw::Owned<TQXTableTemporalEditor> TQXTableTemporalEditor::Create(fw::TControl* parent)
{
    auto editor = fw::Make<TQXTableTemporalEditor>();
    editor->SetVisible(false);
    editor->SetParent(parent);
    editor->LiveSpellingMode = qxlspManualStart;
    // The document made its lists before it had a parent; records made here free their items into the main
    // document.
    if (TQXEditQXData* data = editor->EditData())
        if (auto* root = dynamic_cast<TCustomQXFormattedData*>(data->GetAbsoluteRootData())) {
            data->UndoList = fw::Make<TQXUndoList>(root);
            data->RedoList = fw::Make<TQXRedoList>(root);
        }
    return editor;
}

void QXRunInTemporalEditor(TCustomFolianEdit& editor, TCustomQXData& cell, const std::function<void()>& operation)
{
    TQXEditQXData& data = *editor.EditData();
    editor.Clear();
    data.DrainFrom(&cell);
    try {
        editor.Format();
        editor.SelectAll();
        auto skip = KeepState(data, qxstSkipFormatting);
        operation();
    } catch (...) {
        cell.DrainFrom(&data);
        throw;
    }
    cell.DrainFrom(&data);
}

fw::Owned<TCustomFolianEdit> TQXTableItemInfo::CreateTemporalEditor_()
{
    TCustomFolianEdit* shower = EditorShowing(FRows->FMainQXData);
    if (!shower)
        return nullptr;
    auto editor = TQXTableTemporalEditor::Create(shower);
    editor->SetOptions(shower->Options());
    editor->SetEditorOptions(shower->EditorOptions());
    editor->SetStyle(shower->Style());
    editor->SetUseStyleTemplates(shower->UseStyleTemplates());
    {
        auto skip = KeepState(*editor->EditData(), qxstSkipFormatting);
        editor->SetBiDiMode(shower->BiDiMode());
    }
    editor->SetUndoLimit(shower->GetUndoLimit() != 0 ? -1 : 0);
    return editor;
}

// ---- Editor operations in many cells ----

namespace {

/// Takes every step out of `list`, oldest first.
std::vector<fw::Owned<TQXUndoInfos>> TakeSteps(TQXUndoList& list)
{
    std::vector<fw::Owned<TQXUndoInfos>> steps(static_cast<std::size_t>(list.Count()));
    for (auto it = steps.rbegin(); it != steps.rend(); ++it)
        *it = list.ExtractLast();
    return steps;
}

} // namespace

void TQXUndoMultiCellsModify::AddCellSteps(int row, int col, TQXUndoList& steps, TCustomFolianEdit* editor)
{
    auto taken = TakeSteps(steps);
    RowList.Add(row);
    ColList.Add(col);
    CountList.Add(static_cast<int>(taken.size()));
    for (auto& step : taken)
        UndoList->AddInfos(std::move(step), editor);
}

} // namespace folian
