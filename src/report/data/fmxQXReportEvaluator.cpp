/*
 * Runs a postfix item list on a value stack. Operators and built-in functions work in place on the
 * top slots through `CalcOperator`, which hands the kinds it does not know to `CalcFunction`;
 * variables and custom functions go to the two callbacks. For `2 3 4 * +` the stack holds 2 3 4,
 * then 2 12, then 14. Failures travel as codes, and exceptions from the computation become codes
 * in `Execute`. Frames are chosen by nesting depth, which lets a callback re-enter the evaluator.
 */
#include "report/data/fmxQXReportEvaluator.h"

#include "report/data/fmxQXReportDataProvider.h"
#include "report/data/fmxQXReportEvaluator.Ops.h"

#include "framework/core/fwScopeGuard.h"

#include <cmath>

namespace tabulon {

namespace evaluator {

namespace {

bool ToNumber(fw::Variant& v, const Context& context)
{
    return VarToNumber(v, false, context.Settings);
}

/// A double or a 32- or 64-bit integer, as a double.
bool AsPlainNumber(const fw::Variant& v, double& x)
{
    switch (v.Kind()) {
    case fw::vkInt32:
    case fw::vkInt64:
        x = double(v.AsInt64());
        return true;
    case fw::vkDouble:
        x = v.AsDouble();
        return true;
    default:
        return false;
    }
}

TQXReportEvaluatorErrorCode Arithmetic(TQXParserItemType kind, fw::Variant& a, fw::Variant& b, const Context& context)
{
    // One text operand is enough to make "+" a join: "1" + 2 joins, while "1" - 2 converts the
    // text to a number.
    if (kind == qxpitAddition && (a.IsText() || b.IsText())) {
        // The left text grows in place: a chain of joins costs its length, not its length squared.
        std::size_t built = 0;
        // A left operand that is not yet text has its whole text charged to the budget; one that
        // is text costs just what is added. "ab" + "cde" spends 3 units, a number of two digits +
        // "cde" spends 5.
        if (!a.IsText()) {
            a = fw::Variant(VarToUStr(a, context.Settings));
            built = a.TextView().size();
        }
        // Owns the text that `right` may view, so it must live until the append.
        fw::UnicodeString converted;
        fw::UnicodeView right = b.IsText() ? b.TextView() : fw::UnicodeView(converted = VarToUStr(b, context.Settings));
        if (a.TextView().size() + right.size() > MaxTextLength || !context.SpendText(built + right.size()))
            return qxreeNumOverflow;
        a.AppendText(right);
        return qxreeOK;
    }
    if (!ToNumber(a, context) || !ToNumber(b, context))
        return qxreeWrongOperandType;
    // Two integers under +, - or * do not come this way, so the framework's arithmetic picks their
    // result type. Integers divided do: 7 / 2 gives 3.5.
    if (double x = 0, y = 0; AsPlainNumber(a, x) && AsPlainNumber(b, y)
        && (kind == qxpitDivision || a.Kind() == fw::vkDouble || b.Kind() == fw::vkDouble)) {
        // The common case of doubles, and of integers divided, without the variant's general promotion;
        // the results are the same.
        if (kind == qxpitDivision && std::fabs(y) <= 1e-8)
            return qxreeDivisionByZero;
        double r = kind == qxpitAddition  ? x + y
            : kind == qxpitSubtraction    ? x - y
            : kind == qxpitMultiplication ? x * y
                                          : x / y;
        // Infinity is an error when it arises from finite operands, as in 1e308 * 10; an infinite
        // operand passes through.
        if (std::isinf(r) && std::isfinite(x) && std::isfinite(y))
            return kind == qxpitDivision ? qxreeDivisionByZero : qxreeNumOverflow;
        a = fw::Variant(r);
        return qxreeOK;
    }
    // Reached when at least one operand is of a kind `AsPlainNumber` refuses. The same limit of
    // 1e-8 applies to the divisor.
    if (kind == qxpitDivision) {
        if (std::fabs(b.AsDouble()) <= 1e-8)
            return qxreeDivisionByZero;
        try {
            a = fw::Divide(a, b, context.Settings);
        } catch (const std::exception&) {
            return qxreeDivisionByZero;
        }
        return qxreeOK;
    }
    try {
        a = kind == qxpitAddition      ? fw::Add(a, b, context.Settings)
            : kind == qxpitSubtraction ? fw::Subtract(a, b, context.Settings)
                                       : fw::Multiply(a, b, context.Settings);
    } catch (const std::exception&) {
        return qxreeNumOverflow;
    }
    return qxreeOK;
}

// Both operands must have a truth value even where the left one settles the result: false "and" a
// value without one is an error, not false. "Not" returns before `args[1]` is read, having one
// operand.
TQXReportEvaluatorErrorCode Logical(TQXParserItemType kind, std::span<fw::Variant> args, const Context& context)
{
    bool left = false;
    if (!context.Truth.EvaluateVariant(args[0], left))
        return qxreeWrongOperandType;
    if (kind == qxpitNot) {
        args[0] = fw::Variant(!left);
        return qxreeOK;
    }
    bool right = false;
    if (!context.Truth.EvaluateVariant(args[1], right))
        return qxreeWrongOperandType;
    args[0] = fw::Variant(kind == qxpitAnd ? left && right : left || right);
    return qxreeOK;
}

// The strict kinds compare exactly as the plain ones. The default stands for `qxpitLessOrEqual`,
// so the caller must pass comparison kinds alone.
TQXCompareOperation CompareOperationOf(TQXParserItemType kind)
{
    switch (kind) {
    case qxpitEqual:
    case qxpitEqualStrict:
        return qxcpEqual;
    case qxpitNotEqual:
    case qxpitNotEqualStrict:
        return qxcpNotEqual;
    case qxpitGreater:
        return qxcpGreater;
    case qxpitLess:
        return qxcpLess;
    case qxpitGreaterOrEqual:
        return qxcpGreaterOrEqual;
    default:
        return qxcpLessOrEqual;
    }
}

/// The order of a Boolean against any value, by the other's truth value.
bool CompareBoolean(bool a, const fw::Variant& b, const Context& context, int& order)
{
    bool other = false;
    if (b.IsBoolean())
        other = b.AsBoolean();
    else if (!context.Truth.EvaluateVariant(b, other))
        return false;
    order = int(a) - int(other);
    return true;
}

} // namespace

TQXReportEvaluatorErrorCode CompareValues(
    const fw::Variant& a, const fw::Variant& b, TQXCompareOperation operation, const Context& context, bool& res)
{
    int order = 0;
    // Settled before any conversion, so Null needs no truth value or number: Null equals Null, and
    // is less than false.
    if (VarIsClearOrNull(a))
        order = VarIsClearOrNull(b) ? 0 : -1;
    else if (VarIsClearOrNull(b))
        order = 1;
    else if (a.IsBoolean()) {
        if (!CompareBoolean(a.AsBoolean(), b, context, order))
            return qxreeCompareMismatchedOperands;
    } else if (b.IsBoolean()) {
        if (!CompareBoolean(b.AsBoolean(), a, context, order))
            return qxreeCompareMismatchedOperands;
        // The operands went in swapped, so the sign is turned back. For a text that reads as false
        // against true, 1 - 0 gives 1, and -1 puts the text first.
        order = -order;
    } else {
        // Copies, because the conversion to a number works in place and the caller's values are
        // constant. Two texts go on unconverted.
        fw::Variant x = a, y = b;
        if (x.IsText() && y.IsNumber()) {
            if (!ToNumber(x, context))
                return qxreeWrongArgumentType;
        } else if (y.IsText() && x.IsNumber()) {
            if (!ToNumber(y, context))
                return qxreeWrongArgumentType;
        }
        if (!TQXReportQueryProcessor::CompareVariantsEx(x, y, order, false))
            return qxreeCompareMismatchedOperands;
    }
    switch (operation) {
    case qxcpEqual:
        res = order == 0;
        break;
    case qxcpNotEqual:
        res = order != 0;
        break;
    case qxcpLess:
        res = order < 0;
        break;
    case qxcpLessOrEqual:
        res = order <= 0;
        break;
    case qxcpGreater:
        res = order > 0;
        break;
    case qxcpGreaterOrEqual:
        res = order >= 0;
        break;
    }
    return qxreeOK;
}

TQXReportEvaluatorErrorCode CalcOperator(TQXParserItemType kind, std::span<fw::Variant> args, const Context& context)
{
    switch (kind) {
    case qxpitAddition:
    case qxpitSubtraction:
    case qxpitMultiplication:
    case qxpitDivision:
        return Arithmetic(kind, args[0], args[1], context);
    case qxpitMinus:
    case qxpitPlus:
        if (!ToNumber(args[0], context))
            return qxreeWrongOperandType;
        if (kind == qxpitMinus) {
            try {
                args[0] = fw::Negate(args[0], context.Settings);
            } catch (const std::exception&) {
                return qxreeNumOverflow;
            }
        }
        return qxreeOK;
    case qxpitAnd:
    case qxpitOr:
    case qxpitNot:
        return Logical(kind, args, context);
    case qxpitEqual:
    case qxpitEqualStrict:
    case qxpitNotEqual:
    case qxpitNotEqualStrict:
    case qxpitGreater:
    case qxpitLess:
    case qxpitGreaterOrEqual:
    case qxpitLessOrEqual: {
        bool res = false;
        if (auto error = CompareValues(args[0], args[1], CompareOperationOf(kind), context, res); error != qxreeOK)
            return error;
        args[0] = fw::Variant(res);
        return qxreeOK;
    }
    default:
        return CalcFunction(kind, args, context);
    }
}

} // namespace evaluator

// --- The value stack -----------------------------------------------------------------------------------

void TQXValueStack::Push(fw::Variant value)
{
    // `Pop`, `Drop` and `Clear` lower the count but leave the slots, so `FCount` may be below the
    // vector's size. Such slots are assigned over before the vector grows.
    if (std::size_t(FCount) == FData.size())
        FData.push_back(std::move(value));
    else
        FData[std::size_t(FCount)] = std::move(value);
    ++FCount;
}

bool TQXValueStack::Pop(fw::Variant& value)
{
    if (FCount == 0) {
        value = fw::Variant();
        return false;
    }
    value = std::move(FData[std::size_t(--FCount)]);
    return true;
}

// The span points into `FData` and holds until a `Push` makes the vector grow. With 5 values and a
// count of 2 it covers slots 3 and 4.
std::span<fw::Variant> TQXValueStack::Top(int count)
{
    return std::span<fw::Variant>(FData).subspan(std::size_t(FCount - count), std::size_t(count));
}

// --- The evaluator -------------------------------------------------------------------------------------

TQXExpressionEvaluator::TQXExpressionEvaluator(fw::TObject* session, const IQXReportTruthValues* truthValues)
    : FReportSession(session), FTruthValues(truthValues ? truthValues : &TQXReportTruthValues::Default())
{
}

TQXExpressionEvaluator::~TQXExpressionEvaluator() = default;

// Picks the frame of the current depth; `Execute` raises `FDepth` afterwards. Frames are held by
// pointer, so a waiting call's reference survives when a nested call makes `FFrames` grow. The
// stack is cleared because a call that ended in an error leaves its values behind.
TQXExpressionEvaluator::Frame& TQXExpressionEvaluator::AcquireFrame()
{
    if (std::size_t(FDepth) == FFrames.size())
        FFrames.push_back(std::make_unique<Frame>());
    Frame& frame = *FFrames[std::size_t(FDepth)];
    frame.Stack.Clear();
    return frame;
}

TQXReportEvaluatorErrorCode TQXExpressionEvaluator::Execute(
    const TQXExpressionItemList& expression, fw::Variant& value, int& errorIndex)
{
    value = fw::Variant();
    Frame& frame = AcquireFrame();
    TQXValueStack& stack = frame.Stack;
    ++FDepth;
    // Runs on every way out, an exception from a callback included, so that the next call finds
    // its proper frame.
    fw::ScopeGuard leave([&] { --FDepth; });
    // The text budget starts afresh here, so a nested evaluation does not spend that of the
    // waiting one.
    const evaluator::Context context{FormatSettings, *FTruthValues, MaxTextBudget};

    for (int i = 0; i < expression.Count(); ++i) {
        errorIndex = i;
        TQXParserItemType kind = expression.ItemTypes(i);
        switch (kind) {
        case qxpitArgSep:
            continue;
        case qxpitValue:
            stack.Push(expression.ItemValues(i));
            continue;
        case qxpitVariable: {
            fw::UnicodeView name = expression.ItemNames(i);
            fw::Variant v;
            int error = 0;
            if (!OnGetIdentifierValue || !OnGetIdentifierValue(name, FReportSession, v, error)) {
                // Set after the call: the callback may have evaluated other expressions meanwhile.
                FLastIdentifier.assign(name);
                FIdentifierErrorCode = error;
                return qxreeUnknownVariableOrFunctionError;
            }
            stack.Push(std::move(v));
            continue;
        }
        case qxpitFunction: {
            // The stored name is the digit of the argument count and the name.
            fw::UnicodeView stored = expression.ItemNames(i);
            // A single digit limits the count to 0 to 9: `2query` is `query` with two arguments,
            // and a digit without a name is refused.
            if (stored.size() < 2 || stored[0] < u'0' || stored[0] > u'9')
                return qxreeUnknownFunction;
            int count = stored[0] - u'0';
            fw::UnicodeView name = stored.substr(1);
            TQXFunctionArguments& args = frame.Args;
            if (stack.Count() < count)
                return qxreeOperandNeeded;
            auto top = stack.Top(count);
            // The arguments leave the stack before the callback runs. They sit in this call's
            // frame, so an evaluation started by the callback fills another list.
            args.assign(std::make_move_iterator(top.begin()), std::make_move_iterator(top.end()));
            stack.Drop(count);
            fw::Variant res;
            int error = 0;
            if (!OnCalculateFunction || !OnCalculateFunction(name, args, res, FReportSession, error)) {
                FLastIdentifier.assign(name);
                FIdentifierErrorCode = error;
                return qxreeUnknownVariableOrFunctionError;
            }
            stack.Push(std::move(res));
            continue;
        }
        default:
            break;
        }
        // Depends on the order of the enumeration: `qxpitFalse` is the last kind computed here,
        // and `OpInfo` is not asked about later ones.
        if (kind > qxpitFalse)
            return qxreeUnknownOperation;
        int count = OpInfo(kind).Operands;
        if (stack.Count() < count)
            return qxreeOperandNeeded;
        // The slot for the result must be pushed before `Top` takes its span, since a push may
        // move the storage.
        if (count == 0)
            stack.Push(fw::Variant());
        auto args = stack.Top(std::max(count, 1));
        TQXReportEvaluatorErrorCode error = qxreeOK;
        // The two callbacks run outside this block, so their exceptions reach the caller.
        // `std::bad_alloc` comes first because it is a `std::exception` too.
        try {
            error = evaluator::CalcOperator(kind, args, context);
        } catch (const std::bad_alloc&) {
            error = qxreeArgumentOutOfRange;
        } catch (const std::exception&) {
            error = kind == qxpitDivision                ? qxreeDivisionByZero
                : kind == qxpitTan || kind == qxpitCotan ? qxreeArgumentOutOfRange
                                                         : qxreeNumOverflow;
        }
        if (error != qxreeOK)
            return error;
        // The result is in the deepest operand's slot, so dropping the others leaves it on top:
        // three operands on a stack of 5 leave 3.
        if (count > 1)
            stack.Drop(count - 1);
    }
    errorIndex = 0;
    // Also the way out for an expression that left no value, such as an empty one.
    if (stack.Count() != 1)
        return qxreeTooManyOperands;
    stack.Pop(value);
    return qxreeOK;
}

} // namespace tabulon
