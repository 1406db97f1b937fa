// The print-field list of a document tree, kept in step with its items.

#include "document/NestedDocuments.h"
#include "document/fmxCQXData.h"
#include "support/DocBuilder.h"

#include "items/fmxQXItem.Break.h"
#include "items/fmxQXItem.h"
#include "items/fmxQXMarker.h"
#include "style/fmxQXStyle.ListStyles.h"
#include "style/fmxQXStyle.h"

#include <gtest/gtest.h>

namespace folian {
namespace {

using testing::Describe;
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

/// A root document that owns a marker list, made on demand, with two decimal lists.
class MarkersDocument : public testing::TestDocument {
    FW_CLASS(MarkersDocument, testing::TestDocument)

public:
    MarkersDocument()
    {
        for (int i = 0; i < 2; ++i)
            Style->ListStyles()->Add()->Levels()->Add()->ListType = qxlstDecimal;
    }
    fw::Owned<TQXMarkerList> Markers;
    int Destroyed = 0;
    TQXMarkerList* GetMarkers(bool allowCreate) override
    {
        if (!Markers && allowCreate)
            Markers = fw::Make<TQXMarkerList>();
        return Markers.get();
    }
    void DestroyMarkers() override
    {
        Markers.reset();
        ++Destroyed;
    }

    std::vector<int> Counters() const
    {
        std::vector<int> counters;
        for (int i = 0; Markers && i < Markers->Count(); ++i)
            counters.push_back(Markers->Items(i)->Counter);
        return counters;
    }
};

std::vector<std::string> Lines(std::initializer_list<std::string> items)
{
    std::vector<std::string> lines(items);
    lines.push_back("checkpoints 0");
    return lines;
}

TEST(SpecialLists, SettingAndRemovingListMarkers)
{
    auto doc = fw::Make<MarkersDocument>();
    EXPECT_EQ(doc->SetListMarkerInfo(-1, 0, 0, 1, -1, false), 0); // an empty document: appended in paragraph 0
    doc->RemoveListMarker(0);
    EXPECT_EQ(doc->GetItemCount(), 0);
    EXPECT_EQ(doc->SetListMarkerInfo(-1, 0, 0, 1, 3, false), 0);
    EXPECT_EQ(doc->GetItemPara(0), 3);
    doc->RemoveListMarker(0);

    DocBuilder(*doc).Para(2).Text(u"a").Text(u"b").Para().Item(fw::Make<TQXBreakItemInfo>(doc.get()));
    DocBuilder(*doc).Para(1).Text(u"c");
    doc->GetItem(0)->SetPageBreakBefore(true);
    // Before the paragraph's first item, which continues the marker's line.
    EXPECT_EQ(doc->SetListMarkerInfo(1, 1, 0, 5, -1, true), 0);
    EXPECT_EQ(Describe(*doc),
        Lines({"P2 TQXMarkerItemInfo -11 \"\"", "-2 TQXTextItemInfo 0 \"a\"", "-2 TQXTextItemInfo 0 \"b\"",
            "P0 TQXBreakItemInfo -1 \"\"", "P1 TQXTextItemInfo 0 \"c\""}));
    EXPECT_TRUE(doc->GetPageBreaksBeforeItems(0));
    EXPECT_EQ(doc->SetListMarkerInfo(2, 1, 0, 5, -1, true), 0); // the same values: nothing changes
    EXPECT_EQ(doc->GetItemCount(), 5);
    EXPECT_EQ(doc->SetListMarkerInfo(3, 0, 0, 1, -1, false), -1); // a break cannot take a marker
    EXPECT_EQ(doc->Counters(), std::vector<int>({5}));

    int listNo = -1, level = -1, startFrom = -1;
    bool reset = false;
    EXPECT_EQ(doc->GetListMarkerInfo(2, listNo, level, startFrom, reset), 0);
    EXPECT_EQ(std::tuple(listNo, level, startFrom, reset), std::tuple(1, 0, 5, true));
    EXPECT_EQ(doc->GetListMarkerInfo(4, listNo, level, startFrom, reset), -1);

    doc->RemoveListMarker(4); // no marker there
    EXPECT_EQ(doc->GetItemCount(), 5);
    doc->RemoveListMarker(2);
    EXPECT_EQ(Describe(*doc)[0], "P2 TQXTextItemInfo 0 \"a\"");
    EXPECT_TRUE(doc->GetPageBreaksBeforeItems(0));
    EXPECT_EQ(doc->Markers, nullptr); // the emptied list is gone
}

TEST(SpecialLists, DeletingAMarkerRecountsItsOwnList)
{
    auto doc = fw::Make<MarkersDocument>();
    DocBuilder(*doc).Para().Text(u"a").Para().Text(u"b").Para().Text(u"c").Para().Text(u"d");
    doc->SetListMarkerInfo(0, 0, 0, 1, -1, false);
    doc->SetListMarkerInfo(2, 1, 0, 1, -1, false);
    doc->SetListMarkerInfo(4, 0, 0, 1, -1, false);
    doc->SetListMarkerInfo(6, 0, 0, 1, -1, false);
    EXPECT_EQ(doc->Counters(), std::vector<int>({1, 1, 2, 3}));
    TQXIntegerList lists;
    lists.Add(1);
    EXPECT_EQ(doc->FindLastMarkerIndex(-1, lists), 1);
    EXPECT_EQ(doc->FindLastMarkerIndex(1, lists), -1);
    EXPECT_EQ(doc->FindPreviousMarker(5), doc->GetItem(4));
    doc->DeleteItems(0, 1); // the first marker of list 0; a marker of list 1 now comes first
    EXPECT_EQ(doc->Counters(), std::vector<int>({1, 1, 2}));

    // A marker that is in no list is not recounted.
    auto stray = QXCreateMarkerItem(doc.get(), 0, 0, 1, false);
    DocBuilder(*doc).Para().Item(std::move(stray));
    doc->RecalcMarker(doc->GetItemCount() - 1, false);
    doc->RecalcMarker(1, false);
    EXPECT_EQ(doc->Counters(), std::vector<int>({1, 1, 2}));
    doc->LockRecalcMarkers();
    doc->UnlockRecalcMarkers();
}

TEST(SpecialLists, ClearingTakesOnlyTheDocumentsOwnMarkersOffTheSharedList)
{
    auto doc = fw::Make<MarkersDocument>();
    DocBuilder(*doc).Para().Text(u"a").Para().Text(u"b");
    auto holder = fw::Make<HolderItem>(doc.get());
    auto& cell = holder->AddDocument(doc.get());
    DocBuilder(*doc).Para().Item(std::move(holder));
    DocBuilder(cell).Para().Text(u"c").Para().Text(u"d");
    doc->SetListMarkerInfo(0, 0, 0, 1, -1, false);
    cell.SetListMarkerInfo(0, 0, 0, 1, -1, false);
    cell.SetListMarkerInfo(2, 0, 0, 1, -1, false);
    doc->SetListMarkerInfo(2, 0, 0, 1, -1, false);
    ASSERT_EQ(doc->Markers->Count(), 4);

    cell.Clear();
    ASSERT_NE(doc->Markers, nullptr);
    ASSERT_EQ(doc->Markers->Count(), 2);
    EXPECT_EQ(doc->Markers->Items(0), doc->GetItem(0));
    EXPECT_EQ(doc->Markers->Items(1), doc->GetItem(2));
    EXPECT_EQ(doc->Destroyed, 0);

    doc->Clear();
    EXPECT_EQ(doc->Markers, nullptr);
    EXPECT_EQ(doc->Destroyed, 1);
}

} // namespace
} // namespace folian
