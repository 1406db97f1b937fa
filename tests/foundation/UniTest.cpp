/*
 * Exercises the conversions between 8-bit text, UTF-8 and UTF-16, from code page lookup through
 * strings and streams to single characters. A character with no place in the target becomes a
 * question mark, and some functions also report that loss in their return value. Stream functions
 * read from the current position, so the tests rewind a stream after filling it. The default code
 * pages are global state: one test changes them and sets them again before it ends.
 */
#include "foundation/fmxQXCodePages.h"
#include "foundation/fmxQXISO8859.h"
#include "foundation/fmxQXKoi8.h"
#include "foundation/fmxQXUni.h"
#include "framework/core/fwStrUtils.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace folian;

namespace {

// Takes a view, so callers can pass an explicit length and zero bytes reach the function under
// test.
TQXUnicodeTestResult TestBytes(std::string_view bytes)
{
    return QX_TestStringUnicode(bytes);
}

} // namespace

TEST(Uni, CharsetsCodePagesAndLanguages)
{
    struct Case {
        TQXFontCharset charset;
        TQXCodePage codePage;
        int language;
    };
    // Language 1024 is 0400 hex, the identifier of the user's default locale. Charset 100 shows
    // the fallback: code page 0 together with that language.
    constexpr Case cases[] = {
        {0, 1252, 0},
        {1, 0, 0},
        {2, 0, 1024},
        {77, 2, 1024},
        {78, 10001, 1041},
        {128, 932, 1041},
        {130, 1361, 2066},
        {136, 950, 1028},
        {163, 1258, 1066},
        {178, 1256, 0},
        {204, 1251, 1049},
        {222, 874, 1054},
        {238, 1250, 0},
        {254, 1252, 1024},
        {255, 1, 1024},
        {100, 0, 1024},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(QXU_Charset2CodePage(c.charset), c.codePage) << int(c.charset);
        EXPECT_EQ(QXU_Charset2Language(c.charset), c.language) << int(c.charset);
    }
    struct Back {
        TQXCodePage codePage;
        TQXFontCharset charset;
    };
    // This is not an exact inverse of the first table: charsets 0 and 254 both give 1252, which
    // leads back to 0. Pages with no charset of their own, such as 65001 and 437, give 1.
    constexpr Back backs[]
        = {{1, 255}, {2, 77}, {1252, 0}, {1251, 204}, {1361, 130}, {10001, 78}, {0, 1}, {65001, 1}, {437, 1}};
    for (const Back& b : backs)
        EXPECT_EQ(QXU_CodePage2Charset(b.codePage), b.charset) << b.codePage;
    EXPECT_EQ(QX_UnicodeEncodingToCodePage(qxueUTF16BE), 1201u);
    EXPECT_EQ(QX_UnicodeEncodingBOMLength(qxueUTF8), 3);
    // An unknown encoding has a mark length of 0, so skipping that many bytes loses nothing.
    EXPECT_EQ(QX_UnicodeEncodingBOMLength(qxueUnknown), 0);
}

TEST(Uni, LocaleCodePages)
{
    struct Case {
        std::uint32_t locale;
        TQXCodePage codePage;
    };
    // Both Serbian identifiers share the language part 1A in their low ten bits and differ in the
    // sublanguage above it, so the script can be told only from the whole value.
    constexpr Case cases[] = {
        {0x0409, 1252}, // English
        {0x0419, 1251}, // Russian
        {0x0C1A, 1251}, // Serbian in Cyrillic
        {0x081A, 1250}, // Serbian in Latin
        {0x0405, 1250}, // Czech
        {0x041F, 1254}, // Turkish
        {0x0425, 1257}, // Estonian
        {0x042A, 1258}, // Vietnamese
        {0x0408, 1253}, // Greek
        {0x040D, 1255}, // Hebrew
        {0x0429, 1256}, // Persian
        {0x041E, 874}, // Thai
        {0x0411, 932}, // Japanese
        {0x0804, 936}, // Chinese, PRC
        {0x0412, 949}, // Korean
        {0x0404, 950}, // Chinese, Taiwan
        {0x0439, 0}, // Hindi: no ANSI code page
    };
    for (const Case& c : cases)
        EXPECT_EQ(QXU_GetLocaleCodePage(c.locale), c.codePage) << std::hex << c.locale;
    // The neutral and default locales, and an identifier that names none, give the default ANSI page.
    fw::SetDefaultCodePages(1250, 852);
    // The default was moved to 1250 first, so a fallback cannot be mistaken for an ordinary 1252
    // result.
    EXPECT_EQ(QXU_GetLocaleCodePage(0), 1250u);
    EXPECT_EQ(QXU_GetLocaleCodePage(0x0400), 1250u);
    EXPECT_EQ(QXU_GetLocaleCodePage(0xFFFFFFFF), 1250u);
    // Without this, later tests in the same process would run with 1250 as their default page.
    fw::SetDefaultCodePages(1252, 437);
}

TEST(Uni, ConversionsByCodePage)
{
    EXPECT_EQ(QXU_AnsiToUnicode(1251, "\xC6"), u"\u0416");
    EXPECT_EQ(QXU_UnicodeToAnsi(1251, u"\u0416\u4E00"), "\xC6?");
    // A code page that the system does not know is taken as the default ANSI page.
    EXPECT_EQ(QXU_AnsiToUnicode(12345, "\xE9"), QXU_AnsiToUnicode(0, "\xE9"));
    EXPECT_EQ(QXU_UnicodeToAnsi(0, u""), "");
    TQXAnsiString out = "unset";
    // The result tells whether every character could be represented. The output is filled in
    // either case, with a question mark for what was lost.
    EXPECT_TRUE(QXU_UnicodeToAnsiEx(1252, u"caf\u00E9", out));
    EXPECT_EQ(out, "caf\xE9");
    EXPECT_FALSE(QXU_UnicodeToAnsiEx(1252, u"a\u4E00", out));
    EXPECT_EQ(out, "a?");
    // Each byte is added to F000 hex, which puts symbol text in the private range.
    EXPECT_EQ(QXU_SymbolCharsetToUnicode("\x41\xFF"), u"\uF041\uF0FF");
    EXPECT_EQ(QXU_AnsiToUTF8(1252, "\xE9"), "\xC3\xA9");
    EXPECT_EQ(QXU_AnsiToString("\xC3\xA9", true), u"\u00E9");
    EXPECT_EQ(QXU_StringToAnsi(u"\u00E9", true), "\xC3\xA9");
    EXPECT_FALSE(QXU_CanBeConvertedToAnsi(1252, u"a"));
}

TEST(Uni, RawUnicodeAndByteOrderMarks)
{
    // Units are laid out low byte first, so U+0416 becomes 16 04. The explicit length is needed
    // because the second byte is zero.
    EXPECT_EQ(QXU_GetRawUnicode(u"A\u0416"), std::string("A\0\x16\x04", 4));
    EXPECT_EQ(QXU_RawUnicodeToWideString(std::string("A\0\x16\x04", 4)), u"A\u0416");
    // Three bytes cannot form whole 16-bit units, so this raises instead of dropping the last one.
    EXPECT_THROW(QXU_RawUnicodeToWideString("abc"), EFolianError);

    TQXUnicodeString marked = u"\uFEFFab";
    // The result points into the argument just behind the mark, so the string must outlive the
    // pointer.
    EXPECT_EQ(QXU_ProcessByteOrderMark(marked), marked.data() + 1);
    // FFFE is the mark seen in the wrong byte order, so the units after it are swapped: 4100
    // becomes 0041.
    TQXUnicodeString swapped = u"\uFFFE\u4100\u4200";
    EXPECT_EQ(fw::UnicodeView(QXU_ProcessByteOrderMark(swapped)), u"AB");
    TQXUnicodeString plain = u"ab";
    EXPECT_EQ(QXU_ProcessByteOrderMark(plain), plain.data());

    struct Case {
        std::string_view bytes;
        TQXUnicodeEncoding encoding;
    };
    // The UTF-8 literal is split because a would be taken into the hex escape before it. Two bytes
    // of the three-byte mark are not enough to be recognised.
    const Case cases[] = {{"\xFF\xFE", qxueUTF16}, {"\xFE\xFF", qxueUTF16BE},
        {"\xEF\xBB\xBF"
         "a",
            qxueUTF8},
        {"\xEF\xBB", qxueUnknown}, {"a", qxueUnknown}, {"ab", qxueUnknown}};
    for (const Case& c : cases)
        EXPECT_EQ(QX_CheckStringUnicodeBOM(c.bytes), c.encoding);
}

TEST(Uni, EncodingTests)
{
    // Two bytes are too little for a firm yes unless they are the byte order mark itself. Empty
    // input has its own result.
    EXPECT_EQ(TestBytes(std::string_view("A\0B\0", 4)), qxutYes);
    EXPECT_EQ(TestBytes(std::string_view("A\0", 2)), qxutProbably);
    EXPECT_EQ(TestBytes("abc"), qxutNo);
    EXPECT_EQ(TestBytes(""), qxutEmpty);
    EXPECT_EQ(TestBytes("\xFF\xFE"), qxutYes);

    // Only the first 502 bytes are looked at.
    std::string big(2000, 'a');
    // This zero lies beyond the inspected part, so it cannot influence the answer.
    big[1500] = '\0';
    const auto path = std::filesystem::temp_directory_path() / "folian-uni-test.txt";
    // The temporary stream closes at the end of the statement, so the data is on disk before the
    // file is tested.
    std::ofstream(path, std::ios::binary) << big;
    EXPECT_EQ(QX_TestFileUnicode(path), qxutProbably);
    EXPECT_FALSE(QX_TestFileUTF8(path));
    std::ofstream(path, std::ios::binary) << "\xEF\xBB\xBFhi";
    EXPECT_TRUE(QX_TestFileUTF8(path));
    std::filesystem::remove(path);
    // For a file that is gone, one function returns an error value and the other simply false.
    EXPECT_EQ(QX_TestFileUnicode(path), qxutError);
    EXPECT_FALSE(QX_TestFileUTF8(path));
}

TEST(Uni, Streams)
{
    TQXMemoryStream source;
    source.WriteBytes("xx\xEF\xBB\xBF\xD0\x96");
    // Starting behind xx shows that the mark is looked for at the current position and not at the
    // start of the stream.
    source.SetPosition(2);
    EXPECT_TRUE(SkipUTF8BOM(source));
    EXPECT_EQ(QXU_UTF8StreamToUnicodeString(source), u"\u0416");
    // Position 4 is the last byte of the mark, so no full mark follows, and the position must stay
    // where it was.
    source.SetPosition(4);
    EXPECT_FALSE(SkipUTF8BOM(source));
    EXPECT_EQ(source.Position(), 4);

    auto utf8 = QXU_UnicodeStringToUTF8Stream(u"\u00E9");
    // The new stream is left at its end, behind the two bytes written, so it has to be rewound
    // before reading.
    EXPECT_EQ(utf8->Position(), 2);
    utf8->SetPosition(0);
    EXPECT_EQ(QXU_AnsiStreamToAnsiString(*utf8), "\xC3\xA9");

    auto raw = QXU_AnsiStringToAnsiStream(QXU_GetRawUnicode(u"\u0416!"));
    raw->SetPosition(0);
    TQXMemoryStream destination;
    QXU_UnicodeStreamToAnsiStream(*raw, destination, 1251);
    EXPECT_EQ(destination.View(), "\xC6!");
    auto odd = QXU_AnsiStringToAnsiStream("abc");
    odd->SetPosition(0);
    EXPECT_THROW(QXU_UnicodeStreamToUnicodeString(*odd), EFolianError);

    auto cyrillic = QXU_AnsiStringToUTF8Stream("\xC6", 1251);
    // C6 is U+0416 in page 1251, which takes the two bytes D0 96 in UTF-8.
    EXPECT_EQ(cyrillic->View(), "\xD0\x96");
    cyrillic->SetPosition(0);
    EXPECT_EQ(QXU_AnsiStreamToUnicodeString(*cyrillic, 65001), u"\u0416");
}

TEST(Uni, Koi8AndIso8859)
{
    TQXRawByteString text = "\xC6\xA7\x95\xB0"
                            "a";
    ConvertWinToKoi8(text);
    EXPECT_EQ(text,
        "\xF6\x94\x95\x9C"
        "a");
    // The way back is not exact: A7 became 94, which returns as a question mark, while C6, 95 and
    // B0 are restored. Both functions change the string in place.
    ConvertKoi8ToWin(text);
    EXPECT_EQ(text,
        "\xC6?\x95\xB0"
        "a");

    struct Case {
        int part;
        std::string_view raw;
        std::u16string_view text;
        bool complete;
    };
    const Case toUnicode[] = {
        {1, "\xE9", u"\u00E9", true},
        {2,
            "\xA1"
            "a",
            u"\u0104a", true},
        {7, "\xA4\xA5", u"\u20AC\u20AF", true}, // the 2003 edition's euro and drachma
        {11, "\xDB", u"?", true}, // undefined, but held as "?"
        {3, "\xA5", u"?", true},
        {6, "\xA1", u"?", false}, // undefined in Arabic
        {12, "a", u"", false},
        {17, "a", u"", false},
    };
    for (const Case& c : toUnicode) {
        TQXRawByteString raw(c.raw);
        TQXUnicodeString out;
        // The last argument sets the direction: true fills the Unicode string from the bytes, and
        // false fills the bytes from Unicode. Either string can therefore be the output.
        EXPECT_EQ(ConvertISO8859AndUnicode(raw, out, c.part, true), c.complete) << c.part;
        // For these two parts the call reports failure, and the content of the output is not
        // checked.
        if (c.part != 12 && c.part != 17) {
            EXPECT_EQ(out, c.text) << c.part;
        }
    }
    // U+0100 has no place in part 1, so the result is false although U+00E9 was converted. The
    // euro sign is missing from part 2 but sits at A4 in parts 15 and 16.
    const Case fromUnicode[] = {
        {1, "\xE9?", u"\u00E9\u0100", false},
        {2, "?", u"\u20AC", false},
        {2,
            "\xA1"
            "a",
            u"\u0104a", true},
        {15, "\xA4", u"\u20AC", true},
        {16, "\xA4", u"\u20AC", true},
    };
    for (const Case& c : fromUnicode) {
        TQXRawByteString raw;
        TQXUnicodeString in(c.text);
        EXPECT_EQ(ConvertISO8859AndUnicode(raw, in, c.part, false), c.complete) << c.part;
        EXPECT_EQ(raw, c.raw) << c.part;
    }
    AllocateISO8859Table(12); // nothing to build
    AllocateISO8859Table(99);
}

TEST(Uni, CodePageNames)
{
    std::vector<TQXUnicodeString> names;
    // Names arrive one at a time as views, so each is copied into a string that owns its text.
    GetCodePageValues([&](fw::UnicodeView name) { names.emplace_back(name); });
    ASSERT_EQ(names.size(), 16u);
    EXPECT_EQ(names[2], u"874 ANSI/OEM - Thai (same as 28605, ISO 8859-15)");
    EXPECT_EQ(CodePageToIdent(1251), u"1251 ANSI - Cyrillic");
    // A page without a listed name is shown as its bare number.
    EXPECT_EQ(CodePageToIdent(65001), u"65001");
    TQXCodePage page = 7;
    EXPECT_TRUE(IdentToCodePage(u"1 Default OEM code page", page));
    EXPECT_EQ(page, 1u);
    // The text must match in case too; a small d is enough to make the lookup fail.
    EXPECT_FALSE(IdentToCodePage(u"1 default OEM code page", page));
}

TEST(Uni, CharacterHelpers)
{
    // The pair gives 3D * 400 + 200 + 10000 = 1F600 hex. Surrogates in the wrong order give 0.
    EXPECT_EQ(QXU_UTF16ToUnicodeChar(0xD83D, 0xDE00), 0x1F600u);
    EXPECT_EQ(QXU_UTF16ToUnicodeChar(0xDC00, 0xD800), 0u);
    EXPECT_EQ(QXU_UnicodeCharToUTF16(0x1F600), u"\U0001F600");
    EXPECT_EQ(QXU_UnicodeCharToUTF16(0x10FFFF), u"\U0010FFFF");
    EXPECT_EQ(QXU_UnicodeCharToUTF16(u'a'), u"a");
    EXPECT_TRUE(QXU_IsApostrophe(0x2019));
    // 92 hex is the right single quote of Windows-1252, accepted here as a character number as
    // well. The left quote U+2018 is not an apostrophe.
    EXPECT_TRUE(QXU_IsApostrophe(0x0092));
    EXPECT_FALSE(QXU_IsApostrophe(0x2018));

    struct Case {
        char16_t ch;
        std::u16string_view title;
    };
    // One unit can expand to as many as three, as FB03 and 0390 do, so the result has to be a
    // string. Characters with no separate title form here, such as 10D0, 00DF and the digit, come
    // back unchanged.
    const Case cases[] = {
        {0x01C6, u"\u01C5"},
        {0x01C5, u"\u01C5"},
        {0xFB01, u"Fi"},
        {0xFB03, u"Ffi"},
        {0x1F90, u"\u1F98"},
        {0x1F98, u"\u1F98"},
        {0x1FB3, u"\u1FBC"},
        {0x0149, u"\u02BC\u004E"},
        {0x0390, u"\u0399\u0308\u0301"},
        {0x10D0, u"\u10D0"},
        {0xFB17, u"\u0544\u056D"},
        {u'a', u"A"},
        {0x00DF, u"\u00DF"},
        {u'1', u"1"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(QXU_GetTitleCase(c.ch), c.title) << std::hex << int(c.ch);
}
