// Pictures, image-list images and controls written as Markdown.

#include "formats/markdown/fmxQXMarkdown.h"
#include "formats/markdown/fmxQXMarkdownSave.h"

#include "support/DocBuilder.h"

#include "document/fmxQXDataRootPropsEx.h"
#include "foundation/fmxQXUni.h"
#include "framework/core/fwStrUtils.h"
#include "framework/drawing/fwBitmap.h"
#include "framework/drawing/fwImageList.h"
#include "graphics/fmxQXGrHandler.h"
#include "graphics/fmxQXGraphicsFM.h"
#include "items/fmxQXItem.Control.h"
#include "items/fmxQXItem.Pictures.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include <unistd.h>

namespace folian {
namespace {

namespace fs = std::filesystem;

// Saves documents into a private folder on disk and compares both the text produced and the files
// left beside it. SetUp makes the folder, Picture builds PNG items for Doc, and Save collects the
// text in memory while Path tells the writer where image files go. Several tests save the same
// document repeatedly with changed settings, so files from an earlier save are still present and
// affect the names chosen by the next one. The last tests cover image lists and a control that
// supplies its own Markdown.
class MarkdownPictureFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id and test name keep runs in parallel processes apart. Clearing the folder
        // first removes leftovers from an earlier process with the same id, which would otherwise
        // shift the numbers in the expected file names.
        Folder = fs::temp_directory_path()
            / ("folian-md-" + std::to_string(::getpid()) + "-"
                + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(Folder);
        fs::create_directories(Folder);
        // The closing slash matters: tests append names directly, as in Path + u"full.md", so
        // without it the file would land next to the folder instead of inside it.
        Path = fw::Utf8ToUnicode(Folder.string() + "/");
    }
    void TearDown() override { fs::remove_all(Folder); }

    fw::Owned<TQXGraphicItemInfo> Picture(bool hot = false)
    {
        auto bitmap = QXGraphicHandler().CreateBitmap(3, 2, true, 0xFF336699);
        // Makes the item a PNG picture, which is why the tests expect names ending in .png and an
        // image/png data URI.
        bitmap->GraphicType = qxgtPNG;
        fw::Owned<TQXGraphicItemInfo> item;
        if (hot)
            item = fw::Make<TQXHotGraphicItemInfo>(Doc.get(), std::move(bitmap), qxvaBaseline);
        else
            item = fw::Make<TQXGraphicItemInfo>(Doc.get(), std::move(bitmap), qxvaBaseline);
        return item;
    }

    TQXMarkdownProperties& Settings() { return *Doc->GetRootProperties()->GetMarkdownProperties(); }

    std::u16string Save()
    {
        // Code page 1200 is little-endian UTF-16, so the bytes can be turned straight into a wide
        // string. Writing leaves the position at the end, hence the rewind before reading.
        TQXMemoryStream stream;
        EXPECT_TRUE(Doc->SaveMarkdownToStream(stream, Path, false, 1200));
        stream.SetPosition(0);
        return QXU_RawUnicodeToWideString(stream.ReadBytes(stream.Size()));
    }

    fw::Owned<testing::TestDocument> Doc = testing::MakeTestDocument();
    fs::path Folder;
    TQXUnicodeString Path;
};

TEST_F(MarkdownPictureFiles, PicturesAreSavedBesideTheTextOrNamedByTheirFile)
{
    auto first = Picture();
    first->Alt = u"a [b]";
    first->Hint = u"the title";
    auto named = Picture(true);
    named->ImageFileName = Path + u"pics/my pic.png";
    testing::DocBuilder(*Doc).Para().Item(std::move(first)).Text(u" ").Item(std::move(named));

    // With the option off, the item's own file name is ignored and both pictures are numbered in
    // document order.
    Settings().SetSaveOptions(Settings().SaveOptions() - qxmdsoUseItemImageFileNames);
    EXPECT_EQ(Save(), u"![a \\[b\\]](<img1.png> \"the title\") ![Image](<img2.png>)\r\n");
    EXPECT_TRUE(fs::exists(Folder / "img1.png"));
    EXPECT_TRUE(fs::exists(Folder / "img2.png"));

    // The item's own file, relative to the output; its blanks survive wrapping and are written encoded.
    Settings().SetSaveOptions(Settings().SaveOptions() + qxmdsoUseItemImageFileNames);
    // The first picture has no file name, so it is still written, now as pic1.png. The second is
    // only referenced: Path is cut from its name, and nothing has to exist under pics.
    Settings().SetImagesPrefix(u"pic");
    EXPECT_EQ(Save(), u"![a \\[b\\]](<pic1.png> \"the title\") ![Image](<pics/my%20pic.png>)\r\n");

    // Inline pictures are data URIs and touch no file.
    Settings().SetSaveOptions(Settings().SaveOptions() - qxmdsoUseItemImageFileNames + qxmdsoInlineImages);
    // The previous save left this file behind. Unless it is removed, the final check could not
    // tell whether the inline save had written it.
    fs::remove(Folder / "pic1.png");
    const std::u16string text = Save();
    EXPECT_NE(text.find(u"](<data:image/png;base64,"), std::u16string::npos) << fw::UnicodeToUtf8(text);
    EXPECT_FALSE(fs::exists(Folder / "pic1.png"));
}

TEST_F(MarkdownPictureFiles, AFileNameInUseIsSkippedUnlessOverriding)
{
    testing::DocBuilder(*Doc).Para().Item(Picture());
    EXPECT_EQ(Save(), u"![Image](<img1.png>)\r\n");
    // The document is unchanged, but img1.png from the first save is on disk, so the number moves
    // on to 2.
    EXPECT_EQ(Save(), u"![Image](<img2.png>)\r\n");
    // Overriding starts from 1 again even though img1.png and img2.png both exist.
    Settings().SetSaveOptions(Settings().SaveOptions() + qxmdsoOverrideImages);
    EXPECT_EQ(Save(), u"![Image](<img1.png>)\r\n");
}

TEST_F(MarkdownPictureFiles, AFailedSaveTakesItsPicturesAway)
{
    if (!fs::exists("/dev/full"))
        GTEST_SKIP() << "no full device";
    testing::DocBuilder(*Doc).Para().Item(Picture()).Text(u" ").Item(Picture());
    // A file that was there before the save. Its name is skipped, so the two pictures become
    // img2.png and img3.png, and the cleanup must leave this one alone.
    std::ofstream(Folder / "img1.png") << "kept";
    // Writing to /dev/full fails for lack of space, although the device can be opened. The link
    // gives the output a path inside Folder, so the pictures are placed there too.
    fs::create_symlink("/dev/full", Folder / "full.md");
    EXPECT_FALSE(Doc->SaveMarkdown(Path + u"full.md", false, fw::CP_UTF8));
    EXPECT_TRUE(fs::exists(Folder / "img1.png"));
    EXPECT_FALSE(fs::exists(Folder / "img2.png"));
    EXPECT_FALSE(fs::exists(Folder / "img3.png"));
    // A save that works keeps them.
    EXPECT_TRUE(Doc->SaveMarkdown(Path + u"out.md", false, fw::CP_UTF8));
    // The same two names appear once the text can be written, which shows that the checks above
    // looked for the right files.
    EXPECT_TRUE(fs::exists(Folder / "img2.png"));
    EXPECT_TRUE(fs::exists(Folder / "img3.png"));
}

TEST_F(MarkdownPictureFiles, ImageListImagesAreWrittenOncePerSave)
{
    auto images = fw::Make<fw::TImageList>();
    images->Add(fw::TBitmap(16, 16));
    auto first = fw::Make<TQXBulletItemInfo>(Doc.get(), 0, images.get(), qxvaBaseline, 0, 0);
    first->Alt = u"dot";
    testing::DocBuilder(*Doc)
        .Para()
        .Item(std::move(first))
        .Item(fw::Make<TQXHotspotItemInfo>(Doc.get(), 0, 0, images.get(), qxvaBaseline, 0, 0));
    // Drawn on white, the image is a bitmap: saved as JPEG, or BMP without a JPEG class.
    const bool jpeg = QXGraphicHandler().IsJpegClassAssigned();
    // The expected extension follows the graphic classes registered in this build, so the test
    // holds with or without JPEG support.
    const std::u16string name = jpeg ? u"img1.jpg" : u"img1.bmp";
    EXPECT_EQ(Save(), u"![dot](<" + name + u">)![Image](<" + name + u">)\r\n");
    EXPECT_TRUE(fs::exists(Folder / fs::path(name)));
    // Counts the folder's entries: two items show the same list image, yet one file is written and
    // both references name it.
    EXPECT_EQ(std::distance(fs::directory_iterator(Folder), fs::directory_iterator()), 1);
}

// A control with a fixed Markdown answer. Gives is the result it returns, so a test can switch
// between a control that supplies text and one that declines.
class ExportingControl : public fw::TControl, public IQXControlExport {
    FW_CLASS(ExportingControl, fw::TControl)

public:
    bool Gives = true;
    bool ExportText(TCustomQXData*, int, const TQXUnicodeString&, TQXTextSavingData&, TQXUnicodeString&) override
    {
        return false;
    }
    bool ExportMarkdown(TCustomQXData*, int, const TQXUnicodeString&, TQXMarkdownSavingData&, TQXUnicodeString& s,
        bool& shouldEncode) override
    {
        // The text is filled in even when Gives is false, so a save that ignored the result would
        // show it. Asking for encoding turns *x* into \*x\* in the output.
        s = u"*x*";
        shouldEncode = true;
        return Gives;
    }
};

TEST_F(MarkdownPictureFiles, ControlsAskTheHostThenTheControl)
{
    auto control = fw::Make<ExportingControl>();
    // Taken before the control is moved into its item. The pointer stays usable because the
    // document then owns the item for the rest of the test.
    ExportingControl* exporting = control.get();
    testing::DocBuilder(*Doc).Para().Text(u"a").Item(
        fw::Make<TQXControlItemInfo>(Doc.get(), std::move(control), qxvaBaseline));
    EXPECT_EQ(Save(), u"a\\*x\\*\r\n");
    exporting->Gives = false;
    EXPECT_EQ(Save(), u"a\r\n");
    // The control still declines here, so the handler is the sole source of text. Its <host> is
    // written as it stands, unlike the control's encoded answer.
    Doc->Events.OnSaveComponentToFile
        = [](fw::TObject*, const TQXUnicodeString&, fw::TPersistent*, TQXSaveFormat format, TQXUnicodeString& text) {
              if (format == qxsfMarkdown)
                  text = u"<host>";
          };
    EXPECT_EQ(Save(), u"a<host>\r\n");
}

} // namespace
} // namespace folian
