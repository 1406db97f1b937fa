/*
 * Writes and reads ZIP packages over a stream. The packer deflates an entry in memory, writes its
 * local header, name and data, and remembers a directory entry; closing writes the remembered
 * directory and the end record, without which the unpacker cannot open the package. The unpacker
 * works from the other end: it finds the end record in the tail, loads the directory with an index
 * of names, and extracts an entry by seeking to its local header. FCentralDirectory and FFileNames
 * run in parallel, one element per entry. Stream errors caught along the way turn into false or
 * null.
 */
#include "foundation/fmxQXZip.h"

#include "foundation/fmxQXStrFuncs.h"
#include "framework/core/fwZLib.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <limits>

namespace folian {

namespace {

// The largest entry that the unpacker inflates. The records allow 4 GiB; no document part comes near this.
constexpr std::int64_t MaxEntrySize = std::int64_t{1} << 30;
constexpr std::int64_t CopyBlock = 1 << 20;
constexpr std::int64_t InflateBlock = 1 << 16;
/// Deflate cannot inflate a byte to more than about a thousand.
constexpr std::int64_t MaxDeflateRatio = 1032;
constexpr int EndRecordSearch = 65535;

// Little-endian record fields, written and read at byte offsets.

struct RecordWriter {
    // The write cursor, which each call moves past its field. Nothing checks the bounds, so the
    // buffer must hold the whole record. Writing byte by byte keeps the result independent of the
    // machine's byte order and of struct padding.
    unsigned char* P;
    void U16(std::uint16_t v)
    {
        // The low byte goes first: 0x1234 is stored as 34 12.
        P[0] = static_cast<unsigned char>(v);
        P[1] = static_cast<unsigned char>(v >> 8);
        P += 2;
    }
    void U32(std::uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            P[i] = static_cast<unsigned char>(v >> (8 * i));
        P += 4;
    }
};

struct RecordReader {
    // The read cursor. The caller must supply as many bytes as the fields it reads, since no end
    // is known here.
    const unsigned char* P;
    std::uint16_t U16()
    {
        auto v = static_cast<std::uint16_t>(P[0] | (P[1] << 8));
        P += 2;
        return v;
    }
    std::uint32_t U32()
    {
        std::uint32_t v = 0;
        // The byte is widened before the shift; as a plain int, a byte of 0x80 or more shifted by
        // 24 would not fit.
        for (int i = 0; i < 4; ++i)
            v |= std::uint32_t{P[i]} << (8 * i);
        P += 4;
        return v;
    }
};

// The order of these calls is the record layout, 26 bytes in all, and must match ReadCommon. The
// local header places this block after its signature, the directory entry after its signature and
// VersionMadeBy.
void WriteCommon(RecordWriter& w, const TQXZipCommonFileHeader& h)
{
    w.U16(h.VersionNeededToExtract);
    w.U16(h.GeneralPurposeBitFlag);
    w.U16(h.CompressionMethod);
    w.U32(static_cast<std::uint32_t>(h.LastModFileTimeDate));
    w.U32(h.Crc32);
    w.U32(h.CompressedSize);
    w.U32(h.UncompressedSize);
    w.U16(h.FileNameLength);
    w.U16(h.ExtraFieldLength);
}

// Each read moves the shared cursor, so the statements cannot be reordered. The caller continues
// reading behind the block with the same reader.
TQXZipCommonFileHeader ReadCommon(RecordReader& r)
{
    TQXZipCommonFileHeader h;
    h.VersionNeededToExtract = r.U16();
    h.GeneralPurposeBitFlag = r.U16();
    h.CompressionMethod = r.U16();
    h.LastModFileTimeDate = static_cast<std::int32_t>(r.U32());
    h.Crc32 = r.U32();
    h.CompressedSize = r.U32();
    h.UncompressedSize = r.U32();
    h.FileNameLength = r.U16();
    h.ExtraFieldLength = r.U16();
    return h;
}

// Writes the 4 + 26 = 30 fixed bytes only; Add writes the name straight after them, as the record
// requires.
void WriteLocalHeader(fw::TStream& stream, const TQXZipLocalFileHeader& h)
{
    std::array<unsigned char, TQXZipLocalFileHeader::RecordSize> bytes{};
    RecordWriter w{bytes.data()};
    w.U32(h.LocalFileHeaderSignature);
    WriteCommon(w, h.CommonFileHeader);
    stream.WriteBuffer(bytes.data(), bytes.size());
}

// Writes the 46 fixed bytes; the name must follow at once. The packer leaves the extra field and
// comment lengths at 0, so the next entry starts right after the name.
void WriteCentralEntry(fw::TStream& stream, const TQXZipFileHeader& h)
{
    std::array<unsigned char, TQXZipFileHeader::RecordSize> bytes{};
    RecordWriter w{bytes.data()};
    w.U32(h.CentralFileHeaderSignature);
    w.U16(h.VersionMadeBy);
    WriteCommon(w, h.CommonFileHeader);
    w.U16(h.FileCommentLength);
    w.U16(h.DiskNumberStart);
    w.U16(h.InternalFileAttributes);
    w.U32(h.ExternalFileAttributes);
    w.U32(h.RelativeOffsetOfLocalHeader);
    stream.WriteBuffer(bytes.data(), bytes.size());
}

void WriteEndRecord(fw::TStream& stream, const TQXZipEndOfCentralDir& h)
{
    std::array<unsigned char, TQXZipEndOfCentralDir::RecordSize> bytes{};
    RecordWriter w{bytes.data()};
    w.U32(h.EndOfCentralDirSignature);
    w.U16(h.NumberOfThisDisk);
    w.U16(h.NumberOfTheDiskWTSoTCD);
    w.U16(h.TotalNumberOfEntriesOnThisDisk);
    w.U16(h.TotalNumberOfEntries);
    w.U32(h.SizeOfTheCentralDirectory);
    w.U32(h.OffsetOfStartOfCentralDirectory);
    w.U16(h.ZipFileCommentLength);
    stream.WriteBuffer(bytes.data(), bytes.size());
}

// Expects 46 readable bytes at p. The signature is read but not judged here; ReadCentralDirectory
// compares it.
TQXZipFileHeader ReadCentralEntry(const unsigned char* p)
{
    RecordReader r{p};
    TQXZipFileHeader h;
    h.CentralFileHeaderSignature = r.U32();
    h.VersionMadeBy = r.U16();
    h.CommonFileHeader = ReadCommon(r);
    h.FileCommentLength = r.U16();
    h.DiskNumberStart = r.U16();
    h.InternalFileAttributes = r.U16();
    h.ExternalFileAttributes = r.U32();
    h.RelativeOffsetOfLocalHeader = r.U32();
    return h;
}

// Expects 22 readable bytes at p, which the search in FindAndReadEndOfCentralDir ensures by where
// it starts.
TQXZipEndOfCentralDir ReadEndRecord(const unsigned char* p)
{
    RecordReader r{p};
    TQXZipEndOfCentralDir h;
    h.EndOfCentralDirSignature = r.U32();
    h.NumberOfThisDisk = r.U16();
    h.NumberOfTheDiskWTSoTCD = r.U16();
    h.TotalNumberOfEntriesOnThisDisk = r.U16();
    h.TotalNumberOfEntries = r.U16();
    h.SizeOfTheCentralDirectory = r.U32();
    h.OffsetOfStartOfCentralDirectory = r.U32();
    h.ZipFileCommentLength = r.U16();
    return h;
}

/// The local date and time in MS-DOS form; 0 outside the years 1980 to 2107.
std::int32_t DosDateTimeNow()
{
    std::time_t now = std::time(nullptr);
    std::tm t{};
    if (localtime_r(&now, &t) == nullptr)
        return 0;
    int year = t.tm_year + 1900;
    // The year takes seven bits counted from 1980, so 1980 + 127 = 2107 is the last that fits.
    if (year < 1980 || year > 2107)
        return 0;
    // Seconds are kept in steps of two to fit five bits. 13:45:30 gives 13 << 11 | 45 << 5 | 15 =
    // 0x6DAF.
    std::uint32_t time = static_cast<std::uint32_t>(t.tm_sec / 2) | static_cast<std::uint32_t>(t.tm_min) << 5
        | static_cast<std::uint32_t>(t.tm_hour) << 11;
    // tm_mon counts from 0, the record from 1. Day 15 of month 3 in the 44th year after 1980 gives
    // 44 << 9 | 3 << 5 | 15 = 0x586F.
    std::uint32_t date = static_cast<std::uint32_t>(t.tm_mday) | static_cast<std::uint32_t>(t.tm_mon + 1) << 5
        | static_cast<std::uint32_t>(year - 1980) << 9;
    // From 2044 on the top bit is set and the value is negative; WriteCommon casts it back to
    // unsigned, so the stored bits stay the same.
    return static_cast<std::int32_t>(date << 16 | time);
}

} // namespace

std::uint32_t QXZipCrc32(const void* data, std::size_t size, std::uint32_t crc)
{
    const auto* bytes = static_cast<const Bytef*>(data);
    uLong value = crc;
    // zlib takes the length as uInt, which can be narrower than size_t, so larger data go through
    // in pieces, each continuing the last value. With size 0 the loop does not run and crc comes
    // back unchanged.
    while (size > 0) {
        auto piece = static_cast<uInt>(std::min<std::size_t>(size, std::numeric_limits<uInt>::max()));
        value = crc32(value, bytes, piece);
        bytes += piece;
        size -= piece;
    }
    return static_cast<std::uint32_t>(value);
}

// TQXCustomZip

TQXCustomZip::~TQXCustomZip()
{
    ReleaseStream();
}

// The overrides do their own work first and call this last, because afterwards the stream and the
// directory are gone. The object can then open or create another package.
bool TQXCustomZip::Close()
{
    FCentralDirectory.clear();
    FFileNames.clear();
    ReleaseStream();
    return true;
}

void TQXCustomZip::ReleaseStream()
{
    // The plain pointer may point into FOwnedStream, so it is cleared before the file object is
    // destroyed.
    FZipStream = nullptr;
    FOwnedStream.reset();
    FZipFileName.clear();
}

// TQXZipPacker

TQXZipPacker::~TQXZipPacker()
{
    // The base destructor only releases the stream, so the directory has to be written here. The
    // result is lost; a caller that must know whether the package was completed calls Close
    // itself.
    TQXZipPacker::Close();
}

bool TQXZipPacker::CreateZipFile(const TQXUnicodeString& fileName)
{
    // A package still in progress is finished first, with its directory, before the new one takes
    // its place.
    TQXZipPacker::Close();
    try {
        FOwnedStream = std::make_unique<fw::TFileStream>(std::filesystem::path(fileName), fw::fmCreate);
    } catch (const fw::Exception&) {
        return false;
    }
    FZipStream = FOwnedStream.get();
    FZipFileName = fileName;
    Failed = false;
    return true;
}

void TQXZipPacker::CreateZipInStream(fw::TStream& stream)
{
    TQXZipPacker::Close();
    FZipStream = &stream;
    Failed = false;
}

// Latches the failure and returns false, so that a caller can write return Fail(). Once it is set,
// Add refuses further entries and Close writes no directory.
bool TQXZipPacker::Fail()
{
    Failed = true;
    return false;
}

bool TQXZipPacker::Add(const TQXRawByteString& fileName, const void* content, std::uint32_t size)
{
    if (Failed || FZipStream == nullptr)
        return false;
    constexpr auto Max32 = std::int64_t{std::numeric_limits<std::uint32_t>::max()};
    // The end record counts entries in 16 bits and the header holds the name length in 16 bits.
    // The 65,535th entry is still accepted, the next one fails the packer.
    if (FCentralDirectory.size() >= std::numeric_limits<std::uint16_t>::max()
        || fileName.size() > std::numeric_limits<std::uint16_t>::max())
        return Fail();
    try {
        // The local header starts at the current position, which the directory entry records
        // below, so it must be read before anything is written.
        std::int64_t position = FZipStream->Position();
        if (position > Max32)
            return Fail();

        // The parts of a package are verbose markup: the fastest level packs them to within a seventh of
        // the default level's size in well under half its time.
        const TQXRawByteString packed
            = fw::DeflateRaw(fw::ByteView(static_cast<const char*>(content), size), fw::zcFastest);
        // Every offset that the directory will hold must fit its 32 bits, the directory's own included.
        std::int64_t end = position + TQXZipLocalFileHeader::RecordSize + std::int64_t(fileName.size())
            + std::int64_t(packed.size());
        // Checked before the first write, so an entry that does not fit leaves no bytes behind. At
        // position 100, a 9-byte name and 500 packed bytes give end = 100 + 30 + 9 + 500 = 639,
        // where the next entry or the directory starts.
        if (std::int64_t(packed.size()) > Max32 || end > Max32)
            return Fail();

        TQXZipLocalFileHeader local;
        auto& common = local.CommonFileHeader;
        common.VersionNeededToExtract = 20;
        common.CompressionMethod = 8;
        common.LastModFileTimeDate = DosDateTimeNow();
        // The CRC covers the original bytes, not the packed ones; Extract compares it after
        // inflating.
        common.Crc32 = QXZipCrc32(content, size);
        common.CompressedSize = static_cast<std::uint32_t>(packed.size());
        common.UncompressedSize = size;
        common.FileNameLength = static_cast<std::uint16_t>(fileName.size());

        // Sizes and CRC are already known here, so the header is written complete and the general
        // purpose flag stays 0. An exception between these writes leaves part of an entry in the
        // stream, which is why it fails the whole packer.
        WriteLocalHeader(*FZipStream, local);
        FZipStream->WriteBytes(fileName);
        FZipStream->WriteBytes(packed);

        TQXZipFileHeader central;
        central.VersionMadeBy = 20;
        central.CommonFileHeader = common;
        central.RelativeOffsetOfLocalHeader = static_cast<std::uint32_t>(position);
        // Remembered only after the data are written, so the directory does not list an entry
        // whose write raised.
        FCentralDirectory.push_back(central);
        FFileNames.push_back(fileName);
        return true;
    } catch (const std::exception&) {
        return Fail();
    }
}

// Needs a stream, which Close checks beforehand. Returns false instead of raising, and Close does
// the cleaning up.
bool TQXZipPacker::WriteDirectory()
{
    constexpr auto Max32 = std::int64_t{std::numeric_limits<std::uint32_t>::max()};
    try {
        std::int64_t start = FZipStream->Position();
        for (std::size_t i = 0; i < FCentralDirectory.size(); ++i) {
            WriteCentralEntry(*FZipStream, FCentralDirectory[i]);
            FZipStream->WriteBytes(FFileNames[i]);
        }
        // Measured from the stream, so it includes the names between the fixed records. An empty
        // package gives 0 and consists of the end record alone.
        std::int64_t size = FZipStream->Position() - start;
        if (start > Max32 || size > Max32)
            return false;
        TQXZipEndOfCentralDir endRecord;
        // The cast loses nothing, because Add stops at 65,535 entries.
        endRecord.TotalNumberOfEntriesOnThisDisk = static_cast<std::uint16_t>(FCentralDirectory.size());
        endRecord.TotalNumberOfEntries = endRecord.TotalNumberOfEntriesOnThisDisk;
        endRecord.SizeOfTheCentralDirectory = static_cast<std::uint32_t>(size);
        endRecord.OffsetOfStartOfCentralDirectory = static_cast<std::uint32_t>(start);
        WriteEndRecord(*FZipStream, endRecord);
        // Closed inside the try, so that an exception from closing the file also counts as a
        // failed package. A caller's stream is left open.
        if (FOwnedStream)
            FOwnedStream->Close();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool TQXZipPacker::Close()
{
    if (FZipStream == nullptr)
        return false;
    // After a failed Add the directory is not even attempted.
    bool ok = !Failed && WriteDirectory();
    if (!ok) {
        // Also covers a directory that could not be written, so Failed tells the outcome after
        // Close.
        Failed = true;
        if (FOwnedStream) {
            const std::filesystem::path fileName(FZipFileName);
            // The file is closed before it is removed. A caller's stream has no such cleanup and
            // keeps the bytes already written.
            FOwnedStream.reset();
            // Only a file is taken back: the name may be a device or a link that the packer merely wrote to.
            std::error_code ignored;
            if (std::filesystem::is_regular_file(std::filesystem::symlink_status(fileName, ignored)))
                std::filesystem::remove(fileName, ignored);
        }
    }
    TQXCustomZip::Close();
    return ok;
}

// TQXZipUnpacker

TQXZipUnpacker::~TQXZipUnpacker()
{
    TQXZipUnpacker::Close();
}

bool TQXZipUnpacker::Close()
{
    // The index refers to positions in the lists that the base class clears, so both must go
    // together.
    FIndexByName.clear();
    FStartFileData = 0;
    FEndFileData = 0;
    return TQXCustomZip::Close();
}

bool TQXZipUnpacker::OpenZipFile(const TQXUnicodeString& fileName)
{
    TQXZipUnpacker::Close();
    try {
        FOwnedStream
            = std::make_unique<fw::TFileStream>(std::filesystem::path(fileName), fw::fmOpenRead | fw::fmShareDenyWrite);
    } catch (const fw::Exception&) {
        return false;
    }
    FZipFileName = fileName;
    FZipStream = FOwnedStream.get();
    if (ReadPackage())
        return true;
    // ReadPackage may fail halfway through the directory. Closing drops the entries read so far,
    // so that a failed open leaves FileCount at 0.
    TQXZipUnpacker::Close();
    return false;
}

bool TQXZipUnpacker::OpenZipStream(fw::TStream& stream)
{
    TQXZipUnpacker::Close();
    FZipStream = &stream;
    if (ReadPackage())
        return true;
    TQXZipUnpacker::Close();
    return false;
}

bool TQXZipUnpacker::ReadPackage()
{
    try {
        // Taken first, because the search for the end record moves the stream. Extract adds this
        // start to each local header offset.
        FStartFileData = FZipStream->Position();
        auto endRecord = FindAndReadEndOfCentralDir();
        return endRecord && ReadCentralDirectory(*endRecord);
    } catch (const std::exception&) {
        return false;
    }
}

// Returns the record and also sets FEndRecordPosition, which ReadCentralDirectory uses as its
// upper limit, so it must run first.
std::optional<TQXZipEndOfCentralDir> TQXZipUnpacker::FindAndReadEndOfCentralDir()
{
    auto& stream = *FZipStream;
    std::int64_t size = stream.Size();
    if (size < TQXZipEndOfCentralDir::RecordSize)
        return std::nullopt;
    // The end record is the last one: search the tail backwards for its signature, taking the hit nearest
    // the end that leaves room for the whole record.
    std::int64_t tailSize = std::min<std::int64_t>(size, EndRecordSearch);
    std::vector<unsigned char> tail(static_cast<std::size_t>(tailSize));
    stream.SetPosition(size - tailSize);
    stream.ReadBuffer(tail.data(), tailSize);
    // Starts at the last place where a whole record fits, which is where it stands in a package
    // without a comment: in a 100-byte stream, at 78. This also keeps the signature bytes and
    // ReadEndRecord inside the buffer.
    for (std::int64_t i = tailSize - TQXZipEndOfCentralDir::RecordSize; i >= 0; --i)
        if (tail[i] == 'P' && tail[i + 1] == 'K' && tail[i + 2] == 5 && tail[i + 3] == 6) {
            // Turns the index in the tail into a stream position: with size 100,000, a tail of
            // 65,535 and i = 65,513 the record is at 99,978.
            FEndRecordPosition = size - tailSize + i;
            return ReadEndRecord(tail.data() + i);
        }
    return std::nullopt;
}

bool TQXZipUnpacker::ReadCentralDirectory(const TQXZipEndOfCentralDir& endRecord)
{
    auto& stream = *FZipStream;
    std::int64_t size = stream.Size();
    // The directory offset is a stream position; its records must fit in the bytes before the end record.
    FEndFileData = endRecord.OffsetOfStartOfCentralDirectory;
    int count = endRecord.TotalNumberOfEntries;
    // Three entries need at least 3 * 46 = 138 bytes; with the directory at 900 and the end record
    // at 1000 only 100 are there, and the package is refused. A count that cannot be true thus
    // fails before memory is reserved for it.
    if (FEndFileData > FEndRecordPosition
        || std::int64_t(count) * TQXZipFileHeader::RecordSize > FEndRecordPosition - FEndFileData)
        return false;
    stream.SetPosition(FEndFileData);
    FCentralDirectory.reserve(static_cast<std::size_t>(count));
    FFileNames.reserve(static_cast<std::size_t>(count));

    for (int i = 0; i < count; ++i) {
        std::array<unsigned char, TQXZipFileHeader::RecordSize> bytes{};
        stream.ReadBuffer(bytes.data(), bytes.size());
        auto entry = ReadCentralEntry(bytes.data());
        // A wrong signature means that the position is not at an entry, so the lengths in it would
        // mean nothing.
        if (entry.CentralFileHeaderSignature != TQXZipFileHeader::Signature)
            return false;

        const auto& common = entry.CommonFileHeader;
        std::int64_t trailing = std::int64_t(common.ExtraFieldLength) + entry.FileCommentLength;
        // The lengths come from the file, so they are held against the bytes left before the name
        // is read and the rest skipped.
        if (std::int64_t(common.FileNameLength) + trailing > size - stream.Position())
            return false;
        auto name = stream.ReadBytes(common.FileNameLength);
        // Done before the name is indexed, so that a lookup with "/" finds entries stored with
        // either separator.
        std::replace(name.begin(), name.end(), '\\', '/');
        stream.Seek(trailing, fw::soCurrent);

        // emplace keeps an existing key, so the first of several equal names wins; the later ones
        // can still be reached by index. The key must be made before name is moved away below.
        FIndexByName.emplace(QXLowerCaseA(name), i);
        FCentralDirectory.push_back(entry);
        FFileNames.push_back(std::move(name));
    }
    return true;
}

TQXRawByteString TQXZipUnpacker::GetFileNames(int index) const
{
    if (index < 0 || index >= FileCount())
        return {};
    return FFileNames[static_cast<std::size_t>(index)];
}

int TQXZipUnpacker::GetIndexOfFile(const TQXRawByteString& fileName) const
{
    // The name is folded by the same function that built the index keys; another folding would
    // miss entries.
    auto it = FIndexByName.find(QXLowerCaseA(fileName));
    return it == FIndexByName.end() ? -1 : it->second;
}

std::unique_ptr<TQXMemoryStream> TQXZipUnpacker::ExtractFileByIndex(int index)
{
    // A lookup that found nothing arrives here as -1, which makes ExtractFile return null for an
    // unknown name.
    if (FZipStream == nullptr || index < 0 || index >= FileCount())
        return nullptr;
    try {
        return Extract(FCentralDirectory[static_cast<std::size_t>(index)]);
    } catch (const std::exception&) {
        return nullptr;
    }
}

namespace {

/// Copies `size` stored bytes from the stream's position; false when the stream holds fewer.
bool CopyStored(fw::TStream& stream, std::int64_t size, TQXMemoryStream& result)
{
    // Compared before anything is allocated or copied, so a size beyond the end of the stream
    // costs nothing.
    if (size > stream.Size() - stream.Position())
        return false;
    // A small entry gets a block of its own size, a large one is copied in pieces: 2.5 MiB takes
    // blocks of 1, 1 and 0.5 MiB. With size 0 the loop does not run.
    std::vector<char> block(static_cast<std::size_t>(std::min(size, CopyBlock)));
    for (std::int64_t done = 0; done < size;) {
        auto n = std::min<std::int64_t>(size - done, static_cast<std::int64_t>(block.size()));
        stream.ReadBuffer(block.data(), n);
        result.WriteBuffer(block.data(), n);
        done += n;
    }
    return true;
}

/// Inflates raw deflate data from the stream's position as they arrive, up to one byte more than `size`
/// so that longer data are noticed; more than that raises.
void Inflate(fw::TStream& stream, std::int64_t size, TQXMemoryStream& result)
{
    fw::TDecompressionStream inflater(stream, fw::zfRaw, size);
    std::vector<char> block(static_cast<std::size_t>(InflateBlock));
    for (;;) {
        // The extra byte makes overlong data visible. For size 100 the first request is for 101
        // bytes: if 100 arrive, the next asks for 1 and meets the end; if 101 arrive, Extract sees
        // the wrong length and rejects the entry.
        auto want = std::min<std::int64_t>(size - result.Size() + 1, InflateBlock);
        auto n = inflater.Read(block.data(), want);
        if (n <= 0)
            break;
        result.WriteBuffer(block.data(), n);
    }
}

} // namespace

std::int64_t TQXZipUnpacker::GetUncompressedSize(int index) const
{
    if (index < 0 || index >= FileCount())
        return -1;
    // The 32-bit size is widened to 64 bits, so no real size can be mistaken for -1.
    return FCentralDirectory[static_cast<std::size_t>(index)].CommonFileHeader.UncompressedSize;
}

// Returns null for an entry that it rejects, while stream and inflate errors leave it as
// exceptions, which ExtractFileByIndex turns into null. It moves the shared stream, so two
// extractions must not overlap.
std::unique_ptr<TQXMemoryStream> TQXZipUnpacker::Extract(const TQXZipFileHeader& entry)
{
    // The central entry is the authority for sizes and CRC: the local header may carry zeros when the
    // sizes follow the data.
    const auto& common = entry.CommonFileHeader;
    std::int64_t expected = common.UncompressedSize;
    // Settled from the directory alone, before the stream is moved or memory reserved.
    if (expected > MaxEntrySize || (common.CompressionMethod != 0 && common.CompressionMethod != 8))
        return nullptr;

    auto& stream = *FZipStream;
    stream.SetPosition(FStartFileData + entry.RelativeOffsetOfLocalHeader);
    std::array<unsigned char, TQXZipLocalFileHeader::RecordSize> bytes{};
    stream.ReadBuffer(bytes.data(), bytes.size());
    RecordReader r{bytes.data()};
    if (r.U32() != TQXZipLocalFileHeader::Signature)
        return nullptr;
    auto local = ReadCommon(r);
    // The lengths of the local header count here, since its extra field may differ in length from
    // the directory's. With a name of 9 bytes and an extra field of 28, the data start 37 bytes
    // after the header.
    stream.Seek(std::int64_t(local.FileNameLength) + local.ExtraFieldLength, fw::soCurrent);

    auto result = std::make_unique<TQXMemoryStream>();
    // One buffer of the declared size, with room for the byte that tells longer data; never more than
    // the compressed data can inflate to, so that a false size reserves nothing large.
    const std::int64_t inflatable = std::int64_t{common.CompressedSize} * MaxDeflateRatio + 1024;
    // Ten compressed bytes that claim 1 GiB reserve only 10 * 1032 + 1024 + 1 = 11,345 bytes. This
    // is a starting capacity, not the check of the length, which follows below.
    result->SetCapacity(std::min(expected, inflatable) + 1);
    if (common.CompressionMethod == 0) {
        if (!CopyStored(stream, expected, *result))
            return nullptr;
    } else {
        Inflate(stream, expected, *result);
    }
    // The length is compared first, so the CRC is computed only over data of the right size. An
    // empty entry passes with a CRC of 0.
    if (result->Size() != expected
        || QXZipCrc32(result->Memory(), static_cast<std::size_t>(result->Size())) != common.Crc32)
        return nullptr;
    // Writing left the position at the end; the caller gets the stream ready to read from the
    // start.
    result->SetPosition(0);
    return result;
}

} // namespace folian
