/*
 * Looks an error code up in tables that share its numbering: one gives the code's group, whose
 * number picks the group's name, and another gives the message. The tables with default texts are
 * created on first use and handed out by reference, so a text changed through that reference is
 * seen by every later call that brings no table of its own. For the two expression errors the
 * message is only a format, which is then filled from the calculator passed along with the error.
 * The order of the entries carries the meaning throughout, so a new code needs its entry at the
 * same place in the group table and in the message table.
 */
#include "report/generator/fmxQXReportErrors.h"

#include "report/data/fmxQXReportExprCalculator.h"

#include "framework/core/fwFormat.h"
#include "framework/core/fwStrUtils.h"

namespace tabulon {

// The index is the error code and the value is an index into the group names. The groups do not
// follow the order of the names: code 5, the first one for variables, gives `qxretVariableError`,
// which is 4, and so "Variable error". The array size comes from the enumeration, so an entry left
// out still compiles: the later ones move up and the last becomes 0, a rule error.
const std::array<TQXReportGeneratorErrorType, qxrgeInternalError + 1> QXReportGeneratorErrorTypes = {qxretRuleError,
    qxretRuleError, // rules
    qxreportQueryError, qxreportQueryError, qxreportQueryError, // queries
    qxretVariableError, qxretVariableError, qxretVariableError, qxretVariableError, // variables
    qxretDataFieldError, qxretDataFieldError, qxretDataFieldError, qxretDataFieldError, qxretDataFieldError, // fields
    qxretFieldError, qxretFieldError, qxretFieldError, // type casts and formats
    qxretCommandError, qxretCommandError, qxretCommandError, qxretCommandError, qxretCommandError, qxretCommandError,
    qxretCommandError, qxretCommandError, // commands
    qxretCrossTabError, qxretCrossTabError, qxretCrossTabError, qxretCrossTabError, qxretCrossTabError,
    qxretCrossTabError, qxretCrossTabError, qxretCrossTabError, qxretCrossTabError, qxretCrossTabError,
    qxretCrossTabError, // cross tabs
    qxretFunctionError, qxretFunctionError, qxretFunctionError, qxretFunctionError, qxretFunctionError,
    qxretExpressionError, qxretExpressionError, // expressions
    qxretChartError, qxretChartError, qxretChartError, qxretChartError, qxretChartError, qxretChartError,
    qxretChartError, // charts
    qxretOtherError};

// Ordered as `TQXReportGeneratorErrorType`. The last text is empty, so an internal error shows no
// group name.
TQXReportGeneratorErrorTypeStr& QXReportBuiltInErrorTypes()
{
    static TQXReportGeneratorErrorTypeStr table = {u"Row generation rule error", u"Query execution error",
        u"Data field error", u"Field error", u"Variable error", u"Command error", u"Cross tabulation error",
        u"Function error", u"Expression error", u"Chart error", u""};
    return table;
}

// Ordered as `TQXReportGeneratorError`, one text per code. Messages with a single "%s" leave this
// unit with it still in place; the two with "%s in \"%s\" at position %d" are filled here when a
// calculator is given, and their placeholders must keep that order.
TQXReportGeneratorErrorStr& QXReportBuiltInErrorMessages()
{
    static TQXReportGeneratorErrorStr table = {
        u"invalid row or column range",
        u"overlapping rows",
        u"can't create query processor for %s",
        u"execution error for %s",
        u"this type of report requires a known record count before retrieving records",
        u"unknown variable %s",
        u"invalid value for %s",
        u"invalid name %s",
        u"unsupported object in %s",
        u"unknown field %s",
        u"invalid value for %s",
        u"unsupported field type for %s",
        u"invalid type in %s",
        u"unknown row generation rule in the field %s",
        u"invalid type casting in %s",
        u"invalid format string %s",
        u"invalid data or format string for a custom field type",
        u"unknown command %s",
        u"parameters are required in %s",
        u"this command must not have parameters: %s",
        u"wrong parameter value: %s",
        u"syntax error %s",
        u"unmatched command %s",
        u"a command must be in content affected by a query: %s",
        u"the command is not valid in its context: %s",
        u"invalid cross-tab definition",
        u"invalid cross-tab header location",
        u"at least one row generation rule is required",
        u"unknown field %s",
        u"cross-tab field must be in a cross-tab header",
        u"a record does not match the cross-tab columns (will be skipped)",
        u"two or more records match the same cross-tab cell (all but the first one will be skipped)",
        u"the same field is used both as a key field as a cross-tab header field: %s",
        u"no columns",
        u"too many columns in a group",
        u"too many total columns",
        u"parenthesis is expected in %s",
        u"unknown function %s",
        u"bad parameters in %s",
        u"function must be in a cross-tab summary rows or columns",
        u"function cannot be calculated",
        u"%s in \"%s\" at position %d",
        u"%s in \"%s\" at position %d",
        u"this application does not support chart generation",
        u"unknown chart type",
        u"data query for chart data is not defined in series %s",
        u"expression for chart data is not defined in series %s",
        u"unable to initialize chart generation",
        u"unable to add series to chart",
        u"unable to create chart image",
        u"Internal error",
    };
    return table;
}

// Indexed by the parser's code. Entry 0 is empty, so that code adds no detail to the message.
TQXReportParserErrorStr& QXReportBuiltInParserErrorMessages()
{
    static TQXReportParserErrorStr table = {u"", u"Expected exponent", u"Unterminated string",
        u"Unterminated identifier", u"Expected binary operation", u"Expected operand", u"Function call requires \"(\"",
        u"Unexpected \",\"", u"Unmatched \")\"", u"Unmatched \"(\"", u"Expected function argument",
        u"Wrong argument count", u"Too many nested function calls", u"Expected expression"};
    return table;
}

// Indexed by the position that `EvaluatorTextIndex` returns, not by the evaluator's own code, so
// the order must match `EvaluatorCodesWithTexts`.
TQXReportExprEvalErrorStr& QXReportBuiltInExprEvalErrorMessages()
{
    static TQXReportExprEvalErrorStr table = {u"Wrong operand type", u"Wrong argument type", u"Division by zero",
        u"Incomparable operands", u"Overflow error", u"Function argument is out of range"};
    return table;
}

namespace {

/// The evaluator codes that have texts, in the order of their texts.
constexpr std::array<TQXReportEvaluatorErrorCode, qxreelArgumentOutOfRange + 1> EvaluatorCodesWithTexts
    = {qxreeWrongOperandType, qxreeWrongArgumentType, qxreeDivisionByZero, qxreeCompareMismatchedOperands,
        qxreeNumOverflow, qxreeArgumentOutOfRange};

// The position in the list is also the index of the text: `qxreeDivisionByZero` stands at 2, and
// text 2 is "Division by zero".
std::optional<TQXReportEvaluatorErrorCodeForLocalization> EvaluatorTextIndex(TQXReportEvaluatorErrorCode code)
{
    for (std::size_t i = 0; i < EvaluatorCodesWithTexts.size(); ++i)
        if (EvaluatorCodesWithTexts[i] == code)
            return TQXReportEvaluatorErrorCodeForLocalization(i);
    // A code without a text is left to the caller, which then reports an internal error.
    return std::nullopt;
}

/// The pattern filled with the arguments, or the pattern itself when they do not fit it.
template <class... A> fw::UnicodeString FormatOrKeep(const fw::UnicodeString& pattern, const A&... args)
{
    // Describing an error must not raise another one, so a pattern that does not fit costs only
    // the details.
    try {
        return fw::Format(pattern, args...);
    } catch (const fw::EConvertError&) {
        return pattern;
    }
}

/// An expression error's message: the format filled with the detail text, a "%s" for the caller and the
/// position.
fw::UnicodeString ExpressionMessage(const fw::UnicodeString& format, fw::UnicodeView detail, int charIndex)
{
    // Passing "%s" as the second argument puts a placeholder back into the result. With "Division
    // by zero" and position 7 the built-in format gives: Division by zero in "%s" at position 7.
    return FormatOrKeep(format, detail, u"%s", charIndex);
}

} // namespace

void QXReportGetErrorString(TQXReportGeneratorError errorCode, fw::UnicodeString& errTypeStr, fw::UnicodeString& errStr,
    const fw::TObject* relatedObject, const TQXReportErrorTables& tables)
{
    // Each table falls back on its own, so a host can replace just the messages and keep the other
    // built-in texts.
    const TQXReportGeneratorErrorTypeStr& types = tables.ErrorTypes ? *tables.ErrorTypes : QXReportBuiltInErrorTypes();
    const TQXReportGeneratorErrorStr& messages
        = tables.ErrorMessages ? *tables.ErrorMessages : QXReportBuiltInErrorMessages();
    const TQXReportParserErrorStr& parserMessages
        = tables.ParserErrorMessages ? *tables.ParserErrorMessages : QXReportBuiltInParserErrorMessages();
    const TQXReportExprEvalErrorStr& evaluatorMessages
        = tables.ExprEvalErrorMessages ? *tables.ExprEvalErrorMessages : QXReportBuiltInExprEvalErrorMessages();

    // Plug-in calculators and hooks hand over codes as integers; one outside the table is an internal error.
    if (!fw::IsValidOrdinal<TQXReportGeneratorError>(errorCode))
        errorCode = qxrgeInternalError;
    // Both lookups rely on the range check above, since the arrays do not check their index.
    errTypeStr = types[QXReportGeneratorErrorTypes[errorCode]];
    errStr = messages[errorCode];
    // A null related object also ends here as null, and the plain message stands.
    const auto* calculator = dynamic_cast<const TQXExpressionCalculator*>(relatedObject);
    if (!calculator)
        return;

    if (errorCode == qxrExpressionParserError) {
        TQXParserErrorCode parserCode = calculator->ParserErrorCode();
        // A parser code outside its table leaves the detail empty, but the position is still
        // reported.
        fw::UnicodeView detail = fw::IsValidOrdinal<TQXParserErrorCode>(parserCode)
            ? fw::UnicodeView(parserMessages[parserCode])
            : fw::UnicodeView();
        errStr = ExpressionMessage(errStr, detail, calculator->CharIndex());
    } else if (errorCode == qxrExpressionEvaluationError) {
        TQXReportEvaluatorErrorCode evaluatorCode = calculator->EvaluatorErrorCode();
        // A refused name has a generator error code of its own, kept by the calculator, so its
        // text comes from the generator messages and not from the evaluator's.
        if (evaluatorCode == qxreeUnknownVariableOrFunctionError) {
            int identifierCode = calculator->IdentifierErrorCode();
            // The code arrives as a plain integer and is about to index the messages, hence the
            // same range check as for the main code.
            if (!fw::IsValidOrdinal<TQXReportGeneratorError>(identifierCode))
                identifierCode = qxrgeInternalError;
            // The name goes through the caller's formatting once more: its "%" must stay a character.
            fw::UnicodeString name = fw::StringReplace(calculator->LastIdentifier(), u"%", u"%%", {fw::rfReplaceAll});
            // Arguments are not scanned for placeholders, so the doubled sign survives both
            // fillings here: a name a%b stays a%%b in the result and becomes a%b in the caller's
            // formatting.
            fw::UnicodeString detail = FormatOrKeep(messages[std::size_t(identifierCode)], name);
            errStr = ExpressionMessage(errStr, detail, calculator->CharIndex());
        } else if (auto textIndex = EvaluatorTextIndex(evaluatorCode)) {
            errStr = ExpressionMessage(errStr, evaluatorMessages[*textIndex], calculator->CharIndex());
        } else {
            // Replaces the expression format altogether, as there is no detail to put into it.
            errStr = messages[qxrgeInternalError];
        }
    }
}

} // namespace tabulon
