// Mapping positions between items and draw lines, around wraps, dropped spaces and hidden items.
#include "formatting/fmxQXDrawItemMap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace folian {
namespace {

struct FakeItem {
    bool text = true;
    int length = 0; ///< Text length.
    bool hidden = false;
    int drawItemNo = -1;
    bool marker = false;
};

/// A document of items and their records; records are added per item in order.
class FakeDocument final : public IQXItemPositions {
public:
    /// Adds an item with one record per (Offs, TextLength) piece; a piece starting a line is marked by
    /// `newLine`.
    void AddText(int length, std::vector<std::pair<int, int>> pieces, std::vector<bool> newLine)
    {
        int itemNo = static_cast<int>(Items.size());
        Items.push_back({true, length, false, pieces.empty() ? -1 : Lines.Count()});
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            auto dli = fw::Make<TQXDrawLineInfo>(0.f, 0.f, 10.f, 10.f, itemNo, bool(newLine[i]));
            dli->Offs = pieces[i].first;
            dli->TextLength = pieces[i].second;
            Lines.Add(std::move(dli));
        }
    }
    void AddNonText(bool newLine)
    {
        int itemNo = static_cast<int>(Items.size());
        Items.push_back({false, 0, false, Lines.Count()});
        Lines.Add(fw::Make<TQXDrawLineInfo>(0.f, 0.f, 10.f, 10.f, itemNo, newLine));
    }
    void AddMarker(bool newLine)
    {
        AddNonText(newLine);
        Items.back().marker = true;
    }
    void AddHidden(int length) { Items.push_back({true, length, true, -1}); }

    bool IsHidden(int itemNo) override { return Items[std::size_t(itemNo)].hidden; }
    bool IsTextItem(int itemNo) override { return Items[std::size_t(itemNo)].text; }
    bool IsListMarker(int itemNo) override { return Items[std::size_t(itemNo)].marker; }
    int GetItemDrawItemNo(int itemNo) override { return Items[std::size_t(itemNo)].drawItemNo; }
    int GetOffsBeforeItem(int itemNo) override { return IsTextItem(itemNo) ? 1 : 0; }
    int GetOffsAfterItem(int itemNo) override { return IsTextItem(itemNo) ? Items[std::size_t(itemNo)].length + 1 : 1; }
    int GetPrevNonHiddenItemNo(int itemNo) override
    {
        for (int i = itemNo - 1; i >= 0; --i)
            if (!IsHidden(i))
                return i;
        return -1;
    }
    int GetNextNonHiddenItemNo(int itemNo) override
    {
        for (int i = itemNo + 1; i < int(Items.size()); ++i)
            if (!IsHidden(i))
                return i;
        return -1;
    }
    bool IsWideEmptyTextItem(int) override { return false; }
    int GetOffsBeforeDrawItem(int d) override { return IsTextItem(Lines[d]->ItemNo) ? 1 : 0; }
    int GetOffsAfterDrawItem(int d) override { return IsTextItem(Lines[d]->ItemNo) ? Lines[d]->TextLength + 1 : 1; }

    std::vector<FakeItem> Items;
    TQXDrawLines Lines;
};

// Item 0: "hello world foo" wrapped after "hello " and "world ".
// Item 1: "ab cd" wrapped at the space, which the wrap dropped.
// Item 2: hidden text. Item 3: " xy", whose leading space a wrap dropped. Item 4: a picture.
// Item 5: "pq " whose trailing space a wrap dropped; item 6: "z" on the next line.
FakeDocument Fixture()
{
    FakeDocument doc;
    doc.AddText(15, {{1, 6}, {7, 6}, {13, 3}}, {true, true, true}); // records 0-2
    doc.AddText(5, {{1, 2}, {4, 2}}, {false, true}); // records 3-4
    doc.AddHidden(4);
    doc.AddText(3, {{2, 2}}, {true}); // record 5
    doc.AddNonText(false); // record 6
    doc.AddText(3, {{1, 2}}, {false}); // record 7
    doc.AddText(1, {{1, 1}}, {true}); // record 8
    return doc;
}

TEST(DrawItemMap, ItemPositionsMapToRecordPositions)
{
    auto doc = Fixture();
    struct Case {
        const char* name;
        int itemNo, itemOffs;
        TQXDrawItemPosition pos;
        int drawItemNo, drawItemOffs;
    };
    const Case cases[] = {
        {"start of text", 0, 1, qxdpStrict, 0, 1},
        {"inside the second line", 0, 9, qxdpStrict, 1, 3},
        {"a wrap point ends the upper record", 0, 7, qxdpStrict, 0, 7},
        {"end of the item", 0, 16, qxdpStrict, 2, 4},
        {"before a dropped space", 1, 3, qxdpStrict, 3, 3},
        {"after a dropped space", 1, 4, qxdpStrict, 4, 1},
        {"hidden, strict", 2, 2, qxdpStrict, -1, 0},
        {"hidden, better above: end of the item before", 2, 2, qxdpBetterAbove, 4, 3},
        {"hidden, better below: start of the item after", 2, 2, qxdpBetterBelow, 5, 1},
        {"before a dropped leading space stays in the record", 3, 1, qxdpStrict, 5, 1},
        {"picture, before", 4, 0, qxdpStrict, 6, 0},
        {"picture, after", 4, 1, qxdpStrict, 6, 1},
        {"after a dropped trailing space: the next item's start", 5, 4, qxdpStrict, 8, 1},
        {"last record", 6, 2, qxdpStrict, 8, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int d = -2;
        int o = 0;
        QXItem2DrawItem(doc.Lines, doc, c.itemNo, c.itemOffs, d, o, c.pos);
        EXPECT_EQ(d, c.drawItemNo);
        if (d >= 0) {
            EXPECT_EQ(o, c.drawItemOffs);
        }
    }
}

TEST(DrawItemMap, ADroppedSpaceAfterALaterRecordStaysAtThatRecordsEnd)
{
    // "aaa bbb " wrapped after both words, then "c": the end of the first item lies in the space dropped
    // after "bbb", which is no record that starts its item; the caret stays at the end of "bbb".
    FakeDocument doc;
    doc.AddText(8, {{1, 3}, {5, 3}}, {true, true});
    doc.AddText(1, {{1, 1}}, {true});
    struct Case {
        int itemNo, itemOffs;
        int drawItemNo, drawItemOffs;
    };
    for (const Case& c : {Case{0, 9, 1, 4}, Case{0, 8, 1, 4}, Case{0, 5, 1, 1}, Case{0, 4, 0, 4}, Case{1, 1, 2, 1}}) {
        SCOPED_TRACE(::testing::Message() << "item " << c.itemNo << " offset " << c.itemOffs);
        int d = -1;
        int o = 0;
        QXItem2DrawItem(doc.Lines, doc, c.itemNo, c.itemOffs, d, o, qxdpBetterBelow);
        EXPECT_EQ(d, c.drawItemNo);
        EXPECT_EQ(o, c.drawItemOffs);
    }
}

TEST(DrawItemMap, EveryOffsetOfALongWrappedItemFindsItsRecord)
{
    // 1,000 words "abc " on lines of their own, the spaces dropped, and an item after them.
    constexpr int words = 1000;
    FakeDocument doc;
    std::vector<std::pair<int, int>> pieces;
    for (int k = 0; k < words; ++k)
        pieces.emplace_back(4 * k + 1, 3);
    doc.AddText(4 * words, pieces, std::vector<bool>(words, true));
    doc.AddText(1, {{1, 1}}, {true});
    for (int offs = 1; offs <= 4 * words + 1; ++offs) {
        const int k = std::min((offs - 1) / 4, words - 1);
        int d = -1;
        int o = 0;
        QXItem2DrawItem(doc.Lines, doc, 0, offs, d, o, qxdpStrict);
        ASSERT_EQ(std::pair(d, o), std::pair(k, std::min(offs - 4 * k, 4))) << "offset " << offs;
    }
}

TEST(DrawItemMap, APositionBeyondTheLastRecordOfItsItemStaysInThatRecord)
{
    // "pq " wrapped to "pq" as the document's last record: the item's end lies in the dropped space.
    FakeDocument doc;
    doc.AddText(5, {{1, 2}, {3, 2}}, {true, true});
    int d = -1;
    int o = 0;
    QXItem2DrawItem(doc.Lines, doc, 0, 6, d, o, qxdpStrict);
    EXPECT_EQ(d, 1);
    EXPECT_EQ(o, 3);
}

TEST(DrawItemMap, RecordPositionsMapBackAndWrapsMoveToTheNextLine)
{
    auto doc = Fixture();
    for (auto [itemNo, itemOffs] : {std::pair{0, 1}, {0, 9}, {0, 16}, {1, 4}, {4, 1}, {6, 2}}) {
        int d = -1;
        int o = 0;
        QXItem2DrawItem(doc.Lines, doc, itemNo, itemOffs, d, o, qxdpStrict);
        int backItem = -1;
        int backOffs = 0;
        QXDrawItem2Item(doc.Lines, doc, d, o, backItem, backOffs);
        EXPECT_EQ(backItem, itemNo);
        EXPECT_EQ(backOffs, itemOffs);
    }
    int item = 0;
    int offs = 0;
    QXDrawItem2Item(doc.Lines, doc, 9, 1, item, offs);
    EXPECT_EQ(item, -1);

    int d = 0;
    int o = 7;
    QXShiftPosToTheNewLine(doc.Lines, doc, d, o);
    EXPECT_EQ(d, 1);
    EXPECT_EQ(o, 1);
    // A gap (a dropped space) between the records keeps the position where it is.
    d = 3;
    o = 3;
    QXShiftPosToTheNewLine(doc.Lines, doc, d, o);
    EXPECT_EQ(d, 3);
    // So does a position that is not at the record's end.
    d = 0;
    o = 6;
    QXShiftPosToTheNewLine(doc.Lines, doc, d, o);
    EXPECT_EQ(d, 0);
}

TEST(DrawItemMap, ScreenLinesAndTheirVerticalBounds)
{
    auto doc = Fixture();
    int first = -1;
    int last = -1;
    QXGetScreenLineBounds(doc.Lines, 3, first, last);
    EXPECT_EQ(first, 2);
    EXPECT_EQ(last, 3);
    QXGetScreenLineBounds(doc.Lines, 6, first, last);
    EXPECT_EQ(first, 5);
    EXPECT_EQ(last, 7);
    QXGetScreenLineBounds(doc.Lines, 8, first, last);
    EXPECT_EQ(first, 8);
    EXPECT_EQ(last, 8);

    doc.Lines[5]->Top = 100;
    doc.Lines[6]->Top = 90;
    doc.Lines[7]->Top = 100;
    doc.Lines[6]->Height = 30;
    float top = 0;
    float bottom = 0;
    QXGetLineVerticalBounds(doc.Lines, 5, top, bottom, last);
    EXPECT_EQ(top, 90);
    EXPECT_EQ(bottom, 120);
    EXPECT_EQ(last, 7);
}

// Three lines 20 high at tops 0, 20, 40; the middle one holds three records side by side, the last one
// has 5 of extra space above.
TQXDrawLines ClickFixture()
{
    TQXDrawLines lines;
    auto add = [&](float left, float top, float width, bool newLine) {
        auto dli = fw::Make<TQXComplexLineHeightDrawLineInfo>(left, top, width, 20.f, lines.Count(), newLine);
        lines.Add(std::move(dli));
    };
    add(0, 0, 100, true);
    add(10, 20, 30, true);
    add(40, 20, 30, false);
    add(70, 20, 30, false);
    add(0, 45, 100, true);
    lines[4]->SetExtraSpaceAbove(5);
    return lines;
}

TEST(DrawItemMap, AClickFindsItsLine)
{
    auto lines = ClickFixture();
    struct Case {
        float y;
        int first, last;
    };
    const Case cases[] = {{-5, 0, 0}, {10, 0, 0}, {25, 1, 3}, {39.9f, 1, 3}, {40, 4, 4}, {100, 4, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.y);
        int first = -1;
        int last = -1;
        QXFindLineBoundsAt(lines, nullptr, c.y, first, last);
        EXPECT_EQ(first, c.first);
        EXPECT_EQ(last, c.last);
    }
}

TEST(DrawItemMap, AClickFindsItsRecordInTheLine)
{
    auto lines = ClickFixture();
    struct Case {
        float x;
        bool strict;
        int record;
    };
    const Case cases[] = {
        {0, false, 1}, // left of the line: the first record
        {45, false, 2}, // inside the middle record
        {150, false, 3}, // right of the line: the last record
        {45, true, 2}, {5, true, -1}, // strictly, nothing left of the line
        {100, true, -1}, // a record's right edge is outside it
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        EXPECT_EQ(QXFindRecordInLine(lines, nullptr, 1, 3, c.x, 25, c.strict, false), c.record);
    }
    // Right-to-left lines are stored in logical order; the click follows what is shown.
    lines[1]->Left = 70;
    lines[3]->Left = 10;
    EXPECT_EQ(QXFindRecordInLine(lines, nullptr, 1, 3, 15, 25, false, true), 3);
    EXPECT_EQ(QXFindRecordInLine(lines, nullptr, 1, 3, 150, 25, false, true), 1);
    EXPECT_EQ(QXFindRecordInLine(lines, nullptr, 1, 3, 0, 25, false, true), 3);
}

TEST(DrawItemMap, TheNearestCaretPlaceKeepsTheEarlierOneOnATie)
{
    const float places[] = {0, 10, 20, 30};
    EXPECT_EQ(QXNearestCaretPlace(places, 12, qxbdUnspecified), 1);
    EXPECT_EQ(QXNearestCaretPlace(places, 99, qxbdUnspecified), 3);
    EXPECT_EQ(QXNearestCaretPlace(places, 15, qxbdUnspecified), 1);
    EXPECT_EQ(QXNearestCaretPlace(places, 15, qxbdRightToLeft), 2);
    // Left-to-right: the later place wins only when it lies left of the click.
    EXPECT_EQ(QXNearestCaretPlace(places, 15, qxbdLeftToRight), 1);
    const float reversed[] = {30, 20, 10, 0};
    EXPECT_EQ(QXNearestCaretPlace(reversed, 15, qxbdLeftToRight), 2);
    EXPECT_EQ(QXNearestCaretPlace(reversed, 15, qxbdRightToLeft), 1);
}

TEST(DrawItemMap, AClickOnAListMarkerGoesToTheTextAfterIt)
{
    FakeDocument doc;
    doc.AddMarker(true);
    doc.AddText(4, {{1, 4}}, {false});
    doc.AddMarker(true);
    int no = 0;
    int offs = 1;
    QXMoveOffListMarker(doc.Lines, doc, no, offs);
    EXPECT_EQ(no, 1);
    EXPECT_EQ(offs, 1);
    // The last record is a marker: the caret stays on it.
    no = 2;
    offs = 1;
    QXMoveOffListMarker(doc.Lines, doc, no, offs);
    EXPECT_EQ(no, 2);
    EXPECT_EQ(offs, 1);
    no = 1;
    QXMoveOffListMarker(doc.Lines, doc, no, offs);
    EXPECT_EQ(no, 1);
}

} // namespace
} // namespace folian
