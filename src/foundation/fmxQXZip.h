#pragma once

// ZIP packages as the word-processor formats use them: the packer deflates every entry and then writes the
// central directory; the unpacker reads the central directory and extracts stored and deflated entries,
// finding them by name without regard to case. No ZIP64, encryption, multi-disk archives or comments.
// Sizes and offsets are 32-bit and entry counts 16-bit, as the records hold them; names are the bytes as
// stored.

#include "foundation/fmxQXClasses.h"
#include "foundation/fmxQXTypes.h"
#include "framework/core/fwStream.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

namespace folian {

// On-disk records. Every field is little-endian; the sizes are those of the records in a file.

/// The part that the local header and the central directory entry share (26 bytes).
struct TQXZipCommonFileHeader {
    std::uint16_t VersionNeededToExtract = 0;
    std::uint16_t GeneralPurposeBitFlag = 0; ///< Bit 3: the sizes and the CRC follow the data.
    std::uint16_t CompressionMethod = 0; ///< 0 stored, 8 deflated.
    std::int32_t LastModFileTimeDate = 0; ///< MS-DOS time in the low 16 bits, date in the high 16 bits.
    std::uint32_t Crc32 = 0;
    std::uint32_t CompressedSize = 0;
    std::uint32_t UncompressedSize = 0;
    std::uint16_t FileNameLength = 0;
    std::uint16_t ExtraFieldLength = 0;

    static constexpr int RecordSize = 26;
};

/// The header before each entry's data (30 bytes), followed by the name and the extra field.
struct TQXZipLocalFileHeader {
    static constexpr std::uint32_t Signature = 0x04034B50;
    static constexpr int RecordSize = 30;

    std::uint32_t LocalFileHeaderSignature = Signature;
    TQXZipCommonFileHeader CommonFileHeader;
};

/// An entry of the central directory (46 bytes), followed by the name, the extra field and the comment.
struct TQXZipFileHeader {
    static constexpr std::uint32_t Signature = 0x02014B50;
    static constexpr int RecordSize = 46;

    std::uint32_t CentralFileHeaderSignature = Signature;
    std::uint16_t VersionMadeBy = 0;
    TQXZipCommonFileHeader CommonFileHeader;
    std::uint16_t FileCommentLength = 0;
    std::uint16_t DiskNumberStart = 0;
    std::uint16_t InternalFileAttributes = 0;
    std::uint32_t ExternalFileAttributes = 0;
    std::uint32_t RelativeOffsetOfLocalHeader = 0;
};

/// The end of the central directory (22 bytes), followed by the package comment.
struct TQXZipEndOfCentralDir {
    static constexpr std::uint32_t Signature = 0x06054B50;
    static constexpr int RecordSize = 22;

    std::uint32_t EndOfCentralDirSignature = Signature;
    std::uint16_t NumberOfThisDisk = 0;
    std::uint16_t NumberOfTheDiskWTSoTCD = 0; ///< The disk where the central directory starts.
    std::uint16_t TotalNumberOfEntriesOnThisDisk = 0;
    std::uint16_t TotalNumberOfEntries = 0;
    std::uint32_t SizeOfTheCentralDirectory = 0;
    std::uint32_t OffsetOfStartOfCentralDirectory = 0;
    std::uint16_t ZipFileCommentLength = 0;
};

/// The standard CRC-32 of ZIP (reflected polynomial 0xEDB88320), continued from `crc` (0 to start).
std::uint32_t QXZipCrc32(const void* data, std::size_t size, std::uint32_t crc = 0);

/// What the packer and the unpacker share: the package stream and its central directory.
class TQXCustomZip {
public:
    TQXCustomZip() = default;
    TQXCustomZip(const TQXCustomZip&) = delete;
    TQXCustomZip& operator=(const TQXCustomZip&) = delete;
    virtual ~TQXCustomZip();

    /// Finishes with the package and lets its stream go; true on success.
    virtual bool Close();

protected:
    /// Releases the stream: frees a file that the class opened itself, forgets a caller's stream.
    void ReleaseStream();

    fw::TStream* FZipStream = nullptr;
    std::vector<TQXZipFileHeader> FCentralDirectory;
    std::vector<TQXRawByteString> FFileNames;
    /// Not empty when the class opened or created the file itself; the stream is then its own.
    TQXUnicodeString FZipFileName;
    std::unique_ptr<fw::TFileStream> FOwnedStream;
};

/// Writes a package: `CreateZipFile` or `CreateZipInStream`, then `Add` for each entry, then `Close`.
class TQXZipPacker : public TQXCustomZip {
public:
    ~TQXZipPacker() override;

    /// Set by the first `Add` that fails; nothing more is written after it.
    bool Failed = false;

    /// Creates (or truncates) the file; false, with no stream, when it cannot be created.
    bool CreateZipFile(const TQXUnicodeString& fileName);
    /// Writes into the caller's stream from its current position; the stream stays the caller's.
    void CreateZipInStream(fw::TStream& stream);
    /// Deflates the bytes at zlib's fastest level and appends them as an entry. False when the packer has failed before
    /// or fails now: the stream fails, or the package would outgrow 4 GiB or 65,535 entries.
    bool Add(const TQXRawByteString& fileName, const void* content, std::uint32_t size);
    /// Writes the central directory and the end record and lets the stream go. After a failure nothing is
    /// written, the regular file that the packer created is deleted (never a device or a link), and the
    /// result is false; false without a stream.
    bool Close() override;

private:
    bool Fail();
    bool WriteDirectory();
};

/// Reads a package: `OpenZipFile` or `OpenZipStream`, then extraction by index or by name. No exception
/// leaves it: a damaged package does not open, and an entry that cannot be extracted comes back as null.
class TQXZipUnpacker : public TQXCustomZip {
public:
    ~TQXZipUnpacker() override;

    /// Opens the file for reading (others may read it too) and reads its central directory.
    bool OpenZipFile(const TQXUnicodeString& fileName);
    /// Reads the central directory of the package in `stream`, which stays the caller's and must outlive
    /// the unpacker's use of it. Local header offsets count from the stream's current position.
    bool OpenZipStream(fw::TStream& stream);

    int FileCount() const { return static_cast<int>(FCentralDirectory.size()); }
    /// The name of an entry as stored, with "\" turned into "/"; empty for an index out of range.
    TQXRawByteString GetFileNames(int index) const;

    /// The entry's data in a new stream, or null when the index is out of range, the entry is compressed
    /// by a method other than stored or deflated, or its data are damaged: the length and the CRC-32 must
    /// match those of the central directory.
    std::unique_ptr<TQXMemoryStream> ExtractFileByIndex(int index);
    /// The entry's size after extraction as the central directory states it (extraction fails when the
    /// data disagree); -1 for an index out of range.
    std::int64_t GetUncompressedSize(int index) const;
    /// The index of the first entry whose name equals `fileName` without regard to case, or -1.
    int GetIndexOfFile(const TQXRawByteString& fileName) const;
    std::unique_ptr<TQXMemoryStream> ExtractFile(const TQXRawByteString& fileName)
    {
        return ExtractFileByIndex(GetIndexOfFile(fileName));
    }
    bool FileExists(const TQXRawByteString& fileName) const { return GetIndexOfFile(fileName) >= 0; }

    bool Close() override;

private:
    bool ReadPackage();
    std::optional<TQXZipEndOfCentralDir> FindAndReadEndOfCentralDir();
    bool ReadCentralDirectory(const TQXZipEndOfCentralDir& endRecord);
    std::unique_ptr<TQXMemoryStream> Extract(const TQXZipFileHeader& entry);

    std::int64_t FStartFileData = 0;
    std::int64_t FEndFileData = 0;
    std::int64_t FEndRecordPosition = 0;
    std::unordered_map<TQXRawByteString, int> FIndexByName; ///< Lower-cased name to its first entry.
};

} // namespace folian
