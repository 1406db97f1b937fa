// Every input kept for a fuzz target (its seeds, and the regression inputs in data/fuzz/<name>/) goes
// through the target's entry again. An input that once crashed, leaked or hung fails here, under the
// sanitize preset as it did under the fuzzer.

#include "FuzzEntry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

// Under AddressSanitizer an allocation larger than the fuzz targets allow (2 GB) fails the replay, as it
// fails the fuzzer, even where the system would have granted it.
extern "C" const char* __asan_default_options()
{
    return "max_allocation_size_mb=2048";
}

namespace {

namespace fs = std::filesystem;

fw::RawByteString FileBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<fs::path> KeptInputs(std::string_view name)
{
    std::vector<fs::path> files;
    const char* data = std::getenv("FOLIAN_TEST_DATA");
    fs::path folder = fs::path(data ? data : FOLIAN_SOURCE_DIR "/tests/data") / "fuzz" / name;
    if (fs::is_directory(folder))
        for (const auto& file : fs::directory_iterator(folder))
            if (file.is_regular_file())
                files.push_back(file.path());
    std::sort(files.begin(), files.end());
    return files;
}

class FuzzReplay : public testing::TestWithParam<const folian::fuzz::Entry*> { };

TEST_P(FuzzReplay, SeedsAndKeptInputs)
{
    const folian::fuzz::Entry& entry = *GetParam();
    int n = 0;
    for (const fw::RawByteString& seed : entry.Seeds()) {
        SCOPED_TRACE("seed " + std::to_string(++n));
        entry.Run(seed);
    }
    for (const fs::path& file : KeptInputs(entry.Name)) {
        SCOPED_TRACE(file.filename().string());
        entry.Run(FileBytes(file));
    }
}

std::string TargetName(const testing::TestParamInfo<const folian::fuzz::Entry*>& param)
{
    return std::string(param.param->Name);
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzReplay, testing::ValuesIn(folian::fuzz::Entry::All()), TargetName);

} // namespace
