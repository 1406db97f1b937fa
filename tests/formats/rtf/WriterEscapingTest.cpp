/*
 * Checks the writer's helpers without building a document: the escaping of UTF-16 text into 8-bit
 * RTF, the making and checking of bookmark names, and the tables that turn fonts, colours and
 * style sheet entries into index numbers. The escaping tests compare whole output strings, so a
 * missing space or an extra count switch fails them. The table test feeds one TQXRTFTables object
 * step by step, and its later lookups depend on the earlier additions and their order.
 */
#include "formats/rtf/fmxQXRTFWrite.h"

#include "style/fmxQXStyle.TextStyles.h"

#include <gtest/gtest.h>

namespace folian {
namespace {

struct EscapeCase {
    const char16_t* text;
    // The flags stand in the order in which the call below passes them. The rows fill them by
    // position, so swapping two fields here changes the meaning of the rows without a compile
    // error.
    bool saveAnsi, forceSaveAnsi, specialCode, doubleBSlashes, controlsToCodes, dblQuotes, named;
    const char* expected;
};

TEST(RTFWriterEscaping, UnicodeTextTable)
{
    const EscapeCase cases[] = {
        {u"a{b}c\\", false, false, false, false, false, false, true, "a\\{b\\}c\\\\"},
        {u"a{b}c\\", false, false, true, false, false, false, true, "a{b}c\\"},
        {u"a{b}c\\", false, false, false, false, true, false, true, "a\\'7bb\\'7dc\\'5c"},
        {u"\t", false, false, false, false, false, false, true, "\\'09"},
        {u"\u00E9", true, false, false, false, false, false, true, "\\u233 \\'e9"},
        {u"\u00E9", false, false, false, false, false, false, true, "\\u233 "},
        {u"\u00E9x", false, true, false, false, false, false, true, "\\uc1 \\u233 \\'e9x\\uc0 "},
        {u"\uFF01", false, false, false, false, false, false, true, "\\u65281 "},
        {u"a\u00A0b", true, false, false, false, false, false, true, "a\\~b"},
        {u"\u00A0", true, false, true, false, false, false, true, "\\u160 \\~"},
        {u"\u200C1\u200Dx", false, false, false, false, false, false, true, "\\zwnj 1\\zwj x"},
        {u"\u2014", false, false, false, false, false, false, true, "\\emdash "},
        {u"c:\\a\"b", false, true, false, true, false, true, true, "c:\\\\\\\\a\\\\\"b"},
        {u"\u4E2D\u6587", true, false, false, false, false, false, true, "\\u20013 ?\\u25991 ?"},
    };
    for (const auto& c : cases) {
        TQXAnsiString out;
        QXAppendUnicodeRTFStr(out, c.text, 1252, c.saveAnsi, c.forceSaveAnsi, c.specialCode, c.doubleBSlashes,
            c.controlsToCodes, c.dblQuotes, c.named);
        EXPECT_EQ(out, c.expected) << std::string(c.expected);
    }
}

TEST(RTFWriterEscaping, DoubleByteFallbackSwitchesCountOnce)
{
    TQXAnsiString out;
    QXAppendUnicodeRTFStr(out, u"\u4E2D\u6587a", 936, true, false, false, false, false, false, true);
    EXPECT_EQ(out, "\\uc2 \\u20013 \\'d6\\'d0\\u25991 \\'ce\\'c4a\\uc1 ");
}

TEST(RTFWriterEscaping, DoubleByteFallbackIsAlwaysHex)
{
    // In Shift-JIS the second byte of these is a backslash and a brace.
    TQXAnsiString out;
    QXAppendUnicodeRTFStr(out, u"\u8868\u30DC", 932, true, false, false, false, false, false, true);
    // Written raw, 5C would start a control word and 7B would open a group.
    EXPECT_EQ(out, "\\uc2 \\u34920 \\'95\\'5c\\u12508 \\'83\\'7b\\uc1 ");
}

TEST(RTFWriterEscaping, BookmarkNames)
{
    const std::pair<const char16_t*, const char16_t*> cases[] = {
        {u"", u""},
        {u"my mark", u"my_mark"},
        {u"1st", u"bmk1st"},
        {u"_x", u"_x"},
        {u"\u6587", u"bmk_"},
        {u"abcdefghijabcdefghijabcdefghijabcdefghijabcdefghij", u"abcdefghijabcdefghijabcdefghijabcdefghijabc"},
    };
    for (auto [in, out] : cases)
        EXPECT_EQ(MakeRTFBookmarkNameStr(in), TQXUnicodeString(out));
    EXPECT_TRUE(IsRTFBookmarkNameValid(u"a1"));
    EXPECT_FALSE(IsRTFBookmarkNameValid(u"1a"));
    EXPECT_TRUE(Bookmark_IsAllowedFirstCharacter(0x4E00));
    EXPECT_FALSE(Bookmark_IsAllowedFirstCharacter(0x0030));
    EXPECT_TRUE(Bookmark_IsAllowedCharacter(0x0660));
}

TEST(RTFWriterTables, FontsColoursAndStyleSheetMap)
{
    TQXRTFTables tables;
    EXPECT_EQ(tables.FontTable().Count(), 0);
    auto pa = fw::Make<TFontInfo>(nullptr);
    auto pb = fw::Make<TFontInfo>(nullptr);
    auto pc = fw::Make<TFontInfo>(nullptr);
    TFontInfo& a = *pa;
    TFontInfo& b = *pb;
    TFontInfo& c = *pc;
    a.FontName = u"ARIAL";
    b.FontName = u"Arial";
    c.FontName = u"Arial";
    c.Charset = 204;
    // Names are compared without regard to case and the first spelling stays, so b lands on entry
    // 0. Another charset makes a separate entry, so c gets 1.
    EXPECT_EQ(tables.AddFontFromStyle(a), 0);
    EXPECT_EQ(tables.AddFontFromStyle(b), 0);
    EXPECT_EQ(tables.AddFontFromStyle(c), 1);
    EXPECT_EQ(tables.FontTable().Items(0).FontName, u"ARIAL");
    EXPECT_EQ(tables.AddFontFromStyleEx(a, {}, false), -1);
    EXPECT_EQ(tables.AddFontFromStyleEx(c, {qxfiCharset}, false), 1); // Arial, charset 204
    tables.AddColor(0);
    tables.AddColor(0xFF000000);
    tables.AddColor(0xFFFF0000);
    tables.AddColor(0xFF000000);
    // Colour 0 is not stored and the second black adds nothing, which leaves black at 0 and red at
    // 1.
    EXPECT_EQ(tables.ColorList().Count(), 2);
    EXPECT_EQ(tables.GetColorIndex(0), -1);
    EXPECT_EQ(tables.GetColorIndex(0xFFFF0000), 1);
    // The lookups below answer with positions in this list. Value 1 stands at 2 and 3, and the
    // flag picks between them: false gives the first, true the second.
    for (int v : {0, -1, 1, 1, 2})
        tables.AddStyleSheetMap(v);
    EXPECT_EQ(tables.GetStyleSheetIndex(1, false), 2);
    EXPECT_EQ(tables.GetStyleSheetIndex(1, true), 3);
    EXPECT_EQ(tables.GetStyleSheetIndex(2, true), 4);
    EXPECT_EQ(tables.GetStyleSheetIndex(0, true), 0);
    EXPECT_EQ(tables.GetStyleSheetIndex(7, false), -1);
}

} // namespace
} // namespace folian
