// Counts of items in style-sheet INI files: a count may name items without keys, which take their defaults,
// but a negative or huge one fails the load.

#include "style/fmxQXStyle.Ini.h"

#include "foundation/fmxQXTypes.h"
#include "framework/core/fwIniFile.h"
#include "framework/core/fwStrUtils.h"
#include "style/fmxQXStyle.h"

#include <gtest/gtest.h>

using namespace folian;

namespace {

fw::Owned<fw::TMemIniFile> Ini(fw::UnicodeView text)
{
    auto ini = fw::Make<fw::TMemIniFile>();
    ini->SetText(text);
    return ini;
}

/// Ten list styles that each declare `levels` levels, and nothing else.
fw::UnicodeString TenListsOfLevels(int levels)
{
    fw::UnicodeString text = u"[Style]\nListCount=10\n";
    for (int i = 0; i < 10; ++i)
        text += u"ListLevelsCount" + fw::IntToStr(i) + u"=" + fw::IntToStr(levels) + u"\n";
    return text;
}

} // namespace

TEST(IniCount, ANegativeOrHugeCountFailsTheLoad)
{
    const fw::UnicodeView files[] = {
        u"[Style]\nParasCount=100001\n",
        u"[Style]\nFontsCount=-1\n",
        u"[Style]\nListCount=2147483647\n",
        u"[Style]\nSTItemCount=100001\n",
        u"[Style]\nParaTabTabCount0=100001\n",
        u"[Style]\nListCount=1\nListLevelsCount0=100001\n",
    };
    for (fw::UnicodeView text : files) {
        SCOPED_TRACE(fw::UnicodeToUtf8(text));
        auto sheet = fw::Make<TQXStyle>(nullptr);
        sheet->SetSelColor(0xFF123456);
        EXPECT_THROW(sheet->LoadFromINI(*Ini(text), u"Style"), EFolianError);
        EXPECT_EQ(sheet->SelColor(), 0xFF123456u) << "the sheet is left as it was";
        EXPECT_EQ(sheet->ParaStyles()->Count(), 2);
    }
}

TEST(IniCount, CountsThatTheSectionBacksLoad)
{
    auto sheet = fw::Make<TQXStyle>(nullptr);
    sheet->LoadFromINI(*Ini(u"[Style]\nListCount=2\nListStyleName0=a\nListStyleName1=b\n"), u"Style");
    EXPECT_EQ(sheet->ListStyles()->Count(), 2);
    // A missing count, or one equal to the default, needs no keys behind it.
    sheet->LoadFromINI(*Ini(u"[Style]\nParasCount=2\n"), u"Style");
    EXPECT_EQ(sheet->ParaStyles()->Count(), 2);
    EXPECT_EQ(sheet->TextStyles()->Count(), 6);
    EXPECT_EQ(QXReadIniCount(*Ini(u""), u"Style", u"FontsCount", 6), 6);
}

TEST(IniCount, ItemsWithoutKeysTakeTheirDefaults)
{
    auto sheet = fw::Make<TQXStyle>(nullptr);
    sheet->LoadFromINI(*Ini(u"[Style]\nFontsCount=3\n"), u"Style");
    ASSERT_EQ(sheet->TextStyles()->Count(), 3);
    EXPECT_EQ(sheet->TextStyles()->Items(2)->Size(), sheet->TextStyles()->Items(0)->Size());
    sheet->LoadFromINI(*Ini(u"[Style]\nListCount=3\nListStyleName0=a\n"), u"Style");
    ASSERT_EQ(sheet->ListStyles()->Count(), 3);
    EXPECT_EQ(sheet->ListStyles()->Items(0)->StyleName, u"a");
}

// Counts nest: each list style counts its levels and each paragraph style or style template its tab stops.
// Their sum over one collection is held to the same bound, so that a few hundred bytes cannot ask for a
// million items.
TEST(IniCount, NestedCountsThatAddUpBeyondTheBoundFailTheLoad)
{
    const struct {
        const char* Name;
        fw::UnicodeString Text;
        fw::UnicodeView Key;
    } files[] = {
        {"ten lists of 100000 levels", TenListsOfLevels(100000), u"ListLevelsCount1"},
        {"levels", u"[Style]\nListCount=3\nListLevelsCount0=1\nListLevelsCount2=100000\n", u"ListLevelsCount2"},
        {"tab stops", u"[Style]\nParasCount=2\nParaTabTabCount0=60000\nParaTabTabCount1=60000\n", u"ParaTabTabCount1"},
        {"template tab stops", u"[Style]\nSTItemCount=2\nST0ParaTabTabCount=60000\nST1ParaTabTabCount=60000\n",
            u"ST1ParaTabTabCount"},
    };
    for (const auto& file : files) {
        SCOPED_TRACE(file.Name);
        auto sheet = fw::Make<TQXStyle>(nullptr);
        sheet->SetSelColor(0xFF123456);
        try {
            sheet->LoadFromINI(*Ini(file.Text), u"Style");
            ADD_FAILURE() << "the file loaded";
        } catch (const EFolianError& e) {
            EXPECT_EQ(fw::Utf8ToUnicode(e.what()), u"Invalid value of property " + fw::UnicodeString(file.Key));
        }
        EXPECT_EQ(sheet->SelColor(), 0xFF123456u) << "the sheet is left as it was";
        EXPECT_EQ(sheet->ListStyles()->Count(), 0);
        EXPECT_EQ(sheet->ParaStyles()->Count(), 2);
        EXPECT_EQ(sheet->ParaStyles()->Items(0)->Tabs()->Count(), 0);
    }
}

TEST(IniCount, SparseNestedCountsWithinTheBoundLoad)
{
    auto sheet = fw::Make<TQXStyle>(nullptr);
    sheet->LoadFromINI(*Ini(u"[Style]\nListCount=2\nListLevelsCount0=3\nListLevelsCount1=9\n"
                            u"ParasCount=2\nParaTabTabCount1=4\nParaTab1TabPos3=720\n"
                            u"STItemCount=1\nST0ParaTabTabCount=2\n"),
        u"Style");
    ASSERT_EQ(sheet->ListStyles()->Count(), 2);
    EXPECT_EQ(sheet->ListStyles()->Items(0)->Levels()->Count(), 3);
    EXPECT_EQ(sheet->ListStyles()->Items(1)->Levels()->Count(), 9);
    EXPECT_EQ(sheet->ListStyles()->Items(1)->Levels()->Items(8)->FirstIndent, 10) << "a level without keys";
    ASSERT_EQ(sheet->ParaStyles()->Items(1)->Tabs()->Count(), 4);
    EXPECT_EQ(sheet->ParaStyles()->Items(1)->Tabs()->Items(3)->Position(), 720);
    ASSERT_EQ(sheet->StyleTemplates()->Count(), 1);
    EXPECT_EQ(sheet->StyleTemplates()->Items(0)->ParaStyle()->Tabs()->Count(), 2);
    // Up to the bound itself.
    sheet->LoadFromINI(*Ini(u"[Style]\nParaTabTabCount0=40000\nParaTabTabCount1=60000\n"), u"Style");
    EXPECT_EQ(sheet->ParaStyles()->Items(1)->Tabs()->Count(), 60000);
}
