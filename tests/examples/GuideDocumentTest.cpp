// The samples of the guide's "Styles", "Building a document in code" and "Lists", word for word
// (tests/examples/samples.sh checks that), each after the headers it includes, and the tests that run them
// as a reader would.

#include "style/fmxQXStyle.ParaStyles.h"
#include "style/fmxQXStyle.TextStyles.h"
#include "style/fmxQXStyle.h"

using namespace folian;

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

#include "editor/fmxFolianEdit.h"

/// Bold for the whole document, as one step that Undo takes back.
void MakeAllBold(TFolianEdit& editor, const HouseStyles& styles)
{
    editor.SelectAll();
    editor.ApplyTextStyle(styles.Bold);
}

#include "framework/drawing/fwBitmap.h"
#include "graphics/fmxQXGraphicsFM.h"
#include "tables/fmxQXTable.h"
#include "viewer/fmxFolian.h"

#include <memory>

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

#include "style/fmxQXStyle.ListStyles.h"
#include "style/fmxQXStyle.h"
#include "viewer/fmxFolian.h"

#include <initializer_list>

using namespace folian;

/// Adds a numbered list of one level to the sheet and answers its number in `ListStyles()`.
int AddNumberedList(TQXStyle& style)
{
    TQXListInfo* list = style.ListStyles()->Add();
    TQXListLevel* level = list->Levels()->Add(); // level 0, the outermost
    level->ListType = qxlstDecimal;
    level->FormatString = u"%0:s."; // %0:s is the counter of level 0: "1.", "2.", ...
    level->LeftIndent = 24; // of the text, from the paragraph's edge
    level->FirstIndent = 0; // of the marker, from the text's indent
    return style.ListStyles()->Count() - 1;
}

/// Appends a paragraph of the list for each entry, numbered on from the list's last paragraph.
void AddEntries(TCustomFolian& viewer, int listNo, std::initializer_list<const char16_t*> entries)
{
    for (const char16_t* entry : entries) {
        // Item -1: the marker starts a new paragraph at the end, of paragraph style 0.
        viewer.SetListMarkerInfo(-1, listNo, 0, 1, 0, false); // false: go on counting, do not start at 1
        viewer.AddNL(entry, 0, -1); // -1: the text continues the marker's paragraph
    }
}

// ---- The tests ----

#include "GuideFixture.h"
#include "graphics/fmxQXGrHandler.h"
#include "graphics/fmxQXGraphicsFM.h"
#include "items/fmxQXItem.Pictures.h"

#include <fstream>
#include <sstream>
#include <string>

namespace {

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

TEST_F(GuideTest, TrustedDocumentsReadPicturesOutsideTheirFolder)
{
    // A page and an RTF file in one folder, each naming a picture in the folder above it.
    std::filesystem::create_directories(Folder / "docs");
    auto picture = folian::QXGraphicHandler().CreateBitmap(6, 2, true, 0xFF000000);
    folian::TQXGraphicHandler::SaveToFile(
        *folian::QXGraphicHandler().GraphicToPng(picture.get()), Folder / "outside.png");
    const std::string page = (Folder / "docs" / "page.html").string();
    const std::string rtf = (Folder / "docs" / "linked.rtf").string();
    std::ofstream(page) << "<html><body><img src='../outside.png'></body></html>";
    std::ofstream(rtf) << "{\\rtf1 {\\field{\\*\\fldinst INCLUDEPICTURE \"../outside.png\" \\\\d}{\\fldrslt }}}";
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
        Editor->Clear();
        const int fromPage = pictureWidth(Editor->LoadHTML(fw::Utf8ToUnicode(page), fw::CP_UTF8));
        Editor->Clear();
        const int fromRtf = pictureWidth(Editor->LoadRTF(fw::Utf8ToUnicode(rtf)));
        EXPECT_EQ(fromPage == 6, trusted) << fromPage;
        EXPECT_EQ(fromRtf == 6, trusted) << fromRtf;
    }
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
    Editor->Undo();
    EXPECT_EQ(Editor->GetItemStyle(0), 0);
    EXPECT_EQ(Editor->GetItemStyle(1), 0);
}

TEST_F(GuideTest, NumbersTheEntriesOfAListOnFromEachOther)
{
    const int listNo = AddNumberedList(*Style);
    Editor->AddNL(u"Before the list.", 0, 0);
    AddEntries(*Editor, listNo, {u"one", u"two"});
    AddEntries(*Editor, listNo, {u"three"});
    Editor->Format();
    EXPECT_EQ(Text(*Editor), "Before the list.\r\n1. one\r\n2. two\r\n3. three");
    for (int itemNo : {1, 3, 5}) {
        int list = -1;
        int level = -1;
        int startFrom = 0;
        bool reset = true;
        Editor->GetListMarkerInfo(itemNo, list, level, startFrom, reset);
        EXPECT_EQ(list, listNo) << itemNo;
        EXPECT_EQ(level, 0) << itemNo;
        EXPECT_FALSE(reset) << itemNo;
    }
}

} // namespace
