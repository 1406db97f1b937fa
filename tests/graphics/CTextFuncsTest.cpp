/*
 * Measures, shortens, breaks and draws plain text with a real font, and compares the results with
 * each other. Expected widths come from Extent on the same canvas, so few numbers depend on the
 * font's exact metrics. Drawn text is checked by looking for ink in ranges of columns, once Done
 * has ended the episode and returned its bitmap.
 */
#include "graphics/fmxQXCTextFuncs.h"

#include "PictureFixtures.h"

#include <gtest/gtest.h>

using namespace folian;
using namespace folian::test;

namespace {

/// An episode with a 20-pixel font and black text on a wide bitmap.
struct TTextEpisode : TDrawingEpisode {
    TTextEpisode() : TDrawingEpisode(300, 120)
    {
        GI->GetFont(Canvas.get())->SetFamily(u"DejaVu Sans");
        GI->GetFont(Canvas.get())->SetSize(20);
        GI->SetFontColor(Canvas.get(), 0xFF000000);
    }
    fw::TSizeF Extent(fw::UnicodeView s) { return QXCGetTextExtent(Canvas.get(), nullptr, s, *GI, false); }
    float Width(fw::UnicodeView s) { return Extent(s).Width; }
};

/// Whether any pixel of the columns x1 to x2 holds ink.
bool Inked(const fw::TBitmap& b, int x1, int x2)
{
    // The top byte is alpha, and the threshold passes over faint smoothing at glyph edges. x2
    // itself is not looked at.
    for (int x = x1; x < x2; ++x)
        for (int y = 0; y < b.Height(); ++y)
            if (b.Pixel(x, y) >> 24 > 0x40)
                return true;
    return false;
}

} // namespace

TEST(PlainText, ExtentsSingleAndMultiline)
{
    TTextEpisode e;
    auto one = e.Extent(u"ab");
    auto two = e.Extent(u"abcd");
    EXPECT_GT(two.Width, one.Width);
    EXPECT_GT(one.Height, 10);
    // Invisible formatting characters take no width.
    EXPECT_FLOAT_EQ(e.Width(u"a\u00ADb\u200B"), one.Width);

    // CR, LF and the pair each count as one break, and a break at the end adds no further line.
    for (auto text : {u"ab\r\nabcd", u"ab\nabcd\n", u"abcd\rab\r\n"}) {
        auto multi = QXCGetMultilineTextExtent(e.Canvas.get(), nullptr, text, *e.GI, false);
        EXPECT_FLOAT_EQ(multi.Width, two.Width);
        EXPECT_FLOAT_EQ(multi.Height, one.Height + two.Height);
    }
    EXPECT_FLOAT_EQ(QXCGetMultilineTextHeight(e.Canvas.get(), nullptr, u"", *e.GI, false), 0);
}

TEST(PlainText, TextToFit)
{
    TTextEpisode e;
    float twoAndDots = e.Width(u"He...");
    ASSERT_LT(twoAndDots, e.Width(u"Hel..."));
    auto* c = e.Canvas.get();
    EXPECT_EQ(QXCGetTextToFit(c, nullptr, twoAndDots + 0.5f, u"Hello", *e.GI, false), u"He...");
    EXPECT_EQ(QXCGetTextToFit(c, nullptr, e.Width(u"Hello"), u"Hello", *e.GI, false), u"Hello");
    // Even with no room a shortened text is still the three dots; an empty text stays empty.
    EXPECT_EQ(QXCGetTextToFit(c, nullptr, 0, u"Hello", *e.GI, false), u"...");
    EXPECT_EQ(QXCGetTextToFit(c, nullptr, 0, u"", *e.GI, false), u"");
    // A surrogate pair is never cut in half.
    auto emoji = fw::UnicodeString(u"a\U0001F600\U0001F600");
    auto cut = QXCGetTextToFit(c, nullptr, e.Width(u"a\U0001F600...") + 0.5f, emoji, *e.GI, false);
    EXPECT_EQ(cut, u"a\U0001F600...");
}

TEST(PlainText, FitCaretsAndBreaks)
{
    TTextEpisode e;
    auto* c = e.Canvas.get();
    int fit = 0;
    float fitWidth = 0;
    // Positions count from 1: six characters from the third are abcdef, so xx is not measured.
    QXCTextMaxFit(c, nullptr, e.Width(u"abc") + 0.5f, u"xxabcdef", 3, 6, *e.GI, fit, fitWidth, false, false);
    EXPECT_EQ(fit, 3);
    EXPECT_NEAR(fitWidth, e.Width(u"abc"), 0.01);

    std::vector<float> carets;
    QXCGetCaretPositions(c, nullptr, u"abc", carets, *e.GI, false);
    // Three characters have four caret places, the last one at the end of the text.
    ASSERT_EQ(carets.size(), 4u);
    EXPECT_FLOAT_EQ(carets[0], 0);
    EXPECT_LT(carets[1], carets[2]);
    EXPECT_NEAR(carets[3], e.Width(u"abc"), 0.01);

    // Position 8 lies inside world, so the break moves back to the space at 6. Without a space the
    // position stays as given.
    int pos = 8;
    QXCGetLineBreakPosition(u"hello world", 1, 11, pos);
    EXPECT_EQ(pos, 6);
    pos = 3;
    QXCGetLineBreakPosition(u"helloworld", 1, 10, pos);
    EXPECT_EQ(pos, 3);
}

TEST(PlainText, DrawsLinesAndSelections)
{
    {
        TTextEpisode e;
        QXCMultilineTextOut(e.Canvas.get(), nullptr, 0, 0, 300, qxaRight, u"MM\nMM", *e.GI, false, false);
        auto& b = e.Done();
        EXPECT_FALSE(Inked(b, 0, 200));
        EXPECT_TRUE(Inked(b, 250, 300));
    }
    TTextEpisode e;
    float mm = e.Width(u"MM");
    float mmmm = e.Width(u"MMMM");
    // Characters 2 to 3 are drawn in their usual place and the others are left out, so the first
    // and last quarter of the width stay empty.
    QXCSelectedTextOut(e.Canvas.get(), nullptr, 0, 0, 300, -1, u"MMMM", *e.GI, false, 2, 3, false);
    // Nothing for an empty text or an empty range.
    QXCSelectedTextOut(e.Canvas.get(), nullptr, 0, 60, 300, -1, u"", *e.GI, false, 1, 3, false);
    auto& b = e.Done();
    int quarter = int(mm / 2);
    // The margin of 2 pixels allows for smoothing. The columns are searched over their full
    // height, so ink from the second call would show here too.
    EXPECT_FALSE(Inked(b, 0, quarter - 2));
    EXPECT_TRUE(Inked(b, quarter + 2, int(mmmm) - quarter - 2));
    EXPECT_FALSE(Inked(b, int(mmmm) - quarter + 2, 300));
}
