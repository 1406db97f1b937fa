/*
 * Saves paragraph styles to ini keys, loads them back and compares both the key text and the
 * resulting styles. Tests fill a fresh sheet and save its style collection, or a single style, to
 * an in-memory ini; Keys then shows exactly what was written. Loading goes into a second sheet, so
 * a match can only come through the keys. The later tests feed in damaged values and counts, and
 * finally pass a whole sheet through a file on disk.
 */
#include "style/fmxQXStyle.h"

#include "framework/core/fwIniFile.h"
#include "framework/core/fwStringList.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include <unistd.h>

using namespace folian;

namespace {

constexpr fw::UnicodeView Section = u"Styles";

/// The keys and values of the section.
std::map<std::u16string, std::u16string> Keys(const fw::TMemIniFile& ini)
{
    // Gives back a sorted map, so whole-section comparisons don't depend on the order in which
    // keys were written, and an unexpected extra key fails them too.
    fw::TStringList names;
    ini.ReadSection(Section, names);
    std::map<std::u16string, std::u16string> keys;
    for (int i = 0; i < names.Count(); ++i)
        keys[names[i]] = ini.ReadString(Section, names[i], u"");
    return keys;
}

void ExpectSameStyles(const TParaInfos& a, const TParaInfos& b)
{
    // A fatal assertion leaves only this helper: it keeps the loop from indexing past the shorter
    // collection, but the calling test goes on.
    ASSERT_EQ(a.Count(), b.Count());
    for (int i = 0; i < a.Count(); ++i) {
        EXPECT_TRUE(a.Items(i)->IsEqual(*b.Items(i), {})) << i;
        EXPECT_EQ(a.Items(i)->StyleName, b.Items(i)->StyleName) << i;
    }
}

} // namespace

TEST(ParaIni, DefaultStylesWriteOnlyTheirNames)
{
    auto sheet = fw::Make<TQXStyle>(nullptr);
    // Left is what loading assumes when the key is missing, as checked below; with it no alignment
    // key is due for style 1.
    sheet->ParaStyles()->Items(1)->Alignment = qxaLeft;
    fw::TMemIniFile ini;
    sheet->ParaStyles()->SaveToINI(ini, Section);
    EXPECT_EQ(Keys(ini),
        (std::map<std::u16string, std::u16string>{
            {u"ParasCount", u"2"}, {u"ParaStyleName0", u"Paragraph Style"}, {u"ParaStyleName1", u"Centered"}}));

    // Without any key: two styles with the defaults.
    auto copy = fw::Make<TQXStyle>(nullptr);
    // The second style's name changes from "Centered" to the default, which shows that loading
    // replaces the styles already there even when the section is empty.
    copy->ParaStyles()->LoadFromINI(fw::TMemIniFile(), Section);
    ASSERT_EQ(copy->ParaStyles()->Count(), 2);
    EXPECT_EQ(copy->ParaStyles()->Items(1)->StyleName, u"Paragraph Style");
    EXPECT_EQ(copy->ParaStyles()->Items(1)->Alignment, qxaLeft);
}

TEST(ParaIni, KeysOfAStyleAndBack)
{
    auto sheet = fw::Make<TQXStyle>(nullptr);
    TParaInfo& para = *sheet->ParaStyles()->Items(0);
    para.SetSpaceBefore(10);
    para.Border()->Style = qxbDouble;
    para.Border()->Color = 0xFFFF0000;
    para.Border()->VisibleBorders()->SetValues(false, false, false, true);
    TQXTabInfo* tab = para.Tabs()->Add();
    tab->SetPosition(720);
    tab->Align = qxtaRight;
    fw::TMemIniFile ini;
    sheet->ParaStyles()->SaveToINI(ini, Section);
    auto keys = Keys(ini);
    // Colours are written as signed 32-bit numbers: 0xFFFF0000 becomes -65536. Enumerations go out
    // as ordinals and false as "No". In a tab key the first number is the style and the last one
    // the stop.
    const std::pair<const char16_t*, const char16_t*> expected[]
        = {{u"ParaSpaceBefore0", u"10"}, {u"ParaBorderStyle0", u"2"}, {u"ParaBorderColor0", u"-65536"},
            {u"ParaBorderVisibleLeft0", u"No"}, {u"ParaBorderVisibleRight0", u"No"}, {u"ParaBorderVisibleTop0", u"No"},
            {u"ParaTabTabCount0", u"1"}, {u"ParaTab0TabPos0", u"720"}, {u"ParaTab0TabAlign0", u"1"}};
    for (auto [key, value] : expected)
        EXPECT_EQ(keys[key], value) << fw::UnicodeString(key).size();
    // The bottom side is still visible and the stop has no leader set; values at their defaults
    // get no key.
    EXPECT_FALSE(keys.contains(u"ParaBorderVisibleBottom0"));
    EXPECT_FALSE(keys.contains(u"ParaTab0TabLeader0"));

    // Everything else that a style holds, and back into a new sheet.
    TParaInfo& other = *sheet->ParaStyles()->Items(1);
    other.FirstIndent = -12;
    other.LeftIndent = 24;
    other.RightIndent = 3;
    other.SetSpaceAfter(7);
    other.LineSpacingType = qxlsLineHeightAtLeast;
    other.LineSpacing = 18;
    other.LastLineAlignment = qxllaJustify;
    other.BiDiMode = qxbdRightToLeft;
    other.OutlineLevel = 4;
    other.Options = {qxpaoNoWrap, qxpaoReadOnly, qxpaoStyleProtect, qxpaoDoNotWantReturns, qxpaoKeepLinesTogether,
        qxpaoKeepWithNext, qxpaoWidowOrphanControl};
    other.Border()->Width = 3;
    other.Border()->InternalWidth = 2;
    other.Border()->BorderOffsets()->SetAll(-1);
    other.Background()->Color = 0x80112233;
    other.Background()->Opacity = 30000;
    other.Background()->BorderOffsets()->Bottom = 9;
    other.NextParaNo = 0;
    other.DefStyleNo = 2;
    other.BaseStyleNo = 0;
    other.Standard = false;
    TQXTabInfo* dotted = other.Tabs()->Add();
    dotted->SetPosition(50);
    dotted->Leader = u"\u00B7";
    // Added last but placed first: stops are numbered by position, so 10 gets index 0 and 50 gets
    // index 1.
    other.Tabs()->Add()->SetPosition(10);
    // Defaults are not written, so a key left from the first save would not be overwritten and
    // could be mistaken for output of the second.
    ini.Clear();
    sheet->ParaStyles()->SaveToINI(ini, Section);
    keys = Keys(ini);
    // Zero is a real style index here, so it has to be written rather than dropped as if it were
    // unset.
    EXPECT_EQ(keys[u"ParaNextParaNo1"], u"0");
    EXPECT_EQ(keys[u"ParaBackgroundOffsetsBottom1"], u"9");
    EXPECT_TRUE(keys.contains(u"ParaTab1TabLeader1_Hex")); // the stop at 50 is the second
    EXPECT_EQ(keys[u"ParaTab1TabPos0"], u"10");

    auto copy = fw::Make<TQXStyle>(nullptr);
    copy->ParaStyles()->Clear();
    copy->ParaStyles()->LoadFromINI(ini, Section);
    ExpectSameStyles(*sheet->ParaStyles(), *copy->ParaStyles());
    EXPECT_EQ(copy->ParaStyles()->Items(1)->Tabs()->Items(1)->Leader, u"\u00B7");
    EXPECT_FALSE(copy->ParaStyles()->Items(1)->Standard);
    EXPECT_EQ(copy->ParaStyles()->Items(1)->BaseStyleNo, 0);
}

TEST(ParaIni, PropertiesChooseTheKeys)
{
    auto sheet = fw::Make<TQXStyle>(nullptr);
    TParaInfo& para = *sheet->ParaStyles()->Items(0);
    para.LineSpacing = 150;
    para.Alignment = qxaRight;
    para.Border()->BorderOffsets()->SetAll(2);
    para.Tabs()->Add()->SetPosition(5);
    fw::TMemIniFile ini;
    // The property name replaces %s, giving keys such as PLineSpacing. Alignment, the tab stop and
    // the other three offsets differ from their defaults too, but stay out because the set doesn't
    // name them. The style name is written although the set doesn't list it.
    para.SaveToINI(ini, Section, u"P%s", {qxpiLineSpacingType, qxpiBorder_BO_Top});
    EXPECT_EQ(Keys(ini),
        (std::map<std::u16string, std::u16string>{
            {u"PStyleName", u"Paragraph Style"}, {u"PLineSpacing", u"150"}, {u"PBorderOffsetsTop", u"2"}}));
}

TEST(ParaIni, DamagedValues)
{
    // Loads the given pairs into a new sheet and hands it to the caller, who must keep it alive
    // while using references to its styles.
    auto read = [](std::initializer_list<std::pair<const char16_t*, const char16_t*>> values) {
        fw::TMemIniFile ini;
        for (auto [key, value] : values)
            ini.WriteString(Section, key, value);
        auto sheet = fw::Make<TQXStyle>(nullptr);
        sheet->ParaStyles()->LoadFromINI(ini, Section);
        return sheet;
    };
    // A bad single value doesn't fail the load; that property alone falls back. The space of -5
    // becomes 0, the alignment 9 becomes left, and the stop at "x" still exists, at position 0.
    auto sheet = read({{u"ParasCount", u"1"}, {u"ParaSpaceBefore0", u"-5"}, {u"ParaAlignment0", u"9"},
        {u"ParaLSType0", u"-1"}, {u"ParaBorderStyle0", u"6"}, {u"ParaTab0TabAlign0", u"4"}, {u"ParaTabTabCount0", u"1"},
        {u"ParaTab0TabPos0", u"x"}});
    TParaInfo& para = *sheet->ParaStyles()->Items(0);
    EXPECT_EQ(para.SpaceBefore(), 0);
    EXPECT_EQ(para.Alignment, qxaLeft);
    EXPECT_EQ(para.LineSpacingType, qxlsPercent);
    EXPECT_EQ(para.Border()->Style, qxbNone);
    ASSERT_EQ(para.Tabs()->Count(), 1);
    EXPECT_EQ(para.Tabs()->Items(0)->Align, qxtaLeft);
    EXPECT_EQ(para.Tabs()->Items(0)->Position(), 0);

    // Counts out of bounds fail the load and leave the styles as they were.
    for (auto [key, value] : {std::pair{u"ParasCount", u"-1"}, {u"ParasCount", u"2000000000"},
             {u"ParaTabTabCount1", u"-3"}, {u"ParaTabTabCount0", u"100001"}}) {
        fw::TMemIniFile ini;
        ini.WriteString(Section, u"ParasCount", u"2");
        // A valid value for style 0, which must not show up afterwards: with the bad tab count in
        // style 1, a load that changed styles as it read would leave level 3 behind.
        ini.WriteString(Section, u"ParaOutlineLevel0", u"3");
        // For the two ParasCount cases this overwrites the good count written above.
        ini.WriteString(Section, key, value);
        auto target = fw::Make<TQXStyle>(nullptr);
        EXPECT_THROW(target->ParaStyles()->LoadFromINI(ini, Section), EFolianError) << fw::UnicodeString(key).size();
        ASSERT_EQ(target->ParaStyles()->Count(), 2);
        EXPECT_EQ(target->ParaStyles()->Items(0)->OutlineLevel, 0);
        EXPECT_EQ(target->ParaStyles()->Items(1)->StyleName, u"Centered");
    }
}

TEST(ParaIni, SheetFileRoundTrip)
{
    auto sheet = fw::Make<TQXStyle>(nullptr);
    TParaInfo& para = *sheet->ParaStyles()->Items(1);
    TQXTabInfo* tab = para.Tabs()->Add();
    tab->SetPosition(720);
    tab->Leader = u"-";
    para.Background()->Color = 0xFF336699;
    para.Border()->Style = qxbTriple;
    // The process id keeps test runs going on at the same time from sharing one file.
    auto path = std::filesystem::temp_directory_path() / ("folian-para-styles-" + std::to_string(::getpid()) + ".ini");
    sheet->SaveINI(path, u"Sheet");
    fw::TMemIniFile file(path);
    EXPECT_EQ(file.ReadString(u"Sheet", u"ParaTab1TabPos0", u""), u"720");

    auto copy = fw::Make<TQXStyle>(nullptr);
    // The saved sheet has the default level and so writes no key for it; loading must reset this
    // 5, not merely apply the keys it finds.
    copy->ParaStyles()->Items(0)->OutlineLevel = 5;
    copy->LoadINI(path, u"Sheet");
    std::filesystem::remove(path);
    ExpectSameStyles(*sheet->ParaStyles(), *copy->ParaStyles());
}
