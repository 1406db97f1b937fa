// A save to a device that is always full reports the failure in every format a document is written in
// and in printing to a PDF file: a false answer where the call answers, an exception where it has none.
// The same saves to a real file succeed, so that each row is known to write something.

#include "formats/html/fmxQXHtmlSaveProps.h"
#include "framework/core/fwException.h"
#include "framework/drawing/fwBitmap.h"
#include "hosts/headless/fwHeadlessHost.h"
#include "hosts/headless/fwHeadlessPrinter.h"
#include "printing/fmxQXPP.h"
#include "style/fmxQXStyle.h"
#include "viewer/fmxFolian.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include <sys/stat.h>
#include <unistd.h>

namespace folian::testing {
namespace {

namespace fs = std::filesystem;

const fs::path fullDisk = "/dev/full";

/// True when `save` ran to its end; a framework error, which a failed write raises, makes it false.
template <class F> bool Completes(F&& save)
{
    try {
        save();
        return true;
    } catch (const fw::Exception&) {
        return false;
    }
}

/// A viewer on a form of the headless host, with text enough that every writer has more to write than a
/// first buffer, and a print component over it.
struct Document {
    Document()
    {
        Form->SetBounds(0, 0, 500, 500);
        Viewer = Form->AddChild(fw::Make<TFolian>());
        Viewer->SetStyle(Style.get());
        Form->Show();
        for (int i = 0; i < 400; ++i)
            Viewer->AddNL(u"A line of text that is written again and again to fill the buffers", i % 3, 0);
        Viewer->Format();
    }

    bool SaveQXF(const fs::path& file, bool binary)
    {
        TQXFOptions options = Viewer->QXFOptions();
        if (binary)
            options.Include(qxfoSaveBinary);
        else
            options.Exclude(qxfoSaveBinary);
        Viewer->SetQXFOptions(options);
        return Viewer->SaveQXF(file.u16string(), false);
    }

    bool SaveHTML(const fs::path& file, TQXHTMLSavingType writer)
    {
        Viewer->HTMLSaveProperties()->SetHTMLSavingType(writer);
        return Viewer->SaveHTML(file.u16string(), qxhtmlspComplete);
    }

    bool SavePNG(const fs::path& file)
    {
        return Completes([&] { Host.Render(*Form).SaveToFile(file.string(), "png"); });
    }

    bool PrintPDF(const fs::path& file)
    {
        Host.PrinterDevice = std::make_unique<fw::THeadlessPrinter>(fw::PaperA4);
        Host.PrinterDevice->OutputFile = file.string();
        Print->AssignSource(Viewer);
        if (Print->FormatPages() <= 0)
            return false;
        return Completes([&] { Print->Print(u"Full", 1, false, qxpsAll, true); });
    }

    fw::THeadlessHost Host;
    fw::Owned<fw::TForm> Form = fw::Make<fw::TForm>();
    fw::Owned<TQXStyle> Style = fw::Make<TQXStyle>(nullptr);
    TFolian* Viewer = nullptr;
    fw::Owned<TQXPrint> Print = fw::Make<TQXPrint>(nullptr);
};

struct FullDiskCase {
    const char* Format;
    bool (*Save)(Document& d, const fs::path& file);
};

const FullDiskCase fullDiskCases[] = {
    {"native text", [](Document& d, const fs::path& f) { return d.SaveQXF(f, false); }},
    {"native binary", [](Document& d, const fs::path& f) { return d.SaveQXF(f, true); }},
    {"RTF", [](Document& d, const fs::path& f) { return d.Viewer->SaveRTF(f.u16string(), false); }},
    {"DOCX", [](Document& d, const fs::path& f) { return d.Viewer->SaveDocX(f.u16string(), false); }},
    {"HTML with CSS", [](Document& d, const fs::path& f) { return d.SaveHTML(f, qxhtmlstNormal); }},
    {"simplified HTML", [](Document& d, const fs::path& f) { return d.SaveHTML(f, qxhtmlstSimplified); }},
    {"Markdown", [](Document& d, const fs::path& f) { return d.Viewer->SaveMarkdown(f.u16string(), false, 65001); }},
    {"8-bit text", [](Document& d, const fs::path& f) { return d.Viewer->SaveText(f.u16string(), 80, 1252); }},
    {"UTF-16 text", [](Document& d, const fs::path& f) { return d.Viewer->SaveTextW(f.u16string(), 80); }},
    {"PNG picture of the view", [](Document& d, const fs::path& f) { return d.SavePNG(f); }},
    {"printing to PDF", [](Document& d, const fs::path& f) { return d.PrintPDF(f); }},
};

TEST(FullDisk, EverySaveAnswersFalseAndTheDeviceStays)
{
    struct stat info { };
    if (::stat(fullDisk.c_str(), &info) != 0 || !S_ISCHR(info.st_mode))
        GTEST_SKIP() << "no " << fullDisk;
    for (const FullDiskCase& c : fullDiskCases) {
        SCOPED_TRACE(c.Format);
        Document d;
        bool saved = true;
        EXPECT_NO_THROW(saved = c.Save(d, fullDisk));
        EXPECT_FALSE(saved);
        ASSERT_EQ(::stat(fullDisk.c_str(), &info), 0);
        ASSERT_TRUE(S_ISCHR(info.st_mode));
    }
}

TEST(FullDisk, TheSameSavesToAFileSucceed)
{
    const fs::path file = fs::temp_directory_path() / ("folian-full-disk-" + std::to_string(::getpid()));
    for (const FullDiskCase& c : fullDiskCases) {
        SCOPED_TRACE(c.Format);
        Document d;
        bool saved = false;
        EXPECT_NO_THROW(saved = c.Save(d, file));
        EXPECT_TRUE(saved);
        std::error_code error;
        EXPECT_GT(fs::file_size(file, error), 1000u);
        fs::remove(file, error);
    }
}

} // namespace
} // namespace folian::testing
