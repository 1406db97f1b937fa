#pragma once

// Streams of bytes: the abstract stream, memory streams and file streams. Positions and sizes are 64-bit.
// `Read` and `Write` may move fewer bytes than asked and say how many; `ReadBuffer` and `WriteBuffer` move
// exactly the bytes asked or raise. Multi-byte numbers in streams are little-endian.

#include "framework/core/fwException.h"
#include "framework/core/fwObject.h"
#include "framework/core/fwString.h"

#include <bit>
#include <concepts>
#include <cstdint>
#include <cstring>
#include <filesystem>

namespace fw {

/// How deeply read data may nest: values, records and streams inside values, across every reader and
/// writer of a thread together (deeper is an EReadError, EWriteError when writing), and the elements of
/// an XML document.
inline constexpr int MaxNestingDepth = 256;

/// Where a seek counts from.
enum TSeekOrigin : std::uint8_t { soBeginning, soCurrent, soEnd };

/// A sequence of bytes with a current position.
class TStream : public TObject {
    FW_CLASS(TStream, TObject)

public:
    /// Reads up to `count` bytes at the position and advances past them; returns how many were read
    /// (0 at the end). A negative count reads nothing.
    virtual std::int64_t Read(void* buffer, std::int64_t count) = 0;
    /// Writes up to `count` bytes at the position and advances past them; returns how many were written.
    virtual std::int64_t Write(const void* buffer, std::int64_t count) = 0;
    /// Moves the position and returns the new one. Streams that cannot move so raise.
    virtual std::int64_t Seek(std::int64_t offset, TSeekOrigin origin) = 0;

    /// The number of bytes in the stream. The default seeks to the end and back.
    virtual std::int64_t Size();
    /// Makes the stream `newSize` bytes long; a position beyond the new end moves to the end.
    /// The default raises EWriteError: not every stream can change its size.
    virtual void SetSize(std::int64_t newSize);

    std::int64_t Position() { return Seek(0, soCurrent); }
    void SetPosition(std::int64_t position) { Seek(position, soBeginning); }

    /// Reads exactly `count` bytes or raises EReadError.
    void ReadBuffer(void* buffer, std::int64_t count);
    /// Writes exactly `count` bytes or raises EWriteError.
    void WriteBuffer(const void* buffer, std::int64_t count);

    /// Copies `count` bytes from the source's position, or with a count of 0 the whole source from its
    /// beginning (the source is rewound first). Returns the number of bytes copied. Raises EReadError
    /// when the source holds fewer than `count` bytes.
    std::int64_t CopyFrom(TStream& source, std::int64_t count = 0);

    /// Reads `count` bytes as a byte string or raises EReadError. The string grows as bytes arrive, so
    /// a count taken from damaged data cannot make it allocate more than the stream holds.
    RawByteString ReadBytes(std::int64_t count);
    /// Writes the bytes of `bytes`, nothing for an empty view.
    void WriteBytes(ByteView bytes) { WriteBuffer(bytes.data(), static_cast<std::int64_t>(bytes.size())); }

    /// Reads a little-endian number or raises EReadError.
    template <class T>
    requires std::integral<T> || std::floating_point<T> T ReadValue()
    {
        unsigned char bytes[sizeof(T)];
        ReadBuffer(bytes, sizeof(T));
        return FromLittleEndian<T>(bytes);
    }

    /// Writes a number little-endian or raises EWriteError.
    template <class T>
    requires std::integral<T> || std::floating_point<T>
    void WriteValue(T value)
    {
        unsigned char bytes[sizeof(T)];
        ToLittleEndian(value, bytes);
        WriteBuffer(bytes, sizeof(T));
    }

    std::uint8_t ReadUInt8() { return ReadValue<std::uint8_t>(); }
    std::uint16_t ReadUInt16() { return ReadValue<std::uint16_t>(); }
    std::int32_t ReadInt32() { return ReadValue<std::int32_t>(); }
    std::uint32_t ReadUInt32() { return ReadValue<std::uint32_t>(); }
    std::int64_t ReadInt64() { return ReadValue<std::int64_t>(); }
    void WriteUInt8(std::uint8_t value) { WriteValue(value); }
    void WriteUInt16(std::uint16_t value) { WriteValue(value); }
    void WriteInt32(std::int32_t value) { WriteValue(value); }
    void WriteUInt32(std::uint32_t value) { WriteValue(value); }
    void WriteInt64(std::int64_t value) { WriteValue(value); }

private:
    template <class T> static T FromLittleEndian(const unsigned char* bytes)
    {
        using U = std::conditional_t<sizeof(T) == 1, std::uint8_t,
            std::conditional_t<sizeof(T) == 2, std::uint16_t,
                std::conditional_t<sizeof(T) == 4, std::uint32_t, std::uint64_t>>>;
        U bits = 0;
        for (std::size_t i = 0; i < sizeof(T); ++i)
            bits |= static_cast<U>(static_cast<U>(bytes[i]) << (8 * i));
        return std::bit_cast<T>(bits);
    }

    template <class T> static void ToLittleEndian(T value, unsigned char* bytes)
    {
        using U = std::conditional_t<sizeof(T) == 1, std::uint8_t,
            std::conditional_t<sizeof(T) == 2, std::uint16_t,
                std::conditional_t<sizeof(T) == 4, std::uint32_t, std::uint64_t>>>;
        auto bits = std::bit_cast<U>(value);
        for (std::size_t i = 0; i < sizeof(T); ++i)
            bytes[i] = static_cast<unsigned char>(bits >> (8 * i));
    }
};

/// A stream over a block of memory. This base neither allocates nor frees the block; `TMemoryStream`
/// owns its block and `TByteViewStream` reads one that belongs to someone else.
/// The position may lie before 0 or after the end after a seek; reading there gives nothing.
class TCustomMemoryStream : public TStream {
    FW_CLASS(TCustomMemoryStream, TStream)

public:
    /// The first byte of the content; valid until the stream next grows or is cleared.
    std::uint8_t* Memory() const { return FMemory; }
    /// The content as bytes, whatever the position.
    ByteView View() const { return {reinterpret_cast<const char*>(FMemory), static_cast<std::size_t>(FSize)}; }

    std::int64_t Read(void* buffer, std::int64_t count) override;
    std::int64_t Seek(std::int64_t offset, TSeekOrigin origin) override;
    std::int64_t Size() override { return FSize; }

    /// Writes the whole content to `stream`, whatever the position.
    void SaveToStream(TStream& stream);
    /// Creates (or truncates) the file and writes the whole content to it.
    void SaveToFile(const std::filesystem::path& fileName);

protected:
    /// Installs `memory` as the block, holding `size` bytes of content.
    void SetPointer(std::uint8_t* memory, std::int64_t size)
    {
        FMemory = memory;
        FSize = size;
    }
    std::int64_t FPosition = 0;

private:
    std::uint8_t* FMemory = nullptr;
    std::int64_t FSize = 0;
};

/// A read-only stream over bytes that belong to someone else and outlive the stream.
class TByteViewStream : public TCustomMemoryStream {
    FW_CLASS(TByteViewStream, TCustomMemoryStream)

public:
    explicit TByteViewStream(ByteView bytes);
    TByteViewStream(const void* data, std::int64_t size);

    /// Writes nothing and returns 0, so `WriteBuffer` raises EWriteError.
    std::int64_t Write(const void* buffer, std::int64_t count) override;
};

/// A stream that owns growable memory. Writing past the end grows it; a seek past the end and a write
/// leave the gap as zero bytes.
class TMemoryStream : public TCustomMemoryStream {
    FW_CLASS(TMemoryStream, TCustomMemoryStream)

public:
    TMemoryStream() = default;
    ~TMemoryStream() override;

    std::int64_t Write(const void* buffer, std::int64_t count) override;
    void SetSize(std::int64_t newSize) override;

    /// Frees the memory; size and position become 0.
    void Clear();
    /// Replaces the content by the whole of `stream`, read from its beginning. The position is kept
    /// unless it lay beyond the new end.
    void LoadFromStream(TStream& stream);
    /// Replaces the content by the bytes of the file.
    void LoadFromFile(const std::filesystem::path& fileName);

    /// Bytes allocated; at least `Size()`.
    std::int64_t Capacity() const { return FCapacity; }
    /// Allocates `newCapacity` bytes (as `Realloc` rounds it); content past it is lost. Raises EWriteError
    /// when the memory cannot be had, and the stream is then unchanged.
    void SetCapacity(std::int64_t newCapacity);

protected:
    /// Resizes the block for a requested capacity, which it may round up, and returns the block (null for
    /// a capacity of 0). Growth by more than the request keeps a run of writes linear in time.
    virtual std::uint8_t* Realloc(std::int64_t& newCapacity);

private:
    std::int64_t FCapacity = 0;
};

/// How `TFileStream` opens a file: one access mode, optionally or-ed with a share mode. Share modes are
/// accepted everywhere and enforced only where the platform has them (not on Linux or macOS).
enum TFileMode : std::uint16_t {
    fmOpenRead = 0x0000,
    fmOpenWrite = 0x0001,
    fmOpenReadWrite = 0x0002,
    fmShareExclusive = 0x0010,
    fmShareDenyWrite = 0x0020,
    fmShareDenyRead = 0x0030,
    fmShareDenyNone = 0x0040,
    fmCreate = 0xFF00, ///< creates the file, or truncates it, for reading and writing
};

/// A stream over a file. Failures carry the path and the system's reason: EFileError when the file cannot
/// be opened, sized, moved in or closed, EReadError and EWriteError when a transfer fails (a full disk
/// is an EWriteError, never a short count). Data that the system takes may still fail to reach the disk
/// when the file is closed, so a writer calls `Close()`; the destructor releases the file silently.
class TFileStream : public TStream {
    FW_CLASS(TFileStream, TStream)

public:
    /// Opens or creates the file as `mode` says; raises EFileError when it cannot.
    TFileStream(const std::filesystem::path& fileName, std::uint16_t mode);
    ~TFileStream() override;

    std::int64_t Read(void* buffer, std::int64_t count) override;
    std::int64_t Write(const void* buffer, std::int64_t count) override;
    std::int64_t Seek(std::int64_t offset, TSeekOrigin origin) override;
    std::int64_t Size() override;
    void SetSize(std::int64_t newSize) override;

    /// Closes the file and raises EFileError when the system reports that data were lost. Once closed, the
    /// stream raises on every transfer.
    void Close();

    const std::filesystem::path& FileName() const { return FFileName; }

private:
    int Handle() const;

    std::filesystem::path FFileName;
    int FHandle = -1;
};

} // namespace fw
