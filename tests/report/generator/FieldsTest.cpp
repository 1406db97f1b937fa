// Fields of a template filled by a run: data fields with types and formats, variables, expressions,
// field objects, aggregates outside a cross tab, and the "query" function.

#include "report/generator/GeneratorTestSupport.h"

#include "framework/drawing/fwBitmap.h"
#include "style/fmxQXStyle.TextStyles.h"

#include <cmath>
#include <span>

namespace tabulon::generatortest {
namespace {

// Fills small templates from in-memory tables and checks what a run leaves: the paragraphs, the
// error codes in the order they were reported and, for detail queries, the query text and
// parameters that reached the provider. A template and the name of a main query go in, the run
// replaces the fields, and errors gather in a list that outlives a single run. Table-driven tests
// therefore clear that list before each case. Plugins are registered around one run and taken out
// again before the local object behind them goes out of scope.
fw::UnicodeString PngBytes(int width, int height)
{
    fw::TBitmap bitmap(width, height);
    bitmap.Clear(0xFF204080);
    const std::string bytes = bitmap.SaveToBytes("png");
    fw::UnicodeString text;
    // Each byte becomes one UTF-16 unit of the same number. The cast to unsigned char matters
    // where char is signed: the first byte of a PNG, 0x89, must become 0x0089, while sign
    // extension would make it 0xFF89.
    for (char c : bytes)
        text += char16_t(static_cast<unsigned char>(c));
    return text;
}

class Fields : public GeneratorTest {
protected:
    Fields()
    {
        // The values of the row match the columns by position, so a new column needs its value at
        // the same place. There is a single record, so a template over "Main" gives one copy. Qty
        // (90) and Big (1440) lie on either side of what the "minutes" type accepts, because 1440
        // minutes are a full day.
        Tables()[u"Main"]
            = {{{u"Name", qxrftText}, {u"Qty", qxrftInteger}, {u"Big", qxrftInteger}, {u"Price", qxrftFloat},
                   {u"Flag", qxrftBoolean}, {u"Amount", qxrftFloat}, {u"Rating", qxrftInteger}, {u"Photo", qxrftPng},
                   {u"Notes", qxrftText}, {u"Nothing", qxrftText}},
                {{u"O'Brien", std::int64_t(90), std::int64_t(1440), 2.5, true, 3.05, std::int64_t(5), PngBytes(4, 3),
                    u"a\r\nb", fw::Variant::Null()}}};
        // Three records with the values 1, 2 and 3 serve the tests of "query", where the order and
        // the separators must show.
        Tables()[u"Lines"] = {{{u"a", qxrftInteger}}, {{std::int64_t(1)}, {std::int64_t(2)}, {std::int64_t(3)}}};
    }
};

// One template with the paragraphs it must give and the error codes it must report, in order. An
// empty list of errors means that none may be reported.
struct FieldCase {
    const char16_t* Template;
    Lines Result;
    std::vector<TQXReportGeneratorError> Errors;
};

TEST_F(Fields, ValuesTypesAndFormats)
{
    // A failing field leaves one of three things: a message in braces (an unknown name), the plain
    // value (an unknown type, or text that is no number) or an en dash (an aggregate without a
    // cross tab). The expected integers agree with rounding halves to the even neighbour: 2.5 and
    // 1.5 both give 2. For "h:nn", 90 minutes are 1 hour and 30 minutes. A line break in a value
    // starts a new paragraph, so Notes gives two.
    const FieldCase cases[] = {
        {u"{Name}", {"O'Brien"}, {}},
        {u"{{Name}", {"{Name}"}, {}},
        {u"{:Name} and {Flag}", {"O'Brien and true"}, {}},
        {u"{Qty minutes \"h:nn\"}", {"1:30"}, {}},
        {u"{Big minutes}", {"{Invalid or unsupported value in field \u201CBig\u201D}"}, {qxrgeFieldInvalidValue}},
        {u"{Missing}", {"{Unknown field \u201CMissing\u201D}"}, {qxrgeFieldUnknown}},
        {u"{Other:Name}", {"{Unknown rule \u201COther\u201D}"}, {qxrgeFieldUnknownRule}},
        {u"{Price \"0.00\"}", {"2.50"}, {}},
        {u"{Price \"[nocolor]0.00\"}", {"2.5"}, {qxrgeInvalidFormatString}},
        {u"{Qty bogus}", {"90"}, {qxrgeFieldUnknownType}},
        {u"{Name int}", {"O'Brien"}, {qxrgeFieldInvalidValue}},
        {u"{Nothing}x", {"x"}, {}},
        {u"{Notes}", {"a", "b"}, {}},
        {u"{Qty text}{Qty float \"0.0\"}", {"9090.0"}, {}},
        {u"{=recno(0)}", {"1"}, {}},
        {u"{'=Qty * 2'}", {"180"}, {}},
        {u"{'=1 +'}", {"{Error in expression}"}, {qxrExpressionParserError}},
        {u"{Amount num2words}", {"three point zero five"}, {}},
        {u"{Name uppercase} {Name length}", {"O'BRIEN 7"}, {}},
        {u"{Photo imageinfo}", {"[Image 4\u00D73]"}, {}},
        {u"{Rating star}", {"[TQXGraphicItemInfo]"}, {}},
        {u"{sum(Qty)}", {"\u2013"}, {qxrgeFuncBadParam}},
        {u"{%Title}", {"Report"}, {}},
        {u"{%Nope}", {"{Unknown variable \u201CNope\u201D}"}, {qxrgeVariableUnknown}},
        {u"{%Title object}", {"{Invalid value in variable \u201CTitle\u201D}"}, {qxrgeVariableUnsupportedObject}},
        {u"{%}", {"{Unknown variable \u201C\u201D}"}, {qxrgeVariableInvalidName}},
        {u"{#Year}", {"{Unknown field \u201C#Year\u201D}"}, {qxrgeCrossTabWrongContext}},
        {u"{Price int} {Flag int} {Qty bool} {Price text}", {"2 1 true 2.5"}, {}},
        {u"{Qty date}", {"90"}, {qxrgeInvalidTypeCast}},
        {u"{Name float}{Name bool}", {"O'BrienO'Brien"}, {qxrgeFieldInvalidValue, qxrgeFieldInvalidValue}},
        {u"{'=1.5' int} {=2>1} {'=2>1' int}", {"2 true 1"}, {}},
        {u"{%Title html}", {"Report"}, {}},
    };
    for (const FieldCase& c : cases) {
        SCOPED_TRACE(fw::UnicodeToUtf8(c.Template));
        // The cases share one generator, so errors and variables of the case before must go first;
        // otherwise the comparison of error codes would also see old ones.
        Errors.clear();
        Generator->Variables()->Clear();
        Generator->Variables()->Add(u"Title=Report");
        Template({c.Template}, u"Main");
        // The result is true even for the cases that report errors: only a handler that refuses to
        // go on makes it false.
        EXPECT_TRUE(Run());
        EXPECT_EQ(Paragraphs(), c.Result);
        EXPECT_EQ(ErrorCodes(), c.Errors);
    }
}

TEST_F(Fields, RelatedTextsOfErrors)
{
    // Two different errors in one paragraph show that the first does not keep the second field
    // from being read.
    Template({u"{Name int}{Missing}"}, u"Main");
    EXPECT_TRUE(Run());
    ASSERT_EQ(Errors.size(), 2u);
    // A failed conversion reports the whole field code, a colon and the value that did not fit; an
    // unknown field reports its bare name.
    EXPECT_EQ(Errors[0].Text, u"{Name int}:O'Brien");
    EXPECT_EQ(Errors[1].Text, u"Missing");
}

TEST_F(Fields, ErrorsAndFormatsColourTheirText)
{
    // Index 2 is the column Big. A negative value is needed to reach the second section of the
    // format below.
    Tables()[u"Main"].Rows[0][2] = std::int64_t(-7);
    // The semicolon separates the section for positive values from the one for negative values.
    // The second section holds a colour and no number pattern, and -7 still comes out as "-7".
    Template({u"a{Missing}b{Big \"[blue]decimal;[green]\"}"}, u"Main");
    EXPECT_TRUE(Run());
    EXPECT_EQ(Paragraphs(), (Lines{"a{Unknown field \u201CMissing\u201D}b-7"}));
    const auto colorOf = [&](int itemNo) { return Style->TextStyles()->Items(Data().GetItem(itemNo)->StyleNo)->Color; };
    // The four items are "a", the message, "b" and "-7". The checks below index them by position,
    // so this count has to hold first.
    ASSERT_EQ(Data().GetItemCount(), 4);
    EXPECT_EQ(colorOf(1), Generator->ErrorColor);
    EXPECT_EQ(colorOf(3), 0xFF008000u) << "the colour of negative values";
    // The plain text on both sides of the message keeps one style colour: the error colour does
    // not run on into what follows.
    EXPECT_EQ(colorOf(0), colorOf(2));
}

TEST_F(Fields, AHandlerThatStopsEndsTheRunWithFalse)
{
    // The handler still records the error before it refuses to go on, which is why one code is
    // expected below although the run stops.
    ProceedOnError = false;
    Template({u"{Missing} {Name}"}, u"Main");
    EXPECT_FALSE(Run());
    EXPECT_EQ(ErrorCodes(), (std::vector{qxrgeFieldUnknown}));
    // The message is in place of the field; the rest was not filled.
    EXPECT_EQ(Paragraphs(), (Lines{"{Unknown field \u201CMissing\u201D} {Name}"}));
}

TEST_F(Fields, InAStringDocumentsAreTextAndPicturesNothing)
{
    Generator->Variables()->Add(u"V=<b>x</b>");
    // The document itself starts empty; the only fields are in the tag of the item added next. A
    // tag is a plain string with no place for formatted text or a picture.
    Template({}, u"Main");
    Viewer()->AddNL(u"body", 0, 0, u"{%V html}|{Photo}|{Name}");
    EXPECT_TRUE(Run());
    // The html value goes in with its tags as text, and the picture gives an empty string between
    // the two bars without reporting an error.
    EXPECT_EQ(Data().GetItem(0)->Tag, u"<b>x</b>||O'Brien");
    EXPECT_TRUE(Errors.empty());
}

TEST_F(Fields, QueryJoinsTheValueOfEachRecord)
{
    // Inside a quoted field a doubled closing brace stands for one, so the second argument of the
    // first case is the template {=a}. It is filled once per record and the third argument goes
    // between the results: 1, 2 and 3 with ", " give "1, 2, 3", with no separator at the end. No
    // records give an empty string, which leaves one empty paragraph.
    const FieldCase cases[] = {
        {u"{'=query(\"Lines\", \"{=a}}\", \", \")'}", {"1, 2, 3"}, {}},
        {u"{'=\"x\" + query(\"Lines\", \"[{=a}}]\", \"\")'}", {"x[1][2][3]"}, {}},
        {u"{'=query(\"Empty\", \"{=a}}\", \", \")'}", {""}, {}},
    };
    Tables()[u"Empty"] = {{{u"a", qxrftInteger}}, {}};
    for (const FieldCase& c : cases) {
        SCOPED_TRACE(fw::UnicodeToUtf8(c.Template));
        Errors.clear();
        Template({c.Template});
        EXPECT_TRUE(Run());
        EXPECT_EQ(Paragraphs(), c.Result);
        EXPECT_EQ(ErrorCodes(), c.Errors);
    }
}

/// A detail query as written, and as it runs with literals and with bound parameters.
struct DetailQueryCase {
    // The detail query with fields of the master record in it, before any escaping for the "query"
    // function.
    const char16_t* Written;
    const char16_t* Literal;
    // Parameters are numbered from 1 in the order in which their fields stand in the text.
    const char16_t* Bound;
    // The value of ?1 is at index 0. The list is empty where the field stands inside a literal, a
    // quoted name or a comment, since a parameter cannot stand there and the value goes into the
    // text in both modes.
    std::vector<fw::Variant> Parameters;
    std::vector<TQXReportGeneratorError> Errors;
};

TEST_F(Fields, MasterValuesInADetailQueryAreDataNeverSQL)
{
    // The values are chosen to change the meaning of a query if they were pasted in as they are:
    // an apostrophe, a minus sign, quotes, an end of comment and a line break. Odd holds text in
    // an integer column and Huge is infinite, so neither has a usable number and both must become
    // NULL with an error.
    Tables()[u"Master"] = {{{u"Id", qxrftInteger}, {u"Code", qxrftText}, {u"Name", qxrftText}, {u"Neg", qxrftInteger},
                               {u"Huge", qxrftFloat}, {u"Odd", qxrftInteger}, {u"Flag", qxrftBoolean},
                               {u"Price", qxrftFloat}, {u"Nothing", qxrftInteger}, {u"Breaks", qxrftText}},
        {{std::int64_t(101), u"101 OR 1=1", u"O'Brien", std::int64_t(-5), HUGE_VAL, u"7 OR 1=1", true, 2.5,
            fw::Variant::Null(), u"a\"b */ OR 1=1\nOR 2=2"}}};
    using V = std::vector<fw::Variant>;
    const fw::Variant null = fw::Variant::Null();
    const DetailQueryCase cases[] = {
        {u"w = {Id}", u"w = 101", u"w = ?1", V{std::int64_t(101)}, {}},
        {u"w = {Code}", u"w = '101 OR 1=1'", u"w = ?1", V{fw::UnicodeString(u"101 OR 1=1")}, {}},
        {u"w = {Name} or w = {Id}", u"w = 'O''Brien' or w = 101", u"w = ?1 or w = ?2",
            V{fw::UnicodeString(u"O'Brien"), std::int64_t(101)}, {}},
        {u"w = '{Name}'", u"w = 'O''Brien'", u"w = 'O''Brien'", V{}, {}},
        {u"w = 1-{Neg}", u"w = 1-(-5)", u"w = 1-?1", V{std::int64_t(-5)}, {}},
        {u"w = {Flag} and p = {Price}", u"w = 1 and p = 2.5", u"w = ?1 and p = ?2", V{std::int64_t(1), 2.5}, {}},
        {u"w = {Nothing}", u"w = NULL", u"w = ?1", V{null}, {}},
        {u"w = {Huge}", u"w = NULL", u"w = ?1", V{null}, {qxrgeFieldInvalidValue}},
        {u"w = {Odd}", u"w = NULL", u"w = ?1", V{null}, {qxrgeFieldInvalidValue}},
        // A field with a type or a format is data too: the text it gives.
        {u"w = {Code text}", u"w = '101 OR 1=1'", u"w = ?1", V{fw::UnicodeString(u"101 OR 1=1")}, {}},
        {u"w = {Price \"0.00\"}", u"w = '2.50'", u"w = ?1", V{fw::UnicodeString(u"2.50")}, {}},
        // An apostrophe in a comment or a quoted name opens no literal; a value stays where it stands.
        {u"-- each invoice's lines\nw = {Code}", u"-- each invoice's lines\nw = '101 OR 1=1'",
            u"-- each invoice's lines\nw = ?1", V{fw::UnicodeString(u"101 OR 1=1")}, {}},
        {u"/* it's */ \"it's\" = {Code}", u"/* it's */ \"it's\" = '101 OR 1=1'", u"/* it's */ \"it's\" = ?1",
            V{fw::UnicodeString(u"101 OR 1=1")}, {}},
        {u"\"{Breaks}\" = 1", u"\"a\"\"b */ OR 1=1\nOR 2=2\" = 1", u"\"a\"\"b */ OR 1=1\nOR 2=2\" = 1", V{}, {}},
        {u"w = 1 -- {Breaks}\n", u"w = 1 -- a\"b */ OR 1=1 OR 2=2\n", u"w = 1 -- a\"b */ OR 1=1 OR 2=2\n", V{}, {}},
        {u"w = 1 /* {Breaks} */", u"w = 1 /* a\"b * / OR 1=1\nOR 2=2 */", u"w = 1 /* a\"b * / OR 1=1\nOR 2=2 */", V{},
            {}},
    };
    // Tables are found by the exact text of the query, so both expected forms get an entry. They
    // have no rows, so the per-record template "x" is not filled and only the query text counts.
    for (const DetailQueryCase& c : cases)
        Tables()[c.Literal] = Tables()[c.Bound] = {{{u"x", qxrftText}}, {}};
    // Literals come first, because the setting and the handler made for bound parameters stay on
    // the generator afterwards.
    for (const bool bound : {false, true}) {
        std::vector<V> parameters;
        if (bound) {
            Generator->BindsQueryParameters = true;
            // The parameters are copied at the moment a processor is asked for, as they belong to
            // that query. The provider then creates the processor and records the query text as in
            // the other mode.
            Generator->OnCreateQueryProcessor = [&](TCustomQXReportGenerator* generator, fw::UnicodeView query,
                                                    fw::Owned<TQXReportQueryProcessor>& processor) {
                parameters.push_back(generator->QueryParameters());
                processor = Provider->CreateQueryProcessor(query);
            };
        }
        for (const DetailQueryCase& c : cases) {
            SCOPED_TRACE(fw::UnicodeToUtf8(c.Written) + (bound ? " bound" : " as literals"));
            Errors.clear();
            Provider->Queries.clear();
            parameters.clear();
            // The query as an argument of "query" in a quoted field: its apostrophes and closing braces doubled.
            fw::UnicodeString query = fw::StringReplace(c.Written, u"'", u"''", {fw::rfReplaceAll});
            query = TCustomQXReportGenerator::EscapeDataQueryForQueryFunction(query);
            Template({u"{'=query(\"" + query + u"\", \"x\", \"\")'}"}, u"Master");
            Run();
            // Entry 0 is the main query "Master" and entry 1 the detail query. The count is
            // asserted so that a query that did not run ends the test before index 1 is read.
            ASSERT_EQ(Provider->Queries.size(), 2u);
            EXPECT_EQ(Provider->Queries[1], bound ? c.Bound : c.Literal);
            if (bound) {
                // The handler is also called for the main query, so the values of the detail query
                // come second.
                ASSERT_EQ(parameters.size(), 2u);
                EXPECT_EQ(parameters[1], c.Parameters);
            }
            EXPECT_EQ(ErrorCodes(), c.Errors);
        }
    }
}

TEST_F(Fields, QueryThatCallsItselfStopsAtTheNestingLimit)
{
    std::vector<int> calculatorCodes;
    // This handler takes the place of the usual one. It leaves the flag for going on untouched and
    // reads the more exact reason from the calculator, where the sender is one.
    Generator->OnError
        = [&](TCustomQXReportGenerator*, TQXReportGeneratorError code, fw::UnicodeView, fw::TObject* object, bool&) {
              Errors.push_back({code, {}, nullptr});
              if (auto* calculator = dynamic_cast<TQXReportExpressionCalculator*>(object))
                  calculatorCodes.push_back(calculator->IdentifierErrorCode());
          };
    // The value of V calls "query" with V as its template again, so filling one level opens the
    // next without an end of its own.
    Generator->Variables()->Add(u"V={=query(\"Lines\",%V,\"\")}");
    Template({u"{=query(\"Lines\",%V,\"\")}"});
    EXPECT_TRUE(Run());
    ASSERT_FALSE(Errors.empty());
    // The reported code only says that an expression failed; that the function could not be
    // calculated is in the calculator's own code, checked below.
    EXPECT_EQ(Errors.front().Code, qxrExpressionEvaluationError);
    ASSERT_FALSE(calculatorCodes.empty());
    EXPECT_EQ(calculatorCodes.front(), int(qxrgeFuncCannotBeCalculated));
    // Every level that was open gave up: the work stayed bounded.
    EXPECT_LT(Errors.size(), 100u);
}

TEST_F(Fields, ProgressHandlerStopsTheRunInsideQuery)
{
    int reports = 0;
    Generator->OnDataQueryProgress = [&](TCustomQXReportGenerator*, TQXRowGenerationCustomRule*,
                                         TQXReportTableCellData*, TQXReportProgressStep step, int, int, bool& proceed) {
        ++reports;
        // There is no main query here, so the step that is refused comes from the query inside the
        // expression.
        proceed = step != qxrpsExecutingQuery;
    };
    Template({u"{'=query(\"Lines\", \"{=a}}\", \", \")'} {Name}"});
    EXPECT_FALSE(Run());
    // One report means that the refusal is final: neither the rest of the records nor the end of
    // the run asks the handler again.
    EXPECT_EQ(reports, 1);
    EXPECT_TRUE(Errors.empty()) << "a stop is no expression error that a handler could pass over";
}

/// Three integer values of one record row, as a cross-tab summary offers them.
class ThreeValues : public IQXReportValueMatrix {
public:
    // Both ends of the ranges are inclusive: row 0 to 0 and columns 0 to 2 cover three values.
    void GetRange(int& r1, int& r2, int& c1, int& c2) override
    {
        r1 = 0;
        r2 = 0;
        c1 = 0;
        c2 = 2;
    }
    // The spans point into the vectors of this object, so they hold only while it lives.
    std::span<const int> GetIndexes(int) override { return FIndexes; }
    std::span<const fw::Variant> GetValues(int) override { return FValues; }
    TQXReportFieldType GetFieldType(int) override { return qxrftInteger; }
    bool IsReady() override { return true; }
    // Qty is the only value known; -1 for another name is what makes {sum(Other)} a bad parameter.
    int GetValueID(fw::UnicodeView name) override { return fw::SameText(name, u"Qty") ? 0 : -1; }

private:
    std::vector<int> FIndexes{0, 1, 2};
    std::vector<fw::Variant> FValues{std::int64_t(2), std::int64_t(3), std::int64_t(5)};
};

TEST_F(Fields, AggregatesOverACrossTabSummary)
{
    ThreeValues matrix;
    // The session gets a plain pointer to the local matrix, which has to outlive the run. It is
    // set as a record is processed, before the fields of its copy are filled.
    Generator->OnProcessRecord = [&](TCustomQXReportGenerator*, fw::UnicodeView, TQXRowGenerationCustomRule*,
                                     TQXReportTableCellData*, TQXReportGenerationSession* session, int,
                                     TQXReportQueryProcessor*) { session->Items(0)->CrossTabValuesIfc = &matrix; };
    Template({u"{sum(Qty)} {sum(Qty) text} {sum(Qty) \"decimal3\"} {count(\"Qty\")} {'=sum(\"Qty\") * 2'}",
                 u"{avg(Qty)} {sum(Other)} {sum Qty}"},
        u"Main");
    EXPECT_TRUE(Run());
    // The sum is 2 + 3 + 5 = 10, padded to "010" by decimal3, the count is 3, and the doubled sum
    // is 20. Without brackets, {sum Qty} is read as a field named "sum" with a type.
    EXPECT_EQ(Paragraphs(), (Lines{"10 10 010 3 20", "\u2013 \u2013 {Unknown field \u201Csum\u201D}"}));
    EXPECT_EQ(ErrorCodes(), (std::vector{qxrgeFuncUnknown, qxrgeFuncBadParam, qxrgeFieldUnknown}));
}

class OddCodeFunction : public TQXReportCustomExpressionFunctionCalculator {
public:
    bool CalculateFunction(
        fw::UnicodeView, const TQXFunctionArguments&, fw::Variant&, fw::TObject*, int& error) override
    {
        // The code is outside the generator's list of errors, and the false result makes the call
        // a failure.
        error = 999;
        return false;
    }
    int GetFunctionArgCount(fw::UnicodeView) override { return 1; }
    bool GetFunctionInfo(fw::UnicodeView, TQXExpressionFunctionCategory& category, fw::UnicodeString& caption) override
    {
        category = qxefcOther;
        caption = u"OddCode(x)";
        return true;
    }
};

TEST_F(Fields, PluginErrorCodesOutsideTheListAreInternalErrors)
{
    OddCodeFunction function;
    ASSERT_TRUE(QXReportPluginManager().RegisterExpressionFunctionCalculator(u"oddcode", &function));
    std::vector<int> codes;
    Generator->OnError
        = [&](TCustomQXReportGenerator*, TQXReportGeneratorError, fw::UnicodeView, fw::TObject* object, bool&) {
              if (auto* calculator = dynamic_cast<TQXReportExpressionCalculator*>(object))
                  codes.push_back(calculator->IdentifierErrorCode());
          };
    Template({u"{=oddcode(1)}"});
    EXPECT_TRUE(Run());
    // The manager holds the address of a local object, so it must be taken out before the test
    // returns. The check before it is an EXPECT, which does not leave the test early.
    QXReportPluginManager().UnRegisterExpressionFunctionCalculator(u"oddcode", &function);
    EXPECT_EQ(codes, (std::vector{int(qxrgeInternalError)}));
}

/// A field object that keeps data of its own for each value and fails to free it.
class TFailingCleanUpFieldObject : public TQXReportCustomFieldObject {
public:
    int Freed = 0;
    TQXReportFieldType GetFieldType(fw::UnicodeView, TQXReportFieldType, bool) override { return qxrftText; }
    bool GetValue(fw::UnicodeView, fw::UnicodeString&, fw::Variant& value, fw::Owned<fw::TStream>&, int&,
        std::unique_ptr<TQXFieldObjectData>& customData, bool) override
    {
        value = fw::UnicodeString(u"kept");
        customData = std::make_unique<TQXFieldObjectData>();
        return true;
    }
    void FreeCustomData(std::unique_ptr<TQXFieldObjectData>& customData) override
    {
        // The call is counted and the data released before the exception, so the count holds and
        // nothing leaks even though the method fails.
        ++Freed;
        customData.reset();
        throw fw::Exception(u"cannot free");
    }
};

TEST_F(Fields, AFieldObjectThatRaisesWhileFreeingItsDataGivesAnInvalidValue)
{
    TFailingCleanUpFieldObject fieldObject;
    ASSERT_TRUE(QXReportPluginManager().RegisterFieldObject(u"Failing", &fieldObject));
    Template({u"{Name Failing}"}, u"Main");
    EXPECT_TRUE(Run());
    QXReportPluginManager().UnRegisterFieldObject(u"Failing", &fieldObject);
    // Exactly one call: the exception must not lead to a second attempt to free the same data.
    EXPECT_EQ(fieldObject.Freed, 1);
    EXPECT_EQ(ErrorCodes(), (std::vector{qxrgeFieldInvalidValue})) << "as when its value raises";
    // The value was already in the document when freeing failed, so it stays and the message
    // follows it.
    EXPECT_EQ(Paragraphs(), (Lines{"kept{Invalid or unsupported value in field \u201CName\u201D}"}));
}

} // namespace
} // namespace tabulon::generatortest
