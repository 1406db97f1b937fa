// The tests of the guide's "Printing and previewing". The section's samples, which tests/examples/guide-samples.sh
// takes from docs/guide.md as they stand there, come before them in the same source file.

#pragma once

#include "GuideFixture.h"
#include "support/PdfTools.h"

#include "hosts/headless/fwHeadlessPrinter.h"

#include <cstdio>
#include <fstream>
#include <memory>

namespace {

/// The text that poppler's pdftotext reads from one page of a PDF file.
std::string PageText(const std::filesystem::path& pdf, int page)
{
    // Equal -f and -l limit the output to one page, and the final dash sends it to standard
    // output, where the pipe reads it.
    const std::string command
        = "pdftotext -q -f " + std::to_string(page) + " -l " + std::to_string(page) + " '" + pdf.string() + "' -";
    std::string text;
    if (FILE* out = popen(command.c_str(), "r")) {
        char chunk[4096];
        // A count of zero ends the loop. The chunk has no terminating null, so exactly n bytes are
        // appended.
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
    // The whole output is answered when the label is missing, so that a failed comparison shows
    // what pdfinfo said; it is empty when nothing could be read.
    if (at == std::string::npos)
        return info;
    // 10 is the length of "Page size:". From "Page size:   612 x 792 pts (letter)" the padding is
    // skipped and the text before " pts" remains: "612 x 792".
    const std::size_t from = info.find_first_not_of(' ', at + 10);
    return info.substr(from, info.find(" pts", from) - from);
}

TEST_F(GuideTest, ADocumentPrintsOnThePaperItNames)
{
    std::filesystem::create_directories(Folder);
    // RTF measures paper in twips, twenty to a point: 12240 / 20 = 612 and 15840 / 20 = 792, while
    // 8391 / 20 = 419.55 and 11906 / 20 = 595.3. The sizes are compared as text, so they must be
    // spelt as pdfinfo prints them.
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
        // The space after the last control word only ends it and is not part of the text.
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

TEST_F(GuideTest, ADocumentPrintsItsTextAtItsOwnMargins)
{
    // Margins far from the print's own: 2 inches at the left, 1.5 at the top, in points.
    std::filesystem::create_directories(Folder);
    const std::filesystem::path rtf = Folder / "margins.rtf";
    // The left margin is 2880 / 20 = 144 points and the top one 2160 / 20 = 108. The right and
    // bottom margins are 72, so mixing up opposite sides would show.
    std::ofstream(rtf)
        << "{\\rtf1\\paperw12240\\paperh15840\\margl2880\\margr1440\\margt2160\\margb1440 Margined text\\par}";
    ASSERT_TRUE(LoadWithPage(*Editor, rtf.string()));
    const std::filesystem::path pdf = Folder / "margins.pdf";
    fw::Owned<TQXPrint> print = PreparePrint(Host, *Editor, pdf.string());
    ASSERT_TRUE(PrintAll(Host, *print));
    const auto word = folian::testing::PdfFindWord(pdf.string(), 1, "Margined");
    ASSERT_TRUE(word) << folian::testing::PdfText(pdf.string(), 1, 1);
    EXPECT_NEAR(word->Left, 144, 6);
    EXPECT_NEAR(word->Top, 108, 6);
    std::filesystem::remove_all(Folder);
}

TEST_F(GuideTest, APrintedDocumentIsAPDFAndItsPreviewTurnsThePages)
{
    std::filesystem::create_directories(Folder);
    // Enough paragraphs for at least two pages, which the preview needs for Next to have somewhere
    // to go.
    for (int i = 1; i <= 120; ++i)
        Editor->AddNL(u"Paragraph " + fw::IntToStr(i) + u" of the quarterly report.", 0, 0);
    Editor->Format();
    const std::filesystem::path pdf = Folder / "report.pdf";
    fw::Owned<TQXPrint> print = PreparePrint(Host, *Editor, pdf.string());
    const int pages = print->PagesCount();
    ASSERT_GE(pages, 2);
    ASSERT_TRUE(PrintAll(Host, *print));
    // 210 by 297 millimetres in points: 210 / 25.4 * 72 = 595.276.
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
    // The preview goes with its form while the print it refers to still exists; its pointer must
    // not be used after this.
    previewForm.reset();

    Editor->Clear();
    Editor->Format();
    fw::Owned<TQXPrint> empty = PreparePrint(Host, *Editor, (Folder / "empty.pdf").string());
    // Holds for either outcome: no pages and PrintAll answering false, or some pages and a
    // finished job.
    EXPECT_EQ(empty->PagesCount() == 0, !PrintAll(Host, *empty));
    std::filesystem::remove_all(Folder);
}

} // namespace

// The guide's "Headers and footers": a document with every kind read, printed and written.

namespace {

/// A title page, facing pages and a header and footer of each kind, the footers with the page's number.
constexpr const char* Letter = R"({\rtf1\ansi\titlepg\facingp{\fonttbl{\f0 Arial;}}\f0
{\headerr\pard HEADER TEXT\par}{\footerr\pard FOOTER TEXT page {\field{\*\fldinst PAGE}{\fldrslt 1}}\par}
{\headerf\pard FIRST HEADER\par}{\footerf\pard FIRST FOOTER page {\field{\*\fldinst PAGE}{\fldrslt 1}}\par}
{\headerl\pard EVEN HEADER\par}{\footerl\pard EVEN FOOTER page {\field{\*\fldinst PAGE}{\fldrslt 1}}\par}
\pard )";

// Gives each test its folder for as long as the fixture lives. Print writes a PDF and answers its
// page count, which ExpectPages then uses to read the file back page by page.
class GuideHeaders : public GuideTest {
protected:
    GuideHeaders() { std::filesystem::create_directories(Folder); }
    // Runs before the base class destroys Folder, and also after an ASSERT has left the test
    // early.
    ~GuideHeaders() override { std::filesystem::remove_all(Folder); }

    std::string In(const char* name) const { return (Folder / name).string(); }

    /// Prints the viewer into `pdfFile` as the guide's samples do; the number of pages.
    int Print(TCustomFolian& viewer, const std::string& pdfFile)
    {
        Host.PrinterDevice = std::make_unique<fw::THeadlessPrinter>(fw::PaperA4);
        Host.PrinterDevice->OutputFile = pdfFile;
        viewer.Format();
        auto print = fw::Make<TQXPrint>(nullptr);
        print->AssignSource(&viewer);
        // Comes before FormatPages, because margins, headers and footers decide how much text fits
        // on a page.
        AssignHeadersAndFooters(viewer, *print);
        const int pages = print->FormatPages();
        // With no pages no job is started, and the count of 0 then fails the first check of
        // ExpectPages.
        if (pages > 0)
            print->Print(u"Letter", 1, false, qxpsAll, true);
        return pages;
    }

    /// Each page's header and footer of its kind: the first page's, the even pages', the normal ones.
    static void ExpectPages(const std::string& pdfFile, int pages)
    {
        // Three pages are the fewest that show every kind: page 1 the first, page 2 the even and
        // page 3 the normal one.
        ASSERT_GE(pages, 3);
        for (int page = 1; page <= pages; ++page) {
            // The first page is tested before parity. The empty string stands for the normal kind,
            // whose texts are worded differently: page 3 expects "HEADER TEXT" and "FOOTER TEXT
            // page 3".
            const char* kind = page == 1 ? "FIRST" : page % 2 == 0 ? "EVEN" : "";
            const std::string header = *kind ? std::string(kind) + " HEADER" : "HEADER TEXT";
            // The stored result of the PAGE field is 1 throughout, so a right number on later
            // pages shows that the field was worked out anew.
            const std::string footer
                = (*kind ? std::string(kind) + " FOOTER" : "FOOTER TEXT") + " page " + std::to_string(page);
            const std::string text = folian::testing::PdfText(pdfFile, page, page);
            // Position 0 means that the header is the first text on the page, so another kind's
            // header cannot stand before it.
            EXPECT_EQ(text.find(header), 0u) << "page " << page << ":\n" << text;
            EXPECT_NE(text.find(footer), std::string::npos) << "page " << page << ":\n" << text;
            // A page without body text fails too, since find then answers npos, the greatest
            // value.
            EXPECT_LT(text.find("Paragraph"), text.find(footer)) << "page " << page;
        }
    }
};

TEST_F(GuideHeaders, EveryKindIsPrintedOnItsPagesAndKeptThroughDocx)
{
    std::string rtf = Letter;
    for (int i = 1; i <= 150; ++i)
        rtf += "Paragraph " + std::to_string(i) + " of the letter.\\par\n";
    // Closes the group that Letter leaves open so that the paragraphs can be added inside it.
    rtf += "}";
    fw::TMemoryStream stream;
    stream.Write(rtf.data(), rtf.size());
    // Writing left the position at the end, and loading reads from the current position.
    stream.SetPosition(0);

    // The header and footer documents must be in place before the load that fills them.
    KeepHeadersAndFooters(*Form, *Editor);
    ASSERT_TRUE(Editor->LoadRTFFromStream(stream));
    // Print is an argument, so the PDF is finished before ExpectPages starts to read it.
    ExpectPages(In("letter.pdf"), Print(*Editor, In("letter.pdf")));
    ASSERT_TRUE(Editor->SaveDocX(fw::Utf8ToUnicode(In("letter.docx")), false));

    auto* viewer = Form->AddChild(fw::Make<TFolian>());
    viewer->SetStyle(Style.get());
    // The second viewer gets header and footer documents of its own, so what it prints can only
    // have come through the DOCX file.
    KeepHeadersAndFooters(*Form, *viewer);
    ASSERT_TRUE(viewer->LoadDocX(fw::Utf8ToUnicode(In("letter.docx"))));
    ExpectPages(In("again.pdf"), Print(*viewer, In("again.pdf")));

    // A document without headers and footers, read into the same viewer, leaves none of the last one's.
    auto* plain = Form->AddChild(fw::Make<TFolian>());
    plain->SetStyle(Style.get());
    plain->AddNL(u"Plain.", 0, 0);
    ASSERT_TRUE(plain->SaveDocX(fw::Utf8ToUnicode(In("plain.docx")), false));
    viewer->Clear();
    ASSERT_TRUE(viewer->LoadDocX(fw::Utf8ToUnicode(In("plain.docx"))));
    // All six documents were filled by the earlier load, so each must have been emptied since.
    for (TQXHFType kind : HeaderFooterKinds)
        for (bool header : {true, false})
            EXPECT_TRUE(viewer->HeaderFooter(kind, header)->IsEmpty()) << kind << header;
}

} // namespace
