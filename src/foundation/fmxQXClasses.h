#pragma once

// The basic containers of the suite: owning lists, integer, colour and coordinate lists, string lists with
// splitting, and the memory stream that every unit hands around.

#include "foundation/fmxQXTypes.h"
#include "framework/core/fwStream.h"

namespace folian {

/// A memory stream that owns its block. A seek past the end followed by a write, and a growing `SetSize`,
/// leave the added bytes zero; `SetSize` to a smaller size trims the block to exactly that size.
class TQXMemoryStream : public fw::TMemoryStream {
public:
    using fw::TMemoryStream::TMemoryStream;
};

} // namespace folian
