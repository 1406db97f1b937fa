/*
 * Wraps zlib in three ways: a one-shot raw deflate that spreads pieces over threads, a write-only
 * stream that compresses into a target, and a read-only stream that decompresses from a source.
 * Each stream keeps its zlib state and a 64 KiB buffer in a `State`, and refers to the other
 * stream without owning it. Compressed output is complete only after `Finish`, which the
 * destructor attempts too. After a failure the compressor takes no more data, while the
 * decompressor repeats its data error until a backward seek restarts it.
 */
#include "framework/core/fwZLib.h"

#include "framework/core/fwScopeGuard.h"

#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <system_error>
#include <thread>
#include <vector>

namespace fw {

namespace {

// Size of the buffers between zlib and the other stream, and the largest step in which a forward
// seek discards output.
constexpr std::size_t BufferSize = 1 << 16;
// zlib takes counts as unsigned int; larger transfers go in pieces of this size.
constexpr std::int64_t MaxPiece = 1 << 30;

// zlib reads the container format from the window size: 15 + 16 = 31 means gzip, -15 raw data
// without header or checksum, and 15 the zlib format.
int WindowBits(TZFormat format)
{
    switch (format) {
    case zfGZip:
        return MAX_WBITS + 16;
    case zfRaw:
        return -MAX_WBITS;
    case zfZLib:
        break;
    }
    return MAX_WBITS;
}

int Level(TZCompressionLevel level)
{
    switch (level) {
    case zcNone:
        return Z_NO_COMPRESSION;
    case zcFastest:
        return Z_BEST_SPEED;
    case zcMax:
        return Z_BEST_COMPRESSION;
    case zcDefault:
        break;
    }
    return Z_DEFAULT_COMPRESSION;
}

// zlib leaves `msg` null when it has no details; then the fixed text for the code is used.
std::string ZMessage(const z_stream& z, int code)
{
    if (z.msg != nullptr)
        return z.msg;
    return zError(code);
}

constexpr std::size_t DeflateBlock = std::size_t{1} << 20;
// Deflate can refer back 32 KiB at most, so a longer dictionary would bring nothing.
constexpr std::size_t DictionarySize = std::size_t{1} << 15;
constexpr unsigned MaxDeflateThreads = 4;

/// Deflates `data[start, end)` as one piece of a raw stream: primed with what precedes it, ended by a
/// sync flush (byte-aligned, not final) unless it is the last piece.
RawByteString DeflatePiece(ByteView data, std::size_t start, std::size_t end, int level)
{
    z_stream z{};
    // Raw format, because a header or checksum on each piece would prevent them from being joined
    // into one stream.
    if (const int result = deflateInit2(&z, level, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY); result != Z_OK)
        throw EWriteError("Cannot start compression: " + ZMessage(z, result));
    const ScopeGuard release([&] { deflateEnd(&z); });
    const auto* bytes = reinterpret_cast<const Bytef*>(data.data());
    // The second piece starts at 1 MiB and is primed with the 32 KiB before it, so matches can
    // reach across the border. A decoder has those bytes by then, as output of the piece before.
    if (start > 0) {
        const std::size_t dictionary = std::min(start, DictionarySize);
        deflateSetDictionary(&z, bytes + start - dictionary, static_cast<uInt>(dictionary));
    }
    const bool last = end == data.size();
    // A first estimate only; the loop doubles the buffer if it fills up.
    RawByteString out(deflateBound(&z, static_cast<uLong>(end - start)) + 64, '\0');
    z.next_in = const_cast<Bytef*>(bytes + start);
    z.avail_in = static_cast<uInt>(end - start);
    std::size_t produced = 0;
    for (;;) {
        if (produced == out.size())
            out.resize(out.size() * 2);
        // Set anew in each round, since growing may have moved the buffer.
        z.next_out = reinterpret_cast<Bytef*>(out.data() + produced);
        z.avail_out = static_cast<uInt>(out.size() - produced);
        const int result = deflate(&z, last ? Z_FINISH : Z_SYNC_FLUSH);
        if (result == Z_STREAM_ERROR)
            throw EWriteError("Compression error: " + ZMessage(z, result));
        produced = out.size() - z.avail_out;
        // The last piece is done when zlib reports the end of the stream. Any other is done when
        // its input is used up and room is left; a full buffer may mean that part of the flush is
        // still to come.
        if (last ? result == Z_STREAM_END : (z.avail_in == 0 && z.avail_out > 0))
            break;
    }
    out.resize(produced);
    return out;
}

} // namespace

RawByteString DeflateRaw(ByteView data, TZCompressionLevel level)
{
    // Rounds up, so 2.5 MiB make three pieces. Empty data still make one, because even an empty
    // raw stream needs a final block.
    const std::size_t blocks = std::max<std::size_t>(1, (data.size() + DeflateBlock - 1) / DeflateBlock);
    std::vector<RawByteString> pieces(blocks);
    // An exception must not leave a thread, so its text is kept here. Each thread writes only the
    // slots it has claimed, which needs no lock.
    std::vector<std::string> errors(blocks);
    std::atomic<std::size_t> next{0};
    auto work = [&] {
        // The atomic counter gives each index to one thread only, and a thread that finishes early
        // simply takes the next.
        for (std::size_t i = next++; i < blocks; i = next++) {
            try {
                pieces[i]
                    = DeflatePiece(data, i * DeflateBlock, std::min(data.size(), (i + 1) * DeflateBlock), Level(level));
            } catch (const std::exception& e) {
                errors[i] = e.what();
            }
        }
    };
    // `hardware_concurrency` may return 0, hence the lower bound of 1. Data of a single piece
    // start no helper.
    const unsigned threads = std::min<unsigned>(
        {MaxDeflateThreads, std::max(1U, std::thread::hardware_concurrency()), static_cast<unsigned>(blocks)});
    std::vector<std::thread> helpers;
    try {
        // Counts from 1 because the calling thread works as well.
        for (unsigned t = 1; t < threads; ++t)
            helpers.emplace_back(work);
    } catch (const std::system_error&) {
        // No more threads to be had: those started and this one share the blocks.
    }
    work();
    // Must come before any error is raised: the helpers use local variables of this function, and
    // destroying a thread that was not joined ends the program.
    for (std::thread& helper : helpers)
        helper.join();
    RawByteString result;
    std::size_t total = 0;
    for (std::size_t i = 0; i < blocks; ++i) {
        if (!errors[i].empty())
            throw EWriteError(errors[i]);
        total += pieces[i].size();
    }
    result.reserve(total);
    // Joined by index, not in the order of completion. The pieces fit together because all but the
    // last end on a byte boundary without a final block.
    for (const RawByteString& piece : pieces)
        result += piece;
    return result;
}

// TCompressionStream

struct TCompressionStream::State {
    // Must outlive the compression stream, whose destructor may still write to it.
    TStream& Target;
    z_stream Z{};
    // zlib holds a pointer into this, so it must not be resized.
    std::vector<Bytef> Out = std::vector<Bytef>(BufferSize);
    bool Finished = false;
    // Set when output may have been lost; after that neither `Write` nor `Finish` goes on.
    bool Failed = false;

    explicit State(TStream& target) : Target(target) { }
};

TCompressionStream::TCompressionStream(TStream& target, TZCompressionLevel level, TZFormat format)
    : F(std::make_unique<State>(target))
{
    auto result = deflateInit2(&F->Z, Level(level), Z_DEFLATED, WindowBits(format), 8, Z_DEFAULT_STRATEGY);
    if (result != Z_OK)
        throw EWriteError("Cannot start compression: " + ZMessage(F->Z, result));
    F->Z.next_out = F->Out.data();
    F->Z.avail_out = static_cast<uInt>(F->Out.size());
}

TCompressionStream::~TCompressionStream()
{
    try {
        Finish();
    } catch (...) {
        // A destructor cannot report; callers that need to know call Finish themselves.
    }
    deflateEnd(&F->Z);
}

std::int64_t TCompressionStream::Read(void*, std::int64_t)
{
    throw EReadError("A compression stream cannot be read");
}

// Runs zlib until the input set by the caller is used up or, with Z_FINISH, until the stream has
// ended. Output that does not fill the buffer stays there for the next call.
void TCompressionStream::Deflate(int flush)
{
    for (;;) {
        auto result = deflate(&F->Z, flush);
        // Other codes are no failure here; Z_BUF_ERROR, for one, only says that no progress was
        // possible.
        if (result == Z_STREAM_ERROR) {
            F->Failed = true;
            throw EWriteError("Compression error: " + ZMessage(F->Z, result));
        }
        auto pending = F->Out.size() - F->Z.avail_out;
        bool full = F->Z.avail_out == 0;
        if (full || (flush == Z_FINISH && pending > 0)) {
            F->Z.next_out = F->Out.data();
            F->Z.avail_out = static_cast<uInt>(F->Out.size());
            try {
                F->Target.WriteBuffer(F->Out.data(), static_cast<std::int64_t>(pending));
            } catch (...) {
                // How much the target took is unknown, so the output cannot be continued.
                F->Failed = true;
                throw;
            }
        }
        // A full buffer can mean that zlib holds more output, so another round follows even when
        // all input is taken.
        if (flush == Z_FINISH ? result == Z_STREAM_END : (F->Z.avail_in == 0 && !full))
            return;
    }
}

std::int64_t TCompressionStream::Write(const void* buffer, std::int64_t count)
{
    if (F->Finished || F->Failed)
        throw EWriteError("The compression stream is finished");
    if (count <= 0)
        return 0;
    auto* bytes = static_cast<const Bytef*>(buffer);
    for (std::int64_t done = 0; done < count;) {
        // 3 GiB go in as three pieces of 1 GiB.
        auto piece = std::min(count - done, MaxPiece);
        F->Z.next_in = const_cast<Bytef*>(bytes + done);
        F->Z.avail_in = static_cast<uInt>(piece);
        Deflate(Z_NO_FLUSH);
        done += piece;
    }
    return count;
}

std::int64_t TCompressionStream::Seek(std::int64_t offset, TSeekOrigin origin)
{
    // The position counts uncompressed bytes taken in. Only asking for it, or seeking to where the
    // stream already is, succeeds.
    auto position = static_cast<std::int64_t>(F->Z.total_in);
    if ((origin == soCurrent && offset == 0) || (origin == soBeginning && offset == position))
        return position;
    throw EWriteError("A compression stream cannot seek");
}

// May be called again after success without effect; after a failure each call raises.
void TCompressionStream::Finish()
{
    if (F->Finished)
        return;
    if (F->Failed)
        throw EWriteError("The compressed data are incomplete after an earlier error");
    F->Z.next_in = nullptr;
    F->Z.avail_in = 0;
    Deflate(Z_FINISH);
    F->Finished = true;
}

// TDecompressionStream

struct TDecompressionStream::State {
    TStream& Source;
    TZFormat Format;
    std::int64_t MaxSize;
    // The compressed data need not begin at the source's start; `Restart` comes back to this
    // position.
    std::int64_t SourceStart = 0;
    // Uncompressed bytes since the start or the last restart. It serves both as the stream's
    // position and as the amount held against `MaxSize`.
    std::int64_t Produced = 0;
    z_stream Z{};
    std::vector<Bytef> In = std::vector<Bytef>(BufferSize);
    bool Ended = false;
    bool NeedInput = true;
    std::string Error; ///< set once the data proved bad; every later read raises it again

    State(TStream& source, TZFormat format, std::int64_t maxSize) : Source(source), Format(format), MaxSize(maxSize) { }
};

TDecompressionStream::TDecompressionStream(TStream& source, TZFormat format, std::int64_t maxSize)
    : F(std::make_unique<State>(source, format, maxSize))
{
    F->SourceStart = source.Position();
    auto result = inflateInit2(&F->Z, WindowBits(format));
    if (result != Z_OK)
        throw EReadError("Cannot start decompression: " + ZMessage(F->Z, result));
}

TDecompressionStream::~TDecompressionStream()
{
    inflateEnd(&F->Z);
}

// Returns less than `count` only when the compressed stream ends; after that it returns 0.
std::int64_t TDecompressionStream::Read(void* buffer, std::int64_t count)
{
    if (!F->Error.empty())
        throw EReadError(F->Error);
    if (count <= 0 || F->Ended)
        return 0;
    auto fail = [this](std::string message) {
        F->Error = std::move(message);
        throw EReadError(F->Error);
    };
    auto* out = static_cast<Bytef*>(buffer);
    std::int64_t done = 0;
    while (done < count && !F->Ended) {
        // inflate may hold output for which it needs no more input, so the source is read only once
        // inflate has asked for more by leaving room in the output.
        if (F->Z.avail_in == 0 && F->NeedInput) {
            auto n = F->Source.Read(F->In.data(), static_cast<std::int64_t>(F->In.size()));
            // The compressed data mark their own end, so a source that runs dry before it has been
            // cut short.
            if (n <= 0)
                fail("Compressed data end before the end of their stream");
            F->Z.next_in = F->In.data();
            F->Z.avail_in = static_cast<uInt>(n);
        }
        auto piece = std::min(count - done, MaxPiece);
        F->Z.next_out = out + done;
        F->Z.avail_out = static_cast<uInt>(piece);
        auto result = inflate(&F->Z, Z_NO_FLUSH);
        auto produced = piece - static_cast<std::int64_t>(F->Z.avail_out);
        F->NeedInput = F->Z.avail_out > 0;
        done += produced;
        F->Produced += produced;
        // Exactly `MaxSize` bytes pass; one more raises, even if it is already in the caller's
        // buffer.
        if (F->Produced > F->MaxSize)
            fail("Decompressed data exceed the limit of " + std::to_string(F->MaxSize) + " bytes");
        if (result == Z_STREAM_END) {
            // Reading ends with the first complete stream. If 65536 bytes were fetched and 60000
            // used, the source moves back by 5536.
            F->Ended = true;
            // Hand the bytes read past the compressed data back to the source.
            if (F->Z.avail_in > 0)
                F->Source.Seek(-static_cast<std::int64_t>(F->Z.avail_in), soCurrent);
            F->Z.avail_in = 0;
        } else if (result == Z_NEED_DICT) {
            fail("Corrupt compressed data: a preset dictionary is required");
        } else if (result != Z_OK && result != Z_BUF_ERROR) {
            fail("Corrupt compressed data: " + ZMessage(F->Z, result));
        }
    }
    return done;
}

std::int64_t TDecompressionStream::Write(const void*, std::int64_t)
{
    throw EWriteError("A decompression stream cannot be written");
}

void TDecompressionStream::Restart()
{
    F->Source.SetPosition(F->SourceStart);
    inflateReset(&F->Z);
    // Input still buffered belongs to the old position and must not be fed to the reset decoder.
    F->Z.avail_in = 0;
    F->NeedInput = true;
    F->Produced = 0;
    F->Ended = false;
    F->Error.clear();
}

std::int64_t TDecompressionStream::Seek(std::int64_t offset, TSeekOrigin origin)
{
    // The length is not known before everything has been decompressed.
    if (origin == soEnd)
        throw EReadError("A decompression stream cannot seek from its end");
    auto target = origin == soBeginning ? offset : F->Produced + offset;
    if (target < 0)
        throw EReadError("Seek before the start of a decompression stream");
    // zlib cannot step back: going from 1000 to 200 restarts at the source and decodes the first
    // 200 bytes again.
    if (target < F->Produced)
        Restart();
    std::vector<char> scratch;
    while (F->Produced < target) {
        scratch.resize(static_cast<std::size_t>(std::min<std::int64_t>(target - F->Produced, BufferSize)));
        // Skipping goes through `Read`, so the size limit and data errors apply here too. A seek
        // beyond the end raises with the stream left at its end.
        if (Read(scratch.data(), static_cast<std::int64_t>(scratch.size())) == 0)
            throw EReadError("Seek beyond the end of a decompression stream");
    }
    return F->Produced;
}

} // namespace fw
