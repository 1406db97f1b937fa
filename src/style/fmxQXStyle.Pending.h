#pragma once

// Members whose bodies are still being written raise EFolianError naming themselves, so that the unit
// links while it grows. This header goes once nothing includes it.

#include "foundation/fmxQXTypes.h"

#include <string_view>

namespace folian {

[[noreturn]] inline void QXStyleNotBuilt(std::string_view member)
{
    throw EFolianError(std::string(member) + " is not built yet");
}

} // namespace folian
