#pragma once

// Named settings of the platform that controls read, such as where touch handles hang. A host sets the
// values it knows; an unset one reads as the caller's default.

#include <string_view>

namespace fw {

bool PlatformBoolProperty(std::string_view key, bool defaultValue);
void SetPlatformBoolProperty(std::string_view key, bool value);
/// Forgets a value, which then reads as the default again.
void ResetPlatformProperty(std::string_view key);

} // namespace fw
