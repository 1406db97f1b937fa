// Bounded reading of regular files, checked on the open handle.

#include "framework/core/fwRegularFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fw {

namespace {

/// Closes the descriptor on every way out.
struct FileHandle {
    explicit FileHandle(int fd) : Fd(fd) { }
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    ~FileHandle()
    {
        if (Fd >= 0)
            ::close(Fd);
    }
    int Fd = -1;
};

} // namespace

std::optional<RawByteString> ReadRegularFile(const std::filesystem::path& path, std::int64_t maxSize)
{
    // Non-blocking, so that a FIFO without a writer does not hold the open.
    FileHandle file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (file.Fd < 0)
        return std::nullopt;
    struct stat info { };
    if (::fstat(file.Fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size < 0 || info.st_size > maxSize)
        return std::nullopt;
    RawByteString content;
    content.resize(static_cast<std::size_t>(info.st_size));
    std::size_t done = 0;
    while (done < content.size()) {
        ssize_t n = ::read(file.Fd, content.data() + done, content.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return std::nullopt;
        if (n == 0)
            break;
        done += static_cast<std::size_t>(n);
    }
    // A file that grew after the check is read only up to the bound; one that shrank ends where it ends.
    content.resize(done);
    return content;
}

} // namespace fw
