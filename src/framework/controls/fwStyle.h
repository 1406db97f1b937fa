#pragma once

// Style descriptions: named sets of resources that controls look up by their StyleLookup ("memostyle").
// Any resource may be absent; code that reads one copes when it is.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace fw {

enum TStyleResourceKind : std::uint8_t {
    srkBrush, ///< a fill: Color
    srkColor, ///< a colour object: Color
    srkSelectionPoint, ///< a touch selection handle: Color and Size (its grip)
    srkScrollBar ///< the box has such a bar: Size is its thickness
};

struct TStyleResource {
    std::string Name;
    TStyleResourceKind Kind = srkBrush;
    std::uint32_t Color = 0;
    float Size = 0;
    /// Carried only by the styles of touch platforms (iOS, Android); elsewhere `Find` passes it over, as desktop
    /// styles, which are used with a mouse, have no touch handles.
    bool TouchOnly = false;
};

struct TStyleDescription {
    std::string Name;
    std::vector<TStyleResource> Resources;

    /// The resource of that name (ASCII case ignored), or null; null for a touch-only resource on a desktop platform.
    const TStyleResource* Find(std::string_view name) const;
};

/// Adds or replaces a description. Built in: "scrollboxstyle" and "memostyle" (with both bars, "selection",
/// "foreground", "caretcolor" and, on touch platforms, the three selection points).
void RegisterStyle(TStyleDescription description);
/// Removes a description. Controls read styles when they apply them, so a change reaches a control on its next
/// `SetStyleLookup`.
void UnregisterStyle(std::string_view name);
/// Puts the built-in descriptions back as they were.
void RestoreBuiltInStyles();
/// The description of that name (ASCII case ignored), or null.
const TStyleDescription* FindStyle(std::string_view name);

} // namespace fw
