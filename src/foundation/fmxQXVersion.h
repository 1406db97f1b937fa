#pragma once

// The version of Folian: the one these headers belong to, as macros an application can test while it is
// compiled, and the one of the library it runs with, which a program shows for --version. The two differ
// when an application built against one release runs with another one's shared libraries.
//
// The top-level CMakeLists.txt reads its project version from FOLIAN_VERSION, so the package, pkg-config
// and these headers always agree.

#define FOLIAN_VERSION_MAJOR 0
#define FOLIAN_VERSION_MINOR 1
#define FOLIAN_VERSION_PATCH 0
#define FOLIAN_VERSION "0.1.0"

namespace folian {

/// The version of the library linked, "MAJOR.MINOR.PATCH".
const char* Version() noexcept;

} // namespace folian
