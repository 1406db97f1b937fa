// Absolute item numbers of a document tree.

#include "document/NestedDocuments.h"
#include "document/fmxQXSer.h"
#include "support/DocBuilder.h"

#include "foundation/fmxQXTypes.h"

#include <gtest/gtest.h>

namespace folian {
namespace {

using testing::DocBuilder;
using testing::HolderItem;
using testing::MakeTestDocument;

// One place in the document tree. An item with nested documents has two numbers, and After tells
// them apart: false is the one before its nested content, true the one behind it.
struct Position {
    TCustomQXData* Data;
    int ItemNo;
    bool After;
    bool operator==(const Position&) const = default;
};

// Without nested documents an item takes exactly one number, so absolute and local numbers agree.
TEST(Serializer, PlainDocument)
{
    auto doc = MakeTestDocument();
    DocBuilder(*doc).Para().Text(u"a").Text(u"b").Para().Text(u"c");
    TQXSerializer ser(doc.get());
    EXPECT_EQ(ser.AbsItemCount, 3);
    int abs = -1;
    ser.QXToAbsolute(doc.get(), 1, false, abs);
    EXPECT_EQ(abs, 1);
}

TEST(Serializer, NestedDocumentsLieBetweenTheTwoNumbersOfTheirItem)
{
    auto doc = MakeTestDocument();
    auto holder = fw::Make<HolderItem>(doc.get());
    TCustomQXData* first = &holder->AddDocument(doc.get());
    TCustomQXData* second = &holder->AddDocument(doc.get());
    DocBuilder(*static_cast<testing::TestData*>(first)).Para().Text(u"x");
    DocBuilder(*static_cast<testing::TestData*>(second)).Para().Text(u"y");
    // The holder is moved into the document, but first and second still point at its nested
    // documents, which it goes on owning.
    DocBuilder(*doc).Para().Text(u"A").Item(std::move(holder)).Text(u"B");
    TQXSerializer ser(doc.get());
    // Three root items give 3 numbers, the two nested texts add 2, and the holder's second number
    // makes 6.
    ASSERT_EQ(ser.AbsItemCount, 6);

    TCustomQXData* root = doc.get();
    const Position expected[] = {
        {root, 0, false}, {root, 1, false}, {first, 0, false}, {second, 0, false}, {root, 1, true}, {root, 2, false}};
    // In order (the cached run), then backwards (a search each time).
    for (int pass = 0; pass < 2; ++pass)
        for (int k = 0; k < 6; ++k) {
            // The first pass asks for 0 to 5 and the second for 5 to 0, so both ways of finding a
            // position must give the same answers.
            int abs = pass == 0 ? k : 5 - k;
            Position got{nullptr, -1, false};
            ser.AbsoluteToQX(abs, got.Data, got.ItemNo, got.After);
            EXPECT_EQ(got, expected[abs]) << abs;
            int back = -1;
            ser.QXToAbsolute(got.Data, got.ItemNo, got.After, back);
            EXPECT_EQ(back, abs);
        }
}

TEST(Serializer, PositionsOutsideTheTreeFail)
{
    auto doc = MakeTestDocument();
    DocBuilder(*doc).Para().Text(u"a");
    auto stranger = MakeTestDocument();
    TQXSerializer ser(doc.get());
    int abs = 0;
    try {
        ser.QXToAbsolute(stranger.get(), 0, false, abs);
        ADD_FAILURE() << "no error";
    } catch (const EFolianError& e) {
        EXPECT_EQ(TQXUnicodeString(e.Message()), u"QXToAbsolute failed");
    }
    // The output is set to -1 even though the call throws, so the earlier 0 cannot be mistaken for
    // a result.
    EXPECT_EQ(abs, -1);
    TCustomQXData* data = nullptr;
    int itemNo = 0;
    bool after = false;
    EXPECT_THROW(ser.AbsoluteToQX(-1, data, itemNo, after), EFolianError);
    // With one item, 0 is the item and 1 is the end of the root, so 2 is the first number that
    // fails.
    EXPECT_THROW(ser.AbsoluteToQX(2, data, itemNo, after), EFolianError); // past the end of the root
    EXPECT_THROW(ser.Items(ser.Count()), fw::EListError);
    DocBuilder(*doc).Text(u"b");
    // The numbering does not follow edits by itself. After the rebuild, 1 means the new item and
    // no longer the end.
    ser.Rebuild();
    ser.AbsoluteToQX(1, data, itemNo, after);
    EXPECT_EQ(itemNo, 1);
}

// The end of the root (its item count) has a number too, and it converts back, also in an empty document and
// after an item with nested documents.
TEST(Serializer, TheEndOfTheRootConvertsBothWays)
{
    auto empty = MakeTestDocument();
    auto table = MakeTestDocument();
    auto holder = fw::Make<HolderItem>(table.get());
    DocBuilder(*static_cast<testing::TestData*>(&holder->AddDocument(table.get()))).Para().Text(u"x");
    DocBuilder(*table).Para().Text(u"A").Item(std::move(holder));
    for (TCustomQXData* root : {empty.get(), table.get()}) {
        TQXSerializer ser(root);
        int abs = -1;
        ser.QXToAbsolute(root, root->GetItemCount(), false, abs);
        // The end takes the number after the last item: 0 in the empty document and 4 in the
        // other, where A is 0, the holder 1 and 3, and the nested text 2.
        EXPECT_EQ(abs, ser.AbsItemCount);
        // After starts as true, so the comparison also proves that AbsoluteToQX sets it to false
        // for the end position.
        Position got{nullptr, -1, true};
        ser.AbsoluteToQX(abs, got.Data, got.ItemNo, got.After);
        EXPECT_EQ(got, (Position{root, root->GetItemCount(), false}));
    }
}

} // namespace
} // namespace folian
