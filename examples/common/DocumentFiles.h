#pragma once

// What the example programs need to know of the files they are given: the kind that a name's extension
// names, and why a file cannot be read, in the words of the failure. Programs that convert and edit
// documents read everything the document can hold, hidden text included, so that saving gives it back.

#include "formats/html/fmxQXHtmlReadProps.h"
#include "formats/html/fmxQXHtmlSaveProps.h"
#include "formats/rtf/fmxQXRTFImport.h"
#include "framework/core/fwStrUtils.h"
#include "viewer/fmxFolian.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>

namespace examples {

enum class DocumentKind { Unknown, QXF, RTF, HTML, Text, Markdown, DocX, PNG, PDF };

inline DocumentKind KindOf(const std::string& path)
{
    std::string ext = std::filesystem::path(path).extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    if (ext == ".qxf")
        return DocumentKind::QXF;
    if (ext == ".rtf")
        return DocumentKind::RTF;
    if (ext == ".docx")
        return DocumentKind::DocX;
    if (ext == ".html" || ext == ".htm" || ext == ".xhtml")
        return DocumentKind::HTML;
    if (ext == ".md")
        return DocumentKind::Markdown;
    if (ext == ".txt")
        return DocumentKind::Text;
    if (ext == ".png")
        return DocumentKind::PNG;
    if (ext == ".pdf")
        return DocumentKind::PDF;
    return DocumentKind::Unknown;
}

/// A page is written as XHTML under a name that ends in ".xhtml", else as HTML.
inline bool IsXHTMLName(const std::string& path)
{
    std::string ext = std::filesystem::path(path).extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return ext == ".xhtml";
}

/// Runs `save`, which writes the viewer's document as a page, with the page in XHTML when `xhtml`, else in
/// HTML; the viewer's own setting is as it was afterwards.
template <class Save> bool WithPageVersion(folian::TCustomFolian& viewer, bool xhtml, const Save& save)
{
    folian::TQXHTMLSaveProperties* props = viewer.HTMLSaveProperties();
    const folian::TQXHTMLVersion version = props->HTMLVersion();
    props->SetHTMLVersion(xhtml ? folian::qxhtmlvXHTML : folian::qxhtmlvHTML);
    bool written = false;
    try {
        written = save();
    } catch (...) {
        props->SetHTMLVersion(version);
        throw;
    }
    props->SetHTMLVersion(version);
    return written;
}

/// Writes the viewer's document as a page, in XHTML when `xhtml`; the viewer's own settings are as they
/// were afterwards.
inline bool SavePage(folian::TCustomFolian& viewer, const fw::UnicodeString& fileName, bool xhtml)
{
    return WithPageVersion(viewer, xhtml, [&] { return viewer.SaveHTML(fileName, folian::qxhtmlspComplete); });
}

/// True when `path` names a folder, which is said before its name's extension is looked at.
inline bool IsFolder(const std::string& path)
{
    std::error_code error;
    return std::filesystem::is_directory(path, error);
}

inline constexpr const char* FolderProblem = "is a directory, not a file";

/// Why `path` cannot be read as a document of `kind`, found before reading it: "no such file", "is a
/// directory", "is empty", "is a binary file, not text"; empty when nothing stands in the way. An empty
/// text file is an empty document.
inline std::string ProblemBeforeReading(const std::string& path, DocumentKind kind)
{
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    if (status.type() == fs::file_type::not_found)
        return "no such file";
    if (error)
        return error.message();
    if (fs::is_directory(status))
        return FolderProblem;
    if (!fs::is_regular_file(status))
        return "is not a regular file";
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::strerror(errno);
    // The head of the file tells empty and binary files. RTF may carry binary picture data, but only after
    // its header.
    std::string head(64 * 1024, '\0');
    in.read(head.data(), std::streamsize(head.size()));
    head.resize(std::size_t(in.gcount()));
    // An empty document is written as an empty native file, and as empty text.
    if (head.empty())
        return kind == DocumentKind::Text || kind == DocumentKind::QXF || kind == DocumentKind::Markdown ? std::string()
                                                                                                         : "is empty";
    const std::size_t zero = head.find('\0');
    // Markdown reads any bytes.
    if (zero == std::string::npos || kind == DocumentKind::Markdown)
        return {};
    if (kind == DocumentKind::Text)
        return "is a binary file, not text";
    if (kind == DocumentKind::RTF && head.rfind("{\\rtf", zero) == std::string::npos)
        return "is a binary file, not RTF";
    return {};
}

/// The kind whose signature begins the file: RTF ("{\\rtf", in 8-bit text or UTF-16) or QXF (its first line,
/// "-8 1 " and a digit from 2 to 9); Unknown for any other. The tests are those of the library's detection.
inline DocumentKind KindBySignature(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::string head(10, '\0');
    in.read(head.data(), std::streamsize(head.size()));
    head.resize(std::size_t(in.gcount()));
    if (head.starts_with("{\\rtf") || head == std::string_view("{\0\\\0r\0t\0f\0", 10))
        return DocumentKind::RTF;
    if (head.starts_with("-8 1 ") && head.size() >= 6 && head[5] >= '2' && head[5] <= '9')
        return DocumentKind::QXF;
    return DocumentKind::Unknown;
}

/// A native file of no bytes: the empty document, which the reader is not asked to read.
inline bool IsEmptyNativeFile(const std::string& path, DocumentKind kind)
{
    std::error_code error;
    return kind == DocumentKind::QXF && std::filesystem::file_size(path, error) == 0 && !error;
}

/// Why the viewer's reading of the file at `path`, which passed `ProblemBeforeReading`, failed.
inline std::string ProblemAfterReading(folian::TCustomFolian& viewer, DocumentKind kind, const std::string& path)
{
    if (kind == DocumentKind::QXF)
        return "is not a QXF document, or it is damaged or truncated";
    if (kind == DocumentKind::HTML) {
        std::string ext = std::filesystem::path(path).extension().string();
        std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
        // A page is read strictly only under an XHTML name; any page fails when nested too deeply.
        return ext == ".xhtml" ? "cannot be read as XHTML: a page named .xhtml must be well-formed XHTML"
                               : "cannot be read as HTML: its elements are nested too deeply";
    }
    if (kind == DocumentKind::Unknown)
        return "is in no format that can be read: it is not QXF, RTF, DOCX, HTML or text";
    if (kind != DocumentKind::RTF && kind != DocumentKind::DocX)
        return "cannot be read";
    // The reader's own words; a read that failed with no code of its own failed in the viewer.
    const folian::TQXRTFReaderProperties& props = *viewer.RTFReadProperties();
    const std::string why = fw::UnicodeToUtf8(kind == DocumentKind::DocX ? folian::DocXErrorText(props.DocXErrorCode)
                                                                         : folian::RTFErrorText(props.RTFErrorCode));
    return why.empty() ? (kind == DocumentKind::DocX ? "cannot be read as DOCX" : "is not RTF that can be read") : why;
}

/// The viewer reads what the import settings would skip by default: hidden text is part of the document.
inline void ReadEverything(folian::TCustomFolian& viewer)
{
    viewer.RTFReadProperties()->SetSkipHiddenText(false);
    viewer.HTMLReadProperties()->SetSkipHiddenText(false);
}

} // namespace examples
