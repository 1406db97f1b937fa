// Row generation of report tables: rules over records, rules without records, cells with queries of their
// own, column copies, sub-rules with skipped and merged columns, and the ways a run stops.

#include "report/generator/GeneratorFixture.h"

#include "report/generator/fmxQXReportTable.h"

#include <string>

namespace tabulon {
namespace {

using testing::Row;

/// A cursor that announces `Announced` records (unknown until `ForceRecordCount` when `Forced` is false)
/// whatever it holds.
class TAnnouncingProcessor : public testing::TRowsProcessor {
    FW_CLASS(TAnnouncingProcessor, testing::TRowsProcessor)

public:
    TAnnouncingProcessor(std::vector<fw::UnicodeString> names, std::vector<Row> rows, int announced, bool forced)
        : testing::TRowsProcessor(std::move(names), std::move(rows), true), FAnnounced(announced), FForced(forced)
    {
    }
    int GetRecordCount() override { return FForced ? FAnnounced : QXUnknownRecordCount; }
    bool ForceRecordCount() override
    {
        FForced = true;
        return true;
    }

private:
    int FAnnounced;
    bool FForced;
};

class RowGenerationTest : public testing::ViewerGeneratorTest {
protected:
    RowGenerationTest()
    {
        auto tableQueries = Generator->OnCreateQueryProcessor;
        Generator->OnCreateQueryProcessor = [this, tableQueries](TCustomQXReportGenerator* sender,
                                                fw::UnicodeView query, fw::Owned<TQXReportQueryProcessor>& processor) {
            if (auto found = Announced.find(fw::UnicodeString(query)); found != Announced.end()) {
                processor = fw::Make<TAnnouncingProcessor>(
                    Tables[found->first].Names, Tables[found->first].Rows, found->second.first, found->second.second);
                return;
            }
            tableQueries(sender, query, processor);
        };
        Generator->OnProcessRecord
            = [this](TCustomQXReportGenerator*, fw::UnicodeView query, TQXRowGenerationCustomRule* rule,
                  TQXReportTableCellData*, TQXReportGenerationSession*, int recNo, TQXReportQueryProcessor*) {
                  if (rule)
                      Events.push_back(fw::UnicodeToUtf8(query) + " " + std::to_string(recNo));
              };
        Generator->OnRuleFinished
            = [this](TCustomQXReportGenerator*, fw::UnicodeView query, TQXRowGenerationCustomRule*,
                  TQXReportGenerationSession*, int firstRow, int rowCount, TQXReportQueryProcessor*) {
                  Events.push_back("finished " + fw::UnicodeToUtf8(query) + " " + std::to_string(firstRow) + "+"
                      + std::to_string(rowCount));
              };
    }

    /// A report table of the given cell texts, row by row, added to the document.
    TQXReportTableItemInfo& MakeTable(std::initializer_list<std::initializer_list<const char16_t*>> rows)
    {
        const int nRows = int(rows.size());
        const int nCols = int(rows.begin()->size());
        auto table = fw::Make<TQXReportTableItemInfo>(nRows, nCols, View->QXData());
        int r = 0;
        for (const auto& line : rows) {
            int c = 0;
            for (const char16_t* text : line) {
                folian::TQXTableCellData& cell = *table->GetCells(r, c++);
                cell.Clear();
                cell.AddNL(text, 0, 0);
            }
            ++r;
        }
        TQXReportTableItemInfo& result = *table;
        View->QXData()->AddItem(u"", fw::Owned<folian::TCustomQXItemInfo>(table.release()));
        return result;
    }

    static TQXRowGenerationRule& AddRule(
        TQXReportTableItemInfo& table, fw::UnicodeView query, int firstRow, int rowCount)
    {
        TQXRowGenerationRule& rule = *table.RowGenerationRules()->Add();
        rule.DataQuery = query;
        rule.FirstRow = firstRow;
        rule.RowCount = rowCount;
        return rule;
    }

    static TQXRowGenerationNestedRule& AddSubRule(
        TQXRowGenerationCustomRule& parent, fw::UnicodeView query, int firstRow, int rowCount, int skipLeft)
    {
        TQXRowGenerationNestedRule& rule = *parent.SubRules()->Add();
        rule.DataQuery = query;
        rule.FirstRow = firstRow;
        rule.RowCount = rowCount;
        rule.SkipLeftColCount = skipLeft;
        return rule;
    }

    /// The report table of the document, row by row ("/"), cells by " ", a covered position "-", a merged
    /// cell with "[rows x cols]", the items of a cell by "|"; "no table" when none is left.
    std::string Grid() const
    {
        folian::TCustomQXData& data = *View->QXData();
        for (int i = 0; i < data.GetItemCount(); ++i)
            if (auto* table = dynamic_cast<TQXReportTableItemInfo*>(data.GetItem(i)))
                return GridOf(*table);
        return "no table";
    }

    static std::string GridOf(TQXReportTableItemInfo& table)
    {
        std::string result;
        for (int r = 0; r < table.GetRowCount(); ++r) {
            if (r > 0)
                result += '/';
            for (int c = 0; c < table.GetColCount(); ++c) {
                if (c > 0)
                    result += ' ';
                folian::TQXTableCellData* cell = table.GetCells(r, c);
                if (!cell) {
                    result += '-';
                    continue;
                }
                for (int i = 0; i < cell->GetItemCount(); ++i)
                    result += (i > 0 ? "|" : "") + fw::UnicodeToUtf8(cell->GetItemTextW(i));
                if (cell->FRowSpan != 1 || cell->FColSpan != 1)
                    result += "[" + std::to_string(cell->FRowSpan) + "x" + std::to_string(cell->FColSpan) + "]";
            }
        }
        return result;
    }

    void People() { Table(u"people", {u"Name", u"Qty"}, {{u"A", 1}, {u"B", 2}, {u"C", 3}}); }

    /// Queries answered by an announcing cursor: the announced count, and whether it is known at once.
    std::map<fw::UnicodeString, std::pair<int, bool>> Announced;
    std::vector<std::string> Events;
};

TEST_F(RowGenerationTest, RuleRepeatsItsRowsAndKeepsTheNextRuleInPlace)
{
    People();
    Table(u"items", {u"Item"}, {{u"p"}, {u"q"}});
    TQXReportTableItemInfo& table
        = MakeTable({{u"{Name}", u"x"}, {u"{Qty}", u"y"}, {u"mid", u"mid"}, {u"{Item}", u"z"}});
    AddRule(table, u"people", 0, 2);
    AddRule(table, u"items", 3, 1);
    ASSERT_TRUE(Run());
    EXPECT_EQ(Grid(), "A x/1 y/B x/2 y/C x/3 y/mid mid/p z/q z");
    EXPECT_EQ(Events,
        (std::vector<std::string>{
            "people 0", "people 1", "people 2", "finished people 0+6", "items 0", "items 1", "finished items 7+2"}));
    EXPECT_TRUE(table.Processed);
    EXPECT_TRUE(Errors.empty());
}

TEST_F(RowGenerationTest, TableVariablesHideGlobalOnesWhileItsRuleIsOpen)
{
    People();
    Generator->Variables()->Add(u"Total=global");
    TQXReportTableItemInfo& table = MakeTable({{u"{Name} {%Total}"}, {u"{%Total}"}});
    table.Variables()->Add(u"total=table");
    AddRule(table, u"people", 0, 1);
    Lines({u"{%Total}"});
    ASSERT_TRUE(Run());
    EXPECT_EQ(Grid(), "A table/B table/C table/global");
    EXPECT_EQ(fw::UnicodeToUtf8(View->QXData()->GetItemTextW(View->QXData()->GetItemCount() - 1)), "global");
}

TEST_F(RowGenerationTest, RuleWithoutRecordsRemovesItsRowsOrTheTable)
{
    struct Case {
        int RuleRows;
        bool Essential;
        const char* Grid;
    };
    for (const Case& c : {Case{1, false, "static"}, Case{2, false, "no table"}, Case{1, true, "no table"}}) {
        View->Clear();
        Events.clear();
        Table(u"none", {u"Name"}, {});
        TQXReportTableItemInfo& table = MakeTable({{u"{Name}"}, {u"static"}});
        TQXRowGenerationRule& rule = AddRule(table, u"none", 0, c.RuleRows);
        rule.Essential = c.Essential;
        rule.GetScript(qxrsOnEnd)->Add(u"set %Ended = 1");
        Lines({u"{%Ended}"});
        ASSERT_TRUE(Run());
        EXPECT_EQ(Grid(), c.Grid) << c.RuleRows << " " << c.Essential;
        // The end script ran before the table went; the paragraph after it reads what the script set.
        EXPECT_EQ(fw::UnicodeToUtf8(View->QXData()->GetItemTextW(View->QXData()->GetItemCount() - 1)), "1");
        EXPECT_TRUE(Errors.empty()) << Errors[0];
    }
}

TEST_F(RowGenerationTest, CellQueryRepeatsTheCellContent)
{
    People();
    Table(u"none", {u"Name"}, {});
    TQXReportTableItemInfo& table = MakeTable({{u"{Name}", u"{Name}", u"plain"}});
    table.GetReportCells(0, 0)->DataQuery = u"people";
    table.GetReportCells(0, 1)->DataQuery = u"none";
    // A query without a processor is reported, and the cell is filled like one without a query.
    table.GetReportCells(0, 2)->DataQuery = u"missing";
    // A cell left without records keeps one empty paragraph in the style of its first text, tagged or not.
    while (Style->TextStyles()->Count() < 2)
        Style->TextStyles()->Add();
    TQXReportTableCellData& empty = *table.GetReportCells(0, 1);
    empty.Clear();
    empty.AddNL(u"{Name}", 1, 0, u"a tag");
    empty.AddNL(u"{Name}", 0, 0);
    ASSERT_TRUE(Run());
    EXPECT_EQ(Grid(), "A|B|C  plain");
    EXPECT_EQ(Errors, std::vector<std::string>{"qxrgeNoQueryProcessor missing"});
    ASSERT_EQ(empty.GetItemCount(), 1);
    EXPECT_EQ(empty.GetItemStyle(0), 1);
}

TEST_F(RowGenerationTest, DiagramsAndColourScalesTakeTheCellValues)
{
    People();
    TQXReportTableItemInfo& table = MakeTable({{u"{Name}", u"{Qty}"}});
    AddRule(table, u"people", 0, 1);
    auto* bar = table.BackgroundVisualizers()->Add<visuals::TQXReportBarVisualizer>();
    bar->ValueString = u"Qty";
    table.GetReportCells(0, 0)->VisualizerId = bar->GetId();
    visuals::TQXReportColorChangerItem* scale = table.BackgroundColorChangers()->Add();
    scale->ValueString = u"=Qty*10";
    table.GetReportCells(0, 1)->ColorChangerId = scale->GetId();
    ASSERT_TRUE(Run());
    ASSERT_EQ(Grid(), "A 1/B 2/C 3");
    EXPECT_EQ(bar->MinValue.AsInteger(), 1);
    EXPECT_EQ(bar->MaxValue.AsInteger(), 3);
    for (int r = 0; r < 3; ++r) {
        EXPECT_EQ(table.GetReportCells(r, 0)->Value.AsInteger(), r + 1);
        EXPECT_EQ(table.GetReportCells(r, 1)->ColorValue.AsInteger(), 10 * (r + 1));
    }
    // The scale colours the cells once the whole table has widened its range.
    EXPECT_EQ(table.GetReportCells(0, 1)->FColor, scale->ColorBegin);
    EXPECT_EQ(table.GetReportCells(1, 1)->FColor, scale->ColorMiddle);
    EXPECT_EQ(table.GetReportCells(2, 1)->FColor, scale->ColorEnd);

    // A value that cannot be computed is reported; a handler that stops there ends the run.
    View->Clear();
    ProceedOnError = false;
    TQXReportTableItemInfo& failing = MakeTable({{u"{Name}"}});
    AddRule(failing, u"people", 0, 1);
    auto* broken = failing.BackgroundVisualizers()->Add<visuals::TQXReportBarVisualizer>();
    broken->ValueString = u"NoSuchField";
    failing.GetReportCells(0, 0)->VisualizerId = broken->GetId();
    EXPECT_FALSE(Run());
    EXPECT_FALSE(failing.Processed);
}

TEST_F(RowGenerationTest, AColourScaleSharingTheDiagramsValueStringRecordsItToo)
{
    People();
    TQXReportTableItemInfo& table = MakeTable({{u"{Name}"}});
    AddRule(table, u"people", 0, 1);
    auto* bar = table.BackgroundVisualizers()->Add<visuals::TQXReportBarVisualizer>();
    bar->ValueString = u"Qty";
    visuals::TQXReportColorChangerItem* scale = table.BackgroundColorChangers()->Add();
    scale->ValueString = u"Qty";
    table.GetReportCells(0, 0)->VisualizerId = bar->GetId();
    table.GetReportCells(0, 0)->ColorChangerId = scale->GetId();
    ASSERT_TRUE(Run());
    ASSERT_EQ(Grid(), "A/B/C");
    EXPECT_EQ(scale->MinValue.AsInteger(), 1);
    EXPECT_EQ(scale->MaxValue.AsInteger(), 3);
    EXPECT_EQ(table.GetReportCells(0, 0)->FColor, scale->ColorBegin);
    EXPECT_EQ(table.GetReportCells(2, 0)->FColor, scale->ColorEnd);
}

TEST_F(RowGenerationTest, ColumnCopiesLayRecordsSideBySide)
{
    Table(u"five", {u"Name", u"Qty"}, {{u"A", 1}, {u"B", 2}, {u"C", 3}, {u"D", 4}, {u"E", 5}});
    // A forward-only cursor is counted first.
    Announced[u"five"] = {5, false};
    TQXReportTableItemInfo& table = MakeTable({{u"{Name}", u"{Name}", u"{Qty}", u"s", u"", u"", u"e{Name}"}});
    TQXRowGenerationRule& rule = AddRule(table, u"five", 0, 1);
    rule.CopyFirstCol = 1;
    rule.CopyColCount = 2;
    rule.CopySpacingColCount = 1;
    ASSERT_TRUE(Run());
    // Groups of 2, 2 and 1 records: the columns left of the block go with each group's first record, and
    // each group's last record reaches the last column.
    EXPECT_EQ(Grid(), "A A 1 s B 2 eB/C C 3 s D 4 eD/E E 5 s   eE");
    EXPECT_TRUE(Errors.empty());

    // A cursor that announces five records and ends after three: the unused row group goes, and the
    // unused slot of the last group is emptied rather than left with the template's fields.
    View->Clear();
    Table(u"five", {u"Name", u"Qty"}, {{u"A", 1}, {u"B", 2}, {u"C", 3}});
    Announced[u"five"] = {5, false};
    TQXReportTableItemInfo& early = MakeTable({{u"{Name}", u"{Name}", u"{Qty}", u"s", u"", u"", u"e{Name}"}});
    TQXRowGenerationRule& earlyRule = AddRule(early, u"five", 0, 1);
    earlyRule.CopyFirstCol = 1;
    earlyRule.CopyColCount = 2;
    earlyRule.CopySpacingColCount = 1;
    ASSERT_TRUE(Run());
    EXPECT_EQ(Grid(), "A A 1 s B 2 eB/C C 3 s   ");
    EXPECT_TRUE(Errors.empty());
}

TEST_F(RowGenerationTest, CopySettingsThatDoNotFitCopyNothing)
{
    // Cross-tab levels keep a rule's copy settings from being tested; the rule then repeats its rows plainly.
    People();
    Table(u"months", {u"Month"}, {{std::int64_t(1)}, {std::int64_t(2)}});
    Table(u"sales", {u"Region", u"Month", u"Amount"}, {{u"East", std::int64_t(1), std::int64_t(5)}});
    TQXReportTableItemInfo& table = MakeTable({{u"R", u"{#Month}"}, {u"{Region}", u"{Amount}"}, {u"{Name}", u"x"}});
    TQXRowGenerationRule& sales = AddRule(table, u"sales", 1, 1);
    sales.KeyFieldNames = u"Region";
    TQXRowGenerationRule& people = AddRule(table, u"people", 2, 1);
    people.CopyFirstCol = 5;
    people.CopyColCount = 1;
    TQXCrossTab& crossTab = *table.GetCrossTabulation();
    crossTab.Column = 1;
    crossTab.ColumnGenerationType = qxcgtDataQuerySeparate;
    TQXCrossTabLevel& level = *crossTab.Levels()->Add();
    level.FieldName = u"Month";
    level.DataQuery = u"months";
    ASSERT_TRUE(Run());
    EXPECT_EQ(Grid(), "R 1 2/East 5 /A x x/B x x/C x x");
    EXPECT_TRUE(Errors.empty()) << Errors[0];
}

TEST_F(RowGenerationTest, SubRulesMergeTheColumnsTheySkip)
{
    struct Case {
        bool MergeWithPrevious;
        bool ItemsOfB;
        const char* Grid;
    };
    for (const Case& c : {Case{false, true, "A[2x1] x/- y/A[3x1] t1/- t2/- t3/B w/B u"},
             Case{true, true, "A[5x1] x/- y/- t1/- t2/- t3/B[2x1] w/- u"},
             // With no block above, the merge with the previous one becomes a merge of its own rows.
             Case{true, false, "A[5x1] x/- y/- t1/- t2/- t3/B u"}}) {
        View->Clear();
        Table(u"people", {u"Name"}, {{u"A"}, {u"B"}});
        Table(u"items 'A'", {u"Item"}, {{u"x"}, {u"y"}});
        Table(u"items 'B'", {u"Item"}, c.ItemsOfB ? std::vector<Row>{{u"w"}} : std::vector<Row>{});
        Table(u"tags 'A'", {u"Item"}, {{u"t1"}, {u"t2"}, {u"t3"}});
        Table(u"tags 'B'", {u"Item"}, {{u"u"}});
        TQXReportTableItemInfo& table = MakeTable({{u"{Name}", u"{Item}"}, {u"{Name}", u"{Item}"}});
        TQXRowGenerationRule& rule = AddRule(table, u"people", 0, 2);
        AddSubRule(rule, u"items {Name}", 0, 1, 1);
        AddSubRule(rule, u"tags {Name}", 1, 1, 1).MergeWithPrevious = c.MergeWithPrevious;
        ASSERT_TRUE(Run());
        EXPECT_EQ(Grid(), c.Grid) << c.MergeWithPrevious << c.ItemsOfB;
    }
}

TEST_F(RowGenerationTest, SubRulesNestAndANegativeSkipMakesTheRuleInvalid)
{
    struct Case {
        int InnerSkip;
        const char* Grid;
        const char* FirstError;
    };
    // An invalid rule's rows are filled once, with no query of theirs open.
    for (const Case& c : {Case{1, "A[3x1] x[2x1] x1/- - x2/- y y1/B w w1", ""},
             Case{-1, "{Unknown rule “”} {Unknown rule “”} {Unknown rule “”}", "qxrgeRuleInvalidRange "}}) {
        View->Clear();
        Errors.clear();
        Table(u"people", {u"Name"}, {{u"A"}, {u"B"}});
        Table(u"items 'A'", {u"Item"}, {{u"x"}, {u"y"}});
        Table(u"items 'B'", {u"Item"}, {{u"w"}});
        Table(u"parts 'x'", {u"Part"}, {{u"x1"}, {u"x2"}});
        Table(u"parts 'y'", {u"Part"}, {{u"y1"}});
        Table(u"parts 'w'", {u"Part"}, {{u"w1"}});
        TQXReportTableItemInfo& table = MakeTable({{u"{Name}", u"{Item}", u"{Part}"}});
        TQXRowGenerationRule& rule = AddRule(table, u"people", 0, 1);
        TQXRowGenerationNestedRule& items = AddSubRule(rule, u"items {Name}", 0, 1, 1);
        AddSubRule(items, u"parts {Item}", 0, 1, c.InnerSkip);
        ASSERT_TRUE(Run());
        EXPECT_EQ(Grid(), c.Grid) << c.InnerSkip;
        EXPECT_EQ(Errors.empty() ? "" : Errors[0], c.FirstError);
    }
}

TEST_F(RowGenerationTest, CursorsThatEndEarlyOrCannotCount)
{
    struct Case {
        int Announced;
        bool Known;
        std::vector<int> Percents; ///< of the applying reports
    };
    // Three records announced for one held; a count that rows times records would overflow; an unknown
    // count, which inserts rows record by record and reports -1.
    for (const Case& c :
        {Case{3, true, {0, 33, 100}}, Case{2000000000, true, {0, 100}}, Case{QXUnknownRecordCount, false, {-1}}}) {
        View->Clear();
        std::vector<int> percents;
        Generator->OnDataQueryProgress
            = [&percents](TCustomQXReportGenerator*, TQXRowGenerationCustomRule* rule, TQXReportTableCellData*,
                  TQXReportProgressStep step, int, int percent, bool&) {
                  if (step == qxrpsApplying && rule && rule->DataQuery == u"short")
                      percents.push_back(percent);
              };
        Table(u"short", {u"Name"}, {{u"A"}, {u"B"}});
        Announced[u"short"] = {c.Announced, c.Known};
        Table(u"items", {u"Item"}, {{u"p"}});
        TQXReportTableItemInfo& table = MakeTable({{u"{Name}"}, {u"{Name}"}, {u"{Item}"}});
        AddRule(table, u"short", 0, 2);
        AddRule(table, u"items", 2, 1);
        ASSERT_TRUE(Run());
        // No blank rows stay for the next rule.
        EXPECT_EQ(Grid(), "A/A/B/B/p") << c.Announced;
        EXPECT_EQ(percents, c.Percents) << c.Announced;
    }
}

TEST_F(RowGenerationTest, RecordCountThatCannotBeToldLeavesTheBlockUnchanged)
{
    Table(u"unknown", {u"Name"}, {{u"A"}, {u"B"}});
    Announced[u"unknown"] = {QXUnknownRecordCount, false};
    Table(u"items", {u"Item"}, {{u"p"}, {u"q"}});
    TQXReportTableItemInfo& table = MakeTable({{u"{Name}", u"", u"{Name}", u""}, {u"{Item}", u"", u"", u""}});
    TQXRowGenerationRule& rule = AddRule(table, u"unknown", 0, 1);
    rule.CopyColCount = 1;
    rule.CopySpacingColCount = 1;
    AddRule(table, u"items", 1, 1);
    ASSERT_TRUE(Run());
    EXPECT_EQ(Errors, std::vector<std::string>{"qxrgeRecordCountIsRequired "});
    EXPECT_EQ(Grid(), "{Name}  {Name} /p   /q   ");
}

TEST_F(RowGenerationTest, AHandlerThatStopsEndsTheRun)
{
    struct Case {
        /// The percentage whose progress report answers False; -1: an error answers False, -2: the same in
        /// the first rule's start script, with its query not yet owned by the session.
        int StopAt;
        const char* Grid;
        /// The rule's events: a loop that a handler stopped still reports the rule as finished.
        std::vector<std::string> Events;
    };
    const std::vector<std::string> none;
    for (const Case& c : {Case{-1, "{Name}/{Item}", none}, Case{-2, "{Name}/{Item}", none},
             Case{33, "A/B/{Item}", {"people 0", "people 1", "finished people 0+2"}},
             Case{66, "A/B/C/{Item}", {"people 0", "people 1", "people 2", "finished people 0+3"}}}) {
        View->Clear();
        Errors.clear();
        Events.clear();
        People();
        Table(u"items", {u"Item"}, {{u"p"}});
        ProceedOnError = c.StopAt >= 0;
        Generator->OnDataQueryProgress
            = [&c](TCustomQXReportGenerator*, TQXRowGenerationCustomRule*, TQXReportTableCellData*,
                  TQXReportProgressStep step, int, int percent,
                  bool& proceed) { proceed = !(step == qxrpsApplying && percent == c.StopAt); };
        TQXReportTableItemInfo& table = MakeTable({{u"{Name}"}, {u"{Item}"}});
        TQXRowGenerationRule& first = AddRule(table, c.StopAt == -1 ? u"missing" : u"people", 0, 1);
        if (c.StopAt == -2)
            first.GetScript(qxrsOnStart)->Add(u"set %Unknown to 1");
        AddRule(table, u"items", 1, 1);
        EXPECT_FALSE(Run()) << c.StopAt;
        EXPECT_EQ(Grid(), c.Grid) << c.StopAt;
        EXPECT_EQ(Events, c.Events) << c.StopAt;
        EXPECT_FALSE(table.Processed);
    }
}

} // namespace
} // namespace tabulon
