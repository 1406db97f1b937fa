// Markdown from file to pixels: the first byte chooses the reading settings (tables and their syntax,
// kept line breaks, collapsed blanks, list levels) and whether the text is inserted at an editor's caret,
// with undo and redo, instead of loaded; the rest is the Markdown. Every input loads. What loads is
// formatted, painted, printed and saved as Markdown, as text and as RTF, and each must load again.

#include "FuzzEntry.h"
#include "FuzzPrinting.h"
#include "FuzzViewer.h"

#include "document/fmxQXDataRootPropsEx.h"
#include "editor/fmxFolianEdit.h"
#include "editor/fmxQXEditQXData.h"
#include "formats/markdown/fmxQXMarkdown.h"
#include "framework/core/fwStrUtils.h"
#include "framework/core/fwStream.h"
#include "viewer/fmxFolianQXData.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

namespace {

using namespace folian;

void Configure(TQXMarkdownProperties& props, std::uint8_t selector)
{
    props.SetExtensions(selector & 1 ? TQXMarkdownExtensions{qxmdeTables} : TQXMarkdownExtensions{});
    props.TableSyntax = selector & 2 ? qxmdtsAtlassian : qxmdtsStandard;
    TQXMarkdownLoadOptions options = {qxmdloBasePathLinks};
    if (!(selector & 4))
        options.Include(qxmdloCollapseWhitespace);
    if (!(selector & 8))
        options.Include(qxmdloCollapseWhitespaceInCodeSpans);
    if (selector & 16)
        options.Include(qxmdloKeepLineBreaks);
    if (selector & 32)
        options.Include(qxmdloEnforceListLevels);
    props.SetLoadOptions(options);
}

namespace fs = std::filesystem;

/// A folder of this process for the pictures that a Markdown save writes beside the text, removed at exit,
/// so that no run leaves files in the working folder.
struct PictureFolder {
    fs::path Folder = fs::temp_directory_path() / ("folian-fuzz-markdown-" + std::to_string(getpid()));
    PictureFolder() { fs::create_directories(Folder); }
    ~PictureFolder()
    {
        std::error_code ignored;
        fs::remove_all(Folder, ignored);
    }
    PictureFolder(const PictureFolder&) = delete;
    PictureFolder& operator=(const PictureFolder&) = delete;
    TQXUnicodeString Path() const { return fw::Utf8ToUnicode(Folder.string() + "/"); }
};

/// The viewer's document printed and saved as Markdown, as text, as RTF and the rest of the way out; each
/// of the first three must load again.
void SaveAndReload(TCustomFolian& viewer, std::uint8_t selector)
{
    fuzz::ReadRTFBack(fuzz::PrintAndSave(viewer));
    static const PictureFolder pictures;
    fw::TMemoryStream markdown;
    if (!viewer.SaveMarkdownToStream(markdown, pictures.Path(), false, fw::CP_UTF8))
        std::abort();
    fuzz::Window again;
    Configure(*again.Viewer->QXData()->GetRootProperties()->GetMarkdownProperties(), selector);
    markdown.SetPosition(0);
    if (!again.Viewer->LoadMarkdownFromStream(markdown, u"", fw::CP_UTF8))
        std::abort();
    again.FormatAndPaint();

    fw::TMemoryStream text;
    if (!viewer.SaveTextToStreamW({}, text, 80, false, false, false))
        std::abort();
    fuzz::Window plain;
    text.SetPosition(0);
    if (!plain.Viewer->LoadTextFromStreamW(text, 0, 0, false))
        std::abort();
    plain.FormatAndPaint();
}

void Run(fw::ByteView data)
{
    if (data.empty())
        return;
    const auto selector = static_cast<std::uint8_t>(data[0]);
    fw::TByteViewStream stream(data.substr(1));
    if (selector & 64) {
        fuzz::EditorWindow window;
        TFolianEdit& editor = *window.Editor;
        Configure(*editor.QXData()->GetRootProperties()->GetMarkdownProperties(), selector);
        if (!editor.InsertMarkdownFromStreamEd(stream, u"", fw::CP_UTF8))
            std::abort();
        window.FormatAndPaint();
        editor.Undo();
        window.FormatAndPaint();
        editor.Redo();
        window.FormatAndPaint();
        SaveAndReload(editor, selector);
        return;
    }
    fuzz::Window window;
    TQXDataRootProperties* root = window.Viewer->QXData()->GetRootProperties();
    if (!root || !root->GetMarkdownProperties())
        std::abort();
    Configure(*root->GetMarkdownProperties(), selector);
    if (!window.Viewer->LoadMarkdownFromStream(stream, u"", fw::CP_UTF8))
        std::abort();
    window.FormatAndPaint();
    SaveAndReload(*window.Viewer, selector);
}

std::vector<fw::RawByteString> Seeds()
{
    const auto input = [](int selector, fw::ByteView text) {
        return fw::RawByteString(1, static_cast<char>(selector)) + fw::RawByteString(text);
    };
    return {
        input(1, "# Title #\n\nSome *emphasis*, **strong**, `code` and [a link](http://x.org \"t\").\n"),
        input(1, "- one\n- two\n  1. nested\n     > quoted\n\n***\n\n    code\n\n```\nfenced\n```\n"),
        input(1, "| a | b |\n|:--|--:|\n| 1 | 2 | 3 |\n\n[ref]: /url\n\n[ref] ![pic](data:image/png;base64,AAAA)\n"),
        input(3, "||h1||h2||\n|c1|c2|\n"),
        input(16 | 4, "a  \nb\\\nc\td &amp; &#0; <br> <!-- x --> <ab:cd>\n"),
        input(33, "- - a\n\n1) x\n2) y\n\n> - z\n"),
        input(64 | 1, "*x*\n\n# y\n\n| a | b |\n| - | - |\n| 1 | 2 |\n"),
    };
}

const fuzz::Entry entry("markdown", Run, Seeds);

} // namespace
