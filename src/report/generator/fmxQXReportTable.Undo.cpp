// The undo records of a report table's five replaceable parts. Undoing a record first records the current
// value in the opposite record (of the same class, in the list that the editor writes to now), then puts
// the record's copy back, so the same classes serve undo and redo.

#include "report/generator/fmxQXReportTable.h"

#include "tables/fmxQXTableUndo.h"

#include "framework/core/fwException.h"

namespace tabulon {

using folian::TQXEditQXData;

TQXReportTableItemInfo& QXUndoReportTable(folian::TCustomQXData& qxData, int itemNo)
{
    auto* table = dynamic_cast<TQXReportTableItemInfo*>(&folian::QXUndoTable(qxData, itemNo));
    if (!table)
        fw::RaiseInvalidCast(qxData.GetItem(itemNo)->ClassName(), TQXReportTableItemInfo::StaticClass()->Name);
    return *table;
}

namespace {

template <class Record> Record* AddOpposite(TQXEditQXData& qxData, const Record& record)
{
    return folian::AddTableUndoInfo<Record>(qxData, record.ItemNo, record.AffectSize, record.AffectWidth);
}

} // namespace

void TQXUndoModifyRowGenerationRules::Undo(TQXEditQXData& qxData)
{
    auto& table = QXUndoReportTable(qxData, ItemNo);
    if (auto* opposite = AddOpposite(qxData, *this))
        opposite->Rules->Assign(table.RowGenerationRules());
    table.SetRowGenerationRulesProperty(Rules.get());
    table.Changed();
}

void TQXUndoModifyVisualizers::Undo(TQXEditQXData& qxData)
{
    auto& table = QXUndoReportTable(qxData, ItemNo);
    if (auto* opposite = AddOpposite(qxData, *this))
        opposite->Visualizers->AssignWithId(*table.BackgroundVisualizers());
    table.SetBackgroundVisualizersProperty(Visualizers.get());
    table.Changed();
}

void TQXUndoModifyColorChangers::Undo(TQXEditQXData& qxData)
{
    auto& table = QXUndoReportTable(qxData, ItemNo);
    if (auto* opposite = AddOpposite(qxData, *this))
        opposite->ColorChangers->AssignWithId(*table.BackgroundColorChangers());
    table.SetBackgroundColorChangersProperty(ColorChangers.get());
    table.Changed();
}

TQXUndoModifyVariables::TQXUndoModifyVariables() : Variables(fw::Make<folian::TQXStringList>())
{
    Variables->SetOwnsObjects(true);
}

TQXUndoModifyVariables::~TQXUndoModifyVariables()
{
    Variables->Clear();
}

void TQXUndoModifyVariables::Undo(TQXEditQXData& qxData)
{
    auto& table = QXUndoReportTable(qxData, ItemNo);
    if (auto* opposite = AddOpposite(qxData, *this))
        AssignStringListAndClearObjects(*table.Variables(), *opposite->Variables);
    AssignStringListAndClearObjects(*Variables, *table.Variables());
    table.Changed();
}

void TQXUndoModifyCrossTab::Undo(TQXEditQXData& qxData)
{
    auto& table = QXUndoReportTable(qxData, ItemNo);
    if (auto* opposite = AddOpposite(qxData, *this))
        opposite->CrossTab->Assign(table.GetCrossTabulation());
    table.SetCrossTabulationProperty(CrossTab.get());
    table.Changed();
}

} // namespace tabulon
