// The code of docs/guide.md. Each sample stands here as a whole function, copied into the guide word for
// word (tests/examples/samples.sh checks that), and the tests below run them as a reader would.

#include "editor/fmxFolianEdit.h"
#include "framework/core/fwStrUtils.h"
#include "framework/drawing/fwBitmap.h"
#include "graphics/fmxQXGraphicsFM.h"
#include "hosts/headless/fwHeadlessDriver.h"
#include "hosts/headless/fwHeadlessHost.h"
#include "style/fmxQXStyle.ParaStyles.h"
#include "style/fmxQXStyle.TextStyles.h"
#include "style/fmxQXStyle.h"
#include "tables/fmxQXTable.h"
#include "viewer/fmxFolian.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

using namespace folian;

namespace {

/// A picture of the RTF file as a viewer 800 pixels wide shows it, without a display.
fw::TBitmap RenderHeadless(const TQXUnicodeString& rtfFile)
{
    fw::THeadlessHost host; // installs itself; forms go before it
    auto style = fw::Make<TQXStyle>(nullptr);
    auto form = fw::Make<fw::TForm>();
    form->SetBounds(0, 0, 800, 600);
    auto* viewer = form->AddChild(fw::Make<TFolian>());
    viewer->SetAlign(fw::alClient);
    viewer->SetStyle(style.get());
    form->Show();
    viewer->LoadRTF(rtfFile);
    viewer->Format();
    return host.Render(*form);
}

/// The numbers of the styles that AddHouseStyles adds to a sheet.
struct HouseStyles {
    int Bold = 0;
    int Heading = 0;
    int Centred = 0;
};

HouseStyles AddHouseStyles(TQXStyle& style)
{
    TFontInfo* bold = style.TextStyles()->Add();
    bold->Style = {fw::fsBold};
    TFontInfo* heading = style.TextStyles()->Add();
    heading->FontName = u"DejaVu Sans";
    heading->SetSize(18);
    heading->Color = 0xFF1F4E79;
    TParaInfo* centred = style.ParaStyles()->Add();
    centred->Alignment = qxaCenter;
    centred->SetSpaceBefore(6);
    const int texts = style.TextStyles()->Count();
    return {.Bold = texts - 2, .Heading = texts - 1, .Centred = style.ParaStyles()->Count() - 1};
}

void BuildReport(TCustomFolian& viewer, const HouseStyles& styles)
{
    viewer.Clear();
    viewer.AddNL(u"Quarterly report", styles.Heading, styles.Centred); // a paragraph number starts a paragraph
    viewer.AddNL(u"Sales rose by ", 0, 0);
    viewer.AddNL(u"twelve per cent", styles.Bold, -1); // -1 continues the paragraph
    viewer.AddNL(u".", 0, -1);

    auto chart = std::make_unique<fw::TBitmap>(200, 80);
    viewer.AddPictureEx(u"chart", fw::Make<TQXRasterGraphicFM>(std::move(chart)), 0, qxvaBaseline);

    auto table = fw::Make<TQXTableItemInfo>(2, 2, viewer.QXData());
    const char16_t* cells[2][2] = {{u"Region", u"Sales"}, {u"North", u"1,200"}};
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 2; ++c) {
            table->GetCells(r, c)->Clear();
            table->GetCells(r, c)->AddNL(cells[r][c], r == 0 ? styles.Bold : 0, 0);
        }
    viewer.AddItem(u"", std::move(table)); // the document owns the table from here

    viewer.Format(); // nothing is shown or measured before the document is formatted
}

/// Saves the document as RTF in memory and reads it into another viewer; false when either way fails.
bool CopyThroughRTF(TCustomFolian& from, TCustomFolian& to)
{
    fw::TMemoryStream stream;
    if (!from.SaveRTFToStream(stream, false))
        return false;
    stream.SetPosition(0);
    to.Clear(); // loading adds to what is there
    const bool loaded = to.LoadRTFFromStream(stream);
    to.Format();
    return loaded;
}

/// The native format keeps everything the document holds; plain text keeps its words.
bool SaveBoth(TCustomFolian& viewer, const std::string& stem)
{
    return viewer.SaveQXF(fw::Utf8ToUnicode(stem + ".qxf"), false)
        && viewer.SaveText(fw::Utf8ToUnicode(stem + ".txt"), 0, fw::CP_UTF8);
}

bool LoadNative(TCustomFolian& viewer, const std::string& fileName)
{
    viewer.Clear();
    const bool loaded = viewer.LoadQXF(fw::Utf8ToUnicode(fileName));
    viewer.Format();
    return loaded;
}

/// Bold for the whole document, as one step that Undo takes back.
void MakeAllBold(TFolianEdit& editor, const HouseStyles& styles)
{
    editor.SelectAll();
    editor.ApplyTextStyle(styles.Bold);
}

/// Counts what a window counts to keep its title and commands in step with the editor.
struct EditorWatch {
    int Changes = 0;
    int CaretMoves = 0;

    void Attach(TFolianEdit& editor)
    {
        editor.OnChange = [this](fw::TObject*) { ++Changes; };
        editor.OnCaretMove = [this](fw::TObject*) { ++CaretMoves; };
    }
};

// ---- The tests ----

std::string Read(const std::string& fileName)
{
    std::ifstream in(fileName, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class GuideTest : public ::testing::Test {
protected:
    GuideTest()
    {
        Form->SetBounds(0, 0, 600, 400);
        Editor = Form->AddChild(fw::Make<TFolianEdit>());
        Editor->SetAlign(fw::alClient);
        Editor->SetStyle(Style.get());
        Form->Show();
    }

    std::string Text(TCustomFolian& viewer)
    {
        fw::TMemoryStream stream;
        EXPECT_TRUE(viewer.SaveTextToStream(u"", stream, 0, false, true, fw::CP_UTF8));
        std::string text(std::size_t(stream.Size()), '\0');
        stream.SetPosition(0);
        stream.Read(text.data(), stream.Size());
        return text;
    }

    std::filesystem::path Folder = std::filesystem::temp_directory_path()
        / ("folian-guide-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    fw::THeadlessHost Host;
    fw::Owned<TQXStyle> Style = fw::Make<TQXStyle>(nullptr);
    fw::Owned<fw::TForm> Form = fw::Make<fw::TForm>();
    fw::THeadlessDriver Driver{Host, *Form};
    TFolianEdit* Editor = nullptr;
};

TEST(GuideHeadless, RendersAnRTFFileWithoutADisplay)
{
    const auto file = std::filesystem::temp_directory_path() / "folian-guide-render.rtf";
    std::ofstream(file) << R"({\rtf1\ansi{\fonttbl{\f0 Arial;}}\f0\fs48 Dark words on white\par})";
    const fw::TBitmap picture = RenderHeadless(fw::Utf8ToUnicode(file.string()));
    std::filesystem::remove(file);
    ASSERT_EQ(picture.Width(), 800);
    int dark = 0;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 400; ++x)
            dark += (picture.Pixel(x, y) & 0xFF) < 0x80;
    EXPECT_GT(dark, 100) << "the text was not painted";
}

TEST_F(GuideTest, BuildsAReportWithStylesAPictureAndATable)
{
    const HouseStyles styles = AddHouseStyles(*Style);
    EXPECT_TRUE(Style->TextStyles()->Items(styles.Bold)->Style.Has(fw::fsBold));
    BuildReport(*Editor, styles);
    const std::string text = Text(*Editor);
    for (const char* word : {"Quarterly report", "Sales rose by twelve per cent.", "Region", "1,200"})
        EXPECT_NE(text.find(word), std::string::npos) << word << " missing from: " << text;
    EXPECT_GT(Editor->GetDocumentHeight(), 80) << "the picture and the table take room";
}

TEST_F(GuideTest, SavesAndLoadsThroughStreamsAndFiles)
{
    BuildReport(*Editor, AddHouseStyles(*Style));
    const std::string before = Text(*Editor);

    auto other = Form->AddChild(fw::Make<TFolian>());
    other->SetStyle(Style.get());
    ASSERT_TRUE(CopyThroughRTF(*Editor, *other));
    EXPECT_NE(Text(*other).find("North"), std::string::npos) << Text(*other);

    std::filesystem::create_directories(Folder);
    const std::string stem = (Folder / "report").string();
    ASSERT_TRUE(SaveBoth(*Editor, stem));
    EXPECT_NE(Read(stem + ".txt").find("twelve per cent"), std::string::npos);
    ASSERT_TRUE(LoadNative(*other, stem + ".qxf"));
    EXPECT_EQ(Text(*other), before);
    EXPECT_FALSE(LoadNative(*other, (Folder / "missing.qxf").string()));
    std::filesystem::remove_all(Folder);
}

TEST_F(GuideTest, EventsFollowTypingAndUndo)
{
    Editor->AddNL(u"abc", 0, 0);
    Editor->Format();
    EditorWatch watch;
    watch.Attach(*Editor);
    Editor->SetFocus();
    Driver.Type(u"x");
    EXPECT_EQ(watch.Changes, 1);
    EXPECT_GE(watch.CaretMoves, 1);
    EXPECT_EQ(Text(*Editor), "xabc");
    Editor->Undo();
    EXPECT_EQ(Text(*Editor), "abc");
    EXPECT_EQ(watch.Changes, 2);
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
    Editor->Undo();
    EXPECT_EQ(Editor->GetItemStyle(0), 0);
    EXPECT_EQ(Editor->GetItemStyle(1), 0);
}

} // namespace
