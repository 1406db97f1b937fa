#pragma once

// The on-screen keyboard of touch platforms. Their host brings it up for a focused control that takes text
// and offers `IVirtualKeyboardService`, through which a control puts it away before it opens something that
// the keyboard would cover. Platforms without an on-screen keyboard offer no service.

#include <cstdint>

namespace fw {

/// What the return key of an on-screen keyboard says.
enum TReturnKeyType : std::uint8_t { rktDefault, rktDone, rktGo, rktNext, rktSearch, rktSend };

class IVirtualKeyboardService {
public:
    /// Puts the keyboard away; nothing when it is not shown.
    virtual void HideVirtualKeyboard() = 0;

protected:
    ~IVirtualKeyboardService() = default;
};

/// The service of the platform's on-screen keyboard; null where it has none.
IVirtualKeyboardService* VirtualKeyboardService();
/// Installs the service (null removes it). The host keeps ownership and removes it before destroying it.
void SetVirtualKeyboardService(IVirtualKeyboardService* service);

/// Puts the on-screen keyboard away where the platform has one.
inline void HideVirtualKeyboard()
{
    if (IVirtualKeyboardService* service = VirtualKeyboardService())
        service->HideVirtualKeyboard();
}

} // namespace fw
