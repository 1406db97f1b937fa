#pragma once

// Scans of UTF-16 text eight or four units at a time, for the reader's and the loader's loops over every
// character of a page: finding a unit, skipping units above a bound, and asking whether any unit lies below
// one. Each answers exactly what the plain loop over the units would; a block of eight units or a word of
// four only tells whether it holds a hit, and the hit is then found unit by unit, so the byte order of the
// machine does not matter. Blocks are vectors of the compiler's, which it maps to the machine's vector
// registers where there are any.

#include "framework/core/fwString.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace folian::textscan {

inline constexpr std::uint64_t Lanes = 0x0001000100010001u;
inline constexpr std::uint64_t LaneHighBits = 0x8000800080008000u;

/// Eight units; comparing it with a unit gives a mask, a lane of all ones for each unit that holds.
using Block = std::uint16_t __attribute__((vector_size(16)));
using Mask = std::int16_t __attribute__((vector_size(16)));
inline constexpr std::size_t BlockUnits = 8;

inline Block LoadBlock(const char16_t* p)
{
    Block block;
    std::memcpy(&block, p, sizeof block);
    return block;
}

/// True when a lane of the outcome of a comparison holds.
inline bool AnyLane(Mask mask)
{
    std::uint64_t halves[2];
    std::memcpy(halves, &mask, sizeof halves);
    return (halves[0] | halves[1]) != 0;
}

inline std::uint64_t LoadUnits(const char16_t* p)
{
    std::uint64_t word = 0;
    std::memcpy(&word, p, sizeof word);
    return word;
}

/// True when one of the four units in `word` is below `bound`, which is at most 0x8000.
inline bool HasLaneBelow(std::uint64_t word, char16_t bound)
{
    return ((word - Lanes * bound) & ~word & LaneHighBits) != 0;
}

/// The 0-based position of the first `unit` in `text` at or after `from`; npos when there is none.
inline std::size_t Find(fw::UnicodeView text, char16_t unit, std::size_t from)
{
    const char16_t* p = text.data();
    const std::size_t n = text.size();
    const std::uint64_t pattern = Lanes * unit;
    std::size_t i = from;
    while (i + BlockUnits <= n && !AnyLane(LoadBlock(p + i) == unit))
        i += BlockUnits;
    while (i + 4 <= n && !HasLaneBelow(LoadUnits(p + i) ^ pattern, 1))
        i += 4;
    for (; i < n; ++i)
        if (p[i] == unit)
            return i;
    return fw::UnicodeView::npos;
}

/// The 0-based position of the first unit at or after `from` that is not above `bound` (at most 0x7FFF);
/// the size of `text` when there is none.
inline std::size_t SkipAbove(fw::UnicodeView text, char16_t bound, std::size_t from)
{
    const char16_t* p = text.data();
    const std::size_t n = text.size();
    std::size_t i = from;
    while (i + BlockUnits <= n && !AnyLane(LoadBlock(p + i) <= bound))
        i += BlockUnits;
    while (i + 4 <= n && !HasLaneBelow(LoadUnits(p + i), static_cast<char16_t>(bound + 1)))
        i += 4;
    while (i < n && p[i] > bound)
        ++i;
    return i;
}

/// True when a unit of `text` is below `bound` (at most 0x8000).
inline bool HasUnitBelow(fw::UnicodeView text, char16_t bound)
{
    return SkipAbove(text, static_cast<char16_t>(bound - 1), 0) < text.size();
}

} // namespace folian::textscan
