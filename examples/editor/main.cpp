// folian-editor [FILE]: a small word processor. FILE (.qxf, .rtf, .docx, UTF-8 .txt or .md, or a page:
// .html, .htm, .xhtml) is opened when one is given, and a FILE that does not exist yet is a new document of that name.
// Exit status: 0 when the window was closed, 1 when there is no display or FILE cannot be read, 2 on wrong usage.

#include "EditorWindow.h"

#include "../common/ProgramOptions.h"

#include <cstdio>
#include <exception>
#include <string>

namespace {

int Run(int argc, char** argv)
{
    constexpr const char* usage
        = "usage: folian-editor [FILE]   (FILE .qxf, .rtf, .docx, .txt, .md, .html, .htm or .xhtml; a name not there "
          "yet starts a new document)\n";
    if (examples::AnswerHelpOrVersion(argc, argv, "folian-editor", usage))
        return 0;
    if (argc > 2 || (argc == 2 && argv[1][0] == '-')) {
        std::fputs(usage, stderr);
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
        EditorWindow window(host);
        std::string error;
        if (argc == 2 && !window.Start(argv[1], error)) {
            std::fprintf(stderr, "folian-editor: %s\n", error.c_str());
            status = 1;
        } else {
            window.Show();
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
