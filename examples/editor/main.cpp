// folian-editor [FILE]: a window that shows a document, opened from FILE (.qxf, .rtf or UTF-8 .txt) when one
// is given. Exit status: 0 when the window was closed, 1 when there is no display or FILE cannot be read, 2 on
// wrong usage.

#include "framework/controls/fwForm.h"
#include "framework/core/fwStrUtils.h"
#include "hosts/gtk/fwGtkHost.h"
#include "style/fmxQXStyle.h"
#include "viewer/fmxFolian.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>

using namespace folian;

namespace {

constexpr fw::TCodePage Utf8 = 65001;

/// The formats that a file of that extension may hold; empty for an extension the editor does not open.
TQXLoadFormats FormatsOf(const std::string& path)
{
    std::string ext = std::filesystem::path(path).extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    if (ext == ".qxf")
        return {qxlfQXF};
    if (ext == ".rtf")
        return {qxlfRTF};
    if (ext == ".txt")
        return {qxlfText};
    return {};
}

bool Open(TCustomFolian& viewer, const std::string& path)
{
    const TQXLoadFormats formats = FormatsOf(path);
    if (formats.IsEmpty()) {
        std::fprintf(stderr, "folian-editor: %s: not a .qxf, .rtf or .txt file\n", path.c_str());
        return false;
    }
    if (!std::filesystem::is_regular_file(path)) {
        std::fprintf(stderr, "folian-editor: %s: no such file\n", path.c_str());
        return false;
    }
    bool unicode = false;
    TQXLoadFormat loaded = qxlfText;
    if (!viewer.LoadFromFileEx(fw::Utf8ToUnicode(path), qxynaAuto, formats, unicode, loaded, Utf8)) {
        std::fprintf(stderr, "folian-editor: %s: cannot be read\n", path.c_str());
        return false;
    }
    return true;
}

int Run(int argc, char** argv)
{
    if (argc > 2 || (argc == 2 && argv[1][0] == '-')) {
        std::fprintf(stderr, "usage: folian-editor [FILE]\n");
        return 2;
    }
    if (!fw::TGtkHost::Available()) {
        std::fprintf(stderr, "folian-editor: no display\n");
        return 1;
    }
    fw::TGtkHost host;
    fw::SetHost(&host);
    int status = 0;
    {
        fw::Owned<fw::TForm> form = fw::Make<fw::TForm>();
        fw::Owned<TQXStyle> style = fw::Make<TQXStyle>(nullptr);
        form->SetBounds(80, 80, 800, 600);
        TFolian* viewer = form->AddChild(fw::Make<TFolian>());
        viewer->SetName(u"Viewer");
        viewer->SetAlign(fw::alClient);
        viewer->SetStyle(style.get());
        std::string title = "Folian Editor";
        if (argc == 2) {
            if (!Open(*viewer, argv[1]))
                status = 1;
            title = std::filesystem::path(argv[1]).filename().string() + " - " + title;
        }
        if (status == 0) {
            form->SetCaption(fw::Utf8ToUnicode(title));
            form->OnClose = [&host](fw::TObject*, fw::TCloseAction&) { host.Terminate(); };
            viewer->Format();
            form->Show();
            viewer->SetFocus();
            host.Run();
        }
    }
    fw::SetHost(nullptr);
    return status;
}

} // namespace

int main(int argc, char** argv)
{
    try {
        return Run(argc, argv);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "folian-editor: %s\n", e.what());
        return 1;
    }
}
