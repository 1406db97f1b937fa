/*
 * Checks the general text helpers: list numbering, Base64, URL encoding, XML clean-up, string
 * joining and hint attributes. Most tests run a table of inputs with the exact expected text,
 * including malformed input. Two of them change global state, the platform and the DocX hyperlink
 * setting, and have to put it back because later tests share it.
 */
#include "foundation/fmxQXFuncs.h"

#include "framework/core/fwPlatform.h"

#include <gtest/gtest.h>

using namespace folian;

TEST(QXNumbering, RomanAlphaAndGreek)
{
    struct Case {
        int value;
        std::u16string roman, alpha, greek;
    };
    // Letters count without a zero digit: 26 is Z, 27 is AA, and 1994 is 2 * 676 + 24 * 26 + 18,
    // so BXR. Greek works the same way with 24 letters, since the final sigma U+03C2 is skipped
    // between 17 and 18; 25 is therefore a double alpha. Zero and negative numbers have no such
    // form and are written as decimals.
    const Case cases[] = {
        {1, u"I", u"A", u"\u03B1"},
        {4, u"IV", u"D", u"\u03B4"},
        {17, u"XVII", u"Q", u"\u03C1"},
        {18, u"XVIII", u"R", u"\u03C3"},
        {24, u"XXIV", u"X", u"\u03C9"},
        {25, u"XXV", u"Y", u"\u03B1\u03B1"},
        {26, u"XXVI", u"Z", u"\u03B1\u03B2"},
        {27, u"XXVII", u"AA", u"\u03B1\u03B3"},
        {52, u"LII", u"AZ", u"\u03B2\u03B4"},
        {53, u"LIII", u"BA", u"\u03B2\u03B5"},
        {702, u"DCCII", u"ZZ", u"\u03B1\u03B5\u03B6"},
        {703, u"DCCIII", u"AAA", u"\u03B1\u03B5\u03B7"},
        {1994, u"MCMXCIV", u"BXR", u"\u03B3\u03BB\u03B2"},
        {4000, u"MMMM", u"EWV", u"\u03B6\u03C7\u03C0"},
        {0, u"0", u"0", u"0"},
        {-3, u"-3", u"-3", u"-3"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(QX_IntToRoman(c.value), c.roman) << c.value;
        EXPECT_EQ(QX_IntToAlpha(c.value), c.alpha) << c.value;
        EXPECT_EQ(QX_IntToLowerGreek(c.value), c.greek) << c.value;
    }
    // A counter from a file may be near 2^31: its Roman numeral would be two million letters.
    EXPECT_EQ(QX_IntToRoman(100000), fw::UnicodeString(100, u'M'));
    // Beyond some limit the Roman form gives way to decimal digits; 100000 is still below it.
    EXPECT_EQ(QX_IntToRoman(2147483647), u"2147483647");
}

TEST(QXBase64, EncodesAndDecodesWithPadding)
{
    struct Case {
        std::string data, text;
    };
    const Case cases[]
        = {{"", ""}, {"a", "YQ=="}, {"ab", "YWI="}, {"abc", "YWJj"}, {std::string("\xFF\xFE\x00\x01", 4), "//4AAQ=="}};
    for (const auto& c : cases) {
        EXPECT_EQ(QX_EncodeBase64(c.data), c.text);
        // The old text must be gone after decoding, also when the result is empty.
        TQXRawByteString back = "old";
        EXPECT_TRUE(QX_DecodeBase64(c.text, back));
        EXPECT_EQ(back, c.data);
    }
    TQXRawByteString data;
    EXPECT_TRUE(QX_DecodeBase64(u"YQ==YWJj", data)); // a group ends at its "=", the next one goes on
    EXPECT_EQ(data, "aabc");
    EXPECT_TRUE(QX_DecodeBase64("YQ=A", data)); // what follows the "=" is not decoded
    EXPECT_EQ(data, "a");
    struct Bad {
        const char* text;
        const char* kept;
    };
    // A failure keeps the complete groups decoded before the bad one, so "YWJjY!==" still leaves
    // "abc". A group that is too short adds nothing.
    const Bad bad[] = {{"YWJ", ""}, {"YWJjY!==", "abc"}, {"YWJjY===", "abc"}, {"====", ""}, {"YWJjYQ=!", "abc"}};
    for (const auto& b : bad) {
        EXPECT_FALSE(QX_DecodeBase64(fw::ByteView(b.text), data)) << b.text;
        EXPECT_EQ(data, b.kept) << b.text;
    }
    // A character beyond one byte is an error and must not be cut down to its low byte.
    EXPECT_FALSE(QX_DecodeBase64(u"YWJ\u0100", data));
}

TEST(QXURL, EncodeAndDecode)
{
    EXPECT_EQ(QX_EncodeURL(u"a b%c+d\"\r\n\u00E9"), u"a%20b%25c%2Bd%22%0D%0A\u00E9");
    // Data URLs are returned as they are, even with a space inside.
    EXPECT_EQ(QX_EncodeURL(u"data:a b"), u"data:a b");
    // This lighter form leaves "%" and "+" alone, so it does not encode existing escapes again,
    // but it still encodes the line feed.
    EXPECT_EQ(QX_EncodeSpacesInURL(u"a b%+\n"), u"a%20b%+%0A");

    struct Case {
        std::u16string in;
        bool lineBreaks;
        std::u16string out;
    };
    // Neighbouring escapes are decoded together as UTF-8, so three of them make one euro sign. An
    // encoded line break stays encoded unless allowed, and there it splits C3 from A9, which
    // leaves two invalid bytes and two U+FFFD. Incomplete or non-hex escapes are kept as text.
    const Case cases[] = {
        {u"%20", false, u" "},
        {u"+", false, u" "},
        {u"a+b%2b", false, u"a b+"},
        {u"%E2%82%AC", false, u"\u20AC"},
        {u"x%e2%82%acy", false, u"x\u20ACy"},
        {u"%0A", false, u"%0A"},
        {u"%0A", true, u"\n"},
        {u"%C3%0D%A9", false, u"\uFFFD%0D\uFFFD"},
        {u"100%", false, u"100%"},
        {u"%4", false, u"%4"},
        {u"%zz", false, u"%zz"},
        {u"", false, u""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(QX_DecodeURL(c.in, c.lineBreaks), c.out) << std::string(c.in.begin(), c.in.end());

    EXPECT_EQ(QX_MakeHTMLURLStr(u"a?b=1&c=<\"'>\x01"), u"a?b=1&amp;c=&lt;&quot;&apos;&gt;?");
}

TEST(QXURL, FileURLsBecomeLocalPaths)
{
    EXPECT_EQ(QX_DecodeFileURL(u"file:///home/u/a.png"), u"/home/u/a.png");
    EXPECT_EQ(QX_DecodeFileURL(u"FILE:/tmp/x"), u"/tmp/x");
    EXPECT_EQ(QX_DecodeFileURL(u"http://x/y"), u"http://x/y");
    // The platform decides whether slashes become backslashes. It is a global setting, so it goes
    // back to Linux at the end.
    fw::SetPlatform(fw::pfWindows);
    EXPECT_EQ(QX_DecodeFileURL(u"file:///C:/dir/a.png"), u"C:\\dir\\a.png");
    EXPECT_EQ(QX_DecodeFileURL(u"file:"), u"");
    fw::SetPlatform(fw::pfLinux);
}

TEST(QXXML, ForbiddenCharactersBecomeQuestionMarks)
{
    // The single-line form keeps the tab but replaces line breaks as well; the multiline form
    // keeps both.
    EXPECT_EQ(QX_ReplaceInvalidXMLCharactersW(u"a\x01\t\n\r\uFFFE\uFFFF\uFFFDb"), u"a?\t????\uFFFDb");
    EXPECT_EQ(QX_ReplaceInvalidXMLCharactersMultilineW(u"a\x01\t\n\r\x0B\x0C\uFFFFb"), u"a?\t\n\r???b");
    // In the byte version FF passes through, as only control bytes are replaced.
    EXPECT_EQ(QX_ReplaceInvalidXMLCharactersA("a\x01\t\n\x1F\xFF"), "a?\t??\xFF");
    EXPECT_EQ(QX_ReplaceInvalidXMLCharactersMultilineA("\x08\t\n\r\x0E"), "?\t\n\r?");
}

TEST(QXStrings, AddReplaceAndFree)
{
    TQXUnicodeString s;
    QX_AddStr(s, u"x");
    EXPECT_EQ(s, u"x");
    QX_AddStr(s, u"");
    EXPECT_EQ(s, u"x");
    QX_AddStrEx(s, u"y", u", ");
    EXPECT_EQ(s, u"x, y");
    TQXAnsiString a = "a";
    QX_AddStrA(a, "");
    EXPECT_EQ(a, "a");
    QX_AddStrExA(a, "b", ";");
    EXPECT_EQ(a, "a;b");
    // A tab becomes a fixed number of spaces and does not align to a column: the second tab would
    // need only one space to reach column 4, yet it gives two.
    EXPECT_EQ(QX_ReplaceTabs(u"\ta\tb", 2), u"  a  b");
    EXPECT_EQ(QX_ReplaceTabs(u"\ta\tb", 0), u"ab");

    // Its destructor notes whether the holder still points to it. QXFreeAndNil must destroy first
    // and clear afterwards; a plain reset of a unique_ptr clears first, and the check would fail.
    struct Probe {
        std::unique_ptr<Probe>* Holder = nullptr;
        bool* SawSelf = nullptr;
        ~Probe() { *SawSelf = Holder->get() == this; }
    };
    bool sawSelf = false;
    auto probe = std::make_unique<Probe>();
    probe->Holder = &probe;
    probe->SawSelf = &sawSelf;
    QXFreeAndNil(probe);
    EXPECT_TRUE(sawSelf);
    EXPECT_EQ(probe, nullptr);
}

TEST(QXHints, EachFormatWritesItsOwnForm)
{
    fw::UnicodeView hint = u"Say \"hi\" & <go>";
    EXPECT_EQ(QX_GetHintStr(qxsfHTML, hint), u"title=\"Say &quot;hi&quot; &amp; &lt;go&gt;\"");
    // Double quotes delimit the text in this form, so those inside the hint turn into single ones.
    EXPECT_EQ(QX_GetHintStr(qxsfRTF, hint), u"\\o \"Say 'hi' & <go>\"");
    EXPECT_EQ(QX_GetHintStr(qxsfDocX, hint), u"w:tooltip=\"Say &quot;hi&quot; &amp; &lt;go&gt;\"");
    // As a field the hint takes the RTF-like switch but keeps the XML escaping, because it still
    // ends up in an XML document.
    FolianSaveHyperlinksInDocXAsFields = true;
    EXPECT_EQ(QX_GetHintStr(qxsfDocX, hint), u"\\o \"Say &quot;hi&quot; &amp; &lt;go&gt;\"");
    FolianSaveHyperlinksInDocXAsFields = false;
    EXPECT_EQ(QX_GetHintStr(qxsfMarkdown, hint), hint);
    // An empty hint must give no attribute at all, not one with an empty value.
    for (auto format : {qxsfText, qxsfHTML, qxsfRTF, qxsfDocX})
        EXPECT_EQ(QX_GetHintStr(format, u""), u"");
}
