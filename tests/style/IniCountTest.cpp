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
