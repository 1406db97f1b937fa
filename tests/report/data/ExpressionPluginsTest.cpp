// The plug-in registries, "char" called through a calculator as a report calls plug-in functions, the
// nine built-in aggregates and "median" over a small value matrix.

#include "ExpressionTestSupport.h"

#include "report/data/fmxQXReportCharCodeCalculator.h"
#include "report/data/fmxQXReportExprCalculator.h"
#include "report/data/fmxQXReportMedianCalculator.h"
#include "report/generator/fmxQXReportStartup.h"

#include <gtest/gtest.h>

#include <array>

namespace tabulon::testing {
namespace {

/// The values are the records. By default one row whose position i holds record i; `Rows` gives other
/// rows of record indexes (-1 leaves a position empty) and `Range` the part that aggregates cover.
class Matrix : public IQXReportValueMatrix {
public:
    // Without `indexes` the row becomes 0, 1, 2 and so on, one position per value. The row is
    // moved into `Rows` before the range is set, because the last column is read from `Rows[0]`;
    // the moved-from `indexes` no longer has a size to rely on. Three values give the range {0, 0,
    // 0, 2}.
    Matrix(std::vector<fw::Variant> values, TQXReportFieldType type, std::vector<int> indexes = {})
        : Values(std::move(values)), Type(type)
    {
        if (indexes.empty())
            for (std::size_t i = 0; i < Values.size(); ++i)
                indexes.push_back(int(i));
        Rows.push_back(std::move(indexes));
        Range = {0, 0, 0, int(Rows[0].size()) - 1};
    }
    // Both ends are inclusive, so a single row is R1 = R2 and a row of n positions ends at n - 1.
    void GetRange(int& r1, int& r2, int& c1, int& c2) override
    {
        r1 = Range[0];
        r2 = Range[1];
        c1 = Range[2];
        c2 = Range[3];
    }
    // Gives record indexes, not values: an aggregate takes an index from here and looks it up in
    // `GetValues`. `at` throws for a row outside `Rows`, so a walk past the last row fails the
    // test.
    std::span<const int> GetIndexes(int r) override { return Rows.at(std::size_t(r)); }
    std::span<const fw::Variant> GetValues(int) override { return Values; }
    TQXReportFieldType GetFieldType(int) override { return Type; }
    bool IsReady() override { return true; }
    int GetValueID(fw::UnicodeView name) override { return name == u"v" ? 0 : -1; }

    std::vector<fw::Variant> Values;
    TQXReportFieldType Type;
    std::vector<std::vector<int>> Rows;
    std::array<int, 4> Range{}; ///< R1, R2, C1, C2
};

std::vector<fw::Variant> Ints(std::initializer_list<int> values)
{
    std::vector<fw::Variant> out;
    for (int v : values)
        out.emplace_back(std::int64_t(v));
    return out;
}

/// The aggregate by name, as `Describe` writes its result, or "none" when it gives none.
std::string Aggregate(fw::UnicodeView name, IQXReportValueMatrix& matrix)
{
    TQXReportFunction func = qxrfCount;
    TQXReportCustomAggregateFunctionCalculator* calculator = nullptr;
    // "unknown" means that no aggregate has the name, while "none" below means that a known one
    // gave no result. The cases depend on telling these apart.
    if (!GetAggregateFunction(name, func, calculator))
        return "unknown";
    fw::Variant res;
    // A registered calculator goes before the built-in function; `func` is used only when the
    // lookup leaves the pointer null.
    bool done = calculator ? calculator->CalculateFunction(name, matrix, 0, res)
                           : CalculateAggregateFunction(func, matrix, 0, res);
    if (!done)
        return "none";
    // Six characters cut the text without rounding: 5/3 is written 1.666667 and becomes "1.6666".
    // Only floats take this path, so an integer result keeps its "i64:" tag and a change of kind
    // shows up as a failure.
    if (res.IsFloat())
        return "f:" + std::to_string(res.AsDouble()).substr(0, 6);
    return Describe(res);
}

/// The add-on started as a host starts it, which registers "char" and "median".
class ExpressionPluginsTest : public ::testing::Test {
protected:
    // The fixture is built anew for each test, so startup runs repeatedly in one process and must
    // bear that.
    ExpressionPluginsTest() { QXReportStartup(); }
};

TEST_F(ExpressionPluginsTest, AggregatesOverIntegers)
{
    Matrix m(Ints({1, 2, 3, 4}), qxrftInteger);
    // The mean is 10 / 4 = 2.5 and the squared deviations add up to 2.25 + 0.25 + 0.25 + 2.25 = 5.
    // The population variance is 5 / 4 = 1.25, the sample variance 5 / 3, and the deviations are
    // their roots. The median of an even count is the mean of the middle two, (2 + 3) / 2. Mixed
    // case in the names checks that the lookup ignores it.
    const std::pair<fw::UnicodeView, std::string> cases[] = {
        {u"min", "i64:1"},
        {u"MAX", "i64:4"},
        {u"sum", "i64:10"},
        {u"average", "f:2.5000"},
        {u"var.p", "f:1.2500"},
        {u"var.s", "f:1.6666"},
        {u"stdev.p", "f:1.1180"},
        {u"stdev.s", "f:1.2909"},
        {u"Count", "i64:4"},
        {u"median", "f:2.5000"},
        {u"mode", "unknown"},
    };
    for (const auto& [name, result] : cases)
        EXPECT_EQ(Aggregate(name, m), result) << fw::UnicodeToUtf8(name);
}

TEST_F(ExpressionPluginsTest, AggregatesOverOddSingleEmptyAndNullValues)
{
    Matrix odd(Ints({5, 1, 3}), qxrftInteger);
    // With an odd count the middle value is returned as it is, so the result stays an integer.
    EXPECT_EQ(Aggregate(u"median", odd), "i64:3");

    Matrix single(Ints({7}), qxrftInteger);
    EXPECT_EQ(Aggregate(u"var.p", single), "f:0.0000");
    EXPECT_EQ(Aggregate(u"stdev.p", single), "f:0.0000");
    // The sample forms divide by n - 1, which is 0 for one value, so they give no result; the
    // population forms divide by 1 and give 0.
    EXPECT_EQ(Aggregate(u"var.s", single), "none");
    EXPECT_EQ(Aggregate(u"stdev.s", single), "none");

    // The values exist, but no position leads to them. Count and sum then have a natural zero,
    // while the other aggregates have nothing to return.
    Matrix empty(Ints({1, 2}), qxrftInteger, {-1, -1});
    EXPECT_EQ(Aggregate(u"count", empty), "i64:0");
    EXPECT_EQ(Aggregate(u"sum", empty), "i64:0");
    for (fw::UnicodeView name : {u"min", u"max", u"average", u"var.p", u"stdev.s", u"median"})
        EXPECT_EQ(Aggregate(name, empty), "none") << fw::UnicodeToUtf8(name);

    // An empty field is skipped, but its record is counted.
    Matrix withNull({fw::Variant(2.0), fw::Variant::Null(), fw::Variant(4.0)}, qxrftFloat);
    EXPECT_EQ(Aggregate(u"count", withNull), "i64:3");
    EXPECT_EQ(Aggregate(u"sum", withNull), "f:6.0000");
    // The divisor is the number of values present: 6 / 2 = 3, where the record count would give 2.
    EXPECT_EQ(Aggregate(u"average", withNull), "f:3.0000");
    EXPECT_EQ(Aggregate(u"min", withNull), "f:2.0000");
    EXPECT_EQ(Aggregate(u"median", withNull), "f:3.0000");

    Matrix text({fw::Variant(u"a")}, qxrftText);
    EXPECT_EQ(Aggregate(u"sum", text), "none");
    EXPECT_EQ(Aggregate(u"count", text), "i64:1");

    // The sum would be one past the largest 64-bit integer; it gives no result instead of wrapping
    // to a negative number.
    Matrix huge({fw::Variant(std::int64_t(9223372036854775807)), fw::Variant(std::int64_t(1))}, qxrftInteger);
    EXPECT_EQ(Aggregate(u"sum", huge), "none");
}

TEST_F(ExpressionPluginsTest, AggregatesVisitOnlyTheRangeOfRowsAndPositions)
{
    // Powers of ten make the sum show which records were visited. Row 0 gives records 1 and 2 (10
    // and 100), row 1 an empty position and record 4 (10000), together 10110. Position 0 or row 2
    // would add a digit of their own.
    Matrix m(Ints({1, 10, 100, 1000, 10000, 100000}), qxrftInteger, {0, 1, 2});
    m.Rows.push_back({3, -1, 4});
    m.Rows.push_back({5, 5, 5});
    m.Range = {0, 1, 1, 2}; // rows 0 and 1, positions 1 and 2
    EXPECT_EQ(Aggregate(u"sum", m), "i64:10110");
    EXPECT_EQ(Aggregate(u"count", m), "i64:3");
    EXPECT_EQ(Aggregate(u"median", m), "i64:100");
}

TEST_F(ExpressionPluginsTest, MedianSortsValuesAlmostEqualInAStrictOrder)
{
    // Values within 1e-8 of each other are equal to the tolerant comparison but not to each other's
    // neighbours; the median must still be the middle of the exact order.
    std::vector<fw::Variant> values;
    // As 37 and 101 have no common factor, the products modulo 101 run through 0 to 100 once each
    // in shuffled order, so the middle value has the step 50. Steps one or two apart differ by at
    // most 8e-9, steps three apart by 1.2e-8, so tolerant equality does not carry over from one
    // pair to the next and cannot order a sort.
    for (int i = 0; i < 101; ++i)
        values.emplace_back(1 + double((i * 37) % 101) * 4e-9);
    Matrix m(values, qxrftFloat);
    fw::Variant res;
    TQXReportMedianCalculator median;
    ASSERT_TRUE(median.CalculateFunction(u"median", m, 0, res));
    EXPECT_DOUBLE_EQ(res.AsDouble(), 1 + 50 * 4e-9);
}

TEST_F(ExpressionPluginsTest, FieldTypesOfResults)
{
    EXPECT_EQ(GetFunctionFieldType(qxrfCount, qxrftText), qxrftUnknown);
    // An average of integers can have a fraction, so its type is float, while a sum keeps the type
    // of its field.
    EXPECT_EQ(GetFunctionFieldType(qxrfAverage, qxrftInteger), qxrftFloat);
    EXPECT_EQ(GetFunctionFieldType(qxrfSum, qxrftInteger), qxrftInteger);
    EXPECT_EQ(GetFunctionFieldType(qxrfCount, qxrftFloat), qxrftInteger);
    TQXReportMedianCalculator median;
    EXPECT_EQ(median.GetFunctionFieldType(u"median", qxrftText), qxrftFloat);
}

// Returns a fixed text that the built-in sum could not give, so the result shows which of the two
// ran.
class Sum : public TQXReportCustomAggregateFunctionCalculator {
public:
    bool CalculateFunction(fw::UnicodeView, IQXReportValueMatrix&, int, fw::Variant& res) override
    {
        res = fw::Variant(u"mine");
        return true;
    }
    TQXReportFieldType GetFunctionFieldType(fw::UnicodeView, TQXReportFieldType) override { return qxrftText; }
};

TEST_F(ExpressionPluginsTest, RegistriesIgnoreCaseAndOwnNothing)
{
    TQXReportPluginManager& manager = QXReportPluginManager();
    Sum other;
    // Startup has already taken the name, and a different calculator cannot displace it.
    // Unregistering needs the registered pointer too, so `other` cannot remove the median either.
    EXPECT_FALSE(manager.RegisterAggregateFunctionCalculator(u"Median", &other));
    EXPECT_NE(manager.GetAggregateFunctionCalculator(u"MEDIAN"), &other);
    EXPECT_NE(manager.GetAggregateFunctionCalculator(u"MEDIAN"), nullptr);
    EXPECT_FALSE(manager.UnRegisterAggregateFunctionCalculator(u"median", &other));

    // A registered calculator replaces the built-in of its name.
    Matrix m(Ints({1, 2}), qxrftInteger);
    EXPECT_TRUE(manager.RegisterAggregateFunctionCalculator(u"sum", &other));
    // Registering the same pointer again succeeds but adds no second entry: one removal is enough,
    // and the next returns false.
    EXPECT_TRUE(manager.RegisterAggregateFunctionCalculator(u"SUM", &other));
    EXPECT_EQ(Aggregate(u"Sum", m), "s:mine");
    // The manager outlives this test and `other` is a local, so it has to be taken out before the
    // test ends.
    EXPECT_TRUE(manager.UnRegisterAggregateFunctionCalculator(u"sum", &other));
    EXPECT_FALSE(manager.UnRegisterAggregateFunctionCalculator(u"sum", &other));
    EXPECT_EQ(Aggregate(u"Sum", m), "i64:3");

    EXPECT_EQ(manager.GetExpressionFunctionArgCount(u"CHAR"), 1);
    EXPECT_EQ(manager.GetExpressionFunctionArgCount(u"nothing"), -1);
    fw::UnicodeString caption;
    TQXExpressionFunctionCategory category = qxefcHidden;
    ASSERT_TRUE(manager.GetExpressionFunctionInfo(0, caption, category));
    EXPECT_EQ(caption, u"Char(code)");
    EXPECT_EQ(category, qxefcText);
    EXPECT_FALSE(manager.GetExpressionFunctionInfo(1, caption, category));
    EXPECT_FALSE(manager.GetExpressionFunctionInfo(-1, caption, category));

    EXPECT_EQ(manager.GetFieldObject(u"x"), nullptr);
}

TEST_F(ExpressionPluginsTest, QueryProcessorPrefixesKeepTheirOrder)
{
    TQXReportPluginManager& manager = QXReportPluginManager();
    EXPECT_TRUE(manager.RegisterQueryProcessor(u"cal", u"TCal"));
    // A repeat that differs only in case is accepted and the first spelling stays, as "TCal" below
    // shows; another class for the same prefix is refused.
    EXPECT_TRUE(manager.RegisterQueryProcessor(u"CAL", u"tcal"));
    EXPECT_FALSE(manager.RegisterQueryProcessor(u"cal", u"TOther"));
    EXPECT_TRUE(manager.RegisterQueryProcessor(u"abc", u"TAbc"));
    EXPECT_EQ(manager.GetQueryProcessorClassName(u"Cal"), u"TCal");
    EXPECT_EQ(manager.GetQueryProcessorClassName(u"none"), u"");
    EXPECT_FALSE(manager.UnRegisterQueryProcessor(u"cal", u"TOther"));
    // Both prefixes are removed again, since the manager is shared with the other tests of the
    // process.
    EXPECT_TRUE(manager.UnRegisterQueryProcessor(u"cal", u"TCAL"));
    EXPECT_TRUE(manager.UnRegisterQueryProcessor(u"abc", u"TAbc"));
    EXPECT_EQ(manager.GetQueryProcessorClassName(u"cal"), u"");
}

TEST_F(ExpressionPluginsTest, CharThroughACalculator)
{
    // Custom functions reach the plug-in manager, as a report's function hooks route them.
    TQXReportPluginManager& manager = QXReportPluginManager();
    TQXExpressionCalculator calculator(
        nullptr, nullptr, {},
        [&](fw::UnicodeView name, int& count) {
            // An unknown name yields -1, which the hook turns into "not a function"; a function
            // without arguments would still pass with 0.
            count = manager.GetExpressionFunctionArgCount(name);
            return count >= 0;
        },
        [&](fw::UnicodeView name, const TQXFunctionArguments& args, fw::Variant& res, fw::TObject* session,
            int& error) {
            auto* function = manager.GetExpressionFunctionCalculator(name);
            return function && function->CalculateFunction(name, args, res, session, error);
        });
    auto eval = [&](fw::UnicodeView text) {
        fw::Variant res;
        if (calculator.Execute(text, res))
            return Describe(res);
        return "error:" + std::to_string(calculator.IdentifierErrorCode());
    };
    EXPECT_EQ(eval(u"char(65)"), "s:A");
    EXPECT_EQ(eval(u"char(128512)"), "s:\xF0\x9F\x98\x80");
    // Code point 128512 lies above 65535 and takes two UTF-16 units, hence a length of 2.
    EXPECT_EQ(eval(u"len(char(128512))"), "i32:2");
    EXPECT_EQ(eval(u"char(9)"), "s:?");
    EXPECT_EQ(eval(u"char(-5)"), "s:?");
    EXPECT_EQ(eval(u"char(55296)"), "s:?");
    EXPECT_EQ(eval(u"char(1114112)"), "s:?");
    // This is 2^32 + 65; cut to 32 bits it would wrongly pass as "A". The cases before it are a
    // control character, a negative code, the first surrogate and the first number past the
    // Unicode range.
    EXPECT_EQ(eval(u"char(4294967361)"), "s:?");
    EXPECT_EQ(eval(u"char(\"66\")"), "s:B");
    EXPECT_EQ(eval(u"char(6.5)"), "error:" + std::to_string(qxrgeFuncBadParam));

    TQXReportCharCodeCalculator charCode;
    fw::Variant res;
    int error = 0;
    // Called directly, because through the calculator the argument count of 1 is announced by the
    // hook. `error` starts at 0, so the code seen afterwards was set by the call.
    EXPECT_FALSE(charCode.CalculateFunction(u"char", {fw::Variant(65), fw::Variant(66)}, res, nullptr, error));
    EXPECT_EQ(error, qxrgeFuncBadParam);
}

} // namespace
} // namespace tabulon::testing
