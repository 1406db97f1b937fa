// Field values put into a text item at a caret offset: lines, coloured lines, several lines, pictures and
// documents, each leaving the insertion point behind what it inserted.

#include "report/generator/fmxQXReportFieldInsert.h"
#include "support/DocBuilder.h"

#include "framework/core/fwStream.h"
#include "framework/drawing/fwBitmap.h"
#include "graphics/fmxQXGrHandler.h"
#include "graphics/fmxQXGraphicsFM.h"
#include "hosts/headless/fwHeadlessHost.h"
#include "items/fmxQXItem.Pictures.h"
#include "printing/fmxQXReport.h"
#include "style/fmxQXStyle.TextStyles.h"
#include "style/fmxQXStyle.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tabulon {
namespace {

using folian::testing::Describe;
using folian::testing::DocBuilder;
using folian::testing::MakeTestDocument;
using folian::testing::TestDocument;

// `Describe` ends its list with a line for checkpoints. Adding it here lets each test compare the
// whole document, so a stray item or checkpoint fails it.
std::vector<std::string> Lines(std::initializer_list<std::string> items)
{
    std::vector<std::string> lines(items);
    lines.emplace_back("checkpoints 0");
    return lines;
}

// The offset counts from 1 and names a place between characters: in "ab", 1 is before a and 3 is
// behind b.
struct Caret {
    int ItemNo = 0;
    int Offs = 1;
};

// The stream is handed out as the writing left it, without going back to its start.
fw::Owned<fw::TMemoryStream> StreamOf(std::string_view bytes)
{
    auto stream = fw::Make<fw::TMemoryStream>();
    stream->Write(bytes.data(), std::int64_t(bytes.size()));
    return stream;
}

// One flat colour is enough, as the tests look at the size of the picture and not at its pixels.
fw::Owned<fw::TMemoryStream> PngOf(int width, int height)
{
    fw::TBitmap bitmap(width, height);
    bitmap.Clear(0xFF336699);
    auto stream = fw::Make<fw::TMemoryStream>();
    bitmap.SaveToStream(*stream, "png");
    return stream;
}

TEST(FieldInsert, SingleLineTextExtendsTheItemOrAddsOneInTheGivenStyle)
{
    auto doc = MakeTestDocument();
    DocBuilder(*doc).Para().Text(u"ab", 0).Text(u"z", 1);
    Caret at{0, 3};
    // Style 0 is that of the item, so the text joins it. Item number and offset are passed by
    // reference and come back behind the insertion: 3 + 3 characters = 6.
    InsertSingleLineTextEx(doc.get(), at.ItemNo, at.Offs, u"cde", 0);
    EXPECT_EQ(Describe(*doc), Lines({"P0 TQXTextItemInfo 0 \"abcde\"", "-0 TQXTextItemInfo 1 \"z\""}));
    EXPECT_EQ(at.ItemNo, 0);
    EXPECT_EQ(at.Offs, 6);

    // Empty text changes nothing, even in another style; no empty item is made.
    InsertSingleLineTextEx(doc.get(), at.ItemNo, at.Offs, u"", 2);
    EXPECT_EQ(doc->GetItemCount(), 2);

    at = {0, 3};
    // Style 2 differs from the item's, so "abcde" is split at offset 3 and the new item stands
    // between "ab" and "cde". The caret ends in the new item, behind its two characters.
    InsertSingleLineTextEx(doc.get(), at.ItemNo, at.Offs, u"XY", 2);
    EXPECT_EQ(Describe(*doc),
        Lines({"P0 TQXTextItemInfo 0 \"ab\"", "-0 TQXTextItemInfo 2 \"XY\"", "-0 TQXTextItemInfo 0 \"cde\"",
            "-0 TQXTextItemInfo 1 \"z\""}));
    EXPECT_EQ(at.ItemNo, 1);
    EXPECT_EQ(at.Offs, 3);

    // At the start of a paragraph the new item takes over the paragraph start.
    at = {0, 1};
    InsertSingleLineTextEx(doc.get(), at.ItemNo, at.Offs, u"<", 3);
    EXPECT_EQ(Describe(*doc)[0], "P0 TQXTextItemInfo 3 \"<\"");
    EXPECT_EQ(Describe(*doc)[1], "-0 TQXTextItemInfo 0 \"ab\"");
}

TEST(FieldInsert, ColouredTextReusesAnEqualStyleBeforeAddingOne)
{
    auto doc = MakeTestDocument();
    folian::TFontInfos& styles = *doc->Style->TextStyles();
    DocBuilder(*doc).Para().Text(u"ab", 0);
    const fw::TAlphaColor own = styles.Items(0)->Color;

    Caret at{0, 3};
    // A colour of 0 keeps that of the item, and so does naming the item's own colour on the next
    // line. Both letters join the item and no style is added.
    InsertSingleLineText(doc.get(), at.ItemNo, at.Offs, u"c", 0, 0);
    InsertSingleLineText(doc.get(), at.ItemNo, at.Offs, u"d", own, 0);
    EXPECT_EQ(Describe(*doc), Lines({"P0 TQXTextItemInfo 0 \"abcd\""}));
    EXPECT_EQ(at.Offs, 5);

    const int countBefore = styles.Count();
    // No style looks like style 0 in red, so one is appended. Its index is the count taken before,
    // and apart from the colour it equals style 0.
    InsertSingleLineText(doc.get(), at.ItemNo, at.Offs, u"RED", 0xFFFF0000, 0);
    ASSERT_EQ(styles.Count(), countBefore + 1);
    const int red = countBefore;
    EXPECT_EQ(styles.Items(red)->Color, 0xFFFF0000);
    EXPECT_FALSE(styles.Items(red)->Standard);
    EXPECT_TRUE(styles.Items(red)->IsEqual(*styles.Items(0), {folian::qxfiColor}));
    EXPECT_EQ(at.ItemNo, 1);
    EXPECT_EQ(at.Offs, 4);

    // Back in the plain item: the same colours find the style added before, and nothing is added.
    at = {0, 2};
    InsertSingleLineText(doc.get(), at.ItemNo, at.Offs, u"r", 0xFFFF0000, 0);
    EXPECT_EQ(styles.Count(), countBefore + 1);
    EXPECT_EQ(doc->GetItem(at.ItemNo)->StyleNo, red);

    // A style that the memo remembered and that changed since is not used.
    styles.Items(red)->Color = 0xFF00FF00;
    at = {0, 2};
    InsertSingleLineText(doc.get(), at.ItemNo, at.Offs, u"s", 0xFFFF0000, 0);
    EXPECT_EQ(styles.Count(), countBefore + 2);
    EXPECT_EQ(styles.Items(doc->GetItem(at.ItemNo)->StyleNo)->Color, 0xFFFF0000);
}

// `After` leaves out the checkpoint line, which the loop appends. `End` is where the caret must be
// afterwards.
struct MultilineCase {
    const char16_t* Text;
    int SpacesInTab;
    std::vector<std::string> After;
    Caret End;
};

TEST(FieldInsert, MultilineTextSplitsIntoParagraphsAroundTheTail)
{
    // The caret stands between X and Y. A carriage return with line feed starts a paragraph, and Y
    // moves to the last one, even when nothing follows the break; a line feed alone is dropped. A
    // leading byte order mark is dropped as well. With 2 spaces in a tab "a\tb" gives "Xa  bY" and
    // the caret at 6; with 0 the tab becomes an item of its own.
    const MultilineCase cases[] = {
        {u"a\r\nb", 0, {"P1 TQXTextItemInfo 3 \"Xa\"", "P1 TQXTextItemInfo 3 \"bY\""}, {1, 2}},
        {u"a\r\n", 0, {"P1 TQXTextItemInfo 3 \"Xa\"", "P1 TQXTextItemInfo 3 \"Y\""}, {1, 1}},
        {u"a\n", 0, {"P1 TQXTextItemInfo 3 \"XaY\""}, {0, 3}},
        {u"\uFEFFab", 0, {"P1 TQXTextItemInfo 3 \"XabY\""}, {0, 4}},
        {u"a\tb", 2, {"P1 TQXTextItemInfo 3 \"Xa  bY\""}, {0, 6}},
        {u"a\tb", 0, {"P1 TQXTextItemInfo 3 \"Xa\"", "-1 TQXTabItemInfo -12 \"\"", "-1 TQXTextItemInfo 3 \"bY\""},
            {2, 2}},
        {u"a\r\n\tb", 0, {"P1 TQXTextItemInfo 3 \"Xa\"", "P1 TQXTabItemInfo -12 \"\"", "-1 TQXTextItemInfo 3 \"bY\""},
            {2, 2}},
        {u"a\r\nb\tc\r\nd", 4,
            {"P1 TQXTextItemInfo 3 \"Xa\"", "P1 TQXTextItemInfo 3 \"b    c\"", "P1 TQXTextItemInfo 3 \"dY\""}, {2, 2}},
        {u"", 0, {"P1 TQXTextItemInfo 3 \"XY\""}, {0, 2}},
    };
    for (const MultilineCase& c : cases) {
        auto doc = MakeTestDocument();
        // Has to be set before the insertion, which takes the width of a tab from the document's
        // style.
        doc->Style->SetSpacesInTab(c.SpacesInTab);
        DocBuilder(*doc).Para(1).Text(u"XY", 3);
        Caret at{0, 2};
        InsertMultilineText(doc.get(), at.ItemNo, at.Offs, c.Text);
        std::vector<std::string> after = c.After;
        after.emplace_back("checkpoints 0");
        EXPECT_EQ(Describe(*doc), after) << fw::UnicodeToUtf8(c.Text);
        EXPECT_EQ(at.ItemNo, c.End.ItemNo) << fw::UnicodeToUtf8(c.Text);
        EXPECT_EQ(at.Offs, c.End.Offs) << fw::UnicodeToUtf8(c.Text);
    }
}

struct PictureCase {
    const char16_t* Format;
    int Width; ///< pixels; 0: natural size
    int Height;
};

TEST(FieldInsert, PictureSizeFollowsTheFormat)
{
    // The picture is 400 by 200, so one given side sets the other at two to one: width 100 gives
    // height 50. A minimum wins over a smaller maximum, and a maximum that is not reached leaves
    // the natural size. In "width=100 maxheight=20" the height of 50 is cut to 20 while the width
    // stays 100.
    const PictureCase cases[] = {
        {u"", 0, 0},
        {u"maxwidth=100", 100, 50},
        {u"minwidth=800", 800, 400},
        {u"maxwidth=100 minwidth=800", 800, 400},
        {u"maxwidth=1000", 0, 0},
        {u"width=100", 100, 50},
        {u"width=100 maxheight=20", 100, 20},
        {u"height=100", 200, 100},
        {u"width=10 height=10", 10, 10},
    };
    for (const PictureCase& c : cases) {
        auto doc = MakeTestDocument();
        DocBuilder(*doc).Para().Text(u"ab");
        auto png = PngOf(400, 200);
        png->SetPosition(png->Size()); // the routine reads from the start
        Caret at{0, 2};
        // Starts false, so the check after the call shows that the routine sets it, also for an
        // empty format.
        bool formatValid = false;
        ASSERT_TRUE(
            InsertGraphic(doc.get(), at.ItemNo, at.Offs, *png, qxrftGraphic, c.Format, nullptr, nullptr, formatValid));
        EXPECT_TRUE(formatValid);
        ASSERT_EQ(doc->GetItemCount(), 3);
        auto* item = static_cast<folian::TQXGraphicItemInfo*>(doc->GetItem(1));
        // The item keeps its size in document units, so the pixels are converted. The 0 for
        // natural size is compared as it is.
        EXPECT_EQ(item->ImageWidth, c.Width ? doc->Style->StandardPixelsToUnits(c.Width) : 0)
            << fw::UnicodeToUtf8(c.Format);
        EXPECT_EQ(item->ImageHeight, c.Height ? doc->Style->StandardPixelsToUnits(c.Height) : 0)
            << fw::UnicodeToUtf8(c.Format);
        // Offset 1 in the picture's own item is the place behind it.
        EXPECT_EQ(at.ItemNo, 1);
        EXPECT_EQ(at.Offs, 1);
    }
}

TEST(FieldInsert, PicturesThatCannotBeReadInsertNothing)
{
    auto doc = MakeTestDocument();
    DocBuilder(*doc).Para().Text(u"ab");
    Caret at{0, 2};
    bool formatValid = false;
    auto text = StreamOf("not a picture");
    EXPECT_FALSE(InsertGraphic(doc.get(), at.ItemNo, at.Offs, *text, qxrftGraphic, u"", nullptr, nullptr, formatValid));
    auto png = PngOf(4, 4);
    // The bytes are a readable picture, but the field type announces a metafile, and the type
    // decides.
    EXPECT_FALSE(InsertGraphic(doc.get(), at.ItemNo, at.Offs, *png, qxrftMetafile, u"", nullptr, nullptr, formatValid));
    EXPECT_FALSE(InsertObject(doc.get(), at.ItemNo, at.Offs, nullptr, u"", formatValid));
    // Three refused calls must leave the text in one piece; an item split before the failure would
    // show here.
    EXPECT_EQ(Describe(*doc), Lines({"P0 TQXTextItemInfo 0 \"ab\""}));

    // A malformed format still inserts the picture, placed by what could be parsed.
    EXPECT_TRUE(
        InsertGraphic(doc.get(), at.ItemNo, at.Offs, *png, qxrftPng, u"width=8 bogus", nullptr, nullptr, formatValid));
    EXPECT_FALSE(formatValid);
    EXPECT_EQ(
        static_cast<folian::TQXGraphicItemInfo*>(doc->GetItem(1))->ImageWidth, doc->Style->StandardPixelsToUnits(8));

    // An object that is a picture is copied; the caller keeps its own.
    png->SetPosition(0);
    auto picture = folian::QXGraphicHandler().LoadFromStream(*png);
    ASSERT_TRUE(picture);
    at = {0, 1};
    EXPECT_TRUE(InsertObject(doc.get(), at.ItemNo, at.Offs, picture.get(), u"", formatValid));
    // The test owns `picture` and deletes it before the document goes, so an item holding the same
    // pointer would be left with a dead one.
    EXPECT_NE(static_cast<folian::TQXGraphicItemInfo*>(doc->GetItem(0))->GetImage(), picture.get());
}

// Gives each test a document with "AB" in style 3 and the caret between the letters, plus a helper
// whose own document takes part in every insertion. Both `At` and `FormatValid` are changed by
// `Insert` and read by the tests.
class FieldInsertDocument : public ::testing::Test {
protected:
    FieldInsertDocument()
    {
        // The helper's document gets a style object of its own as a plain pointer, separate from
        // the one that `Doc` uses.
        Helper->Folian()->SetStyle(ScratchStyle.get());
        DocBuilder(*Doc).Para(1).Text(u"AB", 3);
    }

    bool Insert(std::string_view value, TQXReportFieldType type, fw::UnicodeView format = {})
    {
        auto stream = StreamOf(value);
        return InsertDocument(Doc.get(), *Helper->Folian(), At.ItemNo, At.Offs, *stream, type, format, FormatValid);
    }

    // Members are built in this order and destroyed in reverse: the host exists before anything
    // else, and `ScratchStyle` outlives the helper that points to it.
    fw::THeadlessHost Host;
    fw::Owned<folian::TQXStyle> ScratchStyle = fw::Make<folian::TQXStyle>(nullptr);
    fw::Owned<folian::TQXReportHelper> Helper = fw::Make<folian::TQXReportHelper>(nullptr);
    fw::Owned<TestDocument> Doc = MakeTestDocument();
    Caret At{0, 2};
    bool FormatValid = false;
};

TEST_F(FieldInsertDocument, RtfValueTakesTheParagraphOfTheField)
{
    ASSERT_TRUE(Insert("{\\rtf1 Hello\\par World}", qxrftRTF));
    EXPECT_TRUE(FormatValid);
    const std::vector<std::string> items = Describe(*Doc);
    // At least "A", "Hello", "World", "B" and the checkpoint line. It is an ASSERT because the
    // lines below index into the list.
    ASSERT_GE(items.size(), 5u);
    EXPECT_EQ(items[0], "P1 TQXTextItemInfo 3 \"A\"");
    // The first part continues the paragraph of "A". Its style number depends on what loading
    // added, so just the two ends of the line are compared.
    EXPECT_TRUE(items[1].starts_with("-1 TQXTextItemInfo")) << items[1];
    EXPECT_TRUE(items[1].ends_with("\"Hello\"")) << items[1];
    EXPECT_EQ(Doc->GetItemTextW(At.ItemNo), u"World");
    EXPECT_EQ(At.Offs, 6);
    // The rest of the field's paragraph follows the last inserted part in its paragraph.
    EXPECT_EQ(Doc->GetItemTextW(At.ItemNo + 1), u"B");
    EXPECT_TRUE(Doc->GetItem(At.ItemNo + 1)->GetSameAsPrev());
    EXPECT_EQ(Doc->GetItem(At.ItemNo + 1)->ParaNo, Doc->GetItem(At.ItemNo)->ParaNo);
}

TEST_F(FieldInsertDocument, ValuesOfOneFormatAndPlainText)
{
    // An HTML fragment has no mark of HTML, but its field type says what it is.
    ASSERT_TRUE(Insert("<b>bold</b>", qxrftHTML));
    EXPECT_EQ(Doc->GetItemTextW(At.ItemNo), u"bold");

    // Nor has an RTF fragment its header; a document field would take it for text.
    Doc->Clear();
    // The insertion before changed the text and moved the caret, so the document and `At` are both
    // set up again for each value.
    DocBuilder(*Doc).Para(1).Text(u"AB", 3);
    At = {0, 2};
    ASSERT_TRUE(Insert("{\\pard \\b Fragment\\par}", qxrftRTF));
    EXPECT_EQ(Doc->GetItemTextW(At.ItemNo), u"Fragment");
    // A text value turned into a document comes as UTF-16.
    Doc->Clear();
    DocBuilder(*Doc).Para(1).Text(u"AB", 3);
    At = {0, 2};
    std::string wide;
    // Each character is followed by a zero byte, which is UTF-16 with the low byte first for these
    // characters. A `std::string` carries the zeros along with its length.
    for (char c : std::string_view("{\\b Wide}"))
        wide += {c, '\0'};
    ASSERT_TRUE(Insert(wide, qxrftRTF));
    EXPECT_EQ(Doc->GetItemTextW(At.ItemNo), u"Wide");

    // Text in a document field goes in as lines of the field's own style.
    Doc->Clear();
    DocBuilder(*Doc).Para(1).Text(u"AB", 3);
    At = {0, 2};
    // The first line joins "A" and the last takes "B", as with multi-line text, and the caret ends
    // behind "two" at offset 4.
    ASSERT_TRUE(Insert("one\r\ntwo", qxrftBlob));
    EXPECT_EQ(Describe(*Doc), Lines({"P1 TQXTextItemInfo 3 \"Aone\"", "P1 TQXTextItemInfo 3 \"twoB\""}));
    EXPECT_EQ(At.ItemNo, 1);
    EXPECT_EQ(At.Offs, 4);
}

TEST_F(FieldInsertDocument, NothingToInsertLeavesTheFieldsPlace)
{
    // An empty value is a success that inserts nothing, while a type that holds no document is
    // refused even though its content could be read.
    EXPECT_TRUE(Insert("", qxrftRTF));
    EXPECT_FALSE(Insert("{\\rtf1 x}", qxrftInteger));
    // A native value that holds nothing readable: the text item is whole again, the caret at its place.
    EXPECT_FALSE(Insert("garbage that is no native stream", qxrftQXF));
    EXPECT_EQ(Describe(*Doc), Lines({"P1 TQXTextItemInfo 3 \"AB\""}));
    EXPECT_EQ(At.ItemNo, 0);
    EXPECT_EQ(At.Offs, 2);
    // At the very start there is no left part to split off, a different path that must restore the
    // same text and caret.
    At = {0, 1};
    EXPECT_FALSE(Insert("garbage that is no native stream", qxrftQXF));
    EXPECT_EQ(Describe(*Doc), Lines({"P1 TQXTextItemInfo 3 \"AB\""}));
    EXPECT_EQ(At.ItemNo, 0);
    EXPECT_EQ(At.Offs, 1);
}

TEST_F(FieldInsertDocument, DocumentFormatAppliesOnlyTheNamedProperties)
{
    // Style 3 is that of the field. Its size, colour and font all differ from those of the value,
    // so each check below shows which side a property came from.
    folian::TFontInfo& target = *Doc->Style->TextStyles()->Items(3);
    target.SetSize(31);
    target.Color = 0xFF123456;
    target.FontName = u"Target Font";
    // The value asks for 10 points, as RTF counts in half points. The format names size and
    // colour, so these two come from the field, while the font name stays that of the value.
    ASSERT_TRUE(Insert("{\\rtf1{\\fonttbl{\\f0 Loaded Font;}}\\f0\\fs20 Hello}", qxrftRTF, u"fontsize color"));
    EXPECT_TRUE(FormatValid);
    const folian::TFontInfo& inserted = *Doc->Style->TextStyles()->Items(Doc->GetItem(1)->StyleNo);
    EXPECT_EQ(Doc->GetItemTextW(1), u"Hello");
    EXPECT_FLOAT_EQ(inserted.Size(), 31);
    EXPECT_EQ(inserted.Color, 0xFF123456);
    EXPECT_EQ(inserted.FontName, u"Loaded Font");

    At = {0, 1};
    // An unknown word in the format marks it as invalid but does not stop the insertion.
    ASSERT_TRUE(Insert("{\\rtf1 x}", qxrftRTF, u"fontsize bogus"));
    EXPECT_FALSE(FormatValid);
}

} // namespace
} // namespace tabulon
