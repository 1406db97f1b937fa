#pragma once

// The global lock of canvases: drawing that must not interleave with drawing on another thread takes it.
// It may be taken again by the thread that holds it.

namespace fw {

void LockCanvases();
void UnlockCanvases();

} // namespace fw
