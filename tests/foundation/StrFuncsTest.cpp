/*
 * Pins the edge cases of the string helpers: replacing, searching, comparing, converting numbers,
 * quoting and changing case. Names ending in A take 8-bit text and those ending in W take UTF-16.
 * Two conventions for positions live side by side: the QXPos functions return 1-based indexes with
 * 0 for no match, while the QXStrPos and QXStrScan functions return a pointer into the searched
 * buffer, or null.
 */
#include "foundation/fmxQXStrFuncs.h"

#include <gtest/gtest.h>

using namespace folian;

TEST(StrFuncs, ReplaceDoesNotRescanInsertedText)
{
    // The scan goes on behind the inserted text, so three units become six; rescanning would find
    // a new match each time and never finish.
    EXPECT_EQ(QX_ReplaceStrW(u"aaa", u"a", u"aa"), u"aaaaaa");
    EXPECT_EQ(QX_ReplaceStrA("a-b-c", "-", "--"), "a--b--c");
    // An empty search string matches nothing and leaves the text as it was.
    EXPECT_EQ(QX_ReplaceStrW(u"abc", u"", u"x"), u"abc");
    EXPECT_EQ(QX_ReplaceStrW(u"aBa", u"b", u"x"), u"aBa"); // case-sensitive
    EXPECT_EQ(QX_ReplaceCharW(u"a,b,", u',', u""), u"ab");
    EXPECT_EQ(QX_ReplaceCharA("a b", ' ', "&nbsp;"), "a&nbsp;b");
    TQXUnicodeString s = u"a.b.c";
    QX_ReplaceChar2W(s, u'.', u'/');
    EXPECT_EQ(s, u"a/b/c");
}

TEST(StrFuncs, Positions)
{
    // Offsets start at 1, so 0 finds nothing although bc is present. From offset 3 the match at 2
    // is passed over and the one at 4 is returned, still counted from the start of the string.
    EXPECT_EQ(QXPosExA("bc", "abc", 0), 0);
    EXPECT_EQ(QXPosExA("bc", "abc", 3), 0); // too short from the offset
    EXPECT_EQ(QXPosExA("bc", "abcbc", 3), 4);
    EXPECT_EQ(QXPosA(fw::ByteView("\0", 1), "abc"), 0);
    EXPECT_EQ(QXPosA("c", "abc"), 3);
    EXPECT_EQ(QXPosExW(u"a", u"aXa", 2), 3);

    // Lengths are passed explicitly, so a zero unit does not end the search. Starting at index 1,
    // it passes the zero at index 2 and finds ab at index 4.
    const char16_t text[] = u"ab\0cab";
    EXPECT_EQ(QXStrPosLW(text, u"ab", 6, 2), text);
    EXPECT_EQ(QXStrPosLW(text + 1, u"ab", 5, 2), text + 4);
    EXPECT_EQ(QXStrPosLW(text, u"abc", 2, 3), nullptr);
    const char16_t zeroPiece[] = {u'b', 0, u'c'};
    EXPECT_EQ(QXStrPosLW0(text, zeroPiece, 6, 3), text + 1);
    EXPECT_EQ(QXStrPosW(u"hello", u"ll") - u"hello", 2);
    EXPECT_EQ(QXStrPosW(u"hello", u""), nullptr);

    const char16_t* buffer = u"abc";
    EXPECT_EQ(QXStrScanW(buffer, u'c'), buffer + 2);
    // The terminator itself can be searched for. With a limit of 2, the c at index 2 is out of
    // reach.
    EXPECT_EQ(QXStrScanW(buffer, u'\0'), buffer + 3);
    EXPECT_EQ(QXStrScanW(buffer, u'x'), nullptr);
    EXPECT_EQ(QXStrScanW(buffer, u'c', 2), nullptr);
    EXPECT_EQ(QXStrScanW(nullptr, u'c'), nullptr);
    EXPECT_EQ(QXStrLenW(buffer), 3);
    EXPECT_EQ(QXStrLenW(buffer, 2), 2);
    EXPECT_EQ(QXStrLenA(nullptr), 0);
}

TEST(StrFuncs, OrdinalComparison)
{
    EXPECT_EQ(QXCompareStringsW(u"ab", u"abc"), -1);
    EXPECT_EQ(QXCompareStringsW(u"b", u"a"), 1);
    EXPECT_GT(QXCompareStringsW(u"a", u"B"), 0);
    // The result is the unsigned difference of the first differing units, here FFFF - 61 = FF9E
    // hex. Taken as signed 16-bit, FFFF would be -1 and sort before a.
    EXPECT_EQ(QXCompareStringsW(u"\uFFFF", u"a"), 0xFFFF - 'a');
    EXPECT_LT(QXCompareStrA("a", "\xE9"), 0); // bytes compare unsigned
    EXPECT_EQ(QXCompareTextsW(u"abc", u"ABC"), 0);
}

TEST(StrFuncs, Numbers)
{
    EXPECT_DOUBLE_EQ(QXStrToFloatDefW(u"1.5", 0, u'.'), 1.5);
    EXPECT_DOUBLE_EQ(QXStrToFloatDefW(u"1,5", 0, u','), 1.5);
    EXPECT_DOUBLE_EQ(QXStrToFloatDefW(u"x", 7), 7);
    EXPECT_THROW(QXStrToFloatW(u"1.2.3"), fw::EConvertError);
    EXPECT_THROW(QXStrToFloatA("abc"), fw::EConvertError);

    TQXFormatSettings comma;
    comma.DecimalSeparator = u',';
    EXPECT_DOUBLE_EQ(QXStrToFloatW(u"2,25", comma), 2.25);

    // The digit count is a minimum: 255 is padded to four digits, but -1 keeps all eight digits of
    // its 32 bits although two were asked for.
    EXPECT_EQ(QXIntToHexW(std::int32_t(255), 4), u"00FF");
    EXPECT_EQ(QXIntToHexA(std::int32_t(-1), 2), "FFFFFFFF");
    EXPECT_EQ(QXIntToHexA(std::int64_t(-1), 2), "FFFFFFFFFFFFFFFF");
    EXPECT_EQ(QXIntToStrA(std::int64_t(-12)), "-12");
    EXPECT_EQ(QXStrToIntW(u"$1F"), 31);
    EXPECT_EQ(QXStrToIntA("0x10"), 16);
    // Trailing characters make the whole conversion fail, so the default is returned and not 12.
    EXPECT_EQ(QXStrToIntDefW(u"12a", -1), -1);
    EXPECT_EQ(QXStrToInt64DefA("-9000000000", 0), -9000000000LL);
    EXPECT_THROW(QXStrToIntW(u""), fw::EConvertError);
    EXPECT_EQ(QXFloatToStrW(0.1), u"0.1");
}

TEST(StrFuncs, QuotedStrings)
{
    struct Case {
        const char* text;
        const char* result;
        int cursorAfter; // bytes from the start
    };
    // In the first row the opening quote, it, the doubled quote, s and the closing quote take 7
    // bytes, so the cursor stops at the space before rest.
    const Case cases[] = {
        {"'it''s' rest", "it's", 7}, {"''", "", 2}, {"'abc", "abc", 4},
        {"'ab", "ab", 3}, // an unterminated string keeps its content, however short
        {"'", "", 1}, {"abc", "", 0}, // no quote: nothing read
        {"'a''", "a'", 4}, // a doubled quote at the end leaves the string open
    };
    for (const Case& c : cases) {
        const char* cursor = c.text;
        EXPECT_EQ(QXExtractQuotedStrA(cursor, '\''), c.result) << c.text;
        EXPECT_EQ(cursor - c.text, c.cursorAfter) << c.text;
        // The first call moved the cursor, so it is set back before the second function reads the
        // same text.
        cursor = c.text;
        EXPECT_EQ(QXAnsiExtractQuotedStrA(cursor, '\''), c.result) << c.text;
    }
    const char* none = nullptr;
    EXPECT_EQ(QXExtractQuotedStrA(none, '\''), "");
    EXPECT_EQ(QXQuotedStrW(u"it's", u'\''), u"'it''s'");
    EXPECT_EQ(QXQuotedStrA("a\"b", '"'), "\"a\"\"b\"");
}

TEST(StrFuncs, SmallBuilders)
{
    // Each unit is cut to its low byte, so U+0100 becomes a zero byte. The expected string needs
    // an explicit length of 2 to hold it.
    EXPECT_EQ(QXUnicodeStringToAnsiString7(u"\u00E9\u0100"), std::string("\xE9\0", 2));
    EXPECT_EQ(QXAnsiStringToUnicodeString7("\xE9"), u"\u00E9");
    EXPECT_EQ(QXMakeStringOfChar(u'x', 0), u"");
    EXPECT_EQ(QXMakeStringOfChar(u'x', -1), u"");
    EXPECT_EQ(QXMakeStringOfCharA('x', 3), "xxx");
    EXPECT_EQ(QXMakeStringOfString(u"ab", 2), u"abab");
    // CR, LF, LF CR and CR LF each count as one break, so no empty line appears between c and d.
    EXPECT_EQ(AdjustLineBreaksW(u"a\rb\nc\n\rd\r\ne"), u"a\r\nb\r\nc\r\nd\r\ne");
    EXPECT_TRUE(QXBeginsWithW(u"abc", u""));
    EXPECT_TRUE(QXEndsWithW(u"abc", u"bc"));
    EXPECT_FALSE(QXBeginsWithW(u"abc", u"B"));
    EXPECT_EQ(TrimA(" \t a b \r\n"), "a b");
    // U+01C6 is one character for two letters. Its title form U+01C5 raises just the first of
    // them, unlike the full capital U+01C4.
    EXPECT_EQ(QXUpperCaseFirstLetterW(u"\u01C6ab"), u"\u01C5ab");
    EXPECT_EQ(QXUpperCaseFirstLetterW(u""), u"");
    EXPECT_EQ(QXUpperCaseW(u"\u00E9a"), u"\u00C9A");
    // In the default code page (Windows-1252); the micro sign's capital is not in it.
    EXPECT_EQ(QXUpperCaseA("a\xE9\xFF\xB5"), "A\xC9\x9F\xB5");
    // In Windows-1252 the pair 9F and FF lies 60 hex apart but C9 and E9 only 20, so case cannot
    // be changed by a fixed offset.
    EXPECT_EQ(QXLowerCaseA("Z\xC9\x9F"), "z\xE9\xFF");
    TQXAnsiCharSet set;
    set.set('a');
    EXPECT_TRUE(QXCharInSet7(u'a', set));
    EXPECT_FALSE(QXCharInSet7(u'a' + 0x100, set)); // same low byte, not ASCII
    // A start of 0 is treated like 1. Deleting past the end does nothing, and inserting past the
    // end appends.
    EXPECT_EQ(QXCopyW(u"abcdef", 0, 2), u"ab");
    TQXUnicodeString s = u"abc";
    QXDeleteW(s, 5, 1);
    EXPECT_EQ(s, u"abc");
    QXInsertW(u"X", s, 10);
    EXPECT_EQ(s, u"abcX");
}
