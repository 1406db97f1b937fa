// Compressed streams: the bytes are inflated in each framing, read in pieces, and read again after a seek
// back to the start.

#include "FuzzEntry.h"

#include "framework/core/fwStream.h"
#include "framework/core/fwZLib.h"

#include <array>

namespace {

// Passed to each decompression stream as its size limit: 64 shifted left by 20 is 67,108,864
// bytes.
constexpr std::int64_t MaxSize = std::int64_t{64} << 20;

void Inflate(fw::ByteView data, fw::TZFormat format)
{
    fw::TByteViewStream source(data);
    fw::TDecompressionStream stream(source, format, MaxSize);
    std::array<char, 4096> block;
    std::int64_t total = 0;
    // The request size follows the running total but cannot exceed the block: full reads ask for
    // 1, 2, 4, 8 and so on up to 4096 bytes, then stay at 4096. Piece borders thus fall at many
    // offsets.
    for (std::int64_t n; (n = stream.Read(block.data(), 1 + total % std::int64_t(block.size()))) > 0;)
        total += n;
    stream.Seek(0, fw::soBeginning);
    // This seek is relative to the start just restored, so the last read begins halfway through
    // the inflated data.
    stream.Seek(total / 2, fw::soCurrent);
    stream.Read(block.data(), std::int64_t(block.size()));
}

void Run(fw::ByteView data)
{
    for (fw::TZFormat format : {fw::zfZLib, fw::zfGZip, fw::zfRaw})
        folian::fuzz::Tolerate([&] { Inflate(data, format); });
}

fw::RawByteString Compressed(fw::ByteView text, fw::TZFormat format, fw::TZCompressionLevel level)
{
    fw::TMemoryStream target;
    fw::TCompressionStream stream(target, level, format);
    stream.WriteBytes(text);
    // The stream must be finished before the target is viewed, as deflate holds back pending
    // output until then.
    stream.Finish();
    return fw::RawByteString(target.View());
}

std::vector<fw::RawByteString> Seeds()
{
    const fw::RawByteString text = "{\\rtf1 Hello, hello, hello, world.}" + fw::RawByteString(500, ' ') + "end";
    return {
        Compressed(text, fw::zfZLib, fw::zcDefault),
        Compressed(text, fw::zfGZip, fw::zcMax),
        Compressed(text, fw::zfRaw, fw::zcNone),
        Compressed("", fw::zfZLib, fw::zcFastest),
    };
}

const folian::fuzz::Entry entry("zlib", Run, Seeds);

} // namespace
