// Pictures, inline SVG, the math hook and horizontal lines; and the files a page may name.

#include "HtmlLoaderFixture.h"

#include "graphics/fmxQXGrHandler.h"
#include "graphics/fmxQXGraphicsFM.h"
#include "items/fmxQXItem.Break.h"
#include "items/fmxQXItem.Pictures.h"
#include "items/fmxQXItem.Rect.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace folian {
namespace {

using testing::HtmlDoc;
using testing::Page;

// Makes small PNG pictures, as data URLs or as files in a temporary folder, names them in pages
// and checks the items that the loader builds. The width of an image tells which one was loaded:
// each test picture has a known width, and a refused file shows the width of the style sheet's
// invalid picture. The file tests load the same sources with and without leave to read any local
// file, to show which refusals that setting lifts. Inline SVG, math and horizontal lines follow
// the same pattern of one load and a look at the resulting items. The math hook is global, so the
// test that sets it also clears it.
std::string PngDataUrl(int width, int height)
{
    auto bitmap = QXGraphicHandler().CreateBitmap(width, height, true, 0xFF336699);
    auto png = QXGraphicHandler().GraphicToPng(bitmap.get());
    return QXGraphicHandler().EncodeBase64Image(png.get());
}

TQXGraphicItemInfo* PictureAt(HtmlDoc& doc, int itemNo)
{
    // Gives null when the item is of another class, so a caller that follows the result directly
    // relies on the page having made a picture there.
    return dynamic_cast<TQXGraphicItemInfo*>(doc.Doc->GetItem(itemNo));
}

TEST(HtmlLoaderPictures, SizeKeepsTheProportions)
{
    HtmlDoc doc;
    // The style sheet counts in pixels here, so the sizes in the page can be compared as they
    // stand.
    doc.Style().SetUnits(qxstuPixels);
    const std::string url = PngDataUrl(400, 300);
    // The picture is 400 by 300. A width of 200 alone gives a height of 200 * 300 / 400 = 150, and
    // a height of 30 alone gives a width of 30 * 400 / 300 = 40. The third has no size in the
    // page, and its ImageWidth stays 0.
    ASSERT_TRUE(doc.Load(Page("<img src='" + url + "' width=200 alt='A' title='T'><a href='u'><img src='" + url
        + "' style='height:30px'></a><img src='" + url + "'>")));
    ASSERT_EQ(doc.Show(), "###");
    TQXGraphicItemInfo* first = PictureAt(doc, 0);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->ImageWidth, 200);
    EXPECT_EQ(first->ImageHeight, 150);
    EXPECT_EQ(first->Alt, u"A");
    EXPECT_EQ(first->Hint, u"T");
    // A picture inside a link becomes a hot picture, and the target goes into its Tag as it does
    // for linked text.
    EXPECT_EQ(doc.Doc->GetItem(1)->StyleNo, qxikHotPicture);
    EXPECT_EQ(doc.Doc->GetItem(1)->Tag, u"u");
    EXPECT_EQ(PictureAt(doc, 1)->ImageWidth, 40);
    EXPECT_EQ(PictureAt(doc, 2)->ImageWidth, 0);
}

TEST(HtmlLoaderPictures, OnlyRegularFilesAreOpened)
{
    // The process id in the name keeps test runs at the same time out of each other's folder.
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("htmlpics-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    const std::filesystem::path fifo = dir / "fifo.png";
    // Nothing ever writes to this pipe, so a loader that opened it for plain reading would hang
    // and not merely fail.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    {
        auto bitmap = QXGraphicHandler().CreateBitmap(4, 2, true, 0xFF000000);
        auto png = QXGraphicHandler().GraphicToPng(bitmap.get());
        TQXGraphicHandler::SaveToFile(*png, dir / "a b.png");
    }
    // The same picture with zeros after it, over the bound (sparse, so no disk).
    std::filesystem::copy_file(dir / "a b.png", dir / "huge.png");
    // 65 << 20 is 68157440 bytes. The file still begins with a whole picture, so its size is the
    // one reason to refuse it.
    std::filesystem::resize_file(dir / "huge.png", std::uintmax_t{65} << 20);
    const TQXUnicodeString base = fw::Utf8ToUnicode(dir.string() + "/");
    HtmlDoc doc;
    ASSERT_TRUE(doc.Load(Page("<img src='a%20b.png'><img src='missing.png'><img src='/dev/zero'>"
                              "<img src='fifo.png'><img src='huge.png'>"),
        base));
    // A source that cannot be used still leaves a picture item, so all five show up and the
    // indexes below match the order in the page.
    ASSERT_EQ(doc.Show(), "#####");
    const TQXGraphicFM* invalid = doc.Style().InvalidPicture()->Graphic();
    // "a%20b.png" has to be decoded to find "a b.png", which is 4 pixels wide.
    EXPECT_EQ(PictureAt(doc, 0)->GetImage()->Width(), 4);
    for (int i = 1; i < 5; ++i) {
        EXPECT_EQ(PictureAt(doc, i)->GetImage()->Width(), invalid->Width()) << i;
        // The item holds an image of its own that looks like the invalid picture, not the object
        // that belongs to the style sheet.
        EXPECT_NE(PictureAt(doc, i)->GetImage(), invalid) << i;
    }

    // Trusting the page does not open a device, a pipe or a huge file either.
    HtmlDoc trusting;
    trusting.Props->SetReadAnyLocalFile(true);
    ASSERT_TRUE(trusting.Load(Page("<img src='/dev/zero'><img src='fifo.png'><img src='huge.png'>"), base));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(PictureAt(trusting, i)->GetImage()->Width(), invalid->Width()) << i;

    // With the option, a picture from a file keeps where it came from.
    HtmlDoc named;
    named.Doc->Options.Include(qxoAssignImageFileNames);
    ASSERT_TRUE(named.Load(Page("<img src='a%20b.png'><img src='" + PngDataUrl(2, 2) + "'>"), base));
    TQXUnicodeString fileName;
    ASSERT_TRUE(PictureAt(named, 0)->GetExtraStrProperty(qxespImageFileName, fileName));
    // The name is kept as the page spelled it, with "%20", behind the base; the decoded form
    // serves to open the file.
    EXPECT_EQ(fileName, base + u"a%20b.png");
    // The data URL has no file, yet the property can be read and must overwrite fileName, which
    // still holds the path of the first picture.
    ASSERT_TRUE(PictureAt(named, 1)->GetExtraStrProperty(qxespImageFileName, fileName));
    EXPECT_EQ(fileName, u"");
    std::filesystem::remove_all(dir);
}

TEST(HtmlLoaderPictures, OnlyThePagesFolderIsReadUnlessAnyFileIsAllowed)
{
    const std::filesystem::path dir
        = std::filesystem::temp_directory_path() / ("htmlfolder-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir / "page" / "sub");
    auto savePng = [](int width, const std::filesystem::path& path) {
        auto bitmap = QXGraphicHandler().CreateBitmap(width, 2, true, 0xFF000000);
        TQXGraphicHandler::SaveToFile(*QXGraphicHandler().GraphicToPng(bitmap.get()), path);
    };
    // The picture inside the page's folder is 4 wide and the one outside is 6 wide, so a width
    // shows which file was read.
    savePng(4, dir / "page" / "sub" / "in.png");
    savePng(6, dir / "outside.png");
    std::ofstream(dir / "outside.css") << "p { color: red }";
    // The link itself lies in the page's folder but leads out of it, so a check of the path's text
    // alone would let it pass.
    std::filesystem::create_symlink(dir / "outside.png", dir / "page" / "link.png");
    const std::string away = (dir / "outside.png").string();
    // The first two pictures stay in the folder, even though one path goes up and down again. The
    // other four reach the outside picture by "..", an absolute path, a file URL and the symbolic
    // link.
    const std::string page
        = Page("<p>x</p><img src='sub/in.png'><img src='sub/../sub/in.png'><img src='../outside.png'>"
               "<img src='"
                + away + "'><img src='file://" + away + "'><img src='link.png'>",
            "<link rel=stylesheet href='../outside.css'>");
    const TQXUnicodeString base = fw::Utf8ToUnicode((dir / "page").string() + "/");
    for (bool anyFile : {false, true}) {
        HtmlDoc doc;
        doc.Props->SetReadAnyLocalFile(anyFile);
        ASSERT_TRUE(doc.Load(page, base));
        // One text item and six pictures, which is why picture i is item i + 1 below.
        ASSERT_EQ(doc.Doc->GetItemCount(), 7);
        const int invalid = doc.Style().InvalidPicture()->Graphic()->Width();
        const int outside = anyFile ? 6 : invalid;
        const int widths[] = {4, 4, outside, outside, outside, outside};
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(PictureAt(doc, i + 1)->GetImage()->Width(), widths[i]) << i << anyFile;
        // The outside style sheet follows the same rule as the pictures: the text is red exactly
        // when any file may be read.
        EXPECT_EQ(doc.TextStyleOf(0).Color == 0xFFFF0000u, anyFile);
    }
    std::filesystem::remove_all(dir);
}

TEST(HtmlLoaderPictures, InlineSvg)
{
    HtmlDoc doc;
    doc.Style().SetUnits(qxstuPixels);
    // The first drawing gets its height from the view box: 40 * 20 / 10 = 80. The second has
    // neither size nor view box and must still make an item.
    ASSERT_TRUE(doc.Load(Page("<svg viewBox='0 0 10 20' width='40'><rect width='10' height='20' fill='red'/></svg>"
                              "<svg><circle r='2'/></svg>")));
    ASSERT_EQ(doc.Show(), "##");
    EXPECT_EQ(PictureAt(doc, 0)->ImageWidth, 40);
    EXPECT_EQ(PictureAt(doc, 0)->ImageHeight, 80);
}

/// A rectangle item that the math hook returns; it records the markup it was made for.
class MathItem : public TQXRectItemInfo {
    FW_CLASS(MathItem, TQXRectItemInfo)

public:
    using TQXRectItemInfo::TQXRectItemInfo;
};

TEST(HtmlLoaderPictures, MathThroughTheHook)
{
    TQXUnicodeString markup;
    // The lambda holds a reference to the local markup, so the hook must not outlive this test.
    QXHTMLMathReadEvent = [&](const TQXUnicodeString& text, TCustomQXData* qxData, fw::TAlphaColor, double,
                              bool) -> fw::Owned<fw::TObject> {
        markup = text;
        auto item = fw::Make<MathItem>(qxData);
        item->StyleNo = qxikPicture;
        return item;
    };
    HtmlDoc doc;
    // The hook gets the element written out anew: single quotes become double ones, while "&amp;"
    // stays escaped and "mathVariant" keeps its capital. As display is "block", the item stands in
    // a paragraph of its own between "a" and "b".
    const bool loaded = doc.Load(Page("a<math display='block' mathVariant='x &amp; y'><mi>x</mi></math>b"));
    // Cleared before the assertion, which would leave the function at once if the load had failed.
    QXHTMLMathReadEvent = nullptr;
    ASSERT_TRUE(loaded);
    EXPECT_EQ(doc.Show(), "a|#|b");
    EXPECT_EQ(fw::UnicodeToUtf8(markup), "<math display=\"block\" mathVariant=\"x &amp; y\"><mi>x</mi></math>");

    // An object of another class ends the load.
    QXHTMLMathReadEvent = [](const TQXUnicodeString&, TCustomQXData*, fw::TAlphaColor, double,
                              bool) -> fw::Owned<fw::TObject> { return fw::Make<fw::TObject>(); };
    HtmlDoc wrong;
    EXPECT_FALSE(wrong.Load(Page("<math><mi>x</mi></math>")));
    QXHTMLMathReadEvent = nullptr;
}

TEST(HtmlLoaderPictures, HorizontalLines)
{
    struct Case {
        const char* Style;
        TQXBreakStyle Kind;
        fw::TAlphaColor Color;
        int Width;
    };
    // A bare line is a 3D one of width 2. Without a border, the height and background give
    // thickness and colour; with a top border, its style, colour and 3 pixels do.
    const Case cases[] = {
        {"", qxbs3d, 0xFF000000, 2},
        {"border:none;height:2px;background-color:red", qxbsLine, 0xFFFF0000, 2},
        {"border:none;border-top:3px dotted blue", qxbsDotted, 0xFF0000FF, 3},
    };
    for (const Case& c : cases) {
        HtmlDoc doc;
        doc.Style().SetUnits(qxstuPixels);
        ASSERT_TRUE(doc.Load(Page("<hr style='" + std::string(c.Style) + "'>"))) << c.Style;
        auto* line = dynamic_cast<TQXBreakItemInfo*>(doc.Doc->GetItem(0));
        ASSERT_TRUE(line) << c.Style;
        EXPECT_EQ(line->Style, c.Kind) << c.Style;
        EXPECT_EQ(line->Color, c.Color) << c.Style;
        EXPECT_EQ(line->LineWidth, c.Width) << c.Style;
    }
}

} // namespace
} // namespace folian
