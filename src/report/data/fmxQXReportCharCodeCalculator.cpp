/*
 * Computes the character for a code point and offers it to expressions as a function. Registration
 * hands the plug-in manager the address of a single static calculator, and removal passes the same
 * address, so both name the same object.
 */
#include "report/data/fmxQXReportCharCodeCalculator.h"

#include <limits>

namespace tabulon {

namespace {

TQXReportCharCodeCalculator& CharCodeCalculator()
{
    static TQXReportCharCodeCalculator calculator;
    return calculator;
}

} // namespace

bool TQXReportCharCodeCalculator::CalculateFunction(
    fw::UnicodeView, const TQXFunctionArguments& args, fw::Variant& res, fw::TObject*, int& error)
{
    res = fw::Variant();
    // args[0] is read only when there is exactly one argument, so an empty list is not indexed.
    fw::Variant code = args.size() == 1 ? args[0] : fw::Variant();
    if (args.size() != 1 || !VarToNumber(code, true)) {
        error = qxrgeFuncBadParam;
        return false;
    }
    // A code beyond 32 bits is no character either.
    std::int64_t c = code.Kind() == fw::vkUInt64 ? std::numeric_limits<std::int64_t>::max() : code.AsInt64();
    if (c < 32 || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF)
        res = fw::Variant(u"?");
    else if (c > 0xFFFF) {
        // 0x1F600 less 0x10000 is 0xF600: its upper ten bits, 0x3D, give 0xD83D and its lower ten,
        // 0x200, give 0xDE00.
        c -= 0x10000;
        const char16_t pair[] = {char16_t(0xD800 + (c >> 10)), char16_t(0xDC00 + (c & 0x3FF))};
        res = fw::Variant(fw::UnicodeView(pair, 2));
    } else
        res = fw::Variant(fw::UnicodeString(1, char16_t(c)));
    return true;
}

bool TQXReportCharCodeCalculator::GetFunctionInfo(
    fw::UnicodeView, TQXExpressionFunctionCategory& category, fw::UnicodeString& caption)
{
    category = qxefcText;
    caption = u"Char(code)";
    return true;
}

void RegisterCharCodeCalculator()
{
    QXReportPluginManager().RegisterExpressionFunctionCalculator(u"char", &CharCodeCalculator());
}

void UnRegisterCharCodeCalculator()
{
    QXReportPluginManager().UnRegisterExpressionFunctionCalculator(u"char", &CharCodeCalculator());
}

} // namespace tabulon
