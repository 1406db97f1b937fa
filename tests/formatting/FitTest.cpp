// The fit of a text into the rest of a line, over a measurer of fixed advances.
#include "formatting/fmxQXFit.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace folian {
namespace {

/// Every unit is 10 wide except soft hyphens and combining marks (0); counts the prefixes measured.
struct FixedAdvances {
    TQXUnicodeString Text;
    int Calls = 0;

    float operator()(int length)
    {
        ++Calls;
        float w = 0;
        for (int i = 0; i < length; ++i)
            w += Text[std::size_t(i)] == u'\u00AD' || Text[std::size_t(i)] == u'\u0301' ? 0.f : 10.f;
        return w;
    }
};

TQXFitResult Fit(FixedAdvances& m, float space, bool wrap = true)
{
    TQXFitRequest request;
    request.Text = m.Text;
    request.Space = space;
    request.AverageCharWidth = 10;
    request.HyphenWidth = 4;
    request.Wrap = wrap;
    return QXMaxFitPrefix(request, [&m](int n) { return m(n); });
}

TEST(Fit, TakesTheLongestPrefixOfWholeClustersThatFits)
{
    struct Case {
        const char16_t* text;
        float space;
        int length;
        float width;
    };
    const Case cases[] = {
        {u"abcdefghijklmnopqrstuvwxy", 100, 10, 100},
        {u"abcdefghijklmnopqrstuvwxy", 105, 10, 100},
        {u"abc", 100, 3, 30},
        {u"abcdef", 5, 0, 0},
        // A soft hyphen at the end of the piece shows and counts; one that would begin the rest stays.
        {u"abcd\u00ADefgh", 45, 5, 44},
        {u"abcd\u00ADefgh", 43, 3, 30},
        // "e" with a combining accent is one cluster.
        {u"abcde\u0301fg", 50, 6, 50},
        {u"abcde\u0301fg", 45, 4, 40},
    };
    // A U+0000 that a page or a file put into the text is one unit like any other; the search ends.
    FixedAdvances zero{TQXUnicodeString(u"a\0\u00ff\u00ff\u00ff\u00ff\u00ff\u00ff", 8)};
    EXPECT_EQ(Fit(zero, 45).Length, 4);
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.space << " " << c.length);
        FixedAdvances m{c.text};
        const TQXFitResult r = Fit(m, c.space);
        EXPECT_EQ(r.Length, c.length);
        EXPECT_FLOAT_EQ(r.Width, c.width);
    }
}

TEST(Fit, AParagraphThatMayNotWrapTakesEverything)
{
    FixedAdvances m{u"abcdefghij"};
    EXPECT_EQ(Fit(m, 20, false).Length, 10);
}

TEST(Fit, MeasuresAFewPrefixesOfALongText)
{
    FixedAdvances m{TQXUnicodeString(100000, u'x')};
    const TQXFitResult r = Fit(m, 5555);
    EXPECT_EQ(r.Length, 555);
    EXPECT_LT(m.Calls, 20);
}

TEST(Fit, AMonotoneSearchFindsWhatTheWideOneFindsAndMeasuresLittleBeyondIt)
{
    // Uneven advances, so that the estimate from any average is off.
    TQXUnicodeString text;
    for (int i = 0; i < 3000; ++i)
        text += char16_t(u'a' + (i * 7 + i / 13) % 26);
    auto advance = [&](int i) { return 3.f + float((text[std::size_t(i)] - u'a') % 15); };
    for (const float space : {25.f, 333.f, 640.f, 1201.f, 9000.f, 40000.f}) {
        for (const float average : {1.f, 4.f, 9.5f, 17.f, 60.f}) {
            SCOPED_TRACE(::testing::Message() << space << " " << average);
            int longest = 0;
            auto width = [&](int length) {
                longest = std::max(longest, length);
                float w = 0;
                for (int i = 0; i < length; ++i)
                    w += advance(i);
                return w;
            };
            TQXFitRequest request;
            request.Text = text;
            request.Space = space;
            request.AverageCharWidth = average;
            const TQXFitResult wide = QXMaxFitPrefix(request, width);
            request.Monotone = true;
            longest = 0;
            const TQXFitResult close = QXMaxFitPrefix(request, width);
            EXPECT_EQ(close.Length, wide.Length);
            EXPECT_FLOAT_EQ(close.Width, wide.Width);
            // The width per unit of the text itself is the best estimate: the search stays near the line.
            if (close.Length > 0 && close.Length < int(text.size()) && average == 9.5f) {
                request.AverageCharWidth = close.Width / float(close.Length);
                longest = 0;
                EXPECT_EQ(QXMaxFitPrefix(request, width).Length, wide.Length);
                EXPECT_LE(longest, close.Length + close.Length / 8 + 24);
            }
        }
    }
}

} // namespace
} // namespace folian
