#include "framework/core/fwMemory.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace fw {

void JoinFreedBlocks()
{
#if defined(__GLIBC__)
    // Trimming begins by joining the freed small blocks of every arena; a pad of 0 keeps nothing back.
    malloc_trim(0);
#endif
}

} // namespace fw
