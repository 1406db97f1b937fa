// Lists, list instances with their overrides, picture bullets and lists that take their levels from a
// numbering style.

#include "DocxReading.h"

#include <gtest/gtest.h>

namespace folian {
namespace {

using testing::Body;
using testing::DocxPackage;
using testing::DocxReading;
using namespace std::string_view_literals;

// Reads packages with a numbering part, and sometimes styles, and checks the reader's list tables.
// Definitions become entries of the list table in the order they stand, and instances become
// entries of the override table that point to a list by its index. ReadNumbering builds and reads
// the package for most tests; the one on broken picture bullets builds its own. The picture's
// bytes include zeros, so the sv suffix is needed to keep the literal's full length.
constexpr std::string_view OnePixelPng = "\x89\x50\x4E\x47\x0D\x0A\x1A\x0A\x00\x00\x00\x0D\x49\x48\x44\x52\x00\x00\x00"
                                         "\x01\x00\x00\x00\x01\x08\x06\x00\x00\x00\x1F\x15\xC4\x89\x00\x00\x00\x0D\x49"
                                         "\x44\x41\x54\x78\xDA\x63\x64\x60\xF8\x5F\x0F\x00\x02\x87\x01\x80\xEB\x47\xBA"
                                         "\x92\x00\x00\x00\x00\x49\x45\x4E\x44\xAE\x42\x60\x82"sv;

// Reads a document with an empty body, so what the tables hold comes from the numbering and styles
// parts. The picture and its relationship are always included, whether or not the numbering refers
// to them.
DocxReading ReadNumbering(std::string_view numbering, std::string_view styles = {})
{
    DocxPackage package = DocxPackage::Minimal(Body(""));
    package.Set("word/numbering.xml", testing::Numbering(numbering));
    if (!styles.empty())
        package.Set("word/styles.xml", testing::Styles(styles));
    package.Set("word/_rels/numbering.xml.rels", testing::Relationships({{"rIdPic", "image", "media/dot.png"}}));
    package.Set("word/media/dot.png", std::string(OnePixelPng));
    DocxReading reading;
    // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a
    // function that returns one. A failed read is therefore reported, and the caller goes on with
    // the reading.
    EXPECT_EQ(reading.Read(package), qxdocxreOK);
    return reading;
}

// Gives the text as numbers, so that placeholders, which are control characters down to zero, can
// be compared and are readable in a failure message.
std::vector<int> Codes(fw::UnicodeView text)
{
    return {text.begin(), text.end()};
}

// The first code is the number of codes after it. A percent sign with a digit from 1 to 9 becomes
// the level index, one less than the digit; other characters keep their code. So %1.%2. gives 4,
// then 0, 46, 1, 46. In %0%%1 neither the zero nor the doubled percent sign makes a placeholder,
// so 37, 48 and 37 stay and just the last pair becomes 0.
TEST(DocxNumbering, LevelTextsDecodeToPlaceholders)
{
    struct Case {
        std::u16string_view Text;
        std::vector<int> Codes;
    };
    const Case cases[] = {
        {u"%1.%2.", {4, 0, 46, 1, 46}},
        {u"", {0}},
        {u"%9)", {2, 8, 41}},
        {u"a%", {2, 97, 37}},
        {u"%0%%1", {4, 37, 48, 37, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Codes(QXOOXML_DecodeListText(c.Text)), c.Codes) << fw::UnicodeToUtf8(c.Text);
}

// The markup is deliberately out of order: an instance stands before its definition and the
// picture bullet after the level that uses it, and both must still be resolved. The first
// definition links to a style that does not exist and so keeps its own levels.
TEST(DocxNumbering, LevelsOfADefinition)
{
    DocxReading reading = ReadNumbering(
        R"(<w:num w:numId="5"><w:abstractNumId w:val="10"/></w:num>)"
        R"(<w:abstractNum w:abstractNumId="10"><w:numStyleLink w:val="Unknown"/>)"
        R"(<w:lvl w:ilvl="0"><w:start w:val="3"/><w:numFmt w:val="lowerRoman"/><w:lvlText w:val="%1."/>)"
        R"(<w:lvlJc w:val="right"/><w:suff w:val="space"/><w:isLgl w:val="0"/><w:lvlRestart w:val="0"/>)"
        R"(<w:pPr><w:ind w:left="720" w:hanging="360"/><w:tabs><w:tab w:val="left" w:pos="100"/>)"
        R"(<w:tab w:val="num" w:pos="900"/></w:tabs></w:pPr>)"
        R"(<w:rPr><w:rFonts w:ascii="Symbol"/><w:b w:val="false"/><w:i/><w:sz w:val="21"/>)"
        R"(<w:color w:val="00FF00"/></w:rPr></w:lvl>)"
        R"(<w:lvl w:ilvl="1"><w:numFmt w:val="none"/><w:lvlText w:val="x"/><w:sz w:val="23"/></w:lvl>)"
        R"(<w:lvl w:ilvl="2"><w:lvlText w:val="%3"/><w:rPr><w:sz w:val="23"/></w:rPr></w:lvl>)"
        R"(<w:lvl w:ilvl="9"><w:start w:val="7"/></w:lvl></w:abstractNum>)"
        R"(<w:abstractNum w:abstractNumId="11"><w:multiLevelType w:val="singleLevel"/>)"
        R"(<w:lvl><w:start w:val="2"/></w:lvl><w:lvl><w:start w:val="4"/></w:lvl></w:abstractNum>)"
        R"(<w:abstractNum w:abstractNumId="12"><w:lvl><w:start w:val="2"/></w:lvl><w:lvl><w:start w:val="4"/>)"
        R"(<w:lvlPicBulletId w:val="1"/><w:numFmt w:val="bullet"/></w:lvl></w:abstractNum>)"
        R"(<w:numPicBullet w:numPicBulletId="1"><w:pict><v:shape style="width:9pt;height:6pt">)"
        R"(<v:imagedata r:id="rIdPic"/></v:shape></w:pict></w:numPicBullet>)");
    TQXRTFListTable97& lists = reading.Reader->ListTable();
    ASSERT_EQ(lists.Count(), 3);
    TQXRTFList97& first = *lists.Get(0);
    EXPECT_EQ(first.Id, 10);
    // A definition gets its full number of levels, although the markup describes fewer.
    EXPECT_EQ(first.Count(), QXRTFMaxListLevels);
    const TQXRTFListLevel97& level0 = *first.Get(0);
    EXPECT_EQ(level0.Start, 3);
    EXPECT_EQ(level0.ListType, rtf_pn_LowerRoman);
    EXPECT_EQ(Codes(level0.Text), (std::vector<int>{2, 0, 46}));
    EXPECT_EQ(level0.Alignment, rtf_al_Right);
    EXPECT_EQ(level0.Follow, rtf_lf_Space);
    EXPECT_FALSE(level0.Legal);
    EXPECT_TRUE(level0.NoRestart);
    EXPECT_EQ(level0.LeftIndentTw, 720);
    // A hanging indent is a negative first line indent, so 360 becomes -360.
    EXPECT_EQ(level0.FirstIndentTw, -360);
    // The level's tab position comes from the num tab at 900; the ordinary left tab at 100 is not
    // used for it.
    EXPECT_EQ(level0.TabPosTw, 900);
    EXPECT_EQ(level0.FontName, u"Symbol");
    EXPECT_FALSE(level0.FontStyle.Has(fw::fsBold));
    EXPECT_TRUE(level0.FontStyle.Has(fw::fsItalic));
    // Sizes are half-points in the markup and whole points here. 21 is 10.5 and gives 10, while 23
    // in the third level is 11.5 and gives 12: halves go to the even number.
    EXPECT_EQ(level0.FontSize, 10);
    EXPECT_EQ(level0.Color, 0xFF00FF00);

    const TQXRTFListLevel97& none = *first.Get(1);
    // The format none becomes a bullet level whose text is emptied, so the x of the markup does
    // not show.
    EXPECT_EQ(none.ListType, rtf_pn_Bullet);
    EXPECT_TRUE(none.Text.empty());
    // A size outside the run properties sizes nothing: the marker has the format's default.
    EXPECT_EQ(none.FontSize, 10);
    // A level that names no number format is decimal.
    EXPECT_EQ(first.Get(2)->ListType, rtf_pn_Decimal);
    EXPECT_EQ(first.Get(2)->FontSize, 12);

    TQXRTFList97& single = *lists.Get(1);
    EXPECT_TRUE(single.Simple);
    // A single-level definition keeps one level: the first, with start 2. The second w:lvl is not
    // added.
    EXPECT_EQ(single.Count(), 1);
    EXPECT_EQ(single.Get(0)->Start, 2);
    TQXRTFList97& pictured = *lists.Get(2);
    // Levels without w:ilvl count up from the one before, so the second of them is level 1.
    EXPECT_EQ(pictured.Get(1)->Start, 4);
    ASSERT_NE(pictured.Get(1)->Graphic(), nullptr);
    EXPECT_EQ(pictured.Get(0)->Graphic(), nullptr);
    ASSERT_EQ(reading.Reader->NumPics().Count(), 1);
    // The shape's style gives the size in points, and a point is 12700 EMU: 9pt becomes 114300 and
    // 6pt becomes 76200.
    EXPECT_EQ(reading.Reader->NumPics().Get(0).WidthEMU, 9 * 12700);
    EXPECT_EQ(reading.Reader->NumPics().Get(0).HeightEMU, 6 * 12700);
}

// A level without a size takes that of the document defaults, halved to points: 22 gives 11 and 48
// gives 24, and without defaults it is 10. A size that is no number counts as none. A level with
// its own 28 stays at 14 whatever the defaults say.
TEST(DocxNumbering, AnUnsizedMarkerTakesTheSizeOfTheDefaultText)
{
    // The first level sizes nothing, the second sizes its marker itself, the third with a size that cannot be read.
    constexpr std::string_view numbering
        = R"(<w:abstractNum w:abstractNumId="1"><w:lvl w:ilvl="0"/>)"
          R"(<w:lvl w:ilvl="1"><w:rPr><w:sz w:val="28"/></w:rPr></w:lvl>)"
          R"(<w:lvl w:ilvl="2"><w:rPr><w:sz w:val="big"/></w:rPr></w:lvl></w:abstractNum>)";
    struct Case {
        std::string_view Styles;
        int Unsized;
    };
    const Case cases[] = {
        {"", 10},
        {R"(<w:docDefaults><w:rPrDefault><w:rPr><w:sz w:val="22"/></w:rPr></w:rPrDefault></w:docDefaults>)", 11},
        {R"(<w:docDefaults><w:rPrDefault><w:rPr><w:sz w:val="48"/></w:rPr></w:rPrDefault></w:docDefaults>)", 24},
    };
    for (const Case& c : cases) {
        DocxReading reading = ReadNumbering(numbering, c.Styles);
        ASSERT_EQ(reading.Reader->ListTable().Count(), 1);
        TQXRTFList97& list = *reading.Reader->ListTable().Get(0);
        EXPECT_EQ(list.Get(0)->FontSize, c.Unsized) << c.Styles;
        // The size is filled in but not marked as defined, so a borrowed size can still be told
        // from one the level set itself.
        EXPECT_FALSE(list.Get(0)->FontSizeDefined) << c.Styles;
        EXPECT_EQ(list.Get(1)->FontSize, 14) << c.Styles;
        EXPECT_EQ(list.Get(2)->FontSize, c.Unsized) << c.Styles;
        EXPECT_FALSE(list.Get(2)->FontSizeDefined) << c.Styles;
    }
}

TEST(DocxNumbering, APictureBulletThatCannotBeLoadedLeavesABulletLevel)
{
    // Not a picture, no relationship, and a link outside the package; the definition after them and the
    // instances still load.
    DocxPackage package = DocxPackage::Minimal(Body(""));
    std::string bullets;
    for (const char* id : {"junk", "none", "away"})
        bullets += std::string(R"(<w:numPicBullet w:numPicBulletId=")") + id
            + R"("><w:pict><v:shape><v:imagedata r:id="r)" + id + R"("/></v:shape></w:pict></w:numPicBullet>)";
    std::string levels;
    // These levels have no w:ilvl, so they become levels 0, 1 and 2 in the order of the ids, which
    // the loop over k below relies on.
    for (const char* id : {"junk", "none", "away"})
        levels += std::string(R"(<w:lvl><w:numFmt w:val="bullet"/><w:lvlPicBulletId w:val=")") + id + R"("/></w:lvl>)";
    package.Set("word/numbering.xml",
        testing::Numbering(bullets + R"(<w:abstractNum w:abstractNumId="1">)" + levels
            + R"(</w:abstractNum><w:abstractNum w:abstractNumId="2"><w:lvl><w:start w:val="5"/></w:lvl>)"
              R"(</w:abstractNum><w:num w:numId="1"><w:abstractNumId w:val="2"/></w:num>)"));
    package.Set("word/_rels/numbering.xml.rels",
        testing::Relationships({{"rjunk", "image", "media/junk.png"}, {"raway", "image", "file:///dev/zero", true}}));
    package.Set("word/media/junk.png", "\x89PNG but no more");
    DocxReading reading;
    // The failed pictures must not fail the read. The external target is an endless source, so a
    // reader that opened it would not come back from this call.
    ASSERT_EQ(reading.Read(package), qxdocxreOK);
    TQXRTFListTable97& lists = reading.Reader->ListTable();
    ASSERT_EQ(lists.Count(), 2);
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(lists.Get(0)->Get(k)->ListType, rtf_pn_Bullet) << k;
        EXPECT_EQ(lists.Get(0)->Get(k)->Graphic(), nullptr) << k;
    }
    EXPECT_EQ(lists.Get(1)->Get(0)->Start, 5);
    ASSERT_EQ(reading.Reader->ListOverrideTable().Count(), 1);
    // The instance names definition 2, which is the second in the part and so has index 1: the
    // index is a position, not the id.
    EXPECT_EQ(reading.Reader->ListOverrideTable().Get(0)->ListIndex, 1);
}

// A start override changes just the number a level begins with, while a full level in an override
// replaces its format. An override for level 12 is out of range and is dropped, which leaves two.
TEST(DocxNumbering, InstancesAndTheirOverrides)
{
    DocxReading reading = ReadNumbering(
        R"(<w:abstractNum w:abstractNumId="4"><w:lvl w:ilvl="0"><w:start w:val="1"/></w:lvl></w:abstractNum>)"
        R"(<w:num w:numId="2"><w:abstractNumId w:val="4"/>)"
        R"(<w:lvlOverride w:ilvl="0"><w:startOverride w:val="5"/></w:lvlOverride>)"
        R"(<w:lvlOverride w:ilvl="1"><w:lvl w:ilvl="1"><w:numFmt w:val="upperLetter"/><w:lvlText w:val="%2]"/>)"
        R"(</w:lvl></w:lvlOverride><w:lvlOverride w:ilvl="12"><w:startOverride w:val="5"/></w:lvlOverride></w:num>)"
        R"(<w:num w:numId="3"><w:abstractNumId w:val="99"/><w:lvl w:ilvl="2"><w:start w:val="8"/></w:lvl></w:num>)");
    TQXRTFListOverrideTable97& overrides = reading.Reader->ListOverrideTable();
    ASSERT_EQ(overrides.Count(), 2);
    TQXRTFListOverride97& restarted = *overrides.Get(0);
    EXPECT_EQ(restarted.Number, 2);
    EXPECT_EQ(restarted.ListIndex, 0);
    ASSERT_EQ(restarted.Count(), 2);
    EXPECT_TRUE(restarted.Get(0)->UseStart);
    EXPECT_EQ(restarted.Get(0)->Start, 5);
    EXPECT_TRUE(restarted.Get(1)->OverrideFormat);
    const TQXRTFListLevel97& format = restarted.Get(1)->GetListLevel();
    EXPECT_EQ(format.ListType, rtf_pn_UpperLetter);
    EXPECT_EQ(Codes(format.Text), (std::vector<int>{2, 1, 93}));
    // The override records which properties it defines, so that a value it sets can be told from a
    // default.
    EXPECT_TRUE(format.DefinedProperties97.Has(rtfmp_Text));

    TQXRTFListOverride97& unknown = *overrides.Get(1);
    // An instance of an unknown definition is kept, with no list to point to, and its own level is
    // still read.
    EXPECT_EQ(unknown.ListIndex, QXRTFNoIndex);
    // The level stands at index 2, so the two before it are filled in to keep the index equal to
    // the level number.
    ASSERT_EQ(unknown.Count(), 3);
    EXPECT_EQ(unknown.Get(2)->GetListLevel().Start, 8);
    EXPECT_TRUE(unknown.Get(2)->GetListLevel().DefinedProperties.Has(rtfmp_Start));
}

// A link is followed from style to instance to definition, over several steps if needed.
// Definition 3 goes through Chained to instance 2 and definition 2, then through Outline to
// instance 1 and definition 1, so both 2 and 3 start at 6. The styles and instances must all be
// known before the links are followed, since a link may point to a definition further down, as 5
// does to 6.
TEST(DocxNumbering, ListsLinkedToANumberingStyleTakeItsLevels)
{
    DocxReading reading = ReadNumbering(
        R"(<w:abstractNum w:abstractNumId="1"><w:lvl w:ilvl="0"><w:start w:val="6"/></w:lvl></w:abstractNum>)"
        R"(<w:abstractNum w:abstractNumId="2"><w:numStyleLink w:val="Outline"/></w:abstractNum>)"
        R"(<w:abstractNum w:abstractNumId="3"><w:numStyleLink w:val="Chained"/></w:abstractNum>)"
        R"(<w:abstractNum w:abstractNumId="4"><w:numStyleLink w:val="Loop"/>)"
        R"(<w:lvl w:ilvl="0"><w:start w:val="9"/></w:lvl></w:abstractNum>)"
        R"(<w:num w:numId="1"><w:abstractNumId w:val="1"/></w:num>)"
        R"(<w:num w:numId="2"><w:abstractNumId w:val="2"/></w:num>)"
        R"(<w:num w:numId="4"><w:abstractNumId w:val="4"/></w:num>)"
        R"(<w:abstractNum w:abstractNumId="5"><w:numStyleLink w:val="ToSix"/><w:lvl><w:start w:val="11"/></w:lvl>)"
        R"(</w:abstractNum><w:abstractNum w:abstractNumId="6"><w:numStyleLink w:val="ToFive"/><w:lvl>)"
        R"(<w:start w:val="12"/></w:lvl></w:abstractNum><w:num w:numId="5"><w:abstractNumId w:val="5"/></w:num>)"
        R"(<w:num w:numId="6"><w:abstractNumId w:val="6"/></w:num>)",
        R"(<w:style w:type="numbering" w:styleId="Outline"><w:pPr><w:numPr><w:numId w:val="1"/></w:numPr></w:pPr></w:style>)"
        R"(<w:style w:type="numbering" w:styleId="Chained"><w:pPr><w:numPr><w:numId w:val="2"/></w:numPr></w:pPr></w:style>)"
        R"(<w:style w:type="numbering" w:styleId="Loop"><w:pPr><w:numPr><w:numId w:val="4"/></w:numPr></w:pPr></w:style>)"
        R"(<w:style w:type="numbering" w:styleId="ToSix"><w:pPr><w:numPr><w:numId w:val="6"/></w:numPr></w:pPr></w:style>)"
        R"(<w:style w:type="numbering" w:styleId="ToFive"><w:pPr><w:numPr><w:numId w:val="5"/></w:numPr></w:pPr></w:style>)");
    TQXRTFListTable97& lists = reading.Reader->ListTable();
    ASSERT_EQ(lists.Count(), 6);
    EXPECT_EQ(lists.Get(1)->Get(0)->Start, 6);
    EXPECT_EQ(lists.Get(2)->Get(0)->Start, 6);
    // A list whose link comes back to itself keeps its own levels.
    EXPECT_EQ(lists.Get(3)->Get(0)->Start, 9);
    // Of two lists linked to each other, the one met again has no link, and the other takes its levels.
    EXPECT_EQ(lists.Get(4)->Get(0)->Start, 11);
    EXPECT_EQ(lists.Get(5)->Get(0)->Start, 11);
}

} // namespace
} // namespace folian
