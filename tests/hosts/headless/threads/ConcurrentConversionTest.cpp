// Conversions on several threads at once, each thread with a host of its own: every result must be the one
// that the same conversion gives alone on one thread.

#include "framework/core/fwStream.h"
#include "framework/drawing/fwBitmap.h"
#include "hosts/headless/fwHeadlessHost.h"
#include "hosts/headless/fwHeadlessPrinter.h"
#include "printing/fmxQXPP.h"
#include "style/fmxQXStyle.h"
#include "viewer/fmxFolian.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace folian {
namespace {

enum TSource : std::uint8_t { srcRTF, srcDocX, srcHTML, srcMarkdown };

/// What a conversion gives: the document saved in each format, and a picture of its first screen.
struct TConversion {
    std::string Html, Rtf, DocX, Pdf;
    std::vector<std::uint32_t> Pixels;
    bool Done = false;
};

std::string Bytes(fw::TMemoryStream& stream)
{
    return {reinterpret_cast<const char*>(stream.Memory()), static_cast<std::size_t>(stream.Size())};
}

/// The text with each span from `open` to the first `close` after it taken out.
std::string WithoutSpans(std::string text, std::string_view open, std::string_view close)
{
    for (std::size_t at = text.find(open); at != std::string::npos; at = text.find(open, at)) {
        const std::size_t end = text.find(close, at + open.size());
        text.erase(at, end == std::string::npos ? std::string::npos : end + close.size() - at);
    }
    return text;
}

/// A PDF with its dates taken out, which are all that may differ between two prints of one document.
std::string Undated(const std::string& pdf)
{
    return WithoutSpans(WithoutSpans(pdf, "/CreationDate (", ")"), "/ModDate (", ")");
}

/// RTF without the numbers of its lists, which are drawn at random for each document.
std::string WithoutListIds(std::string rtf)
{
    for (const std::string_view word : {std::string_view("\\listtemplateid"), std::string_view("\\listid")})
        for (std::size_t at = rtf.find(word); at != std::string::npos; at = rtf.find(word, at)) {
            std::size_t end = at + word.size();
            if (end < rtf.size() && rtf[end] == '-')
                ++end;
            const std::size_t digits = end;
            while (end < rtf.size() && std::isdigit(static_cast<unsigned char>(rtf[end])))
                ++end;
            if (end == digits)
                at += word.size(); // no number: not a list's id
            else
                rtf.erase(at, end - at);
        }
    return rtf;
}

/// A viewer 600 pixels wide on a form of its own host.
struct TViewerOnHost {
    fw::THeadlessHost Host{fw::hflWhenMeasured};
    fw::Owned<TQXStyle> Style = fw::Make<TQXStyle>(nullptr);
    fw::Owned<fw::TForm> Form = fw::Make<fw::TForm>();
    TFolian* Viewer = nullptr;

    TViewerOnHost()
    {
        Form->SetBounds(0, 0, 600, 400);
        Viewer = Form->AddChild(fw::Make<TFolian>());
        Viewer->SetAlign(fw::alClient);
        Viewer->SetStyle(Style.get());
        Form->Show();
    }

    bool Load(TSource source, std::string_view bytes)
    {
        fw::TMemoryStream in;
        in.WriteBuffer(bytes.data(), static_cast<std::int64_t>(bytes.size()));
        in.SetPosition(0);
        switch (source) {
        case srcRTF:
            return Viewer->LoadRTFFromStream(in);
        case srcDocX:
            return Viewer->LoadDocXFromStream(in);
        case srcHTML:
            return Viewer->LoadHTMLFromStream(in, u"", fw::CP_UTF8);
        case srcMarkdown:
            return Viewer->LoadMarkdownFromStream(in, u"", fw::CP_UTF8);
        }
        return false;
    }

    /// The document's pages on A4, as the printer hands them over.
    std::string Print()
    {
        Host.PrinterDevice = std::make_unique<fw::THeadlessPrinter>();
        auto print = fw::Make<TQXPrint>(nullptr);
        print->AssignSource(Viewer);
        if (print->FormatPages() <= 0)
            return {};
        print->Print(u"threads", 1, false, qxpsAll, true);
        return Host.PrinterDevice->Jobs().empty() ? std::string() : Undated(Host.PrinterDevice->Jobs().back().Pdf);
    }
};

TConversion Convert(TSource source, const std::string& bytes)
{
    TViewerOnHost on;
    TConversion result;
    if (!on.Load(source, bytes))
        return result;
    on.Viewer->Format();
    fw::TMemoryStream html, rtf, docx;
    result.Done = on.Viewer->SaveHTMLToStream(html, u"", qxhtmlspComplete) && on.Viewer->SaveRTFToStream(rtf, false)
        && on.Viewer->SaveDocXToStream(docx, false);
    result.Html = Bytes(html);
    result.Rtf = WithoutListIds(Bytes(rtf));
    result.DocX = Bytes(docx);
    result.Pdf = on.Print();
    const fw::TBitmap shown = on.Host.Render(*on.Form);
    for (int y = 0; y < shown.Height(); y += 3)
        for (int x = 0; x < shown.Width(); x += 3)
            result.Pixels.push_back(shown.Pixel(x, y));
    return result;
}

std::string RTFToDocX(std::string_view rtf)
{
    TViewerOnHost on;
    fw::TMemoryStream out;
    if (!on.Load(srcRTF, rtf) || !on.Viewer->SaveDocXToStream(out, false))
        return {};
    return Bytes(out);
}

/// A DOCX package as RTF, read back on the calling thread: its parts hold list numbers drawn at random.
std::string ReadBack(const std::string& docx)
{
    TViewerOnHost on;
    fw::TMemoryStream out;
    if (!on.Load(srcDocX, docx) || !on.Viewer->SaveRTFToStream(out, false))
        return {};
    return WithoutListIds(Bytes(out));
}

std::string Repeated(std::string_view paragraph, int times)
{
    std::string out;
    for (int i = 0; i < times; ++i)
        out += paragraph;
    return out;
}

struct TDocument {
    TSource Source;
    std::string Bytes;
};

/// Four documents in four formats that reach different fonts, sizes, scripts, lists, links and tables.
std::array<TDocument, 4> Documents()
{
    const std::string head = "{\\rtf1\\ansi{\\fonttbl{\\f0 Liberation Serif;}{\\f1 Liberation Sans;}"
                             "{\\f2 Liberation Mono;}{\\f3 DejaVu Sans;}}";
    const std::string prose = head
        + Repeated("\\pard\\f0\\fs24 The quick brown fox jumps over the lazy dog, {\\b bold}, {\\i italic} and "
                   "{\\ul underlined} words wrapped over several lines of a narrow viewer, and a tab\\tab after "
                   "it.\\par",
            40)
        + "}";
    const std::string tables = head
        + Repeated("\\trowd\\cellx2000\\cellx5000\\intbl\\f1\\fs20 cell one\\cell\\f2 second cell with more "
                   "text in it\\cell\\row",
            30)
        + "\\pard\\par}";
    const std::string page = "<html><head><style>p { font-family: 'DejaVu Sans'; } h2 { color: #204080; }</style>"
                             "</head><body>"
        + Repeated("<h2>Heading</h2><p>Mixed <span dir=\"rtl\">\u05E9\u05DC\u05D5\u05DD \u05E2\u05D5\u05DC\u05DD"
                   "</span> and \u043F\u0440\u0438\u0432\u0435\u0442 \u03BA\u03CC\u03C3\u03BC\u03B5 text with "
                   "<a href=\"https://example.com/\">a link</a>.</p><ul><li>first</li><li>second <b>bold</b></li>"
                   "</ul>",
            25)
        + "</body></html>";
    const std::string markdown
        = Repeated("# Heading\n\nSmall print under a heading, *emphasis*, **strong**, `code` and "
                   "[a link](https://example.com/).\n\n1. one\n2. two\n   - nested\n\n> quoted text\n\n"
                   "| a | b |\n|---|---|\n| cell | another cell |\n\n",
            20);
    return {{{srcRTF, prose}, {srcDocX, RTFToDocX(tables)}, {srcHTML, page}, {srcMarkdown, markdown}}};
}

TEST(ConcurrentConversion, FourHostsOnFourThreadsConvertAsOneThreadDoes)
{
    const auto documents = Documents();
    std::array<TConversion, 4> alone;
    for (std::size_t i = 0; i < documents.size(); ++i) {
        ASSERT_FALSE(documents[i].Bytes.empty()) << i;
        alone[i] = Convert(documents[i].Source, documents[i].Bytes);
        ASSERT_TRUE(alone[i].Done) << i;
        ASSERT_FALSE(alone[i].Pdf.empty()) << i;
    }

    constexpr int Rounds = 2;
    std::array<std::array<TConversion, Rounds>, 4> together;
    std::array<std::thread, 4> threads;
    for (std::size_t i = 0; i < threads.size(); ++i)
        threads[i] = std::thread([&, i] {
            for (auto& conversion : together[i])
                conversion = Convert(documents[i].Source, documents[i].Bytes);
        });
    for (auto& thread : threads)
        thread.join();

    for (std::size_t i = 0; i < together.size(); ++i)
        for (const TConversion& conversion : together[i]) {
            EXPECT_TRUE(conversion.Done) << i;
            EXPECT_EQ(conversion.Html, alone[i].Html) << i;
            EXPECT_EQ(conversion.Rtf, alone[i].Rtf) << i;
            EXPECT_EQ(ReadBack(conversion.DocX), ReadBack(alone[i].DocX)) << i;
            EXPECT_TRUE(conversion.Pdf == alone[i].Pdf) << i;
            EXPECT_TRUE(conversion.Pixels == alone[i].Pixels) << i;
        }
}

/// Four threads, each with a host of its own, each read and format a document: the exit code of a child
/// process says whether all of them did, 2 when something that they are to make first was there before.
[[noreturn]] void StartFirstHostsOnFourThreads()
{
    if (QXGraphicInterfaceFactoryAsIs())
        std::exit(2);
    std::array<std::thread, 4> threads;
    std::array<bool, 4> loaded{};
    for (std::size_t i = 0; i < threads.size(); ++i)
        threads[i] = std::thread([&loaded, i] {
            TViewerOnHost on;
            loaded[i] = on.Load(srcRTF, "{\\rtf1\\ansi a paragraph\\par}");
            on.Viewer->Format();
        });
    for (auto& thread : threads)
        thread.join();
    std::exit(std::ranges::all_of(loaded, std::identity()) ? 0 : 1);
}

TEST(ConcurrentConversion, TheFirstHostsOfAProcessStartOnFourThreadsAtOnce)
{
    // A server's threads may make the first style sheets and viewers of the process: the child makes
    // nothing on its main thread, so that what is made on first use is made by the threads themselves.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(StartFirstHostsOnFourThreads(), testing::ExitedWithCode(0), "");
}

} // namespace
} // namespace folian
