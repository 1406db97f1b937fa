// folian-convert IN OUT: converts a document between the formats named by the file extensions, without a
// display. In: .qxf, .rtf and .txt (UTF-8). Out: those and .png (the document formatted at a width of 800,
// cut at 16000 pixels high). Exit status: 0 when done, 1 when reading or writing fails, 2 on wrong usage.
// The output is written to a temporary file beside OUT and renamed over it, so that a failure leaves an
// existing OUT as it was.

#include "framework/core/fwStrUtils.h"
#include "framework/drawing/fwBitmap.h"
#include "hosts/headless/fwHeadlessHost.h"
#include "style/fmxQXStyle.h"
#include "viewer/fmxFolian.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <string>
#include <system_error>

#include <sys/stat.h>
#include <unistd.h>

using namespace folian;

namespace {

constexpr float PictureWidth = 800;
constexpr float MaxPictureHeight = 16000;

enum class Kind { Unknown, Native, RTF, Text, Picture };

Kind KindOf(const std::string& path)
{
    std::string ext = std::filesystem::path(path).extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    if (ext == ".qxf")
        return Kind::Native;
    if (ext == ".rtf")
        return Kind::RTF;
    if (ext == ".txt")
        return Kind::Text;
    if (ext == ".png")
        return Kind::Picture;
    return Kind::Unknown;
}

TQXUnicodeString Wide(const std::string& s)
{
    return fw::Utf8ToUnicode(s);
}

int Usage(const char* message)
{
    std::fprintf(stderr,
        "folian-convert: %s\nusage: folian-convert IN OUT (IN .qxf, .rtf or .txt; OUT .qxf, .rtf, .txt or .png)\n",
        message);
    return 2;
}

int Failure(const std::string& message)
{
    std::fprintf(stderr, "folian-convert: %s\n", message.c_str());
    return 1;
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

bool Write(TFolian& viewer, fw::THeadlessHost& host, fw::TForm& form, Kind kind, const std::string& fileName)
{
    switch (kind) {
    case Kind::Native:
        return viewer.SaveQXF(Wide(fileName), false);
    case Kind::RTF:
        return viewer.SaveRTF(Wide(fileName), false);
    case Kind::Text:
        return viewer.SaveText(Wide(fileName), 0, fw::CP_UTF8);
    case Kind::Picture: {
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
    case Kind::Unknown:
        break;
    }
    return false;
}

int Convert(const std::string& in, const std::string& out)
{
    const Kind from = KindOf(in);
    const Kind to = KindOf(out);
    if (from != Kind::Native && from != Kind::RTF && from != Kind::Text)
        return Usage("IN must end in .qxf, .rtf or .txt");
    if (to == Kind::Unknown)
        return Usage("OUT must end in .qxf, .rtf, .txt or .png");

    fw::THeadlessHost host;
    fw::Owned<fw::TForm> form = fw::Make<fw::TForm>();
    form->SetBounds(0, 0, PictureWidth, 100);
    fw::Owned<TQXStyle> style = fw::Make<TQXStyle>(nullptr);
    TFolian* viewer = form->AddChild(fw::Make<TFolian>());
    viewer->SetAlign(fw::alClient);
    viewer->SetShowScrollBars(false);
    viewer->SetStyle(style.get());
    form->Show();

    std::error_code error;
    if (!std::filesystem::is_regular_file(in, error))
        return Failure("cannot read " + in);
    bool loaded = false;
    switch (from) {
    case Kind::Native:
        loaded = viewer->LoadQXF(Wide(in));
        break;
    case Kind::RTF:
        loaded = viewer->LoadRTF(Wide(in));
        break;
    default:
        loaded = viewer->LoadText(Wide(in), 0, 0, false, fw::CP_UTF8);
        break;
    }
    if (!loaded)
        return Failure("cannot read " + in);

    const std::string temporary = TemporaryBeside(out);
    if (temporary.empty())
        return Failure("cannot write " + out);
    bool written = false;
    try {
        written = Write(*viewer, host, *form, to, temporary);
    } catch (const std::exception&) {
        written = false;
    }
    if (written) {
        // Replacing a file keeps its permissions.
        const auto existing = std::filesystem::status(out, error);
        if (!error && std::filesystem::is_regular_file(existing))
            std::filesystem::permissions(temporary, existing.permissions(), error);
        error.clear();
        std::filesystem::rename(temporary, out, error);
    }
    if (!written || error) {
        std::filesystem::remove(temporary, error);
        return Failure("cannot write " + out);
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
        return Usage("expected two file names");
    try {
        return Convert(argv[1], argv[2]);
    } catch (const std::exception& e) {
        return Failure(e.what());
    }
}
