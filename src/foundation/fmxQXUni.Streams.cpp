// Text moved between strings and streams, and the tests that recognise the encoding of a stream.

#include "foundation/fmxQXUni.h"

#include "framework/core/fwStream.h"

namespace folian {

namespace {

TQXRawByteString RemainingBytes(fw::TStream& stream)
{
    // A position at or past the end gives an empty string, and a zero or negative count is not
    // passed to ReadBytes.
    std::int64_t remaining = stream.Size() - stream.Position();
    return remaining > 0 ? stream.ReadBytes(remaining) : TQXRawByteString();
}

std::unique_ptr<TQXMemoryStream> StreamOf(fw::ByteView bytes)
{
    auto stream = std::make_unique<TQXMemoryStream>();
    // Writing leaves the position at the end, so a caller that wants to read the bytes with the
    // helpers here must go back to the start first.
    stream->WriteBytes(bytes);
    return stream;
}

// Opens a file for reading while others may read it too, or nothing when it cannot be opened.
std::unique_ptr<fw::TFileStream> OpenForTest(const std::filesystem::path& fileName)
{
    try {
        return std::make_unique<fw::TFileStream>(fileName, fw::fmOpenRead | fw::fmShareDenyWrite);
    } catch (const fw::Exception&) {
        // Only framework exceptions become null; others, such as a failed allocation, reach the
        // caller.
        return nullptr;
    }
}

} // namespace

TQXRawByteString QXU_AnsiStreamToAnsiString(fw::TStream& stream)
{
    return RemainingBytes(stream);
}

std::unique_ptr<TQXMemoryStream> QXU_AnsiStringToAnsiStream(fw::ByteView text)
{
    return StreamOf(text);
}

TQXUnicodeString QXU_UnicodeStreamToUnicodeString(fw::TStream& stream)
{
    // A memory stream is read in place rather than copied out first.
    if (auto* memory = dynamic_cast<fw::TCustomMemoryStream*>(&stream)) {
        const std::int64_t position = memory->Position();
        // Positions past the end must stop here, since substr needs a start within the view.
        if (position >= memory->Size())
            return {};
        const fw::ByteView raw = memory->View().substr(static_cast<std::size_t>(position));
        // The view refers to the stream's own memory and is copied into the string here. An odd
        // byte count raises before the seek below, so the position is then unchanged.
        TQXUnicodeString text = QXU_RawUnicodeToWideString(raw);
        // Leaves the stream read to its end, as the path for other streams does.
        memory->Seek(0, fw::soEnd);
        return text;
    }
    // Here the bytes are read before their count is checked, so an odd count raises with the
    // stream already at its end.
    return QXU_RawUnicodeToWideString(RemainingBytes(stream));
}

TQXAnsiString QXU_UnicodeStreamToAnsiString(fw::TStream& stream, TQXCodePage codePage)
{
    return QXU_UnicodeToAnsi(codePage, QXU_UnicodeStreamToUnicodeString(stream));
}

void QXU_UnicodeStreamToAnsiStream(fw::TStream& source, fw::TStream& destination, TQXCodePage codePage)
{
    // The source is read and converted completely before anything is written, so an odd byte count
    // raises with the destination untouched.
    destination.WriteBytes(QXU_UnicodeStreamToAnsiString(source, codePage));
}

TQXUnicodeString QXU_AnsiStreamToUnicodeString(fw::TStream& stream, TQXCodePage codePage)
{
    return QXU_AnsiToUnicode(codePage, RemainingBytes(stream));
}

TQXUnicodeString QXU_UTF8StreamToUnicodeString(fw::TStream& stream)
{
    return QXU_UTF8ToUnicode(RemainingBytes(stream));
}

std::unique_ptr<TQXMemoryStream> QXU_AnsiStringToUTF8Stream(fw::ByteView text, TQXCodePage codePage)
{
    return StreamOf(QXU_AnsiToUTF8(codePage, text));
}

std::unique_ptr<TQXMemoryStream> QXU_AnsiStreamToUTF8Stream(fw::TStream& stream, TQXCodePage codePage)
{
    return StreamOf(QXU_AnsiToUTF8(codePage, RemainingBytes(stream)));
}

std::unique_ptr<TQXMemoryStream> QXU_UnicodeStringToUTF8Stream(fw::UnicodeView text)
{
    return StreamOf(QXUtf8Encode(text));
}

bool SkipUTF8BOM(fw::TStream& stream)
{
    const std::int64_t start = stream.Position();
    // Counts from the current position, so the test also works in the middle of a stream. Exactly
    // three remaining bytes are enough.
    if (stream.Size() - start <= 2)
        return false;
    unsigned char bytes[3] = {};
    // A read that returns fewer than three bytes counts as no mark, and the position is put back
    // below.
    if (stream.Read(bytes, 3) == 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF)
        return true;
    stream.SetPosition(start);
    return false;
}

// The size is that of the whole stream, but reading begins at the current position, so call it
// with the stream at its start. The position is not restored; a caller that goes on to read the
// text must set it again.
TQXUnicodeTestResult QX_TestStreamUnicode(fw::TStream& stream)
{
    try {
        const std::int64_t size = stream.Size();
        if (size == 0)
            return qxutEmpty;
        // UTF-16 text has two bytes to a unit, so an odd size rules it out before anything is
        // read.
        if (size % 2 != 0)
            return qxutNo;
        unsigned char mark[2] = {};
        stream.ReadBuffer(mark, 2);
        // Built with the low byte first whatever the host: FF FE gives 0xFEFF and FE FF gives
        // 0xFFFE, so both byte orders are recognised.
        const unsigned word = mark[0] | (mark[1] << 8);
        if (word == 0xFEFF || word == 0xFFFE)
            return qxutYes;
        // Two bytes are already read, so at most size - 2 remain. Latin letters in UTF-16 have a
        // zero byte, so 41 00 42 00 answers qxutYes by the 00 of its second unit; the first unit
        // is not searched.
        const std::int64_t count = std::min<std::int64_t>(size - 2, 500);
        TQXRawByteString bytes = stream.ReadBytes(count);
        return bytes.find('\0') != TQXRawByteString::npos ? qxutYes : qxutProbably;
    } catch (const fw::Exception&) {
        return qxutError;
    }
}

TQXUnicodeTestResult QX_TestStringUnicode(fw::ByteView raw)
{
    // Tests the full length, before the cut below. The cut is at an even number, so it cannot make
    // even-sized text look odd.
    if (raw.size() % 2 != 0)
        return qxutNo;
    try {
        TQXMemoryStream stream;
        stream.WriteBytes(raw.substr(0, 500));
        // Writing left the position at the end, where the test would find nothing to read.
        stream.SetPosition(0);
        return QX_TestStreamUnicode(stream);
    } catch (const fw::Exception&) {
        return qxutError;
    }
}

TQXUnicodeTestResult QX_TestFileUnicode(const std::filesystem::path& fileName)
{
    auto stream = OpenForTest(fileName);
    // A file that cannot be opened answers qxutError, which stays distinct from the qxutEmpty of
    // an empty one.
    return stream ? QX_TestStreamUnicode(*stream) : qxutError;
}

bool QX_TestStreamUTF8(fw::TStream& stream)
{
    try {
        // Looks at the whole size, not at what remains. Unlike SkipUTF8BOM, this test does not put
        // the position back, whether or not the mark is found.
        if (stream.Size() <= 2)
            return false;
        unsigned char bytes[3] = {};
        stream.ReadBuffer(bytes, 3);
        return bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF;
    } catch (const fw::Exception&) {
        return false;
    }
}

bool QX_TestFileUTF8(const std::filesystem::path& fileName)
{
    auto stream = OpenForTest(fileName);
    return stream && QX_TestStreamUTF8(*stream);
}

TQXUnicodeEncoding QX_CheckBytesUnicodeBOM(const void* buffer, int length)
{
    // Two bytes are enough for the UTF-16 marks; the UTF-8 test below checks for a third byte
    // before it reads one.
    if (!buffer || length < 2)
        return qxueUnknown;
    const auto* bytes = static_cast<const unsigned char*>(buffer);
    // Compares single bytes, so the answer does not depend on the host's byte order or on the
    // buffer's alignment.
    if (bytes[0] == 0xFF && bytes[1] == 0xFE)
        return qxueUTF16;
    if (bytes[0] == 0xFE && bytes[1] == 0xFF)
        return qxueUTF16BE;
    if (length >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF)
        return qxueUTF8;
    return qxueUnknown;
}

TQXUnicodeEncoding QX_CheckStringUnicodeBOM(fw::ByteView raw)
{
    // Three bytes hold the longest mark. Limiting the size before the cast also keeps a very long
    // string from overflowing int.
    return QX_CheckBytesUnicodeBOM(raw.data(), static_cast<int>(std::min<std::size_t>(raw.size(), 3)));
}

} // namespace folian
