// The formatting pass end to end: documents of text, tabs, pictures and breaks laid out for a width, read
// back as screen lines of pieces.
#include "formatting/FormattedTestData.h"
#include "framework/core/fwStrUtils.h"
#include "framework/drawing/fwBitmap.h"
#include "graphics/fmxQXGrIn.h"
#include "items/fmxQXItem.Break.h"
#include "items/fmxQXItem.Rect.h"
#include "items/fmxQXItem.Tab.h"
#include "style/fmxQXStyle.ParaStyles.h"
#include "style/fmxQXStyle.TextStyles.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace folian {
namespace {

/// A box of a fixed size in pixels; `VAlign` left or right makes it float.
class TestBox : public TQXRectItemInfo {
    FW_CLASS(TestBox, TQXRectItemInfo)

public:
    // The style number must be one of the negative kinds: `Lines()` takes any item with a number
    // below zero for a non-text record and prints it as "#".
    explicit TestBox(TCustomQXData* data) : TQXRectItemInfo(data) { StyleNo = qxikPicture; }
    float W = 10;
    float H = 10;
    float GetWidth(TQXStyle*, float, float) override { return W; }
    float GetHeight(TQXStyle*, float, float) override { return H; }
    // The least width is the whole box, so a box wider than the window widens the document: one of
    // 500 formatted at 300 gives a `DocumentWidth` of 500.
    float GetMinWidth(const TQXScreenAndDevice*, TQXFMXCanvas*, TCustomQXData*) override { return W; }
};

/// A box whose sizing fails.
class FailingBox : public TestBox {
    FW_CLASS(FailingBox, TestBox)

public:
    using TestBox::TestBox;
    // Called for the item while a pass is laying it out, so the exception leaves from the middle
    // of `Format`.
    void OnDocWidthChange(float, TQXDrawLineInfo*, TQXFMXCanvas&, TCustomQXData*, const TQXScreenAndDevice*, float&,
        float&, TQXDocWidthChangeStates) override
    {
        throw EFolianError(u"cannot size");
    }
};

/// A document that may limit the characters per line.
class LimitedData : public testing::TestFormattedData {
    FW_CLASS(LimitedData, testing::TestFormattedData)

public:
    // Zero, the default of both limits, means no limit, so tests that leave them alone wrap by
    // width only.
    int MaxLength = 0;
    int MaxTextWidth = 0;
    int GetMaxLength() override { return MaxLength; }
    int GetMaxTextWidth() override { return MaxTextWidth; }
};

// Tests append items with `Text` and `Box`, lay them out with `Format`, then compare `Lines()` or
// single records with widths from `Measure`. Expected widths are measured with the same style and
// bitmap canvas as the document, so no test depends on the pixel sizes of a particular font.
class FormatPass : public ::testing::Test {
protected:
    fw::Owned<LimitedData> Doc = fw::Make<LimitedData>();
    fw::TBitmap Bitmap{10, 10};
    // Bound through `Doc`, so it has to stay declared after it: members are initialised in the
    // order of their declaration.
    TQXGraphicInterface& Gi = Doc->Style->GetGraphicInterface();

    FormatPass()
    {
        // The document only borrows this canvas; the bitmap has to live as long as anything is
        // formatted.
        Doc->Canvas = &Bitmap.Canvas();
        // Style 0 is the one `Measure` applies. A test that gives an item another style cannot
        // compare its width with `Measure`.
        Doc->Style->TextStyles()->Items(0)->SetSize(20);
    }

    int Text(const TQXUnicodeString& s, bool newPara = true) { return Doc->AddText(s, newPara); }
    // Appends a box and returns a reference to it so that a test can change it later. The item
    // list owns the box, so the reference is good only until the item is deleted or the document
    // cleared.
    TestBox& Box(float w, float h, TQXVAlign align = qxvaBaseline, bool newPara = false)
    {
        auto box = fw::Make<TestBox>(Doc.get());
        box->W = w;
        box->H = h;
        box->VAlign = align;
        // Without this option the item would open a paragraph of its own instead of continuing the
        // line before it.
        if (!newPara)
            box->ItemOptions.Include(qxioSameAsPrev);
        // Taken before the move below, which leaves `box` empty.
        TestBox& result = *box;
        Doc->Items()->AddObject(u"", std::move(box));
        return result;
    }
    // Gives one item a paragraph style of its own and returns the style for the test to fill in.
    // Other items of the same paragraph keep their old number, so a test with several has to copy
    // `ParaNo` to them.
    TCustomQXParaInfo& Para(int itemNo)
    {
        auto* para = Doc->Style->ParaStyles()->Add();
        Doc->GetItem(itemNo)->ParaNo = Doc->Style->ParaStyles()->Count() - 1;
        return *para;
    }
    // The width of a text set alone in style 0. The drawing canvas is borrowed from the graphic
    // interface and handed back before returning, so each `InitDrawing` has its `DoneDrawing`.
    float Measure(const TQXUnicodeString& s)
    {
        auto canvas = Gi.InitDrawing(&Bitmap.Canvas(), true);
        Doc->Style->ApplyStyle(*canvas, 0, qxbdUnspecified, false, false, nullptr, false, false, false, nullptr, 96);
        const float w = Gi.TextWidth(canvas.get(), s, false, false);
        Gi.DoneDrawing(std::move(canvas), true);
        return w;
    }
    void Format(float width)
    {
        // `Format` takes no width of its own; it reads the one stored in the document.
        Doc->Width = width;
        Doc->Format(false, false, nullptr);
    }
    /// The pieces of each screen line, "|" between records; non-text records are "#".
    std::vector<std::string> Lines()
    {
        std::vector<std::string> lines;
        for (int i = 0; i < Doc->DrawItems.Count(); ++i) {
            const TQXDrawLineInfo& dli = *Doc->DrawItems[i];
            // The check for an empty list covers the first record, so that `back()` has an element
            // even if that record were not marked as starting a line.
            if (dli.FromNewLine || lines.empty())
                lines.emplace_back();
            else
                lines.back() += "|";
            lines.back() += Doc->GetItem(dli.ItemNo)->StyleNo < 0
                ? std::string("#")
                : fw::UnicodeToUtf8(Doc->DrawItems.GetString(i, *Doc->Items()));
        }
        return lines;
    }
};

TEST_F(FormatPass, AnEmptyDocumentIsAsHighAsItsMargins)
{
    Format(300);
    EXPECT_EQ(Doc->DrawItems.Count(), 0);
    // -1 is the index before the first item: nothing has been laid out yet.
    EXPECT_EQ(Doc->LastItemFormatted, -1);
    EXPECT_FLOAT_EQ(Doc->DocumentHeight, 0);
}

TEST_F(FormatPass, TextWrapsAtSpacesAndTheSpaceIsDropped)
{
    Text(u"one two three four");
    // The width ends inside "three", so the wrap has to go back to the space before it rather than
    // cut the word.
    Format(Measure(u"one two thr"));
    EXPECT_EQ(Lines(), (std::vector<std::string>{"one two", "three four"}));
    // The dropped space at the wrap takes no room.
    EXPECT_FLOAT_EQ(Doc->DrawItems[0]->Width, Measure(u"one two"));
    EXPECT_EQ(Doc->LastItemFormatted, 0);
    // Two lines were made, so the height is about two line heights; one pixel is left for
    // rounding.
    EXPECT_GT(Doc->DocumentHeight, 2 * Doc->DrawItems[0]->Height - 1);
}

TEST_F(FormatPass, AWordAcrossItemsMovesWholeInNormalModeOnly)
{
    struct Case {
        TQXLineWrapMode mode;
        std::vector<std::string> lines;
    };
    // At a width that holds "xx abcd", the word "abcdef" spans two items. Normal mode looks across
    // the item boundary and moves the whole word down, simple mode breaks at the boundary, and the
    // third mode fills the line with the "d" of the second item.
    const Case cases[] = {
        {qxWrapNormal, {"xx", "abc|def"}},
        {qxWrapSimple, {"xx abc", "def"}},
        {qxWrapAnywhere, {"xx abc|d", "ef"}},
    };
    Text(u"xx abc");
    Text(u"def", false);
    for (const Case& c : cases) {
        Doc->Style->SetLineWrapMode(c.mode);
        Format(Measure(u"xx abcd") + 1);
        EXPECT_EQ(Lines(), c.lines) << c.mode;
    }
}

TEST_F(FormatPass, ACharacterLimitCutsLines)
{
    Doc->MaxLength = 10;
    Text(u"abcdefghijklmnopqrstuvwxy");
    // Far wider than 25 letters, so only the character limit can cut: 10, 10 and the remaining 5.
    Format(2000);
    EXPECT_EQ(Lines(), (std::vector<std::string>{"abcdefghij", "klmnopqrst", "uvwxy"}));
}

TEST_F(FormatPass, ASoftHyphenAtAWrapShowsAndCounts)
{
    Text(u"abc\u00ADde");
    const float hyphen = Measure(u"-");
    Format(Measure(u"abc-") + 1);
    ASSERT_EQ(Lines().size(), 2u);
    EXPECT_EQ(Lines()[0], "abc\u00AD");
    // The soft hyphen has no width inside a line, but at its end the visible hyphen is added to
    // the record's width.
    EXPECT_NEAR(Doc->DrawItems[0]->Width, Measure(u"abc") + hyphen, 0.01);
    // Where the hyphen does not fit, a soft hyphen never begins the next line.
    Format(Measure(u"abc") + hyphen / 2);
    // "abc" alone would fit, but the soft hyphen would then begin the next line, so the line gives
    // up its "c" too.
    EXPECT_EQ(Lines()[0], "ab");
}

TEST_F(FormatPass, ANonBreakingHyphenIsMeasuredAsTheHyphenItShowsAnywhereInALongItem)
{
    // The font has no glyph of its own for it, so a line that measured the stored character would differ.
    for (const std::size_t at : {std::size_t(2), std::size_t(127), std::size_t(128), std::size_t(300)}) {
        // The places tried are near the start, on both sides of index 128, and near the end of the
        // 310 units, so the replacement has to work wherever in the item the character lies.
        SCOPED_TRACE(at);
        TQXUnicodeString shown(310, u'x');
        shown[at] = u'-';
        TQXUnicodeString stored = shown;
        stored[at] = u'\u2011';
        Doc->Clear();
        Text(stored);
        // The extra 50 keeps the whole item on one line, so record 0 has the width of all the
        // text.
        Format(Measure(shown) + 50);
        ASSERT_EQ(Doc->DrawItems.Count(), 1);
        EXPECT_NEAR(Doc->DrawItems[0]->Width, Measure(shown), 0.01);
    }
}

TEST_F(FormatPass, EveryLineOfALongItemIsAsWideAsItsTextAlone)
{
    // Lines of plain text read their widths from a layout of several lines, made afresh as the wrap moves
    // past it: a line at the edge of such a layout is as wide as one inside it.
    std::mt19937 random(11);
    // The seed is fixed, so each run builds the same text. Another draw added to this loop would
    // change everything after it.
    TQXUnicodeString text;
    while (text.size() < 5000) {
        text += TQXUnicodeString(std::size_t(1 + random() % 14), char16_t(u'a' + random() % 26));
        text += u' ';
    }
    Text(text);
    for (const float width : {180.f, 431.f}) {
        SCOPED_TRACE(width);
        Format(width);
        // Enough lines that the wrap has to move on through the item many times; with a few lines
        // the edges of a layout might not be met.
        ASSERT_GT(Doc->DrawItems.Count(), 40);
        for (int i = 0; i < Doc->DrawItems.Count(); ++i)
            EXPECT_NEAR(Doc->DrawItems[i]->Width, Measure(Doc->DrawItems.GetString(i, *Doc->Items())), 0.01) << i;
    }
}

TEST_F(FormatPass, NoTextIsLostAtWraps)
{
    // Words of random length spread over items of random length, wrapped at several widths, with and
    // without trimming: the pieces and the spaces dropped at line ends give back the whole text.
    std::mt19937 random(7);
    TQXUnicodeString all;
    for (int i = 0; i < 120; ++i) {
        all += TQXUnicodeString(std::size_t(1 + random() % 9), char16_t(u'a' + random() % 26));
        all += random() % 5 == 0 ? u"  " : u" ";
    }
    std::size_t at = 0;
    bool first = true;
    while (at < all.size()) {
        // Items are cut at 1 to 15 units without regard to words, so many words run over an item
        // boundary. Only the first item opens a paragraph; the rest continue it.
        const std::size_t n = std::min(all.size() - at, std::size_t(1 + random() % 15));
        Text(all.substr(at, n), first);
        first = false;
        at += n;
    }
    // Both ways of finding the fit: this library's search over prefixes and the graphic interface's own.
    struct RestoreMethod {
        // The method is a global that outlives the test. A destructor resets it even when a failed
        // `ASSERT` returns from the middle of the loops.
        ~RestoreMethod() { FolianStringFormatMethod = qxsfmAuto; }
    } restore;
    for (const int pass : {0, 1, 2, 3}) {
        // The pass number holds two choices: odd passes trim, and passes 0 and 1 use the library's
        // search while 2 and 3 use the engine's. Pass 3 is therefore the engine with trimming.
        const bool trim = pass % 2 == 1;
        FolianStringFormatMethod = pass < 2 ? qxsfmTFolian : qxsfmEngine;
        Doc->Flags = trim ? TQXFlags{qxflRoot, qxflTrim} : TQXFlags{qxflRoot};
        for (const TQXLineWrapMode mode : {qxWrapAnywhere, qxWrapSimple, qxWrapNormal})
            for (const float width : {1.f, 40.f, 97.f, 150.f, 333.f}) {
                Doc->Style->SetLineWrapMode(mode);
                Format(width);
                // Together these say where the next piece should begin; offsets count from 1. With
                // "ab cd", the piece "ab" moves the offset to 3. If the next record begins at 4,
                // the loop below has to find a space at offset 3 before it steps to 4.
                int expectedItem = 0;
                int expectedOffs = 1;
                for (int i = 0; i < Doc->DrawItems.Count(); ++i) {
                    const TQXDrawLineInfo& dli = *Doc->DrawItems[i];
                    // Only spaces may be skipped between consecutive pieces.
                    while (expectedItem < dli.ItemNo || (expectedItem == dli.ItemNo && expectedOffs < dli.Offs)) {
                        const TQXUnicodeString& text = Doc->GetItem(expectedItem)->ItemText;
                        // At the end of an item, go on with the first unit of the next one. An
                        // empty item is passed the same way.
                        if (expectedOffs > int(text.size())) {
                            ++expectedItem;
                            expectedOffs = 1;
                            continue;
                        }
                        ASSERT_EQ(text[std::size_t(expectedOffs - 1)], u' ')
                            << "pass " << pass << " mode " << mode << " width " << width << " record " << i;
                        ++expectedOffs;
                    }
                    ASSERT_EQ(expectedItem, dli.ItemNo);
                    // Also catches text given twice: if a record begins before the expected place,
                    // the loop above does not run and the two offsets differ.
                    ASSERT_EQ(expectedOffs, dli.Offs);
                    expectedOffs += dli.TextLength;
                    // A piece that starts its line may be wider than the line, as at width 1,
                    // where a line still has to take something. Pieces that follow on a line get
                    // no such allowance.
                    EXPECT_LE(dli.Left + dli.Width, width + 0.01f + (dli.FromNewLine ? dli.Width : 0));
                }
            }
    }
}

TEST_F(FormatPass, ExactLineHeightThreeBecomesFourPixels)
{
    const int itemNo = Text(u"one two three");
    TCustomQXParaInfo& para = Para(itemNo);
    para.LineSpacingType = qxlsLineHeightExact;
    para.LineSpacing = 3;
    // Wide enough for one word per line only, which gives three lines and so two distances to
    // check.
    Format(Measure(u"three") + 1);
    ASSERT_EQ(Lines().size(), 3u);
    EXPECT_FLOAT_EQ(Doc->DrawItems[1]->Top - Doc->DrawItems[0]->Top, 4);
    EXPECT_FLOAT_EQ(Doc->DrawItems[2]->Top - Doc->DrawItems[1]->Top, 4);
}

TEST_F(FormatPass, FloatingBoxesNarrowTheLinesBesideThem)
{
    // A left box at the start of a paragraph: the text starts right of it.
    Box(100, 50, qxvaLeft, true);
    // Continues the box's paragraph, so the float is placed first and the text is set beside it.
    Text(u"ab", false);
    Box(60, 20);
    Format(300);
    // Looks up record 0 at each call, since a second `Format` may replace the records. The cast
    // holds only because item 0 is a floating box.
    auto floatBox = [&] { return static_cast<const TQXFloatingDrawLineInfo*>(Doc->DrawItems[0]); };
    EXPECT_FLOAT_EQ(floatBox()->FloatLeft, 0);
    EXPECT_FLOAT_EQ(floatBox()->FloatTop, 0);
    EXPECT_FLOAT_EQ(Doc->DrawItems[1]->Left, 100);
    EXPECT_GE(Doc->DocumentHeight, floatBox()->GetFloatBottom());

    // A line too narrow for the picture beside the box goes below the box.
    Format(100 + Measure(u"ab") + 15);
    EXPECT_EQ(Lines(), (std::vector<std::string>{"#|ab", "#"}));
    EXPECT_FLOAT_EQ(Doc->DrawItems[1]->Left, 100);
    EXPECT_NEAR(Doc->DrawItems[2]->Left, 0, 0.5);
    EXPECT_FLOAT_EQ(Doc->DrawItems[2]->Top, floatBox()->GetFloatBottom() + 1);
}

TEST_F(FormatPass, AFloatingBoxAfterTextGoesBelowItsLine)
{
    Text(u"abc");
    Box(100, 50, qxvaLeft);
    Text(u"next");
    Format(300);
    const TQXDrawLineInfo& line = *Doc->DrawItems[0];
    const auto& box = static_cast<const TQXFloatingDrawLineInfo&>(*Doc->DrawItems[1]);
    // The line was already begun when the box came, so the box may not push its text aside; it
    // starts under the line and narrows the paragraph that follows.
    EXPECT_GE(box.FloatTop, line.Top + line.Height);
    const TQXDrawLineInfo& next = *Doc->DrawItems[2];
    EXPECT_FLOAT_EQ(next.Left, 100);
}

TEST_F(FormatPass, InlineBoxesAndBreaksTakeTheirPlaces)
{
    Text(u"ab");
    Box(40, 30);
    // The break is not marked as continuing the paragraph, so it stands on a line of its own
    // between the box and "cd".
    auto brk = fw::Make<TQXBreakItemInfo>(Doc.get());
    Doc->Items()->AddObject(u"", std::move(brk));
    Text(u"cd");
    Format(300);
    EXPECT_EQ(Lines(), (std::vector<std::string>{"ab|#", "#", "cd"}));
    const TQXDrawLineInfo& text = *Doc->DrawItems[0];
    const TQXDrawLineInfo& box = *Doc->DrawItems[1];
    const TQXDrawLineInfo& rule = *Doc->DrawItems[2];
    // Pictures stand on whole pixels.
    EXPECT_NEAR(box.Left, text.Left + text.Width, 0.5);
    EXPECT_GE(rule.Top, box.Top + box.Height);
    EXPECT_GE(Doc->DrawItems[3]->Top, rule.Top + rule.Height);
    // A box that no longer fits goes to the next line.
    Format(Measure(u"ab") + 20);
    EXPECT_EQ(Lines(), (std::vector<std::string>{"ab", "#", "#", "cd"}));
}

TEST_F(FormatPass, OnlyTheTailKeepsTheWidthOfEarlierItems)
{
    // An empty text item still gets a record, which is why the line below reads "|#" with nothing
    // before the bar.
    Text(u"");
    Box(500, 20);
    Format(300);
    EXPECT_FLOAT_EQ(Doc->DocumentWidth, 500);
    const float height = Doc->DocumentHeight;
    Text(u"more");
    // The seventh argument asks for the tail only: items after `LastItemFormatted`. "more" is
    // narrow, so a `DocumentWidth` of 500 afterwards has to come from the earlier pass.
    EXPECT_TRUE(
        Doc->Format_(false, false, false, 0, Doc->GetFormatCanvas(), nullptr, true, false, false, false, false));
    EXPECT_FLOAT_EQ(Doc->DocumentWidth, 500);
    EXPECT_EQ(Lines(), (std::vector<std::string>{"|#", "more"}));
    EXPECT_GT(Doc->DocumentHeight, height);
    EXPECT_EQ(Doc->LastItemFormatted, 2);
    // Nothing is left to format.
    EXPECT_FALSE(
        Doc->Format_(false, false, false, 0, Doc->GetFormatCanvas(), nullptr, true, false, false, false, false));
}

TEST_F(FormatPass, ResizingToTheSameWidthKeepsTheRecords)
{
    Text(u"one two three");
    Format(100);
    const TQXDrawLineInfo* first = Doc->DrawItems[0];
    // With the first argument true the pass is a resize: it returns false and does nothing when
    // the width is the one already laid out.
    EXPECT_FALSE(
        Doc->Format_(true, false, false, 0, Doc->GetFormatCanvas(), nullptr, false, false, false, false, false));
    // Compares addresses only: the same record object means that the list was not rebuilt.
    EXPECT_EQ(Doc->DrawItems[0], first);
    Doc->Width = 60;
    EXPECT_TRUE(
        Doc->Format_(true, false, false, 0, Doc->GetFormatCanvas(), nullptr, false, false, false, false, false));
}

TEST_F(FormatPass, HiddenItemsTakeNoRecords)
{
    Doc->Style->TextStyles()->Add()->Options.Include(qxteoHidden);
    const int hiddenStyle = Doc->Style->TextStyles()->Count() - 1;
    Text(u"shown");
    const int hidden = Text(u"hidden", false);
    Doc->GetItem(hidden)->StyleNo = hiddenStyle;
    const int hiddenPara = Text(u"gone");
    Doc->GetItem(hiddenPara)->StyleNo = hiddenStyle;
    Text(u"last");
    Format(300);
    EXPECT_EQ(Lines(), (std::vector<std::string>{"shown", "last"}));
    // -1 says that the item has no record, so code that looks up records through `DrawItemNo` has
    // to test for it first.
    EXPECT_EQ(Doc->GetItem(hidden)->DrawItemNo, -1);
    Doc->Options.Include(qxoShowHiddenText);
    Format(300);
    EXPECT_EQ(Lines(), (std::vector<std::string>{"shown|hidden", "gone", "last"}));
    // What a pass found hidden is asked again by the next one.
    Doc->Options.Exclude(qxoShowHiddenText);
    // Swaps the roles: the item once hidden is now plain text, and "last" becomes hidden along
    // with "gone". A stale answer for either would show in the lines.
    Doc->GetItem(hidden)->StyleNo = 0;
    Doc->GetItem(hiddenPara + 1)->StyleNo = hiddenStyle;
    Format(300);
    EXPECT_EQ(Lines(), (std::vector<std::string>{"shown|hidden"}));
}

TEST_F(FormatPass, RightAndDecimalTabsEndAtTheirStops)
{
    const int first = Text(u"a");
    TCustomQXParaInfo& para = Para(first);
    auto* right = para.Tabs()->Add();
    right->SetPosition(100);
    right->Align = qxtaRight;
    auto* decimal = para.Tabs()->Add();
    decimal->SetPosition(200);
    decimal->Align = qxtaDecimal;
    auto tab = [&] {
        auto item = fw::Make<TQXTabItemInfo>(Doc.get());
        item->ItemOptions.Include(qxioSameAsPrev);
        item->ParaNo = Doc->GetItem(first)->ParaNo;
        Doc->Items()->AddObject(u"", std::move(item));
    };
    tab();
    const int rightText = Text(u"123", false);
    tab();
    const int decimalText = Text(u"12.50", false);
    // `Para` changed the first item only; the tabs and texts after it need the same paragraph
    // style to share its stops.
    for (int i = 0; i < Doc->GetItemCount(); ++i)
        Doc->GetItem(i)->ParaNo = Doc->GetItem(first)->ParaNo;
    Format(400);
    const TQXDrawLineInfo& r = *Doc->DrawItems[Doc->GetItem(rightText)->DrawItemNo];
    // The text after a right tab ends at the stop, so its right edge is compared, not its left.
    EXPECT_NEAR(r.Left + r.Width, 100, 0.01);
    const TQXDrawLineInfo& d = *Doc->DrawItems[Doc->GetItem(decimalText)->DrawItemNo];
    // At a decimal stop the point itself stands at 200, so the part before it, "12", has to end
    // there.
    EXPECT_NEAR(d.Left + Measure(u"12"), 200, 0.5);
}

TEST_F(FormatPass, TextWrapsAtTheClientWidthOrTheLimitWhileWideItemsWidenTheDocument)
{
    struct Case {
        bool clientTextWidth;
        int maxTextWidth;
        float documentWidth;
        float textWidth;
    };
    // The box of 500 sets the document's width in each case. Text follows that width unless the
    // option holds it to the window's 300 or the limit holds it to 200.
    const Case cases[] = {
        {false, 0, 500, 500},
        {true, 0, 500, 300},
        {false, 200, 500, 200},
    };
    Text(u"words");
    Box(500, 20, qxvaBaseline, true);
    for (const Case& c : cases) {
        Doc->Options = c.clientTextWidth ? TQXOptions{qxoClientTextWidth} : TQXOptions{};
        Doc->MaxTextWidth = c.maxTextWidth;
        Format(300);
        EXPECT_FLOAT_EQ(Doc->DocumentWidth, c.documentWidth);
        EXPECT_FLOAT_EQ(Doc->TextWidth, c.textWidth);
    }
}

TEST_F(FormatPass, AVerticalShiftRaisesAPicture)
{
    Text(u"ab");
    TestBox& box = Box(20, 40);
    // Measured from the text's baseline: half the picture's height higher.
    auto raised = [&] {
        Format(300);
        // A difference of tops, not a top alone, because raising the picture can move the whole
        // line. It grows as the picture rises.
        return Doc->DrawItems[0]->Top - Doc->DrawItems[1]->Top;
    };
    const float plain = raised();
    // The shift is a percentage of the picture's height: 50 of 40 is 20 pixels.
    box.VShift = 50;
    EXPECT_NEAR(raised(), plain + 20, 0.5);
}

TEST_F(FormatPass, AFailureInsideThePassLeavesTheDocumentFormattable)
{
    Text(u"before");
    auto failing = fw::Make<FailingBox>(Doc.get());
    failing->ItemOptions.Include(qxioSameAsPrev);
    Doc->Items()->AddObject(u"", std::move(failing));
    Doc->Width = 300;
    EXPECT_THROW(Doc->Format(false, false, nullptr), EFolianError);
    // Both flags are set for the length of a pass. One left behind by the exception could keep
    // later passes from running.
    EXPECT_FALSE(Doc->State.Has(qxstSkipFormatting));
    EXPECT_FALSE(Doc->State.Has(qxstFormatting));
    Doc->Clear();
    Text(u"after");
    Format(300);
    EXPECT_EQ(Lines(), (std::vector<std::string>{"after"}));
}

/// A box that counts the times its least width is asked for. With `TouchWhenSized`, sizing it changes that
/// item list, as a host's event during a pass can.
class CountingBox : public TestBox {
    FW_CLASS(CountingBox, TestBox)

public:
    using TestBox::TestBox;
    int MinWidthCalls = 0;
    // Not owned; null means that sizing changes nothing.
    TQXItemList* TouchWhenSized = nullptr;
    float GetHeight(TQXStyle*, float, float) override
    {
        if (TouchWhenSized)
            TouchWhenSized->NoteTextChange();
        return H;
    }
    float GetMinWidth(const TQXScreenAndDevice*, TQXFMXCanvas*, TCustomQXData*) override
    {
        ++MinWidthCalls;
        return W;
    }
};

TEST_F(FormatPass, AChangeOfWidthAloneKeepsTheLeastWidthOfTheDocument)
{
    Text(u"one");
    auto made = fw::Make<CountingBox>(Doc.get());
    made->W = 500;
    made->ItemOptions.Include(qxioSameAsPrev);
    CountingBox& box = *made;
    Doc->Items()->AddObject(u"", std::move(made));
    Format(300);
    EXPECT_FLOAT_EQ(Doc->DocumentWidth, 500);
    float width = 300;
    // Each call narrows the window by 10, because a resize to an unchanged width would return
    // before it measured anything.
    auto resize = [&] {
        Doc->Width = width -= 10;
        Doc->Format_(true, false, false, 0, Doc->GetFormatCanvas(), nullptr, false, false, false, false, false);
    };
    int calls = box.MinWidthCalls;
    resize();
    // The least width found by the first pass is used again, so the box is not asked, yet the
    // document is still 500 wide.
    EXPECT_EQ(box.MinWidthCalls, calls);
    EXPECT_FLOAT_EQ(Doc->DocumentWidth, 500);

    // After each of these the kept width may no longer hold. The last entry touches the records of
    // an unrelated document, and even that has to cause a new measurement.
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"an item added", [&] { Text(u"two"); }},
        {"an item's text", [&] { Doc->Items()->SetItem(0, u"uno"); }},
        {"an option", [&] { Doc->Options.Include(qxoShowSpecialCharacters); }},
        {"records laid out", [&] { Doc->DrawItems.Touch(); }},
        {"the records of another document", [&] { fw::Make<LimitedData>()->DrawItems.Touch(); }},
    };
    for (const auto& [name, change] : changes) {
        SCOPED_TRACE(name);
        calls = box.MinWidthCalls;
        change();
        resize();
        EXPECT_GT(box.MinWidthCalls, calls);
        calls = box.MinWidthCalls;
        // The measurement just made is kept in its turn, so a second resize with no change between
        // asks nothing.
        resize();
        EXPECT_EQ(box.MinWidthCalls, calls);
    }
    // Items changed while the pass lays out may not be what it measured: wider than the box, the document
    // is laid out again.
    box.TouchWhenSized = Doc->Items();
    // `resize` takes 10 off first, so the pass runs at 790, wider than the box, and the document
    // takes the window's width.
    width = 800;
    resize();
    EXPECT_FLOAT_EQ(Doc->DocumentWidth, 790);
    box.TouchWhenSized = nullptr;
    calls = box.MinWidthCalls;
    resize();
    // The list changed during the pass before, so what that pass measured was not kept, though
    // nothing has changed since.
    EXPECT_GT(box.MinWidthCalls, calls);
    // A pass that is asked for measures again: a change that the document is not told of (a style, an
    // item's size) is made before one.
    box.W = 900;
    // The second argument, false in `resize`, is what asks for the measurement. The window is now
    // 780 wide, so only a box measured afresh can give 900.
    Doc->Format_(true, true, false, 0, Doc->GetFormatCanvas(), nullptr, false, false, false, false, false);
    EXPECT_FLOAT_EQ(Doc->DocumentWidth, 900);
    // Only a root keeps it.
    Doc->Flags = {};
    calls = box.MinWidthCalls;
    resize();
    EXPECT_GT(box.MinWidthCalls, calls);
}

} // namespace
} // namespace folian
