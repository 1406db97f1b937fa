#include "foundation/fmxQXLineBreak.h"

#include <gtest/gtest.h>

using namespace folian;

namespace {

// The index of the last unit kept on the line, or -1 when there is no break.
int BreakBefore(std::u16string_view text, int index, bool atLastChar = false, bool skipSpaces = false)
{
    std::u16string buffer(text);
    const char16_t* p = QXFindLineBreak(buffer.c_str(), index, atLastChar, skipSpaces);
    return p ? static_cast<int>(p - buffer.c_str()) : -1;
}

} // namespace

TEST(LineBreak, ClassesOfCharacters)
{
    struct Case {
        char16_t ch;
        TQXLineBreakClass cls;
    };
    constexpr Case cases[] = {
        {u'(', qxu_lb_OB},
        {u'[', qxu_lb_OB},
        {0x3008, qxu_lb_OP},
        {u')', qxu_lb_CL},
        {0xFF64, qxu_lb_CL},
        {u'"', qxu_lb_QU},
        {u'$', qxu_lb_GL},
        {0x00A0, qxu_lb_GL},
        {0x3063, qxu_lb_NS},
        {u'?', qxu_lb_EX},
        {u'/', qxu_lb_SY},
        {u'+', qxu_lb_PR},
        {u'%', qxu_lb_PO},
        {u'7', qxu_lb_NU},
        {0x0669, qxu_lb_NU},
        {u'a', qxu_lb_AL},
        {u' ', qxu_lb_AL},
        {u'\n', qxu_lb_AL},
        {0x0E01, qxu_lb_AL},
        {u',', qxu_lb_SP},
        {u'!', qxu_lb_SP},
        {0x4E00, qxu_lb_ID},
        {0x9FA5, qxu_lb_ID},
        {0x9FA6, qxu_lb_AL},
        {0x2026, qxu_lb_IN},
        {u'-', qxu_lb_HY},
        {u'\t', qxu_lb_BA},
        {0x00AD, qxu_lb_BA},
        {0x00B4, qxu_lb_BB},
        {0x2014, qxu_lb_B2},
        {0x200B, qxu_lb_ZW},
        {0x0301, qxu_lb_CM},
        {0x0000, qxu_lb_CM},
        {0xFFFB, qxu_lb_CM},
        {0xDC00, qxu_lb_LSG},
        {0xDFFF, qxu_lb_LSG},
        {0xD800, qxu_lb_HSG},
        {0xFFFF, qxu_lb_AL},
    };
    for (const Case& c : cases)
        EXPECT_EQ(QXGetCharLineBreakClass(c.ch), c.cls) << std::hex << int(c.ch);
    EXPECT_EQ(QXGetCharLineBreakClass32(0x1F600), qxu_lb_AL);
}

TEST(LineBreak, BreakBeforeIndex)
{
    struct Case {
        std::u16string_view text;
        int index;
        int expected; // index of the last kept unit, -1 for none
    };
    const Case cases[] = {
        {u"abc def", 4, 3}, // spaces between two letters
        {u"abc-def", 5, 3}, // after a hyphen
        {u"abc(def", 4, -1}, // no break before an opening bracket without spaces
        {u"\u4E00\u4E01\u4E02", 2, 1}, // ideographs break directly
        {u"ab )", 3, -1}, // a closing bracket never begins a line
        {u"a\u200B)", 2, 1}, // unless a zero-width space precedes it
        {u"ab ,", 3, 2}, // a comma after a letter may begin a line across spaces
        {u"\u4E00,", 1, 0}, // directly after an ideograph a comma may begin a line
        {u"ab   cd", 6, 4}, // spaces after the last kept character stay on the line
        {u"ab", 0, -1}, // nothing before the first character
        {u"\U0001F600\u4E00", 2, 1}, // after a supplementary character: its low surrogate
        {u"a\U0001F600", 2, -1}, // never between the units of a pair
        {u"ab \U0001F600", 4, 2}, // an index at a pair's second unit: the pair does not fit
    };
    for (const Case& c : cases)
        EXPECT_EQ(BreakBefore(c.text, c.index), c.expected)
            << std::string(c.text.begin(), c.text.end()) << " @" << c.index;
}

TEST(LineBreak, LastCharacterAndSkippedSpaces)
{
    // The last character is a space: the line may end after it.
    EXPECT_EQ(BreakBefore(u"ab ", 2, true), 2);
    // With skip-spaces the search starts from the last non-space at or before the index.
    EXPECT_EQ(BreakBefore(u"ab cd  ", 6, true, true), 2);
    EXPECT_EQ(BreakBefore(u"   ", 2, false, true), -1);
    EXPECT_EQ(QXFindLineBreak(nullptr, 3, false, false), nullptr);
}

TEST(LineBreak, FirstBreakInContinuedText)
{
    struct Case {
        std::u16string_view text;
        char16_t prevChar;
        TQXLineBreakClass prevClass;
        bool prevSpaces;
        int expected;
        char16_t lastChar;
        TQXLineBreakClass lastClass;
    };
    const Case cases[] = {
        {u"(x", u'a', qxu_lb_AL, true, -1, 0, qxu_lb_CM}, // break in the spaces before the text
        {u"(x", u'a', qxu_lb_AL, false, 2, u'x', qxu_lb_AL}, // no break: the text's last character
        {u"ab cd", 0, qxu_lb_CM, false, 2, 0, qxu_lb_CM}, // start of a paragraph, break after "ab"
        {u"-x", u'a', qxu_lb_AL, false, 1, 0, qxu_lb_CM}, // after the hyphen
        {u"x", u'-', qxu_lb_HY, false, 0, 0, qxu_lb_CM}, // break at the text's start
        {u"   ", u'a', qxu_lb_AL, false, 0, u' ', qxu_lb_CM}, // spaces only: last class unchanged
        {u"ab\U0001F600", 0, qxu_lb_CM, false, 4, 0xDE00, qxu_lb_AL}, // ends in a pair
        {u"\u4E00\u4E01", 0, qxu_lb_CM, false, 1, 0, qxu_lb_CM},
        {u"\U0001F600 abc", 0, qxu_lb_CM, false, 2, 0, qxu_lb_CM}, // a leading pair is one character
        {u"\xD800 a", 0, qxu_lb_CM, false, 1, 0, qxu_lb_CM},
    };
    for (const Case& c : cases) {
        char16_t lastChar = 0x1234;
        TQXLineBreakClass lastClass = qxu_lb_CM;
        EXPECT_EQ(QXFindFirstLineBreak(c.text, c.prevChar, c.prevClass, c.prevSpaces, lastChar, lastClass), c.expected)
            << std::string(c.text.begin(), c.text.end());
        EXPECT_EQ(lastChar, c.lastChar);
        EXPECT_EQ(lastClass, c.lastClass);
    }
    char16_t lastChar = u'q';
    TQXLineBreakClass lastClass = qxu_lb_NU;
    EXPECT_EQ(QXFindFirstLineBreak(u"", u'a', qxu_lb_AL, true, lastChar, lastClass), 0);
    EXPECT_EQ(lastChar, u'q');
    EXPECT_EQ(lastClass, qxu_lb_NU);
}
