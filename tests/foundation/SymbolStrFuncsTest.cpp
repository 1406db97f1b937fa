/*
 * Checks how characters of symbol fonts are turned into Unicode, into bytes, and into text for
 * export. A code may be held directly, as 61 hex, or in the private range, as F061, and both must
 * give the same character. The font name decides whether text is mapped at all: text in an
 * ordinary font such as Arial passes through.
 */
#include "foundation/fmxQXSymbolStrFuncs.h"

#include <gtest/gtest.h>

using namespace folian;

TEST(SymbolFonts, KnownFontsByName)
{
    // Preset to a different font, so the checks show that a successful lookup overwrites it. Case
    // is ignored in names, but spaces count.
    TQXKnownSymbolFont font = qxksfSymbol;
    EXPECT_TRUE(QX_GetKnownSymbolFont(u"wINGDINGS 2", font));
    EXPECT_EQ(font, qxksfWingdings_2);
    EXPECT_TRUE(QX_GetKnownSymbolFont(u"Webdings", font));
    EXPECT_EQ(font, qxksfWebdings);
    EXPECT_FALSE(QX_IsKnownSymbolFont(u"Wingdings2"));
    EXPECT_FALSE(QX_IsKnownSymbolFont(u"Symbol "));
    EXPECT_TRUE(QX_IsKnownSymbolFont(u"SYMBOL"));
}

TEST(SymbolFonts, CodesToUnicode)
{
    struct Case {
        int code;
        TQXKnownSymbolFont font;
        char32_t ch;
    };
    // Codes below 20 or above FF hex give a question mark, and so do gaps inside the range, such
    // as 7F and 80 in Symbol.
    constexpr Case cases[] = {
        {0x61, qxksfSymbol, 0x03B1},
        {0x7F, qxksfSymbol, U'?'},
        {0x1F, qxksfSymbol, U'?'},
        {0x100, qxksfSymbol, U'?'},
        {0x80, qxksfSymbol, U'?'},
        {0xFE, qxksfSymbol, 0x23AD},
        {0x4A, qxksfWingdings, 0x263A},
        {0x21, qxksfWingdings, 0x1F589},
        {0xFC, qxksfWingdings, 0x2713},
        {0xF9, qxksfWingdings_2, 0x2042},
        {0xFA, qxksfWingdings_2, U'?'},
        {0xF0, qxksfWingdings_3, 0x1F897},
        {0xFF, qxksfWebdings, 0x1F54A},
        {0x20, qxksfWebdings, 0x0020},
    };
    for (const Case& c : cases)
        EXPECT_EQ(QX_KnownSymbolFontToUnicode(c.code, c.font), c.ch) << std::hex << c.code << " " << int(c.font);
    EXPECT_EQ(QX_MakeKnownSymbolFontStrA("\x21", qxksfWingdings), u"\U0001F589");
    EXPECT_EQ(QX_MakeKnownSymbolFontStrW(u"\uF061a", qxksfSymbol), u"\u03B1\u03B1");
    EXPECT_EQ(QX_MakeKnownSymbolFontStr2A("a", u"Symbol"), u"\u03B1");
    // For a font that is not a symbol font, the byte is decoded as ordinary text.
    EXPECT_EQ(QX_MakeKnownSymbolFontStr2A("\xE9", u"Arial"), u"\u00E9");
    EXPECT_EQ(QX_MakeKnownSymbolFontStr2W(u"\uF061", u"Arial"), u"\uF061");
}

TEST(SymbolFonts, BackToBytes)
{
    // F0FF lies in the private range and yields its low byte, while F100 is just past it and
    // cannot be represented.
    EXPECT_EQ(QX_SymbolCharsetToAnsiCharset(u"\uF0FF\uF100a\u00E9", true), "\xFF?a\xE9");
    EXPECT_EQ(QX_SymbolCharsetToAnsiCharset(u"\u4E00", false), "?");
    EXPECT_EQ(QX_NormalizeUnicodeSymbolStr(u"a\uF062"), u"\uF061\uF062");
}

TEST(SymbolFonts, TextForExport)
{
    struct Case {
        std::u16string_view text;
        bool for8Bit;
        std::u16string_view font;
        std::u16string_view result;
    };
    // For 8-bit output symbols become ASCII look-alikes. Wingdings numbers run in two series, from
    // 80 and from 8B hex, so 95 - 8B gives (10). In the arrow row E7, E8 and F3 yield <=, => and
    // <=>, which join into one run.
    const Case cases[] = {
        {u"J", true, u"Wingdings", u":)"},
        {u"\uF04A", true, u"Wingdings", u":)"},
        {u"\uF04A", false, u"Wingdings", u"\u263A"},
        {u"\uF061", true, u"Symbol", u"?"},
        {u"\uF061", false, u"Symbol", u"\u03B1"},
        {u"\uF0AB\uF0B1\uF0DE", true, u"Symbol", u"<->+/-=>"},
        {u"\uF080\uF089\uF08B\uF08A\uF095", true, u"Wingdings", u"(0)(9)(0)(10)(10)"},
        {u"\uF0FE\uF078\uF06F\uF0A0\uF041", true, u"Wingdings", u"[v][x][ ]*?"},
        {u"\uF0E7\uF0E8\uF0F3\uF0D9\uF0DE", true, u"Wingdings", u"<==><=>^v"},
        {u"\uF061", true, u"Webdings", u"\uF061"},
        {u"abc", true, u"Arial", u"abc"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(QX_MakeUniStringForExport(c.text, c.for8Bit, c.font), c.result);
}
