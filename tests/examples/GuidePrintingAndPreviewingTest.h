// The tests of the guide's "Printing and previewing". The section's samples, which tests/examples/guide-samples.sh takes
// from docs/guide.md as they stand there, come before them in the same source file.

#pragma once

#include "GuideFixture.h"

#include <cstdio>

namespace {

/// The text that poppler's pdftotext reads from one page of a PDF file.
std::string PageText(const std::filesystem::path& pdf, int page)
{
    const std::string command
        = "pdftotext -q -f " + std::to_string(page) + " -l " + std::to_string(page) + " '" + pdf.string() + "' -";
    std::string text;
    if (FILE* out = popen(command.c_str(), "r")) {
        char chunk[4096];
        while (std::size_t n = std::fread(chunk, 1, sizeof chunk, out))
            text.append(chunk, n);
        pclose(out);
    }
    return text;
}

TEST_F(GuideTest, APrintedDocumentIsAPDFAndItsPreviewTurnsThePages)
{
    std::filesystem::create_directories(Folder);
    for (int i = 1; i <= 120; ++i)
        Editor->AddNL(u"Paragraph " + fw::IntToStr(i) + u" of the quarterly report.", 0, 0);
    Editor->Format();
    const std::filesystem::path pdf = Folder / "report.pdf";
    fw::Owned<TQXPrint> print = PreparePrint(Host, *Editor, pdf.string());
    const int pages = print->PagesCount();
    ASSERT_GE(pages, 2);
    ASSERT_TRUE(PrintAll(Host, *print));
    EXPECT_NE(PageText(pdf, 1).find("Paragraph 1 of the quarterly report."), std::string::npos);
    EXPECT_NE(PageText(pdf, pages).find("Paragraph 120 of the quarterly report."), std::string::npos);

    auto previewForm = fw::Make<fw::TForm>();
    previewForm->SetBounds(0, 0, 400, 560);
    TQXPrintPreview* preview = ShowPreview(*previewForm, *print);
    previewForm->Show();
    EXPECT_EQ(preview->PageNo(), 1);
    preview->Next();
    EXPECT_EQ(preview->PageNo(), 2);
    preview->Last();
    EXPECT_EQ(preview->PageNo(), pages);
    previewForm.reset();

    Editor->Clear();
    Editor->Format();
    fw::Owned<TQXPrint> empty = PreparePrint(Host, *Editor, (Folder / "empty.pdf").string());
    EXPECT_EQ(empty->PagesCount() == 0, !PrintAll(Host, *empty));
    std::filesystem::remove_all(Folder);
}

} // namespace
