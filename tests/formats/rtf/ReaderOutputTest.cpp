/*
 * Runs short RTF documents through the reader and compares the events it fires, in order, with an
 * expected log. Recorder owns a reader and binds the basic text and table handlers; a test adds or
 * replaces handlers and sets options before Read, since the events come while Read runs. Some
 * handlers also answer the reader, for example by refusing a table end or a picture, and the log
 * shows how the reading goes on after that. PictureRecorder adds the picture event and keeps what
 * it saw for checks after the read.
 */
#include "formats/rtf/fmxQXRTF.Reader.h"

#include "framework/core/fwStrUtils.h"
#include "framework/drawing/fwBitmap.h"
#include "graphics/fmxQXGraphicsFM.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include <string>
#include <vector>

namespace folian {
namespace {

// Reads a document and writes every event it fires as one line of a log.
class Recorder {
public:
    // The handlers capture `this`, so a recorder must not move once it is built. Text is logged as
    // raw bytes, without decoding.
    Recorder()
    {
        Reader = fw::Make<TQXRTFReader>(nullptr);
        Reader->OnNewText = [this](fw::TObject*, fw::ByteView text, TQXRTFPosition position) {
            Log.push_back("text " + std::string(text) + Where(position) + (Reader->EndingCell() ? " ends cell" : ""));
        };
        Reader->OnTable = [this](fw::TObject*, TQXRTFTableEventKind kind, bool root, bool& processed) {
            Log.push_back(std::string(KindName(kind)) + (root ? " root" : ""));
            // Only the plain table end is refused, and each refusal uses up one of the count.
            // Other events leave `processed` as the reader set it.
            if (kind == qxf_tbl_TableEnd && RefuseTableEnds > 0) {
                --RefuseTableEnds;
                processed = false;
            }
        };
    }

    void BindUnicode()
    {
        // Text that comes as bytes still goes to OnNewText, so both kinds of line can stand in one
        // log, in document order.
        Reader->OnNewUnicodeText = [this](fw::TObject*, fw::UnicodeView text, TQXRTFPosition position) {
            Log.push_back("unicode " + fw::UnicodeToUtf8(text) + Where(position));
        };
    }

    bool Read(std::string_view rtf)
    {
        // The size comes from the view, not from a closing zero, so a document may hold raw binary
        // picture data.
        fw::TMemoryStream stream;
        stream.WriteBuffer(rtf.data(), std::int64_t(rtf.size()));
        // Writing leaves the position at the end; without this step the reader would find nothing
        // to read.
        stream.SetPosition(0);
        return Reader->ReadFromStream(stream);
    }

    static std::string Where(TQXRTFPosition position)
    {
        switch (position) {
        case rtf_ts_NewPara:
            return " @para";
        case rtf_ts_NewLine:
            return " @line";
        // Text that continues a paragraph gets no mark, so "@para" appears where a paragraph
        // begins.
        default:
            return "";
        }
    }

    /// Logs headers and footers; `supported` is the handler's answer when one begins.
    void BindHeaders(bool supported)
    {
        Reader->OnHeaderFooter = [this, supported](fw::TObject*, TQXRTFHeaderFooterType, bool starting, bool& ok) {
            Log.push_back(starting ? "header" : "header end");
            // The answer is given at the beginning only; at the end `ok` stays as the reader
            // passed it.
            if (starting)
                ok = supported;
        };
    }

    static const char* KindName(TQXRTFTableEventKind kind)
    {
        // The names are indexed by the event kind, so their order must match the values of
        // TQXRTFTableEventKind.
        constexpr const char* names[] = {"start", "end", "forced end", "last row end", "row end", "cell end"};
        return names[kind];
    }

    fw::Owned<TQXRTFReader> Reader;
    std::vector<std::string> Log;
    // How many of the next table ends the handler refuses; set it before Read.
    int RefuseTableEnds = 0;
};

using Log = std::vector<std::string>;

TEST(RTFReaderOutput, TextPositions)
{
    struct Case {
        const char* rtf;
        bool tabAlone;
        Log expected;
        bool skipHidden = false;
    };
    // An empty paragraph still gives an event, with empty text. A character property such as \b
    // splits the run, while a paragraph property such as \li100 does not. Skipped hidden text
    // leaves "a" and "c" as two events, because the run was already broken.
    const Case cases[] = {
        {R"({\rtf1 ab\par\par c})", false, {"text ab @para", "text  @para", "text c @para"}},
        {R"({\rtf1 a\line b})", false, {"text a @para", "text b @line"}},
        {R"({\rtf1 a\tab b})", true, {"text a @para", "text \t", "text b"}},
        {R"({\rtf1 a\tab b})", false, {"text a\tb @para"}},
        {R"({\rtf1 a\b b})", false, {"text a @para", "text b"}},
        {R"({\rtf1 a\li100 b})", false, {"text ab @para"}},
        {R"({\rtf1 a{\v b}c})", false, {"text a @para", "text b", "text c"}},
        {R"({\rtf1 a{\v b}c})", false, {"text a @para", "text c"}, true},
    };
    for (const Case& c : cases) {
        Recorder r;
        r.Reader->TabAsSeparateChar = c.tabAlone;
        r.Reader->SkipHiddenText = c.skipHidden;
        EXPECT_TRUE(r.Read(c.rtf)) << c.rtf;
        EXPECT_EQ(r.Log, c.expected) << c.rtf;
    }
}

TEST(RTFReaderOutput, UnicodeAndBytesAlternate)
{
    Recorder r;
    r.BindUnicode();
    // 8364 is the euro sign, E2 82 AC in UTF-8. The "?" after it is the fallback for readers
    // without Unicode and must not show up as text.
    EXPECT_TRUE(r.Read(R"({\rtf1 a\u8364?b\par})"));
    EXPECT_EQ(r.Log, (Log{"text a @para", "unicode \xE2\x82\xAC", "text b"}));
}

TEST(RTFReaderOutput, TableStructure)
{
    struct Case {
        const char* rtf;
        Log expected;
    };
    // A table starts with its first text and ends when text outside it arrives, so a document that
    // stops after \row gives a "forced end". In the third case \itap2 opens a second table inside
    // the first; its cell end has no "root" mark, and "x" closes both tables, the inner one first.
    const Case cases[] = {
        {R"({\rtf1\trowd\cellx1000\cellx2000\intbl a\cell b\cell\row\pard c\par})",
            {"start", "text a @para ends cell", "cell end root", "text b @para ends cell", "cell end root",
                "row end root", "end", "text c @para"}},
        {R"({\rtf1\trowd\cellx1000\intbl a\cell\row})",
            {"start", "text a @para ends cell", "cell end root", "row end root", "forced end"}},
        {R"({\rtf1\intbl a\cell\itap2 b\nestcell\pard x})",
            {"start", "text a @para ends cell", "cell end root", "start", "text b @para ends cell", "cell end", "end",
                "end", "text x @para"}},
        // Nonsense nesting levels: none below 0, and no more tables than a sane depth.
        {R"({\rtf1\intbl\itap-3 a\par\pard b})", {"text a @para", "text b @para"}},
    };
    for (const Case& c : cases) {
        Recorder r;
        EXPECT_TRUE(r.Read(c.rtf)) << c.rtf;
        EXPECT_EQ(r.Log, c.expected) << c.rtf;
    }

    // A handler that cannot follow the ends keeps both tables open until the document ends.
    Recorder refusing;
    // 1000 is more than this document can use up, so the handler accepts no end at all.
    refusing.RefuseTableEnds = 1000;
    EXPECT_TRUE(refusing.Read(R"({\rtf1\itap2 b\nestcell\pard x\par})"));
    // Level 2 is entered at once, which starts the outer and the inner table together.
    EXPECT_EQ(std::count(refusing.Log.begin(), refusing.Log.end(), "start"), 2);
    EXPECT_EQ(std::count(refusing.Log.begin(), refusing.Log.end(), "forced end"), 2);
    EXPECT_GE(std::count(refusing.Log.begin(), refusing.Log.end(), "end"), 1);

    Recorder deep;
    EXPECT_TRUE(deep.Read(R"({\rtf1\intbl\itap1000000 a\par\pard b})"));
    int starts = 0;
    int ends = 0;
    for (const std::string& line : deep.Log) {
        // Whole lines are compared, so a "forced end" is not counted. Equal counts thus show that
        // the text after \pard closed the tables, not the end of the document.
        starts += line == "start";
        ends += line == "end";
    }
    // The bounds leave the exact limit to the reader: more than one table must start, but never a
    // million.
    EXPECT_GT(starts, 1);
    EXPECT_LE(starts, 256);
    EXPECT_EQ(starts, ends);
}

TEST(RTFReaderOutput, TextRunsOverBlocksAndUpToEachStop)
{
    // Longer than a block of input, so that a run of text is taken in more than one piece.
    const std::string longText(10000, 'w');
    Recorder r;
    // The bold group breaks the run on both sides. The byte \'e9 and the escaped backslash and
    // braces stay in one run with "y" and "z", and the line break after \par is not text.
    EXPECT_TRUE(r.Read("{\\rtf1 " + longText + "{\\b x}y\\'e9z\\\\\\{\\}\\par\n\\ql q\\par}"));
    EXPECT_EQ(r.Log, (Log{"text " + longText + " @para", "text x", "text y\xE9z\\{}", "text q @para"}));

    // Each character after a refused table end asks again, until the handler follows.
    Recorder refusing;
    refusing.RefuseTableEnds = 2;
    EXPECT_TRUE(refusing.Read(R"({\rtf1\itap2 b\nestcell\pard xyz\par})"));
    // The three characters still arrive as one run, although the table end was asked for again in
    // between.
    const auto text = std::find(refusing.Log.begin(), refusing.Log.end(), "text xyz @para");
    ASSERT_NE(text, refusing.Log.end());
    // Two refused ends and two accepted ones, for the inner and the outer table, make four, and
    // all of them come before the text.
    EXPECT_EQ(std::count(refusing.Log.begin(), text, "end"), 4);
}

TEST(RTFReaderOutput, AHeaderInACellKeepsTheCellsTableOpen)
{
    // The header begins a paragraph outside any table, and its own tables begin and end inside it; the
    // cell's table neither ends nor starts again, and the cell's paragraph goes on after the header.
    struct Case {
        const char* rtf;
        bool supported;
        Log expected;
    };
    // "b" has no "@para", as it continues the paragraph that "a" began. In the second case the
    // header's own table ends at "hh", before "header end". When the handler does not support the
    // header, its text is dropped but its end is still reported.
    const Case cases[] = {
        {R"({\rtf1\trowd\cellx1000\intbl a{\header h\par}b\cell\row\pard c\par})", true,
            {"start", "text a @para", "header", "text h @para", "header end", "text b ends cell", "cell end root",
                "row end root", "end", "text c @para"}},
        {R"({\rtf1\trowd\cellx1000\intbl a{\header\trowd\cellx500\pard\intbl h\cell\row\pard hh}b\cell\row})", true,
            {"start", "text a @para", "header", "start", "text h @para ends cell", "cell end root", "row end root",
                "end", "text hh @para", "header end", "text b ends cell", "cell end root", "row end root",
                "forced end"}},
        {R"({\rtf1\trowd\cellx1000\intbl a{\header h}b\cell\row})", false,
            {"start", "text a @para", "header", "header end", "text b ends cell", "cell end root", "row end root",
                "forced end"}},
    };
    for (const Case& c : cases) {
        Recorder r;
        r.BindHeaders(c.supported);
        EXPECT_TRUE(r.Read(c.rtf)) << c.rtf;
        EXPECT_EQ(r.Log, c.expected) << c.rtf;
    }
}

TEST(RTFReaderOutput, OldCharsetsAreConvertedOnce)
{
    Recorder r;
    std::vector<std::pair<std::string, TQXCodePage>> texts;
    // This replaces the recorder's own handler. The code page is stored with the text because it
    // belongs to the font in force at the event.
    r.Reader->OnNewText = [&](fw::TObject*, fw::ByteView text, TQXRTFPosition) {
        if (!text.empty())
            texts.emplace_back(text, r.Reader->GetCurrentCodePage());
    };
    EXPECT_TRUE(r.Read(R"({\rtf1{\fonttbl{\f0 Arial;}{\f1\fcharset254 Terminal;}{\f2\fcharset77 Geneva;}})"
                       R"(\f1 \'c4\'b3\'82\par\f2 caf\'8e\par})"));
    ASSERT_EQ(texts.size(), 2u);
    // In the DOS character set C4 and B3 are a horizontal and a vertical line and 82 is an
    // accented e, which is E9 in Windows-1252.
    EXPECT_EQ(texts[0].first, "-|\xE9"); // box drawing as ASCII, letters in Windows-1252
    // In the Macintosh set 8E is the same accented e. Decoding with the reported code page must
    // give it, so the text and its code page have to agree.
    EXPECT_EQ(fw::AnsiToUnicode(texts[1].first, texts[1].second), u"caf\u00E9");
}

TEST(RTFReaderOutput, MarkerAndTextFontsFallBackWithoutAFontTable)
{
    Recorder r;
    EXPECT_TRUE(r.Read(R"({\rtf1 a})"));
    TQXRTFMarkerProperties marker;
    marker.Level = 1;
    // An index of -1 names no font, and this document has no font table to fall back on either.
    // Charset 1 is the default charset.
    marker.FontIndex = -1;
    EXPECT_TRUE(r.Reader->IsMarkerValid(marker));
    EXPECT_EQ(r.Reader->GetMarkerFontName(marker), u"Times New Roman");
    EXPECT_EQ(r.Reader->GetMarkerCharset(marker), 1);
    TQXRTFCharProperties props;
    TQXUnicodeString name;
    TQXFontCharset charset = 0;
    r.Reader->GetFontFromCharProps(props, name, charset);
    EXPECT_EQ(name, u"Times New Roman");
    EXPECT_EQ(charset, 1);

    Recorder withFonts;
    EXPECT_TRUE(withFonts.Read(R"({\rtf1{\fonttbl{\f0\fcharset204 Arial CYR;}{\f3\fcharset2 Symbol;}} a})"));
    // The index is a position in the font table, not the \f number: Symbol is \f3 but stands
    // second.
    marker.FontIndex = 1;
    EXPECT_EQ(withFonts.Reader->GetMarkerFontName(marker), u"Symbol");
    EXPECT_EQ(withFonts.Reader->GetMarkerCharset(marker), 2);
    withFonts.Reader->GetFontFromCharProps(props, name, charset);
    // The name comes out as "Arial" because the " CYR" ending fits charset 204 and is cut.
    EXPECT_EQ(name, u"Arial");
    EXPECT_EQ(charset, 204);
}

TEST(RTFReaderOutput, MarkersFollowTheTextAroundTheBreaks)
{
    Recorder r;
    std::vector<bool> boldMarker;
    r.Reader->OnUpdateMarker = [&](fw::TObject* sender, TQXUpdateMarkerParts parts) {
        EXPECT_EQ(parts.Count(), 8);
        // Not all paragraphs have a marker, so the pointer may be null and must be tested first.
        const TQXRTFMarkerProperties* marker = static_cast<TQXRTFReader*>(sender)->CurParaProps()->FindMarkerProps();
        if (marker)
            boldMarker.push_back(marker->FontStyle.Has(fw::fsBold));
    };
    EXPECT_TRUE(r.Read(R"({\rtf1\pard{\*\pn\pnlvlbody\pndec}\b a\par})"));
    ASSERT_FALSE(boldMarker.empty());
    // \b comes after the \pn group, yet the first update that sees a marker already has it bold:
    // the marker takes the style of the text that follows.
    EXPECT_TRUE(boldMarker.front());
}

// Pictures

std::string PngBytes(int width, int height)
{
    fw::TBitmap bitmap(width, height);
    fw::TMemoryStream stream;
    bitmap.SaveToStream(stream, "png");
    // The string copies the bytes out, as the view would not outlive the local stream.
    return std::string(stream.View());
}

std::string JpegBytes(int width, int height)
{
    fw::TBitmap bitmap(width, height);
    fw::TMemoryStream stream;
    bitmap.SaveToStream(stream, "jpeg");
    return std::string(stream.View());
}

// A bottom-up 24-bit device-independent bitmap without its file header.
std::string DibBytes(int width, int height)
{
    std::string dib;
    auto put = [&](std::uint32_t v, int bytes) {
        // Writes the low byte first, the order that the bitmap header requires.
        for (int i = 0; i < bytes; ++i)
            dib.push_back(static_cast<char>(v >> (8 * i)));
    };
    // Rows are padded to a multiple of four bytes: a width of 3 needs 9 bytes and takes (9 + 3) /
    // 4 * 4 = 12.
    const int stride = (width * 3 + 3) / 4 * 4;
    // The header fields follow in fixed order and make 40 bytes in all: size, width, height,
    // planes, bits per pixel, compression, image size, two resolutions in pixels per metre and two
    // colour counts.
    put(40, 4);
    put(width, 4);
    put(height, 4);
    put(1, 2);
    put(24, 2);
    put(0, 4);
    put(stride * height, 4);
    put(2835, 4);
    put(2835, 4);
    put(0, 4);
    put(0, 4);
    dib.append(std::size_t(stride * height), '\x80');
    return dib;
}

// Values copied out during the picture event, so that a test can look at them after the read.
struct PictureSeen {
    bool Embedded = false;
    // None of the cases expects this type, so a picture that never set it cannot pass by chance.
    TQXRTFPictureType Type = rtf_pict_EMF;
    int GraphicWidth = -1; ///< -1: no graphic.
    int SuggestedWidth = 0;
    std::string DataStart;
    std::string FileName;
};

class PictureRecorder : public Recorder {
public:
    PictureRecorder()
    {
        Reader->OnNewPicture = [this](fw::TObject*, TQXRTFPicture* picture, fw::Owned<TQXGraphicFM>& graphic,
                                   TQXRTFPosition, fw::UnicodeView fileName, bool& inserted) {
            PictureSeen seen;
            // A null picture means that the event brings a graphic without data from the document,
            // as for a linked file.
            seen.Embedded = picture != nullptr;
            if (picture) {
                seen.Type = picture->PicType;
                seen.SuggestedWidth = picture->SuggestedWidthTw;
                // Two bytes are enough to recognise the "BM" of a bitmap file.
                seen.DataStart = std::string(picture->Data().View().substr(0, 2));
            }
            seen.GraphicWidth = graphic ? graphic->Width() : -1;
            seen.FileName = fw::UnicodeToUtf8(fileName);
            Pictures.push_back(seen);
            // The answer decides how the reader treats the alternatives to this picture, such as
            // \nonshppict.
            inserted = Insert;
            Log.push_back("picture");
        };
    }

    std::vector<PictureSeen> Pictures;
    bool Insert = true;
};

TEST(RTFReaderPictures, KindsThatBecomeGraphics)
{
    const std::string png = PngBytes(3, 2);
    // 200 * 3 = 600 bytes a row, 120 rows and the 40-byte header make 72040 bytes, or 144080
    // digits.
    const std::string dib = DibBytes(200, 120); // more hexadecimal data than one buffer holds
    struct Case {
        std::string rtf;
        TQXRTFPictureType type;
        int width;
    };
    // The same PNG comes as digits and as raw bytes; after \bin the number tells how many bytes
    // follow, whatever they contain. The monochrome bitmap needs 2 bytes * 2 lines = 4, which is
    // what FFFF0000 gives, while the last one describes 8 * 64 = 512 bytes and has 2.
    const Case cases[] = {
        {R"({\rtf1{\pict\pngblip\picw3\pich2\picwgoal300\pichgoal200 )" + fw::BinToHex(png) + "}}", rtf_pict_PNG, 3},
        {R"({\rtf1{\pict\pngblip\bin)" + std::to_string(png.size()) + " " + png + "}}", rtf_pict_PNG, 3},
        {R"({\rtf1{\pict\jpegblip )" + fw::BinToHex(JpegBytes(4, 3)) + "}}", rtf_pict_JPEG, 4},
        {R"({\rtf1{\pict\dibitmap0 )" + fw::BinToHex(dib) + "}}", rtf_pict_DIB, 200},
        {R"({\rtf1{\pict\wmetafile8 0102}})", rtf_pict_WMF, -1},
        // Scan lines of a monochrome bitmap: two lines of a word each.
        {R"({\rtf1{\pict\wbitmap0\picw16\pich2\wbmbitspixel1\wbmplanes1\wbmwidthbytes2 FFFF0000}})", rtf_pict_DDB, 16},
        // Lines that do not fit their description: offered without a graphic, and the read goes on.
        {R"({\rtf1{\pict\wbitmap0\picw64\pich64\wbmbitspixel1\wbmplanes1\wbmwidthbytes8 FFFF}})", rtf_pict_DDB, -1},
    };
    for (const Case& c : cases) {
        PictureRecorder r;
        EXPECT_TRUE(r.Read(c.rtf)) << c.rtf.substr(0, 60);
        // Stops the test here if no picture came, since the lines below index the first one.
        ASSERT_EQ(r.Pictures.size(), 1u) << c.rtf.substr(0, 60);
        EXPECT_EQ(r.Pictures[0].Type, c.type);
        EXPECT_EQ(r.Pictures[0].GraphicWidth, c.width) << c.rtf.substr(0, 60);
        if (c.type == rtf_pict_DIB) {
            // DibBytes writes no file header, so the "BM" shows that the reader has put one in
            // front of the data.
            EXPECT_EQ(r.Pictures[0].DataStart, "BM");
        }
    }
    PictureRecorder goals;
    // Relies on the first case being the one with \picwgoal300.
    EXPECT_TRUE(goals.Read(cases[0].rtf));
    EXPECT_EQ(goals.Pictures[0].SuggestedWidth, 300);

    PictureRecorder broken;
    // Five bytes that are no PNG stop the read with an error, unlike the metafile and the short
    // bitmap above, which are offered without a graphic.
    EXPECT_FALSE(broken.Read(R"({\rtf1{\pict\pngblip 0102030405}})"));
    EXPECT_EQ(broken.Reader->ErrorCode(), rtf_ec_InvalidPicture);
}

TEST(RTFReaderPictures, ShapePictureAlternative)
{
    const std::string hex = fw::BinToHex(PngBytes(1, 1));
    const std::string rtf
        = R"({\rtf1{\*\shppict{\pict\pngblip )" + hex + R"(}}{\nonshppict{\pict\pngblip )" + hex + "}}}";
    for (bool insert : {true, false}) {
        PictureRecorder r;
        r.Insert = insert;
        EXPECT_TRUE(r.Read(rtf));
        // Both groups hold the same picture. Once the first is inserted the second is skipped; if
        // it is refused, the second is offered too.
        EXPECT_EQ(r.Pictures.size(), insert ? 1u : 2u);
    }
}

TEST(RTFReaderPictures, ObjectsAndTheirResults)
{
    for (bool insert : {true, false}) {
        Recorder r;
        std::string data;
        r.Reader->OnNewObject = [&](fw::TObject*, TQXRTFObject& object, TQXRTFPosition, bool& inserted) {
            data = std::string(object.Data().View());
            inserted = insert;
        };
        EXPECT_TRUE(r.Read(R"({\rtf1 a{\object\objemb{\*\objdata 414243}{\result b}}c})"));
        // The digits 41 42 43 are the bytes of "ABC".
        EXPECT_EQ(data, "ABC");
        EXPECT_EQ(r.Log, insert ? (Log{"text a @para", "text c"}) : (Log{"text a @para", "text b", "text c"}));
    }
    Recorder bad;
    bad.Reader->OnNewObject = [](fw::TObject*, TQXRTFObject&, TQXRTFPosition, bool&) {};
    // Object data with a space between its digits fails the read, and with the same error code as
    // a bad picture.
    EXPECT_FALSE(bad.Read(R"({\rtf1{\object{\*\objdata 41 42}}})"));
    EXPECT_EQ(bad.Reader->ErrorCode(), rtf_ec_InvalidPicture);
}

// Fields

TEST(RTFReaderFields, SequencesAndOtherFields)
{
    // The raw string keeps both backslashes, and in RTF a doubled backslash is one literal
    // backslash, so the field code holds \* and \r.
    const char* rtf = R"({\rtf1 a{\field{\*\fldinst SEQ Table \\* ROMAN \\r 3}{\fldrslt III}}b})";
    Recorder withSeq;
    withSeq.Reader->OnNewSeq
        = [&](fw::TObject*, TQXRTFPosition, fw::UnicodeView name, TQXRTFSeqType type, bool reset, int start) {
              withSeq.Log.push_back("seq " + fw::UnicodeToUtf8(name) + " " + std::to_string(type) + " "
                  + std::to_string(reset) + " " + std::to_string(start));
          };
    EXPECT_TRUE(withSeq.Read(rtf));
    // \r 3 gives both the reset flag and the start value 3. The sequence event replaces the
    // field's result, so "III" is not reported as text.
    EXPECT_EQ(withSeq.Log, (Log{"text a @para", "seq Table 4 1 3", "text b"}));

    Recorder withField;
    withField.Reader->OnField = [&](fw::TObject*, fw::UnicodeView code, fw::UnicodeView result, TQXRTFPosition&,
                                    bool first, TQXRTFFieldResultMode&) {
        withField.Log.push_back(
            "field " + fw::UnicodeToUtf8(code) + "|" + fw::UnicodeToUtf8(result) + "|" + std::to_string(first));
    };
    EXPECT_TRUE(withField.Read(rtf));
    // With OnField alone the handler is called before the result is read, so the result is empty.
    // It leaves the mode unchanged, and "III" then comes as ordinary text.
    EXPECT_EQ(withField.Log, (Log{"text a @para", "field SEQ Table \\* ROMAN \\r 3||1", "text III", "text b"}));
}

TEST(RTFReaderFields, CollectedResultsKeepUnicodeInOrder)
{
    Recorder r;
    r.BindUnicode();
    std::vector<std::string> calls;
    r.Reader->OnField = [&](fw::TObject*, fw::UnicodeView code, fw::UnicodeView result, TQXRTFPosition&, bool first,
                            TQXRTFFieldResultMode& mode) {
        calls.push_back(fw::UnicodeToUtf8(code) + "|" + fw::UnicodeToUtf8(result) + "|" + std::to_string(first));
        // Asks the reader to gather the result instead of sending it as text; the handler is then
        // called a second time with the whole result and `first` false.
        if (first)
            mode = rtf_frm_CollectText;
    };
    EXPECT_TRUE(r.Read(R"({\rtf1{\field{\*\fldinst DATE}{\fldrslt caf\'e9 \u8364? x}}})"));
    EXPECT_EQ(calls, (std::vector<std::string>{"DATE||1", "DATE|caf\xC3\xA9 \xE2\x82\xAC x|0"}));
    // No part of the collected result may also reach the text events.
    EXPECT_TRUE(r.Log.empty());
}

TEST(RTFReaderFields, HyperlinkAroundTheResultText)
{
    Recorder r;
    std::vector<std::string> links;
    r.Reader->OnNewText = [&](fw::TObject*, fw::ByteView text, TQXRTFPosition) {
        TQXUnicodeString code;
        if (!text.empty())
            links.push_back(
                std::string(text) + "=" + (r.Reader->GetCurHypertextFieldCode(code) ? fw::UnicodeToUtf8(code) : "-"));
    };
    EXPECT_TRUE(r.Read(
        R"({\rtf1 a{\field{\*\fldinst HYPERLINK "x.html"}{\fldrslt b{\field{\*\fldinst PAGE}{\fldrslt 1}}c}}d})"));
    // The inner PAGE field does not hide the link around it: its result "1" still reports the
    // hyperlink's code, and "c" after it does too. The link is gone at "d".
    EXPECT_EQ(links,
        (std::vector<std::string>{
            "a=-", "b=HYPERLINK \"x.html\"", "1=HYPERLINK \"x.html\"", "c=HYPERLINK \"x.html\"", "d=-"}));
}

TEST(RTFReaderFields, SymbolsGoWhereTheTextGoes)
{
    Recorder r;
    r.BindUnicode();
    EXPECT_TRUE(r.Read(R"({\rtf1 a{\field{\*\fldinst SYMBOL 8364 \\u}{\fldrslt x}}b})"));
    // The symbol comes from the field code as a Unicode event, and the field's result "x" still
    // follows as text.
    EXPECT_EQ(r.Log, (Log{"text a @para", "unicode \xE2\x82\xAC", "text x", "text b"}));
}

TEST(RTFReaderFields, LinkedPicturesAndTheirPlaceholders)
{
    const std::filesystem::path folder = std::filesystem::path(::testing::TempDir()) / "rtf-include";
    // Accepts a folder that already exists, so one left by a stopped run does no harm.
    std::filesystem::create_directories(folder);
    // The widths tell the pictures apart: 5 for the linked file, 1 for the embedded copy and,
    // further down, 7 for the placeholder.
    fw::TBitmap(5, 4).SaveToFile((folder / "a.png").string(), "png");
    const std::string embedded = R"({\pict\pngblip )" + fw::BinToHex(PngBytes(1, 1)) + "}";

    // The file loads: the picture is offered once with its location, and the result's copy is dropped.
    PictureRecorder found;
    found.Reader->BasePath = folder.u16string() + u"/";
    EXPECT_TRUE(
        found.Read(R"({\rtf1{\field{\*\fldinst INCLUDEPICTURE "a.png" \\* MERGEFORMAT}{\fldrslt )" + embedded + "}}}"));
    ASSERT_EQ(found.Pictures.size(), 1u);
    EXPECT_FALSE(found.Pictures[0].Embedded);
    EXPECT_EQ(found.Pictures[0].GraphicWidth, 5);
    // The location reported is the base path joined with the name from the field, not the bare
    // "a.png".
    EXPECT_EQ(found.Pictures[0].FileName, (folder / "a.png").string());

    // The host marks its answer as a placeholder: the result's picture is offered first, and when it is not
    // inserted the placeholder follows; without a picture in the result the placeholder comes at the end.
    for (bool withEmbedded : {true, false}) {
        PictureRecorder r;
        // The refusal matters: it is what lets the placeholder follow the embedded picture.
        r.Insert = false;
        r.Reader->OnImportPicture = [](fw::TObject*, fw::UnicodeView, fw::Owned<TQXGraphicFM>& graphic, bool& invalid) {
            auto placeholder = fw::Make<TQXRasterGraphicFM>();
            placeholder->Bitmap().SetSize(7, 7);
            graphic = std::move(placeholder);
            invalid = true;
        };
        EXPECT_TRUE(r.Read(R"({\rtf1{\field{\*\fldinst INCLUDEPICTURE "missing.png"}{\fldrslt )"
            + (withEmbedded ? embedded : std::string("x")) + "}}}"));
        std::vector<int> widths;
        for (const PictureSeen& seen : r.Pictures)
            widths.push_back(seen.GraphicWidth);
        // The order counts as well as the number: 1 before 7 shows that the result's own picture
        // was tried first.
        EXPECT_EQ(widths, withEmbedded ? (std::vector<int>{1, 7}) : std::vector<int>{7});
    }
    std::filesystem::remove_all(folder);
}

} // namespace
} // namespace folian
