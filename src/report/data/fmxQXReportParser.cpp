/*
 * Turns the text of a report expression into a postfix item list in one pass from left to right.
 * ParseExpression takes tokens from the lexer and hands them to ParseState, which sends operands
 * straight to the output and holds operators, calls and opening brackets on the stack until their
 * operands are complete. The flags of ParseState say what the previous token allows next, and the
 * arrays indexed by FunLevel track the arguments of the open calls. OpInfo supplies the priorities
 * that decide when the stack gives up an operator, and Finish empties the stack at the end of the
 * text.
 */
#include "report/data/fmxQXReportParser.h"

#include "foundation/fmxQXTypes.h"
#include "framework/core/fwException.h"
#include "framework/core/fwStrUtils.h"

#include <algorithm>

namespace tabulon {

namespace {

constexpr int MaxFunctionLevel = 9; // ten calls open at once

// Fills the table at compile time. The entries not set here, qxpitArgSep and qxpitOpeningBracket,
// keep priority 0, which is below that of every operator, so the comparison in PopIfHigherOrEqual
// stops at an open bracket.
constexpr std::array<TQXOperationInfo, qxpitOpeningBracket + 1> MakeOpInfo()
{
    std::array<TQXOperationInfo, qxpitOpeningBracket + 1> table{};
    // Relies on the comparisons being neighbours in the enum: a kind inserted between them gets
    // priority 3 and two operands too.
    for (int kind = qxpitEqual; kind <= qxpitLessOrEqual; ++kind)
        table[std::size_t(kind)] = {3, 2, false};
    table[qxpitOr] = {1, 2, false};
    table[qxpitAnd] = {2, 2, false};
    table[qxpitAddition] = table[qxpitSubtraction] = {4, 2, false};
    table[qxpitMultiplication] = table[qxpitDivision] = {5, 2, false};
    table[qxpitMinus] = table[qxpitPlus] = table[qxpitNot] = {6, 1, true};
    // Gives all functions one argument first; the loops below then correct those with none, two or
    // three, so they must come later. A new built-in function missing from those loops takes one
    // argument.
    for (int kind = qxpitSin; kind <= qxpitFunction; ++kind)
        table[std::size_t(kind)] = {7, 1, false};
    for (auto kind : {qxpitPi, qxpitNow, qxpitCurDate, qxpitCurTime, qxpitTrue, qxpitFalse, qxpitFunction})
        table[kind].Operands = 0;
    for (auto kind : {qxpitMin, qxpitMax, qxpitRound, qxpitMod, qxpitDiv, qxpitLog, qxpitPower, qxpitLeft, qxpitRight,
             qxpitRepeat, qxpitMakeDate})
        table[kind].Operands = 2;
    for (auto kind : {qxpitSubstring, qxpitMakeTime, qxpitDateFromParts, qxpitIf})
        table[kind].Operands = 3;
    return table;
}

constexpr auto OpInfoTable = MakeOpInfo();

struct TTextFunc {
    fw::UnicodeView Name;
    TQXParserOperationType Func;
};

/// Sorted by code unit, so that a binary search finds a name.
constexpr TTextFunc TextFuncArray[] = {
    {u"abs", qxpitAbs},
    {u"ceiling", qxpitCeil},
    {u"cos", qxpitCos},
    {u"cotan", qxpitCotan},
    {u"curdate", qxpitCurDate},
    {u"curtime", qxpitCurTime},
    {u"datefromparts", qxpitDateFromParts},
    {u"dayofweekname", qxpitDayOfWeekName},
    {u"dayofweekshortname", qxpitDayOfWeekShortName},
    {u"degrees", qxpitDegrees},
    {u"div", qxpitDiv},
    {u"exp", qxpitExp},
    {u"false", qxpitFalse},
    {u"floor", qxpitFloor},
    {u"getday", qxpitGetDay},
    {u"getdayofweek", qxpitGetDayOfWeek},
    {u"gethour", qxpitGetHour},
    {u"getminutes", qxpitGetMinute},
    {u"getmonth", qxpitGetMonth},
    {u"getseconds", qxpitGetSecond},
    {u"getweekofmonth", qxpitGetWeekOfMonth},
    {u"getyear", qxpitGetYear},
    {u"if", qxpitIf},
    {u"left", qxpitLeft},
    {u"len", qxpitLen},
    {u"ln", qxpitLn},
    {u"log", qxpitLog},
    {u"log10", qxpitLog10},
    {u"lower", qxpitLower},
    {u"ltrim", qxpitLTrim},
    {u"makedate", qxpitMakeDate},
    {u"maketime", qxpitMakeTime},
    {u"maxval", qxpitMax},
    {u"minval", qxpitMin},
    {u"mod", qxpitMod},
    {u"monthname", qxpitMonthName},
    {u"monthshortname", qxpitMonthShortName},
    {u"now", qxpitNow},
    {u"pi", qxpitPi},
    {u"power", qxpitPower},
    {u"radians", qxpitRadians},
    {u"repeat", qxpitRepeat},
    {u"right", qxpitRight},
    {u"round", qxpitRound},
    {u"rtrim", qxpitRTrim},
    {u"sign", qxpitSign},
    {u"sin", qxpitSin},
    {u"sqrt", qxpitSqrt},
    {u"substring", qxpitSubstring},
    {u"tan", qxpitTan},
    {u"tonumber", qxpitToNumber},
    {u"totext", qxpitToText},
    {u"trim", qxpitTrim},
    {u"true", qxpitTrue},
    {u"trunc", qxpitTrunc},
    {u"upper", qxpitUpper},
    {u"upperfirst", qxpitUpperFirst},
};
// One name for each built-in kind from qxpitSin to qxpitFalse. A new function needs a kind, an
// entry in the array and a new number here.
static_assert(std::size(TextFuncArray) == 57);
// Stops the build on a misplaced entry, which would otherwise make the binary search in
// GetStandardFunction miss names.
static_assert(std::ranges::is_sorted(TextFuncArray, {}, &TTextFunc::Name));

/// The state of one parse, over the text, the stack and the output.
struct ParseState {
    fw::UnicodeView Text;
    TQXOperationStack& Stack;
    TQXExpressionItemList& Output;
    const TQXIsFunctionNameEvent& IsFunctionName;

    bool IsOperandLast = false; ///< the last token completed an operand
    bool IsFunctionLast = false; ///< the last token was a function name: "(" must follow
    bool NeedCloseBracket = false; ///< the "(" of a call without arguments was read: ")" must follow
    int FunLevel = -1; ///< the innermost open call, -1 for none
    // Starts at the declared count and loses one at each comma, so a correct call reaches its ")"
    // with 1 left. A call without arguments stays at 0.
    std::array<int, MaxFunctionLevel + 1> FunArgCounts{}; ///< arguments still expected, per call
    std::array<bool, MaxFunctionLevel + 1> FunHasArg{}; ///< the current argument has begun, per call

    // Notes that the innermost open call has received something for its current argument; outside
    // a call there is nothing to note.
    void MarkArgument()
    {
        if (FunLevel >= 0)
            FunHasArg[std::size_t(FunLevel)] = true;
    }

    void Emit(const TQXOperationStack::Entry& entry) { Output.AddOperation(entry.Kind, entry.Position, entry.Name); }

    TQXParserErrorCode Identifier(const TQXToken& token, int start);
    TQXParserErrorCode OpenCall(TQXParserOperationType kind, int argCount, int start, fw::Variant name);
    TQXParserErrorCode Operator(TQXLexerOperationType operation, int start);
    TQXParserErrorCode OpenBracket(int start);
    TQXParserErrorCode CloseBracket();
    TQXParserErrorCode Delimiter(int start);
    TQXParserErrorCode Finish(int& position);
};

TQXParserErrorCode ParseState::Identifier(const TQXToken& token, int start)
{
    // Two operands in a row, as in "a b", need an operator between them.
    if (IsOperandLast)
        return qxpecBinaryOperationExpected;
    const fw::UnicodeString& name = token.Value.AsString();
    TQXParserOperationType kind = qxpitFunction;
    if (GetStandardFunction(name, kind))
        return OpenCall(kind, OpInfo(kind).Operands, start, {});
    int argCount = 0;
    if (IsFunctionName && IsFunctionName(name, argCount)) {
        // The count is stored as a single character before the name, and u'0' + argCount is a
        // digit only for 0 to 9. A count outside that range leaves the parse by an exception, not
        // by an error code.
        if (argCount < 0 || argCount > 9)
            throw folian::EFolianError("A custom function takes 0 to 9 arguments");
        return OpenCall(qxpitFunction, argCount, start, fw::Variant(char16_t(u'0' + argCount) + name));
    }
    // A name that is no function is accepted as a variable without further checks. With an unknown
    // name, "foo(1)" therefore fails at its bracket with qxpecBinaryOperationExpected.
    MarkArgument();
    Output.AddVariable(token.Value, start);
    IsOperandLast = true;
    return qxpecOK;
}

TQXParserErrorCode ParseState::OpenCall(TQXParserOperationType kind, int argCount, int start, fw::Variant name)
{
    // Must run before FunLevel goes up, because the call is itself an argument of the call around
    // it: in "round(pi(), 1)", pi begins the first argument of round.
    MarkArgument();
    Stack.Push(kind, start, std::move(name));
    // The level is checked before it is used as an index, since the arrays end at
    // MaxFunctionLevel.
    if (++FunLevel > MaxFunctionLevel)
        return qxpecTooManyNestedFunctionCalls;
    FunArgCounts[std::size_t(FunLevel)] = argCount;
    FunHasArg[std::size_t(FunLevel)] = false;
    IsFunctionLast = true;
    IsOperandLast = true;
    return qxpecOK;
}

// After an operand the operator is binary, otherwise it can only be a prefix; this is how the two
// meanings of "-" and "+" are told apart.
TQXParserErrorCode ParseState::Operator(TQXLexerOperationType operation, int start)
{
    TQXParserOperationType kind = LexerOpToParserOp(operation);
    if (IsOperandLast) {
        const TQXOperationInfo& info = OpInfo(kind);
        TQXOperationStack::Entry entry;
        // Operators that bind at least as tightly already have both operands in the output, so
        // they go out first. In "1+2*3-4" the "*" stays above the "+", then "-" (priority 4) pops
        // "*" (5) and "+" (4), which gives 1 2 3 * + 4 -. Popping equals makes "8-3-2" mean
        // (8-3)-2.
        while (Stack.PopIfHigherOrEqual(info.Priority, !info.RightAssoc, entry))
            Emit(entry);
        Stack.Push(kind, start);
        IsOperandLast = false;
        return qxpecOK;
    }
    // A prefix operator pops nothing, because its operand is still to come: "2*-3" stacks "*" and
    // then the minus, and ends as 2 3 minus *. Its priority 6 lets a later binary operator pop it,
    // so "!a=b" compares the negated a with b.
    switch (operation) {
    case qxlotAddition:
        Stack.Push(qxpitPlus, start);
        return qxpecOK;
    case qxlotMinus:
        Stack.Push(qxpitMinus, start);
        return qxpecOK;
    case qxlotNot:
        Stack.Push(qxpitNot, start);
        return qxpecOK;
    default:
        return qxpecOperandExpected;
    }
}

TQXParserErrorCode ParseState::OpenBracket(int start)
{
    // A function name also sets IsOperandLast, so IsFunctionLast is what tells "sin(" from "2(".
    if (IsOperandLast && !IsFunctionLast)
        return qxpecBinaryOperationExpected;
    Stack.Push(qxpitOpeningBracket, start);
    IsOperandLast = false;
    // Evaluated before IsFunctionLast is cleared below; a plain bracket inside a call must not
    // look at that call's count.
    if (IsFunctionLast && FunArgCounts[std::size_t(FunLevel)] == 0)
        NeedCloseBracket = true;
    IsFunctionLast = false;
    return qxpecOK;
}

TQXParserErrorCode ParseState::CloseBracket()
{
    // An empty pair of brackets is accepted only for a call without arguments: "pi()" passes, "()"
    // and "sin()" do not.
    if (!IsOperandLast && !NeedCloseBracket)
        return qxpecOperandExpected;
    TQXOperationStack::Entry entry;
    while (Stack.PopIfNotOpenBracket(entry))
        Emit(entry);
    // The loop above stops at an opening bracket or at an empty stack, so this pop either takes
    // the matching bracket or finds none.
    if (!Stack.Pop(entry))
        return qxpecUnmatchedCloseBracket;
    // A function directly under the bracket means the bracket closed a call; anything else there
    // means it was plain grouping, and the open call stays open.
    if (Stack.PopFunction(entry)) {
        // A call without arguments has a count of 0 and would fail the test for 1 below.
        if (!NeedCloseBracket) {
            if (!FunHasArg[std::size_t(FunLevel)])
                return qxpecArgumentExpected;
            // "round(1)" arrives here with 2 and fails; "round(1,2)" has counted down to 1 at its
            // comma.
            if (FunArgCounts[std::size_t(FunLevel)] != 1)
                return qxpecWrongArgumentCount;
        }
        Emit(entry);
        --FunLevel;
    }
    IsOperandLast = true;
    NeedCloseBracket = false;
    return qxpecOK;
}

// Ends one argument: sends its pending operators to the output, then the separator, and counts the
// argument off. The opening bracket stays on the stack for the next argument.
TQXParserErrorCode ParseState::Delimiter(int start)
{
    if (!IsOperandLast)
        return qxpecOperandExpected;
    TQXOperationStack::Entry entry;
    while (Stack.PopIfNotOpenBracket(entry))
        Emit(entry);
    if (FunLevel >= 0) {
        if (!FunHasArg[std::size_t(FunLevel)])
            return qxpecArgumentExpected;
        // The next argument has to begin anew before the call may close.
        FunHasArg[std::size_t(FunLevel)] = false;
    }
    Output.AddOperation(qxpitArgSep, start);
    // The entry under the opening bracket must be the call whose argument this comma ends.
    if (Stack.Count() < 2 || !IsFunction(Stack.ItemTypes(Stack.Count() - 2)) || FunLevel < 0)
        return qxpecUnexpectedArgDelimiter;
    // A comma promises one more argument, so at least one must still be expected: the second comma
    // of "round(1,2,3)" brings the count to 0 and fails.
    if (--FunArgCounts[std::size_t(FunLevel)] <= 0)
        return qxpecWrongArgumentCount;
    IsOperandLast = false;
    return qxpecOK;
}

// Handles the end of the text. `position` is changed only for an unclosed bracket; the other
// errors leave it where the text ended.
TQXParserErrorCode ParseState::Finish(int& position)
{
    // Tested first because a function name also sets IsOperandLast, so "1+sin" would pass the next
    // check.
    if (IsFunctionLast)
        return qxpecFunRequiresBracket;
    if (!IsOperandLast)
        return qxpecOperandExpected;
    TQXOperationStack::Entry entry;
    while (Stack.Pop(entry)) {
        if (entry.Kind == qxpitOpeningBracket) {
            // The first bracket popped is the innermost one left open.
            position = entry.Position;
            return qxpecUnmatchedOpenBracket;
        }
        Emit(entry);
    }
    return qxpecOK;
}

} // namespace

const TQXOperationInfo& OpInfo(TQXParserOperationType kind)
{
    // The table ends at qxpitOpeningBracket, so at() throws std::out_of_range for qxpitVariable
    // and qxpitValue.
    return OpInfoTable.at(std::size_t(kind));
}

TQXParserOperationType LexerOpToParserOp(TQXLexerOperationType operation)
{
    // Indexed by the value of the lexer's operator, so the entries must keep the order of that
    // enum.
    static constexpr TQXParserOperationType map[] = {qxpitAddition, qxpitSubtraction, qxpitMultiplication,
        qxpitDivision, qxpitAnd, qxpitOr, qxpitNot, qxpitEqual, qxpitEqualStrict, qxpitNotEqual, qxpitNotEqualStrict,
        qxpitGreater, qxpitLess, qxpitGreaterOrEqual, qxpitLessOrEqual};
    return map[operation];
}

bool GetStandardFunction(fw::UnicodeView name, TQXParserOperationType& kind)
{
    // The longest name, "dayofweekshortname", has 18 characters; longer ones are turned away
    // before a lower-case copy is made. A longer new name needs a higher limit.
    if (name.empty() || name.size() > 18)
        return false;
    fw::UnicodeString lower = fw::LowerCase(name);
    // Gives the first name not below the wanted one, which need not be equal: "sine" lands on
    // "sqrt". Hence the comparison that follows.
    auto found = std::ranges::lower_bound(TextFuncArray, fw::UnicodeView(lower), {}, &TTextFunc::Name);
    if (found == std::end(TextFuncArray) || found->Name != lower)
        return false;
    kind = found->Func;
    return true;
}

// --- Lists ---------------------------------------------------------------------------------------------

void TQXParserList::RaiseIndexError()
{
    throw fw::EListError("List index out of bounds");
}

// Writes the item into the slot at FCount, reusing one left by Clear or Shrink when there is one.
// Those two lower only FCount, so the three vectors keep equal lengths and may hold old items
// beyond it.
void TQXParserList::Grow(TQXParserItemType kind, fw::Variant value, int position)
{
    auto slot = std::size_t(FCount);
    if (slot == FItemTypes.size()) {
        FItemTypes.push_back(kind);
        FItemValues.push_back(std::move(value));
        FItemPositions.push_back(position);
    } else {
        FItemTypes[slot] = kind;
        FItemValues[slot] = std::move(value);
        FItemPositions[slot] = position;
    }
    ++FCount;
}

void TQXOperationStack::Push(TQXParserOperationType kind, int position, fw::Variant name)
{
    Grow(kind, std::move(name), position);
}

// Needs an entry on the stack; the callers test Count first.
TQXOperationStack::Entry TQXOperationStack::TakeTop()
{
    int top = Count() - 1;
    // Copied out before Shrink, after which this index would fail the range check.
    Entry entry{ItemTypes(top), ItemPositions(top), ItemValues(top)};
    Shrink();
    return entry;
}

bool TQXOperationStack::PopIfHigherOrEqual(int priority, bool doIfEqual, Entry& entry)
{
    if (Count() == 0)
        return false;
    // An opening bracket has priority 0 and operators have 1 to 6, so an operator inside brackets
    // cannot pop what lies outside them.
    int top = OpInfo(ItemTypes(Count() - 1)).Priority;
    if (top < priority || (top == priority && !doIfEqual))
        return false;
    entry = TakeTop();
    return true;
}

bool TQXOperationStack::PopIfNotOpenBracket(Entry& entry)
{
    if (Count() == 0 || ItemTypes(Count() - 1) == qxpitOpeningBracket)
        return false;
    entry = TakeTop();
    return true;
}

bool TQXOperationStack::Pop(Entry& entry)
{
    if (Count() == 0)
        return false;
    entry = TakeTop();
    return true;
}

bool TQXOperationStack::PopFunction(Entry& entry)
{
    if (Count() == 0 || !IsFunction(ItemTypes(Count() - 1)))
        return false;
    entry = TakeTop();
    return true;
}

void TQXExpressionItemList::AddOperation(TQXParserOperationType kind, int position, fw::Variant name)
{
    // Taken before Grow, which receives the name by move.
    fw::UnicodeString stored = kind == qxpitFunction && name.IsText() ? name.AsString() : fw::UnicodeString();
    Grow(kind, std::move(name), position);
    SetLastName(stored);
}

void TQXExpressionItemList::AddValue(fw::Variant value, int position)
{
    Grow(qxpitValue, std::move(value), position);
    // Clears a name that an earlier parse may have left in this slot.
    SetLastName({});
}

void TQXExpressionItemList::AddVariable(fw::Variant name, int position)
{
    // `unquoted` is a view into this copy, which therefore has to live until SetLastName has
    // stored the name.
    fw::UnicodeString text = name.AsString();
    fw::UnicodeView unquoted = text;
    // The length test keeps size() - 2 from wrapping around on a lone apostrophe. The name 'Unit
    // price' is stored as Unit price, while the item's value keeps the apostrophes.
    if (unquoted.size() >= 2 && unquoted.front() == u'\'')
        unquoted = unquoted.substr(1, unquoted.size() - 2);
    Grow(qxpitVariable, std::move(name), position);
    SetLastName(unquoted);
}

// Call once after each Grow: it names the newest item and keeps FItemNames as long as the other
// vectors.
void TQXExpressionItemList::SetLastName(fw::UnicodeView name)
{
    auto slot = std::size_t(Count() - 1);
    if (slot == FItemNames.size())
        FItemNames.emplace_back(name);
    else
        FItemNames[slot].assign(name);
}

fw::UnicodeView TQXExpressionItemList::ItemNames(int index) const
{
    // FItemNames can be longer than Count after a Clear, so its own size would not reveal an index
    // that is out of range.
    ItemTypes(index); // checks the index
    return FItemNames[std::size_t(index)];
}

// --- The parse -----------------------------------------------------------------------------------------

TQXParserErrorCode ParseExpression(fw::UnicodeView text, int& position, TQXOperationStack& stack,
    TQXExpressionItemList& output, const TQXIsFunctionNameEvent& isFunctionName)
{
    // Neither list is cleared here. Entries left on the stack would be popped into the output by
    // Finish.
    ParseState state{text, stack, output, isFunctionName};
    bool justStarted = true;
    position = 1;
    for (;;) {
        // Skipping spaces first makes `start` the token itself, so that an error points at it and
        // not at the gap before it.
        while (position <= int(text.size()) && text[std::size_t(position - 1)] == u' ')
            ++position;
        int start = position;
        TQXToken token;
        if (TQXParserErrorCode error = GetNextToken(text, position, token); error != qxpecOK) {
            position = start;
            return error;
        }
        if (token.TokenType == qxttNothing) {
            if (justStarted)
                return qxpecEmptyExpression;
            break;
        }
        justStarted = false;
        TQXParserErrorCode error = qxpecOK;
        // These two rules concern the token after a function name or after the "(" of a call
        // without arguments, and come before its normal handling. "sin 1" fails with
        // qxpecFunRequiresBracket, "pi(1)" with qxpecWrongArgumentCount, both at the "1".
        if (state.IsFunctionLast && token.TokenType != qxttOpenBracket)
            error = qxpecFunRequiresBracket;
        else if (state.NeedCloseBracket && token.TokenType != qxttCloseBracket)
            error = qxpecWrongArgumentCount;
        else
            switch (token.TokenType) {
            case qxttIdentifier:
                error = state.Identifier(token, start);
                break;
            case qxttNumber:
            case qxttString:
                if (state.IsOperandLast)
                    error = qxpecBinaryOperationExpected;
                else {
                    state.MarkArgument();
                    output.AddValue(std::move(token.Value), start);
                    state.IsOperandLast = true;
                }
                break;
            case qxttOperation:
                error = state.Operator(token.Operation, start);
                break;
            case qxttOpenBracket:
                error = state.OpenBracket(start);
                break;
            case qxttCloseBracket:
                error = state.CloseBracket();
                break;
            case qxttParamDelimiter:
                error = state.Delimiter(start);
                break;
            case qxttNothing:
                break;
            }
        if (error != qxpecOK) {
            // The lexer has already moved past the token, so the position goes back to its start.
            position = start;
            return error;
        }
    }
    // The end of the text: its position, length + 1 (or a U+0000 inside it), is where an error lies.
    return state.Finish(position);
}

} // namespace tabulon
