#pragma once

// The colours and measures of the plain look that the framework's own controls paint, shared by their units.

#include "framework/controls/fwControlTypes.h"

namespace fw::look {

inline constexpr TAlphaColor FrameColor = 0xFF7A7A7A;
inline constexpr TAlphaColor FaceColor = 0xFFE8E8E8;
inline constexpr TAlphaColor ChosenColor = 0xFF3399FF;
inline constexpr TAlphaColor DisabledColor = 0xFF909090;
/// Space between a control's edge (or its box) and its text.
inline constexpr float TextIndent = 3;

/// Enter or Space, as a key or as the character that Space types: what presses a button.
inline bool IsPress(std::uint16_t key, WideChar keyChar)
{
    return key == vk::Return || key == vk::Space || (key == 0 && keyChar == u' ');
}

} // namespace fw::look
