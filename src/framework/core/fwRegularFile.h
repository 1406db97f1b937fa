#pragma once

// Reading a file that a document names. Only a regular file is read, and only up to a size bound: a
// device, a pipe, a socket or a directory gives nothing, and opening never waits for a writer.

#include "framework/core/fwString.h"

#include <cstdint>
#include <filesystem>
#include <optional>

namespace fw {

/// The whole content of the regular file at `path`, or nothing when it cannot be opened, is not a
/// regular file, or holds more than `maxSize` bytes. The checks are made on the opened handle.
std::optional<RawByteString> ReadRegularFile(const std::filesystem::path& path, std::int64_t maxSize);

} // namespace fw
