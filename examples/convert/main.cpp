// folian-convert IN OUT: converts a document between the formats named by the file extensions, without a
// display. In: .qxf, .rtf, .docx, .html, .htm, .xhtml (a page's own encoding), .md and .txt (UTF-8); an IN of any other
// name is told by its content, as QXF, RTF, DOCX, HTML or else UTF-8 text (one that begins as RTF or QXF
// and cannot be read as such fails, as it would under its own extension). Out: .qxf, .rtf,
// .txt, .html or .xhtml (a page with CSS, its pictures written beside it), .md (UTF-8), .docx, .png (the document
// formatted at a width of 800, cut at 16000 pixels high) and .pdf (the document printed in pages, with the page size,
// margins and header and footer distances of its document parameters, A4 with margins of 20 mm without them, and its
// headers and footers on the pages of their kind). Everything the document holds is kept, hidden text included: the
// headers and footers of every kind (normal, first page, even pages) and the page setup go to QXF, RTF, DOCX and PDF,
// and a page shows the first page's header and footer, or the normal ones, around the text. Exit status: 0 when
// done, 1 when reading or writing fails, 2 on wrong usage, an OUT that is the file IN by any name included. The
// output is written to a temporary file beside OUT and renamed over it, so that a failure leaves an existing OUT as
// it was, and a failure takes away the pictures that a page or a Markdown file wrote beside it and names OUT and the
// cause; an OUT that is a device or a pipe, by its name or through a link, is written in place.

#include "../common/DocumentFiles.h"
#include "../common/HeaderFooters.h"
#include "../common/PrintToPDF.h"
#include "../common/ProgramOptions.h"

#include "document/fmxQXDocParams.h"
#include "formats/html/fmxQXHtmlSaving.h"
#include "foundation/fmxQXFileFuncs.h"
#include "framework/core/fwStrUtils.h"
#include "framework/core/fwStream.h"
#include "framework/drawing/fwBitmap.h"
#include "hosts/headless/fwHeadlessHost.h"
#include "hosts/headless/fwHeadlessPrinter.h"
#include "printing/fmxQXPP.h"
#include "style/fmxQXStyle.h"
#include "viewer/fmxFolian.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <functional>
#include <string>
#include <system_error>

#include <malloc.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace folian;
using examples::DocumentKind;

namespace {

constexpr float PictureWidth = 800;
constexpr float MaxPictureHeight = 16000;

TQXUnicodeString Wide(const std::string& s)
{
    return fw::Utf8ToUnicode(s);
}

constexpr const char* UsageText
    = "usage: folian-convert IN OUT (IN .qxf, .rtf, .docx, .html, .htm, .xhtml, .md or .txt, any other name told by "
      "its content; OUT .qxf, .rtf, .txt, .html, .xhtml, .md, .docx, .png or .pdf)\n";

int Usage(const std::string& message)
{
    std::fprintf(stderr, "folian-convert: %s\n%s", message.c_str(), UsageText);
    return 2;
}

int Failure(const std::string& message)
{
    std::fprintf(stderr, "folian-convert: %s\n", message.c_str());
    return 1;
}

/// Ends the process once the output is complete and in place. Tearing down a large document item by item costs
/// as much as a good part of reading it, and nothing of it outlives the process, so the converter leaves without.
[[noreturn]] void FinishedAndExit()
{
    std::fflush(nullptr);
    std::_Exit(0);
}

/// Reading and writing a large document touches a hundred megabytes of fresh memory, and faulting it in page by
/// page costs a fifth of a conversion. So the heap is grown at once by a reserve that the kernel may back with
/// large pages, and large buffers are taken from it too rather than mapped and unmapped one by one. Only
/// addresses are reserved: memory is committed as it is touched. Where the system refuses, nothing changes.
void ReserveHeap()
{
    constexpr std::size_t Reserve = std::size_t{256} << 20;
    constexpr std::size_t LargestFromHeap = std::size_t{32} << 20;
    ::mallopt(M_MMAP_THRESHOLD, static_cast<int>(LargestFromHeap));
    // Never given back: a heap that shrank and grew again would grow without large pages.
    ::mallopt(M_TRIM_THRESHOLD, INT_MAX);
    ::mallopt(M_TOP_PAD, static_cast<int>(Reserve));
    const auto pageSize = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    const auto before = reinterpret_cast<std::uintptr_t>(::sbrk(0));
    // Larger than what the heap has free, so that it grows by the reserve; given back to the heap at once.
    void* volatile probe = std::malloc(LargestFromHeap / 2);
    std::free(probe);
    const auto after = reinterpret_cast<std::uintptr_t>(::sbrk(0));
    const std::uintptr_t start = (before + pageSize - 1) & ~(pageSize - 1);
    if (after > start)
        ::madvise(reinterpret_cast<void*>(start), after - start, MADV_HUGEPAGE);
}

/// A file name beside `out` that nothing uses; the file is created empty.
std::string TemporaryBeside(const std::string& out)
{
    std::filesystem::path dir = std::filesystem::path(out).parent_path();
    std::string pattern = (dir.empty() ? std::string(".") : dir.string()) + "/.folian-convert-XXXXXX";
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0)
        return {};
    // A new file gets the permissions the user's mask allows, as if OUT had been created directly.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);
    ::close(fd);
    return pattern;
}

/// True when `out` names an existing file that is neither regular nor a folder (a device, a pipe, a socket), by
/// its own name or through links. Such a file is written in place: a file renamed over it would replace it.
bool IsSpecialFile(const std::string& out)
{
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(out, error);
    return !error && std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)
        && !std::filesystem::is_directory(status);
}

/// Writes what `save` puts into a stream to `fileName` in one piece, as the library's own file savers do, but
/// lets a failure raise with its cause. The picture files that a page or a Markdown file wrote beside it go then.
bool SaveThrough(const std::string& fileName, const std::function<bool(fw::TStream&)>& save)
{
    TQXPictureFilesMade pictures;
    try {
        fw::TMemoryStream buffer;
        if (!save(buffer)) {
            pictures.Remove();
            return false;
        }
        fw::TFileStream file(fileName, fw::fmCreate);
        file.WriteBuffer(buffer.Memory(), buffer.Size());
        file.Close();
        return true;
    } catch (...) {
        pictures.Remove();
        throw;
    }
}

bool Write(TFolian& viewer, fw::THeadlessHost& host, fw::TForm& form, DocumentKind kind, const std::string& fileName,
    bool xhtml)
{
    const TQXUnicodeString folder = QXExtractFilePathW(Wide(fileName));
    switch (kind) {
    case DocumentKind::QXF:
        return SaveThrough(fileName, [&](fw::TStream& s) { return viewer.SaveQXFToStream(s, false); });
    case DocumentKind::RTF:
        return SaveThrough(fileName, [&](fw::TStream& s) { return viewer.SaveRTFToStream(s, false); });
    case DocumentKind::Text:
        return SaveThrough(
            fileName, [&](fw::TStream& s) { return viewer.SaveTextToStream(folder, s, 0, false, false, fw::CP_UTF8); });
    case DocumentKind::HTML:
        return examples::WithPageVersion(viewer, xhtml, [&] {
            return SaveThrough(
                fileName, [&](fw::TStream& s) { return viewer.SaveHTMLToStream(s, folder, qxhtmlspComplete); });
        });
    case DocumentKind::Markdown:
        return SaveThrough(
            fileName, [&](fw::TStream& s) { return viewer.SaveMarkdownToStream(s, folder, false, fw::CP_UTF8); });
    case DocumentKind::DocX:
        return SaveThrough(fileName, [&](fw::TStream& s) { return viewer.SaveDocXToStream(s, false); });
    case DocumentKind::PNG: {
        form.SetBounds(0, 0, PictureWidth, 100);
        viewer.Format();
        const float height = std::clamp(viewer.GetDocumentHeight(), 1.0f, MaxPictureHeight);
        form.SetBounds(0, 0, PictureWidth, height);
        viewer.Format();
        fw::TBitmap bitmap = host.Render(form);
        bitmap.SaveToFile(fileName, "png");
        std::error_code error;
        return std::filesystem::file_size(fileName, error) > 0 && !error;
    }
    case DocumentKind::PDF:
        return examples::PrintToPDF(viewer, host, fileName);
    case DocumentKind::Unknown:
        break;
    }
    return false;
}

/// A failure's message as the user reads it: about OUT, not the temporary file that stood in for it.
std::string AboutOutput(std::string message, const std::string& temporary, const std::string& out)
{
    for (std::size_t at = 0; (at = message.find(temporary, at)) != std::string::npos; at += out.size())
        message.replace(at, temporary.size(), out);
    return message;
}

/// True when OUT is an existing file that is IN, under whatever name or link.
bool SameFile(const std::string& in, const std::string& out)
{
    std::error_code error;
    return std::filesystem::exists(out, error) && std::filesystem::equivalent(in, out, error) && !error;
}

/// The kind of document that the library told by its content.
DocumentKind KindOfFormat(TQXLoadFormat format)
{
    switch (format) {
    case qxlfQXF:
        return DocumentKind::QXF;
    case qxlfRTF:
        return DocumentKind::RTF;
    case qxlfDocX:
        return DocumentKind::DocX;
    case qxlfHTML:
        return DocumentKind::HTML;
    case qxlfMarkdown:
        return DocumentKind::Markdown;
    default:
        return DocumentKind::Text;
    }
}

/// Reads the document of `kind`; a file of no known extension is told by its content, and `kind` becomes what
/// it proved to be.
bool Read(TFolian& viewer, DocumentKind& kind, const std::string& fileName)
{
    switch (kind) {
    case DocumentKind::QXF:
        return examples::IsEmptyNativeFile(fileName, kind) || viewer.LoadQXF(Wide(fileName));
    case DocumentKind::RTF:
        return viewer.LoadRTF(Wide(fileName));
    case DocumentKind::DocX:
        return viewer.LoadDocX(Wide(fileName));
    case DocumentKind::HTML:
        return viewer.LoadHTML(Wide(fileName), 0);
    case DocumentKind::Text:
        return viewer.LoadText(Wide(fileName), 0, 0, false, fw::CP_UTF8);
    case DocumentKind::Markdown:
        return viewer.LoadMarkdown(Wide(fileName), fw::CP_UTF8);
    case DocumentKind::Unknown: {
        // A file that begins as RTF or QXF is one: when its reader refuses it, it is damaged, and its
        // markup is not read as text instead.
        const DocumentKind marked = examples::KindBySignature(fileName);
        TQXLoadFormats formats = {qxlfQXF, qxlfRTF, qxlfDocX, qxlfHTML, qxlfText};
        if (marked != DocumentKind::Unknown)
            formats.Exclude(qxlfText);
        bool unicode = false;
        TQXLoadFormat format = qxlfOther;
        if (!viewer.LoadFromFileEx(Wide(fileName), qxynaAuto, formats, unicode, format, fw::CP_UTF8)) {
            if (marked != DocumentKind::Unknown)
                kind = marked;
            return false;
        }
        kind = KindOfFormat(format);
        return true;
    }
    case DocumentKind::PNG:
    case DocumentKind::PDF:
        break;
    }
    return false;
}

/// Why OUT cannot be made where it is named, found before anything is read: its folder is missing or is no
/// folder. Empty when nothing stands in the way.
std::string ProblemWithFolder(const std::string& out)
{
    const std::filesystem::path folder = std::filesystem::path(out).parent_path();
    if (folder.empty())
        return {};
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(folder, error);
    if (status.type() == std::filesystem::file_type::not_found)
        return "the folder " + folder.string() + " does not exist";
    if (!error && !std::filesystem::is_directory(status))
        return folder.string() + " is not a folder";
    return {};
}

int Convert(const std::string& in, const std::string& out)
{
    DocumentKind from = examples::KindOf(in);
    const DocumentKind to = examples::KindOf(out);
    if (examples::IsFolder(in))
        return Failure(in + ": " + examples::FolderProblem);
    if (from == DocumentKind::PNG || from == DocumentKind::PDF)
        return Usage("IN cannot be .png or .pdf: those are written, not read");
    if (to == DocumentKind::Unknown)
        return Usage("OUT must end in .qxf, .rtf, .txt, .html, .xhtml, .md, .docx, .png or .pdf");
    if (const std::string problem = examples::ProblemBeforeReading(in, from); !problem.empty())
        return Failure(in + ": " + problem);
    if (SameFile(in, out))
        return Usage(out + " is the input file itself; name another file for the output");
    if (const std::string problem = ProblemWithFolder(out); !problem.empty())
        return Failure(out + ": " + problem);

    // A picture or a print lays out text; other conversions mostly do not, and read the font configuration only
    // if something is measured.
    fw::THeadlessHost host(to == DocumentKind::PNG || to == DocumentKind::PDF ? fw::hflAtStart : fw::hflWhenMeasured);
    fw::Owned<fw::TForm> form = fw::Make<fw::TForm>();
    form->SetBounds(0, 0, PictureWidth, 100);
    fw::Owned<TQXStyle> style = fw::Make<TQXStyle>(nullptr);
    TFolian* viewer = form->AddChild(fw::Make<TFolian>());
    viewer->SetAlign(fw::alClient);
    viewer->SetShowScrollBars(false);
    viewer->SetStyle(style.get());
    examples::ReadEverything(*viewer);
    // Pages take the paper and margins that the document names, and RTF and DOCX keep them.
    examples::KeepHeadersAndFooters(*form, *viewer);
    form->Show();

    if (!Read(*viewer, from, in))
        return Failure(in + ": " + examples::ProblemAfterReading(*viewer, from, in));

    const bool inPlace = IsSpecialFile(out);
    const std::string temporary = inPlace ? out : TemporaryBeside(out);
    if (temporary.empty())
        return Failure(out + ": " + std::strerror(errno));
    bool written = false;
    std::string why = "the document could not be written";
    // Also a file that was written but cannot take OUT's place takes its pictures with it.
    TQXPictureFilesMade pictures;
    try {
        written = Write(*viewer, host, *form, to, temporary, examples::IsXHTMLName(out));
    } catch (const std::exception& e) {
        why = AboutOutput(e.what(), temporary, out);
    }
    if (inPlace) {
        if (written)
            FinishedAndExit();
        return Failure(out + ": " + why);
    }
    std::error_code error;
    if (written) {
        // Replacing a file keeps its permissions.
        const auto existing = std::filesystem::status(out, error);
        if (!error && std::filesystem::is_regular_file(existing))
            std::filesystem::permissions(temporary, existing.permissions(), error);
        error.clear();
        std::filesystem::rename(temporary, out, error);
        if (error)
            why = error.message();
    }
    if (!written || error) {
        std::filesystem::remove(temporary, error);
        pictures.Remove();
        return Failure(out + ": " + why);
    }
    FinishedAndExit();
}

} // namespace

int main(int argc, char** argv)
{
    if (examples::AnswerHelpOrVersion(argc, argv, "folian-convert", UsageText))
        return 0;
    if (argc != 3)
        return Usage("expected two file names");
    ReserveHeap();
    try {
        return Convert(argv[1], argv[2]);
    } catch (const std::exception& e) {
        return Failure(e.what());
    }
}
