// The item container: item access, deletion and clearing, nested documents and the services answered
// through the root.

#include "document/fmxCQXData.h"
#include "support/DocBuilder.h"

#include "foundation/fmxQXColorFuncs.h"
#include "foundation/fmxQXStr.h"
#include "items/fmxQXItem.Text.h"
#include "style/fmxQXStyle.ParaStyles.h"
#include "style/fmxQXStyle.TextStyles.h"

#include <gtest/gtest.h>

#include <limits>
#include <set>
#include <stdexcept>

namespace folian {
namespace {

using testing::Describe;
using testing::DocBuilder;
using testing::MakeTestDocument;
using testing::TestDocument;
using testing::TestSubDocument;

// One set serves the whole program and is never emptied, so it outlives any single test. It holds
// addresses of items already gone; they may be compared but must not be dereferenced.
std::set<const void*>& FreedItems()
{
    static std::set<const void*> freed;
    return freed;
}

// Each UTF-16 unit is cut to one char, so the result is right only for ASCII text such as the item
// names used here.
std::string Narrow(const TQXUnicodeString& s)
{
    return std::string(s.begin(), s.end());
}

/// A non-text item that notes when it is freed.
class TrackedItem : public TCustomQXItemInfo {
    FW_CLASS(TrackedItem, TCustomQXItemInfo)

public:
    explicit TrackedItem(TCustomQXData* qxData, int kind = -100) : TCustomQXItemInfo(qxData)
    {
        // The negative default keeps the number apart from the text styles, which count from 0.
        // Tests that need another kind of item, such as a break, pass it in.
        StyleNo = kind;
        // The allocator may hand out an address that an earlier item had. Without this erase, a
        // live item at such an address would still count as freed, and ReachableFreedItems would
        // rise for no reason.
        FreedItems().erase(this);
    }
    ~TrackedItem() override { FreedItems().insert(this); }
};

/// A root document whose host item event can be watched and made to fail.
class WatchedDocument : public TestDocument {
    FW_CLASS(WatchedDocument, TestDocument)

public:
    std::vector<std::string> Actions;
    TQXUnicodeString FailOn; ///< Raise while the item of this text is destroyed.
    int ReachableFreedItems = 0; ///< Freed items still in the list when the host was called.
    TQXUnicodeString RenameOnInsert; ///< The host puts this before the text of every item inserted.

    // The host hook that the tests look through. The text comes by reference, so what is assigned
    // to it here goes back to the caller; for an item being destroyed the hook takes notes and may
    // raise.
    void ItemAction(TQXItemAction action, TCustomQXItemInfo* item, TQXUnicodeString& text, TCustomQXData*) override
    {
        if (action == qxiaInserting && !RenameOnInsert.empty())
            text = RenameOnInsert + text;
        if (action != qxiaDestroying)
            return;
        // Every destroying notice rescans the whole list for addresses that are already in
        // FreedItems. An item has to leave the list before it is freed, or the notice for the next
        // one would find it here. Empty slots are passed over.
        for (int i = 0; i < GetItemCount(); ++i)
            if (Items()->GetObject(i) && FreedItems().contains(Items()->GetObject(i)))
                ++ReachableFreedItems;
        // The name is noted before the raise below, so an item whose notice fails still shows up
        // in Actions.
        Actions.push_back(Narrow(text));
        if (!FailOn.empty() && item->ItemText == FailOn)
            throw std::runtime_error("host failed");
    }
};

// Builds seven non-text items, a to g, each in a paragraph of its own and with a checkpoint of the
// same name. After a deletion, the name of a checkpoint therefore tells which item it came with.
fw::Owned<WatchedDocument> SevenItems()
{
    auto doc = fw::Make<WatchedDocument>();
    DocBuilder b(*doc);
    for (const char16_t* name : {u"a", u"b", u"c", u"d", u"e", u"f", u"g"})
        b.Para().Item(fw::Make<TrackedItem>(doc.get()), name).Checkpoint(name);
    return doc;
}

// Returning a std::string makes EXPECT_EQ compare the characters and not two char pointers.
std::string Message(const std::exception& e)
{
    return e.what();
}

TEST(Container, EmptinessAndOffsetsOfItems)
{
    struct Case {
        const char* what;
        std::function<void(TestDocument&)> build;
        bool empty;
    };
    // A document counts as empty with no items or with exactly one text item of no text. A second
    // empty text or a lone break already makes it non-empty.
    const Case cases[] = {
        {"no items", [](TestDocument&) {}, true},
        {"one empty text", [](TestDocument& d) { DocBuilder(d).Text(u""); }, true},
        {"one text", [](TestDocument& d) { DocBuilder(d).Text(u"x"); }, false},
        {"empty text and more", [](TestDocument& d) { DocBuilder(d).Text(u"").Text(u""); }, false},
        {"one break", [](TestDocument& d) { DocBuilder(d).Item(fw::Make<TrackedItem>(&d, qxikBreak)); }, false},
    };
    for (const auto& c : cases) {
        auto doc = MakeTestDocument();
        c.build(*doc);
        EXPECT_EQ(doc->IsEmpty(), c.empty) << c.what;
    }

    // An empty text item whose style has a positive empty width takes room: length 1, offsets 1 to 2.
    auto doc = MakeTestDocument();
    // The wide style is reached in two ways below: item 1 names it directly, and item 4 gets it
    // through paragraph style 1, whose DefStyleNo is set to it.
    const int wide = doc->Style->AddTextStyle();
    doc->Style->TextStyles()->Items(wide)->EmptyWidth = 10;
    doc->Style->ParaStyles()->Items(1)->DefStyleNo = wide;
    DocBuilder(*doc).Para().Text(u"").Text(u"", wide).Text(u"abc").Item(fw::Make<TrackedItem>(doc.get()));
    // The largest int as a style number stands for the default text style of the paragraph.
    // Paragraph style 1 points at the wide style, so this empty item must measure the same as item
    // 1.
    DocBuilder(*doc).Para(1).Text(u"", std::numeric_limits<int>::max());
    struct Offsets {
        int length, textLength, before, after;
        bool wideEmpty;
    };
    // One row for each item. Text offsets start at 1, so "abc" runs from 1 to 4, while a non-text
    // item runs from 0 to 1. The plain empty text has length 0 and both its offsets are 1.
    // GetItemTextLength stays 0 for a wide empty item although its length is 1.
    const Offsets expected[]
        = {{0, 0, 1, 1, false}, {1, 0, 1, 2, true}, {3, 3, 1, 4, false}, {1, 1, 0, 1, false}, {1, 0, 1, 2, true}};
    for (int i = 0; i < doc->GetItemCount(); ++i) {
        EXPECT_EQ(doc->GetItemLength(i), expected[i].length) << i;
        EXPECT_EQ(doc->GetItemTextLength(i), expected[i].textLength) << i;
        EXPECT_EQ(doc->GetOffsBeforeItem(i), expected[i].before) << i;
        EXPECT_EQ(doc->GetOffsAfterItem(i), expected[i].after) << i;
        EXPECT_EQ(doc->IsWideEmptyTextItem(i), expected[i].wideEmpty) << i;
    }
    // All four start at -1, which none of the expected answers is, so a limit that was left unset
    // would show.
    int start = -1, end = -1, startOffs = -1, endOffs = -1;
    TQXPaintItemPart *startPart = nullptr, *endPart = nullptr;
    TCustomQXItemInfo* selected = nullptr;
    doc->QXFGetLimits(qxfss_Selection, start, end, startOffs, endOffs, startPart, endPart, selected);
    // Nothing has been selected, so the limits span the whole document: from offset 1, before item
    // 0, to offset 2, after the wide empty item 4.
    EXPECT_EQ((std::array{start, end, startOffs, endOffs}), (std::array{0, 4, 1, 2}));
}

TEST(Container, LinesAndParagraphsAreReadFromTheItemOptions)
{
    auto doc = MakeTestDocument();
    DocBuilder(*doc).Para(2).Text(u"a").Text(u"b").Line().Text(u"c").Para(3).Text(u"d");
    // In the description P marks an item that starts a paragraph, L one that starts a line within
    // it, and a dash one that continues the line. The number after the mark is the paragraph
    // style.
    EXPECT_EQ(Describe(*doc),
        (std::vector<std::string>{"P2 TQXTextItemInfo 0 \"a\"", "-2 TQXTextItemInfo 0 \"b\"",
            "L2 TQXTextItemInfo 0 \"c\"", "P3 TQXTextItemInfo 0 \"d\"", "checkpoints 0"}));
    struct Flags {
        bool fromNewLine, paraStart, lineEnd;
    };
    // The end of a line is known from the item after it: "a" is followed by "b" on the same line,
    // so it ends nothing, while "b" comes before the new line of "c". The last item ends its line
    // because nothing follows.
    const Flags expected[] = {{true, true, false}, {false, false, true}, {true, false, true}, {true, true, true}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(doc->IsFromNewLine(i), expected[i].fromNewLine) << i;
        EXPECT_EQ(doc->IsParaStart(i), expected[i].paraStart) << i;
        EXPECT_EQ(doc->IsLineEnd(i), expected[i].lineEnd) << i;
    }
    // The break becomes item 4 with paragraph style 1. Setting style 0 for all must pass it over,
    // so item 0 changes and item 4 keeps its 1.
    DocBuilder(*doc).Para(1).Item(fw::Make<TrackedItem>(doc.get(), qxikBreak));
    doc->SetParagraphStyleToAll(0);
    EXPECT_EQ(doc->GetItemPara(0), 0);
    EXPECT_EQ(doc->GetItemPara(4), 1);

    // With five items the valid range is 0 to 4, and a number outside it moves to the nearer end:
    // 9 becomes 4 and -3 becomes 0.
    int itemNo = 9;
    doc->AdjustInItemsRange(itemNo);
    EXPECT_EQ(itemNo, 4);
    itemNo = -3;
    doc->AdjustInItemsRange(itemNo);
    EXPECT_EQ(itemNo, 0);
    EXPECT_NO_THROW(doc->CheckItemIndex(4));
    // A plain try block is used because the message is checked as well as the type. ADD_FAILURE is
    // reached only if nothing was raised.
    try {
        doc->CheckItemIndex(5);
        ADD_FAILURE();
    } catch (const EFolianError& e) {
        EXPECT_EQ(Message(e), "Item index is out of bounds");
    }
    // The check accepts a base class of the item's class, so a text item passes as a
    // TCustomQXItemInfo. The break at 4 is not a text item and raises.
    EXPECT_NO_THROW(doc->CheckItemClass(0, TCustomQXItemInfo::StaticClass()));
    EXPECT_THROW(doc->CheckItemClass(4, TQXTextItemInfo::StaticClass()), EFolianError);
}

TEST(Container, ItemNumbersFollowTheListAsItChanges)
{
    auto doc = SevenItems();
    // These pointers outlive the deletion below. Entries 1 and 2 dangle from then on and are not
    // used again.
    std::vector<TCustomQXItemInfo*> items;
    for (int i = 0; i < 7; ++i)
        items.push_back(doc->GetItem(i));
    // Asking from the last item back to the first, and then for one in the middle, shows that an
    // answer does not depend on the order of the questions.
    for (int i = 6; i >= 0; --i)
        EXPECT_EQ(doc->GetItemNo(items[i]), i);
    EXPECT_EQ(doc->GetItemNo(items[3]), 3);
    // Items b and c go, so everything behind them moves down by two: d from 3 to 1 and g from 6 to
    // 4. A number remembered from the lookups above would now be wrong.
    doc->DeleteItems(1, 2);
    EXPECT_EQ(doc->GetItemNo(items[3]), 1);
    EXPECT_EQ(doc->GetItemNo(items[6]), 4);
    EXPECT_EQ(doc->GetItemNo(items[0]), 0);
    EXPECT_EQ(doc->GetItemNo(nullptr), -1);
    // Being made for this document is not enough. The item was never added to the list, so its
    // number is -1, the same as for null.
    auto stranger = fw::Make<TrackedItem>(doc.get());
    EXPECT_EQ(doc->GetItemNo(stranger.get()), -1);
}

TEST(Container, DeletingFreesItemsAndTheirCheckpoints)
{
    struct Case {
        int first, count;
        std::vector<std::string> left;
    };
    // A count that runs past the end is cut short: from 5, a count of 10 takes just f and g. A
    // start one past the last item, or a count of zero, deletes nothing and raises nothing.
    const Case cases[] = {
        {5, 10, {"a", "b", "c", "d", "e"}},
        {7, 1, {"a", "b", "c", "d", "e", "f", "g"}},
        {0, 2, {"c", "d", "e", "f", "g"}},
        {2, 0, {"a", "b", "c", "d", "e", "f", "g"}},
    };
    for (const auto& c : cases) {
        auto doc = SevenItems();
        doc->DeleteItems(c.first, c.count);
        std::vector<std::string> left, chain;
        for (int i = 0; i < doc->GetItemCount(); ++i)
            left.push_back(Narrow(doc->GetItemTextW(i)));
        // The expected chain numbers the checkpoints by the new positions of their items. After
        // the first two are deleted it begins with c@0 and d@1.
        for (const auto& name : left)
            chain.push_back(name + "@" + std::to_string(chain.size()));
        EXPECT_EQ(left, c.left) << c.first << "," << c.count;
        EXPECT_EQ(testing::CheckpointChain(*doc), chain);
        EXPECT_EQ(doc->CPCount, static_cast<int>(left.size()));
        EXPECT_EQ(doc->ReachableFreedItems, 0);
    }
}

TEST(Container, AFailingHostNeverLeavesAFreedItemInTheList)
{
    auto doc = SevenItems();
    // The range below covers b to f, so the failure comes in the middle of the deletion, with two
    // items already gone and two still to come.
    doc->FailOn = u"d";
    EXPECT_THROW(doc->DeleteItems(1, 5), std::runtime_error);
    // b and c went; d raised before it was freed and stays with what follows it.
    EXPECT_EQ(doc->GetItemCount(), 5);
    EXPECT_EQ(doc->GetItemTextW(1), u"d");
    EXPECT_EQ(doc->ReachableFreedItems, 0);
    // The checkpoint of d stays with its item, and the chain is joined again over the two that
    // went, from a straight to d.
    EXPECT_EQ(testing::CheckpointChain(*doc), (std::vector<std::string>{"a@0", "d@1", "e@2", "f@3", "g@4"}));
    EXPECT_EQ(doc->CPCount, 5);
}

TEST(Container, ClearingFreesEveryItemEvenWhenOneFails)
{
    auto doc = SevenItems();
    // This checkpoint has no item to belong to yet and waits in NotAddedCP. Clearing has to free
    // it separately, since freeing the items would not reach it.
    doc->AddCheckpoint(u"pending", false, {});
    doc->State.Include(qxstFirstParaAborted);
    doc->FFirstParaListNo = 3;
    doc->RootProperties->GetDocProperties()->Add(u"author=x");
    doc->FailOn = u"c";
    std::vector<const void*> items;
    for (int i = 0; i < 7; ++i)
        items.push_back(doc->GetItem(i));

    // The host still raises for c, but nothing comes out of Clear, unlike DeleteItems, which
    // passes the failure on. The items behind c must be freed all the same.
    doc->Clear();
    EXPECT_EQ(doc->GetItemCount(), 0);
    // Only the addresses are looked up; the items themselves are gone.
    for (auto* item : items)
        EXPECT_TRUE(FreedItems().contains(item));
    EXPECT_EQ(doc->ReachableFreedItems, 0);
    // Each item is announced once and in list order, with c among them although its notice failed.
    EXPECT_EQ(doc->Actions, (std::vector<std::string>{"a", "b", "c", "d", "e", "f", "g"}));
    EXPECT_EQ(doc->FirstCP, nullptr);
    EXPECT_EQ(doc->LastCP, nullptr);
    EXPECT_EQ(doc->NotAddedCP, nullptr);
    EXPECT_EQ(doc->CPCount, 0);
    // The flag marks a clear in progress. If the failure for c left it set, later code would take
    // the document to be still clearing.
    EXPECT_FALSE(doc->State.Has(qxstClearing));
    EXPECT_FALSE(doc->State.Has(qxstFirstParaAborted));
    EXPECT_EQ(doc->FFirstParaListNo, -1);
    EXPECT_EQ(doc->RootProperties->GetDocProperties()->Count(), 0);

    // A clear inside a clear leaves the outer one's state.
    doc->State.Include(qxstClearing);
    doc->Clear();
    EXPECT_TRUE(doc->State.Has(qxstClearing));
}

/// A container that works on another container's items.
class SharingData : public testing::TestData {
    FW_CLASS(SharingData, testing::TestData)

public:
    // Answering true here marks the items as belonging to another container, so deleting, clearing
    // and destroying this one must leave them alone.
    bool ShareItems() const override { return true; }
};

TEST(Container, ItemsAreToldTheyEnterADocumentAndMayChangeTheirText)
{
    auto doc = SevenItems();
    doc->RenameOnInsert = u"new ";
    // The host is asked about each item as it enters, and the text it hands back is stored in the
    // item: "a" becomes "new a".
    doc->Inserting(doc.get(), true);
    EXPECT_EQ(doc->GetItemTextW(0), u"new a");
    EXPECT_EQ(doc->GetItemTextW(6), u"new g");
    doc->Inserted(doc.get());

    // A remapped text style goes where the item keeps it.
    auto* text = fw::Make<TQXTextItemInfo>(doc.get()).release();
    // The item is not added to the document, so this owner frees it at the end of the test while
    // the raw pointer keeps its full type for the checks.
    fw::Owned<TCustomQXItemInfo> owned(text);
    doc->ModifyStyleNoByTemplate(text, 3);
    EXPECT_EQ(text->StyleNo, 3);
    auto* tracked = static_cast<TrackedItem*>(doc->GetItem(0));
    // A non-text item holds its kind in StyleNo. Writing a text style there would turn it into
    // another sort of item, so -100 must remain.
    doc->ModifyStyleNoByTemplate(tracked, 3);
    EXPECT_EQ(tracked->StyleNo, -100);
}

TEST(Container, ASharingContainerNeverTouchesTheItems)
{
    auto owner = MakeTestDocument();
    DocBuilder(*owner).Para().Text(u"a").Text(u"b");
    auto sharing = fw::Make<SharingData>();
    EXPECT_EQ(sharing->GetItemCount(), 0);
    // From here both containers see the same two items. The deletion and the clearing below go
    // through the sharing one and must change neither its count nor the owner's.
    sharing->ShareItemsFrom(owner.get());
    EXPECT_EQ(sharing->GetItemCount(), 2);
    sharing->DeleteItems(0, 1);
    sharing->Clear();
    EXPECT_EQ(sharing->GetItemCount(), 2);
    // Destroying the sharing container must not free the items, which still belong to the owner.
    sharing.reset();
    EXPECT_EQ(owner->GetItemCount(), 2);

    auto borrower = MakeTestDocument();
    auto* own = borrower->Items();
    borrower->AssignItemsFrom(owner.get());
    EXPECT_EQ(borrower->GetItemTextW(1), u"b");
    // Assigning a container to itself must not drop the list. The comparison after it shows that
    // the borrower works on the owner's very list and not on a copy.
    borrower->AssignItemsFrom(borrower.get());
    EXPECT_EQ(borrower->Items(), owner->Items());
    (void)own;
}

TEST(Container, NestedDocumentsClimbToTheRootOnEveryCall)
{
    auto root = MakeTestDocument();
    auto other = MakeTestDocument();
    // Two levels of nesting: the inner document has the cell as its parent, and the cell has the
    // root. Each answer asked of the inner one has to pass through the cell.
    auto cell = fw::Make<TestSubDocument>(root.get());
    auto inner = fw::Make<TestSubDocument>(cell.get());
    root->Options = {qxoTagsArePChars};
    EXPECT_EQ(inner->GetRootProperties(), root->RootProperties.get());
    EXPECT_EQ(inner->GetRootEvents(), root->RootEvents.get());
    EXPECT_EQ(inner->GetQXStyle(), root->Style.get());
    EXPECT_EQ(inner->GetOptions(), TQXOptions{qxoTagsArePChars});
    EXPECT_EQ(inner->GetAbsoluteRootData(), root.get());
    root->RootProperties->NoteText = u"*";
    EXPECT_EQ(inner->GetNoteText(), u"*");
    // Moving the cell to another root moves every answer with it.
    cell->Parent = other.get();
    // Only the cell's parent was changed; the inner document was not told. An answer kept from the
    // calls above would still name the first root.
    EXPECT_EQ(inner->GetRootProperties(), other->RootProperties.get());
    EXPECT_EQ(inner->GetQXStyle(), other->Style.get());
    EXPECT_EQ(inner->GetOptions(), TQXOptions());
    EXPECT_EQ(inner->GetTopLevelChosenQXData(), inner.get());

    // A document with no root answers for itself.
    auto lone = fw::Make<testing::TestData>();
    // Without root properties the getters fall back to fixed answers, "?" for the note text and 96
    // pixels per inch, instead of reading through null.
    EXPECT_EQ(lone->GetRootProperties(), nullptr);
    EXPECT_EQ(lone->GetNoteText(), u"?");
    EXPECT_FLOAT_EQ(lone->GetPixelsPerInch(), 96.0f);
    root->RootProperties->ZoomPercent = 200;
    // The zoom of the root scales the resolution of its nested documents: 96 at 200 percent gives
    // 192.
    EXPECT_FLOAT_EQ(fw::Make<TestSubDocument>(root.get())->GetPixelsPerInch(), 192.0f);
}

TEST(Container, IdentifiersForRtfAndDocxMustBeIntegers)
{
    struct Case {
        TQXSaveFormat format;
        const char16_t* id;
        bool raises;
    };
    // DocX needs a whole number, sign allowed, and does not accept an empty identifier. RTF
    // accepts an empty one but no other text, and HTML takes anything.
    const Case cases[] = {
        {qxsfDocX, u"123", false},
        {qxsfDocX, u"-7", false},
        {qxsfDocX, u"12a", true},
        {qxsfDocX, u"", true},
        {qxsfRTF, u"", false},
        {qxsfRTF, u"x", true},
        {qxsfHTML, u"x", false},
    };
    auto doc = MakeTestDocument();
    DocBuilder(*doc).Text(u"a");
    for (const auto& c : cases) {
        TQXUnicodeString givenId = c.id;
        // The handler plays the host and supplies the identifier. It holds givenId by reference,
        // so it is set again on every pass for that pass's own value.
        doc->Events.OnWriteObjectProperties
            = [&](fw::TObject*, TCustomQXData*, int, TQXSaveFormat, TQXObjectExportProperties& p) { p.Id = givenId; };
        TQXObjectExportProperties props;
        if (c.raises)
            EXPECT_THROW(doc->GetObjectPropertiesForSaving(0, c.format, props), EFolianError);
        else
            EXPECT_NO_THROW(doc->GetObjectPropertiesForSaving(0, c.format, props));
    }
}

TEST(Container, TextOfOneFormatIsLeftOutOfOthers)
{
    auto doc = MakeTestDocument();
    auto& styles = *doc->Style->TextStyles();
    const int plain = 0;
    const int html = doc->Style->AddTextStyle();
    styles.Items(html)->Options = {qxteoHTMLCode};
    const int mixed = doc->Style->AddTextStyle();
    // A style may be marked for more than one format at once, here HTML and RTF, and be hidden as
    // well.
    styles.Items(mixed)->Options = {qxteoHTMLCode, qxteoRTFCode, qxteoHidden};
    EXPECT_TRUE(doc->ShouldSaveTextToFormat(plain, qxteoRTFCode));
    EXPECT_TRUE(doc->ShouldSaveTextToFormat(html, qxteoHTMLCode));
    EXPECT_FALSE(doc->ShouldSaveTextToFormat(html, qxteoRTFCode));
    // Text with this style is left out everywhere, even of the two formats it is marked for.
    for (auto code : {qxteoHTMLCode, qxteoRTFCode, qxteoDocXCode, qxteoDocXInRunCode})
        EXPECT_FALSE(doc->ShouldSaveTextToFormat(mixed, code));

    // The length is given because the text contains zero characters; without it the string would
    // end after "a". Each zero, the last one included, becomes a question mark.
    TQXAnsiString s("a\0b\0", 4);
    TCustomQXData::Replace0(s);
    EXPECT_EQ(s, "a?b?");
}

TEST(Container, DelimitersAndColoursComeFromTheRoot)
{
    auto root = MakeTestDocument();
    auto cell = fw::Make<TestSubDocument>(root.get());
    // Tab and the no-break space are among the delimiters a new root starts with. The cell has no
    // list of its own and reads the root's.
    EXPECT_TRUE(cell->IsDelimiterW(u'\t'));
    EXPECT_TRUE(cell->IsDelimiterW(u'\u00A0'));
    EXPECT_FALSE(cell->IsDelimiterW(u'a'));
    // Setting the list replaces it and does not add to it, so the space stops being a delimiter.
    root->RootProperties->Delimiters = u"a";
    EXPECT_TRUE(cell->IsDelimiterW(u'a'));
    EXPECT_FALSE(cell->IsDelimiterW(u' '));
    // The index counts from 1, so 2 means the "a". Indexes 0 and 3 lie outside the text and give
    // false, not an error.
    EXPECT_TRUE(cell->IsDelimiter(u"xa", 2));
    EXPECT_FALSE(cell->IsDelimiter(u"xa", 3));
    EXPECT_FALSE(cell->IsDelimiter(u"xa", 0));

    auto& props = *root->RootProperties;
    EXPECT_EQ(cell->GetActualColor(0xFF000000), 0xFF000000u);
    EXPECT_EQ(cell->GetScreenColorMode(), qxcmColor);
    props.UseThemes = true;
    props.TextColor = 0xFF112233;
    // With themes on, exactly opaque black stands for the theme's text colour. A colour one step
    // away, 0xFF000001, is left as it is.
    EXPECT_EQ(cell->GetActualColor(0xFF000000), 0xFF112233u);
    EXPECT_EQ(cell->GetActualColor(0xFF000001), 0xFF000001u);
    EXPECT_EQ(cell->GetScreenColorMode(), qxcmFMXThemeColor);
    props.DarkMode = true;
    EXPECT_EQ(cell->GetActualColor(0xFF336699), QX_InvertLuminance(0xFF336699));
}

/// A page-layout host that records what the documents tell it.
class RecordingHost final : public IQXPaginexInterface {
public:
    virtual ~RecordingHost() = default;
    std::vector<std::string> Calls;
    fw::TControl* GetControl() override { return nullptr; }
    TQXColorMode GetColorMode() override { return qxcmGrayScale; }
    // Answering yes for every event means that no notice is held back for want of a handler.
    bool IsEventAssigned(TQXHostEvent) override { return true; }
    void BeforeSaving(fw::TControl*) override { Calls.push_back("before saving"); }
    void AfterReadNote(TCustomQXData*, int itemNo) override { Calls.push_back("note " + std::to_string(itemNo)); }
};

TEST(Container, APageLayoutHostIsToldAndAskedWhenThereIsOne)
{
    auto root = MakeTestDocument();
    auto cell = fw::Make<TestSubDocument>(root.get());
    // Without a host both calls must do nothing. They leave no trace in the calls compared below.
    cell->DoBeforeSaving();
    cell->AfterReadNote(cell.get(), 1);
    RecordingHost host;
    root->Host = &host;
    cell->DoBeforeSaving(); // not a root document
    root->DoBeforeSaving();
    cell->AfterReadNote(cell.get(), 3);
    // The note read in the cell reaches the host through the root, with its item number. Saving is
    // announced by the root document alone, so it appears once.
    EXPECT_EQ(host.Calls, (std::vector<std::string>{"before saving", "note 3"}));
    // The host's colour mode takes the place of the one the root would give, for nested documents
    // too.
    EXPECT_EQ(cell->GetScreenColorMode(), qxcmGrayScale);
    EXPECT_EQ(cell->GetActualColor(0xFF336699), QX_GetColor(nullptr, 0xFF336699, qxcmGrayScale, false));
}

TEST(Container, ProgressIsReportedForLongOperationsOnly)
{
    auto root = MakeTestDocument();
    auto cell = fw::Make<TestSubDocument>(root.get());
    std::vector<std::pair<TQXProgressStage, int>> reports;
    int progress = -1;
    // Nobody listens yet, so no progress is started even for a large total. The counter is still
    // set to 0.
    EXPECT_FALSE(cell->SaveProgressInit(progress, 5000, qxloQXFWrite));
    EXPECT_EQ(progress, 0);
    root->Events.OnProgress = [&](fw::TObject*, TQXLongOperation, TQXProgressStage stage, int percent) {
        reports.emplace_back(stage, percent);
    };
    // With a handler present, a total of 1000 is still too small to be worth reporting.
    EXPECT_FALSE(cell->SaveProgressInit(progress, 1000, qxloQXFWrite));
    ASSERT_TRUE(cell->SaveProgressInit(progress, 100'000'000, qxloQXFWrite));
    // The first three positions are all below one percent and give 0, the value progress already
    // has, so they are not reported. 50'000'000 gives 50, and the last gives 99 because the
    // fraction is dropped. A position times 100 can pass the range of a 32-bit int: 50'000'000
    // would give 5'000'000'000.
    for (int position : {1000, 500'000, 999'999, 50'000'000, 99'999'999})
        cell->SaveProgressRun(progress, position, 100'000'000, qxloQXFWrite);
    cell->SaveProgressDone(qxloQXFWrite);
    EXPECT_EQ(reports,
        (std::vector<std::pair<TQXProgressStage, int>>{
            {qxpstgStarting, 0}, {qxpstgRunning, 50}, {qxpstgRunning, 99}, {qxpstgEnding, 0}}));
}

} // namespace
} // namespace folian

namespace folian {
namespace {

/// A page-number field: listed among the tree's print fields.
class FieldItem : public TCustomQXItemInfo {
    FW_CLASS(FieldItem, TCustomQXItemInfo)

public:
    explicit FieldItem(TCustomQXData* qxData) : TCustomQXItemInfo(qxData) { StyleNo = -300; }
    bool GetBoolValue(TQXItemBoolProperty prop) const override
    {
        // Claims to be a print field and leaves every other property to the base class.
        return prop == qxbpIsPrintField || TCustomQXItemInfo::GetBoolValue(prop);
    }
};

/// An item that cannot be kept, like a control item without its control.
class InvalidItem : public TCustomQXItemInfo {
    FW_CLASS(InvalidItem, TCustomQXItemInfo)

public:
    explicit InvalidItem(TCustomQXData* qxData) : TCustomQXItemInfo(qxData) { StyleNo = -301; }
    bool GetBoolValue(TQXItemBoolProperty prop) const override
    {
        // Denies being valid, whatever the base class would say, and passes on all other
        // questions.
        return prop != qxbpValid && TCustomQXItemInfo::GetBoolValue(prop);
    }
};

TEST(MovingItems, DrainingMovesTheItemsWithTheirCheckpoints)
{
    auto doc = MakeTestDocument();
    DocBuilder(*doc).Para(1).Text(u"a").Checkpoint(u"x").Text(u"b");
    auto victim = MakeTestDocument();
    DocBuilder(*victim).Para(2).Text(u"c", 1).Checkpoint(u"y").Line().Text(u"d").Checkpoint(u"z").Para(3).Text(u"e");
    victim->GetItem(0)->ItemOptions.Include(qxioSameAsPrev); // continues the line it is added to
    victim->AddCheckpoint(u"pending", false, {});
    // Draining empties the victim's list, so the pointers are taken beforehand to show that the
    // same objects arrive.
    std::vector<TCustomQXItemInfo*> moved{victim->GetItem(0), victim->GetItem(1), victim->GetItem(2)};

    doc->DrainFrom(victim.get());
    // "c" was built in paragraph style 2 but continues the line of "b", so it takes over style 1.
    // "d" and "e" start a line and a paragraph and keep their own styles. The count of 4 is x, y,
    // z and the pending one.
    EXPECT_EQ(Describe(*doc),
        (std::vector<std::string>{"P1 TQXTextItemInfo 0 \"a\" cp=x", "-1 TQXTextItemInfo 0 \"b\"",
            "-1 TQXTextItemInfo 1 \"c\" cp=y", "L2 TQXTextItemInfo 0 \"d\" cp=z", "P3 TQXTextItemInfo 0 \"e\"",
            "checkpoints 4 pending=pending"}));
    EXPECT_EQ(testing::CheckpointChain(*doc), (std::vector<std::string>{"x@0", "y@2", "z@3"}));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(doc->GetItem(i + 2), moved[i]) << "the same objects move";
    EXPECT_EQ(Describe(*victim), (std::vector<std::string>{"checkpoints 0"}));
    EXPECT_EQ(victim->FirstCP, nullptr);
    EXPECT_FALSE(victim->State.Has(qxstPreserveSoftPageBreaks));

    // This document's pending checkpoint goes to the first item drained, and the victim's is taken over.
    auto second = MakeTestDocument();
    DocBuilder(*second).Para().Text(u"f");
    second->AddCheckpoint(u"other", false, {});
    doc->DrainFrom(second.get());
    // Items 0 to 4 were there before, so the drained "f" is item 5.
    EXPECT_EQ(doc->GetItem(5)->Checkpoint->Name, u"pending");
    EXPECT_EQ(doc->NotAddedCP->Name, u"other");
    EXPECT_EQ(doc->CPCount, 5);
    EXPECT_EQ(second->CPCount, 0);
    // When this document still has one, the victim's goes.
    auto third = MakeTestDocument();
    third->AddCheckpoint(u"third", false, {});
    // The victim has no items, so there is nothing that "other" could be attached to and it keeps
    // the place. The count stays at 5: x, y, z, pending and other.
    doc->DrainFrom(third.get());
    EXPECT_EQ(doc->NotAddedCP->Name, u"other");
    EXPECT_EQ(doc->CPCount, 5);
    EXPECT_EQ(third->NotAddedCP, nullptr);
    doc->DrainFrom(nullptr);
}

TEST(MovingItems, DrainingFromAnotherTreeTakesItsPrintFieldsOffThatTreesList)
{
    auto doc = MakeTestDocument();
    auto victim = MakeTestDocument();
    DocBuilder(*victim).Para().Item(fw::Make<FieldItem>(victim.get()));
    victim->AddPrintFieldInList(0);
    ASSERT_NE(victim->PrintFields, nullptr);
    auto* field = victim->GetItem(0);
    doc->DrainFrom(victim.get());
    // The list is gone altogether once its last entry is taken off, not kept empty.
    EXPECT_EQ(victim->PrintFields, nullptr);
    ASSERT_NE(doc->PrintFields, nullptr);
    EXPECT_TRUE(doc->PrintFields->Contains(field));

    // Within one tree the entry stays where it is.
    auto cell = fw::Make<TestSubDocument>(doc.get());
    testing::DocBuilder(*cell).Para().Item(fw::Make<FieldItem>(cell.get()));
    cell->AddPrintFieldInList(0);
    auto* cellField = cell->GetItem(0);
    doc->DrainFrom(cell.get());
    // The nested cell had already entered its field in the list of this root. Adding it again on
    // draining would make three entries.
    EXPECT_EQ(doc->PrintFields->Count(), 2);
    EXPECT_EQ(doc->PrintFields->Items(1), cellField);
}

TEST(MovingItems, AppendingCopiesAndLeavesTheSource)
{
    auto doc = MakeTestDocument();
    DocBuilder(*doc).Para().Text(u"a").Checkpoint(u"x");
    auto source = MakeTestDocument();
    DocBuilder(*source)
        .Para(1)
        .Text(u"b")
        .Checkpoint(u"y")
        .Item(fw::Make<InvalidItem>(source.get()), u"bad")
        .Checkpoint(u"lost")
        .Item(fw::Make<FieldItem>(source.get()), u"page")
        .Para(2)
        .Text(u"c")
        .Checkpoint(u"z");
    // A full description taken beforehand shows any change that copying might make to the source.
    const auto sourceBefore = Describe(*source);

    doc->AppendFrom(source.get());
    EXPECT_EQ(Describe(*source), sourceBefore);
    // The item that is not valid is left out, and its checkpoint "lost" goes with it, so three
    // checkpoints remain. The field behind it still continues the line of "b".
    EXPECT_EQ(Describe(*doc),
        (std::vector<std::string>{"P0 TQXTextItemInfo 0 \"a\" cp=x", "P1 TQXTextItemInfo 0 \"b\" cp=y",
            "-1 FieldItem -300 \"page\"", "P2 TQXTextItemInfo 0 \"c\" cp=z", "checkpoints 3"}));
    EXPECT_EQ(testing::CheckpointChain(*doc), (std::vector<std::string>{"x@0", "y@1", "z@3"}));
    ASSERT_NE(doc->PrintFields, nullptr);
    // The entry is the copied item in this document and not the source's field. The source never
    // listed its own, so appending itself has to enter the copy.
    EXPECT_TRUE(doc->PrintFields->Contains(doc->GetItem(2)));
    EXPECT_EQ(doc->PrintFields->Count(), 1);
}

} // namespace
} // namespace folian
