/*
 * Checks how a query processor reads records from a bind source adapter, and how a provider finds
 * such processors by name. Two adapters supply the data: one answers from an in-memory table of
 * typed values, the other wraps a list of numbered objects. Each processor takes an adapter and a
 * record limit, is executed, and then reads and moves through the adapter's own current item, so
 * processors on one adapter share a position. The provider tests cover the layer above: items that
 * hold a source or an adapter, carry a unique name and a limit, and drop their component when it
 * is destroyed.
 */
#include "report/data/fmxQXReportBindSourceDataProvider.h"

#include "foundation/fmxQXTypes.h"
#include "framework/drawing/fwBitmap.h"
#include "framework/streaming/fwProperties.h"

#include <gtest/gtest.h>

#include <vector>

using namespace tabulon;
using fw::TValue;

namespace {

FW_ENUM(TColour, std::uint8_t, clRed, clGreen, clBlue)

/// Rows of typed values, as a test sets them.
class TRowsAdapter : public fw::TBindSourceAdapter {
    FW_CLASS(TRowsAdapter, fw::TBindSourceAdapter)

public:
    using fw::TBindSourceAdapter::TBindSourceAdapter;
    // Column i of each row belongs to Names[i]. GetValue indexes without a bounds check, so a row
    // needs at least as many values as there are names.
    std::vector<fw::UnicodeString> Names;
    std::vector<std::vector<TValue>> Rows;

    std::vector<fw::UnicodeString> MemberNames() const override { return Names; }
    int ItemCount() const override { return int(Rows.size()); }
    // Lets a test choose whether the adapter is told about rows pushed straight into Rows; one
    // test leaves this call out on purpose.
    void Filled() { ListChanged(); }

protected:
    TValue GetValue(int item, int member) const override { return Rows[item][member]; }
};

class TItem : public fw::TPersistent {
    FW_CLASS(TItem, fw::TPersistent)

public:
    static void Publish(fw::Properties<TItem>& table)
    {
        table.Add("No", &TItem::No);
        table.Add("Partner", &TItem::Partner);
    }
    std::int32_t No = 0;
    TItem* Partner = nullptr;
};

// Objects owns the items while the adapter's list gets raw pointers to them. Adapter is declared
// after Objects and is therefore destroyed first, so it doesn't outlive the items it points to.
struct Items {
    explicit Items(int count)
    {
        for (int i = 0; i < count; ++i) {
            Objects.push_back(fw::Make<TItem>());
            // Numbers run one ahead of the index: the item at index 998 has No 999.
            Objects.back()->No = i + 1;
        }
        std::vector<fw::TObject*> list;
        for (auto& o : Objects)
            list.push_back(o.get());
        Adapter->SetItemClass(TItem::StaticClass());
        Adapter->SetList(list);
        Adapter->SetName(u"ItemsAdapter");
    }
    std::vector<fw::Owned<TItem>> Objects;
    fw::Owned<fw::TObjectListBindSourceAdapter> Adapter = fw::Make<fw::TObjectListBindSourceAdapter>();
};

// Returns the message of an EFolianError, or an empty string if the call throws nothing.
// Exceptions of unrelated types pass through to the test.
std::string ErrorOf(auto&& call)
{
    try {
        call();
    } catch (const folian::EFolianError& e) {
        return e.what();
    }
    return {};
}

} // namespace

TEST(BindSourceProcessor, RecordCountsAndMoves)
{
    Items items(5000);
    struct Case {
        int Max, Count;
    };
    // A negative limit means no limit, a limit above the item count is cut to 5000, and a limit of
    // 0 gives no records although Execute still succeeds.
    for (auto c : {Case{1000, 1000}, Case{-1, 5000}, Case{0, 0}, Case{9000, 5000}}) {
        TQXReportBindSourceAdapterQueryProcessor p(items.Adapter.get(), c.Max);
        ASSERT_TRUE(p.Execute());
        EXPECT_EQ(p.GetRecordCount(), c.Count) << c.Max;
    }

    auto p = fw::Make<TQXReportBindSourceAdapterQueryProcessor>(items.Adapter.get(), 1000);
    ASSERT_TRUE(p->Execute());
    EXPECT_TRUE(p->MoveToFirstRecord());
    // The member is published as "No", so this lookup also checks that case is ignored.
    auto no = p->GetField(u"NO");
    EXPECT_EQ(p->GetAsVariant(no, true), fw::Variant(std::int64_t(1)));
    // From index 0 this lands on index 998. One more step reaches index 999, the thousandth
    // record, where the limit stops the processor although the adapter has 5000 items.
    EXPECT_TRUE(p->MoveBy(998));
    EXPECT_EQ(p->GetAsInteger(no), 999);
    EXPECT_TRUE(p->MoveToNextRecord());
    EXPECT_EQ(items.Adapter->ItemIndex(), 999);
    EXPECT_FALSE(p->MoveToNextRecord()); // the last counted record
    EXPECT_EQ(items.Adapter->ItemIndex(), 999);

    // Reading starts at the adapter's current item and leaves the adapter where it stopped.
    items.Adapter->SetItemIndex(4990);
    auto all = fw::Make<TQXReportBindSourceAdapterQueryProcessor>(items.Adapter.get(), -1);
    ASSERT_TRUE(all->Execute());
    // The current record is counted before each move, so indices 4990 to 4999 give 10, and the
    // refused move at the end leaves the adapter on 4999.
    int read = 0;
    do
        ++read;
    while (all->MoveToNextRecord());
    EXPECT_EQ(read, 10);
    EXPECT_EQ(items.Adapter->ItemIndex(), 4999);
}

TEST(BindSourceProcessor, AnAdapterFilledWithoutListChangedIsReadFromItsFirstItem)
{
    auto adapter = fw::Make<TRowsAdapter>();
    adapter->Names = {u"No"};
    for (int i = 1; i <= 3; ++i)
        adapter->Rows.push_back({TValue::FromInteger(i)});
    TQXReportBindSourceAdapterQueryProcessor p(adapter.get(), -1);
    ASSERT_TRUE(p.Execute());
    const TQXReportField no = p.GetField(u"No");
    std::vector<std::int64_t> read;
    // No MoveToFirstRecord precedes the loop: Execute alone must leave the processor on the first
    // item. The move after the third record has nowhere to go, and its result is ignored.
    for (int r = 0; r < p.GetRecordCount(); ++r) {
        read.push_back(p.GetAsInteger(no));
        p.MoveToNextRecord();
    }
    EXPECT_EQ(read, (std::vector<std::int64_t>{1, 2, 3}));
}

TEST(BindSourceProcessor, FieldTypesAndValues)
{
    // An enumeration based on ByteBool, which must be reported as a boolean field, whereas TColour
    // becomes an integer field.
    static const fw::TTypeInfo flag{"TFlag", fw::tkEnumeration, &fw::TypeInfoByteBool};
    fw::TStringList lines;
    lines.Add(u"one");
    lines.Add(u"\u00e9");
    fw::TBitmap bitmap(2, 2);
    auto adapter = fw::Make<TRowsAdapter>();
    // Names, the row below and the types array match by position, so a new column needs an entry
    // in all three and a higher count in the checks.
    adapter->Names = {u"Paid", u"Colour", u"Day", u"When", u"Time", u"Price", u"Name", u"Initial", u"Big", u"Nobody",
        u"Lines", u"Picture", u"Other", u"Flag", u"Empty"};
    adapter->Rows
        = {{TValue::FromBoolean(true), TValue::FromEnum(clBlue), TValue::FromDate(45000), TValue::FromDateTime(45000.5),
            TValue::FromTime(0.25), TValue::FromFloat(2.5), TValue::FromString(u"Ann"), TValue::FromWideChar(u'A'),
            TValue::FromInt64(INT64_MAX), TValue::FromObject(nullptr), TValue::FromObject(&lines),
            TValue::FromBitmap(&bitmap), TValue::FromObject(adapter.get()), TValue::FromOrdinal(&flag, 0), TValue()}};
    adapter->Filled();

    TQXReportBindSourceAdapterQueryProcessor p(adapter.get(), -1);
    ASSERT_TRUE(p.Execute());
    ASSERT_EQ(p.GetFieldCount(), 15);
    // Less obvious cases: a single wide character is text, a null object is a blob, a string list
    // is a memo, and both an object of another class and an empty value are unknown.
    const TQXReportFieldType types[]
        = {qxrftBoolean, qxrftInteger, qxrftDate, qxrftDateTime, qxrftTime, qxrftFloat, qxrftText, qxrftText,
            qxrftInteger, qxrftBlob, qxrftUnicodeMemo, qxrftGraphic, qxrftUnknown, qxrftBoolean, qxrftUnknown};
    for (int i = 0; i < 15; ++i)
        EXPECT_EQ(p.GetFieldType(p.GetField(i)), types[i]) << fw::UnicodeToUtf8(p.GetFieldName(p.GetField(i)));

    EXPECT_EQ(p.GetAsVariant(p.GetField(u"paid"), true), fw::Variant(true));
    EXPECT_EQ(p.GetAsInteger(p.GetField(u"Colour")), 2);
    EXPECT_EQ(p.GetAsVariant(p.GetField(u"Day"), true), fw::Variant::FromDateTime(45000));
    EXPECT_EQ(p.GetAsString(p.GetField(u"Colour")), u"clBlue");
    EXPECT_EQ(p.GetAsInteger(p.GetField(u"Big")), INT64_MAX);
    EXPECT_FALSE(p.GetAsBoolean(p.GetField(u"Flag")));

    auto nobody = p.GetField(u"Nobody");
    EXPECT_TRUE(p.IsFieldEmpty(nobody));
    EXPECT_EQ(p.GetAsStream(nobody), nullptr);
    EXPECT_TRUE(p.IsFieldEmpty(p.GetField(u"Empty")));
    EXPECT_FALSE(p.IsFieldEmpty(p.GetField(u"Name")));
    EXPECT_EQ(p.GetAsStream(p.GetField(u"Name")), nullptr);
    EXPECT_EQ(p.GetAsStream(p.GetField(u"Other")), nullptr);

    auto text = p.GetAsStream(p.GetField(u"Lines"));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->Position(), 0);
    std::string bytes(std::size_t(text->Size()), '\0');
    text->ReadBuffer(bytes.data(), bytes.size());
    // UTF-16 little-endian with a byte order mark, each line ended by CR LF. The explicit length
    // of 18 is needed because the zero bytes would otherwise end the literal early.
    EXPECT_EQ(bytes, std::string("\xFF\xFEo\0n\0e\0\r\0\n\0\xE9\0\r\0\n\0", 18));
    EXPECT_EQ(lines.Encoding(), 0); // the host's list is left as it was
    auto picture = p.GetAsStream(p.GetField(u"Picture"));
    ASSERT_NE(picture, nullptr);
    fw::TBitmap back;
    EXPECT_EQ(back.LoadFromStream(*picture), "png");
    EXPECT_EQ(back.Width(), 2);

    // GetField doesn't throw for a bad name or index. An unknown name or -1 gives the default
    // field, whose index is -1, while 15 is kept as it is; the error comes once a value is asked
    // for.
    EXPECT_EQ(p.GetField(u"Missing"), TQXReportField());
    EXPECT_EQ(p.GetField(-1), TQXReportField());
    EXPECT_EQ(p.GetFieldType(p.GetField(15)), qxrftUnknown);
    EXPECT_EQ(ErrorOf([&] { p.GetAsString(p.GetField(15)); }), "Invalid field index: 15");
    EXPECT_EQ(ErrorOf([&] { p.IsFieldEmpty(TQXReportField()); }), "Invalid field index: -1");
    EXPECT_THROW(p.GetAsInteger(p.GetField(u"Name")), fw::EInvalidTypeCast);
}

TEST(BindSourceProcessor, AnAdapterWithoutMembersDoesNotExecute)
{
    // Names stays empty here, so there are no fields to read and Execute itself returns false,
    // unlike the zero limit above.
    auto adapter = fw::Make<TRowsAdapter>();
    TQXReportBindSourceAdapterQueryProcessor p(adapter.get(), -1);
    EXPECT_FALSE(p.Execute());
    EXPECT_EQ(p.GetRecordCount(), 0);
}

TEST(BindSourceProvider, ItemsNameBindSourcesAndAdapters)
{
    Items items(3);
    auto source = fw::Make<fw::TBaseObjectBindSource>(nullptr);
    source->SetName(u"CustomerSource");
    source->SetAdapter(items.Adapter.get());
    auto provider = fw::Make<TQXReportBindSourceDataProvider>(nullptr);

    auto* bySource = provider->BindSources()->Add();
    EXPECT_EQ(bySource->DisplayName(), u"(undefined)");
    EXPECT_EQ(bySource->MaxRecordCount, 1000);
    // The item has no name yet, so it takes the component's.
    bySource->SetBindSource(source.get());
    EXPECT_EQ(bySource->Name(), u"CustomerSource");
    EXPECT_EQ(bySource->DisplayName(), u"CustomerSource (CustomerSource)");
    auto* byAdapter = provider->BindSources()->Add();
    byAdapter->SetBindSourceAdapter(items.Adapter.get());
    byAdapter->MaxRecordCount = 2;
    EXPECT_EQ(byAdapter->DisplayName(), u"Adapter ItemsAdapter (ItemsAdapter)");
    // The duplicate check ignores case, so it has to skip the item being renamed or this call
    // would collide with itself.
    bySource->SetName(u"CUSTOMERSOURCE"); // only the case changes
    try {
        byAdapter->SetName(u"customersource");
        FAIL();
    } catch (const folian::EFolianError& e) {
        EXPECT_EQ(e.Message(), u"Duplicate bind source name customersource");
    }

    fw::TStringList tables;
    provider->GetTableList(tables);
    // The list holds item names in collection order, so the renamed item appears in capitals
    // although its component is still CustomerSource.
    EXPECT_EQ(tables.Text(), u"CUSTOMERSOURCE\r\nItemsAdapter\r\n");

    auto fromSource = provider->CreateQueryProcessor(u"customersource");
    ASSERT_NE(fromSource, nullptr);
    ASSERT_TRUE(fromSource->Execute());
    EXPECT_EQ(fromSource->GetRecordCount(), 3);
    auto fromAdapter = provider->CreateQueryProcessor(u"ItemsAdapter");
    ASSERT_NE(fromAdapter, nullptr);
    ASSERT_TRUE(fromAdapter->Execute());
    // The item's limit of 2 reaches the processor; the other item, with the default of 1000, sees
    // all 3 records.
    EXPECT_EQ(fromAdapter->GetRecordCount(), 2);
    EXPECT_EQ(provider->CreateQueryProcessor(u"Unknown"), nullptr);
    // A name alone isn't enough: an item without a source or adapter yields no processor.
    provider->BindSources()->Add()->SetName(u"Nothing");
    EXPECT_EQ(provider->CreateQueryProcessor(u"Nothing"), nullptr);

    auto* copy = provider->BindSources()->Add();
    copy->Assign(byAdapter);
    EXPECT_EQ(copy->BindSourceAdapter(), items.Adapter.get());
    EXPECT_EQ(copy->MaxRecordCount, 2);
}

TEST(BindSourceProvider, WatchesAComponentWhileAnyItemHoldsIt)
{
    auto provider = fw::Make<TQXReportBindSourceDataProvider>(nullptr);
    auto source = fw::Make<fw::TBaseObjectBindSource>(nullptr);
    auto other = fw::Make<fw::TBaseObjectBindSource>(nullptr);
    auto* a = provider->BindSources()->Add();
    auto* b = provider->BindSources()->Add();
    a->SetBindSource(source.get());
    b->SetBindSource(source.get());
    // Here b lets go of the source while a still holds it. The provider must keep watching, or a
    // would be left with a dangling pointer after the reset below.
    b->SetBindSource(other.get());
    a->SetName(u"A");
    // The source has no name, so the part before the parentheses is empty. Once the source is gone
    // the text falls back to "(undefined)", even though the item is still named A.
    EXPECT_EQ(a->DisplayName(), u" (A)");
    source.reset();
    EXPECT_EQ(a->BindSource(), nullptr);
    EXPECT_EQ(a->DisplayName(), u"(undefined)");

    Items items(1);
    a->SetBindSourceAdapter(items.Adapter.get());
    b->SetBindSourceAdapter(items.Adapter.get());
    // The same check for adapters with the roles swapped: the first holder lets go and the second
    // must still be cleared.
    a->SetBindSourceAdapter(nullptr);
    items.Adapter.reset();
    EXPECT_EQ(b->BindSourceAdapter(), nullptr);
}
