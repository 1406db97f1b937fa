/*
 * Keeps named booleans in one map, built on first use, which the read, set and reset functions
 * share.
 */
#include "framework/core/fwPlatformProperties.h"

#include <map>
#include <string>

namespace fw {
namespace {

std::map<std::string, bool, std::less<>>& BoolProperties()
{
    static std::map<std::string, bool, std::less<>> properties;
    return properties;
}

} // namespace

bool PlatformBoolProperty(std::string_view key, bool defaultValue)
{
    const auto& properties = BoolProperties();
    // The map's std::less<> compares the string_view directly, so a lookup builds no std::string.
    const auto it = properties.find(key);
    return it == properties.end() ? defaultValue : it->second;
}

void SetPlatformBoolProperty(std::string_view key, bool value)
{
    BoolProperties()[std::string(key)] = value;
}

void ResetPlatformProperty(std::string_view key)
{
    // Erasing by iterator reuses that lookup, and an unknown key changes nothing.
    if (auto it = BoolProperties().find(key); it != BoolProperties().end())
        BoolProperties().erase(it);
}

} // namespace fw
