// The run: the repeated part per record with a fixed header and footer, scripts around each copy, data
// queries filled before they run, and what a stop leaves behind.

#include "GeneratorFixture.h"

#include "document/fmxQXDataRootPropsEx.h"
#include "tables/fmxQXTable.Cell.h"
#include "tables/fmxQXTable.h"

#include <stdexcept>

namespace tabulon::testing {
namespace {

using GenerationRun = ViewerGeneratorTest;
using GenerationRunInEditor = EditorGeneratorTest;

// Runs whole documents over in-memory tables and checks the text, the reported errors and the
// state of generator and view afterwards. The part between the markers is copied and filled for
// each record; the footer is filled after the copies and the header last, so both can show totals
// that the scripts gather on the way. Variables carry values from the scripts to the fields.
// Stops, failed queries and exceptions are forced through handlers to show how much was filled by
// then and that the run has ended properly.
TEST_F(GenerationRun, HeaderIsFilledLastWithTheTotalAndCopiesArePaged)
{
    Table(u"people", {u"Name", u"Qty"}, {{u"Ann", 1}, {u"Bob", 2}, {u"Cy", 3}});
    // A paragraph with a marker is taken out as a whole, so the word "ignored" after the footer
    // marker does not appear in the result.
    Lines({u"Total: {%Total}", u"{$header}", u"{Name} has {Qty}", u"{$footer} ignored", u"End {%Total}"});
    SetRootQuery(u"people");
    SetScript(qxrsOnStart, u"set %Total = 0");
    // The script runs once per record while that record is current: 0 + 1 + 2 + 3 gives 6, in time
    // for footer and header.
    SetScript(qxrsAfterRecord, u"set %Total = tonumber(%Total) + Qty");
    QXReportSetPageBreaksBetweenCopies(View, true, false);
    ASSERT_TRUE(Run()) << ::testing::PrintToString(Errors);
    // The breaks stand before the second and third copies but not before the first, which follows
    // the header on its page.
    EXPECT_EQ(Text(), u"Total: 6\nAnn has 1\n<PB>Bob has 2\n<PB>Cy has 3\nEnd 6");
    EXPECT_TRUE(Errors.empty()) << ::testing::PrintToString(Errors);
}

TEST_F(GenerationRun, WithoutRecordsHeaderAndFooterAreFilledOnce)
{
    Table(u"people", {u"Name"}, {});
    Generator->Variables()->Add(u"Title=List");
    // The markers are written in different case on purpose; both are recognised. With no records
    // the part between them disappears without leaving an empty paragraph.
    Lines({u"{%Title}", u"{$HEADER}", u"{Name}", u"{$footer}", u"end of {%Title}"});
    SetRootQuery(u"people");
    ASSERT_TRUE(Run());
    EXPECT_EQ(Text(), u"List\nend of List");
}

TEST_F(GenerationRun, ADocumentWithoutMarkersRepeatsWhole)
{
    Table(u"people", {u"Name"}, {{u"Ann"}, {u"Bob"}}, false);
    Lines({u"<{Name}>", u"-"});
    SetRootQuery(u"people");
    ASSERT_TRUE(Run());
    EXPECT_EQ(Text(), u"<Ann>\n-\n<Bob>\n-");
}

TEST_F(GenerationRun, WithoutAMainQueryTheItemsAreWalkedOnceBetweenTheScripts)
{
    // A is set before the fields are filled and B only afterwards, so one paragraph shows both
    // sides of the order.
    Lines({u"{%A}-{%B}"});
    SetScript(qxrsOnStart, u"set %A = 1");
    SetScript(qxrsOnEnd, u"set %B = 2");
    ASSERT_TRUE(Run());
    EXPECT_EQ(Text(), u"1-{Unknown variable \u201CB\u201D}") << "the closing script runs after the walk";
    EXPECT_EQ(Generator->Variables()->Count(), 2) << "variables made by a run stay";
}

TEST_F(GenerationRun, TheClosingScriptNoLongerSeesTheMainQuery)
{
    Table(u"people", {u"Name"}, {{u"Ann"}, {u"Bob"}});
    Lines({u"{Name}"});
    SetRootQuery(u"people");
    // Each record overwrites the variable, so it ends with the last one, Bob.
    SetScript(qxrsAfterRecord, u"set %Seen = Name");
    SetScript(qxrsOnEnd, u"set %Last = :Name");
    ASSERT_TRUE(Run());
    EXPECT_EQ(Text(), u"Ann\nBob");
    EXPECT_EQ(Generator->Variables()->Values(u"Seen"), u"Bob");
    // The assignment fails as a whole: the variable is not even created with an empty value.
    EXPECT_EQ(Generator->Variables()->IndexOfName(u"Last"), -1) << "no record past the end is read";
    ASSERT_EQ(Errors.size(), 1u);
    // Only the start of the entry is compared, so the text that follows the code is left open.
    EXPECT_EQ(Errors[0].rfind("qxrExpressionEvaluationError ", 0), 0u) << Errors[0];
}

class TFailingProcessor : public TRowsProcessor {
public:
    TFailingProcessor() : TRowsProcessor({u"Name"}, {}, true) { }
    // The processor exists but cannot run, which differs from a query for which no processor is
    // found.
    bool Execute() override { return false; }
};

TEST_F(GenerationRun, AQueryThatFailsToRunIsReportedAndTheTemplateStaysUnfilled)
{
    Generator->OnCreateQueryProcessor
        = [](TCustomQXReportGenerator*, fw::UnicodeView, fw::Owned<TQXReportQueryProcessor>& processor) {
              processor = fw::Make<TFailingProcessor>();
          };
    Lines({u"{Name}"});
    SetRootQuery(u"people");
    SetScript(qxrsOnStart, u"set %Started = 1");
    EXPECT_TRUE(Run()) << "the handler proceeds";
    EXPECT_EQ(Text(), u"{Name}");
    EXPECT_EQ(Errors, std::vector<std::string>{"qxrgeQueryExecution people"});
    EXPECT_EQ(Generator->Variables()->IndexOfName(u"Started"), -1) << "no script runs for a failed query";
    // The template was left unfilled, so a second run meets the same failure, this time with a
    // handler that refuses to go on.
    ProceedOnError = false;
    EXPECT_FALSE(Run());
}

TEST_F(GenerationRun, ACellsDocumentRepeatsNothing)
{
    Table(u"people", {u"Name"}, {{u"Ann"}, {u"Bob"}});
    Lines({u"{Name}"});
    // The main query and its records are set up only to show that filling a cell passes them by,
    // while the start script still runs and gives the field its value.
    SetRootQuery(u"people");
    SetScript(qxrsOnStart, u"set %Who = \"cell\"");
    auto table = fw::Make<folian::TQXTableItemInfo>(1, 1, View->QXData());
    // The pointer is taken before the table is handed to the view. Ownership moves but the table
    // object stays the same, so the cell can still be used below.
    folian::TQXTableCellData* cell = table->GetCells(0, 0);
    cell->Clear();
    cell->AddNL(u"in {%Who}", 0, 0);
    View->AddItem(u"", std::move(table));
    ASSERT_TRUE(Generator->Execute(cell, false));
    EXPECT_TRUE(Queries.empty()) << "no main data query runs for a cell";
    // A filled field may be an item of its own, so the texts of the items are joined before they
    // are compared.
    std::u16string text;
    for (int i = 0; i < cell->GetItemCount(); ++i)
        text += cell->GetItemTextW(i);
    EXPECT_EQ(text, u"in cell");
}

TEST_F(GenerationRun, RecordValuesInAQuotedLiteralOfTheDataQueryStayOneLiteral)
{
    Generator->Variables()->Add(u"Who=O'Brien");
    Generator->Variables()->Add(u"Limit=10");
    // The table is registered under the query as it must look once filled; any other text would
    // find no processor.
    Table(u"select * from t where Name='O''Brien' and n<10", {u"Name"}, {{u"O'Brien"}});
    Lines({u"{Name}"});
    // Who stands inside a literal, so its apostrophe is doubled and the quotes around it remain
    // those of the query. Limit stands outside and goes in as the bare number 10.
    SetRootQuery(u"select * from t where Name='{%Who}' and n<{%Limit}");
    ASSERT_TRUE(Run()) << ::testing::PrintToString(Errors);
    ASSERT_FALSE(Queries.empty());
    EXPECT_EQ(Queries.front(), u"select * from t where Name='O''Brien' and n<10");
    EXPECT_EQ(Text(), u"O'Brien");
}

TEST_F(GenerationRun, AMissingQueryIsReportedAndTheTemplateStaysUnfilled)
{
    Lines({u"{Name}"});
    SetRootQuery(u"nothing");
    EXPECT_TRUE(Run()) << "the handler proceeds";
    EXPECT_EQ(Text(), u"{Name}");
    EXPECT_EQ(Errors, std::vector<std::string>{"qxrgeNoQueryProcessor nothing"});
    ProceedOnError = false;
    Errors.clear();
    EXPECT_FALSE(Run());
}

TEST_F(GenerationRun, AStopInTheFooterStillPutsHeaderAndFooterBackAndEndsFalse)
{
    Table(u"people", {u"Name"}, {{u"Ann"}});
    // The header has a faulty field too. As the footer is filled first and stops the run, that
    // field is neither filled nor reported, but the header is still put back.
    Lines({u"Head {Missing:x}", u"{$header}", u"{Name}", u"{$footer}", u"Foot {Nope}"});
    SetRootQuery(u"people");
    ProceedOnError = false;
    EXPECT_FALSE(Run());
    EXPECT_EQ(Text(), u"Head {Missing:x}\nAnn\nFoot {Unknown field \u201CNope\u201D}");
    EXPECT_EQ(Errors, std::vector<std::string>{"qxrgeFieldUnknown Nope"});
}

TEST_F(GenerationRun, AStopInTheHeaderEndsFalseWithTheHeaderOnTop)
{
    Table(u"people", {u"Name"}, {{u"Ann"}});
    Lines({u"Head {Nope}", u"{$header}", u"{Name}"});
    SetRootQuery(u"people");
    ProceedOnError = false;
    EXPECT_FALSE(Run());
    // The header is filled after the copies, so Ann is already there when the error stops the run.
    EXPECT_EQ(Text(), u"Head {Unknown field \u201CNope\u201D}\nAnn");
}

TEST_F(GenerationRun, AnExceptionBecomesAnInternalErrorAndTheDocumentIsGivenBack)
{
    Table(u"people", {u"Name"}, {{u"Ann"}, {u"Bob"}});
    Lines({u"{Name}"});
    SetRootQuery(u"people");
    folian::TQXFOptions options = View->QXData()->GetRootProperties()->QXFOptions;
    // The exception comes from the host's own handler in the middle of the run; its text must
    // arrive as the text of the error.
    Generator->OnProcessRecord
        = [](TCustomQXReportGenerator*, fw::UnicodeView, TQXRowGenerationCustomRule*, TQXReportTableCellData*,
              TQXReportGenerationSession*, int recNo, TQXReportQueryProcessor*) {
              if (recNo == 1)
                  throw std::runtime_error("host failed");
          };
    EXPECT_FALSE(Run());
    EXPECT_EQ(Errors, std::vector<std::string>{"qxrgeInternalError host failed"});
    // Options, running state and calculator are checked together, because a run that ends by an
    // exception must undo all it set up for itself.
    EXPECT_EQ(View->QXData()->GetRootProperties()->QXFOptions, options);
    EXPECT_FALSE(Generator->Generating());
    EXPECT_EQ(Generator->Calculator(), nullptr);
}

TEST_F(GenerationRunInEditor, AStoppingProgressHandlerEndsFalseAndGivesTheEditorBack)
{
    Table(u"people", {u"Name"}, {{u"Ann"}, {u"Bob"}, {u"Cy"}});
    Lines({u"{Name}"});
    SetRootQuery(u"people");
    // An unusual limit, so that a run which put back some default would be noticed.
    View->SetUndoLimit(7);
    folian::TQXFOptions options = View->QXData()->GetRootProperties()->QXFOptions;
    std::vector<int> percents;
    Generator->OnDataQueryProgress
        = [&](TCustomQXReportGenerator*, TQXRowGenerationCustomRule*, TQXReportTableCellData*,
              TQXReportProgressStep step, int, int percent, bool& proceed) {
              if (step == qxrpsApplying)
                  percents.push_back(percent);
              // With three records the reports are 0, 33 and 66 percent, so the handler refuses at
              // the second one. Bob's copy is in the text at that point, and Cy's is not made.
              proceed = percent < 33;
          };
    EXPECT_FALSE(Run());
    EXPECT_EQ(percents, (std::vector<int>{0, 33}));
    EXPECT_EQ(Text(), u"Ann\nBob") << "the copies filled so far stay";
    EXPECT_EQ(View->GetUndoLimit(), 7);
    EXPECT_EQ(View->QXData()->GetRootProperties()->QXFOptions, options);
}

TEST_F(GenerationRun, ProgressRisesOncePerWholePercentOrEveryThousandAndFirstRecords)
{
    // With 250 records, record i (from 0) is at i * 100 / 250 rounded down: records 0 to 2 give 0,
    // record 3 gives 1 and record 249 gives 99. That makes 100 different values, each reported
    // once.
    std::vector<Row> rows(250, Row{fw::Variant(u"x")});
    Table(u"known", {u"V"}, rows);
    // The last argument makes the number of records unknown, so no percentage can be given and -1
    // is reported. With 1003 records the run just passes the second report.
    Table(u"unknown", {u"V"}, std::vector<Row>(1003, Row{fw::Variant(u"x")}), false);
    Lines({u"."});
    std::vector<int> applying;
    std::vector<int> finished;
    Generator->OnDataQueryProgress = [&](TCustomQXReportGenerator*, TQXRowGenerationCustomRule*,
                                         TQXReportTableCellData*, TQXReportProgressStep step, int, int percent, bool&) {
        if (step != qxrpsExecutingQuery)
            (step == qxrpsFinished ? finished : applying).push_back(percent);
    };
    SetRootQuery(u"known");
    ASSERT_TRUE(Run());
    ASSERT_EQ(applying.size(), 100u) << ::testing::PrintToString(applying);
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(applying[i], i);
    EXPECT_EQ(finished, std::vector<int>{99});

    applying.clear();
    finished.clear();
    // The first run left its copies in the view; they would otherwise become part of the next
    // template.
    View->Clear();
    Lines({u"."});
    SetRootQuery(u"unknown");
    ASSERT_TRUE(Run());
    EXPECT_EQ(applying, (std::vector<int>{-1, -1})) << "the first record and the 1002nd";
}

TEST_F(GenerationRun, AHandlerThatRaisesStillEndsTheRun)
{
    Lines({u"x"});
    // This handler is called when the run is over, so its exception reaches the caller instead of
    // being turned into a reported error.
    Generator->OnGenerated = [](fw::TObject*, bool) { throw std::runtime_error("handler"); };
    EXPECT_THROW(Run(), std::runtime_error);
    EXPECT_FALSE(Generator->Generating());
    Generator->OnGenerated = nullptr;
    // A second run on the same generator shows that the exception left no running state behind
    // that would block it.
    EXPECT_TRUE(Run());
}

} // namespace
} // namespace tabulon::testing
