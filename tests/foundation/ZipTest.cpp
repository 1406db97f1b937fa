#include "foundation/fmxQXZip.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

using namespace folian;

namespace {

std::string Bytes(TQXMemoryStream& s)
{
    return std::string(s.View());
}

std::uint32_t U32At(const std::string& b, std::size_t at)
{
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i)
        v |= std::uint32_t(static_cast<unsigned char>(b[at + i])) << (8 * i);
    return v;
}

std::uint16_t U16At(const std::string& b, std::size_t at)
{
    return static_cast<std::uint16_t>(static_cast<unsigned char>(b[at]) | static_cast<unsigned char>(b[at + 1]) << 8);
}

void PutU32(std::string& b, std::size_t at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = static_cast<char>(v >> (8 * i));
}

void PutU16(std::string& b, std::size_t at, std::uint16_t v)
{
    b[at] = static_cast<char>(v);
    b[at + 1] = static_cast<char>(v >> 8);
}

/// A package of the given entries, written by the packer into memory.
std::string Pack(const std::vector<std::pair<std::string, std::string>>& entries)
{
    TQXMemoryStream stream;
    TQXZipPacker packer;
    packer.CreateZipInStream(stream);
    for (const auto& [name, content] : entries)
        EXPECT_TRUE(packer.Add(name, content.data(), static_cast<std::uint32_t>(content.size())));
    EXPECT_TRUE(packer.Close());
    return Bytes(stream);
}

/// Opens the bytes and extracts the named entry; nullopt when the package or the entry is refused.
std::optional<std::string> ExtractFrom(const std::string& package, const std::string& name)
{
    fw::TByteViewStream stream(package);
    TQXZipUnpacker unpacker;
    if (!unpacker.OpenZipStream(stream))
        return std::nullopt;
    auto data = unpacker.ExtractFile(name);
    if (!data)
        return std::nullopt;
    return Bytes(*data);
}

std::string RunForOutput(const std::string& command)
{
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        std::size_t n = 0;
        while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
            out.append(buffer, n);
        pclose(pipe);
    }
    return out;
}

std::filesystem::path TempFile(const std::string& name)
{
    return std::filesystem::path(testing::TempDir()) / name;
}

/// Takes writes without keeping them, from a position that may lie far into a file.
class FarStream : public fw::TStream {
public:
    explicit FarStream(std::int64_t position) : FPosition(position) { }
    std::int64_t Read(void*, std::int64_t) override { return 0; }
    std::int64_t Write(const void*, std::int64_t count) override
    {
        FPosition += count;
        return count;
    }
    std::int64_t Seek(std::int64_t offset, fw::TSeekOrigin origin) override
    {
        FPosition = (origin == fw::soBeginning ? 0 : FPosition) + offset;
        return FPosition;
    }

private:
    std::int64_t FPosition;
};

const std::string Text = "The quick brown fox jumps over the lazy dog. The quick brown fox jumps again.";

} // namespace

TEST(QXZip, PackageLayoutAndRoundTrip)
{
    std::vector<std::pair<std::string, std::string>> entries
        = {{"[Content_Types].xml", Text}, {"word/empty.xml", ""}, {"word/document.xml", std::string(5000, 'x')}};
    auto package = Pack(entries);

    // The end record and the three central records that precede it.
    ASSERT_GE(package.size(), 22u);
    std::size_t end = package.size() - 22;
    EXPECT_EQ(U32At(package, end), 0x06054B50u);
    EXPECT_EQ(U16At(package, end + 8), 3);
    EXPECT_EQ(U16At(package, end + 10), 3);
    std::size_t directory = U32At(package, end + 16);
    std::size_t expectedSize = 0;
    for (const auto& e : entries)
        expectedSize += 46 + e.first.size();
    EXPECT_EQ(U32At(package, end + 12), expectedSize);
    EXPECT_EQ(directory + expectedSize, end);
    EXPECT_EQ(U32At(package, directory), 0x02014B50u);
    // The empty entry is deflated to the two bytes of an empty deflate stream.
    std::size_t second = directory + 46 + entries[0].first.size();
    EXPECT_EQ(U32At(package, second + 20), 2u);
    EXPECT_EQ(U32At(package, second + 24), 0u);

    fw::TByteViewStream stream(package);
    TQXZipUnpacker unpacker;
    ASSERT_TRUE(unpacker.OpenZipStream(stream));
    ASSERT_EQ(unpacker.FileCount(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(unpacker.GetFileNames(i), entries[i].first);
        auto data = unpacker.ExtractFileByIndex(i);
        ASSERT_TRUE(data) << i;
        EXPECT_EQ(Bytes(*data), entries[i].second);
        EXPECT_EQ(data->Position(), 0);
    }
    EXPECT_EQ(unpacker.GetFileNames(-1), "");
    EXPECT_EQ(unpacker.GetFileNames(3), "");
    EXPECT_EQ(unpacker.ExtractFileByIndex(3), nullptr);
    EXPECT_FALSE(unpacker.FileExists("word/missing.xml"));
}

TEST(QXZip, FileIsAcceptedByUnzip)
{
    auto path = TempFile("three.zip");
    {
        TQXZipPacker packer;
        ASSERT_TRUE(packer.CreateZipFile(path.u16string()));
        EXPECT_TRUE(packer.Add("a.txt", Text.data(), static_cast<std::uint32_t>(Text.size())));
        EXPECT_TRUE(packer.Add("empty.txt", "", 0));
        EXPECT_TRUE(packer.Add("dir/b.txt", "b", 1));
        EXPECT_TRUE(packer.Close());
    }
    auto report = RunForOutput("unzip -t '" + path.string() + "' 2>&1");
    EXPECT_NE(report.find("No errors detected"), std::string::npos) << report;
    EXPECT_EQ(RunForOutput("unzip -p '" + path.string() + "' a.txt"), Text);

    TQXZipUnpacker unpacker;
    ASSERT_TRUE(unpacker.OpenZipFile(path.u16string()));
    auto data = unpacker.ExtractFile("DIR/B.TXT");
    ASSERT_TRUE(data);
    EXPECT_EQ(Bytes(*data), "b");
    EXPECT_TRUE(unpacker.Close());
    EXPECT_EQ(unpacker.FileCount(), 0);
}

TEST(QXZip, NamesMatchWithoutCaseAndWithEitherSlash)
{
    auto package = Pack({{"word\\document.xml", "body"}, {"Word/Document.xml", "second"}});
    fw::TByteViewStream stream(package);
    TQXZipUnpacker unpacker;
    ASSERT_TRUE(unpacker.OpenZipStream(stream));
    EXPECT_EQ(unpacker.GetFileNames(0), "word/document.xml");
    EXPECT_EQ(unpacker.GetIndexOfFile("WORD/document.xml"), 0); // the first of two equal names
    auto data = unpacker.ExtractFile("WORD/document.xml");
    ASSERT_TRUE(data);
    EXPECT_EQ(Bytes(*data), "body");
}

TEST(QXZip, ReadsForeignPackagesWithDataDescriptorsAndStoredEntries)
{
    // Written to a pipe, zip cannot seek back, so the sizes and the CRC follow the data.
    auto streamed = RunForOutput("printf '" + Text + "' | zip -q -fz- - - | cat");
    ASSERT_FALSE(streamed.empty()) << "zip is not installed";
    ASSERT_NE(U16At(streamed, 6) & 8, 0);
    EXPECT_EQ(ExtractFrom(streamed, "-"), Text);

    auto dir = TempFile("stored");
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "s.txt", std::ios::binary) << Text;
    auto stored = RunForOutput("cd '" + dir.string() + "' && zip -q -0 - s.txt | cat");
    ASSERT_EQ(U16At(stored, 8), 0); // stored
    EXPECT_EQ(ExtractFrom(stored, "S.TXT"), Text);
}

TEST(QXZip, DamagedEntriesGiveNull)
{
    auto package = Pack({{"a.txt", Text}, {"b.txt", "second entry"}});
    std::size_t end = package.size() - 22;
    std::size_t directory = U32At(package, end + 16);
    std::size_t dataA = 30 + 5;
    ASSERT_TRUE(ExtractFrom(package, "a.txt"));

    struct Case {
        const char* what;
        std::function<void(std::string&)> damage;
    };
    const Case cases[] = {
        {"flipped data byte", [&](std::string& p) { p[dataA + 3] = static_cast<char>(p[dataA + 3] ^ 0x10); }},
        {"wrong CRC", [&](std::string& p) { PutU32(p, directory + 16, U32At(p, directory + 16) ^ 1); }},
        {"size too small", [&](std::string& p) { PutU32(p, directory + 24, 10); }},
        {"size too large", [&](std::string& p) { PutU32(p, directory + 24, 4000000000u); }},
        {"unknown method", [&](std::string& p) { PutU16(p, directory + 10, 12); }},
        {"bad local signature", [&](std::string& p) { p[0] = 'X'; }},
        {"data cut short", [&](std::string& p) { p.erase(dataA + 10, 20); }},
    };
    for (const auto& c : cases) {
        auto damaged = package;
        c.damage(damaged);
        EXPECT_EQ(ExtractFrom(damaged, "a.txt"), std::nullopt) << c.what;
    }
    // Damage to one entry leaves the others readable.
    auto damaged = package;
    PutU16(damaged, directory + 10, 12);
    EXPECT_EQ(ExtractFrom(damaged, "b.txt"), "second entry");
}

TEST(QXZip, InflatedSizeIsBoundedByTheDirectory)
{
    // Ten megabytes of zeros deflate to a few kilobytes; the directory claims a hundred bytes.
    std::string zeros(10 << 20, '\0');
    auto package = Pack({{"bomb", zeros}});
    std::size_t directory = U32At(package, package.size() - 22 + 16);
    PutU32(package, directory + 24, 100);
    EXPECT_EQ(ExtractFrom(package, "bomb"), std::nullopt);
}

TEST(QXZip, DamagedDirectoriesDoNotOpen)
{
    auto package = Pack({{"a.txt", Text}});
    std::size_t end = package.size() - 22;
    struct Case {
        const char* what;
        std::function<void(std::string&)> damage;
    };
    const Case cases[] = {
        {"no end record", [&](std::string& p) { p[end] = 'X'; }},
        {"entry count beyond the data", [&](std::string& p) { PutU16(p, end + 10, 60000); }},
        {"directory offset beyond the end", [&](std::string& p) { PutU32(p, end + 16, 0x7FFFFFFF); }},
        {"bad central signature", [&](std::string& p) { p[U32At(p, end + 16)] = 'X'; }},
        {"name longer than the data", [&](std::string& p) { PutU16(p, U32At(p, end + 16) + 28, 65000); }},
        {"empty", [&](std::string& p) { p.clear(); }},
        {"comment of 70,000 bytes",
            [&](std::string& p) {
                PutU16(p, end + 20, 65535);
                p.append(70000, 'c');
            }},
    };
    for (const auto& c : cases) {
        auto damaged = package;
        c.damage(damaged);
        fw::TByteViewStream stream(damaged);
        TQXZipUnpacker unpacker;
        EXPECT_FALSE(unpacker.OpenZipStream(stream)) << c.what;
        EXPECT_EQ(unpacker.FileCount(), 0) << c.what;
    }
    // A short comment is found past.
    auto commented = package;
    PutU16(commented, end + 20, 300);
    commented.append(300, 'c');
    EXPECT_EQ(ExtractFrom(commented, "a.txt"), Text);
}

TEST(QXZip, FailedPackerWritesNothingAndDeletesItsFile)
{
    auto path = TempFile("failed.zip");
    TQXZipPacker packer;
    ASSERT_TRUE(packer.CreateZipFile(path.u16string()));
    EXPECT_TRUE(packer.Add("a.txt", "a", 1));
    std::string longName(70000, 'n');
    EXPECT_FALSE(packer.Add(longName, "b", 1));
    EXPECT_TRUE(packer.Failed);
    EXPECT_FALSE(packer.Add("c.txt", "c", 1));
    EXPECT_FALSE(packer.Close());
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_FALSE(packer.Close()); // no stream any more

    TQXZipPacker unopened;
    EXPECT_FALSE(unopened.Add("a", "a", 1));
    EXPECT_FALSE(unopened.Close());
    EXPECT_FALSE(unopened.CreateZipFile(u"/nonexistent-dir/x.zip"));
}

TEST(QXZip, PackagesBeyondTheLimitsOfTheRecordsFail)
{
    constexpr std::int64_t FourGiB = std::int64_t{1} << 32;
    struct Case {
        const char* what;
        std::int64_t start;
        std::size_t nameLength;
        bool firstFits;
    };
    const Case cases[] = {
        {"an entry that ends past 4 GiB", FourGiB - 100, 100, false},
        {"an entry that starts past 4 GiB", FourGiB + 10, 1, false},
        {"the last entry that fits", FourGiB - 100, 10, true},
    };
    for (const auto& c : cases) {
        FarStream far(c.start);
        TQXZipPacker packer;
        packer.CreateZipInStream(far);
        EXPECT_EQ(packer.Add(std::string(c.nameLength, 'n'), "a", 1), c.firstFits) << c.what;
        EXPECT_EQ(packer.Failed, !c.firstFits) << c.what;
        EXPECT_EQ(packer.Close(), c.firstFits) << c.what;
    }

    // The end record counts entries in 16 bits.
    FarStream far(0);
    TQXZipPacker packer;
    packer.CreateZipInStream(far);
    bool allAdded = true;
    for (int i = 0; i < 65535; ++i)
        allAdded = packer.Add("e", "", 0) && allAdded;
    EXPECT_TRUE(allAdded);
    EXPECT_FALSE(packer.Add("e", "", 0));
    EXPECT_TRUE(packer.Failed);
    EXPECT_FALSE(packer.Close());
}
