#pragma once

// The palette of the rich-text family: its components on the pages "Folian" and "Folian Spell", with
// their pictures.

namespace fw {
class TDesignRegistry;
}

namespace folian {

/// Counted: the first call decodes the palette pictures, the balancing shut-down frees them.
void QXRegStartup();
void QXRegShutdown();
/// The components in palette order, and three pictures for each. The unit must have started.
void QXRegRegister(fw::TDesignRegistry& registry);

} // namespace folian
