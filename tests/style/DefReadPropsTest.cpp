/*
 * Checks the default font names, sizes and formatting of TQXDefaultLoadProperties, and how it
 * turns a font family list into one name. Platform-dependent names are tested by changing what
 * fw::Platform() reports before the properties object is constructed. The other tests run on the
 * current platform, so they compare with DefaultFontName() or with names given in the test.
 */
#include "style/fmxQXDefReadProps.h"

#include "framework/core/fwPlatform.h"

#include <gtest/gtest.h>

using namespace folian;

namespace {

/// Poses as another platform for as long as it lives.
struct PlatformScope {
    // Saved is initialised before the body runs, so it holds the previous platform for the
    // destructor to restore.
    explicit PlatformScope(fw::TOSPlatform platform) : Saved(fw::Platform()) { fw::SetPlatform(platform); }
    ~PlatformScope() { fw::SetPlatform(Saved); }
    fw::TOSPlatform Saved;
};

} // namespace

TEST(DefaultLoadProperties, FontsFollowThePlatform)
{
    {
        // The enclosing block ends this scope before the Linux one starts, which therefore saves
        // the original platform and not pfWindows.
        PlatformScope windows(fw::pfWindows);
        TQXDefaultLoadProperties props;
        EXPECT_EQ(props.DefaultFontName(), u"Tahoma");
        EXPECT_EQ(props.GenericFontNames(qxgffSystemUI), u"Segoe UI");
        EXPECT_EQ(props.DefaultUnicodeSymbolFontName(), u"Segoe UI Symbol");
        // The generic keyword is matched whatever its case; otherwise it would be treated as an
        // ordinary family name.
        EXPECT_EQ(props.GetFontName(u"SANS-SERIF"), u"Arial");
        EXPECT_EQ(props.DefaultBulletFontName(), u"Tahoma");
    }
    PlatformScope linux(fw::pfLinux);
    TQXDefaultLoadProperties props;
    EXPECT_EQ(props.DefaultFontName(), u"Liberation Sans");
    EXPECT_EQ(props.DefaultMonoSpacedFontName(), u"DejaVu Sans Mono");
    EXPECT_EQ(props.GenericFontNames(qxgffSystemUI), u"Liberation Sans");
    EXPECT_EQ(props.GenericFontNames(qxgffUIMonospace), u"DejaVu Sans Mono");
    EXPECT_EQ(props.DefaultUnicodeSymbolFontName(), u"Liberation Sans");
    EXPECT_EQ(props.GenericFontNames(qxgffFangsong), u"FangSong");
    props.SetDefaultFontName(u"Other"); // the copies do not follow
    EXPECT_EQ(props.DefaultBulletFontName(), u"Liberation Sans");
    ASSERT_NE(QXDefaultLoadProperties, nullptr);
}

TEST(DefaultLoadProperties, SizesAndFormatting)
{
    TQXDefaultLoadProperties props;
    EXPECT_EQ(props.DefaultFontSizeDouble(), 24);
    EXPECT_EQ(props.DefaultFontSizesDouble(qxfstXXSmall), 16);
    EXPECT_EQ(props.DefaultFontSizesDouble(qxfstXXXLarge), 56);
    // Indexed by the enum's numeric value, so reordering the first six formatting types breaks the
    // loop; index 0 expects 48.
    const int headings[] = {48, 36, 28, 24, 20, 16};
    for (int i = 0; i < 6; ++i) {
        TQXFormattingDefaultItem item = props.DefaultProperties(TQXFormattingType(i));
        EXPECT_EQ(item.FontSizeDouble, headings[i]) << i;
        EXPECT_TRUE(item.Style.Has(fw::fsBold));
        EXPECT_EQ(item.FontName, u"");
        EXPECT_EQ(item.Color, 0xFF000000u);
    }
    TQXFormattingDefaultItem link = props.DefaultProperties(qxftHyperlink);
    EXPECT_EQ(link.FontSizeDouble, 0);
    EXPECT_EQ(link.Color, 0xFF0000FFu);
    EXPECT_EQ(link.Style, fw::TFontStyles{fw::fsUnderline});
    props.SetDefaultFontSizeDouble(20);
    // Heading sizes don't scale with the default: after the change from 24 to 20, a ratio of two
    // would give 40.
    EXPECT_EQ(props.DefaultProperties(qxftH1).FontSizeDouble, 48);
    EXPECT_EQ(props.ListMarkerIndentPix(), 24);
}

TEST(DefaultLoadProperties, FontOfAFamilyList)
{
    TQXDefaultLoadProperties props;
    props.SetGenericFontNames(qxgffSerif, u"SerifFont");
    EXPECT_EQ(props.GetFontName(u"var(--main), Georgia"), u"Georgia");
    EXPECT_EQ(props.GetFontName(u"fancy, serif"), u"Fancy"); // only the first usable entry counts
    EXPECT_EQ(props.GetFontName(u"serif"), u"SerifFont");
    EXPECT_EQ(props.GetFontName(u""), props.DefaultFontName());
    // Both entries are var() references, so nothing usable remains and the result is the same as
    // for an empty list.
    EXPECT_EQ(props.GetFontName(u"VAR(--a),var(--b)"), props.DefaultFontName());

    TQXGenericFontFamily family = qxgffQXDefault;
    EXPECT_TRUE(TQXDefaultLoadProperties::GetGenericFontFamily(u"qx:bullets", family));
    EXPECT_EQ(family, qxgffQXBullets);
    EXPECT_TRUE(TQXDefaultLoadProperties::GetGenericFontFamily(u"Serif", family));
    EXPECT_EQ(family, qxgffSerif);
    // The variable still holds qxgffSerif here, so the next check proves that the empty name
    // really wrote a result.
    EXPECT_TRUE(TQXDefaultLoadProperties::GetGenericFontFamily(u"", family));
    EXPECT_EQ(family, qxgffQXDefault);
    EXPECT_FALSE(TQXDefaultLoadProperties::GetGenericFontFamily(u"serif2", family));
    EXPECT_EQ(TQXDefaultLoadProperties::GenericFontFamilyNames(qxgffUIRrounded), u"ui-rounded");
}
