/*
 * Guards drawing with one process-wide recursive mutex; each lock needs its own unlock on the same
 * thread.
 */
#include "framework/drawing/fwCanvasLock.h"

#include <mutex>

namespace fw {

namespace {

std::recursive_mutex& CanvasMutex()
{
    static std::recursive_mutex mutex;
    return mutex;
}

} // namespace

void LockCanvases()
{
    CanvasMutex().lock();
}

void UnlockCanvases()
{
    CanvasMutex().unlock();
}

} // namespace fw
