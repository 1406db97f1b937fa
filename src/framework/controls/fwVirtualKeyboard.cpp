/*
 * Holds one non-owning pointer to the installed keyboard service, null until one is set and again
 * after removal.
 */
#include "framework/controls/fwVirtualKeyboard.h"

namespace fw {

namespace {
IVirtualKeyboardService* GVirtualKeyboardService = nullptr;
} // namespace

IVirtualKeyboardService* VirtualKeyboardService()
{
    return GVirtualKeyboardService;
}

void SetVirtualKeyboardService(IVirtualKeyboardService* service)
{
    GVirtualKeyboardService = service;
}

} // namespace fw
