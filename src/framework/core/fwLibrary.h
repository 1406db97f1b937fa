#pragma once

// Shared libraries loaded at run time by file name, for dependencies that the program works without.

namespace fw {

/// A loaded library; null when none.
using TLibHandle = void*;

/// Loads the library through the system loader's ordinary search path; null when it cannot be loaded.
TLibHandle LoadSharedLibrary(const char* fileName);
/// Unloads a library that `LoadSharedLibrary` gave; null is ignored.
void FreeSharedLibrary(TLibHandle handle);
/// The address of the C function `name` in the library; null when it has none.
void* SharedLibrarySymbol(TLibHandle handle, const char* name);

/// Binds `entry` to the C function `name`; false (and `entry` null) when the library lacks it.
template <class F> bool ResolveSymbol(TLibHandle handle, const char* name, F& entry)
{
    entry = reinterpret_cast<F>(SharedLibrarySymbol(handle, name));
    return entry != nullptr;
}

} // namespace fw
