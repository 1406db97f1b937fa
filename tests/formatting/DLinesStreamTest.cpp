// The formatting cache stream of a record list, with the blocks that items append to it.
#include "formatting/fmxDLines.h"

#include "framework/core/fwStream.h"
#include "items/fmxQXItem.List.h"
#include "items/fmxQXItem.Text.h"

#include <gtest/gtest.h>

namespace folian {
namespace {

/// An item that keeps a block of its own in the cache stream: the marker -1 and one number.
class TBlockItem : public TQXTextItemInfo {
    FW_CLASS(TBlockItem, TQXTextItemInfo)

public:
    using TQXTextItemInfo::TQXTextItemInfo;

    // Writes 8 bytes. The marker tells the list that an item block follows and not a record.
    void SaveFormattingToStream(fw::TStream& stream, TQXDrawLineInfo* /*dli*/) override
    {
        stream.WriteInt32(-1);
        stream.WriteInt32(Value);
    }
    void LoadFormattingFromStream(fw::TStream& stream) override
    {
        // Only the number is read: the list has already taken the marker when it calls this, so
        // reading it here too would shift the stream by four bytes.
        Value = stream.ReadInt32();
        ++Loads;
    }

    std::int32_t Value = 0;
    // Counts the calls, to show that an item with a block is loaded once.
    int Loads = 0;
};

// The class is chosen at run time, since each one writes a block of its own length. Offsets into
// text count from 1; the item without text pieces is given 0.
fw::Owned<TQXDrawLineInfo> Piece(TQXDrawLineInfoClass cls, int itemNo, int offs, int length, bool fromNewLine)
{
    auto dli = cls.Create();
    dli->SetData(5, 10, itemNo, fromNewLine);
    dli->SetSize(40, 12);
    dli->Offs = offs;
    dli->TextLength = length;
    return dli;
}

TEST(DrawLinesStream, AnEmptyListIsACountAndTheTerminator)
{
    TQXItemList items;
    TQXDrawLines lines;
    fw::TMemoryStream stream;
    lines.SaveToStream(stream, items);
    // Four bytes for the count of 0 and four for the terminator -2.
    EXPECT_EQ(stream.Size(), 8);
    stream.SetPosition(0);
    EXPECT_EQ(stream.ReadInt32(), 0);
    EXPECT_EQ(stream.ReadInt32(), -2);

    // A record put in before loading shows that the load replaces the old contents and does not
    // add to them.
    lines.Add(Piece(fw::ClassOf<TQXDrawLineInfo>(), 0, 1, 0, true));
    stream.SetPosition(0);
    lines.LoadFromStream(stream, items);
    EXPECT_EQ(lines.Count(), 0);
}

TEST(DrawLinesStream, RecordsAndItemBlocksComeBack)
{
    TQXItemList items;
    items.AddObject(u"hello world", fw::Make<TQXTextItemInfo>(nullptr));
    auto block = fw::Make<TBlockItem>(nullptr);
    block->Value = 77;
    auto* blockItem = block.get();
    items.AddObject(u"tab", std::move(block));
    items.AddObject(u"end", fw::Make<TQXTextItemInfo>(nullptr));

    TQXDrawLines lines;
    // The first item is cut into two pieces: six characters from 1 are "hello " and five from 7
    // are "world".
    lines.Add(Piece(fw::ClassOf<TQXJustifyDrawLineInfo>(), 0, 1, 6, true));
    lines.Add(Piece(fw::ClassOf<TQXJustifyDrawLineInfo>(), 0, 7, 5, true));
    lines.Add(Piece(fw::ClassOf<TQXDrawLineInfo>(), 1, 0, 0, false));
    lines.Add(Piece(fw::ClassOf<TQXFloatingDrawLineInfo>(), 2, 1, 3, true));
    // These values go to a justify record because the plain class has no fields to keep them.
    lines[1]->SetSpaceCount(3);
    lines[1]->SetTextWidth(28);
    lines[1]->SetLeftNoExpandIndex(2);

    fw::TMemoryStream stream;
    lines.SaveToStream(stream, items);
    // Count, four records, one item block (written once, after the item's record), terminator.
    EXPECT_EQ(stream.Size(), 4 + (4 + 56) * 2 + (4 + 40) + 8 + (4 + 96) + 4);

    // The saved state is wiped from the items, so that what is checked later can only come from
    // the stream.
    for (auto* item : items)
        item->DrawItemNo = -1;
    blockItem->Value = 0;
    TQXDrawLines back;
    back.Add(Piece(fw::ClassOf<TQXDrawLineInfo>(), 0, 1, 0, true));
    stream.SetPosition(0);
    back.LoadFromStream(stream, items);

    ASSERT_EQ(back.Count(), 4);
    EXPECT_EQ(back[0]->GetStreamingId(), qxdlsiTQXJustifyDrawLineInfo);
    EXPECT_EQ(back[3]->GetStreamingId(), qxdlsiTQXFloatingDrawLineInfo);
    EXPECT_EQ(back[1]->Offs, 7);
    EXPECT_EQ(back[1]->GetSpaceCount(), 3);
    EXPECT_EQ(back[1]->GetTextWidth(), 28);
    EXPECT_EQ(back[1]->GetLeftNoExpandIndex(), 2);
    EXPECT_FALSE(back[2]->FromNewLine);
    EXPECT_EQ(blockItem->Value, 77);
    EXPECT_EQ(blockItem->Loads, 1);
    // An item points to its first record. Item 0 has records 0 and 1 and so keeps 0, which puts
    // item 1 at record 2 and item 2 at record 3.
    EXPECT_EQ(items[0]->DrawItemNo, 0);
    EXPECT_EQ(items[1]->DrawItemNo, 2);
    EXPECT_EQ(items[2]->DrawItemNo, 3);
    EXPECT_EQ(back.GetString(0, items), u"hello ");
    EXPECT_EQ(back.GetString(1, items), u"world");
}

TEST(DrawLinesStream, TheLastItemsBlockComesBeforeTheTerminator)
{
    TQXItemList items;
    auto block = fw::Make<TBlockItem>(nullptr);
    block->Value = 5;
    auto* blockItem = block.get();
    items.AddObject(u"x", std::move(block));
    TQXDrawLines lines;
    lines.Add(Piece(fw::ClassOf<TQXDrawLineInfo>(), 0, 1, 1, true));
    fw::TMemoryStream stream;
    lines.SaveToStream(stream, items);
    // Count, one record of 4 + 40 bytes, the item's block of 8 and the terminator make 60 bytes.
    // With no next record to announce a change of item, the block must still be written and read
    // at the end.
    EXPECT_EQ(stream.Size(), 4 + 44 + 8 + 4);

    stream.SetPosition(0);
    TQXDrawLines back;
    back.LoadFromStream(stream, items);
    EXPECT_EQ(blockItem->Loads, 1);
    EXPECT_EQ(back.Count(), 1);
}

TEST(DrawLinesStream, DamagedStreamsAreRefused)
{
    TQXItemList items;
    items.AddObject(u"abc", fw::Make<TQXTextItemInfo>(nullptr));
    TQXDrawLines lines;
    lines.Add(Piece(fw::ClassOf<TQXDrawLineInfo>(), 0, 1, 3, true));
    fw::TMemoryStream good;
    lines.SaveToStream(good, items);
    // The stream is 52 bytes: the count at 0, the class number at 4, the record's block from 8 and
    // the terminator at 48. Each case below damages one copy.
    auto bytes = fw::RawByteString(good.View());

    // Each call loads into a new list, so a refused stream leaves nothing behind for the next
    // case.
    auto load = [&](fw::RawByteString data) {
        fw::TByteViewStream stream(data);
        TQXDrawLines back;
        back.LoadFromStream(stream, items);
        return back.Count();
    };
    EXPECT_EQ(load(bytes), 1);

    auto badTerminator = bytes;
    // This is the low byte of the terminator, so the records read well and the error comes at the
    // very end, with its own exception class.
    badTerminator[bytes.size() - 4] = 9;
    EXPECT_THROW(load(badTerminator), EQXDrawLinesAssertion);

    auto badClass = bytes;
    // Byte 4 is the low byte of the class number, and 5 belongs to no record class.
    badClass[4] = 5;
    EXPECT_THROW(load(badClass), fw::EReadError);

    auto badItem = bytes;
    badItem[4 + 4 + 16] = 1; // ItemNo 1 of a single item
    EXPECT_THROW(load(badItem), fw::EReadError);

    auto hugeCount = bytes;
    // Byte 3 is the high byte of the count, which turns 1 into 268435457. That must be refused as
    // a read error and not lead to a huge allocation or a long loop.
    hugeCount[3] = 0x10;
    EXPECT_THROW(load(hugeCount), fw::EReadError);

    // Twenty bytes end in the middle of the first record's block.
    EXPECT_THROW(load(bytes.substr(0, 20)), fw::EReadError);
}

TEST(DrawLinesStream, PiecesOfTheText)
{
    TQXItemList items;
    items.AddObject(u"abcdefghij", fw::Make<TQXTextItemInfo>(nullptr));
    TQXDrawLines lines;
    lines.Add(Piece(fw::ClassOf<TQXDrawLineInfo>(), 0, 3, 4, true)); // "cdef"
    EXPECT_EQ(lines.GetString(0, items), u"cdef");
    // Positions within a piece count from 1 as well: from 2 in "cdef" the rest is "def", and two
    // characters from there are "de".
    EXPECT_EQ(lines.GetRightString(0, items, 2), u"def");
    EXPECT_EQ(lines.GetSubString(0, items, 2, 2), u"de");
    // Running past the piece's end gives the rest of the piece only.
    EXPECT_EQ(lines.GetSubString(0, items, 3, 10), u"ef");
}

} // namespace
} // namespace folian
