#include "framework/core/fwZLib.h"

#include <gtest/gtest.h>

using namespace fw;

namespace {

/// Text that compresses well, with some noise so that the deflate blocks are not trivial.
RawByteString SampleData(std::size_t size)
{
    RawByteString data;
    std::uint32_t seed = 12345;
    while (data.size() < size) {
        seed = seed * 1103515245 + 12345;
        data += "paragraph " + std::to_string(seed >> 24) + (seed & 0x100 ? " bold" : " plain") + '\n';
    }
    data.resize(size);
    return data;
}

RawByteString Compress(ByteView data, TZFormat format, TZCompressionLevel level = zcDefault)
{
    TMemoryStream out;
    TCompressionStream compressor(out, level, format);
    // Uneven pieces, so that the compressor is fed across its buffer boundaries.
    for (std::size_t at = 0, piece = 1; at < data.size(); at += piece, piece = piece * 3 + 1)
        compressor.WriteBytes(data.substr(at, piece));
    compressor.Finish();
    return RawByteString(out.View());
}

RawByteString Decompress(ByteView compressed, TZFormat format, std::int64_t maxSize = TDecompressionStream::NoLimit)
{
    TByteViewStream in(compressed);
    TDecompressionStream decompressor(in, format, maxSize);
    RawByteString result;
    char buffer[7000];
    while (auto n = decompressor.Read(buffer, sizeof buffer))
        result.append(buffer, static_cast<std::size_t>(n));
    return result;
}

} // namespace

TEST(ZLib, RoundTripsInEveryFraming)
{
    struct Case {
        TZFormat Format;
        const char* Header; ///< the first bytes of the compressed data, or null when they are free
    };
    const Case cases[] = {{zfZLib, "\x78\x9C"}, {zfGZip, "\x1F\x8B"}, {zfRaw, nullptr}};
    for (auto& c : cases) {
        for (std::size_t size : {std::size_t{0}, std::size_t{1}, std::size_t{300'000}}) {
            SCOPED_TRACE(testing::Message() << "format " << int(c.Format) << ", " << size << " bytes");
            auto data = SampleData(size);
            auto compressed = Compress(data, c.Format);
            if (c.Header != nullptr) {
                EXPECT_EQ(compressed.substr(0, 2), c.Header);
            }
            EXPECT_EQ(Decompress(compressed, c.Format), data);
        }
    }
}

TEST(ZLib, RawDeflateIsTheZLibDataWithoutFraming)
{
    // ZIP entries are raw deflate; whichever framing a writer uses, the deflate data must agree.
    auto data = SampleData(50'000);
    auto zlib = Compress(data, zfZLib);
    EXPECT_EQ(Compress(data, zfRaw), zlib.substr(2, zlib.size() - 6));
    EXPECT_EQ(Compress("", zfRaw).size(), 2u);
}

TEST(ZLib, LevelsTradeSizeForSpeed)
{
    auto data = SampleData(200'000);
    auto stored = Compress(data, zfRaw, zcNone);
    auto fastest = Compress(data, zfRaw, zcFastest);
    auto best = Compress(data, zfRaw, zcMax);
    EXPECT_GT(stored.size(), data.size());
    EXPECT_LT(fastest.size(), data.size() / 2);
    EXPECT_LE(best.size(), fastest.size());
    for (auto* compressed : {&stored, &fastest, &best})
        EXPECT_EQ(Decompress(*compressed, zfRaw), data);
}

TEST(ZLib, CorruptOrTruncatedDataRaise)
{
    auto data = SampleData(100'000);
    auto compressed = Compress(data, zfZLib);

    auto damaged = compressed;
    for (std::size_t i = 100; i < 140; ++i)
        damaged[i] = static_cast<char>(damaged[i] ^ 0x5A);
    EXPECT_THROW(Decompress(damaged, zfZLib), EReadError);
    EXPECT_THROW(Decompress(compressed.substr(0, compressed.size() / 2), zfZLib), EReadError);
    EXPECT_THROW(Decompress("not compressed at all", zfZLib), EReadError);
    EXPECT_THROW(Decompress(compressed, zfGZip), EReadError); // the wrong framing

    // A stream that failed keeps failing rather than resuming in the middle of bad data.
    TByteViewStream in(damaged);
    TDecompressionStream decompressor(in, zfZLib);
    RawByteString buffer(200'000, '\0');
    EXPECT_THROW(decompressor.Read(buffer.data(), 200'000), EReadError);
    EXPECT_THROW(decompressor.Read(buffer.data(), 1), EReadError);
}

TEST(ZLib, DecompressionStopsAtTheCallersLimit)
{
    RawByteString zeros(10'000'000, '\0');
    auto bomb = Compress(zeros, zfGZip);
    ASSERT_LT(bomb.size(), 20'000u);
    EXPECT_THROW(Decompress(bomb, zfGZip, 1'000'000), EReadError);
    EXPECT_EQ(Decompress(bomb, zfGZip, 10'000'000).size(), 10'000'000u); // exactly at the limit is fine
}

TEST(ZLib, SourceIsLeftAfterTheCompressedData)
{
    auto compressed = Compress("entry one", zfRaw);
    TMemoryStream source;
    source.WriteBytes("HEAD");
    source.WriteBytes(compressed);
    source.WriteBytes("NEXT");
    source.SetPosition(4);

    TDecompressionStream decompressor(source, zfRaw);
    char buffer[100];
    EXPECT_EQ(decompressor.Read(buffer, sizeof buffer), 9);
    EXPECT_EQ(decompressor.Read(buffer, sizeof buffer), 0);
    EXPECT_EQ(source.ReadBytes(4), "NEXT");
}

TEST(ZLib, DecompressionSeeksBySkippingOrStartingAgain)
{
    auto data = SampleData(100'000);
    auto compressed = Compress(data, zfZLib);
    TByteViewStream in(compressed);
    TDecompressionStream decompressor(in, zfZLib);
    EXPECT_EQ(decompressor.Seek(70'000, soBeginning), 70'000);
    EXPECT_EQ(decompressor.ReadBytes(10), data.substr(70'000, 10));
    EXPECT_EQ(decompressor.Seek(-50'010, soCurrent), 20'000);
    EXPECT_EQ(decompressor.ReadBytes(10), data.substr(20'000, 10));
    EXPECT_EQ(decompressor.Position(), 20'010);
    EXPECT_THROW(decompressor.Seek(0, soEnd), EReadError);
    EXPECT_THROW(decompressor.Seek(200'000, soBeginning), EReadError);
}

TEST(ZLib, CompressionReportsTheTargetsErrors)
{
    TFileStream full("/dev/full", fmOpenWrite);
    TCompressionStream compressor(full, zcDefault, zfZLib);
    compressor.WriteBytes("small enough to stay in the buffer");
    EXPECT_THROW(compressor.Finish(), EWriteError);
    EXPECT_THROW(compressor.WriteBytes("more"), EWriteError);
    EXPECT_THROW(compressor.Seek(1, soBeginning), EWriteError);
    // The destructor that follows must not raise again.
}

TEST(ZLib, DeflateRawInBlocksReadsBackAsOneStream)
{
    // Sizes around the 1 MiB block: none, one block, a cut just past a block, several blocks. Matches that
    // reach across a cut come back only when each block is primed with the bytes before it.
    for (std::size_t size : {std::size_t{0}, std::size_t{1000}, (std::size_t{1} << 20) + 1, std::size_t{3'500'000}}) {
        SCOPED_TRACE(testing::Message() << size << " bytes");
        const RawByteString data = SampleData(size);
        const RawByteString packed = DeflateRaw(data, zcFastest);
        EXPECT_EQ(Decompress(packed, zfRaw), data);
        if (size > 100'000) {
            // Primed blocks pack about as small as one pass does.
            EXPECT_LT(packed.size(), Compress(data, zfRaw, zcFastest).size() * 101 / 100);
        }
    }
}
