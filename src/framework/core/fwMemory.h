#pragma once

// The C library's heap, where what it does late costs a caller that did not cause it.

namespace fw {

/// Joins the free blocks of the heap now. Call it after many small blocks were freed at once: the C library
/// otherwise joins them in the next large allocation, whichever code makes it (half a million small blocks
/// cost a key press tens of milliseconds). Does nothing where the library offers no way to ask for it.
void JoinFreedBlocks();

} // namespace fw
