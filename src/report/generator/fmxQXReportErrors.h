#pragma once

// The texts of the generator's errors: for an error code, the type of the error (the group it belongs to)
// and its message, for a host's error handler or log. The texts come from four tables, built in (English)
// and refillable from any registered language (`ZTA_LocalizeErrorMessages`). For the two expression errors
// the message is built from the calculator's details: the parser's or evaluator's text and the position.
//
// A message may keep one "%s" for the error's text (the field, command or expression at fault); the
// caller fills it by ordinary formatting, and a message without one is complete.

#include "report/data/fmxQXReportEvaluator.h"
#include "report/data/fmxQXReportLexer.h"
#include "report/data/fmxQXReportTypes.h"

#include "framework/core/fwObject.h"

#include <array>
#include <cstdint>

namespace tabulon {

class TQXExpressionCalculator;

/// The groups of errors. `qxreportQueryError` keeps its established spelling.
FW_ENUM(TQXReportGeneratorErrorType, std::uint8_t, qxretRuleError, qxreportQueryError, qxretDataFieldError,
    qxretFieldError, qxretVariableError, qxretCommandError, qxretCrossTabError, qxretFunctionError,
    qxretExpressionError, qxretChartError, qxretOtherError)

/// The evaluator errors that have texts of their own, each standing for the evaluator code of its name.
FW_ENUM(TQXReportEvaluatorErrorCodeForLocalization, std::uint8_t, qxreelWrongOperandType, qxreelWrongArgumentType,
    qxreelDivisionByZero, qxreelCompareMismatchedOperands, qxreelNumOverflow, qxreelArgumentOutOfRange)

using TQXReportGeneratorErrorTypeStr = std::array<fw::UnicodeString, qxretOtherError + 1>;
using PQXReportGeneratorErrorTypeStr = TQXReportGeneratorErrorTypeStr*;
using TQXReportGeneratorErrorStr = std::array<fw::UnicodeString, qxrgeInternalError + 1>;
using PQXReportGeneratorErrorStr = TQXReportGeneratorErrorStr*;
using TQXReportParserErrorStr = std::array<fw::UnicodeString, qxpecEmptyExpression + 1>;
using PQXReportParserErrorStr = TQXReportParserErrorStr*;
using TQXReportExprEvalErrorStr = std::array<fw::UnicodeString, qxreelArgumentOutOfRange + 1>;
using PQXReportExprEvalErrorStr = TQXReportExprEvalErrorStr*;

/// The type of each error.
extern const std::array<TQXReportGeneratorErrorType, qxrgeInternalError + 1> QXReportGeneratorErrorTypes;

// The built-in tables: English until `ZTA_LocalizeErrorMessages` refills them. They serve every call that
// passes no table of its own. Change them only while no error is being formatted.

TQXReportGeneratorErrorTypeStr& QXReportBuiltInErrorTypes();
TQXReportGeneratorErrorStr& QXReportBuiltInErrorMessages();
TQXReportParserErrorStr& QXReportBuiltInParserErrorMessages();
TQXReportExprEvalErrorStr& QXReportBuiltInExprEvalErrorMessages();

/// The tables an error is described with; a null table stands for the built-in one.
struct TQXReportErrorTables {
    const TQXReportGeneratorErrorTypeStr* ErrorTypes = nullptr;
    const TQXReportGeneratorErrorStr* ErrorMessages = nullptr;
    const TQXReportParserErrorStr* ParserErrorMessages = nullptr;
    const TQXReportExprEvalErrorStr* ExprEvalErrorMessages = nullptr;
};

/// Fills the error's type and message; `relatedObject` is the one the error event gave.
///
/// For `qxrExpressionParserError` with a calculator the message is the expression format filled with the
/// parser's text, a "%s" kept for the caller, and the calculator's position; for
/// `qxrExpressionEvaluationError` likewise with the evaluator's text, or for a refused name with the
/// generator message of the calculator's identifier error filled with that name (its "%" doubled, so that
/// the caller's formatting keeps it); an evaluator code without a text gives the internal error's message.
/// With a related object that is no expression calculator the expression formats stay as they are. A code outside the
/// enumeration counts as `qxrgeInternalError`, whose type has the empty text. A message that its arguments do not fit
/// (a host's table with other placeholders) is given unformatted. Reads the tables only; any thread may call it.
void QXReportGetErrorString(TQXReportGeneratorError errorCode, fw::UnicodeString& errTypeStr, fw::UnicodeString& errStr,
    const fw::TObject* relatedObject, const TQXReportErrorTables& tables = {});

} // namespace tabulon
