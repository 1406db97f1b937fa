// Commands in a template's text and the statements of its scripts.

#include "report/generator/GeneratorTestSupport.h"

#include "foundation/fmxQXClasses.h"
#include "items/fmxQXItemTypes.h"
#include "style/fmxQXStyle.ListStyles.h"
#include "style/fmxQXStyle.TextStyles.h"

#include <random>

namespace tabulon::generatortest {
namespace {

// `Template` has one entry per paragraph, `Result` the paragraphs after the run, and `Errors` the
// codes in the order they are reported.
struct CommandCase {
    std::vector<fw::UnicodeView> Template;
    Lines Result;
    std::vector<TQXReportGeneratorError> Errors;
};

class Commands : public GeneratorTest {
protected:
    // One record, so a template is filled once. `Name` has a value and `Empty` has none, which
    // gives $ifdef and $ifndef both outcomes.
    Commands() { Tables()[u"Main"] = {{{u"Name", qxrftText}, {u"Empty", qxrftText}}, {{u"Ann", u""}}}; }

    void Check(const CommandCase& c, fw::UnicodeView mainQuery = u"Main")
    {
        Errors.clear();
        Generator->Variables()->Clear();
        // The variables are set back for each case, so that %Set is known while %Total and %Unset
        // are not, whatever an earlier case assigned.
        Generator->Variables()->Add(u"Set=yes");
        Viewer()->Clear();
        for (fw::UnicodeView p : c.Template)
            Viewer()->AddNL(fw::UnicodeString(p), 0, 0);
        QXReportSetRootDataQuery(Viewer(), mainQuery, false);
        // True for the faulty templates as well: a bad command is reported and left in the text,
        // but does not fail the run.
        EXPECT_TRUE(Run());
        EXPECT_EQ(Paragraphs(), c.Result);
        EXPECT_EQ(ErrorCodes(), c.Errors);
    }
};

TEST_F(Commands, ConditionalsDeleteWhatTheyExclude)
{
    // Excluded text goes together with the paragraph breaks in it: "x{$if 0}a", "middle",
    // "b{$endif}y" becomes the one paragraph "xy". A paragraph that holds nothing but a command
    // disappears, while breaks in kept text stay. A command with an error does not count as a
    // partner: in "{$if 1}A{$endif 5}" the parameter is reported first and then the $if as
    // unmatched. A second $else spoils the whole group, so its four commands give four errors and
    // stay as text.
    const CommandCase cases[] = {
        {{u"{$if 1}A{$endif}B"}, {"AB"}, {}},
        {{u"{$if 0}A{$endif}B"}, {"B"}, {}},
        {{u"{$if 1}A{$else}C{$endif}."}, {"A."}, {}},
        {{u"{$if 0}A{$else}C{$endif}."}, {"C."}, {}},
        {{u"{$if 0}{$if 1}A{$else}B{$endif}C{$else}D{$endif}"}, {"D"}, {}},
        {{u"{$if 1}{$if 0}A{$else}B{$endif}C{$else}D{$endif}"}, {"BC"}, {}},
        {{u"x{$if 0}a", u"middle", u"b{$endif}y"}, {"xy"}, {}},
        {{u"x{$if 1}a", u"b{$endif}y"}, {"xa", "by"}, {}},
        {{u"a", u"{$if 1}", u"b", u"{$endif}", u"c"}, {"a", "b", "c"}, {}},
        {{u"{$ifdef Name}N{$endif}{$ifdef Empty}E{$endif}{$ifndef Empty}-{$endif}"}, {"N-"}, {}},
        {{u"{$ifdef %Set}V{$endif}{$ifdef %Unset}U{$endif}"}, {"V"}, {}},
        {{u"{$if 1}A{$endif 5}"}, {"{$if 1}A{$endif 5}"}, {qxrgeCommandDoesNotNeedParam, qxrgeCommandUnmatched}},
        {{u"{$if 1}A{$else}B{$else}C{$endif}"}, {"{$if 1}A{$else}B{$else}C{$endif}"},
            {qxrgeCommandUnmatched, qxrgeCommandUnmatched, qxrgeCommandUnmatched, qxrgeCommandUnmatched}},
        {{u"{$if 1}A"}, {"{$if 1}A"}, {qxrgeCommandUnmatched}},
        {{u"{$endif}A"}, {"{$endif}A"}, {qxrgeCommandUnmatched}},
        {{u"{$if maybe}A{$endif}"}, {"{$if maybe}A{$endif}"}, {qxrExpressionEvaluationError, qxrgeCommandUnmatched}},
        {{u"{$if \"maybe\"}A{$endif}"}, {"{$if \"maybe\"}A{$endif}"},
            {qxrgeCommandWrongParamValue, qxrgeCommandUnmatched}},
        {{u"{$bogus}A"}, {"{$bogus}A"}, {qxrgeCommandUnknown}},
        {{u"{$ifdef}A"}, {"{$ifdef}A"}, {qxrgeCommandNeedsParam}},
    };
    for (const CommandCase& c : cases) {
        SCOPED_TRACE(fw::UnicodeToUtf8(c.Template.front()));
        Check(c);
    }
}

/// Random templates of conditionals: nested, across items and paragraphs, with fields of other lengths and
/// of several lines between them, now and then malformed. Before every command stands {Name}.
class ConditionalTemplate {
public:
    // A seed gives the same template again with the same standard library;
    // uniform_int_distribution may give other numbers with another one.
    explicit ConditionalTemplate(unsigned seed) : FRandom(seed) { Block(0); }

    /// Items as (text, style); a paragraph starts at each entry with `NewPara`.
    struct Item {
        fw::UnicodeString Text;
        int Style = 0;
        bool NewPara = false;
    };
    std::vector<Item> Items;

private:
    // A number from 0 to n - 1, so n must be at least 1.
    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(FRandom); }
    void Put(fw::UnicodeView text)
    {
        // The first text opens the first paragraph, so Items.back() exists from here on.
        if (Items.empty())
            Items.push_back({{}, 0, true});
        Items.back().Text += text;
    }
    void Command(fw::UnicodeView command)
    {
        // The value is shorter than the field: "{Name}" has six characters, "Ann" three. Each
        // command has therefore moved by the time it is reached. The field also fires OnGetField
        // just before the command, which the test below relies on.
        Put(u"{Name}");
        Put(command);
    }
    void Break()
    {
        // Adds no text, but makes sure there is an item whose style can be read below.
        Put(u"");
        const bool para = Pick(2) == 0;
        // Half of the breaks start a paragraph in style 0. The others stay in the paragraph and
        // switch between styles 0 and 1, so that neighbours in a paragraph differ in style.
        Items.push_back({{}, para ? 0 : 1 - Items.back().Style, para});
    }
    void Block(int depth)
    {
        const int count = 1 + Pick(4);
        for (int i = 0; i < count; ++i) {
            // Numbers 5 to 8 open a conditional, four chances in nine. From depth 6 on the choice
            // ends at 4, so the recursion comes to an end.
            switch (Pick(depth < 6 ? 9 : 5)) {
            case 0:
                Put(u"t");
                break;
            case 1:
                Put(std::array<fw::UnicodeView, 4>{u"{Note}", u"{Long}", u"{Empty}", u"{{x}"}[std::size_t(Pick(4))]);
                break;
            case 2:
            case 3:
                Break();
                break;
            case 4:
                // One time in six a stray or malformed command is put in, which may also close or
                // split a conditional that is open around it.
                if (Pick(6) == 0)
                    Command(std::array<fw::UnicodeView, 4>{
                        u"{$else}", u"{$endif}", u"{$endif 1}", u"{$else x}"}[std::size_t(Pick(4))]);
                else
                    Put(u"-");
                break;
            default: {
                // "{$if maybe}" cannot be evaluated and is kept rare: the fifth entry is within
                // reach one time in eight and then taken one time in five, so once in 40.
                Command(std::array<fw::UnicodeView, 5>{u"{$if 1}", u"{$if 0}", u"{$ifdef Empty}", u"{$ifndef Empty}",
                    u"{$if maybe}"}[std::size_t(Pick(Pick(8) == 0 ? 5 : 4))]);
                Block(depth + 1);
                if (Pick(2) == 0) {
                    Command(u"{$else}");
                    Block(depth + 1);
                }
                // One conditional in twelve is left without its $endif.
                if (Pick(12) != 0)
                    Command(u"{$endif}");
                break;
            }
            }
        }
    }

    std::mt19937 FRandom;
};

TEST_F(Commands, MatchedConditionalsFillAsAFreshSearchDoes)
{
    // Conditionals are matched once and followed through the changes of the walk; a handler that drops
    // the matches before every command makes each search start afresh, as from nothing.
    Tables()[u"Main"] = {{{u"Name", qxrftText}, {u"Empty", qxrftText}, {u"Note", qxrftText}, {u"Long", qxrftText}},
        {{u"Ann", u"", u"x\r\ny\nz", u"a value longer than its field"}, {u"Bo", u"", u"", u"v"}}};
    // The templates use text styles 0 and 1, so both have to exist.
    while (Style->TextStyles()->Count() < 2)
        Style->TextStyles()->Add();
    Style->TextStyles()->Items(1)->SizeDouble = 30;
    // Fills the template and returns everything that counts as the result: the return value, the
    // items with style and paragraph starts, and the errors in their order. Both ways go through
    // here, so `fresh` is the one difference.
    auto generate = [&](const ConditionalTemplate& t, bool fresh) {
        Errors.clear();
        Viewer()->Clear();
        for (const ConditionalTemplate::Item& item : t.Items)
            if (item.NewPara)
                Viewer()->AddNL(item.Text, item.Style, 0);
            else
                Viewer()->Add(item.Text, item.Style);
        QXReportSetRootDataQuery(Viewer(), u"Main", false);
        // `fresh` is captured by value, since the handler stays on the generator after this call
        // returns.
        Generator->OnGetField = [fresh](TCustomQXReportGenerator*, fw::UnicodeView, fw::UnicodeView,
                                    TQXReportGenerationSession* session) {
            // {Name} stands before each command, so the matches are gone whenever a command is
            // looked at and its partners must be searched for again.
            if (fresh)
                session->ForgetConditionals();
        };
        std::string dump = Run() ? "true" : "false";
        folian::TCustomQXData& data = Data();
        // A new line marks a paragraph start and "|" a further item in the paragraph, so text that
        // is equal but split or styled differently does not pass as equal.
        for (int i = 0; i < data.GetItemCount(); ++i)
            dump += (data.IsParaStart(i) ? "\n" : "|") + std::to_string(data.GetItemStyle(i)) + ":"
                + fw::UnicodeToUtf8(data.GetItemTextW(i));
        for (const ReportedError& e : Errors)
            dump += "\n! " + std::string(fw::EnumNames<TQXReportGeneratorError>()[e.Code]) + " "
                + fw::UnicodeToUtf8(e.Text);
        return dump;
    };
    for (unsigned seed = 1; seed <= 400; ++seed) {
        const ConditionalTemplate t(seed);
        const std::string fresh = generate(t, true);
        const std::string matched = generate(t, false);
        // Stops at the first difference; the seed in the message is enough to build the template
        // again.
        ASSERT_EQ(matched, fresh) << "seed " << seed;
    }
    Generator->OnGetField = nullptr;
}

TEST_F(Commands, SetAssignsVariables)
{
    // "=" creates a variable that is missing, while "to" demands one that exists: %Set was added
    // by Check, %Total was not. The name needs its "%", another word such as "is" is a syntax
    // error, and an assignment without a value lacks its parameter. A refused command stays in the
    // text.
    const CommandCase cases[] = {
        {{u"{$set %Total = 5}{%Total}"}, {"5"}, {}},
        {{u"{$set %Total to 5}"}, {"{$set %Total to 5}"}, {qxrgeVariableUnknown}},
        {{u"{$set %Set to \"no\"}{%Set}"}, {"no"}, {}},
        {{u"{$set Total = 5}"}, {"{$set Total = 5}"}, {qxrgeVariableInvalidName}},
        {{u"{$set %Total is 5}"}, {"{$set %Total is 5}"}, {qxrgeCommandSyntaxError}},
        {{u"{$set %Total =}"}, {"{$set %Total =}"}, {qxrgeCommandNeedsParam}},
    };
    for (const CommandCase& c : cases) {
        SCOPED_TRACE(fw::UnicodeToUtf8(c.Template.front()));
        Check(c);
    }
    // Variables that a run made or changed stay.
    Check({{u"{$set %Made = \"here\"}"}, {""}, {}});
    // Check clears the variables at its start and not at its end, so the one made by the last run
    // can still be read here.
    EXPECT_EQ(Generator->Variables()->Values(u"Made"), u"here");
}

TEST_F(Commands, ListResetNeedsAQueryAndAMarker)
{
    // None of these templates has a list marker. Still, just the plain command run within a query
    // is reported for its context: a missing query or a bad parameter is reported in place of
    // that.
    Check({{u"{$listreset}x"}, {"{$listreset}x"}, {qxrgeCommandMustBeInQuery}}, u"");
    Check({{u"{$listreset 1}x"}, {"{$listreset 1}x"}, {qxrgeCommandWrongParamValue}});
    Check({{u"{$listreset}x"}, {"{$listreset}x"}, {qxrgeCommandWrongContext}});
    Check({{u"{$listreset one}x"}, {"{$listreset one}x"}, {qxrgeCommandSyntaxError}});
}

TEST_F(Commands, ListResetRestartsTheNumberingAtTheFirstRecord)
{
    // Three records give three copies of the marker, enough to see that the restart happens once.
    Tables()[u"Three"] = {{{u"n", qxrftInteger}}, {{std::int64_t(1)}, {std::int64_t(2)}, {std::int64_t(3)}}};
    folian::TQXListInfo* list = Style->ListStyles()->Add();
    list->Levels()->Add()->ListType = folian::qxlstDecimal;
    Template({u"{$listreset}item {n}"}, u"Three");
    // The marker starts out with 7 as its number and the use of it switched off, so the 1 and the
    // switch found after the run must come from the command.
    Data().SetListMarkerInfo(0, Style->ListStyles()->Count() - 1, 0, 7, 0, false);
    EXPECT_TRUE(Run());
    EXPECT_TRUE(Errors.empty());
    std::vector<bool> restarts;
    for (int i = 0; i < Data().GetItemCount(); ++i) {
        if (Data().GetItem(i)->StyleNo != folian::qxikListMarker)
            continue;
        int listNo = 0, level = 0, startFrom = 0;
        bool useStartFrom = false;
        Data().GetListMarkerInfo(i, listNo, level, startFrom, useStartFrom);
        // The start number is 1 in all three markers, but just the first one uses it; the others
        // go on from there as items 2 and 3.
        EXPECT_EQ(startFrom, 1);
        restarts.push_back(useStartFrom);
    }
    EXPECT_EQ(restarts, (std::vector<bool>{true, false, false}));
    EXPECT_EQ(
        Paragraphs(), (Lines{"[TQXMarkerItemInfo]item 1", "[TQXMarkerItemInfo]item 2", "[TQXMarkerItemInfo]item 3"}));
}

TEST_F(Commands, CommandsInStringsStayText)
{
    Viewer()->Clear();
    // The last argument is the item's tag, a string in which fields are filled but commands are
    // not carried out: it is reported and keeps its text.
    Viewer()->AddNL(u"body", 0, 0, u"{$if 1}");
    EXPECT_TRUE(Run());
    EXPECT_EQ(Data().GetItem(0)->Tag, u"{$if 1}");
    EXPECT_EQ(ErrorCodes(), (std::vector{qxrgeCommandWrongContext}));
}

// `X` is the value that variable X must have after the run, given as UTF-8.
struct ScriptCase {
    std::vector<fw::UnicodeView> Script;
    const char* X;
    std::vector<TQXReportGeneratorError> Errors;
};

TEST_F(Commands, ScriptsRunTheirStatements)
{
    // A line that starts with "//" is skipped, and a statement may have a "$" in front: 1 and then
    // + "b" give "1b". An $if without its end runs nothing, so X stays empty, whereas a stray
    // "else" is met after the assignment above it has been made. The same holds for the last case:
    // X keeps "a" although the next line fails. Unlike in a template, a condition that cannot be
    // evaluated gives one error and none for its "endif".
    const ScriptCase cases[] = {
        {{u"set %X = 1", u"", u"// set %X = 2", u"$set %X = %X + \"b\""}, "1b", {}},
        {{u"if 1", u"set %X = \"t\"", u"else", u"set %X = \"f\"", u"endif"}, "t", {}},
        {{u"if 0", u"set %X = \"t\"", u"else", u"set %X = \"f\"", u"endif"}, "f", {}},
        {{u"if 0", u"set %X = \"t\"", u"endif", u"set %X = %X + \"!\""}, "!", {}},
        {{u"if 1", u"if 0", u"set %X = \"a\"", u"else", u"set %X = \"b\"", u"endif", u"else", u"set %X = \"c\"",
             u"endif"},
            "b", {}},
        {{u"if 0", u"  if 1", u"set %X = \"a\"", u"  endif", u"else", u"set %X = \"c\"", u"endif"}, "c", {}},
        {{u"  // not a comment", u"set %X = \"ok\""}, "ok", {}},
        {{u"if 1", u"set %X = \"a\""}, "", {qxrgeCommandUnmatched}},
        {{u"set %X = \"a\"", u"else"}, "a", {qxrgeCommandUnmatched}},
        {{u"if maybe", u"endif"}, "", {qxrExpressionEvaluationError}},
        {{u"set %X to \"a\"", u"set %Y to \"b\""}, "a", {qxrgeVariableUnknown}},
    };
    for (const ScriptCase& c : cases) {
        SCOPED_TRACE(fw::UnicodeToUtf8(c.Script.front()));
        Errors.clear();
        Generator->Variables()->Clear();
        // X has to exist with an empty value: "to" accepts known variables alone, and %X + "!" has
        // to give just "!".
        Generator->Variables()->Add(u"X=");
        // Template text that uses X gives the run a document; the script is attached to it below,
        // after the template is in place.
        Template({u"{%X}"});
        folian::TQXStringList script;
        for (fw::UnicodeView line : c.Script)
            script.Add(line);
        QXReportSetScript(Viewer(), qxrsOnStart, &script, false);
        EXPECT_TRUE(Run());
        EXPECT_EQ(fw::UnicodeToUtf8(Generator->Variables()->Values(u"X")), c.X);
        EXPECT_EQ(ErrorCodes(), c.Errors);
        // The script itself is as it was.
        EXPECT_TRUE(QXReportGetScript(Viewer(), qxrsOnStart)->Equals(script));
    }
}

} // namespace
} // namespace tabulon::generatortest
