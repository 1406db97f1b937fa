/*
 * Hands out the version string fixed when this library was compiled.
 */
#include "foundation/fmxQXVersion.h"

namespace folian {

const char* Version() noexcept
{
    return FOLIAN_VERSION;
}

} // namespace folian
