#pragma once

// Data binding: the identifiers of the observers that a control may accept, and the registry of the
// members through which binding reads and writes a control's value.

#include "framework/core/fwObject.h"

#include <string>
#include <string_view>

namespace fw {

/// Identifiers of observers, as `CanObserve` receives them.
namespace TObserverMapping {
inline constexpr int EditLinkID = 1; ///< a link that edits the control's value
inline constexpr int PositionLinkID = 3;
inline constexpr int ControlValueID = 4; ///< a watcher of the control's value
} // namespace TObserverMapping

/// Registers `member` as the observable member of `cls` (and its descendants) for the binding framework
/// `framework`; a second registration of the class replaces the first.
void RegisterObservableMember(const TClassInfo* cls, std::string_view member, std::string_view framework);
void UnregisterObservableMember(const TClassInfo* cls);
/// The member registered for the class or its nearest registered ancestor; empty when none.
std::string FindObservableMember(const TClassInfo* cls);

} // namespace fw
