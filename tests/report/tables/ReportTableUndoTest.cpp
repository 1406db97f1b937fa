// Changes of a report table in an editor: each replacement of rules, variables, diagrams, colour scales or
// cross tab, and each change of a cell's report properties, is one undo step; undo gives the old value back
// with the ids that cells name, redo the new one. Copying leaves diagrams and colour scales alone.

#include "ReportTableFixture.h"

#include "tables/fmxQXTable.h"

#include "framework/core/fwException.h"

#include <functional>
#include <string>

namespace tabulon {
namespace {

using testing::ReportTableTest;

std::string Utf8(fw::UnicodeView s)
{
    return fw::UnicodeToUtf8(s);
}

/// What the five parts and cell (0, 0) hold, ids included, as one line.
std::string Describe(TQXReportTableItemInfo& table)
{
    // The line follows a fixed order, so two states compare as plain strings. A table from
    // Prepared() starts as "rules old/0; vars A=1; diagrams", followed by the class and id of the
    // bar. Rules show their query and the number of their sub-rules; a change inside a sub-rule
    // that keeps the number does not show.
    std::string s = "rules";
    const TQXRowGenerationRules& rules = *table.RowGenerationRules();
    for (int i = 0; i < rules.Count(); ++i)
        s += " " + Utf8(rules.Items(i)->DataQuery) + "/" + std::to_string(rules.Items(i)->SubRules()->Count());
    s += "; vars";
    // An object shows as "+obj" and not by its address, so a swap of one object for another goes
    // unnoticed here; TheObjectsOfVariablesMoveAndComeBack compares the pointers instead.
    for (int i = 0; i < table.Variables()->Count(); ++i)
        s += " " + Utf8(table.Variables()->Get(i)) + (table.Variables()->GetObject(i) ? "+obj" : "");
    s += "; diagrams";
    for (int i = 0; i < table.BackgroundVisualizers()->Count(); ++i) {
        auto* item = table.BackgroundVisualizers()->Items(i);
        s += " " + std::string(item->ClassName()) + "#" + std::to_string(item->GetId());
    }
    s += "; scales";
    for (int i = 0; i < table.BackgroundColorChangers()->Count(); ++i)
        s += " #" + std::to_string(table.BackgroundColorChangers()->Items(i)->GetId());
    // The result may be null, which prints "none"; a definition without levels prints its count of
    // 0 and its text, so the two states stay distinct.
    const TQXCrossTab* crossTab = table.FindCrossTabulation();
    s += "; cross tab "
        + (crossTab ? std::to_string(crossTab->Levels()->Count()) + " " + Utf8(crossTab->TextForEmptyCells)
                    : std::string("none"));
    // Cell (0, 0) must exist, since the pointer is dereferenced unchecked. The diagram and scale
    // are printed as looked-up indexes, so the text also changes when the lists no longer hold the
    // id that the cell names.
    const TQXReportTableCellData& cell = *table.GetReportCells(0, 0);
    s += "; cell " + Utf8(cell.DataQuery) + "|" + Utf8(cell.Name) + "|" + std::to_string(cell.GetVisualizerIndex())
        + "|" + std::to_string(cell.GetColorChangerIndex()) + "|" + std::to_string(cell.HighlightColor);
    return s;
}

class ReportTableUndo : public ReportTableTest {
protected:
    /// A 2 × 2 table with a rule, a variable, a diagram and a colour scale that cell (0, 0) names.
    TQXReportTableItemInfo& Prepared()
    {
        auto& table = Insert(2, 2);
        table.RowGenerationRules()->Add()->DataQuery = u"old";
        table.Variables()->Add(u"A=1");
        auto* bar = table.BackgroundVisualizers()->Add<visuals::TQXReportBarVisualizer>();
        auto* scale = table.BackgroundColorChangers()->Add();
        // The cell refers to the diagram and the scale by id, so undo has to bring the list items
        // back with their old ids, or the cell's references would no longer resolve as before.
        table.GetReportCells(0, 0)->VisualizerId = bar->GetId();
        table.GetReportCells(0, 0)->ColorChangerId = scale->GetId();
        // The definition has to exist before the edit: an absent one that goes through the undo
        // list can come back as an empty one, as the removal test shows, and the text comparison
        // would then fail.
        table.GetCrossTabulation()->TextForEmptyCells = u"old";
        return table;
    }

    // Runs one edit and compares descriptions through undo, redo and a second undo. The ASSERT
    // lines return from this helper and not from the test, so a caller's loop goes on with its
    // next case; `name` tells which one failed.
    void ExpectUndoable(TQXReportTableItemInfo& table, const char* name, const std::function<void()>& edit)
    {
        const std::string before = Describe(table);
        const int steps = Data().UndoList->Count();
        edit();
        const std::string after = Describe(table);
        // Without a visible change the comparisons below would pass even if undo did nothing.
        ASSERT_NE(after, before) << name;
        ASSERT_EQ(Data().UndoList->Count(), steps + 1) << name;
        EXPECT_TRUE(table.State().Has(folian::qxtsModified)) << name;
        Editor->Undo();
        EXPECT_EQ(Describe(table), before) << name;
        Editor->Redo();
        EXPECT_EQ(Describe(table), after) << name;
        // The second undo shows that the record made by the redo also holds the complete old
        // value.
        Editor->Undo();
        EXPECT_EQ(Describe(table), before) << name;
    }
};

TEST_F(ReportTableUndo, EachSetterIsOneStepThatKeepsIds)
{
    struct Case {
        const char* Name;
        std::function<void(TQXReportTableItemInfo&)> Edit;
    };
    // The edits of cell ids pick values that change the looked-up index: -1 is what a reset cell
    // holds, and 12345 stands for an id that no scale of the table has.
    const Case cases[] = {
        {"rules",
            [](TQXReportTableItemInfo& t) {
                // The new rules are a local object that is gone when the lambda returns, while the
                // table is described afterwards, so the setter must not keep this pointer.
                auto rules = fw::Make<TQXRowGenerationRules>(nullptr);
                TQXRowGenerationRule* rule = rules->Add();
                rule->DataQuery = u"new";
                rule->SubRules()->Add()->DataQuery = u"detail";
                t.SetRowGenerationRules(rules.get());
            }},
        {"variables",
            [](TQXReportTableItemInfo& t) {
                auto vars = fw::Make<folian::TQXStringList>();
                vars->Add(u"B=2");
                t.SetVariables(vars.get());
            }},
        {"diagrams",
            [](TQXReportTableItemInfo& t) {
                auto diagrams = fw::Make<visuals::TQXReportValueVisualizers>();
                diagrams->Add<visuals::TQXReportPieVisualizer>();
                diagrams->AssignWithId(*t.BackgroundVisualizers()); // the cell's id stays known
                // Added after the ids are taken over, so the new list differs from the table's by
                // at least this item.
                diagrams->Add<visuals::TQXReportGaugeVisualizer>();
                t.SetBackgroundVisualizers(diagrams.get());
            }},
        {"no diagrams", [](TQXReportTableItemInfo& t) { t.SetBackgroundVisualizers(nullptr); }},
        {"colour scales",
            [](TQXReportTableItemInfo& t) {
                // One scale replaces one scale, so the description differs by ids alone; the case
                // relies on the new scale not getting the id of the old one.
                auto scales = fw::Make<visuals::TQXReportColorChangers>();
                scales->Add();
                t.SetBackgroundColorChangers(scales.get());
            }},
        {"cross tab",
            [](TQXReportTableItemInfo& t) {
                auto crossTab = fw::Make<TQXCrossTab>(nullptr);
                crossTab->Levels()->Add()->FieldName = u"Month";
                crossTab->TextForEmptyCells = u"new";
                t.SetCrossTabulation(crossTab.get());
            }},
        {"cell query", [](TQXReportTableItemInfo& t) { t.SetCellDataQuery(u"cell", 0, 0); }},
        {"cell name", [](TQXReportTableItemInfo& t) { t.SetCellName(u"Total", 0, 0); }},
        {"cell diagram", [](TQXReportTableItemInfo& t) { t.SetCellVisualizer(-1, 0, 0); }},
        {"cell colour scale", [](TQXReportTableItemInfo& t) { t.SetCellColorChanger(12345, 0, 0); }},
        {"cell highlight colour", [](TQXReportTableItemInfo& t) { t.SetCellHighlightColor(0x80FF0000, 0, 0); }},
    };
    for (const Case& c : cases) {
        // Each case gets a fresh table, because Clear() below empties the document and the
        // reference must not be used after it.
        auto& table = Prepared();
        ExpectUndoable(table, c.Name, [&] { c.Edit(table); });
        Editor->Clear();
    }
}

TEST_F(ReportTableUndo, RemovingTheCrossTabIsUndoneAndRedoneAsAnEmptyDefinition)
{
    auto& table = Prepared();
    table.GetCrossTabulation()->Levels()->Add()->FieldName = u"Month";
    // Null removes the definition altogether, unlike setting an empty one. Undo restores the level
    // with its field name, but redo stores an empty definition where null was.
    table.SetCrossTabulation(nullptr);
    EXPECT_EQ(table.FindCrossTabulation(), nullptr);
    Editor->Undo();
    ASSERT_NE(table.FindCrossTabulation(), nullptr);
    EXPECT_EQ(table.FindCrossTabulation()->Levels()->Items(0)->FieldName, u"Month");
    Editor->Redo();
    ASSERT_NE(table.FindCrossTabulation(), nullptr);
    EXPECT_EQ(table.FindCrossTabulation()->Levels()->Count(), 0);
    EXPECT_EQ(table.FindCrossTabulation()->TextForEmptyCells, u"");
}

TEST_F(ReportTableUndo, TheObjectsOfVariablesMoveAndComeBack)
{
    auto& table = Prepared();
    auto vars = fw::Make<folian::TQXStringList>();
    // The list receives a raw pointer after release(); ownership then passes to the table with
    // SetVariables, which leaves the string in `vars` and clears its object there.
    fw::TObject* object = fw::Make<folian::TQXStringList>().release();
    vars->AddObject(u"List=", object);
    table.SetVariables(vars.get());
    EXPECT_EQ(vars->Get(0), u"List=");
    EXPECT_EQ(vars->GetObject(0), nullptr) << "the table owns it now";
    EXPECT_EQ(table.Variables()->GetObject(0), object);
    Editor->Undo();
    EXPECT_EQ(table.Variables()->Get(0), u"A=1");
    Editor->Redo();
    // The undo in between took the object out of the table's list, so it must have been kept alive
    // elsewhere for the same address to return.
    EXPECT_EQ(table.Variables()->GetObject(0), object) << "the same object, not a copy";
    // Source and target are the same list here; clearing the source's objects after the move would
    // lose them.
    table.SetVariables(table.Variables()); // its own list keeps its objects
    EXPECT_EQ(table.Variables()->GetObject(0), object);
}

TEST_F(ReportTableTest, OutsideAnEditorTheSettersOnlyStore)
{
    // With null for the document data there is no undo list to record into, so the setter has to
    // work without one.
    auto table = fw::Make<TQXReportTableItemInfo>(1, 1, nullptr);
    auto rules = fw::Make<TQXRowGenerationRules>(nullptr);
    rules->Add()->DataQuery = u"q";
    table->SetRowGenerationRules(rules.get());
    EXPECT_EQ(table->RowGenerationRules()->Items(0)->DataQuery, u"q");
    // The source rules were made without a table, yet the stored rule names its new one.
    EXPECT_EQ(table->RowGenerationRules()->Items(0)->GetTable(), table.get());
}

TEST_F(ReportTableTest, AnUndoRecordOfAnotherItemIsRefused)
{
    Load({u"before"});
    Editor->AddItem({}, fw::Make<folian::TQXTableItemInfo>(1, 1, &Data()));
    // The last item is a plain table and item 0 is text; neither is a report table, so both casts
    // must throw.
    EXPECT_THROW(QXUndoReportTable(Data(), Data().GetItemCount() - 1), fw::EInvalidCast);
    EXPECT_THROW(QXUndoReportTable(Data(), 0), fw::EInvalidCast);
}

// --- Copying and units

TEST_F(ReportTableTest, AssigningPropertiesLeavesDiagramsAndScalesAlone)
{
    auto& target = Insert(1, 1);
    auto* kept = target.BackgroundVisualizers()->Add<visuals::TQXReportBarVisualizer>();
    auto source = fw::Make<TQXReportTableItemInfo>(1, 1, nullptr);
    source->RowGenerationRules()->Add()->DataQuery = u"q";
    source->Variables()->Add(u"A=1");
    source->BackgroundVisualizers()->Add<visuals::TQXReportPieVisualizer>();
    source->BackgroundColorChangers()->Add();
    source->Processed = true;
    target.AssignProperties(*source);
    EXPECT_EQ(target.RowGenerationRules()->Items(0)->DataQuery, u"q");
    EXPECT_EQ(target.Variables()->Get(0), u"A=1");
    EXPECT_TRUE(target.Processed);
    ASSERT_EQ(target.BackgroundVisualizers()->Count(), 1);
    // The pointer is compared as well as the count, so a replacement by an equal bar would fail
    // too.
    EXPECT_EQ(target.BackgroundVisualizers()->Items(0), kept);
    EXPECT_EQ(target.BackgroundColorChangers()->Count(), 0);
    // Nothing here created a cross tab in the source, so the assignment itself did: assigning can
    // change its source.
    EXPECT_NE(source->FindCrossTabulation(), nullptr) << "the source is asked for its definition";
}

TEST_F(ReportTableTest, CellsCopyAndResetTheirReportAttributes)
{
    auto& table = Insert(1, 2);
    TQXReportTableCellData& source = *table.GetReportCells(0, 0);
    source.DataQuery = u"q";
    source.Name = u"n";
    source.VisualizerId = 7;
    source.ColorChangerId = 8;
    source.HighlightColor = 0x80000000;
    // Set so that the checks below can tell skipped values from ones that were never there.
    source.Value = 5;
    source.ColorValue = 6;
    TQXReportTableCellData& copy = *table.GetReportCells(0, 1);
    copy.AssignAttributesFrom(source, false, 1, 1);
    EXPECT_EQ(copy.DataQuery, u"q");
    EXPECT_EQ(copy.Name, u"n");
    EXPECT_EQ(copy.VisualizerId, 7);
    EXPECT_EQ(copy.ColorChangerId, 8);
    EXPECT_EQ(copy.HighlightColor, 0x80000000u);
    EXPECT_TRUE(copy.Value.IsUnassigned()) << "values are the generator's";
    EXPECT_TRUE(copy.ColorValue.IsUnassigned());
    copy.ResetProperties();
    EXPECT_EQ(copy.DataQuery, u"");
    EXPECT_EQ(copy.Name, u"");
    EXPECT_EQ(copy.VisualizerId, -1);
    EXPECT_EQ(copy.ColorChangerId, -1);
    EXPECT_EQ(copy.HighlightColor, TQXReportTableCellData::DefaultHighlightColor);

    // The undoable copy between cells takes the query, ids and colour, but not the name.
    table.DoAssignCellAttributes(table.GetMyItemNo(), 0, 0, copy, false, 1, 1);
    // `copy` was reset just above, so its blanks overwrite "q" and 7 in the source cell, while "n"
    // stays.
    EXPECT_EQ(source.DataQuery, u"");
    EXPECT_EQ(source.VisualizerId, -1);
    EXPECT_EQ(source.Name, u"n");
}

TEST_F(ReportTableTest, DiagramsFollowAUnitConversion)
{
    auto& table = Insert(1, 1);
    auto* bar = table.BackgroundVisualizers()->Add<visuals::TQXReportBarVisualizer>();
    bar->HMargin = 10;
    table.ConvertToDifferentUnits(Style.get(), folian::qxstuPixels, folian::qxstuTwips, true);
    // 10 pixels become 150 twips, 15 to a pixel, which matches 1440 twips per inch at 96 pixels
    // per inch.
    EXPECT_EQ(bar->HMargin, 150);
}

} // namespace
} // namespace tabulon
