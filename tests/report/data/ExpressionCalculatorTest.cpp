// The calculator: its cache by exact text (a failed parse included), its error details, and a custom
// function that evaluates another expression with the same calculator while the first waits.

#include "ExpressionTestSupport.h"

#include "report/data/fmxQXReportExprCalculator.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace tabulon::testing {
namespace {

class ExpressionCalculatorTest : public ::testing::Test {
protected:
    int Lookups = 0; ///< questions of the parser: one for each name of a text parsed

    /// Variables a, b and c are 1, 2 and 3; "x" is refused with the code 42. query(text) evaluates
    /// its text with the same calculator; raise() raises.
    TQXExpressionCalculator Calculator{nullptr, nullptr,
        [](fw::UnicodeView name, fw::TObject*, fw::Variant& value, int& error) {
            if (name.size() == 1 && name[0] >= u'a' && name[0] <= u'c') {
                value = fw::Variant(name[0] - u'a' + 1);
                return true;
            }
            error = 42;
            return false;
        },
        [this](fw::UnicodeView name, int& count) {
            ++Lookups;
            count = name == u"query" ? 1 : 0;
            return name == u"query" || name == u"raise";
        },
        [this](fw::UnicodeView name, const TQXFunctionArguments& args, fw::Variant& res, fw::TObject*, int& error) {
            if (name == u"raise")
                throw std::runtime_error("raised by the callback");
            error = 9;
            return Calculator.Execute(args.at(0).AsString(), res);
        }};

    std::string Eval(fw::UnicodeView text)
    {
        fw::Variant res;
        return Calculator.Execute(text, res) ? Describe(res) : "failed";
    }
};

TEST_F(ExpressionCalculatorTest, ParsesEachExactTextOnce)
{
    EXPECT_EQ(Eval(u"a + b + other"), "failed");
    EXPECT_EQ(Lookups, 3);
    EXPECT_EQ(Eval(u"a + b + other"), "failed");
    EXPECT_EQ(Lookups, 3);
    EXPECT_EQ(Eval(u"a+b"), "i32:3");
    EXPECT_EQ(Eval(u"a + b"), "i32:3");
    EXPECT_EQ(Eval(u"A + b"), "failed");
    EXPECT_EQ(Lookups, 9);
}

TEST_F(ExpressionCalculatorTest, AFailedParseFailsAlikeWithoutAnotherParse)
{
    for (int call = 0; call < 3; ++call) {
        EXPECT_EQ(Eval(u"a + (b +"), "failed");
        EXPECT_EQ(Calculator.ParserErrorCode(), qxpecOperandExpected);
        EXPECT_EQ(Calculator.CharIndex(), 9);
        EXPECT_EQ(Calculator.LastExpression(), nullptr);
        EXPECT_EQ(Lookups, 2);
    }
    EXPECT_EQ(Eval(u"1 +"), "failed");
    EXPECT_EQ(Calculator.CharIndex(), 4);
}

TEST_F(ExpressionCalculatorTest, KeepsTheDetailsOfTheLastError)
{
    EXPECT_EQ(Eval(u"x + 1"), "failed");
    EXPECT_EQ(Calculator.ParserErrorCode(), qxpecOK);
    EXPECT_EQ(Calculator.EvaluatorErrorCode(), qxreeUnknownVariableOrFunctionError);
    EXPECT_EQ(Calculator.LastIdentifier(), u"x");
    EXPECT_EQ(Calculator.IdentifierErrorCode(), 42);
    EXPECT_EQ(Calculator.CharIndex(), 1);
    ASSERT_NE(Calculator.LastExpression(), nullptr);
    EXPECT_EQ(Describe(*Calculator.LastExpression()), "x i32:1 +");

    // A success changes none of them.
    EXPECT_EQ(Eval(u"2 * 3"), "i32:6");
    EXPECT_EQ(Calculator.EvaluatorErrorCode(), qxreeUnknownVariableOrFunctionError);
    EXPECT_EQ(Calculator.CharIndex(), 1);

    EXPECT_EQ(Eval(u"2 * (3 / 0)"), "failed");
    EXPECT_EQ(Calculator.EvaluatorErrorCode(), qxreeDivisionByZero);
    EXPECT_EQ(Calculator.CharIndex(), 8);
}

TEST_F(ExpressionCalculatorTest, ANestedEvaluationKeepsTheWaitingOperands)
{
    EXPECT_EQ(Eval(u"\"x\" + query(\"a + b * c\") + c"), "s:x73");
    EXPECT_EQ(Eval(u"a + query(\"query(\"\"b + c\"\") * 2\")"), "i32:11");

    // The inner call fails to parse; the outer failure is the refused function, at its own position.
    EXPECT_EQ(Eval(u"\"x\" + query(\"1 +\")"), "failed");
    EXPECT_EQ(Calculator.ParserErrorCode(), qxpecOK);
    EXPECT_EQ(Calculator.EvaluatorErrorCode(), qxreeUnknownVariableOrFunctionError);
    EXPECT_EQ(Calculator.LastIdentifier(), u"query");
    EXPECT_EQ(Calculator.IdentifierErrorCode(), 9);
    EXPECT_EQ(Calculator.CharIndex(), 7);
}

TEST_F(ExpressionCalculatorTest, OnlyTheCallbacksRaise)
{
    fw::Variant res;
    EXPECT_THROW(Calculator.Execute(u"1 + raise()", res), std::runtime_error);
    EXPECT_EQ(Eval(u"a + query(\"b\")"), "i32:3");
}

} // namespace
} // namespace tabulon::testing
