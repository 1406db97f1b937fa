/*
 * Compares the bytes that saving a document produces with streams spelled out in full or in part.
 * Text mode is used for most cases because its records can be read as strings; binary mode is
 * checked where the two differ. Which items are written depends on the scope of the save, and
 * RangeDocument stands in for a selection or a page by returning limits that a test has set.
 * Failing writes are provoked with a stream of limited size, and the last test reads its output
 * back to see what a saved marker means to a loader.
 */
#include "QxfFixture.h"

#include "graphics/fmxQXBack.h"
#include "items/fmxQXItem.h"
#include "items/fmxQXMarker.h"
#include "style/fmxQXStyle.ListStyles.h"
#include "style/fmxQXStyle.ParaStyles.h"
#include "style/fmxQXStyle.TextStyles.h"

#include <gtest/gtest.h>

namespace folian::testing {
namespace {

using namespace std::string_literals;

const std::string version = "-8 1 3 2\r\n";

TEST(QxfWriter, EmptyDocumentIsZeroBytes)
{
    auto doc = MakeTestDocument();
    EXPECT_EQ(SaveBytes(*doc, true), "");

    fw::TMemoryStream stream;
    doc->DataWriter(stream);
    // The component property puts a four-byte length before the stream, here zero. The s suffix
    // keeps the four null characters; as a plain literal the string would end at the first.
    EXPECT_EQ(std::string(stream.View()), "\0\0\0\0"s);
}

TEST(QxfWriter, TextIsHexInTextModeAndRawUtf16InBinaryMode)
{
    auto doc = MakeTestDocument();
    DocBuilder(*doc).Para().Text(u"A");
    SetBinary(*doc, false);
    // The fields are text style, number of data lines, paragraph style, item flags, data mode and
    // tag. Mode 3 is hex, and "A" is 4100 with the low byte first.
    EXPECT_EQ(SaveBytes(*doc), version + "0 1 0 8 3 0\r\n4100\r\n");
    SetBinary(*doc, true);
    // Mode 0 is raw UTF-16. The line is ended by U+2029, stored as the bytes 29 20, where text
    // mode has a carriage return and line feed.
    EXPECT_EQ(SaveBytes(*doc), version + "0 1 0 8 0 0\r\n" + "A\0\x29\x20"s);
}

TEST(QxfWriter, LikeParagraphsShareOneRecord)
{
    struct Case {
        const char* name;
        TQXTag secondTag;
        std::string records;
    };
    // Items that agree in their header fields are gathered under one header, whose second number
    // becomes 2. A differing tag is part of the header, so it forces a second record.
    const Case cases[] = {
        {"alike", u"", "0 2 0 8 3 0\r\n6100\r\n6200\r\n"},
        {"another tag", u"t", "0 1 0 8 3 0\r\n6100\r\n0 1 0 8 3 \"t\"\r\n6200\r\n"},
    };
    for (const Case& c : cases) {
        auto doc = MakeTestDocument();
        SetBinary(*doc, false);
        DocBuilder(*doc).Para().Text(u"a").Para().Text(u"b").Tag(c.secondTag);
        EXPECT_EQ(SaveBytes(*doc), version + c.records) << c.name;
    }
}

TEST(QxfWriter, ContinuationAndCheckpointsStartRecordsOfTheirOwn)
{
    auto doc = MakeTestDocument();
    SetBinary(*doc, false);
    // The flags add up: 8 by itself for text that starts a paragraph, 8 + 1 for "b", which
    // continues the line, and 8 + 4 for "c", which starts a new line in the paragraph. The
    // checkpoint belongs to "b" and is written just before it. An item that continues a paragraph
    // has -1 for its paragraph style.
    DocBuilder(*doc).Para().Text(u"a").Text(u"b").Checkpoint(u"cp").Line().Text(u"c");
    EXPECT_EQ(SaveBytes(*doc),
        version
            + "0 1 0 8 3 0\r\n6100\r\n"
              "-2 1 0 0 0 0 0 0\r\ncp\r\n0 1 -1 9 3 0\r\n6200\r\n"
              "0 1 0 12 3 0\r\n6300\r\n");
}

TEST(QxfWriter, BinaryTextThatARawLineCannotHoldIsWrittenAsHex)
{
    auto doc = MakeTestDocument();
    SetBinary(*doc, true);
    // U+2029 ends a raw line, so text that contains it would be cut short on reading. This item
    // therefore goes out as hex even in binary mode.
    DocBuilder(*doc).Para().Text(u"a\u2029b");
    EXPECT_EQ(SaveBytes(*doc), version + "0 1 0 8 3 0\r\n610029206200\r\n");
    // The length is given because the constructor would otherwise stop at the null character. That
    // character is written as 3F00, a question mark.
    doc->SetItemTextW(0, std::u16string(u"a\0b", 3));
    EXPECT_EQ(SaveBytes(*doc), version + "0 1 0 8 3 0\r\n61003F006200\r\n");
}

/// A document whose save range is given by the test, as a selection of formatted data would be.
class RangeDocument : public TestDocument {
    FW_CLASS(RangeDocument, TestDocument)

public:
    int StartItemNo = 0, EndItemNo = 0, StartOffs = 1, EndOffs = 1;

    // The scope is ignored, so the same limits serve for selections and for saved pages.
    void QXFGetLimits(TQXFSaveScope, int& startItemNo, int& endItemNo, int& startOffs, int& endOffs,
        TQXPaintItemPart*& startPart, TQXPaintItemPart*& endPart, TCustomQXItemInfo*& selectedItem) override
    {
        startItemNo = StartItemNo;
        endItemNo = EndItemNo;
        startOffs = StartOffs;
        endOffs = EndOffs;
        startPart = endPart = nullptr;
        selectedItem = nullptr;
    }
};

TEST(QxfWriter, SelectionInsideATextItem)
{
    struct Case {
        int startOffs, endOffs;
        std::string records;
    };
    // Offsets count from 1 and the end is exclusive: 2 to 4 of "abcd" is "bc", and 1 to 3 is "ab".
    // A start inside the item gives paragraph style -1 and drops the checkpoint, which stands
    // before the first character; a start at offset 1 keeps both.
    const Case cases[] = {
        {2, 4, "0 1 -1 8 3 0\r\n62006300\r\n"},
        {1, 3, "-2 1 0 0 0 0 0 0\r\ncp\r\n0 1 0 8 3 0\r\n61006200\r\n"},
    };
    for (const Case& c : cases) {
        auto doc = fw::Make<RangeDocument>();
        SetBinary(*doc, false);
        DocBuilder(*doc).Para().Text(u"abcd").Checkpoint(u"cp").Para().Text(u"ef");
        doc->StartOffs = c.startOffs;
        doc->EndOffs = c.endOffs;
        fw::TMemoryStream stream;
        ASSERT_TRUE(doc->SaveQXFToStream(stream, true, 0, nullptr, nullptr, false));
        EXPECT_EQ(std::string(stream.View()), version + c.records) << c.startOffs << ".." << c.endOffs;
    }
}

TEST(QxfWriter, SelectionAcrossItemsCutsBothEnds)
{
    auto doc = fw::Make<RangeDocument>();
    SetBinary(*doc, false);
    DocBuilder(*doc).Para().Text(u"ab").Para().Text(u"cd").Para().Text(u"ef");
    doc->StartItemNo = 0;
    doc->StartOffs = 2;
    doc->EndItemNo = 2;
    doc->EndOffs = 2;
    fw::TMemoryStream stream;
    ASSERT_TRUE(doc->SaveQXFToStream(stream, true, 0, nullptr, nullptr, false));
    // "ab" from offset 2 leaves "b", and "ef" up to offset 2 leaves "e". The cut last item has a
    // record of its own, although its header is the same as that of "cd".
    EXPECT_EQ(std::string(stream.View()),
        version + "0 1 -1 8 3 0\r\n6200\r\n0 1 0 8 3 0\r\n63006400\r\n0 1 0 8 3 0\r\n6500\r\n");
}

TEST(QxfWriter, ItemRange)
{
    auto doc = MakeTestDocument();
    SetBinary(*doc, false);
    DocBuilder(*doc).Para().Text(u"a").Para().Text(u"b").Para().Text(u"c");
    auto range = [&](int from, int to) {
        fw::TMemoryStream stream;
        // The marker text cannot be mistaken for a stream, so a refused range is told apart from
        // an empty one.
        if (!doc->SaveQXFToStreamEx(stream, qxfss_ItemRange, 0, nullptr, nullptr, false, nullptr, from, to))
            return std::string("<failed>");
        return std::string(stream.View());
    };
    // Both ends are inclusive. A range of -1 to -1 or one that runs backwards is empty and gives
    // the version line alone, while a number beyond the last item, 2, or below -1 makes the save
    // fail.
    EXPECT_EQ(range(1, 1), version + "0 1 0 8 3 0\r\n6200\r\n");
    EXPECT_EQ(range(1, 2), version + "0 2 0 8 3 0\r\n6200\r\n6300\r\n");
    EXPECT_EQ(range(-1, -1), version);
    EXPECT_EQ(range(2, 1), version);
    EXPECT_EQ(range(0, 3), "<failed>");
    EXPECT_EQ(range(-2, 0), "<failed>");
}

TEST(QxfWriter, BackgroundColourAndAlpha)
{
    struct Case {
        fw::TAlphaColor color;
        std::string header;
    };
    // The colour is given with alpha in the top byte and red below it, but written with red in the
    // lowest byte, so opaque red becomes 255. Alpha follows as a further field when it is not
    // full: 80 hex gives 128. Colour 0 has a number of its own.
    const Case cases[] = {
        {0, "-13 0 -1 0 0 0 536870911\r\n"},
        {0xFFFF0000, "-13 0 -1 0 0 0 255\r\n"},
        {0x80FF0000, "-13 0 -1 0 0 0 255 128\r\n"},
    };
    for (const Case& c : cases) {
        auto doc = MakeTestDocument();
        SetBinary(*doc, false);
        doc->GetRootProperties()->QXFOptions.Include(qxfoSaveBack);
        DocBuilder(*doc).Para().Text(u"A");
        auto background = fw::Make<TQXBackgroundProperties>(false, nullptr);
        EXPECT_EQ(SaveBytes(*doc, false, background.get(), c.color), version + c.header + "0 1 0 8 3 0\r\n4100\r\n")
            << std::hex << c.color;
    }
}

TEST(QxfWriter, StyleNamesReplaceNumbers)
{
    auto doc = MakeTestDocument();
    SetBinary(*doc, false);
    doc->GetRootProperties()->QXFOptions.Include(qxfoUseStyleNames);
    DocBuilder(*doc).Para().Text(u"a").Text(u"b", 1);
    std::string textName = fw::UnicodeToUtf8(doc->Style->TextStyles()->Items(1)->StyleName);
    std::string paraName = fw::UnicodeToUtf8(doc->Style->ParaStyles()->Items(0)->StyleName);
    std::string saved = SaveBytes(*doc);
    // The search begins at the closing quote of the first text style's name, so that name is left
    // open. In the second record the paragraph field stays -1, as continuing text names no
    // paragraph style.
    EXPECT_NE(saved.find("\" 1 \"" + paraName + "\" 8 3 0\r\n6100\r\n"), std::string::npos) << saved;
    EXPECT_NE(saved.find("\"" + textName + "\" 1 -1 9 3 0\r\n6200\r\n"), std::string::npos) << saved;
}

/// Takes the first `limit` bytes, then refuses to write.
class ShortStream : public fw::TMemoryStream {
public:
    explicit ShortStream(std::int64_t limit) : Limit(limit) { }
    std::int64_t Write(const void* buffer, std::int64_t count) override
    {
        // A write that would pass the limit is refused whole, and nothing of it is stored. One
        // that ends exactly at the limit still goes through.
        if (Position() + count > Limit)
            return 0;
        return fw::TMemoryStream::Write(buffer, count);
    }
    std::int64_t Limit;
};

TEST(QxfWriter, FailedWritesAreReported)
{
    auto doc = MakeTestDocument();
    DocBuilder(*doc).Para().Text(u"some text");
    // Twelve bytes hold the ten-byte version line but not the record after it, so the failure
    // comes in the middle of the document.
    ShortStream stream(12);
    EXPECT_FALSE(doc->SaveQXFToStream(stream, false, 0, nullptr, nullptr, false));

    // The component property must not pass a truncated document for a saved one.
    doc->GetRootProperties()->QXFOptions.Include(qxfoSaveBack);
    ShortStream property(12);
    EXPECT_THROW(doc->DataWriter(property), fw::Exception);
    EXPECT_TRUE(doc->GetRootProperties()->QXFOptions.Has(qxfoSaveBack));
}

TEST(QxfWriter, DataWriterLeavesSaveBackAsItWas)
{
    auto doc = MakeTestDocument();
    DocBuilder(*doc).Para().Text(u"A");
    doc->GetRootProperties()->QXFOptions.Include(qxfoSaveBack);
    fw::TMemoryStream stream;
    doc->DataWriter(stream);
    EXPECT_TRUE(doc->GetRootProperties()->QXFOptions.Has(qxfoSaveBack));
    std::string bytes(stream.View());
    ASSERT_GE(bytes.size(), 4u);
    // Only the lowest byte of the length is compared, which is enough while the stream is shorter
    // than 256 bytes. The unsigned cast keeps lengths from 128 up from turning negative.
    EXPECT_EQ(static_cast<std::size_t>(static_cast<unsigned char>(bytes[0])), bytes.size() - 4);
    EXPECT_EQ(bytes.substr(4, version.size()), version);
}

TEST(QxfWriter, RootDocumentsWriteUnitsResolutionAndStyles)
{
    auto doc = MakeTestDocument();
    SetBinary(*doc, false);
    DocBuilder(*doc).Para().Text(u"A");
    std::string pixels = SaveBytes(*doc, true);
    // Pixels are the default and are not recorded, whereas the records of kinds 13, 1, 2 and 4 are
    // written for this plain document too.
    EXPECT_EQ(pixels.find("-9 1 0 0 0 0 9\r\n"), std::string::npos);
    EXPECT_NE(pixels.find("-9 1 0 0 0 0 13\r\n"), std::string::npos);
    EXPECT_NE(pixels.find("-9 2 0 0 0 0 1\r\n"), std::string::npos);
    EXPECT_NE(pixels.find("-9 2 0 0 0 0 2\r\n"), std::string::npos);
    EXPECT_NE(pixels.find("-9 2 0 0 0 0 4\r\n"), std::string::npos);

    doc->Style->SetUnits(qxstuTwips);
    EXPECT_NE(SaveBytes(*doc, true).find(version + "-9 1 0 0 0 0 9\r\n1\r\n"), std::string::npos);
}

/// A document with one decimal list, a marker of it before "abc" (with a hint), and "def" after.
fw::Owned<RangeDocument> ListDocument()
{
    auto doc = fw::Make<RangeDocument>();
    SetBinary(*doc, false);
    // The list comes first because the marker created below refers to it. The marker is item 0,
    // "abc" is item 1 and "def" item 2.
    doc->Style->ListStyles()->Add()->Levels()->Add()->ListType = qxlstDecimal;
    DocBuilder(*doc).Para().Item(QXCreateMarkerItem(doc.get(), 0, 0, 0, false)).Text(u"abc").Para().Text(u"def");
    doc->GetItem(1)->Hint = u"h";
    return doc;
}

TEST(QxfWriter, SelectionInAListParagraphBringsItsMarker)
{
    auto doc = ListDocument();
    // The range starts at "abc", after the marker, yet the marker's record of kind -11 must head
    // the output. Otherwise the pasted paragraph would lose its number.
    doc->StartItemNo = 1;
    doc->StartOffs = 1;
    doc->EndItemNo = 2;
    doc->EndOffs = 4;
    fw::TMemoryStream stream;
    ASSERT_TRUE(doc->SaveQXFToStream(stream, true, 0, nullptr, nullptr, false));
    std::string bytes(stream.View());
    EXPECT_EQ(bytes.find(version + "-11 "), 0u) << bytes;
    // The line after the marker continues its paragraph and keeps its hint.
    EXPECT_NE(bytes.find("0 1 -1 9 3 0 \"h\"\r\n610062006300\r\n0 1 0 8 3 0\r\n640065006600\r\n"), std::string::npos)
        << bytes;
}

TEST(QxfWriter, SavedPageContinuesTheNumbering)
{
    auto doc = ListDocument();
    auto* marker = static_cast<TQXMarkerItemInfo*>(doc->GetItem(0));
    marker->Counter = 5;
    // Offset 0 lies before an item that is not text, so the marker itself is part of the page.
    doc->StartOffs = 0;
    doc->EndItemNo = 2;
    doc->EndOffs = 4;
    fw::TMemoryStream stream;
    ASSERT_TRUE(doc->SaveQXFToStreamEx(stream, qxfss_Page, 0, nullptr, nullptr, false, nullptr, 0, -1));
    // The restart of the numbering is meant for the stream alone: the marker in the saved document
    // must come out of the save unchanged.
    EXPECT_FALSE(marker->Reset);
    EXPECT_EQ(marker->StartFrom, 0);

    auto loaded = MakeTestDocument();
    // Gives the loaded marker's list number 0 a list to refer to.
    loaded->Style->ListStyles()->Add()->Levels()->Add();
    fw::TByteViewStream input(stream.View());
    fw::TAlphaColor color = 0;
    ASSERT_TRUE(loaded->LoadQXFFromStream(input, color, nullptr, nullptr, nullptr, nullptr));
    auto* read = dynamic_cast<TQXMarkerItemInfo*>(loaded->GetItem(0));
    ASSERT_NE(read, nullptr);
    // The first marker of the page restarts at its counter, 5, so the page keeps its number when
    // it is loaded without the pages before it.
    EXPECT_TRUE(read->Reset);
    EXPECT_EQ(read->StartFrom, 5);
}

} // namespace
} // namespace folian::testing
