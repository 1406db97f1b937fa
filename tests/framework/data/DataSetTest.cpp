// Data sets and fields: lookup by name, BLOB content through streams, wide memo text as UTF-16.

#include "framework/core/fwStream.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwMemDataSet.h"

#include <gtest/gtest.h>

namespace fw {
namespace {

TEST(DataSetTest, FieldsAreFoundByNameAndBlobTypesMakeBlobFields)
{
    auto dataSet = Make<TDataSet>();
    TField* name = dataSet->AddField(u"Name", ftString);
    TField* doc = dataSet->AddField(u"Doc", ftWideMemo);
    EXPECT_FALSE(name->IsBlob());
    EXPECT_TRUE(doc->IsBlob());
    // The field type passed to AddField picks the class created. The static casts to TBlobField in
    // the tests below rely on this.
    EXPECT_NE(dynamic_cast<TBlobField*>(doc), nullptr);
    EXPECT_EQ(dataSet->FindField(u"doc"), doc) << "names ignore ASCII case";
    EXPECT_EQ(dataSet->FindField(u"missing"), nullptr);
    EXPECT_THROW(dataSet->FieldByName(u"missing"), EDatabaseError);
    // Two fields exist, at 0 and 1, so 2 is the first index out of range.
    EXPECT_THROW(dataSet->Fields(2), EListError);
    EXPECT_TRUE(name->IsNull());
    name->SetAsString(u"x");
    EXPECT_FALSE(name->IsNull());
    name->Clear();
    EXPECT_TRUE(name->IsNull());
}

TEST(DataSetTest, BlobContentGoesThroughStreamsAndWideMemosHoldUtf16)
{
    auto dataSet = Make<TDataSet>();
    auto* blob = static_cast<TBlobField*>(dataSet->AddField(u"Blob", ftBlob));
    TMemoryStream in;
    in.WriteBytes("abc");
    // Loading takes the whole stream, wherever its position stands.
    blob->LoadFromStream(in);
    EXPECT_EQ(blob->Bytes(), "abc");
    EXPECT_EQ(blob->BlobSize(), 3);
    TMemoryStream out;
    // Leaves the position at 1. Saving writes from there and neither rewinds nor clears the
    // target, which gives >abc.
    out.WriteBytes(">");
    blob->SaveToStream(out);
    out.SetPosition(0);
    EXPECT_EQ(out.ReadBytes(out.Size()), ">abc");

    auto* wide = static_cast<TBlobField*>(dataSet->AddField(u"Wide", ftWideMemo));
    wide->SetAsString(u"Ǆé");
    // Two bytes per UTF-16 unit, low byte first: U+01C4 gives C4 01 and U+00E9 gives E9 00. The
    // explicit length keeps the final zero byte, at which a plain C string would end.
    EXPECT_EQ(wide->Bytes(), std::string("\xC4\x01\xE9\0", 4));
    EXPECT_EQ(wide->AsString(), u"Ǆé");
    auto* memo = static_cast<TBlobField*>(dataSet->AddField(u"Memo", ftMemo));
    memo->SetAsString(u"é");
    // The same letter in a plain memo is held as UTF-8, so é takes the bytes C3 A9.
    EXPECT_EQ(memo->Bytes(), "\xC3\xA9");
}

} // namespace
} // namespace fw

namespace fw {
namespace {

/// Three orders, the first with two lines, in a data set that logs its events.
struct Orders {
    // Fields come first, since records are filled by field order. The values run through the
    // subfields, so 1, Oslo and Storgata go to No, City and Street. Lines takes none: its rows are
    // appended to Detail and belong to the order appended last, so both must be added before order
    // 2.
    Orders()
    {
        Set->AddField(u"No", ftInteger);
        auto* address = static_cast<TObjectField*>(Set->AddField(u"Address", ftADT));
        address->AddField(u"City", ftWideString);
        address->AddField(u"Street", ftWideString);
        Lines = static_cast<TDataSetField*>(Set->AddField(u"Lines", ftDataSet));
        Detail = static_cast<TMemDataSet*>(Lines->NestedDataSet());
        Detail->AddField(u"Qty", ftSmallint);
        Set->AppendRecord({1, u"Oslo", u"Storgata"});
        Detail->AppendRecord({2});
        Detail->AppendRecord({5});
        // A short list is allowed; Street stays null here, and the next record leaves the whole
        // address null.
        Set->AppendRecord({2, u"Bergen"});
        Set->AppendRecord({3});
        // The handlers keep this and write to Events, so the fixture must stay where it was built
        // for as long as they can fire.
        const auto log = [this](const char* name) { return [this, name](TDataSet&) { Events += name; }; };
        Set->BeforeOpen = log("<open ");
        Set->AfterOpen = log("open> ");
        Set->BeforeClose = log("<close ");
        Set->AfterClose = log("close> ");
        Set->BeforeScroll = log("<scroll ");
        Set->AfterScroll = log("scroll> ");
    }
    int No() const { return Set->FieldByName(u"No")->AsInteger(); }

    Owned<TMemDataSet> Set = Make<TMemDataSet>();
    // This pointer and Detail refer to objects reached through Set and are not owned here.
    TDataSetField* Lines = nullptr;
    TMemDataSet* Detail = nullptr;
    std::string Events;
};

TEST(MemDataSetTest, MovesBothWaysWithItsEventsAndKnowsItsCount)
{
    Orders o;
    EXPECT_THROW(o.Set->Next(), EDatabaseError) << "closed";
    EXPECT_THROW(o.Set->RecordCount(), EDatabaseError);
    o.Set->Open();
    EXPECT_EQ(o.Events, "<open open> ");
    EXPECT_EQ(o.Set->RecordCount(), 3);
    EXPECT_TRUE(o.Set->Bof());
    EXPECT_EQ(o.No(), 1);

    // The rows run on from each other, starting at order 1. From order 2 a move by 5 finds one
    // record left, so it returns 1 and sets Eof. Landing exactly on the last record, as in the
    // final row, does not set Eof, and a move by 0 leaves the flags alone.
    const struct {
        int Distance;
        int Moved;
        int No;
        bool Bof;
        bool Eof;
    } moves[] = {
        {1, 1, 2, false, false},
        {5, 1, 3, false, true},
        {1, 0, 3, false, true},
        {-1, -1, 2, false, false},
        {-9, -1, 1, true, false},
        {0, 0, 1, true, false},
        {2, 2, 3, false, false},
    };
    for (const auto& m : moves) {
        EXPECT_EQ(o.Set->MoveBy(m.Distance), m.Moved) << m.Distance;
        EXPECT_EQ(o.No(), m.No) << m.Distance;
        EXPECT_EQ(o.Set->Bof(), m.Bof) << m.Distance;
        EXPECT_EQ(o.Set->Eof(), m.Eof) << m.Distance;
    }
    o.Events.clear();
    // The set stands on order 3 with Eof false, so this step reaches Eof without changing the
    // record and still fires both scroll events.
    o.Set->Next(); // to Eof: one move with its events
    o.Set->Next(); // at Eof: nothing
    EXPECT_EQ(o.Events, "<scroll scroll> ");
    o.Set->Last();
    // Last stops on the final record instead of moving past it, which clears the Eof left by Next.
    EXPECT_FALSE(o.Set->Eof());
    o.Set->First();
    EXPECT_EQ(o.No(), 1);
    // Drops the scroll events logged by Last and First, so that only those of Close are compared.
    o.Events.clear();
    o.Set->Close();
    EXPECT_EQ(o.Events, "<close close> ");
    EXPECT_TRUE(o.Set->FieldByName(u"No")->IsNull()) << "a closed data set has no current record";

    auto empty = Make<TMemDataSet>();
    empty->AddField(u"A", ftInteger);
    empty->Open();
    // With no records both ends hold at once, so loops in either direction stop before their first
    // step.
    EXPECT_TRUE(empty->Bof() && empty->Eof());
    EXPECT_EQ(empty->MoveBy(1), 0);
    empty->Last();
    EXPECT_TRUE(empty->Eof());
}

TEST(MemDataSetTest, ObjectFieldsHaveSubfieldsAndNestedDataSetsFollowTheirRecord)
{
    Orders o;
    o.Set->Open();
    // A dotted path goes from an object field to its subfield, and its case is ignored like that
    // of a single name.
    TField* city = o.Set->FindField(u"address.city");
    ASSERT_NE(city, nullptr);
    EXPECT_EQ(city->FullName(), u"Address.City");
    EXPECT_EQ(city->ParentField(), o.Set->FieldByName(u"Address"));
    EXPECT_EQ(o.Set->FindField(u"Address.Nowhere"), nullptr);
    // No exists but has no subfields; the lookup yields null for this as it does for an unknown
    // name.
    EXPECT_EQ(o.Set->FindField(u"No.City"), nullptr);
    EXPECT_EQ(city->AsString(), u"Oslo");
    EXPECT_EQ(o.Set->FieldByName(u"Address")->AsString(), u"Oslo, Storgata");

    EXPECT_TRUE(o.Detail->Active());
    EXPECT_EQ(o.Detail->RecordCount(), 2);
    EXPECT_EQ(o.Detail->Fields(0)->AsVariant(), Variant(std::int16_t(2)));
    // Moves the nested set off its first row before the outer set changes record, so the rows seen
    // next cannot be left over from order 1.
    o.Detail->Next();
    EXPECT_EQ(o.Detail->Fields(0)->AsInteger(), 5);
    EXPECT_FALSE(o.Lines->IsNull());
    o.Set->Next();
    EXPECT_EQ(o.Detail->RecordCount(), 0) << "order 2 has no lines";
    EXPECT_TRUE(o.Lines->IsNull());
    // The field pointer was fetched on order 1 and remains valid; it reads whichever record is
    // current.
    EXPECT_EQ(city->AsString(), u"Bergen");
    EXPECT_TRUE(o.Set->FieldByName(u"Address.Street")->IsNull());
    o.Set->Next();
    EXPECT_TRUE(o.Set->FieldByName(u"Address")->IsNull()) << "all its subfields are null";
    o.Set->Close();
    EXPECT_FALSE(o.Detail->Active());

    // A field added at the end holds nothing yet; a subfield added amid the fields would take the values
    // of those after it.
    o.Set->AddField(u"Total", ftInteger);
    o.Set->Open();
    EXPECT_TRUE(o.Set->FieldByName(u"Total")->IsNull());
    o.Set->Close();
    // Zip lands between Street and the fields after Address, while the stored records still follow
    // the former layout, so Open must refuse them.
    static_cast<TObjectField*>(o.Set->FieldByName(u"Address"))->AddField(u"Zip", ftString);
    EXPECT_THROW(o.Set->Open(), EDatabaseError);
    EXPECT_FALSE(o.Set->Active());
}

TEST(MemDataSetTest, ValuesTakeTheKindOfTheirFieldAndBadOnesLeaveNoRecord)
{
    auto set = Make<TMemDataSet>();
    const struct {
        TFieldType Type;
        Variant In;
        TVariantKind Kind;
    } kinds[] = {
        {ftLongWord, Variant(std::int64_t(4000000000)), vkUInt32},
        {ftLargeint, Variant(u"-9223372036854775808"), vkInt64},
        {ftFloat, Variant(3), vkDouble},
        {ftCurrency, Variant(1.25), vkCurrency},
        {ftDate, Variant::FromDateTime(45000), vkDateTime},
        {ftBoolean, Variant(u"true"), vkBoolean},
        {ftWideString, Variant(7), vkText},
        {ftVariant, Variant(std::int8_t(1)), vkInt8},
    };
    std::vector<Variant> values;
    for (const auto& k : kinds) {
        // values grows by one on each pass, which names the fields a, b, c and so on in step with
        // the table.
        set->AddField(UnicodeString(1, char16_t(u'a' + values.size())), k.Type);
        values.push_back(k.In);
    }
    set->AppendRecord(values);
    set->Open();
    for (int i = 0; i < set->FieldCount(); ++i)
        EXPECT_EQ(set->Fields(i)->AsVariant().Kind(), kinds[i].Kind) << i;
    EXPECT_EQ(set->Fields(0)->AsLargeInt(), 4000000000) << "the whole unsigned value";
    // 4000000000 exceeds 2147483647, so reading it as a 32-bit integer raises an error instead of
    // wrapping to a negative number.
    EXPECT_THROW(set->Fields(0)->AsInteger(), EOverflow);

    set->Close();
    EXPECT_THROW(set->AppendRecord({u"x"}), EConvertError) << "text is no unsigned number";
    // Nine values for eight fields; too many are refused, unlike too few.
    EXPECT_THROW(set->AppendRecord(std::vector<Variant>(9, Variant(1))), EDatabaseError);
    set->Open();
    EXPECT_EQ(set->RecordCount(), 1) << "a failed append leaves no record";
    // The value goes in as a plain int and comes back as 64-bit, because the field's type decides
    // the kind on assignment as well.
    set->Fields(1)->SetAsVariant(Variant(5));
    EXPECT_EQ(set->Fields(1)->AsVariant(), Variant(std::int64_t(5)));
    set->Fields(1)->Clear();
    EXPECT_TRUE(set->Fields(1)->IsNull());
    // A null reads as 0 or as empty text through the typed accessors, so only IsNull tells it from
    // a stored zero.
    EXPECT_EQ(set->Fields(1)->AsLargeInt(), 0);
    EXPECT_EQ(set->Fields(1)->AsString(), u"");
}

TEST(MemDataSetTest, BlobFieldsReadThroughReadOnlyStreams)
{
    auto set = Make<TMemDataSet>();
    auto* blob = static_cast<TBlobField*>(set->AddField(u"Blob", ftBlob));
    TField* number = set->AddField(u"N", ftInteger);
    set->AppendRecord({u"héllo", 1});
    // An empty list still appends a record, one in which each field is null.
    set->AppendRecord({});
    set->Open();
    EXPECT_EQ(blob->Bytes(), "h\xC3\xA9llo");
    Owned<TStream> stream = set->CreateBlobStream(*blob);
    EXPECT_EQ(stream->Position(), 0);
    EXPECT_EQ(stream->ReadBytes(stream->Size()), "h\xC3\xA9llo");
    EXPECT_THROW(stream->WriteBytes("x"), EWriteError);
    EXPECT_THROW(set->CreateBlobStream(*number), EDatabaseError);
    auto other = Make<TMemDataSet>();
    // The field is a BLOB but belongs to another data set, so this one refuses it.
    EXPECT_THROW(other->CreateBlobStream(*blob), EDatabaseError);
    set->Next();
    EXPECT_TRUE(blob->IsNull());
    EXPECT_TRUE(blob->AsVariant().IsNull());
}

TEST(DataSourceTest, ForgetsADataSetThatGoes)
{
    auto source = Make<TDataSource>();
    auto set = Make<TMemDataSet>();
    source->SetDataSet(set.get());
    EXPECT_EQ(source->DataSet(), set.get());
    // Destroys the data set while the source still refers to it; the source must then report null
    // and not a dangling pointer.
    set.reset();
    EXPECT_EQ(source->DataSet(), nullptr);

    TFieldOptions options;
    options.AutoCreate = false;
    auto copy = Make<TMemDataSet>();
    copy->SetFieldOptions(options);
    EXPECT_FALSE(copy->FieldOptions().AutoCreate);
}

} // namespace
} // namespace fw
