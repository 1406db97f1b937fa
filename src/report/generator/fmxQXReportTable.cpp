/*
 * Keeps a report table's template data and guards how it is replaced, copied, saved and undone.
 * Every part has a plain setter, which streaming, copying and undo use, and an undoable one that
 * opens a step in the editor document, puts the old value into a record, calls the plain setter or
 * moves the data, then marks the table changed. Cells refer to diagrams and colour scales by id
 * and look up the index on demand, so replacing those collections must keep the ids. A stamp on
 * the table ties the diagram sizes held by layouts to the set of diagrams they were computed for.
 */
#include "report/generator/fmxQXReportTable.h"

#include "editor/fmxQXEditQXData.h"
#include "items/fmxQXItem.List.h"
#include "tables/fmxQXTableUndo.h"

#include "framework/streaming/fwProperties.h"

namespace tabulon {

using folian::TQXStringList;
using folian::TQXTableCellData;
using visuals::TQXReportColorChangers;
using visuals::TQXReportValueVisualizers;

namespace {

/// The table's diagrams, which tell the table when their set or their order changes: the sizes that a
/// layout found are kept by index.
class TQXTableVisualizers : public TQXReportValueVisualizers {
public:
    explicit TQXTableVisualizers(TQXReportTableItemInfo* table) : TQXReportValueVisualizers(table), FTable(table) { }

protected:
    // Adding or removing a diagram shifts the indexes by which layouts keep their sizes, so the
    // stamp moves on after the base has handled the notification.
    void Notify(fw::TCollectionItem* item, fw::TCollectionNotification action) override
    {
        TQXReportValueVisualizers::Notify(item, action);
        FTable->VisualizersChanged();
    }
    // A null item means that the collection changed as a whole, for instance in its order, which
    // makes sizes kept by index wrong.
    void Update(fw::TCollectionItem* item) override
    {
        TQXReportValueVisualizers::Update(item);
        // A change of one diagram's own properties leaves the sizes as they are.
        if (!item)
            FTable->VisualizersChanged();
    }

private:
    // Not owned. The table owns this collection, so the pointer stays valid for the collection's
    // life.
    TQXReportTableItemInfo* FTable;
};

} // namespace

// --- Cells

void TQXReportTableCellData::Publish(fw::Properties<TQXReportTableCellData>& table)
{
    using T = TQXReportTableCellData;
    // Never written under this name, since the colour is streamed through DefineProperties. It is
    // published so that SetCellHighlightColor can reach the field by name through the undoable
    // setter.
    table.Add("HighlightAlphaColor", &T::HighlightColor).Stored(false);
    table.Add("DataQuery", &T::DataQuery);
    table.Add("Name", &T::Name);
    table.Add("Value", &T::Value);
    table.Add("VisualizerId", &T::VisualizerId).Default(-1);
    table.Add("ColorChangerId", &T::ColorChangerId).Default(-1);
}

// Null both for a cell without a table and for one whose table is not a report table, so callers
// must test the result.
TQXReportTableItemInfo* TQXReportTableCellData::GetReportTable() const
{
    return dynamic_cast<TQXReportTableItemInfo*>(GetTable());
}

// Looks the id up on each call, because an index changes when diagrams are added, removed or
// reordered while the id stays. With diagrams of ids 3 and 7, a cell holding 7 gets index 1, and
// index 0 once the first diagram is deleted.
int TQXReportTableCellData::GetVisualizerIndex() const
{
    const TQXReportTableItemInfo* table = GetReportTable();
    return table && VisualizerId >= 0 ? table->BackgroundVisualizers()->FindById(VisualizerId) : -1;
}

int TQXReportTableCellData::GetColorChangerIndex() const
{
    const TQXReportTableItemInfo* table = GetReportTable();
    return table && ColorChangerId >= 0 ? table->BackgroundColorChangers()->FindById(ColorChangerId) : -1;
}

// The upper bound matters for an index passed in by the caller, which may come from an older state
// of the collection; the cell's own index comes from a fresh lookup.
visuals::TQXReportCustomValueVisualizer* TQXReportTableCellData::GetVisualizer(int index) const
{
    if (index < 0)
        index = GetVisualizerIndex();
    const TQXReportTableItemInfo* table = GetReportTable();
    if (index < 0 || !table || index >= table->BackgroundVisualizers()->Count())
        return nullptr;
    return table->BackgroundVisualizers()->Items(index);
}

visuals::TQXReportColorChangerItem* TQXReportTableCellData::GetColorChanger() const
{
    const int index = GetColorChangerIndex();
    // GetReportTable needs no null test here: an index of 0 or more is found only when the table
    // exists.
    return index >= 0 ? GetReportTable()->BackgroundColorChangers()->Items(index) : nullptr;
}

void TQXReportTableCellData::AssignAttributesFrom(
    const TQXTableCellData& cell, bool includeSize, int divColSpan, int divRowSpan)
{
    TQXTableCellData::AssignAttributesFrom(cell, includeSize, divColSpan, divRowSpan);
    // A plain table cell as the source has none of these fields, so this cell then keeps its own
    // query, name, ids and colour.
    if (const auto* source = dynamic_cast<const TQXReportTableCellData*>(&cell)) {
        DataQuery = source->DataQuery;
        Name = source->Name;
        VisualizerId = source->VisualizerId;
        ColorChangerId = source->ColorChangerId;
        HighlightColor = source->HighlightColor;
    }
}

// Besides the ids and the colour this empties the query and the name. Value and ColorValue are not
// touched here.
void TQXReportTableCellData::ResetProperties()
{
    DataQuery.clear();
    Name.clear();
    VisualizerId = -1;
    ColorChangerId = -1;
    HighlightColor = DefaultHighlightColor;
    TQXTableCellData::ResetProperties();
}

bool TQXReportTableCellData::HasExtraBackground()
{
    return GetVisualizer(-1) != nullptr;
}

// --- Formatting

void TQXReportTableItemFormattingInfo::Assign(const folian::TQXTableItemFormattingInfo& source)
{
    folian::TQXTableItemFormattingInfo::Assign(source);
    // The stamp travels with the sizes, so a copy is current or stale exactly as its source is. A
    // source that is not a report layout leaves all three fields alone.
    if (const auto* info = dynamic_cast<const TQXReportTableItemFormattingInfo*>(&source)) {
        VizualizerSizes = info->VizualizerSizes;
        VizualizerHeightRows = info->VizualizerHeightRows;
        VizualizerStamp = info->VizualizerStamp;
    }
}

// Gives a size only if it was computed for the present diagrams. With stamp 5 in the layout and 6
// in the table the result is empty, even if the number of diagrams is the same.
std::optional<fw::TSizeF> TQXReportTableItemFormattingInfo::DiagramSize(
    const TQXReportTableItemInfo& table, int index) const
{
    if (VizualizerStamp != table.VisualizerStamp()
        || VizualizerSizes.size() != std::size_t(table.BackgroundVisualizers()->Count()) || index < 0
        || std::size_t(index) >= VizualizerSizes.size())
        return std::nullopt;
    const fw::TSizeF size = VizualizerSizes[std::size_t(index)];
    // A diagram that no cell uses carries UnusedSize and is refused here. The negated comparisons
    // also refuse NaN, which a test for size <= 0 would let through.
    if (size.Width >= UnusedSize || size.Height >= UnusedSize || !(size.Width > 0) || !(size.Height > 0))
        return std::nullopt;
    return size;
}

// --- The table: life

TQXReportTableItemInfo::TQXReportTableItemInfo(folian::TCustomQXData* qxData) : folian::TQXTableItemInfo(qxData) { }

TQXReportTableItemInfo::TQXReportTableItemInfo(int nRows, int nCols, folian::TCustomQXData* mainQXData)
    : folian::TQXTableItemInfo(nRows, nCols, mainQXData)
{
}

TQXReportTableItemInfo::~TQXReportTableItemInfo() = default;

// Makes every part that the accessors promise to be non-null. The cross-tab definition is left out
// on purpose of the accessor, which makes it on first request.
void TQXReportTableItemInfo::Init()
{
    folian::TQXTableItemInfo::Init();
    // Set after the base's Init, so that this kind stands whatever the base has stored.
    StyleNo = qxikReportTable;
    FVariables = fw::Make<TQXStringList>();
    FVariables->SetOwnsObjects(true);
    FRowGenerationRules = fw::Make<TQXRowGenerationRules>(this);
    // The derived collection is needed here: a plain TQXReportValueVisualizers would not move the
    // stamp when diagrams come, go or change places.
    FBackgroundVisualizers = fw::Make<TQXTableVisualizers>(this);
    FBackgroundColorChangers = fw::Make<TQXReportColorChangers>(this);
}

// Releases the table's own parts before the base takes down the rest, while the table that they
// point back to is still whole.
void TQXReportTableItemInfo::Dispose()
{
    // ClearVariables dereferences the list, so it must not run when Init has not made it or an
    // earlier Dispose has released it.
    if (FVariables)
        ClearVariables();
    FVariables.reset();
    FRowGenerationRules.reset();
    FCrossTabulation.reset();
    FBackgroundVisualizers.reset();
    FBackgroundColorChangers.reset();
    folian::TQXTableItemInfo::Dispose();
}

void TQXReportTableItemInfo::Publish(fw::Properties<TQXReportTableItemInfo>& table)
{
    using T = TQXReportTableItemInfo;
    table.Add("RowGenerationRules", &T::RowGenerationRules, &T::SetRowGenerationRulesProperty)
        .Stored(&T::StoreRowGenerationRules);
    // Template parts belong to the table as a whole, so they are skipped while a fragment of cells
    // is saved. The diagrams are absent from this list because DefineProperties writes them as an
    // entry of their own.
    table.Add("Variables", &T::Variables, &T::SetVariablesProperty).Stored(&T::IsSavingWhole);
    table.Add("BackgroundColorChangers", &T::BackgroundColorChangers, &T::SetBackgroundColorChangersProperty)
        .Stored(&T::StoreBackgroundColorChangers);
    table.Add("CrossTabulation", &T::GetCrossTabulation, &T::SetCrossTabulationProperty).Stored(&T::IsSavingWhole);
    table.Add("QueriesVisible", &T::QueriesVisible).Default(false);
    table.Add("Processed", &T::Processed).Default(false);
}

// An empty collection is not written.
bool TQXReportTableItemInfo::StoreRowGenerationRules() const
{
    return FRowGenerationRules->Count() > 0 && IsSavingWhole();
}

bool TQXReportTableItemInfo::StoreBackgroundColorChangers() const
{
    return FBackgroundColorChangers->Count() > 0 && IsSavingWhole();
}

// --- Template data

TQXCrossTab* TQXReportTableItemInfo::GetCrossTabulation() const
{
    // The member is mutable so that this const getter can fill it. The pointer returned stays good
    // only until SetCrossTabulationProperty gets null or the table is disposed of.
    if (!FCrossTabulation)
        FCrossTabulation = fw::Make<TQXCrossTab>(const_cast<TQXReportTableItemInfo*>(this));
    return FCrossTabulation.get();
}

TQXReportTableCellData* TQXReportTableItemInfo::GetReportCells(int row, int col) const
{
    return dynamic_cast<TQXReportTableCellData*>(GetCells(row, col));
}

void TQXReportTableItemInfo::ClearVariables()
{
    FVariables->Clear();
}

// Copies into the existing collection instead of swapping it, so pointers to the collection itself
// remain valid and the rules keep this table as theirs.
void TQXReportTableItemInfo::SetRowGenerationRulesProperty(const TQXRowGenerationRules* value)
{
    if (value == FRowGenerationRules.get())
        return;
    if (value)
        FRowGenerationRules->Assign(value);
    else
        FRowGenerationRules->Clear();
}

void TQXReportTableItemInfo::SetBackgroundVisualizersProperty(TQXReportValueVisualizers* value)
{
    // Passing the table's own collection must do nothing, since assigning a collection to itself
    // could empty it before it is read.
    if (value == FBackgroundVisualizers.get())
        return;
    // Ids are copied too, because cells hold ids: with fresh ones a cell could lose its diagram or
    // show another.
    if (value)
        FBackgroundVisualizers->AssignWithId(*value);
    else
        FBackgroundVisualizers->Clear();
    // May follow notifications that moved the stamp already. That does no harm, as stamps are only
    // compared for equality.
    VisualizersChanged();
}

// No stamp is involved, because layouts keep no sizes for colour scales.
void TQXReportTableItemInfo::SetBackgroundColorChangersProperty(TQXReportColorChangers* value)
{
    if (value == FBackgroundColorChangers.get())
        return;
    if (value)
        FBackgroundColorChangers->AssignWithId(*value);
    else
        FBackgroundColorChangers->Clear();
}

void TQXReportTableItemInfo::SetVariablesProperty(const TQXStringList* value)
{
    if (value == FVariables.get())
        return;
    // The own-list test above has to come first; clearing would otherwise destroy the lines about
    // to be copied.
    ClearVariables();
    if (value)
        for (int i = 0; i < value->Count(); ++i)
            FVariables->Add(value->Get(i));
}

void TQXReportTableItemInfo::SetCrossTabulationProperty(const TQXCrossTab* value)
{
    if (!value) {
        FCrossTabulation.reset();
        return;
    }
    if (value != FCrossTabulation.get())
        GetCrossTabulation()->Assign(value);
}

// Moves the objects in two passes. After the first both lists refer to the same objects; the
// second takes them from the source, so that clearing the source later cannot free what the target
// now holds. Old contents of the target are dropped first.
void AssignStringListAndClearObjects(TQXStringList& source, TQXStringList& target)
{
    // Without this test the Clear below would empty the source as well.
    if (&source == &target)
        return;
    target.Clear();
    for (int i = 0; i < source.Count(); ++i)
        target.AddObject(source.Get(i), source.GetObject(i));
    for (int i = 0; i < source.Count(); ++i)
        source.PutObject(i, nullptr);
}

// --- Undoable replacement

folian::TQXEditQXData* TQXReportTableItemInfo::BeginTableUndo(int& itemNo)
{
    if (!State().Has(folian::qxtsInserted) || !IsInEditor())
        return nullptr;
    auto* data = dynamic_cast<folian::TQXEditQXData*>(Rows()->FMainQXData);
    if (!data)
        return nullptr;
    itemNo = GetMyItemNo();
    // Opened before any record is added, so that the record falls into this table step.
    data->BeginUndoSequence(folian::qxutTable, true);
    return data;
}

namespace {

/// A record of `Record` for the table's item in the document that records the table's changes, after opening
/// a table step there; null when nothing records.
template <class Record> Record* AddRecord(folian::TQXEditQXData* data, int itemNo)
{
    // The two false arguments are the record's AffectSize and AffectWidth: replacing template data
    // leaves the layout as it is. Callers must test for null and still make the change, which then
    // simply has no undo.
    return data ? folian::AddTableUndoInfo<Record>(*data, itemNo, false, false) : nullptr;
}

} // namespace

void TQXReportTableItemInfo::SetRowGenerationRules(const TQXRowGenerationRules* value)
{
    int itemNo = -1;
    folian::TQXEditQXData* data = BeginTableUndo(itemNo);
    // The old rules must be copied before the setter below overwrites them in place.
    if (auto* record = AddRecord<TQXUndoModifyRowGenerationRules>(data, itemNo))
        record->Rules->Assign(FRowGenerationRules.get());
    SetRowGenerationRulesProperty(value);
    Changed();
}

// Objects are moved, not copied. If the table holds "a=1" with object X and value holds "b=2" with
// object Y, the record ends with a=1 and X, the table with b=2 and Y, and value keeps its line
// without an object.
void TQXReportTableItemInfo::SetVariables(TQXStringList* value)
{
    // The table's own list is its value already; taking its objects into a record would lose them.
    if (value == FVariables.get())
        return;
    int itemNo = -1;
    folian::TQXEditQXData* data = BeginTableUndo(itemNo);
    // Runs before the list is overwritten, since clearing it with its objects still attached would
    // free them and leave undo nothing to put back.
    if (auto* record = AddRecord<TQXUndoModifyVariables>(data, itemNo))
        AssignStringListAndClearObjects(*FVariables, *record->Variables);
    if (value)
        AssignStringListAndClearObjects(*value, *FVariables);
    else
        ClearVariables();
    Changed();
}

void TQXReportTableItemInfo::SetBackgroundVisualizers(TQXReportValueVisualizers* value)
{
    int itemNo = -1;
    folian::TQXEditQXData* data = BeginTableUndo(itemNo);
    // The record keeps the ids as well, so that after undo the cells' ids find the same diagrams
    // again.
    if (auto* record = AddRecord<TQXUndoModifyVisualizers>(data, itemNo))
        record->Visualizers->AssignWithId(*FBackgroundVisualizers);
    SetBackgroundVisualizersProperty(value);
    Changed();
}

void TQXReportTableItemInfo::SetBackgroundColorChangers(TQXReportColorChangers* value)
{
    int itemNo = -1;
    folian::TQXEditQXData* data = BeginTableUndo(itemNo);
    if (auto* record = AddRecord<TQXUndoModifyColorChangers>(data, itemNo))
        record->ColorChangers->AssignWithId(*FBackgroundColorChangers);
    SetBackgroundColorChangersProperty(value);
    Changed();
}

void TQXReportTableItemInfo::SetCrossTabulation(const TQXCrossTab* value)
{
    int itemNo = -1;
    folian::TQXEditQXData* data = BeginTableUndo(itemNo);
    // Asking for the definition makes an empty one where there was none, so undo then puts back an
    // empty definition, not a missing one.
    if (auto* record = AddRecord<TQXUndoModifyCrossTab>(data, itemNo))
        record->CrossTab->Assign(GetCrossTabulation());
    SetCrossTabulationProperty(value);
    Changed();
}

// --- Undoable cell properties

void TQXReportTableItemInfo::SetCellDataQuery(const fw::UnicodeString& value, int row, int col)
{
    SetCellStrProperty(GetMyItemNo(), u"DataQuery", value, row, col);
}

void TQXReportTableItemInfo::SetCellName(const fw::UnicodeString& value, int row, int col)
{
    SetCellStrProperty(GetMyItemNo(), u"Name", value, row, col);
}

void TQXReportTableItemInfo::SetCellVisualizer(TQXValueVisualizerId id, int row, int col)
{
    SetCellIntProperty(-1, u"VisualizerId", id, row, col, false, false);
}

void TQXReportTableItemInfo::SetCellColorChanger(TQXValueVisualizerId id, int row, int col)
{
    SetCellIntProperty(-1, u"ColorChangerId", id, row, col, false, false);
}

void TQXReportTableItemInfo::SetCellHighlightColor(fw::TAlphaColor value, int row, int col)
{
    SetCellIntProperty(GetMyItemNo(), u"HighlightAlphaColor", value, row, col, false, false);
}

// --- Copying and units

void TQXReportTableItemInfo::AssignProperties(const folian::TQXTableItemInfo& source)
{
    if (const auto* table = dynamic_cast<const TQXReportTableItemInfo*>(&source)) {
        SetVariablesProperty(table->Variables());
        SetRowGenerationRulesProperty(table->RowGenerationRules());
        // Requesting the source's definition may create an empty one in the source, and the copy
        // then gets one too.
        SetCrossTabulationProperty(table->GetCrossTabulation());
        QueriesVisible = table->QueriesVisible;
        Processed = table->Processed;
    }
    folian::TQXTableItemInfo::AssignProperties(source);
}

void TQXReportTableItemInfo::ConvertToDifferentUnits(
    folian::TQXStyle* style, folian::TQXStyleUnits oldUnits, folian::TQXStyleUnits newUnits, bool recursive)
{
    folian::TQXTableItemInfo::ConvertToDifferentUnits(style, oldUnits, newUnits, recursive);
    // Diagrams need the style for their conversion and take it by reference, so without one only
    // the base's conversion takes place.
    if (!style)
        return;
    for (int i = 0; i < FBackgroundVisualizers->Count(); ++i)
        FBackgroundVisualizers->Items(i)->ConvertToDifferentUnits(*style, oldUnits, newUnits);
}

// Goes through the property setters instead of writing to the cell, so that each value can be
// undone. A plain source cell leaves the target's report values as they were.
void TQXReportTableItemInfo::DoAssignCellAttributes(
    int itemNo, int row, int col, const TQXTableCellData& sourceCell, bool affectSize, int divColSpan, int divRowSpan)
{
    folian::TQXTableItemInfo::DoAssignCellAttributes(itemNo, row, col, sourceCell, affectSize, divColSpan, divRowSpan);
    const auto* source = dynamic_cast<const TQXReportTableCellData*>(&sourceCell);
    if (!source)
        return;
    SetCellDataQuery(source->DataQuery, row, col);
    SetCellIntProperty(itemNo, u"VisualizerId", source->VisualizerId, row, col, false, false);
    SetCellIntProperty(itemNo, u"ColorChangerId", source->ColorChangerId, row, col, false, false);
    SetCellHighlightColor(source->HighlightColor, row, col);
}

// --- Registration

namespace {
// Counts start-ups not yet matched by a shutdown.
int ReportTableUnitEntries = 0;
} // namespace

void QXReportTableUnitStartup()
{
    // Only the step from 0 to 1 registers. After two start-ups the count is 2, the first shutdown
    // merely lowers it to 1, and the second unregisters the item class.
    if (ReportTableUnitEntries++ > 0)
        return;
    fw::RegisterClass<TQXReportTableItemInfo>();
    fw::RegisterClass<TQXReportTableCellData>();
    fw::RegisterClass<TQXRowGenerationRule>();
    fw::RegisterClass<TQXRowGenerationNestedRule>();
    fw::RegisterClass<TQXCrossTabLevel>();
    // Ties the item kind to the class, so that a document can create the right item from the
    // stored number.
    folian::RegisterFolianItemClass(qxikReportTable, fw::ClassOf<TQXReportTableItemInfo>());
}

void QXReportTableUnitShutdown()
{
    // A shutdown without a start-up must not push the count below zero, or the next start-up would
    // count from the wrong value.
    if (ReportTableUnitEntries == 0)
        return;
    --ReportTableUnitEntries;
    if (ReportTableUnitEntries > 0)
        return;
    folian::UnregisterFolianItemClass(fw::ClassOf<TQXReportTableItemInfo>());
}

} // namespace tabulon
