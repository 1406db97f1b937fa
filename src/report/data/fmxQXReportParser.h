#pragma once

// The report expression parser: turns a text into a list of items in postfix order (operands before
// their operator) by the operator-stack method, checking brackets, argument separators and argument
// counts, and stops at the first error with its code and the 1-based position of the token at fault.
//
// Loosest binding first: "|"; "&"; the comparisons "=", "==", "<>", "!=", ">", "<", ">=", "<="; "+" and
// "-"; "*" and "/"; the prefix "-", "+" and "!" (right-associative); calls and brackets. Every binary
// operator is left-associative, comparisons included. A built-in name wins over a custom function, and
// every call needs its brackets, «pi()» included. At most ten calls may be open inside one another.

#include "report/data/fmxQXReportLexer.h"

#include "framework/core/fwEvent.h"

#include <array>
#include <vector>

namespace tabulon {

FW_ENUM(TQXParserItemType, std::uint8_t,
    // operators
    qxpitAddition, qxpitSubtraction, qxpitMultiplication, qxpitDivision, qxpitMinus, qxpitPlus, qxpitAnd, qxpitOr,
    qxpitNot, qxpitEqual, qxpitEqualStrict, qxpitNotEqual, qxpitNotEqualStrict, qxpitGreater, qxpitLess,
    qxpitGreaterOrEqual, qxpitLessOrEqual,
    // built-in functions
    qxpitSin, qxpitCos, qxpitTan, qxpitCotan, qxpitRadians, qxpitDegrees, qxpitPi, qxpitMin, qxpitMax, qxpitRound,
    qxpitMod, qxpitDiv, qxpitFloor, qxpitCeil, qxpitTrunc, qxpitAbs, qxpitSign, qxpitLog, qxpitLog10, qxpitLn, qxpitExp,
    qxpitPower, qxpitSqrt, qxpitUpper, qxpitLower, qxpitUpperFirst, qxpitToNumber, qxpitToText, qxpitTrim, qxpitLTrim,
    qxpitRTrim, qxpitSubstring, qxpitLeft, qxpitRight, qxpitRepeat, qxpitLen, qxpitNow, qxpitCurDate, qxpitCurTime,
    qxpitMakeDate, qxpitMakeTime, qxpitDateFromParts, qxpitGetDay, qxpitGetMonth, qxpitGetYear, qxpitGetHour,
    qxpitGetMinute, qxpitGetSecond, qxpitGetDayOfWeek, qxpitGetWeekOfMonth, qxpitMonthName, qxpitMonthShortName,
    qxpitDayOfWeekName, qxpitDayOfWeekShortName, qxpitIf, qxpitTrue, qxpitFalse,
    // the rest
    qxpitFunction, qxpitArgSep, qxpitOpeningBracket, qxpitVariable, qxpitValue)

/// The kinds that stand on the operator stack: `qxpitAddition` to `qxpitOpeningBracket`.
using TQXParserOperationType = TQXParserItemType;

/// True for the built-in functions and `qxpitFunction`.
constexpr bool IsFunction(TQXParserItemType kind)
{
    return kind >= qxpitSin && kind <= qxpitFunction;
}

struct TQXOperationInfo {
    int Priority = 0;
    /// Operands of an operator, arguments of a built-in function; 0 for a custom function, whose count
    /// is in its stored name.
    int Operands = 0;
    bool RightAssoc = false;
};

/// The information of an operator, function, separator or opening bracket.
const TQXOperationInfo& OpInfo(TQXParserOperationType kind);

/// The parser kind of a lexer operator; "-" is the binary subtraction.
TQXParserOperationType LexerOpToParserOp(TQXLexerOperationType operation);

/// Finds a built-in function by name, letter case ignored.
bool GetStandardFunction(fw::UnicodeView name, TQXParserOperationType& kind);

/// Asks whether `name` is a custom function, and with how many arguments (0 to 9).
using TQXIsFunctionNameEvent = fw::Event<bool(fw::UnicodeView name, int& argCount)>;

/// Items with a kind, a value and the 1-based position of their token. Clearing keeps the storage.
class TQXParserList {
public:
    int Count() const { return FCount; }
    /// EListError outside 0 to Count - 1.
    TQXParserItemType ItemTypes(int index) const { return FItemTypes[CheckIndex(index)]; }
    const fw::Variant& ItemValues(int index) const { return FItemValues[CheckIndex(index)]; }
    int ItemPositions(int index) const { return FItemPositions[CheckIndex(index)]; }
    void Clear() { FCount = 0; }

protected:
    void Grow(TQXParserItemType kind, fw::Variant value, int position);
    void Shrink() { --FCount; }

private:
    std::size_t CheckIndex(int index) const
    {
        if (index < 0 || index >= FCount)
            RaiseIndexError();
        return std::size_t(index);
    }
    [[noreturn]] static void RaiseIndexError();

    int FCount = 0;
    std::vector<TQXParserItemType> FItemTypes;
    std::vector<fw::Variant> FItemValues;
    std::vector<int> FItemPositions;
};

/// The pending operators, functions and opening brackets of a parse. The value of an entry is empty
/// except for a custom function, whose value is its stored name.
class TQXOperationStack : public TQXParserList {
public:
    struct Entry {
        TQXParserOperationType Kind = qxpitOpeningBracket;
        int Position = 0;
        fw::Variant Name;
    };

    void Push(TQXParserOperationType kind, int position, fw::Variant name = {});
    // Each pop answers false, leaving the stack as it is, when it does not pop.
    /// Pops the top when its priority is above `priority`, or equal to it with `doIfEqual`.
    bool PopIfHigherOrEqual(int priority, bool doIfEqual, Entry& entry);
    bool PopIfNotOpenBracket(Entry& entry);
    bool Pop(Entry& entry);
    /// Pops the top only when it is a function.
    bool PopFunction(Entry& entry);

private:
    Entry TakeTop();
};

/// A parsed expression in postfix order:
/// - `qxpitValue`: a number or text literal;
/// - `qxpitVariable`: a name that is no function, as the lexer gave it (apostrophes kept);
/// - an operator or built-in function, with an unassigned value;
/// - `qxpitFunction`: a custom function; its value is the digit of its argument count and its name as
///   written («2Tax»);
/// - `qxpitArgSep`: at every ",", after the items of the argument it ends; evaluation skips it.
class TQXExpressionItemList : public TQXParserList {
public:
    void AddOperation(TQXParserOperationType kind, int position, fw::Variant name = {});
    void AddValue(fw::Variant value, int position);
    void AddVariable(fw::Variant name, int position);

    /// A variable's name without its enclosing apostrophes, a custom function's stored name; empty for the
    /// other items. EListError outside 0 to Count - 1.
    fw::UnicodeView ItemNames(int index) const;

private:
    void SetLastName(fw::UnicodeView name);

    std::vector<fw::UnicodeString> FItemNames;
};

/// Parses `text` into `output` (both lists empty on entry; `stack` is scratch). On success the result is
/// `qxpecOK` and `position` is past the end; otherwise `output` is incomplete, must not be evaluated,
/// and `position` is the start of the token at fault, length + 1 for an error at the end of the text,
/// or the innermost open bracket for `qxpecUnmatchedOpenBracket`.
TQXParserErrorCode ParseExpression(fw::UnicodeView text, int& position, TQXOperationStack& stack,
    TQXExpressionItemList& output, const TQXIsFunctionNameEvent& isFunctionName);

} // namespace tabulon
