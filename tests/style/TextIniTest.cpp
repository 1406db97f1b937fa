/*
 * Tests how a sheet's text styles are written to an INI section and read back. The tests either
 * change styles, save them into an in-memory INI file and look at single keys, or load prepared
 * keys and compare the resulting fields. Saved styles are loaded into a second, new sheet, so
 * nothing left over in the source can make a comparison succeed. A new sheet starts with six
 * styles, and the indexes and counts expected below rest on that.
 */
#include "style/fmxQXStyle.h"

#include "framework/core/fwIniFile.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace folian;

namespace {

constexpr fw::UnicodeView section = u"Styles";

// The caller owns the sheet and has to keep it in a local, because the tests work through
// references into its style collection.
fw::Owned<TQXStyle> NewSheet()
{
    return fw::Make<TQXStyle>(nullptr);
}

fw::UnicodeString Value(const fw::TMemIniFile& ini, fw::UnicodeView key)
{
    return ini.ReadString(section, key, u"<none>");
}

} // namespace

TEST(TextStyleIni, RoundTrip)
{
    auto sheet = NewSheet();
    TFontInfos& styles = *sheet->TextStyles();
    TFontInfo& s = *styles.Items(0);
    s.StyleName = u"\u0417\u0430\u0433\u043E\u043B\u043E\u0432\u043E\u043A";
    // 10.5 points are 21 half points. A size that is not whole in points goes to FontSizeDouble
    // instead of FontSize, which is why the first key is expected and the second is not.
    s.SetSize(10.5);
    s.Color = 0x80FF0000;
    s.Style = {fw::fsBold, fw::fsUnderline, fw::fsStrikeOut, fw::fsItalic};
    s.StyleEx = {qxfsOverline, qxfsAllCaps};
    s.HoverEffects = {qxheUnderline};
    s.Options = {qxteoHidden, qxteoRTFCode, qxteoHTMLCode, qxteoDocXCode, qxteoDocXInRunCode};
    s.Protection = {qxprStyleProtect, qxprSticking2};
    s.BiDiMode = qxbdRightToLeft;
    s.SubSuperScriptType = qxsssSuperScript;
    s.UnderlineType = qxutThickLongDashed;
    s.UnderlineColor = 0xFF00FF00;
    s.HoverUnderlineColor = 0xFF0000FF;
    s.HoverColor = 0xFF010203;
    s.HoverBackColor = 0xFF040506;
    s.BackColor = 0xFFFFFF00;
    s.Charset = 204;
    s.CharScale = 150;
    s.CharSpacing = -3;
    s.EmptyWidth = 7;
    s.VShift = -30;
    s.JumpCursor = -4;
    s.Jump = true;
    s.NextStyleNo = 3;
    s.StyleTemplateId = 12;
    s.ParaStyleTemplateId = 13;
    s.BaseStyleNo = 2;
    s.Standard = false;
    styles.Items(1)->SetSize(12);
    // An empty name is not written, so loading falls back to the default name. That is the one
    // difference the comparison below has to allow for.
    styles.Items(2)->FontName = u"";
    styles.Add()->FontName = u"Times New Roman";

    fw::TMemIniFile ini;
    styles.SaveToINI(ini, section);
    EXPECT_EQ(Value(ini, u"FontsCount"), u"7");
    EXPECT_EQ(Value(ini, u"FontSizeDouble0"), u"21");
    EXPECT_EQ(Value(ini, u"FontSize0"), u"<none>");
    EXPECT_EQ(Value(ini, u"FontSize1"), u"12");
    EXPECT_EQ(Value(ini, u"FontSize3"), u"<none>");
    // The colour is stored as a signed 32-bit number: 0x80FF0000 is 2164195328, and less 2^32 that
    // gives -2130771968.
    EXPECT_EQ(Value(ini, u"FontColor0"), u"-2130771968");
    // The added style keeps its default colour, and defaults are left out; the same holds for the
    // size of style 3. FontJump differs: it is written as "No" too, since a missing key has a
    // meaning of its own when read.
    EXPECT_EQ(Value(ini, u"FontColor6"), u"<none>");
    EXPECT_EQ(Value(ini, u"FontName2"), u"<none>");
    EXPECT_EQ(Value(ini, u"FontJump0"), u"Yes");
    EXPECT_EQ(Value(ini, u"FontJump1"), u"No");
    EXPECT_EQ(Value(ini, u"FontUnicode1"), u"Yes");
    EXPECT_EQ(Value(ini, u"FontBold1"), u"Yes");
    // The Cyrillic name needs the _Hex key, while the plain ASCII "Heading" of style 1 does
    // without it.
    EXPECT_NE(Value(ini, u"FontStyleName0_Hex"), u"<none>");
    EXPECT_EQ(Value(ini, u"FontStyleName1_Hex"), u"<none>");

    auto copy = NewSheet();
    fw::UnicodeString before = ini.Text();
    copy->TextStyles()->LoadFromINI(ini, section, fw::crHandPoint);
    EXPECT_EQ(ini.Text(), before); // loading writes nothing
    ASSERT_EQ(copy->TextStyles()->Count(), 7);
    for (int i = 0; i < 7; ++i) {
        const TFontInfo& a = *styles.Items(i);
        const TFontInfo& b = *copy->TextStyles()->Items(i);
        // The second argument names the properties to leave out of the comparison: the font name
        // for style 2, nothing for the others.
        EXPECT_TRUE(a.IsEqual(b, i == 2 ? TQXFontInfoProperties{qxfiFontName} : TQXFontInfoProperties{})) << i;
        EXPECT_EQ(a.StyleName, b.StyleName) << i;
        EXPECT_EQ(a.Standard, b.Standard) << i;
    }
    EXPECT_EQ(copy->TextStyles()->Items(2)->FontName, u"Arial"); // an empty name comes back as Arial
    EXPECT_EQ(copy->TextStyles()->Items(0)->Color, 0x80FF0000u);
}

// Values the format cannot hold: 20.6 half points come back as 21, and one protection flag and the
// highlight option are dropped.
TEST(TextStyleIni, WhatDoesNotSurvive)
{
    auto sheet = NewSheet();
    TFontInfo& s = *sheet->TextStyles()->Items(0);
    s.SizeDouble = 20.6f; // whole half points only
    s.Protection = {qxprStickToTop, qxprModifyProtect};
    s.Options = {qxteHighlightable};
    fw::TMemIniFile ini;
    sheet->TextStyles()->SaveToINI(ini, section);
    EXPECT_EQ(Value(ini, u"FontSizeDouble0"), u"21");
    auto copy = NewSheet();
    copy->TextStyles()->LoadFromINI(ini, section, fw::crHandPoint);
    const TFontInfo& b = *copy->TextStyles()->Items(0);
    EXPECT_EQ(b.SizeDouble, 21);
    EXPECT_EQ(b.Protection, TQXProtectOptions{qxprModifyProtect});
    EXPECT_TRUE(b.Options.IsEmpty());
}

TEST(TextStyleIni, KeysLeftOut)
{
    // Only the properties asked for are written; the paragraph template always.
    auto sheet = NewSheet();
    TFontInfo& s = *sheet->TextStyles()->Items(1); // bold, blue
    s.ParaStyleTemplateId = 4;
    s.Jump = true;
    fw::TMemIniFile ini;
    // The template turns a property name into a key by replacing %s, so "Color" becomes "FColor".
    // Bold and Jump are set in this style but not asked for, so their keys must be missing; the
    // style name is written without being asked for.
    s.SaveToINI(ini, section, u"F%s", {qxfiColor});
    EXPECT_NE(Value(ini, u"FColor"), u"<none>");
    EXPECT_EQ(Value(ini, u"FBold"), u"<none>");
    EXPECT_EQ(Value(ini, u"FJump"), u"<none>");
    EXPECT_EQ(Value(ini, u"FParaStyleTemplateId"), u"4");
    EXPECT_EQ(Value(ini, u"FStyleName"), u"Heading");

    // A sheet that ignores templates writes no template of the style.
    s.StyleTemplateId = 9;
    sheet->IgnoreStyleTemplates = true;
    fw::TMemIniFile ignoring;
    // All properties are asked for, so the missing key can come from the sheet's setting alone.
    s.SaveToINI(ignoring, section, u"F%s", QXAllFontInfoProperties);
    EXPECT_EQ(Value(ignoring, u"FStyleTemplateId"), u"<none>");
}

TEST(TextStyleIni, Reading)
{
    fw::TMemIniFile ini;
    // The section header has to match the constant passed to LoadFromINI, or the keys would not be
    // found and defaults would be read.
    ini.SetText(u"[Styles]\r\n"
                u"FontsCount=6\r\n"
                u"FontBold0=Yes\r\n"
                u"FontJump1=yes\r\n"
                u"FontJump2=yEs\r\n"
                u"FontJumpCursor2=-3\r\n"
                u"FontJump4=No\r\n"
                u"FontSize3=14\r\n"
                u"FontSizeDouble3=0\r\n"
                u"FontSingleSymbols3=Yes\r\n"
                u"FontBiDiMode3=9\r\n"
                u"FontScript3=-1\r\n"
                u"FontUnderlineType3=13\r\n"
                u"FontCharset3=300\r\n"
                u"FontColor3=oops\r\n"
                u"FontName3=Georgia\r\n");
    auto sheet = NewSheet();
    TFontInfos& styles = *sheet->TextStyles();
    // -7 is an arbitrary cursor, different from the hand, so that the checks can tell the sheet's
    // cursor from the style's own.
    styles.LoadFromINI(ini, section, -7);
    ASSERT_EQ(styles.Count(), 6);
    // No "Jump" key: the sheet's default for the index, with the sheet's cursor.
    EXPECT_TRUE(styles.Items(0)->Style.Has(fw::fsBold));
    EXPECT_FALSE(styles.Items(0)->Jump);
    EXPECT_EQ(styles.Items(0)->JumpCursor, -7);
    EXPECT_TRUE(styles.Items(5)->Jump);
    EXPECT_EQ(styles.Items(5)->JumpCursor, -7);
    // A "Jump" key: its value in any case, with the style's own cursor.
    EXPECT_TRUE(styles.Items(1)->Jump);
    EXPECT_EQ(styles.Items(1)->JumpCursor, fw::crHandPoint);
    EXPECT_TRUE(styles.Items(2)->Jump);
    EXPECT_EQ(styles.Items(2)->JumpCursor, -3);
    // Style 4 is hypertext by default, so this shows that an explicit "No" wins over the default
    // for the index.
    EXPECT_FALSE(styles.Items(4)->Jump);
    EXPECT_EQ(styles.Items(0)->StyleName, u"Font Style");

    // Damaged values read as their defaults.
    const TFontInfo& d = *styles.Items(3);
    // A FontSizeDouble of 0 does not count as a size, so FontSize3=14 is used.
    EXPECT_FLOAT_EQ(d.Size(), 14);
    EXPECT_EQ(d.FontName, u"Georgia");
    // FontSingleSymbols3=Yes alone yields both of these flags.
    EXPECT_EQ(d.Protection, (TQXProtectOptions{qxprStyleProtect, qxprDoNotAutoSwitch}));
    EXPECT_EQ(d.BiDiMode, qxbdUnspecified);
    EXPECT_EQ(d.SubSuperScriptType, qxsssNormal);
    EXPECT_EQ(d.UnderlineType, qxutNormal);
    EXPECT_EQ(d.Charset, 1);
    EXPECT_EQ(d.Color, 0xFF000000u);

    // An empty section gives six default styles, of which 4 and 5 are hypertext.
    fw::TMemIniFile empty;
    // The collection still holds the styles loaded above, where 1 and 2 were hypertext and 4 was
    // not. Loading must replace them, not add to them or keep their values.
    styles.LoadFromINI(empty, section, fw::crHandPoint);
    ASSERT_EQ(styles.Count(), 6);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(styles.Items(i)->Jump, i >= 4) << i;
}

TEST(TextStyleIni, ACountOutOfBoundsChangesNothing)
{
    auto sheet = NewSheet();
    for (const char* count : {"-1", "2000000000"}) {
        fw::TMemIniFile ini;
        ini.WriteString(section, u"FontsCount", fw::UnicodeString(count, count + std::strlen(count)));
        // The count has to be checked before the old styles are removed. Both bad counts run
        // against the same sheet, so damage from the first would also show in the second pass.
        EXPECT_THROW(sheet->TextStyles()->LoadFromINI(ini, section, fw::crHandPoint), EFolianError) << count;
        EXPECT_EQ(sheet->TextStyles()->Count(), 6);
        EXPECT_EQ(sheet->TextStyles()->Items(1)->StyleName, u"Heading");
    }
}
