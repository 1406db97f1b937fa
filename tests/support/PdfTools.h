#pragma once

// Reading back a printed PDF with poppler's tools: its page count, its text, and its pages as pictures.

#include <optional>
#include <string>

namespace folian::testing {

/// The page count that pdfinfo reports; -1 when the file cannot be read.
int PdfPageCount(const std::string& pdfFile);
/// The text of the pages `first` .. `last` (all when 0), in reading order.
std::string PdfText(const std::string& pdfFile, int first = 0, int last = 0);
/// Renders page `page` (from 1) at `dpi` to "<pngPrefix>.png"; true when the picture was written.
bool RenderPdfPage(const std::string& pdfFile, int page, int dpi, const std::string& pngPrefix);

/// Where a word stands on a page, in points from the page's top left corner.
struct PdfWordBox {
    double Left = 0;
    double Top = 0;
};
/// The box of the first word `word` on page `page` (from 1); nullopt when the page has no such word.
std::optional<PdfWordBox> PdfFindWord(const std::string& pdfFile, int page, const std::string& word);

} // namespace folian::testing
