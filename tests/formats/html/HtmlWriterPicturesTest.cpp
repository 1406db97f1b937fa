/*
 * Exports pictures, bullets, list markers and backgrounds to HTML and compares the page text with
 * the files that appear on disk. Most tests share a temporary folder fixture, put its path and an
 * image prefix into TQXHTMLSavingData, and save with SaveHtml or the document's own calls. The
 * saving data then carries the running image number and the table of shared images, so reusing it
 * continues a save and a fresh one starts again. Handlers set on the document's events step in
 * between: they may supply the address, decline the default writing or alter the document in the
 * middle of a save. The CSS helpers for backgrounds are called directly, without a page.
 */
#include "formats/html/HtmlWriterFixture.h"

#include "graphics/fmxQXBack.h"
#include "graphics/fmxQXGrCache.h"
#include "graphics/fmxQXGrHandler.h"
#include "graphics/fmxQXGraphicsFM.h"
#include "items/fmxQXItem.Pictures.h"
#include "items/fmxQXMarker.h"
#include "style/fmxQXStyle.h"
#include "tables/fmxQXTable.Cell.h"
#include "tables/fmxQXTable.h"

#include "framework/core/fwStrUtils.h"
#include "framework/drawing/fwBitmap.h"
#include "framework/drawing/fwImageList.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

namespace folian {
namespace {

using testing::DocBuilder;
using testing::MakeTestDocument;
using testing::SaveHtml;

namespace fs = std::filesystem;

/// A folder of its own for each test, removed afterwards.
class HtmlPictures : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id and the test's name together make the folder unique, so test processes
        // that run at the same time do not see each other's images.
        Folder = fs::temp_directory_path()
            / ("folian-html-" + std::to_string(::getpid()) + "-"
                + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A folder left by an aborted run would change the results: file numbering skips names
        // that exist, so a stale img1.png would turn the expected img1.png into img2.png.
        fs::remove_all(Folder);
        fs::create_directories(Folder);
        // The trailing slash belongs to the path, because file names are joined to it by plain
        // concatenation, as in Path + u"img2.png".
        Path = fw::Utf8ToUnicode((Folder.string() + "/"));
    }
    void TearDown() override { fs::remove_all(Folder); }

    // Only the type tag differs between the pictures made here; the size is always 3 by 2, which
    // is what later shows up as width=3 height=2. The caller owns the result and must keep it
    // alive while raw pointers to it are in use.
    static fw::Owned<TQXRasterGraphicFM> Picture(TQXGraphicType type)
    {
        auto picture = QXGraphicHandler().CreateBitmap(3, 2, true, 0xFF336699);
        picture->GraphicType = type;
        return picture;
    }

    fs::path Folder;
    TQXUnicodeString Path;
};

// The number is passed by reference and raised before each try, so it ends as the number of the
// name returned. Starting from 0 with img1.png taken, the search tries 1, finds it occupied and
// stops at 2. With overriding on, an existing file is acceptable and 1 is returned.
TEST_F(HtmlPictures, NextFileNameSkipsTakenNamesUnlessOverriding)
{
    auto doc = MakeTestDocument();
    std::ofstream(Folder / "img1.png") << "x";
    int no = 0;
    EXPECT_EQ(doc->GetNextFileName(u"img", Path, ".png", no, false), Path + u"img2.png");
    EXPECT_EQ(no, 2);
    // The counter has to go back to 0 before each call, or the search would start after the last
    // number found.
    no = 0;
    EXPECT_EQ(doc->GetNextFileName(u"img", Path, ".png", no, true), Path + u"img1.png");
    // Without write permission img1.png can't be overwritten, so even the overriding search has to
    // pass it by and return img2.png.
    fs::permissions(Folder / "img1.png", fs::perms::owner_write, fs::perm_options::remove);
    no = 0;
    EXPECT_EQ(doc->GetNextFileName(u"img", Path, ".png", no, true), Path + u"img2.png");
    // An absolute prefix does not go under the path.
    no = 0;
    TQXUnicodeString absolute = Path + u"abs";
    EXPECT_EQ(doc->GetNextFileName(absolute, u"/elsewhere/", ".png", no, false), absolute + u"1.png");
}

// The address returned is relative to the page, while the file itself goes under Path. A type that
// browsers display is written as it is, and others are converted first, which also changes the
// extension.
TEST_F(HtmlPictures, PicturesGoBesideThePageOrInline)
{
    auto doc = MakeTestDocument();
    auto png = Picture(qxgtPNG);
    auto bitmap = Picture(qxgtBitmap);
    // One counter runs through all the calls below. The PNG takes 1, the converted bitmap takes 2
    // although its prefix differs, and the inline picture takes no number.
    int no = 0;
    EXPECT_EQ(doc->SavePicture(qxsfHTML, u"img", Path, no, false, false, 0, png.get(), false), u"img1.png");
    EXPECT_TRUE(fs::exists(Folder / "img1.png"));
    // Browsers do not show bitmaps: they become JPEG (or BMP without a JPEG class) on the colour behind.
    fs::create_directories(Folder / "pics");
    TQXUnicodeString converted = doc->SavePicture(qxsfHTML, u"pics/p", Path, no, false, false, 0, bitmap.get(), false);
    // The extension depends on whether a JPEG class is registered in the running program, so the
    // test asks the handler instead of assuming one result.
    bool jpeg = QXGraphicHandler().IsJpegClassAssigned();
    EXPECT_EQ(converted, jpeg ? u"pics/p2.jpg" : u"pics/p2.bmp");

    TQXUnicodeString data = doc->SavePicture(qxsfHTML, u"img", Path, no, false, true, 0, png.get(), false);
    EXPECT_EQ(data.rfind(u"data:image/png;base64, ", 0), 0u);
    EXPECT_EQ(no, 2);
    // A missing picture gives an empty address and no exception, so the caller has to check for
    // the empty string.
    EXPECT_EQ(doc->SavePicture(qxsfHTML, u"img", Path, no, false, false, 0, nullptr, true), u"");
}

TEST_F(HtmlPictures, APictureFileThatCannotBeWrittenRaises)
{
    auto doc = MakeTestDocument();
    auto png = Picture(qxgtPNG);
    int no = 0;
    // The prefix names a subfolder that does not exist and that saving does not create. Opening
    // the file therefore fails, and this has to reach the caller as an exception, not as an
    // address that leads nowhere.
    EXPECT_ANY_THROW(doc->SavePicture(qxsfHTML, u"missing/img", Path, no, false, false, 0, png.get(), false));
}

// A save that fails must delete the image files it made, but not a file that was there before.
// With img1.png already present, the two pictures become img2.png and img3.png, and these two have
// to disappear while img1.png stays.
TEST_F(HtmlPictures, AFailedPageTakesItsPicturesAway)
{
    // The device /dev/full can be opened but refuses every write for lack of space, which makes
    // the page fail while the pictures, being ordinary files, succeed. Systems without it skip the
    // test.
    if (!fs::exists("/dev/full"))
        GTEST_SKIP() << "no full device";
    auto doc = MakeTestDocument();
    // Picture returns an owner of the raster type and the item wants an owner of the base type, so
    // the pointer is released from one and handed to the other. The item then owns the picture.
    for (int i = 0; i < 2; ++i)
        DocBuilder(*doc).Para().Item(
            fw::Make<TQXGraphicItemInfo>(doc.get(), fw::Owned<TQXGraphicFM>(Picture(qxgtPNG).release()), qxvaLeft));
    std::ofstream(Folder / "img1.png") << "kept";
    // The link gives the failing device a name inside the test folder, so that the pictures are
    // placed in this folder and can be checked.
    fs::create_symlink("/dev/full", Folder / "full.html");
    for (bool simplified : {false, true}) {
        TQXHTMLSavingData data;
        data.ImagesPrefix = u"img";
        const bool saved = simplified ? doc->SaveHTML(Path + u"full.html", 0, nullptr, data, qxhtmlspComplete)
                                      : doc->SaveHTMLEx(Path + u"full.html", 0, nullptr, data, qxhtmlspComplete);
        EXPECT_FALSE(saved);
        // The number is not wound back when the files are deleted. Reaching 3 in the second pass
        // as well shows that the first pass freed img2.png and img3.png; had they remained, the
        // new pictures would have been numbered 4 and 5.
        EXPECT_EQ(data.ImgSaveNo, 3) << simplified;
        EXPECT_TRUE(fs::exists(Folder / "img1.png"));
        EXPECT_FALSE(fs::exists(Folder / "img2.png")) << simplified;
        EXPECT_FALSE(fs::exists(Folder / "img3.png")) << simplified;
    }
    TQXHTMLSavingData data;
    data.ImagesPrefix = u"img";
    // The same document saved to a writable page keeps its pictures, which proves that the absence
    // checked above comes from the clean-up and not from pictures that were not written at all.
    EXPECT_TRUE(doc->SaveHTMLEx(Path + u"page.html", 0, nullptr, data, qxhtmlspComplete));
    EXPECT_TRUE(fs::exists(Folder / "img3.png"));
}

// The colour behind a picture matters only if the picture is flattened onto it. The PNG is written
// unchanged, so white and black backgrounds share one file. The bitmap is converted with the
// colour drawn in, so each colour needs its own file. That makes 1 + 2 = 3 files and 3 entries in
// the table.
TEST_F(HtmlPictures, SharedPicturesAreWrittenOncePerBackgroundWhenFlattened)
{
    auto doc = MakeTestDocument();
    auto png = Picture(qxgtPNG);
    auto bitmap = Picture(qxgtBitmap);
    TQXHTMLSavingData data;
    data.Path = Path;
    data.ImagesPrefix = u"img";
    auto a = data.SaveSharedImage(nullptr, -1, png.get(), *doc, 0, 0xFFFFFFFF, 0, 0);
    auto b = data.SaveSharedImage(nullptr, -1, png.get(), *doc, 0, 0xFF000000, 0, 0);
    EXPECT_EQ(a, b);
    auto c = data.SaveSharedImage(nullptr, -1, bitmap.get(), *doc, 0, 0xFFFFFFFF, 0, 0);
    auto d = data.SaveSharedImage(nullptr, -1, bitmap.get(), *doc, 0, 0xFF000000, 0, 0);
    EXPECT_NE(c, d);
    EXPECT_EQ(data.ImgSaveNo, 3);
    EXPECT_EQ(data.SharedImages.Count(), 3);
    // A picture that is gone never matches, even at a reused address.
    bitmap.reset();
    EXPECT_EQ(data.SharedImages.Find(nullptr, -1, data.SharedImages.Items(1).Graphic.Get(), 0xFFFFFFFF, qxsfHTML), -1);
}

TEST_F(HtmlPictures, PictureItemsWriteAnImgElement)
{
    auto doc = MakeTestDocument();
    auto item = fw::Make<TQXGraphicItemInfo>(doc.get(), fw::Owned<TQXGraphicFM>(Picture(qxgtPNG).release()), qxvaLeft);
    // The quote and the less-than sign would end the attribute or open a tag if written raw, so
    // the page must hold a&quot;&lt;b.
    item->Alt = u"a\"<b";
    item->BorderWidth = 2;
    DocBuilder(*doc).Para().Item(std::move(item));
    TQXHTMLSavingData data;
    data.Path = Path;
    data.ImagesPrefix = u"img";
    std::string s = SaveHtml(*doc, data).Text;
    EXPECT_NE(s.find("<img alt=\"a&quot;&lt;b\" style=\"float: left; padding : "), std::string::npos) << s;
    EXPECT_NE(s.find("border : #000000 solid "), std::string::npos) << s;
    EXPECT_NE(s.find("src=\"img1.png\">"), std::string::npos) << s;
    EXPECT_TRUE(fs::exists(Folder / "img1.png"));

    TQXHTMLSavingData simple;
    simple.Path = Path;
    simple.ImagesPrefix = u"img";
    // With sizes and inline pictures requested, the simplified writer expresses placement, border
    // and spacing as attributes, where the CSS writer above used a style.
    simple.ImageOptions = {qxhtmlsioInlineImages, qxhtmlsioImageSizes};
    s = SaveHtml(*doc, simple, true).Text;
    EXPECT_NE(s.find("<img alt=\"a&quot;&lt;b\" width=3 height=2 align=\"left\" border=2 hspace=1 vspace=1 "
                     "src=\"data:image/png;base64,"),
        std::string::npos)
        << s;
    // The file img1.png from the first save still exists, so a picture written by mistake would
    // have been named img2.png. Its absence shows that the inline save made no file.
    EXPECT_FALSE(fs::exists(Folder / "img2.png"));

    // The host's id goes into its attribute escaped.
    doc->Events.OnWriteObjectProperties
        = [](fw::TObject*, TCustomQXData*, int, TQXSaveFormat format, TQXObjectExportProperties& props) {
              if (format == qxsfHTML)
                  props.Id = u"p\"<1";
          };
    s = SaveHtml(*doc, data).Text;
    EXPECT_NE(s.find("<img alt=\"a&quot;&lt;b\" id=\"p&quot;&lt;1\" style="), std::string::npos) << s;
}

// Items that show the same image of the same list share one file. Images 0, 0 and 1 are used by
// the first three items, which gives img1.jpg twice and img2.jpg once; the fourth item has no
// list.
TEST_F(HtmlPictures, BulletsWriteEachImageOfTheirListOnce)
{
    auto doc = MakeTestDocument();
    auto list = fw::Make<fw::TImageList>();
    list->Add(fw::TBitmap(16, 16));
    list->Add(fw::TBitmap(16, 16));
    auto first = fw::Make<TQXBulletItemInfo>(doc.get(), 0, list.get(), qxvaBaseline, 0, 0);
    first->Alt = u"a<b";
    DocBuilder(*doc)
        .Para()
        .Item(std::move(first))
        .Item(fw::Make<TQXBulletItemInfo>(doc.get(), 0, list.get(), qxvaBaseline, 0, 0))
        .Item(fw::Make<TQXHotspotItemInfo>(doc.get(), 1, 0, list.get(), qxvaBaseline, 0, 0))
        .Item(fw::Make<TQXBulletItemInfo>(doc.get(), 0, nullptr, qxvaBaseline, 0, 0));
    TQXHTMLSavingData data;
    data.Path = Path;
    data.ImagesPrefix = u"img";
    data.ImageOptions = {qxhtmlsioImageSizes};
    std::string s = SaveHtml(*doc, data).Text;
    // Each image is drawn on the colour behind it, so it is written as a photograph.
    EXPECT_NE(s.find("<img alt=\"a&lt;b\" style=\"width : 16px; height : 16px; padding : 1px;\" src=\"img1.jpg\">"),
        std::string::npos)
        << s;
    EXPECT_EQ(testing::CountOf(s, "src=\"img1.jpg\""), 2) << s;
    EXPECT_EQ(testing::CountOf(s, "src=\"img2.jpg\""), 1) << s;
    EXPECT_TRUE(fs::exists(Folder / "img2.jpg"));
    EXPECT_FALSE(fs::exists(Folder / "img3.jpg"));
    // A bullet whose list is gone shows nothing.
    EXPECT_EQ(testing::CountOf(s, "<img "), 3) << s;

    // The host may place the picture itself.
    doc->Events.OnHTMLSaveImage = [](fw::TObject*, TCustomQXData*, int, const TQXUnicodeString&, fw::TAlphaColor,
                                      TQXUnicodeString& location, bool& doDefault) {
        // The backslash is deliberate: the address appears in the page as dir/dot.png, since the
        // writer turns path separators into slashes for the address.
        location = u"dir\\dot.png";
        doDefault = false;
    };
    s = SaveHtml(*doc, data).Text;
    // The count is 4 here and not 3, because the handler is asked about the bullet without a list
    // too, and its answer gives that bullet an element.
    EXPECT_EQ(testing::CountOf(s, "src=\"dir/dot.png\""), 4) << s;
}

TEST_F(HtmlPictures, PictureAndImageListMarkersDeclareTheirImageSize)
{
    auto doc = MakeTestDocument();
    // The first list style takes its marker from a picture and the second from an image list. The
    // two marker items below choose between them by their list number, 0 and 1.
    TQXListLevel* picture = doc->Style->ListStyles()->Add()->Levels()->Add();
    picture->ListType = qxlstPicture;
    auto graphic = Picture(qxgtPNG);
    auto holder = fw::Make<TQXPictureFM>();
    holder->SetGraphic(graphic.get());
    picture->SetPicture(holder.get());
    auto list = fw::Make<fw::TImageList>();
    list->Add(fw::TBitmap(16, 16));
    TQXListLevel* images = doc->Style->ListStyles()->Add()->Levels()->Add();
    images->ListType = qxlstImageList;
    images->ImageList = list.get();
    DocBuilder(*doc)
        .Para()
        .Item(fw::Make<TQXMarkerItemInfo>(doc.get(), 0, 0, 1, false))
        .Text(u"picture")
        .Para()
        .Item(fw::Make<TQXMarkerItemInfo>(doc.get(), 1, 0, 1, false))
        .Text(u"image");
    TQXHTMLSavingData data;
    data.Path = Path;
    data.ImagesPrefix = u"img";
    // Written as text, a marker becomes ordinary content of its paragraph, so its image appears as
    // an element of its own that can be examined.
    data.ListMarkerSavingType = qxhtmlmstAsText;
    // The second option moves the size into width and height attributes. With qxhtmlsioImageSizes
    // alone, as in the bullet test, the CSS writer puts it into the style.
    data.ImageOptions = {qxhtmlsioImageSizes, qxhtmlsioImageSizeAttributes};
    std::string s = SaveHtml(*doc, data).Text;
    EXPECT_NE(s.find("<img alt=\"\" width=3 height=2 src=\"img1.png\">"), std::string::npos) << s;
    // The image list marker is drawn onto its background and becomes a JPEG, while the picture
    // marker keeps its PNG. Both draw from one counter, hence img2.
    EXPECT_NE(s.find("<img alt=\"\" width=16 height=16 src=\"img2.jpg\">"), std::string::npos) << s;
}

TEST_F(HtmlPictures, TheBackgroundAddressCannotBreakThePage)
{
    auto doc = MakeTestDocument();
    DocBuilder(*doc).Para().Text(u"x");
    TQXBackgroundProperties bg(true, nullptr);
    auto picture = Picture(qxgtPNG);
    bg.AssignImage(picture.get(), nullptr, nullptr);
    // This attachment is what the page expresses as fixed, in CSS as well as in the bgproperties
    // attribute.
    bg.SetAttachment(qxbatOwner);
    bg.SetVisible(true);
    ASSERT_TRUE(bg.IsVisible());
    doc->Events.OnHTMLSaveImage = [](fw::TObject*, TCustomQXData*, int itemNo, const TQXUnicodeString&, fw::TAlphaColor,
                                      TQXUnicodeString& location, bool& doDefault) {
        // The background of the page belongs to no item, so the handler receives -1 as the item
        // number.
        EXPECT_EQ(itemNo, -1);
        location = u"a'b\"<c&d).png";
        doDefault = false;
    };
    for (bool simplified : {false, true}) {
        TQXHTMLSavingData data;
        fw::TMemoryStream stream;
        // The saving type in the data has to agree with the method called below: SaveHTMLToStream
        // is the simplified writer and SaveHTMLToStreamEx the one with CSS.
        if (simplified)
            data.HTMLSavingType = qxhtmlstSimplified;
        ASSERT_TRUE(simplified ? doc->SaveHTMLToStream(stream, 0, &bg, data, qxhtmlspComplete)
                               : doc->SaveHTMLToStreamEx(stream, 0, &bg, data, qxhtmlspComplete));
        std::string s(stream.View());
        if (simplified)
            EXPECT_NE(
                s.find(" background=\"a&apos;b&quot;&lt;c&amp;d).png\" bgproperties=\"fixed\""), std::string::npos)
                << s;
        else {
            // In a CSS string the special characters become hexadecimal escapes, each closed by a
            // blank. The blank is needed: without it \27 followed by b would be read as the single
            // escape \27b. The closing parenthesis may stay, as it stands inside quotes.
            EXPECT_NE(s.find("background-image: url(\"a\\27 b\\22 \\3c c\\26 d).png\");"), std::string::npos) << s;
            EXPECT_NE(s.find("background-attachment: fixed;"), std::string::npos);
        }
    }
}

// With the first flag set the helpers return the bare value, and without it the whole declaration.
// A left alignment, being the default, gives an empty string unless both flags are set.
TEST(HtmlBackgroundCss, PlacementDeclarations)
{
    auto doc = MakeTestDocument();
    TQXStyle& style = *doc->Style;
    TQXBackgroundProperties bg(false, nullptr);
    EXPECT_EQ(QX_GetBackgroundPositionX(bg, style, false, false), "");
    EXPECT_EQ(QX_GetBackgroundPositionX(bg, style, true, true), "left");
    bg.SetHorizontalAlignment(qxbhaCenter);
    // The offset of 10 must leave no trace in the result, because a centred background is placed
    // by its keyword alone.
    bg.SetHorizontalOffset(10);
    EXPECT_EQ(QX_GetBackgroundPositionX(bg, style, false, false), "background-position-x: center;");
    bg.SetVerticalAlignment(qxbvaBottom);
    EXPECT_EQ(QX_GetBackgroundPositionY(bg, style, true, false), "bottom");

    struct RepeatCase {
        TQXBackgroundRepeat h, v;
        const char* value;
    };
    // Each row pairs a horizontal and a vertical mode with the shortest CSS value for them.
    // Repeating both ways is the default and gives nothing; repeat with no-repeat shrinks to
    // repeat-x, while combinations with space need both words.
    constexpr RepeatCase repeats[] = {{qxbrpRepeat, qxbrpRepeat, ""}, {qxbrpRepeat, qxbrpNoRepeat, "repeat-x"},
        {qxbrpRepeat, qxbrpSpace, "repeat space"}, {qxbrpNoRepeat, qxbrpRepeat, "repeat-y"},
        {qxbrpNoRepeat, qxbrpNoRepeat, "no-repeat"}, {qxbrpNoRepeat, qxbrpSpace, "no-repeat space"},
        {qxbrpSpace, qxbrpNoRepeat, "space no-repeat"}};
    for (const RepeatCase& c : repeats) {
        bg.SetHorizontalRepeat(c.h);
        bg.SetVerticalRepeat(c.v);
        EXPECT_EQ(QX_GetBackgroundRepeat(bg, true, false), c.value) << int(c.h) << " " << int(c.v);
    }
    bg.SetHorizontalSizeKind(qxbszValue);
    bg.SetImageWidth(style.StandardPixelsToUnits(200));
    // The expected text goes through the same unit conversion as the width that was set, so the
    // check does not depend on the units of the style.
    EXPECT_EQ(QX_GetBackgroundSize(bg, style, true, false), style.GetCSSSize(style.StandardPixelsToUnits(200)));
}

TEST_F(HtmlPictures, TableAndCellBackgroundsAreEscapedForTheirPlace)
{
    auto doc = MakeTestDocument();
    auto png = Picture(qxgtPNG);
    auto table = fw::Make<TQXTableItemInfo>(1, 2, doc.get());
    table->SetBackgroundImage(png.get());
    table->SetBackgroundProperty(qxbpidVisible, 1);
    table->SetCellBackgroundImage(png.get(), 0, 1);
    table->SetCellBackgroundProperty(qxbpidVisible, 1, 0, 1);
    // The stored name lies under Path, and the page is expected to show only the part after it.
    // Its characters need different escapes in an attribute and in a CSS string.
    table->SetCellBackgroundImageFileName(Path + u"a'b\"<c&.png", 0, 1);
    TQXUnicodeString name;
    doc->AddItem(name, std::move(table));

    for (bool simplified : {false, true}) {
        SCOPED_TRACE(simplified);
        // Both passes start from an empty folder, so that numbering begins at img1.png again and
        // the emptiness check is meaningful.
        fs::remove_all(Folder);
        fs::create_directories(Folder);
        // Inline pictures: the table's goes in as data, and no file is written.
        TQXHTMLSavingData inlined;
        inlined.ImageOptions = {qxhtmlsioInlineImages};
        std::string s = SaveHtml(*doc, inlined, simplified).Text;
        EXPECT_NE(s.find(simplified ? " background=\"data:image/png;base64, "
                                    : "background-image: url('data:image/png;base64, "),
            std::string::npos)
            << s;
        EXPECT_TRUE(fs::is_empty(Folder));

        // The cell's stored file name stays inside its attribute and CSS string.
        TQXHTMLSavingData named;
        named.Path = Path;
        named.ImagesPrefix = u"img";
        // The cell has a stored file name and is written with it. The table has none, so its
        // picture still gets a file of its own.
        named.ImageOptions = {qxhtmlsioUseItemImageFileNames};
        s = SaveHtml(*doc, named, simplified).Text;
        EXPECT_EQ(s.find("\"<c"), std::string::npos) << s;
        EXPECT_NE(
            s.find(simplified ? "background=\"a&apos;b&quot;&lt;c&amp;.png\"" : "url('a\\27 b\\22 \\3c c\\26 .png')"),
            std::string::npos)
            << s;
        EXPECT_TRUE(fs::exists(Folder / "img1.png")); // the table's own picture
    }

    // A host that clears the cell's file name while it is asked about the picture: the name the cell had
    // when asked is written.
    doc->Events.OnHTMLSaveImage = [](fw::TObject*, TCustomQXData* owner, int, const TQXUnicodeString&, fw::TAlphaColor,
                                      TQXUnicodeString&, bool&) {
        // The owner passed to the handler is either the table's document or the cell, and the cast
        // picks out the cell. The address and the default flag stay untouched, so the writer
        // carries on by itself.
        if (auto* cell = dynamic_cast<TQXTableCellData*>(owner))
            cell->SetBackgroundImageFileName({});
    };
    TQXHTMLSavingData named;
    named.Path = Path;
    named.ImageOptions = {qxhtmlsioUseItemImageFileNames};
    const std::string s = SaveHtml(*doc, named, false).Text;
    EXPECT_NE(s.find("url('a\\27 b\\22 \\3c c\\26 .png')"), std::string::npos) << s;
}

TEST_F(HtmlPictures, BackgroundsWhosePictureCannotBeBroughtBackAreStillOfferedToTheHost)
{
    // Pictures of a kind without a picture class stay parked: the backgrounds are visible, but give no picture.
    auto doc = MakeTestDocument();
    auto png = Picture(qxgtPNG);
    auto table = fw::Make<TQXTableItemInfo>(1, 2, doc.get());
    table->SetBackgroundImage(png.get());
    table->SetBackgroundProperty(qxbpidVisible, 1);
    table->SetCellBackgroundImage(png.get(), 0, 1);
    table->SetCellBackgroundProperty(qxbpidVisible, 1, 0, 1);
    for (TQXGraphicHolder* holder :
        {table->GetBackgroundImageGraphicHolder(), table->GetCells(0, 1)->GetBackgroundImageGraphicHolder()}) {
        ASSERT_NE(holder, nullptr);
        // Fetching the picture temporarily and finalizing that leaves the holder without an active
        // picture. Changing the type afterwards means it can't be rebuilt, and the null check
        // confirms this before the test relies on it.
        bool wasActive = false;
        holder->GetGraphicTemporary(wasActive);
        holder->FinalizeGetGraphicTemporary(false);
        holder->SetGraphicType(qxgtMetafile);
        ASSERT_EQ(holder->Graphic(), nullptr);
    }
    TQXUnicodeString name;
    doc->AddItem(name, std::move(table));

    int asked = 0;
    doc->Events.OnSaveImage2 = [&](fw::TObject*, TQXGraphicFM*, TQXSaveFormat, const TQXUnicodeString&,
                                   const TQXUnicodeString&, int&, TQXUnicodeString& location, bool& doDefault) {
        location = u"host" + fw::IntToStr(++asked) + u".png";
        doDefault = false;
    };
    for (bool simplified : {false, true}) {
        SCOPED_TRACE(simplified);
        // Restarting the count gives both writers the same addresses: host1.png for the first
        // background asked about and host2.png for the second.
        asked = 0;
        TQXHTMLSavingData data;
        data.Path = Path;
        const std::string s = SaveHtml(*doc, data, simplified).Text;
        EXPECT_EQ(asked, 2);
        for (const char* wanted : {"host1.png", "host2.png"})
            EXPECT_NE(s.find(simplified ? std::string(" background=\"") + wanted + "\""
                                        : std::string("url('") + wanted + "')"),
                std::string::npos)
                << wanted << "\n"
                << s;
    }

    // Without a host nothing is written for them.
    doc->Events.OnSaveImage2 = nullptr;
    TQXHTMLSavingData data;
    data.Path = Path;
    data.ImagesPrefix = u"img";
    const std::string s = SaveHtml(*doc, data, false).Text;
    EXPECT_EQ(s.find("background-image"), std::string::npos) << s;
    EXPECT_TRUE(fs::is_empty(Folder));
}

TEST_F(HtmlPictures, AHostThatChangesTheBackgroundWhileAskedLeavesTheWriterSound)
{
    auto doc = MakeTestDocument();
    auto png = Picture(qxgtPNG);
    // A size of 5 by 4 instead of 3 by 2 lets the width of a saved file tell which of the two
    // pictures it holds.
    auto other = QXGraphicHandler().CreateBitmap(5, 4, true, 0xFF993366);
    other->GraphicType = qxgtPNG;
    auto made = fw::Make<TQXTableItemInfo>(1, 2, doc.get());
    // The document takes ownership below, so this plain pointer is valid only as long as the
    // document keeps the item.
    TQXTableItemInfo* table = made.get();
    table->SetBackgroundImage(png.get());
    table->SetBackgroundProperty(qxbpidVisible, 1);
    table->SetCellBackgroundImage(png.get(), 0, 1);
    table->SetCellBackgroundProperty(qxbpidVisible, 1, 0, 1);
    TQXUnicodeString name;
    doc->AddItem(name, std::move(made));

    // Asked about the table's picture, the host gives the table and the cell other pictures, which frees the
    // holder that was asked about, and leaves the writing to the default.
    int asked = 0;
    doc->Events.OnSaveImage2 = [&](fw::TObject*, TQXGraphicFM* graphic, TQXSaveFormat, const TQXUnicodeString&,
                                   const TQXUnicodeString&, int&, TQXUnicodeString&, bool&) {
        EXPECT_NE(graphic, nullptr);
        // Only the first question triggers the exchange. On the second, about the cell, the
        // handler must leave everything alone.
        if (++asked > 1)
            return;
        table->SetBackgroundImage(other.get());
        table->SetCellBackgroundImage(other.get(), 0, 1);
    };
    for (bool simplified : {false, true}) {
        SCOPED_TRACE(simplified);
        fs::remove_all(Folder);
        fs::create_directories(Folder);
        // The handler left the other picture in both places during the previous pass, so the
        // starting state is set up again.
        table->SetBackgroundImage(png.get());
        table->SetCellBackgroundImage(png.get(), 0, 1);
        asked = 0;
        TQXHTMLSavingData data;
        data.Path = Path;
        data.ImagesPrefix = u"img";
        const testing::HtmlPage page = SaveHtml(*doc, data, simplified);
        ASSERT_TRUE(page.Ok);
        EXPECT_EQ(asked, 2);
        // Each picture as it was when the host was asked about it: the table's old one, the cell's new one.
        for (const auto& [file, width] : {std::pair{"img1.png", 3}, std::pair{"img2.png", 5}}) {
            ASSERT_TRUE(fs::exists(Folder / file)) << file << "\n" << page.Text;
            // The mere existence of the files would not show which picture went into them, so each
            // is loaded and measured.
            auto written = QXGraphicHandler().LoadFromFile(Folder / file);
            ASSERT_NE(written, nullptr) << file;
            EXPECT_EQ(written->Width(), width) << file;
        }
    }
    // The handler refers to local variables, and asked is destroyed before the document, so it is
    // taken off while they still exist.
    doc->Events.OnSaveImage2 = nullptr;
}

} // namespace
} // namespace folian
