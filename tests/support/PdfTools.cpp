/*
 * Runs poppler's command-line tools through the shell and parses what they print. The public
 * functions build a command with quoted file names and discarded error output, a helper collects
 * its standard output, and the callers cut numbers, text or positions out of that. No state is
 * kept between calls. A tool that fails shows up as missing output, except in rendering, where the
 * exit status is checked too.
 */
#include "support/PdfTools.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

namespace folian::testing {
namespace {

/// The file name quoted for the shell.
std::string Quoted(const std::string& s)
{
    std::string out = "'";
    // Nothing can be escaped inside single quotes, so a quote in the name closes the string, adds
    // an escaped quote and opens it again: a'b becomes 'a'\''b'.
    for (char c : s)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

std::string Output(const std::string& command)
{
    std::string out;
    // The deleter closes the pipe on every way out and drops the exit status.
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    if (!pipe)
        return out;
    char buffer[4096];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe.get()))
        out.append(buffer, n);
    return out;
}

} // namespace

int PdfPageCount(const std::string& pdfFile)
{
    const std::string info = Output("pdfinfo " + Quoted(pdfFile) + " 2>/dev/null");
    const auto at = info.find("Pages:");
    if (at == std::string::npos)
        return -1;
    // The 6 skips "Pages:"; atoi passes over the blanks before the digits.
    return std::atoi(info.c_str() + at + 6);
}

std::string PdfText(const std::string& pdfFile, int first, int last)
{
    std::string range;
    // With `first` 3 and `last` 0 the range is page 3 alone.
    if (first > 0)
        range = " -f " + std::to_string(first) + " -l " + std::to_string(last > 0 ? last : first);
    return Output("pdftotext" + range + " " + Quoted(pdfFile) + " - 2>/dev/null");
}

bool RenderPdfPage(const std::string& pdfFile, int page, int dpi, const std::string& pngPrefix)
{
    const std::string command = "pdftoppm -png -singlefile -r " + std::to_string(dpi) + " -f " + std::to_string(page)
        + " -l " + std::to_string(page) + " " + Quoted(pdfFile) + " " + Quoted(pngPrefix) + " 2>/dev/null";
    return std::system(command.c_str()) == 0 && std::filesystem::exists(pngPrefix + ".png");
}

std::optional<PdfWordBox> PdfFindWord(const std::string& pdfFile, int page, const std::string& word)
{
    // pdftotext -bbox writes each word as <word xMin="..." yMin="..." xMax="..." yMax="...">text</word>.
    const std::string boxes = Output("pdftotext -bbox -f " + std::to_string(page) + " -l " + std::to_string(page) + " "
        + Quoted(pdfFile) + " - 2>/dev/null");
    // The leading ">" makes the whole element text match, so "cat" is not found in "concat".
    const std::string closing = ">" + word + "</word>";
    for (std::size_t at = boxes.find(closing); at != std::string::npos; at = boxes.find(closing, at + 1)) {
        const std::size_t open = boxes.rfind("<word ", at);
        if (open == std::string::npos)
            break;
        const std::string tag = boxes.substr(open, at - open);
        const std::size_t x = tag.find("xMin=\"");
        const std::size_t y = tag.find("yMin=\"");
        if (x == std::string::npos || y == std::string::npos)
            continue;
        return PdfWordBox{std::strtod(tag.c_str() + x + 6, nullptr), std::strtod(tag.c_str() + y + 6, nullptr)};
    }
    return std::nullopt;
}

} // namespace folian::testing
