/*
 * Feeds short RTF strings to the reader and compares the error code, the text and the order of
 * events with what is expected. Most tests use RecordingReader, which logs what the reader reports
 * as strings such as "text:para:a" and can be used for several reads in a row. Where a test needs
 * something the log does not hold, it sets a handler on the reader and collects values in local
 * variables. Failing input is expected to show as an error code, not as an exception that leaves
 * the read.
 */
#include "ReaderFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace folian {
namespace {

using test::RecordingReader;

// For input that fails, the first test does not compare the text, so the empty strings in those
// rows expect nothing.
struct ReadCase {
    const char* rtf;
    TQXRTFErrorCode code;
    const char* text;
};

TEST(RTFReader, InputGroupsAndErrors)
{
    // A document with the \rtf1 header ends with its outermost group, so a further brace or "tail"
    // after it does no harm. A fragment without the header runs to the end of the input, and there
    // an extra closing brace is a stack underflow. A line break between the two digits of \'41 is
    // skipped, which still gives "A". \bin5 takes the next five bytes as they are, so the braces
    // in a{b}c open and close no group.
    const ReadCase cases[] = {
        {"", rtf_ec_OK, ""},
        {"plain text", rtf_ec_OK, "plain text"},
        {R"({\rtf1 abc}})", rtf_ec_OK, "abc"},
        {R"({\rtf1 abc}tail)", rtf_ec_OK, "abc"},
        {R"({\b bold} plain {\i it}{x})", rtf_ec_OK, "bold plain itx"}, // a fragment without the header
        {R"(text {\b x}} more)", rtf_ec_StackUnderflow, ""},
        {R"({\rtf1 abc)", rtf_ec_UnmatchedBrace, ""},
        {R"(}{\rtf1 abc})", rtf_ec_StackUnderflow, ""},
        {R"({\rtf1 abc\)", rtf_ec_EndOfFile, ""},
        {R"({\rtf1 \'4x})", rtf_ec_InvalidHex, ""},
        {"{\\rtf1 \\'4\n1}", rtf_ec_OK, "A"},
        {R"({\rtf1 \'7b\'7d})", rtf_ec_OK, "{}"},
        {R"({\rtf1 \bin5 a{b}c})", rtf_ec_OK, "a{b}c"},
        {R"({\rtf1 \bin0 x})", rtf_ec_OK, "x"},
        {R"({\rtf1 \b text})", rtf_ec_OK, "text"},
        {R"({\rtf1 \~ x})", rtf_ec_OK, "\u00A0 x"},
        {R"({\rtf1 a\{\}\\b})", rtf_ec_OK, "a{}\\b"},
        {R"({\rtf1 \fs99999999999 x})", rtf_ec_OK, "x"},
        {R"({\rtf1 {\*\generator Writer 1.0;}x})", rtf_ec_OK, "x"},
        {R"({\rtf1 {\*\fldinst x}y})", rtf_ec_OK, "xy"}, // an instruction outside a field is text
        {R"({\rtf1 {\comment hidden}x})", rtf_ec_OK, "x"},
        {R"({\rtf1 \emdash\zwj})", rtf_ec_OK, "\u2014\u200D"},
        {R"({\rtf1 {\upr{abc}{\*\ud{\u8364 ?}}}})", rtf_ec_OK, "\u20AC"},
    };
    for (const ReadCase& c : cases) {
        // A new reader for each case keeps a failed read from affecting the next one.
        RecordingReader reader;
        EXPECT_EQ(reader.Read(c.rtf), c.code) << c.rtf;
        if (c.code == rtf_ec_OK) {
            EXPECT_EQ(reader.Text(), c.text) << c.rtf;
        }
    }
}

TEST(RTFReader, UnicodeCharactersAndTheirFallBacks)
{
    const ReadCase withUnicode[] = {
        {R"({\rtf1 \u8364?})", rtf_ec_OK, "\u20AC"},
        {R"({\rtf1 \u8364\'80x})", rtf_ec_OK, "\u20ACx"},
        {R"({\rtf1 {\u8364}?})", rtf_ec_OK, "\u20AC?"},
        {R"({\rtf1 \u-3913?})", rtf_ec_OK, "\uF0B7"},
        {R"({\rtf1 \uc2\u8364??x})", rtf_ec_OK, "\u20ACx"},
        {R"({\rtf1 \uc2\u8364\par x})", rtf_ec_OK, "\u20AC"}, // the break and the x stand in for it
        {R"({\rtf1 \uc0\u8364 x})", rtf_ec_OK, "\u20ACx"},
        {R"({\rtf1 {\uc2 a}\u8364?x})", rtf_ec_OK, "a\u20ACx"},
    };
    for (const ReadCase& c : withUnicode) {
        RecordingReader reader;
        EXPECT_EQ(reader.Read(c.rtf), c.code) << c.rtf;
        EXPECT_EQ(reader.Text(), c.text) << c.rtf;
    }
    RecordingReader bytes(false);
    EXPECT_EQ(bytes.Read(R"({\rtf1 \u8364?\emdash})"), rtf_ec_OK);
    EXPECT_EQ(bytes.Text(), "?\u2014");
}

TEST(RTFReader, ControlWordsAndSymbolsTakeTheirDelimiters)
{
    RecordingReader reader;
    // One space after a control word is its delimiter, so of the two after the first \par the
    // second remains in " b". Two \par in a row report an empty paragraph, and \line starts its
    // text as "text:line" instead of "text:para".
    ASSERT_EQ(reader.Read(R"({\rtf1 a\par  b\par\par c\line d})"), rtf_ec_OK);
    const std::vector<std::string> expected
        = {"text:para:a", "text:para: b", "text:para:", "text:para:c", "text:line:d", "end"};
    EXPECT_EQ(reader.Events, expected);

    RecordingReader final;
    // With ProcessFinalPar set, the \par that ends the document opens one more, empty paragraph.
    // By default that paragraph is not reported, as the next reader shows.
    final.Reader->ProcessFinalPar = true;
    ASSERT_EQ(final.Read(R"({\rtf1 a\par})"), rtf_ec_OK);
    EXPECT_EQ(final.Events, (std::vector<std::string>{"text:para:a", "text:para:", "end"}));
    RecordingReader notFinal;
    ASSERT_EQ(notFinal.Read(R"({\rtf1 a\par})"), rtf_ec_OK);
    EXPECT_EQ(notFinal.Events, (std::vector<std::string>{"text:para:a", "end"}));

    // A fragment's document ends with the input, not with its first group.
    RecordingReader fragment;
    fragment.Reader->ProcessFinalPar = true;
    ASSERT_EQ(fragment.Read(R"({a\par}{b\par})"), rtf_ec_OK);
    EXPECT_EQ(fragment.Events, (std::vector<std::string>{"text:para:a", "text:para:b", "text:para:", "end"}));
}

TEST(RTFReader, DeepNestingIsRefused)
{
    std::string deep(100000, '{');
    RecordingReader reader;
    EXPECT_EQ(reader.Read(deep), rtf_ec_StackOverflow);
    // Exactly MaxGroupDepth open groups must still be accepted, so the limit is inclusive. The
    // same reader is used again, which also shows that it recovers from the overflow.
    std::string fits
        = std::string(TQXRTFReader::MaxGroupDepth, '{') + "x" + std::string(TQXRTFReader::MaxGroupDepth, '}');
    EXPECT_EQ(reader.Read(fits), rtf_ec_OK);
    EXPECT_EQ(reader.Text(), "x");
}

TEST(RTFReader, CodePagesOfFontsAndCollectedTexts)
{
    RecordingReader reader;
    // The same byte reads differently by font: \'c0 is U+0410 under \f1 with charset 204 and
    // U+00C0 under \f0 with charset 0. The name "Arial CYR" is stored as "Arial", without the
    // script suffix.
    ASSERT_EQ(reader.Read(R"({\rtf1\ansi{\fonttbl{\f0\fcharset0 Times;}{\f1\fcharset204 Arial CYR;})"
                          R"({\f2 Caf\'e9;}}\f1 \'c0\'c1\f0 \'c0})"),
        rtf_ec_OK);
    EXPECT_EQ(reader.Text(), "\u0410\u0411\u00C0");
    const TQXRTFFontList& fonts = reader.Reader->FontTable();
    ASSERT_EQ(fonts.Count(), 3);
    EXPECT_EQ(fonts.Get(1)->Name, u"Arial");
    EXPECT_EQ(fonts.Get(2)->Name, u"Caf\u00E9");

    // Double-byte characters are decoded as a run in level texts and numbering texts.
    std::string marker;
    // The marker is picked up during the read, from the properties of the paragraph being read at
    // that moment.
    reader.AtText = [&] {
        if (const TQXRTFMarkerProperties* pn = reader.Reader->CurParaProps()->FindMarkerProps())
            marker = test::Utf8(pn->TextBefore);
    };
    ASSERT_EQ(reader.Read(R"({\rtf1\ansi\ansicpg932{\*\listtable{\list\listid1{\listlevel{\leveltext\'01\'82\'a0;}}}})"
                          R"({\*\pn\pnlvlblt{\pntxtb\'82\'a0}}x\par})"),
        rtf_ec_OK);
    EXPECT_EQ(marker, "\u3042");
    TQXRTFListTable97& lists = reader.Reader->ListTable();
    ASSERT_EQ(lists.Count(), 1);
    // The leading \'01 stays in the stored text as its length. It counts characters, not bytes:
    // \'82\'a0 is one character in code page 932.
    EXPECT_EQ(lists.Get(0)->Get(0)->Text, u"\u0001\u3042");

    std::string instruction;
    reader.Reader->OnField = [&](fw::TObject*, fw::UnicodeView code, fw::UnicodeView, TQXRTFPosition&, bool first,
                                 TQXRTFFieldResultMode&) {
        if (first)
            instruction = test::Utf8(code);
    };
    // The second character is split between two groups: its lead byte \'82 ends the first \f1
    // group and its trail byte \'a2 begins the next. Decoding each group by itself would lose
    // U+3044, so the bytes have to be joined across the group boundary.
    ASSERT_EQ(reader.Read(R"({\rtf1{\fonttbl{\f0 Times;}{\f1\fcharset128 Gothic;}}{\field{\*\fldinst{\f1 MERGEFIELD )"
                          R"(\'82\'a0\'82}{\f1\'a2}}{\fldrslt x}}})"),
        rtf_ec_OK);
    EXPECT_EQ(instruction, "MERGEFIELD \u3042\u3044");
    ASSERT_EQ(reader.Read(R"({\rtf1{\field{\*\fldinst MERGEFIELD \'41{\*\x y}B\u8364?}{\fldrslt x}}})"), rtf_ec_OK);
    EXPECT_EQ(instruction, "MERGEFIELD AB\u20AC");
}

TEST(RTFReader, AReusedReaderStartsAfresh)
{
    RecordingReader reader;
    // This read breaks off inside the font table. If that destination survived, the "abc" of the
    // next read would not arrive as text.
    EXPECT_EQ(reader.Read(R"({\rtf1{\fonttbl{\f0 A;})"), rtf_ec_UnmatchedBrace);
    EXPECT_EQ(reader.Read("abc"), rtf_ec_OK);
    EXPECT_EQ(reader.Text(), "abc");

    ASSERT_EQ(reader.Read(R"({\rtf1{\header h}b})"), rtf_ec_OK);
    // The second read of the same input must report the header from the start again, so the first
    // event is checked after both.
    ASSERT_EQ(reader.Read(R"({\rtf1{\header h}b})"), rtf_ec_OK);
    EXPECT_EQ(reader.Events.front(), "hf:1:1");

    reader.Reader->EncapsulationType = rtf_enc_HTML;
    // The missing brace ends this read in the middle of an HTML document. With encapsulation
    // switched off afterwards, the \htmltag group is an ignorable destination again, so "<p>" must
    // not show up.
    ASSERT_EQ(reader.Read(R"({\rtf1\fromhtml1 {\*\htmltag <p>}{\htmlrtf x\htmlrtf0 }y)"), rtf_ec_UnmatchedBrace);
    reader.Reader->EncapsulationType = rtf_enc_None;
    ASSERT_EQ(reader.Read(R"({\rtf1 {\*\htmltag <p>}y})"), rtf_ec_OK);
    EXPECT_EQ(reader.Text(), "y");
}

TEST(RTFReader, HtmlIsExtractedFromEncapsulatingRtf)
{
    RecordingReader reader;
    reader.Reader->EncapsulationType = rtf_enc_HTML;
    ASSERT_EQ(reader.Read(R"({\rtf1\fromhtml1{\fonttbl{\f0 A;}}{\*\htmltag19 <b>}\htmlrtf {\b x}\par\htmlrtf0 y)"
                          R"(\u8364?{\*\htmltag </b>}})"),
        rtf_ec_OK);
    EXPECT_EQ(reader.Text(), "<b>y\u20AC</b>");

    // The font table is read as in any document, so the text of a font takes its charset's code page.
    ASSERT_EQ(reader.Read(R"({\rtf1\ansicpg1252\fromhtml1{\fonttbl{\f0\fcharset0 A;}{\f1\fcharset204 B;}})"
                          R"({\*\htmltag <p>}\f1 \'cf{\*\htmltag </p>}})"),
        rtf_ec_OK);
    EXPECT_EQ(reader.Reader->FontTable().Count(), 2);
    // Byte CF is U+041F in the code page of charset 204. The document's own code page 1252 would
    // make it U+00CF.
    EXPECT_EQ(reader.Text(), "<p>\u041F</p>");
}

TEST(RTFReader, DestinationsCollectTheirTexts)
{
    RecordingReader reader;
    ASSERT_EQ(reader.Read(R"({\rtf1{\info{\title T\'e9}{\author A}{\author B}{\doccomm C}}{\*\bkmkstart m\'e9}x)"
                          R"({\colortbl;\red255\green0\blue0;\red0\green0\blue255;}})"),
        rtf_ec_OK);
    EXPECT_EQ(reader.Reader->DocProps().Title, u"T\u00E9");
    // Two \author groups add up to "AB"; the second does not replace the first.
    EXPECT_EQ(reader.Reader->DocProps().Author, u"AB");
    EXPECT_EQ(reader.Reader->DocProps().Comments, u"C");
    EXPECT_EQ(reader.Events, (std::vector<std::string>{"bookmark:m\u00E9", "text:para:x", "end"}));
    const TQXRTFColorList& colors = reader.Reader->ColorTable();
    // The semicolon right after \colortbl makes an entry of its own at index 0, so red is at index
    // 1. The values carry alpha in the top byte.
    ASSERT_EQ(colors.Count(), 3);
    EXPECT_EQ(colors.Get(1), 0xFFFF0000u);
    EXPECT_EQ(colors.Get(2), 0xFF0000FFu);

    ASSERT_EQ(
        reader.Read(R"({\rtf1{\stylesheet{\s0 Normal;}{\s1\sbasedon0 heading 1;}{\*\cs5\b Strong;}}x})"), rtf_ec_OK);
    TQXRTFStyleSheet& sheet = reader.Reader->RTFStyleSheet();
    ASSERT_EQ(sheet.Count(), 3);
    EXPECT_EQ(sheet.GetRTFEntry(1)->Name, u"heading 1");
    // The entry has no outline keyword; the level comes from its name, "heading 1".
    EXPECT_EQ(sheet.GetRTFEntry(1)->ParaProps().OutlineLevel, 1);
    EXPECT_EQ(sheet.GetRTFEntry(1)->BasedOnIndex, 0);
    // Entries are fetched by their position in the sheet, not by style number: \cs5 is the third
    // entry and therefore index 2.
    EXPECT_EQ(sheet.GetRTFEntry(2)->StyleType, rtf_sst_Char);
    EXPECT_TRUE(sheet.GetRTFEntry(2)->CharProps().StyleNormal.Has(fw::fsBold));
    EXPECT_EQ(reader.Events.front(), "stylesheet");

    ASSERT_EQ(reader.Read(R"({\rtf1{\*\listtable{\list\listid3\listsimple{\listlevel{\leveltext\'03abcde;})"
                          R"({\levelnumbers\'01\'02;}}}}})"),
        rtf_ec_OK);
    TQXRTFListLevel97& level = *reader.Reader->ListTable().Get(0)->Get(0);
    // The length byte \'03 cuts "abcde" down to three characters and stays in front of them.
    EXPECT_EQ(level.Text, u"\u0003abc");
    EXPECT_EQ(level.Numbers, std::string("\x01\x02", 2));
    EXPECT_TRUE(level.DefinedProperties97.Has(rtfmp_Text));
    EXPECT_EQ(reader.Reader->ListTable().Get(0)->Id, 3);
}

TEST(RTFReader, TranslateKeywordHook)
{
    RecordingReader reader;
    // Clearing doDefault keeps the reader from starting a paragraph at \par. The text set instead
    // joins the run around it, so a, x and b arrive as the single text "axb".
    reader.Reader->OnTranslateKeyword
        = [](fw::TObject*, fw::ByteView keyword, int, bool, TQXAnsiString& text, bool& doDefault) {
              if (keyword == "par") {
                  text = "x";
                  doDefault = false;
              }
          };
    ASSERT_EQ(reader.Read(R"({\rtf1 a\par b})"), rtf_ec_OK);
    EXPECT_EQ(reader.Events, (std::vector<std::string>{"text:para:axb", "end"}));
}

TEST(RTFReader, ParametersBeyond32BitsCountAsZeroWhateverTheirSign)
{
    RecordingReader reader;
    std::vector<int> params;
    reader.Reader->OnTranslateKeyword
        = [&](fw::TObject*, fw::ByteView keyword, int param, bool, TQXAnsiString&, bool&) {
              if (keyword == "li")
                  params.push_back(param);
          };
    ASSERT_EQ(
        reader.Read(R"({\rtf1\li2147483647\li2147483648\li-2147483647\li-2147483648\li99999999999 a})"), rtf_ec_OK);
    // The limit is 2147483647 for both signs. -2147483648 would fit in an int, yet it gives 0 like
    // the other values beyond the limit.
    EXPECT_EQ(params, (std::vector<int>{2147483647, 0, -2147483647, 0, 0}));
}

TEST(RTFReader, TextBeforeAHeaderStaysInTheBody)
{
    // The header begins a paragraph of its own; the body's goes on after it.
    RecordingReader reader;
    // The text "body" has to be reported before the header opens, and "more" then continues its
    // paragraph, hence "text:cont". The second \header in the same section leaves no events at
    // all.
    ASSERT_EQ(reader.Read(R"({\rtf1 body{\header head}{\header again}more})"), rtf_ec_OK);
    const std::vector<std::string> expected
        = {"text:para:body", "hf:1:1", "text:para:head", "hf:1:0", "text:cont:more", "end"};
    EXPECT_EQ(reader.Events, expected);
}

TEST(RTFReader, ARefusedTextEndsTheReadAtBookmarksAndFields)
{
    // In both inputs "abc" is still waiting when the bookmark or the field begins, and has to be
    // handed out first. The handler refuses it by throwing, and the read must stop there: no
    // bookmark is reported, and the exception turns into rtf_ec_Aborted.
    for (const char* rtf : {R"({\rtf1 abc{\*\bkmkstart m}d})", R"({\rtf1 abc{\field{\*\fldinst PAGE}}d})"}) {
        auto reader = fw::Make<TQXRTFReader>(nullptr);
        int bookmarks = 0;
        reader->OnNewText = [](fw::TObject*, fw::ByteView, TQXRTFPosition) { throw fw::Exception(u"protected"); };
        reader->OnBookmarkStart = [&](fw::TObject*, fw::UnicodeView) { ++bookmarks; };
        fw::TByteViewStream stream(fw::ByteView{rtf});
        EXPECT_FALSE(reader->ReadFromStream(stream));
        EXPECT_EQ(reader->ErrorCode(), rtf_ec_Aborted) << rtf;
        EXPECT_EQ(bookmarks, 0);
    }
}

TEST(RTFReader, ProgressOfLongInputs)
{
    std::string rtf = "{\\rtf1 " + std::string(30000, 'a') + "}";
    auto reader = fw::Make<TQXRTFReader>(nullptr);
    std::vector<TQXRTFProgressStage> stages;
    reader->OnProgress = [&](fw::TObject*, TQXRTFProgressStage stage, std::uint8_t) { stages.push_back(stage); };
    fw::TByteViewStream stream{fw::ByteView(rtf)};
    ASSERT_TRUE(reader->ReadFromStream(stream));
    // Only the start and the end are expected, with no stage in between, even for 30000 characters
    // of text.
    EXPECT_EQ(stages, (std::vector<TQXRTFProgressStage>{qxprtfprStarting, qxprtfprEnding}));
}

TEST(RTFReader, ReadFromFileThatCannotBeOpened)
{
    auto reader = fw::Make<TQXRTFReader>(nullptr);
    // A file that cannot be opened gives false and an error code of its own; no exception reaches
    // the caller.
    EXPECT_FALSE(reader->ReadFromFile("/nonexistent/folder/file.rtf"));
    EXPECT_EQ(reader->ErrorCode(), rtf_ec_FileOpenError);
}

} // namespace
} // namespace folian

namespace folian {
namespace {

TEST(RTFReader, ABitmapWhosePaletteExceedsItsDataIsNotDecoded)
{
    // An info header of 40 bytes, 8 bits a pixel, claiming 0xEEEEEEEE palette entries.
    const std::string dib = "28000000"
                            "01000000"
                            "01000000"
                            "0100"
                            "0800"
                            "00000000"
                            "00000000"
                            "00000000"
                            "00000000"
                            "EEEEEEEE"
                            "00000000"
                            "00";
    auto reader = fw::Make<TQXRTFReader>(nullptr);
    int pictures = 0;
    reader->OnNewPicture = [&](fw::TObject*, TQXRTFPicture*, fw::Owned<TQXGraphicFM>&, TQXRTFPosition, fw::UnicodeView,
                               bool&) { ++pictures; };
    const std::string rtf = R"({\rtf1{\pict\dibitmap0 )" + dib + "}}";
    fw::TByteViewStream stream{fw::ByteView(rtf)};
    // The bad picture fails the whole read instead of being skipped, and the picture handler is
    // not called for it.
    EXPECT_FALSE(reader->ReadFromStream(stream));
    EXPECT_EQ(reader->ErrorCode(), rtf_ec_InvalidPicture);
    EXPECT_EQ(pictures, 0);
}

} // namespace
} // namespace folian
