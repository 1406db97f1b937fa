// The session: which open query a data reference names, variables, record numbers, and how a data-query
// text becomes a query processor.

#include "GeneratorFixture.h"

#include "report/data/fmxQXReportDateTimeQueryProcessor.h"
#include "report/generator/fmxQXReportCrossTab.h"
#include "report/generator/fmxQXReportGenerationSession.h"
#include "report/generator/fmxQXReportTable.h"

#include "printing/fmxQXReport.h"
#include "style/fmxQXStyle.TextStyles.h"

namespace tabulon::testing {
namespace {

// The session is built over the fixture's generator and its viewer's document, and the tests push
// queries into it by hand. No report is run, so each test decides which queries are open and in
// what order.
class GenerationSession : public ViewerGeneratorTest {
protected:
    GenerationSession() { Session = fw::Make<TQXReportGenerationSession>(Generator.get(), View->QXData()); }

    // Opens a query of one record whose first field holds 1, with no table rule attached. The
    // session takes ownership, so the returned pointer serves to compare identities and stays
    // valid only while the processor lives.
    TQXReportQueryProcessor* Push(fw::UnicodeView name, std::vector<fw::UnicodeString> fields = {u"Qty"})
    {
        auto processor = fw::Make<TRowsProcessor>(std::move(fields), std::vector<Row>{{fw::Variant(1)}}, true);
        // The address has to be read before the move below, which leaves the local owner empty.
        TQXReportQueryProcessor* raw = processor.get();
        Session->Push(std::move(processor), nullptr, nullptr, name);
        return raw;
    }
    /// The processor that a reference names, found silently.
    TQXReportQueryProcessor* Resolve(fw::UnicodeView reference)
    {
        TQXReportQueryProcessor* processor = nullptr;
        TQXReportField field;
        fw::UnicodeString queryName, fieldName;
        (void)Generator->ParseFieldName(reference, *Session, processor, field, queryName, fieldName, true);
        // The field decides, not the processor: a known query with an unknown field still yields a
        // processor, and that case must count as unresolved.
        return field ? processor : nullptr;
    }

    // Declared in the derived class, so it is destroyed before the generator and the viewer it was
    // made from.
    fw::Owned<TQXReportGenerationSession> Session;
};

// The stack from the outside in is main, Orders, Lines. A bare name reads the innermost query and
// each caret goes one level out, so two carets reach main and a third runs past the bottom and
// finds nothing.
TEST_F(GenerationSession, ReferencesNameTheInnermostAQueryByNameALevelUpOrTheMainQuery)
{
    TQXReportQueryProcessor* main = Push(u"");
    TQXReportQueryProcessor* orders = Push(u"Orders");
    TQXReportQueryProcessor* lines = Push(u"Lines");
    EXPECT_EQ(Resolve(u"Lines:Qty"), lines);
    EXPECT_EQ(Resolve(u"lines:Qty"), lines) << "query names ignore case";
    EXPECT_EQ(Resolve(u"Qty"), lines);
    EXPECT_EQ(Resolve(u"^:Qty"), orders);
    EXPECT_EQ(Resolve(u"^^:Qty"), main);
    EXPECT_EQ(Resolve(u"^^^:Qty"), nullptr);
    // A colon with nothing before it names the query that was pushed with an empty name, however
    // deep the stack is.
    EXPECT_EQ(Resolve(u":Qty"), main);
    // The query is open but has only Qty, so the field stays empty and the helper answers null.
    EXPECT_EQ(Resolve(u"Orders:Price"), nullptr);

    // Popping this way only marks the item as finished. It stays in the session, hidden from
    // references, until PopTemporary takes it out.
    Session->Pop(true);
    EXPECT_EQ(Resolve(u"Qty"), orders) << "a finished query is skipped";
    EXPECT_EQ(Resolve(u"Lines:Qty"), nullptr);
    EXPECT_EQ(Session->FinishedItemsCount(), 1);
    // Ownership passes to the caller here. The processor is still the one that was pushed, and of
    // the three items the two unfinished ones remain.
    fw::Owned<TQXReportGenerationSessionItem> taken = Session->PopTemporary();
    ASSERT_NE(taken, nullptr);
    EXPECT_EQ(taken->QueryProcessor.get(), lines);
    EXPECT_EQ(Session->FinishedItemsCount(), 0);
    EXPECT_EQ(Session->Count(), 2);
}

// The result of ParseFieldName tells whether to go on, not whether the field was found. The
// fixture's handler lets errors pass at first, so both failed lookups return true.
TEST_F(GenerationSession, UnknownQueriesAndFieldsAreReportedUnlessSilent)
{
    Push(u"Orders");
    TQXReportQueryProcessor* processor = nullptr;
    TQXReportField field;
    fw::UnicodeString queryName, fieldName;
    EXPECT_TRUE(Generator->ParseFieldName(u"Nope:Qty", *Session, processor, field, queryName, fieldName, false));
    EXPECT_EQ(queryName, u"Nope");
    EXPECT_EQ(fieldName, u"Qty");
    EXPECT_TRUE(Generator->ParseFieldName(u"Orders:Price", *Session, processor, field, queryName, fieldName, false));
    EXPECT_NE(processor, nullptr);
    EXPECT_FALSE(field);
    // An unknown query is reported with the whole reference, an unknown field of a known query
    // with the field name alone.
    EXPECT_EQ(Errors, (std::vector<std::string>{"qxrgeFieldUnknownRule Nope:Qty", "qxrgeFieldUnknown Price"}));
    // From here the handler refuses to proceed, which turns the same kind of failure into a false
    // result and stops the session.
    ProceedOnError = false;
    EXPECT_FALSE(Generator->ParseFieldName(u"Price", *Session, processor, field, queryName, fieldName, false));
    EXPECT_TRUE(Session->Stopped()) << "a stop is remembered";
}

// GetRecNo and IsFirstRecord count levels from the innermost query, while Items counts from the
// outermost. With two queries open, level 0 is Items(1) and level 1 is Items(0).
TEST_F(GenerationSession, RecordNumbersCountUnfinishedQueriesFromTheInnermost)
{
    int recNo = 0;
    bool first = false;
    EXPECT_FALSE(Session->GetRecNo(0, recNo));
    Push(u"");
    EXPECT_TRUE(Session->GetRecNo(0, recNo));
    EXPECT_EQ(recNo, -1) << "before the first record";
    Session->Items(0)->RecNo = 0;
    Push(u"inner");
    Session->Items(1)->RecNo = 3;
    // Level 1 is the outer query at record 0, hence first; level 0 is the inner one at record 3,
    // hence not first.
    EXPECT_TRUE(Session->IsFirstRecord(1, first));
    EXPECT_TRUE(first);
    EXPECT_TRUE(Session->IsFirstRecord(0, first));
    EXPECT_FALSE(first);
    // Only levels 0 and 1 exist, so the call fails instead of giving a number.
    EXPECT_FALSE(Session->GetRecNo(2, recNo));
    EXPECT_FALSE(Session->IsNestedInTable());
}

// A line is split at its first equals sign. "Empty=" is therefore found with an empty value, which
// differs from not being found, and "Tot" fails because the whole name must match, not its
// beginning.
TEST_F(GenerationSession, VariablesAreFoundWithoutRegardToCase)
{
    Generator->Variables()->Add(u"Total=5");
    Generator->Variables()->Add(u"Empty=");
    Generator->Variables()->Add(u"Formula=a=b");
    fw::UnicodeString value;
    fw::TObject* object = nullptr;
    EXPECT_TRUE(Session->GetVariableValue(u"TOTAL", value, object));
    EXPECT_EQ(value, u"5");
    EXPECT_TRUE(Session->GetVariableValue(u"empty", value, object));
    EXPECT_EQ(value, u"");
    EXPECT_TRUE(Session->GetVariableValue(u"Formula", value, object));
    EXPECT_EQ(value, u"a=b") << "the value runs from the first equals sign";
    EXPECT_FALSE(Session->GetVariableValue(u"Tot", value, object));
}

TEST_F(GenerationSession, AReportTableVariableHidesAGlobalOneWhileItsRuleIsOpen)
{
    Generator->Variables()->Add(u"Total=global");
    auto table = fw::Make<TQXReportTableItemInfo>(1, 1, View->QXData());
    // The name differs from the global one in case only, so the lookup has two candidates and the
    // open rule's own list must win.
    table->Variables()->Add(u"total=table");
    fw::UnicodeString value;
    fw::TObject* object = nullptr;
    Session->Push(fw::Make<TRowsProcessor>(std::vector<fw::UnicodeString>{u"Qty"}, std::vector<Row>{}, true),
        table.get(), nullptr, u"Orders");
    ASSERT_TRUE(Session->GetVariableValue(u"TOTAL", value, object));
    EXPECT_EQ(value, u"table");
    Session->Pop(true);
    ASSERT_TRUE(Session->GetVariableValue(u"Total", value, object));
    EXPECT_EQ(value, u"global") << "a finished rule hides nothing";
}

// The column carries one level, Year, with the value 2024. A hash sign alone, one followed by a
// space and the name in either case must all lead to that value.
TEST_F(GenerationSession, ACrossTabFieldWithoutANameIsTheInnermostLevel)
{
    auto levels = fw::Make<TQXCrossTabLevels>(nullptr);
    TQXCrossTabLevel* level = levels->Add();
    level->FieldName = u"Year";
    TQXCrossTabColumn column;
    column.CrossTab = level;
    column.FieldValues.push_back(fw::Variant(2024));
    Session->CrossTab = &column;

    // The text and the index start afresh for each form, so the result is the inserted value and
    // nothing left over from the round before.
    for (const char16_t* fieldText : {u"#", u"# ", u"#Year", u"#year"}) {
        SCOPED_TRACE(fw::UnicodeToUtf8(fieldText));
        fw::UnicodeString s;
        int index = 0;
        EXPECT_TRUE(Generator->InsertFieldInString(s, index, fieldText, *Session));
        EXPECT_EQ(s, u"2024");
    }
    // The same nameless field has to work in expressions too, where it comes back as a typed value
    // that can be read as an integer.
    fw::Variant value;
    bool success = false;
    EXPECT_TRUE(Generator->CalculateValueString(u"#", *Session, value, success, true));
    EXPECT_TRUE(success);
    EXPECT_EQ(value.AsInt64(), 2024);
    int code = 0;
    EXPECT_TRUE(Generator->GetIdentifierValue(u"#", Session.get(), value, code));
    EXPECT_EQ(value.AsInt64(), 2024);
    EXPECT_TRUE(Errors.empty());
}

TEST_F(GenerationSession, ResettingGivesTheHiddenViewerTheDocumentsStylesAgain)
{
    // What a loaded value does to the hidden viewer's sheet: its unused styles pruned, styles added, a
    // style changed in place.
    folian::TFontInfos& source = *Style->TextStyles();
    while (source.Count() < 4)
        source.Add();
    // A size set on one style makes the sheet recognisable, so a reset that restored only the
    // number of styles would fail the comparison.
    source.Items(2)->SizeDouble = 40;
    Session->ResetTempStyles();
    folian::TReportFolian* hidden = Session->HiddenViewer();
    // This reference is used again after the second reset, so the test relies on the reset
    // refilling the same collection and not replacing it.
    folian::TFontInfos& copy = *hidden->Style()->TextStyles();
    hidden->Clear();
    hidden->DeleteUnusedStyles(true, true, true);
    // Five additions guarantee that style 0 exists for the change below, whatever the pruning
    // left.
    for (int i = 0; i < 5; ++i)
        copy.Add()->SizeDouble = float(50 + i);
    copy.Items(0)->SizeDouble = 60;

    Session->ResetTempStyles();
    // The count must stop the test on a mismatch, since the loop indexes the copy by the source's
    // count.
    ASSERT_EQ(copy.Count(), source.Count());
    for (int i = 0; i < source.Count(); ++i)
        EXPECT_TRUE(copy.Items(i)->IsEqual(*source.Items(i), {})) << "style " << i;
}

// A space or a digit before the colon keeps the text from being read as a prefix, so "a b:c" and
// "a1:c" reach the provider whole. "Nothing_Known" does count as a prefix and never gets there.
TEST_F(GenerationSession, QueryTextsGoToTheirPrefixOrWholeToTheProvider)
{
    // A provider that records what it is asked.
    class TRecordingProvider : public TQXReportDataProvider {
    public:
        using TQXReportDataProvider::TQXReportDataProvider;
        std::vector<fw::UnicodeString> Asked;
        fw::Owned<TQXReportQueryProcessor> CreateQueryProcessor(fw::UnicodeView query) override
        {
            Asked.emplace_back(query);
            return fw::Make<TRowsProcessor>(std::vector<fw::UnicodeString>{u"V"}, std::vector<Row>{}, true);
        }
    };
    auto provider = fw::Make<TRecordingProvider>(nullptr);
    // The fixture's handler answers queries from its own tables; it is removed so that the
    // provider is asked.
    Generator->OnCreateQueryProcessor = nullptr;
    Generator->SetDataProvider(provider.get());
    fw::Owned<TQXReportQueryProcessor> processor;
    for (fw::UnicodeView query : {u"orders", u"a b:c", u"a1:c", u"select 1:2"}) {
        EXPECT_TRUE(Generator->CreateQueryProcessor(query, *Session, processor));
        EXPECT_NE(processor, nullptr);
    }
    EXPECT_EQ(provider->Asked, (std::vector<fw::UnicodeString>{u"orders", u"a b:c", u"a1:c", u"select 1:2"}));
    // The variable still holds the processor of the last query, so the null below also shows that
    // the call clears it.
    EXPECT_TRUE(Generator->CreateQueryProcessor(u"Nothing_Known:x", *Session, processor));
    EXPECT_EQ(processor, nullptr) << "an unknown prefix makes nothing, provider or not";
    EXPECT_TRUE(Generator->CreateQueryProcessor(u"Calendar:days 2024-01-01 2024-01-03", *Session, processor));
    EXPECT_NE(dynamic_cast<TQXReportCalendarQueryProcessor*>(processor.get()), nullptr);
    EXPECT_EQ(provider->Asked.size(), 4u);

    provider.reset();
    EXPECT_EQ(Generator->DataProvider(), nullptr) << "a provider that goes is forgotten";
}

// After the prefix comes a field reference, here with its query name, and the field's own records
// become the cursor. The prefix is matched without regard to case.
TEST_F(GenerationSession, FieldPrefixGivesACursorOverTheRecordsOfAField)
{
    class TNestingProcessor : public TRowsProcessor {
    public:
        TNestingProcessor() : TRowsProcessor({u"Items"}, {{fw::Variant(u"x")}}, true) { }
        fw::Owned<TQXReportQueryProcessor> GetAsQueryProcessor(TQXReportField) override
        {
            return fw::Make<TRowsProcessor>(std::vector<fw::UnicodeString>{u"Sub"}, std::vector<Row>{}, true);
        }
    };
    Session->Push(fw::Make<TNestingProcessor>(), nullptr, nullptr, u"Main");
    Generator->OnCreateQueryProcessor = nullptr;
    fw::Owned<TQXReportQueryProcessor> processor;
    EXPECT_TRUE(Generator->CreateQueryProcessor(u"field:Main:Items", *Session, processor));
    ASSERT_NE(processor, nullptr);
    // Only the nested processor has a field Sub, so finding it proves that the cursor is not the
    // main query's.
    EXPECT_TRUE(processor->GetField(u"Sub"));
    // Without a query name the field is sought in the innermost query, Main. The failure is
    // reported, yet the call returns true because the handler lets the run proceed.
    EXPECT_TRUE(Generator->CreateQueryProcessor(u"FIELD:Other", *Session, processor));
    EXPECT_EQ(processor, nullptr);
    EXPECT_EQ(Errors, std::vector<std::string>{"qxrgeFieldUnknown Other"});
}

} // namespace
} // namespace tabulon::testing
