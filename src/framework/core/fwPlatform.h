#pragma once

#include <cstdint>

namespace fw {

/// The operating systems that the suite knows. Code that differs between them branches on
/// `Platform()` rather than on the preprocessor, so that every branch compiles and can be tried here.
enum TOSPlatform : std::uint8_t { pfWindows, pfMacOS, pfLinux, pfIOS, pfAndroid };

/// The platform that the process behaves as: the real one unless a host poses as another.
TOSPlatform Platform();

/// Makes the process behave as another platform (the headless host poses with it). Main thread only.
void SetPlatform(TOSPlatform platform);

/// True on macOS and iOS, where shortcuts use Command instead of Control.
inline bool IsApplePlatform()
{
    return Platform() == pfMacOS || Platform() == pfIOS;
}

} // namespace fw
