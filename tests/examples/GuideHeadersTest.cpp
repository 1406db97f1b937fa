// The sample of the guide's "Headers and footers", word for word (tests/examples/samples.sh checks that),
// after the headers it includes, and the test that reads, prints and writes a document with every kind.

#include "formats/html/fmxQXHtmlSaveProps.h"
#include "formats/rtf/fmxQXRTFImport.h"
#include "framework/controls/fwForm.h"
#include "printing/fmxQXPP.h"
#include "viewer/fmxFolian.h"

using namespace folian;

constexpr TQXHFType HeaderFooterKinds[] = {qxhftNormal, qxhftFirstPage, qxhftEvenPages};

/// Gives the viewer a document for each kind of header and of footer: hidden viewers on its form, with its
/// style sheet and side margins. Call it before loading.
void KeepHeadersAndFooters(fw::TForm& form, TCustomFolian& viewer)
{
    for (TQXHFType kind : HeaderFooterKinds)
        for (bool header : {true, false}) {
            TFolian* part = form.AddChild(fw::Make<TFolian>());
            part->SetVisible(false);
            part->SetStyle(viewer.Style()); // one style sheet serves the file they are saved in
            part->LeftMargin = viewer.LeftMargin; // lined up with the text on the page
            part->RightMargin = viewer.RightMargin;
            if (header)
                viewer.SetHeader(part->QXData(), kind);
            else
                viewer.SetFooter(part->QXData(), kind);
        }
    viewer.RTFReadProperties()->SetReadDocParameters(true); // the title page and facing pages too
    viewer.SetRTFOptions(viewer.RTFOptions() + qxrtfSaveHeaderFooter + qxrtfSaveDocParameters); // RTF, DOCX
    viewer.HTMLSaveProperties()->SetSaveHeaderAndFooter(true);
}

/// Gives the print the viewer's page setup and those of its headers and footers that have content.
void AssignHeadersAndFooters(TCustomFolian& viewer, TQXPrint& print)
{
    if (viewer.DocParametersAssigned())
        print.AssignDocParameters(*viewer.DocParameters()); // margins, title page, facing pages
    for (TQXHFType kind : HeaderFooterKinds) {
        auto* header = dynamic_cast<TCustomQXFormattedData*>(viewer.HeaderFooter(kind, true));
        auto* footer = dynamic_cast<TCustomQXFormattedData*>(viewer.HeaderFooter(kind, false));
        print.SetHeader(header && !header->IsEmpty() ? header : nullptr, kind); // an empty one would take room
        print.SetFooter(footer && !footer->IsEmpty() ? footer : nullptr, kind);
    }
}

// ---- The test ----

#include "GuideFixture.h"
#include "support/PdfTools.h"

#include "hosts/headless/fwHeadlessPrinter.h"

#include <memory>

namespace {

/// A title page, facing pages and a header and footer of each kind, the footers with the page's number.
constexpr const char* Letter = R"({\rtf1\ansi\titlepg\facingp{\fonttbl{\f0 Arial;}}\f0
{\headerr\pard HEADER TEXT\par}{\footerr\pard FOOTER TEXT page {\field{\*\fldinst PAGE}{\fldrslt 1}}\par}
{\headerf\pard FIRST HEADER\par}{\footerf\pard FIRST FOOTER page {\field{\*\fldinst PAGE}{\fldrslt 1}}\par}
{\headerl\pard EVEN HEADER\par}{\footerl\pard EVEN FOOTER page {\field{\*\fldinst PAGE}{\fldrslt 1}}\par}
\pard )";

class GuideHeaders : public GuideTest {
protected:
    GuideHeaders() { std::filesystem::create_directories(Folder); }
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
        AssignHeadersAndFooters(viewer, *print);
        const int pages = print->FormatPages();
        if (pages > 0)
            print->Print(u"Letter", 1, false, qxpsAll, true);
        return pages;
    }

    /// Each page's header and footer of its kind: the first page's, the even pages', the normal ones.
    static void ExpectPages(const std::string& pdfFile, int pages)
    {
        ASSERT_GE(pages, 3);
        for (int page = 1; page <= pages; ++page) {
            const char* kind = page == 1 ? "FIRST" : page % 2 == 0 ? "EVEN" : "";
            const std::string header = *kind ? std::string(kind) + " HEADER" : "HEADER TEXT";
            const std::string footer
                = (*kind ? std::string(kind) + " FOOTER" : "FOOTER TEXT") + " page " + std::to_string(page);
            const std::string text = folian::testing::PdfText(pdfFile, page, page);
            EXPECT_EQ(text.find(header), 0u) << "page " << page << ":\n" << text;
            EXPECT_NE(text.find(footer), std::string::npos) << "page " << page << ":\n" << text;
            EXPECT_LT(text.find("Paragraph"), text.find(footer)) << "page " << page;
        }
    }
};

TEST_F(GuideHeaders, EveryKindIsPrintedOnItsPagesAndKeptThroughDocx)
{
    std::string rtf = Letter;
    for (int i = 1; i <= 150; ++i)
        rtf += "Paragraph " + std::to_string(i) + " of the letter.\\par\n";
    rtf += "}";
    fw::TMemoryStream stream;
    stream.Write(rtf.data(), rtf.size());
    stream.SetPosition(0);

    KeepHeadersAndFooters(*Form, *Editor);
    ASSERT_TRUE(Editor->LoadRTFFromStream(stream));
    ExpectPages(In("letter.pdf"), Print(*Editor, In("letter.pdf")));
    ASSERT_TRUE(Editor->SaveDocX(fw::Utf8ToUnicode(In("letter.docx")), false));

    auto* viewer = Form->AddChild(fw::Make<TFolian>());
    viewer->SetStyle(Style.get());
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
    for (TQXHFType kind : HeaderFooterKinds)
        for (bool header : {true, false})
            EXPECT_TRUE(viewer->HeaderFooter(kind, header)->IsEmpty()) << kind << header;
}

} // namespace
