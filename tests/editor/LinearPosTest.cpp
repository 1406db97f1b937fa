// Linear positions: the document counted as one run of characters, mapped to item positions and back, the
// text of a range, and the caret and selection set and read in those terms.

#include "EditingFixture.h"
#include "editor/fmxQXLinearPos.h"
#include "items/fmxQXMarker.h"
#include "style/fmxQXStyle.ListStyles.h"
#include "tables/fmxQXTable.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

namespace folian::testing {
namespace {

class LinearPosTest : public EditingTest {
protected:
    TCustomQXFormattedData& Root() { return *Editor->QXData(); }

    /// The document, item and offset at a linear position; item -1 when it lies outside.
    std::tuple<TCustomQXFormattedData*, int, int> At(int linearPos, int lineBreakCount = -1)
    {
        TCustomQXFormattedData* data = nullptr;
        int itemNo = -1;
        int itemOffs = 0;
        if (!LinearToFolian(*Editor, Root(), linearPos, data, itemNo, itemOffs, lineBreakCount))
            return {nullptr, -1, 0};
        return {data, itemNo, itemOffs};
    }

    int LinearOf(TCustomQXFormattedData& data, int itemNo, int itemOffs, int lineBreakCount = -1)
    {
        int pos = -1;
        EXPECT_TRUE(FolianToLinear(*Editor, Root(), data, itemNo, itemOffs, pos, lineBreakCount));
        return pos;
    }

    /// Every item position of `data` maps to a linear position that maps back to it, except the end of an
    /// item that the next item continues (that position is the same place as the start of the next one).
    void ExpectRoundTrip(TCustomQXFormattedData& data, int lineBreakCount)
    {
        for (int i = 0; i < data.GetItemCount(); ++i) {
            for (int offs = data.GetOffsBeforeItem(i); offs <= data.GetOffsAfterItem(i); ++offs) {
                const bool sameAsNextStart = offs == data.GetOffsAfterItem(i) && offs > data.GetOffsBeforeItem(i)
                    && i + 1 < data.GetItemCount() && !data.IsFromNewLine(i + 1);
                // Without characters for a line break, a line starts where the one before ends.
                const bool sameAsPrevEnd
                    = offs == data.GetOffsBeforeItem(i) && i > 0 && (!data.IsFromNewLine(i) || lineBreakCount == 0);
                if (sameAsNextStart || sameAsPrevEnd)
                    continue;
                const int pos = LinearOf(data, i, offs, lineBreakCount);
                auto [back, itemNo, itemOffs] = At(pos, lineBreakCount);
                EXPECT_EQ(back, &data) << "item " << i << " offset " << offs;
                EXPECT_EQ(itemNo, i) << "offset " << offs << " at " << pos << ", breaks " << lineBreakCount;
                EXPECT_EQ(itemOffs, offs) << "item " << i << " at " << pos << ", breaks " << lineBreakCount;
            }
        }
    }

    /// The selection of `data` in item terms, anchor first.
    static std::tuple<int, int, int, int> SelectionOf(TCustomQXFormattedData& data)
    {
        int startNo = -1;
        int startOffs = 0;
        int endNo = -1;
        int endOffs = 0;
        data.GetSelectionBoundsEx(startNo, startOffs, endNo, endOffs, false);
        return {startNo, startOffs, endNo, endOffs};
    }
    std::tuple<int, int, int, int> Selection() { return SelectionOf(Root()); }

    std::pair<int, int> LinearSelection(int lineBreakCount = -1)
    {
        int selStart = -1;
        int selLength = -1;
        QXGetSelection(*Editor, selStart, selLength, lineBreakCount);
        return {selStart, selLength};
    }

    /// Paragraph "a", then a table of one row whose cells hold "x" and "y".
    TQXTableItemInfo& LoadTable()
    {
        LoadEditText(*Editor, u"a");
        auto table = fw::Make<TQXTableItemInfo>(1, 2, Editor->QXData());
        TQXTableItemInfo* raw = table.get();
        for (int c = 0; c < 2; ++c) {
            raw->GetCells(0, c)->Clear();
            raw->GetCells(0, c)->AddNL(c == 0 ? u"x" : u"y", 0, 0);
        }
        Editor->AddItem(u"", std::move(table));
        Editor->Format();
        return *raw;
    }
};

TEST_F(LinearPosTest, TwoParagraphsCountTheirBreak)
{
    LoadEditText(*Editor, u"ab\ncd|");
    auto& root = Root();
    using P = std::tuple<TCustomQXFormattedData*, int, int>;
    // Inside the line break a position lands at the start of the line it opens; the end of an item stays
    // with that item.
    const std::vector<std::pair<int, P>> positions = {
        {0, {&root, 0, 1}},
        {2, {&root, 0, 3}},
        {3, {&root, 1, 1}},
        {4, {&root, 1, 1}},
        {6, {&root, 1, 3}},
        {7, {nullptr, -1, 0}},
    };
    for (const auto& [pos, expected] : positions)
        EXPECT_EQ(At(pos), expected) << "position " << pos;

    EXPECT_EQ(QXGetTextLength(*Editor, -1), 6);
    EXPECT_EQ(QXGetTextRange(*Editor, 1, 4, -1), u"b\r\nc");
    EXPECT_EQ(QXGetTextRange(*Editor, 0, -1, -1), u"ab\r\ncd");
    EXPECT_EQ(QXGetTextRange(*Editor, 0, 0, -1), u"");
    // One character per break reads as a carriage return; none runs the paragraphs together.
    EXPECT_EQ(QXGetTextLength(*Editor, 1), 5);
    EXPECT_EQ(QXGetTextRange(*Editor, 0, 5, 1), u"ab\rcd");
    EXPECT_EQ(QXGetTextLength(*Editor, 0), 4);
    EXPECT_EQ(QXGetTextRange(*Editor, 1, 2, 0), u"bc");
    // The global count stands for a negative one.
    QXCharsPerLineBreak = 1;
    EXPECT_EQ(QXGetTextLength(*Editor, -1), 5);
    QXCharsPerLineBreak = 2;
}

TEST_F(LinearPosTest, PositionsMapBackToThemselves)
{
    // A line break inside a paragraph counts as a paragraph's does, so positions after it must land where
    // they were taken.
    const char16_t* documents[] = {u"ab\ncd|", u"ab\rcd\r\nef|", u"a#b|", u"ab·cd\r#|", u"\n\nx|"};
    for (const char16_t* text : documents) {
        LoadEditText(*Editor, text);
        for (int lineBreakCount : {0, 1, 2})
            ExpectRoundTrip(Root(), lineBreakCount);
    }

    LoadEditText(*Editor, u"ab\rcd|");
    EXPECT_EQ(At(5), std::make_tuple(&Root(), 1, 2));
    EXPECT_EQ(QXGetTextRange(*Editor, 0, -1, -1), u"ab\r\ncd");
}

TEST_F(LinearPosTest, NonTextItemsCountOneCharacter)
{
    LoadEditText(*Editor, u"ab#cd|");
    Editor->AddTab(0, -1);
    Editor->AddNL(u"e", 0, -1);
    Editor->Format();
    EXPECT_EQ(QXGetTextLength(*Editor, -1), 7);
    EXPECT_EQ(QXGetTextRange(*Editor, 0, -1, -1), u"ab cd\te");
    QXNonTextCharacter = u'*';
    EXPECT_EQ(QXGetTextRange(*Editor, 1, 3, -1), u"b*c");
    QXNonTextCharacter = u' ';
}

TEST_F(LinearPosTest, TablesCountABreakBeforeEachCellAndAfterThemselves)
{
    TQXTableItemInfo& table = LoadTable();
    EXPECT_EQ(QXGetTextLength(*Editor, -1), 11);
    EXPECT_EQ(QXGetTextRange(*Editor, 0, -1, -1), u"a\r\n\r\nx\r\ny\r\n");
    EXPECT_EQ(QXGetTextRange(*Editor, 5, 4, -1), u"x\r\ny");

    auto* x = table.GetCells(0, 0);
    auto* y = table.GetCells(0, 1);
    using P = std::tuple<TCustomQXFormattedData*, int, int>;
    EXPECT_EQ(At(1), P(&Root(), 0, 2));
    EXPECT_EQ(At(3), P(&Root(), 1, 0));
    EXPECT_EQ(At(5), P(x, 0, 1));
    EXPECT_EQ(At(6), P(x, 0, 2));
    EXPECT_EQ(At(8), P(y, 0, 1));
    EXPECT_EQ(At(11), P(&Root(), 1, 1));
    EXPECT_EQ(At(12), P(nullptr, -1, 0));
    EXPECT_EQ(LinearOf(*y, 0, 2), 9);
    EXPECT_EQ(LinearOf(Root(), 1, 1), 11);
    ExpectRoundTrip(*x, 2);
    ExpectRoundTrip(*y, 1);

    // The paragraphs: "a", the table's line, each cell, and the place after the table.
    const std::vector<std::pair<int, int>> paragraphs = {{0, 0}, {1, 3}, {2, 5}, {3, 8}, {4, 11}};
    for (auto [index, pos] : paragraphs) {
        int paraIndex = index;
        EXPECT_EQ(ParaIndexToFolian(*Editor, Root(), paraIndex, -1), pos) << "paragraph " << index;
    }
}

TEST_F(LinearPosTest, ParagraphIndexSkipsTheListMarker)
{
    TQXListInfo* list = Style->ListStyles()->Add();
    list->Levels()->Add()->ListType = qxlstDecimal;
    LoadEditText(*Editor, u"ab\ncd\nef|");
    Editor->SetListMarkerInfo(2, 0, 0, 1, 0, false);
    Editor->SetListMarkerInfo(0, 0, 0, 1, 0, false);
    Editor->Format();
    ASSERT_EQ(Data().GetItem(0)->StyleNo, qxikListMarker);
    ASSERT_EQ(Data().GetItem(3)->StyleNo, qxikListMarker);
    // Marker, "ab", CR LF, "cd", CR LF, marker, "ef": each list paragraph starts after its marker, the
    // first one too.
    const std::vector<std::pair<int, int>> paragraphs = {{0, 1}, {1, 5}, {2, 10}};
    for (auto [index, pos] : paragraphs) {
        int paraIndex = index;
        EXPECT_EQ(ParaIndexToFolian(*Editor, Root(), paraIndex, -1), pos) << "paragraph " << index;
    }
    QXSetLinearCaretPos(*Editor, 10, -1);
    EXPECT_EQ(std::make_pair(Data().GetCurItemNo(), Data().GetOffsetInCurItem()), std::make_pair(4, 1));
}

TEST_F(LinearPosTest, CaretAndSelectionInLinearTerms)
{
    LoadEditText(*Editor, u"ab\ncd|");
    QXSetLinearCaretPos(*Editor, 5, -1);
    EXPECT_EQ(EditText(*Editor), u"ab\nc|d");
    EXPECT_EQ(QXGetLinearCaretPos(*Editor, -1), 5);
    EXPECT_EQ(QXGetLinearCaretPos(*Editor, 1), 4);
    QXSetLinearCaretPos(*Editor, 40, -1);
    EXPECT_EQ(EditText(*Editor), u"ab\nc|d");

    // A backward selection keeps its direction both ways.
    QXSetSelection(*Editor, 5, -4, -1);
    EXPECT_EQ(Selection(), std::make_tuple(1, 2, 0, 2));
    EXPECT_EQ(LinearSelection(), std::make_pair(5, -4));
    QXSetSelection(*Editor, 0, 6, -1);
    EXPECT_EQ(Selection(), std::make_tuple(0, 1, 1, 3));
    EXPECT_EQ(LinearSelection(1), std::make_pair(0, 5));
    // A range that leaves the document selects nothing new.
    QXSetSelection(*Editor, 2, 10, -1);
    EXPECT_EQ(Selection(), std::make_tuple(0, 1, 1, 3));
}

TEST_F(LinearPosTest, ASelectionMustLieInOneDocument)
{
    TQXTableItemInfo& table = LoadTable();
    QXSetLinearCaretPos(*Editor, 1, -1);
    QXSetSelection(*Editor, 5, 4, -1);
    EXPECT_EQ(LinearSelection(), std::make_pair(1, 0));

    // Selecting inside a cell opens the cell's editor, which takes the cell's items while it edits them.
    QXSetSelection(*Editor, 8, 1, -1);
    TCustomFolianEdit* cellEditor = Editor->GetInplaceEdit();
    ASSERT_NE(cellEditor, nullptr);
    int row = -1;
    int col = -1;
    EXPECT_EQ(table.GetEditedCell(row, col), cellEditor);
    EXPECT_EQ(std::make_pair(row, col), std::make_pair(0, 1));
    EXPECT_EQ(SelectionOf(*cellEditor->QXData()), std::make_tuple(0, 1, 0, 2));
}

} // namespace
} // namespace folian::testing
