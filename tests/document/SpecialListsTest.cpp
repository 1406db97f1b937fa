// The sequence, marker and print-field lists of a document tree, kept in step with its items.

#include "document/NestedDocuments.h"
#include "document/QxfFixture.h"
#include "document/fmxCQXData.h"
#include "support/DocBuilder.h"

#include "framework/core/fwStrUtils.h"
#include "framework/core/fwStringList.h"
#include "items/fmxQXItem.Break.h"
#include "items/fmxQXItem.Label.h"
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
using testing::MakeTestDocument;

/// A stand-in for a page-number field.
class FieldLike : public TCustomQXItemInfo {
    FW_CLASS(FieldLike, TCustomQXItemInfo)

public:
    // The style number makes the item look like a page number to code that goes by StyleNo.
    explicit FieldLike(TCustomQXData* qxData) : TCustomQXItemInfo(qxData) { StyleNo = qxikPageNumber; }
    bool GetBoolValue(TQXItemBoolProperty prop) const override
    {
        // This answer is what gets the item into the print-field list; questions about other
        // properties go to the base class.
        return prop == qxbpIsPrintField || TCustomQXItemInfo::GetBoolValue(prop);
    }
};

/// A root document that owns a print-field list, made on demand.
class FieldsDocument : public testing::TestDocument {
    FW_CLASS(FieldsDocument, testing::TestDocument)

public:
    // Stays null until a caller asks with allowCreate set, so a test can check that nothing made
    // the list too early.
    std::unique_ptr<TQXPrintFieldList> Fields;
    // Counts the calls, which tells a list destroyed once from one destroyed repeatedly or never
    // made.
    int Destroyed = 0;
    // With allowCreate false the result may be null, and callers have to cope with that.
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
    // Entering an item a second time must change nothing, whether it is done directly or through
    // the general hook for special items on the next line.
    doc->AddPrintFieldInList(1); // already in it
    doc->DoOnAddSpecialItem(2);
    EXPECT_EQ(doc->Fields->Count(), 2);
    EXPECT_EQ(doc->Fields->Items(0), doc->GetItem(1));

    // A field of a nested document enters the root's list.
    auto holder = fw::Make<HolderItem>(doc.get());
    // The reference stays good after the holder moves into the document: the pointer changes
    // hands, while the holder and its nested document stay where they are.
    testing::NestedDocument& nested = holder->AddDocument(doc.get());
    DocBuilder(*doc).Para().Item(std::move(holder));
    // The nested document has no list of its own and passes the field up to the root, so the count
    // there goes from 2 to 3.
    nested.AddItem({}, fw::Make<FieldLike>(&nested));
    EXPECT_EQ(doc->Fields->Count(), 3);

    TCustomQXItemInfo* first = doc->GetItem(1);
    doc->DeletePrintFieldFromList(first);
    // Removing a field that is no longer listed is harmless: the count drops from 3 to 2 once, not
    // twice.
    doc->DeletePrintFieldFromList(first); // no longer in it
    EXPECT_EQ(doc->Fields->Count(), 2);
    doc->DoOnDeleteSpecialItem(doc->GetItem(2), false);
    // This takes out the last entry, and with it the list goes. The items themselves are still in
    // their documents.
    doc->DeletePrintFieldFromList(nested.GetItem(0));
    EXPECT_EQ(doc->Fields, nullptr); // destroyed once empty
    EXPECT_EQ(doc->Destroyed, 1);
}

/// A root document that owns a marker list, made on demand, with two decimal lists.
class MarkersDocument : public testing::TestDocument {
    FW_CLASS(MarkersDocument, testing::TestDocument)

public:
    // Gives the tests list styles 0 and 1, each with a single decimal level, so level 0 is the one
    // they use.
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
    // Called when the last marker leaves the list; a later GetMarkers(true) makes a new one.
    void DestroyMarkers() override
    {
        Markers.reset();
        ++Destroyed;
    }

    // The counters in list order, which follows the document. An absent list gives an empty
    // vector, so callers need no null check.
    std::vector<int> Counters() const
    {
        std::vector<int> counters;
        for (int i = 0; Markers && i < Markers->Count(); ++i)
            counters.push_back(Markers->Items(i)->Counter);
        return counters;
    }
};

// Describe ends its output with a checkpoint line; adding it here lets a test list the items
// alone.
std::vector<std::string> Lines(std::initializer_list<std::string> items)
{
    std::vector<std::string> lines(items);
    lines.push_back("checkpoints 0");
    return lines;
}

TEST(SpecialLists, SettingAndRemovingListMarkers)
{
    auto doc = fw::Make<MarkersDocument>();
    // The result is the item number of the marker. Item -1 means append, and a paragraph of -1
    // lets the document choose the style, here 0.
    EXPECT_EQ(doc->SetListMarkerInfo(-1, 0, 0, 1, -1, false), 0); // an empty document: appended in paragraph 0
    doc->RemoveListMarker(0);
    EXPECT_EQ(doc->GetItemCount(), 0);
    EXPECT_EQ(doc->SetListMarkerInfo(-1, 0, 0, 1, 3, false), 0);
    EXPECT_EQ(doc->GetItemPara(0), 3);
    doc->RemoveListMarker(0);

    // Gives items 0 "a" and 1 "b" in one paragraph, 2 the break and 3 "c". The page break set
    // below sits on item 0, so the marker must take it over when it becomes the first item.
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
    // The marker restarts its list at 5, so its counter is 5 and not 1.
    EXPECT_EQ(doc->Counters(), std::vector<int>({5}));

    // The starting values differ from the expected ones, so the check below shows that each output
    // was filled in.
    int listNo = -1, level = -1, startFrom = -1;
    bool reset = false;
    EXPECT_EQ(doc->GetListMarkerInfo(2, listNo, level, startFrom, reset), 0);
    EXPECT_EQ(std::tuple(listNo, level, startFrom, reset), std::tuple(1, 0, 5, true));
    // Item 4 is "c", whose paragraph has no marker; -1 reports that.
    EXPECT_EQ(doc->GetListMarkerInfo(4, listNo, level, startFrom, reset), -1);

    doc->RemoveListMarker(4); // no marker there
    EXPECT_EQ(doc->GetItemCount(), 5);
    // Any item of the paragraph will do to name it. Once the marker is gone, "a" starts the
    // paragraph again and gets both the style and the page break back.
    doc->RemoveListMarker(2);
    EXPECT_EQ(Describe(*doc)[0], "P2 TQXTextItemInfo 0 \"a\"");
    EXPECT_TRUE(doc->GetPageBreaksBeforeItems(0));
    EXPECT_EQ(doc->Markers, nullptr); // the emptied list is gone
}

TEST(SpecialLists, DeletingAMarkerRecountsItsOwnList)
{
    auto doc = fw::Make<MarkersDocument>();
    DocBuilder(*doc).Para().Text(u"a").Para().Text(u"b").Para().Text(u"c").Para().Text(u"d");
    // Every new marker pushes the later items up by one, so the text of the next paragraph is
    // found at 0, 2, 4 and 6 in turn.
    doc->SetListMarkerInfo(0, 0, 0, 1, -1, false);
    doc->SetListMarkerInfo(2, 1, 0, 1, -1, false);
    doc->SetListMarkerInfo(4, 0, 0, 1, -1, false);
    doc->SetListMarkerInfo(6, 0, 0, 1, -1, false);
    // Each list counts for itself: the second marker belongs to list 1 and shows 1, while list 0
    // runs 1, 2, 3 around it.
    EXPECT_EQ(doc->Counters(), std::vector<int>({1, 1, 2, 3}));
    TQXIntegerList lists;
    lists.Add(1);
    // The result is a place in the marker list, not an item number: the marker of list 1 is item 2
    // but entry 1.
    EXPECT_EQ(doc->FindLastMarkerIndex(-1, lists), 1);
    EXPECT_EQ(doc->FindLastMarkerIndex(1, lists), -1);
    EXPECT_EQ(doc->FindPreviousMarker(5), doc->GetItem(4));
    doc->DeleteItems(0, 1); // the first marker of list 0; a marker of list 1 now comes first
    // Entry 0 now belongs to list 1 and stays at 1. The recount has to look past it to the first
    // remaining marker of list 0, which drops from 2 to 1, and the next from 3 to 2.
    EXPECT_EQ(doc->Counters(), std::vector<int>({1, 1, 2}));

    // A marker that is in no list is not recounted.
    auto stray = QXCreateMarkerItem(doc.get(), 0, 0, 1, false);
    // The builder puts the marker into the document without entering it in the list, which is the
    // state that RecalcMarker must tolerate.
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
    // All four markers use list 0 of the one shared marker list. Each is placed before a text, so
    // in both documents they end up as items 0 and 2.
    doc->SetListMarkerInfo(0, 0, 0, 1, -1, false);
    cell.SetListMarkerInfo(0, 0, 0, 1, -1, false);
    cell.SetListMarkerInfo(2, 0, 0, 1, -1, false);
    doc->SetListMarkerInfo(2, 0, 0, 1, -1, false);
    ASSERT_EQ(doc->Markers->Count(), 4);

    // The nested document must remove its own two entries and no others. The list outlives this
    // because the root's markers are still in it.
    cell.Clear();
    ASSERT_NE(doc->Markers, nullptr);
    ASSERT_EQ(doc->Markers->Count(), 2);
    EXPECT_EQ(doc->Markers->Items(0), doc->GetItem(0));
    EXPECT_EQ(doc->Markers->Items(1), doc->GetItem(2));
    EXPECT_EQ(doc->Destroyed, 0);

    doc->Clear();
    EXPECT_EQ(doc->Markers, nullptr);
    // The root's markers were the last ones, so clearing the root destroys the list, and does so
    // once.
    EXPECT_EQ(doc->Destroyed, 1);
}

// --- Sequences

/// A sequence item that counts how often its number text is computed.
class CountingSeq : public TQXSeqItemInfo {
    FW_CLASS(CountingSeq, TQXSeqItemInfo)

public:
    CountingSeq(TCustomQXData* qxData, const TQXUnicodeString& name, int startFrom = 0, bool reset = false)
        : TQXSeqItemInfo(qxData, name, qxseqDecimal, 0, startFrom, reset)
    {
    }
    // Adding an item already computes its number, so a test that wants to count later work sets
    // this to 0 first.
    int Computed = 0;
    // Counts the call and leaves the real work to the base class, so the numbers in these tests
    // are genuine.
    void CalcDisplayString(TQXSeqList* list) override
    {
        ++Computed;
        TQXSeqItemInfo::CalcDisplayString(list);
    }
};

/// A root document that owns the sequence list of its tree besides its marker list.
class SequencesDocument : public MarkersDocument {
    FW_CLASS(SequencesDocument, MarkersDocument)

public:
    std::unique_ptr<TQXSeqList> Seqs;
    int SeqsDestroyed = 0;
    // Follows the same contract as the marker list: made on demand, and null if it is absent and
    // may not be made.
    TQXSeqList* GetSeqList(bool allowCreate) override
    {
        if (!Seqs && allowCreate)
            Seqs = std::make_unique<TQXSeqList>();
        return Seqs.get();
    }
    void DestroySeqList() override
    {
        Seqs.reset();
        ++SeqsDestroyed;
    }

    /// "name counter" of every entry of the list, in list order.
    std::vector<std::string> Numbers() const
    {
        std::vector<std::string> numbers;
        for (int i = 0; Seqs && i < Seqs->Count(); ++i) {
            TQXSeqItemInfo* seq = Seqs->Items(i);
            // Text() gives the number as displayed, so Roman digits and format strings show up in
            // the result too.
            numbers.push_back(fw::UnicodeToUtf8(seq->SeqName) + ' ' + fw::UnicodeToUtf8(seq->Text()));
        }
        return numbers;
    }
};

using Numbers = std::vector<std::string>;

CountingSeq* AddSeq(TCustomQXData& doc, const TQXUnicodeString& name, int startFrom = 0, bool reset = false)
{
    auto seq = fw::Make<CountingSeq>(&doc, name, startFrom, reset);
    // Taken before the move, since the document owns the item afterwards. The pointer is good
    // until the item is deleted.
    CountingSeq* added = seq.get();
    doc.AddItem({}, std::move(seq));
    return added;
}

TEST(SpecialLists, SequencesEnterInDocumentOrderAndCountByName)
{
    auto doc = fw::Make<SequencesDocument>();
    doc->AddNL(u"text", 0, 0);
    EXPECT_EQ(doc->Seqs, nullptr); // text is no sequence item
    AddSeq(*doc, u"Figure");
    AddSeq(*doc, u"Table");
    AddSeq(*doc, u"figure"); // the same sequence in other letters
    AddSeq(*doc, u"Figure", 5, true);
    AddSeq(*doc, u"Figure");
    // Names are compared without regard to case, so "figure" counts on to 2. The fourth item
    // restarts at 5, and the one after it goes on with 6.
    EXPECT_EQ(doc->Numbers(), (Numbers{"Figure 1", "Table 1", "figure 2", "Figure 5", "Figure 6"}));

    // An item that is in the list already is not entered again.
    doc->AddSeqInList(1);
    doc->DoOnAddSpecialItem(2);
    EXPECT_EQ(doc->Seqs->Count(), 5);

    // A sequence item of a nested document goes to its place in the tree's list, and the numbers of its
    // sequence after it move on.
    auto holder = fw::Make<HolderItem>(doc.get());
    testing::NestedDocument& cell = holder->AddDocument(doc.get());
    // Kept as a plain pointer for the checks below; the next line hands the ownership to the
    // nested document.
    auto* inCell = fw::Make<CountingSeq>(&cell, u"Table").release();
    DocBuilder(cell).Para().Item(fw::Owned<TCustomQXItemInfo>(inCell));
    DocBuilder(*doc).Para().Text(u"after");
    // Inserting straight into the item list skips the entry into the sequence list. The holder has
    // to be in place before AddSeqInList runs, since the entry's place follows from where the
    // holder stands in the tree.
    doc->Items()->InsertObject(3, u"", std::move(holder));
    cell.AddSeqInList(0);
    AddSeq(*doc, u"Table");
    EXPECT_EQ(
        doc->Numbers(), (Numbers{"Figure 1", "Table 1", "Table 2", "figure 2", "Figure 5", "Figure 6", "Table 3"}));
    // The search includes the given item itself. From the holder at 3 it finds the item inside the
    // nested document, and from -1 in that document it goes out to the parent and finds item 2.
    EXPECT_EQ(doc->FindPreviousSeq(2), doc->GetItem(2));
    EXPECT_EQ(doc->FindPreviousSeq(3), inCell);
    EXPECT_EQ(cell.FindPreviousSeq(-1), doc->GetItem(2));

    fw::TStringList names;
    names.Add(u"TABLE");
    EXPECT_EQ(doc->FindLastSeqIndex(-1, names), 6);
    // The first argument is a bound, and only entries after it are searched, from the end
    // backwards. Nothing follows entry 6, so the tables at 1 and 2 do not count.
    EXPECT_EQ(doc->FindLastSeqIndex(6, names), -1);
    names.Clear();
    names.Add(u"missing");
    EXPECT_EQ(doc->FindLastSeqIndex(-1, names), -1);
}

TEST(SpecialLists, DeletingASequenceItemRecountsItsOwnSequence)
{
    struct Case {
        int Deleted; // item index, among Figure, Table, Figure, Table
        Numbers After;
    };
    // Only later items of the deleted item's sequence move down. In case 0 the second figure
    // becomes 1, while the tables keep 1 and 2.
    for (const Case& c : {
             Case{0, {"Table 1", "Figure 1", "Table 2"}},
             Case{1, {"Figure 1", "Figure 2", "Table 1"}},
             Case{2, {"Figure 1", "Table 1", "Table 2"}},
             Case{3, {"Figure 1", "Table 1", "Figure 2"}},
         })
        for (bool alone : {false, true}) {
            auto doc = fw::Make<SequencesDocument>();
            for (const char16_t* name : {u"Figure", u"Table", u"Figure", u"Table"})
                AddSeq(*doc, name);
            // Taken off the list alone, or with the item.
            if (alone)
                doc->DeleteSeqFromList(doc->GetItem(c.Deleted), false);
            else
                doc->DeleteItems(c.Deleted, 1);
            EXPECT_EQ(doc->Numbers(), c.After) << c.Deleted << alone;
        }

    // Deleting the last one destroys the list; the next item makes a new one.
    auto doc = fw::Make<SequencesDocument>();
    AddSeq(*doc, u"Figure");
    doc->DeleteItems(0, 1);
    EXPECT_EQ(doc->Seqs, nullptr);
    EXPECT_EQ(doc->SeqsDestroyed, 1);
    // The list is new, so this start value owes nothing to the item deleted before.
    AddSeq(*doc, u"Figure", 3, true);
    EXPECT_EQ(doc->Numbers(), (Numbers{"Figure 3"}));
}

TEST(SpecialLists, ARangeIsNumberedOnceWhenItGoes)
{
    auto doc = fw::Make<SequencesDocument>();
    std::vector<CountingSeq*> seqs;
    for (int i = 0; i < 8; ++i)
        seqs.push_back(AddSeq(*doc, i % 2 ? u"Table" : u"Figure"));
    // Clears the counts left by the set-up, so that what follows measures the deletion alone.
    for (CountingSeq* seq : seqs)
        seq->Computed = 0;
    // Items 1 to 4 are freed here, so their pointers in seqs must not be used again; the checks
    // read only 0, 5, 6 and 7.
    doc->DeleteItems(1, 4);
    EXPECT_EQ(doc->Numbers(), (Numbers{"Figure 1", "Table 1", "Figure 2", "Table 2"}));
    for (int i : {5, 6, 7})
        EXPECT_EQ(seqs[static_cast<std::size_t>(i)]->Computed, 1) << i;
    EXPECT_EQ(seqs[0]->Computed, 0);
}

TEST(SpecialLists, ClearingTakesOnlyTheDocumentsOwnSequencesOffTheSharedList)
{
    auto doc = fw::Make<SequencesDocument>();
    AddSeq(*doc, u"Figure");
    auto holder = fw::Make<HolderItem>(doc.get());
    testing::NestedDocument& cell = holder->AddDocument(doc.get());
    doc->AddItem({}, std::move(holder));
    AddSeq(cell, u"Figure");
    AddSeq(cell, u"Figure");
    AddSeq(*doc, u"Figure");
    EXPECT_EQ(doc->Numbers(), (Numbers{"Figure 1", "Figure 2", "Figure 3", "Figure 4"}));

    cell.Clear();
    ASSERT_NE(doc->Seqs, nullptr);
    ASSERT_EQ(doc->Seqs->Count(), 2);
    // The nested document was item 1 with its holder, so the root's own sequence items are 0 and
    // 2.
    EXPECT_EQ(doc->Seqs->Items(0), doc->GetItem(0));
    EXPECT_EQ(doc->Seqs->Items(1), doc->GetItem(2));
    // Clearing recounts nothing.
    EXPECT_EQ(doc->Numbers(), (Numbers{"Figure 1", "Figure 4"}));
    // An item that is in no list leaves the list alone when it is freed.
    doc->DeleteSeqFromList(fw::Make<TQXSeqItemInfo>(doc.get()).get(), true);
    EXPECT_EQ(doc->Seqs->Count(), 2);

    doc->Clear();
    EXPECT_EQ(doc->Seqs, nullptr);
    EXPECT_EQ(doc->SeqsDestroyed, 1);
}

TEST(SpecialLists, SequencePropertiesRenumber)
{
    auto doc = fw::Make<SequencesDocument>();
    for (const char16_t* name : {u"Figure", u"Figure", u"Table", u"Figure"})
        AddSeq(*doc, name);
    // Integer and string properties are numbered separately: as an integer 300 is the start value,
    // as a string it is the sequence name. The start value has no effect until the restart flag,
    // 301, is set.
    EXPECT_TRUE(doc->SetItemExtraIntPropertyEx(1, 300, 10)); // start value, not yet used
    EXPECT_EQ(doc->Numbers(), (Numbers{"Figure 1", "Figure 2", "Table 1", "Figure 3"}));
    EXPECT_TRUE(doc->SetItemExtraIntPropertyEx(1, 301, 1)); // restarts there
    // The item restarts at 10 and the next figure follows with 11; the table between them is
    // another sequence and stays at 1.
    EXPECT_EQ(doc->Numbers(), (Numbers{"Figure 1", "Figure 10", "Table 1", "Figure 11"}));
    EXPECT_TRUE(doc->SetItemExtraIntPropertyEx(3, 302, qxseqUpperRoman));
    EXPECT_EQ(doc->Numbers(), (Numbers{"Figure 1", "Figure 10", "Table 1", "Figure XI"}));
    // Item 0 leaves one sequence and joins another. The table after it moves from 1 to 2, while
    // the figures stay as they are because item 1 restarts at 10.
    EXPECT_TRUE(doc->SetItemExtraStrPropertyEx(0, 300, u"Table")); // both sequences change
    EXPECT_EQ(doc->Numbers(), (Numbers{"Table 1", "Figure 10", "Table 2", "Figure XI"}));
    // The number takes the place of %s, in this item only.
    EXPECT_TRUE(doc->SetItemExtraStrPropertyEx(2, 301, u"(%s)"));
    EXPECT_EQ(doc->Numbers(), (Numbers{"Table 1", "Figure 10", "Table (2)", "Figure XI"}));

    // An item in no list keeps its number, and the list stays as it is.
    auto stray = fw::Make<CountingSeq>(doc.get(), u"Table");
    CountingSeq* strayItem = stray.get();
    // The builder does not enter the item in the list, so it becomes item 4 of the document
    // without being counted.
    DocBuilder(*doc).Item(std::move(stray));
    EXPECT_TRUE(doc->SetItemExtraIntPropertyEx(4, 300, 7));
    EXPECT_TRUE(doc->SetItemExtraIntPropertyEx(4, 301, 1));
    EXPECT_TRUE(doc->SetItemExtraStrPropertyEx(4, 300, u"Figure"));
    EXPECT_EQ(strayItem->Computed, 0);
    EXPECT_EQ(doc->Numbers(), (Numbers{"Table 1", "Figure 10", "Table (2)", "Figure XI"}));
    // Without any list, too.
    auto plain = MakeTestDocument();
    DocBuilder(*plain).Para().Item(fw::Make<TQXSeqItemInfo>(plain.get()));
    // This document has no sequence list at all; setting a property that would renumber must still
    // succeed.
    EXPECT_TRUE(plain->SetItemExtraIntPropertyEx(0, 301, 1));
    EXPECT_TRUE(plain->SetItemExtraStrPropertyEx(0, 300, u"x"));
}

TEST(SpecialLists, ReadItemsAreNumberedOnceTheReadIsOver)
{
    auto source = fw::Make<SequencesDocument>();
    source->AddNL(u"a", 0, 0);
    AddSeq(*source, u"Figure");
    AddSeq(*source, u"Table", 4, true);
    AddSeq(*source, u"Figure");
    source->SetListMarkerInfo(0, 0, 0, 1, -1, false);
    source->SetListMarkerInfo(-1, 0, 0, 1, 0, false);
    source->AddNL(u"b", 0, -1);
    // Saved before the loop below switches the source between its forms; the insertion at the end
    // uses these bytes.
    const std::string bytes = testing::SaveBytes(*source);

    for (bool binary : {false, true}) {
        testing::SetBinary(*source, binary);
        auto loaded = fw::Make<SequencesDocument>();
        ASSERT_TRUE(testing::LoadBytes(*loaded, testing::SaveBytes(*source))) << binary;
        // The table's 4 comes from its start value and restart flag, so both have to survive
        // saving and loading.
        EXPECT_EQ(loaded->Numbers(), (Numbers{"Figure 1", "Table 4", "Figure 2"})) << binary;
        EXPECT_EQ(loaded->Counters(), (std::vector<int>{1, 2})) << binary;
    }

    // Read into the middle, the items after the insertion count on.
    auto doc = fw::Make<SequencesDocument>();
    doc->AddNL(u"x", 0, 0);
    AddSeq(*doc, u"Figure");
    AddSeq(*doc, u"Table");
    doc->SetListMarkerInfo(-1, 0, 0, 1, 0, false);
    doc->AddNL(u"y", 0, -1);
    // The content goes in after "x", ahead of the document's own sequence items and marker.
    ASSERT_TRUE(testing::InsertBytes(*doc, bytes, 1));
    // The inserted figures take 1 and 2, so the old figure moves to 3. The inserted table restarts
    // at 4, which makes the old table 5, and the old marker becomes the third of its list.
    EXPECT_EQ(doc->Numbers(), (Numbers{"Figure 1", "Table 4", "Figure 2", "Figure 3", "Table 5"}));
    EXPECT_EQ(doc->Counters(), (std::vector<int>{1, 2, 3}));
}

TEST(SpecialLists, DrainingFromAnotherTreeMovesTheListEntries)
{
    auto victim = fw::Make<SequencesDocument>();
    AddSeq(*victim, u"Figure");
    AddSeq(*victim, u"Figure");
    victim->SetListMarkerInfo(-1, 0, 0, 1, 0, false);
    victim->AddNL(u"a", 0, -1);
    auto doc = fw::Make<SequencesDocument>();
    AddSeq(*doc, u"Figure");
    doc->SetListMarkerInfo(-1, 0, 0, 1, 0, false);
    doc->AddNL(u"b", 0, -1);
    // The items change trees, so their entries have to leave the victim's lists and join this
    // document's. The victim's lists end up empty and are destroyed.
    doc->DrainFrom(victim.get());
    EXPECT_EQ(victim->Seqs, nullptr);
    EXPECT_EQ(victim->Markers, nullptr);
    EXPECT_EQ(doc->Numbers(), (Numbers{"Figure 1", "Figure 2", "Figure 3"}));
    EXPECT_EQ(doc->Counters(), (std::vector<int>{1, 2}));
    // The drained items now count as the document's own. An entry that Clear missed would keep its
    // list alive and fail the checks below.
    doc->Clear();
    EXPECT_EQ(doc->Seqs, nullptr);
    EXPECT_EQ(doc->Markers, nullptr);
}

} // namespace
} // namespace folian
