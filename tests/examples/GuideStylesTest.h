// The tests of the guide's "Styles" and "Building a document in code". The section's samples, which tests/examples/guide-samples.sh takes
// from docs/guide.md as they stand there, come before them in the same source file.

#pragma once

#include "GuideFixture.h"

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
