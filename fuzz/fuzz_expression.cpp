// Expression texts as a template brings them: each text goes through a calculator whose variables are
// answered by their first letter and whose custom functions are those of the plug-in manager ("char")
// and a two-argument "pair". Bad text must give an error code with a position inside the text or just
// past it, and the same outcome on a second run from the cache; nothing may raise. Then the text is a field
// of a report over "Orders", which is generated and shown the whole way out.

#include "FuzzEntry.h"
#include "FuzzReports.h"

#include "report/data/fmxQXReportExprCalculator.h"
#include "report/data/fmxQXReportMemDataProvider.h"
#include "report/data/fmxQXReportPlugins.h"
#include "report/data/fmxQXReportTypes.h"
#include "report/generator/fmxQXReportStartup.h"

#include "framework/core/fwDateTime.h"
#include "framework/core/fwStrUtils.h"

#include <cstdlib>

namespace {

using namespace tabulon;

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

/// n: a number, s: a text, b: a Boolean, d: a date, z: Null, u: refused; others the integer 3.
bool Variable(fw::UnicodeView name, fw::TObject*, fw::Variant& value, int& error)
{
    switch (name.empty() ? u'\0' : name[0]) {
    case u'n':
        value = fw::Variant(-2.5);
        return true;
    case u's':
        value = fw::Variant(name);
        return true;
    case u'b':
        value = fw::Variant(true);
        return true;
    case u'd':
        value = fw::Variant::FromDateTime(fw::EncodeDate(2024, 2, 29));
        return true;
    case u'z':
        value = fw::Variant::Null();
        return true;
    case u'u':
        error = 5;
        return false;
    default:
        value = fw::Variant(3);
        return true;
    }
}

bool IsFunction(fw::UnicodeView name, int& count)
{
    if (fw::SameText(name, u"pair")) {
        count = 2;
        return true;
    }
    count = QXReportPluginManager().GetExpressionFunctionArgCount(name);
    return count >= 0;
}

bool Calculate(
    fw::UnicodeView name, const TQXFunctionArguments& args, fw::Variant& res, fw::TObject* session, int& error)
{
    if (fw::SameText(name, u"pair")) {
        res = fw::Variant(u"(" + VarToUStr(args.at(0)) + u";" + VarToUStr(args.at(1)) + u")");
        return true;
    }
    auto* function = QXReportPluginManager().GetExpressionFunctionCalculator(name);
    return function && function->CalculateFunction(name, args, res, session, error);
}

void Run(fw::ByteView data)
{
    QXReportStartup();
    fw::UnicodeString text = fw::Utf8ToUnicode(data);
    TQXExpressionCalculator calculator(nullptr, nullptr, Variable, IsFunction, Calculate);
    static const fw::TFormatSettings settings = fw::TFormatSettings::Create("en_US");
    calculator.SetFormatSettings(settings);
    bool first = false;
    for (int run = 0; run < 2; ++run) {
        fw::Variant res;
        bool done = calculator.Execute(text, res);
        if (run == 1) {
            Check(done == first);
        }
        first = done;
        if (done)
            continue;
        Check(res.IsUnassigned());
        Check(calculator.CharIndex() >= 1 && calculator.CharIndex() <= int(text.size()) + 1);
        if (calculator.ParserErrorCode() != qxpecOK)
            Check(calculator.LastExpression() == nullptr);
    }

    auto orders = folian::fuzz::OrdersDataSet();
    auto provider = fw::Make<TQXReportDBMemDataProvider>(nullptr);
    provider->DataSets()->Add()->SetDataSet(orders.get());
    const fw::UnicodeString lines[] = {u"{Name}: {=" + text + u"}"};
    folian::fuzz::GenerateAndShow(*provider, u"Orders", lines);
}

std::vector<fw::RawByteString> Seeds()
{
    return {
        "round(Price * Qty * (1 - Discount / 100), 2)",
        "if(a > 1, \"big\", 'small' + [Unit price])",
        "char(128512) + pair(s1, n2) + totext(getweekofmonth(datefromparts(2024, 9, 2)))",
        "maxval(minval(1, \"1\"), 2.5e3) <> 15E+2 & !b | z = z",
        "substring(upperfirst(trim(\"  abc\")), 2, 3) + repeat(\"x\", 3) + monthname(12)",
        "mod(-7, 2) * div(7, 2) / power(2, 10) - log(8, 2) + sqrt(0) + sign(-1)",
        "((1) + abs(abs(abs(1",
        "getday(d) + gethour(maketime(1, 2, 3)) + makedate(2023, 366)",
        "round(degrees(1e308), 0) + trunc(radians(-1e308) * 1e308) + repeat(\"\", 9223372036854775807)",
    };
}

const folian::fuzz::Entry entry("expression", Run, Seeds);

} // namespace
