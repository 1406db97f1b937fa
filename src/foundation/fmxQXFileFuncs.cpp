/*
 * Splits, compares and joins paths and URLs purely as text, finds addresses in text, and passes a
 * few requests on to the system. The path functions do not check that anything exists; the disk is
 * touched just by the three file functions at the end. Relative links are made by cutting off an
 * equal domain or drive and comparing the remaining directories name by name. URL detection goes
 * through `QXIsURL`, which asks the `QXIsCustomURL` hook first, so a hook also affects resolving,
 * searching and opening. The hook and `GURLOpener` are plain globals without locking, to be set
 * before other threads use these functions.
 */
#include "foundation/fmxQXFileFuncs.h"

#include "framework/core/fwPlatform.h"
#include "framework/core/fwStrUtils.h"

#include <spawn.h>
#include <sys/wait.h>

#include <array>
#include <cerrno>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <thread>

extern char** environ;

namespace folian {

namespace {

using View = fw::UnicodeView;
constexpr auto npos = View::npos;

bool IsPathDelimiter(char16_t c)
{
    // Elsewhere than on Windows a colon is an ordinary character of a file name.
    return c == u'/' || c == u'\\' || (c == u':' && fw::Platform() == fw::pfWindows);
}

/// The offset of the last delimiter, or npos.
std::size_t LastDelimiter(View s)
{
    for (std::size_t i = s.size(); i-- > 0;)
        if (IsPathDelimiter(s[i]))
            return i;
    return npos;
}

std::size_t LastOf(View s, View chars)
{
    return s.find_last_of(chars);
}

} // namespace

TQXUnicodeString QXExtractFilePathW(View s)
{
    auto i = LastDelimiter(s);
    return i == npos ? TQXUnicodeString() : TQXUnicodeString(s.substr(0, i + 1));
}

TQXUnicodeString QXExtractFileNameW(View s)
{
    auto i = LastDelimiter(s);
    return TQXUnicodeString(i == npos ? s : s.substr(i + 1));
}

TQXUnicodeString QXExtractFileDriveW(View s)
{
    // Only the colon's place counts; the character before it is not checked.
    if (s.size() >= 2 && s[1] == u':')
        return TQXUnicodeString(s.substr(0, 2));
    bool unc = s.size() >= 2 && (s[0] == u'\\' || s[0] == u'/') && s[1] == s[0];
    if (!unc)
        return {};
    // \\server\share: up to the delimiter after the share.
    auto server = s.find_first_of(u"\\/", 2);
    if (server == npos)
        return TQXUnicodeString(s);
    // For \\srv\docs\a.txt the delimiters are found at 5 and 10, giving \\srv\docs. With nothing
    // after the share the whole text is the drive.
    auto share = s.find_first_of(u"\\/", server + 1);
    return TQXUnicodeString(share == npos ? s : s.substr(0, share));
}

TQXUnicodeString QXExtractFileExtW(View s)
{
    // Searching for the delimiters together with the dot keeps a dot in a directory name from
    // counting: "a.b/c" stops at the slash and has no extension.
    auto i = LastOf(s, u".\\:/");
    if (i == npos || s[i] != u'.')
        return {};
    return TQXUnicodeString(s.substr(i));
}

TQXUnicodeString QXExtractPathW(View s)
{
    auto query = s.find(u'?');
    auto head = query == npos ? s : s.substr(0, query);
    auto i = LastOf(head, u"/:\\");
    return i == npos ? TQXUnicodeString() : TQXUnicodeString(s.substr(0, i + 1));
}

namespace {

/// The scheme with "://" and the host of a URL, or nothing when the text has no "://".
std::optional<TQXUnicodeString> SchemeAndHost(View s)
{
    auto scheme = s.find(u"://");
    if (scheme == npos)
        return std::nullopt;
    auto hostStart = scheme + 3;
    // The search starts behind "://", whose slashes would otherwise end the host at once.
    auto hostEnd = s.find_first_of(u"/\\?", hostStart);
    return TQXUnicodeString(s.substr(0, hostEnd == npos ? s.size() : hostEnd));
}

} // namespace

TQXUnicodeString QXExtractDomainW(View s)
{
    if (s.size() > 1 && s[1] == u':')
        return TQXUnicodeString(s.substr(0, 2));
    return SchemeAndHost(s).value_or(TQXUnicodeString());
}

TQXUnicodeString QXExtractDomainOrDrive(View s)
{
    if (s.find(u"://") != npos)
        return QXExtractDomainW(s);
    // Unlike `QXExtractDomainW`, this also answers the server and share of a UNC path.
    return QXExtractFileDriveW(s);
}

bool QXIsUncOrLocalPath(View s)
{
    return s.size() > 1 && ((s[0] == u'\\' && s[1] == u'\\') || s[1] == u':');
}

TQXUnicodeString QXGetHTMLPath(View s)
{
    TQXUnicodeString result(s);
    if (!QXIsUncOrLocalPath(s))
        for (char16_t& c : result)
            if (c == u'\\')
                c = u'/';
    return result;
}

namespace {

/// The names of a directory written with "/" and ending in one.
std::vector<View> DirectoryNames(View dir)
{
    // The names are views into the text behind `dir`, which must outlive them. "/a/b/" gives an
    // empty name, "a" and "b"; the empty one stands for the root.
    std::vector<View> names;
    std::size_t start = 0;
    for (auto slash = dir.find(u'/'); slash != npos; slash = dir.find(u'/', start)) {
        names.push_back(dir.substr(start, slash - start));
        start = slash + 1;
    }
    return names;
}

} // namespace

TQXUnicodeString QXExtractRelativePathW(View basePath, View fullPath)
{
    if (fullPath.find(u'?') != npos)
        return TQXUnicodeString(fullPath);
    auto baseDomain = QXExtractDomainOrDrive(basePath);
    auto fullDomain = QXExtractDomainOrDrive(fullPath);
    // Compared exactly, so "C:" and "c:" count as different drives and the full path is returned.
    if (baseDomain != fullDomain)
        return TQXUnicodeString(fullPath);

    auto directory = [](View path, std::size_t domainLength, View& file) {
        // The domain is cut off first because `QXGetHTMLPath` leaves drive and UNC paths
        // unchanged, while `DirectoryNames` splits at "/" alone.
        auto rest = path.substr(std::min(domainLength, path.size()));
        auto i = LastOf(rest, u":/\\");
        file = i == npos ? rest : rest.substr(i + 1);
        return QXGetHTMLPath(i == npos ? View() : rest.substr(0, i + 1));
    };
    View baseFile, file;
    auto baseDir = directory(basePath, baseDomain.size(), baseFile);
    auto fullDir = directory(fullPath, fullDomain.size(), file);
    auto baseNames = DirectoryNames(baseDir);
    auto fullNames = DirectoryNames(fullDir);
    std::size_t same = 0;
    // From C:\a\b\x.htm to C:\a\c\y.png the root and "a" agree, so `same` is 2. One base name is
    // left over, giving "../", then "c/" and the file: "../c/y.png".
    while (same < baseNames.size() && same < fullNames.size() && baseNames[same] == fullNames[same])
        ++same;

    TQXUnicodeString result;
    for (std::size_t i = same; i < baseNames.size(); ++i)
        result += u"../";
    for (std::size_t i = same; i < fullNames.size(); ++i) {
        result += fullNames[i];
        result += u'/';
    }
    result += file;
    return result;
}

TQXUnicodeString QXGetFullPath(View relPath, View basePath)
{
    if (relPath.empty() || relPath[0] == u'#'
        || (relPath.size() >= 2 && relPath[0] == relPath[1] && (relPath[0] == u'\\' || relPath[0] == u'/')))
        return TQXUnicodeString(relPath);
    if (relPath.find(u':') != npos && (QXIsURL(relPath) || (relPath.size() > 1 && relPath[1] == u':')))
        return TQXUnicodeString(relPath);
    if (relPath[0] == u'\\' || relPath[0] == u'/')
        return QXExtractDomainW(basePath) + TQXUnicodeString(relPath);
    return TQXUnicodeString(basePath) + TQXUnicodeString(relPath);
}

// URLs and e-mail addresses

bool QXIsURL(View s)
{
    // The hook can only add forms; when it refuses, the prefixes are still tried.
    if (QXIsCustomURL && QXIsCustomURL(s))
        return true;
    static constexpr std::array<View, 11> Prefixes = {u"http://", u"ftp://", u"file://", u"gopher://", u"mailto:",
        u"https://", u"news:", u"telnet:", u"wais:", u"www.", u"ftp."};
    auto lower = fw::LowerCase(s);
    for (View prefix : Prefixes)
        if (lower.size() > prefix.size() && View(lower).starts_with(prefix))
            return true;
    return false;
}

bool QXIsEmail(View s)
{
    auto at = s.find(u'@');
    return at != npos && s.find(u'.', at + 1) != npos;
}

void QXFindAllURLs(View s, TQXURLMatchArray& matches)
{
    matches.clear();
    auto isBlank = [](char16_t c) { return c <= 13 || c == u' '; };
    auto closing = [](char16_t c) -> char16_t { return c == u'(' ? u')' : c == u'[' ? u']' : c == u'{' ? u'}' : 0; };
    std::vector<char16_t> brackets; // closing brackets of those opened outside words
    auto addWord = [&](std::size_t start, std::size_t end) {
        auto word = s.substr(start, end - start);
        if (!word.empty() && (QXIsURL(word) || QXIsEmail(word)))
            matches.push_back({static_cast<int>(start) + 1, static_cast<int>(word.size())});
    };

    std::size_t i = 0;
    while (i < s.size()) {
        char16_t c = s[i];
        if (isBlank(c)) {
            ++i;
        } else if (char16_t close = closing(c)) {
            brackets.push_back(close);
            ++i;
        } else if (c == u')' || c == u']' || c == u'}') {
            // A closing bracket that does not match the innermost open one is skipped and leaves
            // the stack as it is.
            if (!brackets.empty() && brackets.back() == c)
                brackets.pop_back();
            ++i;
        } else {
            std::size_t start = i;
            for (; i < s.size(); ++i) {
                char16_t w = s[i];
                if (isBlank(w))
                    break;
                bool last = i + 1 == s.size();
                if ((w == u'!' || w == u',' || w == u'.' || w == u';' || w == u'?') && (last || isBlank(s[i + 1])))
                    break;
                if (!brackets.empty() && w == brackets.back())
                    break;
            }
            addWord(start, i);
            if (i < s.size() && !brackets.empty() && s[i] == brackets.back()) {
                brackets.pop_back();
                ++i;
            } else if (i == start) {
                // Without this step the outer loop would stay at the same character forever.
                ++i; // a lone final punctuation mark: no word
            }
        }
    }
}

namespace {

// Borrowed, not owned: the host must keep the opener alive until it sets another one or null.
IQXURLOpener* GURLOpener = nullptr;

void OpenWithDesktop(View target);

} // namespace

void QXOpenURL(View url)
{
    TQXUnicodeString target(url);
    // An address that already has "mailto:" counts as a URL, so the prefix is not added twice.
    if (!QXIsURL(target) && QXIsEmail(target))
        target = u"mailto:" + target;
    else if (fw::LowerCase(View(target).substr(0, 4)) == u"www.")
        target = u"http://" + target;

    switch (fw::Platform()) {
    case fw::pfWindows:
    case fw::pfMacOS:
        if (GURLOpener)
            GURLOpener->OpenURL(target);
        return;
    case fw::pfLinux:
        OpenWithDesktop(target);
        return;
    default:
        return; // the other systems offer no opener
    }
}

void QXSetURLOpener(IQXURLOpener* opener)
{
    GURLOpener = opener;
}

namespace {

void OpenWithDesktop(View target)
{
    // The desktop's opener gets the URL as its one argument; no shell sees it.
    const char* opener = "xdg-open";
    std::string argument = fw::UnicodeToUtf8(target);
    char* argv[] = {const_cast<char*>(opener), argument.data(), nullptr};
    pid_t pid = 0;
    // The program is looked up in PATH; a failed start is dropped silently.
    if (posix_spawnp(&pid, opener, nullptr, nullptr, argv, environ) != 0)
        return;
    // The opener may run for long (some stay until the browser closes); reap it aside.
    std::thread([pid] {
        int status = 0;
        // A finished child stays a zombie until it is waited for. Only an interrupting signal
        // repeats the wait; other failures end the thread.
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) { }
    }).detach();
}

} // namespace

// Files

bool QXRemoveDirW(View s)
{
    std::error_code error;
    std::filesystem::path path(s);
    // `remove` deletes files as well as empty directories, so the directory test is what separates
    // this function from `QXDeleteFileW`. The overloads with an error code answer false instead of
    // throwing.
    return std::filesystem::is_directory(path, error) && std::filesystem::remove(path, error);
}

bool QXDeleteFileW(View s)
{
    std::error_code error;
    std::filesystem::path path(s);
    // A missing file also gives false, as nothing was removed.
    return !std::filesystem::is_directory(path, error) && std::filesystem::remove(path, error);
}

std::int64_t QXGetFileSize(View s)
{
    std::error_code error;
    auto size = std::filesystem::file_size(std::filesystem::path(s), error);
    return error ? -1 : static_cast<std::int64_t>(size);
}

} // namespace folian
