/*
 * Checks the building blocks of a line-based text format by comparing exact bytes. Writers run
 * against a memory stream through one small helper that returns what was written. Readers take a
 * cursor by reference, and the tests compare the text it points at after the call, since the next
 * field is read from there. The last test joins both sides: a tag is saved, must stay on one line,
 * and must read back unchanged.
 */
#include "foundation/fmxQXFMisc.h"

#include "framework/core/fwStream.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

using namespace folian;
using namespace std::string_literals;

namespace {

// Gives the callback a fresh stream and copies the bytes out before that stream is destroyed, so
// the returned string can outlive it.
template <class Write> std::string Written(Write write)
{
    fw::TMemoryStream stream;
    write(stream);
    return std::string(stream.View());
}

TEST(QxfLines, EndWithCrLfOrTheParagraphSeparator)
{
    EXPECT_EQ(Written([](auto& s) { QXFWriteLine(s, "-8 1 3 2"); }), "-8 1 3 2\r\n");
    // The s suffix keeps embedded zeros, where a plain literal would end at the first one. U+20AC
    // is stored low byte first, as AC 20, and no line end is added here.
    EXPECT_EQ(Written([](auto& s) { QXFWriteW(s, u"A\u20AC"); }), "A\0\xAC\x20"s);
    EXPECT_EQ(Written([](auto& s) { QXFWriteLineW(s, u"A"); }), "A\0\r\0\n\0"s);

    struct Case {
        std::string data;
        bool unicode;
        bool hexUnicode;
        std::string expected;
    };
    // A raw UTF-16 line ends with U+2029, bytes 29 20, while the hexadecimal form is plain ASCII
    // and so ends with CR LF. In the third row the units 0041 0000 become 0041 003F before that
    // separator.
    const Case cases[] = {
        {"a\0b"s, false, false, "a?b\r\n"}, {"a\0b"s, false, true, "a?b\r\n"}, // hexadecimal only for UTF-16
        {"A\0\0\0"s, true, false, "A\0?\0\x29\x20"s},
        {"A\0\0\0"s, true, true, "41003F00\r\n"}, // raw bytes, low byte first
        {"\0\x41"s, true, true, "0041\r\n"}, // only a whole zero unit is replaced
    };
    for (const auto& c : cases)
        EXPECT_EQ(Written([&](auto& s) { QXFWriteLineX(s, c.data, c.unicode, c.hexUnicode); }), c.expected)
            << c.unicode << c.hexUnicode;
}

TEST(QxfBlocks, CarryTheirSizeFirst)
{
    fw::TMemoryStream source;
    source.WriteBytes("xyz");
    // The source was just filled and not rewound, yet all three bytes are saved behind a four-byte
    // count, low byte first.
    EXPECT_EQ(Written([&](auto& s) { QXFSaveStreamToStream(source, s); }), "\x03\0\0\0xyz"s);

    // A block written in place in the middle of other data.
    std::string bytes = Written([](auto& s) {
        QXFWrite(s, "ab");
        // The length is unknown at this point, so the returned start is handed to
        // QXFEndBinaryBlock, which completes the count. Afterwards writing must go on behind the
        // block, or the final c would land inside it.
        std::int64_t start = QXFBeginBinaryBlock(s);
        QXFWrite(s, "12345");
        QXFEndBinaryBlock(s, start);
        QXFWrite(s, "c");
    });
    // The literal is split because \0 followed by 12 would be read as the octal escape \012.
    EXPECT_EQ(bytes,
        "ab\x05\0\0\0"s
        "12345c");

    auto stream = QXFStringToStream("hex");
    // The stream comes back positioned at its start, ready for reading.
    EXPECT_EQ(stream->Position(), 0);
    EXPECT_EQ(stream->View(), "hex");
}

TEST(QxfStrings, EscapeLineBreaksAndKeepTheirText)
{
    // CR is stored as byte 01 and LF as byte 02. The literals are split before b because a hex
    // escape takes in each hex digit that follows, so \x02b would be a single character.
    EXPECT_EQ(UnicodeStringToQXFString(u"a\r\nb"),
        "a\x01\x02"
        "b");
    EXPECT_EQ(QXFStringToUnicodeString("a\x01\x02"
                                       "b",
                  true, 0),
        u"a\r\nb");
    EXPECT_EQ(QXFStringToString("a\x01\x02"
                                "b",
                  true, 0),
        u"a\r\nb");
    EXPECT_EQ(UnicodeStringToQXFString(u"\u00E9"), "\xC3\xA9");
    // With true the bytes are read as UTF-8 and page 1252 plays no part; with false that page
    // decodes them.
    EXPECT_EQ(QXFStringToUnicodeString("\xC3\xA9", true, 1252), u"\u00E9");
    EXPECT_EQ(QXFStringToUnicodeString("\xE9", false, 1252), u"\u00E9"); // 8-bit text of old streams
    // A zero would end the line when it is read back.
    EXPECT_EQ(UnicodeStringToQXFString(u"a\0b"s), "a?b");
    // Each CR and LF is mapped by itself and not as a pair, so lone ones survive as well.
    EXPECT_EQ(QXFEncodeLineBreaks("\r\r\n"), "\x01\x01\x02");
    EXPECT_EQ(QXFDecodeLineBreaks("\x01x\x02"), "\rx\n");
}

// Success stores the number and moves the cursor past it and one following space. Failure leaves
// both cursor and value untouched, which the preset 99 makes visible.
TEST(QxfFields, ReadIntegers)
{
    struct Case {
        const char* text;
        bool ok;
        int value;
        const char* rest; // where the cursor is left
    };
    // A number must be followed by a space or the end of the text, so 12x fails as a whole instead
    // of giving 12. A lone minus counts as zero: "- 5" yields 0 and leaves 5 for the next read.
    const Case cases[] = {
        {"-12 7", true, -12, "7"},
        {"12", true, 12, ""},
        {"0  x", true, 0, " x"}, // one space only
        {"-", true, 0, ""},
        {"- 5", true, 0, "5"},
        {"2147483647 ", true, 2147483647, ""},
        {"-2147483648", true, std::numeric_limits<int>::min(), ""},
        {"12x", false, 99, "12x"},
        {"x", false, 99, "x"},
        {"", false, 99, ""},
        {" 1", false, 99, " 1"},
        {"2147483648", false, 99, "2147483648"}, // beyond 32 bits
        {"-2147483649", false, 99, "-2147483649"},
        {"99999999999999999999999", false, 99, "99999999999999999999999"},
    };
    for (const auto& c : cases) {
        const char* p = c.text;
        int value = 99;
        EXPECT_EQ(QXFReadIntegerA(p, value), c.ok) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
        EXPECT_STREQ(p, c.rest) << c.text;
    }

    // 4294967296 is 2 to the power 32 and would wrap to 0 in 32 bits. It is refused, so value
    // keeps the -3 of the first read.
    const char16_t* w = u"-3 4294967296";
    int value = 0;
    EXPECT_TRUE(QXFReadIntegerW(w, value));
    EXPECT_EQ(value, -3);
    EXPECT_FALSE(QXFReadIntegerW(w, value));
    EXPECT_EQ(value, -3);
    EXPECT_EQ(std::u16string_view(w), u"4294967296");
}

TEST(QxfFields, ReadBareAndQuotedText)
{
    const char* p = "abc def";
    TQXRawByteString s;
    EXPECT_TRUE(QXFReadString(p, s));
    EXPECT_EQ(s, "abc");
    EXPECT_STREQ(p, "def");
    // A leading space means that the field is empty: the read fails and the cursor does not step
    // over the space.
    const char* empty = " x";
    EXPECT_FALSE(QXFReadString(empty, s));
    EXPECT_STREQ(empty, " x");

    // A doubled quote stands for one quote, and the UTF-8 bytes C3 A9 come through undecoded. The
    // closing quote and one space are skipped, leaving 5.
    const char* quoted = "\"say \"\"hi\"\" \xC3\xA9\" 5";
    EXPECT_EQ(QXFReadText(quoted), "say \"hi\" \xC3\xA9");
    EXPECT_STREQ(quoted, "5");
}

TEST(QxfFields, ReadTags)
{
    struct Case {
        const char* text;
        bool quoted;
        bool ok;
        std::u16string tag;
        const char* rest;
    };
    // In the third row the outer quotes are dropped and each doubled one becomes single, giving a
    // "b". The last row fails on empty text and must leave the preset tag in place.
    const Case cases[] = {
        {"0 1", true, true, u"", "1"}, // a bare 0 is no tag
        {"\"0\" 1", true, true, u"0", "1"},
        {"\"a \"\"b\"\"\" 1", true, true, u"a \"b\"", "1"},
        {"bare 1", true, true, u"bare", "1"},
        {"\"x\" 1", false, true, u"\"x\"", "1"}, // quotes belong to a tag in old streams
        {"\"a\x01\x02\" 1", true, true, u"a\r\n", "1"},
        {"", true, false, u"old", ""},
    };
    for (const auto& c : cases) {
        const char* p = c.text;
        TQXTag tag = u"old";
        EXPECT_EQ(QXFReadTag(p, false, c.quoted, tag, true, 0), c.ok) << c.text;
        EXPECT_EQ(tag, c.tag) << c.text;
        EXPECT_STREQ(p, c.rest) << c.text;
    }
}

TEST(QxfFields, SavedTagsReadBack)
{
    // Since an empty tag is written as a bare 0, a tag whose text is 0 has to be quoted to remain
    // distinct.
    EXPECT_EQ(QXFSaveTag(false, u""), "0");
    EXPECT_EQ(QXFSaveTag(true, u"0"), "\"0\"");
    for (std::u16string tag : {u"0"s, u"say \"so\""s, u"two\r\nlines"s, u"\u00E9\u4E2D"s}) {
        TQXRawByteString line = QXFSaveTag(false, tag) + " 7";
        EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos);
        // The cursor points into line, which must stay alive and unchanged while it is read. The
        // appended 7 proves that reading stops right after the tag.
        const char* p = line.c_str();
        TQXTag read;
        EXPECT_TRUE(QXFReadTag(p, false, true, read, true, 0));
        EXPECT_EQ(read, tag);
        EXPECT_STREQ(p, "7");
    }
}

} // namespace
