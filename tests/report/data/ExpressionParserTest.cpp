// Report expressions into postfix items: priorities, associativity, calls and their arguments, custom
// functions, and the code and position of every parse error.

#include "ExpressionTestSupport.h"

#include "foundation/fmxQXTypes.h"

#include <gtest/gtest.h>

namespace tabulon::testing {
namespace {

/// The postfix items, or "error:" with the code and position.
std::string Parse(fw::UnicodeView text, const TQXIsFunctionNameEvent& custom = {})
{
    // A fresh stack and output for each call keep the cases independent. ParseExpression fills the
    // output with the postfix items and sets the position, which is used here only when an error
    // is returned.
    TQXOperationStack stack;
    TQXExpressionItemList output;
    int position = 0;
    TQXParserErrorCode error = ParseExpression(text, position, stack, output, custom);
    if (error != qxpecOK)
        return "error:" + std::string(fw::EnumName(error)) + "@" + std::to_string(position);
    return Describe(output);
}

/// Tax takes two arguments, Now0 none; every other name is no function.
bool CustomFunctions(fw::UnicodeView name, int& argCount)
{
    // Case is up to the callback, not the parser: Tax matches in any case, Now0 only as written.
    // The count returned is what the parser holds the call to.
    if (fw::SameText(name, u"Tax"))
        argCount = 2;
    else if (name == u"Now0")
        argCount = 0;
    else
        return false;
    return true;
}

struct ParseCase {
    fw::UnicodeView Text;
    std::string Items;
};

TEST(ExpressionParserTest, OrdersOperatorsByPriorityAndAssociativity)
{
    // From loosest to tightest the operators are |, &, the comparisons, + and -, * and /, then the
    // signs and !. So !a = b negates a before comparing, and 1-2-3 groups from the left as
    // (1-2)-3. Each argument delimiter stays in the output as an item between the arguments, as in
    // "x , i32:2 Round". Built-in names match in any case.
    const ParseCase cases[] = {
        {u"1+2*3", "i32:1 i32:2 i32:3 * +"}, {u"(1+2)*3", "i32:1 i32:2 + i32:3 *"}, {u"-2*3", "i32:2 neg i32:3 *"},
        {u"2*-3", "i32:2 i32:3 neg *"}, {u"1-2-3", "i32:1 i32:2 - i32:3 -"}, {u"--a", "a neg neg"},
        {u"a = b & c = d | e", "a b = c d = & e |"}, {u"a < b < c", "a b < c <"}, {u"!a = b", "a ! b ="},
        {u"a == b != c <> d", "a b == c != d <>"}, {u"ROUND(x, 2)", "x , i32:2 Round"},
        {u"if(a > 1, \"big\", \"small\")", "a i32:1 > , s:big , s:small If"}, {u"true()", "True"},
        {u"pi() * 2", "Pi i32:2 *"}, {u"abs(-1) + maxval(1, abs(2))", "i32:1 neg Abs i32:1 , i32:2 Abs Max +"},
        {u"[Unit price] * 'Qty'", "'Unit price' 'Qty' *"}, {u"a ! b", "a b !"}, // accepted here; evaluation refuses it
    };
    for (const ParseCase& c : cases)
        EXPECT_EQ(Parse(c.Text), c.Items) << fw::UnicodeToUtf8(c.Text);
}

TEST(ExpressionParserTest, AsksForCustomFunctionsAfterTheBuiltIns)
{
    // The item keeps the spelling of the text, so tax gives fn:2tax. A quoted name is an
    // identifier and never a built-in function, so after 'abs' the bracket at position 6 stands
    // where an operator is due. A missing argument is noticed at the closing bracket, as in Tax(1)
    // at 6, and a surplus one at the comma before it, as in Tax(1, 2, 3) at 9. Now0 takes none, so
    // its first argument is already the error.
    const ParseCase cases[] = {
        {u"Tax(a, b)", "a , b fn:2Tax"},
        {u"tax(1, 2) + 1", "i32:1 , i32:2 fn:2tax i32:1 +"},
        {u"Now0()", "fn:0Now0"},
        {u"'abs'(1)", "error:qxpecBinaryOperationExpected@6"},
        {u"Tax(1)", "error:qxpecWrongArgumentCount@6"},
        {u"Tax(1, 2, 3)", "error:qxpecWrongArgumentCount@9"},
        {u"Now0(1)", "error:qxpecWrongArgumentCount@6"},
        {u"Tax", "error:qxpecFunRequiresBracket@4"},
        {u"Other(1)", "error:qxpecBinaryOperationExpected@6"},
    };
    for (const ParseCase& c : cases)
        EXPECT_EQ(Parse(c.Text, CustomFunctions), c.Items) << fw::UnicodeToUtf8(c.Text);
}

TEST(ExpressionParserTest, ReportsEachErrorAtItsToken)
{
    // An error at the end of the text is placed one past its last character, trailing blanks
    // included: "1 +   " has six characters and reports 7. An unclosed bracket is reported where
    // it opened, and with several brackets at the outermost one left open. A comma belongs only to
    // the brackets of a call itself, so the inner pair in abs((1,2)) refuses it. Lexical errors
    // are reported at the start of their token: the open string in 1 + "abc gives 5, not the end
    // of the text.
    const ParseCase cases[] = {
        {u"true", "error:qxpecFunRequiresBracket@5"},
        {u"true + 1", "error:qxpecFunRequiresBracket@6"},
        {u"pi(1)", "error:qxpecWrongArgumentCount@4"},
        {u"abs()", "error:qxpecOperandExpected@5"},
        {u"abs(1,2)", "error:qxpecWrongArgumentCount@6"},
        {u"round(1)", "error:qxpecWrongArgumentCount@8"},
        {u"round(1,)", "error:qxpecOperandExpected@9"},
        {u"round(,1)", "error:qxpecOperandExpected@7"},
        {u"(1,2)", "error:qxpecUnexpectedArgDelimiter@3"},
        {u"abs((1,2))", "error:qxpecUnexpectedArgDelimiter@7"},
        {u"1, 2", "error:qxpecUnexpectedArgDelimiter@2"},
        {u"1 2", "error:qxpecBinaryOperationExpected@3"},
        {u"a (1)", "error:qxpecBinaryOperationExpected@3"},
        {u"1 +", "error:qxpecOperandExpected@4"},
        {u"1 +   ", "error:qxpecOperandExpected@7"},
        {u"* 2", "error:qxpecOperandExpected@1"},
        {u"1 + = 2", "error:qxpecOperandExpected@5"},
        {u"()", "error:qxpecOperandExpected@2"},
        {u"((1)", "error:qxpecUnmatchedOpenBracket@1"},
        {u"(1 + (2)", "error:qxpecUnmatchedOpenBracket@1"},
        {u"abs((1)", "error:qxpecUnmatchedOpenBracket@4"},
        {u"1)", "error:qxpecUnmatchedCloseBracket@2"},
        {u"   ", "error:qxpecEmptyExpression@4"},
        {u"", "error:qxpecEmptyExpression@1"},
        {u"1 + \"abc", "error:qxpecUnterminatedString@5"},
        {u"1 + [abc", "error:qxpecUnterminatedIdentifier@5"},
        {u"1 + 2e", "error:qxpecNoExponent@5"},
    };
    for (const ParseCase& c : cases)
        EXPECT_EQ(Parse(c.Text), c.Items) << fw::UnicodeToUtf8(c.Text);
}

TEST(ExpressionParserTest, AllowsTenNestedCallsAndNoMore)
{
    // Builds the name and an opening bracket depth times, then 1, then as many closing brackets.
    // An empty name gives plain nested brackets.
    auto nested = [](int depth, fw::UnicodeView name) {
        fw::UnicodeString text;
        for (int i = 0; i < depth; ++i)
            text += fw::UnicodeString(name) + u"(";
        text += u"1";
        text += fw::UnicodeString(std::size_t(depth), u')');
        return text;
    };
    // The first nine characters are enough to show that the parse succeeded; the rest only repeats
    // the function name.
    EXPECT_EQ(Parse(nested(10, u"abs")).substr(0, 9), "i32:1 Abs");
    // The error is at the name of the eleventh call: ten times "abs(" fill 40 characters, so it
    // starts at 41. With the two characters of "f(" the same count gives 21.
    EXPECT_EQ(Parse(nested(11, u"abs")), "error:qxpecTooManyNestedFunctionCalls@41");
    // The limit counts custom calls alike; brackets alone are no calls.
    auto custom = [](fw::UnicodeView name, int& count) { return name == u"f" ? (count = 1, true) : false; };
    EXPECT_EQ(Parse(nested(11, u"f"), custom), "error:qxpecTooManyNestedFunctionCalls@21");
    // Two hundred pairs of brackets leave no trace in the postfix items, which hold just the
    // number.
    EXPECT_EQ(Parse(nested(200, u"")), "i32:1");
}

TEST(ExpressionParserTest, RefusesACustomArgumentCountAboveNine)
{
    // Claims every name as a function with ten arguments, one more than the parser accepts.
    auto tooMany = [](fw::UnicodeView, int& count) {
        count = 10;
        return true;
    };
    TQXOperationStack stack;
    TQXExpressionItemList output;
    int position = 0;
    // A count out of range comes from the callback and not from the expression, so it raises
    // instead of returning a parse error with a position.
    EXPECT_THROW(ParseExpression(u"f(1)", position, stack, output, tooMany), folian::EFolianError);
}

} // namespace
} // namespace tabulon::testing
