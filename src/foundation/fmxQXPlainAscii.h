#pragma once

// Writers of markup spend most of their time on long stretches of text that need no escaping; this
// copies such a stretch from UTF-16 in one step.

#include "framework/core/fwString.h"

#include <cstddef>

namespace folian {

/// Appends the units of `s` from `from` on for as long as `plain` holds for them, each as the one byte of
/// its value, and returns the index after the last one taken. `plain` must hold for ASCII only.
template <class Plain>
std::size_t QXAppendPlainAscii(fw::RawByteString& out, fw::UnicodeView s, std::size_t from, Plain plain)
{
    std::size_t end = from;
    while (end < s.size() && plain(s[end]))
        ++end;
    const std::size_t at = out.size();
    out.resize(at + (end - from));
    for (std::size_t k = from; k < end; ++k)
        out[at + (k - from)] = static_cast<char>(s[k]);
    return end;
}

} // namespace folian
