/*
 * Exercises the memory, byte-view and file streams against the same rules: Read and Write may fall
 * short and return a count, while ReadBuffer, WriteBytes and the typed calls raise when they
 * cannot finish. Within a test the position left by one line is often the input of the next, so
 * lines cannot be reordered freely. The memory tests stand alone; the file tests get a fresh
 * folder from a fixture, apart from one that uses the Linux device /dev/full.
 */
#include "framework/core/fwStream.h"

#include <gtest/gtest.h>

#include <unistd.h>

using namespace fw;

namespace {

/// A folder of its own for each test, removed afterwards.
class StreamFiles : public testing::Test {
protected:
    void SetUp() override
    {
        auto* info = testing::UnitTest::GetInstance()->current_test_info();
        // The process id keeps two runs of the program apart and the test name keeps tests of one
        // run apart, so parallel runs do not remove each other's files.
        Dir = std::filesystem::temp_directory_path() / ("fwstream-" + std::to_string(::getpid()) + "-" + info->name());
        std::filesystem::create_directories(Dir);
    }
    void TearDown() override { std::filesystem::remove_all(Dir); }

    std::filesystem::path Dir;
};

RawByteString Content(TMemoryStream& stream)
{
    // The copy carries its length, so zero bytes inside the stream take part in a comparison.
    return RawByteString(stream.View());
}

} // namespace

TEST(MemoryStream, PositionsAfterSeeksWritesAndSetSize)
{
    TMemoryStream stream;
    stream.WriteBytes("abcdef");
    EXPECT_EQ(stream.Position(), 6);
    EXPECT_EQ(stream.Seek(-2, soCurrent), 4);
    EXPECT_EQ(stream.Seek(-1, soEnd), 5);
    // A position past the end is allowed: 10 is taken as it stands in a 6-byte stream, not pulled
    // back to 6.
    EXPECT_EQ(stream.Seek(10, soBeginning), 10);

    // Writing past the end fills the gap with zero bytes.
    stream.WriteBytes("X");
    EXPECT_EQ(stream.Size(), 11);
    // The length 11 counts 6 letters, 4 zero bytes and the X; without it the literal would end at
    // its first zero.
    EXPECT_EQ(Content(stream), RawByteString("abcdef\0\0\0\0X", 11));

    // Shrinking moves a position beyond the end to the end; growing keeps it and adds zero bytes.
    stream.SetSize(3);
    EXPECT_EQ(stream.Position(), 3);
    stream.SetPosition(1);
    stream.SetSize(5);
    EXPECT_EQ(stream.Position(), 1);
    EXPECT_EQ(Content(stream), RawByteString("abc\0\0", 5));

    // Before the start nothing is read or written and the position stays put.
    char byte = 0;
    stream.SetPosition(-3);
    EXPECT_EQ(stream.Read(&byte, 1), 0);
    EXPECT_EQ(stream.Write("z", 1), 0);
    EXPECT_EQ(stream.Position(), -3);
    // Size 5 plus the largest offset does not fit in 64 bits, so the sum has to be refused before
    // it wraps to a negative position.
    EXPECT_THROW(stream.Seek(std::numeric_limits<std::int64_t>::max(), soEnd), EReadError);
    // A write at an absurd position fails as a write, leaving the stream as it was.
    stream.SetPosition(std::numeric_limits<std::int64_t>::max() - 1);
    // One byte written at max - 1 ends at max, which still fits in 64 bits, so a check of the sum
    // alone would not stop it.
    EXPECT_THROW(stream.WriteBytes("x"), EWriteError);
    EXPECT_EQ(stream.Size(), 5);

    stream.Clear();
    EXPECT_EQ(stream.Size(), 0);
    EXPECT_EQ(stream.Position(), 0);
    EXPECT_EQ(stream.Memory(), nullptr);
}

TEST(MemoryStream, ShortReadsAndTruncatedReadBuffer)
{
    TMemoryStream stream;
    stream.WriteBytes("abc");
    stream.SetPosition(1);
    char buffer[8] = {};
    // From position 1 two of the 3 bytes remain, so a request for 8 yields 2 and the next one 0;
    // neither is an error.
    EXPECT_EQ(stream.Read(buffer, 8), 2);
    EXPECT_EQ(stream.Read(buffer, 8), 0);

    stream.SetPosition(1);
    EXPECT_THROW(stream.ReadBuffer(buffer, 3), EReadError);
    stream.SetPosition(0);
    EXPECT_THROW(stream.ReadInt32(), EReadError);
    // A length taken from damaged data is not allocated before the bytes are there.
    stream.SetPosition(0);
    // Reserving 2^50 bytes first would fail as an allocation error rather than as EReadError.
    EXPECT_THROW(stream.ReadBytes(std::int64_t{1} << 50), EReadError);
}

TEST(MemoryStream, LittleEndianValues)
{
    TMemoryStream stream;
    stream.WriteUInt16(0x0102);
    stream.WriteInt32(-2);
    stream.WriteValue(1.5f);
    stream.WriteInt64(0x0102030405060708);
    // The low byte comes first: 0x0102 is stored as 02 01 and -2 as FE FF FF FF.
    EXPECT_EQ(Content(stream).substr(0, 6), RawByteString("\x02\x01\xFE\xFF\xFF\xFF", 6));
    // 1.5f has the bits 0x3FC00000, hence 00 00 C0 3F.
    EXPECT_EQ(Content(stream).substr(6, 4), RawByteString("\x00\x00\xC0\x3F", 4));

    stream.SetPosition(0);
    EXPECT_EQ(stream.ReadUInt16(), 0x0102);
    EXPECT_EQ(stream.ReadInt32(), -2);
    EXPECT_EQ(stream.ReadValue<float>(), 1.5f);
    EXPECT_EQ(stream.ReadInt64(), 0x0102030405060708);
}

TEST(MemoryStream, GrowsAndLoadsFromStreams)
{
    TMemoryStream stream;
    RawByteString block(1000, 'x');
    for (int i = 0; i < 1000; ++i)
        stream.WriteBytes(block);
    EXPECT_EQ(stream.Size(), 1'000'000);
    EXPECT_GE(stream.Capacity(), stream.Size());

    TMemoryStream copy;
    copy.WriteBytes("old content that is longer");
    // The source stands at its end after the writes, so the load has to take its content from the
    // start. The target keeps its own position, 26, the length of the old text.
    copy.LoadFromStream(stream);
    EXPECT_EQ(copy.Size(), 1'000'000);
    EXPECT_EQ(copy.Position(), 26);
    EXPECT_EQ(copy.View(), stream.View());

    TByteViewStream view("12345");
    view.SetPosition(3);
    copy.SetPosition(0);
    // A count of 0 means the whole source: all 5 bytes arrive although the view stood at 3. They
    // overwrite the first five x and leave the rest of the target.
    EXPECT_EQ(copy.CopyFrom(view, 0), 5); // rewinds the source
    EXPECT_EQ(copy.View().substr(0, 6), "12345x");
    view.SetPosition(3);
    // A count other than 0 reads on from the current position, where only 2 of the 3 bytes wanted
    // are left.
    EXPECT_THROW(copy.CopyFrom(view, 3), EReadError);
}

TEST(MemoryStream, ByteViewIsReadOnly)
{
    TByteViewStream view("abc");
    EXPECT_EQ(view.ReadBytes(3), "abc");
    EXPECT_EQ(view.Write("d", 1), 0);
    EXPECT_THROW(view.WriteBytes("d"), EWriteError);
    EXPECT_THROW(view.SetSize(1), EWriteError);
}

TEST_F(StreamFiles, FilesRoundTripAndReportTheirPath)
{
    auto name = Dir / "data.bin";
    TMemoryStream stream;
    stream.WriteBytes("hello, file");
    stream.SaveToFile(name);

    TMemoryStream loaded;
    loaded.LoadFromFile(name);
    EXPECT_EQ(loaded.View(), "hello, file");

    {
        TFileStream file(name, fmOpenReadWrite);
        EXPECT_EQ(file.Size(), 11);
        // Of 11 bytes, -4 from the end is position 7, so FILE replaces file without growing it.
        // Cutting the size to 5 then pulls the position back from 11 to 5.
        file.Seek(-4, soEnd);
        file.WriteBytes("FILE");
        file.SetSize(5);
        EXPECT_EQ(file.Position(), 5);
        file.Close();
        EXPECT_THROW(file.WriteBytes("x"), EFileError);
        file.Close(); // closing twice does nothing
    }
    loaded.LoadFromFile(name);
    EXPECT_EQ(loaded.View(), "hello");

    try {
        TFileStream missing(Dir / "missing.bin", fmOpenRead);
        FAIL() << "opened a missing file";
    } catch (const EFileError& e) {
        EXPECT_NE(std::string(e.what()).find("missing.bin"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find(std::strerror(ENOENT)), std::string::npos) << e.what();
    }
    // POSIX lets a folder be opened for reading, so a successful open call alone does not prove
    // that there is a file to read.
    EXPECT_THROW(TFileStream(Dir, fmOpenRead), EFileError);
    // fmCreate makes the file but not the missing folder above it.
    EXPECT_THROW(TFileStream(Dir / "no" / "such.bin", fmCreate), EFileError);
}

TEST_F(StreamFiles, PositionsBeyondFourGiB)
{
    // A sparse file: the size is set, not written, so the test needs no 5 GiB of disk.
    constexpr std::int64_t far = (std::int64_t{5} << 30) + 7;
    auto name = Dir / "sparse.bin";
    {
        TFileStream file(name, fmCreate);
        file.SetSize(far);
        // The size is 5368709127. Cut to 32 bits it would read 1073741831, so a narrow offset on
        // the way shows up here.
        EXPECT_EQ(file.Size(), far);
        EXPECT_EQ(file.Seek(-4, soEnd), far - 4);
        // Four bytes written at far - 4 end exactly at far, so the size stays as set.
        file.WriteUInt32(0xCAFEBABE);
        file.Close();
    }
    TFileStream file(name, fmOpenRead);
    EXPECT_EQ(file.Size(), far);
    file.SetPosition(far - 4);
    EXPECT_EQ(file.Position(), far - 4);
    EXPECT_EQ(file.ReadUInt32(), 0xCAFEBABE);
    char byte = 0;
    EXPECT_EQ(file.Read(&byte, 1), 0);
}

TEST(FileStream, FullDiskIsReportedAsWriteError)
{
    // Linux lets this device be opened but fails each write to it with ENOSPC.
    TFileStream full("/dev/full", fmOpenWrite);
    RawByteString data(10000, 'x');
    try {
        full.WriteBytes(data);
        FAIL() << "a write to a full disk succeeded";
    } catch (const EWriteError& e) {
        EXPECT_NE(std::string(e.what()).find(std::strerror(ENOSPC)), std::string::npos) << e.what();
    }
    TMemoryStream stream;
    stream.WriteBytes(data);
    // The same error has to come through SaveToFile, which leaves the caller no file stream to
    // ask.
    EXPECT_THROW(stream.SaveToFile("/dev/full"), EWriteError);
}
