// The tests of the guide's "Styles" and "Building a document in code". The section's samples, which
// tests/examples/guide-samples.sh takes from docs/guide.md as they stand there, come before them in the same source
// file.

#pragma once

#include "GuideFixture.h"

#include "framework/drawing/fwBitmap.h"
#include "graphics/fmxQXGrHandler.h"
#include "graphics/fmxQXGraphicsFM.h"
#include "items/fmxQXItem.Pictures.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// Binary mode keeps the bytes as they are on disk, with no translation of line ends. A file that
// can't be opened gives an empty string, not an error, so a search in the result then fails.
std::string Read(const std::string& fileName)
{
    std::ifstream in(fileName, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST_F(GuideTest, BuildsAReportWithStylesAPictureAndATable)
{
    const HouseStyles styles = AddHouseStyles(*Style);
    EXPECT_TRUE(Style->TextStyles()->Items(styles.Bold)->Style.Has(fw::fsBold));
    const TFontInfo* heading = Style->TextStyles()->Items(styles.Heading);
    EXPECT_EQ(heading->FontName, u"DejaVu Sans");
    EXPECT_EQ(heading->Size(), 18);
    EXPECT_EQ(heading->Color, 0xFF1F4E79u);
    // The heading is added after the bold style, so this shows that a new style doesn't take over
    // its neighbour's weight.
    EXPECT_FALSE(heading->Style.Has(fw::fsBold));
    const TParaInfo* centred = Style->ParaStyles()->Items(styles.Centred);
    EXPECT_EQ(centred->Alignment, qxaCenter);
    EXPECT_EQ(centred->SpaceBefore(), 6);

    BuildReport(*Editor, styles);
    const std::string text = Text(*Editor);
    // The sentence about sales is added as three items, the middle one bold; it is found whole
    // only if the items continue one paragraph with no break between them.
    for (const char* word : {"Quarterly report", "Sales rose by twelve per cent.", "Region", "1,200"})
        EXPECT_NE(text.find(word), std::string::npos) << word << " missing from: " << text;
    EXPECT_EQ(Editor->GetItemStyle(0), styles.Heading);
    EXPECT_EQ(Editor->GetItemPara(0), styles.Centred);

    // The chart is one picture item of its own size.
    int pictures = 0;
    for (int i = 0; i < Editor->QXData()->GetItemCount(); ++i)
        if (auto* item = dynamic_cast<folian::TQXGraphicItemInfo*>(Editor->QXData()->GetItem(i))) {
            ++pictures;
            // Stops the test here when there is no image, since the next lines dereference it.
            ASSERT_TRUE(item->GetImage());
            EXPECT_EQ(item->GetImage()->Width(), 200);
            EXPECT_EQ(item->GetImage()->Height(), 80);
        }
    EXPECT_EQ(pictures, 1);
    // 80 is the height of the chart alone, so the document has to be taller than its picture.
    EXPECT_GT(Editor->GetDocumentHeight(), 80) << "the picture and the table take room";
}

/// The rows of the picture that hold a dark line at least `length` pixels long: borders, not letters.
int RowsWithLines(const fw::TBitmap& bitmap, int length)
{
    int rows = 0;
    for (int y = 0; y < bitmap.Height(); ++y) {
        int run = 0;
        int longest = 0;
        for (int x = 0; x < bitmap.Width(); ++x) {
            const fw::TAlphaColor pixel = bitmap.Pixel(x, y);
            // The sum of red, green and blue, 0 to 765, with alpha ignored. A pixel is dark below
            // 480, an average of 160 a channel: 0x808080 gives 384 and extends the run, 0xC0C0C0
            // gives 576 and ends it.
            const int light = int((pixel >> 16) & 0xFF) + int((pixel >> 8) & 0xFF) + int(pixel & 0xFF);
            run = light < 3 * 160 ? run + 1 : 0;
            longest = std::max(longest, run);
        }
        // Adds one for a row however many long runs it has. A line two pixels thick therefore
        // counts as two rows.
        rows += longest >= length;
    }
    return rows;
}

TEST_F(GuideTest, ATableMadeInCodeShowsItsLines)
{
    BuildReport(*Editor, AddHouseStyles(*Style));
    Editor->SetShowScrollBars(false);
    // Two table rows have three horizontal lines; "at least", because a thicker line covers
    // several pixel rows.
    EXPECT_GE(RowsWithLines(Host.Render(*Form), 40), 3) << "the table's top, middle and bottom lines";
}

TEST_F(GuideTest, TrustedDocumentsReadPicturesOutsideTheirFolder)
{
    // A page, an RTF and a Markdown file in one folder, each naming a picture in the folder above it.
    std::filesystem::create_directories(Folder / "docs");
    // The width of 6 is what the checks below recognise the picture by.
    auto picture = folian::QXGraphicHandler().CreateBitmap(6, 2, true, 0xFF000000);
    folian::TQXGraphicHandler::SaveToFile(
        *folian::QXGraphicHandler().GraphicToPng(picture.get()), Folder / "outside.png");
    const std::string page = (Folder / "docs" / "page.html").string();
    const std::string rtf = (Folder / "docs" / "linked.rtf").string();
    std::ofstream(page) << "<html><body><img src='../outside.png'></body></html>";
    // After C++ escaping the file holds two backslashes before the "d", which RTF reads as one,
    // giving the field its \d switch. The field's result is empty, so the picture can come only
    // from the linked file.
    std::ofstream(rtf) << "{\\rtf1 {\\field{\\*\\fldinst INCLUDEPICTURE \"../outside.png\" \\\\d}{\\fldrslt }}}";
    const std::string markdown = (Folder / "docs" / "page.md").string();
    std::ofstream(markdown) << "![a](../outside.png)";
    // Gives the width of the first picture item, 0 if that item has no image, or -1 if there is no
    // such item. The load itself must succeed in both modes, even when the picture is withheld.
    auto pictureWidth = [&](bool loaded) {
        EXPECT_TRUE(loaded);
        Editor->Format();
        for (int i = 0; i < Editor->QXData()->GetItemCount(); ++i)
            if (auto* item = dynamic_cast<folian::TQXGraphicItemInfo*>(Editor->QXData()->GetItem(i)))
                return item->GetImage() ? item->GetImage()->Width() : 0;
        return -1; // no picture item
    };
    for (bool trusted : {false, true}) {
        SCOPED_TRACE(trusted);
        TrustDocumentFiles(*Editor, trusted);
        // Cleared before each load, because a picture left from the previous format would be found
        // first and measured instead.
        Editor->Clear();
        const int fromPage = pictureWidth(Editor->LoadHTML(fw::Utf8ToUnicode(page), fw::CP_UTF8));
        Editor->Clear();
        const int fromRtf = pictureWidth(Editor->LoadRTF(fw::Utf8ToUnicode(rtf)));
        Editor->Clear();
        const int fromMarkdown = pictureWidth(Editor->LoadMarkdown(fw::Utf8ToUnicode(markdown), fw::CP_UTF8));
        // Holds in both directions: the width is 6 when trusted, and anything else, such as 0 or
        // -1, when not.
        EXPECT_EQ(fromPage == 6, trusted) << fromPage;
        EXPECT_EQ(fromRtf == 6, trusted) << fromRtf;
        EXPECT_EQ(fromMarkdown == 6, trusted) << fromMarkdown;
    }
    std::filesystem::remove_all(Folder);
}

TEST_F(GuideTest, SavesAndLoadsThroughStreamsAndFiles)
{
    BuildReport(*Editor, AddHouseStyles(*Style));
    const std::string before = Text(*Editor);

    auto other = Form->AddChild(fw::Make<TFolian>());
    // Both viewers use one style sheet, so a style number means the same in each.
    other->SetStyle(Style.get());
    ASSERT_TRUE(CopyThroughRTF(*Editor, *other));
    EXPECT_NE(Text(*other).find("North"), std::string::npos) << Text(*other);

    std::filesystem::create_directories(Folder);
    const std::string stem = (Folder / "report").string();
    ASSERT_TRUE(SaveBoth(*Editor, stem));
    EXPECT_NE(Read(stem + ".txt").find("twelve per cent"), std::string::npos);
    ASSERT_TRUE(LoadNative(*other, stem + ".qxf"));
    EXPECT_EQ(Text(*other), before);
    // Comes after the text comparison because LoadNative clears the viewer before it tries the
    // file, so a failed load still loses the old content.
    EXPECT_FALSE(LoadNative(*other, (Folder / "missing.qxf").string()));
    std::filesystem::remove_all(Folder);
}

TEST_F(GuideTest, AppliesAStyleAsOneUndoableStep)
{
    const HouseStyles styles = AddHouseStyles(*Style);
    Editor->AddNL(u"one", 0, 0);
    Editor->AddNL(u"two", 0, 0);
    Editor->Format();
    MakeAllBold(*Editor, styles);
    EXPECT_EQ(Editor->GetItemStyle(0), styles.Bold);
    EXPECT_EQ(Editor->GetItemStyle(1), styles.Bold);
    // A single Undo has to restore both items; if the style were recorded item by item, one of
    // them would still be bold.
    Editor->Undo();
    EXPECT_EQ(Editor->GetItemStyle(0), 0);
    EXPECT_EQ(Editor->GetItemStyle(1), 0);
}

} // namespace
