#pragma once

// Deflate compression as streams: a compression stream that deflates what is written to it into a target
// stream, and a decompression stream that inflates what it reads from a source stream. Both speak the
// zlib, gzip and raw deflate framings (ZIP entries are raw deflate).

#include "framework/core/fwStream.h"

#include <limits>
#include <memory>

namespace fw {

/// The framing around the deflate data.
enum TZFormat : std::uint8_t {
    zfZLib, ///< a 2-byte header and an Adler-32 trailer
    zfGZip, ///< a gzip header and a CRC-32 and length trailer
    zfRaw, ///< the deflate data alone
};

/// How hard the compressor tries: none stores the data in deflate blocks, max is slowest and smallest.
enum TZCompressionLevel : std::uint8_t { zcNone, zcFastest, zcDefault, zcMax };

/// Deflates the bytes written to it into `target`, from the target's position on. It is write-only and
/// cannot seek; `Position()` is the number of bytes taken in. Call `Finish()` to complete the data and
/// see any error of the target; the destructor finishes too, but silently.
class TCompressionStream : public TStream {
    FW_CLASS(TCompressionStream, TStream)

public:
    explicit TCompressionStream(TStream& target, TZCompressionLevel level = zcDefault, TZFormat format = zfZLib);
    ~TCompressionStream() override;

    /// Raises EReadError: the stream is write-only.
    std::int64_t Read(void* buffer, std::int64_t count) override;
    /// Compresses `count` bytes; raises EWriteError after `Finish()` and passes on errors of the target.
    std::int64_t Write(const void* buffer, std::int64_t count) override;
    /// Answers the position; any move raises EWriteError.
    std::int64_t Seek(std::int64_t offset, TSeekOrigin origin) override;

    /// Writes what remains and the trailer to the target. Later calls do nothing.
    void Finish();

private:
    void Deflate(int flush);

    struct State;
    std::unique_ptr<State> F;
};

/// Deflates `data` into one raw deflate stream (the framing of ZIP entries). Data of more than a block
/// (1 MiB) are cut into blocks that are deflated side by side on a few threads, each primed with the
/// 32 KiB before it so that matches reach across the cut, and the blocks are joined at byte boundaries:
/// any inflater reads the result as one stream. Raises EWriteError when zlib fails.
RawByteString DeflateRaw(ByteView data, TZCompressionLevel level);

/// Inflates the data that `source` holds from its position when the stream is made. Reading past the end
/// of the compressed data returns a short count; once the data end, the source is left just after them.
/// Corrupt data, or a source that ends before the data do, raise EReadError, as does output that would
/// grow past `maxSize` bytes. Seeking forward skips; seeking back starts again from the beginning, which
/// needs a seekable source; seeking from the end raises EReadError.
class TDecompressionStream : public TStream {
    FW_CLASS(TDecompressionStream, TStream)

public:
    static constexpr std::int64_t NoLimit = std::numeric_limits<std::int64_t>::max();

    explicit TDecompressionStream(TStream& source, TZFormat format = zfZLib, std::int64_t maxSize = NoLimit);
    ~TDecompressionStream() override;

    std::int64_t Read(void* buffer, std::int64_t count) override;
    /// Raises EWriteError: the stream is read-only.
    std::int64_t Write(const void* buffer, std::int64_t count) override;
    std::int64_t Seek(std::int64_t offset, TSeekOrigin origin) override;

private:
    void Restart();

    struct State;
    std::unique_ptr<State> F;
};

} // namespace fw
