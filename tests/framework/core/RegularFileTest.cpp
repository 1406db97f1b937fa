// Reading a file that a document names: a regular file up to the bound, and nothing at once for anything
// else, a pipe without a writer included.

#include "framework/core/fwRegularFile.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

class RegularFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Dir = fs::temp_directory_path() / ("fwregular-" + std::to_string(::getpid()));
        fs::create_directories(Dir);
    }
    void TearDown() override { fs::remove_all(Dir); }

    fs::path Dir;
};

TEST_F(RegularFileTest, OnlyARegularFileWithinTheBoundIsRead)
{
    std::ofstream(Dir / "small") << "twelve bytes";
    // Sparse, so that the size costs no disk.
    std::ofstream(Dir / "large") << "x";
    fs::resize_file(Dir / "large", std::int64_t{1} << 33);
    ASSERT_EQ(::mkfifo((Dir / "pipe").c_str(), 0600), 0);
    fs::create_symlink(Dir / "small", Dir / "link");
    fs::create_symlink("/dev/zero", Dir / "zero-link");

    struct Case {
        fs::path Path;
        std::int64_t Bound;
        std::optional<std::string> Content;
    };
    const Case cases[] = {
        {Dir / "small", 12, "twelve bytes"},
        {Dir / "link", 100, "twelve bytes"},
        {Dir / "small", 11, std::nullopt},
        {Dir / "large", std::int64_t{1} << 32, std::nullopt},
        {Dir / "pipe", 100, std::nullopt}, // no writer: an open that waited would never return
        {"/dev/zero", 100, std::nullopt},
        {Dir / "zero-link", 100, std::nullopt},
        {Dir, 100, std::nullopt},
        {Dir / "missing", 100, std::nullopt},
        {"", 100, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Path.string() + " within " + std::to_string(c.Bound));
        EXPECT_EQ(fw::ReadRegularFile(c.Path, c.Bound), c.Content);
    }
}

} // namespace
