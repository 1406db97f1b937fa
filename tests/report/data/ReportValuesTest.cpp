/*
 * Fixes the rules by which report values are converted to numbers and text, given a field type and
 * compared. The first tests call the free functions and the static comparisons with bare variants.
 * The later ones go through `OneRecordProcessor`, which supplies typed columns and plain getters,
 * so that `IsEqual`, `GetAsVariant` and the handle checks of its base class work on known values.
 * Two rules run through the cases: an empty value is neither zero nor empty text, and floats
 * compare with a tolerance while 64-bit integers compare exactly.
 */
#include "report/data/fmxQXReportDataProvider.h"
#include "report/data/fmxQXReportTypes.h"

#include "foundation/fmxQXTypes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

using namespace tabulon;
using fw::Variant;

namespace {

// Built on the first call and kept until the program ends, so the returned reference stays valid
// in every test.
const fw::TFormatSettings& Comma()
{
    static const fw::TFormatSettings settings = fw::TFormatSettings::Create("de_DE");
    return settings;
}

// `In` is converted in place, and `OnlyInteger` demands a result that fits a 64-bit integer.
struct NumberCase {
    Variant In;
    bool OnlyInteger;
    bool Ok;
    Variant Out; ///< also what a failed conversion leaves
};

/// One record of typed values; a Null value is an empty field.
class OneRecordProcessor : public TQXReportQueryProcessor {
public:
    // The value need not have the kind its type suggests; some tests pair them differently to see
    // which one decides the result.
    struct Column {
        TQXReportFieldType Type;
        Variant Value;
    };
    explicit OneRecordProcessor(std::vector<Column> columns) : FColumns(std::move(columns)) { }

    bool Execute() override { return true; }
    int GetRecordCount() override { return 1; }
    bool MoveToFirstRecord() override { return true; }
    bool MoveToNextRecord() override { return false; }
    bool MoveBy(std::uint32_t) override { return false; }
    TQXReportField GetField(fw::UnicodeView) override { return {}; }
    // The key is the index plus one, so the first column does not get the key 0; `At` subtracts it
    // again.
    TQXReportField GetField(int index) override { return MakeField(std::uintptr_t(index) + 1); }
    TQXReportFieldType GetFieldType(TQXReportField f) override { return At(f).Type; }
    fw::UnicodeString GetFieldName(TQXReportField) override { return {}; }
    int GetFieldCount() override { return int(FColumns.size()); }
    fw::UnicodeString GetAsString(TQXReportField f) override { return At(f).Value.AsString(); }
    std::int64_t GetAsInteger(TQXReportField f) override { return At(f).Value.AsInt64(); }
    double GetAsFloat(TQXReportField f) override { return At(f).Value.AsDouble(); }
    fw::TDateTime GetAsDateTime(TQXReportField f) override { return At(f).Value.AsDateTime(); }
    bool GetAsBoolean(TQXReportField f) override { return At(f).Value.AsBoolean(); }
    // Only Null makes a field empty; an unassigned variant would not count as such here.
    bool IsFieldEmpty(TQXReportField f) override { return At(f).Value.IsNull(); }

private:
    // `FieldKey` comes first and raises for a handle of another processor, so such a handle cannot
    // pick a column here by its number alone. `at` then throws for an index past the last column.
    const Column& At(TQXReportField f) { return FColumns.at(FieldKey(f) - 1); }
    std::vector<Column> FColumns;
};

} // namespace

TEST(ReportValues, VarToNumber)
{
    // Digits past the doubles: no error, an infinity.
    const fw::UnicodeString huge = u"1" + fw::UnicodeString(400, u'0');
    // A failed conversion leaves the variant as it was, so `Out` repeats `In` in those rows. The
    // unassigned and Null values count as 0. With `OnlyInteger`, 1e-9 is near enough to a whole
    // number and becomes 0, while 2.5 is refused. Twenty nines exceed 64 bits: as a double they
    // give 1e20, as an integer they fail and stay text.
    const NumberCase cases[] = {
        {Variant(), true, true, Variant(0)},
        {Variant::Null(), false, true, Variant(0)},
        {Variant(true), true, true, Variant(1)},
        {Variant(3.0), true, true, Variant(std::int64_t(3))},
        {Variant(2.5), true, false, Variant(2.5)},
        {Variant(-2.5), true, false, Variant(-2.5)},
        {Variant(1e-9), true, true, Variant(std::int64_t(0))},
        {Variant(2.5), false, true, Variant(2.5)},
        {Variant(1e30), true, false, Variant(1e30)}, // no 64-bit integer holds it
        {Variant(u"-17"), true, true, Variant(-17)},
        {Variant(u"-"), true, false, Variant(u"-")},
        {Variant(u"-"), false, false, Variant(u"-")},
        {Variant(u"12a"), true, false, Variant(u"12a")},
        {Variant(u""), false, false, Variant(u"")},
        {Variant(u"3000000000"), true, true, Variant(std::int64_t(3000000000))},
        {Variant(u"-9223372036854775808"), true, true, Variant(INT64_MIN)},
        {Variant(u"99999999999999999999"), false, true, Variant(1e20)},
        {Variant(u"99999999999999999999"), true, false, Variant(u"99999999999999999999")},
        {Variant(huge), false, true, Variant(HUGE_VAL)},
        {Variant(u"-" + huge), false, true, Variant(-HUGE_VAL)},
        {Variant(huge), true, false, Variant(huge)},
        {Variant(u"1.5"), true, false, Variant(u"1.5")},
        {Variant(u"1.5"), false, true, Variant(1.5)},
        {Variant(u"abc"), false, false, Variant(u"abc")},
    };
    for (const auto& c : cases) {
        // A copy, because the conversion overwrites its argument and `c.In` is still needed for
        // the trace.
        Variant v = c.In;
        SCOPED_TRACE(testing::Message() << fw::UnicodeToUtf8(VarToUStr(c.In)) << " only integer " << c.OnlyInteger);
        EXPECT_EQ(VarToNumber(v, c.OnlyInteger), c.Ok);
        EXPECT_EQ(v, c.Out);
    }
}

TEST(ReportValues, VarToNumberReadsTheLocaleSeparatorAndTheDot)
{
    // With a comma locale both spellings mean 1.5; the dot is accepted beside the locale's own
    // separator.
    for (fw::UnicodeView text : {u"1.5", u"1,5"}) {
        Variant v(text);
        EXPECT_TRUE(VarToNumber(v, false, Comma()));
        EXPECT_EQ(v, Variant(1.5));
    }
    Variant v(u"1,5");
    EXPECT_FALSE(VarToNumber(v, false)); // the test locale's separator is the dot
}

TEST(ReportValues, TextOfValues)
{
    EXPECT_EQ(VarToUStr(Variant()), u"");
    EXPECT_EQ(VarToUStr(Variant::Null()), u"");
    EXPECT_EQ(VarToUStr(Variant(std::int64_t(12))), u"12");
    // Writing uses only the locale's separator, unlike reading, which also takes the dot.
    EXPECT_EQ(VarToUStr(Variant(1.5), Comma()), u"1,5");
    EXPECT_TRUE(VarIsClearOrNull(Variant()));
    EXPECT_TRUE(VarIsClearOrNull(Variant::Null()));
    EXPECT_FALSE(VarIsClearOrNull(Variant(0)));
}

TEST(ReportValues, DeleteItemFromArray)
{
    TQXReportStringArray texts{u"a", u"b", u"c"};
    DeleteItemFromArray(texts, 1);
    EXPECT_EQ(texts, (TQXReportStringArray{u"a", u"c"}));
    TQXReportIntegerArray numbers{1, 2, 3};
    DeleteItemFromArray(numbers, 2);
    EXPECT_EQ(numbers, (TQXReportIntegerArray{1, 2}));
    TQXReportVariantArray values{Variant(1), Variant(u"x")};
    DeleteItemFromArray(values, 0);
    EXPECT_EQ(values, (TQXReportVariantArray{Variant(u"x")}));
    // One item is left after the deletion above, so index 1 is just past the end and must raise
    // instead of being ignored.
    EXPECT_THROW(DeleteItemFromArray(values, 1), fw::EListError);
}

TEST(ReportValues, VariantTypes)
{
    using P = TQXReportQueryProcessor;
    // A date-time without whole days, such as 0.5, is taken as a time; 45000.5 has both parts and
    // is a date with time.
    EXPECT_EQ(P::GetVariantType(Variant::FromDateTime(0.5)), qxrftTime);
    EXPECT_EQ(P::GetVariantType(Variant::FromDateTime(45000.5)), qxrftDateTime);
    EXPECT_EQ(P::GetVariantType(Variant(fw::TCurrency{15000})), qxrftFloat);
    EXPECT_EQ(P::GetVariantType(Variant(1.0f)), qxrftFloat);
    EXPECT_EQ(P::GetVariantType(Variant(true)), qxrftBoolean);
    EXPECT_EQ(P::GetVariantType(Variant(std::uint8_t(1))), qxrftInteger);
    EXPECT_EQ(P::GetVariantType(Variant(u"x")), qxrftText);
    EXPECT_EQ(P::GetVariantType(Variant::Null()), qxrftUnknown);
    EXPECT_EQ(P::GetVariantType(Variant()), qxrftUnknown);
}

TEST(ReportValues, CompareVariants)
{
    using P = TQXReportQueryProcessor;
    // For text only the sign of the result is checked, while the other types below are expected to
    // give exactly -1, 0 or 1.
    EXPECT_LT(P::CompareVariants(qxrftText, Variant(u"abc"), Variant(u"ABD"), false), 0);
    EXPECT_GT(P::CompareVariants(qxrftText, Variant(u"a"), Variant(u"B"), true), 0);
    EXPECT_LT(P::CompareVariants(qxrftText, Variant(u"ab"), Variant(u"abc"), true), 0);
    // Ignoring case here means full case folding, where "ß" equals "ss"; a comparison letter by
    // letter would find different lengths.
    EXPECT_EQ(P::CompareVariants(qxrftText, Variant(u"Straße"), Variant(u"STRASSE"), false), 0);
    EXPECT_EQ(P::CompareVariants(qxrftInteger, Variant::Null(), Variant(), false), 0);
    // Null and unassigned are equal to each other and sort before any value.
    EXPECT_EQ(P::CompareVariants(qxrftInteger, Variant::Null(), Variant(5), false), -1);
    EXPECT_EQ(P::CompareVariants(qxrftInteger, Variant(5), Variant(), false), 1);
    EXPECT_EQ(P::CompareVariants(qxrftInteger, Variant(std::int64_t(5)), Variant(std::uint8_t(5)), false), 0);
    // As doubles both numbers would round to 2^63 and look equal, so integers have to be compared
    // as integers.
    EXPECT_EQ(P::CompareVariants(qxrftInteger, Variant(INT64_MAX), Variant(INT64_MAX - 1), false), 1);
    EXPECT_EQ(P::CompareVariants(qxrftFloat, Variant(1.0), Variant(1.0 + 1e-9), false), 0);
    EXPECT_EQ(P::CompareVariants(qxrftFloat, Variant(1.0), Variant(1.1), false), -1);
    EXPECT_EQ(
        P::CompareVariants(qxrftDate, Variant::FromDateTime(100.0), Variant::FromDateTime(100.0 + 1e-9), false), 0);
    EXPECT_EQ(P::CompareVariants(qxrftTime, Variant::FromDateTime(0.75), Variant::FromDateTime(0.25), false), 1);
    // Blobs have no order, and 0 here does not mean that 1 and 2 are the same value. Equality
    // treats such types the other way: the graphic case at the end is false even for identical
    // values.
    EXPECT_EQ(P::CompareVariants(qxrftBlob, Variant(1), Variant(2), false), 0);

    EXPECT_TRUE(P::AreEqualVariants(qxrftText, Variant(u"Abc"), Variant(u"aBC"), false));
    EXPECT_FALSE(P::AreEqualVariants(qxrftText, Variant(u"Abc"), Variant(u"aBC"), true));
    // 0.1 + 0.2 is not exactly 0.3 in binary, so this holds only through the tolerance.
    EXPECT_TRUE(P::AreEqualVariants(qxrftFloat, Variant(0.1 + 0.2), Variant(0.3), true));
    EXPECT_TRUE(P::AreEqualVariants(qxrftInteger, Variant(7), Variant(std::int64_t(7)), true));
    EXPECT_TRUE(P::AreEqualVariants(qxrftInteger, Variant::Null(), Variant(), true));
    EXPECT_FALSE(P::AreEqualVariants(qxrftInteger, Variant(0), Variant::Null(), true));
    EXPECT_FALSE(P::AreEqualVariants(qxrftInteger, Variant::Null(), Variant(0), true));
    EXPECT_FALSE(P::AreEqualVariants(qxrftGraphic, Variant(1), Variant(1), true));
}

TEST(ReportValues, CompareVariantsEx)
{
    struct Case {
        Variant A, B;
        bool Comparable;
        int Res;
    };
    // No field type is given here, so the kinds of the two values decide. Text against a number is
    // compared as a number when it can be read as one: "10" is above 9, though as text it would
    // sort below. True counts as 1, so it equals 1 and is below 2. A date-time cannot be compared
    // with plain text or a plain number.
    const Case cases[] = {
        {Variant::Null(), Variant(5), true, -1},
        {Variant(u"10"), Variant(9), true, 1}, // the text is read as a number
        {Variant(true), Variant(1), true, 0},
        {Variant(true), Variant(2), true, -1},
        {Variant(2), Variant(2.5), true, -1},
        {Variant(u"b"), Variant(u"a"), true, 1},
        {Variant::FromDateTime(45000), Variant(u"x"), false, 0},
        {Variant(u"x"), Variant(9), false, 0},
        {Variant(1), Variant::FromDateTime(1), false, 0},
    };
    for (const auto& c : cases) {
        // Starts at a value no comparison returns, so a result that was not written cannot pass
        // for a real one.
        int res = 99;
        SCOPED_TRACE(
            testing::Message() << fw::UnicodeToUtf8(VarToUStr(c.A)) << " ? " << fw::UnicodeToUtf8(VarToUStr(c.B)));
        ASSERT_EQ(TQXReportQueryProcessor::CompareVariantsEx(c.A, c.B, res, true), c.Comparable);
        // `res` has a meaning only for comparable values, so it is left unchecked otherwise.
        if (c.Comparable) {
            EXPECT_EQ(res, c.Res);
        }
    }
}

TEST(ReportValues, AnEmptyFieldEqualsOnlyNull)
{
    OneRecordProcessor p({{qxrftInteger, Variant(0)}, {qxrftInteger, Variant::Null()}, {qxrftText, Variant::Null()},
        {qxrftFloat, Variant::Null()}});
    auto zero = p.GetField(0), emptyInt = p.GetField(1), emptyText = p.GetField(2), emptyFloat = p.GetField(3);
    // Both directions are covered: a stored zero does not equal Null, and an empty field does not
    // equal the zero or empty text of its type. A comparison through the typed getters alone could
    // blur the two.
    EXPECT_FALSE(p.IsEqual(zero, Variant::Null(), false));
    EXPECT_TRUE(p.IsEqual(zero, Variant(0), false));
    EXPECT_TRUE(p.IsEqual(emptyInt, Variant::Null(), false));
    EXPECT_FALSE(p.IsEqual(emptyInt, Variant(0), false));
    EXPECT_FALSE(p.IsEqual(emptyText, Variant(u""), true));
    EXPECT_FALSE(p.IsEqual(emptyFloat, Variant(0.0), true));
}

TEST(ReportValues, IsEqualByFieldType)
{
    OneRecordProcessor p({{qxrftText, Variant(u"Abc")}, {qxrftFloat, Variant(2.0)}, {qxrftBoolean, Variant(true)},
        {qxrftDate, Variant::FromDateTime(45000)}, {qxrftBlob, Variant(u"x")}, {qxrftInteger, Variant(INT64_MAX)}});
    EXPECT_TRUE(p.IsEqual(p.GetField(0), Variant(u"aBC"), false));
    EXPECT_FALSE(p.IsEqual(p.GetField(0), Variant(u"aBC"), true));
    EXPECT_TRUE(p.IsEqual(p.GetField(0), Variant(u"Abc"), true));
    // The difference of 1e-9 is within the tolerance, the 0.1 in the next line is not.
    EXPECT_TRUE(p.IsEqual(p.GetField(1), Variant(2.000000001), true));
    EXPECT_FALSE(p.IsEqual(p.GetField(1), Variant(2.1), true));
    EXPECT_TRUE(p.IsEqual(p.GetField(2), Variant(true), true));
    // The field type decides, so a plain number is accepted as the date it stands for.
    EXPECT_TRUE(p.IsEqual(p.GetField(3), Variant(45000.0), true));
    // A blob field equals nothing, not even the text it was filled with.
    EXPECT_FALSE(p.IsEqual(p.GetField(4), Variant(u"x"), true));
    EXPECT_TRUE(p.IsEqual(p.GetField(5), Variant(INT64_MAX), true));
    // The neighbouring integer must differ, which would fail if the values passed through a
    // double.
    EXPECT_FALSE(p.IsEqual(p.GetField(5), Variant(INT64_MAX - 1), true));
}

TEST(ReportValues, GetAsVariantTakesTheFormOfTheFieldType)
{
    // The stored kinds differ from the column types on purpose: the time is held as a plain 0.5
    // and must come back as a date-time.
    OneRecordProcessor p({{qxrftInteger, Variant(7)}, {qxrftTime, Variant(0.5)}, {qxrftText, Variant::Null()},
        {qxrftBlob, Variant(u"x")}, {qxrftFloat, Variant(1)}});
    EXPECT_EQ(p.GetAsVariant(p.GetField(0), true), Variant(std::int64_t(7)));
    EXPECT_EQ(p.GetAsVariant(p.GetField(1), true), Variant::FromDateTime(0.5));
    EXPECT_TRUE(p.GetAsVariant(p.GetField(2), true).IsNull());
    // A blob has no variant form, so the result is Null although the field holds a value.
    EXPECT_TRUE(p.GetAsVariant(p.GetField(3), false).IsNull());
    EXPECT_EQ(p.GetAsVariant(p.GetField(4), false), Variant(1.0));
}

TEST(ReportValues, UnsupportedKindsAndForeignHandlesRaise)
{
    OneRecordProcessor p({{qxrftInteger, Variant(7)}}), other({{qxrftInteger, Variant(8)}});
    // Written as try and catch because the text of the message matters too; `FAIL` covers the case
    // that nothing is raised.
    try {
        p.GetAsStream(p.GetField(0));
        FAIL();
    } catch (const folian::EFolianError& e) {
        EXPECT_EQ(e.Message(), u"The method GetAsStream is not supported in TQXReportQueryProcessor");
    }
    EXPECT_THROW(p.GetAsQueryProcessor(p.GetField(0)), folian::EFolianError);
    // Both processors have one column, so the key itself would be in range and return 7; the call
    // has to fail because the handle belongs to `other`.
    EXPECT_THROW(p.GetAsInteger(other.GetField(0)), folian::EFolianError);
    EXPECT_EQ(p.GetAsInteger(p.GetField(0)), 7);
}
