// Report tables from native-format documents: the bytes are loaded into an editor, and every report table in
// it is tested for validity at every depth, painted as a template with its markers and as a generated table
// with its diagrams, printed, written as HTML and in both storage modes (which must load back), and changed
// through each of its undoable setters, which are then undone and redone. Then the document is loaded
// afresh and generated over a fixed dataset ("Orders": Name, Qty, Price; "Lines": Amount, one record Null),
// and the report is painted, printed and saved. Stored numbers that do not fit the table must fail the
// tests, never index past the grid; generation must end with a Boolean whatever the table holds.

#include "FuzzEntry.h"
#include "FuzzPrinting.h"
#include "FuzzViewer.h"

#include "document/fmxQXDataRootPropsEx.h"
#include "editor/fmxFolianEdit.h"
#include "report/data/fmxQXReportDataProvider.h"
#include "report/generator/fmxQXReportDocObject.h"
#include "report/generator/fmxQXReportGenerator.h"
#include "report/generator/fmxQXReportStartup.h"
#include "report/generator/fmxQXReportTable.h"
#include "report/visuals/fmxQXReportValueVisualizers.h"

#include "framework/core/fwStream.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

using namespace tabulon;

// A shown form with one editor that fills it. The members are destroyed in reverse order, so the
// form, and the editor that holds a bare pointer to the style sheet, go before the sheet and the
// host. Keep that order when adding members.
struct EditorWindow {
    fw::THeadlessHost Host;
    fw::Owned<folian::TQXStyle> Style = fw::Make<folian::TQXStyle>(nullptr);
    fw::Owned<fw::TForm> Form = fw::Make<fw::TForm>();
    folian::TFolianEdit* Editor = nullptr;

    EditorWindow()
    {
        // Comes before the editor exists, so that the report startup has been done by the time a
        // document is loaded. It runs again for each window, so it must bear repetition.
        QXReportStartup();
        Form->SetBounds(0, 0, folian::fuzz::Window::Width, 300);
        Editor = Form->AddChild(fw::Make<folian::TFolianEdit>());
        Editor->SetAlign(fw::alClient);
        Editor->SetStyle(Style.get());
        Form->Show();
    }

    // Looks only at the items of the root document, so a report table nested in a cell is not
    // returned. The pointers belong to the document; callers ask again after steps that may change
    // it instead of keeping a list.
    std::vector<TQXReportTableItemInfo*> Tables() const
    {
        std::vector<TQXReportTableItemInfo*> tables;
        folian::TCustomQXData& data = *Editor->QXData();
        for (int i = 0; i < data.GetItemCount(); ++i)
            if (auto* table = dynamic_cast<TQXReportTableItemInfo*>(data.GetItem(i)))
                tables.push_back(table);
        return tables;
    }

    // Formatting comes first, as a load or a changed table leaves the layout behind the contents.
    // The picture is dropped: only the work of painting it counts.
    void Paint()
    {
        Editor->Format();
        fw::TBitmap picture = Host.Render(*Form);
        (void)picture;
    }

    // Sets the storage option on the document itself and leaves it so; each call chooses its mode
    // anew, so calls do not depend on one another. A save that fails ends the process.
    fw::RawByteString Saved(bool binary)
    {
        folian::TQXFOptions& options = Editor->QXData()->GetRootProperties()->QXFOptions;
        binary ? options.Include(folian::qxfoSaveBinary) : options.Exclude(folian::qxfoSaveBinary);
        fw::TMemoryStream stream;
        if (!Editor->SaveQXFToStream(stream, false))
            std::abort();
        return fw::RawByteString(stream.View());
    }
};

/// The fixed dataset of the generation.
class RowsProcessor : public TQXReportQueryProcessor {
public:
    // Each row needs a value for each name, in the same order, since a field is looked up in a row
    // by its column.
    RowsProcessor(std::vector<fw::UnicodeString> names, std::vector<std::vector<fw::Variant>> rows)
        : FNames(std::move(names)), FRows(std::move(rows))
    {
    }
    bool Execute() override { return true; }
    int GetRecordCount() override { return int(FRows.size()); }
    bool MoveToFirstRecord() override
    {
        FRow = 0;
        return !FRows.empty();
    }
    // Steps past the last row and answers false there. Value() then finds no row and gives Null.
    bool MoveToNextRecord() override { return ++FRow < int(FRows.size()); }
    bool MoveBy(std::uint32_t distance) override
    {
        // Added in 64 bits, then held to the row count, so that a huge distance cannot overflow.
        // With four rows and the cursor at 1, a distance of 2 gives row 3 and true, while
        // 4000000000 gives 4 and false.
        FRow = int(std::min<std::int64_t>(std::int64_t(FRow) + distance, std::int64_t(FRows.size())));
        return FRow < int(FRows.size());
    }
    // A field's key is its column plus one, so no column has key 0. A name that matches no column,
    // compared without regard to case, answers an empty field rather than throwing.
    TQXReportField GetField(fw::UnicodeView name) override
    {
        for (std::size_t i = 0; i < FNames.size(); ++i)
            if (fw::SameText(FNames[i], name))
                return MakeField(i + 1);
        return {};
    }
    TQXReportField GetField(int index) override
    {
        // Unlike the lookup by name, a bad index throws.
        if (index < 0 || index >= int(FNames.size()))
            throw fw::EListError("no such field");
        return MakeField(std::uintptr_t(index) + 1);
    }
    TQXReportFieldType GetFieldType(TQXReportField field) override
    {
        // Keys, not names, decide the type. In "Orders", 1 is text, 2 integer and 3 float. "Lines"
        // has a single column, so the size test keeps its key 1 from being text and Amount becomes
        // an integer.
        return FieldKey(field) == 1 && FNames.size() > 1 ? qxrftText : FieldKey(field) == 3 ? qxrftFloat : qxrftInteger;
    }
    fw::UnicodeString GetFieldName(TQXReportField field) override { return FNames.at(FieldKey(field) - 1); }
    int GetFieldCount() override { return int(FNames.size()); }
    fw::UnicodeString GetAsString(TQXReportField field) override { return VarToUStr(Value(field)); }
    std::int64_t GetAsInteger(TQXReportField field) override { return Value(field).AsInt64(); }
    double GetAsFloat(TQXReportField field) override { return Value(field).AsDouble(); }
    bool GetAsBoolean(TQXReportField field) override { return Value(field).AsBoolean(); }
    fw::TDateTime GetAsDateTime(TQXReportField field) override { return Value(field).AsDouble(); }
    bool IsFieldEmpty(TQXReportField field) override { return Value(field).IsUnassignedOrNull(); }

private:
    // All the typed getters read through here, so a cursor off either end gives them Null instead
    // of an index past the rows. A key that fits no column makes at() throw.
    fw::Variant Value(TQXReportField field) const
    {
        if (FRow < 0 || FRow >= int(FRows.size()))
            return fw::Variant::Null();
        return FRows[std::size_t(FRow)].at(FieldKey(field) - 1);
    }

    std::vector<fw::UnicodeString> FNames;
    std::vector<std::vector<fw::Variant>> FRows;
    // The current row, counted from 0. The row count or more means past the end.
    int FRow = 0;
};

class RowsProvider : public TQXReportDataProvider {
public:
    using TQXReportDataProvider::TQXReportDataProvider;

    // Each call makes a new processor with its own cursor, so a "Lines" query run inside another
    // "Lines" query does not move the outer one. Other query names answer null.
    fw::Owned<TQXReportQueryProcessor> CreateQueryProcessor(fw::UnicodeView dataQuery) override
    {
        // Ann comes twice with Bob between, so equal names are not neighbours; the prices include
        // a negative and a zero.
        if (fw::SameText(dataQuery, u"Orders"))
            return fw::Make<RowsProcessor>(std::vector<fw::UnicodeString>{u"Name", u"Qty", u"Price"},
                std::vector<std::vector<fw::Variant>>{{u"Ann", std::int64_t(3), 2.5}, {u"Bob", std::int64_t(1), 7.0},
                    {u"Ann", std::int64_t(2), -1.0}, {u"Cy", std::int64_t(9), 0.0}});
        if (fw::SameText(dataQuery, u"Lines"))
            return fw::Make<RowsProcessor>(std::vector<fw::UnicodeString>{u"Amount"},
                std::vector<std::vector<fw::Variant>>{{std::int64_t(4)}, {fw::Variant::Null()}, {std::int64_t(10)}});
        return nullptr;
    }
};

/// Generates the document of `data` over the fixed dataset, then paints, prints and saves the report.
void Generate(fw::ByteView data)
{
    EditorWindow window;
    fw::TByteViewStream stream(data);
    // The result is ignored: a report is generated from whatever part of the bytes was read.
    folian::fuzz::Tolerate([&] { (void)window.Editor->LoadQXFFromStream(stream); });
    // Declared before the generator, which gets only a bare pointer to it, and so destroyed after
    // it.
    auto provider = fw::Make<RowsProvider>(nullptr);
    auto generator = fw::Make<TQXReportGenerator>(nullptr);
    generator->SetDataProvider(provider.get());
    int errors = 0;
    // Bounds the work on a template full of faults: errors 1 to 199 let the generation go on, the
    // 200th asks it to stop.
    generator->OnError = [&](TCustomQXReportGenerator*, TQXReportGeneratorError, fw::UnicodeView, fw::TObject*,
                             bool& proceed) { proceed = ++errors < 200; };
    (void)generator->Execute(window.Editor, false);
    window.Paint();
    folian::fuzz::PrintPages(*window.Editor);
    // Kept in a variable, so that the bytes outlive the stream that reads them below.
    const fw::RawByteString saved = window.Saved(false);
    EditorWindow again;
    fw::TByteViewStream written(saved);
    if (!again.Editor->LoadQXFFromStream(written))
        std::abort();
}

/// The tests of a rule and its sub-rules at every depth; they answer, whatever the numbers.
void TestRule(TQXRowGenerationCustomRule& rule)
{
    (void)rule.IsValid();
    (void)rule.IsValidPosition();
    (void)rule.OverlapSiblings();
    (void)rule.AreSubRulesValid();
    (void)rule.GetPositionInTable();
    // Copied columns exist only on top-level rules; nested ones get just the common tests above.
    if (auto* top = dynamic_cast<TQXRowGenerationRule*>(&rule)) {
        (void)top->GetCopyCount();
        (void)top->IsValidColCopy();
    }
    for (int i = 0; i < rule.SubRules()->Count(); ++i)
        TestRule(*rule.SubRules()->Items(i));
}

// The answers are dropped, as loaded numbers may rightly fail the tests. What counts is that each
// call returns.
void TestTable(TQXReportTableItemInfo& table)
{
    for (int i = 0; i < table.RowGenerationRules()->Count(); ++i)
        TestRule(*table.RowGenerationRules()->Items(i));
    (void)table.RowGenerationRules()->GetFirstRow();
    (void)table.GetCrossTabulation()->IsValid();
    (void)table.GetCrossTabulation()->IsValidPosition();
}

/// Each undoable setter with a copy of what the table holds, or with nothing.
void ChangeUnderUndo(TQXReportTableItemInfo& table, int round)
{
    // The lists passed to the setters are local and die with this function, so a setter must copy
    // what it keeps. As the copy starts from the table's present rules, the second round adds a
    // rule to those of the first.
    auto rules = fw::Make<TQXRowGenerationRules>(nullptr);
    rules->Assign(table.RowGenerationRules());
    rules->Add()->DataQuery = u"added";
    table.SetRowGenerationRules(rules.get());
    auto diagrams = fw::Make<visuals::TQXReportValueVisualizers>();
    // Cells name their diagram by id, so the copy is taken together with the ids.
    diagrams->AssignWithId(*table.BackgroundVisualizers());
    table.SetBackgroundVisualizers(round == 0 ? diagrams.get() : nullptr);
    auto scales = fw::Make<visuals::TQXReportColorChangers>();
    scales->AssignWithId(*table.BackgroundColorChangers());
    scales->Add();
    table.SetBackgroundColorChangers(scales.get());
    auto variables = fw::Make<folian::TQXStringList>();
    variables->Add(u"Name=Value");
    table.SetVariables(variables.get());
    // Null in the first round, the table's own object in the second, so the setter must also bear
    // a source that is its target. The diagrams above take null in the opposite round.
    table.SetCrossTabulation(round == 0 ? nullptr : table.GetCrossTabulation());
    // A loaded table may have no cells, and then there is no cell 0, 0 to change.
    if (table.GetRowCount() > 0 && table.GetColCount() > 0) {
        table.SetCellDataQuery(u"cell", 0, 0);
        table.SetCellName(u"name", 0, 0);
        table.SetCellVisualizer(-1, 0, 0);
        table.SetCellColorChanger(1, 0, 0);
        table.SetCellHighlightColor(0x80FF0000, 0, 0);
    }
}

void Run(fw::ByteView data)
{
    EditorWindow window;
    fw::TByteViewStream stream(data);
    folian::fuzz::Tolerate([&] { (void)window.Editor->LoadQXFFromStream(stream); });
    // Without a report table at the root the generation below is skipped too.
    if (window.Tables().empty())
        return;
    QXReportSetHighlightRules(window.Editor, true);
    for (TQXReportTableItemInfo* table : window.Tables()) {
        TestTable(*table);
        // The first rule and the cross tab are both marked as selected, so the painting below
        // meets both selections. Null stands for no rule.
        table->SelectedRule
            = table->RowGenerationRules()->Count() > 0 ? table->RowGenerationRules()->Items(0) : nullptr;
        table->CrossTabSelected = true;
    }
    window.Paint();
    // Ends with true, so the tables are still marked as processed when they are saved below.
    for (bool processed : {false, true}) {
        for (TQXReportTableItemInfo* table : window.Tables())
            table->Processed = processed;
        window.Paint();
        folian::fuzz::PrintPages(*window.Editor);
    }
    folian::fuzz::SaveAndReadPages(*window.Editor);
    for (bool binary : {false, true}) {
        const fw::RawByteString saved = window.Saved(binary);
        EditorWindow again;
        fw::TByteViewStream written(saved);
        if (!again.Editor->LoadQXFFromStream(written))
            std::abort();
    }

    // Counted before the changes, so that only their own entries are undone. With 2 entries before
    // and 14 after, 12 are undone and the same 12 redone.
    const int steps = window.Editor->EditData()->UndoList->Count();
    for (int round = 0; round < 2; ++round)
        for (TQXReportTableItemInfo* table : window.Tables())
            folian::fuzz::Tolerate([&] { ChangeUnderUndo(*table, round); });
    const int made = window.Editor->EditData()->UndoList->Count() - steps;
    // No edit may come between the undoing and the redoing, as a new edit would normally discard
    // what can be redone; painting is not one.
    for (int i = 0; i < made; ++i)
        window.Editor->Undo();
    window.Paint();
    for (int i = 0; i < made; ++i)
        window.Editor->Redo();
    for (TQXReportTableItemInfo* table : window.Tables())
        TestTable(*table);
    window.Paint();
    // Starts from the input bytes in a new window, so the changes made above do not reach the
    // generation.
    Generate(data);
}

// --- Seeds

/// A 6 × 5 template with a rule of two rows and a sub-rule with a sub-rule, copied columns, a cross tab in
/// `mode`, a diagram of each kind and a colour scale in cells, and variables.
fw::Owned<TQXReportTableItemInfo> SeedTable(folian::TCustomQXData& doc, TQXColGenerationType mode)
{
    auto table = fw::Make<TQXReportTableItemInfo>(6, 5, &doc);
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 5; ++c) {
            auto* cell = table->GetCells(r, c);
            cell->Clear();
            cell->AddNL(u"{Name}", 0, 0);
        }
    table->SpanCell(0, 1, 1, 3);
    TQXRowGenerationRule& rule = *table->RowGenerationRules()->Add();
    rule.DataQuery = u"Orders";
    // Three of the six rows, which leaves template rows outside the rule both before and after it.
    rule.FirstRow = 2;
    rule.RowCount = 3;
    rule.KeyFieldNames = u"Name";
    rule.CopyFirstCol = 1;
    rule.CopyColCount = 1;
    rule.CopySpacingColCount = 1;
    rule.GetScript(qxrsBeforeRecord)->Add(u"n := n + 1");
    TQXRowGenerationNestedRule& sub = *rule.SubRules()->Add();
    sub.DataQuery = u"Lines";
    sub.FirstRow = 1;
    sub.RowCount = 2;
    sub.SkipLeftColCount = 1;
    TQXRowGenerationNestedRule& inner = *sub.SubRules()->Add();
    inner.DataQuery = u"Lines";
    inner.FirstRow = 1;
    inner.SkipRightColCount = 1;
    inner.MergeWithPrevious = true;
    TQXCrossTab& crossTab = *table->GetCrossTabulation();
    crossTab.ColumnGenerationType = mode;
    crossTab.Column = 1;
    crossTab.TextForEmptyCells = u"-";
    TQXCrossTabLevel& level = *crossTab.Levels()->Add();
    level.FieldName = u"Qty";
    level.DataQuery = u"Lines";
    // Steps of 3 from 1 meet the maximum exactly: 1, 4, 7, 10. The level carries a field, a query
    // and a range together, so one template serves all the modes.
    level.MinValue = 1;
    level.MaxValue = 10;
    level.Step = 3;
    table->Variables()->Add(u"Title=Seed");
    auto& diagrams = *table->BackgroundVisualizers();
    const std::vector<visuals::TQXReportCustomValueVisualizer*> kinds
        = {diagrams.Add<visuals::TQXReportBarVisualizer>(), diagrams.Add<visuals::TQXReportAreaSizeVisualizer>(),
            diagrams.Add<visuals::TQXReportGaugeVisualizer>(), diagrams.Add<visuals::TQXReportPieVisualizer>(),
            diagrams.Add<visuals::TQXReportColoredShapeVisualizer>(),
            diagrams.Add<visuals::TQXReportShapeRepeaterVisualizer>(),
            diagrams.Add<visuals::TQXReportSignalStrengthVisualizer>()};
    auto* scale = table->BackgroundColorChangers()->Add();
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        // Fills row 1 and runs on into row 2: diagrams 0 to 4 go to columns 0 to 4 of row 1,
        // diagrams 5 and 6 to columns 0 and 1 of row 2. Their values run from 0 to 90 in steps of
        // 15, and all share one colour scale.
        auto* cell = table->GetReportCells(1 + int(i) / 5, int(i) % 5);
        cell->VisualizerId = kinds[i]->GetId();
        cell->ColorChangerId = scale->GetId();
        cell->Value = int(i) * 15;
    }
    // The last cell of the grid, which tests the far edge of both indexes.
    table->GetReportCells(5, 4)->DataQuery = u"Lines";
    table->GetReportCells(5, 4)->HighlightColor = 0x80FF8000;
    return table;
}

std::vector<fw::RawByteString> Seeds()
{
    std::vector<fw::RawByteString> seeds;
    for (TQXColGenerationType mode :
        {qxcgtAutoSeparate, qxcgtAutoGroup, qxcgtDataQuerySeparate, qxcgtDataQueryCascade, qxcgtRange}) {
        EditorWindow window;
        window.Editor->AddNL(u"Report", 0, 0);
        auto table = SeedTable(*window.Editor->QXData(), mode);
        // The document takes over the table here; it was made for this window's data and must not
        // be added to another's.
        window.Editor->AddItem({}, fw::Owned<folian::TCustomQXItemInfo>(table.release()));
        window.Editor->Format();
        // The first and last modes are stored as binary and the three between as text, so both
        // forms are seeded without storing each table twice.
        seeds.push_back(window.Saved(mode == qxcgtRange || mode == qxcgtAutoSeparate));
    }
    return seeds;
}

const folian::fuzz::Entry entry("reporttable", Run, Seeds);

} // namespace
