// The theme's fonts and colours, the document's colour mapping and settings, and the core properties.

#include "DocxReading.h"

#include <gtest/gtest.h>

namespace folian {
namespace {

using testing::Body;
using testing::DocxPackage;
using testing::DocxReading;

// The entries cover the odd cases: a system colour with and without a last colour, an entry in a
// foreign namespace, an entry without a colour and lower-case digits. The minor font has no Latin
// face.
const std::string Theme = testing::Part("a:theme",
    R"(<a:themeElements><a:clrScheme name="x">)"
    R"(<a:dk1><a:sysClr val="windowText" lastClr="111111"/></a:dk1><a:lt1><a:sysClr val="window"/></a:lt1>)"
    R"(<a:dk2><a:srgbClr val="222222"/></a:dk2><x:lt2 xmlns:x="urn:x"><a:srgbClr val="333333"/></x:lt2>)"
    R"(<a:accent1><a:srgbClr val="4472C4"/></a:accent1><a:accent2/><a:hlink><a:srgbClr val="0000ff"/></a:hlink>)"
    R"(</a:clrScheme><a:fontScheme name="x"><a:majorFont><a:latin typeface="Major"/><a:ea typeface="MajorEA"/>)"
    R"(<a:font script="Jpan" typeface="Ignored"/></a:majorFont><a:minorFont><a:cs typeface="MinorCS"/></a:minorFont>)"
    R"(</a:fontScheme></a:themeElements>)");

// Looks a name up in the mapping, where the colour is kept as the integer beside the name. A
// missing name fails the check and gives 0, which differs from the opaque colours the tests
// expect.
fw::TAlphaColor Mapped(const DocxReading& reading, fw::UnicodeView name)
{
    const TQXStringList& mapping = reading.Reader->ColorSchemeMapping();
    const int index = mapping.IndexOfUnicodeString(name);
    EXPECT_GE(index, 0) << fw::UnicodeToUtf8(name);
    return index < 0 ? 0 : static_cast<fw::TAlphaColor>(mapping.GetIntObject(index));
}

TEST(DocxTheme, SchemeColoursAndTheirMapping)
{
    DocxReading reading;
    DocxPackage package = DocxPackage::Minimal(Body(""));
    package.Set("word/theme/theme1.xml", Theme);
    package.Set("word/settings.xml", testing::Settings(R"(<w:clrSchemeMapping w:bg1="dark1" w:t1="light1"/>)"));
    ASSERT_EQ(reading.Read(package), qxdocxreOK);

    const TQXStringList& scheme = reading.Reader->ColorScheme();
    std::vector<std::string> names;
    for (int i = 0; i < scheme.Count(); ++i)
        names.push_back(fw::UnicodeToUtf8(scheme.GetUnicodeString(i)));
    // Another prefix and an entry without a colour add nothing; system colours fall back to their last colour.
    EXPECT_EQ(names, (std::vector<std::string>{"dark1", "light1", "dark2", "accent1", "hyperlink"}));
    // The colour comes from lastClr, not from the name windowText. The light colour has no
    // lastClr, so the system colour "window" gives white.
    EXPECT_EQ(scheme.GetIntObject(0), 0xFF111111);
    EXPECT_EQ(scheme.GetIntObject(1), 0xFFFFFFFF);

    // The mapping holds long and short names side by side, such as background1 and bg1, so it has
    // more entries than the scheme.
    EXPECT_EQ(reading.Reader->ColorSchemeMapping().Count(), 24);
    // The settings swap the pair: bg1 points to dark1 and t1 to light1, so the background is the
    // dark colour and the text the white one.
    EXPECT_EQ(Mapped(reading, u"background1"), 0xFF111111);
    EXPECT_EQ(Mapped(reading, u"bg1"), 0xFF111111);
    EXPECT_EQ(Mapped(reading, u"text1"), 0xFFFFFFFF);
    EXPECT_EQ(Mapped(reading, u"dark2"), 0xFF222222);
    // The theme's lt2 was skipped for its namespace, so a built-in default stands in. The same
    // happens to followedHyperlink, which the theme does not contain.
    EXPECT_EQ(Mapped(reading, u"lt2"), 0xFFE7E6E6);
    EXPECT_EQ(Mapped(reading, u"Accent1"), 0xFF4472C4);
    EXPECT_EQ(Mapped(reading, u"hyperlink"), 0xFF0000FF);
    EXPECT_EQ(Mapped(reading, u"followedHyperlink"), 0xFF954F72);

    EXPECT_EQ(reading.Reader->MajorFont().FLatin, u"Major");
    // The typeface listed for a single script does not replace the East Asian one.
    EXPECT_EQ(reading.Reader->MajorFont().FEA, u"MajorEA");
    EXPECT_EQ(reading.Reader->MinorFont().FCS, u"MinorCS");

    // Settings without a theme still give a full mapping, built from default colours. Without
    // settings the mapping stays empty.
    DocxReading bare;
    ASSERT_EQ(bare.Read(DocxPackage::Minimal(Body("")).Set("word/settings.xml", testing::Settings(""))), qxdocxreOK);
    EXPECT_EQ(Mapped(bare, u"accent1"), 0xFF4472C4);
    DocxReading none;
    ASSERT_EQ(none.Read(DocxPackage::Minimal(Body(""))), qxdocxreOK);
    EXPECT_EQ(none.Reader->ColorSchemeMapping().Count(), 0);
}

TEST(DocxTheme, SettingsAndCoreProperties)
{
    struct Case {
        const char* Settings;
        TQXRTFZoomKind Zoom;
        int Scale;
        bool Mirror;
        bool Facing;
    };
    // A percentage that is missing or is not a number leaves the scale at 100. The two flags
    // follow the usual on/off rule: an element without a value is on, and a missing element is
    // off.
    const Case cases[] = {
        {R"(<w:zoom w:val="bestFit" w:percent="120"/><w:mirrorMargins/><w:evenAndOddHeaders w:val="1"/>)",
            rtf_zk_BestFit, 120, true, true},
        {R"(<w:zoom w:val="fullPage" w:percent="x"/><w:mirrorMargins w:val="0"/>)", rtf_zk_FullPage, 100, false, false},
        {R"(<w:zoom w:val="none" w:percent="80"/><w:evenAndOddHeaders w:val="false"/>)", rtf_zk_None, 80, false, false},
        {"", rtf_zk_None, 100, false, false},
    };
    for (const Case& c : cases) {
        // A fresh reading for each case keeps the zoom and flags of one case out of the next,
        // which matters most for the empty settings.
        DocxReading reading;
        ASSERT_EQ(reading.Read(DocxPackage::Minimal(Body("")).Set("word/settings.xml", testing::Settings(c.Settings))),
            qxdocxreOK);
        const TQXRTFDocProperties& props = reading.Reader->DocProps();
        EXPECT_EQ(props.ZoomKind, c.Zoom) << c.Settings;
        EXPECT_EQ(props.ViewScale, c.Scale) << c.Settings;
        EXPECT_EQ(props.MirrorMargins, c.Mirror) << c.Settings;
        EXPECT_EQ(props.FacingPages, c.Facing) << c.Settings;
    }

    DocxReading reading;
    // An empty title has to be read as an empty string, and the entity in the creator's name has
    // to arrive as a plain ampersand.
    const std::string core = std::string(testing::XmlDeclaration)
        + R"(<cp:coreProperties xmlns:cp="http://schemas.openxmlformats.org/package/2006/metadata/core-properties")"
          R"( xmlns:dc="http://purl.org/dc/elements/1.1/"><dc:title></dc:title><dc:creator>A &amp; B</dc:creator>)"
          R"(<dc:description>Notes</dc:description></cp:coreProperties>)";
    ASSERT_EQ(reading.Read(DocxPackage::Minimal(Body("")).Set("docProps/core.xml", core)), qxdocxreOK);
    EXPECT_EQ(reading.Reader->DocProps().Title, u"");
    EXPECT_EQ(reading.Reader->DocProps().Author, u"A & B");
    EXPECT_EQ(reading.Reader->DocProps().Comments, u"Notes");
}

} // namespace
} // namespace folian
