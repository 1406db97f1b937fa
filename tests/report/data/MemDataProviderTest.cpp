/*
 * Checks how a query text such as "Orders,CustNo=5" becomes a processor that visits only matching
 * records. `ParseConditions` is tested alone first, then through a provider, which finds the
 * dataset by the name before the first comma and parses the rest. `TMemProvider` answers the two
 * hooks the provider needs for this: whether a dataset takes conditions and which processor class
 * applies them. `TFilteringProcessor` then tests the conditions against the current record, so its
 * count and its moves must follow the same matching rule. The last test watches the lifetime of a
 * dataset created on demand.
 */
#include "report/data/fmxQXReportMemDataProvider.h"

#include "framework/data/fwMemDataSet.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace tabulon;
using fw::Variant;

namespace {

/// Applies the conditions over a dataset that moves both ways: only the records that match every
/// condition are visited.
class TFilteringProcessor : public TQXReportDBQueryProcessorWithConditions {
    FW_CLASS(TFilteringProcessor, TQXReportDBQueryProcessorWithConditions)

public:
    using TQXReportDBQueryProcessorWithConditions::TQXReportDBQueryProcessorWithConditions;

    // The number of matches is known only after a full pass, so the records are walked once here
    // and the cursor is then put back on the first match. Finding no match is no failure: the
    // result is still true and the count 0.
    bool Execute() override
    {
        if (!Inherited::Execute())
            return false;
        // Reset so that a second `Execute` does not add to the earlier count.
        FCount = 0;
        for (bool more = !DataSet()->Eof(); more; more = Inherited::MoveToNextRecord())
            FCount += Matches();
        // The counting pass leaves the dataset at its end; without this step a caller would start
        // reading there.
        MoveToFirstRecord();
        return true;
    }
    int GetRecordCount() override { return FCount; }
    // The move comes first and the search for a match second, so a record that matches at once is
    // not skipped.
    bool MoveToFirstRecord() override { return Inherited::MoveToFirstRecord() && SkipToMatch(); }
    bool MoveToNextRecord() override { return Inherited::MoveToNextRecord() && SkipToMatch(); }

private:
    bool Matches()
    {
        // One failed condition rejects the record, and an empty list accepts all. The last
        // argument makes text comparison ignore case, so 'ann' also finds "Ann".
        for (const auto& c : FConditions)
            if (!IsEqual(GetField(c.FieldName), c.Value, false))
                return false;
        return true;
    }
    bool SkipToMatch()
    {
        // The end is tested before the fields are read. The inherited move is used because the
        // override calls this method itself and would nest one level deeper for each record passed
        // over.
        while (!DataSet()->Eof() && !Matches())
            Inherited::MoveToNextRecord();
        return !DataSet()->Eof();
    }
    int FCount = 0;
};

class TMemProvider : public TQXReportDBMemDataProvider {
    FW_CLASS(TMemProvider, TQXReportDBMemDataProvider)

public:
    using TQXReportDBMemDataProvider::TQXReportDBMemDataProvider;

protected:
    // Only in-memory datasets are accepted, as the filter needs to go back to the first record
    // after counting.
    bool DoesDataSetSupportConditions(fw::TDataSet& dataSet) override
    {
        return dynamic_cast<fw::TMemDataSet*>(&dataSet) != nullptr;
    }
    TQXReportCondDBQueryProcessorClass GetCondQueryProcessorClass() override
    {
        return fw::ClassOf<TFilteringProcessor>();
    }
};

// Customer 5 has three records, two of which differ only in the case of the name, so a test can
// see both conditions and the case rule at work. The caller owns the dataset.
fw::Owned<fw::TMemDataSet> Orders()
{
    auto orders = fw::Make<fw::TMemDataSet>();
    orders->SetName(u"Orders");
    orders->AddField(u"CustNo", fw::ftInteger);
    orders->AddField(u"Name", fw::ftWideString);
    orders->AddField(u"Paid", fw::ftBoolean);
    orders->AppendRecord({5, u"Ann", true});
    orders->AppendRecord({6, u"O'Brien", false});
    orders->AppendRecord({5, u"Bob", false});
    orders->AppendRecord({5, u"ann", false});
    return orders;
}

std::vector<fw::UnicodeString> Names(TQXReportQueryProcessor& p)
{
    std::vector<fw::UnicodeString> names;
    // The loop reads before it moves, because `Execute` has already placed the cursor on the first
    // match. The count guards the empty case, where there is no record to read.
    if (p.GetRecordCount() > 0)
        do
            names.push_back(p.GetAsString(p.GetField(u"Name")));
        while (p.MoveToNextRecord());
    return names;
}

} // namespace

TEST(MemDataProvider, ParsesConditionTexts)
{
    // Digits past the doubles give an infinity, not an error.
    const fw::UnicodeString hugeNegative = u"A=-1" + fw::UnicodeString(400, u'0');
    struct Case {
        fw::UnicodeView Text;
        bool Ok;
        std::vector<TQXReportCondition> Conditions;
    };
    // The conditions listed for a failing text are those read before the fault: "A=1," fails at
    // the missing second condition but leaves A = 1. A doubled quote stands for one quote, and a
    // comma inside quotes does not end a value. Whole numbers past 64 bits turn into doubles, so
    // twenty nines give 1e20.
    const Case cases[] = {
        {u"CustNo=5", true, {{u"CustNo", Variant(5)}}},
        {u"Name='O''Brien', Paid=TRUE", true, {{u"Name", Variant(u"O'Brien")}, {u"Paid", Variant(true)}}},
        {u"Price=1.5", true, {{u"Price", Variant(1.5)}}},
        {u" A = 1 , B = 'x' ", true, {{u"A", Variant(1)}, {u"B", Variant(u"x")}}},
        {u"A='',B=''''", true, {{u"A", Variant(u"")}, {u"B", Variant(u"'")}}},
        {u"A='a, b = c'", true, {{u"A", Variant(u"a, b = c")}}},
        {u"A=-7,B=+7,C=false", true, {{u"A", Variant(-7)}, {u"B", Variant(7)}, {u"C", Variant(false)}}},
        {u"A=3000000000", true, {{u"A", Variant(std::int64_t(3000000000))}}},
        {u"A=-9223372036854775808", true, {{u"A", Variant(INT64_MIN)}}},
        {u"A=99999999999999999999", true, {{u"A", Variant(1e20)}}},
        {hugeNegative, true, {{u"A", Variant(-HUGE_VAL)}}},
        {u"A=1e3", true, {{u"A", Variant(1000.0)}}},
        {u"A=1,", false, {{u"A", Variant(1)}}},
        {u"A", false, {}},
        {u"=1", false, {}},
        {u"A=x", false, {}},
        {u"A=-", false, {}},
        {u"A=+", false, {}},
        {u"A=1 2", false, {{u"A", Variant(1)}}},
        {u"A='x'y", false, {}},
        {u"A='open", false, {}},
        {u"A,B=1", false, {}},
        {u"A B=1", false, {}},
        {u"A=", false, {}},
        {u"   ", false, {}},
        {u"", false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(fw::UnicodeToUtf8(c.Text));
        TQXReportConditions conditions;
        EXPECT_EQ(ParseConditions(c.Text, conditions), c.Ok);
        // Stops the test on a different count, since the loop below indexes both lists.
        ASSERT_EQ(conditions.size(), c.Conditions.size());
        for (std::size_t i = 0; i < conditions.size(); ++i) {
            EXPECT_EQ(conditions[i].FieldName, c.Conditions[i].FieldName);
            EXPECT_EQ(conditions[i].Value, c.Conditions[i].Value);
        }
    }
}

TEST(MemDataProvider, NumbersReadTheLocaleSeparatorAndTheDot)
{
    auto comma = fw::TFormatSettings::Create("de_DE");
    for (fw::UnicodeView text : {u"P=1.5", u"P=1,5"}) {
        TQXReportConditions conditions;
        // With a comma separator "1,5" is one value only when quoted; unquoted, the comma ends it.
        bool ok = ParseConditions(text, conditions, comma);
        ASSERT_FALSE(conditions.empty());
        // The dot is read even though the locale's separator is a comma. In "P=1,5" the comma ends
        // the value, so P = 1 is kept and the remaining "5" fails as a condition without "=".
        EXPECT_EQ(conditions[0].Value, text == u"P=1.5" ? Variant(1.5) : Variant(1));
        EXPECT_EQ(ok, text == u"P=1.5");
    }
}

TEST(MemDataProvider, ConditionsSelectRecords)
{
    auto orders = Orders();
    auto provider = fw::Make<TMemProvider>(nullptr);
    // The dataset stays owned by `orders`, which is declared before the provider and so is
    // destroyed after it.
    provider->DataSets()->Add()->SetDataSet(orders.get());

    auto p = provider->CreateQueryProcessor(u"Orders,CustNo=5, Name='ann'");
    ASSERT_NE(p, nullptr);
    auto* withConditions = dynamic_cast<TFilteringProcessor*>(p.get());
    ASSERT_NE(withConditions, nullptr);
    ASSERT_EQ(withConditions->Conditions().size(), 2U);
    ASSERT_TRUE(p->Execute());
    // CustNo=5 keeps Ann, Bob and ann; the name condition then drops Bob.
    EXPECT_EQ(p->GetRecordCount(), 2);
    EXPECT_EQ(Names(*p), (std::vector<fw::UnicodeString>{u"Ann", u"ann"}));

    auto plain = provider->CreateQueryProcessor(u"Orders");
    ASSERT_NE(plain, nullptr);
    // Without conditions the provider makes a processor of another class, which returns all four
    // records.
    EXPECT_EQ(dynamic_cast<TQXReportDBQueryProcessorWithConditions*>(plain.get()), nullptr);
    ASSERT_TRUE(plain->Execute());
    EXPECT_EQ(plain->GetRecordCount(), 4);

    EXPECT_EQ(provider->CreateQueryProcessor(u"Orders,CustNo="), nullptr);
    EXPECT_EQ(provider->CreateQueryProcessor(u"Orders ,CustNo=5"), nullptr); // the name keeps its blank
    EXPECT_EQ(provider->CreateQueryProcessor(u"Nothing,CustNo=5"), nullptr);
}

TEST(MemDataProvider, TheBaseProviderTakesNoConditions)
{
    auto orders = Orders();
    auto provider = fw::Make<TQXReportDBMemDataProvider>(nullptr);
    provider->DataSets()->Add()->SetDataSet(orders.get());
    // The base provider refuses the query altogether instead of ignoring the conditions and
    // returning unfiltered records.
    EXPECT_EQ(provider->CreateQueryProcessor(u"Orders,CustNo=5"), nullptr);
    EXPECT_NE(provider->CreateQueryProcessor(u"Orders"), nullptr);
}

TEST(MemDataProvider, AFailedQueryFreesTheDatasetMadeForIt)
{
    auto provider = fw::Make<TMemProvider>(nullptr);
    // A weak reference does not keep the dataset alive and turns empty when it is destroyed, which
    // is what the last check looks at.
    fw::Weak<fw::TDataSet> made;
    provider->OnCreateDataSet
        = [&](TQXReportCustomDBDataProvider&, fw::UnicodeView, TQXQueryDataSet& dataSet, TQXReportRecordCountMode&) {
              auto ds = Orders();
              // Taken before the move, after which `ds` no longer holds the dataset.
              made = ds.get();
              dataSet = TQXQueryDataSet(std::move(ds));
          };
    for (fw::UnicodeView query : {u"Orders,CustNo=-", u"Orders,CustNo=99999999999", u"Orders,A=1,"}) {
        auto p = provider->CreateQueryProcessor(query);
        if (p) {
            ASSERT_TRUE(p->Execute()); // 64-bit digits are a value, not a fault
            EXPECT_EQ(p->GetRecordCount(), 0);
            // The processor has to go before the check, because a successful query keeps its
            // dataset for as long as the processor lives.
            p.reset();
        }
        EXPECT_FALSE(made) << fw::UnicodeToUtf8(query);
    }
}
