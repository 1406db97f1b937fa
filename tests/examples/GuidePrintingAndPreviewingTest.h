// The tests of the guide's "Printing and previewing". The section's samples, which tests/examples/guide-samples.sh
// takes from docs/guide.md as they stand there, come before them in the same source file.

#pragma once

#include "GuideFixture.h"

#include <cstdio>
#include <fstream>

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

/// The page size that poppler's pdfinfo reads from a PDF file, as "612 x 792".
std::string PageSize(const std::filesystem::path& pdf)
{
    std::string info;
    if (FILE* out = popen(("pdfinfo '" + pdf.string() + "'").c_str(), "r")) {
        char chunk[4096];
        while (std::size_t n = std::fread(chunk, 1, sizeof chunk, out))
            info.append(chunk, n);
        pclose(out);
    }
    const std::size_t at = info.find("Page size:");
    if (at == std::string::npos)
        return info;
    const std::size_t from = info.find_first_not_of(' ', at + 10);
    return info.substr(from, info.find(" pts", from) - from);
}

TEST_F(GuideTest, ADocumentPrintsOnThePaperItNames)
{
    std::filesystem::create_directories(Folder);
    const struct {
        const char* Name;
        const char* Page;
        const char* Size;
    } cases[] = {
        {"letter", "\\paperw12240\\paperh15840", "612 x 792"},
        {"across", "\\paperw15840\\paperh12240\\landscape", "792 x 612"},
        {"a5", "\\paperw8391\\paperh11906", "419.55 x 595.3"},
    };
    for (const auto& c : cases) {
        const std::filesystem::path rtf = Folder / (std::string(c.Name) + ".rtf");
        std::ofstream(rtf) << "{\\rtf1" << c.Page << " page of its own\\par}";
        ASSERT_TRUE(LoadWithPage(*Editor, rtf.string())) << c.Name;
        const std::filesystem::path pdf = Folder / (std::string(c.Name) + ".pdf");
        fw::Owned<TQXPrint> print = PreparePrint(Host, *Editor, pdf.string());
        ASSERT_TRUE(PrintAll(Host, *print)) << c.Name;
        EXPECT_EQ(PageSize(pdf), c.Size) << c.Name;
        EXPECT_NE(PageText(pdf, 1).find("page of its own"), std::string::npos) << c.Name;
    }
    std::filesystem::remove_all(Folder);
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
    EXPECT_EQ(PageSize(pdf), "595.276 x 841.89") << "A4 for a document without a page of its own";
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
