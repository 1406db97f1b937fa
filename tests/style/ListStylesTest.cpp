/*
 * Checks list styles and their levels: marker fonts, equality and search, unit conversion,
 * component streams, HTML and CSS output, and merging. The helpers build sheets and levels and
 * turn a collection of lists into stream bytes or CSS text, and the tests compare these with exact
 * expectations or read the bytes back into a second sheet. List ids run through many of the cases:
 * they decide whether two lists with equal levels count as the same list, and they are copied or
 * streamed only under certain settings. Some of those settings are global switches, which a test
 * must turn back before it ends.
 */
#include "style/fmxQXStyle.h"

#include "framework/core/fwStream.h"
#include "framework/drawing/fwBitmap.h"
#include "framework/drawing/fwImageList.h"
#include "framework/streaming/fwFiler.h"
#include "graphics/fmxQXGraphicsFM.h"

#include <gtest/gtest.h>

using namespace folian;

namespace {

fw::Owned<TQXStyle> NewSheet()
{
    return fw::Make<TQXStyle>(nullptr);
}

/// A picture of 4 × 3 pixels, red on the left and blue on the right.
fw::Owned<TQXPictureFM> SmallPicture()
{
    fw::TBitmap bitmap(4, 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            bitmap.SetPixel(x, y, x < 2 ? 0xFFFF0000 : 0xFF0000FF);
    auto picture = fw::Make<TQXPictureFM>();
    picture->Assign(bitmap);
    return picture;
}

// The bytes are copied out, because the view belongs to the local stream and ends with it.
fw::RawByteString WriteLists(TQXListInfos& lists)
{
    fw::TMemoryStream stream;
    fw::TWriter writer(stream);
    writer.WriteCollection(lists);
    return fw::RawByteString(stream.View());
}

void ReadLists(const fw::RawByteString& bytes, TQXListInfos& into)
{
    fw::TMemoryStream stream;
    stream.WriteBytes(bytes);
    // Writing leaves the position at the end, so without the rewind the reader would find nothing.
    stream.SetPosition(0);
    fw::TReader reader(stream);
    reader.ReadCollection(into);
}

// Looks for a property name as the stream stores it, with its length in the byte before it:
// "LstID" is searched as a byte of 5 followed by the five letters. The length keeps a name from
// being found as the tail of a longer one. It must fit into one byte.
bool HasName(const fw::RawByteString& bytes, std::string_view name)
{
    std::string entry(1, char(name.size()));
    entry += name;
    return bytes.find(entry) != std::string::npos;
}

// Returns the style sheet text alone; the collected blocks are dropped. A test that needs them to
// look up class names calls SaveCSSToStream itself.
std::string CssOf(const TQXListInfos& lists, TQXSaveCSSOptions options = {})
{
    fw::TMemoryStream stream;
    TQXHTMLListCSSList blocks;
    lists.SaveCSSToStream(&stream, blocks, options, qxhtmleUTF8, "/* lists */");
    return std::string(stream.View());
}

// The returned reference stays usable while more levels are added, and the tests rely on that when
// they hold two levels of one list.
TQXListLevel& AddLevel(TQXListInfo& list, TQXListType type, fw::UnicodeView text = u"\u00B7")
{
    TQXListLevel& level = *list.Levels()->Add();
    level.ListType = type;
    level.FormatString = text;
    return level;
}

} // namespace

TEST(ListStyles, MarkerFontsRememberWhatTheyWereMadeWith)
{
    TQXMarkerFont font;
    EXPECT_TRUE(font.IsDefault());
    // The default size is 8 points. Heights are negative pixels at 96 dpi, so 8 × 96 / 72 gives
    // about -10.67, and in the other direction -16 gives 16 × 72 / 96 = 12 points.
    EXPECT_FLOAT_EQ(font.Height(), -8.0f * 96 / 72);
    font.SetHeight(-16);
    EXPECT_FLOAT_EQ(font.Size, 12);

    TQXMarkerFont other;
    EXPECT_FALSE(font.IsEqual(other));
    other.Size = 12.004f; // sizes within a hundredth are equal
    // Family names are compared without regard to case.
    other.Name = u"ARIAL";
    EXPECT_TRUE(font.IsEqual(other));
    other.Charset = 2;
    EXPECT_FALSE(font.IsEqual(other));

    // A text style gives family, points, style, colour and charset.
    auto sheet = NewSheet();
    // Bold and blue are not set here: they are what text style 1 has in a new sheet, and the
    // checks below expect them in the marker font.
    TFontInfo& heading = *sheet->TextStyles()->Items(1);
    heading.FontName = u"Georgia";
    heading.SetSize(10.5);
    font.Assign(&heading);
    EXPECT_EQ(font.Name, u"Georgia");
    EXPECT_FLOAT_EQ(font.Size, 10.5);
    EXPECT_EQ(font.Style, fw::TFontStyles{fw::fsBold});
    EXPECT_EQ(font.Color, 0xFF0000FFu);

    fw::TFont framework;
    font.AssignToFont(framework);
    // The framework font is measured in pixels and the marker font in points: 10.5 × 96 / 72 = 14.
    EXPECT_FLOAT_EQ(framework.Size(), 14);
    EXPECT_EQ(framework.Family(), u"Georgia");
}

TEST(ListStyles, NewLevelAndTheTestsOfEachKind)
{
    auto sheet = NewSheet();
    TQXListInfo& list = *sheet->ListStyles()->Add();
    EXPECT_EQ(list.StyleName, u"List Style");
    TQXListLevel& level = *list.Levels()->Add();
    EXPECT_EQ(level.FirstIndent, 10);
    EXPECT_EQ(level.StartFrom, 1);
    EXPECT_EQ(level.FormatString, u"\u00B7");
    EXPECT_EQ(level.Options, (TQXListLevelOptions{qxloContinuous, qxloLevelReset}));
    EXPECT_FALSE(level.HasPicture());
    EXPECT_FALSE(level.HasFont());
    // The name is put together from the kind and the three indents; the last number is the
    // first-line indent of 10.
    EXPECT_EQ(level.DisplayName(), u"bullet 0/0/10");

    struct Case {
        TQXListType Type;
        bool UsesFont, HasNumbering, HasVariableWidth;
    };
    // A counter drawn from an image list has numbering but neither a font nor a variable width,
    // since its markers are pictures. The value 40 belongs to no kind, as a damaged file might
    // hold, and must answer false to all three questions.
    constexpr Case cases[] = {
        {qxlstBullet, true, false, false},
        {qxlstPicture, false, false, false},
        {qxlstImageList, false, false, false},
        {qxlstDecimal, true, true, true},
        {qxlstLowerGreek, true, true, true},
        {qxlstImageListCounter, false, true, false},
        {qxlstUnicodeBullet, true, false, false},
        {TQXListType(40), false, false, false},
    };
    for (const Case& c : cases) {
        level.ListType = c.Type;
        EXPECT_EQ(level.UsesFont(), c.UsesFont) << int(c.Type);
        EXPECT_EQ(level.HasNumbering(), c.HasNumbering) << int(c.Type);
        EXPECT_EQ(level.HasVariableWidth(), c.HasVariableWidth) << int(c.Type);
    }

    // A list without levels has nothing that contradicts AllNumbered, so that is true while
    // HasNumbering is false. Code that wants a list that really counts has to ask for both.
    TQXListInfo& empty = *sheet->ListStyles()->Add();
    EXPECT_TRUE(empty.AllNumbered());
    EXPECT_FALSE(empty.HasNumbering());
    EXPECT_FALSE(empty.HasVariableWidth());
    // The loop above left the level with a kind that does not exist, so it gets a real one before
    // the list is asked. With a decimal and a bullet level the list has numbering but is not all
    // numbered.
    level.ListType = qxlstDecimal;
    AddLevel(list, qxlstBullet);
    EXPECT_TRUE(list.HasNumbering());
    EXPECT_FALSE(list.AllNumbered());
}

TEST(ListStyles, LevelEquality)
{
    auto sheet = NewSheet();
    TQXListInfo& list = *sheet->ListStyles()->Add();
    TQXListLevel& a = AddLevel(list, qxlstBullet);
    TQXListLevel& b = AddLevel(list, qxlstBullet);
    EXPECT_TRUE(a.IsSimpleEqual(b, false));
    b.Font(); // an explicit default font equals an absent one
    EXPECT_TRUE(a.IsSimpleEqual(b, false));
    // Asking a level for its font creates one, but comparing must not: the level without a font
    // still has none afterwards.
    EXPECT_FALSE(a.HasFont());
    b.Font()->Color = 0xFFFF0000;
    EXPECT_FALSE(a.IsSimpleEqual(b, false));
    // Drops the red font, so that the start number is the one difference left for the next checks.
    b.SetFont(nullptr);

    b.StartFrom = 5; // bullets do not count
    EXPECT_TRUE(a.IsSimpleEqual(b, false));
    a.ListType = b.ListType = qxlstDecimal;
    EXPECT_FALSE(a.IsSimpleEqual(b, false));
    // The second argument leaves the start number out of the comparison, which otherwise counts
    // for numbered kinds.
    EXPECT_TRUE(a.IsSimpleEqual(b, true));
    // Two equal decimal levels score 5000 + 14 × 100, as the list test below shows. The different
    // start number costs one of the fourteen hundreds, which leaves 6300.
    EXPECT_EQ(a.SimilarityValue(b), 5000 + 13 * 100);

    // In a symbol font the bullet is compared as the byte it is drawn from.
    a.ListType = b.ListType = qxlstBullet;
    b.StartFrom = 1;
    a.Font()->Name = u"Symbol";
    b.Font()->Name = u"Symbol";
    // U+F0B7 and U+00B7 both stand for byte B7 in a symbol font, so they draw the same bullet. In
    // Arial they are two characters, and the levels differ.
    a.FormatString = u"\uF0B7";
    b.FormatString = u"\u00B7";
    EXPECT_TRUE(a.IsSimpleEqual(b, false));
    a.Font()->Name = b.Font()->Name = u"Arial";
    EXPECT_FALSE(a.IsSimpleEqual(b, false));

    b.FormatString = a.FormatString;
    // The temporary picture is destroyed at the end of this statement, yet the level is asked for
    // it afterwards, so the level must not depend on the pointer it was given.
    b.SetPicture(SmallPicture().get());
    EXPECT_TRUE(b.HasPicture());
    EXPECT_FALSE(a.IsSimpleEqual(b, false));
    a.SetPicture(b.Picture());
    EXPECT_TRUE(a.IsSimpleEqual(b, false));
    auto none = fw::Make<TQXPictureFM>();
    a.SetPicture(none.get()); // a picture without a graphic frees the level's
    EXPECT_FALSE(a.HasPicture());
}

TEST(ListStyles, ListsCompareByLevelsAndIdsAndAreFoundWithoutIds)
{
    auto sheet = NewSheet();
    TQXListInfos& lists = *sheet->ListStyles();
    TQXListInfo& first = *lists.Add();
    AddLevel(first, qxlstDecimal, u"%0:s.");
    AddLevel(first, qxlstLowerAlpha, u"%1:s)");
    auto other = fw::Make<TQXStyle>(nullptr);
    TQXListInfo& probe = *other->ListStyles()->Add();
    probe.Assign(&first);
    EXPECT_GT(first.GetListID(), 0);
    EXPECT_NE(probe.GetListID(), first.GetListID()) << "an id is copied only into a collection that allows it";
    // The ids differ, so the comparison that includes them fails, while the last argument of
    // IsSimpleEqual below leaves them out.
    EXPECT_FALSE(first.IsSimpleEqualEx(probe, {}));
    EXPECT_TRUE(first.IsSimpleEqual(probe, false, true));
    // Two levels of 5000 + 1400 each and 100 for the list itself make 12900, although the ids are
    // different.
    EXPECT_EQ(first.SimilarityValue(probe), 100 + 2 * (5000 + 1400));

    // The search ignores ids, otherwise the copy with its own id could never be found. With false
    // a missing style gives -1 and the collection is unchanged; with true a copy is added and its
    // index returned.
    EXPECT_EQ(lists.FindSuchStyle(probe, false), 0);
    probe.Levels()->Items(1)->LeftIndent = 24;
    EXPECT_EQ(lists.FindSuchStyle(probe, false), -1);
    EXPECT_EQ(lists.FindSuchStyle(probe, true), 1);
    EXPECT_FALSE(lists.Items(1)->Standard);
    EXPECT_EQ(lists.Items(1)->Levels()->Items(1)->LeftIndent, 24);

    // Only the levels count in this search: list 1 is found although it is not called Imported.
    // The name is used just for a list that has to be added, as happens next with a third level.
    EXPECT_EQ(lists.FindStyleWithLevels(*probe.Levels(), u"Imported", false), 1);
    probe.Levels()->Add();
    EXPECT_EQ(lists.FindStyleWithLevels(*probe.Levels(), u"Imported", true), 2);
    EXPECT_EQ(lists.Items(2)->StyleName, u"Imported");
    EXPECT_TRUE(lists.Items(2)->OneLevelPreview);
    EXPECT_EQ(lists.Items(2)->Levels()->Count(), 3);

    // The permission has to be given before Assign, because that is the moment when the id is
    // copied or left out.
    other->ListStyles()->FolianAllowAssignListID = true;
    TQXListInfo& same = *other->ListStyles()->Add();
    same.Assign(&first);
    EXPECT_EQ(same.ListID(), first.ListID());
}

TEST(ListStyles, UnitsAndImageLists)
{
    auto sheet = NewSheet();
    TQXListInfo& list = *sheet->ListStyles()->Add();
    TQXListLevel& level = AddLevel(list, qxlstImageList);
    level.LeftIndent = 48;
    level.FirstIndent = -24;
    level.MarkerIndent = 12;
    level.ImageWidth = 16;
    level.ImageHeight = 8;
    // At 96 dpi a pixel is 1440 / 96 = 15 twips, so 48 becomes 720 and the negative indent keeps
    // its sign. Image sizes are converted along with the indents.
    sheet->ConvertToTwips();
    EXPECT_EQ(level.LeftIndent, 720);
    EXPECT_EQ(level.FirstIndent, -360);
    EXPECT_EQ(level.MarkerIndent, 180);
    EXPECT_EQ(level.ImageWidth, 240);
    EXPECT_EQ(level.ImageHeight, 120);

    fw::TImageList images;
    level.ImageList = &images;
    AddLevel(list, qxlstImageList).ImageList = &images;
    // One call has to clear the reference in both levels, not just in the first one that uses the
    // image list.
    sheet->ListStyles()->RemoveImageList(&images);
    EXPECT_EQ(level.ImageList, nullptr);
    EXPECT_EQ(list.Levels()->Items(1)->ImageList, nullptr);

    // An image list that the host frees without removing it leaves no dangling reference.
    auto freed = fw::Make<fw::TImageList>();
    level.ImageList = freed.get();
    ASSERT_EQ(level.ImageList, freed.get());
    freed.reset();
    EXPECT_EQ(level.ImageList, nullptr);
}

TEST(ListStyles, ComponentStreamRoundTrip)
{
    auto sheet = NewSheet();
    TQXListInfos& lists = *sheet->ListStyles();
    TQXListInfo& list = *lists.Add();
    list.StyleName = u"Numbered";
    list.OneLevelPreview = true;
    TQXListLevel& numbered = AddLevel(list, qxlstUpperRoman, u"%0:s.");
    numbered.StartFrom = 3;
    numbered.LeftIndent = 30;
    numbered.Options = {qxloLegalStyleNumbering};
    // Half a point does not fit a whole-number size and an alpha of 80 does not fit a plain RGB
    // colour. The stream is expected to carry both in properties of their own, and the checks
    // after reading show that neither is rounded away.
    numbered.Font()->Name = u"Georgia";
    numbered.Font()->Size = 10.5;
    numbered.Font()->Color = 0x80FF0000;
    TQXListLevel& unicode = AddLevel(list, qxlstUnicodeBullet);
    unicode.FormatStringW = u"\u2713";
    TQXListLevel& picture = AddLevel(list, qxlstPicture);
    picture.SetPicture(SmallPicture().get());
    // A level with nothing but defaults shows that values absent from the stream come back as
    // defaults and that reading does not leave a font behind.
    AddLevel(*lists.Add(), qxlstBullet); // all defaults

    fw::RawByteString bytes = WriteLists(lists);
    EXPECT_TRUE(HasName(bytes, "LstID"));
    EXPECT_TRUE(HasName(bytes, "FormatStringWCode"));
    EXPECT_TRUE(HasName(bytes, "FormatStringCodeW"));
    EXPECT_TRUE(HasName(bytes, "Font.SizeFloat"));
    EXPECT_TRUE(HasName(bytes, "Font.ColorOpacity"));
    EXPECT_FALSE(HasName(bytes, "ILTag")) << "image lists go by tag only inside a document";

    auto copy = NewSheet();
    ReadLists(bytes, *copy->ListStyles());
    ASSERT_EQ(copy->ListStyles()->Count(), 2);
    const TQXListInfo& back = *copy->ListStyles()->Items(0);
    // The last argument is false here, so the ids are compared too; the streamed id has to arrive
    // in the copy.
    EXPECT_TRUE(back.IsSimpleEqual(list, false, false));
    EXPECT_EQ(back.StyleName, u"Numbered");
    EXPECT_EQ(back.Levels()->Items(0)->Font()->Color, 0x80FF0000u);
    EXPECT_FLOAT_EQ(back.Levels()->Items(0)->Font()->Size, 10.5);
    EXPECT_EQ(back.Levels()->Items(0)->Options, TQXListLevelOptions{qxloLegalStyleNumbering});
    EXPECT_EQ(back.Levels()->Items(1)->FormatStringW, u"\u2713");
    EXPECT_TRUE(back.Levels()->Items(2)->HasPicture());
    const TQXListLevel& plain = *copy->ListStyles()->Items(1)->Levels()->Items(0);
    EXPECT_EQ(plain.FormatString, u"\u00B7");
    EXPECT_FALSE(plain.HasFont());
    EXPECT_EQ(copy->ListStyles()->Items(1)->ListID(), lists.Items(1)->ListID());

    // Without list ids the streams carry none, and the read lists draw their own.
    QXNoLstIDProperty = true;
    fw::RawByteString withoutIds = WriteLists(lists);
    // Turned back before the check, because the switch is global and would take the ids out of the
    // streams of later tests.
    QXNoLstIDProperty = false;
    EXPECT_FALSE(HasName(withoutIds, "LstID"));
}

TEST(ListStyles, InsideADocumentImageListsGoByTag)
{
    struct Document final : IQXListStylesDocument {
        fw::TImageList Images;
        // Starts at -1, which is not a tag used here, so the 7 found later proves that reading
        // asked the document.
        int Asked = -1;
        fw::TImageList* QXFImageListNeeded(int tag) override
        {
            Asked = tag;
            return tag == 7 ? &Images : nullptr;
        }
    } document;
    document.Images.Tag = 7;

    auto sheet = NewSheet();
    TQXListLevel& level = AddLevel(*sheet->ListStyles()->Add(), qxlstImageList);
    level.ImageList = &document.Images;
    level.ImageIndex = 2;
    // The document must be attached before writing, or the tag is left out, and before reading
    // below, or nobody can turn the tag back into an image list.
    sheet->ListStyles()->QXData = &document;
    fw::RawByteString bytes = WriteLists(*sheet->ListStyles());
    EXPECT_TRUE(HasName(bytes, "ILTag"));

    auto copy = NewSheet();
    copy->ListStyles()->QXData = &document;
    ReadLists(bytes, *copy->ListStyles());
    EXPECT_EQ(document.Asked, 7);
    EXPECT_EQ(copy->ListStyles()->Items(0)->Levels()->Items(0)->ImageList, &document.Images);

    // Read outside a document, the tag finds no image list.
    auto outside = NewSheet();
    ReadLists(bytes, *outside->ListStyles());
    EXPECT_EQ(outside->ListStyles()->Items(0)->Levels()->Items(0)->ImageList, nullptr);
    // Only the reference is lost. The index is kept, so the level works again once an image list
    // is assigned.
    EXPECT_EQ(outside->ListStyles()->Items(0)->Levels()->Items(0)->ImageIndex, 2);
}

TEST(ListStyles, OlderStreamsHoldTheBulletAsEightBitText)
{
    // One list style with one level whose bullet is "FormatStringCode": "*" as 8-bit hexadecimal text.
    fw::TMemoryStream stream;
    {
        // Written by hand, since the writer under test produces the newer properties. The four
        // list ends close, in this order, the level, the collection of levels, the list style and
        // the outer collection. One too few would leave the reader inside an open item.
        fw::TWriter writer(stream);
        writer.WriteValue(fw::vaCollection);
        writer.WriteListBegin();
        writer.WritePropName("Levels");
        writer.WriteValue(fw::vaCollection);
        writer.WriteListBegin();
        writer.WritePropName("FormatStringCode");
        writer.WriteAnsiString("2A");
        writer.WriteListEnd();
        writer.WriteListEnd();
        writer.WriteListEnd();
        writer.WriteListEnd();
    }
    auto copy = NewSheet();
    ReadLists(fw::RawByteString(stream.View()), *copy->ListStyles());
    EXPECT_EQ(copy->ListStyles()->Items(0)->Levels()->Items(0)->FormatString, u"*");
}

TEST(ListStyles, BulletShapesAndListStyleTypes)
{
    auto sheet = NewSheet();
    TQXListInfo& list = *sheet->ListStyles()->Add();
    TQXListLevel& level = AddLevel(list, qxlstBullet);
    struct Case {
        std::u16string_view Text;
        std::u16string_view Font;
        std::string_view Type;
    };
    // The shape depends on character and font together: "o" is a circle in a text font but an
    // omicron in Symbol, and "l" is a disc in Wingdings. Characters that match no standard shape
    // are written as a quoted string that ends in a space. In the last case each escape is closed
    // by a space that belongs to it, so the two spaces after \26 are the end of the escape and the
    // space after the marker.
    const Case cases[] = {
        {u"\u2022", u"Arial", "list-style-type: disc;"},
        {u"o", u"Times New Roman", "list-style-type: circle;"},
        {u"\u25A0", u"Arial", "list-style-type: square;"},
        {u"l", u"Wingdings", "list-style-type: disc;"},
        {u"\uF0A7", u"Wingdings", "list-style-type: square;"},
        {u"\u00B7", u"Symbol", "list-style-type: disc;"},
        {u"o", u"Symbol", "list-style-type: '\xCE\xBF ';"}, // the omicron that Symbol draws for "o"
        {u"\u25B8", u"Arial", "list-style-type: '\xE2\x96\xB8 ';"},
        // Text from a document can neither end the string nor leave the style attribute.
        {u"'\"</style>&", u"Arial", "list-style-type: '\\27 \\22 \\3c /style\\3e \\26  ';"},
    };
    for (const Case& c : cases) {
        level.FormatString = c.Text;
        level.Font()->Name = c.Font;
        EXPECT_EQ(level.GetHTMLOpenCSS(*sheet, qxbdUnspecified, true, qxhtmleUTF8), c.Type)
            << fw::UnicodeToUtf8(c.Text);
    }
    level.ListType = qxlstUnicodeBullet;
    // This kind takes its text from FormatStringW, so the hostile text still in FormatString has
    // no effect.
    level.FormatStringW = u"\u2022";
    level.Font()->Name = u"Arial";
    EXPECT_TRUE(level.IsDiscBullet());

    // The list style type, and the tag that simplified HTML without CSS writes.
    struct TypeCase {
        TQXListType Type;
        std::string_view Css;
        std::string_view Tag;
    };
    constexpr TypeCase numbered[]
        = {{qxlstDecimal, "", "<ol>"}, {qxlstDecimalLeadingZero, "decimal-leading-zero", "<ol>"},
            {qxlstLowerAlpha, "lower-alpha", "<ol type=\"a\">"}, {qxlstUpperAlpha, "upper-alpha", "<ol type=\"A\">"},
            {qxlstLowerRoman, "lower-roman", "<ol type=\"i\">"}, {qxlstUpperRoman, "upper-roman", "<ol type=\"I\">"},
            {qxlstLowerGreek, "lower-greek", "<ol>"}, {qxlstPicture, "", "<ul>"}, {qxlstImageListCounter, "", "<ol>"}};
    // The type attribute has letters for alphabetic and Roman numbering only. Greek numbers and
    // leading zeros therefore get a plain ol tag here, although CSS has names for them. The image
    // list counter also opens an ol, because it counts, while a picture opens a ul.
    for (const TypeCase& c : numbered) {
        level.ListType = c.Type;
        std::string expected = c.Css.empty() ? "" : "list-style-type: " + std::string(c.Css) + ";";
        EXPECT_EQ(level.GetHTMLOpenCSS(*sheet, qxbdUnspecified, true, qxhtmleUTF8), expected) << int(c.Type);
        fw::TMemoryStream html;
        level.HTMLOpenTag(html, qxhtmlstSimplified, qxhtmlvHTML, false, *sheet, qxhtmleUTF8, nullptr, qxbdUnspecified);
        EXPECT_EQ(std::string(html.View()), std::string(c.Tag) + "\r\n") << int(c.Type);
    }
}

TEST(ListStyles, ListCssOfLevels)
{
    auto sheet = NewSheet();
    TQXListInfo& list = *sheet->ListStyles()->Add();
    TQXListLevel& outer = AddLevel(list, qxlstDecimal, u"%0:s.");
    outer.LeftIndent = 48;
    // The marker box begins 24 pixels right of the marker indent, not at the left indent.
    EXPECT_EQ(outer.GetHTMLOpenCSS(*sheet, qxbdUnspecified, false, qxhtmleUTF8),
        "text-indent: 10px; padding: 0; margin: 0 0 0 24px; list-style-position: outside;");
    EXPECT_EQ(outer.GetHTMLOpenCSS(*sheet, qxbdRightToLeft, false, qxhtmleUTF8),
        "text-indent: 10px; padding: 0; margin: 0 24px 0 0; list-style-position: outside;");
    // One pixel more than the gap between marker and text is enough for the box to begin at the gap.
    outer.LeftIndent = 25;
    EXPECT_EQ(outer.GetHTMLOpenCSS(*sheet, qxbdUnspecified, false, qxhtmleUTF8),
        "text-indent: 10px; padding: 0; margin: 0 0 0 24px; list-style-position: outside;");
    outer.LeftIndent = 48;
    TQXListLevel& inner = AddLevel(list, qxlstBullet, u"\u2022");
    inner.LeftIndent = 60;
    inner.MarkerIndent = 72;
    // Margins of nested lists add up, so the inner level writes only the difference to its parent:
    // 60 - 24 = 36. Its marker lies to the right of the left indent, which puts the marker inside,
    // with a text indent of 72 - 60 = 12.
    EXPECT_EQ(inner.GetHTMLOpenCSS(*sheet, qxbdUnspecified, false, qxhtmleUTF8),
        "text-indent: 12px; padding: 0; margin: 0 0 0 36px; list-style-position: inside; list-style-type: disc;");

    // With markers as text the marker hangs in the padding: the text indent is the marker indent
    // less the left indent, 0 - 48 = -48. For the inner level that difference is positive, so it
    // needs no padding and uses the margin alone.
    EXPECT_EQ(outer.GetIndentCSSForTextVersion(*sheet, qxbdUnspecified),
        "text-indent: -48px; padding-left: 48px; margin-left: 0px;");
    EXPECT_EQ(inner.GetIndentCSSForTextVersion(*sheet, qxbdRightToLeft), "text-indent: 12px; margin-right: 60px;");

    sheet->ConvertToTwips();
    // 48 pixels are 720 twips, or 36 points: a sheet in twips writes points, not pixels.
    EXPECT_EQ(outer.GetIndentCSSForTextVersion(*sheet, qxbdUnspecified),
        "text-indent: -36pt; padding-left: 36pt; margin-left: 0pt;");
}

TEST(ListStyles, ListCssClassesAndTags)
{
    auto sheet = NewSheet();
    TQXListInfos& lists = *sheet->ListStyles();
    TQXListInfo& first = *lists.Add();
    AddLevel(first, qxlstDecimal, u"%0:s.");
    AddLevel(first, qxlstDecimal, u"%0:s.");
    AddLevel(*lists.Add(), qxlstDecimal, u"%0:s."); // its block is already in the list

    std::string css = CssOf(lists);
    // All three levels have a left indent of 0, less than the marker gap needs, so the marker goes
    // inside and their blocks are equal. One class serves them all, and the li rule follows after
    // the classes.
    EXPECT_EQ(css,
        "/* lists */\r\n"
        ".list0 {text-indent: 0px; padding: 0; margin: 0 0 0 0px; list-style-position: inside;}\r\n"
        "li.noindent { margin-left: 0; padding-left: 0; }\r\n");

    // Without a stream only the blocks are collected.
    TQXHTMLListCSSList blocks;
    lists.SaveCSSToStream(nullptr, blocks, {}, qxhtmleUTF8, "/* lists */");
    ASSERT_EQ(blocks.Count(), 1);

    // Markers as text: a class of the marker font for each level that uses one.
    TQXListLevel& bullet = AddLevel(*lists.Add(), qxlstBullet);
    // The minimum width is the distance from marker to text plus the first-line indent: 20 - 0 +
    // 10 = 30, against 10 for the numbered levels above. The picture level uses no font and gets
    // no class.
    bullet.LeftIndent = 20;
    AddLevel(*lists.Items(2), qxlstPicture);
    std::string asText = CssOf(lists, {qxcssMarkersAsText});
    EXPECT_NE(asText.find("span.bullet0 {font-size: 8pt; font-family: "), std::string::npos) << asText;
    EXPECT_NE(
        asText.find("color: #000000; display: inline-block; text-indent: 0px; min-width: 10px;}"), std::string::npos)
        << asText;
    EXPECT_NE(asText.find("span.bullet1 {"), std::string::npos) << asText;
    EXPECT_NE(asText.find("min-width: 30px;}"), std::string::npos) << asText;
    EXPECT_EQ(asText.find("span.bullet2"), std::string::npos) << "equal blocks share a class";

    fw::TMemoryStream html;
    const TQXListLevel& numbered = *first.Levels()->Items(0);
    // The class number is the position of the level's block in the collected blocks, so they must
    // have been filled by SaveCSSToStream before. Without blocks the same CSS goes into a style
    // attribute.
    numbered.HTMLOpenTag(html, qxhtmlstNormal, qxhtmlvHTML, true, *sheet, qxhtmleUTF8, &blocks, qxbdUnspecified);
    numbered.HTMLOpenTag(html, qxhtmlstNormal, qxhtmlvHTML, true, *sheet, qxhtmleUTF8, nullptr, qxbdUnspecified);
    bullet.HTMLOpenTag(html, qxhtmlstSimplified, qxhtmlvHTML, true, *sheet, qxhtmleUTF8, nullptr, qxbdUnspecified);
    bullet.FormatString = u"\u2022";
    // Without CSS the shape moves into the type attribute. The tags collect in one stream, so the
    // expected text below follows the order of these calls.
    bullet.HTMLOpenTag(html, qxhtmlstSimplified, qxhtmlvXHTML, false, *sheet, qxhtmleUTF8, nullptr, qxbdUnspecified);
    numbered.HTMLOpenTag(html, qxhtmlstSimplified, qxhtmlvHTML, true, *sheet, qxhtmleUTF8, nullptr, qxbdUnspecified);
    numbered.HTMLCloseTag(html);
    bullet.HTMLCloseTag(html);
    EXPECT_EQ(std::string(html.View()),
        "<ol class=\"list0\">\r\n"
        "<ol style=\"text-indent: 0px; padding: 0; margin: 0 0 0 0px; list-style-position: inside;\">\r\n"
        "<ul style=\"list-style-type: disc;\">\r\n"
        "<ul type=\"disc\">\r\n"
        "<ol>\r\n"
        "</ol>\r\n"
        "</ul>\r\n");
}

TEST(ListStyles, MergingKeepsEqualNumberedListsApart)
{
    auto sheet = NewSheet();
    TQXListInfos& target = *sheet->ListStyles();
    TQXListInfo& numbered = *target.Add();
    AddLevel(numbered, qxlstDecimal, u"%0:s.");
    TQXListInfo& bullets = *target.Add();
    AddLevel(bullets, qxlstBullet);

    // The incoming lists carry the ids of the lists they are equal to.
    numbered.GetListID();
    bullets.GetListID();
    auto other = NewSheet();
    TQXListInfos& incoming = *other->ListStyles();
    // Must come before the Assign calls, or the copies would get ids of their own and equal none
    // of the target's lists.
    incoming.FolianAllowAssignListID = true;
    for (const TQXListInfo* from : {&numbered, &numbered, &bullets, &bullets})
        incoming.Add()->Assign(from);
    TQXIntegerList mapping;
    target.MergeWith(incoming, qxs_merge_SmartMerge, mapping, nullptr);
    ASSERT_EQ(mapping.Count(), 4);
    EXPECT_EQ(mapping[0], 0);
    EXPECT_EQ(mapping[1], 2) << "a numbered list is not taken twice";
    EXPECT_EQ(mapping[2], 1);
    EXPECT_EQ(mapping[3], 1) << "bullets are";
    ASSERT_EQ(target.Count(), 3);
    EXPECT_EQ(target.Items(2)->ListID(), numbered.ListID()) << "an added list keeps its id";

    // A list equal in everything but its id is another list.
    auto third = NewSheet();
    AddLevel(*third->ListStyles()->Add(), qxlstBullet);
    target.MergeWith(*third->ListStyles(), qxs_merge_SmartMerge, mapping, nullptr);
    // The three lists already in the target do not match by id, so the bullet list is added behind
    // them as number 3.
    EXPECT_EQ(mapping[0], 3);
}
