/*
 * Checks that a style sheet survives being saved to an INI section or a component stream and
 * loaded into another sheet. The sheet tests write a sheet, look at single keys, then load the
 * result into a fresh sheet and compare. The helpers for booleans, text, long strings and fonts
 * are tested apart, since the sheet's keys follow the same conventions.
 */
#include "style/fmxQXStyle.Ini.h"

#include "framework/core/fwIniFile.h"
#include "framework/core/fwStream.h"
#include "framework/core/fwStringList.h"
#include "framework/drawing/fwBitmap.h"
#include "framework/streaming/fwFiler.h"
#include "graphics/fmxQXGraphicsFM.h"
#include "style/fmxQXStyle.h"

#include "TempFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace folian;

namespace {

constexpr fw::UnicodeView section = u"Sheet";

fw::Owned<TQXStyle> NewSheet()
{
    return fw::Make<TQXStyle>(nullptr);
}

fw::UnicodeString Value(const fw::TCustomIniFile& ini, fw::UnicodeView key)
{
    return ini.ReadString(section, key, u"<missing>");
}

// Writes the sheet to an INI object in memory, which the caller owns. Its text also serves as a
// snapshot of the sheet's state.
fw::Owned<fw::TMemIniFile> Saved(TQXStyle& sheet)
{
    auto ini = fw::Make<fw::TMemIniFile>();
    sheet.SaveToINI(*ini, section);
    return ini;
}

/// A sheet with something of every kind: translucent and fractional text, a non-ASCII name, a tab, a
/// numbered list and a picture bullet, and templates with a parent.
fw::Owned<TQXStyle> RichSheet()
{
    auto sheet = NewSheet();
    sheet->SetSelColor(0xFF336699);
    sheet->SetUseSound(false);
    sheet->SetDefTabWidth(60);

    TFontInfo& text = *sheet->TextStyles()->Items(0);
    text.SetSize(10.5);
    text.Color = 0x80FF0000;
    text.StyleName = u"Grundtext \u00E4\u4E2D";
    TParaInfo& para = *sheet->ParaStyles()->Items(0);
    para.Tabs()->Add()->SetPosition(720);
    para.SetSpaceBefore(10);

    TQXListInfo& list = *sheet->ListStyles()->Add();
    list.StyleName = u"Bullets \u2022";
    TQXListLevel& numbered = *list.Levels()->Add();
    numbered.ListType = qxlstDecimal;
    numbered.FormatString = u"%0:s.";
    numbered.LeftIndent = 24;
    numbered.Font()->Name = u"Georgia";
    numbered.Font()->Style = {fw::fsBold};
    numbered.Font()->Size = 9; // 12 pixels: files keep whole pixels
    TQXListLevel& picture = *list.Levels()->Add();
    picture.ListType = qxlstPicture;
    fw::TBitmap bitmap(3, 2);
    bitmap.Clear(0xFF00AA00);
    picture.Picture()->Assign(bitmap);
    TQXListLevel& unicode = *list.Levels()->Add();
    unicode.ListType = qxlstUnicodeBullet;
    unicode.FormatStringW = u"\u2713";
    unicode.Options = {qxloContinuous};
    list.GetListID();

    TQXStyleTemplateCollection& templates = *sheet->StyleTemplates();
    TQXStyleTemplate& normal = *templates.Add();
    normal.SetName(u"Normal");
    normal.ValidParaProperties = {qxpiSpaceAfter};
    normal.ParaStyle()->SetSpaceAfter(8);
    TQXStyleTemplate& heading = *templates.Add();
    heading.SetName(u"heading 1");
    // The link to the parent is its id, not a pointer, so it can be written to a file and resolved
    // again in the loaded collection.
    heading.SetParentId(normal.GetId());
    heading.ValidTextProperties = {qxfiSize, qxfiBold};
    heading.TextStyle()->SetSize(16);
    heading.TextStyle()->Style = {fw::fsBold};
    para.StyleTemplateId = normal.GetId();
    return sheet;
}

// Compares two sheets property by property. A failed ASSERT returns from this function only: a
// wrong count stops the loop that would index past the shorter collection, but the calling test
// goes on. The last checks fit the two templates of RichSheet, not any sheet.
void ExpectSameSheet(const TQXStyle& a, const TQXStyle& b)
{
    EXPECT_EQ(a.SelColor(), b.SelColor());
    EXPECT_EQ(a.UseSound(), b.UseSound());
    EXPECT_EQ(a.DefTabWidth(), b.DefTabWidth());
    ASSERT_EQ(a.TextStyles()->Count(), b.TextStyles()->Count());
    for (int i = 0; i < a.TextStyles()->Count(); ++i) {
        EXPECT_TRUE(a.TextStyles()->Items(i)->IsEqual(*b.TextStyles()->Items(i), {})) << i;
        EXPECT_EQ(a.TextStyles()->Items(i)->StyleName, b.TextStyles()->Items(i)->StyleName) << i;
    }
    ASSERT_EQ(a.ParaStyles()->Count(), b.ParaStyles()->Count());
    for (int i = 0; i < a.ParaStyles()->Count(); ++i)
        EXPECT_TRUE(a.ParaStyles()->Items(i)->IsEqual(*b.ParaStyles()->Items(i), {})) << i;
    ASSERT_EQ(a.ListStyles()->Count(), b.ListStyles()->Count());
    for (int i = 0; i < a.ListStyles()->Count(); ++i) {
        EXPECT_TRUE(a.ListStyles()->Items(i)->IsSimpleEqual(*b.ListStyles()->Items(i), false, false)) << i;
        EXPECT_EQ(a.ListStyles()->Items(i)->StyleName, b.ListStyles()->Items(i)->StyleName) << i;
    }
    const TQXStyleTemplateCollection& ta = *a.StyleTemplates();
    const TQXStyleTemplateCollection& tb = *b.StyleTemplates();
    ASSERT_EQ(ta.Count(), tb.Count());
    for (int i = 0; i < ta.Count(); ++i) {
        EXPECT_EQ(ta.Items(i)->Name(), tb.Items(i)->Name());
        EXPECT_EQ(ta.Items(i)->Id(), tb.Items(i)->Id());
        EXPECT_EQ(ta.Items(i)->Kind(), tb.Items(i)->Kind());
        EXPECT_EQ(ta.Items(i)->ValidTextProperties, tb.Items(i)->ValidTextProperties);
        EXPECT_EQ(ta.Items(i)->ValidParaProperties, tb.Items(i)->ValidParaProperties);
        EXPECT_TRUE(ta.Items(i)->TextStyle()->IsEqual(*tb.Items(i)->TextStyle(), {}));
        EXPECT_TRUE(ta.Items(i)->ParaStyle()->IsEqual(*tb.Items(i)->ParaStyle(), {}));
    }
    ASSERT_EQ(tb.Count(), 2);
    // Both pointers come from the second sheet, so the parent must have been resolved inside it.
    EXPECT_EQ(tb.Items(1)->Parent(), tb.Items(0));
    EXPECT_EQ(tb.NormalStyleTemplate(), tb.Items(0));
}

} // namespace

// Checks how booleans and texts are coded in a section. For a boolean, yes in any letter case is
// true, while No, 1 and true read as false even against a default of true; the default counts only
// when the key is absent.
TEST(SheetIni, BooleansAndTextConventions)
{
    fw::TMemIniFile ini;
    ini.SetText(u"[Sheet]\nA=yes\nB=YES\nC=yEs\nD=1\nE=No\nF=true\n");
    struct Case {
        fw::UnicodeView Key;
        bool Default;
        bool Expected;
    };
    constexpr Case cases[] = {{u"A", false, true}, {u"B", false, true}, {u"C", false, true}, {u"D", true, false},
        {u"E", true, false}, {u"F", true, false}, {u"Missing", true, true}, {u"Missing", false, false}};
    for (const Case& c : cases)
        EXPECT_EQ(IniReadBool(ini, section, c.Key, c.Default), c.Expected) << fw::UnicodeToUtf8(c.Key);

    struct TextCase {
        fw::UnicodeView Value;
        bool Hex;
    };
    constexpr TextCase texts[] = {
        {u"Plain ASCII", false},
        {u"caf\u00E9", true},
        {u"A\r\n[Other]\r\nKey=1", true}, // a line break would end the value and start a section
        {u" blank first", true},
        {u"tab\tinside", true},
    };
    for (const TextCase& t : texts) {
        fw::TMemIniFile out;
        WriteUnicodeStringToIni(out, section, u"Name", t.Value, u"");
        // Text with a leading blank, a control character or a non-ASCII letter gets a second key
        // of hexadecimal digits; plain ASCII does without.
        EXPECT_EQ(out.ValueExists(section, u"Name_Hex"), t.Hex) << fw::UnicodeToUtf8(t.Value);
        fw::TStringList sections;
        out.ReadSections(sections);
        EXPECT_EQ(sections.Count(), 1) << fw::UnicodeToUtf8(t.Value);
        fw::TMemIniFile back;
        back.SetText(out.Text());
        EXPECT_EQ(ReadUnicodeStringFromIni(back, section, u"Name", u"default"), t.Value) << fw::UnicodeToUtf8(t.Value);
    }
    fw::TMemIniFile out;
    WriteUnicodeStringToIni(out, section, u"Name", u"caf\u00E9", u"");
    EXPECT_EQ(Value(out, u"Name_Hex"), u"00630061006600E9") << "four upper-case digits per code unit";
    out.WriteString(section, u"Name", u"edited"); // the "_Hex" key wins
    EXPECT_EQ(ReadUnicodeStringFromIni(out, section, u"Name", u""), u"caf\u00E9");
    // A damaged "_Hex" key gives way to the plain one.
    for (fw::UnicodeView damaged : {u"ZZ1", u"0063ZZ61", u"00630"}) {
        // ZZ1 has no valid group, 0063ZZ61 has a bad group after a good one, and 00630 has five
        // digits, no multiple of four.
        out.WriteString(section, u"Name_Hex", damaged);
        EXPECT_EQ(ReadUnicodeStringFromIni(out, section, u"Name", u""), u"edited") << fw::UnicodeToUtf8(damaged);
    }
    // A value equal to the default is not written, so the reader must be given the same default to
    // get it back.
    WriteUnicodeStringToIni(out, section, u"Other", u"same", u"same");
    EXPECT_FALSE(out.ValueExists(section, u"Other"));
    EXPECT_EQ(ReadUnicodeStringFromIni(out, section, u"Other", u"same"), u"same");
}

// A long string is cut into numbered keys of at most 500 characters: 1200 gives 500, 500 and 200,
// while 1000 gives exactly two with no empty third. An empty string writes no key and reads back
// as empty.
TEST(SheetIni, LongStringsComeInPiecesOf500)
{
    struct Case {
        std::size_t Length;
        int Pieces;
    };
    constexpr Case cases[] = {{1200, 3}, {1000, 2}, {1, 1}, {0, 0}};
    for (const Case& c : cases) {
        fw::TMemIniFile ini;
        fw::UnicodeString value(c.Length, u'x');
        WriteLongStringToINI(ini, section, u"Long", value);
        fw::TStringList keys;
        ini.ReadSection(section, keys);
        EXPECT_EQ(keys.Count(), c.Pieces) << c.Length;
        EXPECT_EQ(ReadLongStringFromINI(ini, section, u"Long"), value) << c.Length;
    }
    fw::TMemIniFile gap;
    // Reading stops at the first empty piece, so the cd in Long_2 is not reached.
    gap.SetText(u"[Sheet]\nLong_0=ab\nLong_1=\nLong_2=cd\n");
    EXPECT_EQ(ReadLongStringFromINI(gap, section, u"Long"), u"ab");
}

// A font becomes one line that starts with the name, the negative pixel height and the style
// letters, and ends with the ARGB colour and the charset. At 96 pixels per inch, 9 points are 9 *
// 96 / 72 = 12 pixels, written as -12.
TEST(SheetIni, MarkerFontsInOneLine)
{
    TQXMarkerFont font;
    font.Name = u"Symbol";
    font.Size = 9; // 12 pixels
    font.Style = {fw::fsBold, fw::fsItalic};
    font.Charset = 2;
    EXPECT_EQ(FontToString(font), u"Symbol,-12,BI,0,#FF000000,2");

    TQXMarkerFont read;
    // The line read next ends after the style letters, so colour and charset must keep these
    // values. The letters may be lower case.
    read.Color = 0xFF112233;
    read.Charset = 5;
    StringToFont(u"Symbol,-12,bi", read);
    EXPECT_EQ(read.Name, u"Symbol");
    EXPECT_FLOAT_EQ(read.Size, 9);
    EXPECT_EQ(read.Style, (fw::TFontStyles{fw::fsBold, fw::fsItalic}));
    EXPECT_EQ(read.Color, 0xFF112233u);
    EXPECT_EQ(read.Charset, 5);

    StringToFont(FontToString(font), read);
    EXPECT_TRUE(read.IsEqual(font));
    // The unknown letter x is skipped and the seventh field ignored; 13 pixels come back as 13 *
    // 72 / 96 = 9.75 points.
    StringToFont(u"Arial,-13,SUx,0,#80FF0000,0,ignored", read);
    EXPECT_EQ(read.Style, (fw::TFontStyles{fw::fsStrikeOut, fw::fsUnderline}));
    EXPECT_EQ(read.Color, 0x80FF0000u);
    EXPECT_FLOAT_EQ(read.Size, 9.75) << "heights are whole pixels";

    // A field that does not convert fails and changes nothing.
    for (fw::UnicodeView bad :
        {u"Times,twelve", u"Times,-12,B,0,#FF000000,x", u"Times,-12,B,0,cyanish", u"Times,-12,B,0,#FF000000,300"}) {
        EXPECT_THROW(StringToFont(bad, read), fw::EConvertError) << fw::UnicodeToUtf8(bad);
        // The name comes first in the line but is still the old one, so it is not stored until the
        // later fields have been converted.
        EXPECT_EQ(read.Name, u"Arial");
    }

    // A family list keeps its commas: the pieces go back together when the height is not second.
    font.Name = u"Arial, Helvetica";
    // The second field is Helvetica, not a height, so the reader joins it to the name and takes
    // the -12 after it as the height.
    StringToFont(FontToString(font), read);
    EXPECT_TRUE(read.IsEqual(font)) << fw::UnicodeToUtf8(read.Name);
    StringToFont(u"Courier,-16,B,0,#FF000000,0,more", read);
    EXPECT_EQ(read.Name, u"Courier") << "fields after the sixth are ignored";
}

// The counts are present in a new sheet's file, zeros included, while properties at the file's
// default leave no key. A loader therefore has to treat an absent key as that default, not as
// "unchanged".
TEST(SheetIni, ANewSheetSavesOnlyWhatDiffersFromTheDefaults)
{
    auto sheet = NewSheet();
    auto saved = Saved(*sheet);
    fw::TMemIniFile& ini = *saved;
    EXPECT_EQ(Value(ini, u"Color"), u"0") << "the file's default is -1, the sheet's 0";
    EXPECT_EQ(Value(ini, u"ParasCount"), u"2");
    EXPECT_EQ(Value(ini, u"FontsCount"), u"6");
    EXPECT_EQ(Value(ini, u"ListCount"), u"0");
    EXPECT_EQ(Value(ini, u"STItemCount"), u"0");
    for (fw::UnicodeView key : {u"Units", u"SelColor", u"UseSound", u"DefTabWidth", u"EndnoteNumbering"})
        EXPECT_FALSE(ini.ValueExists(section, key)) << fw::UnicodeToUtf8(key);
    EXPECT_EQ(Value(ini, u"FontStyleName0"), u"Normal text");

    sheet->SetUseSound(false);
    sheet->SetSelColor(0xFF0000FF);
    sheet->SetEndnoteNumbering(qxseqUpperAlpha);
    saved = Saved(*sheet);
    fw::TMemIniFile& changed = *saved;
    EXPECT_EQ(Value(changed, u"UseSound"), u"No");
    // 0xFF0000FF does not fit a signed 32-bit integer as it stands: 4278190335 - 4294967296 =
    // -16776961.
    EXPECT_EQ(Value(changed, u"SelColor"), u"-16776961");
    EXPECT_EQ(Value(changed, u"EndnoteNumbering"), u"2");
    auto back = NewSheet();
    back->LoadFromINI(changed, section);
    EXPECT_FALSE(back->UseSound());
    EXPECT_EQ(back->SelColor(), 0xFF0000FFu);
    EXPECT_EQ(back->EndnoteNumbering(), qxseqUpperAlpha);
    EXPECT_EQ(back->Color(), 0u);

    // An empty section gives the file's defaults.
    fw::TMemIniFile empty;
    // This sheet still has its sound off and a color of 0 from the load before, so the checks
    // below show that absent keys reset properties rather than leave them.
    back->LoadFromINI(empty, section);
    EXPECT_EQ(back->Color(), 0xFFFFFFFFu);
    EXPECT_TRUE(back->UseSound());
    EXPECT_EQ(back->TextStyles()->Count(), 6);
    EXPECT_TRUE(back->TextStyles()->Items(4)->Jump);
    EXPECT_EQ(back->TextStyles()->Items(0)->StyleName, u"Font Style");
    ASSERT_EQ(back->ParaStyles()->Count(), 2);
    EXPECT_EQ(back->ParaStyles()->Items(1)->StyleName, u"Paragraph Style");
}

// Checks single keys first, then the whole sheet through a file. The comparison alone would pass
// if saving and loading shared a mistake; the fixed key names and values pin down the file format.
TEST(SheetIni, ASheetComesBackFromItsFile)
{
    auto sheet = RichSheet();
    auto saved = Saved(*sheet);
    const fw::TMemIniFile& ini = *saved;
    EXPECT_EQ(Value(ini, u"FontSizeDouble0"), u"21");
    EXPECT_EQ(Value(ini, u"FontColor0"), fw::IntToStr(std::int32_t(0x80FF0000)));
    EXPECT_TRUE(ini.ValueExists(section, u"FontStyleName0_Hex"));
    EXPECT_EQ(Value(ini, u"ParaTab0TabPos0"), u"720");
    EXPECT_EQ(Value(ini, u"List0LvlListType0"), u"3");
    EXPECT_EQ(Value(ini, u"List0LvlFont0"), u"Georgia,-12,B,0,#FF000000,1");
    // The number after List is the list's and the last one the level's, so this is level 1 of list
    // 0. Picture data adds a piece number, as in List0LvlPicture1_0.
    EXPECT_NE(Value(ini, u"List0LvlGraphicClass1"), u"<missing>");
    EXPECT_TRUE(ini.ValueExists(section, u"List0LvlPicture1_0"));
    // U+2713 consists of the bytes 0x27 and 0x13, hence 1327. The _Hex keys put the high byte
    // first instead.
    EXPECT_EQ(Value(ini, u"List0LvlFormatStringW2"), u"1327") << "the code units' bytes, low byte first";
    // The level's options hold qxloContinuous alone, so the reset is off and, differing from the
    // default, is written.
    EXPECT_EQ(Value(ini, u"List0LvlLevelReset2"), u"No");
    EXPECT_EQ(Value(ini, u"ListListId0"), fw::IntToStr(sheet->ListStyles()->Items(0)->ListID()));
    EXPECT_EQ(Value(ini, u"STName1"), u"heading 1");
    EXPECT_EQ(Value(ini, u"STParentId1"), fw::IntToStr(sheet->StyleTemplates()->Items(0)->Id()));
    EXPECT_EQ(Value(ini, u"STValidTextProperties1"), u"Size Bold");

    // Through a real file, as it is stored.
    TempFile file("sheet.ini");
    sheet->SaveINI(file.Path, section);
    auto back = NewSheet();
    back->LoadINI(file.Path, section);
    ExpectSameSheet(*sheet, *back);
    EXPECT_EQ(back->ListStyles()->Items(0)->ListID(), sheet->ListStyles()->Items(0)->ListID());
    const TQXListLevel& unicode = *back->ListStyles()->Items(0)->Levels()->Items(2);
    EXPECT_EQ(unicode.Options, TQXListLevelOptions{qxloContinuous});
    EXPECT_TRUE(back->ListStyles()->Items(0)->Levels()->Items(1)->HasPicture());

    // Saving again replaces the section; other sections of the file stay.
    {
        // UpdateFile puts the new section on disk; without it the section would exist in this
        // object alone and SaveINI below would have nothing to keep.
        fw::TMemIniFile other(file.Path);
        other.WriteString(u"Other", u"Key", u"kept");
        other.UpdateFile();
    }
    NewSheet()->SaveINI(file.Path, section);
    fw::TMemIniFile reread(file.Path);
    EXPECT_EQ(reread.ReadString(u"Other", u"Key", u""), u"kept");
    EXPECT_FALSE(reread.ValueExists(section, u"List0LvlListType0"));
}

// Takes the rich sheet through a component stream instead of INI keys. The checks after
// ExpectSameSheet add the list id, which that function does not compare.
TEST(SheetIni, ASheetComesBackFromAComponentStream)
{
    auto sheet = RichSheet();
    fw::TMemoryStream stream;
    fw::WriteComponent(stream, *sheet);
    stream.SetPosition(0);
    auto back = NewSheet();
    fw::ReadComponent(stream, *back);
    ExpectSameSheet(*sheet, *back);
    EXPECT_EQ(back->ListStyles()->Items(0)->ListID(), sheet->ListStyles()->Items(0)->ListID());
    const TQXListLevel& font = *back->ListStyles()->Items(0)->Levels()->Items(0);
    EXPECT_FLOAT_EQ(font.FontAsIs()->Size, 9);
    EXPECT_EQ(back->ParaStyles()->Items(0)->StyleTemplateId, back->StyleTemplates()->Items(0)->Id());
}

// A load that fails must change nothing. Bad sections are loaded over the rich sheet in turn, and
// its saved text must still equal the snapshot taken before the loop.
TEST(SheetIni, ADamagedFileFailsAndLeavesTheSheetAsItWas)
{
    // The bodies hold counts that are negative or far too large, at the top or nested in a style,
    // a font line whose charset is no number, and a code unit of one byte where two are needed.
    const char* damaged[] = {
        "FontsCount=2000000000",
        "ParasCount=-1",
        "ListCount=100001",
        "STItemCount=2147483647",
        "ListCount=1\nListLevelsCount0=999999999",
        "ParasCount=1\nParaTabTabCount0=50000000",
        "ListCount=1\nListLevelsCount0=1\nList0LvlFont0=Arial,-12,B,0,#FF000000,cut",
        "ListCount=1\nListLevelsCount0=1\nList0LvlFormatStringW0=41",
        "STItemCount=1\nST0ParaTabTabCount=-5",
    };
    auto sheet = RichSheet();
    fw::UnicodeString before = Saved(*sheet)->Text();
    for (const char* body : damaged) {
        fw::TMemIniFile ini;
        // The valid keys SelColor and Units come before the bad one, so a loader that set
        // properties while still reading would be caught with them already changed.
        ini.SetText(fw::Utf8ToUnicode(std::string("[Sheet]\nSelColor=255\nUnits=1\n") + body + "\n"));
        EXPECT_THROW(sheet->LoadFromINI(ini, section), fw::Exception) << body;
        EXPECT_EQ(Saved(*sheet)->Text(), before) << body;
        EXPECT_EQ(sheet->Units(), qxstuPixels) << body;
    }

    // What is merely odd loads: a bad ordinal reads as the default, and hexadecimal text that does not
    // decode reads as empty.
    fw::TMemIniFile ini;
    // Unlike the bare 41 above, which is valid hexadecimal of the wrong length and fails, zz41 is
    // no hexadecimal and gives an empty string. The two picture bytes form no image, so the level
    // loads without one.
    ini.SetText(u"[Sheet]\nUnits=7\nSelectionMode=-3\nLineWrapMode=2\nListCount=1\nListLevelsCount0=1\n"
                u"List0LvlListType0=99\nList0LvlFormatStringW0=zz41\nList0LvlGraphicClass0=TPngImage\n"
                u"List0LvlPicture0_0=0102\n");
    sheet->LoadFromINI(ini, section);
    EXPECT_EQ(sheet->Units(), qxstuPixels);
    EXPECT_EQ(sheet->SelectionMode(), qxsmWord);
    EXPECT_EQ(sheet->LineWrapMode(), qxWrapNormal);
    const TQXListLevel& level = *sheet->ListStyles()->Items(0)->Levels()->Items(0);
    EXPECT_EQ(level.ListType, qxlstBullet);
    EXPECT_EQ(level.FormatStringW, u"");
    EXPECT_FALSE(level.HasPicture());

    // A file that does not exist fails too.
    TempFile missing("missing.ini");
    // A missing file throws instead of loading like an empty section, which would reset the sheet
    // to the file's defaults.
    EXPECT_THROW(sheet->LoadINI(missing.Path, section), fw::EFileError);
}

TEST(SheetIni, ListLevelKeys)
{
    // A level with every default writes only its bullet, which is not 7-bit and so comes twice.
    auto sheet = NewSheet();
    TQXListInfo& list = *sheet->ListStyles()->Add();
    TQXListLevel& level = *list.Levels()->Add();
    fw::TMemIniFile ini;
    // The caller supplies the key pattern: %s gives way to the property's name, so FormatString
    // becomes LFormatString.
    level.SaveToINI(ini, section, u"L%s");
    fw::TStringList keys;
    ini.ReadSection(section, keys);
    EXPECT_EQ(keys.Text(), u"LFormatString\r\nLFormatString_Hex\r\n");

    // The file keeps no legal numbering, and the list keeps its id.
    level.Options = {qxloLegalStyleNumbering, qxloLevelReset};
    list.SetListID(12345);
    fw::TMemIniFile file;
    sheet->ListStyles()->SaveToINI(file, section);
    auto back = NewSheet();
    back->ListStyles()->LoadFromINI(file, section);
    ASSERT_EQ(back->ListStyles()->Count(), 1);
    EXPECT_EQ(back->ListStyles()->Items(0)->ListID(), 12345);
    EXPECT_EQ(back->ListStyles()->Items(0)->Levels()->Items(0)->Options, TQXListLevelOptions{qxloLevelReset});
}
