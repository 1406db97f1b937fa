#pragma once

// File paths and URLs treated alike as text: directories, extensions, drives and domains, paths relative
// to a base (for links written to HTML) and references of read documents resolved against one, URLs and
// e-mail addresses found in text, and opening a URL with the system. Positions are 1-based.

#include "foundation/fmxQXTypes.h"

#include <cstdint>
#include <vector>

namespace folian {

/// A URL or e-mail address found in a text: its first position and its length.
struct TQXURLMatch {
    int Position = 0;
    int Length = 0;

    friend bool operator==(const TQXURLMatch&, const TQXURLMatch&) = default;
};
using TQXURLMatchArray = std::vector<TQXURLMatch>;

/// Accepts further forms of URL; the host may set `QXIsCustomURL` to one.
using TCustomQXIsURLFunction = bool (*)(fw::UnicodeView s);
inline TCustomQXIsURLFunction QXIsCustomURL = nullptr;

// Parts of paths. "/" and "\" both separate directories; on Windows ":" ends a drive too.

/// The directory part, with its trailing delimiter.
TQXUnicodeString QXExtractFilePathW(fw::UnicodeView s);
/// The part after the last delimiter.
TQXUnicodeString QXExtractFileNameW(fw::UnicodeView s);
/// "C:" of a drive path, or "\\server\share" of a UNC path; empty otherwise.
TQXUnicodeString QXExtractFileDriveW(fw::UnicodeView s);
/// The extension with its dot, taken after the last delimiter; empty when there is none.
TQXUnicodeString QXExtractFileExtW(fw::UnicodeView s);
/// The text up to and including the last "/", ":" or "\" before any "?"; empty when there is none.
TQXUnicodeString QXExtractPathW(fw::UnicodeView s);
/// "C:" of a drive path; for a URL the scheme, "://" and the host; else empty.
TQXUnicodeString QXExtractDomainW(fw::UnicodeView s);
/// The domain of a URL, else the drive of a path.
TQXUnicodeString QXExtractDomainOrDrive(fw::UnicodeView s);
/// The reference to `fullPath` from a document at `basePath`, with "/" and "..": `fullPath` itself when
/// it has a query or lies on another host or drive.
TQXUnicodeString QXExtractRelativePathW(fw::UnicodeView basePath, fw::UnicodeView fullPath);
/// A path as HTML writes it: "\" becomes "/" except in UNC and drive paths.
TQXUnicodeString QXGetHTMLPath(fw::UnicodeView s);
/// True for "\\server..." and for "C:...".
bool QXIsUncOrLocalPath(fw::UnicodeView s);
/// Resolves a reference of a read document against the document's directory `basePath` (with its
/// trailing delimiter). Anchors, absolute URLs, UNC and drive paths come back unchanged; a reference that
/// begins with a delimiter goes to the base's domain.
TQXUnicodeString QXGetFullPath(fw::UnicodeView relPath, fw::UnicodeView basePath);

// URLs and e-mail addresses

/// True when `QXIsCustomURL` accepts the text, or when it begins with a known scheme or "www." or "ftp."
/// (in any case) and goes on after it.
bool QXIsURL(fw::UnicodeView s);
/// True when the text has "@" and a "." somewhere after the first "@".
bool QXIsEmail(fw::UnicodeView s);
/// The words of a text that are URLs or e-mail addresses. A word ends at a blank or control character, at
/// a final ".", ",", ";", "!" or "?", and at a bracket that closes one opened before the word.
void QXFindAllURLs(fw::UnicodeView s, TQXURLMatchArray& matches);
/// Hands the URL to the system's opener as one argument: an e-mail address gets "mailto:", a "www." address
/// "http://". On Linux the desktop's opener is run; on Windows and macOS the host's `IQXURLOpener` opens
/// it, and without one nothing happens. Nothing is reported back.
void QXOpenURL(fw::UnicodeView url);

/// Opens a URL with the program that the system chose for it; no shell parses the text. A Windows host
/// hands it to the shell's "open" verb with no parent window, parameters or directory, shown normally; a
/// macOS host has the shared workspace open it as a URL.
class IQXURLOpener {
public:
    virtual void OpenURL(fw::UnicodeView url) = 0;

protected:
    ~IQXURLOpener() = default;
};

/// The host's opener for Windows and macOS; null (the default) ignores the URLs there.
void QXSetURLOpener(IQXURLOpener* opener);

// Files

/// Removes an empty directory; false when it cannot.
bool QXRemoveDirW(fw::UnicodeView s);
/// Deletes a file; false when it cannot.
bool QXDeleteFileW(fw::UnicodeView s);
/// The size of the file in bytes, or -1 when it cannot be had.
std::int64_t QXGetFileSize(fw::UnicodeView s);

} // namespace folian
