#pragma once

// Reading back a printed PDF with poppler's tools: its page count, its text, and its pages as pictures.

#include <string>

namespace folian::testing {

/// The page count that pdfinfo reports; -1 when the file cannot be read.
int PdfPageCount(const std::string& pdfFile);
/// The text of the pages `first` .. `last` (all when 0), in reading order.
std::string PdfText(const std::string& pdfFile, int first = 0, int last = 0);
/// Renders page `page` (from 1) at `dpi` to "<pngPrefix>.png"; true when the picture was written.
bool RenderPdfPage(const std::string& pdfFile, int page, int dpi, const std::string& pngPrefix);

} // namespace folian::testing
