// The table's side of changes made in an editor: change reports, item modification brackets, and editor
// operations applied to many cells through a hidden temporary editor.

#include "tables/fmxQXTable.h"
#include "tables/fmxQXTable.TemporalEditor.h"
#include "tables/fmxQXTableUndo.h"

#include "editor/fmxFolianEdit.h"
#include "editor/fmxQXEditQXData.h"

#include <array>
#include <functional>
#include <utility>
#include <vector>

namespace folian {

namespace {

/// The table's document when the table is inserted in an editor document; null otherwise.
TQXEditQXData* EditDocument(const TQXTableItemInfo& table)
{
    if (!table.State().Has(qxtsInserted))
        return nullptr;
    return dynamic_cast<TQXEditQXData*>(table.Rows()->FMainQXData);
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

/// An editor operation run in each cell, and the kind of the table's undo group around a cell selection.
struct TCellOperation {
    TQXUndoType GroupType = qxutNone;
    bool (*Run)(TCustomFolianEdit& editor, int userData) = nullptr;
};

constexpr std::array<TCellOperation, 8> CellOperations{{
    {qxutPara, [](TCustomFolianEdit& e, int u) { return e.ApplyParaStyle(u); }},
    {qxutStyleNo, [](TCustomFolianEdit& e, int u) { return e.ApplyTextStyle(u); }},
    {qxutPara, [](TCustomFolianEdit& e, int u) { return e.ApplyParaStyleConversion(u, true); }},
    {qxutStyleNo, [](TCustomFolianEdit& e, int u) { return e.ApplyStyleConversion(u, true); }},
    {qxutStyleTemplate, [](TCustomFolianEdit& e, int u) { return e.ApplyParaStyleTemplate(u, true, true); }},
    {qxutStyleTemplate, [](TCustomFolianEdit& e, int u) { return e.ApplyParaStyleTemplate(u, false, true); }},
    {qxutStyleTemplate, [](TCustomFolianEdit& e, int u) { return e.ApplyTextStyleTemplate(u, true, true); }},
    {qxutStyleTemplate, [](TCustomFolianEdit& e, int u) { return e.ApplyTextStyleTemplate(u, false, true); }},
}};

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
    if (auto* tableCell = dynamic_cast<TQXTableCellData*>(&cell))
        tableCell->ForgetMinWidth();
    editor.Clear();
    data.DrainFrom(&cell);
    try {
        {
            auto* temporal = dynamic_cast<TQXTableTemporalEditorData*>(&data);
            const bool had = temporal && std::exchange(temporal->TakingCell, true);
            auto restore = fw::ScopeGuard([temporal, had] {
                if (temporal)
                    temporal->TakingCell = had;
            });
            editor.Format();
            editor.SelectAll();
        }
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

/// Runs `operation` in every position that holds a cell (with `selectedOnly`, every selected one) that the
/// host lets edit, one cell at a time in a temporary editor, and records the steps that it makes there;
/// true when it changed any cell.
bool RunInCells(TQXTableItemInfo& table, TQXEStyleConversionType convType, int userData, bool selectedOnly, int itemNo)
{
    const TCellOperation& operation = CellOperations.at(convType);
    auto editor = table.CreateTemporalEditor_();
    if (!editor)
        return false;
    // The host's conversion runs for the cells too.
    TCustomFolianEdit& shower = *EditorShowing(table.Rows()->FMainQXData);
    editor->FCurStyleConversion = shower.FCurStyleConversion;
    if (convType == qxscParaStyleConversion)
        editor->OnParaStyleConversion = shower.OnParaStyleConversion;
    else if (convType == qxscTextStyleConversion)
        editor->OnStyleConversion = shower.OnStyleConversion;
    auto* document = dynamic_cast<TQXEditQXData*>(table.Rows()->FMainQXData);
    TQXUndoMultiCellsModify* record = document ? AddTableUndoMultiCellsModify(*document, itemNo) : nullptr;
    bool changed = false;
    // Positions are read again after every call out: the host's handlers may change the grid.
    for (int r = 0; r < table.GetRowCount(); ++r)
        for (int c = 0; r < table.GetRowCount() && c < table.Rows()->Get(r)->Count(); ++c) {
            if (!table.GetCells(r, c) || (selectedOnly && !table.IsCellSelected(r, c)))
                continue;
            if (!table.DoOnCellEditing(r, c, true))
                continue;
            if (r >= table.GetRowCount() || c >= table.Rows()->Get(r)->Count())
                break;
            TQXTableCellData* cell = table.GetCells(r, c);
            if (!cell)
                continue;
            QXRunInTemporalEditor(*editor, *cell, [&] {
                if (!operation.Run(*editor, userData))
                    return;
                TQXUndoList* steps = editor->EditData()->UndoList.get();
                if (record && steps && steps->Count() > 0)
                    record->AddCellSteps(r, c, *steps, &document->Editor());
                table.Changed();
                changed = true;
            });
        }
    return changed;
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

bool TQXTableItemInfo::ApplyStyleConversionToSubQXDatas(
    int userData, bool selectedOnly, TQXEStyleConversionType convType)
{
    return ApplyToCells(convType, userData, selectedOnly);
}

bool TQXTableItemInfo::ApplyToCells(TQXEStyleConversionType convType, int userData, bool selectedOnly)
{
    if (!FOptions.Has(qxtoEditing))
        return false;
    const int itemNo = GetMyItemNo();
    float modifyData = 0;
    if (selectedOnly) {
        int topRow = 0;
        int leftCol = 0;
        int colSpan = 0;
        int rowSpan = 0;
        if (!GetNormalizedSelectionBounds(false, topRow, leftCol, colSpan, rowSpan) || !BeforeChange())
            return false;
        modifyData = BeginModify(itemNo);
        InitUndo(CellOperations.at(convType).GroupType);
    }
    bool changed = false;
    try {
        changed = RunInCells(*this, convType, userData, selectedOnly, itemNo);
    } catch (...) {
        if (selectedOnly)
            DoneUndo();
        throw;
    }
    if (convType != qxscParaStyle && convType != qxscParaStyleConversion)
        ResetLiveSpell();
    if (selectedOnly) {
        if (FState.Has(qxtsModified))
            EndModify(itemNo, modifyData);
        DoneUndo();
        Change();
    }
    return changed;
}

} // namespace folian
