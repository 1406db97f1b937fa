/*
 * Reads native-format streams into fresh test documents and checks what arrives. Streams are
 * either saved from a built document or spelled out as a version record followed by records, each
 * a header line with a line count and then its content. Results are compared as Describe's lines,
 * as the checkpoint chain or as the bytes of a second save. Unknown kinds are skipped, while
 * damage makes the load return false and keeps the items already read. The nesting test also
 * depends on a registration outside the document, which it must make before loading and undo
 * afterwards.
 */
#include "QxfFixture.h"

#include "framework/core/fwException.h"
#include "graphics/fmxQXBack.h"
#include "items/fmxQXItem.List.h"
#include "items/fmxQXItem.h"
#include "items/fmxQXMarker.h"
#include "style/fmxQXStyle.ListStyles.h"
#include "style/fmxQXStyle.ParaStyles.h"
#include "style/fmxQXStyle.TextStyles.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace folian::testing {
namespace {

using namespace std::string_literals;

// Goes in front of the hand-written streams. Without this record the reader expects the older
// layout shown in ForgivingStreams, whose headers have one field fewer.
const std::string version = "-8 1 3 2\r\n";

/// Paragraphs, a line break, continued lines, tags, hints and checkpoints in two text styles.
void BuildMixed(TestData& doc)
{
    DocBuilder(doc)
        .Para()
        .Text(u"first")
        .Checkpoint(u"start", u"cptag")
        .Text(u"more", 1)
        .Tag(u"t1")
        .Line()
        .Text(u"after break")
        .Para(1)
        .Text(u"")
        .Para()
        .Text(u"like")
        .Para()
        .Text(u"paragraphs");
    // The hint has a space and quotation marks of its own, so the round trip covers text that
    // could clash with the separators in a record.
    doc.GetItem(2)->Hint = u"a \"hint\"";
}

TEST(QxfReader, RoundTripsInBothModes)
{
    for (bool binary : {false, true}) {
        auto source = MakeTestDocument();
        BuildMixed(*source);
        // No item follows this checkpoint, so it stays pending on the document instead of
        // belonging to an item, and must come back that way.
        source->AddNamedCheckpoint(u"end");
        SetBinary(*source, binary);
        std::string bytes = SaveBytes(*source, true);

        auto loaded = MakeTestDocument();
        // The second save has to use the source's mode, or the byte comparison at the end would
        // set two encodings against each other.
        SetBinary(*loaded, binary);
        ASSERT_TRUE(LoadBytes(*loaded, bytes)) << binary;
        EXPECT_EQ(Describe(*loaded), Describe(*source)) << binary;
        EXPECT_EQ(CheckpointChain(*loaded), CheckpointChain(*source)) << binary;
        // Saving again to the same bytes also catches losses that Describe and the checkpoint
        // chain do not list.
        EXPECT_EQ(SaveBytes(*loaded, true), bytes) << binary;
    }
}

TEST(QxfReader, TextThatBinaryLinesCannotHoldSurvives)
{
    auto source = MakeTestDocument();
    SetBinary(*source, true);
    // The paragraph separator U+2029 and the zero character are the hard cases. The string with
    // the zero is given its length of 3, since otherwise it would end after "c".
    DocBuilder(*source).Para().Text(u"a\u2029b").Para().Text(std::u16string(u"c\0d", 3)).Para().Text(u"e");
    auto loaded = MakeTestDocument();
    ASSERT_TRUE(LoadBytes(*loaded, SaveBytes(*source)));
    // Three items show that neither character split a text or made the reader lose its place
    // before "e".
    ASSERT_EQ(loaded->GetItemCount(), 3);
    EXPECT_EQ(loaded->GetItemTextW(0), u"a\u2029b");
    // The separator survives unchanged, but a zero character is replaced by "?".
    EXPECT_EQ(loaded->GetItemTextW(1), u"c?d");
    EXPECT_EQ(loaded->GetItemTextW(2), u"e");
}

TEST(QxfReader, ForgivingStreams)
{
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<std::string> items;
    };
    // Unknown records are passed over by their own counts. In the binary one the four length bytes
    // give 3, and the three bytes of the block are CR LF LF; a reader that looked for line ends
    // instead would lose its place. A checkpoint belongs to the record right after it, so it goes
    // when that record is skipped, and the first of two in a row wins.
    const Case cases[] = {
        {"empty", "", {"checkpoints 0"}},
        {"no version record: no options field, bare tags, 8-bit text", "0 1 0 0 tag\r\nabc\r\n",
            {"P0 TQXTextItemInfo 0 \"abc\" tag=tag", "checkpoints 0"}},
        {"unknown kind with three lines", version + "-150 3 0 0 0 0\r\nx\r\ny\r\nz\r\n0 1 0 8 3 0\r\n4100\r\n",
            {"P0 TQXTextItemInfo 0 \"A\"", "checkpoints 0"}},
        {"unknown binary kind", version + "-150 1 0 0 2 0\r\n" + "\3\0\0\0\r\n\n"s + "0 1 0 8 3 0\r\n4100\r\n",
            {"P0 TQXTextItemInfo 0 \"A\"", "checkpoints 0"}},
        {"checkpoint, then text", version + "-2 1 0 0 0 0 0 0\r\ncp\r\n0 1 0 8 3 0\r\n4100\r\n",
            {"P0 TQXTextItemInfo 0 \"A\" cp=cp", "checkpoints 1"}},
        {"two checkpoints keep the first",
            version + "-2 1 0 0 0 0 0 0\r\none\r\n-2 1 0 0 0 0\r\ntwo\r\n0 1 0 8 3 0\r\n4100\r\n",
            {"P0 TQXTextItemInfo 0 \"A\" cp=one", "checkpoints 1"}},
        {"checkpoint at the end", version + "0 1 0 8 3 0\r\n4100\r\n-2 1 0 0 0 0 1 1\r\nlast\r\n",
            {"P0 TQXTextItemInfo 0 \"A\"", "checkpoints 1 pending=last"}},
        {"checkpoint before a skipped record is dropped",
            version + "-2 1 0 0 0 0 0 0\r\ncp\r\n-150 1 0 0 0 0\r\nx\r\n0 1 0 8 3 0\r\n4100\r\n",
            {"P0 TQXTextItemInfo 0 \"A\"", "checkpoints 0"}},
    };
    for (const Case& c : cases) {
        auto doc = MakeTestDocument();
        EXPECT_TRUE(LoadBytes(*doc, c.bytes)) << c.name;
        EXPECT_EQ(Describe(*doc), c.items) << c.name;
        // CPCount includes a pending checkpoint, while the chain has only those attached to items.
        // For "checkpoint at the end" that is 1 - 1 = 0 entries.
        EXPECT_EQ(CheckpointChain(*doc).size(), doc->CPCount - (doc->NotAddedCP ? 1u : 0u)) << c.name;
    }
}

TEST(QxfReader, DamagedStreamsFailAndKeepWhatWasRead)
{
    const std::string good = version + "0 1 0 8 3 0\r\n4100\r\n";
    struct Case {
        const char* name;
        std::string tail;
    };
    // Counts and lengths are checked against the data before use. FF FF FF FF is -1 as a signed
    // length, 10 00 00 00 promises 16 bytes where two follow, and 410042 is three bytes, which
    // cannot be whole UTF-16 units. 2000000000 still fits in 32 bits and fails for lack of data;
    // 99999999999 does not fit at all.
    const Case cases[] = {
        {"ends inside a record", "0 3 0 8 3 0\r\n4100\r\n"},
        {"negative line count", "0 -5 0 8 3 0\r\n"},
        {"line count beyond the data", "0 2000000000 0 8 3 0\r\n4100\r\n"},
        {"negative block length", "-150 1 0 0 2 0\r\n\xFF\xFF\xFF\xFF"s},
        {"block beyond the data", "-150 1 0 0 2 0\r\n\x10\0\0\0ab"s},
        {"block length cut short", "-150 1 0 0 2 0\r\n\x10\0"s},
        {"no CR LF before a raw line", "0 1 0 8 0 0\nA\0\x29\x20"s},
        {"a NUL inside the records", "0 5 0 8 3 0\r\n\0\0\0"s},
        {"a zero code unit in a raw line", "0 3 0 8 0 0\r\n\0\0\0\0"s},
        {"odd Unicode length", "0 1 0 8 3 0\r\n410042\r\n"},
        {"malformed header", "zero one two\r\n"},
        {"number beyond 32 bits", "0 99999999999 0 8 3 0\r\n4100\r\n"},
        {"text style beyond the sheet", "77 1 0 8 3 0\r\n4100\r\n"},
        {"paragraph style beyond the sheet", "0 1 77 8 3 0\r\n4100\r\n"},
        {"paragraph number below -1", "0 1 -5 8 3 0\r\n4100\r\n"},
        {"units line that is no number", "-9 1 0 0 0 0 9\r\nx\r\n"},
    };
    for (const Case& c : cases) {
        auto doc = MakeTestDocument();
        EXPECT_FALSE(LoadBytes(*doc, good + c.tail)) << c.name;
        // At least one, not exactly one: a record that breaks off may leave an item of its own.
        // The assertion also keeps the next check from reading an empty document.
        ASSERT_GE(doc->GetItemCount(), 1) << c.name;
        EXPECT_EQ(doc->GetItemTextW(0), u"A") << c.name;
        EXPECT_EQ(doc->NotAddedCP, nullptr) << c.name;
    }
}

TEST(QxfReader, UnknownStylesBecomeZeroUnderTheOption)
{
    // A text style, a paragraph style and a paragraph number out of range, each of which fails the
    // load without the option. Here each ends as 0 and sets the warning; -1 is not among them
    // because it validly continues the paragraph.
    for (const char* header : {"77 1 0 8 3 0", "0 1 77 8 3 0", "0 1 -5 8 3 0"}) {
        auto doc = MakeTestDocument();
        doc->GetRootProperties()->QXFOptions.Include(qxfoConvUnknownStylesToZero);
        ASSERT_TRUE(LoadBytes(*doc, version + header + "\r\n4100\r\n")) << header;
        EXPECT_EQ(Describe(*doc), (std::vector<std::string>{"P0 TQXTextItemInfo 0 \"A\"", "checkpoints 0"})) << header;
        EXPECT_TRUE(doc->GetRootProperties()->QXFWarnings.Has(qxfwConvUnknownStyles)) << header;
    }
}

TEST(QxfReader, InsertingAndAppending)
{
    auto source = MakeTestDocument();
    DocBuilder(*source).Para().Text(u"x").Text(u"y", 1);
    std::string bytes = SaveBytes(*source);

    auto doc = MakeTestDocument();
    DocBuilder(*doc).Para().Text(u"a").Para().Text(u"b");
    // Index 1 lies between "a" and "b". The inserted "x" starts its own paragraph and "b" still
    // starts one afterwards, so the neighbours are not joined.
    ASSERT_TRUE(InsertBytes(*doc, bytes, 1));
    EXPECT_EQ(Describe(*doc),
        (std::vector<std::string>{"P0 TQXTextItemInfo 0 \"a\"", "P0 TQXTextItemInfo 0 \"x\"",
            "-0 TQXTextItemInfo 1 \"y\"", "P0 TQXTextItemInfo 0 \"b\"", "checkpoints 0"}));

    // Appending to a document with a trailing checkpoint gives it to the first item read.
    auto appended = MakeTestDocument();
    DocBuilder(*appended).Para().Text(u"a");
    appended->AddNamedCheckpoint(u"pending");
    fw::TByteViewStream stream(bytes);
    fw::TAlphaColor color = 0;
    // The 1 is the paragraph style for what is read: "x" and "y" were saved with 0 and arrive with
    // 1.
    ASSERT_TRUE(appended->AppendQXFFromStream(stream, 1, color, nullptr));
    EXPECT_EQ(Describe(*appended),
        (std::vector<std::string>{"P0 TQXTextItemInfo 0 \"a\"", "P1 TQXTextItemInfo 0 \"x\" cp=pending",
            "-1 TQXTextItemInfo 1 \"y\"", "checkpoints 1"}));
    // The checkpoint that waited at the end of the document now belongs to item 1, the first one
    // appended.
    EXPECT_EQ(CheckpointChain(*appended), (std::vector<std::string>{"pending@1"}));
}

TEST(QxfReader, BackgroundColourWithAlpha)
{
    auto doc = MakeTestDocument();
    doc->GetRootProperties()->QXFOptions.Include(qxfoLoadBack);
    auto background = fw::Make<TQXBackgroundProperties>(false, nullptr);
    // The last two fields are the colour and its alpha. 255 is red in the lowest byte and 128 is
    // 0x80, which together give 0x80FF0000.
    std::string bytes = version + "-13 0 -1 0 0 0 255 128\r\n0 1 0 8 3 0\r\n4100\r\n";
    fw::TByteViewStream stream(bytes);
    fw::TAlphaColor color = 0;
    ASSERT_TRUE(doc->LoadQXFFromStream(stream, color, background.get(), nullptr, nullptr, nullptr));
    EXPECT_EQ(color, 0x80FF0000u);
}

TEST(QxfReader, DataReaderReadsWhatDataWriterWrote)
{
    auto source = MakeTestDocument();
    BuildMixed(*source);
    fw::TMemoryStream property;
    source->DataWriter(property);
    // Writing leaves the position at the end, so the reader would find nothing without this step.
    property.SetPosition(0);
    auto loaded = MakeTestDocument();
    loaded->DataReader(property);
    EXPECT_EQ(Describe(*loaded), Describe(*source));
    EXPECT_FALSE(loaded->State.Has(qxstLoadingAsSubDoc));

    // The data starts with a four-byte signed length. The cases are 5 with only four bytes behind
    // it, -16, and 64 with nothing behind it.
    for (std::string damaged : {"\x05\0\0\0-8 1"s, "\xF0\xFF\xFF\xFF"s, "\x40\0\0\0"s}) {
        fw::TByteViewStream stream(damaged);
        // Unlike the stream loaders, which return false, DataReader reports damage by an
        // exception. The loading state must be cleared on that path too, or the document would go
        // on as if still loading.
        EXPECT_THROW(loaded->DataReader(stream), fw::EReadError);
        EXPECT_FALSE(loaded->State.Has(qxstLoadingAsPartOfItem));
    }
}

TEST(QxfReader, ProgressOfLargeStreams)
{
    auto source = MakeTestDocument();
    // Text mode writes four hexadecimal digits for each UTF-16 unit, so 2000 texts of 151
    // characters come to over 1.2 million bytes, past the size asserted below.
    SetBinary(*source, false);
    DocBuilder builder(*source);
    for (int i = 0; i < 2000; ++i)
        builder.Para().Text(std::u16string(150, u'x') + u"y");
    std::string bytes = SaveBytes(*source);
    ASSERT_GT(bytes.size(), 1000000u);

    auto doc = MakeTestDocument();
    std::vector<std::pair<TQXProgressStage, int>> events;
    doc->Events.OnProgress = [&](fw::TObject*, TQXLongOperation operation, TQXProgressStage stage, int percent) {
        EXPECT_EQ(operation, qxloQXFRead);
        events.emplace_back(stage, percent);
    };
    ASSERT_TRUE(LoadBytes(*doc, bytes));
    ASSERT_GE(events.size(), 3u);
    EXPECT_EQ(events.front(), std::make_pair(qxpstgStarting, 0));
    EXPECT_EQ(events.back().first, qxpstgEnding);
    // Skips the first and last events, checked above. Each percentage must exceed the one before,
    // starting from 0, so a repeated value fails as well.
    for (std::size_t i = 1; i + 1 < events.size(); ++i) {
        EXPECT_EQ(events[i].first, qxpstgRunning);
        EXPECT_GT(events[i].second, events[i - 1].second);
    }
    EXPECT_EQ(doc->GetItemCount(), 2000);
}

/// An item that keeps a document of its own in its record, as notes and cells do: a name line, then the
/// document's stream as a block.
class NestingItem : public TCustomQXItemInfo {
    FW_CLASS(NestingItem, TCustomQXItemInfo)

public:
    using TCustomQXItemInfo::TCustomQXItemInfo;
    // The number under which the class is registered and which NestedStream writes into its
    // headers; the two must agree.
    static constexpr int Kind = -300;

    bool GetBoolValue(TQXItemBoolProperty prop) const override
    {
        return prop == qxbpValid || prop == qxbpRequiresQXFLines || TCustomQXItemInfo::GetBoolValue(prop);
    }
    bool ReadQXFLine(fw::ByteView s, TCustomQXData* qxData, int&, int lineNo, int, TQXUnicodeString&,
        TQXFReadMode& readMode, TQXFReadState&, bool, bool, bool&, int) override
    {
        if (lineNo == 0) {
            readMode = rmBeforeBinary;
            return true;
        }
        auto nested = fw::Make<TestSubDocument>(qxData);
        fw::TByteViewStream stream(s);
        fw::TAlphaColor color = 0;
        return nested->LoadQXFFromStream(stream, color, nullptr, nullptr, nullptr, nullptr);
    }
};

// Wraps a one-letter document in `depth` nesting records, from the inside out. Each block starts
// with its length, lowest byte first: the innermost stream has 10 + 13 + 6 = 29 bytes, so its
// prefix is 1D 00 00 00.
std::string NestedStream(int depth)
{
    std::string bytes = version + "0 1 0 8 3 0\r\n4100\r\n";
    for (int i = 0; i < depth; ++i) {
        std::string block(4, '\0');
        for (int b = 0; b < 4; ++b)
            block[b] = static_cast<char>((bytes.size() >> (8 * b)) & 0xFF);
        bytes = version + "-300 2 0 0 2 0\r\nnested\r\n" + block + bytes;
    }
    return bytes;
}

TEST(QxfReader, NestedDocumentsHaveADepthLimit)
{
    // Has to come before loading: a kind that is not registered is skipped, and the nested streams
    // would never be opened.
    RegisterFolianItemClass(NestingItem::Kind, fw::ClassOf<NestingItem>());
    // Each level loads inside the call of the one around it, so depth uses up stack. 20 levels
    // must load and 2000 must be refused; the test does not fix where in between the limit lies.
    for (auto [depth, loads] : {std::pair{20, true}, std::pair{2000, false}}) {
        auto doc = MakeTestDocument();
        // A check that does not end the test on failure, so the class is still unregistered below.
        EXPECT_EQ(LoadBytes(*doc, NestedStream(depth)), loads) << depth;
    }
    UnregisterFolianItemClass(fw::ClassOf<NestingItem>());
}

TEST(QxfReader, ListMarkersOnReading)
{
    auto source = MakeTestDocument();
    source->Style->ListStyles()->Add()->Levels()->Add();
    DocBuilder(*source).Para().Item(QXCreateMarkerItem(source.get(), 0, 0, 0, false));
    std::string bytes = SaveBytes(*source);

    // A marker that ends the stream and its paragraph gets the paragraph's text.
    auto doc = MakeTestDocument();
    // The target needs a list style of its own, because the marker refers to list 0 by number and
    // the stream is saved without root properties.
    doc->Style->ListStyles()->Add()->Levels()->Add();
    ASSERT_TRUE(LoadBytes(*doc, bytes));
    ASSERT_EQ(doc->GetItemCount(), 2);
    EXPECT_EQ(Describe(*doc)[1], "-0 TQXTextItemInfo 0 \"\"");

    // A list beyond the sheet's lists is none when the sheet has no lists.
    auto noLists = MakeTestDocument();
    ASSERT_TRUE(LoadBytes(*noLists, bytes));
    // List 0 is already out of range in a sheet with no lists. The load still succeeds, with -1 as
    // the list number and a warning set.
    EXPECT_EQ(static_cast<TQXMarkerItemInfo*>(noLists->GetItem(0))->ListNo, -1);
    EXPECT_TRUE(noLists->GetRootProperties()->QXFWarnings.Has(qxfwConvUnknownStyles));
}

TEST(QxfReader, AStreamThatEndsInsideARecordStillCompletesItsParagraphs)
{
    // The stream ends after the header of the record that follows a marker: the marker's paragraph still
    // gets its text, as it does when the stream ends after the marker.
    const std::string marker = version + "-11 0 0 0 0 0 0 0 0 0\r\n";
    // The first unfinished record would start a new paragraph and the second would continue the
    // marker's. Both must leave the same result: one empty text after the marker.
    for (const std::string& tail : {"0 1 0 8 3 0\r\n"s, "0 2 -1 8 3 0\r\n"s}) {
        auto doc = MakeTestDocument();
        doc->Style->ListStyles()->Add()->Levels()->Add();
        EXPECT_FALSE(LoadBytes(*doc, marker + tail)) << tail;
        EXPECT_EQ(Describe(*doc),
            (std::vector<std::string>{"P0 TQXMarkerItemInfo -11 \"\"", "-0 TQXTextItemInfo 0 \"\"", "checkpoints 0"}))
            << tail;
    }
}

TEST(QxfReader, AHostThatRaisesFromTheLastProgressEventGetsFalse)
{
    auto source = MakeTestDocument();
    SetBinary(*source, false);
    DocBuilder builder(*source);
    for (int i = 0; i < 2000; ++i)
        builder.Para().Text(std::u16string(600, u'x'));
    const std::string bytes = SaveBytes(*source);
    ASSERT_GT(bytes.size(), 1000000u);
    auto doc = MakeTestDocument();
    doc->Events.OnProgress = [&](fw::TObject*, TQXLongOperation, TQXProgressStage stage, int) {
        // Raised at the last event, when the items are already in the document, so all 2000 remain
        // although the load reports failure.
        if (stage == qxpstgEnding)
            throw fw::EAbort(std::string("cancelled"));
    };
    // Starts as true so that only a value actually returned by the load can satisfy the check for
    // false.
    bool loaded = true;
    EXPECT_NO_THROW(loaded = LoadBytes(*doc, bytes));
    EXPECT_FALSE(loaded);
    EXPECT_EQ(doc->GetItemCount(), 2000);
}

TEST(QxfReader, AssociatedTextStylesOfTabsAreChecked)
{
    // The last field of the tab record is its associated text style. Here -1 is no more acceptable
    // than -5 or 77, unlike in the paragraph field.
    for (const char* styleNo : {"77", "-5", "-1"}) {
        std::string bytes = version + "-12 0 0 0 0 0 " + styleNo + "\r\n0 1 0 8 3 0\r\n4100\r\n";
        auto strict = MakeTestDocument();
        // The load succeeds without the tab, whereas a text record with an unknown style makes it
        // fail. Under the option the tab stays and gets style 0.
        EXPECT_TRUE(LoadBytes(*strict, bytes)) << styleNo;
        EXPECT_EQ(strict->GetItemCount(), 1) << "the tab is dropped: " << styleNo;

        auto lenient = MakeTestDocument();
        lenient->GetRootProperties()->QXFOptions.Include(qxfoConvUnknownStylesToZero);
        ASSERT_TRUE(LoadBytes(*lenient, bytes)) << styleNo;
        ASSERT_EQ(lenient->GetItemCount(), 2) << styleNo;
        EXPECT_EQ(lenient->GetItem(0)->GetAssociatedTextStyleNo(), 0) << styleNo;
        EXPECT_TRUE(lenient->GetRootProperties()->QXFWarnings.Has(qxfwConvUnknownStyles)) << styleNo;
    }
}

TEST(QxfReader, Files)
{
    auto source = MakeTestDocument();
    BuildMixed(*source);
    auto path = std::filesystem::temp_directory_path()
        / ("qxf-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + ".qxf");
    ASSERT_TRUE(source->SaveQXF(path.u16string(), false, 0, nullptr, nullptr, true));
    auto loaded = MakeTestDocument();
    fw::TAlphaColor color = 0;
    EXPECT_TRUE(loaded->LoadQXF(path.u16string(), color, nullptr, nullptr));
    EXPECT_EQ(Describe(*loaded), Describe(*source));
    // Removed before the next load, which relies on the file being gone: a file that cannot be
    // opened gives false and no exception, and so does saving into a folder that does not exist.
    std::filesystem::remove(path);

    EXPECT_FALSE(loaded->LoadQXF(path.u16string(), color, nullptr, nullptr));
    EXPECT_FALSE(source->SaveQXF((path / "no such folder" / "x.qxf").u16string(), false, 0, nullptr, nullptr, true));
}

} // namespace
} // namespace folian::testing
