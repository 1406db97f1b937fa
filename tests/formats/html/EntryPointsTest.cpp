// Reading pages into a viewer: from streams and files, appended to what is there, the strict XHTML check
// that a file's name asks for, detection among the other formats, and the import settings of the root.

#include "HtmlLoaderFixture.h"
#include "viewer/ViewerFixture.h"

#include "document/fmxQXDataRootPropsEx.h"
#include "document/fmxQXDocParams.h"
#include "formats/html/fmxQXHtmlReadProps.h"
#include "framework/core/fwStream.h"
#include "graphics/fmxQXGraphicsFM.h"
#include "items/fmxQXItem.Pictures.h"
#include "style/fmxQXStyle.TextStyles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace folian::testing {
namespace {

// Gives each test a viewer with its style sheet already set and a temporary folder of its own.
// Loads append to the document, so a test that loads several pages calls Clear between them unless
// it wants them joined.
class HTMLEntryPointsTest : public ViewerTest {
protected:
    HTMLEntryPointsTest() { Viewer->SetStyle(Style.get()); }

    // Writing leaves the position at the end, so the stream is rewound for the reader to start at
    // the first byte.
    static void Fill(fw::TMemoryStream& stream, std::string_view bytes)
    {
        stream.WriteBuffer(bytes.data(), static_cast<std::int64_t>(bytes.size()));
        stream.SetPosition(0);
    }

    bool LoadPage(std::string_view page, TQXCodePage codePage = 0)
    {
        fw::TMemoryStream stream;
        Fill(stream, page);
        return Viewer->LoadHTMLFromStream(stream, {}, codePage);
    }

    std::string Show() { return ShowItems(*Viewer->QXData()); }

    // Binary mode keeps the bytes exactly as given. The temporary ofstream closes at the end of
    // its statement, so the file is complete before its path is returned.
    std::filesystem::path WriteFile(const std::string& name, std::string_view bytes)
    {
        const auto path = Folder / name;
        std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return path;
    }

    // The folder is named after the running test, which keeps the tests' files apart. GoogleTest
    // has already set the current test when it constructs the fixture, so the pointer is not null
    // here.
    const std::filesystem::path Folder = [] {
        auto folder = std::filesystem::temp_directory_path()
            / ("folian-html-entry-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::create_directories(folder);
        return folder;
    }();
    // Runs after a failed ASSERT too, so no files stay behind. Folder is still valid here because
    // members are destroyed after the destructor's body.
    ~HTMLEntryPointsTest() override { std::filesystem::remove_all(Folder); }
};

TEST_F(HTMLEntryPointsTest, APageLoadsAsParagraphsWithItsStyles)
{
    // The first paragraph becomes two items, "one " and the bold "two", which Show joins because
    // they share a paragraph. Items 0 and 1 below are those two.
    ASSERT_TRUE(LoadPage("<html><head><title>T</title></head><body><p>one <b>two</b></p><p>three</p></body></html>"));
    EXPECT_EQ(Show(), "one two|three");
    ASSERT_EQ(Viewer->GetItemText(1), u"two");
    EXPECT_TRUE(Style->TextStyles()->Items(Viewer->GetItemStyle(1))->Style.Has(fw::fsBold));
    EXPECT_FALSE(Style->TextStyles()->Items(Viewer->GetItemStyle(0))->Style.Has(fw::fsBold));
}

TEST_F(HTMLEntryPointsTest, LoadingAppendsToTheDocument)
{
    // The page's first paragraph must start a new one and not run on from "old".
    Viewer->AddNL(u"old", 0, 0);
    ASSERT_TRUE(LoadPage("<p>new</p><p>last</p>"));
    EXPECT_EQ(Show(), "old|new|last");
}

TEST_F(HTMLEntryPointsTest, XHTMLIsToldByTheExtension)
{
    // Only the last extension of the file name counts, in any case, and "xml" counts as well. A
    // name without a dot, an inner extension and a dot in the folder's name all give false.
    const struct {
        std::u16string_view Name;
        bool XHTML;
    } cases[] = {
        {u"page.xhtml", true},
        {u"page.XHTML", true},
        {u"/dir/page.Xml", true},
        {u"page.html", false},
        {u"page.htm", false},
        {u"xhtml", false},
        {u"page.xhtml.bak", false},
        {u"/dir.xhtml/page", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TCustomQXData::IsXHTMLExtension(c.Name), c.XHTML) << std::string(c.Name.begin(), c.Name.end());
}

// An XHTML page that is not well-formed fails the strict check; which files get it follows the setting and,
// by default, the file's name.
TEST_F(HTMLEntryPointsTest, TheStrictCheckFollowsTheSettingAndTheName)
{
    // The stray "</b>" makes the page ill-formed, yet the lenient reading accepts it. The load
    // result therefore shows whether the strict check ran.
    constexpr std::string_view page = "<?xml version=\"1.0\"?><html><body><p>one</p><p>two</b></p></body></html>";
    const auto xhtml = WriteFile("page.XHTML", page);
    const auto html = WriteFile("page.htm", page);
    const struct {
        TQXXHTMLCheck Check;
        bool XHTMLLoads;
        bool HTMLLoads;
    } cases[] = {
        {qxxhtmlcAuto, false, true},
        {qxxhtmlcNo, true, true},
        {qxxhtmlcYes, false, false},
    };
    // Auto rejects the page only under the .XHTML name, No accepts both files and Yes rejects
    // both.
    for (const auto& c : cases) {
        Viewer->HTMLReadProperties()->SetXHTMLCheck(c.Check);
        Viewer->Clear();
        EXPECT_EQ(Viewer->LoadHTML(xhtml.u16string(), 0), c.XHTMLLoads) << int(c.Check);
        Viewer->Clear();
        EXPECT_EQ(Viewer->LoadHTML(html.u16string(), 0), c.HTMLLoads) << int(c.Check);
    }
    EXPECT_FALSE(Viewer->LoadHTML((Folder / "missing.html").u16string(), 0));
}

TEST_F(HTMLEntryPointsTest, AFilesFolderIsTheBaseOfItsPictures)
{
    fw::TBitmap bitmap(4, 2);
    bitmap.Clear(0xFF0000FF);
    bitmap.SaveToFile((Folder / "dot.png").string(), "png");
    // The source is a bare file name, so the picture is found only if the page's own folder serves
    // as the base.
    const auto page = WriteFile("page.html", "<p>a<img src=\"dot.png\" width=8>b</p>");
    ASSERT_TRUE(Viewer->LoadHTML(page.u16string(), 0));
    EXPECT_EQ(Show(), "a#b");
    auto* picture = dynamic_cast<TQXGraphicItemInfo*>(Viewer->QXData()->GetItem(1));
    ASSERT_TRUE(picture);
    // The bitmap keeps its 4 by 2 pixels while the item takes the size to show. With only width=8
    // given, the height follows the proportions: 2 * 8 / 4 = 4.
    EXPECT_EQ(picture->GetImage()->Width(), 4) << "the picture itself, not a placeholder";
    EXPECT_EQ(picture->ImageWidth, 8);
    EXPECT_EQ(picture->ImageHeight, 4);
}

TEST_F(HTMLEntryPointsTest, DetectionFindsPagesIn8BitAndUTF16)
{
    constexpr std::string_view page = "<!doctype html><html><body>h\xc3\xa9llo</body></html>";
    // Starts with the little-endian byte order mark. Adding a zero byte after each character makes
    // UTF-16, which also works for E9, since U+00E9 has the same value.
    std::string utf16 = "\xFF\xFE";
    for (char c : std::string_view("<html><body>h\xe9llo</body></html>"))
        utf16 += std::string{c, '\0'};
    const struct {
        std::string Bytes;
        bool Unicode;
    } cases[] = {{std::string(page), false}, {utf16, true}};
    for (const auto& c : cases) {
        Viewer->AddNL(u"old content", 0, 0);
        fw::TMemoryStream stream;
        Fill(stream, c.Bytes);
        // Starts as the opposite of the expected answer, as format starts at qxlfOther, so a load
        // that sets neither fails the checks.
        bool unicode = !c.Unicode;
        TQXLoadFormat format = qxlfOther;
        EXPECT_TRUE(Viewer->LoadFromStreamEx(
            stream, qxynaAuto, {qxlfText, qxlfHTML, qxlfRTF, qxlfQXF, qxlfDocX}, unicode, format, {}, -1));
        EXPECT_EQ(format, qxlfHTML);
        EXPECT_EQ(unicode, c.Unicode);
        EXPECT_EQ(Show(), "h\xc3\xa9llo") << "the load replaces the document";
    }
    // Without HTML among the formats the page is text.
    fw::TMemoryStream stream;
    Fill(stream, page);
    bool unicode = false;
    TQXLoadFormat format = qxlfOther;
    // 65001 is the UTF-8 code page. The same bytes were taken for HTML above, so the list of
    // allowed formats alone changes the outcome.
    EXPECT_TRUE(Viewer->LoadFromStreamEx(stream, qxynaNo, {qxlfText}, unicode, format, {}, 65001));
    EXPECT_EQ(format, qxlfText);
}

TEST_F(HTMLEntryPointsTest, TheTitleAndMetaFillTheParametersOnlyWhenAsked)
{
    // Mixes a quoted and an unquoted meta name, one of them capitalised. The description ends up
    // in Comments.
    constexpr std::string_view page = "<html><head><title>The title</title><meta name=\"Author\" content=\"Ann\">"
                                      "<meta name=description content=\"About\"></head><body>text</body></html>";
    ASSERT_TRUE(LoadPage(page));
    EXPECT_EQ(Viewer->DocParameters()->Title, u"");
    Viewer->Clear();
    // The first load left the title empty, so reading parameters is off by default. Afterwards the
    // body must still be just "text", with no title in it.
    Viewer->HTMLReadProperties()->SetReadDocParameters(true);
    ASSERT_TRUE(LoadPage(page));
    EXPECT_EQ(Viewer->DocParameters()->Title, u"The title");
    EXPECT_EQ(Viewer->DocParameters()->Author, u"Ann");
    EXPECT_EQ(Viewer->DocParameters()->Comments, u"About");
    EXPECT_EQ(Show(), "text");
}

// The settings belong to the root properties: the viewer copies into them, and freeing them frees the
// loader that read them, so the next load makes both again.
TEST_F(HTMLEntryPointsTest, TheSettingsLiveInTheRootProperties)
{
    TQXDataRootProperties* root = Viewer->RootProperties();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(Viewer->HTMLReadProperties(), root->GetHTMLReadProperties());
    TQXHTMLReaderProperties settings;
    settings.SetSkipHiddenText(false);
    // The viewer and the root share one settings object, checked above. The local one is only
    // copied from, so its lifetime does not matter to the viewer.
    Viewer->SetHTMLReadProperties(&settings);
    EXPECT_FALSE(root->GetHTMLReadProperties()->SkipHiddenText());
    ASSERT_TRUE(LoadPage("<p>a<span style=\"display:none\">hidden</span></p>"));
    EXPECT_EQ(Show(), "ahidden");

    // Null drops the changed settings. The next HTMLReadProperties call makes new ones in which
    // hidden text is skipped, so the same page now shows only "a".
    Viewer->SetHTMLReadProperties(nullptr);
    EXPECT_TRUE(Viewer->HTMLReadProperties()->SkipHiddenText()) << "made again with the defaults";
    Viewer->Clear();
    ASSERT_TRUE(LoadPage("<p>a<span style=\"display:none\">hidden</span></p>"));
    EXPECT_EQ(Show(), "a");
}

} // namespace
} // namespace folian::testing
