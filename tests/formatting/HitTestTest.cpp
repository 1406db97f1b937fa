// The item, nested document and word under a point, and moving an offset to the nearer end of its word.

#include "FormattedTestData.h"

#include "framework/drawing/fwBitmap.h"
#include "items/fmxQXItem.Rect.h"
#include "items/fmxQXItemTypes.h"

#include <gtest/gtest.h>

namespace folian {
namespace {

using testing::TestFormattedData;

TEST(HitTest, AnOffsetMovesToTheNearerEndOfItsWord)
{
    auto doc = fw::Make<TestFormattedData>();
    doc->AddText(u"abc def");
    doc->AddText(u"ab cd");
    struct Case {
        int itemNo, offs, expected;
    };
    const Case cases[] = {
        {0, 6, 8}, // "def": both ends one place away, the end wins
        {0, 5, 5}, // just after the start of "def": the start is nearer
        {0, 2, 4}, // "abc" from its second place: the end
        {0, 4, 4}, // at the space: left alone
        {0, 1, 1}, // before the item and after it: left alone
        {0, 8, 8}, {1, 2, 3}, // a word of two characters always goes to its end
    };
    for (const auto& c : cases) {
        int itemNo = c.itemNo;
        int offs = c.offs;
        doc->ShiftToWordBound(itemNo, offs);
        EXPECT_EQ(offs, c.expected) << "item " << c.itemNo << " offset " << c.offs;
    }
}

/// A document of two lines: "hello world" and, below, an item of spaces and a picture.
struct WordsFixture {
    fw::Owned<TestFormattedData> Doc = fw::Make<TestFormattedData>();
    fw::TBitmap Bitmap{300, 100};

    WordsFixture()
    {
        Doc->Canvas = &Bitmap.Canvas();
        Doc->AddText(u"hello world");
        Doc->AddRecord(0, 1, 11, true, 0);
        Doc->DrawItems[0]->Width = 200;
        Doc->AddText(u"   ");
        Doc->AddRecord(1, 1, 3, true, 20);
        auto picture = fw::Make<TQXDefinedRectItemInfo>(Doc.get());
        picture->StyleNo = qxikPicture;
        picture->ItemOptions.Include(qxioSameAsPrev);
        const int pictureNo = Doc->Items()->AddObject(u"photo", std::move(picture));
        Doc->AddRecord(pictureNo, 1, 1, false, 20);
        Doc->DrawItems[2]->Left = 50;
    }
};

TEST(HitTest, AWordIsFoundUnderAPoint)
{
    WordsFixture f;
    struct Case {
        float x, y;
        bool found;
        const char16_t* word;
        int itemNo, offs;
    };
    const Case cases[] = {
        {3, 5, true, u"hello", 0, 1}, {195, 5, true, u"world", 0, 7},
        {0.5f, 25, true, u"", 1, 1}, // over spaces: found, and no word
        {55, 25, true, u"photo", 2, 0}, // a picture gives its text as stored
        {250, 5, false, u"", -1, -1}, // beside the text: nothing strictly under the point
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.x << ", " << c.y);
        TQXUnicodeString word = u"stale";
        int styleNo = -5;
        int itemNo = -1;
        int offs = -1;
        TCustomQXFormattedData* qxData = nullptr;
        EXPECT_EQ(f.Doc->FindWordAt(word, c.x, c.y, styleNo, itemNo, offs, qxData, true), c.found);
        EXPECT_EQ(word, c.word);
        EXPECT_EQ(qxData, f.Doc.get());
        if (c.found) {
            EXPECT_EQ(itemNo, c.itemNo);
            EXPECT_EQ(offs, c.offs);
            EXPECT_EQ(styleNo, f.Doc->GetItemStyle(c.itemNo));
        }
    }
}

/// A table-like item: its cell document covers (10, 10)-(90, 40) of its 100 x 50 record.
class CellOwner : public TQXDefinedRectItemInfo {
public:
    using TQXDefinedRectItemInfo::TQXDefinedRectItemInfo;
    TCustomQXData* Cell = nullptr;
    fw::TPointF Asked;
    TCustomQXData* GetSubQXDataAt(float x, float y, bool) override
    {
        Asked = {x, y};
        return x >= 10 && x < 90 && y >= 10 && y < 40 ? Cell : nullptr;
    }
    bool GetBoolValue(TQXItemBoolProperty prop) const override
    {
        return prop == qxbpHasSubQXData || TQXDefinedRectItemInfo::GetBoolValue(prop);
    }
};

TEST(HitTest, APointInACellFindsTheCellsItemAndABorderTheTable)
{
    fw::TBitmap bitmap(300, 200);
    auto doc = fw::Make<TestFormattedData>();
    doc->Canvas = &bitmap.Canvas();
    doc->AddText(u"above");
    doc->AddRecord(0, 1, 5, true, 0);
    auto owner = fw::Make<CellOwner>(doc.get());
    auto* table = owner.get();
    owner->StyleNo = qxikTable;
    const int tableNo = doc->Items()->AddObject(u"", std::move(owner));
    doc->AddRecord(tableNo, 1, 1, true, 20);
    doc->DrawItems[1]->Width = 100;
    doc->DrawItems[1]->Height = 50;

    auto cell = fw::Make<TestFormattedData>(doc.get());
    cell->Origin = {10, 30}; // the cell's place in the document
    cell->AddText(u"inside");
    cell->AddRecord(0, 1, 6, true, 0);
    table->Cell = cell.get();

    TCustomQXFormattedData* qxData = nullptr;
    int itemNo = -1;
    int offs = -1;
    bool onOwner = true;
    doc->GetItemAtEx(11, 35, qxData, itemNo, offs, false, false, onOwner, false, false);
    EXPECT_FLOAT_EQ(table->Asked.X, 11); // asked relative to the table's record
    EXPECT_FLOAT_EQ(table->Asked.Y, 15);
    EXPECT_EQ(qxData, cell.get());
    EXPECT_EQ(itemNo, 0);
    EXPECT_EQ(offs, 1); // (1, 5) in the cell: before its first character
    EXPECT_FALSE(onOwner);

    doc->GetItemAtEx(95, 65, qxData, itemNo, offs, false, false, onOwner, false, false);
    EXPECT_EQ(qxData, doc.get());
    EXPECT_EQ(itemNo, tableNo);
    EXPECT_EQ(offs, 1);
    EXPECT_TRUE(onOwner);

    doc->GetItemAtEx(5, 5, qxData, itemNo, offs, false, false, onOwner, false, false);
    EXPECT_EQ(qxData, doc.get());
    EXPECT_EQ(itemNo, 0);
    EXPECT_FALSE(onOwner);
}

} // namespace
} // namespace folian
