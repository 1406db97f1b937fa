/*
 * Moves bytes between callers, memory blocks and POSIX files through partial Read and Write calls
 * and a signed 64-bit position. The base class builds its all-or-nothing transfers, copying and
 * default size query on Read, Write and Seek, so a derived stream inherits them. Memory streams
 * keep their position in a field and check it only when data is transferred, while file streams
 * leave it to the operating system. Failures surface as exceptions, but a short count from Read or
 * Write becomes one only in ReadBuffer and WriteBuffer.
 */
#include "framework/core/fwStream.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

namespace fw {

namespace {

constexpr std::int64_t CopyChunk = 1 << 16;

std::string Reason(int error)
{
    return std::strerror(error);
}

/// Raises E with what failed, the file and the system's reason.
template <class E> [[noreturn]] void Fail(const std::filesystem::path& fileName, const char* what, int error)
{
    // The error code comes in as an argument because building these strings could overwrite errno.
    throw E(std::string(what) + " \"" + fileName.string() + "\". " + Reason(error));
}

} // namespace

// TStream

std::int64_t TStream::Size()
{
    // Needs a stream that can seek; the old position is put back afterwards.
    auto position = Seek(0, soCurrent);
    auto size = Seek(0, soEnd);
    Seek(position, soBeginning);
    return size;
}

void TStream::SetSize(std::int64_t)
{
    throw EWriteError("The stream cannot change its size");
}

void TStream::ReadBuffer(void* buffer, std::int64_t count)
{
    auto* bytes = static_cast<char*>(buffer);
    std::int64_t done = 0;
    // Read may deliver less than asked, so the rest is requested until the count is met. A count
    // of 0 or less reads nothing.
    while (done < count) {
        auto n = Read(bytes + done, count - done);
        if (n <= 0)
            throw EReadError("Stream read error: the stream ended before the data did");
        done += n;
    }
}

void TStream::WriteBuffer(const void* buffer, std::int64_t count)
{
    auto* bytes = static_cast<const char*>(buffer);
    std::int64_t done = 0;
    while (done < count) {
        auto n = Write(bytes + done, count - done);
        if (n <= 0)
            throw EWriteError("Stream write error");
        done += n;
    }
}

std::int64_t TStream::CopyFrom(TStream& source, std::int64_t count)
{
    // A count of 200000 gets a buffer of 65536 bytes and takes four rounds, the last of 3392
    // bytes; a count of 100 allocates just 100.
    std::vector<char> buffer(static_cast<std::size_t>(count > 0 ? std::min(count, CopyChunk) : CopyChunk));
    std::int64_t copied = 0;
    // A count of 0 means the whole source from its start, however long it proves to be. A positive
    // count starts at the source's current position and raises if the source ends early; a
    // negative one copies nothing.
    if (count == 0) {
        source.SetPosition(0);
        for (;;) {
            auto n = source.Read(buffer.data(), static_cast<std::int64_t>(buffer.size()));
            if (n <= 0)
                return copied;
            WriteBuffer(buffer.data(), n);
            copied += n;
        }
    }
    while (copied < count) {
        auto n = std::min(count - copied, static_cast<std::int64_t>(buffer.size()));
        source.ReadBuffer(buffer.data(), n);
        WriteBuffer(buffer.data(), n);
        copied += n;
    }
    return copied;
}

RawByteString TStream::ReadBytes(std::int64_t count)
{
    RawByteString result;
    while (static_cast<std::int64_t>(result.size()) < count) {
        auto done = static_cast<std::int64_t>(result.size());
        // The result grows only as data arrives, so a huge count on a short stream raises before
        // all of it is allocated. For 300000 bytes the steps are 65536, 65536, 131072 and 37856.
        auto n = std::min(count - done, std::max<std::int64_t>(done, CopyChunk));
        result.resize(static_cast<std::size_t>(done + n));
        ReadBuffer(result.data() + done, n);
    }
    return result;
}

// TCustomMemoryStream

std::int64_t TCustomMemoryStream::Read(void* buffer, std::int64_t count)
{
    // Seek can leave the position negative or past the end; both read as the end of the data.
    if (FPosition < 0 || count <= 0 || FPosition >= FSize)
        return 0;
    auto n = std::min(count, FSize - FPosition);
    std::memcpy(buffer, FMemory + FPosition, static_cast<std::size_t>(n));
    FPosition += n;
    return n;
}

std::int64_t TCustomMemoryStream::Seek(std::int64_t offset, TSeekOrigin origin)
{
    std::int64_t base = origin == soBeginning ? 0 : origin == soCurrent ? FPosition : FSize;
    std::int64_t position = 0;
    // Only overflow is refused, and then the old position stays.
    if (__builtin_add_overflow(base, offset, &position))
        throw EReadError("Seek beyond the range of a stream position");
    FPosition = position;
    return FPosition;
}

void TCustomMemoryStream::SaveToStream(TStream& stream)
{
    // Writes the whole block whatever the current position, which does not move.
    stream.WriteBuffer(FMemory, FSize);
}

void TCustomMemoryStream::SaveToFile(const std::filesystem::path& fileName)
{
    TFileStream file(fileName, fmCreate);
    SaveToStream(file);
    // Closing here lets a close error raise; the destructor would drop it.
    file.Close();
}

// TByteViewStream

TByteViewStream::TByteViewStream(ByteView bytes)
    : TByteViewStream(bytes.data(), static_cast<std::int64_t>(bytes.size()))
{
}

// No copy is made, so the block must outlive the stream. A negative size counts as 0.
TByteViewStream::TByteViewStream(const void* data, std::int64_t size)
{
    // The block is only ever read through this class.
    SetPointer(static_cast<std::uint8_t*>(const_cast<void*>(data)), std::max<std::int64_t>(size, 0));
}

std::int64_t TByteViewStream::Write(const void*, std::int64_t)
{
    // Accepting no bytes makes WriteBuffer raise for any positive count.
    return 0;
}

// TMemoryStream

TMemoryStream::~TMemoryStream()
{
    std::free(Memory());
}

// Returns the new block and rounds newCapacity up when growing, but leaves the fields to
// SetCapacity. A null result means failure only if newCapacity is still positive; with 0 the block
// has been freed.
std::uint8_t* TMemoryStream::Realloc(std::int64_t& newCapacity)
{
    if (newCapacity <= 0) {
        newCapacity = 0;
        std::free(Memory());
        return nullptr;
    }
    // This limit keeps the growth and rounding below from overflowing.
    if (newCapacity > std::numeric_limits<std::int64_t>::max() / 2)
        return nullptr;
    if (newCapacity > FCapacity) {
        // Growing by half again keeps a long run of small writes linear; pages of 4 KiB keep small
        // streams from reallocating at every write.
        auto grown = FCapacity + FCapacity / 2;
        // With a capacity of 4096, a request for 4097 compares with 6144 and is rounded up to
        // 8192. Shrinking skips this and takes the exact size.
        newCapacity = std::max(newCapacity, grown);
        newCapacity = (newCapacity + 4095) & ~std::int64_t{4095};
    }
    if (newCapacity == FCapacity)
        return Memory();
    if (static_cast<std::uint64_t>(newCapacity) > std::numeric_limits<std::size_t>::max())
        return nullptr;
    return static_cast<std::uint8_t*>(std::realloc(Memory(), static_cast<std::size_t>(newCapacity)));
}

void TMemoryStream::SetCapacity(std::int64_t newCapacity)
{
    auto capacity = newCapacity;
    auto* memory = Realloc(capacity);
    // Raised before any field changes: a failed realloc leaves the old block valid, so the stream
    // keeps its content.
    if (memory == nullptr && capacity > 0)
        throw EWriteError("Out of memory while expanding memory stream");
    FCapacity = capacity;
    SetPointer(memory, std::min(Size(), FCapacity));
}

void TMemoryStream::SetSize(std::int64_t newSize)
{
    if (newSize < 0)
        throw EWriteError("A stream cannot have a negative size");
    // Taken first, because SetCapacity cuts the size when shrinking. The bytes added by growth are
    // zeroed below, as realloc leaves them undefined.
    auto oldSize = Size();
    SetCapacity(newSize);
    SetPointer(Memory(), newSize);
    if (newSize > oldSize)
        std::memset(Memory() + oldSize, 0, static_cast<std::size_t>(newSize - oldSize));
    if (FPosition > newSize)
        FPosition = newSize;
}

std::int64_t TMemoryStream::Write(const void* buffer, std::int64_t count)
{
    std::int64_t end = 0;
    if (FPosition < 0 || count <= 0 || __builtin_add_overflow(FPosition, count, &end))
        return 0;
    auto oldSize = Size();
    if (end > oldSize) {
        if (end > FCapacity)
            SetCapacity(end);
        SetPointer(Memory(), end);
        // Writing past the end fills the gap with zeros: with size 10, position 20 and 5 bytes,
        // bytes 10 to 19 are cleared and the size becomes 25.
        if (FPosition > oldSize)
            std::memset(Memory() + oldSize, 0, static_cast<std::size_t>(FPosition - oldSize));
    }
    std::memcpy(Memory() + FPosition, buffer, static_cast<std::size_t>(count));
    FPosition = end;
    return count;
}

void TMemoryStream::Clear()
{
    SetCapacity(0);
    SetPointer(nullptr, 0);
    FPosition = 0;
}

void TMemoryStream::LoadFromStream(TStream& stream)
{
    stream.SetPosition(0);
    auto size = stream.Size();
    if (size < 0)
        throw EReadError("The stream has no size");
    SetCapacity(size);
    SetPointer(Memory(), size);
    if (FPosition > size)
        FPosition = size;
    stream.ReadBuffer(Memory(), size);
}

void TMemoryStream::LoadFromFile(const std::filesystem::path& fileName)
{
    TFileStream file(fileName, fmOpenRead | fmShareDenyWrite);
    LoadFromStream(file);
}

// TFileStream

TFileStream::TFileStream(const std::filesystem::path& fileName, std::uint16_t mode) : FFileName(fileName)
{
    int flags = O_CLOEXEC;
    // fmCreate is tested first, with all its bits, and empties an existing file. Otherwise the two
    // lowest bits decide, and any value but the two write modes opens for reading.
    if ((mode & fmCreate) == fmCreate)
        flags |= O_RDWR | O_CREAT | O_TRUNC;
    else if ((mode & 0x3) == fmOpenWrite)
        flags |= O_WRONLY;
    else if ((mode & 0x3) == fmOpenReadWrite)
        flags |= O_RDWR;
    else
        flags |= O_RDONLY;
    do
        FHandle = ::open(FFileName.c_str(), flags, 0666);
    while (FHandle < 0 && errno == EINTR);
    if (FHandle < 0) {
        auto error = errno;
        Fail<EFileError>(FFileName, (mode & fmCreate) == fmCreate ? "Cannot create file" : "Cannot open file", error);
    }
    // A directory opens for reading on Linux but is no file to stream.
    struct stat info { };
    // A constructor that throws runs no destructor, so the descriptor must be closed here.
    if (::fstat(FHandle, &info) == 0 && S_ISDIR(info.st_mode)) {
        ::close(FHandle);
        FHandle = -1;
        Fail<EFileError>(FFileName, "Cannot open file", EISDIR);
    }
}

TFileStream::~TFileStream()
{
    if (FHandle >= 0)
        ::close(FHandle);
}

int TFileStream::Handle() const
{
    if (FHandle < 0)
        throw EFileError("The file \"" + FFileName.string() + "\" is closed");
    return FHandle;
}

std::int64_t TFileStream::Read(void* buffer, std::int64_t count)
{
    auto handle = Handle();
    auto* bytes = static_cast<char*>(buffer);
    std::int64_t done = 0;
    // A read may return less than asked before the end (pipes, signals), so read until the count is
    // met or the file ends.
    while (done < count) {
        // Requests are capped at 1 GiB, which fits size_t of any width; the loop fetches the rest.
        auto n = ::read(handle, bytes + done, static_cast<std::size_t>(std::min<std::int64_t>(count - done, 1 << 30)));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            Fail<EReadError>(FFileName, "Cannot read file", errno);
        }
        if (n == 0)
            break;
        done += n;
    }
    return done;
}

std::int64_t TFileStream::Write(const void* buffer, std::int64_t count)
{
    auto handle = Handle();
    auto* bytes = static_cast<const char*>(buffer);
    std::int64_t done = 0;
    while (done < count) {
        auto n = ::write(handle, bytes + done, static_cast<std::size_t>(std::min<std::int64_t>(count - done, 1 << 30)));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            Fail<EWriteError>(FFileName, "Cannot write file", errno);
        }
        // Without this, a write that makes no progress would loop forever.
        if (n == 0)
            Fail<EWriteError>(FFileName, "Cannot write file", ENOSPC);
        done += n;
    }
    return done;
}

std::int64_t TFileStream::Seek(std::int64_t offset, TSeekOrigin origin)
{
    int whence = origin == soBeginning ? SEEK_SET : origin == soCurrent ? SEEK_CUR : SEEK_END;
    auto position = ::lseek(Handle(), offset, whence);
    if (position < 0)
        Fail<EFileError>(FFileName, "Cannot seek in file", errno);
    return position;
}

std::int64_t TFileStream::Size()
{
    // Asks the system directly, so the file position never moves.
    struct stat info { };
    if (::fstat(Handle(), &info) != 0)
        Fail<EFileError>(FFileName, "Cannot read the size of file", errno);
    return info.st_size;
}

void TFileStream::SetSize(std::int64_t newSize)
{
    auto handle = Handle();
    int result = 0;
    do
        result = ::ftruncate(handle, newSize);
    while (result != 0 && errno == EINTR);
    if (result != 0)
        Fail<EFileError>(FFileName, "Cannot set the size of file", errno);
    // A position of 100 in a file cut to 40 moves to 40; otherwise the next write would leave a
    // gap of zeros.
    if (Position() > newSize)
        Seek(newSize, soBeginning);
}

void TFileStream::Close()
{
    if (FHandle < 0)
        return;
    auto handle = FHandle;
    // Cleared before closing, so that even after an exception the stream counts as closed and the
    // destructor leaves the descriptor alone.
    FHandle = -1;
    // The descriptor is released even when close reports an error, so it is never closed twice.
    if (::close(handle) != 0 && errno != EINTR)
        Fail<EFileError>(FFileName, "Cannot close file", errno);
}

} // namespace fw
