// Finishing screen lines laid down by hand: alignment, justification, line spacing, right-to-left order, a
// box anchored after text, and a record that changes its width later.
#include "formatting/FormattedTestData.h"
#include "framework/drawing/fwBitmap.h"
#include "graphics/fmxQXGrIn.h"
#include "items/fmxQXItem.Rect.h"
#include "items/fmxQXItem.Tab.h"
#include "style/fmxQXStyle.ParaStyles.h"

#include <gtest/gtest.h>

#include <cmath>

namespace folian {
namespace {

using testing::TestFormattedData;

// Items and records are put into a real document by hand, one line-finishing call moves, widens or
// annotates the records, and the tests compare the result with arithmetic on a line running from 0
// to 200. A test first sets the paragraph style, then adds items, then records that refer to them,
// and finishes the line last. Style and parameters are shared state that outlives the clearing of
// the document, so a later part of a test builds on what an earlier part set. The last two tests
// go one step further and change the width of a record in a line that is already placed.
class FinishLines : public ::testing::Test {
protected:
    fw::Owned<TestFormattedData> Doc = fw::Make<TestFormattedData>();
    fw::TBitmap Bitmap{300, 100};
    // Members are initialised in the order of declaration, and this one uses both the document's
    // style and the bitmap, so it has to come after them.
    fw::Owned<TQXFMXCanvas> Canvas = Doc->Style->GetGraphicInterface().InitDrawing(&Bitmap.Canvas(), true);
    TQXScreenAndDevice Sad;
    TQXFormatParams Params;

    FinishLines()
    {
        Params.LineStartX = 0;
        Params.LineWidth = 200;
        Params.PixelsPerInch = 96;
        Params.MinLineWidth = 1;
        // One resolution for screen, device and document keeps unit conversion out of the expected
        // numbers.
        Sad.ppixScreen = Sad.ppiyScreen = Sad.ppixDevice = Sad.ppiyDevice = Sad.ppiDocument = 96;
    }
    // The canvas goes back to the graphic interface here because the destructor body runs before
    // the members are destroyed, while the document and bitmap still exist.
    ~FinishLines() override { Doc->Style->GetGraphicInterface().DoneDrawing(std::move(Canvas), true); }

    TParaInfo& Para(int paraNo = 0) { return *Doc->Style->ParaStyles()->Items(paraNo); }
    int AddPara()
    {
        Doc->Style->ParaStyles()->Add();
        return Doc->Style->ParaStyles()->Count() - 1;
    }

    /// A text item of paragraph `paraNo` with one record per piece: (offset, length, left, width, new line).
    int Text(const TQXUnicodeString& text, int paraNo = 0, bool newPara = true)
    {
        const int itemNo = Doc->AddText(text, newPara);
        Doc->GetItem(itemNo)->ParaNo = paraNo;
        return itemNo;
    }
    // Lets the document choose the record class from the item and its paragraph, so whatever
    // influences that choice, such as a box's VAlign, must be set on the item first. Text offsets
    // start at 1; the tab and the box pass 0. The reference stays valid only as long as DrawItems
    // keeps the record.
    TQXDrawLineInfo& Record(
        int itemNo, int offs, int length, float left, float width, bool fromNewLine, float top = 0, float height = 20)
    {
        auto cls = Doc->GetStandardDrawLineInfoClass(*Doc->GetItem(itemNo), Para(Doc->GetItem(itemNo)->ParaNo));
        auto dli = cls.Create();
        dli->SetData(left, top, itemNo, fromNewLine);
        dli->SetSize(width, height);
        dli->Offs = offs;
        dli->TextLength = length;
        // A record that starts a line further into its item, for example at offset 3, is a wrapped
        // line and not the start of a paragraph.
        dli->FromNewPara = fromNewLine && offs <= 1;
        auto* raw = dli.get();
        Doc->DrawItems.Add(std::move(dli));
        return *raw;
    }
    float Finish(bool paraSectionFinished)
    {
        float extra = 0;
        // One past the last record of the line, so every record added so far belongs to it. A test
        // that needs a further line after this one has to set the value itself.
        Params.LastDrawItem = Doc->DrawItems.Count();
        Doc->FinishScreenLine(Sad, paraSectionFinished, extra, Params, *Canvas);
        return extra;
    }
    float Right(int drawItemNo) const { return Doc->DrawItems[drawItemNo]->Left + Doc->DrawItems[drawItemNo]->Width; }
};

TEST_F(FinishLines, AlignsByTheParagraphAndItsLastLine)
{
    struct Case {
        const char* name;
        TQXAlignment alignment;
        TQXLastLineAlignment lastLine;
        bool paraEnd;
        float left;
    };
    // The text is 70 wide in a line of 200, which leaves 130 free: right alignment moves it by 130
    // and centring by half of that, 65. The last row uses qxaDistribute, which follows the
    // last-line alignment too.
    const Case cases[] = {
        {"left", qxaLeft, qxllaDefault, true, 0},
        {"right", qxaRight, qxllaDefault, false, 130},
        {"centre", qxaCenter, qxllaDefault, true, 65},
        {"justified last line", qxaJustify, qxllaDefault, true, 0},
        {"justified, last line right", qxaJustify, qxllaRight, true, 130},
        {"justified, last line centred", qxaDistribute, qxllaCenter, true, 65},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Records name their items by number, so they go before the items do.
        Doc->DrawItems.Clear();
        Doc->Clear();
        Para().Alignment = c.alignment;
        Para().LastLineAlignment = c.lastLine;
        Record(Text(u"abcdefg"), 1, 7, 0, 70, true);
        Finish(c.paraEnd);
        EXPECT_FLOAT_EQ(Doc->DrawItems[0]->Left, c.left);
    }
}

TEST_F(FinishLines, JustifiedLinesFillTheWidthAfterTheLastTab)
{
    Para().Alignment = qxaJustify;
    // "ab cd " then "e f" in taller text: the taller spaces take twice the share.
    const int a = Text(u"ab cd ");
    const int b = Text(u"e f", 0, false);
    Record(a, 1, 6, 0, 60, true, 0, 10);
    Record(b, 1, 3, 60, 30, false, 0, 20);
    Finish(false);
    // The free space is 200 - 90 = 110 and the weights are 20 and 20, so each record grows by 55:
    // the first to 115, the second to 85, ending at 200.
    EXPECT_FLOAT_EQ(Right(1), 200);
    EXPECT_FLOAT_EQ(Doc->DrawItems[1]->Left, Right(0));
    // 110 pixels over weights 2 x 10 and 1 x 20.
    EXPECT_FLOAT_EQ(Doc->DrawItems[0]->Width - Doc->DrawItems[0]->GetTextWidth(), 55);
    EXPECT_EQ(Doc->DrawItems[0]->GetSpaceCount(), 2);
    EXPECT_EQ(Doc->DrawItems[1]->GetSpaceCount(), 1);

    // With a tab, the text before it keeps its width and the line still ends at the right edge.
    Doc->DrawItems.Clear();
    Doc->Clear();
    const int before = Text(u"x y");
    auto tab = fw::Make<TQXTabItemInfo>(Doc.get());
    // Keeps the tab in the paragraph of the text before it instead of starting a new one.
    tab->ItemOptions.Include(qxioSameAsPrev);
    const int tabNo = Doc->Items()->AddObject(u"", std::move(tab));
    const int after = Text(u"u v", 0, false);
    Record(before, 1, 3, 0, 30, true);
    Record(tabNo, 0, 0, 30, 20, false);
    Record(after, 1, 3, 50, 30, false);
    Finish(false);
    EXPECT_FLOAT_EQ(Doc->DrawItems[0]->Width, 30);
    // The records end at 80, and the missing 120 all goes to the single space in "u v"; the space
    // in "x y" gets none.
    EXPECT_FLOAT_EQ(Right(2), 200);

    // No spaces at all: the line takes its last-line alignment.
    Doc->DrawItems.Clear();
    Doc->Clear();
    Para().LastLineAlignment = qxllaRight;
    Record(Text(u"abc"), 1, 3, 0, 30, true);
    // False means the paragraph goes on, yet the last-line alignment applies: 200 - 30 = 170.
    Finish(false);
    EXPECT_FLOAT_EQ(Doc->DrawItems[0]->Left, 170);
    EXPECT_FLOAT_EQ(Doc->DrawItems[0]->Width, 30);
}

TEST_F(FinishLines, JustifiesALineEndingAtALineBreakOnlyWhenAsked)
{
    Para().Alignment = qxaJustify;
    const int first = Text(u"a b");
    const int second = Text(u"c d", 0, true);
    // The second item gets no record. It is there only so that the item after the finished line
    // begins with a line break.
    Doc->GetItem(second)->ItemOptions.Include(qxioBR);
    Doc->GetItem(second)->ParaNo = 0;
    for (bool justify : {false, true}) {
        SCOPED_TRACE(justify);
        FolianJustifyBeforeLineBreak = justify;
        // Only the records are rebuilt, since justifying changes their widths while both passes
        // share the items.
        Doc->DrawItems.Clear();
        Record(first, 1, 3, 0, 30, true);
        Finish(true);
        EXPECT_FLOAT_EQ(Right(0), justify ? 200.f : 30.f);
    }
    // The setting is global and would otherwise carry over into other tests.
    FolianJustifyBeforeLineBreak = false;
}

TEST_F(FinishLines, LineSpacingGivesExtraSpaceBelow)
{
    struct Case {
        TQXLineSpacingType type;
        int spacing;
        float extra;
    };
    const Case cases[] = {
        {qxlsPercent, 150, 10},
        {qxlsPercent, 80, -4},
        {qxlsPercent, 40, 0},
        {qxlsPercent, 100, 0},
        {qxlsSpaceBetween, 6, 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.spacing);
        Doc->DrawItems.Clear();
        Doc->Clear();
        Para().LineSpacingType = c.type;
        Para().LineSpacing = c.spacing;
        Record(Text(u"abc"), 1, 3, 0, 30, true, 0, 20);
        EXPECT_FLOAT_EQ(Finish(true), c.extra);
        EXPECT_FLOAT_EQ(Doc->DrawItems[0]->GetExtraSpaceBelow(), c.extra);
    }
}

TEST_F(FinishLines, ExactAndAtLeastHeightsCarryTheirSpacingInTheRecords)
{
    // 20-pixel text from 0 with its baseline at 16, in a line box of 3 above and 1 below.
    Params.baseline = 16;
    Params.LineHeightAbove = 3;
    Params.LineHeightBelow = 1;
    Para().LineSpacingType = qxlsLineHeightExact;
    Record(Text(u"abc"), 1, 3, 0, 30, true, 0, 20);
    EXPECT_FLOAT_EQ(Finish(true), 0);
    // The line box begins at 16 - 3 = 13, so the top 13 pixels of the record lie outside it, which
    // is recorded as negative space. The returned extra stays 0 because the record already carries
    // the spacing.
    EXPECT_FLOAT_EQ(Doc->DrawItems[0]->GetExtraSpaceAbove(), -13);

    Doc->DrawItems.Clear();
    Doc->Clear();
    Para().LineSpacingType = qxlsLineHeightAtLeast;
    Record(Text(u"abc"), 1, 3, 0, 30, true, 0, 20);
    EXPECT_FLOAT_EQ(Finish(true), 0);
    // The same box is smaller than the text, so a minimum height has nothing to add.
    EXPECT_FLOAT_EQ(Doc->DrawItems[0]->GetExtraSpaceAbove(), 0);
    EXPECT_FLOAT_EQ(Doc->DrawItems[0]->GetExtraSpaceBelow(), 0);
}

TEST_F(FinishLines, RightToLeftRunsAreShownInVisualOrderWithTheirGaps)
{
    Para().BiDiMode = qxbdRightToLeft;
    Para().Alignment = qxaRight;
    const int latin = Text(u"abc");
    const int hebrew = Text(u"\u05D0\u05D1", 0, false);
    Record(latin, 1, 3, 0, 30, true);
    Record(hebrew, 1, 2, 35, 20, false);
    Finish(true);
    // Aligned right (line 0..200, content 55 wide), then the first logical run goes to the right.
    EXPECT_FLOAT_EQ(Doc->DrawItems[1]->Left, 145);
    // Alignment first moves the content to 145..200. Mirroring within that span puts the first run
    // at 170..200 and the second at 145..165, with the gap of 5 still between them.
    EXPECT_FLOAT_EQ(Doc->DrawItems[0]->Left, 170);

    // A left-to-right paragraph keeps the order.
    Doc->DrawItems.Clear();
    Para().BiDiMode = qxbdLeftToRight;
    Para().Alignment = qxaLeft;
    Record(latin, 1, 3, 0, 30, true);
    Record(hebrew, 1, 2, 35, 20, false);
    Finish(true);
    EXPECT_FLOAT_EQ(Doc->DrawItems[0]->Left, 0);
    EXPECT_FLOAT_EQ(Doc->DrawItems[1]->Left, 35);
}

TEST_F(FinishLines, ABoxAnchoredAfterTextLandsBelowTheLine)
{
    const int text = Text(u"abc");
    auto box = fw::Make<TQXDefinedRectItemInfo>(Doc.get());
    // Must be set before the record is created, as the cast below relies on the document having
    // picked the floating record class.
    box->VAlign = qxvaLeft;
    box->ContentWidth = 100;
    box->ContentHeight = 50;
    box->ItemOptions.Include(qxioSameAsPrev);
    const int boxNo = Doc->Items()->AddObject(u"", std::move(box));
    Record(text, 1, 3, 0, 30, true, 0, 20);
    Record(boxNo, 0, 0, 30, 0, false, 19, 1);
    Params.LineHasFloating = true;
    Params.UnadjustedLeftIndent = 0;
    Params.UnadjustedRightSide = 200;
    Finish(true);
    auto& floating = static_cast<TQXFloatingDrawLineInfo&>(*Doc->DrawItems[1]);
    // The box starts at the bottom of the 20-pixel line and at the unadjusted left indent, not at
    // 30 where its record was laid.
    EXPECT_FLOAT_EQ(floating.FloatTop, 20);
    EXPECT_FLOAT_EQ(floating.FloatLeft, 0);
    EXPECT_GT(floating.FloatWidth, 0);
    ASSERT_TRUE(Params.FloatingDrawItems);
    EXPECT_EQ(Params.FloatingDrawItems->Count(), 1);
    // The place-holder band spans the line.
    EXPECT_FLOAT_EQ(floating.Top, 0);
    EXPECT_FLOAT_EQ(floating.Height, 20);
}

TEST_F(FinishLines, AWiderRecordMovesItsLineAsItIsAligned)
{
    struct Case {
        const char* name;
        TQXAlignment alignment;
        float firstLeft, secondLeft;
    };
    // Two records 0..30 and 30..60 placed for the alignment; the first grows by 10.
    const Case cases[] = {
        {"left", qxaLeft, 0, 40},
        {"right", qxaRight, 130, 170},
        {"centre", qxaCenter, 65, 105},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Doc->DrawItems.Clear();
        Doc->Clear();
        Para().Alignment = c.alignment;
        // Finish is not called here, so the starting positions are worked out by hand: 60 of
        // content leaves 140 free, or 70 on each side.
        const float shift = c.alignment == qxaRight ? 140.f : c.alignment == qxaCenter ? 70.f : 0.f;
        Record(Text(u"abc"), 1, 3, shift, 30, true);
        Record(Text(u"def", 0, false), 1, 3, shift + 30, 30, false);
        // Right alignment takes the extra 10 on the left, so the second record stays at 170.
        // Centring takes 5 on each side, giving 65 and 105.
        Doc->ChangeDItemWidth(0, 40);
        EXPECT_FLOAT_EQ(Doc->DrawItems[0]->Left, c.firstLeft);
        EXPECT_FLOAT_EQ(Doc->DrawItems[1]->Left, c.secondLeft);
        EXPECT_FLOAT_EQ(Doc->DrawItems[0]->Width, 40);
    }
}

TEST_F(FinishLines, AJustifiedLineAbsorbsAWidthChangeInItsSpaces)
{
    Para().Alignment = qxaJustify;
    const int a = Text(u"a b");
    const int b = Text(u"cdef", 0, false);
    Record(a, 1, 3, 0, 30, true);
    Record(b, 1, 2, 30, 20, false);
    Record(b, 3, 2, 0, 20, true);
    // Leaves out the third record, which starts the next line, so that the justified line is not
    // the last of its paragraph.
    Params.LastDrawItem = 2;
    float extra = 0;
    Doc->FinishScreenLine(Sad, false, extra, Params, *Canvas);
    ASSERT_FLOAT_EQ(Right(1), 200);
    Doc->ChangeDItemWidth(1, 30);
    EXPECT_FLOAT_EQ(Right(1), 200);
    // Justifying widened the first record from 30 to 180. The second now needs 10 more, which
    // comes out of that added space, leaving 170.
    EXPECT_FLOAT_EQ(Doc->DrawItems[0]->Width, 170);

    // A line whose records claim spaces but hold no added space: the change moves the line instead of
    // dividing by nothing.
    Doc->DrawItems[0]->Width = Doc->DrawItems[0]->GetTextWidth();
    Doc->DrawItems[1]->Left = 30;
    Doc->ChangeDItemWidth(1, 40);
    EXPECT_TRUE(std::isfinite(Doc->DrawItems[0]->Width));
    EXPECT_FLOAT_EQ(Doc->DrawItems[0]->Width, 30);
    EXPECT_FLOAT_EQ(Doc->DrawItems[1]->Left, 30);
    EXPECT_FLOAT_EQ(Doc->DrawItems[1]->Width, 40);
}

} // namespace
} // namespace folian
