// The validity tests of rules, sub-rules and cross-tab definitions, which the generator runs before it
// indexes a cell: stored numbers that do not fit the table fail them, at every depth.

#include "ReportTableFixture.h"

#include <functional>

namespace tabulon {
namespace {

using testing::ReportTableTest;

using RuleSetUp = std::function<void(TQXRowGenerationRule&)>;

// Returns a function instead of a rule, because a rule belongs to a table that exists only while
// its case runs. The lambda captures by value, so it can outlive this call.
RuleSetUp Band(int first, int count, const char16_t* query = u"q")
{
    return [=](TQXRowGenerationRule& rule) {
        rule.FirstRow = first;
        rule.RowCount = count;
        rule.DataQuery = query;
    };
}

RuleSetUp Copy(int first, int count, int spacing, int maxCount = 0)
{
    return [=](TQXRowGenerationRule& rule) {
        // Starts from a valid one-row band, so that the copy numbers alone decide the result. This
        // also sets row 0, so a test that wants another row has to set it afterwards.
        Band(0, 1)(rule);
        rule.CopyFirstCol = first;
        rule.CopyColCount = count;
        rule.CopySpacingColCount = spacing;
        rule.CopyMaxCount = maxCount;
    };
}

// An 8 × 7 table whose cell (2, 0) spans rows 2 and 3, and whose cell (5, 1) spans columns 1 and 2.
class RuleValidity : public ReportTableTest {
protected:
    TQXReportTableItemInfo& Table()
    {
        auto& table = Insert(8, 7);
        table.SpanCell(2, 0, 2, 1);
        table.SpanCell(5, 1, 1, 2);
        return table;
    }
};

TEST_F(RuleValidity, TopLevelRules)
{
    struct Case {
        const char* Name;
        RuleSetUp SetUp;
        bool Valid;
        // The expected counts agree with (7 - first) / (block + spacing), the spacing counted
        // after each block: Copy(1, 2, 1) gives 6 / 3 = 2, Copy(2, 2, 1) gives 5 / 3 = 1, and a
        // single block is reported as 0. A maximum of 0 sets no limit.
        int CopyCount = 0;
    };
    // Rows 2 and 3 are one merged cell in column 0: a band of rows 3 to 4 cuts its top off and one
    // of rows 1 to 2 its bottom, while rows 2 to 3 hold it whole. A first row of 2147483647 plus
    // two rows does not fit an int, so it must fail without a wrapped sum passing for a small row.
    const Case cases[] = {
        {"a band of one row", Band(0, 1), true},
        {"no data query", Band(0, 1, u""), false},
        {"the upper border cuts a merged cell", Band(3, 2), false},
        {"the merged cell lies inside", Band(2, 2), true},
        {"the lower border cuts a merged cell", Band(1, 2), false},
        {"past the last row", Band(7, 2), false},
        {"a negative first row", Band(-1, 2), false},
        {"no rows", Band(0, 0), false},
        {"a first row that overflows with the count", Band(2147483647, 2), false},
        {"two copies of two columns with one between", Copy(1, 2, 1), true, 2},
        {"one copy is no copying", Copy(2, 2, 1), false},
        {"at most one copy", Copy(1, 2, 1, 1), false},
        {"a negative spacing", Copy(1, 2, -1), false, 6},
        {"a negative first column", Copy(-1, 2, 1), false, 2},
        {"a first column far left of the table", Copy(-2147483647 - 1, 1, 0), false, 2147483647},
        {"a block past the last column", Copy(6, 2, 0), false},
        {"a copy whose cells differ from the block",
            [](TQXRowGenerationRule& rule) {
                Copy(1, 2, 1)(rule);
                // In row 5 the block's columns 1 and 2 are one merged cell, while columns 4 and 5,
                // where the copy goes, are two cells. The shapes differ although the count is
                // still 2.
                rule.FirstRow = 5;
            },
            false, 2},
    };
    for (const Case& c : cases) {
        auto& table = Table();
        TQXRowGenerationRule& rule = *table.RowGenerationRules()->Add();
        c.SetUp(rule);
        EXPECT_EQ(rule.IsValid(), c.Valid) << c.Name;
        // Checked apart from validity: a negative spacing gives (7 - 1) / (2 - 1) = 6 copies and
        // the far left column a count capped at 2147483647, both in invalid rules, so the count
        // alone does not say that a rule may be used.
        EXPECT_EQ(rule.GetCopyCount(), c.CopyCount) << c.Name;
        Editor->Clear();
    }
}

TEST_F(RuleValidity, CopySettingsAreLeftToACrossTab)
{
    auto& table = Table();
    TQXRowGenerationRule& rule = *table.RowGenerationRules()->Add();
    // From column 2 on there is room for one block with its spacing, (7 - 2) / 3 = 1, which is no
    // copying, so these settings alone make the rule invalid.
    Copy(2, 2, 1)(rule);
    rule.FirstRow = 4;
    EXPECT_FALSE(rule.IsValid());
    // One level is enough for the table to have a cross tab; IsValid then passes over the copy
    // settings, while IsValidColCopy goes on judging them.
    table.GetCrossTabulation()->Levels()->Add()->FieldName = u"Month";
    EXPECT_TRUE(rule.IsValid());
    EXPECT_FALSE(rule.IsValidColCopy()) << "the plain path must not copy";
}

using SubRuleSetUp = std::function<void(TQXRowGenerationNestedRule&)>;

SubRuleSetUp SubBand(int first, int count, int left = 0, int right = 0)
{
    return [=](TQXRowGenerationNestedRule& rule) {
        rule.DataQuery = u"detail";
        rule.FirstRow = first;
        rule.RowCount = count;
        rule.SkipLeftColCount = left;
        rule.SkipRightColCount = right;
    };
}

TEST_F(RuleValidity, SubRulesAtEveryDepth)
{
    struct Case {
        const char* Name;
        SubRuleSetUp First;
        SubRuleSetUp Second; ///< a second sub-rule, or none
        SubRuleSetUp Inner; ///< a sub-rule of the first, or none
        bool FirstValid;
        // Covers the whole tree, so it also fails for siblings that share a row and for faults
        // below a valid sub-rule, which FirstValid does not show.
        bool AllValid;
    };
    // The parent has four rows and seven columns. Rows 3 to 4 of it end one row too low, and skips
    // of 4 and 3 leave 7 - 4 - 3 = 0 columns. Sub-rules on rows 0 to 1 and 1 to 2 are each valid,
    // yet share row 1.
    const Case cases[] = {
        {"inside the parent", SubBand(0, 2, 1, 0), nullptr, nullptr, true, true},
        {"past the parent's band", SubBand(3, 2), nullptr, nullptr, false, false},
        {"skips that leave no column", SubBand(0, 1, 4, 3), nullptr, nullptr, false, false},
        {"a negative left skip", SubBand(0, 1, -1, 0), nullptr, nullptr, false, false},
        {"a negative right skip", SubBand(0, 1, 0, -5), nullptr, nullptr, false, false},
        {"a skip that overflows", SubBand(0, 1, 2147483647, 2147483647), nullptr, nullptr, false, false},
        {"two valid sub-rules that overlap", SubBand(0, 2), SubBand(1, 2), nullptr, true, false},
        {"two sub-rules one below the other", SubBand(0, 2), SubBand(2, 2), nullptr, true, true},
        {"a valid sub-rule of a sub-rule", SubBand(0, 2, 1, 1), nullptr, SubBand(1, 1, 1, 1), true, true},
        {"a sub-rule of a sub-rule with a negative skip", SubBand(0, 2, 1, 1), nullptr, SubBand(0, 1, -3, 0), true,
            false},
        {"a sub-rule of a sub-rule past its parent", SubBand(0, 2), nullptr, SubBand(1, 2), true, false},
    };
    for (const Case& c : cases) {
        auto& table = Insert(8, 7);
        TQXRowGenerationRule& rule = *table.RowGenerationRules()->Add();
        Band(4, 4)(rule);
        TQXRowGenerationNestedRule& first = *rule.SubRules()->Add();
        c.First(first);
        if (c.Second)
            c.Second(*rule.SubRules()->Add());
        if (c.Inner)
            c.Inner(*first.SubRules()->Add());
        EXPECT_EQ(first.IsValid(), c.FirstValid) << c.Name;
        EXPECT_EQ(rule.AreSubRulesValid(), c.AllValid) << c.Name;
        EXPECT_EQ(first.GetTable(), &table) << c.Name;
        Editor->Clear();
    }
}

TEST_F(RuleValidity, PositionsAccumulateDownTheChain)
{
    auto& table = Insert(8, 7);
    TQXRowGenerationRule& rule = *table.RowGenerationRules()->Add();
    Band(2, 5)(rule);
    TQXRowGenerationNestedRule& sub = *rule.SubRules()->Add();
    SubBand(1, 3, 1, 2)(sub);
    TQXRowGenerationNestedRule& inner = *sub.SubRules()->Add();
    SubBand(1, 1, 1, 0)(inner);
    // First rows add up to 2 + 1 + 1 = 4, left skips to 1 + 1 = 2 and right skips to 2 + 0 = 2;
    // the top rule has no skips to add.
    const TQXRulePosition position = inner.GetPositionInTable();
    EXPECT_EQ(position.FirstRow, 4);
    EXPECT_EQ(position.LeftSkip, 2);
    EXPECT_EQ(position.RightSkip, 2);
    EXPECT_EQ(inner.GetParentRule(), &sub);
    EXPECT_EQ(sub.GetParentRule(), &rule);
    EXPECT_EQ(rule.GetParentRule(), nullptr);
    EXPECT_EQ(table.RowGenerationRules()->GetFirstRow(), 2);
}

TEST_F(RuleValidity, ADyingRuleIsNoLongerSelected)
{
    auto& table = Insert(3, 3);
    TQXRowGenerationRule& rule = *table.RowGenerationRules()->Add();
    table.SelectedRule = &rule;
    // Destroys the rule, so the reference above dangles; the table's selection has to turn null by
    // itself, or it would point at freed memory.
    table.RowGenerationRules()->Clear();
    EXPECT_EQ(table.SelectedRule.Get(), nullptr);
}

// --- Cross tabs

TEST_F(ReportTableTest, CrossTabRangesAndModes)
{
    using V = fw::Variant;
    struct Case {
        const char* Name;
        TQXColGenerationType Mode;
        V Min, Max, Step;
        bool Valid;
        const char16_t* Query = u"";
    };
    // The step must lead from Min to Max and be of a kind that fits them: whole numbers take a
    // whole step, dates a floating-point number of days. Equal ends are one value, so the step may
    // be missing. Mixed widths must pass because a stream gives back a narrow integer where the
    // number fits one, 8 bits for 1 and 16 for 1000.
    const Case cases[] = {
        {"a falling range with a positive step", qxcgtRange, 10, 1, 1, false},
        {"a falling range with a negative step", qxcgtRange, 10, 1, -1, true},
        {"a rising range", qxcgtRange, 1, 10, 3, true},
        {"one value needs no step", qxcgtRange, 5, 5, V(), true},
        {"a zero step", qxcgtRange, 1, 10, 0, false},
        {"a step of another kind", qxcgtRange, 1, 10, 1.5, false},
        {"integers of different widths, as a stream gives them back", qxcgtRange, V(std::int8_t(1)),
            V(std::int16_t(1000)), V(std::int8_t(1)), true},
        {"ends of different kinds", qxcgtRange, 1, 2.5, 1, false},
        {"texts are no range", qxcgtRange, u"a", u"z", 1, false},
        {"a date range steps in days", qxcgtRange, V::FromDateTime(45000), V::FromDateTime(45010), 1.0, true},
        {"a date range with an integer step", qxcgtRange, V::FromDateTime(45000), V::FromDateTime(45010), 1, false},
        {"a data-query mode without a query", qxcgtDataQuerySeparate, V(), V(), V(), false},
        {"a data-query mode with a query", qxcgtDataQueryCascade, V(), V(), V(), true, u"months"},
        {"an automatic mode needs a field only", qxcgtAutoGroup, V(), V(), V(), true},
    };
    auto& table = Insert(3, 3);
    TQXCrossTab& crossTab = *table.GetCrossTabulation();
    EXPECT_TRUE(crossTab.IsValid()) << "no levels";
    for (const Case& c : cases) {
        // All cases share one table, so the level of the case before must go first.
        crossTab.Levels()->Clear();
        crossTab.ColumnGenerationType = c.Mode;
        TQXCrossTabLevel& level = *crossTab.Levels()->Add();
        level.FieldName = u"Month";
        level.MinValue = c.Min;
        level.MaxValue = c.Max;
        level.Step = c.Step;
        level.DataQuery = c.Query;
        EXPECT_EQ(crossTab.IsValid(), c.Valid) << c.Name;
        // Whatever the mode, a level needs its field: this turns each case that was valid into an
        // invalid one.
        level.FieldName.clear();
        EXPECT_FALSE(crossTab.IsValid()) << c.Name << ", without a field";
    }
}

TEST_F(ReportTableTest, CrossTabPositions)
{
    // A 6 × 6 table with two header rows from row 1 at column 1; the cases give the header's top cell its
    // spans, as a cross tab over columns 1 to 3 has them.
    using T = TQXReportTableItemInfo;
    auto wide = [](T& t) { t.SpanCell(1, 1, 1, 3); };
    struct Case {
        const char* Name;
        std::function<void(T&, TQXCrossTab&)> Change;
        bool Valid;
    };
    const Case cases[] = {
        {"a header over three columns", [&](T& t, TQXCrossTab&) { wide(t); }, true},
        {"a header of one column", [](T&, TQXCrossTab&) {}, true},
        {"the top cell spans two rows", [](T& t, TQXCrossTab&) { t.SpanCell(1, 1, 2, 3); }, false},
        {"a second header row wider than the first", [](T& t, TQXCrossTab&) { t.SpanCell(2, 1, 1, 2); }, false},
        {"a header cell that reaches below the header",
            [&](T& t, TQXCrossTab&) {
                wide(t);
                t.SpanCell(2, 2, 2, 1);
            },
            false},
        {"a rule that starts inside the header",
            [&](T& t, TQXCrossTab&) {
                wide(t);
                // Row 2 is the header row of the second level; 1 + 2 = 3 is the first row at which
                // a rule may start.
                t.RowGenerationRules()->Add()->FirstRow = 2;
            },
            false},
        {"a rule that starts below it",
            [&](T& t, TQXCrossTab&) {
                wide(t);
                t.RowGenerationRules()->Add()->FirstRow = 3;
            },
            true},
        {"a column past the last", [](T&, TQXCrossTab& x) { x.Column = 6; }, false},
        {"a negative first row", [](T&, TQXCrossTab& x) { x.FirstRow = -1; }, false},
        {"more levels than rows",
            [](T&, TQXCrossTab& x) {
                // Four more levels make six, and six header rows from row 1 would need rows 1 to 6
                // of a table that ends at row 5.
                for (int i = 0; i < 4; ++i)
                    x.Levels()->Add()->FieldName = u"More";
            },
            false},
        {"a cell below that crosses the right edge",
            [&](T& t, TQXCrossTab&) {
                wide(t);
                t.SpanCell(5, 3, 1, 2);
            },
            false},
        {"the same in the first row below the header, which is not tested",
            [&](T& t, TQXCrossTab&) {
                wide(t);
                t.SpanCell(3, 3, 1, 2);
            },
            true},
        {"a cell above that ends inside the columns",
            [&](T& t, TQXCrossTab&) {
                wide(t);
                // Covers columns 0 and 1 and so ends inside columns 1 to 3; the five columns of
                // the next case, 0 to 4, cover them all.
                t.SpanCell(0, 0, 1, 2);
            },
            false},
        {"a cell above that covers all the columns",
            [&](T& t, TQXCrossTab&) {
                wide(t);
                t.SpanCell(0, 0, 1, 5);
            },
            true},
    };
    for (const Case& c : cases) {
        auto& table = Insert(6, 6);
        TQXCrossTab& crossTab = *table.GetCrossTabulation();
        crossTab.FirstRow = 1;
        crossTab.Column = 1;
        crossTab.Levels()->Add()->FieldName = u"Year";
        crossTab.Levels()->Add()->FieldName = u"Month";
        // Runs last, so that a case can override the position and the levels set above.
        c.Change(table, crossTab);
        EXPECT_EQ(crossTab.IsValidPosition(), c.Valid) << c.Name;
        Editor->Clear();
    }
}

} // namespace
} // namespace tabulon
