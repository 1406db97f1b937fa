#include "report/generator/fmxQXReportErrors.h"
#include "report/generator/fmxQXReportGenerator.h"

#include "framework/core/fwFormat.h"

#include <gtest/gtest.h>

using namespace tabulon;

namespace {

/// A calculator that knows the variables a and b (1 and 2); every other name is refused with the
/// error code in `Refusal`.
struct Calculation {
    int Refusal = qxrgeVariableUnknown;
    TQXReportExpressionCalculator Calculator{nullptr, nullptr,
        [this](fw::UnicodeView name, fw::TObject*, fw::Variant& value, int& error) {
            if (name == u"a" || name == u"b") {
                value = fw::Variant(name == u"a" ? 1 : 2);
                return true;
            }
            error = Refusal;
            return false;
        },
        [](fw::UnicodeView, int&) { return false; }, {}};

    /// The type and the message after the caller's formatting with the expression, as "type: message".
    std::string Describe(
        fw::UnicodeView expression, TQXReportGeneratorError code, const TQXReportErrorTables& tables = {})
    {
        fw::Variant res;
        EXPECT_FALSE(Calculator.Execute(expression, res)) << fw::UnicodeToUtf8(expression);
        fw::UnicodeString type, message;
        QXReportGetErrorString(code, type, message, &Calculator, tables);
        return fw::UnicodeToUtf8(type + u": " + fw::Format(message, expression));
    }
};

std::string Describe(TQXReportGeneratorError code, fw::UnicodeView text, const fw::TObject* related = nullptr)
{
    fw::UnicodeString type, message;
    QXReportGetErrorString(code, type, message, related);
    return fw::UnicodeToUtf8(type + u": " + fw::Format(message, text));
}

} // namespace

TEST(ReportErrors, TypesAndMessagesOfCodes)
{
    EXPECT_EQ(Describe(qxrgeFuncUnknown, u"avg"), "Function error: unknown function avg");
    EXPECT_EQ(Describe(qxrgeRuleOverlaps, u"unused"), "Row generation rule error: overlapping rows");
    EXPECT_EQ(Describe(qxrgeQueryExecution, u"SELECT"), "Query execution error: execution error for SELECT");
    EXPECT_EQ(Describe(qxrgeCrossTabUnknownField, u"Year"), "Cross tabulation error: unknown field Year");
    EXPECT_EQ(Describe(qxrgeChartNotInCatalog, u"pie"), "Chart error: unknown chart type");
    EXPECT_EQ(Describe(qxrgeInternalError, u""), ": Internal error");
    // Codes from plug-ins are integers; one past the table is an internal error.
    EXPECT_EQ(Describe(TQXReportGeneratorError(51), u""), ": Internal error");
    EXPECT_EQ(Describe(TQXReportGeneratorError(250), u""), ": Internal error");
    // Without a calculator the expression formats stay as written.
    fw::UnicodeString type, message;
    QXReportGetErrorString(qxrExpressionParserError, type, message, nullptr);
    EXPECT_EQ(message, u"%s in \"%s\" at position %d");
    EXPECT_EQ(type, u"Expression error");

    for (int code = 0; code <= qxrgeInternalError; ++code) {
        QXReportGetErrorString(TQXReportGeneratorError(code), type, message, nullptr);
        EXPECT_FALSE(message.empty()) << code;
        EXPECT_EQ(type.empty(), code == qxrgeInternalError) << code;
    }
}

TEST(ReportErrors, ExpressionMessagesFromTheCalculator)
{
    Calculation calc;
    EXPECT_EQ(
        calc.Describe(u"1 +", qxrExpressionParserError), "Expression error: Expected operand in \"1 +\" at position 4");
    EXPECT_EQ(calc.Describe(u"a+b)", qxrExpressionParserError),
        "Expression error: Unmatched \")\" in \"a+b)\" at position 4");
    EXPECT_EQ(calc.Describe(u"2 * (3 / 0)", qxrExpressionEvaluationError),
        "Expression error: Division by zero in \"2 * (3 / 0)\" at position 8");
    EXPECT_EQ(calc.Describe(u"1 + [100%]", qxrExpressionEvaluationError),
        "Expression error: unknown variable 100% in \"1 + [100%]\" at position 5");
    calc.Refusal = qxrgeFuncBadParam;
    EXPECT_EQ(calc.Describe(u"[50%] + 1", qxrExpressionEvaluationError),
        "Expression error: bad parameters in 50% in \"[50%] + 1\" at position 1");
    // A refusal code outside the table reads as the internal error's message.
    calc.Refusal = 77;
    EXPECT_EQ(
        calc.Describe(u"z", qxrExpressionEvaluationError), "Expression error: Internal error in \"z\" at position 1");
    // An evaluator code without a text of its own.
    EXPECT_EQ(calc.Describe(u"a ! b", qxrExpressionEvaluationError), "Expression error: Internal error");

    // The English table quotes with U+201C and U+201D, and a host table may lack the placeholders.
    TQXReportGeneratorErrorStr english = QXReportBuiltInErrorMessages();
    english[qxrExpressionParserError] = u"%s in “%s” at position %d";
    EXPECT_EQ(calc.Describe(u"1 +", qxrExpressionParserError, {.ErrorMessages = &english}),
        "Expression error: Expected operand in “1 +” at position 4");
    english[qxrExpressionParserError] = u"%d: %s";
    fw::UnicodeString type, message;
    QXReportGetErrorString(qxrExpressionParserError, type, message, &calc.Calculator, {.ErrorMessages = &english});
    EXPECT_EQ(message, u"%d: %s");
    TQXReportExprEvalErrorStr evaluator = QXReportBuiltInExprEvalErrorMessages();
    evaluator[qxreelDivisionByZero] = u"Division par zéro";
    EXPECT_EQ(calc.Describe(u"1/0", qxrExpressionEvaluationError, {.ExprEvalErrorMessages = &evaluator}),
        "Expression error: Division par zéro in \"1/0\" at position 2");
}
