// Data sets and fields: lookup by name, BLOB content through streams, wide memo text as UTF-16.

#include "framework/core/fwStream.h"
#include "framework/data/fwDB.h"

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
    EXPECT_NE(dynamic_cast<TBlobField*>(doc), nullptr);
    EXPECT_EQ(dataSet->FindField(u"doc"), doc) << "names ignore ASCII case";
    EXPECT_EQ(dataSet->FindField(u"missing"), nullptr);
    EXPECT_THROW(dataSet->FieldByName(u"missing"), EDatabaseError);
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
    out.WriteBytes(">");
    blob->SaveToStream(out);
    out.SetPosition(0);
    EXPECT_EQ(out.ReadBytes(out.Size()), ">abc");

    auto* wide = static_cast<TBlobField*>(dataSet->AddField(u"Wide", ftWideMemo));
    wide->SetAsString(u"Ǆé");
    EXPECT_EQ(wide->Bytes(), std::string("\xC4\x01\xE9\0", 4));
    EXPECT_EQ(wide->AsString(), u"Ǆé");
    auto* memo = static_cast<TBlobField*>(dataSet->AddField(u"Memo", ftMemo));
    memo->SetAsString(u"é");
    EXPECT_EQ(memo->Bytes(), "\xC3\xA9");
}

} // namespace
} // namespace fw
