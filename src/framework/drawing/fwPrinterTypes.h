#pragma once

// What printers and page setups share.

#include "framework/core/fwEnum.h"

#include <cstdint>

namespace fw {

/// How a page lies: upright or on its side.
FW_ENUM(TPrinterOrientation, std::uint8_t, poPortrait, poLandscape)

} // namespace fw
