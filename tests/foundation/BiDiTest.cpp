#include "foundation/fmxQXUniFM.h"

#include <gtest/gtest.h>

#include <vector>

using namespace folian;

TEST(BiDi, StrongDirectionOfCodePoints)
{
    struct Case {
        char32_t ch;
        std::uint16_t cls;
    };
    constexpr Case cases[] = {
        {U'A', 1},
        {0x202A, 1},
        {0x202D, 1},
        {0x2066, 1},
        {0x05D0, 2},
        {0x0627, 2},
        {0x202E, 2},
        {0x202B, 2},
        {0x2067, 2},
        {U'1', 0},
        {U' ', 0},
        {0x2069, 0},
        {0x0300, 0},
        {0x10900, 2},
        {0xD800, 1},
        {0xE000, 1},
        {0x10FFFD, 1},
        {0x4E00, 1},
        {0x0000, 0},
        {0x1E900, 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetCharBiDiClass(c.ch), c.cls) << std::hex << unsigned(c.ch);
}

TEST(BiDi, ClassesOfStringUnits)
{
    std::vector<std::uint16_t> classes(4, 9);
    GetStringCharBiDiClasses(u"\xD800"
                             u"A",
        classes);
    EXPECT_EQ(classes[0], 0);
    EXPECT_EQ(classes[1], 1);
    GetStringCharBiDiClasses(u"\U00010900\xDC00", classes);
    EXPECT_EQ(
        (std::vector<std::uint16_t>(classes.begin(), classes.begin() + 3)), (std::vector<std::uint16_t>{2, 2, 1}));
    // A short array is filled as far as it goes.
    std::vector<std::uint16_t> one(1, 9);
    GetStringCharBiDiClasses(u"\U00010900", one);
    EXPECT_EQ(one[0], 2);
}

TEST(Clusters, NextAndPrevious)
{
    struct Case {
        std::u16string_view text;
        int from;
        int next;
    };
    const Case nextCases[] = {
        {u"e\u0301x", 0, 2}, // a base takes its marks
        {u"\u0001\u0301", 0, 1}, // a control takes none
        {u"\U0001F600\u0301x", 0, 3}, // a pair with a mark
        {u"a\U0001D165b", 0, 3}, // a supplementary mark is stepped over whole
        {u"\u0301\u0302a", 0, 2}, // marks at the start are joined together
        {u"\xDC00"
         u"a",
            0, 1}, // a lone low surrogate
        {u"\xD800"
         u"a",
            0, 1}, // a lone high surrogate
        {u"ab", 2, 2}, // at the terminator
        {u"\u200D\u0301", 0, 1}, // a format character
    };
    for (const Case& c : nextCases) {
        std::u16string text(c.text);
        EXPECT_EQ(GetNextChar(text.c_str() + c.from) - text.c_str(), c.next) << c.from;
    }
    const Case prevCases[] = {
        {u"xe\u0301", 3, 1},
        {u"\u200D\u0301", 2, 1},
        {u"a\U0001F600", 3, 1},
        {u"\u0301\u0301", 2, 0},
        {u"ab", 0, 0},
        {u"a\xDC00", 2, 1},
        {u"a\u0001", 2, 1},
        {u"\u0001\u0301", 2, 1},
    };
    for (const Case& c : prevCases) {
        std::u16string text(c.text);
        EXPECT_EQ(GetPrevChar(text.c_str(), text.c_str() + c.from) - text.c_str(), c.next) << c.from;
    }
}

TEST(Clusters, BoundedText)
{
    // The end of a bounded text acts as its terminator: a base at the end takes no marks beyond it.
    const std::u16string text = u"e\u0301\u0302x";
    EXPECT_EQ(GetNextChar(text.data(), text.data() + 2) - text.data(), 2);
    EXPECT_EQ(GetNextChar(text.data() + 2, text.data() + 2) - text.data(), 2);
    const std::u16string pair = u"\U0001F600";
    EXPECT_EQ(GetNextChar(pair.data(), pair.data() + 1) - pair.data(), 1); // the pair is cut by the end
}
