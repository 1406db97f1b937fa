#pragma once

// The lexical forms of the report expression language. `GetNextToken` cuts one token at a time from an
// expression text; it keeps no state between calls and knows nothing of functions or priorities.
//
// Positions are 1-based; the position just past the text, and any U+0000 inside it, read as the end.
// Only U+0020 separates tokens: a tab or another control character starts or continues an identifier.

#include "framework/core/fwEnum.h"
#include "framework/core/fwString.h"
#include "framework/core/fwVariant.h"

#include <cstdint>

namespace tabulon {

FW_ENUM(TQXTokenType, std::uint8_t, qxttIdentifier, qxttOperation, qxttNumber, qxttString, qxttOpenBracket,
    qxttCloseBracket, qxttParamDelimiter, qxttNothing)

FW_ENUM(TQXLexerOperationType, std::uint8_t, qxlotAddition, qxlotMinus, qxlotMultiplication, qxlotDivision, qxlotAnd,
    qxlotOr, qxlotNot, qxlotEqual, qxlotEqualStrict, qxlotNotEqual, qxlotNotEqualStrict, qxlotGreater, qxlotLess,
    qxlotGreaterOrEqual, qxlotLessOrEqual)

/// Shared by the lexer, which gives only the first four, and the parser.
FW_ENUM(TQXParserErrorCode, std::uint8_t, qxpecOK, qxpecNoExponent, qxpecUnterminatedString,
    qxpecUnterminatedIdentifier, qxpecBinaryOperationExpected, qxpecOperandExpected, qxpecFunRequiresBracket,
    qxpecUnexpectedArgDelimiter, qxpecUnmatchedCloseBracket, qxpecUnmatchedOpenBracket, qxpecArgumentExpected,
    qxpecWrongArgumentCount, qxpecTooManyNestedFunctionCalls, qxpecEmptyExpression)

struct TQXToken {
    TQXTokenType TokenType = qxttNothing;
    /// Identifiers: the text, a quoted or bracketed one between apostrophes. Numbers: a 32-bit integer, a
    /// 64-bit one when it does not fit, else a double; with a fraction or an exponent always a double.
    /// Strings: the text. Unassigned for the other kinds.
    fw::Variant Value;
    /// Meaningful for `qxttOperation` only.
    TQXLexerOperationType Operation = qxlotAddition;
};

/// Reads the token that starts at `index` (1-based; spaces first are skipped) and moves `index` past it.
/// On a lexical error the result is its code and `index` the position where it was found. At the end of
/// the text the token is `qxttNothing` and `index` stays. EFolianError "Lexer error" for an index outside
/// 1 to length + 1.
TQXParserErrorCode GetNextToken(fw::UnicodeView text, int& index, TQXToken& token);

/// The kind of "+", "-", "*", "/", "&", "|", "!", "=", "<" or ">"; EFolianError "Unknown operation" for
/// any other character.
TQXLexerOperationType GetOneCharOperation(fw::WideChar c);
/// True for "!=", "<=", "<>", "==" and ">=", with their kind.
bool GetTwoCharOperation(fw::WideChar first, fw::WideChar second, TQXLexerOperationType& operation);

} // namespace tabulon
