// The tests of the guide's "Embedding". The section's samples, which tests/examples/guide-samples.sh takes
// from docs/guide.md as they stand there, come before them in the same source file.

#pragma once

#include "GuideFixture.h"

#include <filesystem>
#include <fstream>

namespace {

// Judges pictures by their pixels: an RTF file rendered by RenderHeadless must leave dark pixels
// where its text stands, and a picture from SavePicture must be as tall as the document and white
// in the column where a scroll bar would be.
TEST(GuideHeadless, RendersAnRTFFileWithoutADisplay)
{
    // The process number in the name keeps test runs side by side from sharing the file.
    const auto file
        = std::filesystem::temp_directory_path() / ("folian-guide-render-" + std::to_string(::getpid()) + ".rtf");
    std::ofstream(file) << R"({\rtf1\ansi{\fonttbl{\f0 Arial;}}\f0\fs48 Dark words on white\par})";
    const fw::TBitmap picture = RenderHeadless(fw::Utf8ToUnicode(file.string()));
    std::filesystem::remove(file);
    ASSERT_EQ(picture.Width(), 800);
    int dark = 0;
    // The lowest colour byte is enough to tell dark words from white paper, and the top left
    // corner is enough for a first line at \fs48, which is 24 points.
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 400; ++x)
            dark += (picture.Pixel(x, y) & 0xFF) < 0x80;
    EXPECT_GT(dark, 100) << "the text was not painted";
}

/// Pixels of the column that are not white.
int Marked(const fw::TBitmap& picture, int x)
{
    int marked = 0;
    for (int y = 0; y < picture.Height(); ++y)
        marked += (picture.Pixel(x, y) & 0xFFFFFF) != 0xFFFFFF;
    return marked;
}

TEST_F(GuideTest, SavesAPictureOfTheWholeDocumentWithoutScrollBars)
{
    for (int i = 0; i < 40; ++i)
        Editor->AddNL(u"A line of the document, one of forty.", 0, 0);
    Editor->Format();
    ASSERT_GT(Editor->GetDocumentHeight(), Form->Height()) << "the document must not fit, to have scroll bars";
    // Column 595 lies five pixels inside the right edge of the 600 wide form. Finding marks here
    // first gives the later zero on the saved picture its meaning.
    ASSERT_GT(Marked(Host.Render(*Form), 595), 0) << "a render paints the vertical scroll bar";

    std::filesystem::create_directories(Folder);
    const std::string file = (Folder / "document.png").string();
    SavePicture(Host, *Form, *Editor, file);
    fw::TBitmap saved;
    ASSERT_EQ(saved.LoadFromFile(file), "png");
    std::filesystem::remove_all(Folder);
    EXPECT_EQ(saved.Width(), 600);
    EXPECT_GE(saved.Height(), int(Editor->GetDocumentHeight()));
    EXPECT_EQ(Marked(saved, 595), 0) << "no scroll bar, and no text at the right edge";
    EXPECT_THROW(SavePicture(Host, *Form, *Editor, (Folder / "no-such-folder" / "x.png").string()), fw::Exception);
}

} // namespace
