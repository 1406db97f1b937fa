// The print-field list of a document tree, kept in step with its items.

#include "document/NestedDocuments.h"
#include "document/fmxCQXData.h"
#include "support/DocBuilder.h"

#include "items/fmxQXItem.h"

#include <gtest/gtest.h>

namespace folian {
namespace {

using testing::DocBuilder;
using testing::HolderItem;

/// A stand-in for a page-number field.
class FieldLike : public TCustomQXItemInfo {
    FW_CLASS(FieldLike, TCustomQXItemInfo)

public:
    explicit FieldLike(TCustomQXData* qxData) : TCustomQXItemInfo(qxData) { StyleNo = qxikPageNumber; }
    bool GetBoolValue(TQXItemBoolProperty prop) const override
    {
        return prop == qxbpIsPrintField || TCustomQXItemInfo::GetBoolValue(prop);
    }
};

/// A root document that owns a print-field list, made on demand.
class FieldsDocument : public testing::TestDocument {
    FW_CLASS(FieldsDocument, testing::TestDocument)

public:
    std::unique_ptr<TQXPrintFieldList> Fields;
    int Destroyed = 0;
    TQXPrintFieldList* GetPrintFieldList(bool allowCreate) override
    {
        if (!Fields && allowCreate)
            Fields = std::make_unique<TQXPrintFieldList>();
        return Fields.get();
    }
    void DestroyPrintFieldList() override
    {
        Fields.reset();
        ++Destroyed;
    }
};

TEST(SpecialLists, PrintFieldsEnterOnceAndLeaveWithTheirItems)
{
    auto doc = fw::Make<FieldsDocument>();
    doc->AddNLW(u"page ", 0, 0, {}, true);
    EXPECT_EQ(doc->Fields, nullptr); // text is no field
    doc->AddItem({}, fw::Make<FieldLike>(doc.get()));
    doc->AddItem({}, fw::Make<FieldLike>(doc.get()));
    ASSERT_NE(doc->Fields, nullptr);
    EXPECT_EQ(doc->Fields->Count(), 2);
    doc->AddPrintFieldInList(1); // already in it
    doc->DoOnAddSpecialItem(2);
    EXPECT_EQ(doc->Fields->Count(), 2);
    EXPECT_EQ(doc->Fields->Items(0), doc->GetItem(1));

    // A field of a nested document enters the root's list.
    auto holder = fw::Make<HolderItem>(doc.get());
    testing::NestedDocument& nested = holder->AddDocument(doc.get());
    DocBuilder(*doc).Para().Item(std::move(holder));
    nested.AddItem({}, fw::Make<FieldLike>(&nested));
    EXPECT_EQ(doc->Fields->Count(), 3);

    TCustomQXItemInfo* first = doc->GetItem(1);
    doc->DeletePrintFieldFromList(first);
    doc->DeletePrintFieldFromList(first); // no longer in it
    EXPECT_EQ(doc->Fields->Count(), 2);
    doc->DoOnDeleteSpecialItem(doc->GetItem(2), false);
    doc->DeletePrintFieldFromList(nested.GetItem(0));
    EXPECT_EQ(doc->Fields, nullptr); // destroyed once empty
    EXPECT_EQ(doc->Destroyed, 1);
}

} // namespace
} // namespace folian
