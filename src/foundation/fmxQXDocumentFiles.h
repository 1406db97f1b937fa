#pragma once

// The local files that reading a document may open for it: pictures and style sheets that the document
// names. A document from outside may name any path; by default only files in the document's own folder
// and below it are read, and an application that trusts its documents may allow any local file.

#include "foundation/fmxQXTypes.h"

#include <cstdint>
#include <optional>

namespace folian {

struct TQXDocumentFiles {
    /// The folder of the document, as its reader resolves relative locations against it; empty when the
    /// document has none, and then no local file is read.
    TQXUnicodeString Folder;
    /// Any local path may be read.
    bool AnyLocalFile = false;

    /// Whether the file at `path` may be read: it lies in `Folder` or below it once `..` and symbolic
    /// links are resolved, or any file may be.
    bool Allows(fw::UnicodeView path) const;
    /// The content of the file at `path` when it may be read and is a regular file of at most `maxSize`
    /// bytes; nothing otherwise.
    std::optional<fw::RawByteString> Read(fw::UnicodeView path, std::int64_t maxSize) const;
};

} // namespace folian
