// folian-embed FILE.rtf: an editor in a window of its own, through the public headers alone.
#include "editor/fmxFolianEdit.h"
#include "foundation/fmxQXVersion.h"
#include "framework/controls/fwForm.h"
#include "framework/core/fwStrUtils.h"
#include "hosts/gtk/fwGtkHost.h"
#include "style/fmxQXStyle.h"

#include <cstdio>
#include <filesystem>
#include <string_view>

int main(int argc, char** argv)
{
    const char* usage = "usage: folian-embed FILE.rtf\n";
    // Options are recognised only as the sole argument: "--help x" makes argc 3 and ends in the
    // usage error with status 2.
    if (argc == 2 && (std::string_view(argv[1]) == "--help" || std::string_view(argv[1]) == "-h")) {
        std::fputs(usage, stdout);
        return 0;
    }
    if (argc == 2 && std::string_view(argv[1]) == "--version") {
        std::printf("folian-embed %s\n", folian::Version());
        return 0;
    }
    if (argc != 2) {
        std::fputs(usage, stderr);
        return 2;
    }
    // Tested after the options, so that help and version also answer without a display.
    if (!fw::TGtkHost::Available()) {
        std::fputs("folian-embed: no display to open a window on\n", stderr);
        return 1;
    }
    fw::TGtkHost host;
    fw::SetHost(&host);
    int status = 0;
    {
        // Locals die in reverse order: the form, with the editor in it, goes before the style that
        // the editor was given by plain pointer, and both go before the host is unset below.
        auto style = fw::Make<folian::TQXStyle>(nullptr);
        auto form = fw::Make<fw::TForm>();
        form->SetBounds(100, 100, 800, 600);
        form->SetCaption(fw::Utf8ToUnicode(std::filesystem::path(argv[1]).filename().string()));
        auto* editor = form->AddChild(fw::Make<folian::TFolianEdit>());
        editor->SetAlign(fw::alClient);
        editor->SetStyle(style.get());
        if (!editor->LoadRTF(fw::Utf8ToUnicode(argv[1]))) {
            std::fprintf(stderr, "folian-embed: %s cannot be read as RTF\n", argv[1]);
            // No early return here, so that the host is still unset on failure.
            status = 1;
        } else {
            editor->Format();
            // Closing the window ends host.Run(), which otherwise would keep main waiting.
            form->OnClose = [&](fw::TObject*, fw::TCloseAction&) { host.Terminate(); };
            form->Show();
            host.Run();
        }
    }
    fw::SetHost(nullptr);
    return status;
}
