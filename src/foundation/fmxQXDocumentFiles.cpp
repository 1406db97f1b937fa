// Which local files a document's reader may open.

#include "foundation/fmxQXDocumentFiles.h"

#include "framework/core/fwRegularFile.h"
#include "framework/core/fwStrUtils.h"

#include <filesystem>
#include <system_error>

namespace folian {

namespace {

/// The path with `..` and every symbolic link resolved, as far as it exists; empty when it cannot be.
std::filesystem::path Resolved(fw::UnicodeView path)
{
    std::error_code error;
    std::filesystem::path result = std::filesystem::weakly_canonical(
        std::filesystem::absolute(std::filesystem::path(fw::UnicodeToUtf8(path)), error), error);
    if (error)
        return {};
    if (!result.has_filename())
        result = result.parent_path();
    return result;
}

/// The resolved path of a file that lies in `folder` or below it; empty for any other.
std::filesystem::path InsideFolder(fw::UnicodeView folder, fw::UnicodeView path)
{
    if (folder.empty() || path.empty())
        return {};
    const std::filesystem::path base = Resolved(folder);
    std::filesystem::path file = Resolved(path);
    if (base.empty() || file.empty())
        return {};
    const std::filesystem::path inside = file.lexically_relative(base);
    if (inside.empty() || *inside.begin() == ".." || inside == ".")
        return {};
    return file;
}

} // namespace

bool TQXDocumentFiles::Allows(fw::UnicodeView path) const
{
    return AnyLocalFile || !InsideFolder(Folder, path).empty();
}

std::optional<fw::RawByteString> TQXDocumentFiles::Read(fw::UnicodeView path, std::int64_t maxSize) const
{
    if (AnyLocalFile)
        return fw::ReadRegularFile(std::filesystem::path(fw::UnicodeToUtf8(path)), maxSize);
    // The file checked is the file read: its resolved path is opened.
    const std::filesystem::path file = InsideFolder(Folder, path);
    if (file.empty())
        return std::nullopt;
    return fw::ReadRegularFile(file, maxSize);
}

} // namespace folian
