// Typed values and bind sources: Booleans told from other enumerations, dates from floats, and an adapter
// that presents objects by their published properties.

#include "framework/core/fwStrUtils.h"
#include "framework/data/fwBindSource.h"
#include "framework/streaming/fwProperties.h"

#include <gtest/gtest.h>

namespace fw {

// The enumerator names are themselves under test: a value reads as its name, such as bcBlue, and a
// set as a bracketed list of names.
FW_ENUM(TBindColour, std::uint8_t, bcRed, bcGreen, bcBlue)
FW_ENUM(TBindStyle, std::uint8_t, bsBold, bsItalic, bsUnderline)
using TBindStyles = Set<TBindStyle>;

namespace {

// Has properties of many kinds, so that one object exercises the mapping from a published property
// to a typed value.
class TCustomer : public TPersistent {
    FW_CLASS(TCustomer, TPersistent)

public:
    // The order of these calls is the order of the member names and of the field indexes. A
    // property added or moved here needs the same change in the expected names, and an added one
    // raises the count of 10.
    static void Publish(Properties<TCustomer>& table)
    {
        table.Add("Name", &TCustomer::Name);
        table.Add("Age", &TCustomer::Age);
        table.Add("Id", &TCustomer::Id);
        table.Add("Visits", &TCustomer::Visits);
        table.Add("Active", &TCustomer::Active);
        table.Add("Colour", &TCustomer::Colour);
        table.Add("Styles", &TCustomer::Styles);
        table.Add("Balance", &TCustomer::Balance);
        table.Add("Code", &TCustomer::Code);
        table.Add("Partner", &TCustomer::Partner);
    }

    UnicodeString Name;
    std::int16_t Age = 0;
    std::int64_t Id = 0;
    std::uint32_t Visits = 0;
    bool Active = false;
    TBindColour Colour = bcRed;
    TBindStyles Styles;
    double Balance = 0;
    AnsiString Code;
    // A plain pointer that owns nothing; the fixture points it at another of its own members.
    TCustomer* Partner = nullptr;
};

// Unrelated to TCustomer and without the properties the adapter looks for, so it serves as the
// wrong item class.
class TOther : public TPersistent {
    FW_CLASS(TOther, TPersistent)
};

TEST(ValueTest, TypesTellBooleansAndDatesApart)
{
    // Neither type is a Boolean by itself. TSubFlag leads to TFlag and that to TypeInfoWordBool,
    // so the check has to follow BaseType over two steps.
    static const TTypeInfo flag{"TFlag", tkEnumeration, &TypeInfoWordBool};
    static const TTypeInfo subFlag{"TSubFlag", tkEnumeration, &flag};
    const struct {
        TValue Value;
        TTypeKind Kind;
        bool Boolean;
        const char16_t* Text;
    } cases[] = {
        {TValue::FromBoolean(true), tkEnumeration, true, u"True"},
        {TValue::FromBoolean(false, &TypeInfoLongBool), tkEnumeration, true, u"False"},
        {TValue::FromOrdinal(&subFlag, 1), tkEnumeration, true, u"True"},
        {TValue::FromEnum(bcBlue), tkEnumeration, false, u"bcBlue"},
        {TValue::FromInteger(-7), tkInteger, false, u"-7"},
        {TValue::FromInt64(INT64_MIN), tkInt64, false, u"-9223372036854775808"},
        {TValue::FromWideChar(u'ß'), tkWChar, false, u"ß"},
        {TValue::FromString(u"text"), tkUnicodeString, false, u"text"},
        {TValue::FromFloat(2.5), tkFloat, false, u"2.5"},
        {TValue::FromObject(nullptr), tkClass, false, u"(nil)"},
        {TValue(), tkUnknown, false, u""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.Value.Kind(), c.Kind) << UnicodeToUtf8(c.Text);
        // Kind cannot decide this, because Booleans and plain enumerations both report
        // tkEnumeration; the type info has to.
        EXPECT_EQ(IsBooleanType(c.Value.TypeInfo()), c.Boolean) << UnicodeToUtf8(c.Text);
        EXPECT_EQ(c.Value.ToString(), c.Text);
    }
    EXPECT_EQ(TValue::FromOrdinal(&subFlag, 0).AsBoolean(), false);
    EXPECT_EQ(TValue::FromEnum(bcGreen).AsInt64(), 1);
    EXPECT_EQ(TValue::FromInteger(3).AsExtended(), 3.0);

    const TValue date = TValue::FromDate(EncodeDate(2024, 9, 2));
    EXPECT_EQ(date.Kind(), tkFloat);
    EXPECT_EQ(date.TypeInfo(), &TypeInfoDate);
    EXPECT_EQ(TValue::FromTime(0.5).TypeInfo(), &TypeInfoTime);
    EXPECT_EQ(TValue::FromDateTime(1.5).TypeInfo(), &TypeInfoDateTime);
    EXPECT_EQ(TValue::FromFloat(1e300, &TypeInfoDate).ToString(), u"1E300") << "outside the dates: the number";

    EXPECT_TRUE(TValue().IsEmpty());
    // A nil object counts as empty although its kind is tkClass, whereas the integer zero below is
    // a real value.
    EXPECT_TRUE(TValue::FromObject(nullptr).IsEmpty());
    EXPECT_FALSE(TValue::FromInteger(0).IsEmpty());
    // The As methods do not convert across unrelated kinds: text that spells a number is still no
    // integer.
    EXPECT_THROW(TValue::FromString(u"1").AsInt64(), EInvalidTypeCast);
    EXPECT_THROW(TValue().AsBoolean(), EInvalidTypeCast);
    EXPECT_THROW(TValue::FromEnum(bcRed).AsBoolean(), EInvalidTypeCast);
    EXPECT_THROW(TValue::FromInteger(1).AsObject(), EInvalidTypeCast);
}

TEST(ValueTest, ABaseTypeCycleEnds)
{
    static TTypeInfo a{"A", tkEnumeration};
    static TTypeInfo b{"B", tkEnumeration, &a};
    // The loop can be closed only once both objects exist. A walk along BaseType would go from a
    // to b and back without end unless it is bounded, and the test would then hang instead of
    // failing.
    a.BaseType = &b;
    EXPECT_FALSE(IsBooleanType(&a));
}

// Two customers behind an adapter. The adapter is declared last and so destroyed first, while the
// objects in its list still exist.
struct People {
    People()
    {
        Ann.Name = u"Ann";
        Ann.Age = 41;
        Ann.Id = INT64_MAX;
        // Above 2147483647, the largest signed 32-bit integer, so a mapping to tkInteger could not
        // hold it; the property is expected as tkInt64.
        Ann.Visits = 4000000000;
        Ann.Active = true;
        Ann.Colour = bcBlue;
        Ann.Styles = {bsBold, bsUnderline};
        Ann.Balance = 12.5;
        Ann.Code = "A1";
        Bob.Name = u"Bob";
        Bob.Partner = &Ann;
        Adapter->SetItemClass(TCustomer::StaticClass());
        Adapter->SetList({&Ann, &Bob});
    }
    // Reads the member from the adapter's current item, so the result changes with SetItemIndex,
    // First and SetList.
    TValue Value(UnicodeView member) const { return Adapter->FieldValue(Adapter->IndexOfMember(member)); }

    TCustomer Ann;
    TCustomer Bob;
    Owned<TObjectListBindSourceAdapter> Adapter = Make<TObjectListBindSourceAdapter>();
};

TEST(BindSourceTest, MembersArePublishedPropertiesWithTheirTypes)
{
    People p;
    const std::vector<UnicodeString> names
        = {u"Name", u"Age", u"Id", u"Visits", u"Active", u"Colour", u"Styles", u"Balance", u"Code", u"Partner"};
    EXPECT_EQ(p.Adapter->MemberNames(), names);
    EXPECT_EQ(p.Adapter->FieldCount(), 10);
    EXPECT_EQ(p.Adapter->ItemCount(), 2);
    EXPECT_EQ(p.Adapter->ItemIndex(), 0);

    const struct {
        const char16_t* Member;
        TTypeKind Kind;
        const char16_t* Text;
    } members[] = {
        {u"Name", tkUnicodeString, u"Ann"},
        {u"age", tkInteger, u"41"},
        {u"Id", tkInt64, u"9223372036854775807"},
        {u"Visits", tkInt64, u"4000000000"},
        {u"Active", tkEnumeration, u"True"},
        {u"Colour", tkEnumeration, u"bcBlue"},
        {u"Styles", tkSet, u"[bsBold,bsUnderline]"},
        {u"Balance", tkFloat, u"12.5"},
        {u"Code", tkAnsiString, u"A1"},
        {u"Partner", tkClass, u"(nil)"},
    };
    for (const auto& m : members) {
        // The lower-case age in the table still finds Age, so member lookup ignores case.
        const TValue value = p.Value(m.Member);
        EXPECT_EQ(value.Kind(), m.Kind) << UnicodeToUtf8(m.Member);
        EXPECT_EQ(value.ToString(), m.Text) << UnicodeToUtf8(m.Member);
    }
    EXPECT_TRUE(IsBooleanType(p.Value(u"Active").TypeInfo()));
    EXPECT_FALSE(IsBooleanType(p.Value(u"Colour").TypeInfo()));
    EXPECT_EQ(p.Value(u"Colour").AsInt64(), bcBlue);
    EXPECT_TRUE(p.Value(u"Partner").IsEmpty());
    EXPECT_THROW(p.Adapter->FieldValue(10), EArgumentOutOfRange);
    EXPECT_THROW(p.Adapter->FieldValue(-1), EArgumentOutOfRange);

    // Ann has no partner, so the object case needs Bob, the second item.
    p.Adapter->SetItemIndex(1);
    EXPECT_EQ(p.Value(u"Partner").AsObject(), &p.Ann);
    EXPECT_EQ(p.Value(u"Partner").ToString(), u"(TCustomer)");
}

TEST(BindSourceTest, TheItemIndexStaysInItsRange)
{
    People p;
    const struct {
        int Set;
        // An index beyond either end is clamped, not refused: with two items 5 becomes 1 and -3
        // becomes 0. The last row leaves the index at 1, so that First has somewhere to move from.
        int Index;
    } moves[] = {{1, 1}, {5, 1}, {-3, 0}, {1, 1}};
    for (const auto& m : moves) {
        p.Adapter->SetItemIndex(m.Set);
        EXPECT_EQ(p.Adapter->ItemIndex(), m.Index) << m.Set;
    }
    p.Adapter->First();
    EXPECT_EQ(p.Value(u"Name").ToString(), u"Ann");

    // Objects of another class read as nil; an empty list has no current item.
    auto other = Make<TOther>();
    p.Adapter->SetList({other.get()});
    EXPECT_EQ(p.Adapter->Items(0), nullptr);
    EXPECT_TRUE(p.Value(u"Name").IsEmpty());
    EXPECT_TRUE(p.Value(u"Partner").IsEmpty());
    // The value is empty but keeps the kind of the declared property, so a reader can still tell
    // what the member would hold.
    EXPECT_EQ(p.Value(u"Partner").Kind(), tkClass);
    p.Adapter->SetList({});
    EXPECT_EQ(p.Adapter->ItemIndex(), -1);
    EXPECT_TRUE(p.Value(u"Name").IsEmpty());
    EXPECT_THROW(p.Adapter->Items(0), EListError);
}

/// A list that grows and shrinks without telling the adapter.
class TSilentAdapter : public TBindSourceAdapter {
    FW_CLASS(TSilentAdapter, TBindSourceAdapter)

public:
    std::vector<int> Items;
    std::vector<UnicodeString> MemberNames() const override { return {u"No"}; }
    // Counted afresh on each call; changes to Items reach the adapter by no other way.
    int ItemCount() const override { return static_cast<int>(Items.size()); }

protected:
    // Indexes without a check, so the caller must pass an item that is within the current count.
    TValue GetValue(int item, int) const override { return TValue::FromInteger(Items[std::size_t(item)]); }
};

TEST(BindSourceTest, TheItemIndexStaysInRangeWhenTheListChangesUnannounced)
{
    auto adapter = Make<TSilentAdapter>();
    EXPECT_EQ(adapter->ItemIndex(), -1);
    adapter->Items = {10, 20, 30};
    // The count went from 0 to 3 with no call to the adapter, so the index has to be settled when
    // it is asked for.
    EXPECT_EQ(adapter->ItemIndex(), 0);
    EXPECT_EQ(adapter->FieldValue(0).AsInt64(), 10) << "the first item is current, not none";
    adapter->SetItemIndex(2);
    // Index 2 now lies past the end; with two items left it is expected to fall back to 1, the
    // last one.
    adapter->Items.resize(2);
    EXPECT_EQ(adapter->ItemIndex(), 1);
    EXPECT_EQ(adapter->FieldValue(0).AsInt64(), 20);
    adapter->Items.clear();
    EXPECT_EQ(adapter->ItemIndex(), -1);
    // GetValue must not be reached here, as Items has no element left to index.
    EXPECT_TRUE(adapter->FieldValue(0).IsEmpty());
}

TEST(BindSourceTest, ObjectsThatGoReadAsNil)
{
    auto adapter = Make<TObjectListBindSourceAdapter>();
    adapter->SetItemClass(TCustomer::StaticClass());
    auto gone = Make<TCustomer>();
    gone->Name = u"Gone";
    adapter->SetList({gone.get()});
    EXPECT_EQ(adapter->FieldValue(0).ToString(), u"Gone");
    // The adapter's list does not keep its objects alive, and the slot must read as nil once the
    // object is destroyed.
    gone.reset();
    EXPECT_EQ(adapter->Items(0), nullptr);
    EXPECT_TRUE(adapter->FieldValue(0).IsEmpty());
}

TEST(BindSourceTest, ABindSourceReadsThroughItsAdapterAndForgetsOneThatGoes)
{
    auto source = Make<TBaseObjectBindSource>();
    EXPECT_EQ(source->InternalAdapter(), nullptr);
    auto adapter = Make<TObjectListBindSourceAdapter>();
    source->SetAdapter(adapter.get());
    EXPECT_EQ(source->InternalAdapter(), adapter.get());
    // The source holds no ownership either, and has to drop its pointer when the adapter is
    // destroyed.
    adapter.reset();
    EXPECT_EQ(source->InternalAdapter(), nullptr);
}

} // namespace
} // namespace fw
