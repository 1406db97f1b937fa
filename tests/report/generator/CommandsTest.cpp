// Commands in a template's text and the statements of its scripts.

#include "report/generator/GeneratorTestSupport.h"

#include "foundation/fmxQXClasses.h"
#include "items/fmxQXItemTypes.h"
#include "style/fmxQXStyle.ListStyles.h"

namespace tabulon::generatortest {
namespace {

struct CommandCase {
    std::vector<fw::UnicodeView> Template;
    Lines Result;
    std::vector<TQXReportGeneratorError> Errors;
};

class Commands : public GeneratorTest {
protected:
    Commands() { Tables()[u"Main"] = {{{u"Name", qxrftText}, {u"Empty", qxrftText}}, {{u"Ann", u""}}}; }

    void Check(const CommandCase& c, fw::UnicodeView mainQuery = u"Main")
    {
        Errors.clear();
        Generator->Variables()->Clear();
        Generator->Variables()->Add(u"Set=yes");
        Viewer()->Clear();
        for (fw::UnicodeView p : c.Template)
            Viewer()->AddNL(fw::UnicodeString(p), 0, 0);
        QXReportSetRootDataQuery(Viewer(), mainQuery, false);
        EXPECT_TRUE(Run());
        EXPECT_EQ(Paragraphs(), c.Result);
        EXPECT_EQ(ErrorCodes(), c.Errors);
    }
};

TEST_F(Commands, ConditionalsDeleteWhatTheyExclude)
{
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

TEST_F(Commands, SetAssignsVariables)
{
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
    EXPECT_EQ(Generator->Variables()->Values(u"Made"), u"here");
}

TEST_F(Commands, ListResetNeedsAQueryAndAMarker)
{
    Check({{u"{$listreset}x"}, {"{$listreset}x"}, {qxrgeCommandMustBeInQuery}}, u"");
    Check({{u"{$listreset 1}x"}, {"{$listreset 1}x"}, {qxrgeCommandWrongParamValue}});
    Check({{u"{$listreset}x"}, {"{$listreset}x"}, {qxrgeCommandWrongContext}});
    Check({{u"{$listreset one}x"}, {"{$listreset one}x"}, {qxrgeCommandSyntaxError}});
}

TEST_F(Commands, ListResetRestartsTheNumberingAtTheFirstRecord)
{
    Tables()[u"Three"] = {{{u"n", qxrftInteger}}, {{std::int64_t(1)}, {std::int64_t(2)}, {std::int64_t(3)}}};
    folian::TQXListInfo* list = Style->ListStyles()->Add();
    list->Levels()->Add()->ListType = folian::qxlstDecimal;
    Template({u"{$listreset}item {n}"}, u"Three");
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
    Viewer()->AddNL(u"body", 0, 0, u"{$if 1}");
    EXPECT_TRUE(Run());
    EXPECT_EQ(Data().GetItem(0)->Tag, u"{$if 1}");
    EXPECT_EQ(ErrorCodes(), (std::vector{qxrgeCommandWrongContext}));
}

struct ScriptCase {
    std::vector<fw::UnicodeView> Script;
    const char* X;
    std::vector<TQXReportGeneratorError> Errors;
};

TEST_F(Commands, ScriptsRunTheirStatements)
{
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
        Generator->Variables()->Add(u"X=");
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
