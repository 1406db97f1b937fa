// Paragraph ranges, caret steps, hidden items, searching and comparing across nested documents,
// enumeration, direction and rotation.

#include "document/NestedDocuments.h"
#include "document/fmxCQXData.h"
#include "support/DocBuilder.h"

#include "foundation/fmxQXStr.h"
#include "items/fmxQXItem.Tab.h"
#include "items/fmxQXItem.Text.h"
#include "style/fmxQXStyle.TextStyles.h"
#include "style/fmxQXStyle.h"

#include <gtest/gtest.h>

namespace folian {
namespace {

using testing::DocBuilder;
using testing::HolderItem;
using testing::MakeTestDocument;
using testing::NestedDocument;

// A bare item with the style number of a list marker. It lets the tests look for a class by its
// class information and check how markers count when items are hidden.
class MarkerLike : public TCustomQXItemInfo {
    FW_CLASS(MarkerLike, TCustomQXItemInfo)

public:
    explicit MarkerLike(TCustomQXData* qxData) : TCustomQXItemInfo(qxData) { StyleNo = qxikListMarker; }
};

/// Main document: marker "m0", holder (two documents: "x" "m1"; "y"), text "b".
struct Tree {
    // First, Second and the marker pointers own nothing. They point into the tree held by Doc and
    // are valid as long as this struct keeps it.
    fw::Owned<testing::TestDocument> Doc = MakeTestDocument();
    NestedDocument* First = nullptr;
    NestedDocument* Second = nullptr;
    TCustomQXItemInfo* Marker0 = nullptr;
    TCustomQXItemInfo* Marker1 = nullptr;

    Tree()
    {
        // The holder is filled while it is still a local object, because it is handed over to the
        // main document below. The nested documents are reached through First and Second from then
        // on.
        auto holder = fw::Make<HolderItem>(Doc.get());
        First = &holder->AddDocument(Doc.get());
        Second = &holder->AddDocument(Doc.get());
        DocBuilder(*First).Para().Text(u"x").Item(fw::Make<MarkerLike>(First), u"m1");
        Marker1 = First->GetItem(1);
        DocBuilder(*Second).Para().Text(u"y");
        // The main document ends up with the marker at index 0, the holder at 1 and "b" at 2, the
        // numbers the tests use.
        DocBuilder(*Doc).Para().Item(fw::Make<MarkerLike>(Doc.get()), u"m0").Item(std::move(holder)).Text(u"b");
        Marker0 = Doc->GetItem(0);
    }
};

TEST(Navigation, ParagraphAndLineRanges)
{
    auto doc = MakeTestDocument();
    // The items are a 0, b 1, c 2, d 3, e 4 and f 5. The second paragraph covers 1 to 4, and the
    // line break before "d" divides it into the sections 1 to 2 and 3 to 4.
    DocBuilder(*doc).Para().Text(u"a").Para().Text(u"b").Text(u"c").Line().Text(u"d").Text(u"e").Para().Text(u"f");
    EXPECT_EQ(doc->GetFirstParaItem(3), 1);
    EXPECT_EQ(doc->GetFirstParaSectionItem(3), 3);
    EXPECT_EQ(doc->GetFirstParaSectionItem(4), 3);
    EXPECT_EQ(doc->GetLastParaItem(1), 4);
    EXPECT_EQ(doc->GetLastParaItem(5), 5);
    int first = -1, last = -1;
    // The range 2 to 3 lies inside one paragraph and grows at both ends to 1 to 4. Expanding to
    // sections stops at the line break, so 4 to 4 below becomes 3 to 4.
    doc->ExpandToPara(2, 3, first, last);
    EXPECT_EQ(std::pair(first, last), std::pair(1, 4));
    doc->ExpandToParaSection(4, 4, first, last);
    EXPECT_EQ(std::pair(first, last), std::pair(3, 4));
}

TEST(Navigation, CaretStepsOverWholeCharacters)
{
    // Caret positions count UTF-16 units from 1: "a" is at 1, the surrogate pair at 2 and 3, "e"
    // at 4, its combining accent at 5 and "x" at 6. Positions 3 and 5 lie inside a character, so
    // no step may end there.
    const TQXUnicodeString s = u"a\U0001F600e\u0301x";
    EXPECT_EQ(TCustomQXData::NextCharStr(s, 1), 2);
    EXPECT_EQ(TCustomQXData::NextCharStr(s, 2), 4); // a surrogate pair
    EXPECT_EQ(TCustomQXData::NextCharStr(s, 4), 6); // a combining mark
    // Position 1 is the start of the text, so stepping back stays there.
    EXPECT_EQ(TCustomQXData::PrevCharStr(s, 1), 1);
    EXPECT_EQ(TCustomQXData::PrevCharStr(s, 4), 2);
    EXPECT_EQ(TCustomQXData::PrevCharStr(s, 6), 4);
    auto doc = MakeTestDocument();
    DocBuilder(*doc).Para().Text(s);
    EXPECT_EQ(doc->NextChar(0, 2), 4);
    EXPECT_EQ(doc->PrevChar(0, 4), 2);
}

TEST(Navigation, HiddenItems)
{
    auto doc = MakeTestDocument();
    doc->Style->TextStyles()->Items(1)->Options.Include(qxteoHidden);
    // An item is hidden either by the option of its text style, as the text is, or by its own
    // Hidden field, as this tab is.
    auto hiddenTab = fw::Make<TQXTabItemInfo>(doc.get());
    hiddenTab->Hidden = true;
    // The three lines are items 0 to 2 (marker, hidden text, hidden tab), 3 and 4 (marker, empty
    // text) and 5 (a lone marker). A marker's own Hidden field is never set; whether it counts as
    // hidden depends on what follows it on its line.
    DocBuilder(*doc)
        .Para()
        .Item(fw::Make<MarkerLike>(doc.get()))
        .Text(u"hidden", 1)
        .Item(std::move(hiddenTab))
        .Para()
        .Item(fw::Make<MarkerLike>(doc.get()))
        .Text(u"", 0)
        .Para()
        .Item(fw::Make<MarkerLike>(doc.get()));
    EXPECT_TRUE(doc->IsHiddenItem(1));
    EXPECT_TRUE(doc->IsHiddenItem(2));
    EXPECT_TRUE(doc->IsHiddenItem(0)); // only hidden items follow on its line
    EXPECT_FALSE(doc->IsHiddenItem(3)); // an empty visible item follows
    EXPECT_FALSE(doc->IsHiddenItem(4));
    EXPECT_TRUE(doc->IsHiddenItem(5)); // the last item
}

TEST(Navigation, FindingItemsAcrossNestedDocuments)
{
    Tree tree;
    const fw::TClassInfo* marker = MarkerLike::StaticClass();
    // The search leaves out the starting item and goes backwards through the tree: earlier items
    // of the document, earlier documents of the same holder, then the items before the holder in
    // the parent.
    EXPECT_EQ(tree.Second->FindPreviousItem(0, marker), tree.Marker1); // an earlier document of the holder
    EXPECT_EQ(tree.First->FindPreviousItem(0, marker), tree.Marker0); // up to the main document
    EXPECT_EQ(tree.Doc->FindPreviousItem(2, marker), tree.Marker1); // into the holder, last document first
    // The holder can be a match itself, not just the items inside it.
    EXPECT_EQ(tree.Doc->FindPreviousItem(2, HolderItem::StaticClass()), tree.Doc->GetItem(1));
    EXPECT_EQ(tree.Doc->FindPreviousItem(2, TQXTabItemInfo::StaticClass()), nullptr);

    // The result is an index in the document the call is made on. An item nested in the holder
    // gives the holder's index, 1, and a search that starts at 2 is already past it and gives -1.
    EXPECT_EQ(tree.Doc->FindItemLocalLocationFrom(0, tree.Second->GetItem(0)), 1);
    EXPECT_EQ(tree.Doc->FindItemLocalLocationFrom(2, tree.Second->GetItem(0)), -1);
    EXPECT_EQ(tree.Doc->FindItemLocalLocationFrom(0, tree.Doc->GetItem(2)), 2);
    EXPECT_EQ(tree.Second->GetAbsoluteRootItemNo(0), 1);
    EXPECT_EQ(tree.Doc->GetAbsoluteRootItemNo(2), 2);
}

TEST(Navigation, ComparingPositionsOfATree)
{
    Tree tree;
    TCustomQXData* doc = tree.Doc.get();
    // The sign follows the order of the tree: a holder comes before its content, its documents
    // follow one another, and the content comes before the next item of the parent. Swapping the
    // arguments swaps the sign.
    EXPECT_GT(QXCompareLocations(tree.First, 0, doc, 1), 0); // inside item 1 comes after item 1
    EXPECT_LT(QXCompareLocations(doc, 1, tree.First, 0), 0);
    EXPECT_LT(QXCompareLocations(tree.First, 1, doc, 2), 0);
    EXPECT_LT(QXCompareLocations(tree.First, 1, tree.Second, 0), 0);
    EXPECT_GT(QXCompareLocations(tree.Second, 0, tree.First, 1), 0);
    EXPECT_EQ(QXCompareLocations(doc, 2, doc, 2), 0);
    EXPECT_LT(QXCompareLocations(tree.First, 0, tree.First, 1), 0);

    // Positions in two separate trees have no order, so comparing them raises an error instead of
    // returning a number.
    auto stranger = MakeTestDocument();
    try {
        QXCompareLocations(tree.First, 0, stranger.get(), 0);
        ADD_FAILURE() << "no error";
    } catch (const EFolianError& e) {
        EXPECT_EQ(TQXUnicodeString(e.Message()), errQXCompare);
    }
}

TEST(Navigation, EnumerationWalksNestedDocumentsAndStops)
{
    Tree tree;
    std::vector<std::string> seen;
    auto record = [&](TCustomQXData* data, int itemNo) {
        const auto& text = data->GetItemTextW(itemNo);
        seen.emplace_back(text.begin(), text.end());
    };
    int calls = 0;
    // The last parameter is left alone here, so the walk goes on to the end and returns true. The
    // count is passed by reference and adds up in calls across all documents.
    TQXEnumItemsProc all = [&](TCustomQXData* data, int itemNo, int& count, const TQXUnicodeString&, bool&) {
        record(data, itemNo);
        ++count;
    };
    EXPECT_TRUE(tree.Doc->EnumItems(all, calls, {}));
    // A holder is reported before its content; its own text is empty, which gives the "" between
    // "m0" and "x".
    EXPECT_EQ(seen, (std::vector<std::string>{"m0", "", "x", "m1", "y", "b"}));
    EXPECT_EQ(calls, 6);

    seen.clear();
    TQXEnumItemsProc stopAtX = [&](TCustomQXData* data, int itemNo, int&, const TQXUnicodeString&, bool& go) {
        record(data, itemNo);
        // Setting the flag to false at "x" ends the whole walk, not only the nested document, and
        // makes EnumItems return false.
        go = data->GetItemTextW(itemNo) != u"x";
    };
    EXPECT_FALSE(tree.Doc->EnumItems(stopAtX, calls, {}));
    EXPECT_EQ(seen, (std::vector<std::string>{"m0", "", "x"}));

    // The extended form: not inside the holder, and an item deleted by the callback is looked at again.
    seen.clear();
    TQXEnumItemsProcEx ex = [&](TCustomQXData* data, int& itemNo, void*&, bool& goInside, bool&, bool& deleted) {
        record(data, itemNo);
        goInside = false;
        // The text is compared before the deletion, because the item is gone afterwards. With
        // deleted set, the walk stays at index 0, where the holder now is; advancing would skip
        // it.
        deleted = data->GetItemTextW(itemNo) == u"m0";
        if (deleted)
            data->DeleteItems(itemNo, 1);
    };
    EXPECT_TRUE(tree.Doc->EnumItemsEx(ex, nullptr, 0));
    EXPECT_EQ(seen, (std::vector<std::string>{"m0", "", "b"}));
}

TEST(Navigation, DirectionOfItems)
{
    auto doc = MakeTestDocument();
    doc->Style->TextStyles()->Items(1)->BiDiMode = qxbdRightToLeft;
    // Digits, spaces and the full stop have no strong direction. The first strong character is the
    // "a" and the last is a Hebrew letter, so the first item starts left to right and ends right
    // to left.
    DocBuilder(*doc).Para().Text(u"1 abc \u05D0\u05D1 .", 0).Text(u"x", 1).Text(u"123", 0);
    TQXBiDiMode start = qxbdUnspecified, ending = qxbdUnspecified;
    doc->GetItemBiDiModeEx(0, start, ending);
    EXPECT_EQ(start, qxbdLeftToRight);
    EXPECT_EQ(ending, qxbdRightToLeft);
    // The direction of the style comes first: the Latin "x" would otherwise read left to right.
    EXPECT_EQ(doc->GetItemBiDiMode(1), qxbdRightToLeft);
    EXPECT_EQ(doc->GetItemBiDiMode(2), doc->GetBiDiMode());
    doc->GetItemBiDiModeEx(2, start, ending); // no strong character: the item's mode
    EXPECT_EQ(start, doc->GetBiDiMode());
    EXPECT_EQ(ending, doc->GetBiDiMode());
}

TEST(Navigation, RotationAddsUpOverParents)
{
    auto doc = MakeTestDocument();
    auto outerHolder = fw::Make<HolderItem>(doc.get());
    NestedDocument& outer = outerHolder->AddDocument(doc.get());
    // The outer document is turned by 180 and the cell by 270. Together that is 450, which is 90
    // after a full turn.
    outer.Rotation = qxrot180;
    auto innerHolder = fw::Make<HolderItem>(&outer);
    NestedDocument& cell = innerHolder->AddDocument(&outer);
    cell.Rotation = qxrot270;
    DocBuilder(outer).Para().Item(std::move(innerHolder));
    DocBuilder(*doc).Para().Item(std::move(outerHolder));
    EXPECT_EQ(cell.GetRealRotation(true), qxrot90);
    // Without the parents only the cell's own 270 counts.
    EXPECT_EQ(cell.GetRealRotation(false), qxrot270);
    EXPECT_TRUE(cell.IsVerticalText());
    // The cell is vertical either way, by its own 270 and by the total of 90. The outer document's
    // 180 leaves its lines horizontal.
    EXPECT_TRUE(cell.IsReallyVerticalText());
    EXPECT_FALSE(outer.IsReallyVerticalText());
    EXPECT_TRUE(cell.IsRotationUsed());
    // Use of rotation is looked up towards the parents, not down: the main document contains
    // rotated ones but is not rotated itself.
    EXPECT_FALSE(doc->IsRotationUsed());
}

} // namespace
} // namespace folian
