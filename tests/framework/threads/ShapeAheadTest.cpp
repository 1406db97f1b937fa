// Words shaped ahead on the workers measure and draw as the words that a layout shapes itself.
#include "framework/core/fwThread.h"
#include "framework/drawing/fwTextEngine.h"
#include "framework/drawing/fwTextLayout.ShapeAhead.h"
#include "framework/drawing/fwTextLayout.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

using namespace fw;

namespace {

/// Lines of made-up words (some with ligatures and accents, capitals and punctuation), enough new words for
/// the workers.
std::vector<UnicodeString> Lines(int count, unsigned seed)
{
    std::mt19937 random(seed);
    static const char16_t* parts[] = {u"fi", u"fl", u"ff", u"ta", u"on", u"re", u"\u00E9", u"st", u"AV", u"ou", u"q",
        u"y", u"To", u"ne", u"\u00FC", u"Wa", u"ck", u"ll", u"ei", u"ra"};
    std::vector<UnicodeString> lines;
    for (int l = 0; l < count; ++l) {
        UnicodeString line;
        const int words = 8 + int(random() % 10);
        for (int w = 0; w < words; ++w) {
            if (w > 0)
                line += random() % 9 == 0 ? u"  " : u" ";
            const int length = 1 + int(random() % 4);
            for (int p = 0; p < length; ++p)
                line += parts[random() % std::size(parts)];
            if (random() % 7 == 0)
                line += random() % 2 ? u"," : u".";
        }
        lines.push_back(line);
    }
    return lines;
}

/// What a layout of the line gives: its width, every caret and every character's box.
std::vector<float> Measures(const TFont& font, UnicodeView text)
{
    TTextLayout layout(font, text);
    std::vector<float> r{layout.Width(), layout.IsAssembled() ? 1.f : 0.f};
    for (int k = 0; k <= int(text.size()); ++k)
        r.push_back(layout.CaretX(k));
    for (int k = 0; k < int(text.size()); ++k) {
        const TRectF box = layout.CharBounds(k);
        r.insert(r.end(), {box.Left, box.Right});
    }
    return r;
}

class ShapeAhead : public testing::Test {
protected:
    /// Threads of its own, whatever processors the process may run on.
    TWorkerPool Pool{3};

    void TearDown() override
    {
        TShapeAhead::SetEnabled(true);
        TTextLayout::ClearWordCaches();
    }
};

} // namespace

TEST_F(ShapeAhead, WordsShapedAheadMeasureAsWordsALayoutShapes)
{
    const TFont fonts[] = {{u"Liberation Serif", 16}, {u"DejaVu Sans", 11, {fsBold}}};
    const std::vector<UnicodeString> lines = Lines(300, 7);
    for (const TFont& font : fonts) {
        SCOPED_TRACE(drawing::ToUtf8(font.Family(), nullptr));
        TTextLayout::ClearWordCaches();
        std::vector<std::vector<float>> alone;
        for (const UnicodeString& line : lines)
            alone.push_back(Measures(font, line));

        TTextLayout::ClearWordCaches();
        TShapeAhead ahead(Pool);
        // Half the lines in one batch, which is shaped while the second half is queued: a paragraph of its own
        // and lines cut from it.
        UnicodeString paragraph;
        for (std::size_t l = 0; l < lines.size() / 2; ++l)
            paragraph += (l > 0 ? u" " : u"") + lines[l];
        ahead.Add(font, paragraph);
        EXPECT_EQ(ahead.Queued(), paragraph.size());
        ahead.Start();
        EXPECT_EQ(ahead.Queued(), 0u);
        for (std::size_t l = lines.size() / 2; l < lines.size(); ++l)
            ahead.Add(font, lines[l]);
        ahead.Start();
        ahead.Finish();
        EXPECT_GT(TTextLayout::CachedWordCount(), 2000u);
        for (std::size_t l = 0; l < lines.size(); ++l)
            EXPECT_EQ(Measures(font, lines[l]), alone[l]) << drawing::ToUtf8(lines[l], nullptr);
        const std::size_t kept = TTextLayout::CachedWordCount();

        // Words kept are kept once.
        ahead.Add(font, paragraph);
        ahead.Start();
        ahead.Finish();
        EXPECT_EQ(TTextLayout::CachedWordCount(), kept);
    }
}

TEST_F(ShapeAhead, AWordIsShapedOnceHoweverManyPiecesAndBatchesHoldIt)
{
    const TFont font(u"Liberation Serif", 16);
    TTextLayout::ClearWordCaches();
    UnicodeString paragraph;
    for (const UnicodeString& line : Lines(40, 5))
        paragraph += line + u" ";
    TShapeAhead ahead(Pool);
    // Pieces for several workers, each holding the same words.
    for (int k = 0; k < 8; ++k)
        ahead.Add(font, paragraph);
    ahead.Start();
    ahead.Finish();
    const std::size_t kept = TTextLayout::CachedWordCount();
    EXPECT_GT(kept, 300u);
    EXPECT_EQ(ahead.Shaped(), kept);
    EXPECT_FALSE(ahead.Known());
    ahead.Add(font, paragraph);
    ahead.Start();
    ahead.Finish();
    EXPECT_EQ(ahead.Shaped(), kept);

    // Text laid out again finds its words in the caches from its first batch on.
    TShapeAhead again(Pool);
    again.Add(font, paragraph);
    again.Start();
    again.Finish();
    EXPECT_TRUE(again.Known());
    EXPECT_EQ(TTextLayout::CachedWordCount(), kept);
}

TEST_F(ShapeAhead, PassesOverWhatLayoutsDoNotAssembleAndWhenTurnedOff)
{
    const TFont font(u"Liberation Serif", 16);
    TTextLayout::ClearWordCaches();
    TShapeAhead ahead(Pool);
    // Hebrew goes to Pango, and so does a piece that mixes scripts.
    UnicodeString slow;
    for (int k = 0; k < 200; ++k)
        slow += u"\u05E9\u05DC\u05D5\u05DD \u05E2\u05D5\u05DC\u05DD alpha \u03B1\u03B2\u03B3 beta ";
    ahead.Add(font, slow);
    ahead.Start();
    ahead.Finish();
    EXPECT_EQ(TTextLayout::CachedWordCount(), 0u);
    // Too little text to pay for the workers is dropped.
    ahead.Add(font, u"a few words only");
    ahead.Start();
    ahead.Finish();
    EXPECT_EQ(TTextLayout::CachedWordCount(), 0u);

    TShapeAhead::SetEnabled(false);
    ahead.Add(font, Lines(1, 3)[0]);
    EXPECT_EQ(ahead.Queued(), 0u);
}

TEST_F(ShapeAhead, AVeryLongTextIsQueuedOnlyInItsStart)
{
    const TFont font(u"Liberation Serif", 16);
    TTextLayout::ClearWordCaches();
    UnicodeString paragraph;
    for (const UnicodeString& line : Lines(8000, 11))
        paragraph += line + u" ";
    ASSERT_GT(paragraph.size(), 400000u);
    TShapeAhead ahead(Pool);
    ahead.Add(font, paragraph);
    const std::size_t queued = ahead.Queued();
    EXPECT_LT(queued, paragraph.size() / 3);
    EXPECT_GT(queued, 65536u);
    // Nothing more joins the batch once it is full.
    ahead.Add(font, paragraph);
    EXPECT_EQ(ahead.Queued(), queued);
    ahead.Start();
    ahead.Finish();
    EXPECT_GT(ahead.Shaped(), 1000u);
    // The start of the text is cut after a blank: its words measure as a layout shapes them.
    const UnicodeString first = Lines(8000, 11)[0];
    const std::vector<float> ahead1 = Measures(font, first);
    TTextLayout::ClearWordCaches();
    EXPECT_EQ(ahead1, Measures(font, first));
}
