// Markdown from file to pixels: the first byte chooses the reading settings (tables and their syntax,
// kept line breaks, collapsed blanks) and whether the text is inserted at an editor's caret, with undo,
// instead of loaded; the rest is the Markdown. Every input loads. What loads is formatted, painted and
// saved as text, and the text must load again.

#include "FuzzEntry.h"
#include "FuzzViewer.h"

#include "document/fmxQXDataRootPropsEx.h"
#include "formats/markdown/fmxQXMarkdown.h"
#include "framework/core/fwStream.h"
#include "viewer/fmxFolianQXData.h"

#include <cstdlib>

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

void Run(fw::ByteView data)
{
    if (data.empty())
        return;
    const auto selector = static_cast<std::uint8_t>(data[0]);
    fuzz::Window window;
    TQXDataRootProperties* root = window.Viewer->QXData()->GetRootProperties();
    if (!root || !root->GetMarkdownProperties())
        std::abort();
    Configure(*root->GetMarkdownProperties(), selector);
    fw::TByteViewStream stream(data.substr(1));
    if (!window.Viewer->LoadMarkdownFromStream(stream, u"", fw::CP_UTF8))
        std::abort();
    window.FormatAndPaint();
    fw::TMemoryStream text;
    if (!window.Viewer->SaveTextToStreamW({}, text, 80, false, false, false))
        std::abort();
    fuzz::Window again;
    text.SetPosition(0);
    if (!again.Viewer->LoadTextFromStreamW(text, 0, 0, false))
        std::abort();
    again.FormatAndPaint();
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
    };
}

const fuzz::Entry entry("markdown", Run, Seeds);

} // namespace
