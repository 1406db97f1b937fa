#pragma once

// The spelling service that the system offers to text controls, where it has one (the systems of macOS
// and iOS do). A host of such a system installs it; an editor that turns spell checking on takes it.

#include <memory>

namespace folian {

class IQXSpellCheckerService;

/// The system's spelling service; null where the system offers none or its host installed none.
std::shared_ptr<IQXSpellCheckerService> QXPlatformSpellCheckerService();
/// Installs the system's spelling service (null removes it).
void QXSetPlatformSpellCheckerService(std::shared_ptr<IQXSpellCheckerService> service);

} // namespace folian
