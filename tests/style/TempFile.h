#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>

/// A file name in the temporary folder, unique to the running test; the file is removed before and after.
struct TempFile {
    std::filesystem::path Path;
    explicit TempFile(std::string_view name)
        : Path(std::filesystem::temp_directory_path()
            / (std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" + std::string(name)))
    {
        std::filesystem::remove(Path);
    }
    ~TempFile() { std::filesystem::remove(Path); }
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;
};
