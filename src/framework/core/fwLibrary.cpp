/*
 * Wraps the dlopen family, with null handles allowed for unloading and lookup.
 */
#include "framework/core/fwLibrary.h"

#include <dlfcn.h>

namespace fw {

TLibHandle LoadSharedLibrary(const char* fileName)
{
    // RTLD_NOW makes unresolved symbols fail here.
    return dlopen(fileName, RTLD_NOW | RTLD_LOCAL);
}

void FreeSharedLibrary(TLibHandle handle)
{
    if (handle)
        dlclose(handle);
}

void* SharedLibrarySymbol(TLibHandle handle, const char* name)
{
    return handle ? dlsym(handle, name) : nullptr;
}

} // namespace fw
