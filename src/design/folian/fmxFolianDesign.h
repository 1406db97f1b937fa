#pragma once

// The rich-text family's design-time plug-in, as a designer loads it: `FolianDesignRegister` starts the
// plug-in's units and makes all its registrations; `FolianDesignUnload` undoes them and shuts the units
// down. A static library would drop objects that register themselves, so this is the one way in.

#include <string_view>

namespace fw {
class TDesignRegistry;
}

namespace folian {

/// The module name under which the plug-in registers.
inline constexpr std::string_view FolianDesignModule = "FolianDesign";

/// Starts the units and registers the palette, the editors and the categories, once per registry: a
/// registry that has the plug-in loaded is left as it is. Returns true when it registered.
bool FolianDesignRegister(fw::TDesignRegistry& registry);
/// Undoes the registrations and shuts the units down; nothing when the plug-in is not loaded there.
void FolianDesignUnload(fw::TDesignRegistry& registry);
/// How many times `FolianDesignRegister` registered, over the life of the process.
int FolianDesignRegisterCount();

} // namespace folian
