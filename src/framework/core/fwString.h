#pragma once

// The string kinds of the framework. Text is UTF-16; bytes are 8-bit strings with or without a code page.
// Positions in the suite's interfaces are 1-based; the helpers of fwStrUtils.h turn them into offsets.

#include <string>
#include <string_view>

namespace fw {

using UnicodeString = std::u16string; ///< UTF-16 text.
using UnicodeView = std::u16string_view; ///< UTF-16 text taken as a parameter.
using AnsiString = std::string; ///< 8-bit text in a code page (the process's ANSI page unless stated).
using RawByteString = std::string; ///< 8-bit data without a code page.
using ByteView = std::string_view; ///< 8-bit data taken as a parameter.
using WideChar = char16_t;
using AnsiChar = char;

/// The first position of a string in the suite's 1-based interfaces.
inline constexpr int StrLow = 1;

} // namespace fw
