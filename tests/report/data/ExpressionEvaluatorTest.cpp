// The operators and built-in functions of report expressions, evaluated through a calculator whose
// variables come from a small table: results with their exact kinds, and the code and position of
// every evaluation error.

#include "ExpressionTestSupport.h"

#include "report/data/fmxQXReportExprCalculator.h"

#include "framework/core/fwDateTime.h"

#include <gtest/gtest.h>

#include <map>

namespace tabulon::testing {
namespace {

// Each test keeps a table of these, and ExpectAll runs it through the fixture's calculator.
// Results are compared as text, so one string pins both the kind and the value: "i32:2" and "f:2"
// are different outcomes. An error is pinned by its code and its 1-based position, so a change of
// either fails the case.
struct EvalCase {
    fw::UnicodeView Text;
    std::string Result; ///< as `Describe` writes it, or "error:" with the code and position
};

// The variable callback captures this and searches Variables at each question, so a test may add
// variables after construction and the calculator will find them. The last two callbacks are
// empty, which leaves only the built-in functions. The null second argument means that no truth
// words of the test's own are supplied.
class ExpressionEvaluatorTest : public ::testing::Test {
protected:
    // The body runs after Variables and Calculator are constructed, so both can be filled and
    // configured here. The two nulls let x = y compare null with null, while x < 1 compares null
    // with a number.
    ExpressionEvaluatorTest()
    {
        Variables[u"x"] = fw::Variant::Null();
        Variables[u"y"] = fw::Variant::Null();
        Variables[u"t"] = fw::Variant(true);
        Variables[u"f"] = fw::Variant(false);
        // A number held as text and too large for 32 bits, so that big * 2 has to read the text
        // and give the 64-bit 6000000000.
        Variables[u"big"] = fw::Variant(u"3000000000");
        Variables[u"Unit price"] = fw::Variant(2.5);
        // 2 September 2024 is a Monday, the day after a Sunday that begins its month; the weekday
        // and week-of-month cases rely on that.
        Variables[u"d"] = fw::Variant::FromDateTime(fw::EncodeDate(2024, 9, 2));
        // Fixes the locale, so that the English day and month names and the reading of "9/2/2024"
        // do not depend on the machine that runs the tests.
        Calculator.SetFormatSettings(fw::TFormatSettings::Create("en_US"));
    }

    /// The value as `Describe` writes it, or "error:" with the code and position.
    std::string Eval(fw::UnicodeView text)
    {
        fw::Variant res;
        if (Calculator.Execute(text, res))
            return Describe(res);
        // The parser's code decides which stage failed: it is qxpecOK when the text parsed and the
        // evaluation was refused. CharIndex serves both stages, so the position alone could not
        // tell them apart.
        if (Calculator.ParserErrorCode() != qxpecOK)
            return "error:" + std::string(fw::EnumName(Calculator.ParserErrorCode())) + "@"
                + std::to_string(Calculator.CharIndex());
        return "error:" + std::string(fw::EnumName(Calculator.EvaluatorErrorCode())) + "@"
            + std::to_string(Calculator.CharIndex());
    }

    void ExpectAll(std::span<const EvalCase> cases);

    // Declared before Calculator, and so destroyed after it, because the calculator's callback
    // reads this map.
    std::map<fw::UnicodeString, fw::Variant> Variables;
    TQXExpressionCalculator Calculator{nullptr, nullptr,
        [this](fw::UnicodeView name, fw::TObject*, fw::Variant& value, int& error) {
            // The lookup is exact, including case and inner blanks: [Unit price] finds its entry
            // by the name without the brackets.
            auto found = Variables.find(fw::UnicodeString(name));
            if (found == Variables.end()) {
                // Any name not in the map is refused; the evaluator reports it as an unknown
                // variable or function, at the position of the name.
                error = 7;
                return false;
            }
            value = found->second;
            return true;
        },
        {}, {}};
};

void ExpressionEvaluatorTest::ExpectAll(std::span<const EvalCase> cases)
{
    // EXPECT_EQ lets the loop go on after a mismatch, and the streamed text names the failing
    // expression, since all cases share this one line.
    for (const EvalCase& c : cases)
        EXPECT_EQ(Eval(c.Text), c.Result) << fw::UnicodeToUtf8(c.Text);
}

TEST_F(ExpressionEvaluatorTest, Arithmetic)
{
    // Operators apply from left to right and + joins as soon as one side is text: 1 + 2 + "3" + 4
    // + x gives 3, "33", "334", and the null adds nothing. Division gives a double even for 6 / 3.
    // Integer results widen from 32 to 64 bits, and past 64 bits they are an error at the
    // operator. An infinite literal such as 1e400 passes through, whereas 1e308 * 10, which
    // overflows during the calculation, is refused. In t ! f the ! consumes only f, so two values
    // remain at the end.
    const EvalCase cases[] = {
        {u"1 + 2 * 3", "i32:7"},
        {u"\"a\" + 1", "s:a1"},
        {u"1 + \"2\"", "s:12"},
        {u"1 + 2 + \"3\" + 4 + x", "s:334"},
        {u"\"a\" + \"b\" + 1.5 + (\"c\" + \"d\")", "s:ab1.5cd"},
        {u"1 + true()", "i32:2"},
        {u"1 + x", "i32:1"},
        {u"7 / 2", "f:3.5"},
        {u"6 / 3", "f:2"},
        {u"2147483647 + 1", "i64:2147483648"},
        {u"9223372036854775807 + 1", "error:qxreeNumOverflow@21"},
        {u"-9223372036854775807 - 2", "error:qxreeNumOverflow@22"},
        {u"3000000000 * 3", "i64:9000000000"},
        {u"1e308 * 10", "error:qxreeNumOverflow@7"},
        {u"1e308 + 1e308", "error:qxreeNumOverflow@7"},
        {u"1e308 / 0.1", "error:qxreeDivisionByZero@7"},
        {u"1e400 - 1", "f:INF"},
        {u"0.5 * 3", "f:1.5"},
        {u"big * 2", "i64:6000000000"},
        {u"-(2)", "i32:-2"},
        {u"+\"5\"", "i32:5"},
        {u"\"abc\" * 2", "error:qxreeWrongOperandType@7"},
        {u"now() - 1", "error:qxreeWrongOperandType@7"},
        {u"-\"x\"", "error:qxreeWrongOperandType@1"},
        {u"7 / 0.000000001", "error:qxreeDivisionByZero@3"},
        {u"2 * (3 / 0)", "error:qxreeDivisionByZero@8"},
        {u"[Unit price] * 2", "f:5"},
        {u"unknown + 1", "error:qxreeUnknownVariableOrFunctionError@1"},
        {u"a ! b", "error:qxreeUnknownVariableOrFunctionError@1"},
        {u"t ! f", "error:qxreeTooManyOperands@1"},
    };
    ExpectAll(cases);
}

TEST_F(ExpressionEvaluatorTest, LogicAndComparison)
{
    // Text against a number is compared as a number, so "10" > 9 holds although "1" sorts before
    // "9", and "x" > 9 is refused. Against a boolean, a number counts by its truth, so 2 = true()
    // holds. Numbers that differ by 1e-9 are equal. For the equal values 1 and "1", minval keeps
    // the first argument and maxval the second, as the kinds of the results show. All arguments of
    // if are evaluated before it chooses, so the 1/0 in the branch not taken still fails, at
    // position 12.
    const EvalCase cases[] = {
        {u"t & f", "b:false"},
        {u"t | f", "b:true"},
        {u"!f", "b:true"},
        {u"!\"yes\"", "b:false"},
        {u"1 & \"off\"", "b:false"},
        {u"!\"maybe\"", "error:qxreeWrongOperandType@1"},
        {u"t & now()", "error:qxreeWrongOperandType@3"},
        {u"\"abc\" = \"ABC\"", "b:true"},
        {u"\"abc\" == \"abd\"", "b:false"},
        {u"\"abc\" < \"abd\"", "b:true"},
        {u"\"10\" > 9", "b:true"},
        {u"9 < \"10\"", "b:true"},
        {u"\"x\" > 9", "error:qxreeWrongArgumentType@5"},
        {u"x = y", "b:true"},
        {u"x < 1", "b:true"},
        {u"1 > x", "b:true"},
        {u"true() = 1", "b:true"},
        {u"2 = true()", "b:true"},
        {u"true() != \"no\"", "b:true"},
        {u"d = true()", "error:qxreeCompareMismatchedOperands@3"},
        {u"d > 5", "error:qxreeCompareMismatchedOperands@3"},
        {u"1 < 2 < 3", "b:false"}, // (1 < 2) is true, and 3 is true too
        {u"2.5 >= 2.5", "b:true"},
        {u"1 <> 1.000000001", "b:false"},
        {u"minval(1, \"1\")", "i32:1"},
        {u"maxval(1, \"1\")", "s:1"},
        {u"minval(2, 1)", "i32:1"},
        {u"maxval(\"b\", \"a\")", "s:b"},
        {u"if(1 > 2, 1/0, 5)", "error:qxreeDivisionByZero@12"},
        {u"if(1 < 2, \"a\", 5)", "s:a"},
        {u"if(\"no\", \"a\", 5)", "i32:5"},
        {u"if(\"maybe\", 1, 2)", "error:qxreeWrongArgumentType@1"},
    };
    ExpectAll(cases);
}

TEST_F(ExpressionEvaluatorTest, NumericFunctions)
{
    // Halves round away from zero: 2.5 gives 3 and -2.5 gives -3. Floor must fit 32 bits, so 3e9
    // is refused, while trunc has 64 bits and refuses 1e19. Div and mod cut towards zero: -7 is -3
    // * 2 + -1. Dividing the smallest 64-bit integer by -1 overflows, yet its remainder is 0.
    // Degrees(1e308) multiplies by about 57.3 and yields infinity without an error, which makes it
    // the source of infinities for the other functions; the difference of two such values is NaN.
    // Errors of a function are placed at the start of its name.
    const EvalCase cases[] = {
        {u"abs(-3)", "f:3"},
        {u"ceiling(2.1)", "i32:3"},
        {u"floor(-2.1)", "i32:-3"},
        {u"trunc(-2.7)", "i64:-2"},
        {u"floor(3e9)", "error:qxreeNumOverflow@1"},
        {u"trunc(1e19)", "error:qxreeNumOverflow@1"},
        {u"round(2.346, 2)", "f:2.35"},
        {u"round(1234, -2)", "f:1200"},
        {u"round(2.5, 0)", "i64:3"},
        {u"round(-2.5, 0)", "i64:-3"},
        {u"round(-2.7, 0)", "i64:-3"},
        {u"round(-2.346, 2)", "f:-2.35"},
        {u"round(1, 38)", "error:qxreeArgumentOutOfRange@1"},
        {u"round(1, 1.5)", "error:qxreeWrongOperandType@1"},
        {u"round(1e300, 0)", "error:qxreeNumOverflow@1"},
        {u"sign(-0.5)", "i8:-1"},
        {u"sign(0)", "i8:0"},
        {u"mod(7, 0)", "error:qxreeDivisionByZero@1"},
        {u"div(7, 0)", "error:qxreeDivisionByZero@1"},
        {u"mod(-7, 2)", "i64:-1"},
        {u"div(-7, 2)", "i64:-3"},
        {u"div(-9223372036854775807 - 1, -1)", "error:qxreeNumOverflow@1"},
        {u"mod(-9223372036854775807 - 1, -1)", "i64:0"},
        {u"mod(7.5, 2)", "error:qxreeWrongOperandType@1"},
        {u"power(2, 0.5)", "error:qxreeWrongOperandType@1"},
        {u"power(2, 10)", "f:1024"},
        {u"power(0, -1)", "error:qxreeArgumentOutOfRange@1"},
        {u"log(8.5, 2)", "error:qxreeWrongOperandType@1"},
        {u"log(8, 2)", "f:3"},
        {u"log(8, 1)", "error:qxreeArgumentOutOfRange@1"},
        {u"log(0, 2)", "error:qxreeArgumentOutOfRange@1"},
        {u"sqrt(0)", "f:0"},
        {u"sqrt(16)", "f:4"},
        {u"sqrt(-1)", "error:qxreeArgumentOutOfRange@1"},
        {u"ln(0)", "error:qxreeArgumentOutOfRange@1"},
        {u"log10(1000)", "f:3"},
        {u"exp(0)", "f:1"},
        {u"exp(1000)", "error:qxreeNumOverflow@1"},
        {u"cotan(0)", "error:qxreeArgumentOutOfRange@1"},
        {u"degrees(pi())", "f:180"},
        {u"radians(180)", "f:3.141592653589793"},
        {u"radians(1e308)", "f:1.7453292519943295e+306"},
        {u"degrees(1e308)", "f:INF"},
        {u"degrees(-1e308) < 0", "b:true"},
        {u"round(degrees(1e308), 0)", "error:qxreeNumOverflow@1"},
        {u"round(degrees(1e308), 2)", "f:INF"},
        {u"trunc(degrees(1e308))", "error:qxreeNumOverflow@1"},
        {u"floor(degrees(-1e308))", "error:qxreeNumOverflow@1"},
        {u"ceiling(degrees(1e308) - degrees(1e308))", "error:qxreeNumOverflow@1"},
        {u"div(degrees(1e308), 2)", "error:qxreeWrongOperandType@1"},
        {u"power(2, degrees(1e308))", "error:qxreeWrongOperandType@1"},
        {u"left(\"abc\", degrees(1e308))", "error:qxreeWrongArgumentType@1"},
        {u"getday(degrees(1e308))", "error:qxreeWrongArgumentType@1"},
        {u"monthname(degrees(-1e308))", "error:qxreeWrongArgumentType@1"},
        {u"makedate(2024, degrees(1e308))", "error:qxreeWrongOperandType@1"},
        {u"totext(degrees(1e308) - degrees(1e308))", "s:NAN"},
        {u"sin(\"a\")", "error:qxreeWrongOperandType@1"},
        {u"tonumber(\"3000000000\")", "i64:3000000000"},
        {u"tonumber(\"-17\")", "i32:-17"},
        {u"tonumber(\"2.5\")", "f:2.5"},
        {u"tonumber(x)", "i32:0"},
        {u"tonumber(\"12a\")", "error:qxreeWrongArgumentType@1"},
    };
    ExpectAll(cases);
}

TEST_F(ExpressionEvaluatorTest, TextFunctions)
{
    // Length counts UTF-16 units, so the emoji adds two and "a😀" has length 3. Asking left for
    // more than there is gives the whole text, and a substring start below 1 is moved to 1, so
    // substring("abc", -3, 2) is "ab"; negative lengths are refused. A huge repeat count is
    // accepted for an empty or null text, whose result stays empty. Otherwise the size limit
    // applies: 3000 * 3000 = 9000000 units is too long for repeat, and 3000000 + 3000000 is too
    // long for +, each with its own error code.
    const EvalCase cases[] = {
        {u"upper(\"abc\") + lower(\"DEF\")", "s:ABCdef"},
        {u"upperfirst(\"élan vital\")", "s:Élan vital"},
        {u"upperfirst(\"\")", "s:"},
        {u"trim(\"  a b \") + \"|\"", "s:a b|"},
        {u"ltrim(\"  a \") + \"|\"", "s:a |"},
        {u"rtrim(\"  a \") + \"|\"", "s:  a|"},
        {u"len(\"a😀\")", "i32:3"},
        {u"len(x)", "i32:0"},
        {u"totext(12) + totext(x)", "s:12"},
        {u"left(\"abc\", 5)", "s:abc"},
        {u"right(\"abcdef\", 2)", "s:ef"},
        {u"left(\"abc\", -1)", "error:qxreeArgumentOutOfRange@1"},
        {u"left(\"abc\", 1.5)", "error:qxreeWrongArgumentType@1"},
        {u"repeat(\"ab\", 3)", "s:ababab"},
        {u"repeat(\"ab\", 0)", "s:"},
        {u"repeat(\"ab\", 9223372036854775807)", "error:qxreeArgumentOutOfRange@1"},
        {u"repeat(\"\", 9223372036854775807)", "s:"},
        {u"repeat(x, 9223372036854775807)", "s:"},
        {u"len(repeat(repeat(\"x\", 3000), 3000))", "error:qxreeArgumentOutOfRange@5"},
        {u"len(repeat(\"x\", 3000000) + repeat(\"x\", 3000000))", "error:qxreeNumOverflow@26"},
        {u"len(repeat(\"x\", 3000000) + repeat(\"x\", 1000000))", "i32:4000000"},
        {u"substring(\"abcdef\", 2, 3)", "s:bcd"},
        {u"substring(\"abc\", 5, 1)", "s:"},
        {u"substring(\"abc\", -3, 2)", "s:ab"},
        {u"substring(\"abc\", 2, -1)", "error:qxreeArgumentOutOfRange@1"},
        {u"substring(\"abc\", \"x\", 1)", "error:qxreeWrongOperandType@1"},
    };
    ExpectAll(cases);
}

TEST_F(ExpressionEvaluatorTest, TextsBuiltInOneEvaluationShareOneBudget)
{
    // Each text is as long as one may be; four of them use up what one evaluation may build.
    Variables[u"long"] = fw::Variant(fw::UnicodeString(MaxTextLength, u'x'));
    // MaxTextLength is 4194304, and four such texts make 16777216. Joining "" with long counts the
    // full length of the result, so in the second case the fifth join fails for a single unit, at
    // its own + in position 76. Joins and repeat draw on the same budget but report its end with
    // different codes. The last case uses up the budget as well, yet totext(1) still succeeds, so
    // its text is not counted.
    const EvalCase cases[] = {
        {u"len(\"\" + long) + len(\"\" + long) + len(\"\" + long) + len(\"\" + long)", "i32:16777216"},
        {u"len(\"\" + long) + len(\"\" + long) + len(\"\" + long) + len(\"\" + long) + len(\"\" + \"a\")",
            "error:qxreeNumOverflow@76"},
        {u"len(repeat(long, 1)) + len(repeat(long, 1)) + len(repeat(long, 1)) + len(repeat(long, 1))"
         u" + len(repeat(\"a\", 1))",
            "error:qxreeArgumentOutOfRange@97"},
        {u"len(repeat(long, 1)) + len(\"\" + long) + len(repeat(long, 1)) + len(\"\" + long) + len(totext(1))",
            "i32:16777217"},
    };
    ExpectAll(cases);
    // The budget is the evaluation's own: the next one starts afresh.
    EXPECT_EQ(Eval(u"len(\"\" + long)"), "i32:4194304");
}

TEST_F(ExpressionEvaluatorTest, DateFunctions)
{
    // Makedate returns a plain double, which is why comparing it with the date of datefromparts is
    // a mismatch; day 366 is accepted in a year of 365 days and runs on into the next, but 367 is
    // refused. Weeks begin on Monday: Sunday 1 September 2024 is alone in week 1, the 2nd opens
    // week 2, and Monday the 30th falls in week 6. Times are fractions of a day, so 18 hours is
    // 0.75. The literal 2958465.9999999999 rounds to 2958466 as a double, one day past the last
    // date accepted. A null argument gives null rather than an error.
    const EvalCase cases[] = {
        {u"makedate(2024, 60)", "f:45351"}, // 29 February 2024
        {u"makedate(2024, 60) = datefromparts(2024, 2, 29)", "error:qxreeCompareMismatchedOperands@20"},
        {u"makedate(2023, 366)", "f:45292"}, // 1 January 2024, as a plain day count
        {u"makedate(2024, 367)", "error:qxreeArgumentOutOfRange@1"},
        {u"datefromparts(2023, 2, 29)", "error:qxreeArgumentOutOfRange@1"},
        {u"datefromparts(2023, 2, 28)", "dt:44985"},
        {u"maketime(24, 0, 0)", "error:qxreeArgumentOutOfRange@1"},
        {u"maketime(18, 0, 0)", "dt:0.75"},
        {u"maketime(1, 2, \"a\")", "error:qxreeWrongOperandType@1"},
        {u"getweekofmonth(datefromparts(2024, 9, 2))", "i32:2"},
        {u"getweekofmonth(datefromparts(2024, 9, 1))", "i32:1"},
        {u"getweekofmonth(datefromparts(2024, 9, 30))", "i32:6"},
        {u"getdayofweek(d)", "i32:1"},
        {u"getday(d) + getmonth(d) * 100", "i32:902"},
        {u"getyear(\"9/2/2024\")", "u16:2024"},
        {u"gethour(maketime(13, 14, 15)) + getminutes(maketime(13, 14, 15))", "i32:27"},
        {u"getseconds(maketime(13, 14, 15))", "u16:15"},
        {u"getday(x)", "null"},
        {u"getday(\"soon\")", "error:qxreeWrongArgumentType@1"},
        {u"getday(1e10)", "error:qxreeWrongArgumentType@1"},
        {u"getday(2958465.9999999999)", "error:qxreeWrongArgumentType@1"},
        {u"getday(-693593.5) + getyear(-693593.5)", "i32:2"},
        {u"dayofweekname(7)", "s:Sunday"},
        {u"dayofweekshortname(1)", "s:Mon"},
        {u"monthname(1) + monthshortname(12)", "s:JanuaryDec"},
        {u"monthname(13)", "error:qxreeArgumentOutOfRange@1"},
        {u"monthname(1.5)", "error:qxreeWrongArgumentType@1"},
        {u"monthname(x)", "null"},
        {u"getday(now()) = getday(curdate())", "b:true"},
        {u"gethour(curtime()) < 24", "b:true"},
    };
    ExpectAll(cases);
}

TEST(ExpressionTruthValuesTest, ReadsValuesAndWordsAsBooleans)
{
    // These words add to the built-in ones and do not replace them: "YES" and "true" are still
    // read beside "Wahr", and case is ignored for both sorts.
    TQXReportTruthValues words;
    words.TrueText = u"Wahr";
    words.FalseText = u"Falsch";
    struct TruthCase {
        fw::Variant Value;
        const char* Truth; ///< "true", "false" or "none"
    };
    // Empty and null values are false. Numbers are false only close to zero: 0.5e-8 is, but -1e-8
    // already counts as true. The unsigned value with only its top bit set checks a number beyond
    // the signed 64-bit range. A text must be one of the words, so "2" has no truth value although
    // other nonzero numbers do, and neither does a date.
    const TruthCase cases[] = {
        {fw::Variant(), "false"},
        {fw::Variant::Null(), "false"},
        {fw::Variant(0), "false"},
        {fw::Variant(std::uint64_t(1) << 63), "true"},
        {fw::Variant(true), "true"},
        {fw::Variant(0.5e-8), "false"},
        {fw::Variant(-1e-8), "true"},
        {fw::Variant(u"YES"), "true"},
        {fw::Variant(u"Off"), "false"},
        {fw::Variant(u"t"), "true"},
        {fw::Variant(u"0"), "false"},
        {fw::Variant(u"wahr"), "true"},
        {fw::Variant(u"FALSCH"), "false"},
        {fw::Variant(u"true"), "true"},
        {fw::Variant(u"2"), "none"},
        {fw::Variant(u""), "none"},
        {fw::Variant::FromDateTime(1), "none"},
    };
    for (const TruthCase& c : cases) {
        bool res = false;
        // The return value says whether the value can be read as a boolean at all, and res holds
        // the answer only when it can; the two together give the three outcomes.
        std::string truth = words.EvaluateVariant(c.Value, res) ? (res ? "true" : "false") : "none";
        EXPECT_EQ(truth, c.Truth) << Describe(c.Value);
    }

    // The calculator asks the words it is given.
    TQXExpressionCalculator calculator(nullptr, &words, {}, {}, {});
    fw::Variant res;
    // "wahr" picks 1 and "falsch" picks 2, so the sum 3 shows both words read correctly. The texts
    // differ in case from the configured words.
    ASSERT_TRUE(calculator.Execute(u"if(\"wahr\", 1, 2) + if(\"falsch\", 1, 2)", res));
    EXPECT_EQ(Describe(res), "i32:3");
    // A word in neither list is not taken as false; the operator refuses its operand.
    EXPECT_FALSE(calculator.Execute(u"!\"vrai\"", res));
    EXPECT_EQ(calculator.EvaluatorErrorCode(), qxreeWrongOperandType);
}

} // namespace
} // namespace tabulon::testing
