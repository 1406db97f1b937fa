// The tests of the guide's "Converting between formats". The section's samples, which
// tests/examples/guide-samples.sh takes from docs/guide.md as they stand there, come before them in the
// same source file.

#pragma once

#include "GuideFixture.h"

#include <fstream>
#include <sstream>

namespace {

// Reads in binary mode, so line ends arrive as they are in the file. A file that cannot be opened
// gives an empty string, which then fails the searches made in it.
std::string FileText(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class GuideConvert : public GuideTest {
protected:
    GuideConvert()
    {
        std::filesystem::create_directories(Folder);
        // The count before `Add` is the index of the style added next.
        Bold = Style->TextStyles()->Count();
        Style->TextStyles()->Add()->Style = {fw::fsBold};
        Editor->AddNL(u"Converting keeps the ", 0, 0);
        // A paragraph number of -1 continues the paragraph of the item before, so the four items
        // make two paragraphs.
        Editor->AddNL(u"bold", Bold, -1);
        Editor->AddNL(u" words.", 0, -1);
        Editor->AddNL(u"A second paragraph.", 0, 0);
        Editor->Format();
    }
    // Cleaning up in the destructor removes the folder also when an assertion ends the test early.
    ~GuideConvert() override { std::filesystem::remove_all(Folder); }

    std::string In(const char* name) const { return (Folder / name).string(); }

    int Bold = 0;
    // The document as `Text` gives it: paragraphs joined by "\r\n", with no trace of the bold.
    static constexpr const char* Words = "Converting keeps the bold words.\r\nA second paragraph.";
};

TEST_F(GuideConvert, ADocxFileBecomesMarkdownAndAPage)
{
    ASSERT_TRUE(Editor->SaveDocX(fw::Utf8ToUnicode(In("in.docx")), false));
    auto* viewer = Form->AddChild(fw::Make<TFolian>());
    viewer->SetStyle(Style.get());
    viewer->AddNL(u"what was there before", 0, 0);
    // The target is named without an extension; the conversion writes "out.md" and "out.html"
    // beside each other.
    ASSERT_TRUE(DocxToMarkdownAndHTML(*viewer, In("in.docx"), In("out")));
    EXPECT_EQ(Text(*viewer), Words);
    const std::string markdown = FileText(Folder / "out.md");
    EXPECT_NE(markdown.find("Converting keeps the **bold** words."), std::string::npos) << markdown;
    const std::string page = FileText(Folder / "out.html");
    EXPECT_NE(page.find("<html"), std::string::npos);
    EXPECT_NE(page.find("A second paragraph."), std::string::npos) << page;

    EXPECT_FALSE(DocxToMarkdownAndHTML(*viewer, In("missing.docx"), In("none")));
    EXPECT_FALSE(std::filesystem::exists(Folder / "none.md"));
}

TEST_F(GuideConvert, AnRTFThatCannotBeReadSaysWhy)
{
    // Two groups are opened and none is closed. The temporary stream is destroyed at the end of
    // the statement, so the file is complete before it is loaded.
    std::ofstream(In("letter.rtf")) << "{\\rtf1 cut {\\b off";
    std::string why;
    EXPECT_FALSE(LoadRTFOrSayWhy(*Editor, In("letter.rtf"), why));
    EXPECT_NE(why.find("letter.rtf: the RTF is truncated"), std::string::npos) << why;

    std::ofstream(In("whole.rtf")) << "{\\rtf1 whole}";
    // Emptied so that the message of the failed load cannot be taken for one from the load below.
    why.clear();
    EXPECT_TRUE(LoadRTFOrSayWhy(*Editor, In("whole.rtf"), why));
    EXPECT_EQ(why, "");
    EXPECT_EQ(Text(*Editor), "whole");
}

TEST_F(GuideConvert, EveryFormatIsToldByItsContent)
{
    // Names without extensions, so that only the bytes tell the format.
    ASSERT_TRUE(Editor->SaveQXF(fw::Utf8ToUnicode(In("native")), false));
    ASSERT_TRUE(Editor->SaveRTF(fw::Utf8ToUnicode(In("rtf")), false));
    ASSERT_TRUE(Editor->SaveDocX(fw::Utf8ToUnicode(In("docx")), false));
    ASSERT_TRUE(Editor->SaveHTML(fw::Utf8ToUnicode(In("page")), qxhtmlspComplete));
    ASSERT_TRUE(Editor->SaveMarkdown(fw::Utf8ToUnicode(In("markdown")), false, fw::CP_UTF8));
    const std::pair<const char*, TQXLoadFormat> files[]
        = {{"native", qxlfQXF}, {"rtf", qxlfRTF}, {"docx", qxlfDocX}, {"page", qxlfHTML}, {"markdown", qxlfMarkdown}};
    auto* viewer = Form->AddChild(fw::Make<TFolian>());
    viewer->SetStyle(Style.get());
    for (const auto& [name, format] : files) {
        // From the second round on the viewer already holds the expected words. The added line
        // makes sure that an open which loads nothing, or adds to the document instead of
        // replacing it, fails the comparison.
        viewer->AddNL(u"what was there before", 0, 0);
        EXPECT_EQ(OpenAny(*viewer, In(name)), format) << name;
        EXPECT_EQ(Text(*viewer), Words) << name;
    }
    EXPECT_EQ(OpenAny(*viewer, In("missing")), std::nullopt);
    EXPECT_EQ(Text(*viewer), Words) << "a failed open keeps the document";
}

} // namespace
